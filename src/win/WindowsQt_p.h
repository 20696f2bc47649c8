// Internals of the system services shared with the control classes (platform layer .cpp files only).
#pragma once

#include <QRect>

#include "win/Windows.h"

class QInputEvent;
class QKeyEvent;
class TWinControl;

namespace winimpl {

HWND RegisterWindow(TWinControl* Control);
void UnregisterWindow(HWND Wnd);  // also drops the caret, capture and focus of the window
TWinControl* WindowControl(HWND Wnd);

// The virtual key of a Qt key event (0 when it has none) and the Qt key of a virtual key.
int VirtualKeyOf(const QKeyEvent* Event);
int QtKeyOf(int VirtKey);
// The key data (LParam) of WM_KEYDOWN / WM_KEYUP for a Qt key event.
LPARAM KeyDataOf(const QKeyEvent* Event, bool Down);

// Keeps GetKeyState current from the input events the program's windows get.
void NoteInput(const QInputEvent* Event);
// A drag's loop takes the release of the button that started it: the drag has ended, so no
// mouse button is down any more.
void NoteDragEnded();
void NoteKey(int VirtKey, bool Down, bool AutoRepeat);
void NoteFocus(HWND Wnd, bool In);

// The caret's rectangle in the window's client area when it is to be drawn now.
bool CaretToDraw(HWND Wnd, QRect& Rect);

}  // namespace winimpl
