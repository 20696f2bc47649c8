// Speed buttons of the class library: flat buttons with a caption or a picture, alone or in a group of toggles.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

// A button without a window border until the pointer is over it (Flat).
// With GroupIndex 0, Down only shows it pressed: the program sets it, a click does not keep it
// down. With another GroupIndex it is a toggle: a click puts it down and the other buttons of its
// group on the same parent up; a down button goes up on a click only while AllowAllUp is set.
// SetDown from code runs no OnClick.
class TSpeedButton : public TWinControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Flat() const;
    void SetFlat(bool Value);
    bool Down() const;
    void SetDown(bool Value);
    // The picture drawn on the button (beside the caption when there is one).
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    void Click() override;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TSpeedButton"; }

private:
    std::unique_ptr<TBitmap> FGlyph;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};
