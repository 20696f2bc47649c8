// The RUBY dialog: a base text with its ruby text, drawn as a preview.
#pragma once

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"

// Rb is preset with the editor's selection; OK needs both texts and builds the whole element.
class TTagRubyForm : public TTagDlgForm {
public:
    explicit TTagRubyForm(TComponent* AOwner);
    ~TTagRubyForm() override;

    TEdit* Rt = nullptr;
    TEdit* Rb = nullptr;
    TPanel* Preview = nullptr;
    TImage* PreviewImage = nullptr;

    void FormShow(TObject* Sender);
    void RtChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagRubyForm"; }

protected:
    AnsiString StyleElement() const override { return "RUBY"; }
};

extern TTagRubyForm* TagRubyForm;
