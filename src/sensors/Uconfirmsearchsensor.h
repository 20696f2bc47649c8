// The one-time question whether to show the search tool bar that the search sensor takes its keyword from.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TConfirmSearchSensorForm : public TForm {
public:
    explicit TConfirmSearchSensorForm(TComponent* AOwner);

    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;  // "はい(&Y)": shows the search tool bar
    TButton* Button2 = nullptr;  // "いいえ(&N)"

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // However the question closes, it is never asked again.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TConfirmSearchSensorForm"; }
};
