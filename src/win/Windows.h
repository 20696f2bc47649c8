// Window handles, messages and their constants, the caret, key state and other system services.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "vcl/System.h"
#include "vcl/Types.h"

using UINT = unsigned int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using SHORT = int16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = DWORD;
// A window handle: the id under which a windowed control is registered while its window
// exists. 0 is no window; ids are never reused within a process.
using HWND = uintptr_t;

constexpr WORD LOWORD(uintptr_t V) { return static_cast<WORD>(V & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t V) { return static_cast<WORD>((V >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int Lo, int Hi)
{
    return static_cast<LPARAM>(static_cast<int32_t>((static_cast<uint32_t>(Lo) & 0xFFFF) |
                                                    (static_cast<uint32_t>(Hi) << 16)));
}
constexpr WPARAM MAKEWPARAM(int Lo, int Hi)
{
    return static_cast<WPARAM>((static_cast<uint32_t>(Lo) & 0xFFFF) | (static_cast<uint32_t>(Hi) << 16));
}
// The signed client coordinates packed in a mouse message's LParam.
constexpr int GET_X_LPARAM(LPARAM L) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(L))); }
constexpr int GET_Y_LPARAM(LPARAM L) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(L))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM W) { return static_cast<int16_t>(HIWORD(W)); }
// Number * Numerator / Denominator rounded half away from zero; -1 for a zero Denominator.
// Milliseconds on a clock that never goes back (the standard clock header holds text that the
// program's code page cannot take).
uint64_t GetTickCount64();

inline int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0) return -1;
    const long long p = static_cast<long long>(Number) * Numerator;
    const long long d = std::llabs(Denominator);
    const long long q = (std::llabs(p) + d / 2) / d;
    return static_cast<int>((p < 0) != (Denominator < 0) ? -q : q);
}

// A message as a window procedure sees it; Result is what SendMessage / Perform answer.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_USER = 0x0400;

// Edit-control messages.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

// Window and window-class styles that a control's CreateParams may set.
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// Scroll bars: bars, request codes of WM_HSCROLL / WM_VSCROLL, SCROLLINFO masks.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x01;
constexpr UINT SIF_PAGE = 0x02;
constexpr UINT SIF_POS = 0x04;
constexpr UINT SIF_DISABLENOSCROLL = 0x08;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// nMax is inclusive; the largest position is nMax - max(nPage - 1, 0).
struct TScrollInfo {
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Answers to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Key and button flags of mouse messages and drag-and-drop key states.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Virtual key codes (letters and digits are their upper-case ASCII codes).
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_KANA = 0x15;
constexpr int VK_KANJI = 0x19;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_CONVERT = 0x1C;
constexpr int VK_NONCONVERT = 0x1D;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;
constexpr int VK_PROCESSKEY = 0xE5;

// Text output options of ExtTextOut.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// Formats of TCanvas::DrawText.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_EDITCONTROL = 0x2000;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXICON = 11;  // the icon size of the desktop: 32 by 32
constexpr int SM_CYICON = 12;

// Input method: WM_IME_COMPOSITION flags and WM_IME_NOTIFY commands.
constexpr LPARAM GCS_COMPSTR = 0x0008;
constexpr LPARAM GCS_RESULTSTR = 0x0800;
constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;

// Standard clipboard formats; registered formats get ids from 0xC000 on.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

// Drag-and-drop effects.
constexpr int DROPEFFECT_NONE = 0;
constexpr int DROPEFFECT_COPY = 1;
constexpr int DROPEFFECT_MOVE = 2;
constexpr int DROPEFFECT_LINK = 4;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Messages go to the registered control's window procedure at once; an unknown window gets
// nothing and answers 0. An exception from the handler is shown by the application object
// (HandleException) and the message answers 0; Perform lets it through to the caller. Sent from
// another thread, it is handled on the user-interface thread while the sender waits.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Queues the message; the event loop delivers it later, in posting order, unless the window
// has gone by then. False for an unknown window.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Looks at the window's next waiting message with Msg in First .. Last (0, 0: any): character
// messages still to come from the key or input-method event being handled, then posted
// messages. PM_REMOVE takes it out of the queue.
bool PeekMessage(TMessage& Msg, HWND Wnd, UINT First, UINT Last, UINT Remove);
bool IsWindow(HWND Wnd);
HWND GetFocus();

// High bit: the key is down; low bit: the lock key (Caps Lock, Num Lock, Scroll Lock, Insert)
// is toggled on. Follows the input events that reach the program's windows.
SHORT GetKeyState(int VirtKey);
// Sets a lock key's toggle state, as pressing it would (the platform does not report them).
void SetKeyToggleState(int VirtKey, bool On);
// A press and release of a lock key (VK_NUMLOCK, VK_CAPITAL, VK_SCROLL) as the program sees it.
void ToggleLockKey(int VirtKey);

int GetSystemMetrics(int Index);

// A stable id for a clipboard format name (letter case ignored), from 0xC000 on; 0 for an empty
// name. The same name gives the same id for the whole process.
UINT RegisterClipboardFormat(const AnsiString& Name);
// The registered name of a format id; empty for standard or unknown ids.
AnsiString GetClipboardFormatName(UINT Format);

// The system caret: one per program, owned by one window, drawn over that window's client
// area by inverting its pixels and blinking while shown. It is created hidden; ShowCaret and
// HideCaret nest (it shows when every HideCaret has had its ShowCaret).
bool CreateCaret(HWND Wnd, int Bitmap, int Width, int Height);
bool DestroyCaret();
bool SetCaretPos(int X, int Y);
bool GetCaretPos(TPoint& Point);
// The caret's width and height as created; false without a caret.
bool GetCaretSize(TSize& Size);
bool ShowCaret(HWND Wnd);
bool HideCaret(HWND Wnd);
UINT GetCaretBlinkTime();

// Mouse capture: the window that gets mouse input while a button is held outside it.
HWND SetCapture(HWND Wnd);
bool ReleaseCapture();
HWND GetCapture();

// The input method's result string of the WM_IME_COMPOSITION being handled, in code page 932.
AnsiString ImmGetResultString(HWND Wnd);

// Message box buttons, icons and answers.
constexpr int MB_OK = 0x0000;
constexpr int MB_OKCANCEL = 0x0001;
constexpr int MB_ABORTRETRYIGNORE = 0x0002;
constexpr int MB_YESNOCANCEL = 0x0003;
constexpr int MB_YESNO = 0x0004;
constexpr int MB_RETRYCANCEL = 0x0005;
constexpr int MB_ICONSTOP = 0x0010;
constexpr int MB_ICONQUESTION = 0x0020;
constexpr int MB_ICONWARNING = 0x0030;
constexpr int MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
