// Synthetic input events sent to a control's input widget.
#include "win/SendInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "vcl/ControlsQt_p.h"
#include "win/WindowsQt_p.h"
#include "win/qtstr.h"

namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift)
{
    Qt::KeyboardModifiers m;
    if (Shift & ssShift) m |= Qt::ShiftModifier;
    if (Shift & ssCtrl) m |= Qt::ControlModifier;
    if (Shift & ssAlt) m |= Qt::AltModifier;
    return m;
}

Qt::MouseButtons ButtonsOf(TShiftState Shift)
{
    Qt::MouseButtons b;
    if (Shift & ssLeft) b |= Qt::LeftButton;
    if (Shift & ssRight) b |= Qt::RightButton;
    if (Shift & ssMiddle) b |= Qt::MiddleButton;
    return b;
}

QWidget* InputOf(TControl* Control)
{
    if (auto* w = dynamic_cast<TWinControl*>(Control)) w->HandleNeeded();
    return TControlAccess::Impl(Control)->InputWidget();
}

}  // namespace

void SimulateKey(TWinControl* Control, bool Down, int VirtKey, TShiftState Shift, const AnsiString& Text,
                 bool AutoRepeat)
{
    Qt::KeyboardModifiers mods = ModifiersOf(Shift);
    if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9) mods |= Qt::KeypadModifier;
    QKeyEvent e(Down ? QEvent::KeyPress : QEvent::KeyRelease, winimpl::QtKeyOf(VirtKey), mods,
                Down ? ToQ(Text) : QString(), AutoRepeat);
    QCoreApplication::sendEvent(InputOf(Control), &e);
}

void SimulateKeyStroke(TWinControl* Control, int VirtKey, TShiftState Shift, const AnsiString& Text)
{
    SimulateKey(Control, true, VirtKey, Shift, Text);
    SimulateKey(Control, false, VirtKey, Shift);
}

void SimulateMouse(TControl* Control, UINT Msg, TShiftState Shift, int X, int Y)
{
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = ButtonsOf(Shift);
    switch (Msg) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; break;
    case WM_MBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::MiddleButton; break;
    default: break;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(button);
    QWidget* w = InputOf(Control);
    const QPointF local(X, Y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, ModifiersOf(Shift));
    QCoreApplication::sendEvent(w, &e);
}

void SimulateWheel(TWinControl* Control, int Delta, TShiftState Shift, int X, int Y)
{
    QWidget* w = InputOf(Control);
    const QPointF local(X, Y);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, Delta), ButtonsOf(Shift), ModifiersOf(Shift),
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void SimulateImeResult(TWinControl* Control, const AnsiString& Text)
{
    QInputMethodEvent e;
    e.setCommitString(ToQ(Text));
    QCoreApplication::sendEvent(InputOf(Control), &e);
}
