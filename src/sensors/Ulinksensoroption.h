// The link sensor's options dialog: which attributes and properties are checked, which results are listed, how checks run and what they do with their findings.
#pragma once

#include <vector>

#include "sensors/SensorOptionControls.h"
#include "vcl/ComCtrls.h"

class TLinkSensorOptionForm : public TSensorOptionForm {
public:
    explicit TLinkSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet *TargetPage = nullptr, *VisiblePage = nullptr, *CheckPage = nullptr, *ActionPage = nullptr;
    // The check lists: one box per item, named by the item's settings key.
    std::vector<TCheckBox*> HtmlAttrList, CssAttrList, ResultList;
    TCheckBox *MissPath = nullptr, *MissPathAsError = nullptr, *AutoRecheckAfter = nullptr, *ClearEscape = nullptr,
              *ClearSingleQuote = nullptr, *SkipDollar = nullptr, *DblClickToModify = nullptr;

    void FormShow(TObject* Sender) override;
    void ApplyOptionClick(TObject* Sender) override;
    void MissPathClick(TObject* Sender);
    AnsiString ClassName() const override { return "TLinkSensorOptionForm"; }

private:
    void FitToCaptions();
};
