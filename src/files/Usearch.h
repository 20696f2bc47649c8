// The find and replace dialog: one page for each mode, its histories and check boxes kept in the settings file.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TSearchForm : public TForm {
public:
    explicit TSearchForm(TComponent* AOwner);
    ~TSearchForm() override;

    TPageControl* PageControl = nullptr;
    TTabSheet* PageSearch = nullptr;
    TTabSheet* PageReplace = nullptr;
    // The find page.
    TComboBox* sSearchWordList = nullptr;
    TRadioGroup* sStartPos = nullptr;
    TCheckBox* sMatchCase = nullptr;
    TCheckBox* sZenkakuHankaku = nullptr;
    TCheckBox* sSearchPerWord = nullptr;
    TCheckBox* sIgnoreRet = nullptr;
    TCheckBox* sIgnoreSpace = nullptr;
    // The replace page.
    TComboBox* rFromWordList = nullptr;
    TComboBox* rToWordList = nullptr;
    TRadioGroup* rStartPos = nullptr;
    TCheckBox* rMatchCase = nullptr;
    TCheckBox* rZenkakuHankaku = nullptr;
    TCheckBox* rSearchPerWord = nullptr;
    TCheckBox* rIgnoreRet = nullptr;
    TCheckBox* rIgnoreSpace = nullptr;
    TCheckBox* rReplaceAll = nullptr;
    TCheckBox* rConfirmReplace = nullptr;
    TCheckBox* rFastReplace = nullptr;
    TCheckBox* rSuperFastReplace = nullptr;
    TCheckBox* rShowResult = nullptr;
    TButton* GoUp = nullptr;
    TButton* GoDown = nullptr;
    TButton* CloseDialog = nullptr;

    AnsiString PresetFrom;  // texts that replace the remembered ones when not empty
    AnsiString PresetTo;
    int Mode = 0;        // 0 find, 1 replace
    int Direction = -1;  // set by the button that closed the dialog: -1 cancelled, 0 down, 1 up

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void GoDownClick(TObject* Sender);
    void GoUpClick(TObject* Sender);
    void CloseDialogClick(TObject* Sender);
    void rReplaceAllClick(TObject* Sender);
    void rFastReplaceClick(TObject* Sender);
    void rSuperFastReplaceClick(TObject* Sender);
    // Writes the texts, the start position and the boxes of the page shown, and its histories.
    void SaveSettings();
    AnsiString ClassName() const override { return "TSearchForm"; }

private:
    // The four option boxes and the start position follow whether the super-fast replace is in
    // effect.
    void SuperFastTail(bool SuperFast);
};
