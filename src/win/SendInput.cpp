// Synthetic input events sent to a control's input widget.
#include "win/SendInput.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QScreen>

#include <memory>
#include <vector>

#include "vcl/ControlsQt_p.h"
#include "vcl/FormsQt_p.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "win/WindowsQt_p.h"
#include "win/qtstr.h"

// The window system's delivery of mouse input, which QtGui exports for synthetic input (its
// declaration too lives in the test library's headers).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

// The window system's shortcut step, which QtGui exports for synthetic input (its declaration
// lives in the test library's headers).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count = 1);

namespace {

// Only the keyboard bits of the shift state are mapped here; the mouse-button bits are left to
// ButtonsOf, so ssLeft with ssCtrl gives Qt::ControlModifier alone.
Qt::KeyboardModifiers ModifiersOf(TShiftState Shift)
{
    Qt::KeyboardModifiers m;
    if (Shift & ssShift) m |= Qt::ShiftModifier;
    if (Shift & ssCtrl) m |= Qt::ControlModifier;
    if (Shift & ssAlt) m |= Qt::AltModifier;
    return m;
}

// Only the mouse-button bits are read; keys held are ignored, so ssShift with ssRight gives
// Qt::RightButton alone.
Qt::MouseButtons ButtonsOf(TShiftState Shift)
{
    Qt::MouseButtons b;
    if (Shift & ssLeft) b |= Qt::LeftButton;
    if (Shift & ssRight) b |= Qt::RightButton;
    if (Shift & ssMiddle) b |= Qt::MiddleButton;
    return b;
}

// A windowed control has its handle made first, so that its input widget exists even when nothing
// has shown the control yet; a control without a window of its own goes straight to its
// implementation's input widget.
QWidget* InputOf(TControl* Control)
{
    if (auto* w = dynamic_cast<TWinControl*>(Control)) w->HandleNeeded();
    return TControlAccess::Impl(Control)->InputWidget();
}

}  // namespace

namespace {

// Builds one key event and delivers it synchronously, so the widget has handled it when this
// returns.
void SendKey(QWidget* w, bool Down, int VirtKey, TShiftState Shift, const AnsiString& Text, bool AutoRepeat)
{
    Qt::KeyboardModifiers mods = ModifiersOf(Shift);
    // Keys of the numeric keypad carry the keypad modifier, so receivers can tell them from the
    // main row's digits.
    if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9) mods |= Qt::KeypadModifier;
    // Shift+Tab comes as its own key, as the window system gives it.
    const int key = VirtKey == VK_TAB && (Shift & ssShift) ? Qt::Key_Backtab : winimpl::QtKeyOf(VirtKey);
    // Only a press types text; a release always goes out with none, whatever Text holds.
    const QString text = Down ? ToQ(Text) : QString();
    // As from the window system, a key press is a shortcut of its window first (a menu item's
    // key), and reaches the widget only when it is none.
    if (Down && qt_sendShortcutOverrideEvent(w, 0, key, mods, text, AutoRepeat)) return;
    // Reached for every release, and for a press that no shortcut took.
    QKeyEvent e(Down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, AutoRepeat);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

void SimulateKey(TWinControl* Control, bool Down, int VirtKey, TShiftState Shift, const AnsiString& Text,
                 bool AutoRepeat)
{
    // Goes to the control's own input widget, whether or not the focus is there.
    SendKey(InputOf(Control), Down, VirtKey, Shift, Text, AutoRepeat);
}

namespace {

// What has the keys now: an open menu takes the keyboard while it shows.
QWidget* KeyboardFocus()
{
    // The focus widget inside the active popup wins; a popup without a focused child takes the
    // keys itself; without a popup it is the application's focus widget, null when no window of
    // the program is active.
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : QApplication::focusWidget();
}

}  // namespace

bool SimulateFocusKeyStroke(int VirtKey, TShiftState Shift, const AnsiString& Text)
{
    QWidget* w = KeyboardFocus();
    if (!w) return false;
    // The press may close or delete the widget (Escape in a menu, Enter in a cell editor); the
    // guard then turns null and the release is skipped rather than sent to a destroyed object.
    const QPointer<QWidget> guard(w);
    SendKey(w, true, VirtKey, Shift, Text, false);
    // The release goes to the widget that got the press, even when the focus has moved meanwhile.
    if (guard) SendKey(w, false, VirtKey, Shift, AnsiString(), false);
    return true;
}

bool SimulateFocusKey(bool Down, int VirtKey, TShiftState Shift, const AnsiString& Text, bool AutoRepeat)
{
    // The focus is looked up anew on each call, which is what lets a press and its release reach
    // different widgets.
    QWidget* w = KeyboardFocus();
    if (!w) return false;
    SendKey(w, Down, VirtKey, Shift, Text, AutoRepeat);
    return true;
}

void SimulatePlatformWindowKey(bool Down, int VirtKey, TShiftState Shift)
{
    // A throwaway top-level dialog stands for the platform's window: no control's code watches it,
    // so only the toolkit's own handling sees the event, and the widget is destroyed on return.
    QWidget window(nullptr, Qt::Dialog);
    QKeyEvent e(Down ? QEvent::KeyPress : QEvent::KeyRelease, winimpl::QtKeyOf(VirtKey), ModifiersOf(Shift));
    QCoreApplication::sendEvent(&window, &e);
}

void SimulateKeyStroke(TWinControl* Control, int VirtKey, TShiftState Shift, const AnsiString& Text)
{
    SimulateKey(Control, true, VirtKey, Shift, Text);
    // The release is sent with an empty text.
    SimulateKey(Control, false, VirtKey, Shift);
}

void PostKeyStroke(TWinControl* Control, int VirtKey, const AnsiString& Text)
{
    // The widget is looked up now, not at delivery; the queue owns and deletes the posted events,
    // and drops them if the widget is deleted before the loop runs.
    QWidget* w = InputOf(Control);
    const int key = winimpl::QtKeyOf(VirtKey);
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, ToQ(Text)));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void SimulateMouse(TControl* Control, UINT Msg, TShiftState Shift, int X, int Y)
{
    // Any other message, WM_MOUSEMOVE included, stays a move with no button of its own.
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
    // The buttons passed are those held after the event: WM_LBUTTONUP with ssLeft and ssRight in
    // Shift gives button Left and buttons Right alone.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(button);
    QWidget* w = InputOf(Control);
    const QPointF local(X, Y);
    // X, Y are taken as the input widget's own coordinates; the global point is derived from them.
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, ModifiersOf(Shift));
    QCoreApplication::sendEvent(w, &e);
}

void SimulateWheel(TWinControl* Control, int Delta, TShiftState Shift, int X, int Y)
{
    QWidget* w = InputOf(Control);
    const QPointF local(X, Y);
    // Delta goes in as the vertical angle delta, with no pixel delta; 120 is one notch of an
    // ordinary wheel.
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, Delta), ButtonsOf(Shift), ModifiersOf(Shift),
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

namespace {

// A left click at a point of a widget, through the window that shows it. Clicks are far apart
// in time, so that two of them never make a double click.
void WindowClick(QWidget* W, const QPoint& At)
{
    // Shared by all clicks: the first presses at 1000 and releases at 1050, the next presses at
    // 2000, a second apart.
    static int time = 0;
    QWindow* window = W->window()->windowHandle();
    // A window never shown natively has no handle, and the click is then dropped.
    if (!window) return;
    const QPointF global = W->mapToGlobal(QPointF(At));
    // The point is carried from the widget to its top-level window, because delivery goes through
    // the window, which then picks whatever widget lies at that point.
    const QPointF local = window->mapFromGlobal(global);
    time += 1000;
    // The state argument is the buttons after the event: Left after the press, none after the
    // release.
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, time);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, time + 50);
}

}  // namespace

void SimulateClick(TControl* Control, int X, int Y) { WindowClick(InputOf(Control), QPoint(X, Y)); }

void SimulateMenuChoice(TMenuItem* Item)
{
    std::vector<TMenuItem*> chain;  // from the menu bar's own item down to Item
    TMenuItem* root = Item;
    // Items are put in front as the walk goes up, so for an item Open under File on the bar the
    // chain is File, Open and root is the bar's own root item.
    for (; root && root->Parent(); root = root->Parent()) chain.insert(chain.begin(), root);
    // A null item, or a root with no parent chain, leaves nothing to click.
    if (!root || chain.empty()) return;
    if (auto* popup = qobject_cast<QMenu*>(root->Impl()->Root)) {
        // A pop-up menu that shows: each level is clicked where the item shows.
        if (!popup->isVisible()) return;
        for (TMenuItem* item : chain) {
            TRect r;
            // The item's rectangle comes in screen coordinates; its centre is mapped into the open
            // level's menu before the click.
            QMenu* level = item->Parent()->Impl()->LevelMenu();
            // Stops at the first level that is not open or whose item does not show.
            if (!level || !MenuItemScreenRect(item, r)) return;
            WindowClick(level, level->mapFromGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
        }
        return;
    }
    auto* bar = qobject_cast<QMenuBar*>(root->Impl()->Root);
    if (!bar) return;
    // The top item is clicked on the bar, which opens its menu; each later item is clicked in the
    // menu that the item before it opened.
    WindowClick(bar, bar->actionGeometry(chain[0]->Impl()->Action).center());
    for (size_t i = 1; i < chain.size(); ++i) {
        QMenu* menu = chain[i - 1]->Impl()->Menu;
        // A menu that did not open after its click ends the walk silently.
        if (!menu || !menu->isVisible()) return;
        WindowClick(menu, menu->actionGeometry(chain[i]->Impl()->Action).center());
    }
}

void SimulateCloseBox(TWinControl* Window)
{
    QWidget* w = TControlAccess::Impl(Window)->Widget->window();
    // Creating the native window first ensures a handle exists to ask.
    if (!w->windowHandle()) w->winId();
    // Close goes through the window's close event, so the window may refuse.
    w->windowHandle()->close();
}

void SimulateWindowManagerFrame(int Left, int Top, int Right, int Bottom, bool Told)
{
    const QMargins frame(Left, Top, Right, Bottom);
    // All-zero margins count as null and become nullopt, giving back the window system's own
    // frames.
    SetWindowManagerFrameForTesting(frame.isNull() ? std::nullopt : std::optional<QMargins>(frame), Told);
}

bool WindowKeptOnTop(TWinControl* Control)
{
    const QWindow* h = TControlAccess::Impl(Control)->Widget->window()->windowHandle();
    // A window without a native handle is never kept on top.
    return h && (h->flags() & Qt::WindowStaysOnTopHint);
}

void CaptureShownControl(TWinControl* Control, TBitmap* Bitmap)
{
    QWidget* w = TControlAccess::Impl(Control)->Widget;
    QWidget* top = w->window();
    // The control's offset in its top-level window; that rectangle of the top-level's native
    // window is grabbed.
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->screen();
    // With no screen or no native window the image is null and the bitmap stays black.
    const QImage shown = screen && top->internalWinId()
                             ? screen->grabWindow(top->internalWinId(), at.x(), at.y(), w->width(), w->height()).toImage()
                             : QImage();
    Bitmap->SetSize(w->width(), w->height());
    Bitmap->Canvas()->Brush()->SetColor(clBlack);
    // Black fill first, so whatever the grab does not cover stays black.
    Bitmap->Canvas()->FillRect(Rect(0, 0, w->width(), w->height()));
    // Converted to 32-bit RGB before drawing onto the canvas.
    if (!shown.isNull()) CanvasDrawImage(Bitmap->Canvas(), 0, 0, shown.convertToFormat(QImage::Format_RGB32));
}

void SimulateImeResult(TWinControl* Control, const AnsiString& Text)
{
    // A commit with no composition: the text arrives as finished input.
    QInputMethodEvent e;
    e.setCommitString(ToQ(Text));
    QCoreApplication::sendEvent(InputOf(Control), &e);
}

namespace {

// A refused event gives DROPEFFECT_NONE; an accepted one gives its chosen action mapped back to
// DROPEFFECT_* values.
int EffectOf(const QDropEvent& E) { return E.isAccepted() ? DropEffectsOf(E.dropAction()) : DROPEFFECT_NONE; }

// Sends one drag event with the data as another program's drag would bring it (converted
// here, at the platform boundary), or with this program's own drag data.
int SendDrag(QEvent::Type Type, TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
             int AllowedEffects)
{
    QWidget* w = InputOf(Control);
    std::unique_ptr<QMimeData> own;
    // With ThisDrag but no drag running, the data is built from the other fields instead.
    const QMimeData* mime = Data.ThisDrag ? CurrentDragData() : nullptr;
    if (!mime) {
        // Owned here and kept alive until return, past the synchronous send that reads it.
        own = std::make_unique<QMimeData>();
        if (Data.HasText) own->setText(ToQ(Data.Text));
        if (!Data.Files.empty()) {
            QList<QUrl> urls;
            for (const AnsiString& f : Data.Files) urls.push_back(QUrl::fromLocalFile(ToQ(f)));
            own->setUrls(urls);
        }
        mime = own.get();
    }
    const QPointF pos(X, Y);
    const Qt::DropActions actions = DropActionsOf(AllowedEffects);
    if (Type == QEvent::DragEnter) {
        // Enter and move events take an integer point; the drop below takes the fractional one.
        QDragEnterEvent e(pos.toPoint(), actions, mime, ButtonsOf(Shift), ModifiersOf(Shift));
        QCoreApplication::sendEvent(w, &e);
        return EffectOf(e);
    }
    if (Type == QEvent::DragMove) {
        QDragMoveEvent e(pos.toPoint(), actions, mime, ButtonsOf(Shift), ModifiersOf(Shift));
        QCoreApplication::sendEvent(w, &e);
        return EffectOf(e);
    }
    // Any type other than enter or move is taken as a drop.
    QDropEvent e(pos, actions, mime, ButtonsOf(Shift), ModifiersOf(Shift));
    QCoreApplication::sendEvent(w, &e);
    return EffectOf(e);
}

}  // namespace

int SimulateDragEnter(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                      int AllowedEffects)
{
    return SendDrag(QEvent::DragEnter, Control, Data, Shift, X, Y, AllowedEffects);
}

int SimulateDragMove(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                     int AllowedEffects)
{
    return SendDrag(QEvent::DragMove, Control, Data, Shift, X, Y, AllowedEffects);
}

void SimulateDragLeave(TWinControl* Control)
{
    // A leave carries neither position nor data.
    QDragLeaveEvent e;
    QCoreApplication::sendEvent(InputOf(Control), &e);
}

int SimulateDrop(TWinControl* Control, const TSimulatedDragData& Data, TShiftState Shift, int X, int Y,
                 int AllowedEffects)
{
    return SendDrag(QEvent::Drop, Control, Data, Shift, X, Y, AllowedEffects);
}

std::string CurrentDragTextUtf8()
{
    const QMimeData* mime = CurrentDragData();
    // Empty when no drag runs.
    return mime ? mime->text().toStdString() : std::string();
}

void SimulateImeComposition(TWinControl* Control, const AnsiString& Text)
{
    // Composition text with no attributes and no commit; an empty text ends the composition.
    QInputMethodEvent e(ToQ(Text), {});
    QCoreApplication::sendEvent(InputOf(Control), &e);
}

void SimulateImeResultUnicode(TWinControl* Control, const std::u16string& Text)
{
    QInputMethodEvent e;
    // Taken straight from UTF-16, with no code-page conversion on the way.
    e.setCommitString(QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())));
    QCoreApplication::sendEvent(InputOf(Control), &e);
}

void SimulateOtherProgramCopy(const std::string& Utf8)
{
    // The clipboard takes ownership of the data it is given.
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(Utf8));
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::string OtherProgramPaste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // No data on the clipboard gives an empty text.
    return mime ? mime->text().toStdString() : std::string();
}

std::string PlatformCancelCaptionUtf8()
{
    // A temporary button box with the standard Cancel button; that button's text is the platform's
    // caption for it.
    return QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text().toStdString();
}
