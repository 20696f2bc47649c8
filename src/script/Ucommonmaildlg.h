// The value dialog for a mail address, offering the user's own addresses.
#pragma once

#include "script/Ucommondlg.h"

class TCommonMailDlgForm : public TCommonDlgForm {
public:
    explicit TCommonMailDlgForm(TComponent* AOwner);
    ~TCommonMailDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonMailDlgForm"; }
};

extern TCommonMailDlgForm* CommonMailDlgForm;
