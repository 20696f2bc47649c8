// Menus of the class library: menu items, the main menu of a form and pop-up menus.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Types.h"

class TImageList;
class TBitmap;
class TForm;
struct TMenuItemImpl;

// One command of a menu, or a sub-menu when it has items of its own. A caption of "-" makes a
// separator. Items are owned through the owner tree; an item deleted leaves its parent's list
// and deletes its own sub-items.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// A shortcut of a virtual key and the Shift, Ctrl and Alt of a shift state.
TShortCut ShortCut(uint16_t Key, TShiftState Shift);

// Where an item starts a new column of its menu: mbBreak a plain new column, mbBarBreak a new
// column with a dividing line before it.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    AnsiString Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    AnsiString Hint() const { return FHint; }
    void SetHint(const AnsiString& Value) { FHint = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Whether the item shows when its menu opens: Visible, and for a separator also not hidden
    // by the menu's line reduction (see TMenu::AutoLineReduction).
    bool Shown() const { return FVisible && !FLineHidden; }
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak Value) { FBreak = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // A picture of its own, shown in place of the menu's image list entry.
    void SetBitmap(TBitmap* Value);
    // The pictures of the items below this one, in place of the menu's Images; the nearest
    // item above with a list of its own decides. Not owned.
    TImageList* SubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TImageList* Value);
    bool IsLine() const { return FCaption == "-"; }
    // The key that chooses the item from anywhere in its window: a virtual key in the low byte
    // with scShift, scCtrl and scAlt (see ShortCut below); 0 for none.
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    int IndexOf(TMenuItem* Item) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);  // takes the item out without deleting it
    void Clear();            // deletes every sub-item

    // Runs OnClick, as choosing the item does; an item with sub-items runs it as its sub-menu
    // opens, so the handler can set the sub-items' states or fill the sub-menu. The handler may
    // replace or clear OnClick while it runs. When a chosen item's OnClick runs, every open menu
    // has closed.
    virtual void Click();
    // The line reduction of the menu's automatic mode on this item's sub-items: separators before
    // the first shown ordinary item and after the last one are hidden, and of a run of separators
    // between two of them only the last shows. Hidden ordinary items are passed over. Runs by
    // itself whenever the sub-menu opens, after OnClick.
    void RethinkLines();
    TNotifyEvent OnClick;
    // Owner-drawn items: set before the item is added to a menu. OnMeasureItem gives the item's
    // size (it comes in with a default), OnDrawItem paints it on Canvas inside Rect, Selected
    // while it is highlighted.
    std::function<void(TObject* Sender, TCanvas* Canvas, int& Width, int& Height)> OnMeasureItem;
    std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected)> OnDrawItem;
    AnsiString ClassName() const override { return "TMenuItem"; }
    TMenuItemImpl* Impl() const { return FImpl.get(); }

private:
    friend class TMenu;
    friend class TPopupMenu;
    friend class TMainMenu;
    friend struct TMenuItemImpl;
    void UpdateAction();
    void Attach(int Index, TMenuItem* Item);
    void MakeOwnerDrawn();
    std::unique_ptr<TMenuItemImpl> FImpl;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TImageList* FSubMenuImages = nullptr;
    AnsiString FCaption;
    AnsiString FHint;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FLineHidden = false;  // a separator the line reduction hides
    TMenuBreak FBreak = mbNone;
    int FImageIndex = -1;
};

enum TMenuAutoFlag { maAutomatic, maManual, maParent };

// A menu with a root item whose sub-items are its entries.
class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems.get(); }
    TImageList* Images() const { return FImages; }
    // Before the key Key chooses an item of this menu, the menus that hold such an item run
    // their OnClick, as when they open: the item is then enabled or not by the state of that
    // moment. True when an item has the key.
    bool PrepareShortCut(TShortCut Key);
    // Items already made show their pictures from the new list at once.
    void SetImages(TImageList* Value);
    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
    // maAutomatic (the default) tidies the separators of every level as it opens
    // (TMenuItem::RethinkLines); maManual leaves them as they are.
    TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag Value) { FAutoLineReduction = Value; }
    AnsiString ClassName() const override { return "TMenu"; }

protected:
    // An image list that goes is forgotten.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    std::unique_ptr<TMenuItem> FItems;

private:
    TImageList* FImages = nullptr;
    TMenuAutoFlag FAutoHotkeys = maAutomatic;
    TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

// The menu bar of a form (TForm::SetMenu places it).
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    AnsiString ClassName() const override { return "TMainMenu"; }
};

// A menu that pops up at a screen point. OnPopup runs first, so the menu can be filled then.
// Popup returns as soon as the menu shows, without waiting for the choice; the chosen item's
// OnClick runs later, from the event loop, after the menu has closed.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    void Popup(int X, int Y);
    // Closes the menu and any sub-menu of it that shows, as Escape does.
    void CloseMenu();
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    TNotifyEvent OnPopup;
    // Runs when the menu has closed, chosen from or not (before the chosen item's OnClick).
    TNotifyEvent OnClose;
    AnsiString ClassName() const override { return "TPopupMenu"; }

private:
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
};
