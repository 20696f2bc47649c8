// The HR dialog: thickness, length, alignment, colour and shading of a rule, drawn as a preview.
#pragma once

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"

class TTagHRForm : public TTagDlgForm {
public:
    explicit TTagHRForm(TComponent* AOwner);
    ~TTagHRForm() override;

    TComboBox* Size = nullptr;
    TComboBox* Width = nullptr;
    TComboBox* Align = nullptr;
    TComboBox* Color = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TCheckBox* Noshade = nullptr;
    TPanel* Preview = nullptr;
    TImage* PreviewImage = nullptr;

    void FormShow(TObject* Sender);
    void SizeChange(TObject* Sender);
    void NoshadeClick(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    // Draws the rule of RuleWidth x RuleHeight centred on Picture (already filled): solid in
    // RuleColor, else sunken. What lies outside the picture is clipped; a side of 0 or less draws nothing.
    static void DrawRule(TBitmap* Picture, int RuleWidth, int RuleHeight, bool Solid, TColor RuleColor);
    AnsiString ClassName() const override { return "TTagHRForm"; }

protected:
    AnsiString StyleElement() const override { return "HR"; }
};

extern TTagHRForm* TagHRForm;
