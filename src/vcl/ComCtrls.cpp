// Common controls: the status bar drawn on its canvas, tool bars over Qt tool bars, the cool bar's band rows, pages over a Qt tab bar, list and tree views over Qt tree widgets.
#include "vcl/ComCtrls.h"

#include <QHeaderView>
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

#include <algorithm>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/ImgList.h"
#include "vcl/Impl_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "win/qtstr.h"

// Status bar ---------------------------------------------------------------------------------------

void TStatusPanel::SetText(const AnsiString& Value)
{
    if (FText == Value) return;
    FText = Value;
    FOwner->Invalidate();
}

void TStatusPanel::SetWidth(int Value)
{
    FWidth = Value;
    FOwner->Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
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
    FPanels.push_back(std::make_unique<TStatusPanel>(this));
    Invalidate();
    return FPanels.back().get();
}

TRect TStatusBar::PanelRect(int Index) const
{
    int left = 0;
    for (int i = 0; i < Index; ++i) left += Panels(i)->Width();
    const int right = Index == PanelCount() - 1 ? std::max(left, ClientWidth()) : left + Panels(Index)->Width();
    return Rect(left, 0, right, ClientHeight());
}

void TStatusBar::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    for (int i = 0; i < PanelCount(); ++i) {
        TStatusPanel* p = Panels(i);
        TRect r = PanelRect(i);
        r.Right -= 2;
        if (p->Bevel() != pbNone) {
            c->Pen()->SetColor(p->Bevel() == pbLowered ? clBtnShadow : clBtnHighlight);
            c->Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top + 1}, {r.Right - 1, r.Top + 1}});
            c->Pen()->SetColor(p->Bevel() == pbLowered ? clBtnHighlight : clBtnShadow);
            c->Polyline({{r.Right - 1, r.Top + 1}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
        }
        TRect inner = r;
        inner.Left += 1;
        inner.Top += 2;
        inner.Right -= 1;
        inner.Bottom -= 1;
        c->SetFont(Font());
        c->Brush()->SetColor(Color());
        if (p->Style() == psOwnerDraw) {
            if (OnDrawPanel) OnDrawPanel(this, p, inner);
            continue;
        }
        const int w = c->TextWidth(p->Text());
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
    TToolButton* Owner = nullptr;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void Forward(QMouseEvent* Event, bool Down);
};

class TToolButtonImpl : public TControlImpl {
public:
    TToolButtonImpl() : TControlImpl(new TBarButton) {}
    QToolButton* Button() const { return static_cast<QToolButton*>(Widget); }
    QAction* BarAction = nullptr;  // the tool bar's action for the button, while on a bar
};

TToolButtonImpl* ButtonImpl(const TToolButton* B) { return static_cast<TToolButtonImpl*>(ImplOf(B)); }

class TToolBarImpl : public TControlImpl {
public:
    TToolBarImpl() : TControlImpl(new QToolBar) {}
    QToolBar* Bar() const { return static_cast<QToolBar*>(Widget); }
};

}  // namespace

namespace {

TToolBar* BarOf(TToolButton* Button) { return Button ? dynamic_cast<TToolBar*>(Button->Parent()) : nullptr; }

}  // namespace

QSize TBarButton::sizeHint() const
{
    TToolBar* bar = BarOf(Owner);
    if (!bar || !bar->OnCustomDrawButton || !Owner->AutoSize()) return QToolButton::sizeHint();
    // The owner draws an icon before the caption: room for both.
    return QSize(fontMetrics().horizontalAdvance(text()) + 32, 22);
}

void TBarButton::paintEvent(QPaintEvent* Event)
{
    TToolBar* bar = BarOf(Owner);
    if (!bar || !bar->OnCustomDrawButton) return QToolButton::paintEvent(Event);
    TCustomDrawState state = 0;
    if (isDown()) state |= cdsSelected;
    if (isChecked()) state |= cdsChecked;
    if (!isEnabled()) state |= cdsDisabled;
    if (underMouse()) state |= cdsHot;
    if (Owner->Marked()) state |= cdsMarked;
    bool defaultDraw = true;
    {
        QPainter painter(this);
        painter.translate(-x(), -y());
        TCanvasImpl* canvas = ImplOf(bar->Canvas());
        canvas->Device = &painter;
        TToolButton* owner = Owner;
        GuardEvent(bar, [&] { bar->OnCustomDrawButton(bar, owner, state, defaultDraw); });
        canvas->Device = nullptr;
    }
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
    GuardEvent(owner, [&] { owner->Perform(msg, keys, MAKELPARAM(p.x(), p.y())); });
}

void TBarButton::mousePressEvent(QMouseEvent* Event)
{
    QPointer<TBarButton> self(this);
    Forward(Event, true);
    // A handler may have removed the button (a tab closed from its menu).
    if (self) QToolButton::mousePressEvent(Event);
}

void TBarButton::mouseReleaseEvent(QMouseEvent* Event)
{
    QPointer<TBarButton> self(this);
    if (self) QToolButton::mouseReleaseEvent(Event);
    if (self) Forward(Event, false);
}

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner, std::make_unique<TToolButtonImpl>())
{
    // The button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~(csClickEvents | csCaptureMouse));
    QToolButton* b = ButtonImpl(this)->Button();
    static_cast<TBarButton*>(b)->Owner = this;
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, [this]() { GuardEvent(this, [this]() { Click(); }); });
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton()
{
    // The bar forgets the button's place, so that its order holds only buttons that exist. The
    // bar's action for the button goes later, once the button's widget (which it refers to
    // through a guarded pointer) has gone with the button.
    TToolButtonImpl* d = ButtonImpl(this);
    if (auto* bar = dynamic_cast<TToolBar*>(Parent()); bar && d->BarAction) {
        static_cast<TToolBarImpl*>(ImplOf(bar))->Bar()->removeAction(d->BarAction);
        d->BarAction->deleteLater();
        d->BarAction = nullptr;
    }
}

void TToolButton::SetParent(TWinControl* AParent) { PlaceOn(AParent, -1); }

void TToolButton::PlaceOn(TWinControl* AParent, int Index)
{
    if (AParent == Parent()) return;
    TToolButtonImpl* d = ButtonImpl(this);
    if (auto* old = dynamic_cast<TToolBar*>(Parent()); old && d->BarAction) {
        static_cast<TToolBarImpl*>(ImplOf(old))->Bar()->removeAction(d->BarAction);
        d->BarAction = nullptr;
    }
    TControl::SetParent(AParent);
    if (auto* bar = dynamic_cast<TToolBar*>(AParent)) {
        QToolBar* q = static_cast<TToolBarImpl*>(ImplOf(bar))->Bar();
        TToolButton* before = Index >= 0 ? bar->Buttons(Index) : nullptr;
        QAction* at = before ? ButtonImpl(before)->BarAction : nullptr;
        d->BarAction = at ? q->insertWidget(at, d->Button()) : q->addWidget(d->Button());
        d->BarAction->setVisible(Visible());
    }
    UpdateButton();
}

void TToolButton::SetMarked(bool Value)
{
    if (FMarked == Value) return;
    FMarked = Value;
    ButtonImpl(this)->Button()->update();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    FStyle = Value;
    UpdateButton();
}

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
    b->setEnabled(!separator && Enabled());
    b->setText(separator ? QString() : ToQ(Caption()));
    if (FStyle == tbsCheck) b->setCheckable(true);
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    TImageList* images = bar ? bar->Images() : nullptr;
    QIcon icon;
    if (images && FImageIndex >= 0 && FImageIndex < images->Count()) {
        TBitmap pic;
        images->GetBitmap(FImageIndex, &pic);
        icon = QIcon(QPixmap::fromImage(ImplOf(&pic)->Image));
    }
    b->setIcon(icon);
    b->setToolButtonStyle(icon.isNull()          ? Qt::ToolButtonTextOnly
                          : bar && bar->ShowCaptions() ? Qt::ToolButtonTextBesideIcon
                                                 : Qt::ToolButtonIconOnly);
    if (FStyle == tbsDropDown && FDropdownMenu) {
        b->setMenu(static_cast<QMenu*>(FDropdownMenu->Items()->Impl()->Root));
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TToolButton::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    ButtonImpl(this)->Button()->updateGeometry();
}

int TToolButton::Index() const
{
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

void TToolButton::Click()
{
    if (FStyle == tbsDropDown && FDropdownMenu && FDropdownMenu->OnPopup) FDropdownMenu->OnPopup(FDropdownMenu);
    TControl::Click();
}

void TToolButton::Dispatch(TMessage& Message)
{
    TControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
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
    b->setIconSize(QSize(16, 16));
    b->setMovable(false);
    SetBounds(0, 0, 150, 26);
}

int TToolBar::ButtonCount() const
{
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return n;
}

// The bar's own order of its actions is the order of the buttons, wherever they were inserted.
TToolButton* TToolBar::Buttons(int Index) const
{
    if (Index < 0) return nullptr;
    const QList<QAction*> actions = static_cast<TToolBarImpl*>(Impl())->Bar()->actions();
    if (Index >= actions.size()) return nullptr;
    QAction* a = actions[Index];
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && ButtonImpl(b)->BarAction == a) return b;
    return nullptr;
}

void TToolBar::InsertButton(TToolButton* Button, int Index) { Button->PlaceOn(this, Index); }

void TToolBar::SetImages(TImageList* Value)
{
    FImages = Value;
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->UpdateButton();
}

void TToolBar::SetShowCaptions(bool Value)
{
    FShowCaptions = Value;
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->UpdateButton();
}

// Cool bar ------------------------------------------------------------------------------------------

int TCoolBand::Index() const
{
    for (int i = 0; i < FOwner->BandCount(); ++i)
        if (FOwner->Bands(i) == this) return i;
    return -1;
}

void TCoolBand::SetIndex(int Value) { FOwner->MoveBand(Index(), Value); }

void TCoolBand::SetBreak(bool Value)
{
    FBreak = Value;
    FOwner->Realign();
}

void TCoolBand::SetWidth(int Value)
{
    FWidth = std::max(0, Value);
    FOwner->Realign();
}

bool TCoolBand::Visible() const { return FControl && FControl->Visible(); }

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 26);
}

TCoolBar::~TCoolBar() = default;

TCoolBand* TCoolBar::AddBand(TControl* Control)
{
    FBands.push_back(std::make_unique<TCoolBand>(this, BandCount(), Control));
    // A custom alignment makes the bar lay the control out again whenever it shows or hides.
    if (Control) Control->SetAlign(alCustom);
    Realign();
    return FBands.back().get();
}

void TCoolBar::MoveBand(int From, int To)
{
    if (From < 0 || From >= BandCount()) return;
    To = std::clamp(To, 0, BandCount() - 1);
    if (From == To) return;
    auto band = std::move(FBands[static_cast<size_t>(From)]);
    FBands.erase(FBands.begin() + From);
    FBands.insert(FBands.begin() + To, std::move(band));
    Realign();
}

void TCoolBar::AlignControls()
{
    if (FAligning) return;
    FAligning = true;
    const int width = ClientWidth();
    int y = 0, x = 0, rowHeight = 0;
    bool first = true;
    for (int i = 0; i < BandCount(); ++i) {
        TCoolBand* b = Bands(i);
        if (!b->Visible()) continue;
        if (!first && b->Break()) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        first = false;
        bool lastInRow = true;
        for (int j = i + 1; j < BandCount(); ++j) {
            if (!Bands(j)->Visible()) continue;
            lastInRow = Bands(j)->Break();
            break;
        }
        const int w = lastInRow ? std::max(0, width - x) : b->Width();
        TControl* c = b->Control();
        c->SetBounds(x, y, w, c->Height());
        x += w;
        rowHeight = std::max(rowHeight, c->Height());
    }
    y += rowHeight;
    FAligning = false;
    // The window's other controls make room, as for any aligned control that changes size.
    if (Height() != y) SetHeight(y);
}

// Page control -------------------------------------------------------------------------------------

namespace {

class TPageControlImpl : public TControlImpl {
public:
    TPageControlImpl() : TControlImpl(new QWidget), Tabs(new QTabBar(Widget)) {}
    QTabBar* Tabs;
};

TPageControlImpl* PagesImpl(const TPageControl* P) { return static_cast<TPageControlImpl*>(ImplOf(P)); }

}  // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { SetColor(clBtnFace); }

TTabSheet::~TTabSheet()
{
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (FPageControl == Value) return;
    if (FPageControl) FPageControl->RemovePage(this);
    FPageControl = Value;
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
    if (Message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTab(this);
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TPageControlImpl>())
{
    QTabBar* tabs = PagesImpl(this)->Tabs;
    tabs->setDrawBase(true);
    QObject::connect(tabs, &QTabBar::currentChanged, [this](int Index) {
        if (Index == FActive) return;
        FActive = Index;
        AlignControls();
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}


void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    QTabBar* tabs = PagesImpl(this)->Tabs;
    const QSignalBlocker block(tabs);
    tabs->addTab(ToQ(Page->Caption()));
    if (FActive < 0) {
        FActive = 0;
        tabs->setCurrentIndex(0);
    }
    AlignControls();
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
    FActive = tabs->currentIndex();
    AlignControls();
}

void TPageControl::UpdateTab(TTabSheet* Page)
{
    const int i = Page->PageIndex();
    if (i >= 0) PagesImpl(this)->Tabs->setTabText(i, ToQ(Page->Caption()));
}

void TPageControl::SetActivePageIndex(int Value)
{
    FActive = Value >= 0 && Value < PageCount() ? Value : -1;
    QTabBar* tabs = PagesImpl(this)->Tabs;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(FActive);
    AlignControls();
}

void TTabSheet::SetTabVisible(bool Value)
{
    FTabVisible = Value;
    if (FPageControl) FPageControl->AlignControls();
}

void TPageControl::AlignControls()
{
    QTabBar* tabs = PagesImpl(this)->Tabs;
    const bool anyTab = std::any_of(FPages.begin(), FPages.end(), [](TTabSheet* P) { return P->TabVisible(); });
    tabs->setVisible(anyTab || FPages.empty());
    const int tabHeight = anyTab || FPages.empty() ? tabs->sizeHint().height() : 0;
    tabs->setGeometry(0, 0, Width(), tabHeight);
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet* p = Pages(i);
        if (i == FActive) {
            p->SetBounds(0, tabHeight, Width(), std::max(0, Height() - tabHeight));
            p->Show();
        } else {
            p->Hide();
        }
    }
}

// List view ----------------------------------------------------------------------------------------

namespace {

class TTreeWidgetImpl : public TControlImpl {
public:
    TTreeWidgetImpl() : TControlImpl(new QTreeWidget) {}
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(Widget); }
};

QTreeWidget* TreeOf(const TWinControl* C) { return static_cast<TTreeWidgetImpl*>(ImplOf(C))->Tree(); }

}  // namespace

TListItem::TListItem(TListView* Owner) : FOwner(Owner), FSubItems(std::make_unique<TStringList>())
{
    FSubItems->OnChange = [this](TObject*) { Changed(); };
}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const AnsiString& Value)
{
    FCaption = Value;
    Changed();
}

int TListItem::Index() const
{
    for (int i = 0; i < FOwner->ItemCount(); ++i)
        if (FOwner->Items(i) == this) return i;
    return -1;
}

void TListItem::Changed()
{
    const int i = Index();
    if (i >= 0) FOwner->UpdateRow(i);
}

namespace {

// Lets the list view's custom-draw handlers set a cell's colours and font before Qt draws it.
class TListCellDelegate : public QStyledItemDelegate {
public:
    TListCellDelegate(TListView* View, QObject* Parent) : QStyledItemDelegate(Parent), FView(View) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (Index.parent().isValid() || Index.row() >= FView->ItemCount()) return;
        TListItem* item = FView->Items(Index.row());
        TListCellStyle style;
        GuardEvent(FView, [&]() {
            if (Index.column() == 0) {
                if (FView->OnCustomDrawItem) FView->OnCustomDrawItem(FView, item, style);
            } else if (FView->OnCustomDrawSubItem) {
                FView->OnCustomDrawSubItem(FView, item, Index.column(), style);
            }
        });
        if (style.Background != clNone) Option->backgroundBrush = QBrush(ToQColor(style.Background));
        if (style.TextColor != clNone) Option->palette.setColor(QPalette::Text, ToQColor(style.TextColor));
        if (!style.FontName.empty()) Option->font.setFamily(ToQ(SubstituteFontName(style.FontName)));
    }

private:
    TListView* FView;
};

}  // namespace

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TTreeWidgetImpl>())
{
    QTreeWidget* t = TreeOf(this);
    t->setItemDelegate(new TListCellDelegate(this, t));
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setHeaderHidden(false);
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
    const int i = Index();
    QTreeWidgetItem* row = i >= 0 ? TreeOf(FOwner)->topLevelItem(i) : nullptr;
    return row && row->isSelected();
}

void TListItem::SetSelected(bool Value)
{
    const int i = Index();
    if (QTreeWidgetItem* row = i >= 0 ? TreeOf(FOwner)->topLevelItem(i) : nullptr) row->setSelected(Value);
}

void TListView::SetMultiSelect(bool Value)
{
    TreeOf(this)->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

int TListView::SelCount() const { return static_cast<int>(TreeOf(this)->selectedItems().size()); }

void TListView::SetColumnClick(bool Value) { TreeOf(this)->header()->setSectionsClickable(Value); }

TListView::~TListView()
{
    TreeOf(this)->clear();
    FItems.clear();
}

void TListView::AddColumn(const AnsiString& Caption, int Width)
{
    QTreeWidget* t = TreeOf(this);
    const int n = t->columnCount();
    t->setColumnCount(n + 1);
    QTreeWidgetItem* h = t->headerItem();
    h->setText(n, ToQ(Caption));
    t->setColumnWidth(n, Width);
}

int TListView::ColumnCount() const { return TreeOf(this)->columnCount(); }

void TListView::SetColumnCaption(int Column, const AnsiString& Caption)
{
    if (Column >= 0 && Column < ColumnCount()) TreeOf(this)->headerItem()->setText(Column, ToQ(Caption));
}

TListItem* TListView::AddItem()
{
    FItems.push_back(std::unique_ptr<TListItem>(new TListItem(this)));
    TreeOf(this)->addTopLevelItem(new QTreeWidgetItem());
    return FItems.back().get();
}

void TListView::UpdateRow(int Index)
{
    QTreeWidgetItem* row = TreeOf(this)->topLevelItem(Index);
    if (!row) return;
    const TListItem* item = Items(Index);
    row->setText(0, ToQ(item->Caption()));
    for (int i = 0; i < item->SubItems()->Count(); ++i) row->setText(i + 1, ToQ(item->SubItems()->Strings(i)));
}

void TListView::DeleteItem(int Index)
{
    if (Index < 0 || Index >= ItemCount()) return;
    delete TreeOf(this)->takeTopLevelItem(Index);
    FItems.erase(FItems.begin() + Index);
}

void TListView::ClearItems()
{
    TreeOf(this)->clear();
    FItems.clear();
}

TListItem* TListView::Selected() const
{
    QTreeWidget* t = TreeOf(this);
    const int i = t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
    return i >= 0 && i < ItemCount() ? Items(i) : nullptr;
}

void TListView::SetSelected(TListItem* Item)
{
    const int i = Item ? Item->Index() : -1;
    TreeOf(this)->setCurrentItem(i >= 0 ? TreeOf(this)->topLevelItem(i) : nullptr);
}

// Tree view ----------------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeView* Owner, TTreeNode* Parent) : FOwner(Owner), FParent(Parent) {}

TTreeNode::~TTreeNode() = default;

void TTreeNode::SetText(const AnsiString& Value)
{
    FText = Value;
    static_cast<QTreeWidgetItem*>(FItem)->setText(0, ToQ(Value));
}

int TTreeNode::Level() const
{
    int n = 0;
    for (const TTreeNode* p = FParent; p; p = p->FParent) ++n;
    return n;
}

bool TTreeNode::Expanded() const { return static_cast<QTreeWidgetItem*>(FItem)->isExpanded(); }

void TTreeNode::SetExpanded(bool Value) { static_cast<QTreeWidgetItem*>(FItem)->setExpanded(Value); }

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TTreeWidgetImpl>())
{
    TreeOf(this)->setHeaderHidden(true);
    TreeOf(this)->setColumnCount(1);
}

TTreeView::~TTreeView()
{
    TreeOf(this)->clear();
    FRoots.clear();
}

TTreeNode* TTreeView::AddChild(TTreeNode* Parent, const AnsiString& Text)
{
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, Parent));
    QTreeWidgetItem* item = Parent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(Parent->FItem))
                                   : new QTreeWidgetItem(TreeOf(this));
    node->FItem = item;
    TTreeNode* n = node.get();
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(n)));
    (Parent ? Parent->FChildren : FRoots).push_back(std::move(node));
    n->SetText(Text);
    return n;
}

void TTreeView::DeleteNode(TTreeNode* Node)
{
    if (!Node) return;
    auto& list = Node->FParent ? Node->FParent->FChildren : FRoots;
    auto it = std::find_if(list.begin(), list.end(), [Node](const auto& p) { return p.get() == Node; });
    if (it == list.end()) return;
    delete static_cast<QTreeWidgetItem*>(Node->FItem);  // with the rows below it
    list.erase(it);
}

void TTreeView::ClearNodes()
{
    TreeOf(this)->clear();
    FRoots.clear();
}

TTreeNode* TTreeView::Selected() const
{
    QTreeWidgetItem* item = TreeOf(this)->currentItem();
    return item ? static_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void TTreeView::SetSelected(TTreeNode* Node)
{
    TreeOf(this)->setCurrentItem(Node ? static_cast<QTreeWidgetItem*>(Node->FItem) : nullptr);
}
