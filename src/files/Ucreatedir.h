// The create-folder dialog: creates one folder inside a given folder.
#pragma once

#include <cstdint>

#include "files/NameDialog.h"

class TCreateDirForm : public TForm {
public:
    explicit TCreateDirForm(TComponent* AOwner);
    ~TCreateDirForm() override;

    TPanel* InfoPanel = nullptr;
    TImage* FileIcon = nullptr;
    TLabel* InfoCaptionLabel = nullptr;
    TEdit* TargetDir = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* ValueBox = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    AnsiString Explanation;   // shown in the info panel
    AnsiString ParentFolder;  // where the folder is created, without a trailing separator
    AnsiString InitialName;   // put into the name box
    uint8_t Created = 0;      // the result

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TCreateDirForm"; }
};

extern TCreateDirForm* CreateDirForm;
