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

// A group box of radio buttons, one per item of Items, one under the other; at most one is
// chosen. OnClick runs when the user chooses one.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    TStrings* Items() const { return FItems.get(); }
    // The chosen item; -1 for none. Setting it does not run OnClick.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    AnsiString ClassName() const override { return "TRadioGroup"; }

private:
    void ItemsChanged();
    std::unique_ptr<TStringList> FItems;
};
