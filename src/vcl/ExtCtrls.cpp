// Panels, splitters and pictures, drawn on their canvases.
#include "vcl/ExtCtrls.h"

#include <QWidget>

#include <algorithm>

#include "vcl/ControlsQt_p.h"
#include "win/qtstr.h"

namespace {

// Raised draws highlight on the top and left and shadow on the bottom and right; lowered swaps
// them, and bvNone draws nothing. Right and Bottom are exclusive, so lines run at Right - 1 and
// Bottom - 1.
void DrawBevel(TCanvas* C, const TRect& R, TBevelCut Cut)
{
    if (Cut == bvNone) return;
    const TColor tl = Cut == bvRaised ? clBtnHighlight : clBtnShadow;
    const TColor br = Cut == bvRaised ? clBtnShadow : clBtnHighlight;
    C->Pen()->SetColor(tl);
    C->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
    C->Pen()->SetColor(br);
    C->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left - 1, R.Bottom - 1}});
}

}  // namespace

// TPanel ------------------------------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetBorderWidth(int Value)
{
    // A negative width counts as 0. Realign lets aligned children take the new client area.
    FBorderWidth = std::max(0, Value);
    Realign();
}

void TPanel::AdjustClientRect(TRect& Rect)
{
    // The border width plus one pixel for each bevel drawn. BorderWidth 2 with both bevels gives 4
    // on every side.
    const int inset = FBorderWidth + (FBevelOuter == bvNone ? 0 : 1) + (FBevelInner == bvNone ? 0 : 1);
    Rect.Left += inset;
    Rect.Top += inset;
    Rect.Right -= inset;
    Rect.Bottom -= inset;
}

void TPanel::Paint()
{
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    DrawBevel(c, r, FBevelOuter);
    // The inner bevel sits one pixel inside the outer one, or on the edge when there is no outer
    // bevel.
    DrawBevel(c, FBevelOuter == bvNone ? r : Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), FBevelInner);
    const AnsiString text = Caption();
    if (text.empty()) return;
    c->SetFont(Font());
    const TSize s = c->TextExtent(text);
    // Two pixels off the bevel, as the caption of a left- or right-aligned panel stands.
    const int margin = FBorderWidth + 3;
    // With a client width of 185 and text 60 wide, centred gives x = 62, and right-justified with
    // BorderWidth 0 gives 185 - 3 - 60 = 122.
    const int x = FAlignment == taLeftJustify    ? margin
                  : FAlignment == taRightJustify ? r.Width() - margin - s.cx
                                                 : (r.Width() - s.cx) / 2;
    c->TextOut(x, (r.Height() - s.cy) / 2, text);
}

void TPanel::Dispatch(TMessage& Message)
{
    // A new caption repaints before the base class handles the message.
    if (Message.Msg == CM_TEXTCHANGED) Invalidate();
    TCustomControl::Dispatch(Message);
}

// TSplitter ---------------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

void TSplitter::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    // The cursor follows the side the splitter stands on.
    if (Message.Msg == WM_SIZE) SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit);
}

// Only siblings with the splitter's own alignment count, and the first that touches wins. A
// left-aligned splitter at Left 120 matches a control at Left 0, Width 120.
TControl* TSplitter::FindResizeControl() const
{
    TWinControl* p = Parent();
    if (!p) return nullptr;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        const bool touches = Align() == alLeft     ? c->Left() + c->Width() == Left()
                             : Align() == alRight  ? c->Left() == Left() + Width()
                             : Align() == alTop    ? c->Top() + c->Height() == Top()
                             : Align() == alBottom ? c->Top() == Top() + Height()
                                                   : false;
        if (touches) return c;
    }
    return nullptr;
}

void TSplitter::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    if (OnPaint) OnPaint(this);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // The target and start are fixed at the press. The start is in screen coordinates because the
    // splitter itself moves as its neighbour resizes.
    FDragControl = FindResizeControl();
    FDragStart = ClientToScreen({X, Y});
    if (FDragControl)
        FStartSize = Align() == alLeft || Align() == alRight ? FDragControl->Width() : FDragControl->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Does nothing unless the press found a target and the left button is still held.
    if (!FDragControl || !(Shift & ssLeft)) return;
    const TPoint p = ClientToScreen({X, Y});
    int delta = 0;
    switch (Align()) {
    case alLeft: delta = p.x - FDragStart.x; break;
    // For right and bottom alignment, moving toward the control's far side grows it: pressed at x
    // 500 and moved to 480, delta is 20.
    case alRight: delta = FDragStart.x - p.x; break;
    case alTop: delta = p.y - FDragStart.y; break;
    case alBottom: delta = FDragStart.y - p.y; break;
    default: return;
    }
    // Measured from the size at the press, not step by step, and never below FMinSize.
    const int size = std::max(FMinSize, FStartSize + delta);
    // The neighbours follow: an aligned control that changes size realigns its parent.
    if (Align() == alLeft || Align() == alRight) FDragControl->SetWidth(size);
    else FDragControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FDragControl) return;
    // OnMoved fires only after a drag that had a control to resize.
    FDragControl = nullptr;
    if (OnMoved) OnMoved(this);
}

// TImage ------------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner), FPicture(std::make_unique<TBitmap>())
{
    SetColor(clWhite);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetHint(const AnsiString& Value) { Impl()->Widget->setToolTip(ToQ(Value)); }

void TImage::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    // An empty picture leaves only the background.
    if (FPicture->Empty()) return;
    if (FStretch) {
        c->StretchDraw(ClientRect(), FPicture.get());
    } else if (FCenter) {
        // A picture larger than the control gets negative offsets and is cut equally on both
        // sides: 205 wide in 105 gives x = -50.
        c->Draw((Width() - FPicture->Width()) / 2, (Height() - FPicture->Height()) / 2, FPicture.get());
    } else {
        c->Draw(0, 0, FPicture.get());
    }
}
