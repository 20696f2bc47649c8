// Qt side of the menu classes, for the platform layer's own .cpp files only.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;
class QWidgetAction;
class TMenu;
class TMainMenu;

class TMenuItem;

struct TMenuItemImpl {
    TMenuItem* Item = nullptr;  // the item this belongs to
    QAction* Action = nullptr;  // owned; made when the item's level first needs it (EnsureAction)
    QMenu* Menu = nullptr;      // the sub-menu, made as the item first shows with sub-items; owned
    QWidget* Root = nullptr;    // the menu bar or pop-up menu of a menu's root item; owned
    TMenu* OwnerMenu = nullptr; // set on a menu's root item
    QImage Picture;
    // While the level has column breaks: the one action that shows all its items in columns,
    // in place of their own actions; owned.
    QWidgetAction* Columns = nullptr;
    // Where the sub-items' actions go: the root's widget, or the sub-menu (made here).
    QWidget* Container();
    QAction* EnsureAction();
    // Whether the sub-items' actions are in their container. A sub-menu makes and takes them in
    // only when it first opens or a key of one of them is pressed (Realize): a main window's
    // hundreds of items cost nothing at start. The menu bar holds its items at once.
    bool Realized = false;
    void Realize();
    // The menu that shows the sub-items: the sub-menu, or the root's pop-up menu; null for the
    // menu bar and for an item without sub-menu yet.
    QMenu* LevelMenu() const;
    // Readies the level just before its menu shows: line reduction, then columns.
    void PrepareLevel();
};

// The menu bar widget of a main menu.
QWidget* MenuBarWidget(TMainMenu* Menu);

// Whether Focus is a box that edits text (an edit box, a memo, a spin box, a combo box one types
// into, the editor a list, tree or grid opens over a cell).
bool IsTextBox(const QWidget* Focus);
// Whether Focus is a box that edits text (an edit box, a memo, a spin box, a combo box one types
// into, the editor a list, tree or grid opens over a cell) and Key one of the editing keys it
// takes itself: select all, copy, cut, paste, undo. A window's menu leaves such a key to the box.
bool TextBoxTakesKey(const QWidget* Focus, const QKeyEvent* Key);

// A letter typed in an open menu level goes to the items whose caption marks it with '&'.
struct TLetterItem {
    QString Caption;
    bool Enabled = false;  // and shown: only such an item is highlighted or chosen
};
struct TLetterMove {
    bool Known = false;   // some item of the level, enabled or not, has the letter
    int Index = -1;       // the enabled item to highlight now; -1 when none has the letter
    bool Choose = false;  // it is the only enabled item with the letter: it is chosen at once
};
// Items is the level in order, Current the highlighted item (-1: none). With several enabled
// items the highlight moves to the next one after Current, round to the first.
TLetterMove LetterMove(const std::vector<TLetterItem>& Items, int Current, const QString& Typed);
// What the key types as a menu letter (none with Ctrl, nor for keys that type no one character).
QString MenuLetter(const QKeyEvent* Key);
