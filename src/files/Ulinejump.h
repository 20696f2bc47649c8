// Go to line: moves the main editor's caret to the start of a given row.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TLineJumpForm : public TForm {
public:
    explicit TLineJumpForm(TComponent* AOwner);

    TGroupBox* GroupBox1 = nullptr;  // "移動先"
    TComboBox* LineNum = nullptr;
    TButton* Button1 = nullptr;  // "OK"
    TButton* Button2 = nullptr;  // "キャンセル"

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // The row a typed text names: its number less one, the first row for anything that is not a
    // number or below 1; the editor keeps it within its rows.
    static int RowOf(const AnsiString& Text);
    AnsiString ClassName() const override { return "TLineJumpForm"; }
};
