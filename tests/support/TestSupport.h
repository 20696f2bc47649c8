// Shared test fixtures: an offscreen application, a temporary program folder and the message-box recorder.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/System.h"

// Makes sure the platform application exists (offscreen under the tests' environment); a message
// box that no recorder expects fails the running test.
void EnsureApplication();

class TWinControl;
// Notes every key event the control gets, "down 13", "up 69", "char e", in Seen, before its own
// handlers, which still run.
void RecordKeyEvents(TWinControl* Control, std::vector<std::string>& Seen);

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const AnsiString& Path() const { return FPath; }  // ends with '/'
    AnsiString File(const AnsiString& name) const { return FPath + name; }
    // Writes the bytes as they are and returns the file's path.
    AnsiString Write(const AnsiString& name, const std::string& bytes) const;
    std::string Read(const AnsiString& name) const;

private:
    AnsiString FPath;
};

// Records every box shown through Application->MessageBox while it lives and answers each with
// the next of Answers, else Answer (IDOK by default); the handler that was there before comes back when it goes.
class TMessageBoxRecorder {
public:
    struct TBox {
        AnsiString Text;
        AnsiString Caption;
        int Flags = 0;
    };
    explicit TMessageBoxRecorder(int AAnswer = 1);
    ~TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    std::vector<TBox> Boxes;
    int Answer;
    // Answers taken in turn before Answer applies.
    std::deque<int> Answers;
    // Runs while a box is shown (a box is modal: other things may happen meanwhile).
    std::function<void(const TBox& Box)> OnBox;

private:
    std::function<int(const AnsiString&, const AnsiString&, int)> FPrevious;
};

class TForm;
class TMenuItem;

// Makes Form the application's main form while it lives; the one before comes back after.
struct MainFormScope {
    explicit MainFormScope(TForm* Form);
    ~MainFormScope();
    MainFormScope(const MainFormScope&) = delete;
    MainFormScope& operator=(const MainFormScope&) = delete;
    TForm* Previous;
};

// Answers every ShowModal with Handler while it lives; the handler before comes back after.
struct ModalScope {
    explicit ModalScope(std::function<int(TForm*)> Handler);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    std::function<int(TForm*)> Previous;
};

// The item of that caption under Parent, its submenu filled as a user's opening it fills it;
// null when Parent has none.
TMenuItem* OpenMenuItem(TMenuItem* Parent, const AnsiString& Caption);

// The longest any wait of the tests lasts. It is a safety net, not a time limit: an event that
// is due arrives long before it on any machine, however slow or busy, so only a run that hangs
// (a fault) ever reaches it, and then fails instead of holding up the whole test run.
constexpr int SafetyNetMs = 120000;

// Runs the event loop until Done() holds; returns Done(). It returns false only when the safety
// net ends a wait for something that never comes. A test that needs something not to happen
// waits for a later event instead (ProcessPending), never for a while.
bool ProcessUntil(const std::function<bool()>& Done);

// Runs the event loop until everything queued for the user-interface thread before the call
// has been handled: what handlers left for later (a deferred call, an activation) has happened,
// on any machine alike. What those queue in their turn may still wait: a test that needs it
// waits for its own event.
void ProcessPending();
