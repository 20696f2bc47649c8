// The value dialog for a script function defined in the active document.
#pragma once

#include "script/Ucommondlg.h"

class TCommonJavaFuncDlgForm : public TCommonDlgForm {
public:
    explicit TCommonJavaFuncDlgForm(TComponent* AOwner);
    ~TCommonJavaFuncDlgForm() override;
    TListBox* FuncList = nullptr;
    TEdit* ValueBox = nullptr;
    void FormShow(TObject* Sender);
    void FuncListClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonJavaFuncDlgForm"; }
};

extern TCommonJavaFuncDlgForm* CommonJavaFuncDlgForm;
