// The search sensor's options dialog: automatic checks, the search tool bar and letter case.
#pragma once

#include "sensors/SensorOptionControls.h"
#include "vcl/ComCtrls.h"

class TSearchSensorOptionForm : public TSensorOptionForm {
public:
    explicit TSearchSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* Page1 = nullptr;  // "検査設定"
    TGroupBox* GroupBox1 = nullptr;  // "詳細設定"
    TCheckBox* AutoToolBarShow = nullptr;
    TCheckBox* UpperLowerChar = nullptr;

    void FormShow(TObject* Sender) override;
    void ApplyOptionClick(TObject* Sender) override;
    AnsiString ClassName() const override { return "TSearchSensorOptionForm"; }
};
