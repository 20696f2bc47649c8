// The create-folder dialog: one new folder inside a given folder.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// The caller sets Explanation, ParentFolder (no trailing '/') and InitialName, shows the dialog
// modally, then reads Created and the name from ValueBox.
class TCreateDirForm : public TForm {
public:
    explicit TCreateDirForm(TComponent* AOwner);

    TPanel* InfoPanel = nullptr;
    TLabel* InfoCaptionLabel = nullptr;
    TEdit* TargetDir = nullptr;
    TLabel* NameLabel = nullptr;
    TEdit* ValueBox = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    AnsiString Explanation;
    AnsiString ParentFolder;
    AnsiString InitialName;
    bool Created = false;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TCreateDirForm"; }
};

extern TCreateDirForm* CreateDirForm;
