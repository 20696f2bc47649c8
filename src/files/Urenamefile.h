// The rename dialog: renames one file or folder within its own folder.
#pragma once

#include <cstdint>

#include "files/NameDialog.h"
#include "vcl/Lists.h"

class TRenameFileForm : public TForm {
public:
    explicit TRenameFileForm(TComponent* AOwner);
    ~TRenameFileForm() override;

    TPanel* InfoPanel = nullptr;
    TImage* FileIcon = nullptr;
    TLabel* CurrentName = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Name = nullptr;
    TComboBox* ExtList = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    uint8_t IsFolder = 0;  // set by the caller: the item is a folder
    AnsiString Path;       // set by the caller: the item's full path
    AnsiString NewPath;    // the result: empty until a rename succeeded

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TRenameFileForm"; }
};

extern TRenameFileForm* RenameFileForm;
