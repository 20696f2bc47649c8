// The FONT and BASEFONT dialog: typeface, size and colour with a live preview.
#pragma once

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"

// Mode 0 builds a FONT tag, mode 1 a BASEFONT tag; any other mode builds nothing.
class TTagFontForm : public TTagDlgForm {
public:
    explicit TTagFontForm(TComponent* AOwner);
    ~TTagFontForm() override;
    int Mode = 0;

    TPanel* Preview = nullptr;
    TComboBox* Face = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TComboBox* Size = nullptr;
    TComboBox* Color = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;

    void FormShow(TObject* Sender);
    void FaceChange(TObject* Sender);
    void SizeChange(TObject* Sender);
    void ColorChange(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    // The colour the preview shows for a colour item: black for none, grey text for
    // "transparent" and "none", else the colour the text names (-1 when it names none).
    static TColor PreviewColor(const AnsiString& Item);
    AnsiString ClassName() const override { return "TTagFontForm"; }

protected:
    AnsiString StyleElement() const override { return "FONT"; }
};

extern TTagFontForm* TagFontForm;
