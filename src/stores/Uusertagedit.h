// The edit dialog of one user tag: its name, opening and closing texts and whether they are re-cased.
#pragma once

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Modal, centred on its owner. The caller fills the controls, shows the dialog and reads the
// controls and Accepted afterwards. OK is enabled only while Name is not empty.
class TUserTagEditForm : public TForm {
public:
    explicit TUserTagEditForm(TComponent* AOwner);

    TGroupBox* NameGroup = nullptr;
    TEdit* Name = nullptr;
    TGroupBox* InfoGroup = nullptr;
    TLabel* FrontLabel = nullptr;
    TEdit* Front = nullptr;
    TLabel* RearLabel = nullptr;
    TEdit* Rear = nullptr;
    TCheckBox* Format = nullptr;
    TButton* Ok = nullptr;
    TButton* CancelButton = nullptr;
    bool Accepted = false;

    void FormShow(TObject* Sender);
    void NameChange(TObject* Sender);
    void OkClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TUserTagEditForm"; }
};
