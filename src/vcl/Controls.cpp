// Controls over Qt widgets: geometry, the message path, input forwarding and the retained painting of custom controls.
#include "vcl/Controls.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUrl>
#include <QWheelEvent>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "win/WindowsQt_p.h"
#include "win/qtstr.h"

namespace {

// The drag this program started, if any, so that its own windows recognise it by its data.
const void* g_dragSource = nullptr;
// A set pointer also means a drag is running. DoDragDrop refuses a second drag while it is set,
// and its guard clears both pointers when the drag ends.
const QMimeData* g_dragMime = nullptr;

// There is no MK flag for Alt, so KeysToShiftState reads Alt from the key state instead.
WPARAM MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods)
{
    WPARAM k = 0;
    if (Buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (Buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (Buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (Mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (Mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// The first match wins, in the order move, copy, link: an effect of copy and move together gives
// Qt::MoveAction.
Qt::DropAction ActionOf(int Effect)
{
    if (Effect & DROPEFFECT_MOVE) return Qt::MoveAction;
    if (Effect & DROPEFFECT_COPY) return Qt::CopyAction;
    if (Effect & DROPEFFECT_LINK) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// With no data the result is empty. Only URLs naming local files count as files, so a list of web
// links leaves HasFiles false. Source is set only when the data is this program's own drag.
TDropData DropDataOf(const QMimeData* Mime)
{
    TDropData d;
    if (!Mime) return d;
    if (Mime->hasUrls()) {
        for (const QUrl& u : Mime->urls())
            if (u.isLocalFile()) d.Files.push_back(FromQName(u.toLocalFile()));
        d.HasFiles = !d.Files.empty();
    }
    if (Mime->hasText()) {
        d.HasText = true;
        d.Text = FromQOfOthers(Mime->text());
    }
    if (Mime == g_dragMime) d.Source = g_dragSource;
    return d;
}

}  // namespace

// When set, DoDragDrop hands the whole drag to this handler instead of QDrag::exec, and it returns
// the handler's effect.
std::function<int(TWinControl* Origin, int AllowedEffects)> DragLoopHandler;

// Turns a set of Qt drop actions into DROPEFFECT bits, each action becoming its own bit; an empty
// set gives DROPEFFECT_NONE.
int DropEffectsOf(Qt::DropActions A)
{
    int e = DROPEFFECT_NONE;
    if (A & Qt::CopyAction) e |= DROPEFFECT_COPY;
    if (A & Qt::MoveAction) e |= DROPEFFECT_MOVE;
    if (A & Qt::LinkAction) e |= DROPEFFECT_LINK;
    return e;
}

// The inverse of DropEffectsOf; bits other than copy, move and link are dropped.
Qt::DropActions DropActionsOf(int Effects)
{
    Qt::DropActions a;
    if (Effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
    if (Effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
    if (Effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
    return a;
}

// Null except while DoDragDrop's drag runs.
const QMimeData* CurrentDragData() { return g_dragMime; }

// Shift states ----------------------------------------------------------------------------------

TShiftState KeysToShiftState(WPARAM Keys)
{
    // A negative GetKeyState means the key is down, so Alt is taken from the live key state rather
    // than from the MK bits.
    TShiftState s = 0;
    if (Keys & MK_SHIFT) s |= ssShift;
    if (Keys & MK_CONTROL) s |= ssCtrl;
    if (Keys & MK_LBUTTON) s |= ssLeft;
    if (Keys & MK_RBUTTON) s |= ssRight;
    if (Keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

// Bit 29 of a key message's data is the context code, set when Alt is held. Shift and Ctrl come
// from the live key state.
TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (static_cast<uint32_t>(KeyData) & (1u << 29)) s |= ssAlt;
    return s;
}

// Widgets ----------------------------------------------------------------------------------------

TControlImpl::~TControlImpl()
{
    Filter.reset();  // nothing more reaches a control that is going away
    // Deleting the widget also deletes the Qt widgets parented to it, such as a custom control's
    // client area and scroll bars.
    delete Widget;
}

// A null control gives a null widget.
QWidget* WidgetOf(const TControl* Control) { return Control ? TControlAccess::Impl(Control)->Widget : nullptr; }

// Returns the widget that takes input for the control registered under the handle; an unknown
// handle gives null.
QWidget* ClientWidgetOf(HWND Handle)
{
    TWinControl* c = winimpl::WindowControl(Handle);
    return c ? TControlAccess::Impl(c)->InputWidget() : nullptr;
}

TWinControl* FindControl(HWND Handle) { return winimpl::WindowControl(Handle); }

// Returns the focus as it was before the call, in the manner of the system's SetFocus. A handle
// that names no control clears the Qt focus.
HWND SetFocus(HWND Wnd)
{
    const HWND before = GetFocus();
    if (TWinControl* c = FindControl(Wnd)) c->SetFocus();
    else if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    return before;
}

// Windows whose children wait to be placed (TWinControl::Realign) -------------------------------

struct TAlignQueue {
    // A function-local static, so the list is built on its first use, whatever order the statics
    // start in.
    static std::vector<TWinControl*>& Marked()
    {
        static std::vector<TWinControl*> marked;
        return marked;
    }
    // Above 0 while the layer reads a size for its own bookkeeping, which must not place anything.
    static inline int Raw = 0;

    // FAlignPending keeps a window in the list once, however often it is marked.
    static void Mark(TWinControl* W)
    {
        if (W->FAlignPending) return;
        W->FAlignPending = true;
        Marked().push_back(W);
    }
    // Unmarking a window that is not marked does nothing.
    static void Unmark(TWinControl* W)
    {
        if (!W->FAlignPending) return;
        W->FAlignPending = false;
        auto& m = Marked();
        m.erase(std::remove(m.begin(), m.end(), W), m.end());
    }
    // The mark comes off before the alignment runs, so that placing the children can mark the
    // window again and be seen again by Flush.
    static void Run(TWinControl* W)
    {
        Unmark(W);
        W->AlignControls();
    }
    // Places the marked windows inside Root, Root too, parents before their children, until none
    // is left (placing a window may mark the ones inside it again while it waits).
    static void Flush(TWinControl* Root)
    {
        // Each round places one window, so that marks added while placing are seen in the next
        // round.
        while (!Marked().empty()) {
            TWinControl* next = nullptr;
            int nextDepth = 0;
            for (TWinControl* w : Marked()) {
                int depth = 0;
                const TControl* c = w;
                // Counts the steps up to Root. If the walk ends at null, the window lies outside
                // Root and is skipped.
                while (c && c != Root) {
                    c = c->Parent();
                    ++depth;
                }
                // The shallowest marked window wins, so parents go before their children: with a
                // panel at depth 1 and a box inside it at depth 2, the panel is placed first.
                if (c && (!next || depth < nextDepth)) {
                    next = w;
                    nextDepth = depth;
                }
            }
            // Windows outside Root stay marked for their own flush.
            if (!next) return;
            Run(next);
        }
    }
    // Places what the size and position of C depend on: the marked windows around it (and C
    // itself when placing its children sizes it), outermost first.
    static void BeforeRead(const TControl* C)
    {
        // A read inside TRawGeometry only keeps the layer's books, so it places nothing.
        if (Raw > 0) return;
        while (!Marked().empty()) {
            TWinControl* outer = nullptr;
            // C itself counts only when aligning its children decides its own size; otherwise its
            // marks do not change what is read.
            if (auto* self = dynamic_cast<const TWinControl*>(C); self && self->FAlignPending && self->AlignSizesSelf())
                outer = const_cast<TWinControl*>(self);
            // The loop keeps the last pending window it meets, which is the outermost one.
            for (TWinControl* p = C->Parent(); p; p = p->Parent())
                if (p->FAlignPending) outer = p;
            if (!outer) return;
            // Placing the outer window may mark others again, so the search restarts until nothing
            // around C is pending.
            Run(outer);
        }
    }
};

namespace {

// A counter, not a flag, so that scopes can nest: Raw returns to 0 only when the last of them
// ends.
struct TRawGeometry {
    TRawGeometry() { ++TAlignQueue::Raw; }
    ~TRawGeometry() { --TAlignQueue::Raw; }
    TRawGeometry(const TRawGeometry&) = delete;
    TRawGeometry& operator=(const TRawGeometry&) = delete;
};

}  // namespace

void TControlAccess::ShowEvent(TWinControl* C)
{
    // What waited while it was hidden is placed before its windows are made.
    if (!TAlignQueue::Marked().empty()) TAlignQueue::Flush(C);
    // A window gets its handle when it first shows, not when it is made.
    if (!C->HandleAllocated()) C->HandleNeeded();
}

void TControlAccess::NotifySize(TWinControl* C)
{
    if (!C->HandleAllocated()) return;  // the window learns its size when it is made
    // Read raw, so that this bookkeeping read places none of the waiting windows.
    const TRect r = [C] {
        const TRawGeometry raw;
        return C->ClientRect();
    }();
    const QSize s(r.Width(), r.Height());
    TControlImpl* d = C->FImpl.get();
    // WM_SIZE goes out only when the size changed. DestroyHandle resets NotifiedSize to -1 by -1,
    // so a new handle hears its size again.
    if (s == d->NotifiedSize) return;
    d->NotifiedSize = s;
    // Width in the low word and height in the high word, as WM_SIZE carries them.
    C->Perform(WM_SIZE, 0, MAKELPARAM(s.width(), s.height()));
}

// Delivers one message of an input event to the window procedure. Each is an event boundary of
// its own, as the system dispatches a key and each character it types one by one: false when
// the handler threw (the exception is then handled).
static bool DispatchGuarded(TWinControl* C, HWND H, TMessage& M)
{
    try {
        C->WndProc(M);
        return true;
    } catch (...) {
        // IsWindow tells whether the handler destroyed the window; if it did, the exception is
        // reported with no control.
        HandleEventException(IsWindow(H) ? C : nullptr);
        return false;
    }
}

// Delivers the queued character messages; false when one was changed or kept from the
// default handling.
static bool PumpQueuedChars(TWinControl* C)
{
    TControlImpl* d = TControlAccess::Impl(C);
    const HWND h = C->HandleAllocated() ? C->Handle() : 0;
    bool allDefault = true;
    while (!d->CharQueue.empty()) {
        // Each message leaves the queue before it runs, so that characters a handler queues are
        // delivered by this same loop.
        TMessage m = d->CharQueue.front();
        d->CharQueue.pop_front();
        const WPARAM original = m.WParam;
        d->DefaultReached = false;
        const bool handled = DispatchGuarded(C, h, m);
        // The control is gone, so it is no longer touched, and the key counts as changed.
        if (!IsWindow(h)) return false;
        // A character counts as default only if its handler did not throw, reached DefaultHandler,
        // and left the character as it was: a KeyPress handler that sets Key to 0 makes this
        // false.
        allDefault = allDefault && handled && d->DefaultReached && m.WParam == original;
    }
    return allDefault;
}

namespace {

// The enabled, visible item of a menu (through enabled, visible sub-menus) that has the key.
TMenuItem* ItemWithShortCut(TMenuItem* Parent, TShortCut Key)
{
    // Depth first, in the order of the items: the first match wins. The check for enabled and
    // visible comes before the descent, so a disabled sub-menu hides the keys inside it.
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        if (!item->Enabled() || !item->Visible()) continue;
        if (item->ShortCut() == Key) return item;
        if (item->Count() > 0)
            if (TMenuItem* inner = ItemWithShortCut(item, Key)) return inner;
    }
    return nullptr;
}

// A key of the pop-up menu of the control or of a control around it: the keys a menu shows work
// without opening it, as long as no menu of the window has them.
TMenuItem* PopupMenuKey(TWinControl* Control, QKeyEvent* E, int VirtKey)
{
    // A key with no virtual key code has no shortcut.
    if (VirtKey == 0) return nullptr;
    // The shortcut is the virtual key plus the Shift, Ctrl and Alt states read from the key data.
    const TShortCut key = ShortCut(static_cast<uint16_t>(VirtKey), KeyDataToShiftState(winimpl::KeyDataOf(E, true)));
    // The editing keys of a text box are its own, unless its own menu has them.
    const bool boxKey = TextBoxTakesKey(TControlAccess::Impl(Control)->InputWidget(), E);
    // Walks outward through the parents. When a text box takes the key, only the control's own
    // menu is tried.
    for (TWinControl* c = Control; c && !(boxKey && c != Control); c = c->Parent()) {
        TPopupMenu* menu = c->PopupMenu();
        // Menus whose PrepareShortCut fails are passed over, and the search goes on to the next
        // control outward.
        if (!menu || !menu->PrepareShortCut(key)) continue;
        // The items take the state they would show with now, as when the menu opens.
        if (menu->OnPopup) GuardEvent(c, [menu] { menu->OnPopup(menu); });
        // OnPopup may swap or clear the control's menu. The search then ends with no item rather
        // than trying the next control.
        return c->PopupMenu() == menu ? ItemWithShortCut(menu->Items(), key) : nullptr;
    }
    return nullptr;
}

}  // namespace

// Returns true when Qt must not handle the event any further. Key-down and key-up messages go to
// the window procedure, then the typed characters go as character messages.
bool TEventForwarder::Key(QKeyEvent* E, bool Down)
{
    TWinControl* c = FControl;
    TControlImpl* d = TControlAccess::Impl(c);
    // The notes are taken before any handler runs, so handlers that read the key state see this
    // key already.
    winimpl::NoteInput(E);
    const int vk = winimpl::VirtualKeyOf(E);
    winimpl::NoteKey(vk, Down, E->isAutoRepeat());
    if (Down)
        if (TMenuItem* item = PopupMenuKey(c, E, vk)) {
            GuardEvent(c, [item] { item->Click(); });
            return true;
        }
    // On a control without a native input widget, a Tab, Enter or Escape the control does not ask
    // for is returned unhandled. The control never sees it, and Qt's own handling follows.
    if (!d->NativeInput()) {
        // Tab, Enter and Escape belong to dialog navigation unless the control asks for them.
        LRESULT need = 0;
        if (vk == VK_TAB) need = DLGC_WANTTAB | DLGC_WANTALLKEYS;
        else if (vk == VK_RETURN || vk == VK_ESCAPE) need = DLGC_WANTALLKEYS;
        if (need && !(c->Perform(WM_GETDLGCODE, static_cast<WPARAM>(vk), 0) & need)) return false;
    }
    const HWND h = c->Handle();
    const Qt::KeyboardModifiers mods = E->modifiers();
    // Alt without Ctrl gives the system messages; Ctrl with Alt gives the plain ones.
    const bool sys = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    bool passOn = true;
    // A key with no virtual key code sends no key message, but its text can still type characters.
    if (vk != 0) {
        TMessage m;
        m.Msg = Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        m.WParam = static_cast<WPARAM>(vk);
        m.LParam = winimpl::KeyDataOf(E, Down);
        d->DefaultReached = false;
        const bool handled = DispatchGuarded(c, h, m);
        // The handler destroyed the window: the event is taken as done and nothing more of it is
        // touched.
        if (!IsWindow(h)) return true;
        // The native widget may see the key only if the handler reached the default handling and
        // kept the key code; a KeyDown handler that sets Key to 0 stops it.
        passOn = handled && d->DefaultReached && m.WParam == static_cast<WPARAM>(vk);
    }
    if (Down) {
        AnsiString bytes = FromQ(E->text());
        // Shift+Tab types a tab as the system's keyboard does; the window system gives it no text.
        if (bytes.empty() && E->key() == Qt::Key_Backtab && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            bytes = "\t";
        // Ctrl+Space types a blank there too, where the window system gives it no text or a NUL.
        if (E->key() == Qt::Key_Space && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) &&
            (bytes.empty() || bytes == AnsiString(1, '\0')))
            bytes = " ";
        // Each byte of the ANSI text becomes its own character message. The messages are queued
        // first and delivered together by PumpQueuedChars.
        for (char b : bytes) {
            if (b == 0x7F || b == 0) continue;  // Delete types nothing
            TMessage m;
            m.Msg = sys ? WM_SYSCHAR : WM_CHAR;
            m.WParam = static_cast<unsigned char>(b);
            m.LParam = winimpl::KeyDataOf(E, true);
            d->CharQueue.push_back(m);
        }
        if (!d->CharQueue.empty()) {
            const bool charsDefault = PumpQueuedChars(c);
            if (!IsWindow(h)) return true;
            passOn = passOn && charsDefault;
        }
    }
    // On a native input widget the event goes on to Qt (false) only when every message reached its
    // default handling unchanged. For any other control the event is always taken here.
    return !(d->NativeInput() && passOn);
}

bool TEventForwarder::eventFilter(QObject* Watched, QEvent* Event)
{
    // The handle is read before the handler runs, because the handler may delete the control and
    // this forwarder with it.
    const HWND h = FControl->HandleAllocated() ? FControl->Handle() : 0;
    try {
        return Forward(Watched, Event);
    } catch (...) {
        // The handler may have destroyed the control, and this forwarder with it: only the
        // handle tells whether it is still there.
        TWinControl* alive = h ? FindControl(h) : nullptr;
        // Characters still queued from the failed event are dropped, so they do not arrive with a
        // later key.
        if (alive) TControlAccess::Impl(alive)->CharQueue.clear();
        HandleEventException(alive);
        switch (Event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return !alive;  // the widget's own handling still follows while it exists
        default:
            // Any other event that failed is taken as handled, so Qt does not act on it.
            return true;
        }
    }
}

bool TEventForwarder::Forward(QObject* Watched, QEvent* Event)
{
    TWinControl* c = FControl;
    TControlImpl* d = TControlAccess::Impl(c);
    // For a plain control the two widgets are the same. A custom control takes input through its
    // client area inside the frame widget.
    const bool outer = Watched == d->Widget;
    const bool input = Watched == d->InputWidget();
    switch (Event->type()) {
    // The inner widgets are laid out before WM_SIZE, so the size the control hears matches what it
    // will draw into.
    case QEvent::Resize:
        if (outer) {
            d->Layout();
            TControlAccess::NotifySize(c);
        }
        // Returns false so that the widget still handles its own resize.
        return false;
    case QEvent::Show:
        if (outer) TControlAccess::ShowEvent(c);
        return false;
    default:
        break;
    }
    // Input that arrives through the outer frame, such as at its border or scroll bars, is left to
    // Qt.
    if (!input) return false;

    switch (Event->type()) {
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent*>(Event), true);
    case QEvent::KeyRelease:
        return Key(static_cast<QKeyEvent*>(Event), false);

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(Event);
        winimpl::NoteInput(me);
        UINT msg = WM_MOUSEMOVE;
        if (Event->type() != QEvent::MouseMove) {
            // Buttons other than left, right and middle send nothing and go on to Qt.
            const int b = me->button() == Qt::LeftButton ? 0 : me->button() == Qt::RightButton ? 1
                        : me->button() == Qt::MiddleButton ? 2 : -1;
            if (b < 0) return false;
            static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
            static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
            static constexpr UINT kDbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
            // The button's index picks its down, up or double-click message from the tables.
            msg = Event->type() == QEvent::MouseButtonPress ? kDown[b]
                : Event->type() == QEvent::MouseButtonRelease ? kUp[b] : kDbl[b];
        }
        const QPoint p = me->position().toPoint();
        // Called for its effect alone: the window gets its handle before the message, in case it
        // has none yet.
        c->Handle();
        d->DefaultReached = false;
        // The position is in the input widget's client coordinates.
        c->Perform(msg, MouseKeys(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()));
        // A native widget sees the press only if the handler left it to the default handling.
        return !d->NativeInput() || !d->DefaultReached;
    }

    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(Event);
        winimpl::NoteInput(we);
        // Only the vertical wheel is forwarded; a purely horizontal turn has a delta of 0 and goes
        // on to Qt.
        const int delta = we->angleDelta().y();
        if (delta == 0) return false;
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages.
        const QPoint g = we->globalPosition().toPoint();
        c->Handle();
        d->DefaultReached = false;
        // The key flags go in the low word and the signed delta in the high word.
        c->Perform(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeys(we->buttons(), we->modifiers())), delta),
                   MAKELPARAM(g.x(), g.y()));
        return !d->DefaultReached;  // unhandled wheel moves go on to the parent window
    }

    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(Event);
        if (fe->reason() == Qt::PopupFocusReason) return false;  // a menu keeps the focus where it is
        const bool in = Event->type() == QEvent::FocusIn;
        const HWND h = c->Handle();
        winimpl::NoteFocus(h, in);
        // While set, Dispatch skips CM_ENTER and CM_EXIT, so focus that comes or goes with the
        // activation of a whole window does not run OnEnter or OnExit.
        d->FocusByActivation = fe->reason() == Qt::ActiveWindowFocusReason;
        c->Perform(in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        // The flag is cleared only if the control survived the focus message.
        if (IsWindow(h)) d->FocusByActivation = false;
        return false;
    }

    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(Event);
        const HWND h = c->Handle();
        // Composing means a pre-edit string was held before this event. Start and end messages go
        // out only on a change between composing and not composing.
        const bool wasComposing = !d->Preedit.isEmpty();
        const QString commit = ie->commitString();
        d->Preedit = ie->preeditString();
        if (!wasComposing && (!d->Preedit.isEmpty() || !commit.isEmpty()))
            c->Perform(WM_IME_STARTCOMPOSITION, 0, 0);
        if (!IsWindow(h)) return true;
        if (!commit.isEmpty()) {
            // DefaultHandler reads ImeResult when it meets GCS_RESULTSTR and queues its bytes as
            // characters; the text is cleared once the message is done.
            d->ImeResult = FromQ(commit);
            c->Perform(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
            if (!IsWindow(h)) return true;
            d->ImeResult.clear();
        } else if (!d->Preedit.isEmpty()) {
            c->Perform(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
            if (!IsWindow(h)) return true;
        }
        // A commit with no new pre-edit also ends the composition.
        if (d->Preedit.isEmpty()) {
            c->Perform(WM_IME_ENDCOMPOSITION, 0, 0);
            if (!IsWindow(h)) return true;
        }
        // Delivers the characters that the result queued through the default handling.
        PumpQueuedChars(c);
        if (!IsWindow(h)) return true;
        // Repaints so that the pre-edit string, drawn over the picture by Show, follows the
        // change.
        d->InputWidget()->update();
        ie->accept();
        return true;
    }

    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(Event);
        const TDropData data = DropDataOf(de->mimeData());
        // The key flags of the drag carry the mouse buttons and Shift and Ctrl as the mouse
        // messages do.
        const int keys = static_cast<int>(MouseKeys(de->buttons(), de->modifiers()));
        const QPoint g = d->InputWidget()->mapToGlobal(de->position().toPoint());
        // Effect goes in as the actions the source allows, and the control's handler narrows it to
        // what it will do. DROPEFFECT_NONE refuses the drop.
        int effect = DropEffectsOf(de->possibleActions());
        if (Event->type() == QEvent::DragEnter) TControlAccess::DragEnter(c, data, keys, {g.x(), g.y()}, effect);
        else if (Event->type() == QEvent::DragMove) TControlAccess::DragOver(c, data, keys, {g.x(), g.y()}, effect);
        else TControlAccess::Drop(c, data, keys, {g.x(), g.y()}, effect);
        if (effect == DROPEFFECT_NONE) {
            de->ignore();
        } else {
            de->setDropAction(ActionOf(effect));
            de->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        // The leave is always taken as handled.
        TControlAccess::DragLeave(c);
        return true;
    default:
        return false;
    }
}

// TControl ---------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TControl(AOwner, std::make_unique<TControlImpl>(new QWidget)) {}

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl)
    : TComponent(AOwner), FImpl(std::move(Impl)), FFont(std::make_unique<TFont>())
{
    // Lets the forwarder and the impl reach the control they belong to.
    FImpl->Control = this;
    FImpl->Widget->setGeometry(0, 0, 0, 0);  // a control starts without size, whatever the widget's default
    FImpl->Layout();
    // A change of the font sends CM_FONTCHANGED, which the base Dispatch answers with Invalidate.
    FFont->OnChange = [this](TObject*) { Perform(CM_FONTCHANGED, 0, 0); };
}

TControl::~TControl()
{
    // Leaves the parent's lists, so the parent never holds a pointer to a destroyed child.
    if (FParent) FParent->RemoveControl(this);
    FParent = nullptr;
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (Value == FPopupMenu) return;
    // Free notification makes Notification clear FPopupMenu when the menu is destroyed, so no
    // dangling menu stays behind.
    if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    if (Value) FreeNotification(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// A window's position is that of its client area, as SetBounds places it, so that a position
// read back and set again does not move the window by its frame.
int TControl::Left() const
{
    TAlignQueue::BeforeRead(this);
    // For a top-level widget Qt's geometry() leaves out the frame while x() and y() include it.
    return FImpl->TopLevel ? FImpl->Widget->geometry().x() : FImpl->Widget->x();
}

int TControl::Top() const
{
    TAlignQueue::BeforeRead(this);
    return FImpl->TopLevel ? FImpl->Widget->geometry().y() : FImpl->Widget->y();
}

int TControl::Width() const
{
    TAlignQueue::BeforeRead(this);
    return FImpl->Widget->width();
}

int TControl::Height() const
{
    TAlignQueue::BeforeRead(this);
    return FImpl->Widget->height();
}

namespace {

// One side changes, the others stay as they are now: placing that waits either decides them
// anyway (an aligned control) or leaves them alone (any other), so reading them places nothing.
TRect RawBounds(const TControl* C)
{
    const TRawGeometry raw;
    return Bounds(C->Left(), C->Top(), C->Width(), C->Height());
}

}  // namespace

void TControl::SetLeft(int Value)
{
    // Each single-side setter keeps the other three sides exactly as they are now.
    const TRect r = RawBounds(this);
    SetBounds(Value, r.Top, r.Width(), r.Height());
}

void TControl::SetTop(int Value)
{
    const TRect r = RawBounds(this);
    SetBounds(r.Left, Value, r.Width(), r.Height());
}

void TControl::SetWidth(int Value)
{
    const TRect r = RawBounds(this);
    SetBounds(r.Left, r.Top, Value, r.Height());
}

void TControl::SetHeight(int Value)
{
    const TRect r = RawBounds(this);
    SetBounds(r.Left, r.Top, r.Width(), Value);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The widget's rectangle holds its far edges as ints: every value stays within what a
    // widget can be, so that no edge overflows.
    const QRect r(std::clamp(ALeft, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), std::clamp(ATop, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                  std::clamp(AWidth, 0, QWIDGETSIZE_MAX), std::clamp(AHeight, 0, QWIDGETSIZE_MAX));
    QWidget* w = FImpl->Widget;
    // An unchanged rectangle skips the layout, WM_SIZE and realignment.
    if (w->geometry() == r) return;
    w->setGeometry(r);
    FImpl->Layout();
    // A window learns its new size at once, also while it is hidden.
    if (auto* wc = dynamic_cast<TWinControl*>(this)) TControlAccess::NotifySize(wc);
    // An aligned control that changes size moves its neighbours, unless its parent is the one
    // placing it.
    if (FParent && FAlign != alNone && FAlign != alCustom && !FParent->FAligning) FParent->Realign();
}

// A plain control's client area is its whole widget; TCustomControl leaves out its border and
// scroll bars.
TRect TControl::ClientRect() const { return Rect(0, 0, Width(), Height()); }

TPoint TControl::ClientToScreen(TPoint Point) const
{
    TAlignQueue::BeforeRead(this);
    // Maps through the input widget, so that points are relative to the client area and not to the
    // frame.
    const QPoint p = FImpl->InputWidget()->mapToGlobal(QPoint(Point.x, Point.y));
    return {p.x(), p.y()};
}

TPoint TControl::ScreenToClient(TPoint Point) const
{
    TAlignQueue::BeforeRead(this);
    const QPoint p = FImpl->InputWidget()->mapFromGlobal(QPoint(Point.x, Point.y));
    return {p.x(), p.y()};
}

void TControl::SetHint(const AnsiString& Value)
{
    FHint = Value;
    ApplyHint();
}

bool TControl::ShowHint() const
{
    // While ParentShowHint is set the answer comes from the parent, and so on up the chain.
    if (FParentShowHint && FParent) return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    // Setting the control's own value ends its inheritance from the parent.
    FParentShowHint = false;
    ApplyHint();
}

void TControl::SetParentShowHint(bool Value)
{
    FParentShowHint = Value;
    ApplyHint();
}

void TControl::ApplyHint()
{
    // The tooltip is cleared when hints are off, so the hint text itself is kept for later.
    FImpl->Widget->setToolTip(ShowHint() ? ToQ(FHint) : QString());
    // Children that inherit the setting are brought up to date, and the recursion carries the
    // change down through their own children.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < w->ControlCount(); ++i)
            if (w->Controls(i)->FParentShowHint) w->Controls(i)->ApplyHint();
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    // Turning the setting off keeps the font as it is now.
    if (Value && FParent) FFont->Assign(FParent->Font());
}

void TControl::SetParent(TWinControl* AParent)
{
    // Parenting a control to itself is refused, as is parenting it to the parent it already has.
    if (FParent == AParent || AParent == this) return;
    if (FParent) FParent->RemoveControl(this);
    FParent = AParent;
    QWidget* w = FImpl->Widget;
    if (!AParent) {
        // Without a parent the widget is hidden and taken out of the Qt tree, but the control
        // lives on.
        w->hide();
        w->setParent(nullptr);
        return;
    }
    AParent->InsertControl(this);
    w->setParent(TControlAccess::Impl(AParent)->Container());
    // Qt hides a widget when it changes parent, so the control's own visibility is applied again.
    w->setVisible(FVisible);
    ApplyCursor();
    if (FParentFont) FFont->Assign(AParent->Font());
    ApplyHint();
    // Only windows take part in the tab order.
    if (dynamic_cast<TWinControl*>(this)) AParent->ApplyTabOrder();
    if (FAlign != alNone) AParent->Realign();
    auto* wc = dynamic_cast<TWinControl*>(this);
    // A visible window in a parent that already has a handle gets its own at once, as CreateHandle
    // gives them to the children it holds.
    if (wc && FVisible && AParent->HandleAllocated()) wc->HandleNeeded();
}

namespace {

// A window whose caption is empty shows an empty title bar. Given no title, the window system
// would show the program's name there, so such a window's title is a character that shows nothing.
const QChar kEmptyTitle(0x200B);

QString TitleOf(const TControlImpl* Impl, const AnsiString& Text)
{
    // Only a top-level window with empty text gets the character that shows nothing; for any other
    // text, or a child window, the text is converted as it is.
    return Impl->TopLevel && Text.empty() ? QString(kEmptyTitle) : ToQ(Text);
}

// Reads that character back as empty text, so an empty caption survives a round trip.
AnsiString TextOfTitle(const QString& Title) { return Title == QString(kEmptyTitle) ? AnsiString() : FromQ(Title); }

}  // namespace

void TControl::SetVisible(bool Value)
{
    // Setting the same visibility sends no message.
    if (FVisible == Value) return;
    // A window about to show places what waited while it was hidden, before its windows are made.
    if (Value && FImpl->TopLevel && !TAlignQueue::Marked().empty())
        if (auto* wc = dynamic_cast<TWinControl*>(this)) TAlignQueue::Flush(wc);
    FVisible = Value;
    // A top-level window shown with no title gets the empty-title character, so the system does
    // not put the program's name there.
    if (Value && FImpl->TopLevel && FImpl->Widget->windowTitle().isEmpty())
        FImpl->Widget->setWindowTitle(TitleOf(FImpl.get(), AnsiString()));
    // A control without a parent is no window of its own, except a form.
    if (FParent || FImpl->TopLevel) FImpl->Widget->setVisible(Value);
    // Sent also for a control without a parent, whose widget did not change.
    Perform(CM_VISIBLECHANGED, Value, 0);
    // AlignControls skips hidden children, so a change of visibility places the neighbours again.
    if (FParent && FAlign != alNone) FParent->Realign();
}

// Qt's isVisible is true only when all the widget's ancestors are shown too.
bool TControl::Showing() const { return FImpl->Widget->isVisible(); }

// WA_ForceDisabled is set only by disabling this widget itself, so a control inside a disabled
// parent still reports itself enabled.
bool TControl::Enabled() const { return !FImpl->Widget->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool Value)
{
    if (Enabled() == Value) return;
    FImpl->Widget->setEnabled(Value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::ApplyCursor()
{
    QWidget* w = FImpl->InputWidget();
    // crDefault removes the cursor, so the widget shows its parent's.
    if (FCursor == crDefault) w->unsetCursor();
    else w->setCursor(QtCursor(FCursor));
}

void TControl::SetCursor(TCursor Value)
{
    if (FCursor == Value) return;
    FCursor = Value;
    ApplyCursor();
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value) return;
    FAlign = Value;
    // A change of alignment with no parent waits until SetParent realigns.
    if (FParent) FParent->Realign();
}

AnsiString TControl::Text() const
{
    auto* self = const_cast<TControl*>(this);
    // Asks for the length first, then fetches into a buffer one larger to hold the terminator: a
    // length of 5 gives a buffer of 6.
    const int n = static_cast<int>(self->Perform(WM_GETTEXTLENGTH, 0, 0));
    if (n <= 0) return AnsiString();
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    const int got = static_cast<int>(self->Perform(WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data())));
    // A handler that reports more than the length, or a negative count, cannot make the string run
    // past what was asked.
    buf.resize(static_cast<size_t>(std::clamp(got, 0, n)));
    return buf;
}

void TControl::SetText(const AnsiString& Value)
{
    // Unchanged text sends neither WM_SETTEXT nor CM_TEXTCHANGED.
    if (Text() == Value) return;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

bool TControl::MouseCapture() const
{
    auto* wc = dynamic_cast<const TWinControl*>(this);
    // Only a window that has a handle can hold the capture.
    return wc && wc->HandleAllocated() && GetCapture() == const_cast<TWinControl*>(wc)->Handle();
}

void TControl::SetMouseCapture(bool Value)
{
    auto* wc = dynamic_cast<TWinControl*>(this);
    // A control that is no window has no capture to set or release.
    if (!wc || MouseCapture() == Value) return;
    if (Value) SetCapture(wc->Handle());
    else ReleaseCapture();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    // Runs synchronously through the control's own WndProc and returns what the handler left in
    // Result.
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Without csDoubleClicks a double click arrives as a second press. Each double-click
        // message lies the same distance after its down message, so one subtraction serves all
        // three buttons.
        if (!(FControlStyle & csDoubleClicks)) Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        // A left double click is a press too, so it sets csLButtonDown just as WM_LBUTTONDOWN
        // does.
        if (Message.Msg == WM_LBUTTONDBLCLK) FControlState |= csLButtonDown;
        break;
    default:
        break;
    }
    if (Message.Msg == WM_LBUTTONDOWN) FControlState |= csLButtonDown;
    else if (Message.Msg == WM_LBUTTONUP) FControlState &= ~csLButtonDown;
    Dispatch(Message);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift)
{
    MouseDown(Button, static_cast<TShiftState>(KeysToShiftState(Message.WParam) | Shift), GET_X_LPARAM(Message.LParam),
              GET_Y_LPARAM(Message.LParam));
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
    MouseUp(Button, KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // DefaultHandler runs first, marking the press as having reached the default handling
        // before capture, click and mouse-down events run.
        DefaultHandler(Message);
        if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
        const bool dbl = Message.Msg == WM_LBUTTONDBLCLK;
        // A single press only arms the click: Click runs on release inside the client area. A
        // double click runs DblClick at once.
        if (FControlStyle & csClickEvents) {
            if (dbl) DblClick();
            else FControlState |= csClicked;
        }
        DoMouseDown(Message, mbLeft, dbl ? ssDouble : 0);
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        DefaultHandler(Message);
        DoMouseDown(Message, mbRight, Message.Msg == WM_RBUTTONDBLCLK ? ssDouble : 0);
        return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        DefaultHandler(Message);
        DoMouseDown(Message, mbMiddle, Message.Msg == WM_MBUTTONDBLCLK ? ssDouble : 0);
        return;
    case WM_LBUTTONUP:
        DefaultHandler(Message);
        if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
        if (FControlState & csClicked) {
            FControlState &= ~csClicked;
            // Release outside the client area drops the click that the press armed.
            if (ClientRect().Contains({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)})) Click();
        }
        DoMouseUp(Message, mbLeft);
        return;
    case WM_RBUTTONUP:
        DefaultHandler(Message);
        DoMouseUp(Message, mbRight);
        // A handler that sets handled keeps the pop-up menu closed.
        if (OnContextPopup) {
            bool handled = false;
            OnContextPopup(this, {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}, handled);
            if (handled) return;
        }
        if (FPopupMenu && FPopupMenu->AutoPopup()) {
            // The menu opens at the release point in screen coordinates, with this control as its
            // pop-up component.
            const TPoint p = ClientToScreen({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(p.x, p.y);
        }
        return;
    case WM_MBUTTONUP:
        DefaultHandler(Message);
        DoMouseUp(Message, mbMiddle);
        return;
    case WM_MOUSEMOVE:
        DefaultHandler(Message);
        MouseMove(KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        return;
    case WM_MOUSEWHEEL: {
        const TShiftState s = KeysToShiftState(LOWORD(Message.WParam));
        // A wheel no one handles reaches DefaultHandler, and reaching it is what makes the
        // forwarder pass the wheel on to the parent.
        if (DoMouseWheel(s, GET_WHEEL_DELTA_WPARAM(Message.WParam),
                         {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}))
            Message.Result = 1;
        else
            DefaultHandler(Message);
        return;
    }
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_CURSORCHANGED:
    case CM_CTL3DCHANGED:
    case CM_TEXTCHANGED:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // These notifications stop here and do not reach DefaultHandler, so they leave
        // DefaultReached as it was.
        return;
    default:
        DefaultHandler(Message);
    }
}

// Answers the three text messages from the getter and setter, for controls whose text is not the
// widget's title; a null WM_SETTEXT text sets empty text. Returns false for any other message.
bool AnswerTextMessage(TMessage& Message, const std::function<AnsiString()>& Get,
                       const std::function<void(const AnsiString&)>& Set)
{
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        Set(text ? AnsiString(text) : AnsiString());
        Message.Result = 1;
        return true;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(Get().size());
        return true;
    case WM_GETTEXT:
        AnswerGetText(Message, Get());
        return true;
    default:
        return false;
    }
}

void AnswerGetText(TMessage& Message, const AnsiString& Text)
{
    // WParam is the buffer size including the terminator: "hello" into a buffer of 3 writes "he"
    // and a NUL, with a Result of 2.
    char* buffer = reinterpret_cast<char*>(Message.LParam);
    const size_t size = Message.WParam;
    // No buffer, or a size of 0, writes nothing and returns 0.
    if (!buffer || size == 0) {
        Message.Result = 0;
        return;
    }
    const size_t n = std::min(Text.size(), size - 1);
    std::copy_n(Text.data(), n, buffer);
    buffer[n] = '\0';
    Message.Result = static_cast<LRESULT>(n);
}

void TControl::DefaultHandler(TMessage& Message)
{
    // The forwarder reads this flag to know that the control left the message to the default
    // handling.
    FImpl->DefaultReached = true;
    QWidget* w = FImpl->Widget;
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        w->setWindowTitle(TitleOf(FImpl.get(), text ? AnsiString(text) : AnsiString()));
        Message.Result = 1;
        break;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(TextOfTitle(w->windowTitle()).size());
        break;
    case WM_GETTEXT:
        AnswerGetText(Message, TextOfTitle(w->windowTitle()));
        break;
    default:
        break;
    }
}

void TControl::Invalidate() { FImpl->Widget->update(); }

void TControl::Update()
{
    // Paints at once instead of waiting for the event loop, and only when the widget is visible.
    if (FImpl->Widget->isVisible()) FImpl->Widget->repaint();
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // A handled OnMouseWheel leaves the accumulator alone.
    if (handled) return true;
    // Small deltas add up until a whole notch: three turns of 40 with a notch of 120 fire one
    // DoMouseWheelUp on the third, leaving 0. A turn of -240 fires two downs. Any remainder waits
    // for the next turn.
    FWheelAccumulator += WheelDelta;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        if (FWheelAccumulator < 0) {
            FWheelAccumulator += WHEEL_DELTA;
            handled = DoMouseWheelDown(Shift, MousePos) || handled;
        } else {
            FWheelAccumulator -= WHEEL_DELTA;
            handled = DoMouseWheelUp(Shift, MousePos) || handled;
        }
    }
    // Handled when any notch step was handled.
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

// TWinControl ------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QWidget)) {}

TWinControl::TWinControl(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl) : TControl(AOwner, std::move(Impl))
{
    TControlImpl* d = FImpl.get();
    auto* f = new TEventForwarder(this);
    d->Filter.reset(f);
    // The forwarder watches both the outer widget, for resize and show, and the input widget, for
    // input.
    d->Widget->installEventFilter(f);
    QWidget* in = d->InputWidget();
    if (in != d->Widget) in->installEventFilter(f);
    // Mouse tracking makes moves without a pressed button arrive as WM_MOUSEMOVE.
    in->setMouseTracking(true);
    // Widgets that take no focus of their own are containers (Qt gives its input widgets a
    // focus policy).
    d->ClickKeepsFocus = d->NativeInput() && in->focusPolicy() == Qt::NoFocus;
    // Native input widgets take focus by a click; containers and controls that draw themselves
    // take none from a click.
    in->setFocusPolicy(d->NativeInput() && !d->ClickKeepsFocus ? Qt::ClickFocus : Qt::NoFocus);
}

TWinControl::~TWinControl()
{
    TAlignQueue::Unmark(this);
    // Events are no longer forwarded during the teardown that follows.
    FImpl->Filter.reset();
    // Each child leaves the list before its widget hides: hiding may run a child's handlers,
    // which may destroy other children.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        FControls.pop_back();
        c->FParent = nullptr;
        QWidget* w = c->FImpl->Widget;
        w->hide();
        w->setParent(nullptr);  // the child's widget goes with the child, not with this window
    }
    DestroyHandle();
    TAlignQueue::Unmark(this);  // marked again by what the children's going did
}

HWND TWinControl::Handle()
{
    // Creates the handle on first use, so any caller of Handle gets a live one.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle) return;
    // The parent comes first, so that CreateParams finds its handle for WndParent.
    if (Parent() && !Parent()->HandleAllocated()) Parent()->HandleNeeded();
    // Making the parent's handle creates its visible children's handles too, this one among them,
    // hence the second check.
    if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle()
{
    if (FHandle) return;
    // Hidden child windows are left without a handle; they get one when they show.
    CreateWnd();
    // By index: a child's WM_CREATE handler may add or remove children.
    for (size_t i = 0; i < FControls.size(); ++i) {
        auto* wc = dynamic_cast<TWinControl*>(FControls[i]);
        if (wc && wc->Visible()) wc->HandleNeeded();
    }
}

void TWinControl::CreateWnd()
{
    TCreateParams p;
    CreateParams(p);
    CreateWindowHandle(p);
    // Sends the first WM_SIZE, now that a handle exists.
    TControlAccess::NotifySize(this);
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    // Left, Top, Width and Height below may place waiting windows first, through BeforeRead.
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPCHILDREN;
    if (Visible()) Params.Style |= WS_VISIBLE;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // Zero when there is no parent or the parent has no handle yet.
    Params.WndParent = Parent() && Parent()->HandleAllocated() ? Parent()->FHandle : 0;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    FHandle = winimpl::RegisterWindow(this);
    FImpl->Widget->setWindowTitle(TitleOf(FImpl.get(), Params.Caption));
    // The handle is registered and the title set before WM_CREATE, so its handler can already use
    // both.
    Perform(WM_CREATE, 0, 0);
}

void TWinControl::DestroyHandle()
{
    if (!FHandle) return;
    // Children lose their handles before this window's WM_DESTROY.
    for (size_t i = 0; i < FControls.size(); ++i)  // WM_DESTROY handlers may change the list
        if (auto* wc = dynamic_cast<TWinControl*>(FControls[i])) wc->DestroyHandle();
    Perform(WM_DESTROY, 0, 0);
    winimpl::UnregisterWindow(FHandle);
    FHandle = 0;
    // The next handle hears its size again, even an unchanged one.
    FImpl->NotifiedSize = QSize(-1, -1);
}

void TWinControl::RecreateWnd()
{
    // A window without a handle keeps none; it gets one when it is needed.
    if (!FHandle) return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
    // The tab order starts as the order in which windows were added.
    if (auto* w = dynamic_cast<TWinControl*>(Control)) FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* Control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
}

int TWinControl::TabOrder() const
{
    if (!Parent()) return -1;
    const auto& list = Parent()->FTabList;
    const auto it = std::find(list.begin(), list.end(), this);
    // Returns -1 with no parent, or when the window is not in the parent's list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The position is clamped: with three other windows, 10 puts this one last at 3, and -1 puts
    // it first.
    list.insert(list.begin() + std::clamp(Value, 0, static_cast<int>(list.size())), this);
    p->ApplyTabOrder();
}

// The Tab key visits the children in the order of the list.
void TWinControl::ApplyTabOrder()
{
    for (size_t i = 1; i < FTabList.size(); ++i) {
        QWidget* a = TControlAccess::Impl(FTabList[i - 1])->InputWidget();
        QWidget* b = TControlAccess::Impl(FTabList[i])->InputWidget();
        // Qt links the tab order only within one window, so pairs that cross windows are skipped.
        if (a->window() == b->window()) QWidget::setTabOrder(a, b);
    }
}

void TWinControl::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    // Only imDisable turns the input method off; every other mode leaves it on.
    FImpl->InputWidget()->setAttribute(Qt::WA_InputMethodEnabled, Value != imDisable);
}

bool TWinControl::Focused() const { return FImpl->InputWidget()->hasFocus(); }

// Showing needs every ancestor shown. isEnabled is false also when an ancestor is disabled, unlike
// Enabled().
bool TWinControl::CanFocus() const { return Showing() && FImpl->Widget->isEnabled(); }

void TWinControl::SetFocus()
{
    // The handle exists before focus arrives, so the WM_SETFOCUS that follows has a window to
    // name.
    HandleNeeded();
    QWidget* w = FImpl->InputWidget();
    QWidget* window = w->window();
    if (window->isVisible() && !window->isActiveWindow()) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QApplication::setActiveWindow(window);  // at once, as the system's SetFocus does
#else
        window->activateWindow();
#endif
    }
    // OtherFocusReason, unlike window activation, lets CM_ENTER and OnEnter run.
    w->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    QWidget* in = FImpl->InputWidget();
    // A native widget takes Tab and clicks when it is a tab stop. Otherwise it keeps click focus,
    // unless it is a container that takes no focus.
    if (FImpl->NativeInput()) in->setFocusPolicy(Value ? Qt::StrongFocus : FImpl->ClickKeepsFocus ? Qt::NoFocus : Qt::ClickFocus);
    else in->setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);  // a click focuses only by the control's own doing
}

void TWinControl::SetImeCompositionWindow(TFont* Font, int X, int Y)
{
    // The rectangle is one pixel wide and as tall as the given font, or the control's own font
    // when none is given.
    const int h = Font ? FontData(*Font).Metrics.tmHeight : FontData(*this->Font()).Metrics.tmHeight;
    FImpl->CompositionRect = QRect(X, Y, 1, h);
    QWidget* in = FImpl->InputWidget();
    // The input method rereads the cursor rectangle so its candidate window follows;
    // inputMethodQuery returns CompositionRect for it.
    if (in->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    // A composition in progress is drawn again at the new place.
    if (!FImpl->Preedit.isEmpty()) in->update();
}

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y)
{
    if (!Canvas) return;
    TAlignQueue::BeforeRead(this);
    // All waiting placement inside the window is done first, so the image shows the final layout.
    if (!TAlignQueue::Marked().empty()) TAlignQueue::Flush(this);
    HandleNeeded();
    QWidget* w = FImpl->Widget;
    QImage image(w->size(), QImage::Format_RGB32);
    // Parts the widget does not paint show as white.
    image.fill(Qt::white);
    w->render(&image);
    CanvasDrawImage(Canvas, X, Y, image);
}

bool TWinControl::AcceptsDrops() const { return FImpl->InputWidget()->acceptDrops(); }

void TWinControl::SetAcceptDrops(bool Value) { FImpl->InputWidget()->setAcceptDrops(Value); }

int TWinControl::DoDragDrop(const AnsiString& Text, const void* Source, int AllowedEffects)
{
    if (g_dragMime) return DROPEFFECT_NONE;  // one drag at a time
    auto* drag = new QDrag(FImpl->InputWidget());  // Qt deletes it when the drag ends
    auto* mime = new QMimeData;
    mime->setText(ToQForOthers(Text));
    drag->setMimeData(mime);
    g_dragSource = Source;
    g_dragMime = mime;
    // Runs on every way out, an exception too: it clears the drag globals and notes the end.
    struct TDragEnd {
        QDrag* Drag;
        bool Owned;
        ~TDragEnd()
        {
            g_dragSource = nullptr;
            g_dragMime = nullptr;
            winimpl::NoteDragEnded();
            if (Owned) delete Drag;
        }
    } end{drag, static_cast<bool>(DragLoopHandler)};
    if (DragLoopHandler) return DragLoopHandler(this, AllowedEffects);
    // Copy is the action offered by default.
    return DropEffectsOf(drag->exec(DropActionsOf(AllowedEffects), Qt::CopyAction));
}

// A window refuses drops unless it overrides these handlers.
void TWinControl::OleDragEnter(const TDropData&, int, TPoint, int& Effect) { Effect = DROPEFFECT_NONE; }
void TWinControl::OleDragOver(const TDropData&, int, TPoint, int& Effect) { Effect = DROPEFFECT_NONE; }
void TWinControl::OleDragLeave() {}
void TWinControl::OleDrop(const TDropData&, int, TPoint, int& Effect) { Effect = DROPEFFECT_NONE; }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}

bool TWinControl::DoKeyDown(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    // A handler that sets Key to 0 eats the key: true keeps DefaultHandler from running. Any
    // changed key is written back, and the forwarder compares it with the original.
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    Message.WParam = static_cast<unsigned char>(key);
    // The changed character goes back unsigned, so a byte of 0x80 or above does not become a
    // negative WParam.
    return key == 0;
}

void TWinControl::Realign()
{
    // A waiting window is only marked; Flush or BeforeRead places it later, once.
    if (AlignWaits()) {
        TAlignQueue::Mark(this);
        return;
    }
    TAlignQueue::Unmark(this);
    AlignControls();
}

// A window not shown yet, or one that holds alignment, is placed once, when it shows or lets go.
bool TWinControl::AlignWaits() const
{
    // Climbs to the top-level window: any level that holds alignment makes it wait, and so does a
    // hidden top-level window. A panel in a form not shown yet waits.
    for (const TWinControl* w = this;; w = w->Parent()) {
        if (w->FAlignLevel > 0) return true;
        if (!w->Parent()) return !w->FImpl->Widget->isVisible();
    }
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign()
{
    if (FAlignLevel == 0) return;
    // Placing runs only when the last hold is let go and nothing else makes the window wait.
    if (--FAlignLevel == 0 && !AlignWaits()) TAlignQueue::Flush(this);
}

void TWinControl::AlignControls()
{
    // FAligning stops the SetBounds calls below from realigning this window again. Done clears it
    // also when a handler throws.
    FAligning = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{FAligning};
    TRect r = ClientRect();
    AdjustClientRect(r);
    // Sides are placed in a fixed order, each pass taking its strip from what is left. In a 200 by
    // 100 client area, a top bar 20 high takes y 0 to 20, then a left bar 50 wide gets (0, 20, 50,
    // 80), and a client-aligned control gets the rest.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        // By index: a child's resize handler may add or remove children.
        for (size_t i = 0; i < FControls.size(); ++i) {
            TControl* c = FControls[i];
            if (c->Align() != pass || !c->Visible()) continue;
            switch (pass) {
            case alTop:
                // The height is read back after SetBounds, so a control that adjusts its own size
                // takes the space it really has.
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            default:
                // The rest may be less than nothing when the sides overlap; the client control
                // then gets a size of 0.
                c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
                break;
            }
        }
    }
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!DoKeyDown(Message)) DefaultHandler(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message)) DefaultHandler(Message);
        return;
    case WM_CHAR:
        // Only WM_CHAR runs KeyPress; WM_SYSCHAR goes to the default handling unseen.
        if (!DoKeyPress(Message)) DefaultHandler(Message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        if (!FImpl->FocusByActivation) Perform(CM_ENTER, 0, 0);
        return;
    case WM_KILLFOCUS:
        DefaultHandler(Message);
        if (!FImpl->FocusByActivation) Perform(CM_EXIT, 0, 0);
        return;
    case WM_SIZE:
        DefaultHandler(Message);
        // Children are placed before OnResize runs, so the handler sees the final layout.
        Realign();
        Resize();
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_COLORCHANGED:
        if (FImpl->TopLevel) {
            // Only a top-level window paints its background from the palette; child controls paint
            // their own colour.
            QPalette pal = FImpl->Widget->palette();
            pal.setColor(QPalette::Window, ToQColor(Color()));
            // The toolkit's own grey for disabled captions vanishes on a button-face window.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(QPalette::Disabled, role, ToQColor(clGrayText));
            FImpl->Widget->setPalette(pal);
            // Without auto-fill Qt would not paint the Window colour behind the form.
            FImpl->Widget->setAutoFillBackground(true);
        }
        TControl::Dispatch(Message);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETREDRAW:
        FImpl->DefaultReached = true;
        // WM_SETREDRAW maps to Qt's updatesEnabled; ScrollRect and Update read it back to defer
        // work.
        FImpl->Widget->setUpdatesEnabled(Message.WParam != 0);
        return;
    case WM_IME_COMPOSITION:
        FImpl->DefaultReached = true;
        if (Message.LParam & GCS_RESULTSTR) {
            // The result's bytes follow as characters, as the system's default handling does.
            for (char b : FImpl->ImeResult) {
                TMessage m;
                m.Msg = WM_CHAR;
                m.WParam = static_cast<unsigned char>(b);
                m.LParam = 1;
                FImpl->CharQueue.push_back(m);
            }
        }
        return;
    default:
        TControl::DefaultHandler(Message);
    }
}

// TCustomControl ---------------------------------------------------------------------------------

void TFrameWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height(), b = FOwner->Border;
    // A border of two or more pixels draws a sunken edge: grey and white outside, black and light
    // grey inside. A border of one draws a black line.
    if (b >= 2) {  // sunken edge
        p.fillRect(0, 0, w, 1, QColor(0x80, 0x80, 0x80));
        p.fillRect(0, 0, 1, h, QColor(0x80, 0x80, 0x80));
        p.fillRect(0, h - 1, w, 1, Qt::white);
        p.fillRect(w - 1, 0, 1, h, Qt::white);
        p.fillRect(1, 1, w - 2, 1, Qt::black);
        p.fillRect(1, 1, 1, h - 2, Qt::black);
        p.fillRect(1, h - 2, w - 2, 1, QColor(0xC0, 0xC0, 0xC0));
        p.fillRect(w - 2, 1, 1, h - 2, QColor(0xC0, 0xC0, 0xC0));
    } else if (b == 1) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, w - 1, h - 1);
    }
    // Where both bars meet, the corner square they leave is filled with the button face colour.
    if (FOwner->VBarOn && FOwner->HBarOn) {
        const int s = GetSystemMetrics(SM_CXVSCROLL);
        p.fillRect(w - b - s, h - b - s, s, s, ToQColor(clBtnFace));
    }
}

void TClientWidget::paintEvent(QPaintEvent* Event)
{
    // Paints what is invalid in the region into the retained picture before copying that part to
    // the screen.
    FOwner->PaintPending(Event->region());
    FOwner->Show(Event->region());
}

// Neither the border nor the retained picture changes its look when the control is enabled or
// disabled: the control invalidates what it draws differently, as a window does.
void TClientWidget::changeEvent(QEvent* Event)
{
    if (Event->type() != QEvent::EnabledChange) QWidget::changeEvent(Event);
}

void TFrameWidget::changeEvent(QEvent* Event)
{
    if (Event->type() != QEvent::EnabledChange) QWidget::changeEvent(Event);
}

QVariant TClientWidget::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    switch (Query) {
    // Always claims the input method, whatever the widget's attributes.
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return FOwner->CompositionRect;
    case Qt::ImFont:
        return FontData(*FOwner->Control->Font()).Font;
    default:
        return QWidget::inputMethodQuery(Query);
    }
}

namespace {

// A scroll bar that repaints on a change of its value only when the thumb moves on the screen:
// over a long text most single-row steps leave the thumb where it is.
class TLazyScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange Change) override
    {
        const QRect thumb = Thumb();
        // A value change whose thumb rectangle stays the same on a visible bar does nothing, so
        // the bar is not repainted.
        if (Change == SliderValueChange && thumb == FShown && isVisible()) return;
        // The thumb rectangle is recorded on every change that goes through, and on every paint.
        FShown = thumb;
        QScrollBar::sliderChange(Change);
    }
    void paintEvent(QPaintEvent* Event) override
    {
        FShown = Thumb();
        QScrollBar::paintEvent(Event);
    }
    // A window's scroll bars are greyed by their own state only (SetScrollInfo's): enabling or
    // disabling the window leaves their look, and so they are not drawn again for it.
    void changeEvent(QEvent* Event) override
    {
        if (Event->type() == QEvent::EnabledChange) {
            const bool own = !testAttribute(Qt::WA_ForceDisabled);
            // With a button held the slider's own handling stops what the press repeats.
            if (own == FOwnEnabled && QGuiApplication::mouseButtons() == Qt::NoButton) return;
            FOwnEnabled = own;
        }
        QScrollBar::changeEvent(Event);
    }
    void initStyleOption(QStyleOptionSlider* Option) const override
    {
        QScrollBar::initStyleOption(Option);
        // A bar disabled only through its window is drawn as enabled; only its own disabling greys
        // it.
        if (!isEnabled() && !testAttribute(Qt::WA_ForceDisabled)) {
            Option->state |= QStyle::State_Enabled;
            Option->palette.setCurrentColorGroup(QPalette::Active);
        }
    }

private:
    QRect Thumb() const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        // Asks the style for the thumb rectangle under the current value, range and size.
        return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    }
    QRect FShown;
    bool FOwnEnabled = true;
};

}  // namespace

TCustomControlImpl::TCustomControlImpl()
{
    Widget = new TFrameWidget(this);
    Client = new TClientWidget(this);
    Client->setParent(Widget);
    // The client paints every pixel from the picture, so Qt need not clear it first.
    Client->setAttribute(Qt::WA_OpaquePaintEvent);
    Client->setAttribute(Qt::WA_InputMethodEnabled);
    VBar = new TLazyScrollBar(Qt::Vertical, Widget);
    HBar = new TLazyScrollBar(Qt::Horizontal, Widget);
    for (QScrollBar* b : {VBar, HBar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setRange(0, 0);
        // kvMax keeps the maximum that SetScrollInfo was given, because the Qt range stops short
        // of it by the page.
        b->setProperty("kvMax", 0);
        b->hide();
    }
    // Focus given to the frame goes on to the client, which takes the input.
    Widget->setFocusProxy(Client);
}

void TCustomControlImpl::Layout()
{
    const QSize outer = Widget->size();
    const int b = Border;
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    // The client area is the widget less the border on both sides and the bar width: 200 wide with
    // a border of 2 and the vertical bar on gives 196 minus the bar width.
    const int cw = std::max(0, outer.width() - 2 * b - (VBarOn ? s : 0));
    const int ch = std::max(0, outer.height() - 2 * b - (HBarOn ? s : 0));
    Client->setGeometry(b, b, cw, ch);
    VBar->setVisible(VBarOn);
    if (VBarOn) VBar->setGeometry(b + cw, b, s, ch);
    HBar->setVisible(HBarOn);
    if (HBarOn) HBar->setGeometry(b, b + ch, cw, s);
    // The picture behind the control covers what a screen can show of it: a control sized far
    // beyond any screen (a size from a damaged settings file) must not take memory without end.
    constexpr int kMaxBufferSide = 8192;
    const QSize size(std::min(cw, kMaxBufferSide), std::min(ch, kMaxBufferSide));
    if (size == PictureSize) return;

    const QRegion all(0, 0, size.width(), size.height());
    QRegion fresh = all;
    // When both sizes are non-empty and the class style does not ask for a full redraw, only the
    // newly exposed strip is invalid: 100 to 120 wide without CS_HREDRAW makes x 100 to 119 fresh.
    if (!PictureSize.isEmpty() && !size.isEmpty()) {
        const bool repaintAll = ((ClassStyle & CS_HREDRAW) && size.width() != PictureSize.width()) ||
                                ((ClassStyle & CS_VREDRAW) && size.height() != PictureSize.height());
        if (!repaintAll) fresh -= QRegion(PictureRect());
    }
    // What a shrink cuts off is gone, also when the control grows back before it is drawn.
    Kept &= QRect(QPoint(0, 0), size);
    PictureSize = size;
    // Invalid and erase regions are cut to the new size, and the fresh area is added to both.
    Pending = Pending.intersected(all) | fresh;
    Erase = Erase.intersected(all) | fresh;
}

QImage& TCustomControlImpl::Picture()
{
    // The picture is rebuilt only when its size changed or part of it was cut off.
    if (Retained.size() == PictureSize && Kept == Retained.rect()) return Retained;
    // The pixels kept across the resizes stay; the rest starts in the control's colour and is
    // invalid (Layout marked it), as after each resize.
    QImage next(PictureSize, QImage::Format_RGB32);
    next.fill(ToQColor(Control->Color()));
    if (!Kept.isEmpty()) {
        QPainter p(&next);
        p.drawImage(Kept.topLeft(), Retained, Kept);
    }
    Retained = std::move(next);
    Kept = Retained.rect();
    return Retained;
}

void TCustomControlImpl::PaintPending(const QRegion& Region)
{
    TCustomControl* c = Owner();
    // Only the part of the region that is invalid is painted. Nothing is painted without a handle
    // or while the client is hidden, and the region stays pending.
    const QRegion todo = Region.intersected(Pending);
    if (!todo.isEmpty() && c->HandleAllocated() && Client->isVisible()) {
        const QRegion erase = todo.intersected(Erase);
        Pending -= todo;  // invalidated again while painting: painted next time
        Erase -= todo;
        if (!erase.isEmpty()) {
            QPainter p(&Picture());
            const QColor bg = ToQColor(c->Color());
            // Only the parts marked for erasing are filled with the control's colour before Paint
            // draws.
            for (const QRect& r : erase) p.fillRect(r, bg);
        }
        TCanvasImpl* ci = ImplOf(Canvas.get());
        // While Painting is set, the canvas does not ask for updates; the paint event shows the
        // result itself.
        ci->Painting = true;
        ci->PaintRegion = todo;
        const HWND h = c->Handle();
        try {
            TMessage m;
            m.Msg = WM_PAINT;
            c->WndProc(m);
        } catch (...) {
            // A message box inside a paint event would paint again; report it from the loop.
            const std::exception_ptr failure = std::current_exception();
            // The exception is rethrown on a later turn of the event loop and reported with the
            // control found by its handle, or none if it is gone.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [failure, h]() {
                    try {
                        std::rethrow_exception(failure);
                    } catch (...) {
                        HandleEventException(FindControl(h));
                    }
                },
                Qt::QueuedConnection);
        }
        ci->Painting = false;
        ci->PaintRegion = QRegion();
    }
}

void TCustomControlImpl::Show(const QRegion& Region)
{
    TCustomControl* c = Owner();
    const QImage& picture = Picture();
    QPainter wp(Client);
    // Source mode copies the picture's pixels as they are, without blending.
    wp.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : Region.intersected(picture.rect())) wp.drawImage(r.topLeft(), picture, r);
    wp.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRect caret;
    // The caret is drawn by inverting the picture's pixels under it, never in the picture itself,
    // so it leaves the retained pixels as they are.
    if (c->HandleAllocated() && winimpl::CaretToDraw(c->Handle(), caret)) {
        caret &= picture.rect();
        if (!caret.isEmpty()) {
            QImage part = picture.copy(caret);
            part.invertPixels();
            wp.drawImage(caret.topLeft(), part);
        }
    }
    if (!Preedit.isEmpty()) {
        const QFont& f = FontData(*c->Font()).Font;
        const QFontMetrics fm(f);
        // The pre-edit box is as wide as the text plus 2 and one pixel taller than a line, with
        // the underline along its bottom row.
        const QRect r(CompositionRect.topLeft(), QSize(fm.horizontalAdvance(Preedit) + 2, fm.height() + 1));
        wp.fillRect(r, Qt::white);
        wp.setFont(f);
        wp.setPen(Qt::black);
        wp.drawText(r.left() + 1, r.top() + fm.ascent(), Preedit);
        wp.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
}

void TCustomControlImpl::ScrollAction(int Which, int Action)
{
    QScrollBar* b = Bar(Which);
    int code;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    // Actions without a scroll code, such as a plain slider release, send nothing.
    default: return;
    }
    const int pos = b->sliderPosition();
    if (code != SB_THUMBTRACK) b->setSliderPosition(b->value());  // the window moves the bar itself
    // Only SB_THUMBTRACK carries the slider position in the high word.
    Control->Perform(Which == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, code == SB_THUMBTRACK ? pos : 0), 0);
}

void TCustomControlImpl::ScrollReleased(int Which)
{
    const int pos = Bar(Which)->sliderPosition();
    const UINT msg = Which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The handle is read first, so that after SB_THUMBPOSITION the code can tell whether the
    // control still exists.
    const HWND h = Control ? static_cast<TWinControl*>(Control)->Handle() : 0;
    Control->Perform(msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
    if (IsWindow(h)) Control->Perform(msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TCustomControlImpl>())
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    d->Canvas = std::make_unique<TCanvas>();
    TCanvasImpl* ci = ImplOf(d->Canvas.get());
    // The canvas draws straight into the retained picture.
    ci->Surface = [d]() { return &d->Picture(); };
    ci->Drawn = [d](const QRect& r) {
        if (!ImplOf(d->Canvas.get())->Painting) d->Client->update(r);  // drawn outside Paint: show it
    };
    // Each connection has the client as context, so it ends with the client widget. GuardEvent
    // reports a handler's exception instead of letting it leave the signal.
    QObject::connect(d->VBar, &QAbstractSlider::actionTriggered, d->Client,
                     [this, d](int a) { GuardEvent(this, [&] { d->ScrollAction(SB_VERT, a); }); });
    QObject::connect(d->HBar, &QAbstractSlider::actionTriggered, d->Client,
                     [this, d](int a) { GuardEvent(this, [&] { d->ScrollAction(SB_HORZ, a); }); });
    QObject::connect(d->VBar, &QAbstractSlider::sliderReleased, d->Client,
                     [this, d]() { GuardEvent(this, [&] { d->ScrollReleased(SB_VERT); }); });
    QObject::connect(d->HBar, &QAbstractSlider::sliderReleased, d->Client,
                     [this, d]() { GuardEvent(this, [&] { d->ScrollReleased(SB_HORZ); }); });
}

TCustomControl::~TCustomControl()
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    // No scroll signal reaches this control once its destruction has begun.
    QObject::disconnect(d->VBar, nullptr, d->Client, nullptr);
    QObject::disconnect(d->HBar, nullptr, d->Client, nullptr);
}

TCanvas* TCustomControl::Canvas() const { return static_cast<TCustomControlImpl*>(Impl())->Canvas.get(); }

TRect TCustomControl::ClientRect() const
{
    TAlignQueue::BeforeRead(this);
    const QWidget* c = static_cast<TCustomControlImpl*>(Impl())->Client;
    return Rect(0, 0, c->width(), c->height());
}

// A control without csOpaque is erased before it is painted.
void TCustomControl::Invalidate() { InvalidateRect(ClientRect(), !(ControlStyle() & csOpaque)); }

void TCustomControl::InvalidateRect(const TRect& Rect, bool Erase)
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    const QRect r = ToQRect(Rect).intersected(d->PictureRect());
    // Only the part inside the picture counts; a rectangle wholly outside it does nothing.
    if (r.isEmpty()) return;
    d->Pending |= r;
    if (Erase) d->Erase |= r;
    d->Client->update(r);
}

void TCustomControl::Update()
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    // Painted into the retained picture at once, shown when the window system lets it.
    if (d->Pending.isEmpty() || !d->Client->isVisible() || !d->Client->updatesEnabled()) return;
    // The bounding rectangle is taken before PaintPending empties the pending region.
    const QRect area = d->Pending.boundingRect();
    d->PaintPending(d->Pending);
    d->Client->update(area);
}

void TCustomControl::ScrollRect(int DX, int DY, const TRect* Rect, const TRect* Clip, bool Erase)
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    const QRect all = d->PictureRect();
    const QRect area = (Rect ? ToQRect(*Rect) : all).intersected(all);
    const QRect limit = Clip ? area.intersected(ToQRect(*Clip)) : area;
    // A zero move, or an empty area after clipping, changes nothing.
    if (limit.isEmpty() || (DX == 0 && DY == 0)) return;
    // While the window does not redraw, nothing shown needs to move: the area is painted afresh
    // once drawing resumes (a long run of edits scrolls for each of them).
    if (!d->Client->updatesEnabled()) {
        d->Pending |= limit;
        if (Erase) d->Erase |= limit;
        return;
    }
    // The area at its new place, cut to the clip: the pixels that land inside it.
    const QRect moved = area.translated(DX, DY).intersected(limit);
    if (!moved.isEmpty()) {
        // In place, row by row in the order that reads each row before it is overwritten: a
        // scroll moves a whole screen of pixels for every row the caret moves on.
        QImage& picture = d->Picture();
        uchar* bits = picture.bits();
        const qsizetype bpl = picture.bytesPerLine();
        const size_t length = static_cast<size_t>(moved.width()) * 4;
        const int from = moved.left() - DX;
        auto row = [&](int y) {
            std::memmove(bits + y * bpl + moved.left() * 4, bits + (y - DY) * bpl + from * 4, length);
        };
        // Moving down copies the rows bottom first, and moving up copies them top first, so each
        // row is read before it is written.
        if (DY > 0)
            for (int y = moved.bottom(); y >= moved.top(); --y) row(y);
        else
            for (int y = moved.top(); y <= moved.bottom(); ++y) row(y);
    }
    // Within the clip, what the moved pixels do not cover is left stale and must be painted again.
    const QRegion uncovered = QRegion(limit) - moved;
    // Invalid parts move with their pixels, so a pending area scrolled out of the clip is dropped.
    const QRegion pendingMoved = d->Pending.intersected(area).translated(DX, DY).intersected(limit);
    d->Pending = (d->Pending - limit) | pendingMoved | uncovered;
    const QRegion eraseMoved = d->Erase.intersected(area).translated(DX, DY).intersected(limit);
    // What the move uncovers keeps its pixels, and so whether they are to be erased.
    d->Erase = (d->Erase - limit) | eraseMoved | d->Erase.intersected(uncovered);
    if (Erase) d->Erase |= uncovered;
    // The window's own copy of the pixels moves along, so that only what the move uncovered is
    // shown again; what was waiting to be shown moves with it. The caret and the input method's
    // composition are drawn over the pixels: where they were shown goes with the move too.
    d->Client->scroll(DX, DY, limit);
    QRect caret;
    if (HandleAllocated() && winimpl::CaretToDraw(Handle(), caret)) {
        d->Client->update(caret);
        d->Client->update(caret.translated(DX, DY));
    }
    if (!d->Preedit.isEmpty()) d->Client->update(limit);
}

void TCustomControl::SetScrollInfo(int Bar, const TScrollInfo& Info, bool Redraw)
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    if (Bar != SB_HORZ && Bar != SB_VERT) return;
    QScrollBar* b = d->Bar(Bar);
    TScrollInfo cur;
    GetScrollInfo(Bar, cur);
    if (Info.fMask & SIF_RANGE) {
        cur.nMin = Info.nMin;
        // nMax never falls below nMin. Fields outside fMask keep their current values.
        cur.nMax = std::max(Info.nMin, Info.nMax);
    }
    if (Info.fMask & SIF_PAGE) cur.nPage = Info.nPage;
    if (Info.fMask & SIF_POS) cur.nPos = Info.nPos;
    // The Qt range ends one page short of the maximum: nMin 0, nMax 99 and nPage 10 give 0 to 90.
    // A page of 0 counts as 1.
    const int top = std::max(cur.nMin, cur.nMax - std::max(static_cast<int>(cur.nPage) - 1, 0));
    b->setProperty("kvMax", cur.nMax);
    b->setRange(cur.nMin, top);
    b->setPageStep(static_cast<int>(cur.nPage));
    b->setSingleStep(1);
    b->setValue(std::clamp(cur.nPos, cur.nMin, top));
    // A bar whose page covers the whole range is disabled.
    b->setEnabled(top > cur.nMin);
    // The bar repaints itself where a change shows; an unchanged bar is not drawn again.
    (void)Redraw;
}

bool TCustomControl::GetScrollInfo(int Bar, TScrollInfo& Info) const
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    if (Bar != SB_HORZ && Bar != SB_VERT) return false;
    const QScrollBar* b = d->Bar(Bar);
    Info.fMask = SIF_ALL;
    Info.nMin = b->minimum();
    Info.nMax = b->property("kvMax").toInt();
    Info.nPage = static_cast<UINT>(b->pageStep());
    Info.nPos = b->value();
    // The track position is where the slider is while dragging, which can differ from the value.
    Info.nTrackPos = b->sliderPosition();
    return true;
}

void TCustomControl::ShowScrollBar(int Bar, bool Show)
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    if (Bar == SB_VERT || Bar == SB_BOTH) d->VBarOn = Show;
    if (Bar == SB_HORZ || Bar == SB_BOTH) d->HBarOn = Show;
    d->Layout();
    d->Widget->update();
    // Showing or hiding a bar changes the client size, so WM_SIZE follows.
    TControlAccess::NotifySize(this);
}

void TCustomControl::CreateWindowHandle(const TCreateParams& Params)
{
    auto* d = static_cast<TCustomControlImpl*>(Impl());
    // A client edge gives a border of 2 pixels and WS_BORDER gives 1; the client edge wins when
    // both are set.
    d->Border = (Params.ExStyle & WS_EX_CLIENTEDGE) ? 2 : (Params.Style & WS_BORDER) ? 1 : 0;
    d->VBarOn = Params.Style & WS_VSCROLL;
    d->HBarOn = Params.Style & WS_HSCROLL;
    // Layout reads CS_HREDRAW and CS_VREDRAW from this to decide what a resize invalidates.
    d->ClassStyle = Params.WindowClass.style;
    d->Layout();
    d->Widget->update();
    TWinControl::CreateWindowHandle(Params);
}

void TCustomControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINT) {
        // WM_PAINT arrives only from PaintPending, and goes to Paint without reaching
        // DefaultHandler.
        Paint();
        return;
    }
    TWinControl::Dispatch(Message);
}
