// The search sensor's options dialog: automatic checks, the search tool bar and letter case.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TSearchSensorOptionForm : public TForm {
public:
    explicit TSearchSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* Page1 = nullptr;  // "検査設定"
    TGroupBox* GroupBox1 = nullptr;  // "詳細設定"
    TCheckBox* AutoRecheck = nullptr;
    TCheckBox* AutoToolBarShow = nullptr;
    TCheckBox* UpperLowerChar = nullptr;
    TButton* Button1 = nullptr;  // "OK"
    TButton* Button2 = nullptr;  // "キャンセル"
    TButton* ApplyOption = nullptr;  // "適用(&A)"

    void FormShow(TObject* Sender);
    // Writes the keys, then the current sensor re-reads its options and checks again.
    void ApplyOptionClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TSearchSensorOptionForm"; }
};
