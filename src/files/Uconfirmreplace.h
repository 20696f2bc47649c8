// The question before one replacement: replace, skip, replace the rest, or stop.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TConfirmReplaceForm : public TForm {
public:
    explicit TConfirmReplaceForm(TComponent* AOwner);

    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;           // "はい(&Y)": replace this hit
    TButton* Button2 = nullptr;           // "いいえ(&N)": skip it
    TButton* AllReplaceButton = nullptr;  // "連続置換(&A)": replace it and go on through the rest
    TButton* Button4 = nullptr;           // "中止(&A)": stop
    TCheckBox* HideDialog = nullptr;      // no more questions in this run

    // 0 replace, 1 skip, 2 replace and go on, 3 stop; closing otherwise leaves 1.
    int Answer = 1;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TConfirmReplaceForm"; }
};
