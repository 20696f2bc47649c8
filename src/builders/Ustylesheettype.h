// The selector-type dialog: what the style-sheet builder makes (a class rule, a pseudo rule or the declarations alone), and its insertion.
#pragma once

#include "builders/BuilderProtocol.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TEditor;

class TStyleSheetTypeForm : public TBuilderForm {
public:
    explicit TStyleSheetTypeForm(TComponent* AOwner);
    ~TStyleSheetTypeForm() override;

    TRadioButton* Type01 = nullptr;  // a rule for the class name
    TRadioButton* Type02 = nullptr;  // a rule for the name and a pseudo-class or pseudo-element
    TRadioButton* Type03 = nullptr;  // the declarations alone
    TEdit* ClassName_ = nullptr;     // the component "ClassName": the selector as typed
    TComboBox* GiziName = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    // Where the rule goes; the main window's editor when not set.
    TEditor* Editor = nullptr;

    void FormShow(TObject* Sender);
    void Type01Click(TObject* Sender);
    void Type02Click(TObject* Sender);
    void Type03Click(TObject* Sender);
    void GiziNameChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // The text inserted for the builder's declarations Style under the dialog's choices.
    AnsiString RuleText(const AnsiString& Style) const;
    AnsiString ClassName() const override { return "TStyleSheetTypeForm"; }
};

extern TStyleSheetTypeForm* StyleSheetTypeForm;

// The message of a builder that failed to come up.
extern const char* const BuilderResourceMessage;
