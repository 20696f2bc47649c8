// Synthetic input: key, character, mouse, wheel and input-method events given to a window the way the window system gives them.
#pragma once

#include <string>
#include <vector>

#include "vcl/Controls.h"

// The events go through the same forwarding as real input (key state, messages, characters),
// synchronously, to the control's window whether or not it has the focus.

// A key press or release. Text is what the key types (code page 932; a double-byte character
// is one key press that types two bytes).
void SimulateKey(TWinControl* Control, bool Down, int VirtKey, TShiftState Shift,
                 const AnsiString& Text = AnsiString(), bool AutoRepeat = false);
// A press, release and the text of one key.
void SimulateKeyStroke(TWinControl* Control, int VirtKey, TShiftState Shift, const AnsiString& Text = AnsiString());
// A press and release given to whatever has the keyboard focus now, an editor that a list opens
// over a cell or an open menu included; false when nothing has it.
bool SimulateFocusKeyStroke(int VirtKey, TShiftState Shift, const AnsiString& Text = AnsiString());
// A key press or release alone given to whatever has the keyboard focus now: the press and the
// release of one key may reach different windows, as when the press closes the window it went to.
bool SimulateFocusKey(bool Down, int VirtKey, TShiftState Shift, const AnsiString& Text = AnsiString(),
                      bool AutoRepeat = false);
// A key press or release that lands on a window of the platform's own (a message box shown
// meanwhile), which no control of ours watches.
void SimulatePlatformWindowKey(bool Down, int VirtKey, TShiftState Shift);
// Queues a press and release of the key, typing Text, for the control's window as the window
// system queues keyboard input: they arrive when the event loop next runs, after the handler
// running now has returned, and are dropped when the control has gone by then.
void PostKeyStroke(TWinControl* Control, int VirtKey, const AnsiString& Text = AnsiString());
// Msg is WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK (and the right and middle button
// ones) or WM_MOUSEMOVE; X, Y are client coordinates; Shift holds keys and the buttons down.
// A control without a window of its own (a tool button) gets them on its widget.
void SimulateMouse(TControl* Control, UINT Msg, TShiftState Shift, int X, int Y);
void SimulateWheel(TWinControl* Control, int Delta, TShiftState Shift, int X, int Y);
// A click of the left button at client point (X, Y) of Control, given to its window as the window
// system gives it: the click lands on whatever lies there, and takes the focus as a user's does.
void SimulateClick(TControl* Control, int X, int Y);
// The user opens the menus of the menu bar down to Item with the mouse and clicks it. For an
// item of a pop-up menu that shows, the user opens its sub-menus from there down to Item.
class TMenuItem;
void SimulateMenuChoice(TMenuItem* Item);
// Where an item shows on the screen while its menu level is open; false when it does not show.
bool MenuItemScreenRect(TMenuItem* Item, TRect& Rect);

// The user asks a window to close (its close box, Alt+F4): the window system asks the window,
// and the window decides.
void SimulateCloseBox(TWinControl* Window);

// From now on windows get a frame of these widths once they come onto the screen, as from a window
// manager that frames a window after mapping it; all 0 goes back to the window system's frames.
// Told, it says the frame it will give a window not mapped yet, when asked.
void SimulateWindowManagerFrame(int Left, int Top, int Right, int Bottom, bool Told = false);

// Whether the window system is asked now to keep the control's window above ordinary windows.
bool WindowKeptOnTop(TWinControl* Control);

// What the window system shows of the control now, as its window last handed it over: a part
// the window has not drawn is not filled in.
class TBitmap;
void CaptureShownControl(TWinControl* Control, TBitmap* Bitmap);

// The input method hands over a finished composition.
void SimulateImeResult(TWinControl* Control, const AnsiString& Text);

// What a simulated drag carries: text (code page 932), files (full paths), or, with ThisDrag,
// the data of the drag that this program runs (TWinControl::DoDragDrop) at the time.
struct TSimulatedDragData {
    bool HasText = false;
    AnsiString Text;
    std::vector<AnsiString> Files;
    bool ThisDrag = false;
};
// A drag entering, moving over, leaving and dropping on the control's window at client point
// (X, Y); Shift holds keys and the buttons down, AllowedEffects the DROPEFFECT_* the source
// offers. Each answers the effect the window chose (DROPEFFECT_NONE when it refused).
int SimulateDragEnter(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                      int AllowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
int SimulateDragMove(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                     int AllowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
void SimulateDragLeave(TWinControl* Control);
int SimulateDrop(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                 int AllowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
// The text of the drag that this program runs, as another program receives it: UTF-8; empty
// when none runs.
std::string CurrentDragTextUtf8();
// The same with text in Unicode, which may hold characters the code page has no form for.
void SimulateImeResultUnicode(TWinControl* Control, const std::u16string& Text);
// The input method shows Text as being composed (an empty text ends the composition).
void SimulateImeComposition(TWinControl* Control, const AnsiString& Text);

// Another program puts text on the clipboard (UTF-8), and what another program reads from it.
void SimulateOtherProgramCopy(const std::string& Utf8);
std::string OtherProgramPaste();
// The caption the platform's standard dialogs give their Cancel button.
std::string PlatformCancelCaptionUtf8();
