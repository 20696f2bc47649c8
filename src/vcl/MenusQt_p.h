// Qt side of the menu classes, for the platform layer's own .cpp files only.
#pragma once

#include <QImage>

class QAction;
class QMenu;
class QWidget;
class TMenu;
class TMainMenu;

struct TMenuItemImpl {
    QAction* Action = nullptr;  // owned
    QMenu* Menu = nullptr;      // the sub-menu, made when the first sub-item arrives; owned
    QWidget* Root = nullptr;    // the menu bar or pop-up menu of a menu's root item; owned
    TMenu* OwnerMenu = nullptr; // set on a menu's root item
    QImage Picture;
    // Where the sub-items' actions go.
    QWidget* Container(QAction* Own);
};

// The menu bar widget of a main menu.
QWidget* MenuBarWidget(TMainMenu* Menu);
