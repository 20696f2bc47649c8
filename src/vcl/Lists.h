// List controls of the class library: the owner-drawn list box, the combo box and the scroll box.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Controls.h"


// The state of a list item being drawn by its owner.
using TOwnerDrawState = unsigned;
constexpr TOwnerDrawState odSelected = 0x01;
constexpr TOwnerDrawState odFocused = 0x10;
class TListBox;
using TDrawItemEvent = std::function<void(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

// A list of texts, one row of ItemHeight pixels each, drawn by OnDrawItem when it is set (on
// Canvas, brush and font already set for the row's state) and as plain text otherwise. A press
// of the left or right button selects the row under the pointer before OnMouseDown runs; the
// arrow keys, Page Up/Down, Home and End move the selection after OnKeyDown has left the key;
// the control's PopupMenu then acts on the row selected.
class TListBox : public TCustomControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;
    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);  // -1 for none; scrolls the row into view
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // The row at a client point; -1 below the last one.
    int ItemAtPos(TPoint Point) const;
    TRect ItemRect(int Index) const;
    // bsNone leaves out the sunken edge (set before the list first shows).
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
    // The width in pixels the rows are drawn across; while it is wider than the client area a
    // horizontal scroll bar shows and the rows move sideways with it.
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int Value);
    TDrawItemEvent OnDrawItem;
    AnsiString ClassName() const override { return "TListBox"; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Resize() override;
    void Dispatch(TMessage& Message) override;

private:
    void ItemsChanged();
    void UpdateScrollBar();
    int VisibleRows() const;
    void SetScrollLeft(int Value);
    std::unique_ptr<TStringList> FItems;
    int FItemIndex = -1;
    int FItemHeight = 16;
    int FTopIndex = 0;
    int FScrollWidth = 0;
    int FScrollLeft = 0;
    bool FHorzBar = false;
    TBorderStyle FBorderStyle = bsSingle;
};

// csOwnerDrawFixed: a drop-down list whose rows, ItemHeight pixels each, and face are drawn by
// OnDrawItem.
enum TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed };
constexpr TOwnerDrawState odComboBoxEdit = 0x1000;  // the face of the closed box
class TComboBox;
using TComboDrawItemEvent = std::function<void(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

// A box with a drop-down list; csDropDown lets the user type any text. Setting Text from code
// fires OnChange, as typing does.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    // The list; changing it keeps the typed text.
    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // Items the open list shows before it scrolls.
    int DropDownCount() const;
    void SetDropDownCount(int Value);
    // The canvas OnDrawItem draws on; it draws only while that event runs (Rect in its
    // coordinates, brush and font set for the row's state).
    TCanvas* Canvas() const { return FDrawCanvas; }
    void Dispatch(TMessage& Message) override;
    TNotifyEvent OnChange;
    TComboDrawItemEvent OnDrawItem;
    AnsiString ClassName() const override { return "TComboBox"; }
    // Draws row Index (or the face with odComboBoxEdit) through OnDrawItem onto a picture of
    // Width x Height; false when the box is not owner-drawn.
    bool DrawItem(int Index, int Width, int Height, TOwnerDrawState State, TBitmap* Picture);

private:
    void ItemsChanged();
    std::unique_ptr<TStringList> FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FItemHeight = 16;
    TCanvas* FDrawCanvas = nullptr;
};

// A window whose children may reach beyond it: scroll bars show what lies outside.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    // Makes the scrolled area as large as the children reach (after a child changed size).
    void UpdateScrollRange();
    AnsiString ClassName() const override { return "TScrollBox"; }
};
