// Menu levels as they open: line reduction, and the levels with column breaks, whose items show in columns of their own.
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "win/qtstr.h"

namespace {

class TColumnPanel;

// One item of a level shown in columns. Qt's menu lays its items out in one column only, so
// these cells draw the items themselves: an owner-drawn item through its OnDrawItem, any other
// in the style's own menu-item look.
class TColumnCell : public QWidget {
public:
    // Cells are children of the panel and keep the item's action from when they were built; the
    // item must already have its Impl and action, since the action is read here.
    TColumnCell(TColumnPanel* Panel, TMenuItem* Item);
    // Every other member goes through this, so once the action is deleted the QPointer turns null
    // and the cell paints nothing, measures 1x1 and cannot be chosen.
    TMenuItem* Item() const { return FAction ? FItem : nullptr; }
    bool Selectable() const;
    bool HasSubMenu() const { return Item() && Item()->Count() > 0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void mousePressEvent(QMouseEvent* E) override { E->accept(); }
    void mouseReleaseEvent(QMouseEvent* E) override;

private:
    // Fills a style option as Qt's menu would for one item, taking palette, font and icon size
    // from the level's QMenu so the cells match the surrounding menu.
    QStyleOptionMenuItem Option(bool Selected) const;
    TColumnPanel* FPanel;
    TMenuItem* FItem;
    QPointer<QAction> FAction;  // goes with the item: a cell of an item that has gone is inert
};

// The cells of one level, column after column; an item with mbBreak or mbBarBreak starts a new
// column, mbBarBreak with a dividing line.
class TColumnPanel : public QWidget {
public:
    // Walks the level's shown items in order; a break opens a new column only when a column
    // already exists. For example, shown items A, B (mbBreak), C (mbBarBreak) give three columns
    // with a sunken line between the second and third.
    TColumnPanel(TMenuItem* Level, QMenu* Menu) : FLevel(Level), FMenu(Menu)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QVBoxLayout* column = nullptr;
        for (int i = 0; i < Level->Count(); ++i) {
            TMenuItem* item = Level->Items(i);
            if (!item->Shown()) continue;
            if (column && item->Break() != mbNone) {
                // The stretch pins the cells to the top, so a shorter column does not spread its
                // rows over the panel's height.
                column->addStretch(1);
                if (item->Break() == mbBarBreak) {
                    auto* bar = new QFrame(this);
                    bar->setFrameShape(QFrame::VLine);
                    bar->setFrameShadow(QFrame::Sunken);
                    row->addWidget(bar);
                }
                column = nullptr;
            }
            if (!column) {
                column = new QVBoxLayout();
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(0);
                row->addLayout(column);
                FColumns.emplace_back();
            }
            auto* cell = new TColumnCell(this, item);
            column->addWidget(cell);
            FColumns.back().push_back(cell);
        }
        if (column) column->addStretch(1);
    }
    // Hides an open sub-menu and takes the filter off it before the panel and its filter go.
    ~TColumnPanel() override { CloseSubMenu(); }

    TColumnCell* Current() const { return FCurrent; }

    void Hover(TColumnCell* Cell)
    {
        // Returning here skips a repeated hover; but a cell with a sub-menu that was closed again
        // gets it reopened when the pointer comes back over it.
        if (Cell == FCurrent && (FSub || !Cell || !Cell->HasSubMenu())) return;
        SetCurrent(Cell);
        if (Cell && Cell->HasSubMenu() && Cell->Selectable()) OpenSubMenu(Cell);
    }

    void Choose(TColumnCell* Cell)
    {
        if (!Cell || !Cell->Selectable()) return;
        // A cell with a sub-menu opens it rather than triggering its action.
        if (Cell->HasSubMenu()) {
            OpenSubMenu(Cell);
            return;
        }
        // The action's own choice closes every open menu before the item's OnClick runs.
        if (TMenuItem* item = Cell->Item()) item->Impl()->Action->trigger();
    }

    // Takes a screen point; returns null over a column line, the stretch below short columns, or
    // outside every cell.
    TColumnCell* CellAt(const QPoint& Global) const
    {
        for (const auto& column : FColumns)
            for (TColumnCell* c : column)
                if (c->isVisible() && c->rect().contains(c->mapFromGlobal(Global))) return c;
        return nullptr;
    }

    // Where a cell shows, in screen coordinates; false when the item has none here.
    bool CellRect(TMenuItem* Item, QRect& Rect) const
    {
        for (const auto& column : FColumns)
            for (TColumnCell* c : column)
                if (c->Item() == Item && c->isVisible()) {
                    Rect = QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
                    return true;
                }
        return false;
    }

protected:
    // The panel takes the keys as soon as the menu shows, so the arrows and letters below reach
    // it.
    void showEvent(QShowEvent*) override { setFocus(Qt::PopupFocusReason); }
    void leaveEvent(QEvent*) override
    {
        // While a sub-menu is open the pointer has left for it, so the highlight stays on the cell
        // that opened it.
        if (!FSub) SetCurrent(nullptr);
    }
    void keyPressEvent(QKeyEvent* E) override
    {
        // Locate leaves both at -1 when nothing is highlighted.
        int col = -1, row = -1;
        Locate(FCurrent, col, row);
        switch (E->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            if (FColumns.empty()) break;
            // With nothing highlighted the search starts in the first column: Down from row -1 so
            // step 1 lands on row 0, Up from row 0 so step 1 wraps to the last row.
            if (col < 0) col = 0, row = E->key() == Qt::Key_Down ? -1 : 0;
            const auto& cells = FColumns[static_cast<size_t>(col)];
            const int n = static_cast<int>(cells.size());
            // At most one lap of the column: for n = 4, row 0 and Up gives ((0 - 1) % 4 + 4) % 4 =
            // 3; if no cell is selectable the highlight stays.
            for (int step = 1; step <= n; ++step) {
                const int r = ((row + (E->key() == Qt::Key_Down ? step : -step)) % n + n) % n;
                if (cells[static_cast<size_t>(r)]->Selectable()) {
                    SetCurrent(cells[static_cast<size_t>(r)]);
                    break;
                }
            }
            break;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Right on a cell with a closed sub-menu opens it instead of moving to the next
            // column.
            if (FCurrent && FCurrent->HasSubMenu() && E->key() == Qt::Key_Right && !FSub) {
                OpenSubMenu(FCurrent);
                break;
            }
            if (FColumns.empty()) break;
            const int n = static_cast<int>(FColumns.size());
            // Columns wrap: with three columns, Left from column 0 gives ((0 - 1) % 3 + 3) % 3 =
            // 2; with nothing highlighted the first column is taken.
            const int next = col < 0 ? 0 : ((col + (E->key() == Qt::Key_Right ? 1 : -1)) % n + n) % n;
            const auto& cells = FColumns[static_cast<size_t>(next)];
            // The row is clamped into the new column, e.g. row 5 into a column of three starts at
            // row 2, then moves up to the nearest selectable cell; if none, nothing changes.
            for (int r = std::min(std::max(row, 0), static_cast<int>(cells.size()) - 1); r >= 0; --r)
                if (cells[static_cast<size_t>(r)]->Selectable()) {
                    SetCurrent(cells[static_cast<size_t>(r)]);
                    break;
                }
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: Choose(FCurrent); break;
        default:
            if (Letter(E)) break;
            // An ignored key goes on to the QMenu, which closes on Escape.
            E->ignore();  // Escape and the rest: the menu's own handling
            return;
        }
        E->accept();
    }

private:
    friend class TColumnCell;

    // A letter of the items' captions, as in a menu of one column: true when some item has it.
    bool Letter(const QKeyEvent* E)
    {
        std::vector<TColumnCell*> cells;
        std::vector<TLetterItem> items;
        int current = -1;
        for (const auto& column : FColumns)
            for (TColumnCell* c : column) {
                if (c == FCurrent) current = static_cast<int>(cells.size());
                cells.push_back(c);
                TMenuItem* item = c->Item();
                items.push_back({item && !item->IsLine() ? ToQ(item->Caption()) : QString(), c->Selectable()});
            }
        // Known is true even when only disabled cells have the letter, so the key is still
        // consumed and the menu does not act on it.
        const TLetterMove move = LetterMove(items, current, MenuLetter(E));
        if (move.Index >= 0) {
            SetCurrent(cells[static_cast<size_t>(move.Index)]);
            if (move.Choose) Choose(FCurrent);
        }
        return move.Known;
    }

    // Any change of highlight closes an open sub-menu first, and both the old and the new cell
    // repaint.
    void SetCurrent(TColumnCell* Cell)
    {
        if (Cell == FCurrent) return;
        CloseSubMenu();
        TColumnCell* old = FCurrent;
        FCurrent = Cell;
        if (old) old->update();
        if (Cell) Cell->update();
    }

    // Leaves Col and Row untouched when the cell is not in the panel, so callers set them first.
    void Locate(TColumnCell* Cell, int& Col, int& Row) const
    {
        for (size_t c = 0; c < FColumns.size(); ++c)
            for (size_t r = 0; r < FColumns[c].size(); ++r)
                if (FColumns[c][r] == Cell) {
                    Col = static_cast<int>(c);
                    Row = static_cast<int>(r);
                }
    }

    void OpenSubMenu(TColumnCell* Cell)
    {
        TMenuItem* item = Cell->Item();
        QMenu* sub = item ? item->Impl()->Menu : nullptr;
        // An item whose sub-menu has not been made yet has no QMenu here, and nothing opens.
        if (!sub) return;
        SetCurrent(Cell);
        // Returning here keeps an already open sub-menu from being closed and reopened.
        if (FSub == sub && sub->isVisible()) return;
        CloseSubMenu();
        FSub = sub;
        sub->installEventFilter(&FFilter);
        FFilter.Panel = this;
        // The sub-menu opens beside the cell's right edge, level with its top.
        sub->popup(Cell->mapToGlobal(QPoint(Cell->width(), 0)));
    }

    void CloseSubMenu()
    {
        if (!FSub) return;
        QPointer<QMenu> sub = FSub;
        // FSub is cleared before the menu hides, so a call reached again while it hides returns at
        // once.
        FSub = nullptr;
        sub->removeEventFilter(&FFilter);
        if (sub->isVisible()) sub->hide();
    }

    // While a sub-menu of a cell is open it takes all input: pointer moves and clicks over this
    // panel come back here, Left and Escape close the sub-menu.
    struct TSubMenuFilter : QObject {
        TColumnPanel* Panel = nullptr;
        bool eventFilter(QObject* Watched, QEvent* E) override
        {
            auto* sub = qobject_cast<QMenu*>(Watched);
            if (!Panel || !sub) return false;
            switch (E->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease: {
                const QPoint g = static_cast<QMouseEvent*>(E)->globalPosition().toPoint();
                // Events over the sub-menu itself, or outside the panel, go on to the sub-menu as
                // usual; only those over the panel are taken.
                if (sub->geometry().contains(g) || !Panel->rect().contains(Panel->mapFromGlobal(g))) return false;
                TColumnCell* cell = Panel->CellAt(g);
                // Moving over another cell changes the highlight, which closes this sub-menu; a
                // press over the panel is swallowed and the release chooses.
                if (E->type() == QEvent::MouseMove) Panel->Hover(cell);
                else if (E->type() == QEvent::MouseButtonRelease) Panel->Choose(cell);
                return true;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(E)->key();
                if (key != Qt::Key_Left && key != Qt::Key_Escape) return false;
                Panel->CloseSubMenu();
                // The focus comes back to the panel so the arrows move among its cells again.
                Panel->setFocus(Qt::PopupFocusReason);
                return true;
            }
            default: return false;
            }
        }
    };

    TMenuItem* FLevel;
    QMenu* FMenu;
    // The cells by column, then row, in the order of the level's shown items.
    std::vector<std::vector<TColumnCell*>> FColumns;
    TColumnCell* FCurrent = nullptr;
    // Turns null by itself if the sub-menu is deleted, which makes CloseSubMenu return early.
    QPointer<QMenu> FSub;
    TSubMenuFilter FFilter;
};

TColumnCell::TColumnCell(TColumnPanel* Panel, TMenuItem* Item)
    : QWidget(Panel), FPanel(Panel), FItem(Item), FAction(Item->Impl()->Action)
{
    // Mouse tracking and hover let enterEvent move the highlight without a button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

// Lines, disabled items and inert cells cannot take the highlight or be chosen.
bool TColumnCell::Selectable() const { return Item() && !Item()->IsLine() && Item()->Enabled(); }

QStyleOptionMenuItem TColumnCell::Option(bool Selected) const
{
    QStyleOptionMenuItem o;
    o.initFrom(FPanel->FMenu);
    o.rect = rect();
    o.menuRect = FPanel->rect();
    o.font = FPanel->FMenu->font();
    o.fontMetrics = QFontMetrics(o.font);
    o.maxIconWidth = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, FPanel->FMenu);
    // No width is set aside for a shortcut column: the shortcut is added to the text after a tab
    // instead.
    o.reservedShortcutWidth = 0;
    TMenuItem* item = Item();
    if (!item) return o;
    QAction* a = item->Impl()->Action;
    o.menuItemType = item->IsLine() ? QStyleOptionMenuItem::Separator
                     : item->Count() > 0 ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
    o.checkType = a->isCheckable() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
    o.checked = a->isChecked();
    o.text = a->text();
    if (!a->shortcut().isEmpty()) o.text += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
    o.icon = a->icon();
    o.state = QStyle::State_None;
    if (a->isEnabled()) o.state |= QStyle::State_Enabled;
    if (Selected) o.state |= QStyle::State_Selected;
    return o;
}

QSize TColumnCell::sizeHint() const
{
    TMenuItem* item = Item();
    if (!item) return QSize(1, 1);
    if (item->OnMeasureItem) {
        // These defaults hold when OnMeasureItem leaves the sizes alone; either one is raised to
        // at least one pixel.
        int w = 100, h = 20;
        TBitmap b;
        GuardEvent(item, [&]() { item->OnMeasureItem(item, b.Canvas(), w, h); });
        return QSize(std::max(1, w), std::max(1, h));
    }
    const QStyleOptionMenuItem o = Option(false);
    QSize contents;
    if (o.menuItemType != QStyleOptionMenuItem::Separator) {
        QString text = o.text;
        // The mnemonic ampersands are not drawn, and the tab becomes four spaces to leave a gap
        // before the shortcut; the height is at least the small icon size.
        text.remove(QLatin1Char('&'));
        contents = QSize(o.fontMetrics.horizontalAdvance(text.replace(QLatin1Char('\t'), QLatin1String("    "))),
                         std::max(o.fontMetrics.height(), o.maxIconWidth));
    }
    // The style adds its own margins, check and arrow room around the contents.
    return style()->sizeFromContents(QStyle::CT_MenuItem, &o, contents, FPanel->FMenu);
}

void TColumnCell::paintEvent(QPaintEvent*)
{
    TMenuItem* item = Item();
    if (!item) return;
    // A highlighted disabled cell cannot happen through SetCurrent, and is drawn unselected either
    // way.
    const bool selected = FPanel->Current() == this && Selectable();
    if (item->OnDrawItem) {
        TBitmap b;
        b.SetSize(width(), height());
        GuardEvent(item, [&]() { item->OnDrawItem(item, b.Canvas(), Rect(0, 0, width(), height()), selected); });
        QPainter(this).drawImage(0, 0, ImplOf(&b)->Image);
        return;
    }
    QPainter p(this);
    const QStyleOptionMenuItem o = Option(selected);
    style()->drawControl(QStyle::CE_MenuItem, &o, &p, FPanel->FMenu);
}

void TColumnCell::enterEvent(QEnterEvent*) { FPanel->Hover(this); }

void TColumnCell::mouseReleaseEvent(QMouseEvent* E)
{
    // Only a left release inside the cell chooses; the press was accepted so that the menu does
    // not act on it.
    if (E->button() == Qt::LeftButton && rect().contains(E->position().toPoint())) FPanel->Choose(this);
}

// Uses the same test as the panel's constructor: a break on the first shown item starts no new
// column. For example, hidden A, then shown B (mbBreak) and C gives false.
bool HasColumnBreak(TMenuItem* Level)
{
    bool first = true;
    for (int i = 0; i < Level->Count(); ++i) {
        TMenuItem* item = Level->Items(i);
        if (!item->Shown()) continue;
        if (!first && item->Break() != mbNone) return true;
        first = false;
    }
    return false;
}

}  // namespace

// A sub-menu's own QMenu, or else a popup menu's root; a menu bar root gives null.
QMenu* TMenuItemImpl::LevelMenu() const { return Menu ? Menu : qobject_cast<QMenu*>(Root); }

void TMenuItemImpl::PrepareLevel()
{
    // Walks to the root item to find the menu that owns it; with no owner menu, lines are always
    // reduced.
    const TMenuItem* root = Item;
    while (root->Parent()) root = root->Parent();
    const TMenu* menu = root->Impl()->OwnerMenu;
    if (!menu || menu->AutoLineReduction() != maManual) Item->RethinkLines();
    // Items given their drawing handlers after they were added are drawn by them now.
    for (int i = 0; i < Item->Count(); ++i)
        if (Item->Items(i)->OnDrawItem) Item->Items(i)->MakeOwnerDrawn();
    QMenu* level = LevelMenu();
    // A menu bar is not a QMenu, so it never gets columns.
    if (!level) return;
    // A level with column breaks shows one panel in place of its items' actions; as the breaks
    // go, the actions come back in order.
    const bool breaks = HasColumnBreak(Item);
    if (!breaks && !Columns) return;
    // The panel is rebuilt from the current items at every opening; the old one and its action are
    // deleted first.
    if (Columns) {
        level->removeAction(Columns);
        delete Columns;
        Columns = nullptr;
    }
    // All item actions leave the level, either to be replaced by the single panel or to be added
    // back in item order.
    for (int i = 0; i < Item->Count(); ++i) level->removeAction(Item->Items(i)->Impl()->Action);
    if (breaks) {
        // The action has no parent; TMenuItem's destructor deletes it through Columns.
        Columns = new QWidgetAction(nullptr);
        Columns->setDefaultWidget(new TColumnPanel(Item, level));
        level->addAction(Columns);
        return;
    }
    for (int i = 0; i < Item->Count(); ++i) level->addAction(Item->Items(i)->Impl()->Action);
}

// Gives the item's screen rectangle while its level is open and the item shows; false otherwise,
// or when it has no visible cell or an empty geometry.
bool MenuItemScreenRect(TMenuItem* Item, TRect& Rect)
{
    TMenuItem* parent = Item ? Item->Parent() : nullptr;
    QMenu* level = parent ? parent->Impl()->LevelMenu() : nullptr;
    if (!level || !level->isVisible() || !Item->Shown()) return false;
    QRect r;
    if (auto* columns = parent->Impl()->Columns) {
        auto* panel = static_cast<TColumnPanel*>(columns->defaultWidget());
        if (!panel || !panel->CellRect(Item, r)) return false;
    } else {
        // actionGeometry is in the menu's own coordinates, so the top left is mapped to the
        // screen.
        r = level->actionGeometry(Item->Impl()->Action);
        if (r.isEmpty()) return false;
        r.moveTopLeft(level->mapToGlobal(r.topLeft()));
    }
    // Right and bottom are left plus width and top plus height, one past the last pixel.
    Rect = TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return true;
}
