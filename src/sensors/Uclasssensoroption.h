// The class sensor's options dialog: which values are checked, how checks run and what they do with their findings.
#pragma once

#include "sensors/SensorOptionControls.h"
#include "vcl/ComCtrls.h"

class TClassSensorOptionForm : public TSensorOptionForm {
public:
    explicit TClassSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet *CheckPage = nullptr, *ActionPage = nullptr;
    TGroupBox* MissGroup = nullptr;
    TCheckBox *CheckClass = nullptr, *CheckId = nullptr, *MissPath = nullptr, *MissPathAsError = nullptr,
              *AutoRecheckAfter = nullptr, *ClearEscape = nullptr, *ClearSingleQuote = nullptr, *SkipDollar = nullptr,
              *DblClickToModify = nullptr;

    void FormShow(TObject* Sender) override;
    void ApplyOptionClick(TObject* Sender) override;
    void MissPathClick(TObject* Sender);
    AnsiString ClassName() const override { return "TClassSensorOptionForm"; }
};
