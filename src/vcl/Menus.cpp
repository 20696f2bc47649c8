// Menus over Qt actions: an item is an action, a sub-menu a Qt menu, the main menu a menu bar.
#include "vcl/Menus.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/IconsQt_p.h"
#include "vcl/ImgList.h"
#include "vcl/Impl_p.h"
#include "vcl/MenusQt_p.h"
#include "win/WindowsQt_p.h"
#include "win/qtstr.h"

TShortCut ShortCut(uint16_t Key, TShiftState Shift)
{
    TShortCut s = Key & 0xFF;
    if (Shift & ssShift) s |= scShift;
    if (Shift & ssCtrl) s |= scCtrl;
    if (Shift & ssAlt) s |= scAlt;
    return s;
}

bool IsTextBox(const QWidget* Focus)
{
    if (!Focus) return false;
    // A scrolled text box may hand the focus to its viewport.
    const QWidget* box = Focus;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(Focus->parentWidget()); area && area->viewport() == Focus)
        box = area;
    const auto* combo = qobject_cast<const QComboBox*>(box);
    return qobject_cast<const QLineEdit*>(box) || qobject_cast<const QTextEdit*>(box) ||
           qobject_cast<const QPlainTextEdit*>(box) || qobject_cast<const QAbstractSpinBox*>(box) ||
           (combo && combo->isEditable());
}

bool TextBoxTakesKey(const QWidget* Focus, const QKeyEvent* Key)
{
    if (!IsTextBox(Focus)) return false;
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    switch (Key->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z: return mods == Qt::ControlModifier;
    case Qt::Key_Insert: return mods == Qt::ControlModifier || mods == Qt::ShiftModifier;  // copy, paste
    case Qt::Key_Delete: return mods == Qt::ShiftModifier;                                 // cut
    default: return false;
    }
}

QString MenuLetter(const QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier && mods != Qt::AltModifier) return QString();
    const QString text = Key->text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()) return QString();
    return text.toUpper();
}

TLetterMove LetterMove(const std::vector<TLetterItem>& Items, int Current, const QString& Typed)
{
    TLetterMove move;
    if (Typed.isEmpty()) return move;
    std::vector<int> enabled;
    for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(Items[static_cast<size_t>(i)].Caption);
        if (mnemonic.isEmpty() || QString(QChar(mnemonic[0].key())).toUpper() != Typed) continue;
        move.Known = true;
        if (Items[static_cast<size_t>(i)].Enabled) enabled.push_back(i);
    }
    if (enabled.empty()) return move;
    move.Choose = enabled.size() == 1;
    move.Index = enabled.front();
    if (!move.Choose)
        for (const int i : enabled)
            if (i > Current) {
                move.Index = i;
                break;
            }
    return move;
}

namespace {

// A chosen item's OnClick runs with every menu closed, as after the system's menu loop: a
// sub-menu opened from a level shown in columns is no sub-menu to Qt, so its parent would stay.
void CloseOpenMenus()
{
    for (int i = 0; i < 64; ++i) {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) break;
        m->hide();
    }
}

void Press(QMenu* Menu, int Key);

// The letter items of a menu or menu bar, one for each of its actions: an item that does not
// show has no caption, and only an enabled one may be chosen.
template <class TMenuWidget>
std::vector<TLetterItem> LetterItems(const TMenuWidget* Menu, const QList<QAction*>& Actions)
{
    std::vector<TLetterItem> items;
    for (QAction* a : Actions) {
        const bool shown = a->isVisible() && !a->isSeparator() && !Menu->actionGeometry(a).isEmpty();
        items.push_back({shown ? a->text() : QString(), shown && a->isEnabled()});
    }
    return items;
}

// Opens the menu of the bar's item with the letter, as the letter's shortcut opens it, with its
// first item highlighted: the first enabled one with the letter, or while one of the bar's menus
// is open, the next one after it. True when the bar has the letter (also on a disabled item only).
bool MenuBarLetter(QMenuBar* Bar, const QString& Letter)
{
    if (!Bar) return false;
    const QList<QAction*> actions = Bar->actions();
    QAction* current = Bar->activeAction();
    // The bar entered by Alt alone highlights its first item with no menu open: that is no menu
    // to move on from.
    const bool open = current && current->menu() && current->menu()->isVisible();
    const TLetterMove move =
        LetterMove(LetterItems(Bar, actions), open ? static_cast<int>(actions.indexOf(current)) : -1, Letter);
    if (!move.Known) return false;
    if (move.Index < 0) return true;
    QAction* target = actions[move.Index];
    QMenu* menu = target->menu();
    if (target == current && menu && menu->isVisible()) return true;  // the one open already
    if (!menu) {
        CloseOpenMenus();
        target->trigger();
        return true;
    }
    const QPointer<QMenu> alive(menu);
    Bar->setActiveAction(target);
    if (alive && menu->isVisible() && !menu->activeAction()) Press(menu, Qt::Key_Down);
    return true;
}

// A letter typed in an open menu: Qt's menu goes to the first item with the letter even where
// that is disabled, so that nothing shows highlighted and Enter does nothing. Here only enabled
// items count: the one item with the letter is chosen (its sub-menu opens), several take the
// highlight in turn. The menu's own keyboard handling moves the highlight and chooses, so it
// goes as with the arrow keys and Enter.
class TMenuLetters : public QObject {
public:
    explicit TMenuLetters(QMenu* Menu) : QObject(Menu) { Menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* menu = qobject_cast<QMenu*>(Watched);
        if (!menu || Event->type() != QEvent::KeyPress) return false;
        const QString letter = MenuLetter(static_cast<QKeyEvent*>(Event));
        if (letter.isEmpty()) return false;
        const QList<QAction*> actions = menu->actions();
        const TLetterMove move =
            LetterMove(LetterItems(menu, actions), static_cast<int>(actions.indexOf(menu->activeAction())), letter);
        // A letter none of the level's items has goes on to the menu bar the level drops from,
        // which opens its next menu with the letter.
        if (!move.Known) return MenuBarLetter(BarOf(menu), letter);
        if (move.Index < 0) return true;  // only disabled items have it
        QAction* target = actions[move.Index];
        const QPointer<QMenu> alive(menu);
        for (int i = 0; i <= actions.size() && alive && menu->activeAction() != target; ++i) Press(menu, Qt::Key_Down);
        if (move.Choose && alive && menu->activeAction() == target) Press(menu, Qt::Key_Return);
        return true;
    }

private:
    static QMenuBar* BarOf(const QMenu* Menu)
    {
        for (QObject* o : Menu->menuAction()->associatedObjects())
            if (auto* bar = qobject_cast<QMenuBar*>(o)) return bar;
        return nullptr;
    }
};

// The menu bar's letters: Qt takes items sharing a letter as ambiguous shortcuts and opens the
// next of them at each press, even across separate openings of the bar, so that Alt+F opened
// another menu every other time; and in the bar entered by Alt alone, where its first item is
// highlighted, the letter went on to the next item with it. Here a fresh press, with Alt or in
// the bar entered by Alt alone, opens the first enabled item with the letter; while one of its
// menus is open, the letter moves on to the next one, round.
class TMenuBarLetters : public QObject {
public:
    explicit TMenuBarLetters(QMenuBar* Bar) : QObject(Bar) { Bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* bar = qobject_cast<QMenuBar*>(Watched);
        if (!bar) return false;
        // The bar has the keys itself: entered by Alt alone.
        if (Event->type() == QEvent::KeyPress) return MenuBarLetter(bar, MenuLetter(static_cast<QKeyEvent*>(Event)));
        if (Event->type() != QEvent::Shortcut) return false;
        const QKeySequence keys = static_cast<QShortcutEvent*>(Event)->key();
        if (keys.count() != 1 || keys[0].keyboardModifiers() != Qt::AltModifier) return false;
        const QString letter = QString(QChar(keys[0].key())).toUpper();
        return MenuBarLetter(bar, letter);
    }
};

void Press(QMenu* Menu, int Key)
{
    QKeyEvent e(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Menu, &e);
}

void ConnectChoice(QAction* Action, TMenuItem* Item)
{
    QObject::connect(Action, &QAction::triggered, [Item]() {
        CloseOpenMenus();
        GuardEvent(Item, [Item]() { Item->Click(); });
    });
}

QKeySequence KeysOf(TShortCut Value)
{
    const int key = Value & 0xFF ? winimpl::QtKeyOf(Value & 0xFF) : 0;
    int mods = 0;
    if (Value & scShift) mods |= Qt::ShiftModifier;
    if (Value & scCtrl) mods |= Qt::ControlModifier;
    if (Value & scAlt) mods |= Qt::AltModifier;
    return key ? QKeySequence(key | mods) : QKeySequence();
}

}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TMenuItemImpl>())
{
    FImpl->Item = this;
}

namespace {

// The face of an owner-drawn item: sized by the item's OnMeasureItem, painted by its OnDrawItem
// through a bitmap's canvas; a release over it chooses the item as a click on a plain one does.
class TOwnerDrawnItem : public QWidget {
public:
    TOwnerDrawnItem(TMenuItem* Item, QWidgetAction* Action) : FItem(Item), FAction(Action)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override
    {
        if (!FItem->OnMeasureItem) {
            // Measured as a plain item is: its caption in the menu font, room for a picture.
            QString text = ToQ(FItem->Caption()).split(QLatin1Char('\n')).first();
            text.remove(QLatin1Char('&'));
            const QFontMetrics fm(font());
            return QSize(fm.horizontalAdvance(text) + 48, std::max(fm.height() + 6, 20));
        }
        int w = 100, h = 20;
        TBitmap b;
        GuardEvent(FItem, [&]() { FItem->OnMeasureItem(FItem, b.Canvas(), w, h); });
        return QSize(std::max(1, w), std::max(1, h));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TBitmap b;
        b.SetSize(width(), height());
        const bool selected = FAction->isEnabled() && (underMouse() || Highlighted());
        if (FItem->OnDrawItem)
            GuardEvent(FItem, [&]() { FItem->OnDrawItem(FItem, b.Canvas(), Rect(0, 0, width(), height()), selected); });
        QPainter painter(this);
        painter.drawImage(0, 0, ImplOf(&b)->Image);
        if (FItem->Count() > 0) {
            // As the system marks a drawn item that opens a sub-menu: an arrow at its right end.
            const int cx = width() - 9, cy = height() / 2;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Text));
            const QPointF arrow[] = {QPointF(cx, cy - 4), QPointF(cx + 4, cy), QPointF(cx, cy + 4)};
            painter.drawPolygon(arrow, 3);
        }
    }
    bool event(QEvent* E) override
    {
        if (E->type() == QEvent::HoverEnter || E->type() == QEvent::HoverLeave) update();
        return QWidget::event(E);
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        if (E->button() != Qt::LeftButton || !FAction->isEnabled() || !rect().contains(E->position().toPoint()))
            return;
        // Every open menu closes first, as after a plain item's choice.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* m = qobject_cast<QMenu*>(w)) m->hide();
        FAction->trigger();
    }

private:
    bool Highlighted() const
    {
        auto* m = qobject_cast<QMenu*>(parentWidget());
        return m && m->activeAction() == FAction;
    }
    TMenuItem* FItem;
    QWidgetAction* FAction;
};

}  // namespace

namespace {

QAction* NewOwnerDrawnAction(TMenuItem* Item)
{
    auto* action = new QWidgetAction(nullptr);
    action->setDefaultWidget(new TOwnerDrawnItem(Item, action));
    ConnectChoice(action, Item);
    return action;
}

}  // namespace

QAction* TMenuItemImpl::EnsureAction()
{
    if (Action) return Action;
    if (Item->OnDrawItem) {
        Action = NewOwnerDrawnAction(Item);
    } else {
        Action = new QAction();
        ConnectChoice(Action, Item);
    }
    if (Menu || !Item->FItems.empty()) Container();
    if (Item->FShortCut) Action->setShortcut(KeysOf(Item->FShortCut));
    Item->UpdateAction();
    return Action;
}

void TMenuItem::MakeOwnerDrawn()
{
    // An item without its action yet gets a drawn one when its menu first needs it.
    if (!FImpl->Action || qobject_cast<QWidgetAction*>(FImpl->Action)) return;
    QAction* action = NewOwnerDrawnAction(this);
    QAction* old = FImpl->Action;
    action->setShortcut(old->shortcut());
    // An item drawn by its handlers only from now on takes its old action's place in its menu.
    if (FParent) {
        QWidget* container = FParent->FImpl->Root ? FParent->FImpl->Root : FParent->FImpl->Menu;
        if (container && container->actions().contains(old)) container->insertAction(old, action);
    }
    FImpl->Action = action;
    if (old->menu()) action->setMenu(old->menu());
    delete old;
    UpdateAction();
}

TMenuItem::~TMenuItem()
{
    if (FParent) FParent->Remove(this);
    // Sub-items go with their item, each leaving the list as it is deleted.
    while (!FItems.empty()) delete FItems.back();
    delete FImpl->Action;
    delete FImpl->Columns;
    delete FImpl->Menu;
    delete FImpl->Root;
}

QWidget* TMenuItemImpl::Container()
{
    if (Root) return Root;
    if (!Menu) {
        Menu = new QMenu();
        new TMenuLetters(Menu);
        // An item's OnClick runs as its sub-menu opens (its handler sets the sub-items' states
        // or fills the sub-menu); the level is tidied after it.
        TMenuItem* item = Item;
        QObject::connect(Menu, &QMenu::aboutToShow, [item]() {
            GuardEvent(item, [item]() { item->Impl()->Realize(); });
            GuardEvent(item, [item]() { item->Click(); });
            GuardEvent(item, [item]() { item->Impl()->PrepareLevel(); });
        });
    }
    if (Action && Action->menu() != Menu) Action->setMenu(Menu);
    return Menu;
}

void TMenuItemImpl::Realize()
{
    if (Realized) return;
    Realized = true;
    QList<QAction*> actions;
    actions.reserve(Item->Count());
    for (int i = 0; i < Item->Count(); ++i) actions.append(Item->Items(i)->FImpl->EnsureAction());
    Container()->addActions(actions);
}

void TMenuItem::SetCaption(const AnsiString& Value)
{
    FCaption = Value;
    UpdateAction();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    FShortCut = Value;
    if (FImpl->Action) FImpl->Action->setShortcut(KeysOf(Value));
}

void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    UpdateAction();
}

void TMenuItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    UpdateAction();
}

void TMenuItem::SetVisible(bool Value)
{
    FVisible = Value;
    UpdateAction();
}

void TMenuItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    UpdateAction();
}

void TMenuItem::SetBitmap(TBitmap* Value)
{
    FImpl->Picture = Value && !Value->Empty() ? TransparentImage(*Value, Value->TransparentColor()) : QImage();
    UpdateAction();
}

void TMenuItem::SetSubMenuImages(TImageList* Value)
{
    FSubMenuImages = Value;
    std::vector<TMenuItem*> below(FItems.begin(), FItems.end());
    while (!below.empty()) {
        TMenuItem* item = below.back();
        below.pop_back();
        item->UpdateAction();
        below.insert(below.end(), item->FItems.begin(), item->FItems.end());
    }
}

void TMenuItem::UpdateAction()
{
    QAction* a = FImpl->Action;
    if (!a) return;  // made with the item's state when its menu first needs it
    a->setSeparator(IsLine());
    a->setText(IsLine() ? QString() : ToQ(FCaption));
    a->setCheckable(FChecked || a->isCheckable());
    a->setChecked(FChecked);
    a->setEnabled(FEnabled);
    a->setVisible(FVisible && !FLineHidden);
    QImage picture = FImpl->Picture;
    if (picture.isNull() && FImageIndex >= 0) {
        TImageList* images = nullptr;
        const TMenuItem* root = this;
        while (root->FParent) {
            root = root->FParent;
            if (!images) images = root->FSubMenuImages;
        }
        if (!images && root->FImpl->OwnerMenu) images = root->FImpl->OwnerMenu->Images();
        if (images && FImageIndex < images->Count()) {
            TIcon icon;
            images->GetIcon(FImageIndex, &icon);
            picture = ImplOf(&icon)->Image;
        }
    }
    a->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

int TMenuItem::IndexOf(TMenuItem* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item || Item == this) return;
    if (Item->FParent) Item->FParent->Remove(Item);
    Attach(std::clamp(Index, 0, Count()), Item);
}

void TMenuItem::Attach(int Index, TMenuItem* Item)
{
    if (Item->OnDrawItem) Item->MakeOwnerDrawn();
    Item->FParent = this;
    FItems.insert(FItems.begin() + Index, Item);
    const bool made = Item->FImpl->Action != nullptr;
    // An item that shows gets its sub-menu at once, so that it shows as one; the sub-items'
    // actions wait for the sub-menu to open. An item that does not show yet waits as a whole.
    if (FImpl->Action || FImpl->Root) {
        QWidget* container = FImpl->Container();
        if (FImpl->Realized) {
            QAction* before = Index + 1 < Count() ? FItems[static_cast<size_t>(Index) + 1]->FImpl->Action : nullptr;
            container->insertAction(before, Item->FImpl->EnsureAction());
        }
    }
    if (made) Item->UpdateAction();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const int i = IndexOf(Item);
    if (i >= 0) Delete(i);
}

void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) return;
    TMenuItem* item = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    QWidget* container = FImpl->Root ? FImpl->Root : FImpl->Menu;
    if (container && item->FImpl->Action) container->removeAction(item->FImpl->Action);
}

void TMenuItem::Clear()
{
    while (!FItems.empty()) delete FItems.back();
}

void TMenuItem::Click()
{
    // A copy runs, so that the handler may replace or clear OnClick.
    if (TNotifyEvent handler = OnClick) handler(this);
}

void TMenuItem::RethinkLines()
{
    TMenuItem* pending = nullptr;  // the last separator after a shown ordinary item
    bool seen = false;
    for (TMenuItem* item : FItems) {
        if (item->IsLine()) {
            item->FLineHidden = true;
            if (seen && item->FVisible) pending = item;
        } else if (item->FVisible) {
            if (pending) pending->FLineHidden = false;
            pending = nullptr;
            seen = true;
        }
    }
    for (TMenuItem* item : FItems)
        if (item->IsLine()) item->UpdateAction();
}

// Menus -------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    FItems->FImpl->OwnerMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::SetImages(TImageList* Value)
{
    // Refreshing every item makes each sub-menu measure all its items again, so the same list
    // given again (the script engine gives its pop-up's list at every build) changes nothing.
    if (Value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    std::function<void(TMenuItem*)> refresh = [&](TMenuItem* Item) {
        for (TMenuItem* child : Item->FItems) {
            child->UpdateAction();
            refresh(child);
        }
    };
    refresh(FItems.get());
}

bool TMenu::PrepareShortCut(TShortCut Key)
{
    if (Key == 0) return false;
    // The sub-menus that hold an item with the key, each once, outer ones before inner ones.
    std::vector<TMenuItem*> holders;
    bool found = false;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* Item) {
        for (int i = 0; i < Item->Count(); ++i) {
            TMenuItem* sub = Item->Items(i);
            if (sub->ShortCut() == Key) {
                found = true;
                std::vector<TMenuItem*> chain;
                for (TMenuItem* p = Item; p && p != FItems.get(); p = p->Parent()) chain.insert(chain.begin(), p);
                for (TMenuItem* p : chain)
                    if (std::find(holders.begin(), holders.end(), p) == holders.end()) holders.push_back(p);
            }
            if (sub->Count() > 0) walk(sub);
        }
    };
    walk(FItems.get());
    // A handler may rebuild its menu: only sub-menus still in the menu run.
    std::function<bool(const TMenuItem*, const TMenuItem*)> holds = [&](const TMenuItem* In, const TMenuItem* M) {
        for (int i = 0; i < In->Count(); ++i)
            if (In->Items(i) == M || holds(In->Items(i), M)) return true;
        return false;
    };
    // The window system finds an item's key only while the item is in its menus.
    for (TMenuItem* m : holders) m->FImpl->Realize();
    for (TMenuItem* m : holders)
        if (holds(FItems.get(), m)) m->Click();
    return found;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner)
{
    auto* bar = new QMenuBar();
    new TMenuBarLetters(bar);
    FItems->FImpl->Root = bar;
    FItems->FImpl->Realized = true;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner)
{
    auto* menu = new QMenu();
    new TMenuLetters(menu);
    FItems->FImpl->Root = menu;
    QObject::connect(menu, &QMenu::aboutToShow, [this]() { GuardEvent(this, [this]() { FItems->FImpl->Realize(); }); });
    // Shown by a button's arrow rather than by Popup: the menu is filled as it opens all the same.
    QObject::connect(menu, &QMenu::aboutToShow, [this]() {
        if (FPoppingUp) return;
        GuardEvent(this, [this]() {
            if (OnPopup) OnPopup(this);
        });
    });
    QObject::connect(menu, &QMenu::aboutToHide, [this]() {
        GuardEvent(this, [this]() {
            if (OnClose) OnClose(this);
        });
    });
    QObject::connect(menu, &QMenu::aboutToShow, [this]() { GuardEvent(this, [this]() { FItems->Impl()->PrepareLevel(); }); });
}

void TPopupMenu::Popup(int X, int Y)
{
    if (OnPopup) OnPopup(this);
    FPoppingUp = true;
    static_cast<QMenu*>(FItems->FImpl->Root)->popup(QPoint(X, Y));
    FPoppingUp = false;
}

void TPopupMenu::CloseMenu()
{
    auto* menu = static_cast<QMenu*>(FItems->FImpl->Root);
    if (!menu->isVisible()) return;
    CloseOpenMenus();  // its sub-menus are the popups above it
    menu->hide();
}

QWidget* MenuBarWidget(TMainMenu* Menu) { return Menu ? Menu->Items()->Impl()->Root : nullptr; }
