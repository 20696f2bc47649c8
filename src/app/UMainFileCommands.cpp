// The file selector's commands: opening entries by mouse and keyboard, moving between folders, the pop-up menu and its file commands.
#include <algorithm>
#include <tuple>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "files/Ucreatedir.h"
#include "files/Urenamefile.h"
#include "script/Tkvsscript.h"
#include "settings/Ufileselectoroption.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"
#include "win/ShellRun.h"
#include "win/Volumes.h"

namespace {

const char* const kTitle = "KELVA DORE";
const char* const kComputer = "My Computer";

// A right press leaves the selection alone: the handler selects once the script has let it.
class TFileSelectorBox : public TListBox {
public:
    using TListBox::TListBox;

protected:
    // For a right press this skips TListBox's own handling: it focuses the box when it can and
    // calls the TCustomControl handler instead. The item under the pointer is then selected only
    // at the end of FileSelectorMouseDown.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        if (Button != mbRight) return TListBox::MouseDown(Button, Shift, X, Y);
        if (CanFocus()) SetFocus();
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
};

// Callers compare the result against IDYES only, so closing the box counts the same as answering
// No.
int Ask(const AnsiString& Text) { return Application->MessageBox(Text, kTitle, MB_ICONINFORMATION | MB_YESNO); }
void Tell(const AnsiString& Text) { Application->MessageBox(Text, kTitle, MB_ICONINFORMATION | MB_OK); }

}  // namespace

// Callers get the right-press behaviour through a plain TListBox pointer and never see the
// subclass type.
TListBox* NewFileSelectorBox(TComponent* Owner) { return new TFileSelectorBox(Owner); }

// Opening -----------------------------------------------------------------------------------------------

void TMain::FileSelectorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Every press first goes to script event 3. If FireEvent returns false, the press is dropped
    // whole, including the right-press selection at the bottom.
    TKvsScript::EventInfo info;
    info.X = X, info.Y = Y, info.Button = Button, info.Shift = Shift;
    // The path is read before any selection change, so the script sees the item that was selected
    // before this press.
    info.Path = FileItemPath(SelectedFileItem());
    if (!Script->FireEvent(Sender, 3, info)) return;
    const TFileItem* item = SelectedFileItem();
    // Only a left double press opens anything; FileSelectorKeyDown fakes one for Return and Space.
    // Kind 1 goes to the picture browser, kinds 2 and 3 become the current folder, and every other
    // kind falls through to the program and document checks.
    if (item && (Shift & ssLeft) && (Shift & ssDouble)) {
        const AnsiString path = FileItemPath(item);
        switch (item->Kind) {
        case 1: ShowPictureInBrowser(path); return;
        case 2:
        case 3: AppInfo->SetCurrentDir(path, true); return;
        default: break;
        }
        // A program is started only when the user says so; a .EXE goes to the desktop's opener.
        const bool exe = AnsiUpperCase(item->Ext) == ".EXE";
        // Both kinds of program ask first. A .EXE is handed to OpenWithDesktop, and any other file
        // that IsProgramFile accepts is started with an empty argument list.
        if (exe || IsProgramFile(path)) {
            const AnsiString name = item->Name;
            if (Ask(name + " を起動しますか？") != IDYES) return;
            if (exe) OpenWithDesktop(path);
            else StartProgram(path, {});
            return;
        }
        // Anything else must still exist on disk; a vanished entry does nothing here and shows no
        // message.
        if (!FileExists(path)) return;
        // The memo's lines stay under the update lock until the function returns, which covers
        // whichever open call runs below.
        TUpdateLock<TStrings> lock(Memo->Lines());
        // Shift is tested before Ctrl, so Shift+Ctrl opens in the current tab; with neither key,
        // Activate is used.
        if (Shift & ssShift) AppInfo->OpenInCurrentTab(path);
        else if (Shift & ssCtrl) AppInfo->OpenFileInBackground(path);
        else AppInfo->Activate(path);
        return;
    }
    // This line is reached only for a right press the script allowed, or a double press on no
    // item. It moves the selection to the item at the pointer.
    if (Button == mbRight) FileSelector->SetItemIndex(FileSelector->ItemAtPos(TPoint{X, Y}));
}

void TMain::FileSelectorMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TKvsScript::EventInfo info;
    info.X = X, info.Y = Y, info.Button = Button, info.Shift = Shift;
    // The mouse-up event is fired for the script, and its result is ignored.
    Script->FireEvent(Sender, 4, info);
}

void TMain::FileSelectorKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // Return or Space on a selected item is replayed as a left double press at the item's top-left
    // corner. Keys and mouse then share one set of opening rules and the same script event. With
    // no selection nothing happens.
    const int i = FileSelector->ItemIndex();
    if (i < 0 || (Key != VK_RETURN && Key != VK_SPACE)) return;
    const TRect r = FileSelector->ItemRect(i);
    FileSelectorMouseDown(FileSelector, mbLeft, Shift | ssLeft | ssDouble, r.Left, r.Top);
}

void TMain::FileSelectorMouseMove(TObject*, TShiftState, int, int)
{
    // Focus follows the pointer into the list, but only while the main window is active and the
    // list is not already focused.
    if (Active() && !FileSelector->Focused() && FileSelector->CanFocus()) FileSelector->SetFocus();
}

void TMain::OpenSelectedFileClick(TObject*)
{
    // The menu command reuses the keyboard path with no shift keys, so a document ends in
    // AppInfo->Activate.
    WORD key = VK_RETURN;
    FileSelectorKeyDown(FileSelector, key, 0);
}

void TMain::OpenSelectedFileAsTabClick(TObject*)
{
    // The ssShift flag steers the shared path to OpenInCurrentTab.
    WORD key = VK_RETURN;
    FileSelectorKeyDown(FileSelector, key, ssShift);
}

void TMain::OpenFileByPictureBrowserClick(TObject*)
{
    // Only pictures (kind 1) are sent; any other selection is ignored.
    if (const TFileItem* item = SelectedFileItem(); item && item->Kind == 1) ShowPictureInBrowser(FileItemPath(item));
}

// Navigation --------------------------------------------------------------------------------------------

void TMain::ChangeCurrentDirClick(TObject*)
{
    AnsiString folder;
    // The folder dialog starts at the current folder, and a cancelled dialog leaves the current
    // folder as it is.
    if (BrowseForFolder(0, folder, CurrentFolder())) AppInfo->SetCurrentDir(folder, true);
}

void TMain::UpDirClick(TObject*)
{
    const AnsiString folder = CurrentFolder();
    // Already at the top listing, so there is nowhere further up to go.
    if (folder == kComputer) return;
    // "/" is the only root: above it the mounted volumes are listed.
    if (folder == "/" || folder.find('/') == AnsiString::npos) {
        AppInfo->SetCurrentDir(kComputer, true);
        return;
    }
    // The last slash is cut off. For example, "/docs/a" has its last slash at 5, giving "/docs";
    // "/docs" has it at 0, giving "/".
    const size_t slash = folder.rfind('/');
    AppInfo->SetCurrentDir(slash == 0 ? AnsiString("/") : folder.substr(0, slash), true);
}

void TMain::BackDirClick(TObject*)
{
    // The step is taken only when history allows it, but the tool buttons are refreshed either
    // way.
    if (AppInfo->CanFolderBack()) AppInfo->FolderBack();
    UpdateToolButtons();
}

void TMain::NextDirClick(TObject*)
{
    if (AppInfo->CanFolderForward()) AppInfo->FolderForward();
    UpdateToolButtons();
}

void TMain::RefreshFileSelectorClick(TObject*) { RefreshFileSelector(true); }

void TMain::ShowFileSelectorClick(TObject*)
{
    // This toggles the panel. It hides only when the file-selector page is already showing. If the
    // panel shows another page, one click switches it to the selector instead of hiding it.
    if (LeftPanel->Visible() && LeftPanel->ActivePage() == FileSelectorSheet) {
        LeftPanel->Hide();
        LeftSplitter->Hide();
    } else {
        LeftPanel->Show();
        LeftSplitter->Show();
        LeftPanel->SetActivePageIndex(FileSelectorSheet->PageIndex());
    }
    UpdateToolButtons();
}

// Shell ---------------------------------------------------------------------------------------------------

void TMain::ExecuteFileByApp2Click(TObject*)
{
    // Nothing happens without a selection; otherwise the shell opens the item's full path.
    if (const TFileItem* item = SelectedFileItem()) ShellOpen(this, FileItemPath(item), "0");
}

void TMain::OpenFolderClick(TObject*) { ShellOpen(this, CurrentFolder(), "0"); }

void TMain::ShowSelectedFilePropertyClick(TObject*)
{
    if (const TFileItem* item = SelectedFileItem()) ShowFileProperties(FileItemPath(item));
}

// Delete, rename, create, open all ---------------------------------------------------------------------

void TMain::DeleteSelectedFileClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    // Kind 3 entries can never be deleted.
    if (!item || item->Kind == 3) return;
    const AnsiString path = FileItemPath(item);
    const AnsiString name = item->Name;
    // The entry is neither a file nor a folder any more, so the user is told and the list is
    // rebuilt instead of deleting.
    if (!FileExists(path) && !DirectoryExists(path)) {
        Tell(name + " の読込に失敗しました。このファイルは既に存在しない可能性があります。\r\n"
                    "ファイルセレクタを最新の情報に更新してください。");
        RefreshFileSelector(false);
        return;
    }
    // Every question comes before any tab is closed: a No closes nothing.
    std::vector<AnsiString> ids;
    if (item->Kind == 2) {
        // The trailing slash keeps a folder "/a/b" from claiming tabs under "/a/bc". Every tab
        // under the folder at any depth is collected and counted in the question.
        const AnsiString prefix = path + "/";
        for (const TAppInfo::TTabItem* tab : AppInfo->Tabs)
            if (tab->FullPath.compare(0, prefix.size(), prefix) == 0) ids.push_back(tab->Id);
        if (!ids.empty() && Ask("削除しようとしているフォルダの中にある " + IntToStr(static_cast<int>(ids.size())) +
                                " 個 のファイルが現在ファイルバーで開かれています（編集中）\r\n"
                                "これらの作業結果を破棄してもよろしいですか？") != IDYES)
            return;
    } else if (const TAppInfo::TTabItem* tab = AppInfo->FindByPath(path)) {
        // For a file, only the one tab with exactly this path is collected.
        if (Ask(name + " は現在ファイルバーで開かれています（編集中）\r\n"
                       "編集中の作業結果を破棄してもよろしいですか？\x81\x40\x81\x40\x81\x40") != IDYES)
            return;
        ids.push_back(tab->Id);
    }
    // ConfirmRecycle is the last question; only after it passes are tabs closed. A refusal here
    // leaves every tab open.
    if (!ConfirmRecycle(path)) return;
    // The third argument is true only for the last id. For example, with three ids it is false,
    // false, true.
    for (size_t k = 0; k < ids.size(); ++k) AppInfo->CloseTab(ids[k], true, k + 1 == ids.size());
    // If recycling fails or the path is still there, the function stops here: the tabs stay closed
    // but the list is not refreshed.
    if (!RecycleOrSay(path) || FileExists(path) || DirectoryExists(path)) return;
    // After a deletion the first remaining tab is activated, or "/fc/" when no tab is left.
    if (const TAppInfo::TTabItem* first = AppInfo->GetItem(0)) AppInfo->Activate(first->FullPath);
    else AppInfo->Activate("/fc/");
    RefreshFileSelector(false);
}

void TMain::RenameSelectedFileClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item || item->Kind == 3) return;
    const AnsiString path = FileItemPath(item);
    TAppInfo::TTabItem* open = nullptr;
    // A folder cannot be renamed while any tab lies inside it. A file may be renamed, and its open
    // tab is remembered so it can follow the new path.
    if (item->Kind == 2) {
        const AnsiString prefix = path + "/";
        for (const TAppInfo::TTabItem* tab : AppInfo->Tabs)
            if (tab->FullPath.compare(0, prefix.size(), prefix) == 0) {
                Tell("フォルダ名の変更を実行できません。\r\n"
                     "フォルダ名の変更を実行する前に、そのフォルダ内にあるファイルは全て閉じてください。");
                return;
            }
    } else {
        open = AppInfo->FindByPath(path);
    }
    std::unique_ptr<TRenameFileForm> form(new TRenameFileForm(this));
    form->IsFolder = item->Kind == 2;
    form->Path = path;
    form->ShowModal();
    // An empty NewPath after the dialog means no rename happened, so neither the tab nor the list
    // is touched.
    if (form->NewPath.empty()) return;
    if (open) AppInfo->RetargetTab(open, form->NewPath);
    RefreshFileSelector(false);
}

void TMain::CreateNewDirectoryClick(TObject*)
{
    // No folder can be created in the top listing; the dialog reports through Created whether it
    // made one.
    if (CurrentFolder() == kComputer) return;
    std::unique_ptr<TCreateDirForm> form(new TCreateDirForm(this));
    form->Explanation = "新しいフォルダを作成します。";
    form->ParentFolder = CurrentFolder();
    form->InitialName = "";
    form->ShowModal();
    if (form->Created) RefreshFileSelector(false);
}

void TMain::OpenAllFilesClick(TObject* Sender)
{
    // The memo stays locked and the file bar hidden for the whole batch. The scope guard shows the
    // bar again on every way out.
    TUpdateLock<TStrings> lock(Memo->Lines());
    FileBar->Hide();
    TScopeExit show([this] { FileBar->Show(); });
    std::vector<AnsiString> paths;
    // Only kind 0 items are collected, in list order; pictures, folders and kind 3 entries are
    // skipped.
    for (const auto& item : FileItems)
        if (item->Kind == 0) paths.push_back(FileItemPath(item.get()));
    if (!paths.empty()) {
        // All but the last are opened with the false flag, and the last is activated so it ends up
        // in front. For example, with a, b and c, a and b are opened and c is activated.
        for (size_t i = 0; i + 1 < paths.size(); ++i) AppInfo->OpenFile(paths[i], false);
        AppInfo->Activate(paths.back());
        FileSelector->Invalidate();
    }
    // Script event 6 fires even when no file was opened, with only Button set.
    TKvsScript::EventInfo info;
    info.Button = mbLeft;
    Script->FireEvent(Sender, 6, info);
}

// Clipboard ---------------------------------------------------------------------------------------------

void TMain::CopyDocumentClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item) return;
    const AnsiString path = FileItemPath(item);
    // The file must still exist; otherwise the user is told and nothing is copied.
    if (!FileExists(path)) {
        Tell(item->Name + " の読込に失敗しました。このファイルは既に存在しない可能性があります。\r\n"
                          "ファイルセレクタを最新の情報に更新してください。");
        return;
    }
    TStringList lines;
    lines.LoadFromFile(path);
    const AnsiString text = lines.Text();
    // Text longer than 4000 characters only brings up a notice: the whole text is still put on the
    // clipboard on the next line.
    if (text.size() > 4000)
        Tell(item->Name + " に含まれるドキュメントの文字数は 4000 を超えています。\r\nクリップ履歴は 4000 "
                          "字を超えるテキストを保存することができないため、4000 字以降を切り捨てました。\r\n"
                          "（クリップボードには全ての内容が保存されました）");
    Clipboard()->SetAsText(text);
}

void TMain::CopyFilenameClick(TObject*)
{
    if (const TFileItem* item = SelectedFileItem()) Clipboard()->SetAsText(item->Name);
}

void TMain::CopyFullPathClick(TObject*)
{
    if (const TFileItem* item = SelectedFileItem()) Clipboard()->SetAsText(FileItemPath(item));
}

void TMain::CopyFolderPathClick(TObject*) { Clipboard()->SetAsText(CurrentFolder()); }

// The pop-up menu -----------------------------------------------------------------------------------

void TMain::FileSelectorMenuPopup(TObject*)
{
    // The preview entries are rebuilt for the current selection before the commands are enabled.
    BuildPicturePreviewMenu(FileSelectorMenu->Items());
    const TFileItem* item = SelectedFileItem();
    // With nothing selected the kind is -1, which disables every entry that needs an item. For
    // example, a picture (kind 1) enables CopyFilename and InsertImgTag but disables
    // OpenSelectedFile.
    const int kind = item ? item->Kind : -1;
    const bool computer = CurrentFolder() == kComputer;
    // Names that Item cannot find are skipped, not treated as errors.
    auto set = [this](std::initializer_list<const char*> Names, bool On) {
        for (const char* n : Names)
            if (TMenuItem* m = Item(n)) m->SetEnabled(On);
    };
    set({"OpenSelectedFile", "OpenSelectedFileAsTab", "OpenFileByBrowser", "CopyDocument"}, kind == 0);
    set({"CopyFilename", "InsertFilePath"}, kind == 0 || kind == 1);
    set({"InsertImgTag", "InsertClickableMap", "OpenFileByPictureBrowser"}, kind == 1);
    set({"SetIndex"}, kind == 0);
    set({"DeleteSelectedFile", "RenameSelectedFile", "CopyFullPath", "CopyFolderPath", "ExecuteFileByApp2"},
        kind >= 0 && kind <= 2);
    set({"ShowSelectedFileProperty"}, kind >= 0);
    set({"OpenIndexByBrowser"}, kind != 3 && FileSelectorOptions.IndexFile != "指定しない");
    set({"CreateNewDirectory"}, kind != 3 && !computer);
    set({"OpenFolder"}, kind != 3);
    // OpenAllFiles changes only on a folder or kind 3 entry: enabled for kind 2, disabled for kind
    // 3. For any other selection it keeps its last state.
    if (kind == 2 || kind == 3) set({"OpenAllFiles"}, kind == 2);
}

void TMain::BuildPicturePreviewMenu(TMenuItem* Items)
{
    int anchor = -1;
    // Earlier preview entries are removed first. The loop walks backwards so each Delete shifts
    // only indices already visited.
    for (int i = Items->Count() - 1; i >= 0; --i) {
        TMenuItem* m = Items->Items(i);
        if (m->Name() == "FileSelectorPicturePreviewMenu" || m->Name() == "FileSelectorAboutPreviewPicture") {
            Items->Delete(i);
            delete m;
        }
    }
    // The anchor is the last item named PicturePreviewBorder. Without it, or without a selected
    // picture, no preview is added.
    for (int i = 0; i < Items->Count(); ++i)
        if (Items->Items(i)->Name() == "PicturePreviewBorder") anchor = i;
    const TFileItem* item = SelectedFileItem();
    if (anchor < 0 || !item || item->Kind != 1) return;
    const AnsiString path = FileItemPath(item);
    // The thumbnail is loaded into the shared PreviewBitmap, fitted to 200 by 120, and both draw
    // handlers read it from there.
    AnyPicture->LoadThumbnail(path, PreviewBitmap.get(), TAnyPicture::TFitSize{200, 120, false, true});

    auto* picture = new TMenuItem(this);
    picture->SetName("FileSelectorPicturePreviewMenu");
    picture->SetCaption(Caption());
    picture->SetHint(path);
    picture->SetEnabled(false);
    picture->Tag = 99;
    picture->OnMeasureItem = [this](TObject*, TCanvas*, int& Width, int& Height) {
        // A bitmap taller than 15 gets 4 pixels of margin, and a smaller one gets a fixed 20. For
        // example, a 200x120 thumbnail measures 204 by 124.
        Height = PreviewBitmap->Height() > 15 ? PreviewBitmap->Height() + 4 : 20;
        Width = PreviewBitmap->Width() + 4;
    };
    picture->OnDrawItem = [this](TObject*, TCanvas* Canvas, const TRect& R, bool) {
        Canvas->Font()->SetSize(9);
        Canvas->Font()->SetName("ＭＳ Ｐゴシック");
        Canvas->Draw(R.Left + 8, R.Top, PreviewBitmap.get());
    };
    // Both entries go in at anchor + 1, and the about entry goes in second. The order becomes
    // border, about entry, picture.
    Items->Insert(anchor + 1, picture);

    auto* about = new TMenuItem(this);
    about->SetName("FileSelectorAboutPreviewPicture");
    about->SetCaption(item->Name + " について...");
    about->Tag = 99;
    // The about entry draws its own caption 22 pixels in, with a clear brush, in the highlight
    // colour and underlined while it is selected.
    about->OnDrawItem = [about](TObject*, TCanvas* Canvas, const TRect& R, bool Selected) {
        Canvas->Font()->SetSize(9);
        Canvas->Font()->SetColor(Selected ? clHighlight : clWindowText);
        Canvas->Font()->SetStyle(Selected ? fsUnderline : 0);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->TextRect(R, R.Left + 22, R.Top + 2, about->Caption());
    };
    // The four sub-entries only forward to existing commands through member pointers.
    const std::pair<const char*, void (TMain::*)(TObject*)> subs[] = {
        {"ピクチャーブラウザで開く(&P)", &TMain::PreviewOpenInPictureBrowserClick},
        {"関連付けで開く(&R)", &TMain::PreviewOpenWithAppClick},
        {"イメージタグの作成(&I)", &TMain::PreviewMakeImgTagClick},
        {"相対パスの挿入(&S)", &TMain::PreviewInsertRelativePathClick},
    };
    for (const auto& [caption, handler] : subs) {
        auto* m = new TMenuItem(this);
        m->SetCaption(caption);
        m->Tag = 99;
        // The handler is copied into the closure, so it outlives the loop's binding.
        m->OnClick = [this, h = handler](TObject* s) { (this->*h)(s); };
        about->Add(m);
    }
    Items->Insert(anchor + 1, about);
}

void TMain::PreviewOpenInPictureBrowserClick(TObject* Sender) { OpenFileByPictureBrowserClick(Sender); }

void TMain::PreviewOpenWithAppClick(TObject* Sender) { ExecuteFileByApp2Click(Sender); }

void TMain::PreviewMakeImgTagClick(TObject* Sender) { InsertImgTagClick(Sender); }

void TMain::PreviewInsertRelativePathClick(TObject* Sender)
{
    InsertFilePathClick(Sender);
    // After the path is inserted, focus goes back to the memo so typing can go on.
    if (Memo->CanFocus()) Memo->SetFocus();
}

// Commands are found later by Item(name), for enabling and for tool-bar tags, so the names given
// here must match the ones used in FileSelectorMenuPopup.
void TMain::BuildFileSelectorMenu()
{
    using THandler = void (TMain::*)(TObject*);
    struct TDef {
        const char* Name;
        const char* Caption;
        TShortCut Key;
        THandler Handler;
    };
    auto make = [this](const TDef& D) {
        auto* m = new TMenuItem(this);
        // Entries with an empty name, the separators, are left unnamed and so are never found by
        // Item.
        if (*D.Name) m->SetName(D.Name);
        m->SetCaption(D.Caption);
        m->SetShortCut(D.Key);
        // A null handler leaves OnClick unset; group headers and separators only hold or divide
        // entries.
        if (D.Handler) m->OnClick = [this, h = D.Handler](TObject* s) { (this->*h)(s); };
        return m;
    };
    auto fill = [&make](TMenuItem* Parent, const std::vector<TDef>& Defs) {
        for (const TDef& d : Defs) Parent->Add(make(d));
    };
    const TShortCut ctrl = scCtrl, shift = scShift, alt = scAlt;
    TMenuItem* items = FileSelectorMenu->Items();
    // "挿入(&T)" is already in place; the groups go around it.
    TMenuItem* open = make({"Open1", "開く(&O)", 0, nullptr});
    // Key codes F1 to F12 run in sequence, so VK_F1 + 8 is F9 here, VK_F1 + 4 is F5 for Refresh2,
    // and VK_F1 + 7 is F8 for ChangeCurrentDir.
    fill(open, {{"OpenSelectedFile", "新しいタブで開く(&O)", static_cast<TShortCut>(ctrl | 'O'), &TMain::OpenSelectedFileClick},
                {"OpenSelectedFileAsTab", "カレントタブで開く(&C)", static_cast<TShortCut>(ctrl | shift | 'O'),
                 &TMain::OpenSelectedFileAsTabClick},
                {"OpenAllFiles", "全てのファイルを開く(&A)", static_cast<TShortCut>(ctrl | shift | alt | 'O'),
                 &TMain::OpenAllFilesClick},
                {"OpenFileByBrowser", "デフォルトブラウザで閲覧(&S)", static_cast<TShortCut>(VK_F1 + 8), &TMain::OpenFileByBrowserClick},
                {"OpenIndexByBrowser", "インデックスページを閲覧(&T)", 0, &TMain::BrowseIndexFileClick},
                {"OpenFileByPictureBrowser", "ピクチャーブラウザで閲覧(&P)", 0, &TMain::OpenFileByPictureBrowserClick},
                {"", "-", 0, nullptr},
                {"ExecuteFileByApp2", "関連づけで起動(&R)", 0, &TMain::ExecuteFileByApp2Click},
                {"OpenFolder", "フォルダを開く(&F)", 0, &TMain::OpenFolderClick}});
    // The open group goes to position 0, copy to 1 and a separator to 2, which pushes the existing
    // insert item to position 3.
    items->Insert(0, open);
    TMenuItem* copy = make({"Copy1", "コピー(&C)", 0, nullptr});
    fill(copy, {{"CopyDocument", "ドキュメントの内容(&B)", 0, &TMain::CopyDocumentClick},
                {"CopyFilename", "ファイル名(&N)", 0, &TMain::CopyFilenameClick},
                {"CopyFullPath", "ファイルのフルパス(&P)", 0, &TMain::CopyFullPathClick},
                {"CopyFolderPath", "フォルダパス(&F)", 0, &TMain::CopyFolderPathClick}});
    items->Insert(1, copy);
    items->Insert(2, make({"", "-", 0, nullptr}));
    fill(Insert1, {{"InsertImgTag", "画像 <IMG>", 0, &TMain::InsertImgTagClick}, {"InsertClickableMap", "クリッカブルマップ <MAP>", 0, &TMain::InsertClickableMapClick}});
    fill(items, {{"", "-", 0, nullptr},
                 {"DeleteSelectedFile", "削除(&D)", 0, &TMain::DeleteSelectedFileClick},
                 {"RenameSelectedFile", "名前の変更(&M)", 0, &TMain::RenameSelectedFileClick},
                 {"SetIndex", "インデックスファイルに指定(&I)", 0, &TMain::SetIndexClick},
                 {"PicturePreviewBorder", "-", 0, nullptr},
                 {"RegNewFavoriteMenu", "お気に入りに追加(&F)", 0, &TMain::RegNewFavoriteClick},
                 {"Refresh2", "最新の情報に更新(&U)", static_cast<TShortCut>(VK_F1 + 4), &TMain::RefreshFileSelectorClick},
                 {"", "-", 0, nullptr}});
    TMenuItem* create = make({"New1", "新規作成(&N)", 0, nullptr});
    fill(create, {{"CreateNewDirectory", "フォルダ(&F)", 0, &TMain::CreateNewDirectoryClick}});
    items->Add(create);
    fill(items, {{"ShowSelectedFileProperty", "ファイルのプロパティ(&P)", 0, &TMain::ShowSelectedFilePropertyClick},
                 {"", "-", 0, nullptr},
                 {"O2", "設定(&O)", 0, nullptr}});
    // The settings entry takes a lambda because ShowFileSelectorOption needs the window, not a
    // click handler.
    if (TMenuItem* o = Item("O2")) o->OnClick = [this](TObject*) { ShowFileSelectorOption(this); };

    // The file menu's folder commands.
    if (TMenuItem* closed = Item("ClosedFileLog")) {
        TMenuItem* file = closed->Parent();
        TMenuItem* target = make({"ChangeWorkTarget", "作業対象の変更(&W)", 0, nullptr});
        fill(target, {{"ChangeCurrentDir", "フォルダの変更(&F)", static_cast<TShortCut>(VK_F1 + 7), &TMain::ChangeCurrentDirClick},
                      {"BackDir", "戻る(B)", 0, &TMain::BackDirClick},
                      {"NextDir", "進む(&N)", 0, &TMain::NextDirClick}});
        // The folder group goes two places after ClosedFileLog. std::min turns a position past the
        // end into an append: with ClosedFileLog at 5 in a six-item menu, at is 7 and the group
        // lands at 6.
        int at = file->IndexOf(closed) + 2;
        file->Insert(std::min(at, file->Count()), target);
        file->Insert(std::min(at + 1, file->Count()),
                     make({"RefreshFileSelector", "最新の情報に更新(&U)", 0, &TMain::RefreshFileSelectorClick}));
        file->Insert(std::min(at + 2, file->Count()), make({"", "-", 0, nullptr}));
        // Their picture numbers, by which the tool-bar dialog knows them on the bar.
        for (const auto& [name, picture] : {std::pair{"ChangeCurrentDir", 1}, std::pair{"BackDir", 2},
                                            std::pair{"NextDir", 3}, std::pair{"RefreshFileSelector", 88}})
            if (TMenuItem* m = Item(name)) m->Tag = picture;
    }

    // The view menu of the list: views, sort keys and directions, each group a set of radio items.
    ViewModeMenu = new TPopupMenu(this);
    ViewModeMenu->SetName("ViewModeMenu");
    TMenuItem* views = ViewModeMenu->Items();
    fill(views, {{"ViewModeSimple", "通常(&N)", 0, &TMain::ViewModeMenuSimpleClick},
                 {"ViewModeDetail", "詳細(&D)", 0, &TMain::ViewModeMenuSimpleClick},
                 {"", "-", 0, nullptr},
                 {"SortByFileName", "ファイル名順(&N)", 0, &TMain::SortByFileNameClick},
                 {"SortByExt", "拡張子順(&E)", 0, &TMain::SortByExtClick},
                 {"", "-", 0, nullptr},
                 {"UpSort", "昇順(&U)", 0, &TMain::UpSortClick},
                 {"DownSort", "降順(&D)", 0, &TMain::DownSortClick}});
    // Both view entries share one handler; the detail entry's Tag of 1 is what tells them apart.
    Item("ViewModeDetail")->Tag = 1;
    ViewModeMenu->OnPopup = [this](TObject* s) { ViewModeMenuPopup(s); };

    FileSelectorToolBar = new TToolBar(this);
    FileSelectorToolBar->SetName("FileSelectorToolBar");
    FileSelectorToolBar->SetParent(FileSelectorSheet);
    FileSelectorToolBar->SetAlign(alTop);
    FileSelectorToolBar->SetShowCaptions(true);
    TToolBar* bar = FileSelectorToolBar;
    // The lambda holds bar by reference, so once bar is reassigned below, later buttons go onto
    // the second row.
    auto button = [this, &bar](const char* Name, const char* Caption, const char* Hint, THandler Handler) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetAutoSize(true);
        b->SetParent(bar);
        if (Handler) b->OnClick = [this, Handler](TObject* s) { (this->*Handler)(s); };
        return b;
    };
    // Short captions: the page is narrow and every button must stay in reach.
    button("FileSelectorBack", "←", "戻る", &TMain::BackDirClick);
    button("FileSelectorNext", "→", "進む", &TMain::NextDirClick);
    button("UpDir", "↑", "上に移動", &TMain::UpDirClick);
    QuickChangeViewModeButton = button("QuickChangeViewModeButton", "表示", "表示モードの変更",
                                       &TMain::QuickChangeViewModeButtonClick);
    button("FileSelectorRefresh", "更新", "最新の情報に更新", &TMain::RefreshFileSelectorClick);
    // The view button drops down ViewModeMenu, built above.
    QuickChangeViewModeButton->SetStyle(tbsDropDown);
    QuickChangeViewModeButton->SetDropdownMenu(ViewModeMenu);
    // A second row, below the first: the panel is too narrow for one. The sub-folders and the
    // favourites are menus only: the face drops them down as the arrow does. Their menus are made
    // with the window's other run-time menus.
    bar = new TToolBar(this);
    bar->SetName("FileSelectorToolBar2");
    bar->SetParent(FileSelectorSheet);
    bar->SetAlign(alTop);
    // The second bar is placed just below the first, so alTop stacks it underneath.
    bar->SetTop(FileSelectorToolBar->Top() + FileSelectorToolBar->Height());
    bar->SetShowCaptions(true);
    for (const auto& [name, caption, hint] : {std::tuple{"DownDir", "下", "下位フォルダ"},
                                              std::tuple{"QuickFavoriteButton", "☆", "お気に入り"}}) {
        TToolButton* b = button(name, caption, hint, nullptr);
        b->SetStyle(tbsDropDown);
        // Each button captures itself, so a click on its face opens its own drop-down.
        b->OnClick = [b](TObject*) { b->CheckMenuDropdown(); };
    }
    // The index button keeps its click handler and also gets a drop-down arrow.
    button("BrowseIndexFileButton", "閲覧", "インデックスファイルを閲覧", &TMain::BrowseIndexFileClick)->SetStyle(tbsDropDown);
    button("FileSelectorSearch", "検索", "ファイル検索", &TMain::FileSearchClick);
}
