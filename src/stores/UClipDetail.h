// The detail window of one clip: its text coloured as HTML, its number, time and length.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TEditor;

// Made by the clip log's detail command with the clip-log window as owner; ClipIndex is set
// before it is shown modally.
class TClipDetailForm : public TForm {
public:
    explicit TClipDetailForm(TComponent* AOwner);

    int ClipIndex = 0;
    TPanel* MemoPanel = nullptr;
    TEditor* Memo = nullptr;
    TPanel* InfoPanel = nullptr;
    TPanel* Num = nullptr;
    TPanel* Date = nullptr;
    TPanel* Count = nullptr;
    TButton* Button1 = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TClipDetailForm"; }
};
