// The register dialog of the favourite folders, and what the favourite store's readers and writers share.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// The store: Favorite/<group path>/<name>.dat, INI files with [SYSTEM] Version and
// [FAVORITE] Path, Date and Count; groups are the sub-folders, nested to any depth.
namespace favorites {

constexpr int kIconRoot = 7;
constexpr int kIconGroup = 2;
constexpr int kIconGroupSelected = 1;
constexpr int kIconComputer = 96;
constexpr int kIconFolder = 0;
constexpr int kIconMissing = 8;
extern const char* const kRootCaption;  // "お気に入り"
extern const char* const kComputer;     // "My Computer"

AnsiString FavoriteFolder();
// 96 for "My Computer", 0 for an existing folder, 8 for anything else.
int IconOf(const AnsiString& Path);
// Writes the four keys of a favourite file, Date = now; raises the settings-file error when the
// file cannot be written.
void WriteFavorite(const AnsiString& File, const AnsiString& Path, const AnsiString& Count);
// Asks before a favourite file that exists is replaced; true when it may be written.
bool MayOverwrite(const AnsiString& File);
// Checks a typed name: the refused-characters warning or the empty-name warning; true when fine.
bool CheckName(const AnsiString& Name);

}  // namespace favorites

// Modal; the caller sets FolderPath (a folder or "My Computer"), shows it and deletes it.
class TRegFavoriteForm : public TForm {
public:
    explicit TRegFavoriteForm(TComponent* AOwner);
    ~TRegFavoriteForm() override;

    TImage* Icon = nullptr;
    TLabel* InfoLabel = nullptr;
    TLabel* NameLabel = nullptr;
    TEdit* Name = nullptr;
    TLabel* GroupLabel = nullptr;
    TTreeView* DirTree = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* GroupButton = nullptr;
    TButton* CreateFolderButton = nullptr;

    AnsiString FolderPath;

    void FormShow(TObject* Sender);
    void OkButtonClick(TObject* Sender);
    void GroupButtonClick(TObject* Sender);
    void CreateFolderClick(TObject* Sender);
    void DirTreeChange(TObject* Sender, TTreeNode* Node);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // The folder of the selected group (the Favorite folder for the root).
    AnsiString SelectedGroupFolder() const;
    AnsiString ClassName() const override { return "TRegFavoriteForm"; }

private:
    TLabel* AddLabel(const char* N, const char* Caption, int X, int Y);
};

extern TRegFavoriteForm* RegFavoriteForm;
