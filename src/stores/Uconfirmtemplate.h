// The start-up chooser: which of several start-up templates fills a new document.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Shown modally, centred on its owner (the main window); SelectedFile is the chosen template's
// file name, empty when none was chosen. Closing records IgnoreTemplate for the file selector's
// current folder.
class TConfirmTemplateForm : public TForm {
public:
    explicit TConfirmTemplateForm(TComponent* AOwner);

    TPanel* HeaderPanel = nullptr;
    TLabel* HeaderLabel = nullptr;
    TLabel* PromptLabel = nullptr;
    TListView* TemplateList = nullptr;
    TCheckBox* IgnoreTemplate = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    AnsiString SelectedFile;

    // The start-up templates of the Template folder, sorted by title.
    void FillList();
    void FormShow(TObject* Sender);
    void OkButtonClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TConfirmTemplateForm"; }
};
