// The head dialogs: META with the character set, META with a name and content, META refresh, BASE and LINK; and the APPLET dialog.
#pragma once

#include "tags/Utagdlg.h"

// The first of three dialogs that all write META, each with its own set of fields.
class TTagMetaCharsetForm : public TTagDlgForm {
public:
    explicit TTagMetaCharsetForm(TComponent* AOwner);
    ~TTagMetaCharsetForm() override;
    TComboBox* Charset = nullptr;  // required
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagMetaCharsetForm"; }

protected:
    // All three META dialogs report META, so only ClassName tells them apart.
    AnsiString StyleElement() const override { return "META"; }
};

class TTagMetaForm : public TTagDlgForm {
public:
    explicit TTagMetaForm(TComponent* AOwner);
    ~TTagMetaForm() override;
    // Either typed or picked from the four names offered.
    TComboBox* Name = nullptr;  // required
    TEdit* Content = nullptr;   // required
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagMetaForm"; }

protected:
    AnsiString StyleElement() const override { return "META"; }
};

// Style 0 reloads the same page (Href disabled), 1 loads another (Href enabled).
class TTagMetaReloadForm : public TTagDlgForm {
public:
    explicit TTagMetaReloadForm(TComponent* AOwner);
    ~TTagMetaReloadForm() override;
    // Shares its name with the base dialog's Style member and hides it inside this class. Code
    // here that refers to Style gets this radio group.
    TRadioGroup* Style = nullptr;
    // Written after ;URL= only when Style is 1, and editable only then.
    TEdit* Href = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    // Its text is used as typed; only an empty value stops Button1Click.
    TComboBox* WaitTime = nullptr;  // required
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void StyleClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagMetaReloadForm"; }

protected:
    AnsiString StyleElement() const override { return "META"; }
};

class TTagBaseForm : public TTagDlgForm {
public:
    explicit TTagBaseForm(TComponent* AOwner);
    ~TTagBaseForm() override;
    // Accepts the four frame names offered or any typed name.
    TComboBox* Target = nullptr;
    TEdit* Href = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagBaseForm"; }

protected:
    // BASE writes both HREF and TARGET without requiring either.
    AnsiString StyleElement() const override { return "BASE"; }
};

class TTagLinkForm : public TTagDlgForm {
public:
    explicit TTagLinkForm(TComponent* AOwner);
    ~TTagLinkForm() override;
    // Rel and Rev share one parent, so exactly one is checked at a time; Rel starts checked.
    TRadioButton* Rel = nullptr;
    TRadioButton* Rev = nullptr;
    // Its chosen item becomes the value of REL or REV; FormShow selects alternate each time.
    TComboBox* RelRev = nullptr;
    TEdit* Href = nullptr;  // required
    TSpeedButton* SpeedButton1 = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagLinkForm"; }

protected:
    AnsiString StyleElement() const override { return "LINK"; }
};

class TTagAppletForm : public TTagDlgForm {
public:
    explicit TTagAppletForm(TComponent* AOwner);
    ~TTagAppletForm() override;
    // The picker fills this field with a class file path relative to the document.
    TEdit* Code = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Width = nullptr;
    TEdit* Height = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagAppletForm"; }

protected:
    AnsiString StyleElement() const override { return "APPLET"; }
};

// Pointers to the live head and applet dialogs, kept in step by their constructors and
// destructors.
extern TTagMetaCharsetForm* TagMetaCharsetForm;
extern TTagMetaForm* TagMetaForm;
extern TTagMetaReloadForm* TagMetaReloadForm;
extern TTagBaseForm* TagBaseForm;
extern TTagLinkForm* TagLinkForm;
extern TTagAppletForm* TagAppletForm;
