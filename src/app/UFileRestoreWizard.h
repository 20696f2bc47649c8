// The file-restore wizard: the copies a crash left with unsaved changes, offered back page by page.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TFileRestoreWizardForm : public TForm {
public:
    // TempFolder is the program's Temp folder (no trailing '/'); Files the full paths of the
    // restorable copies in it.
    TFileRestoreWizardForm(TComponent* AOwner, const AnsiString& TempFolder);
    ~TFileRestoreWizardForm() override;

    TPanel* HeaderPanel = nullptr;
    TImage* HeaderImage = nullptr;
    TLabel* HeaderLabel = nullptr;
    TPageControl* PageControl = nullptr;
    TTabSheet* Page01 = nullptr;
    TTabSheet* Page02 = nullptr;
    TTabSheet* Page03 = nullptr;
    TLabel* FileCount = nullptr;
    // The two lines that tell to end without restoring; they name the damaged files instead
    // when a save was cut off in the middle of a file.
    TLabel* EndNote1 = nullptr;
    TLabel* EndNote2 = nullptr;
    TListView* RestoreList = nullptr;
    TLabel* RestoreCount = nullptr;
    TPanel* NavigatorPanel = nullptr;
    TButton* Button1 = nullptr;
    TButton* Preview = nullptr;
    TButton* Next = nullptr;

    std::unique_ptr<TStringList> Files;
    // Brings one document back: the path it had (or its "NewFile <n>" name, or nothing when the
    // record named none) and its text. Damaged: a cut-off save left the file at FullPath
    // possibly damaged, and the text is what it should hold.
    using TRestoreEvent = std::function<void(const AnsiString& FullPath, const AnsiString& Text, bool Damaged)>;
    TRestoreEvent OnRestore;

    void FormShow(TObject* Sender);
    void NextClick(TObject* Sender);
    void PreviewClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void RestoreListChange(TObject* Sender);
    void RestoreSelected();
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    AnsiString ClassName() const override { return "TFileRestoreWizardForm"; }

private:
    AnsiString CopyPath(const AnsiString& Name) const;
    // Chooses the rows whose files a cut-off save left damaged.
    void SelectDamaged();
    // Whether the wizard may end: a damaged file whose text would not come back (neither
    // restored, nor chosen when Restoring) is asked about, and the user may go back to the list.
    // Only the answer No ends the wizard without it; Escape and the question's close box go
    // back, as Yes does.
    bool MayEnd(bool Restoring);
    // Renames the last run's copies to ".bak" and removes their records: the copies are given
    // up only when the wizard has done its work, so a crash meanwhile loses none. The copy of a
    // damaged file is given up only when restored or when the user said No to the question of
    // MayEnd; a wizard that ends otherwise leaves it to be offered again.
    void GiveUpCopies();
    AnsiString FTempFolder;
    std::vector<AnsiString> FRowCopies;  // the copy of each row of RestoreList
    std::vector<AnsiString> FRowPaths;   // the document path recorded for each row; empty when none was
    std::vector<bool> FRowDamaged;       // the row's file was left half written by a save
    std::vector<bool> FRowRestored;
    std::vector<AnsiString> FOldCopies;  // names of the last run's copies, as the wizard found them
    bool FShown = false;
    bool FGivenUp = false;
    bool FEndAgreed = false;
};

extern TFileRestoreWizardForm* FileRestoreWizardForm;

// The file that the save of a copy in TempFolder (its full path) was writing in place when the
// last run ended, and that does not hold the copy's text: the file may be damaged. Empty when
// there is none.
AnsiString DamagedByCutSave(const AnsiString& TempFolder, const AnsiString& Copy);

// The start-up check: with [EDIT] AutoBackup on, finds the copies in TempFolder recorded as
// modified and shows the wizard modally (owned by Owner); without it, only those whose save
// was cut off in the middle of a file. Restore brings each chosen document
// back. True when the wizard was shown.
bool CheckRestore(TComponent* Owner, const AnsiString& TempFolder, bool AutoBackup,
                  const TFileRestoreWizardForm::TRestoreEvent& Restore);
