// The owner-drawn list box (a self-painting control), the combo box over a Qt combo box and the scroll box over a Qt scroll area.
#include "vcl/Lists.h"

#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "win/qtstr.h"

// TListBox ----------------------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    // Every change to Items runs ItemsChanged, so the selection, the top row and the scroll bars
    // follow the list. The lambda captures this.
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

// Clearing the handler first means a change that FItems reports after this body cannot reach
// ItemsChanged on a list box that is being destroyed.
TListBox::~TListBox() { FItems->OnChange = nullptr; }

// The vertical bar is always asked for. The horizontal bar is asked for only while FHorzBar is
// set, and UpdateScrollBar keeps FHorzBar in step with the scroll width.
void TListBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
    if (FHorzBar) Params.Style |= WS_HSCROLL;
    if (FBorderStyle != bsNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Counts only whole rows, and never less than 1, even for a zero item height. For example, a
// client height of 90 with 16-pixel rows gives 5, and the partly shown sixth row is not counted.
int TListBox::VisibleRows() const { return std::max(1, ClientHeight() / std::max(1, FItemHeight)); }

void TListBox::ItemsChanged()
{
    // A selection past the new end becomes no selection. SetTopIndex re-clamps the top row to the
    // new count, but it returns early when the top does not move, so the bar's range is refreshed
    // here as well.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    SetTopIndex(FTopIndex);
    UpdateScrollBar();
    Invalidate();
}

void TListBox::UpdateScrollBar()
{
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The vertical range is counted in rows, with a page of VisibleRows, so the thumb covers the
    // rows on screen. An empty list gives the range 0..0.
    si.nMax = std::max(0, FItems->Count() - 1);
    si.nPage = static_cast<UINT>(VisibleRows());
    si.nPos = FTopIndex;
    SetScrollInfo(SB_VERT, si, true);
    const bool wide = FScrollWidth > ClientWidth();
    if (wide != FHorzBar) {
        // FHorzBar is set before the bar is shown. The call that comes back here then finds wide
        // equal to FHorzBar and does not toggle the bar again.
        FHorzBar = wide;
        ShowScrollBar(SB_HORZ, wide);  // resizes the client area, which comes back here
    }
    // The horizontal range is counted in pixels. For example, a scroll width of 300 gives 0..299,
    // with a page of the client width.
    si.nMax = std::max(0, FScrollWidth - 1);
    si.nPage = static_cast<UINT>(std::max(1, ClientWidth()));
    si.nPos = FScrollLeft;
    SetScrollInfo(SB_HORZ, si, true);
}

void TListBox::SetScrollWidth(int Value)
{
    FScrollWidth = std::max(0, Value);
    UpdateScrollBar();
    // Re-clamps the current offset, since a narrower scroll width can leave it past the new end.
    SetScrollLeft(FScrollLeft);
    Invalidate();
}

void TListBox::SetScrollLeft(int Value)
{
    // The offset runs from 0 to the scroll width less the client width, and it is 0 when the
    // content is narrower. For example, with a width of 300 and a client of 200, a value of 150
    // becomes 100.
    const int left = std::max(0, std::min(Value, FScrollWidth - ClientWidth()));
    if (left == FScrollLeft) return;
    FScrollLeft = left;
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetItemIndex(int Value)
{
    // An index out of range means no selection; it does not raise. A selected row outside the view
    // scrolls in. With top 0, 5 visible rows and a value of 7, the top becomes 3, which shows rows
    // 3 to 7.
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    FItemIndex = Value;
    if (Value >= 0) {
        if (Value < FTopIndex) SetTopIndex(Value);
        else if (Value >= FTopIndex + VisibleRows()) SetTopIndex(Value - VisibleRows() + 1);
    }
    Invalidate();
}

void TListBox::SetItemHeight(int Value)
{
    FItemHeight = std::max(1, Value);
    ItemsChanged();
}

void TListBox::SetTopIndex(int Value)
{
    // The top row is at most count − VisibleRows, so the last page is always full. With 20 items
    // and 5 rows the top is at most 15, and it is 0 when the items fit. An unchanged top skips the
    // bar update and the repaint.
    const int top = std::max(0, std::min(Value, FItems->Count() - VisibleRows()));
    if (top == FTopIndex) return;
    FTopIndex = top;
    UpdateScrollBar();
    Invalidate();
}

int TListBox::ItemAtPos(TPoint Point) const
{
    // A negative y is refused before dividing, because integer division truncates toward zero.
    // Without this, -5/16 would give 0 and name the top row. X is not checked.
    if (Point.y < 0) return -1;
    // For example, with top 3, y 40 and 16-pixel rows, the row is 3 + 2 = 5.
    const int i = FTopIndex + Point.y / FItemHeight;
    return i < FItems->Count() ? i : -1;
}

TRect TListBox::ItemRect(int Index) const
{
    // Rows above the top get negative tops. The rectangle is shifted left by the scroll offset and
    // spans the wider of the client and the scroll width, so a row's text scrolls horizontally.
    const int top = (Index - FTopIndex) * FItemHeight;
    return Rect(-FScrollLeft, top, std::max(ClientWidth(), FScrollWidth) - FScrollLeft, top + FItemHeight);
}

void TListBox::Paint()
{
    TCanvas* c = Canvas();
    // The extra row paints the partly visible row at the bottom. bottom follows the last row
    // painted, so the fill below it clears the rest of the client area, all of it when nothing is
    // painted.
    const int rows = ClientHeight() / FItemHeight + 1;
    int bottom = 0;
    for (int i = FTopIndex; i < FItems->Count() && i < FTopIndex + rows; ++i) {
        const TRect r = ItemRect(i);
        bottom = r.Bottom;
        const bool selected = i == FItemIndex;
        // odFocused is given only to the selected row, and only while the control has focus.
        const TOwnerDrawState state = (selected ? odSelected : 0) | (selected && Focused() ? odFocused : 0);
        // The font and colours are reset before each row, so a handler starts from the selection
        // colours and not from whatever the previous row's handler left behind.
        c->Font()->Assign(Font());
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(selected ? clHighlight : Color());
        c->Font()->SetColor(selected ? clHighlightText : Font()->Color());
        if (OnDrawItem) {
            OnDrawItem(this, i, r, state);
        } else {
            c->FillRect(r);
            c->TextOut(r.Left + 2, r.Top + 1, FItems->Get(i));
        }
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, bottom, ClientWidth(), ClientHeight()));
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Both the left and the right button select. A click below the last item keeps the selection
    // but still takes focus.
    if (Button == mbLeft || Button == mbRight) {
        const int i = ItemAtPos(TPoint{X, Y});
        if (i >= 0) SetItemIndex(i);
        if (CanFocus()) SetFocus();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base runs first, so a handler that zeroes Key lands in the default case and the list
    // ignores the key.
    TCustomControl::KeyDown(Key, Shift);
    const int count = FItems->Count();
    if (count == 0) return;
    // With no selection (-1), Up and Down both go to 0, and Page Down uses max(0, i) so it moves
    // from the first row.
    int i = FItemIndex;
    switch (Key) {
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(count - 1, i + 1); break;
    case VK_PRIOR: i = std::max(0, i - VisibleRows()); break;
    // VK_PRIOR + 1 is the code for Page Down (VK_NEXT).
    case VK_PRIOR + 1: i = std::min(count - 1, std::max(0, i) + VisibleRows()); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = count - 1; break;
    default: return;
    }
    // Zeroing Key marks the key as handled.
    Key = 0;
    SetItemIndex(i);
}

bool TListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A standard notch of 120 moves 3 rows; a positive delta moves toward the top. The method
    // answers true so the wheel is not passed on. It returns early when the base reports the wheel
    // taken.
    SetTopIndex(FTopIndex - WheelDelta / 40);
    return true;
}

void TListBox::Resize()
{
    TCustomControl::Resize();
    // A resize changes the visible rows and the client width, so the bars and the horizontal
    // offset are worked out again.
    UpdateScrollBar();
    SetScrollLeft(FScrollLeft);
}

void TListBox::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_VSCROLL) {
        TScrollInfo si;
        si.fMask = SIF_ALL;
        // nTrackPos gives the thumb's position while it is dragged, which SB_THUMBTRACK needs.
        GetScrollInfo(SB_VERT, si);
        switch (LOWORD(Message.WParam)) {
        case SB_LINEUP: SetTopIndex(FTopIndex - 1); break;
        case SB_LINEDOWN: SetTopIndex(FTopIndex + 1); break;
        case SB_PAGEUP: SetTopIndex(FTopIndex - VisibleRows()); break;
        case SB_PAGEDOWN: SetTopIndex(FTopIndex + VisibleRows()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTopIndex(si.nTrackPos); break;
        case SB_TOP: SetTopIndex(0); break;
        // Passing the count relies on SetTopIndex to clamp it to the last full page.
        case SB_BOTTOM: SetTopIndex(FItems->Count()); break;
        default: break;
        }
        return;
    }
    if (Message.Msg == WM_HSCROLL) {
        TScrollInfo si;
        si.fMask = SIF_ALL;
        GetScrollInfo(SB_HORZ, si);
        switch (LOWORD(Message.WParam)) {
        // Each horizontal line step moves one item height in pixels.
        case SB_LINEUP: SetScrollLeft(FScrollLeft - FItemHeight); break;
        case SB_LINEDOWN: SetScrollLeft(FScrollLeft + FItemHeight); break;
        case SB_PAGEUP: SetScrollLeft(FScrollLeft - ClientWidth()); break;
        case SB_PAGEDOWN: SetScrollLeft(FScrollLeft + ClientWidth()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetScrollLeft(si.nTrackPos); break;
        case SB_TOP: SetScrollLeft(0); break;
        case SB_BOTTOM: SetScrollLeft(FScrollWidth); break;
        default: break;
        }
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        // Asking for the arrows keeps the dialog from using them to move focus, so they reach
        // KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::Dispatch(Message);
}

// TComboBox ---------------------------------------------------------------------------------------

namespace {

// Paints a picture of an owner-drawn box's row or face at a rectangle.
void DrawPicture(QPainter* Painter, const QRect& Rect, TComboBox* Box, int Index, TOwnerDrawState State)
{
    // The owner draws into an off-screen bitmap, which is then copied to the rectangle. When
    // DrawItem answers false, nothing is drawn.
    TBitmap picture;
    if (Box->DrawItem(Index, Rect.width(), Rect.height(), State, &picture))
        Painter->drawImage(Rect.topLeft(), ImplOf(&picture)->Image);
}

// The rows of an owner-drawn box's list.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    TComboItemDelegate(TComboBox* Box, QObject* Parent) : QStyledItemDelegate(Parent), FBox(Box) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Styles other than csOwnerDrawFixed are painted by Qt. For owner-drawn rows, Qt's
        // selection and focus states become odSelected and odFocused.
        if (FBox->Style() != csOwnerDrawFixed) return QStyledItemDelegate::paint(Painter, Option, Index);
        TOwnerDrawState state = 0;
        if (Option.state & QStyle::State_Selected) state |= odSelected;
        if (Option.state & QStyle::State_HasFocus) state |= odFocused;
        DrawPicture(Painter, Option.rect, FBox, Index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (FBox->Style() != csOwnerDrawFixed) return QStyledItemDelegate::sizeHint(Option, Index);
        // Owner-drawn rows take their height from ItemHeight and their width from the list.
        return QSize(Option.rect.width(), FBox->ItemHeight());
    }

private:
    TComboBox* FBox;
};

// The box: the closed face of an owner-drawn box shows its current row drawn by its owner.
class TComboWidget : public QComboBox {
public:
    TComboBox* Owner = nullptr;

protected:
    void paintEvent(QPaintEvent* E) override
    {
        if (!Owner || Owner->Style() != csOwnerDrawFixed) return QComboBox::paintEvent(E);
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The text is cleared so the style draws only the frame and the button. The owner's
        // picture then fills the edit field, marked odComboBoxEdit.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        if (currentIndex() >= 0) DrawPicture(&painter, field, Owner, currentIndex(), odComboBoxEdit);
    }
    // As the system's combo boxes do, a box entered other than by the mouse selects its text,
    // so that typing replaces a preset text rather than adding to it.
    void focusInEvent(QFocusEvent* E) override
    {
        QComboBox::focusInEvent(E);
        if (lineEdit() && E->reason() != Qt::MouseFocusReason && E->reason() != Qt::PopupFocusReason)
            lineEdit()->selectAll();
    }
};

class TComboBoxImpl : public TControlImpl {
public:
    TComboBoxImpl() : TControlImpl(new TComboWidget)
    {
        // Enter belongs to the dialog: a typed text is not added to the list.
        Box()->setInsertPolicy(QComboBox::NoInsert);
        Editable(true);
    }
    TComboWidget* Box() const { return static_cast<TComboWidget*>(Widget); }
    // The typed text is kept as typed: neither completing nor leaving the box changes its
    // letter case to an item's.
    void Editable(bool Value)
    {
        Box()->setEditable(Value);
        // A completer is looked up only when the box is editable.
        if (QCompleter* c = Value ? Box()->completer() : nullptr) c->setCaseSensitivity(Qt::CaseSensitive);
    }
};

QComboBox* BoxOf(const TComboBox* C) { return static_cast<TComboBoxImpl*>(TControlAccess::Impl(C))->Box(); }

}  // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TComboBoxImpl>()), FItems(std::make_unique<TStringList>())
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    QComboBox* box = BoxOf(this);
    // Owner lets paintEvent reach Style and DrawItem. The delegate has the box as its parent, so
    // Qt deletes it with the box.
    static_cast<TComboWidget*>(box)->Owner = this;
    box->setItemDelegate(new TComboItemDelegate(this, box));
    // currentTextChanged fires for typing as well as for choosing a row, so OnChange sees both.
    QObject::connect(box, &QComboBox::currentTextChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

TComboBox::~TComboBox() { FItems->OnChange = nullptr; }

void TComboBox::ItemsChanged()
{
    QComboBox* box = BoxOf(this);
    const QString text = box->currentText();
    // The blocker keeps clear and addItem from firing currentTextChanged, and with it OnChange,
    // while the list is rebuilt.
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 0; i < FItems->Count(); ++i) box->addItem(ToQ(FItems->Get(i)));
    // A drop-down keeps its text as typed, even when it matches no item. Other styles select the
    // item with that text, or none when findText gives -1.
    if (FStyle == csDropDown) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    } else {
        box->setCurrentIndex(box->findText(text));
    }
}

int TComboBox::ItemIndex() const
{
    QComboBox* box = BoxOf(this);
    const int i = box->currentIndex();
    // Answers -1 when the edit text no longer matches the current row, for example after typing
    // over a chosen item.
    return i >= 0 && box->itemText(i) == box->currentText() ? i : -1;
}

void TComboBox::SetItemIndex(int Value) { BoxOf(this)->setCurrentIndex(Value); }

int TComboBox::DropDownCount() const { return BoxOf(this)->maxVisibleItems(); }

void TComboBox::SetDropDownCount(int Value)
{
    QComboBox* box = BoxOf(this);
    box->setMaxVisibleItems(std::max(1, Value));
    // Some styles open a drop-down list over the whole screen, ignoring the count, unless told.
    box->setStyleSheet("QComboBox { combobox-popup: 0; }");
}

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    // Only csDropDown is editable; the other styles choose from the list.
    static_cast<TComboBoxImpl*>(TControlAccess::Impl(this))->Editable(Value == csDropDown);
    BoxOf(this)->update();
}

void TComboBox::SetItemHeight(int Value)
{
    FItemHeight = std::max(1, Value);
    BoxOf(this)->update();
}

bool TComboBox::DrawItem(int Index, int Width, int Height, TOwnerDrawState State, TBitmap* Picture)
{
    // A false answer leaves Picture untouched.
    if (FStyle != csOwnerDrawFixed || !OnDrawItem || Width <= 0 || Height <= 0) return false;
    Picture->SetSize(Width, Height);
    TCanvas* canvas = Picture->Canvas();
    // The brush and font are prepared for the handler. FDrawCanvas holds the picture's canvas only
    // while OnDrawItem runs.
    canvas->Brush()->SetColor((State & odSelected) ? clHighlight : clWindow);
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor((State & odSelected) ? clHighlightText : clWindowText);
    FDrawCanvas = canvas;
    GuardEvent(this, [&]() { OnDrawItem(this, Index, Rect(0, 0, Width, Height), State); });
    FDrawCanvas = nullptr;
    return true;
}

void TComboBox::Dispatch(TMessage& Message)
{
    QComboBox* box = BoxOf(this);
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        // LParam carries a C string; null sets an empty text.
        const QString t = ToQ(text ? AnsiString(text) : AnsiString());
        // An editable box takes the text as given. Otherwise the matching item is selected, or
        // none.
        if (box->isEditable())
            box->setEditText(t);
        else
            box->setCurrentIndex(box->findText(t));
        Message.Result = 1;
        return;
    }
    // The length is the size of FromQ's conversion of the text, not the number of Qt characters.
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FromQ(box->currentText()).size()); return;
    case WM_GETTEXT: AnswerGetText(Message, FromQ(box->currentText())); return;
    default: TWinControl::Dispatch(Message);
    }
}

// TScrollBox --------------------------------------------------------------------------------------

namespace {

class TScrollBoxImpl : public TControlImpl {
public:
    TScrollBoxImpl() : TControlImpl(new QScrollArea)
    {
        // Turning off widget resizing means the inner widget keeps its own size instead of being
        // fitted to the viewport, so the area scrolls once that size exceeds the view.
        Area()->setWidgetResizable(false);
        Inner = new QWidget;
        Area()->setWidget(Inner);
    }
    QScrollArea* Area() const { return static_cast<QScrollArea*>(Widget); }
    // Children are placed on the inner widget, so they move with the scrolling.
    QWidget* Container() const override { return Inner; }
    QWidget* Inner = nullptr;
};

}  // namespace

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TScrollBoxImpl>())
{
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::UpdateScrollRange()
{
    int w = 0, h = 0;
    // The inner size is the furthest right and bottom edge of the visible children. For example, a
    // child at Left 10 and Width 100 gives 110. Hidden children are skipped, and no children give
    // 0 x 0.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        w = std::max(w, c->Left() + c->Width());
        h = std::max(h, c->Top() + c->Height());
    }
    static_cast<TScrollBoxImpl*>(Impl())->Inner->resize(w, h);
}
