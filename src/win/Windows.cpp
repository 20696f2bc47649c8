// Window registry, message queue, key state, caret, capture and clipboard format ids.
#include "win/Windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <ctime>
#include <set>
#include <unordered_map>
#include <vector>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/MainThread.h"
#include "win/WindowsQt_p.h"

namespace {

// Maps each window handle to its control. Handles start at 0x10000 and only grow, so none is
// reused and 0 never names a window; focus, capture and caret owner use 0 for "none".
std::unordered_map<HWND, TWinControl*> g_windows;
HWND g_nextHandle = 0x10000;
HWND g_focus = 0;
HWND g_capture = 0;

struct Posted {
    HWND Wnd;
    TMessage Msg;
};
// Posted messages in the order they were posted; each post schedules one queued call of
// DeliverPosted.
std::deque<Posted> g_posted;

// Taken from the last input event noted. GetKeyState reads Shift, Control and Alt from here.
Qt::KeyboardModifiers g_modifiers;
Qt::MouseButtons g_buttons;
// g_keysDown holds the virtual keys now held; g_toggled holds the lock keys that are on, reported
// as bit 0 by GetKeyState.
std::set<int> g_keysDown;
std::set<int> g_toggled;

// Entry i is the format id kFirstRegisteredFormat + i; the second name registered gets 0xC001.
std::vector<AnsiString> g_formats;
constexpr UINT kFirstRegisteredFormat = 0xC000;

// The single caret of the program. It is shown only while HideCount is 0; Owner 0 means there is
// no caret.
struct Caret {
    HWND Owner = 0;
    QRect Rect;
    int HideCount = 1;
    bool Phase = true;  // the visible half of the blink
    QPointer<QTimer> Timer;
};
Caret g_caret;

// Repaints the caret's rectangle on its owner so it is drawn or erased there. Nothing happens when
// the owner has no client widget.
void RefreshCaret()
{
    if (QWidget* w = ClientWidgetOf(g_caret.Owner)) w->update(g_caret.Rect);
}

// Puts the caret into its visible phase so a moved or shown caret appears at once. The timer is
// made once and owned by the application object. It runs only while a caret exists and is shown,
// flipping the phase every blink time.
void RestartBlink()
{
    g_caret.Phase = true;
    if (!QCoreApplication::instance()) return;
    if (!g_caret.Timer) {
        g_caret.Timer = new QTimer(QCoreApplication::instance());
        QObject::connect(g_caret.Timer, &QTimer::timeout, []() {
            g_caret.Phase = !g_caret.Phase;
            RefreshCaret();
        });
    }
    if (g_caret.Owner && g_caret.HideCount == 0) g_caret.Timer->start(static_cast<int>(GetCaretBlinkTime()));
    else g_caret.Timer->stop();
}

// Delivers one message per call, the oldest. A message removed by PeekMessage makes a later call
// take the next one instead, and a message whose window is gone is dropped.
void DeliverPosted()
{
    if (g_posted.empty()) return;
    Posted p = g_posted.front();
    g_posted.pop_front();
    TWinControl* c = winimpl::WindowControl(p.Wnd);
    if (!c) return;
    try {
        c->WndProc(p.Msg);
    } catch (...) {
        HandleEventException(winimpl::WindowControl(p.Wnd));  // the handler may have closed the window
    }
}

// First and Last both 0 accept any message; otherwise the range includes both ends.
bool InRange(UINT Msg, UINT First, UINT Last) { return (First == 0 && Last == 0) || (Msg >= First && Msg <= Last); }

struct KeyPair {
    int Qt;
    int Vk;
};

// The first pair of a virtual key is the Qt key it is typed with.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},      {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},         {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},       {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},         {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},            {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},    {Qt::Key_Hiragana_Katakana, VK_KANA},
    {Qt::Key_Zenkaku_Hankaku, VK_KANJI}, {Qt::Key_Kanji, VK_KANJI},
    {Qt::Key_Escape, VK_ESCAPE},       {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},        {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},             {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},           {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},         {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},       {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},           {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},        {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},     {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},     {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},     {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_yen, VK_OEM_5},           {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},      {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},                 {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},             {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},        {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},           {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Insert is tracked like the lock keys, so it also has a toggled state.
bool IsLockKey(int Vk) { return Vk == VK_CAPITAL || Vk == VK_NUMLOCK || Vk == VK_SCROLL || Vk == VK_INSERT; }

// A key is up again once its release reaches any window of the program, also one that no
// control of ours watches (a message box, the window that opened as the key went down). When
// the keyboard goes to another window (a modal one closes, the program is left or entered),
// the keys held until then belong to the window they were pressed in: none counts as down
// any more, so a script never takes the Escape that closed its dialog for a request to stop.
class TKeyStateWatch : public QObject {
public:
    // Runs once per process and only when a QGuiApplication exists. The filter is installed on the
    // application, so it sees key releases for every window.
    static void Install()
    {
        static TKeyStateWatch* watch = nullptr;
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (watch || !app) return;
        watch = new TKeyStateWatch;
        watch->setParent(app);
        app->installEventFilter(watch);
        QObject::connect(app, &QGuiApplication::focusWindowChanged, watch, [] {
            g_keysDown.clear();
            g_modifiers = Qt::NoModifier;
        });
    }

protected:
    // Only releases are noted here. Returning false lets every event go on to its receiver.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(Event);
            winimpl::NoteInput(key);
            winimpl::NoteKey(winimpl::VirtualKeyOf(key), false, key->isAutoRepeat());
        }
        return false;
    }
};

}  // namespace

namespace winimpl {

// The first registered window installs the key state watch. Each call gets a new handle.
HWND RegisterWindow(TWinControl* Control)
{
    TKeyStateWatch::Install();
    const HWND h = g_nextHandle++;
    g_windows[h] = Control;
    return h;
}

// Caret, capture and focus are dropped before the entry goes, so none of them keeps naming a dead
// handle.
void UnregisterWindow(HWND Wnd)
{
    if (g_caret.Owner == Wnd) DestroyCaret();
    if (g_capture == Wnd) g_capture = 0;
    if (g_focus == Wnd) g_focus = 0;
    g_windows.erase(Wnd);
}

TWinControl* WindowControl(HWND Wnd)
{
    auto it = g_windows.find(Wnd);
    return it == g_windows.end() ? nullptr : it->second;
}

// Keypad digits and operators are checked first, since they share Qt codes with the main keys.
// Letters and digits keep their code because Qt::Key_A is 'A'. F keys go by offset, so Qt::Key_F5
// gives VK_F1 + 4. Anything else takes the first table match, or 0 when there is none.
int VirtualKeyOf(const QKeyEvent* Event)
{
    const int key = Event->key();
    if (Event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    for (const KeyPair& p : kKeys)
        if (p.Qt == key) return p.Vk;
    return 0;
}

// Numpad keys come back as plain Qt digits, losing the keypad. Table keys give the first pair with
// that virtual key, so VK_TAB gives Key_Tab, not Key_Backtab.
int QtKeyOf(int VirtKey)
{
    if ((VirtKey >= 'A' && VirtKey <= 'Z') || (VirtKey >= '0' && VirtKey <= '9')) return VirtKey;
    if (VirtKey >= VK_F1 && VirtKey <= VK_F24) return Qt::Key_F1 + (VirtKey - VK_F1);
    if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9) return Qt::Key_0 + (VirtKey - VK_NUMPAD0);
    for (const KeyPair& p : kKeys)
        if (p.Vk == VirtKey) return p.Qt;
    return 0;
}

// Packs the key message data. Bits 0-15 hold a repeat count of 1, bits 16-23 the low byte of the
// native scan code, bit 24 the extended flag, bit 29 Alt, bit 30 the previous state and bit 31 the
// release. A release of the arrow Left with scan code 0x4B gives 0xC14B0001.
LPARAM KeyDataOf(const QKeyEvent* Event, bool Down)
{
    uint32_t d = 1 | ((Event->nativeScanCode() & 0xFF) << 16);
    switch (Event->key()) {
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Up: case Qt::Key_Down:
        if (!(Event->modifiers() & Qt::KeypadModifier)) d |= 1u << 24;  // extended key
        break;
    default:
        break;
    }
    if (Event->modifiers() & Qt::AltModifier) d |= 1u << 29;
    if (!Down || Event->isAutoRepeat()) d |= 1u << 30;  // the key was down before
    if (!Down) d |= 1u << 31;
    // Going through int32_t makes a set bit 31 a negative LPARAM, sign-extended where LPARAM is
    // wider.
    return static_cast<LPARAM>(static_cast<int32_t>(d));
}

// Modifiers come from any input event; the button state only from mouse events, since others do
// not carry it.
void NoteInput(const QInputEvent* Event)
{
    g_modifiers = Event->modifiers();
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonRelease ||
        Event->type() == QEvent::MouseButtonDblClick || Event->type() == QEvent::MouseMove)
        g_buttons = static_cast<const QMouseEvent*>(Event)->buttons();
}

// Clears every button, so GetKeyState reports none held once a drag has ended.
void NoteDragEnded() { g_buttons = Qt::NoButton; }

void NoteKey(int VirtKey, bool Down, bool AutoRepeat)
{
    // 0 is an unknown key and is not recorded.
    if (VirtKey == 0) return;
    // The window system repeats a held key as releases and presses; it is down all the while.
    const bool down = Down || AutoRepeat;
    if (Down) {
        // Lock keys flip their toggled state on the first press only; held repeats do not flip it
        // again.
        if (IsLockKey(VirtKey) && !AutoRepeat) SetKeyToggleState(VirtKey, !(GetKeyState(VirtKey) & 1));
        g_keysDown.insert(VirtKey);
    } else if (!down) {
        g_keysDown.erase(VirtKey);
    }
    // A modifier's own event may report the state from before it.
    const Qt::KeyboardModifier mod = VirtKey == VK_SHIFT ? Qt::ShiftModifier
                                   : VirtKey == VK_CONTROL ? Qt::ControlModifier
                                   : VirtKey == VK_MENU ? Qt::AltModifier : Qt::NoModifier;
    if (mod != Qt::NoModifier) g_modifiers.setFlag(mod, down);
}

// Losing focus clears it only while this window still holds it, so a late focus-out of the old
// window does not clear the new one's focus.
void NoteFocus(HWND Wnd, bool In)
{
    if (In) g_focus = Wnd;
    else if (g_focus == Wnd) g_focus = 0;
}

// True only for the caret's owner while it is shown and in its visible phase; Rect is left
// untouched otherwise.
bool CaretToDraw(HWND Wnd, QRect& Rect)
{
    if (Wnd == 0 || g_caret.Owner != Wnd || g_caret.HideCount != 0 || !g_caret.Phase) return false;
    Rect = g_caret.Rect;
    return true;
}

}  // namespace winimpl

// Answers at once through the control's Perform. An unknown window and a thrown exception both
// give 0.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // From another thread the message waits for the user-interface thread, as a message sent
    // to a window of another thread does.
    if (!IsMainThread()) {
        LRESULT result = 0;
        RunOnMainThread([&] { result = SendMessage(Wnd, Msg, WParam, LParam); });
        return result;
    }
    TWinControl* c = winimpl::WindowControl(Wnd);
    if (!c) return 0;
    // The window procedure is an event boundary, as for a message from the system.
    try {
        return c->Perform(Msg, WParam, LParam);
    } catch (...) {
        HandleEventException(winimpl::WindowControl(Wnd));
        return 0;
    }
}

// False for an unknown window. Without an application object the message stays queued with no
// delivery scheduled, and only PeekMessage can take it.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!winimpl::WindowControl(Wnd)) return false;
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    g_posted.push_back({Wnd, m});
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &DeliverPosted, Qt::QueuedConnection);
    return true;
}

// Looks first in the character queue of Wnd, or of the focus window when Wnd is 0, and then in the
// posted queue. There Wnd 0 matches any window. Without PM_REMOVE the message stays where it is.
bool PeekMessage(TMessage& Msg, HWND Wnd, UINT First, UINT Last, UINT Remove)
{
    const HWND target = Wnd ? Wnd : g_focus;
    if (TWinControl* c = winimpl::WindowControl(target)) {
        auto& q = TControlAccess::Impl(c)->CharQueue;
        for (auto it = q.begin(); it != q.end(); ++it) {
            if (!InRange(it->Msg, First, Last)) continue;
            Msg = *it;
            if (Remove & PM_REMOVE) q.erase(it);
            return true;
        }
    }
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if ((Wnd && it->Wnd != Wnd) || !InRange(it->Msg.Msg, First, Last)) continue;
        Msg = it->Msg;
        if (Remove & PM_REMOVE) g_posted.erase(it);  // its pending delivery then takes the next one
        return true;
    }
    return false;
}

bool IsWindow(HWND Wnd) { return Wnd != 0 && winimpl::WindowControl(Wnd) != nullptr; }

HWND GetFocus() { return g_focus; }

// Bit 15 (0x8000) means held and bit 0 means toggled on. Caps Lock on but not held gives 1; held
// as well gives 0x8001, a negative SHORT.
SHORT GetKeyState(int VirtKey)
{
    bool down = false;
    switch (VirtKey) {
    case VK_SHIFT: down = g_modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL: down = g_modifiers & Qt::ControlModifier; break;
    case VK_MENU: down = g_modifiers & Qt::AltModifier; break;
    case VK_LBUTTON: down = g_buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = g_buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = g_buttons & Qt::MiddleButton; break;
    default: down = g_keysDown.count(VirtKey) != 0; break;
    }
    const unsigned v = (down ? 0x8000u : 0u) | (g_toggled.count(VirtKey) ? 1u : 0u);
    return static_cast<SHORT>(v);
}

// Flips bit 0 as GetKeyState reports it.
void ToggleLockKey(int VirtKey) { SetKeyToggleState(VirtKey, !(GetKeyState(VirtKey) & 1)); }

void SetKeyToggleState(int VirtKey, bool On)
{
    if (On) g_toggled.insert(VirtKey);
    else g_toggled.erase(VirtKey);
}

// The screen size comes from Screen. Scroll bar and icon sizes are fixed, and any other index
// gives 0.
int GetSystemMetrics(int Index)
{
    switch (Index) {
    case SM_CXSCREEN: return Screen->Width();
    case SM_CYSCREEN: return Screen->Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
    }
}

// Names match without regard to case, so registering a name again returns its first id. An empty
// name gives 0.
UINT RegisterClipboardFormat(const AnsiString& Name)
{
    if (Name.empty()) return 0;
    for (size_t i = 0; i < g_formats.size(); ++i)
        if (AnsiSameText(g_formats[i], Name)) return kFirstRegisteredFormat + static_cast<UINT>(i);
    g_formats.push_back(Name);
    return kFirstRegisteredFormat + static_cast<UINT>(g_formats.size() - 1);
}

AnsiString GetClipboardFormatName(UINT Format)
{
    // The first test runs before the subtraction, so an id below the range cannot wrap around to a
    // large index.
    if (Format < kFirstRegisteredFormat || Format - kFirstRegisteredFormat >= g_formats.size()) return AnsiString();
    return g_formats[Format - kFirstRegisteredFormat];
}

// The second parameter is ignored. Sizes below 1 become 1, and any existing caret is destroyed
// first, since there is only one.
bool CreateCaret(HWND Wnd, int, int Width, int Height)
{
    if (!IsWindow(Wnd)) return false;
    DestroyCaret();
    g_caret.Owner = Wnd;
    g_caret.Rect = QRect(0, 0, Width > 0 ? Width : 1, Height > 0 ? Height : 1);
    g_caret.HideCount = 1;  // a new caret is hidden until ShowCaret
    RestartBlink();
    return true;
}

bool DestroyCaret()
{
    // The old rectangle is repainted while Owner still names the window, so the caret is erased
    // there.
    if (!g_caret.Owner) return false;
    RefreshCaret();
    g_caret.Owner = 0;
    g_caret.HideCount = 1;
    RestartBlink();
    return true;
}

bool SetCaretPos(int X, int Y)
{
    if (!g_caret.Owner) return false;
    // An unchanged position returns without restarting the blink. Otherwise both the old and the
    // new rectangle are repainted.
    if (g_caret.Rect.topLeft() == QPoint(X, Y)) return true;
    RefreshCaret();
    g_caret.Rect.moveTo(X, Y);
    RestartBlink();
    RefreshCaret();
    return true;
}

bool GetCaretPos(TPoint& Point)
{
    if (!g_caret.Owner) return false;
    Point = {g_caret.Rect.x(), g_caret.Rect.y()};
    return true;
}

bool GetCaretSize(TSize& Size)
{
    if (!g_caret.Owner) return false;
    Size = {g_caret.Rect.width(), g_caret.Rect.height()};
    return true;
}

bool ShowCaret(HWND Wnd)
{
    // Wnd 0 stands for the caret's owner. The count never goes below 0, and each HideCaret needs
    // its own ShowCaret: two hides need two shows.
    if (!g_caret.Owner || (Wnd && Wnd != g_caret.Owner)) return false;
    if (g_caret.HideCount > 0 && --g_caret.HideCount == 0) {
        RestartBlink();
        RefreshCaret();
    }
    return true;
}

bool HideCaret(HWND Wnd)
{
    if (!g_caret.Owner || (Wnd && Wnd != g_caret.Owner)) return false;
    // Only the step from shown to hidden stops the blink and erases the caret; further hides just
    // count.
    if (g_caret.HideCount++ == 0) {
        RestartBlink();
        RefreshCaret();
    }
    return true;
}

// A fixed blink time in milliseconds.
UINT GetCaretBlinkTime() { return 530; }

HWND SetCapture(HWND Wnd)
{
    const HWND previous = g_capture;
    // A handle that is not a window clears the capture. The previous holder is returned either
    // way.
    g_capture = IsWindow(Wnd) ? Wnd : 0;
    return previous;
}

bool ReleaseCapture()
{
    g_capture = 0;
    return true;
}

HWND GetCapture() { return g_capture; }

AnsiString ImmGetResultString(HWND Wnd)
{
    TWinControl* c = winimpl::WindowControl(Wnd);
    // The last input method result stored for that window; empty for an unknown window.
    return c ? TControlAccess::Impl(c)->ImeResult : AnsiString();
}

// Milliseconds of the monotonic clock, which changes to the system time do not move. Nanoseconds
// are cut to whole milliseconds.
uint64_t GetTickCount64()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}
