// The application object, top-level forms and the screen.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Cursors.h"

class TForm;
class TBitmap;

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;

// One per process; owns the platform's application object and runs the message loop.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    // Creates the platform application for the process's arguments (once), then runs the
    // start-ups of the units linked into the program.
    void Initialize(int& argc, char** argv);
    // Runs the message loop until the main form closes (at once when the end came before);
    // returns the exit code.
    int Run();
    void ProcessMessages();
    // Ends the message loop: the program's end is agreed, Terminated holds from now on.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    const AnsiString& Title() const { return FTitle; }
    void SetTitle(const AnsiString& Value);
    TForm* MainForm() const { return FMainForm; }
    // A new main form begins a new run (a test's, after an earlier one ended).
    void SetMainForm(TForm* Form)
    {
        FMainForm = Form;
        FTerminated = false;
    }
    // The program folder: where the executable lies, with a trailing '/'.
    AnsiString ExeName() const;
    bool Initialized() const;

    // A unit's start-up and end, like a unit's initialisation and finalisation: Startup runs
    // once the platform application exists (at once when it already does), Finish when the
    // application object goes, in the reverse order of registration. Units register from a
    // static initialiser, so a unit runs its start-up exactly when it is linked in.
    static bool RegisterUnit(std::function<void()> Startup, std::function<void()> Finish);

    // Shows a modal message box (MB_ buttons and icon in Flags) and returns the ID of the
    // answer. Tests replace MessageBoxHandler to record the box and answer it.
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags);
    std::function<int(const AnsiString& Text, const AnsiString& Caption, int Flags)> MessageBoxHandler;
    // Runs as a modal window (a message box, a form's ShowModal) is about to ask the user.
    TNotifyEvent OnModalBegin;
    void ModalStarted();

    // The event boundary. Called while an exception is being handled (inside a catch block)
    // where an event from the platform reaches the program's handlers (input, painting, posted
    // messages, timers): EAbort passes silently; any other exception goes to OnException when
    // it is set, else to ShowException; then the program goes on. Exceptions of other types
    // arrive as an Exception with their text.
    void HandleException(TObject* Sender);
    // The standard exception box: the message in a box with the stop icon, titled with Title
    // (the program's name when that is empty). As the class library does, a full stop is added
    // when the message's last character sorts after '.' (a double-byte one always does).
    void ShowException(const Exception& E);
    TExceptionEvent OnException;

private:
    // The memory policy of the process: freed blocks are kept for the next ones (once).
    static void KeepFreedMemory();
    AnsiString FTitle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FRunning = false;
};

extern TApplication* Application;

// Hands the exception being handled to Application->HandleException (to the error output when
// there is no application object); never throws.
void HandleEventException(TObject* Sender);

// Runs Handler at an event boundary of the platform layer: an exception that leaves it is
// handled there and goes no further. False when it threw.
template <class F>
bool GuardEvent(TObject* Sender, F&& Handler)
{
    try {
        Handler();
        return true;
    } catch (...) {
        HandleEventException(Sender);
        return false;
    }
}

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Modal results: what a modal window answers.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsStayOnTop };
// The buttons of a window's frame: the close box (with the window menu), minimise and maximise.
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = int;
enum TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TMainMenu;
struct TFormState;

// A top-level window.
//
// Closing (Close, or the window's close button) asks OnCloseQuery, then OnClose chooses what
// happens: caNone keeps the window, caHide hides it, caFree hides it and deletes it once the
// event loop gets there; closing the application's main form ends the message loop. OnShow runs
// each time the window is shown, before it is painted. With KeyPreview the form's OnKeyDown sees
// every key of its controls before the focused control does (a key set to 0 goes no further).
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    void Show();  // shows and raises the window
    // Shows a hidden or minimised window above its owner, leaving the keys with the window that
    // has them (a tool window that reports while the user types elsewhere).
    void ShowNoActivate();
    void Close();
    bool CloseQuery();
    // Restores a minimised window and brings it to the front.
    void BringToFront();
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    // What the window's frame carries: a dialog, a window that asks modally and a tool window
    // a close box alone, other framed windows all three.
    TBorderIcons BorderIcons() const;
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    // A start-up picture: the window system shows it at once, above every window, unframed and
    // never focused, where a managed window first waits for the window manager to place and
    // frame it. For a borderless window that stays on top while the program starts.
    bool Splash() const { return FSplash; }
    void SetSplash(bool Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    // The smallest size the user can give the window (0: no limit).
    void SetMinSize(int AWidth, int AHeight);
    TRect ClientRect() const override;
    bool Active() const;
    // Shows the window modally: the program's other windows take no input until ModalResult is
    // set (closing the window sets mrCancel); then it hides and the result is returned. While
    // ShowModalHandler is set it answers instead of the user: it gets the shown window, drives
    // its controls and returns the result (a ModalResult set meanwhile wins).
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value);
    bool Modal() const { return FModal; }

    // The window's outer frame on the screen, title bar included (Left and Top place the client
    // area), and moving the window so that the frame's top-left corner lies at a point.
    TRect FrameRect() const;
    void SetFramePos(int ALeft, int ATop);
    // The form this window belongs to for the window system while it shows: it stays above that
    // form and goes with it. A modal window belongs to the window that asked (the active one),
    // a tool window or dialog to its owner form (the main form when none is up its owner
    // chain); nullptr for a free window.
    TForm* PopupParent() const;
    // Whether the window is kept above the program's other windows: a stay-on-top form, or a
    // modal one while some window of the program stays on top.
    bool AboveAll() const;
    // Whether the window shows on the screen now (mapped and not covered entirely).
    bool Exposed() const;
    // Lets messages through until the shown window has come onto the screen, at most TimeoutMs:
    // the window system puts a new window there only after a round trip (through the window
    // manager), and a window not yet there cannot be painted. False when it did not come, or
    // when the form went meanwhile (the caller must not touch it then).
    bool WaitExposed(int TimeoutMs);
    // Runs Action once from the event loop as soon as the window has come onto the screen and
    // has been painted (soon, when it already has): work that the first sight does not need
    // waits there. Nothing runs once the form is gone.
    void AfterExposed(std::function<void()> Action);
    // Runs Action once the window system has been asked to show the window, before Show returns
    // and before any message is handled (from OnShow: the window manager frames and maps the
    // window meanwhile; what Action changes is placed once and painted with the first paint).
    // A form shown otherwise than by Show runs it on the event loop's next turn.
    void AfterShowRequested(std::function<void()> Action);

    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    AnsiString ClassName() const override { return "TForm"; }

private:
    friend struct TFormState;
    // Show's part before the window is raised: placement, showing and the first field's focus.
    void ShowPlaced();
    std::unique_ptr<TFormState> FState;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    bool FSplash = false;
    TMainMenu* FMenu = nullptr;
    int FModalResult = mrNone;
    bool FModal = false;
    std::function<void()> FEndModal;
};

extern std::function<int(TForm* Form)> ShowModalHandler;

// The form a modal window opened now (a message box, a common dialog) belongs to: the active
// window of the program, else the main form; nullptr when none shows.
TForm* ModalOwnerForm();

// The screen: its size, the program's cursor table and the cursor shown over every window.
class TScreen : public TComponent {
public:
    TScreen();
    ~TScreen() override;
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }
    // The part of the screen that windows may use: the screen less the desktop's panels.
    TRect WorkAreaRect() const;
    // Makes the screen report this size instead of the display's (tests that depend on the
    // screen's height); 0, 0 goes back to the display.
    void SetSizeForTesting(int AWidth, int AHeight);

    // The program's own cursors, by positive id: Image is the cursor's picture, its
    // transparent colour (when Image->Transparent()) lets the screen show through.
    void SetCursorImage(TCursor Index, TBitmap* Image, int HotX, int HotY);
    bool HasCursor(TCursor Index) const;
    // Copies a registered cursor's picture, with its transparency, and its hot spot; false for
    // an unknown id.
    bool GetCursorImage(TCursor Index, TBitmap* Image, TPoint& HotSpot) const;

    // The cursor shown over every window of the program; crDefault lets each window show its own.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

private:
    TCursor FCursor = crDefault;
    int FTestWidth = 0;
    int FTestHeight = 0;
};

extern TScreen* Screen;

// While it lives, the event loop (ProcessMessages included) hands no user input to any window:
// clicks, keys, shortcuts, the wheel, drops and the windows' close buttons are refused, except
// the keys Allow takes. A long loop that lets pending messages through keeps its document safe
// with it: only its stop key gets through.
class TInputRefusal {
public:
    explicit TInputRefusal(std::function<bool(WORD Key)> Allow);
    ~TInputRefusal();
    TInputRefusal(const TInputRefusal&) = delete;
    TInputRefusal& operator=(const TInputRefusal&) = delete;

private:
    struct TFilter;
    std::unique_ptr<TFilter> FFilter;
};
