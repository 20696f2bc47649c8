// The value dialog for a colour typed as six hexadecimal digits or as three decimal channels.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/ExtCtrls.h"

class TCommonInputClrDlgForm : public TCommonDlgForm {
public:
    explicit TCommonInputClrDlgForm(TComponent* AOwner);
    ~TCommonInputClrDlgForm() override;
    TEdit* HexValue = nullptr;
    TEdit* rValue = nullptr;
    TEdit* gValue = nullptr;
    TEdit* bValue = nullptr;
    TPanel* PrevColor = nullptr;
    void FormShow(TObject* Sender);
    void HexValueChange(TObject* Sender);
    void rValueChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonInputClrDlgForm"; }

private:
    void SetColor(TColor Color);
    bool Updating = false;
};

extern TCommonInputClrDlgForm* CommonInputClrDlgForm;
