// The value dialog for one of the 140 colour names, each with its swatch.
#pragma once

#include "script/Ucommondlg.h"

class TCommonClrNameDlgForm : public TCommonDlgForm {
public:
    explicit TCommonClrNameDlgForm(TComponent* AOwner);
    ~TCommonClrNameDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* Code = nullptr;
    void FormShow(TObject* Sender);
    void ValueBoxChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonClrNameDlgForm"; }
};

extern TCommonClrNameDlgForm* CommonClrNameDlgForm;
