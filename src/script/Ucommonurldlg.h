// The value dialog for a site address, with its history and the import of an Internet shortcut.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"

class TCommonUrlDlgForm : public TCommonDlgForm {
public:
    explicit TCommonUrlDlgForm(TComponent* AOwner);
    ~TCommonUrlDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    TSpeedButton* GetFile = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void GetFileClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonUrlDlgForm"; }
};

extern TCommonUrlDlgForm* CommonUrlDlgForm;
