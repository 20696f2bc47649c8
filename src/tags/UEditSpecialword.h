// The entry dialog of one row of the special-character list: its name, its character reference and the character it stands for.
#pragma once

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Modal, owned by the dialog that opens it. The opener may fill Name, Code and Character before
// showing it and reads them back only when Accepted is true (set by OK); the dialog itself never
// touches the settings file.
class TEditSpecialwordForm : public TForm {
public:
    explicit TEditSpecialwordForm(TComponent* AOwner);
    ~TEditSpecialwordForm() override;

    TGroupBox* GroupBox1 = nullptr;
    TEdit* Name = nullptr;
    TEdit* Code = nullptr;
    TEdit* Character = nullptr;
    TButton* Ok = nullptr;
    TButton* Button2 = nullptr;
    bool Accepted = false;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void CodeChange(TObject* Sender);
    void OkClick(TObject* Sender);
    AnsiString ClassName() const override { return "TEditSpecialwordForm"; }

private:
    // A name and a reference: the least a row needs to convert anything.
    bool Complete() const;
};

extern TEditSpecialwordForm* EditSpecialwordForm;
