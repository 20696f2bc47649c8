// The value dialog for a font family, added to or replacing a comma-separated font list.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/ExtCtrls.h"

class TCommonFontDlgForm : public TCommonDlgForm {
public:
    explicit TCommonFontDlgForm(TComponent* AOwner);
    ~TCommonFontDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TPanel* PreviewPanel = nullptr;
    TButton* Add = nullptr;
    TButton* Overwrite = nullptr;
    void FormShow(TObject* Sender);
    void ValueBoxChange(TObject* Sender);
    void ValueBoxDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void AddClick(TObject* Sender);
    void OverwriteClick(TObject* Sender);
    // The font list with Family added: unchanged when it holds Family already (as a substring),
    // Family alone for an empty list, else List + "," + Family.
    static AnsiString AddFamily(const AnsiString& List, const AnsiString& Family);
    AnsiString ClassName() const override { return "TCommonFontDlgForm"; }

private:
    AnsiString SelectedFamily() const;
};

extern TCommonFontDlgForm* CommonFontDlgForm;
