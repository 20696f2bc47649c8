// The picture browser: the folder list with its icons, the picture in the normal and the wallpaper view, the ruler, the status panels, folder navigation, favourites, file commands and [PICTUREBROWSER] settings.
#include "files/Upicturebrowser.h"

#include <algorithm>
#include <memory>

#include "app/Tappinfo.h"
#include "app/UAbout.h"
#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "files/Urenamefile.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "vcl/Alive.h"
#include "vcl/Clipbrd.h"
#include "vcl/Jpeg.h"
#include "vcl/SysUtils.h"
#include "win/ImagePlugins.h"

// The one browser window that is open, if any; the destructor sets it back to null, but only while
// it still points to that window.
TPictureBrowserForm* PictureBrowserForm = nullptr;

namespace {

// Every setting of the browser lives in this file under the section below, read through
// ReadSetting and written through WriteSetting or the string calls.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "PICTUREBROWSER";
// Put in front of a sub-folder's name in the list and in IconKeys; it tells folder entries apart
// from picture files, which never get it.
const char* const kFolderMark = "DIR/";
// Passed to ListFiles as the pattern for the picture files listed, so other files in the folder
// are not shown.
const char* const kPictureMask = "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tiff;";
// The height of a list row: the 16-pixel icon is drawn 2 pixels down and the text 4 pixels down,
// and BuildListIcons uses it to count a screenful of rows.
constexpr int kItemHeight = 20;
// In the size panel, for a picture that could not be read: its size is not known.
const char* const kCannotShow = "表示できません";

// For example 640 and 480 give "640 x 480", the text of the picture-size panel.
AnsiString SizeText(int Width, int Height) { return IntToStr(Width) + " x " + IntToStr(Height); }

// The entry list takes Enter, which opens the entry: the browser has no default button for it.
class TEntryListBox : public TListBox {
public:
    using TListBox::TListBox;

protected:
    // The base class answers first, so the codes it sets are kept; for the Enter key the list then
    // also asks for all keys, so ListBoxKeyDown gets Enter and it is not taken as a dialog key.
    void Dispatch(TMessage& Message) override
    {
        TListBox::Dispatch(Message);
        if (Message.Msg == WM_GETDLGCODE && Message.WParam == VK_RETURN) Message.Result |= DLGC_WANTALLKEYS;
    }
};

// Integer settings only; the last folder is written with the string call of TMain instead.
int ReadSetting(const char* Key, int Default) { return TMain::ReadIniInteger(kIni, kSection, Key, Default); }
void WriteSetting(const char* Key, int Value) { TMain::WriteIniInteger(kIni, kSection, Key, Value); }

// The part before the last separator: "/a/b.png" gives "/a", "/b.png" gives "/" so the root keeps
// its separator, and a name with no separator gives an empty string.
AnsiString FolderOf(const AnsiString& Path)
{
    const size_t p = Path.rfind(PathDelim);
    if (p == AnsiString::npos) return AnsiString();
    return p == 0 ? AnsiString(1, PathDelim) : Path.substr(0, p);
}

// Adds a separator only when Folder does not already end in one: "/" and "x" give "/x", and "/a"
// and "x" give "/a/x".
AnsiString JoinPath(const AnsiString& Folder, const AnsiString& Name)
{
    return !Folder.empty() && Folder.back() == PathDelim ? Folder + Name : Folder + PathDelim + Name;
}

// An empty Name leaves the item unnamed, so the separators and the help placeholder, of which
// there are several, need no name of their own.
TMenuItem* NewItem(TComponent* Owner, const char* Name, const AnsiString& Caption, TNotifyEvent Click = nullptr)
{
    auto* item = new TMenuItem(Owner);
    if (*Name) item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(Click);
    return item;
}

// Null when the main form is missing; the menus and the tool bar then have no images.
TImageList* SmallIcons() { return Main ? Main->SmallIcons() : nullptr; }

// Without the main form or its app info, the favourites are looked for in the Favorite folder
// under the program folder.
AnsiString FavoriteRoot() { return Main && Main->AppInfo ? Main->AppInfo->FavoriteFolder : ProgramFolder() + "/Favorite"; }

}  // namespace

// TPictureImage -------------------------------------------------------------------------------------

void TPictureImage::Paint()
{
    // The normal view leaves painting to the base image.
    if (!Tiled) {
        TImage::Paint();
        return;
    }
    // The tiles are drawn where they are visible; no bitmap of the whole wallpaper is made.
    TCanvas* c = Canvas();
    // The whole control is filled first, so the area beyond the last tile shows the workspace
    // colour.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clAppWorkSpace);
    c->FillRect(ClientRect());
    TBitmap* tile = Picture();
    const int w = tile->Width(), h = tile->Height();
    // An empty picture has nothing to tile; returning here also keeps the divisions below from
    // using zero.
    if (w <= 0 || h <= 0) return;
    const TRect clip = c->ClipRect();
    c->SetCopyMode(cmSrcCopy);
    // Only the tiles that touch the clip rectangle are drawn: with 100-pixel-high tiles and a clip
    // from 250 to 480, rows 2, 3 and 4 are drawn, and never more than TileRows rows or TileColumns
    // columns.
    for (int row = std::max(0, clip.Top / h); row < TileRows && row * h < clip.Bottom; ++row)
        for (int col = std::max(0, clip.Left / w); col < TileColumns && col * w < clip.Right; ++col)
            c->Draw(col * w, row * h, tile);
}

// TPictureBrowserForm ---------------------------------------------------------------------------------

TPictureBrowserForm::TPictureBrowserForm(TComponent* AOwner)
    : TForm(AOwner), IconList(std::make_unique<TImageList>(16, 16)), IconKeys(std::make_unique<TStringList>()),
      FLoader(std::make_unique<TWorkPool>(1))
{
    // The name must be set before the components are built, so they are made with this form as
    // their owner.
    SetName("PictureBrowserForm");
    SetCaption("ピクチャーブラウザ");
    SetKeyPreview(true);
    // These are the bounds before the settings are read; FormCreate uses this width and height as
    // the defaults.
    SetBounds(100, 100, 742, 595);
    BuildMenus();
    BuildControls();
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // The last folder from the settings, or the program's current folder when none was saved; it
    // is read before FormCreate and before the list is filled in FormShow.
    Folder = TMain::ReadIniString(kIni, kSection, "LastDir", Main && Main->AppInfo ? Main->AppInfo->CurrentFolder : "");
    StatusBar->Panels(0)->SetText(Folder);
    // Called by hand after the controls exist, because it sets the check state of the tool buttons
    // that BuildControls made.
    FormCreate(this);
}

// Runs when FormClose frees the window, and also when the window is destroyed together with its
// owner without being closed.
TPictureBrowserForm::~TPictureBrowserForm()
{
    // A plug-in read still running gives up rather than keep the window's end waiting.
    FStop->store(true);
    // Ended with the program while open: the settings are kept all the same.
    if (!FSettingsWritten) {
        // A destructor must not let an exception out, so a failed write is dropped here.
        try {
            WriteSettings();
        } catch (const Exception&) {
        }
    }
    // A second browser made later may have taken the global; only this window's own entry is
    // cleared.
    if (PictureBrowserForm == this) PictureBrowserForm = nullptr;
    // Unchecks the main menu's entry for the browser, as FormClose does, for the case where the
    // window ends without being closed.
    if (Main && Main->ShowMenu)
        if (TMenuItem* item = Main->Item("ShowPictureBrowser")) item->SetChecked(false);
}

// Builds the main menu, the list's pop-up menu, the two drop-down menus of the tool bar and the
// open dialog; every item's click is sent to a member handler.
void TPictureBrowserForm::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    MainMenu->SetImages(SmallIcons());
    SetMenu(MainMenu);
    TMenuItem* root = MainMenu->Items();

    FileMenu = NewItem(this, "FileMenu", "ファイル(&F)");
    root->Add(FileMenu);
    ChangeTarget1 = NewItem(this, "ChangeTarget1", "作業対象の変更(&C)");
    FileMenu->Add(ChangeTarget1);
    ChangeDir1 = NewItem(this, "ChangeDir1", "フォルダの変更(&F)", [this](TObject* s) { ChangeDirClick(s); });
    // Function keys have consecutive codes, so this is F8.
    ChangeDir1->SetShortCut(VK_F1 + 7);
    ChangeTarget1->Add(ChangeDir1);
    OpenFile1 = NewItem(this, "OpenFile1", "ファイル名を指定して開く(&D)", [this](TObject* s) { OpenFileClick(s); });
    FileMenu->Add(OpenFile1);
    FileMenu->Add(NewItem(this, "", "-"));
    Exit1 = NewItem(this, "Exit1", "終了(&X)", [this](TObject* s) { Exit1Click(s); });
    FileMenu->Add(Exit1);

    // The menu's first three items are fixed (add, organise and the separator); FavoriteMenuClick
    // rebuilds everything after them on each click.
    FavoriteMenu = NewItem(this, "FavoriteMenu", "お気に入り(&F)", [this](TObject* s) { FavoriteMenuClick(s); });
    root->Add(FavoriteMenu);
    AddFavorite1 = NewItem(this, "AddFavorite1", "お気に入りに追加(&A)", [this](TObject* s) { AddFavoriteClick(s); });
    EditFavorite1 = NewItem(this, "EditFavorite1", "お気に入りの整理(&S)", [this](TObject* s) { EditFavoriteClick(s); });
    FavoriteMenu->Add(AddFavorite1);
    FavoriteMenu->Add(EditFavorite1);
    FavoriteMenu->Add(NewItem(this, "", "-"));

    HelpMenu = NewItem(this, "HelpMenu", "ヘルプ(&H)");
    root->Add(HelpMenu);
    HelpList1 = NewItem(this, "HelpList1", "ヘルプ(&H)", [this](TObject* s) { HelpMenuClick(s); });
    HelpMenu->Add(HelpList1);
    // A placeholder that HelpMenuClick removes before it fills the list from the main form.
    HelpList1->Add(NewItem(this, "", "（なし）"));
    HelpMenu->Add(NewItem(this, "", "-"));
    About1 = NewItem(this, "About1", "情報(&A)", [this](TObject* s) { AboutClick(s); });
    HelpMenu->Add(About1);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    PopupMenu->SetImages(SmallIcons());
    PopupMenu->OnPopup = [this](TObject* s) { PopupMenuPopup(s); };
    TMenuItem* p = PopupMenu->Items();
    OpenMenu = NewItem(this, "OpenMenu", "開く(&O)");
    p->Add(OpenMenu);
    OpenPic = NewItem(this, "OpenPic", "開く(&O)", [this](TObject* s) { OpenPicClick(s); });
    OpenMenu->Add(OpenPic);
    OpenByConnection = NewItem(this, "OpenByConnection", "関連づけで起動(&R)", [this](TObject* s) { OpenByConnectionClick(s); });
    // Image indexes refer to the main form's small icon list set on the menu.
    OpenByConnection->SetImageIndex(1);
    OpenMenu->Add(OpenByConnection);
    Delete1 = NewItem(this, "Delete1", "削除(&D)", [this](TObject* s) { DeleteClick(s); });
    p->Add(Delete1);
    Rename1 = NewItem(this, "Rename1", "名前の変更(&R)", [this](TObject* s) { RenameClick(s); });
    p->Add(Rename1);
    Property1 = NewItem(this, "Property1", "プロパティ(&P)", [this](TObject* s) { PropertyClick(s); });
    p->Add(Property1);
    p->Add(NewItem(this, "", "-"));
    CopyMenu = NewItem(this, "CopyMenu", "コピー(&C)");
    p->Add(CopyMenu);
    CopyFile1 = NewItem(this, "CopyFile1", "ファイル(&F)");
    CopyFile1->SetEnabled(false);
    CopyMenu->Add(CopyFile1);
    CopyName = NewItem(this, "CopyName", "ファイル名(&N)", [this](TObject* s) { CopyNameClick(s); });
    CopyMenu->Add(CopyName);
    CopyPath = NewItem(this, "CopyPath", "ファイルのフルパス(&P)", [this](TObject* s) { CopyPathClick(s); });
    CopyMenu->Add(CopyPath);
    Paste1 = NewItem(this, "Paste1", "貼り付け(&P)");
    Paste1->SetEnabled(false);
    p->Add(Paste1);
    p->Add(NewItem(this, "", "-"));
    AddFavorite2 = NewItem(this, "AddFavorite2", "お気に入りに追加(&A)", [this](TObject* s) { AddFavoriteClick(s); });
    AddFavorite2->SetImageIndex(7);
    p->Add(AddFavorite2);
    Refresh1 = NewItem(this, "Refresh1", "最新の情報に更新(&U)", [this](TObject* s) { Refresh1Click(s); });
    // F5, counted from F1 as for F8 above.
    Refresh1->SetShortCut(VK_F1 + 4);
    p->Add(Refresh1);

    // Drop-down contents are built each time the menu opens (DownDirMenuPopup,
    // QuickFavoriteMenuPopup), so they follow the current folder and favourites.
    DownDirMenu = new TPopupMenu(this);
    DownDirMenu->SetName("DownDirMenu");
    // Folder names become the captions, so automatic hot keys are switched off and their letters
    // are not changed.
    DownDirMenu->SetAutoHotkeys(maManual);
    DownDirMenu->OnPopup = [this](TObject* s) { DownDirMenuPopup(s); };
    QuickFavoriteMenu = new TPopupMenu(this);
    QuickFavoriteMenu->SetName("QuickFavoriteMenu");
    QuickFavoriteMenu->SetImages(SmallIcons());
    QuickFavoriteMenu->OnPopup = [this](TObject* s) { QuickFavoriteMenuPopup(s); };

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
}

// Tool bar, status bar, entry list, splitter and the scroll box holding the ruler, the picture and
// the refusal label, built in that order.
void TPictureBrowserForm::BuildControls()
{
    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetImages(SmallIcons());
    ToolBar->SetShowCaptions(true);
    // Each button is owned by the form but placed on the tool bar; AutoSize fits it to its
    // caption.
    auto button = [this](const char* Name, const char* Caption, int Image, const char* Hint, TToolButtonStyle Style) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetStyle(Style);
        b->SetCaption(Caption);
        b->SetImageIndex(Image);
        b->SetHint(Hint);
        b->SetAutoSize(true);
        b->SetParent(ToolBar);
        return b;
    };
    ChangeDir = button("ChangeDir", "フォルダ", 2, "フォルダの変更", tbsButton);
    ChangeDir->OnClick = [this](TObject* s) { ChangeDirClick(s); };
    WallPaperView = button("WallPaperView", "壁紙表示", 54, "通常表示／壁紙表示", tbsCheck);
    WallPaperView->OnClick = [this](TObject* s) { WallPaperViewClick(s); };
    BringToFront = button("BringToFront", "最前面", 13, "", tbsCheck);
    BringToFront->OnClick = [this](TObject* s) { BringToFrontClick(s); };
    UpDir = button("UpDir", "", 3, "上位フォルダ", tbsButton);
    UpDir->OnClick = [this](TObject* s) { UpDirClick(s); };
    DownDir = button("DownDir", "", 4, "下位フォルダ", tbsDropDown);
    DownDir->SetDropdownMenu(DownDirMenu);
    QuickFavoriteButton = button("QuickFavoriteButton", "", 7, "お気に入り", tbsDropDown);
    QuickFavoriteButton->SetDropdownMenu(QuickFavoriteMenu);
    // Both buttons exist for their menus: a press on the button itself drops it down too.
    for (TToolButton* b : {DownDir, QuickFavoriteButton})
        b->OnClick = [b](TObject*) { b->CheckMenuDropdown(); };

    // The status panels are: 0 the folder, 1 the file size, 2 the picture size, 3 the file type
    // and 4 the date.
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    // Panel 0 starts at zero width; StatusBarResize gives it whatever the other panels leave.
    const int widths[] = {0, 100, 100, 150, 100, 24};
    for (int i = 0; i < 6; ++i) {
        TStatusPanel* panel = StatusBar->AddPanel();
        panel->SetWidth(widths[i]);
        // The two size panels are centred.
        if (i == 1 || i == 2) panel->SetAlignment(taCenter);
    }
    StatusBar->OnResize = [this](TObject* s) { StatusBarResize(s); };

    // The entry-list subclass, so Enter reaches ListBoxKeyDown.
    ListBox = new TEntryListBox(this);
    ListBox->SetName("ListBox");
    ListBox->SetParent(this);
    ListBox->SetAlign(alLeft);
    ListBox->SetWidth(200);
    // Also the height used for the screenful count in BuildListIcons; ListBoxDrawItem draws into
    // rows of this height.
    ListBox->SetItemHeight(kItemHeight);
    ListBox->SetPopupMenu(PopupMenu);
    ListBox->SetShowHint(true);
    ListBox->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState s) { ListBoxDrawItem(c, i, r, s); };
    ListBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ListBoxMouseDown(s, b, sh, x, y); };
    ListBox->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListBoxKeyDown(s, k, sh); };

    Splitter = new TSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetParent(this);
    Splitter->SetAlign(alLeft);
    Splitter->SetWidth(3);

    ScrollBox = new TScrollBox(this);
    ScrollBox->SetName("ScrollBox");
    ScrollBox->SetParent(this);
    ScrollBox->SetAlign(alClient);
    ScrollBox->SetColor(clAppWorkSpace);
    HorzRuler = new TImage(this);
    HorzRuler->SetName("HorzRuler");
    HorzRuler->SetParent(ScrollBox);
    // The ruler sits across the top 8 pixels of the scroll box; DrawRuler later widens it to the
    // screen width.
    HorzRuler->SetBounds(0, 0, 100, 8);
    Image = new TPictureImage(this);
    Image->SetName("Image");
    Image->SetParent(ScrollBox);
    // Placed below the 8-pixel ruler; HandOverPicture sets its size once a picture is read.
    Image->SetBounds(0, 8, 0, 0);  // no picture yet
    RefusalLabel = new TLabel(this);
    RefusalLabel->SetName("RefusalLabel");
    RefusalLabel->SetParent(ScrollBox);
    RefusalLabel->SetLeft(40);
    RefusalLabel->SetTop(12);
    // Shown only by HandOverPicture, when a picture could not be read.
    RefusalLabel->SetVisible(false);
}

void TPictureBrowserForm::FormCreate(TObject*)
{
    // Falls back to the constructor's bounds for any value not saved.
    SetBounds(ReadSetting("Left", 100), ReadSetting("Top", 100), ReadSetting("Width", Width()),
              ReadSetting("Height", Height()));
    if (ReadSetting("Maximized", 0)) SetWindowState(wsMaximized);
    WallPaperView->SetDown(ReadSetting("WallPaperView", 0) != 0);
    BringToFront->SetDown(ReadSetting("BringToFront", 0) != 0);
    // The form style follows the restored button here; afterwards BringToFrontClick switches it on
    // each press.
    if (BringToFront->Down()) SetFormStyle(fsStayOnTop);
}

void TPictureBrowserForm::FormShow(TObject*)
{
    // The list and the ruler are built when the window is shown, after FormCreate has restored the
    // size and the ruler can take the screen width.
    RefreshList();
    DrawRuler();
}

void TPictureBrowserForm::WriteSettings()
{
    // Set first, so the destructor does not write again even if one of the writes below fails.
    FSettingsWritten = true;
    TMain::WriteIniString(kIni, kSection, "LastDir", Folder);
    const bool maximized = WindowState() == wsMaximized;
    // A maximized window keeps the last normal position and size, so restoring it later does not
    // give the full-screen bounds.
    if (!maximized) {
        WriteSetting("Top", Top());
        WriteSetting("Left", Left());
        WriteSetting("Width", Width());
        WriteSetting("Height", Height());
    }
    WriteSetting("maximized", maximized ? 1 : 0);
    WriteSetting("WallPaperView", WallPaperView->Down() ? 1 : 0);
    WriteSetting("BringToFront", BringToFront->Down() ? 1 : 0);
}

// Saves the settings, unchecks the main form's menu entry and updates its tool buttons; caFree
// then frees the window, which runs the destructor.
void TPictureBrowserForm::FormClose(TObject*, TCloseAction& Action)
{
    WriteSettings();
    if (Main) {
        if (TMenuItem* item = Main->Item("ShowPictureBrowser")) item->SetChecked(false);
        Main->UpdateToolButtons();
    }
    Action = caFree;
}

void TPictureBrowserForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TPictureBrowserForm::StatusBarResize(TObject*)
{
    // The other panels' widths come off the form width less one: with 100, 100, 150, 100 and 24
    // and a width of 800, panel 0 gets 800 - 1 - 474 = 325, and never below 0.
    int rest = Width() - 1;
    for (int i = 1; i < StatusBar->PanelCount(); ++i) rest -= StatusBar->Panels(i)->Width();
    StatusBar->Panels(0)->SetWidth(std::max(0, rest));
}

// Entries -------------------------------------------------------------------------------------------

bool TPictureBrowserForm::IsFolderEntry(const AnsiString& Entry) { return Entry.rfind(kFolderMark, 0) == 0; }

// A folder entry loses everything up to the first "/", the marker's own: "DIR/photos" gives
// "photos"; a file entry is returned as it is.
AnsiString TPictureBrowserForm::EntryName(const AnsiString& Entry)
{
    return IsFolderEntry(Entry) ? Entry.substr(Entry.find('/') + 1) : Entry;
}

AnsiString TPictureBrowserForm::EntryPath(int Index) const
{
    // An index out of range, such as -1 for no selection, gives an empty path.
    if (Index < 0 || Index >= ListBox->Items()->Count()) return AnsiString();
    return JoinPath(Folder, EntryName(ListBox->Items()->Get(Index)));
}

// Every change of folder goes through here, so the status panel and the list stay in step with
// Folder.
void TPictureBrowserForm::ChangeFolder(const AnsiString& NewFolder)
{
    Folder = NewFolder;
    StatusBar->Panels(0)->SetText(Folder);
    RefreshList();
}

void TPictureBrowserForm::RefreshList()
{
    // Sub-folders are listed first and picture files after them, each group sorted on its own.
    TStringList files, folders;
    TMain::ListFiles(&files, Folder, kPictureMask);
    TMain::ListSubFolders(&folders, Folder);
    files.Sort();
    folders.Sort();
    {
        // The lock holds the list's updates while it is refilled, so it is not redrawn once per
        // item.
        TUpdateLock<TStrings> lock(ListBox->Items());
        TStrings* items = ListBox->Items();
        items->Clear();
        for (int i = 0; i < folders.Count(); ++i) items->Add(kFolderMark + folders.Get(i));
        for (int i = 0; i < files.Count(); ++i) items->Add(files.Get(i));
    }
    ListBox->SetHint("File: " + IntToStr(ListBox->Items()->Count()) + "　Folder: " + IntToStr(folders.Count()));
    // The picture shown is chosen again if it is in the new list; the match ignores case and skips
    // folder entries, so a folder of the same name is not picked.
    const AnsiString shown = ExtractFileName(PicturePath);
    int selected = -1;
    for (int i = 0; i < ListBox->Items()->Count() && !shown.empty(); ++i)
        if (AnsiSameText(EntryName(ListBox->Items()->Get(i)), shown) && !IsFolderEntry(ListBox->Items()->Get(i))) {
            selected = i;
            break;
        }
    // -1 clears the selection when the picture is not in this folder or none was shown.
    ListBox->SetItemIndex(selected);
    // The icons are built after the items, because they follow the new entries.
    BuildListIcons();
    UpdateFolderButtons();
    ListBox->Invalidate();
}

void TPictureBrowserForm::BuildListIcons()
{
    // IconKeys and IconList are cleared together: the key at position n names the image at
    // position n, which ListBoxDrawItem depends on.
    IconKeys->Clear();
    IconList->Clear();
    const TCursor saved = ListBox->Cursor();
    ListBox->SetCursor(crHourGlass);
    TAnyPicture pictures;
    // The number of rows the list shows, at least 1: a 400-pixel-high list gives 20.
    const int screenful = std::max(1, ListBox->Height() / kItemHeight);
    TStrings* items = ListBox->Items();
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString entry = items->Get(i);
        // Files share one icon per extension, looked up once; each folder gets its own icon under
        // its marked name.
        const AnsiString key = IsFolderEntry(entry) ? entry : ExtractFileExt(entry);
        if (IsFolderEntry(entry) || IconKeys->IndexOf(key) < 0) {
            TIcon icon;
            pictures.GetSmallIcon(&icon, JoinPath(Folder, EntryName(entry)));
            IconKeys->Add(key);
            if (IconList->AddIcon(&icon) < 0) {
                // No icon: an empty place keeps the keys and the images in step.
                TBitmap blank;
                blank.SetSize(16, 16);
                IconList->AddMasked(&blank, clWhite);
            }
        }
        // Repaints once, after a screenful of entries, so the rows in view show their icons before
        // the rest of a long folder is done.
        if (i == screenful) ListBox->Repaint();
    }
    ListBox->SetCursor(saved);
}

void TPictureBrowserForm::UpdateFolderButtons()
{
    // Up is off at the root "/" and for a folder with no separator at all; Down is on only when
    // there are sub-folders.
    UpDir->SetEnabled(Folder != AnsiString(1, PathDelim) && Folder.find(PathDelim) != AnsiString::npos);
    DownDir->SetEnabled(TMain::HasSubFolders(Folder));
}

void TPictureBrowserForm::ListBoxDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    // Fills the row, draws the entry's icon found by the same key BuildListIcons used, then its
    // name without the folder marker.
    TCanvas* c = Control->Canvas();
    const bool selected = State & odSelected;
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->FillRect(Rect);
    const AnsiString entry = Control->Items()->Get(Index);
    const AnsiString key = IsFolderEntry(entry) ? entry : ExtractFileExt(entry);
    const int icon = IconKeys->IndexOf(key);
    // An entry with no key yet (none are made before BuildListIcons) is drawn with no icon.
    if (icon >= 0) IconList->Draw(c, Rect.Left + 4, Rect.Top + 2, icon);
    // A clear brush lets the text lie over the fill without a box of its own.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->TextOut(Rect.Left + 26, Rect.Top + 4, EntryName(entry));
    c->Brush()->SetStyle(bsSolid);
    if (selected) {
        c->Brush()->SetColor(clHighlightText);
        c->FrameRect(Rect);
    }
}

// A folder entry opens the folder and a file that still exists opens the picture; a file gone
// since the list was read does nothing.
void TPictureBrowserForm::OpenEntry(int Index)
{
    if (Index < 0 || Index >= ListBox->Items()->Count()) return;
    const AnsiString path = EntryPath(Index);
    if (IsFolderEntry(ListBox->Items()->Get(Index)))
        ChangeFolder(path);
    else if (FileExists(path))
        OpenPicture(path, false);
}

void TPictureBrowserForm::ListBoxMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int)
{
    if (ListBox->ItemIndex() < 0 || Button != mbLeft) return;
    // A double click always opens; a single click opens only when the SingleClick setting, read on
    // each click, is not zero.
    if ((Shift & ssDouble) || ReadSetting("SingleClick", 0) != 0) OpenEntry(ListBox->ItemIndex());
}

void TPictureBrowserForm::ListBoxKeyDown(TObject*, WORD& Key, TShiftState)
{
    if ((Key == VK_RETURN || Key == VK_SPACE) && ListBox->ItemIndex() >= 0) {
        // The key is taken, so it is not handled again after the entry is opened.
        Key = 0;
        OpenEntry(ListBox->ItemIndex());
    }
}

// Pictures ------------------------------------------------------------------------------------------

void TPictureBrowserForm::OpenPicture(const AnsiString& Path, bool SwitchFolder)
{
    // Set before ChangeFolder, so RefreshList can find and select this picture in the new folder's
    // list.
    PicturePath = Path;
    if (SwitchFolder) ChangeFolder(FolderOf(Path));
    ShowPicture(Path);
    // A picture opened from elsewhere brings this window to the front and gives it focus.
    if (!Active()) {
        TForm::BringToFront();
        SetFocus();
    }
}

void TPictureBrowserForm::ShowPicture(const AnsiString& Path)
{
    // A newer picture wins: the read still running for an older one gives up.
    FLoader->Cancel();
    // The old flag is set true and a new one made, so the read of the older picture sees the stop
    // while this read gets a flag of its own.
    FStop->store(true);
    FStop = std::make_shared<std::atomic<bool>>(false);
    if (!FileExists(Path)) {
        // No file: the picture last shown stays and the facts panels show "-".
        ShowPictureInfo(Path);
        return;
    }
    // A picture the size of a poster takes seconds to read: it is read on the loader's thread
    // (with an image host of that thread's own) and handed over here when it is done. The
    // hand-over dies with this window, so a window closed meanwhile is never touched.
    auto loaded = std::make_shared<TBitmap>();
    // Shared so that the read, on the loader's thread, and the hand-over, back here, both see the
    // same bitmap, result and reason.
    auto read = std::make_shared<bool>(false);
    auto why = std::make_shared<AnsiString>();
    FLoader->Post(
        [loaded, read, why, Path, plugins = TAnyPicture::PluginFolder(), stop = FStop]() {
            // The plug-ins run during this read watch this read's stop flag; the scope guard
            // clears it on every way out, exceptions included.
            SetImagePluginStop(stop.get());
            TScopeExit clear([] { SetImagePluginStop(nullptr); });
            *read = TAnyPicture().DecodePicture(Path, loaded.get(), plugins, why.get());
        },
        [this, loaded, read, why, Path]() { HandOverPicture(Path, loaded.get(), *read, *why); });
}

// True while a read is queued or has not yet been handed over.
bool TPictureBrowserForm::Loading() const { return FLoader->Pending() > 0; }

void TPictureBrowserForm::HandOverPicture(const AnsiString& Path, TBitmap* Loaded, bool Read, const AnsiString& Why)
{
    // The placeholder is drawn here, where fonts may be used.
    if (!Read) TAnyPicture().LoadPicture(AnsiString(), Loaded);
    TBitmap* picture = Image->Picture();
    TakeBitmap(picture, Loaded);
    const int w = picture->Width(), h = picture->Height();
    // Tiles are used only for a picture that was read; the placeholder is always shown once, at
    // its own size.
    if (WallPaperView->Down() && Read) {
        const int sw = Screen->Width(), sh = Screen->Height();
        Image->Tiled = true;
        // Enough tiles to cover the screen size past one tile: a 300-pixel-wide picture on a
        // 1920-pixel screen gives (300 + 1920) / 300 = 7 columns and a 2220-pixel-wide image.
        Image->TileColumns = (w + sw) / w;
        Image->TileRows = (h + sh) / h;
        Image->SetBounds(0, 8, w + sw, h + sh);
    } else {
        Image->Tiled = false;
        Image->SetBounds(0, 8, w, h);
    }
    // The placeholder's size is no picture's: the picture area and the size panel say that the
    // picture cannot be shown, and why.
    RefusalLabel->SetCaption(Read ? AnsiString()
                                  : AnsiReplace("この画像は表示できません。\n" + Why, "&", "&&"));
    // The reason's "&" signs are doubled above, so the label shows them instead of taking them as
    // accelerator marks.
    RefusalLabel->SetVisible(!Read);
    Image->Invalidate();
    // The image's new size changes what the scroll box can scroll to.
    ScrollBox->UpdateScrollRange();
    // The size is the one just read (a picture read at its own size); no second read for it.
    ShowPictureFacts(Path, Read ? SizeText(w, h) : AnsiString(kCannotShow));
}

bool TPictureBrowserForm::ShowPictureInfo(const AnsiString& Path)
{
    if (!FileExists(Path)) {
        // Panels 1 to 4 get "-" for a missing file.
        for (int i = 1; i <= 4; ++i) StatusBar->Panels(i)->SetText("-");
        return true;
    }
    int w = 0, h = 0;
    TAnyPicture pictures;
    // The guard notes whether this window still exists after GetPictureSize, during which messages
    // may be handled.
    TAlive alive(this);
    const bool read = pictures.GetPictureSize(Path, w, h);
    if (!alive) return false;
    ShowPictureFacts(Path, read ? SizeText(w, h) : AnsiString(kCannotShow));
    return true;
}

void TPictureBrowserForm::ShowPictureFacts(const AnsiString& Path, const AnsiString& Size)
{
    // The type, date and size come from TMain; the size is shown in panel 1 in its format and the
    // picture's size in panel 2.
    AnsiString type, date;
    int64_t size = 0;
    TMain::GetFileDetails(Path, type, date, size);
    StatusBar->Panels(1)->SetText(TMain::FormatFileSize(size));
    StatusBar->Panels(2)->SetText(Size);
    StatusBar->Panels(3)->SetText(type);
    StatusBar->Panels(4)->SetText(date);
}

// Draws the 8-pixel ruler as wide as the screen, straight into the rows of a 32-bit bitmap.
void TPictureBrowserForm::DrawRuler()
{
    TBitmap* b = HorzRuler->Picture();
    const int width = Screen->Width();
    b->SetPixelFormat(pf32bit);
    b->SetSize(width, 8);
    // Row 7 is the base line; every 100th column but the first is a full-height tick; every other
    // 10th column has a shorter tick in rows 4 to 6 in a lighter colour.
    for (int y = 0; y < 8; ++y) {
        uint32_t* row = b->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            uint32_t c = 0xFFFFFFFF;
            if (y == 7)
                c = 0xFF000000;
            else if (x % 100 == 0 && x != 0)
                c = 0xFF000000;
            else if (x % 10 == 0 && x % 100 != 0 && y >= 4 && y <= 6)
                c = 0xFF787878;
            row[x] = c;
        }
    }
    // Sized to the bitmap so the whole ruler is shown, and the scroll range follows it.
    HorzRuler->SetBounds(0, 0, width, 8);
    HorzRuler->Invalidate();
    ScrollBox->UpdateScrollRange();
}

// Commands --------------------------------------------------------------------------------------------

void TPictureBrowserForm::ChangeDirClick(TObject*)
{
    AnsiString chosen;
    // The list changes only when a folder was chosen in the browse dialog.
    if (TMain::BrowseForFolder(Handle(), chosen, Folder)) ChangeFolder(chosen);
}

void TPictureBrowserForm::OpenFileClick(TObject*)
{
    OpenDialog->SetInitialDir(Folder);
    OpenDialog->SetFilter(
        "画像(*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tiff;)|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tiff|全て(*.*)|*.*");
    // A file picked here may lie elsewhere, so the list moves to its folder as well.
    if (OpenDialog->Execute()) OpenPicture(OpenDialog->FileName(), true);
}

void TPictureBrowserForm::Exit1Click(TObject*) { Close(); }

// Shows the current picture again, read anew, so HandOverPicture lays it out for the new view.
void TPictureBrowserForm::WallPaperViewClick(TObject*) { ShowPicture(PicturePath); }

void TPictureBrowserForm::BringToFrontClick(TObject*) { SetFormStyle(BringToFront->Down() ? fsStayOnTop : fsNormal); }

void TPictureBrowserForm::UpDirClick(TObject*)
{
    const size_t p = Folder.rfind(PathDelim);
    // Nothing above the root "/" or a folder without a separator.
    if (p == AnsiString::npos || Folder == AnsiString(1, PathDelim)) return;
    // "/a/b" gives "/a", and "/a" gives the root "/".
    ChangeFolder(p == 0 ? AnsiString(1, PathDelim) : Folder.substr(0, p));
}

void TPictureBrowserForm::DownDirMenuPopup(TObject*)
{
    // Rebuilt on each popup; each item's hint holds the sub-folder's name, which SubFolderClick
    // joins to Folder.
    TMain::ClearMenuItems(DownDirMenu->Items());
    TMain::BuildSubFolderItems(DownDirMenu->Items(), Folder, [this](TObject* s) { SubFolderClick(s); });
}

void TPictureBrowserForm::SubFolderClick(TObject* Sender)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) ChangeFolder(JoinPath(Folder, item->Hint()));
}

void TPictureBrowserForm::BuildFavoriteMenu(TMenuItem* Item, const AnsiString& FavoriteFolder, int FolderImage,
                                            int FavoriteImage)
{
    TMain::BuildFavoriteTree(Item, FavoriteFolder, FolderImage, FavoriteImage, [this](TObject* s) { FavoriteItemClick(s); });
}

void TPictureBrowserForm::FavoriteMenuClick(TObject*)
{
    // Only the first three items are fixed; every item after them is emptied and deleted before
    // the tree is built again.
    while (FavoriteMenu->Count() > 3) {
        TMenuItem* item = FavoriteMenu->Items(3);
        TMain::ClearMenuItems(item);
        delete item;
    }
    BuildFavoriteMenu(FavoriteMenu, FavoriteRoot(), 2, 0);
}

void TPictureBrowserForm::QuickFavoriteMenuPopup(TObject*)
{
    TMain::ClearMenuItems(QuickFavoriteMenu->Items());
    BuildFavoriteMenu(QuickFavoriteMenu->Items(), FavoriteRoot(), 2, 0);
}

void TPictureBrowserForm::FavoriteItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const AnsiString file = item->Hint();
    // The item's hint names the favourite's own settings file; a missing Path key falls back to
    // the current folder.
    const AnsiString path = TMain::ReadIniString(file, "FAVORITE", "Path", Folder);
    // The browser lists folders only: a favourite of the computer's drives stays where it is.
    if (!DirectoryExists(path)) return;
    // The use count goes up only for a favourite that was opened.
    TMain::WriteIniInteger(file, "FAVORITE", "Count", TMain::ReadIniInteger(file, "FAVORITE", "Count", 0) + 1);
    ChangeFolder(path);
}

void TPictureBrowserForm::AddFavoriteClick(TObject*)
{
    auto dialog = std::make_unique<TRegFavoriteForm>(this);
    // The global names the dialog while it is open; the dialog is freed when this handler returns.
    RegFavoriteForm = dialog.get();
    dialog->FolderPath = Folder;
    dialog->ShowModal();
}

void TPictureBrowserForm::EditFavoriteClick(TObject*)
{
    auto dialog = std::make_unique<TFavoriteEditorForm>(this);
    FavoriteEditorForm = dialog.get();
    dialog->ShowModal();
}

void TPictureBrowserForm::HelpMenuClick(TObject*)
{
    // The list is cleared each time, the placeholder included, and filled again from the main form
    // when there is one.
    TMain::ClearMenuItems(HelpList1);
    if (Main) Main->BuildHelpListMenu(HelpList1);
}

// Owned by this form and shown without waiting, so it is freed with the browser at the latest.
void TPictureBrowserForm::AboutClick(TObject*) { (new TAboutForm(this))->Show(); }

void TPictureBrowserForm::PopupMenuPopup(TObject*)
{
    // Every command on the selected entry is on only while an entry is selected.
    const bool selected = ListBox->ItemIndex() >= 0;
    for (TMenuItem* item : {OpenMenu, OpenPic, OpenByConnection, Delete1, Rename1, Property1, CopyName, CopyPath})
        item->SetEnabled(selected);
}

void TPictureBrowserForm::OpenPicClick(TObject*) { OpenEntry(ListBox->ItemIndex()); }

void TPictureBrowserForm::OpenByConnectionClick(TObject*)
{
    // Opens the entry through the shell with its associated program.
    if (Main && ListBox->ItemIndex() >= 0) Main->ShellOpen(this, EntryPath(ListBox->ItemIndex()), "0");
}

void TPictureBrowserForm::DeleteClick(TObject*)
{
    if (!Main || ListBox->ItemIndex() < 0) return;
    const AnsiString path = EntryPath(ListBox->ItemIndex());
    TDirEntry e;
    // The list is read again only when DeleteToRecycleBin returns false and FileStatus then finds
    // nothing at the path.
    if (!Main->DeleteToRecycleBin(path, Handle()) && !FileStatus(path, e)) RefreshList();
}

void TPictureBrowserForm::RenameClick(TObject*)
{
    const int index = ListBox->ItemIndex();
    if (index < 0) return;
    const bool folder = IsFolderEntry(ListBox->Items()->Get(index));
    // A folder that holds (or lies above) the picture shown is not renamed under it.
    if (folder && FolderOf(PicturePath).find(Folder) != AnsiString::npos && !PicturePath.empty()) {  // bytes: a folder begins with "/"
        Application->MessageBox("フォルダ名の変更を実行できません。\r\nフォルダ名の変更を実行する前に、そのフォルダに存在するファイルが開かれていないか確認してください。",
                                "KELVA DORE", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The global names the dialog while it runs; the unique_ptr frees it when this handler
    // returns.
    RenameFileForm = new TRenameFileForm(this);
    std::unique_ptr<TRenameFileForm> form(RenameFileForm);
    form->Path = EntryPath(index);
    form->IsFolder = folder;
    form->ShowModal();
    // An empty NewPath means nothing was renamed, so the list is left as it is.
    if (!form->NewPath.empty()) RefreshList();
}

void TPictureBrowserForm::PropertyClick(TObject*)
{
    if (Main && ListBox->ItemIndex() >= 0) Main->ShowFileProperties(EntryPath(ListBox->ItemIndex()));
}

void TPictureBrowserForm::CopyNameClick(TObject*)
{
    // The name without the folder marker.
    if (ListBox->ItemIndex() >= 0) Clipboard()->SetAsText(EntryName(ListBox->Items()->Get(ListBox->ItemIndex())));
}

void TPictureBrowserForm::CopyPathClick(TObject*)
{
    // The full path, built from the listed folder.
    if (ListBox->ItemIndex() >= 0) Clipboard()->SetAsText(EntryPath(ListBox->ItemIndex()));
}

// Reads the folder again, as F5 does from the pop-up menu.
void TPictureBrowserForm::Refresh1Click(TObject*) { RefreshList(); }
