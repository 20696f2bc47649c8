// Extra controls of the class library: panels, splitters and pictures.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain area that holds other controls, with an optional bevel and a caption, centred unless
// Alignment says otherwise.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // The second bevel, drawn just inside the outer one.
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    // Where the caption stands across the panel (it is always centred from top to bottom).
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Pixels kept free inside the bevel on every side: aligned children stay off them.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    AnsiString ClassName() const override { return "TPanel"; }

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void AdjustClientRect(TRect& Rect) override;

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    TAlignment FAlignment = taCenter;
    int FBorderWidth = 0;
};

// A bar that the user drags to resize the control aligned right before it on the same side.
class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TComponent* AOwner);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value; }
    // The control this splitter resizes: the visible sibling with the same alignment that it
    // touches; null when there is none.
    TControl* FindResizeControl() const;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;
    AnsiString ClassName() const override { return "TSplitter"; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    int FMinSize = 30;
    TControl* FDragControl = nullptr;
    TPoint FDragStart;
    int FStartSize = 0;
};

// Shows a picture, drawn at its top-left corner, centred or stretched to the control.
class TImage : public TCustomControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TBitmap* Picture() const { return FPicture.get(); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // The tool tip shown while the pointer rests on the picture.
    void SetHint(const AnsiString& Value);
    AnsiString ClassName() const override { return "TImage"; }

protected:
    void Paint() override;

private:
    std::unique_ptr<TBitmap> FPicture;
    bool FStretch = false;
    bool FCenter = false;
};

struct TRadioGroupButtons;

// A group box of radio buttons, one per line of Items, laid out in Columns columns. ItemIndex is
// the chosen button, -1 for none; setting it from code, like the user's click, runs OnClick, but
// only when it changes. An index past the last item chooses the last one, a negative one none.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The button of item Index in the group's client coordinates (empty for a bad index).
    TRect ButtonRect(int Index) const;
    AnsiString ClassName() const override { return "TRadioGroup"; }

private:
    void ItemsChanged();
    void Check();
    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TRadioGroupButtons> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
};
