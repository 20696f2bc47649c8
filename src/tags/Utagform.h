// The form-control dialogs: FORM, INPUT (text and password, checkbox and radio, submit, reset, button and hidden, image), TEXTAREA and BUTTON.
#pragma once

#include "tags/Utagdlg.h"

// The style slot of these dialogs names its "作成" button GetStyle, except BUTTON and the image button (Button3).
class TTagFormForm : public TTagDlgForm {
public:
    // Builds the FORM dialog on the shared TTagDlgForm base. Each control pointer below starts as
    // nullptr and stays null until something assigns it.
    explicit TTagFormForm(TComponent* AOwner);
    ~TTagFormForm() override;
    TEdit* Action = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TComboBox* Method = nullptr;
    // The request method choice; a combo box, so what it allows depends on its style, which is set
    // where the control is built.
    TComboBox* Mime = nullptr;  // written as ENCTYPE
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    // Gives back a fixed string that must match the class name, one override per dialog class.
    AnsiString ClassName() const override { return "TTagFormForm"; }

protected:
    // The element name this dialog reports to the base class. Here it is a fixed tag name, unlike
    // the heading dialog, where the name follows the selected level.
    AnsiString StyleElement() const override { return "FORM"; }
};

// Mode 0 text, 1 password.
class TTagInputTextForm : public TTagDlgForm {
public:
    explicit TTagInputTextForm(TComponent* AOwner);
    ~TTagInputTextForm() override;
    // A plain int that starts at 0, the text mode; the same class serves both input types.
    int Mode = 0;
    TEdit* Name = nullptr;
    TEdit* Value = nullptr;
    TEdit* Size = nullptr;
    TEdit* Maxlength = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagInputTextForm"; }

protected:
    // Text and password share INPUT as their element, so Mode never changes this name.
    AnsiString StyleElement() const override { return "INPUT"; }
};

class TTagTextareaForm : public TTagDlgForm {
public:
    explicit TTagTextareaForm(TComponent* AOwner);
    ~TTagTextareaForm() override;
    TEdit* Name = nullptr;
    TEdit* Rows = nullptr;
    TEdit* Cols = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagTextareaForm"; }

protected:
    AnsiString StyleElement() const override { return "TEXTAREA"; }
};

// Mode 0 checkbox, 1 radio.
class TTagInputCheckboxForm : public TTagDlgForm {
public:
    explicit TTagInputCheckboxForm(TComponent* AOwner);
    ~TTagInputCheckboxForm() override;
    // Starts at 0, the checkbox mode; the one class serves both checkbox and radio.
    int Mode = 0;
    TEdit* Name = nullptr;
    TEdit* Value = nullptr;
    TCheckBox* Checked = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagInputCheckboxForm"; }

protected:
    // Checkbox and radio both report INPUT.
    AnsiString StyleElement() const override { return "INPUT"; }
};

// Mode 0 submit, 1 reset (no NAME), 2 button, 3 hidden (no style attribute).
class TTagInputButtonsForm : public TTagDlgForm {
public:
    explicit TTagInputButtonsForm(TComponent* AOwner);
    ~TTagInputButtonsForm() override;
    // Starts at 0, the submit mode; TypeWord turns the number into the written type word.
    int Mode = 0;
    // These labels are kept as fields, unlike the unnamed labels the frame and head dialogs
    // create, so they can still be reached after construction.
    TLabel* NameLabel = nullptr;
    TEdit* Name = nullptr;
    TLabel* ValueCaption = nullptr;
    TEdit* Value = nullptr;
    TLabel* StyleLabel = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    // The type word of a mode: "submit", "reset", "button", "hidden".
    static AnsiString TypeWord(int Mode);
    AnsiString ClassName() const override { return "TTagInputButtonsForm"; }

protected:
    // Every button mode reports INPUT, the hidden mode included.
    AnsiString StyleElement() const override { return "INPUT"; }
};

class TTagButtonForm : public TTagDlgForm {
public:
    explicit TTagButtonForm(TComponent* AOwner);
    ~TTagButtonForm() override;
    TEdit* Name = nullptr;
    TEdit* Value = nullptr;
    // BUTTON picks its type from this combo instead of a Mode number.
    TComboBox* Type = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagButtonForm"; }

protected:
    // BUTTON is its own element, unlike the input button modes, which report INPUT.
    AnsiString StyleElement() const override { return "BUTTON"; }
};

class TTagInputImageForm : public TTagDlgForm {
public:
    explicit TTagInputImageForm(TComponent* AOwner);
    ~TTagInputImageForm() override;
    TEdit* Name = nullptr;
    TEdit* Src = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Alt = nullptr;
    TComboBox* Align = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagInputImageForm"; }

protected:
    // The image button is an INPUT as well.
    AnsiString StyleElement() const override { return "INPUT"; }
};

// One global pointer per dialog class. In the frame and head dialogs shown, each constructor
// stores this, and the destructor clears it only while it still points at that object.
extern TTagFormForm* TagFormForm;
extern TTagInputTextForm* TagInputTextForm;
extern TTagTextareaForm* TagTextareaForm;
extern TTagInputCheckboxForm* TagInputCheckboxForm;
extern TTagInputButtonsForm* TagInputButtonsForm;
extern TTagButtonForm* TagButtonForm;
extern TTagInputImageForm* TagInputImageForm;
