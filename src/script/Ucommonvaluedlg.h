// The value dialog that offers the document's ID values.
#pragma once

#include "script/Ucommondlg.h"

// The drop-down is refilled from the main editor each time the dialog shows, and the box is
// emptied. OK confirms whatever text is in the box.
class TCommonValueDlgForm : public TCommonDlgForm {
public:
    explicit TCommonValueDlgForm(TComponent* AOwner);
    ~TCommonValueDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonValueDlgForm"; }
};

extern TCommonValueDlgForm* CommonValueDlgForm;
