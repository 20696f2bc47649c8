// Qt side of forms: the window events that a form turns into its own, for the platform layer's .cpp files only.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "vcl/Forms.h"

// Watches a form's window: close requests, showing, activation, and the keys its controls get
// while it previews them.
struct TFormState : public QObject {
    explicit TFormState(TForm* Form) : FForm(Form) {}
    ~TFormState() override;
    static std::unique_ptr<TFormState> Attach(TForm* Form);
    static TFormState* Of(TForm* Form) { return Form->FState.get(); }
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Before the window shows: its kind and owner for the window system, its Position, and the
    // screen's work area around it.
    void PlaceForShow();
    void ClampToWorkArea();
    // Whether the window's own frame is known: a window manager frames a window only once it has
    // mapped it, and the frame of a window not framed yet is taken from the program's others.
    bool FrameKnown() const;
    // Sets the window's flags from the form's border, style and modal state.
    void ApplyFlags();
    // Once a dialog shows: the keys to the control its OnShow chose, else to its first field.
    // Before is the window's focus control from before OnShow ran.
    void FocusFirstField(QWidget* Before);
    // The window's outer frame on the screen.
    TRect Frame() const;
    int MenuHeight() const;

    TForm* FForm;
    bool FClosing = false;
    // The window has been drawn on the screen since it was made.
    bool Drawn = false;
    // Asking modally while a window of the program stays on top: those step down, and it is above
    // every window of the program without being kept above other programs' windows.
    bool AboveAll = false;
    // The menu bar shown in the window: taken out again before the window goes, since it
    // belongs to its menu.
    QPointer<QWidget> MenuBar;
    // What AfterExposed holds back until the window's first expose; the window system's window
    // is watched for it once something waits.
    std::vector<std::function<void()>> ExposeWaiters;
    bool WatchingExpose = false;
    void RunExposeWaiters();
    // What AfterShowRequested holds back until the window has been asked to show.
    std::vector<std::function<void()>> ShowWaiters;
    void RunShowWaiters();
    // Runs the actions waiting in Waiters, which it empties first; false when the form went.
    bool RunWaiters(std::vector<std::function<void()>>& Waiters);
};

// Whether a page control or a tab control shows a tab that may be chosen: a page control whose
// tabs are all hidden (a wizard's) is stepped by its own buttons only. (ComCtrls.cpp)
bool ShowsPageTabs(const TWinControl* Paged);
// Shows the next (or previous) page of a page control or tab control whose tab shows, round, as
// a click on its tab does: OnChange fires. Nothing changes while no other page has a tab.
// (ComCtrls.cpp)
void SelectNextPage(TWinControl* Paged, bool GoForward);

// The program's form whose window W is; nullptr for any other window.
TForm* FormOfWindow(const QWidget* W);
// The window a modal window opened now belongs to: the program's modal window on top, else its
// active window, else Self's owner form, else the main form; nullptr when none of them shows.
QWidget* ModalOwnerWindow(const QWidget* Self, TForm* SelfForm);
// Readies W, a window about to ask the user modally (a form, a message box, a common dialog):
// transient for ModalOwnerWindow, so the window manager keeps it above the window that asked,
// and above every window of the program while one of them stays on top.
void PrepareModalWindow(QWidget* W, TForm* SelfForm = nullptr);

// A question is about to cover part of the program's windows: one that has never been drawn yet
// (a window still coming up) is drawn whole behind it, controls that hold their drawing while
// they change included, which show what they hold at that moment. Without that the parts they
// cover stay empty on the screen for as long as the question is up.
void DrawWindowsComingUp();

// Tests: windows get this frame once they come onto the screen, as from a window manager that
// frames them after mapping them (no frame at all while empty, as before); Told, the window
// manager says it, when asked, before it maps a window.
void SetWindowManagerFrameForTesting(const std::optional<QMargins>& Frame, bool Told);

// Wraps the application's style so that its standard icons are made once (StyleIcons.cpp).
void InstallIconCachingStyle();
