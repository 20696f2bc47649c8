// Controls of the class library layer: the control tree, windows and their messages, input events and the self-painting custom control.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Cursors.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"
#include "win/Windows.h"

// Keys and buttons held during an input event.
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
constexpr TShiftState ssDouble = 0x40;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TDragMode { dmManual, dmAutomatic };
// Whether the input method serves a control: imDisable turns it off while the control has the
// focus; the other modes leave it on (the platform's input method chooses its own mode).
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };

class TPopupMenu;

// ControlStyle flags.
constexpr unsigned csCaptureMouse = 0x01;  // a left press captures the mouse until release
constexpr unsigned csClickEvents = 0x02;   // press and release inside make a Click
constexpr unsigned csSetCaption = 0x04;
constexpr unsigned csOpaque = 0x08;         // Invalidate does not erase the background
constexpr unsigned csDoubleClicks = 0x10;   // without it a double click arrives as a press
// ControlState flags.
constexpr unsigned csLButtonDown = 0x01;  // set before WM_LBUTTONDOWN is handled, cleared before WM_LBUTTONUP
constexpr unsigned csClicked = 0x02;
constexpr unsigned csFocusing = 0x04;

// Notifications of the class library (our own numbering).
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_ENTER = CM_BASE + 27;
constexpr UINT CM_EXIT = CM_BASE + 28;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// The shift state of a mouse message's key flags (MK_*), with Alt from the keyboard.
TShiftState KeysToShiftState(WPARAM Keys);
// The shift state of a key message's key data (Alt from bit 29), with Shift and Ctrl from the keyboard.
TShiftState KeyDataToShiftState(LPARAM KeyData);

// What a window's creation asks for; a control's CreateParams adjusts it before the window is
// made. Of the styles, WS_BORDER (one pixel), WS_EX_CLIENTEDGE (a two-pixel sunken edge),
// WS_HSCROLL and WS_VSCROLL (scroll bars of a custom control) and the class styles CS_HREDRAW
// and CS_VREDRAW (a resize repaints the whole client area, not only the new part) take effect.
struct TCreateParams {
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = 0;
    struct {
        UINT style = 0;
    } WindowClass;
};

// What a drag over a window carries, converted at the platform boundary.
struct TDropData {
    bool HasText = false;
    AnsiString Text;  // code page 932
    bool HasFiles = false;
    std::vector<AnsiString> Files;  // full paths, in the drag's order
    const void* Source = nullptr;   // the Source given to DoDragDrop when the drag began in this program
};

// The dropped-file handle: the full paths of one drop (WM_DROPFILES's WParam, an editor's
// OnDropFiles), valid only while the drop is handled.
using HDROP = const std::vector<AnsiString>*;

class TWinControl;
struct TControlImpl;

// The drag loop of TWinControl::DoDragDrop. Tests replace it to drive the drag with simulated
// drag events (SimulateDragEnter ... in win/SendInput.h) and answer the effect the target
// chose; empty, the platform runs its own loop until the drop or the cancel.
extern std::function<int(TWinControl* Origin, int AllowedEffects)> DragLoopHandler;

// A visible element. Parent places it in a window (separate from the owner tree, which only
// decides who deletes it). Messages reach it through Perform -> WndProc -> Dispatch, which
// routes each message to its handler and the rest to DefaultHandler; a subclass handles a
// message by overriding Dispatch (or WndProc to filter) and calling the base class for what
// it leaves.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetWidth(int Value);
    void SetHeight(int Value);
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
    // The client area in client coordinates: (0, 0) to its size.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    TPoint ClientToScreen(TPoint Point) const;
    TPoint ScreenToClient(TPoint Point) const;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown window.
    bool Showing() const;
    bool Enabled() const;
    void SetEnabled(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    AnsiString Caption() const { return Text(); }
    void SetCaption(const AnsiString& Value) { SetText(Value); }
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    unsigned ControlStyle() const { return FControlStyle; }
    void SetControlStyle(unsigned Value) { FControlStyle = Value; }
    unsigned ControlState() const { return FControlState; }
    // Pops up at the pointer when the right button is released over the control (when the menu
    // pops up by itself); the menu is not owned, and a menu that goes is forgotten.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    // The tool tip: Hint shows while ShowHint holds; with ParentShowHint, ShowHint follows the
    // parent's.
    AnsiString Hint() const { return FHint; }
    void SetHint(const AnsiString& Value);
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    // With ParentFont the font is the parent's, taken when the control is put on it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    virtual void Invalidate();
    virtual void Update();  // paints what is invalid now
    void Repaint() { Invalidate(); Update(); }
    void Refresh() { Repaint(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    // A right click asks for the control's context menu: MousePos in client coordinates; a
    // handler that sets Handled keeps PopupMenu from popping up.
    std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)> OnContextPopup;

    AnsiString ClassName() const override { return "TControl"; }

protected:
    TControl(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The platform side, for the layer's own control classes.
    TControlImpl* Impl() const { return FImpl.get(); }
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // OnMouseWheel, then per WHEEL_DELTA OnMouseWheelDown / Up; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void Resize();

private:
    friend class TWinControl;
    friend struct TControlAccess;
    friend struct TImplAccess;
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    void ApplyCursor();
    void ApplyHint();

    std::unique_ptr<TControlImpl> FImpl;
    TPopupMenu* FPopupMenu = nullptr;
    AnsiString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FParentFont = false;
    std::unique_ptr<TFont> FFont;
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    TColor FColor = clWindow;
    TCursor FCursor = crDefault;
    TAlign FAlign = alNone;
    unsigned FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    unsigned FControlState = 0;
    int FWheelAccumulator = 0;
};

// A control with a window: a handle registered while the window exists, the keyboard focus,
// keyboard and character messages, child controls.
//
// The window (Handle) is made when the control first shows or when Handle() is asked for:
// CreateHandle -> CreateWnd -> CreateParams, CreateWindowHandle (which registers the handle
// and sends WM_CREATE). DestroyHandle sends WM_DESTROY and unregisters; the destructor does
// it too, but by then a subclass's handler no longer runs: a subclass that must see
// WM_DESTROY calls DestroyHandle in its own destructor. WM_SIZE (client width and height in
// LParam) comes once the window is made and whenever its client area changes size after that.
//
// Keys: WM_KEYDOWN (WM_SYSKEYDOWN with Alt) carries the virtual key and the key data (bit 30:
// the key was already down); then each byte of the typed text comes as a WM_CHAR, so a
// double-byte character arrives as its lead byte and then its trail byte, the trail still
// waiting in the queue (PeekMessage) while the lead is handled. An input method's result
// arrives as WM_IME_COMPOSITION with GCS_RESULTSTR (ImmGetResultString reads it); its default
// handling queues the result's bytes as WM_CHAR messages.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded();
    void RecreateWnd();
    // Places the children again by their Align (after a child's size changed). While the
    // window has not been shown yet, or while alignment is disabled here or around, the window
    // is only marked: the marked windows are placed once, parents first, when the window
    // shows, when alignment is enabled again, or when a size or position that depends on them
    // is read.
    void Realign();
    // Holds alignment of this window and the windows inside it (nestable); the last
    // EnableAlign places what changed meanwhile.
    void DisableAlign();
    void EnableAlign();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // The place in the parent's focus order, 0 first; -1 while it has no parent. Setting it
    // moves the others up or down.
    int TabOrder() const;
    void SetTabOrder(int Value);
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value);
    // Where the input method shows what is being composed: client coordinates of the caret.
    void SetImeCompositionWindow(TFont* Font, int X, int Y);
    // Draws the window as it shows on the screen (frame, client area, caret, the input
    // method's composition) onto Canvas with its top-left corner at (X, Y).
    void PaintTo(TCanvas* Canvas, int X, int Y);

    // Drag and drop across programs: a window that accepts drops gets the Ole* calls below.
    bool AcceptsDrops() const;
    void SetAcceptDrops(bool Value);
    // Drags Text out of this window until it is dropped or cancelled; answers the effect the
    // target chose (DROPEFFECT_NONE when cancelled). Source comes back in TDropData::Source
    // of this program's windows while the drag runs.
    int DoDragDrop(const AnsiString& Text, const void* Source, int AllowedEffects);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    AnsiString ClassName() const override { return "TWinControl"; }

protected:
    TWinControl(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl);
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateHandle();
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyHandle();
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Places the children by their Align inside the client area, as AdjustClientRect narrows it.
    // Changes ask for it through Realign, which may put it off.
    virtual void AlignControls();
    // Whether a Realign now only marks the window.
    bool AlignWaits() const;
    // Whether placing the children changes the window's own size (a bar that fits its rows):
    // reading its size then places its children first.
    virtual bool AlignSizesSelf() const { return false; }
    virtual void AdjustClientRect(TRect&) {}
    // Effect comes in as the effects the source allows and goes out as the one chosen
    // (DROPEFFECT_NONE refuses). Points are screen coordinates; KeyState holds MK_* flags.
    virtual void OleDragEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect);
    virtual void OleDragOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect);
    virtual void OleDragLeave();
    virtual void OleDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect);

private:
    friend class TControl;
    friend struct TControlAccess;
    friend struct TAlignQueue;
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    void ApplyTabOrder();
    HWND FHandle = 0;
    bool FTabStop = false;
    TImeMode FImeMode = imDontCare;
    std::vector<TWinControl*> FTabList;  // the children in focus order
    bool FAligning = false;  // placing the children by their Align
    int FAlignLevel = 0;     // DisableAlign calls not yet matched
    bool FAlignPending = false;  // marked: its children wait to be placed
    std::vector<TControl*> FControls;
};

// A window that paints its whole client area itself. Paint draws on Canvas, clipped to the
// invalid area (Canvas->ClipRect()). The canvas draws into a retained copy of the client area,
// so drawing outside Paint (a caret row's underline, a ruler cell) shows at once and stays
// until it is painted over; Invalidate and InvalidateRect mark areas for the next Paint, which
// runs when the event loop gets to it or at once by Update. The system caret is drawn over it.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas* Canvas() const;
    TRect ClientRect() const override;
    void Invalidate() override;
    void Update() override;
    // Marks Rect (client coordinates) for the next Paint; Erase fills it with Color first.
    void InvalidateRect(const TRect& Rect, bool Erase);
    // Moves the pixels inside Rect (the whole client area when null) by (DX, DY); only Rect,
    // and within it only Clip when given, changes. The part the move uncovers is invalidated
    // (erased first when Erase), and so is invalid area moved along with the pixels.
    void ScrollRect(int DX, int DY, const TRect* Rect, const TRect* Clip = nullptr, bool Erase = false);
    // The scroll bars (SB_HORZ, SB_VERT) that CreateParams asked for with WS_HSCROLL and
    // WS_VSCROLL. Using them sends WM_HSCROLL / WM_VSCROLL with the request code in the low
    // word of WParam and a 16-bit thumb position in the high word; the bar itself moves only
    // when SetScrollInfo says so, except that the thumb follows the mouse while it is dragged
    // (its position is then nTrackPos). A bar stays visible while the window has it.
    void SetScrollInfo(int Bar, const TScrollInfo& Info, bool Redraw);
    bool GetScrollInfo(int Bar, TScrollInfo& Info) const;
    void ShowScrollBar(int Bar, bool Show);

    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TCustomControl"; }

protected:
    virtual void Paint() {}
    void CreateWindowHandle(const TCreateParams& Params) override;
};

// The windowed control registered under a handle; null for an unknown one.
TWinControl* FindControl(HWND Handle);
// The keyboard focus to the window Wnd, or, for 0 or an unknown window, away from every window
// of the program, as the system's SetFocus does; answers the window that had it.
HWND SetFocus(HWND Wnd);
