// Common controls of the class library: status bar, tool bars, cool bar, page control, list view and tree view.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

class TImageList;
class TPopupMenu;

// Status bar ---------------------------------------------------------------------------------------

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel : public TObject {
public:
    explicit TStatusPanel(TStatusBar* Owner) : FOwner(Owner) {}
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int Index() const;

private:
    TStatusBar* FOwner;
    AnsiString FText;
    int FWidth = 50;
    TStatusPanelStyle FStyle = psText;
    TStatusPanelBevel FBevel = pbLowered;
    TAlignment FAlignment = taLeftJustify;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// A bar of panels along the window's bottom, each drawn with its text or by OnDrawPanel.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    TStatusPanel* Panels(int Index) const { return FPanels.at(static_cast<size_t>(Index)).get(); }
    TStatusPanel* AddPanel();
    // The panel's rectangle in client coordinates (the last panel reaches the right edge).
    TRect PanelRect(int Index) const;
    // Marks one panel for the next Paint; the others keep their pixels.
    void InvalidatePanel(int Index);
    TDrawPanelEvent OnDrawPanel;
    AnsiString ClassName() const override { return "TStatusBar"; }

protected:
    void Paint() override;

private:
    std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

// Tool bars ----------------------------------------------------------------------------------------

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// The state of an item being drawn by its owner.
using TCustomDrawState = unsigned;
constexpr TCustomDrawState cdsSelected = 0x01;  // pressed
constexpr TCustomDrawState cdsDisabled = 0x04;
constexpr TCustomDrawState cdsChecked = 0x08;
constexpr TCustomDrawState cdsHot = 0x40;       // under the mouse
constexpr TCustomDrawState cdsMarked = 0x80;    // the button's Marked

class TToolBar;
class TToolButton;
// Draws one button on the bar's Canvas, whose coordinates are the bar's (the button's
// BoundsRect); DefaultDraw comes in true and lets the bar draw the button itself when left so.
using TTBCustomDrawBtnEvent =
    std::function<void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, bool& DefaultDraw)>;

// One button of a tool bar: placed on its bar by SetParent, in the order the buttons arrive. A
// separator (tbsSeparator, tbsDivider) is as wide as the button's Width. A right click on a
// button without a menu of its own asks its bar for the bar's context menu.
class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;
    void SetParent(TWinControl* AParent) override;
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    bool Down() const;
    void SetDown(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    void SetHint(const AnsiString& Value);
    AnsiString Hint() const { return FHint; }
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    // With tbsDropDown the button's arrow drops the menu down (its face still clicks).
    void SetDropdownMenu(TPopupMenu* Value);
    // Drops DropdownMenu down below the button; false when it has none.
    bool CheckMenuDropdown();
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool Value) { FGrouped = Value; }
    // Drawn highlighted (cdsMarked) while set.
    bool Marked() const { return FMarked; }
    void SetMarked(bool Value);
    // The button's width follows its caption.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Its position among the bar's buttons, -1 off a bar.
    int Index() const;
    // On a bar with a ButtonHeight, a button that is not auto-sized keeps the width given here.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    int RequestedWidth() const { return FRequestedWidth; }
    void Click() override;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TToolButton"; }

private:
    friend class TToolBar;
    int FRequestedWidth = 23;
    void UpdateButton();
    // Places the button on a bar before its button at Index (at the end for -1).
    void PlaceOn(TWinControl* AParent, int Index);
    bool FMarked = false;
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    AnsiString FHint;
    TPopupMenu* FDropdownMenu = nullptr;
    bool FGrouped = false;
    bool FAutoSize = false;
};

// A row of tool buttons.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    int ButtonCount() const;
    // The button at Index in the bar's order, null outside it.
    TToolButton* Buttons(int Index) const;
    // Puts Button on the bar before the button now at Index (Index 0: the left end).
    void InsertButton(TToolButton* Button, int Index);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    // Every button this high, each as wide as its Width (0: as its caption and picture need).
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    // The buttons stand in one column, top to bottom; those that do not fit are offered by
    // the bar's extension button.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    // Pixels kept free round the buttons.
    void SetBorderWidth(int Value);
    // The canvas of OnCustomDrawButton; it draws only while that event runs.
    TCanvas* Canvas() const { return FCanvas.get(); }
    TTBCustomDrawBtnEvent OnCustomDrawButton;
    AnsiString ClassName() const override { return "TToolBar"; }

protected:
    // An image list that goes is forgotten.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TToolButton;
    std::unique_ptr<TCanvas> FCanvas = std::make_unique<TCanvas>();
    TImageList* FImages = nullptr;
    bool FShowCaptions = false;
    int FButtonHeight = 0;
    bool FVertical = false;
};

// Cool bar ------------------------------------------------------------------------------------------

class TCoolBar;

// One band of a cool bar: it holds one control; a band with Break starts a new row.
class TCoolBand : public TObject {
public:
    TCoolBand(TCoolBar* Owner, int Id, TControl* Control) : FOwner(Owner), FId(Id), FControl(Control) {}
    int ID() const { return FId; }
    int Index() const;
    void SetIndex(int Value);
    TControl* Control() const { return FControl; }
    bool Break() const { return FBreak; }
    void SetBreak(bool Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    bool Visible() const;
    // The band's row is at least this high.
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value);
    // The user may not change the band's width.
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value) { FFixedSize = Value; }

private:
    friend class TCoolBar;
    TCoolBar* FOwner;
    int FId;
    TControl* FControl;
    bool FBreak = true;
    int FWidth = 150;
    int FMinHeight = 0;
    bool FFixedSize = false;
};

// Bands of tool bars in rows; its height follows the rows of the visible bands (0 when none
// is visible).
class TCoolBar : public TWinControl {
public:
    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;
    // Puts Control (a child of the bar) into a new band at the end; the band's id is its
    // position at creation.
    TCoolBand* AddBand(TControl* Control);
    int BandCount() const { return static_cast<int>(FBands.size()); }
    TCoolBand* Bands(int Index) const { return FBands.at(static_cast<size_t>(Index)).get(); }
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value) { FFixedSize = Value; }
    // The user may not move the bands.
    bool FixedOrder() const { return FFixedOrder; }
    void SetFixedOrder(bool Value) { FFixedOrder = Value; }
    // Holds the layout while the bands change (nestable); EndUpdate lays them out once.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Gives the band the whole width of its row (a double click on a band does the same); the
    // other bands of the row keep what their contents need.
    void MaximizeBand(TCoolBand* Band);
    AnsiString ClassName() const override { return "TCoolBar"; }

protected:
    void AlignControls() override;
    bool AlignSizesSelf() const override { return true; }
    void DblClick() override;

private:
    friend class TCoolBand;
    void MoveBand(int From, int To);
    std::vector<std::unique_ptr<TCoolBand>> FBands;
    bool FFixedSize = false;
    bool FFixedOrder = false;
    bool FAligning = false;
    int FUpdateCount = 0;
};

// Page control -------------------------------------------------------------------------------------

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value);
    // The page control shows its row of tabs only while some page's tab is visible.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int PageIndex() const;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TTabSheet"; }

private:
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

// Pages with a row of tabs; only the active page shows.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    int ActivePageIndex() const { return FActive; }
    // Shows the page; an index outside the pages shows none. OnChange does not fire.
    void SetActivePageIndex(int Value);
    TTabSheet* ActivePage() const { return FActive >= 0 && FActive < PageCount() ? Pages(FActive) : nullptr; }
    // A new last page named Name under Owner (the form that finds it by name), with its tab.
    TTabSheet* AddPage(TComponent* Owner, const char* Name, const AnsiString& Caption);
    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TPageControl"; }

protected:
    void AlignControls() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTab(TTabSheet* Page);
    // The pages or the active one changed: the right page shows at once, its place may wait.
    void PagesChanged();
    // Shows the tabs that are visible; true when the row of tabs shows.
    bool ShowTabs();
    // Shows the tabs and only the active page.
    void ShowActivePage();
    std::vector<TTabSheet*> FPages;
    int FActive = -1;
};

// Tab control -------------------------------------------------------------------------------------

// A row of tabs that switch what one set of controls shows (the controls lie outside it).
// Setting TabIndex from code fires nothing; a click on another tab fires OnChange.
class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    void AddTab(const AnsiString& Caption);
    int TabCount() const;
    AnsiString Tabs(int Index) const;
    int TabIndex() const;
    void SetTabIndex(int Value);
    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TTabControl"; }
};

// Item views: what list and tree views share ----------------------------------------------------------

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Source is the item view the drag began in; X and Y are the target's client coordinates.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is null when the drag ended without a drop.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// The mouse over the rows (client coordinates of the row area), its pop-up menu, and a drag of
// rows inside the program. A drag begins by BeginDrag from OnMouseDown; it runs while the left
// button is held: the view under the pointer is asked by OnDragOver and gets OnDragDrop when it
// accepted, and the source gets OnEndDrag. The rows' selection does not follow the pointer
// meanwhile.
class TCustomItemView : public TWinControl {
public:
    // Immediate starts the drag at once, else once the mouse has moved Threshold pixels.
    void BeginDrag(bool Immediate, int Threshold = 5);
    bool Dragging() const { return FDragging; }
    // Captions edited in place (a click on the selected row's caption, F2, or EditText/EditCaption).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool IsEditing() const;
    // Pixels from the top of one row to the next.
    int RowHeight() const;
    // Repaints the rows too.
    void Invalidate() override;
    // Holds drawing while many rows change (nestable).
    void BeginUpdate();
    void EndUpdate();
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    TCustomItemView(TComponent* AOwner, std::unique_ptr<TControlImpl> Impl);

private:
    friend struct TItemViewAccess;
    bool FReadOnly = true;
    bool FDragPending = false;
    bool FDragging = false;
    int FDragThreshold = 5;
    TPoint FDragStart;
    TCustomItemView* FDragTarget = nullptr;
    bool FDragAccepted = false;
    int FUpdateCount = 0;
};

// List view ----------------------------------------------------------------------------------------

class TListView;

class TListItem : public TObject {
public:
    explicit TListItem(TListView* Owner);
    ~TListItem() override;
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    TStringList* SubItems() const { return FSubItems.get(); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // The picture of the view's StateImages drawn before the row's own (-1: none).
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value);
    void* Data = nullptr;
    int Index() const;
    bool Selected() const;
    void SetSelected(bool Value);
    // Scrolls the view so that the row shows, whether or not the view shows now.
    void MakeVisible();
    // Starts editing the caption in place (the view's ReadOnly off).
    void EditCaption();

private:
    friend class TListView;
    void Changed();
    TListView* FOwner;
    AnsiString FCaption;
    std::unique_ptr<TStringList> FSubItems;
    int FImageIndex = -1;
    int FStateIndex = -1;
    mutable int FIndexHint = -1;  // where the row was last found
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// How one cell of a list view is drawn: a custom-draw handler sets what differs from the default
// drawing (clNone and an empty name keep the default).
struct TListCellStyle {
    TColor Background = clNone;
    TColor TextColor = clNone;
    AnsiString FontName;
    bool Bold = false;
};
class TListView;
using TListCustomDrawItemEvent = std::function<void(TListView* Sender, TListItem* Item, TListCellStyle& Style)>;
using TListCustomDrawSubItemEvent =
    std::function<void(TListView* Sender, TListItem* Item, int SubItem, TListCellStyle& Style)>;

// Rows of items with sub-item columns (the report view).
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, AnsiString& S)>;

class TListView : public TCustomItemView {
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;
    // A column of width 0 is hidden (its texts stay in the rows).
    void AddColumn(const AnsiString& Caption, int Width);
    int ColumnCount() const;
    void SetColumnAlignment(int Column, TAlignment Value);
    int ColumnWidth(int Column) const;
    void SetColumnWidth(int Column, int Width);
    TListItem* AddItem();
    // A new row at Index (at the end when Index is the count).
    TListItem* InsertItem(int Index);
    // The row under a client point, null over the empty area.
    TListItem* GetItemAt(int X, int Y) const;
    // Puts the rows in the order of their captions (byte order), keeping the selection.
    void AlphaSort();
    // Pictures of the rows' ImageIndex (16 by 16).
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* Value);
    // Pictures of the rows' StateIndex, drawn left of their small pictures.
    TImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TImageList* Value);
    // The end of an edit in place with text S: OnEdited may change S, which becomes the
    // caption (the old caption stays when OnEdited sets S back to it).
    void Edited(TListItem* Item, AnsiString S);
    TLVEditedEvent OnEdited;
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TListItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    void DeleteItem(int Index);
    void ClearItems();
    TListItem* Selected() const;
    void SetSelected(TListItem* Item);
    TViewStyle ViewStyle() const { return FViewStyle; }
    // vsList shows the captions alone, without column headers.
    void SetViewStyle(TViewStyle Value);
    // Several rows selectable at once (Ctrl and Shift), and how many are.
    void SetMultiSelect(bool Value);
    int SelCount() const;
    void SetColumnClick(bool Value);  // the headers answer clicks
    void SetColumnCaption(int Column, const AnsiString& Caption);
    // Fires when the current row or the selection changes.
    TNotifyEvent OnChange;
    // Asked each time a cell is drawn: the first column, then the sub-item columns (1-based).
    TListCustomDrawItemEvent OnCustomDrawItem;
    TListCustomDrawSubItemEvent OnCustomDrawSubItem;
    AnsiString ClassName() const override { return "TListView"; }

private:
    friend class TListItem;
    void UpdateRow(int Index);
    std::vector<std::unique_ptr<TListItem>> FItems;
    TViewStyle FViewStyle = vsReport;
    TImageList* FSmallImages = nullptr;
    TImageList* FStateImages = nullptr;
};

// Tree view ----------------------------------------------------------------------------------------

class TTreeView;

// A node of a tree view. Level 0 is the root level.
class TTreeNode : public TObject {
public:
    ~TTreeNode() override;
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& Value);
    TTreeNode* Parent() const { return FParent; }
    int Level() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value);
    bool Expanded() const;
    void SetExpanded(bool Value);
    TTreeView* TreeView() const { return FOwner; }
    // Its place among its siblings.
    int Index() const;
    // The rows shown just above and below (through expanded nodes), null at the ends.
    TTreeNode* GetPrevVisible() const;
    TTreeNode* GetNextVisible() const;
    // The row's rectangle in the tree's client coordinates (empty while not shown).
    TRect DisplayRect() const;
    // Whether Node is this node or lies below it.
    bool IsOrHasDescendant(const TTreeNode* Node) const;
    // Starts editing the caption in place (the tree's ReadOnly off).
    void EditText();
    void* Data = nullptr;

private:
    friend class TTreeView;
    friend struct TItemViewAccess;
    TTreeNode(TTreeView* Owner, TTreeNode* Parent);
    TTreeView* FOwner;
    TTreeNode* FParent;
    AnsiString FText;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    void* FItem = nullptr;  // the platform's row
};

// How one node of a tree view is drawn: a custom-draw handler sets what differs from the default
// drawing (clNone keeps the default colour, an empty FontName the view's font).
struct TTreeCellStyle {
    TColor TextColor = clNone;
    TFontStyles FontStyle = 0;
    AnsiString FontName;
    // Only while the node is painted (Canvas is null when it is only measured): a canvas on the
    // view, the row across the whole view, the caption's rectangle and the node's state. A
    // handler that draws the row itself on Canvas clears DefaultDraw.
    TCanvas* Canvas = nullptr;
    TRect RowRect, TextRect;
    TCustomDrawState State = 0;
    bool DefaultDraw = true;
    // A second text on the row, drawn after the default drawing, right-aligned to end
    // RightMargin pixels before the row's right edge, in the caption's colour (the highlight
    // text colour when selected).
    AnsiString RightText;
    int RightMargin = 0;
};
using TTVCustomDrawItemEvent = std::function<void(TTreeView* Sender, TTreeNode* Node, TTreeCellStyle& Style)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, AnsiString& S)>;
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TCustomItemView {
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;
    // Appends a node under Parent (a root-level node when Parent is null).
    TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& Text);
    // Puts a node first under Parent (first at the root level when Parent is null).
    TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& Text);
    // Puts a node just before Sibling, under Sibling's parent.
    TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& Text);
    // Deletes the node with the nodes below it; OnDeletion runs for each of them first.
    void DeleteNode(TTreeNode* Node);
    void ClearNodes();
    void FullExpand();
    // The node under a client point, null over the empty area.
    TTreeNode* GetNodeAt(int X, int Y) const;
    // The first row shown at the top; SetTopItem scrolls to make Node the top row.
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* Node);
    // The row marked as the drop target of a drag (drawn highlighted).
    TTreeNode* DropTarget() const { return FDropTarget; }
    void SetDropTarget(TTreeNode* Node);
    // Expand buttons at the root level.
    void SetShowRoot(bool Value);
    // Expand buttons on the nodes below the root level; without them the user cannot fold
    // the tree.
    void SetShowButtons(bool Value);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    // The end of an edit in place with text S: OnEdited may change S, which becomes the caption.
    void Edited(TTreeNode* Node, AnsiString S);
    TTVEditedEvent OnEdited;
    // Runs for every node that goes (DeleteNode, ClearNodes, the tree's end), so its Data can go.
    TTVChangedEvent OnDeletion;
    // The selected node changed.
    TTVChangedEvent OnChange;
    // Asked each time a node is drawn.
    TTVCustomDrawItemEvent OnCustomDrawItem;
    int RootCount() const { return static_cast<int>(FRoots.size()); }
    TTreeNode* Roots(int Index) const { return FRoots.at(static_cast<size_t>(Index)).get(); }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* Node);
    AnsiString ClassName() const override { return "TTreeView"; }

protected:
    // An image list that goes is forgotten.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTreeNode;
    TTreeNode* InsertAt(TTreeNode* Parent, int Index, const AnsiString& Text);
    void NotifyDeletion(TTreeNode* Node);
    void UpdateIcon(TTreeNode* Node);
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
    TTreeNode* FDropTarget = nullptr;
    TImageList* FImages = nullptr;
};

// Page scroller -------------------------------------------------------------------------------------

enum TPageScrollerOrientation { soHorizontal, soVertical };
// Delta comes in as the layer's step, negative towards the start; the handler may change it.
using TPageScrollEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y,
                                            TPageScrollerOrientation Orientation, int& Delta)>;

// Shows a part of one wider control (Control) and scrolls it sideways with arrow buttons at its
// ends, which appear only while there is something to scroll to on their side. Position is how
// far the control is scrolled, in pixels, 0 to the control's width less the visible width.
class TPageScroller : public TWinControl {
public:
    explicit TPageScroller(TComponent* AOwner);
    TWinControl* Control() const { return FControl; }
    // Puts the control in the scroller (as its parent) and gives it its full width.
    void SetControl(TWinControl* Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // The width of an arrow button.
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int Value);
    // Fits the control again after it changed its width.
    void Rescale();
    // One step of an arrow button: Direction -1 towards the start, 1 towards the end.
    void Scroll(int Direction);
    TPageScrollEvent OnScroll;
    AnsiString ClassName() const override { return "TPageScroller"; }

private:
    friend class TPageScrollerImpl;
    void Place();
    TWinControl* FControl = nullptr;
    int FPosition = 0;
    int FButtonSize = 12;
};

// Progress bar ----------------------------------------------------------------------------------------

// A bar filled from Min to Position out of Max; Position is kept within Min and Max.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);
    AnsiString ClassName() const override { return "TProgressBar"; }
};
