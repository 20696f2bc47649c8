// The value dialog for a number with a CSS unit, sharing the number history.
#pragma once

#include "script/Ucommondlg.h"

class TCommonCNumDlgForm : public TCommonDlgForm {
public:
    explicit TCommonCNumDlgForm(TComponent* AOwner);
    ~TCommonCNumDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TComboBox* UnitBox = nullptr;
    TLabel* ExpLabel = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    // Splits "12px" into "12" and the unit's index in UnitBox; 9 "(なし)" when no unit ends it.
    static void SplitUnit(const AnsiString& Text, AnsiString& Number, int& Unit);
    AnsiString ClassName() const override { return "TCommonCNumDlgForm"; }
};

extern TCommonCNumDlgForm* CommonCNumDlgForm;
