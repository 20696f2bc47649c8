// Speed buttons of the class library: flat buttons that show a caption and can stay pressed.
#pragma once

#include "vcl/Controls.h"

// A button without a window border until the pointer is over it (Flat). Down shows it pressed;
// the program sets it, a click does not keep it down.
class TSpeedButton : public TWinControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    bool Flat() const;
    void SetFlat(bool Value);
    bool Down() const;
    void SetDown(bool Value);
    void Click() override;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TSpeedButton"; }
};
