// The heading dialog: level H1 to H6 and alignment, with a preview of the heading's size.
#pragma once

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"

class TTagHForm : public TTagDlgForm {
public:
    explicit TTagHForm(TComponent* AOwner);
    ~TTagHForm() override;
    AnsiString EndTagText;

    TPanel* Preview = nullptr;
    TComboBox* Size = nullptr;
    TComboBox* Align = nullptr;

    void FormShow(TObject* Sender);
    void SizeChange(TObject* Sender);
    void AlignChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagHForm"; }

protected:
    // "H" and the level of the selected Size item, such as "H3".
    AnsiString StyleElement() const override;

private:
    int Level() const;
};

extern TTagHForm* TagHForm;
