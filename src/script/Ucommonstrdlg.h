// The one-line text value dialog with its history of entered texts.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

// The caller writes ExpText, CaptionText and InitText, places the dialog, shows it modally and
// reads ResultText (empty unless OK) and Cancelled (true unless OK).
class TCommonStrDlgForm : public TForm {
public:
    explicit TCommonStrDlgForm(TComponent* AOwner);

    TLabel* ExpLabel = nullptr;
    TComboBox* ValueBox = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    AnsiString ExpText;
    AnsiString CaptionText;
    AnsiString InitText;
    AnsiString ResultText;
    bool Cancelled = true;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TCommonStrDlgForm"; }
};

extern TCommonStrDlgForm* CommonStrDlgForm;

// Asks for one line of text with the dialog, placed against Reference; Cancelled tells a
// dismissal from an empty answer.
AnsiString AskText(TComponent* Owner, TControl* Reference, const AnsiString& Explanation,
                   const AnsiString& Caption, const AnsiString& Initial, bool* Cancelled = nullptr);
