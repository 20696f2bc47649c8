// The DOCTYPE dialog: which of thirteen document types the selected declaration is, and the declaration of the type checked.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Created by the DOCTYPE command with the main window as owner and shown modally. When shown it
// checks the type of the main editor's selected text; OK leaves the declaration of the checked
// type in TagText (empty after Cancel). The two options are kept in [DOCTYPE] of the settings
// file, written on every close.
class TTagDoctypeForm : public TForm {
public:
    explicit TTagDoctypeForm(TComponent* AOwner);
    ~TTagDoctypeForm() override;

    AnsiString TagText;

    // In the order of the type table; TypeNone first.
    TRadioButton* TypeNone = nullptr;
    TRadioButton* TypeHtml40Mobile = nullptr;
    TRadioButton* TypeHtml401Strict = nullptr;
    TRadioButton* TypeHtml401Transitional = nullptr;
    TRadioButton* TypeHtml401Frameset = nullptr;
    TRadioButton* TypeCHtml10 = nullptr;
    TRadioButton* TypeXhtml10Strict = nullptr;
    TRadioButton* TypeXhtml10Transitional = nullptr;
    TRadioButton* TypeXhtml10Frameset = nullptr;
    TRadioButton* TypeXhtml11 = nullptr;
    TRadioButton* TypeXhtmlBasic = nullptr;
    TRadioButton* TypeIsoIec = nullptr;
    TCheckBox* WithDtd = nullptr;
    TCheckBox* Return = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    // The number of types, TypeNone included.
    static constexpr int TypeCount = 12;
    // The type (0 = TypeNone) whose public identifier Text holds, its letters compared in upper case.
    static int RecogniseType(const AnsiString& Text);
    // The declaration of type Type: with its system identifier when WithSystemId and the type has
    // one, on a second line when BreakLine too.
    static AnsiString Declaration(int Type, bool WithSystemId, bool BreakLine);
    // The checked type.
    int CheckedType() const;
    AnsiString ClassName() const override { return "TTagDoctypeForm"; }

private:
    TRadioButton* FTypes[TypeCount] = {};
};

extern TTagDoctypeForm* TagDoctypeForm;
