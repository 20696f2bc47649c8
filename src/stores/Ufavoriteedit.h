// The edit dialog of one favourite folder, opened by the favourite organiser.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TFavoriteEditorForm;

// Modal, owned by and centred on the organiser, whose list it updates before it closes. Folder
// is the group the favourite lives in; PreviousName its name before editing, empty for a new one.
class TFavoriteEditForm : public TForm {
public:
    explicit TFavoriteEditForm(TFavoriteEditorForm* AOwner);

    TImage* Icon = nullptr;
    TLabel* InfoLabel = nullptr;
    TGroupBox* BasicGroup = nullptr;
    TEdit* Name = nullptr;
    TEdit* Path = nullptr;
    TButton* BrowseButton = nullptr;
    TEdit* Count = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    AnsiString Folder;
    AnsiString PreviousName;

    void FormShow(TObject* Sender);
    void BrowseButtonClick(TObject* Sender);
    void OkButtonClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TFavoriteEditForm"; }

private:
    TFavoriteEditorForm* FOrganiser;
};
