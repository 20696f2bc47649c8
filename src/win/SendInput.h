// Synthetic input: key, character, mouse, wheel and input-method events given to a window the way the window system gives them.
#pragma once

#include "vcl/Controls.h"

// The events go through the same forwarding as real input (key state, messages, characters),
// synchronously, to the control's window whether or not it has the focus.

// A key press or release. Text is what the key types (code page 932; a double-byte character
// is one key press that types two bytes).
void SimulateKey(TWinControl* Control, bool Down, int VirtKey, TShiftState Shift,
                 const AnsiString& Text = AnsiString(), bool AutoRepeat = false);
// A press, release and the text of one key.
void SimulateKeyStroke(TWinControl* Control, int VirtKey, TShiftState Shift, const AnsiString& Text = AnsiString());
// Msg is WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK (and the right and middle button
// ones) or WM_MOUSEMOVE; X, Y are client coordinates; Shift holds keys and the buttons down.
// A control without a window of its own (a tool button) gets them on its widget.
void SimulateMouse(TControl* Control, UINT Msg, TShiftState Shift, int X, int Y);
void SimulateWheel(TWinControl* Control, int Delta, TShiftState Shift, int X, int Y);
// The input method hands over a finished composition.
void SimulateImeResult(TWinControl* Control, const AnsiString& Text);
