// The colour sensor's options dialog: which attributes and properties are scanned and how checks run.
#pragma once

#include <vector>

#include "sensors/SensorOptionControls.h"
#include "vcl/ComCtrls.h"

class TColorSensorOptionForm : public TSensorOptionForm {
public:
    explicit TColorSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet *TargetPage = nullptr, *CheckPage = nullptr;
    // The check lists: one box per item, captioned with the attribute or property and named by
    // its settings key.
    std::vector<TCheckBox*> HtmlAttrList, CssAttrList;
    TCheckBox *AutoRecheckAfter = nullptr, *ClearEscape = nullptr, *ClearSingleQuote = nullptr;

    void FormShow(TObject* Sender) override;
    void ApplyOptionClick(TObject* Sender) override;
    AnsiString ClassName() const override { return "TColorSensorOptionForm"; }
};
