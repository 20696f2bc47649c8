// The style-apply dialog: how a tag dialog's style slot is set, by a class or ID name of the document and its sheets or by a style attribute.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

// Opened by a tag dialog's style button; the tag dialog reads Applied, AttrValue and AttrName.
// Applied is set by OK and by "破棄" (which answers an empty value named STYLE).
class TStyleApplyForm : public TForm {
public:
    explicit TStyleApplyForm(TComponent* AOwner);
    ~TStyleApplyForm() override;
    bool Applied = false;
    AnsiString ElementName;
    AnsiString AttrValue;
    AnsiString AttrName;

    TLabel* Label1 = nullptr;
    TRadioButton* TypeClass = nullptr;
    TRadioButton* TypeId = nullptr;
    TRadioButton* TypeStyle = nullptr;
    TComboBox* Class = nullptr;
    TComboBox* Id = nullptr;
    TEdit* Style = nullptr;
    TSpeedButton* GetStyle = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void TypeClick(TObject* Sender);
    void GetStyleClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    // Each entry cut to the text after its first Mark; an entry without Mark stays whole.
    static void CutAfter(TStrings* List, char Mark);
    AnsiString ClassName() const override { return "TStyleApplyForm"; }
};

extern TStyleApplyForm* StyleApplyForm;
