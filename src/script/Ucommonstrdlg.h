// The value dialog for a line of text, with its history.
#pragma once

#include "script/Ucommondlg.h"

class TCommonStrDlgForm : public TCommonDlgForm {
public:
    explicit TCommonStrDlgForm(TComponent* AOwner);
    ~TCommonStrDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonStrDlgForm"; }
};

extern TCommonStrDlgForm* CommonStrDlgForm;

// Asks for one line of text with the dialog, placed against Reference; Cancelled tells a
// dismissal from an empty answer.
AnsiString AskText(TComponent* Owner, TControl* Reference, const AnsiString& Explanation,
                   const AnsiString& Caption, const AnsiString& Initial, bool* Cancelled = nullptr);
