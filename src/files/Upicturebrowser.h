// The picture browser: a modeless window listing a folder's sub-folders and pictures, showing the chosen picture once or tiled, with file commands and the favourite folders.
#pragma once

#include <atomic>
#include <memory>

#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/WorkPool.h"

// The picture control: the picture at its own size, or (Tiled) TileColumns x TileRows whole
// tiles of it from the top-left corner over the workspace colour.
class TPictureImage : public TImage {
public:
    explicit TPictureImage(TComponent* AOwner) : TImage(AOwner) {}
    bool Tiled = false;
    int TileColumns = 0;
    int TileRows = 0;
    AnsiString ClassName() const override { return "TPictureImage"; }

protected:
    void Paint() override;
};

class TPictureBrowserForm : public TForm {
public:
    explicit TPictureBrowserForm(TComponent* AOwner);
    ~TPictureBrowserForm() override;

    // Components
    TMainMenu* MainMenu = nullptr;
    TMenuItem* FileMenu = nullptr;
    TMenuItem* ChangeTarget1 = nullptr;
    TMenuItem* ChangeDir1 = nullptr;
    TMenuItem* OpenFile1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* FavoriteMenu = nullptr;
    TMenuItem* AddFavorite1 = nullptr;
    TMenuItem* EditFavorite1 = nullptr;
    TMenuItem* HelpMenu = nullptr;
    TMenuItem* HelpList1 = nullptr;
    TMenuItem* About1 = nullptr;
    TToolBar* ToolBar = nullptr;
    TToolButton* ChangeDir = nullptr;
    TToolButton* WallPaperView = nullptr;
    TToolButton* BringToFront = nullptr;
    TToolButton* UpDir = nullptr;
    TToolButton* DownDir = nullptr;
    TToolButton* QuickFavoriteButton = nullptr;
    TPopupMenu* DownDirMenu = nullptr;
    TPopupMenu* QuickFavoriteMenu = nullptr;
    TListBox* ListBox = nullptr;
    TSplitter* Splitter = nullptr;
    TScrollBox* ScrollBox = nullptr;
    TImage* HorzRuler = nullptr;
    TPictureImage* Image = nullptr;
    // Beside the placeholder of a picture that could not be shown: that it could not, and why.
    TLabel* RefusalLabel = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* OpenMenu = nullptr;
    TMenuItem* OpenPic = nullptr;
    TMenuItem* OpenByConnection = nullptr;
    TMenuItem* Delete1 = nullptr;
    TMenuItem* Rename1 = nullptr;
    TMenuItem* Property1 = nullptr;
    TMenuItem* CopyMenu = nullptr;
    TMenuItem* CopyFile1 = nullptr;
    TMenuItem* CopyName = nullptr;
    TMenuItem* CopyPath = nullptr;
    TMenuItem* Paste1 = nullptr;
    TMenuItem* AddFavorite2 = nullptr;
    TMenuItem* Refresh1 = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    // Members
    AnsiString Folder;       // the listed folder, without a trailing separator ("/" for the root)
    AnsiString PicturePath;  // the picture last shown; empty at first
    std::unique_ptr<TImageList> IconList;  // 16 x 16, one icon per key
    std::unique_ptr<TStringList> IconKeys;  // "DIR/" + name for a folder, the extension for a file

    void OpenPicture(const AnsiString& Path, bool SwitchFolder);
    void ChangeFolder(const AnsiString& NewFolder);
    void RefreshList();
    void BuildListIcons();
    void UpdateFolderButtons();
    // Starts reading the picture on the loader's thread; it is shown, with its facts, once read.
    void ShowPicture(const AnsiString& Path);
    // Whether a picture asked for is still being read.
    bool Loading() const;
    // Reads the picture's size through loaders that may let messages through: false when this
    // window was closed (and freed) meanwhile, and the caller must not touch it again.
    bool ShowPictureInfo(const AnsiString& Path);
    void DrawRuler();
    void BuildFavoriteMenu(TMenuItem* Item, const AnsiString& FavoriteFolder, int FolderImage, int FavoriteImage);
    // The full path of the list entry at Index (folder marker removed); empty for none.
    AnsiString EntryPath(int Index) const;
    static bool IsFolderEntry(const AnsiString& Entry);
    static AnsiString EntryName(const AnsiString& Entry);

    // Handlers
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void StatusBarResize(TObject* Sender);
    void ListBoxDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void ListBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListBoxKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ChangeDirClick(TObject* Sender);
    void OpenFileClick(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void WallPaperViewClick(TObject* Sender);
    void BringToFrontClick(TObject* Sender);
    void UpDirClick(TObject* Sender);
    void DownDirMenuPopup(TObject* Sender);
    void SubFolderClick(TObject* Sender);
    void QuickFavoriteMenuPopup(TObject* Sender);
    void FavoriteMenuClick(TObject* Sender);
    void FavoriteItemClick(TObject* Sender);
    void AddFavoriteClick(TObject* Sender);
    void EditFavoriteClick(TObject* Sender);
    void HelpMenuClick(TObject* Sender);
    void AboutClick(TObject* Sender);
    void PopupMenuPopup(TObject* Sender);
    void OpenPicClick(TObject* Sender);
    void OpenByConnectionClick(TObject* Sender);
    void DeleteClick(TObject* Sender);
    void RenameClick(TObject* Sender);
    void PropertyClick(TObject* Sender);
    void CopyNameClick(TObject* Sender);
    void CopyPathClick(TObject* Sender);
    void Refresh1Click(TObject* Sender);
    void ScrollBoxResize(TObject*) {}
    AnsiString ClassName() const override { return "TPictureBrowserForm"; }

private:
    void BuildMenus();
    void BuildControls();
    void OpenEntry(int Index);
    // Size: the picture's "W x H", or that it cannot be shown.
    void ShowPictureFacts(const AnsiString& Path, const AnsiString& Size);
    // Why: the reason a picture was not read (Read false).
    void HandOverPicture(const AnsiString& Path, TBitmap* Loaded, bool Read, const AnsiString& Why);
    void WriteSettings();
    bool FSettingsWritten = false;
    // One thread that reads the pictures shown; turned true, FStop makes the read running give up.
    std::unique_ptr<TWorkPool> FLoader;
    std::shared_ptr<std::atomic<bool>> FStop = std::make_shared<std::atomic<bool>>(false);
};

extern TPictureBrowserForm* PictureBrowserForm;
