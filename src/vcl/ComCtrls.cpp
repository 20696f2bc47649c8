// Common controls: the status bar drawn on its canvas, tool bars over Qt tool bars, the cool bar's band rows, pages over a Qt tab bar, list and tree views over Qt tree widgets.
#include "vcl/ComCtrls.h"

#include <QCursor>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPixmap>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QLineEdit>
#include <QApplication>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

#include "vcl/ControlsQt_p.h"
#include "vcl/FormsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/IconsQt_p.h"
#include "vcl/ImgList.h"
#include "vcl/Impl_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "vcl/Mouse.h"
#include "win/qtstr.h"

// Status bar ---------------------------------------------------------------------------------------

void TStatusPanel::SetText(const AnsiString& Value)
{
    if (FText == Value) return;
    FText = Value;
    // Only this panel shows its text: a caret panel written on every keystroke repaints alone.
    FOwner->InvalidatePanel(Index());
}

void TStatusPanel::SetWidth(int Value)
{
    // A width change moves every later panel, so the whole bar is repainted, not only this panel.
    FWidth = Value;
    FOwner->Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    // Style, bevel and alignment changes also repaint the whole bar.
    FStyle = Value;
    FOwner->Invalidate();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    FBevel = Value;
    FOwner->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    FOwner->Invalidate();
}

int TStatusPanel::Index() const
{
    // Linear search by pointer; -1 for a panel that is not in its bar's list.
    for (int i = 0; i < FOwner->PanelCount(); ++i)
        if (FOwner->Panels(i) == this) return i;
    return -1;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 20);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

TStatusPanel* TStatusBar::AddPanel()
{
    // The bar owns its panels, and a new panel goes at the right end.
    FPanels.push_back(std::make_unique<TStatusPanel>(this));
    Invalidate();
    return FPanels.back().get();
}

TRect TStatusBar::PanelRect(int Index) const
{
    int left = 0;
    // A panel's left edge is the sum of the widths of the panels before it.
    for (int i = 0; i < Index; ++i) left += Panels(i)->Width();
    // The last panel stretches to the right edge of the client area, but never ends before its own
    // left edge. With widths 50 and 80, the second panel spans 50..200 in a 200-wide bar, and
    // 50..50 (empty) in a 40-wide bar.
    const int right = Index == PanelCount() - 1 ? std::max(left, ClientWidth()) : left + Panels(Index)->Width();
    return Rect(left, 0, right, ClientHeight());
}

void TStatusBar::InvalidatePanel(int Index)
{
    // An index outside the panel list is ignored.
    if (Index >= 0 && Index < PanelCount()) InvalidateRect(PanelRect(Index), false);
}

void TStatusBar::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    for (int i = 0; i < PanelCount(); ++i) {
        TStatusPanel* p = Panels(i);
        TRect r = PanelRect(i);
        // Panels outside the invalid area keep their pixels; drawing them would be clipped away.
        if (!c->RectVisible(r)) continue;
        // Leaves a 2-pixel gap before the next panel.
        r.Right -= 2;
        if (p->Bevel() != pbNone) {
            c->Pen()->SetColor(p->Bevel() == pbLowered ? clBtnShadow : clBtnHighlight);
            // Top and left lines first, then bottom and right. A lowered panel has shadow above
            // and highlight below; a raised panel has them swapped.
            c->Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top + 1}, {r.Right - 1, r.Top + 1}});
            c->Pen()->SetColor(p->Bevel() == pbLowered ? clBtnHighlight : clBtnShadow);
            c->Polyline({{r.Right - 1, r.Top + 1}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
        }
        // The area inside the bevel, where the text or the owner's drawing goes.
        TRect inner = r;
        inner.Left += 1;
        inner.Top += 2;
        inner.Right -= 1;
        inner.Bottom -= 1;
        // Font and brush are set again for each panel, because an owner-draw handler may have
        // changed them for the previous panel.
        c->SetFont(Font());
        c->Brush()->SetColor(Color());
        if (p->Style() == psOwnerDraw) {
            // Without a handler, an owner-drawn panel shows only its background and bevel.
            if (OnDrawPanel) OnDrawPanel(this, p, inner);
            continue;
        }
        const int w = c->TextWidth(p->Text());
        // For a centred text 40 wide in an inner box 100 wide, x is Left+30. Right-justified and
        // left texts keep 2 pixels from their edge, and TextRect clips the text to the inner box.
        const int x = p->Alignment() == taCenter       ? inner.Left + (inner.Width() - w) / 2
                      : p->Alignment() == taRightJustify ? inner.Right - 2 - w
                                                         : inner.Left + 2;
        c->TextRect(inner, x, inner.Top + 1, p->Text());
    }
}

// Tool bars ----------------------------------------------------------------------------------------

namespace {

// A tool button that its bar's owner may draw, and whose mouse presses reach the control.
class TBarButton : public QToolButton {
public:
    // The control this button stands for; null until TToolButton's constructor sets it. BarOf also
    // handles a null owner.
    TToolButton* Owner = nullptr;
    // While the button is being placed on a bar, the bar's layout shows it as it lays it out;
    // a show of its own there would lay out the whole bar once for every button added.
    bool ShownByBar = false;
    QSize sizeHint() const override;
    // Only shows are held back while the flag is set; hides still pass through.
    void setVisible(bool Visible) override
    {
        if (Visible && ShownByBar) return;
        QToolButton::setVisible(Visible);
    }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // Turns a Qt press or release of the left, right or middle button into the matching WM_
    // message to Owner. Shift and Ctrl go in wParam and the position in lParam; other buttons are
    // dropped.
    void Forward(QMouseEvent* Event, bool Down);
};

class TToolButtonImpl : public TControlImpl {
public:
    TToolButtonImpl() : TControlImpl(new TBarButton) {}
    ~TToolButtonImpl() override
    {
        // The button's widget goes while it is still on its bar: let go of by the bar first, it
        // would leave the window, a walk over every widget of the window. The bar's action,
        // whose guarded pointer to the widget is then empty, goes after it.
        const QPointer<QAction> action = BarAction;
        Filter.reset();
        delete Widget;
        Widget = nullptr;
        if (action) {
            // The action's parent is the bar that made it. The action is taken off that bar before
            // it is deleted.
            if (auto* bar = qobject_cast<QWidget*>(action->parent())) bar->removeAction(action);
            delete action;
        }
    }
    QToolButton* Button() const { return static_cast<QToolButton*>(Widget); }
    // A guarded pointer, which becomes null if the bar deletes the action first.
    QPointer<QAction> BarAction;  // the tool bar's action for the button, while on a bar
};

// Unchecked cast: valid only for a TToolButton, whose constructor installs this impl.
TToolButtonImpl* ButtonImpl(const TToolButton* B) { return static_cast<TToolButtonImpl*>(ImplOf(B)); }

class TToolBarImpl : public TControlImpl {
public:
    TToolBarImpl() : TControlImpl(new QToolBar) {}
    QToolBar* Bar() const { return static_cast<QToolBar*>(Widget); }
};

}  // namespace

namespace {

// Null for a null button or for one that is not on a tool bar.
TToolBar* BarOf(TToolButton* Button) { return Button ? dynamic_cast<TToolBar*>(Button->Parent()) : nullptr; }

// Button height from which captions go under the picture instead of beside it.
constexpr int kCaptionUnderHeight = 32;

}  // namespace

QSize TBarButton::sizeHint() const
{
    // A fixed bar button height without auto-size gives the requested width by that height. With
    // auto-size it gives Qt's width by that height. Without a fixed height, Qt's hint is used
    // unless the owner draws auto-sized buttons; then a 40-pixel caption gives 72x22.
    TToolBar* bar = BarOf(Owner);
    if (bar && bar->ButtonHeight() > 0 && !Owner->AutoSize())
        return QSize(Owner->RequestedWidth(), bar->ButtonHeight());
    if (bar && bar->ButtonHeight() > 0) return QSize(QToolButton::sizeHint().width(), bar->ButtonHeight());
    if (!bar || !bar->OnCustomDrawButton || !Owner->AutoSize()) return QToolButton::sizeHint();
    // The owner draws an icon before the caption: room for both.
    return QSize(fontMetrics().horizontalAdvance(text()) + 32, 22);
}

void TBarButton::paintEvent(QPaintEvent* Event)
{
    // Separators and dividers never use Qt's button drawing or the bar's handler.
    if (Owner && (Owner->Style() == tbsSeparator || Owner->Style() == tbsDivider)) {
        // A thin etched line down the middle of the gap.
        QPainter painter(this);
        // The two lines sit beside the middle; for a button 8 wide they are at x=3 and x=4.
        const int x = width() / 2;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x - 1, 2, x - 1, height() - 3);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x, 2, x, height() - 3);
        return;
    }
    TToolBar* bar = BarOf(Owner);
    if (!bar || !bar->OnCustomDrawButton) return QToolButton::paintEvent(Event);
    TCustomDrawState state = 0;
    if (isDown()) state |= cdsSelected;
    if (isChecked()) state |= cdsChecked;
    if (!isEnabled()) state |= cdsDisabled;
    // A leave that never came (a modal window opened over the button) leaves underMouse set.
    if (underMouse() && rect().contains(mapFromGlobal(QCursor::pos()))) state |= cdsHot;
    if (Owner->Marked()) state |= cdsMarked;
    bool defaultDraw = true;
    {
        QPainter painter(this);
        // Moves the origin to the bar's corner, so the handler draws in the bar's coordinates.
        painter.translate(-x(), -y());
        TCanvasImpl* canvas = ImplOf(bar->Canvas());
        // The bar's canvas draws on this painter only while the handler runs. It is cleared before
        // the painter goes out of scope.
        canvas->Device = &painter;
        TToolButton* owner = Owner;
        GuardEvent(bar, [&] { bar->OnCustomDrawButton(bar, owner, state, defaultDraw); });
        canvas->Device = nullptr;
    }
    // The handler sets defaultDraw to false to skip Qt's drawing; otherwise Qt draws the button
    // over the handler's drawing.
    if (defaultDraw) QToolButton::paintEvent(Event);
}

void TBarButton::Forward(QMouseEvent* Event, bool Down)
{
    const QPoint p = Event->position().toPoint();
    UINT msg = 0;
    switch (Event->button()) {
    case Qt::LeftButton: msg = Down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case Qt::RightButton: msg = Down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case Qt::MiddleButton: msg = Down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    default: return;
    }
    WPARAM keys = 0;
    if (Event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (Event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    TToolButton* owner = Owner;
    // MAKELPARAM packs x in the low word and y in the high word, in the button's own coordinates.
    GuardEvent(owner, [&] { owner->Perform(msg, keys, MAKELPARAM(p.x(), p.y())); });
}

void TBarButton::mousePressEvent(QMouseEvent* Event)
{
    // The guarded pointer shows whether the button was deleted while the message was handled.
    QPointer<TBarButton> self(this);
    Forward(Event, true);
    // A handler may have removed the button (a tab closed from its menu).
    if (self) QToolButton::mousePressEvent(Event);
}

void TBarButton::mouseReleaseEvent(QMouseEvent* Event)
{
    QPointer<TBarButton> self(this);
    // Qt's release handling, which emits clicked and so calls Click, runs before the up message is
    // forwarded. The second check covers a click handler that deletes the button.
    if (self) QToolButton::mouseReleaseEvent(Event);
    if (self) Forward(Event, false);
}

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner, std::make_unique<TToolButtonImpl>())
{
    // The button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~(csClickEvents | csCaptureMouse));
    // The impl always builds a TBarButton, so this cast holds.
    QToolButton* b = ButtonImpl(this)->Button();
    static_cast<TBarButton*>(b)->Owner = this;
    b->setAutoRaise(true);
    // Click comes only from Qt's clicked signal, after a press and release on the button; it does
    // not come from the forwarded messages.
    QObject::connect(b, &QToolButton::clicked, [this]() { GuardEvent(this, [this]() { Click(); }); });
    SetBounds(0, 0, 23, 22);
}

// The bar forgets the button's place as the button's widget goes (see ~TToolButtonImpl).
TToolButton::~TToolButton() = default;

// -1 puts the button at the end of a tool bar.
void TToolButton::SetParent(TWinControl* AParent) { PlaceOn(AParent, -1); }

void TToolButton::PlaceOn(TWinControl* AParent, int Index)
{
    // Placing on the current parent does nothing, whatever Index is.
    if (AParent == Parent()) return;
    TToolButtonImpl* d = ButtonImpl(this);
    // Leaving a tool bar takes the button's action off it and clears the guarded pointer.
    if (auto* old = dynamic_cast<TToolBar*>(Parent()); old && d->BarAction) {
        static_cast<TToolBarImpl*>(ImplOf(old))->Bar()->removeAction(d->BarAction);
        d->BarAction = nullptr;
    }
    auto* bar = dynamic_cast<TToolBar*>(AParent);
    // A parent that is not a tool bar gets ordinary parenting.
    if (!bar) {
        TControl::SetParent(AParent);
        UpdateButton();
        return;
    }
    // The button joins the bar's actions before it joins the bar's window: taken out of a
    // window, a widget walks that window's whole focus chain, which for a button placed on a
    // shown main window costs a walk over every widget of it per button.
    QToolBar* q = static_cast<TToolBarImpl*>(ImplOf(bar))->Bar();
    // Buttons gives null for an index out of range, and the button is then appended.
    TToolButton* before = Index >= 0 ? bar->Buttons(Index) : nullptr;
    QAction* at = before ? ButtonImpl(before)->BarAction : nullptr;
    auto* button = static_cast<TBarButton*>(d->Button());
    // The scope guard clears ShownByBar however this function ends.
    button->ShownByBar = true;
    TScopeExit shown([button] { button->ShownByBar = false; });
    // insertWidget puts the button before the action of the button now at Index, so it takes that
    // index.
    d->BarAction = at ? q->insertWidget(at, button) : q->addWidget(button);
    TControl::SetParent(AParent);
    // The bar shows and hides its widgets through their actions, so the action carries the
    // control's Visible.
    d->BarAction->setVisible(Visible());
    UpdateButton();
}

void TToolButton::SetMarked(bool Value)
{
    if (FMarked == Value) return;
    FMarked = Value;
    // Marked is read only by custom drawing; update repaints the button with it.
    ButtonImpl(this)->Button()->update();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    FStyle = Value;
    UpdateButton();
}

// Reads the checked state. SetDown makes the button checkable first so setChecked takes effect,
// and the button stays checkable afterwards.
bool TToolButton::Down() const { return ButtonImpl(this)->Button()->isChecked(); }

void TToolButton::SetDown(bool Value)
{
    QToolButton* b = ButtonImpl(this)->Button();
    b->setCheckable(true);
    b->setChecked(Value);
}

void TToolButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    UpdateButton();
}

void TToolButton::SetHint(const AnsiString& Value)
{
    FHint = Value;
    ButtonImpl(this)->Button()->setToolTip(ToQ(Value));
}

void TToolButton::UpdateButton()
{
    QToolButton* b = ButtonImpl(this)->Button();
    const bool separator = FStyle == tbsSeparator || FStyle == tbsDivider;
    // Separators are never enabled, so they take no clicks.
    b->setEnabled(!separator && Enabled());
    // A separator's width is fixed to the control's Width, at least 1. Other styles have their
    // width limits lifted so that sizeHint decides.
    if (separator) b->setFixedWidth(std::max(1, Width()));
    else b->setMinimumWidth(0), b->setMaximumWidth(QWIDGETSIZE_MAX);
    b->setText(separator ? QString() : ToQ(Caption()));
    if (FStyle == tbsCheck) b->setCheckable(true);
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    TImageList* images = bar ? bar->Images() : nullptr;
    // Off a tool bar there is no image list, and a null list is passed to ImageListIcon.
    const QIcon icon = ImageListIcon(images, FImageIndex);
    b->setIcon(icon);
    // Buttons tall enough for a picture and a line of text show the caption under the picture.
    const bool under = bar && bar->ButtonHeight() >= kCaptionUnderHeight;
    // With no picture the button shows text only, whatever ShowCaptions says. With a picture and
    // captions shown, the caption goes under the picture when ButtonHeight is at least 32 (for
    // example 36) and beside it otherwise. With captions off, only the picture shows.
    b->setToolButtonStyle(icon.isNull()                  ? Qt::ToolButtonTextOnly
                          : bar && bar->ShowCaptions() ? (under ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon)
                                                       : Qt::ToolButtonIconOnly);
    // A menu is attached only for the drop-down style with a menu set; the button then shows a
    // separate arrow part.
    if (FStyle == tbsDropDown && FDropdownMenu) {
        b->setMenu(static_cast<QMenu*>(FDropdownMenu->Items()->Impl()->Root));
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value)
{
    FDropdownMenu = Value;
    UpdateButton();
}

bool TToolButton::CheckMenuDropdown()
{
    if (!FDropdownMenu) return false;
    // Pops up at the button's bottom-left corner, in screen coordinates.
    const TPoint p = ClientToScreen({0, Height()});
    FDropdownMenu->Popup(p.x, p.y);
    return true;
}

void TToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Only the width feeds sizeHint (as RequestedWidth), so the layout is asked again only when
    // the width changes.
    const bool changed = FRequestedWidth != AWidth;
    FRequestedWidth = AWidth;
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (changed) ButtonImpl(this)->Button()->updateGeometry();
}

void TToolButton::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // Auto-size selects which branch of sizeHint applies, so the bar is asked to lay out again.
    ButtonImpl(this)->Button()->updateGeometry();
}

int TToolButton::Index() const
{
    // The index in the bar's own button order, as Buttons gives it; -1 off a tool bar.
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

void TToolButton::Click() { TControl::Click(); }

void TToolButton::Dispatch(TMessage& Message)
{
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    // A right-button release with no popup menu and no context handler is handled by the button
    // first. It is then sent to the bar with its point converted to the bar's client coordinates,
    // so the bar's own menu or handler can act.
    if (Message.Msg == WM_RBUTTONUP && bar && !PopupMenu() && !OnContextPopup) {
        // As the system passes a context-menu request up to the parent window.
        TControl::Dispatch(Message);
        const TPoint p = bar->ScreenToClient(ClientToScreen({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}));
        bar->Perform(WM_RBUTTONUP, Message.WParam, MAKELPARAM(p.x, p.y));
        return;
    }
    TControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        // The bar hides its widgets through their actions, so a visibility change goes to the
        // action.
        if (QAction* a = ButtonImpl(this)->BarAction) a->setVisible(Visible());
        break;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        UpdateButton();
        break;
    default:
        break;
    }
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TToolBarImpl>())
{
    QToolBar* b = static_cast<TToolBarImpl*>(Impl())->Bar();
    // 16x16 pictures, and the bar cannot be dragged away from its place.
    b->setIconSize(QSize(16, 16));
    b->setMovable(false);
    SetBounds(0, 0, 150, 26);
}

int TToolBar::ButtonCount() const
{
    int n = 0;
    // Counts only tool buttons; other controls on the bar are not counted.
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return n;
}

// The bar's own order of its actions is the order of the buttons, wherever they were inserted.
TToolButton* TToolBar::Buttons(int Index) const
{
    // A negative index, or one past the bar's actions, gives null.
    if (Index < 0) return nullptr;
    const QList<QAction*> actions = static_cast<TToolBarImpl*>(Impl())->Bar()->actions();
    if (Index >= actions.size()) return nullptr;
    QAction* a = actions[Index];
    // Finds the button whose BarAction is the action at Index; an action with no such button gives
    // null.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && ButtonImpl(b)->BarAction == a) return b;
    return nullptr;
}

void TToolBar::InsertButton(TToolButton* Button, int Index) { Button->PlaceOn(this, Index); }

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Drops the image list when it is freed, so the buttons never read a freed list.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TToolBar::SetImages(TImageList* Value)
{
    // The free notification moves from the old list to the new one.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    // Every button reads its picture again from the new list.
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->UpdateButton();
}

void TToolBar::SetShowCaptions(bool Value)
{
    FShowCaptions = Value;
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->UpdateButton();
}

void TToolBar::SetButtonHeight(int Value)
{
    FButtonHeight = Value;
    for (int i = 0; i < ButtonCount(); ++i) {
        Buttons(i)->UpdateButton();
        // updateGeometry makes the bar read the new height from sizeHint.
        ButtonImpl(Buttons(i))->Button()->updateGeometry();
    }
}

void TToolBar::SetVertical(bool Value)
{
    FVertical = Value;
    static_cast<TToolBarImpl*>(Impl())->Bar()->setOrientation(Value ? Qt::Vertical : Qt::Horizontal);
}

void TToolBar::SetBorderWidth(int Value)
{
    QToolBar* b = static_cast<TToolBarImpl*>(Impl())->Bar();
    // The same margin on all four sides; spacing 0 makes the buttons touch.
    b->setContentsMargins(Value, Value, Value, Value);
    if (QLayout* l = b->layout()) l->setSpacing(0);
}

// Cool bar ------------------------------------------------------------------------------------------

int TCoolBand::Index() const
{
    // Linear search by pointer; -1 for a band that is not in its bar's list.
    for (int i = 0; i < FOwner->BandCount(); ++i)
        if (FOwner->Bands(i) == this) return i;
    return -1;
}

// MoveBand clamps the target index and ignores a band that is not found.
void TCoolBand::SetIndex(int Value) { FOwner->MoveBand(Index(), Value); }

void TCoolBand::SetBreak(bool Value)
{
    FBreak = Value;
    FOwner->Realign();
}

void TCoolBand::SetWidth(int Value)
{
    // A negative width is stored as 0.
    FWidth = std::max(0, Value);
    FOwner->Realign();
}

void TCoolBand::SetMinHeight(int Value)
{
    FMinHeight = std::max(0, Value);
    FOwner->Realign();
}

// A band with no control, or with a hidden control, takes no place in the rows.
bool TCoolBand::Visible() const { return FControl && FControl->Visible(); }

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 26);
}

TCoolBar::~TCoolBar() = default;

namespace {

// A double click on a band's control maximises the band, as one on the band's own area does.
class TBandClicks : public QObject {
public:
    TBandClicks(TCoolBar* Bar, TCoolBand* Band) : FBar(Bar), FBand(Band) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
            GuardEvent(FBar, [this]() { FBar->MaximizeBand(FBand); });
        // Returns false, so the double click still reaches the control.
        return false;
    }

private:
    TCoolBar* FBar;
    TCoolBand* FBand;
};

}  // namespace

TCoolBand* TCoolBar::AddBand(TControl* Control)
{
    FBands.push_back(std::make_unique<TCoolBand>(this, BandCount(), Control));
    TCoolBand* band = FBands.back().get();
    if (Control) {
        // A custom alignment makes the bar lay the control out again whenever it shows or hides.
        Control->SetAlign(alCustom);
        QWidget* w = TControlAccess::Impl(Control)->Widget;
        auto* clicks = new TBandClicks(this, band);
        // The filter has the control's widget as parent, so it is deleted with the widget.
        clicks->setParent(w);  // goes with the control's widget
        w->installEventFilter(clicks);
    }
    Realign();
    return band;
}

void TCoolBar::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored; the last matching one lays the bands
    // out once.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Realign();
}

void TCoolBar::DblClick()
{
    TWinControl::DblClick();
    // A double click carries no position, so the cursor position is read and converted. Each
    // visible band whose control contains that point is maximised.
    const TPoint p = ScreenToClient(Mouse->CursorPos());
    for (int i = 0; i < BandCount(); ++i)
        if (TControl* c = Bands(i)->Control(); c && c->Visible() && PtInRect(c->BoundsRect(), p)) MaximizeBand(Bands(i));
}

void TCoolBar::MaximizeBand(TCoolBand* Band)
{
    // A fixed-size bar or band is never maximised.
    if (!Band || FFixedSize || Band->FixedSize()) return;
    // The row of the band: from the visible band that starts it to the next one that breaks.
    const int at = Band->Index();
    // Walks back to the start of the row: index 0, or the nearest visible band at or before this
    // one that breaks.
    int first = at;
    while (first > 0 && !(Bands(first)->Visible() && Bands(first)->Break())) --first;
    int last = at;
    for (int j = at + 1; j < BandCount(); ++j) {
        // Hidden bands are skipped, and the row ends before the next visible band that breaks.
        if (!Bands(j)->Visible()) continue;
        if (Bands(j)->Break()) break;
        last = j;
    }
    int others = 0;
    for (int j = first; j <= last; ++j) {
        TCoolBand* b = Bands(j);
        if (j == at || !b->Visible()) continue;
        const int need = b->Control() ? TControlAccess::Impl(b->Control())->Widget->sizeHint().width() : 0;
        // Other bands shrink to their control's preferred width but never grow past their current
        // width, and keep at least 24. Width 200 with need 80 gives 80, width 50 gives 50, and
        // width 10 gives 24.
        b->FWidth = std::max(24, std::min(b->Width(), need));
        others += b->FWidth;
    }
    // The band takes the rest of the row: in a 500-wide bar with others of 80 and 50, it gets 370.
    Band->FWidth = std::max(0, ClientWidth() - others);
    Realign();
}

void TCoolBar::MoveBand(int From, int To)
{
    if (From < 0 || From >= BandCount()) return;
    To = std::clamp(To, 0, BandCount() - 1);
    if (From == To) return;
    // The band list order is the layout order, so the band is taken out and put back at To.
    auto band = std::move(FBands[static_cast<size_t>(From)]);
    FBands.erase(FBands.begin() + From);
    FBands.insert(FBands.begin() + To, std::move(band));
    Realign();
}

void TCoolBar::AlignControls()
{
    // FAligning blocks re-entry, because SetBounds and SetHeight below can ask for alignment
    // again; while updates are held, layout waits for EndUpdate.
    if (FAligning || FUpdateCount > 0) return;
    FAligning = true;
    const int width = ClientWidth();
    int y = 0, x = 0, rowHeight = 0;
    bool first = true;
    for (int i = 0; i < BandCount(); ++i) {
        TCoolBand* b = Bands(i);
        if (!b->Visible()) continue;
        // A break starts a new row, except on the first visible band, which always starts the
        // first row.
        if (!first && b->Break()) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        first = false;
        bool lastInRow = true;
        // A band is last in its row when no later visible band exists or the next visible one
        // breaks.
        for (int j = i + 1; j < BandCount(); ++j) {
            if (!Bands(j)->Visible()) continue;
            lastInRow = Bands(j)->Break();
            break;
        }
        // The last band of a row fills to the right edge and the others keep their Width. In a
        // 300-wide bar, a row of 100 and 80 gives widths 100 and 200.
        const int w = lastInRow ? std::max(0, width - x) : b->Width();
        // Visible() holds only for a band with a control, so c is never null here.
        TControl* c = b->Control();
        // Each band is at least its MinHeight; the row is as tall as its tallest band.
        const int h = std::max(c->Height(), b->MinHeight());
        c->SetBounds(x, y, w, h);
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // The bar's height is the sum of its rows' heights.
    y += rowHeight;
    FAligning = false;
    // The window's other controls make room, as for any aligned control that changes size.
    if (Height() != y) SetHeight(y);
}

// Page control -------------------------------------------------------------------------------------

namespace {

class TPageControlImpl : public TControlImpl {
public:
    // The tab bar is a child of the container widget, and the pages are laid out below it.
    TPageControlImpl() : TControlImpl(new QWidget), Tabs(new QTabBar(Widget)) {}
    QTabBar* Tabs;
};

TPageControlImpl* PagesImpl(const TPageControl* P) { return static_cast<TPageControlImpl*>(ImplOf(P)); }

}  // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { SetColor(clBtnFace); }

TTabSheet::~TTabSheet()
{
    // A page destroyed while on a page control takes its tab with it.
    if (FPageControl) FPageControl->RemovePage(this);
}

TTabSheet* TPageControl::AddPage(TComponent* Owner, const char* Name, const AnsiString& Caption)
{
    // The page belongs to the Owner component, not to the page control.
    auto* page = new TTabSheet(Owner);
    page->SetName(Name);
    page->SetCaption(Caption);
    page->SetPageControl(this);
    return page;
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (FPageControl == Value) return;
    // The old control removes the page's tab before the page is moved.
    if (FPageControl) FPageControl->RemovePage(this);
    FPageControl = Value;
    // Also runs with a null Value, which takes the page out of the old control's window.
    SetParent(Value);
    if (Value) Value->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl) return -1;
    auto& pages = FPageControl->FPages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::Dispatch(TMessage& Message)
{
    TWinControl::Dispatch(Message);
    // A caption change updates the text of the page's tab.
    if (Message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTab(this);
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TPageControlImpl>())
{
    QTabBar* tabs = PagesImpl(this)->Tabs;
    tabs->setDrawBase(true);
    QObject::connect(tabs, &QTabBar::currentChanged, [this](int Index) {
        // Changes made by code block the bar's signals and set FActive themselves, so this runs
        // for choices made on the tab bar. An index equal to FActive returns without OnChange.
        if (Index == FActive) return;
        FActive = Index;
        PagesChanged();
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}


void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    QTabBar* tabs = PagesImpl(this)->Tabs;
    // Blocks the signal so that adding the first tab, which Qt makes current, does not run the
    // handler above.
    const QSignalBlocker block(tabs);
    tabs->addTab(ToQ(Page->Caption()));
    // The first page added becomes active; later pages do not change the active page.
    if (FActive < 0) {
        FActive = 0;
        tabs->setCurrentIndex(0);
    }
    PagesChanged();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    const int i = static_cast<int>(it - FPages.begin());
    FPages.erase(it);
    QTabBar* tabs = PagesImpl(this)->Tabs;
    const QSignalBlocker block(tabs);
    tabs->removeTab(i);
    // After the removal FActive follows the tab Qt made current, -1 when none is left, without
    // OnChange.
    FActive = tabs->currentIndex();
    PagesChanged();
}

void TPageControl::UpdateTab(TTabSheet* Page)
{
    const int i = Page->PageIndex();
    // Pages and tabs are kept in the same order, so a page's index is its tab's index.
    if (i >= 0) PagesImpl(this)->Tabs->setTabText(i, ToQ(Page->Caption()));
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index outside the page list selects no page (-1).
    FActive = Value >= 0 && Value < PageCount() ? Value : -1;
    QTabBar* tabs = PagesImpl(this)->Tabs;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(FActive);
    PagesChanged();
}

void TTabSheet::SetTabVisible(bool Value)
{
    FTabVisible = Value;
    if (FPageControl) FPageControl->PagesChanged();
}

void TPageControl::PagesChanged()
{
    // Which page shows is no matter of placing: it changes at once, also while placing waits.
    if (AlignWaits()) ShowActivePage();
    Realign();
}

bool TPageControl::ShowTabs()
{
    QTabBar* tabs = PagesImpl(this)->Tabs;
    // The tab bar is hidden only when there are pages and none of them shows its tab. With no
    // pages it stays shown; the return value says the same.
    const bool anyTab = std::any_of(FPages.begin(), FPages.end(), [](TTabSheet* P) { return P->TabVisible(); });
    {
        const QSignalBlocker block(tabs);
        for (int i = 0; i < PageCount(); ++i) tabs->setTabVisible(i, Pages(i)->TabVisible());
        // Hiding a tab can move Qt's current tab, so the current tab is set back to FActive with
        // signals blocked.
        tabs->setCurrentIndex(FActive);
    }
    tabs->setVisible(anyTab || FPages.empty());
    return anyTab || FPages.empty();
}

void TPageControl::ShowActivePage()
{
    ShowTabs();
    // Only the active page is visible.
    for (int i = 0; i < PageCount(); ++i) Pages(i)->SetVisible(i == FActive);
}

void TPageControl::AlignControls()
{
    QTabBar* tabs = PagesImpl(this)->Tabs;
    // The tab height comes from Qt's hint while tabs show, and is 0 otherwise, so the page then
    // fills the whole control.
    const int tabHeight = ShowTabs() ? tabs->sizeHint().height() : 0;
    tabs->setGeometry(0, 0, Width(), tabHeight);
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet* p = Pages(i);
        if (i == FActive) {
            // The active page fills the area below the tabs, and its height is never negative.
            p->SetBounds(0, tabHeight, Width(), std::max(0, Height() - tabHeight));
            p->Show();
        } else {
            p->Hide();
        }
    }
}

// Item views --------------------------------------------------------------------------------------

namespace {

// A tree widget that tells whether a caption is being edited in place, and draws its expand
// buttons only when asked to.
class TQtTree : public QTreeWidget {
public:
    // True while an in-place editor is open.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    void SetBranches(bool Value)
    {
        if (FBranches == Value) return;
        FBranches = Value;
        viewport()->update();
    }

protected:
    void drawBranches(QPainter* Painter, const QRect& Rect, const QModelIndex& Index) const override
    {
        // Skipping the base call leaves the branch area unpainted, so no expand buttons or lines
        // show.
        if (FBranches) QTreeWidget::drawBranches(Painter, Rect, Index);
    }

private:
    bool FBranches = true;
};

class TTreeWidgetImpl : public TControlImpl {
public:
    TTreeWidgetImpl() : TControlImpl(new TQtTree) {}
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(Widget); }
};

// Unchecked cast: every item view's constructor passes a TTreeWidgetImpl or a subclass of it.
QTreeWidget* TreeOf(const TWinControl* C) { return static_cast<TTreeWidgetImpl*>(ImplOf(C))->Tree(); }

// A list view's rows reach the tree widget in order, but rows added while the view's updates
// are held wait at the end until EndUpdate hands them over in one insertion: the widget lays
// its rows out once instead of once per row. Rows [0, QtRows) are the widget's rows.
class TListViewImpl : public TTreeWidgetImpl {
public:
    // Number of leading items that already have widget rows.
    int QtRows = 0;
};

TListViewImpl* ListImplOf(const TListView* V) { return static_cast<TListViewImpl*>(ImplOf(V)); }
void FlushRows(const TListView* View);

// Every item view of the program, to find the one under the pointer during a drag.
std::vector<TCustomItemView*>& ItemViews()
{
    static std::vector<TCustomItemView*> views;
    return views;
}

TCustomItemView* ItemViewAt(const QPoint& Global)
{
    // Walks up from the widget under the point through its parents, so a child of a viewport, such
    // as an open editor, still finds its view.
    for (QWidget* w = QApplication::widgetAt(Global); w; w = w->parentWidget())
        for (TCustomItemView* v : ItemViews())
            if (TreeOf(v)->viewport() == w) return v;
    return nullptr;
}

}  // namespace

// Forwards the mouse over an item view's rows to its events and runs its drags.
struct TItemViewAccess {
    // FItem holds the node's QTreeWidgetItem.
    static void* Row(const TTreeNode* Node) { return Node->FItem; }
    static bool Updating(const TCustomItemView* V) { return V->FUpdateCount > 0; }
    static bool Filter(TCustomItemView* V, QEvent* E)
    {
        switch (E->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(E);
            const TMouseButton b = m->button() == Qt::RightButton    ? mbRight
                                   : m->button() == Qt::MiddleButton ? mbMiddle
                                                                     : mbLeft;
            TShiftState shift = ShiftOf(m);
            if (E->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
            const int x = m->position().toPoint().x(), y = m->position().toPoint().y();
            // A new press cancels a pending drag; OnMouseDown may call BeginDrag to set it again.
            V->FDragPending = false;
            GuardEvent(V, [&]() {
                if (V->OnMouseDown) V->OnMouseDown(V, b, shift, x, y);
            });
            if (E->type() == QEvent::MouseButtonDblClick && b == mbLeft)
                GuardEvent(V, [&]() {
                    if (V->OnDblClick) V->OnDblClick(V);
                });
            // An immediate drag (threshold 0) starts at the press itself.
            if (V->FDragPending && V->FDragThreshold <= 0) StartDrag(V);
            return false;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(E);
            const QPoint p = m->position().toPoint();
            GuardEvent(V, [&]() {
                if (V->OnMouseMove) V->OnMouseMove(V, ShiftOf(m), p.x(), p.y());
            });
            // Moves without the left button end here and leave a pending drag waiting.
            if (!(m->buttons() & Qt::LeftButton)) return false;
            // The drag starts once the pointer has moved the threshold on either axis. With
            // threshold 5 and start (10,10), a move to (15,11) starts it.
            if (V->FDragPending && !V->FDragging &&
                (std::abs(p.x() - V->FDragStart.x) >= V->FDragThreshold ||
                 std::abs(p.y() - V->FDragStart.y) >= V->FDragThreshold))
                StartDrag(V);
            if (V->FDragging) {
                Over(V, m->globalPosition().toPoint());
                // Swallows the move so the view does not change its selection during the drag.
                return true;
            }
            return V->FDragPending;  // the selection stays put until the drag starts or not
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(E);
            const QPoint p = m->position().toPoint();
            // Any button other than the right one is reported as mbLeft.
            const TMouseButton b = m->button() == Qt::RightButton ? mbRight : mbLeft;
            if (V->FDragging) {
                // A release during a drag ends it and is swallowed; OnMouseUp is not called.
                Finish(V, m->globalPosition().toPoint());
                return true;
            }
            V->FDragPending = false;
            GuardEvent(V, [&]() {
                if (V->OnMouseUp) V->OnMouseUp(V, b, ShiftOf(m), p.x(), p.y());
            });
            // The view's menu pops up on a right release only when it has AutoPopup set.
            if (TPopupMenu* menu = V->PopupMenu(); b == mbRight && menu && menu->AutoPopup()) {
                const QPoint g = m->globalPosition().toPoint();
                GuardEvent(V, [&]() {
                    // Names this view as the menu's popup component before the menu shows.
                    menu->SetPopupComponent(V);
                    menu->Popup(g.x(), g.y());
                });
            }
            return false;
        }
        default:
            return false;
        }
    }

    static TShiftState ShiftOf(QMouseEvent* M)
    {
        TShiftState s = 0;
        if (M->modifiers() & Qt::ShiftModifier) s |= ssShift;
        if (M->modifiers() & Qt::ControlModifier) s |= ssCtrl;
        if (M->modifiers() & Qt::AltModifier) s |= ssAlt;
        if (M->buttons() & Qt::LeftButton) s |= ssLeft;
        if (M->buttons() & Qt::RightButton) s |= ssRight;
        if (M->buttons() & Qt::MiddleButton) s |= ssMiddle;
        return s;
    }

    static void StartDrag(TCustomItemView* V)
    {
        V->FDragging = true;
        V->FDragTarget = nullptr;
        V->FDragAccepted = false;
        // The cursor pushed here is popped in Finish; Over only changes it.
        QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    }

    static TPoint ClientOf(TCustomItemView* V, const QPoint& Global)
    {
        const QPoint p = TreeOf(V)->viewport()->mapFromGlobal(Global);
        return TPoint{p.x(), p.y()};
    }

    static void Over(TCustomItemView* V, const QPoint& Global)
    {
        TCustomItemView* target = ItemViewAt(Global);
        // The target being left gets dsDragLeave at (-1,-1), and its accept value is ignored.
        if (target != V->FDragTarget && V->FDragTarget) {
            TCustomItemView* old = V->FDragTarget;
            bool accept = false;
            GuardEvent(old, [&]() {
                if (old->OnDragOver) old->OnDragOver(old, V, -1, -1, dsDragLeave, accept);
            });
        }
        // Enter on the first move over a new target, then move while the pointer stays over it.
        const TDragState state = target != V->FDragTarget ? dsDragEnter : dsDragMove;
        V->FDragTarget = target;
        V->FDragAccepted = false;
        if (target && target->OnDragOver) {
            const TPoint p = ClientOf(target, Global);
            // accept starts true, so a handler that leaves it alone accepts. A target without
            // OnDragOver never accepts.
            bool accept = true;
            GuardEvent(target, [&]() { target->OnDragOver(target, V, p.x, p.y, state, accept); });
            V->FDragAccepted = accept;
        }
        QApplication::changeOverrideCursor(V->FDragAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }

    static void Finish(TCustomItemView* V, const QPoint& Global)
    {
        // One last Over at the release point, so acceptance matches the drop position.
        Over(V, Global);
        QApplication::restoreOverrideCursor();
        // Only a target that accepted gets the drop.
        TCustomItemView* target = V->FDragAccepted ? V->FDragTarget : nullptr;
        // The drag state is cleared before the handlers run, so a handler may start a new drag.
        V->FDragging = false;
        V->FDragPending = false;
        V->FDragTarget = nullptr;
        const TPoint tp = target ? ClientOf(target, Global) : TPoint{};
        if (target)
            GuardEvent(target, [&]() {
                if (target->OnDragDrop) target->OnDragDrop(target, V, tp.x, tp.y);
            });
        const TPoint sp = ClientOf(V, Global);
        GuardEvent(V, [&]() {
            // OnEndDrag always runs, with a null target when nothing was dropped.
            if (V->OnEndDrag) V->OnEndDrag(V, target, sp.x, sp.y);
        });
    }
};

namespace {

class TItemViewFilter : public QObject {
public:
    TItemViewFilter(TCustomItemView* View, QObject* Parent) : QObject(Parent), FView(View) {}
    // A true result swallows the event before the viewport sees it.
    bool eventFilter(QObject*, QEvent* Event) override { return TItemViewAccess::Filter(FView, Event); }

private:
    TCustomItemView* FView;
};

// Hands the end of an edit in place to the view, after the editor has closed: a handler may
// show a message box and start editing again.
template <class F>
void AfterEdit(QWidget* Widget, F&& Call)
{
    // With Widget as the context object, the call is dropped if the widget is destroyed before the
    // timer fires.
    QTimer::singleShot(0, Widget, [Widget, call = std::forward<F>(Call)]() {
        // The widget is alive here: the timer goes with it.
        (void)Widget;
        call();
    });
}

}  // namespace

TCustomItemView::TCustomItemView(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl)
    : TWinControl(AOwner, std::move(Impl))
{
    QTreeWidget* t = TreeOf(this);
    // The filter has the tree as its parent, so it is deleted with the tree.
    t->viewport()->installEventFilter(new TItemViewFilter(this, t));
    // In-place editing stays off until SetReadOnly(false).
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemViews().push_back(this);
    // The view's own end removes it from the list (the widget goes with the control).
    QObject::connect(t, &QObject::destroyed, [this]() {
        auto& v = ItemViews();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    });
}

void TCustomItemView::BeginDrag(bool Immediate, int Threshold)
{
    FDragPending = true;
    // The start point is taken from the cursor at call time, in viewport coordinates.
    FDragThreshold = Immediate ? 0 : Threshold;
    const QPoint p = TreeOf(this)->viewport()->mapFromGlobal(QCursor::pos());
    FDragStart = TPoint{p.x(), p.y()};
}

void TCustomItemView::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    // When editable, an edit starts with a click on a selected row or with the edit key.
    TreeOf(this)->setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

bool TCustomItemView::IsEditing() const { return static_cast<TQtTree*>(TreeOf(this))->Editing(); }

int TCustomItemView::RowHeight() const
{
    // Hands waiting rows over so that a first row exists to be measured.
    if (auto* list = dynamic_cast<const TListView*>(this)) FlushRows(list);
    QTreeWidget* t = TreeOf(this);
    if (QTreeWidgetItem* first = t->topLevelItem(0)) {
        const int h = t->visualItemRect(first).height();
        if (h > 0) return h;
    }
    // Without a measurable row: font height plus 4, at least 16.
    return std::max(16, t->fontMetrics().height() + 4);
}

// List view ----------------------------------------------------------------------------------------

TListItem::TListItem(TListView* Owner) : FOwner(Owner), FSubItems(std::make_unique<TStringList>())
{
    // Any change of the sub-item texts repaints the item's row.
    FSubItems->OnChange = [this](TObject*) { Changed(); };
}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const AnsiString& Value)
{
    FCaption = Value;
    Changed();
}

void TListItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Changed();
}

void TListItem::SetStateIndex(int Value)
{
    FStateIndex = Value;
    Changed();
}

int TListItem::Index() const
{
    // The cached index is checked before it is used, so a stale hint only costs a search. After an
    // insertion before this item, for example, the hint is off by one and the search runs.
    if (FIndexHint >= 0 && FIndexHint < FOwner->ItemCount() && FOwner->Items(FIndexHint) == this) return FIndexHint;
    // The search stores its result as the new hint.
    for (int i = 0; i < FOwner->ItemCount(); ++i)
        if (FOwner->Items(i) == this) return FIndexHint = i;
    return -1;
}

void TListItem::Changed()
{
    const int i = Index();
    // An item that is not found in its view repaints nothing.
    if (i >= 0) FOwner->UpdateRow(i);
}

void TListItem::EditCaption()
{
    // Hands waiting rows over so that this item has a row to edit.
    FlushRows(FOwner);
    const int i = Index();
    QTreeWidget* t = TreeOf(FOwner);
    if (QTreeWidgetItem* row = i >= 0 ? t->topLevelItem(i) : nullptr) {
        // If an editor is already open, nothing happens.
        if (static_cast<TQtTree*>(t)->Editing()) return;
        t->setCurrentItem(row);
        t->editItem(row, 0);
    }
}

namespace {

// Lets the list view's custom-draw handlers set a cell's colours and font before Qt draws it,
// and hands an edit in place to the view.
class TListCellDelegate : public QStyledItemDelegate {
public:
    TListCellDelegate(TListView* View, QObject* Parent) : QStyledItemDelegate(Parent), FView(View) {}

    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(Editor);
        // Nothing is written to the model: rows read their captions from the items, and the
        // caption changes through Edited. Only top-level rows whose item still exists are handled.
        if (!edit || Index.parent().isValid() || Index.row() >= FView->ItemCount()) return;
        TListItem* item = FView->Items(Index.row());
        const AnsiString text = FromQ(edit->text());
        TListView* view = FView;
        AfterEdit(TreeOf(view), [view, item, text]() {
            // When the timer fires, the item may be gone, so it is looked up among the view's
            // items first.
            for (int i = 0; i < view->ItemCount(); ++i)
                if (view->Items(i) == item) GuardEvent(view, [&]() { view->Edited(item, text); });
        });
    }

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (Index.parent().isValid() || Index.row() >= FView->ItemCount()) return;
        TListItem* item = FView->Items(Index.row());
        TListCellStyle style;
        // Each cell gets a fresh style. Column 0 asks the item handler, and other columns ask the
        // sub-item handler with their column number.
        GuardEvent(FView, [&]() {
            if (Index.column() == 0) {
                if (FView->OnCustomDrawItem) FView->OnCustomDrawItem(FView, item, style);
            } else if (FView->OnCustomDrawSubItem) {
                FView->OnCustomDrawSubItem(FView, item, Index.column(), style);
            }
        });
        // Fields left at clNone, or empty, keep Qt's own colours and font.
        if (style.Background != clNone) Option->backgroundBrush = QBrush(ToQColor(style.Background));
        if (style.TextColor != clNone) Option->palette.setColor(QPalette::Text, ToQColor(style.TextColor));
        if (!style.FontName.empty()) Option->font.setFamily(ToQ(SubstituteFontName(style.FontName)));
        if (style.Bold) Option->font.setBold(true);
    }

private:
    TListView* FView;
};

// The picture of a list item's row: its small picture, after its state picture when the view
// has state pictures.
QIcon RowIcon(const TListView* View, const TListItem* Item)
{
    // Without state images, the row shows only its small picture.
    TImageList* states = View->StateImages();
    if (!states) return ImageListIcon(View->SmallImages(), Item->ImageIndex());
    // The pixmap has the tree's icon size, which SetStateImages widens to hold both pictures.
    const QSize size = TreeOf(View)->iconSize();
    QPixmap both(size);
    both.fill(Qt::transparent);
    QPainter p(&both);
    const QIcon state = ImageListIcon(states, Item->StateIndex());
    if (!state.isNull()) {
        const int h = states->Height();
        // The state picture is centred vertically. The item's own picture follows it 2 pixels to
        // the right, at the top, drawn at 16x16.
        p.drawPixmap(0, (size.height() - h) / 2, state.pixmap(states->Width(), h));
    }
    const QIcon own = ImageListIcon(View->SmallImages(), Item->ImageIndex());
    if (!own.isNull()) p.drawPixmap(states->Width() + 2, 0, own.pixmap(16, 16));
    p.end();
    return QIcon(both);
}

// A list view's row in the widget. Its texts, picture and alignment are read from its list
// item and the column headers when the widget asks, which it does for the rows it shows: adding
// rows, refilling them (pictures, order) and clearing them cost no copies of their texts.
class TListRow : public QTreeWidgetItem {
public:
    TListRow(const TListView* View, TListItem* Item) : Item(Item), FView(View)
    {
        // Editable, so editItem can open an editor on the row.
        setFlags(flags() | Qt::ItemIsEditable);
    }
    QVariant data(int Column, int Role) const override
    {
        if (Role == Qt::DisplayRole || Role == Qt::EditRole) {
            if (Column == 0) return ToQ(Item->Caption());
            const TStrings* subs = Item->SubItems();
            // Column n (n at least 1) shows sub-item n-1. With 2 sub-items, column 3 is empty.
            return Column >= 1 && Column <= subs->Count() ? ToQ(subs->Strings(Column - 1)) : QString();
        }
        if (Role == Qt::DecorationRole) return Column == 0 ? QVariant(RowIcon(FView, Item)) : QVariant();
        // Alignment is read per column from the header item.
        if (Role == Qt::TextAlignmentRole) return TreeOf(FView)->headerItem()->data(Column, Role);
        return QTreeWidgetItem::data(Column, Role);
    }
    // Tells the widget that the item changed (it repaints the row if shown).
    void Changed() { emitDataChanged(); }
    TListItem* Item;  // the list view's, which outlives the row

private:
    const TListView* FView;
};

// Hands the rows still waiting to the widget, filled, in one insertion.
void FlushRows(const TListView* View)
{
    TListViewImpl* impl = ListImplOf(View);
    // Returns early when no row is waiting.
    if (impl->QtRows >= View->ItemCount()) return;
    QTreeWidget* t = TreeOf(View);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(View->ItemCount() - impl->QtRows);
    for (int i = impl->QtRows; i < View->ItemCount(); ++i) rows.append(new TListRow(View, View->Items(i)));
    const int at = impl->QtRows;
    // QtRows is raised before the insertion, so a nested FlushRows during it finds nothing
    // waiting.
    impl->QtRows = View->ItemCount();
    t->insertTopLevelItems(at, rows);
}

}  // namespace

TListView::TListView(TComponent* AOwner) : TCustomItemView(AOwner, std::make_unique<TListViewImpl>())
{
    QTreeWidget* t = TreeOf(this);
    // Every row is one line of text beside a small picture: the widget need not measure each.
    t->setUniformRowHeights(true);
    t->setItemDelegate(new TListCellDelegate(this, t));
    t->setRootIsDecorated(false);
    // Starts with no columns; AddColumn adds them.
    t->setColumnCount(0);
    t->setHeaderHidden(false);
    // OnChange fires on both a current-item change and a selection change, so one click may fire
    // it twice.
    QObject::connect(t, &QTreeWidget::currentItemChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

bool TListItem::Selected() const
{
    // Selection lives on the widget's row.
    FlushRows(FOwner);
    const int i = Index();
    QTreeWidgetItem* row = i >= 0 ? TreeOf(FOwner)->topLevelItem(i) : nullptr;
    return row && row->isSelected();
}

void TListItem::SetSelected(bool Value)
{
    FlushRows(FOwner);
    const int i = Index();
    if (QTreeWidgetItem* row = i >= 0 ? TreeOf(FOwner)->topLevelItem(i) : nullptr) row->setSelected(Value);
}

void TListItem::MakeVisible()
{
    FlushRows(FOwner);
    const int i = Index();
    if (QTreeWidgetItem* row = i >= 0 ? TreeOf(FOwner)->topLevelItem(i) : nullptr) TreeOf(FOwner)->scrollToItem(row);
}

void TListView::SetMultiSelect(bool Value)
{
    TreeOf(this)->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

// Counts widget rows only; a row still waiting cannot be selected.
int TListView::SelCount() const { return static_cast<int>(TreeOf(this)->selectedItems().size()); }

void TListView::SetColumnClick(bool Value) { TreeOf(this)->header()->setSectionsClickable(Value); }

TListView::~TListView()
{
    // Signals are blocked so clearing fires no OnChange during destruction. The widget's rows go
    // before the items they point to.
    TreeOf(this)->blockSignals(true);
    TreeOf(this)->clear();
    FItems.clear();
}

void TListView::AddColumn(const AnsiString& Caption, int Width)
{
    QTreeWidget* t = TreeOf(this);
    // The new column goes at the end, with its header caption.
    const int n = t->columnCount();
    t->setColumnCount(n + 1);
    QTreeWidgetItem* h = t->headerItem();
    h->setText(n, ToQ(Caption));
    SetColumnWidth(n, Width);
}

int TListView::ColumnCount() const { return TreeOf(this)->columnCount(); }

void TListView::SetColumnCaption(int Column, const AnsiString& Caption)
{
    if (Column >= 0 && Column < ColumnCount()) TreeOf(this)->headerItem()->setText(Column, ToQ(Caption));
}

void TListView::SetColumnAlignment(int Column, TAlignment Value)
{
    const Qt::Alignment a = Value == taRightJustify ? Qt::AlignRight : Value == taCenter ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft;
    // The rows read their alignment from the header.
    TreeOf(this)->headerItem()->setTextAlignment(Column, a | Qt::AlignVCenter);
    TreeOf(this)->viewport()->update();
}

int TListView::ColumnWidth(int Column) const { return TreeOf(this)->columnWidth(Column); }

void TListView::SetColumnWidth(int Column, int Width)
{
    // A width of 0 or less hides the column.
    if (Width <= 0) TreeOf(this)->setColumnHidden(Column, true);
    else TreeOf(this)->setColumnWidth(Column, Width);
}

TListItem* TListView::AddItem() { return InsertItem(ItemCount()); }

TListItem* TListView::InsertItem(int Index)
{
    // Clamped: with 3 items, InsertItem(7) appends at index 3.
    Index = std::clamp(Index, 0, ItemCount());
    TListViewImpl* impl = ListImplOf(this);
    // Held updates: a row behind the widget's rows waits for EndUpdate.
    const bool wait = TItemViewAccess::Updating(this) && Index >= impl->QtRows;
    if (!wait) FlushRows(this);
    FItems.insert(FItems.begin() + Index, std::unique_ptr<TListItem>(new TListItem(this)));
    // Later items keep their old hints; Index() corrects them when it finds them stale.
    FItems[static_cast<size_t>(Index)]->FIndexHint = Index;
    if (!wait) {
        ++impl->QtRows;
        TreeOf(this)->insertTopLevelItem(Index, new TListRow(this, FItems[static_cast<size_t>(Index)].get()));
    }
    return FItems[static_cast<size_t>(Index)].get();
}

TListItem* TListView::GetItemAt(int X, int Y) const
{
    FlushRows(this);
    QTreeWidgetItem* row = TreeOf(this)->itemAt(X, Y);
    // A top-level row's index is its item's index.
    const int i = row ? TreeOf(this)->indexOfTopLevelItem(row) : -1;
    return i >= 0 && i < ItemCount() ? Items(i) : nullptr;
}

void TListView::AlphaSort()
{
    // The selected item is remembered and selected again after the sort.
    TListItem* selected = Selected();
    std::vector<std::unique_ptr<TListItem>> items;
    items.swap(FItems);
    // A stable sort by AnsiString's operator<, which compares bytes; items with equal captions
    // keep their old order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& A, const auto& B) { return A->Caption() < B->Caption(); });
    FItems.swap(items);
    QTreeWidget* t = TreeOf(this);
    for (int i = 0; i < ItemCount(); ++i) {
        FItems[static_cast<size_t>(i)]->FIndexHint = i;
        // Widget rows are pointed at the sorted items instead of being rebuilt. Rows still waiting
        // pick up their items when they are handed over.
        if (i < ListImplOf(this)->QtRows) static_cast<TListRow*>(t->topLevelItem(i))->Item = Items(i);
    }
    t->viewport()->update();
    SetSelected(selected);
}

void TListView::SetSmallImages(TImageList* Value)
{
    FSmallImages = Value;
    TreeOf(this)->viewport()->update();  // the rows read their pictures as they are drawn
}

void TListView::SetStateImages(TImageList* Value)
{
    FStateImages = Value;
    // Every row keeps room for a state picture beside its own, so the captions line up.
    const int width = (Value ? Value->Width() + 2 : 0) + (FSmallImages ? FSmallImages->Width() : 16);
    TreeOf(this)->setIconSize(QSize(width, 16));
    TreeOf(this)->viewport()->update();
}

void TListView::Edited(TListItem* Item, AnsiString S)
{
    if (OnEdited) OnEdited(this, Item, S);
    // The caption is set only after OnEdited has run.
    Item->SetCaption(S);
}

void TListView::SetViewStyle(TViewStyle Value)
{
    FViewStyle = Value;
    TreeOf(this)->setHeaderHidden(Value == vsList);
    // The list style needs one column to show its captions.
    if (Value == vsList && ColumnCount() == 0) AddColumn(AnsiString(), 200);
}

void TListView::UpdateRow(int Index)
{
    // A row still waiting for the widget is filled when it is handed over.
    if (Index >= ListImplOf(this)->QtRows) return;
    // emitDataChanged makes the widget read the row's data again.
    if (QTreeWidgetItem* row = TreeOf(this)->topLevelItem(Index)) static_cast<TListRow*>(row)->Changed();
}

void TListView::DeleteItem(int Index)
{
    if (Index < 0 || Index >= ItemCount()) return;
    TListViewImpl* impl = ListImplOf(this);
    // Only items below QtRows have a widget row, and removing one lowers the count.
    if (Index < impl->QtRows) {
        --impl->QtRows;
        // The widget row is taken out and deleted before its item is erased.
        delete TreeOf(this)->takeTopLevelItem(Index);
    }
    FItems.erase(FItems.begin() + Index);
}

void TListView::ClearItems()
{
    // QtRows is reset first and the widget cleared before the items go, so no row points at a
    // freed item.
    ListImplOf(this)->QtRows = 0;
    TreeOf(this)->clear();
    FItems.clear();
}

TListItem* TListView::Selected() const
{
    QTreeWidget* t = TreeOf(this);
    QTreeWidgetItem* cur = t->currentItem();
    // A current row that is not selected counts as no selection.
    if (!cur || !cur->isSelected()) return nullptr;
    const int i = t->indexOfTopLevelItem(cur);
    return i >= 0 && i < ItemCount() ? Items(i) : nullptr;
}

void TListView::SetSelected(TListItem* Item)
{
    FlushRows(this);
    // A null item, or one not found, clears both the selection and the current row.
    const int i = Item ? Item->Index() : -1;
    QTreeWidget* t = TreeOf(this);
    if (i < 0) {
        t->clearSelection();
        t->setCurrentItem(nullptr);
        return;
    }
    t->setCurrentItem(t->topLevelItem(i));
    // The row is also selected explicitly, as setCurrentItem alone may not select it.
    t->topLevelItem(i)->setSelected(true);
}

// Tab control --------------------------------------------------------------------------------------

namespace {

class TTabControlImpl : public TControlImpl {
public:
    TTabControlImpl() : TControlImpl(new QTabBar) {}
    QTabBar* Tabs() const { return static_cast<QTabBar*>(Widget); }
};

QTabBar* TabsOf(const TTabControl* C) { return static_cast<TTabControlImpl*>(TControlAccess::Impl(C))->Tabs(); }

}  // namespace

TTabControl::TTabControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TTabControlImpl>())
{
    QTabBar* tabs = TabsOf(this);
    tabs->setDrawBase(true);
    tabs->setExpanding(false);
    // OnChange fires only for changes made on the tab bar; AddTab and SetTabIndex block its
    // signals.
    QObject::connect(tabs, &QTabBar::currentChanged, [this](int) {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
    SetBounds(0, 0, 200, 24);
}

TTabControl::~TTabControl() = default;

void TTabControl::AddTab(const AnsiString& Caption)
{
    const QSignalBlocker block(TabsOf(this));
    TabsOf(this)->addTab(ToQ(Caption));
}

int TTabControl::TabCount() const { return TabsOf(this)->count(); }

AnsiString TTabControl::Tabs(int Index) const { return FromQ(TabsOf(this)->tabText(Index)); }

int TTabControl::TabIndex() const { return TabsOf(this)->currentIndex(); }

void TTabControl::SetTabIndex(int Value)
{
    const QSignalBlocker block(TabsOf(this));
    TabsOf(this)->setCurrentIndex(Value);
}

// The page keys of a window: page controls and tab controls alike ------------------------------------

namespace {

// The row of tabs of a page control or a tab control, null for any other control; Usable tells
// whether a tab may be chosen (it shows and its page is enabled).
QTabBar* PageTabs(const TWinControl* Paged, std::function<bool(int)>& Usable)
{
    if (const auto* pages = dynamic_cast<const TPageControl*>(Paged)) {
        // A page control's tab is usable when it is shown and its page is enabled; a tab control
        // uses Qt's own per-tab flags.
        Usable = [pages](int I) { return pages->Pages(I)->TabVisible() && pages->Pages(I)->Enabled(); };
        return PagesImpl(pages)->Tabs;
    }
    if (const auto* control = dynamic_cast<const TTabControl*>(Paged)) {
        QTabBar* tabs = TabsOf(control);
        Usable = [tabs](int I) { return tabs->isTabVisible(I) && tabs->isTabEnabled(I); };
        return tabs;
    }
    return nullptr;
}

}  // namespace

bool ShowsPageTabs(const TWinControl* Paged)
{
    std::function<bool(int)> usable;
    const QTabBar* tabs = PageTabs(Paged, usable);
    if (!tabs) return false;
    // True once any tab is usable.
    for (int i = 0; i < tabs->count(); ++i)
        if (usable(i)) return true;
    return false;
}

void SelectNextPage(TWinControl* Paged, bool GoForward)
{
    std::function<bool(int)> usable;
    QTabBar* tabs = PageTabs(Paged, usable);
    if (!tabs) return;
    const int n = tabs->count(), active = tabs->currentIndex();
    // Without an active page, every page is a candidate, from the first (or last) on.
    const int from = active >= 0 ? active : GoForward ? -1 : n;
    for (int k = 1; k < n + (active < 0 ? 1 : 0); ++k) {
        // Adding n before the second modulo keeps negative sums in 0..n-1, e.g. -1 becomes 3 for
        // n=4.
        const int i = ((from + (GoForward ? k : -k)) % n + n) % n;
        if (!usable(i)) continue;
        tabs->setCurrentIndex(i);  // its signal shows the page and fires OnChange, as a click does
        return;
    }
}

// Tree view ----------------------------------------------------------------------------------------

namespace {

QTreeWidgetItem* RowOf(const TTreeNode* Node)
{
    // The node keeps its widget row as a void pointer.
    return Node ? static_cast<QTreeWidgetItem*>(TItemViewAccess::Row(Node)) : nullptr;
}

TTreeNode* NodeOf(QTreeWidgetItem* Item)
{
    // InsertAt stores the node pointer in column 0's UserRole data; a row without it gives null.
    return Item ? static_cast<TTreeNode*>(Item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Hands an edit in place to the tree view, and lets its custom-draw handler set a node's text
// colour, style and font before Qt draws it, or draw the row itself.
class TTreeCellDelegate : public QStyledItemDelegate {
public:
    TTreeCellDelegate(TTreeView* View, QObject* Parent) : QStyledItemDelegate(Parent), FView(View) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Without a handler, Qt paints the row unchanged.
        TTreeNode* node = FView->OnCustomDrawItem ? NodeOf(TreeOf(FView)->itemFromIndex(Index)) : nullptr;
        if (!node) return QStyledItemDelegate::paint(Painter, Option, Index);
        QStyleOptionViewItem item(Option);
        // Calls the base initStyleOption, not this class's override, so the handler is not asked a
        // second time here.
        QStyledItemDelegate::initStyleOption(&item, Index);
        const QWidget* widget = Option.widget;
        QStyle* qstyle = widget ? widget->style() : QApplication::style();
        TTreeCellStyle style;
        style.Canvas = FCanvas.get();
        // The text area comes from the style. The row area spans the whole viewport width at the
        // row's height.
        style.TextRect = FromQRect(qstyle->subElementRect(QStyle::SE_ItemViewItemText, &item, widget));
        style.RowRect = FromQRect(QRect(0, Option.rect.top(), TreeOf(FView)->viewport()->width(), Option.rect.height()));
        if (Option.state & QStyle::State_Selected) style.State |= cdsSelected;
        if (Option.state & QStyle::State_MouseOver) style.State |= cdsHot;
        // The shared canvas is reset for every row: the view's font, a solid window brush and a
        // text pen.
        FCanvas->Font()->Assign(FView->Font());
        FCanvas->Brush()->SetColor(clWindow);
        FCanvas->Brush()->SetStyle(bsSolid);
        FCanvas->Pen()->SetColor(clWindowText);
        // Saving and restoring the painter undoes any pen, clip or transform the handler set
        // before Qt draws.
        Painter->save();
        ImplOf(FCanvas.get())->Device = Painter;
        GuardEvent(FView, [&]() { FView->OnCustomDrawItem(FView, node, style); });
        ImplOf(FCanvas.get())->Device = nullptr;
        Painter->restore();
        if (!style.DefaultDraw) return;
        // The default drawing takes this style rather than asking the handler again.
        FPainted = &style;
        QStyledItemDelegate::paint(Painter, Option, Index);
        FPainted = nullptr;
        if (style.RightText.empty()) return;
        QRect r = Option.rect;
        // The right text ends at the viewport's right edge less RightMargin. A selected row uses
        // the highlighted text colour; the custom colour applies only to unselected rows.
        r.setRight(TreeOf(FView)->viewport()->width() - 1 - style.RightMargin);
        const bool selected = Option.state & QStyle::State_Selected;
        QColor ink = Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (!selected && style.TextColor != clNone) ink = ToQColor(style.TextColor);
        Painter->save();
        Painter->setFont(Option.font);
        Painter->setPen(ink);
        Painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, ToQ(style.RightText));
        Painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        TTreeNode* node = NodeOf(TreeOf(FView)->itemFromIndex(Index));
        if (!node || !FView->OnCustomDrawItem) return;
        TTreeCellStyle asked;
        const TTreeCellStyle* style = FPainted;
        // Outside paint, for example for size hints, the handler is asked again with a fresh
        // style.
        if (!style) {
            GuardEvent(FView, [&]() { FView->OnCustomDrawItem(FView, node, asked); });
            style = &asked;
        }
        if (style->TextColor != clNone) {
            Option->palette.setColor(QPalette::Text, ToQColor(style->TextColor));
            // The custom colour is used for both the normal and the highlighted text.
            Option->palette.setColor(QPalette::HighlightedText, ToQColor(style->TextColor));
        }
        if (!style->FontName.empty()) Option->font.setFamily(ToQ(SubstituteFontName(style->FontName)));
        // Bold, italic and underline are always set from the style, so a style with no flags gives
        // a plain font.
        Option->font.setBold(style->FontStyle & fsBold);
        Option->font.setItalic(style->FontStyle & fsItalic);
        Option->font.setUnderline(style->FontStyle & fsUnderline);
    }

public:
    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(Editor);
        TTreeNode* node = NodeOf(TreeOf(FView)->itemFromIndex(Index));
        if (!edit || !node) return;
        const AnsiString text = FromQ(edit->text());
        TTreeView* view = FView;
        QPointer<QTreeWidget> tree = TreeOf(view);
        // The call runs only while the tree exists, and the loop then looks for the node among the
        // tree's rows.
        AfterEdit(tree, [view, tree, node, text]() {
            // The node may have gone meanwhile: only a node still in the tree is edited.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (NodeOf(*it) == node) {
                    GuardEvent(view, [&]() { view->Edited(node, text); });
                    return;
                }
        });
    }

private:
    TTreeView* FView;
    // One canvas is reused for every row drawn.
    std::unique_ptr<TCanvas> FCanvas = std::make_unique<TCanvas>();
    // Mutable because paint and initStyleOption are const.
    mutable const TTreeCellStyle* FPainted = nullptr;
};

}  // namespace

TTreeNode::TTreeNode(TTreeView* Owner, TTreeNode* Parent) : FOwner(Owner), FParent(Parent) {}

TTreeNode::~TTreeNode() = default;

void TTreeNode::SetText(const AnsiString& Value)
{
    FText = Value;
    // InsertAt sets FItem before it calls SetText, so a node always has its row here.
    static_cast<QTreeWidgetItem*>(FItem)->setText(0, ToQ(Value));
}

void TTreeNode::SetImageIndex(int Value)
{
    FImageIndex = Value;
    FOwner->UpdateIcon(this);
}

void TTreeNode::SetSelectedIndex(int Value)
{
    FSelectedIndex = Value;
    FOwner->UpdateIcon(this);
}

int TTreeNode::Level() const
{
    int n = 0;
    // Roots are at level 0.
    for (const TTreeNode* p = FParent; p; p = p->FParent) ++n;
    return n;
}

int TTreeNode::Index() const
{
    const auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool TTreeNode::Expanded() const { return static_cast<QTreeWidgetItem*>(FItem)->isExpanded(); }

void TTreeNode::SetExpanded(bool Value) { static_cast<QTreeWidgetItem*>(FItem)->setExpanded(Value); }

// itemAbove and itemBelow follow the rows as shown, skipping collapsed children; null at either
// end.
TTreeNode* TTreeNode::GetPrevVisible() const { return NodeOf(TreeOf(FOwner)->itemAbove(RowOf(this))); }

TTreeNode* TTreeNode::GetNextVisible() const { return NodeOf(TreeOf(FOwner)->itemBelow(RowOf(this))); }

TRect TTreeNode::DisplayRect() const
{
    const QRect r = TreeOf(FOwner)->visualItemRect(RowOf(this));
    // Right and bottom are left+width and top+height, one past the last pixel.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool TTreeNode::IsOrHasDescendant(const TTreeNode* Node) const
{
    // Walks up from Node, so a node counts as its own descendant.
    for (const TTreeNode* p = Node; p; p = p->FParent)
        if (p == this) return true;
    return false;
}

void TTreeNode::EditText()
{
    QTreeWidget* t = TreeOf(FOwner);
    // No second editor opens while one is open.
    if (static_cast<TQtTree*>(t)->Editing()) return;
    t->setCurrentItem(RowOf(this));
    t->editItem(RowOf(this), 0);
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomItemView(AOwner, std::make_unique<TTreeWidgetImpl>())
{
    QTreeWidget* t = TreeOf(this);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setItemDelegate(new TTreeCellDelegate(this, t));
    // OnChange gets the new node. Then every node with a separate selected picture has its icon
    // refreshed, so the old node shows its normal picture and the new one its selected picture.
    QObject::connect(t, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* Current) {
        GuardEvent(this, [&]() {
            if (OnChange) OnChange(this, NodeOf(Current));
        });
        for (QTreeWidgetItemIterator it(TreeOf(this)); *it; ++it)
            if (TTreeNode* n = NodeOf(*it); n && n->SelectedIndex() != n->ImageIndex()) UpdateIcon(n);
    });
}

TTreeView::~TTreeView()
{
    // The owner may be half gone: no selection change is reported any more.
    TreeOf(this)->blockSignals(true);
    ClearNodes();
}

TTreeNode* TTreeView::InsertAt(TTreeNode* Parent, int Index, const AnsiString& Text)
{
    auto& list = Parent ? Parent->FChildren : FRoots;
    // Clamped into the sibling list; an index past the end appends.
    Index = std::clamp(Index, 0, static_cast<int>(list.size()));
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, Parent));
    auto* item = new QTreeWidgetItem();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The widget row goes in at the same index as the node, so widget order always matches node
    // order.
    if (Parent) static_cast<QTreeWidgetItem*>(Parent->FItem)->insertChild(Index, item);
    else TreeOf(this)->insertTopLevelItem(Index, item);
    node->FItem = item;
    TTreeNode* n = node.get();
    // The back pointer NodeOf reads.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(n)));
    list.insert(list.begin() + Index, std::move(node));
    // Set last, once the row and the links exist.
    n->SetText(Text);
    return n;
}

TTreeNode* TTreeView::AddChild(TTreeNode* Parent, const AnsiString& Text)
{
    return InsertAt(Parent, Parent ? Parent->Count() : RootCount(), Text);
}

TTreeNode* TTreeView::AddChildFirst(TTreeNode* Parent, const AnsiString& Text) { return InsertAt(Parent, 0, Text); }

TTreeNode* TTreeView::Insert(TTreeNode* Sibling, const AnsiString& Text)
{
    // The new node goes before Sibling; a null Sibling appends a root.
    return Sibling ? InsertAt(Sibling->Parent(), Sibling->Index(), Text) : AddChild(nullptr, Text);
}

void TTreeView::NotifyDeletion(TTreeNode* Node)
{
    // Children are reported before their parent, deepest first; the drop target is cleared if it
    // is among them.
    for (auto& child : Node->FChildren) NotifyDeletion(child.get());
    if (Node == FDropTarget) FDropTarget = nullptr;
    if (OnDeletion) OnDeletion(this, Node);
}

void TTreeView::DeleteNode(TTreeNode* Node)
{
    if (!Node) return;
    auto& list = Node->FParent ? Node->FParent->FChildren : FRoots;
    auto it = std::find_if(list.begin(), list.end(), [Node](const auto& p) { return p.get() == Node; });
    if (it == list.end()) return;
    NotifyDeletion(Node);
    // The node objects live until this function returns. The widget row, and with it the rows
    // below, is deleted first; then gone frees the node and its child nodes.
    std::unique_ptr<TTreeNode> gone = std::move(*it);
    list.erase(it);
    delete static_cast<QTreeWidgetItem*>(Node->FItem);  // with the rows below it
}

void TTreeView::ClearNodes()
{
    // Every node is reported before the widget is cleared and the nodes are freed.
    for (auto& root : FRoots) NotifyDeletion(root.get());
    FDropTarget = nullptr;
    TreeOf(this)->clear();
    FRoots.clear();
}

void TTreeView::FullExpand() { TreeOf(this)->expandAll(); }

void TCustomItemView::Invalidate()
{
    TWinControl::Invalidate();
    // The rows are drawn on the view's viewport, which the frame's repaint leaves alone.
    TreeOf(this)->viewport()->update();
}

void TCustomItemView::BeginUpdate()
{
    // Only the first BeginUpdate turns widget updates off; nested calls only count.
    if (FUpdateCount++ == 0) TreeOf(this)->setUpdatesEnabled(false);
}

void TCustomItemView::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0) {
        // A list view hands its waiting rows over before updates resume.
        if (auto* list = dynamic_cast<TListView*>(this)) FlushRows(list);
        TreeOf(this)->setUpdatesEnabled(true);
    }
}

TTreeNode* TTreeView::GetNodeAt(int X, int Y) const { return NodeOf(TreeOf(this)->itemAt(X, Y)); }

// The node at the viewport's top-left corner, the first row shown.
TTreeNode* TTreeView::TopItem() const { return NodeOf(TreeOf(this)->itemAt(0, 0)); }

void TTreeView::SetTopItem(TTreeNode* Node)
{
    // A null node is ignored.
    if (Node) TreeOf(this)->scrollToItem(RowOf(Node), QAbstractItemView::PositionAtTop);
}

void TTreeView::SetDropTarget(TTreeNode* Node)
{
    if (FDropTarget == Node) return;
    if (FDropTarget) RowOf(FDropTarget)->setBackground(0, QBrush());
    FDropTarget = Node;
    // The old target's background is reset. The new one gets the highlight colour, 60% lighter
    // (factor 160).
    if (Node) RowOf(Node)->setBackground(0, TreeOf(this)->palette().brush(QPalette::Highlight).color().lighter(160));
}

void TTreeView::SetShowRoot(bool Value) { TreeOf(this)->setRootIsDecorated(Value); }

void TTreeView::SetShowButtons(bool Value)
{
    QTreeWidget* t = TreeOf(this);
    // With items not expandable, the user cannot expand or collapse nodes.
    t->setItemsExpandable(Value);
    // Not a style sheet: one gives the tree and its viewport a style-sheet style, slower to set
    // up, polish and draw.
    static_cast<TQtTree*>(t)->SetBranches(Value);
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomItemView::Notification(AComponent, Operation);
    // Drops the image list when it is freed, so icons are never read from a freed list.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TTreeView::SetImages(TImageList* Value)
{
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    // Every node's icon is read again from the new list.
    for (QTreeWidgetItemIterator it(TreeOf(this)); *it; ++it)
        if (TTreeNode* n = NodeOf(*it)) UpdateIcon(n);
}

void TTreeView::UpdateIcon(TTreeNode* Node)
{
    const bool selected = TreeOf(this)->currentItem() == RowOf(Node);
    // The current node shows SelectedIndex when it is 0 or more, and otherwise ImageIndex. With
    // ImageIndex 2 and SelectedIndex -1, it shows 2 even while current.
    const int index = selected && Node->SelectedIndex() >= 0 ? Node->SelectedIndex() : Node->ImageIndex();
    RowOf(Node)->setIcon(0, ImageListIcon(FImages, index));
}

void TTreeView::Edited(TTreeNode* Node, AnsiString S)
{
    if (OnEdited) OnEdited(this, Node, S);
    // The text is set only after OnEdited has run.
    Node->SetText(S);
}

TTreeNode* TTreeView::Selected() const { return NodeOf(TreeOf(this)->currentItem()); }

void TTreeView::SetSelected(TTreeNode* Node)
{
    // A null node clears the current row.
    TreeOf(this)->setCurrentItem(Node ? RowOf(Node) : nullptr);
}
