// The document and tab manager: construction, lookups, opening, switching, reloading and removing tabs.
#include "app/Tappinfo.h"

#include <ctime>

#include "app/UMain.h"
#include "app/Version.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "sensors/Tsensor.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "vcl/Timers.h"
#include "win/FileWrite.h"

namespace {

const char* const kTitle = "KELVA DORE";
const char* const kIni = "Kelvadore.ini";
const char* const kCaptionPrefix = "KELVA DORE - ";
const char* const kModifiedMark = " （更新）";
const char* const kNotSavedHint = "このファイルはまだ保存されていません";
const char* const kNotFound = "ファイル %s が見つかりませんでした。ファイルセレクタを最新の情報に更新してください。";
const char* const kReadFailed = "%s の読込が正常に終了しませんでした。読み込もうとしたファイルに問題がないかご確認ください。";
const char* const kIsFolder = "%s はフォルダです。フォルダはファイルとして開くことができません。";
const char* const kNotRegular = "%s はパイプやデバイスなどの特殊なファイルのため、開くことができません。";
const char* const kReplaceMissing =
    "%s の読込に失敗しました。\r\nこのファイルはすでに存在しない可能性があります。ファイルセレクタを最新の情報に更新してください。";
const char* const kAlreadyOpen = "%s は既にタブに開かれています。対象のタブをアクティブにしますか？";
const char* const kNoName =
    "%s\r\nこのファイル名には表示できない文字が含まれているため、開くことができません。";

int Warn(const AnsiString& Text) { return Application->MessageBox(Text, kTitle, MB_ICONWARNING | MB_OK); }

// Whether Path names a text file to open; otherwise tells the user why not: a folder, a pipe or
// a device each has its own message (a pipe would also keep the reader waiting for ever), and
// Missing is the message for a path that names nothing.
bool CheckOpenable(const AnsiString& Path, const char* Missing)
{
    TDirEntry e;
    if (!FileStatus(Path, e)) {
        Warn(Format(Missing, TAppInfo::NameOf(Path).c_str()));
        return false;
    }
    if (e.Directory || e.Special) {
        Warn(Format(e.Directory ? kIsFolder : kNotRegular, TAppInfo::NameOf(Path).c_str()));
        return false;
    }
    return true;
}

// Reads the file whole into Rows; on failure tells the user (Failed names the file) and answers
// false. A file too large for the editor has its own message.
bool ReadWhole(const AnsiString& Path, TEditorStringList& Rows, const char* Failed)
{
    try {
        TEditorScreenStrings::ReadTextFile(Path, Rows);
        return true;
    } catch (const EEditorFileTooLarge& e) {
        Warn(e.Message());
    } catch (const Exception&) {
        Warn(Format(Failed, TAppInfo::NameOf(Path).c_str()));
    } catch (const std::bad_alloc&) {
        Warn(Format(Failed, TAppInfo::NameOf(Path).c_str()));
    }
    return false;
}

// A name with characters that have no code page 932 form reaches the program with '?' in their
// place: the folder lists an entry of that name, yet the name leads to no file. Such a file
// could be neither read nor written back under its own name.
bool HasUnmappableName(const AnsiString& Path)
{
    const AnsiString name = TAppInfo::NameOf(Path);
    if (name.find('?') == AnsiString::npos || FileExists(Path)) return false;
    for (const TDirEntry& e : ListDirectory(TAppInfo::FolderOf(Path)))
        if (e.Name == name) return true;
    return false;
}

}  // namespace

// Construction ------------------------------------------------------------------------------------

TAppInfo::TAppInfo(TMain* AOwner) : FOwner(AOwner)
{
    ProgramFolder = ::ProgramFolder();
    HelpFolder = ProgramFolder;
    TIniFile ini(ProgramFolder + "/" + kIni);
    auto menu = [this](const char* Name, bool Back) {
        auto* m = new TPopupMenu(FOwner);
        m->SetName(Name);
        m->SetAutoHotkeys(maManual);
        m->SetAutoLineReduction(maManual);
        m->OnPopup = [this, Back](TObject* s) { Back ? BackMenuPopup(s) : ForwardMenuPopup(s); };
        return m;
    };
    BackMenu = menu("BackMenu", true);
    ForwardMenu = menu("ForwardMenu", false);
    SetVersion(kvversion::Version);
    SetExtraVersion(kvversion::ExtraVersion);
    SetEditorVersion(kvversion::EditorVersion);
    SetMajorVersion(kvversion::MajorVersion);
    SetMinorVersion(kvversion::MinorVersion);
    SetSusieFolder(ini.ReadString("DIRECTORY", "Susie", ProgramFolder));
    SetScriptFolder(ProgramFolder + "/kvs");
    SetSdbFolder(ProgramFolder + "/Sdb");
    SetUserTagFolder(ProgramFolder + "/UserTag");
    SetInspectorFolder(ProgramFolder + "/Inspector");
    SetFavoriteFolder(ProgramFolder + "/Favorite");
    SetColorsFolder(ProgramFolder + "/Colors");
    SetTemplateFolder(ProgramFolder + "/Template");
    // A total that is not a number reads as an empty list rather than stopping the start.
    ini.ReadNumberedList("ClosedFileList", ClosedFiles.get(), false, ClosedFilesKept);
}

TAppInfo::~TAppInfo()
{
    try {
        ClearTempFolder();
        TMain::WriteIniList(kIni, "ClosedFileList", ClosedFiles.get(), ClosedFiles->Count());
    } catch (const Exception& e) {
        // One message for every write that fails while the window closes.
        FOwner->ReportWriteError(e);
    }
    delete FCheckTimer;
    for (TTabItem* item : Tabs) delete item;
    Tabs.clear();
}

// Lookups ----------------------------------------------------------------------------------------

AnsiString TAppInfo::GetActivePath() const
{
    const TTabItem* item = GetActiveItem();
    return item ? item->FullPath : AnsiString();
}

TAppInfo::TTabItem* TAppInfo::GetActiveItem() const { return ActiveId.empty() ? nullptr : FindById(ActiveId); }

TAppInfo::TTabItem* TAppInfo::FindByPath(const AnsiString& Path) const
{
    for (TTabItem* item : Tabs)
        if (item->FullPath == Path) return item;
    return nullptr;
}

TAppInfo::TTabItem* TAppInfo::FindById(const AnsiString& Id) const
{
    for (TTabItem* item : Tabs)
        if (item->Id == Id) return item;
    return nullptr;
}

bool TAppInfo::IsOpen(const AnsiString& Path) const { return FindByPath(Path) != nullptr; }

int TAppInfo::IndexOf(const TTabItem* Item) const
{
    if (!Item) return -1;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i]->Id == Item->Id) return static_cast<int>(i);
    return -1;
}

TAppInfo::TTabItem* TAppInfo::GetItem(int Index) const
{
    return Index >= 0 && Index < static_cast<int>(Tabs.size()) ? Tabs[static_cast<size_t>(Index)] : nullptr;
}

TToolButton* TAppInfo::FindButton(const TTabItem* Item) const
{
    const int i = IndexOf(Item);
    return i < 0 ? nullptr : ButtonAt(i);
}

TToolButton* TAppInfo::FindButtonByPath(const AnsiString& Path) const { return FindButton(FindByPath(Path)); }

TToolButton* TAppInfo::ButtonAt(int Index) const
{
    return Index < FOwner->FileBar->ButtonCount() ? FOwner->FileBar->Buttons(Index) : nullptr;
}

AnsiString TAppInfo::FolderOf(const AnsiString& Path)
{
    const size_t p = Path.rfind(PathDelim);
    if (p == AnsiString::npos) return AnsiString();
    return p == 0 ? AnsiString(1, PathDelim) : Path.substr(0, p);
}

AnsiString TAppInfo::NameOf(const AnsiString& Path)
{
    const size_t p = Path.rfind(PathDelim);
    return p == AnsiString::npos ? Path : Path.substr(p + 1);
}

// Ids and captions -------------------------------------------------------------------------------

AnsiString TAppInfo::TimeStamp()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Format("%02d%02d%02d%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
}

AnsiString TAppInfo::NewId() { return TimeStamp() + IntToStr(NextNumber); }

void TAppInfo::ShowCaption(const TTabItem* Item, bool Modified)
{
    FOwner->SetCaption(kCaptionPrefix + Item->Caption + (Modified ? kModifiedMark : ""));
}

void TAppInfo::FillFromPath(TTabItem* Item, const AnsiString& Path)
{
    Item->FileName = NameOf(Path);
    Item->Folder = FolderOf(Path);
    Item->FullPath = Path;
    Item->Caption = Item->FileName;
    Item->Hint = Item->Folder;
    LoadTabIcon(Item->Icon.get(), Path);
}

void TAppInfo::LoadTabIcon(TBitmap* Icon, const AnsiString&)
{
    // The file bar draws its neutral document image for every file until the shell's icons
    // exist; the tab keeps an empty picture.
    if (Icon) Icon->SetSize(0, 0);
}

// Opening and switching --------------------------------------------------------------------------

void TAppInfo::EnableSideButtons()
{
    const TTabItem* active = GetActiveItem();
    if (FOwner->ActiveLeftSideTab2) FOwner->ActiveLeftSideTab2->SetEnabled(active && HasLeftTab(active));
    if (FOwner->ActiveRightSideTab2) FOwner->ActiveRightSideTab2->SetEnabled(active && HasRightTab(active));
}

void TAppInfo::Activate(const AnsiString& Path)
{
    {
        TValueRestore<int> inner(FEventDepth, FEventDepth + 1);
        TEditor* memo = FOwner->Memo;
        const TEditorSelectionMode mode = memo->SelectionMode();
        TUpdateLock<TStrings> lock(memo->Lines());
        TScopeExit restoreMode([memo, mode] { memo->SetSelectionMode(mode); });
        if (Path == "/fc/") NewBlankFile();
        else if (!Path.empty()) OpenFile(Path, true);
        else NewFile();
        EnableSideButtons();
    }
    AfterShow(Path);
}

// The checks and the folder following after a document is shown.
void TAppInfo::AfterShow(const AnsiString& Path)
{
    CheckShownDocument();
    const bool document = !Path.empty() && Path != "/fc/";
    if (TMain::ReadIniInteger(kIni, "FILEBAR", "FolderFollowing", 1) != 0)
        SetCurrentDir(document ? FolderOf(Path) : AnsiString(), true);
    // Loading raises no change event, yet undo, selection and the lock panels may differ now.
    FOwner->UpdateToolButtons();
    ApplyFileBarAutoHide();
}

// The sensors and the class finder go over the whole text: on a large page that takes longer
// than reading it, so a large page opened or switched to in the shown window is painted first and
// checked right after. A small page is checked at once, as a script that asks next expects.
void TAppInfo::CheckShownDocument()
{
    if (FCheckTimer) FCheckTimer->SetEnabled(false);
    if (Starting || !FOwner->Visible() || FOwner->Memo->GetTextLen() < kCheckAfterPaintBytes) {
        AutoCheck();
        RecheckClassFinder();
        return;
    }
    if (!FCheckTimer) {
        // Owned by the window: a check that has not run yet ends with it.
        FCheckTimer = new TTimer(FOwner);
        FCheckTimer->SetEnabled(false);
        FCheckTimer->SetInterval(1);
        FCheckTimer->OnTimer = [this](TObject*) {
            FCheckTimer->SetEnabled(false);
            AutoCheck();
            RecheckClassFinder();
        };
    }
    FCheckTimer->SetEnabled(true);
}

void TAppInfo::RecheckClassFinder()
{
    if (TMain::ReadIniInteger(kIni, "CLASSFINDER", "AutoRecheck", 1) != 0) FOwner->RefreshClassFinder();
}

void TAppInfo::AddTabButton(TTabItem* Item)
{
    Tabs.insert(Tabs.begin(), Item);
    // Owned by the main window: made after the file bar, a button goes before the bar does.
    auto* b = new TToolButton(FOwner);
    b->SetImageIndex(0);
    b->SetCaption(Item->Caption);
    b->SetHint(Item->Hint);
    b->SetCursor(crHandPoint);
    b->SetAutoSize(true);
    b->OnMouseDown = [this](TObject* s, TMouseButton mb, TShiftState sh, int x, int y) {
        TabButtonMouseDown(s, mb, sh, x, y);
    };
    b->OnMouseUp = [this](TObject* s, TMouseButton mb, TShiftState sh, int x, int y) {
        TabButtonMouseUp(s, mb, sh, x, y);
    };
    b->OnClick = [this](TObject* s) { TabButtonClick(s); };
    FOwner->FileBar->InsertButton(b, 0);
}

void TAppInfo::NewFile()
{
    TValueRestore<uint8_t> notReady(Ready, 0);
    SaveToTemp(GetActiveItem());
    ShowNewDocument(NewId(), NextNumber);
    ++NextNumber;
    AutoCheck();
}

void TAppInfo::NewBlankFile()
{
    // The blank start-up document comes while no document is open; it takes no number.
    TValueRestore<uint8_t> notReady(Ready, 0);
    ShowNewDocument(TimeStamp() + "0", 0);
    AutoCheck();
}

void TAppInfo::ShowNewDocument(const AnsiString& Id, int Number)
{
    auto item = std::make_unique<TTabItem>();
    item->Id = Id;
    item->FullPath = item->Caption = "NewFile <" + IntToStr(Number) + ">";
    item->Hint = kNotSavedHint;
    LoadTabIcon(item->Icon.get(), item->FullPath);
    TTabItem* raw = item.release();
    AddTabButton(raw);
    TEditor* memo = FOwner->Memo;
    try {
        ShowInEditor(raw, [&] {
            memo->Lines()->Clear();
            if (!InsertStartupTemplate()) FPostponedTemplateId = raw->Id;
            ShowCaption(raw, false);
            memo->SetModified(false);
        });
    } catch (...) {
        RemoveTab(raw, false);
        throw;
    }
    if (memo->CanFocus()) memo->SetFocus();
    FOwner->FileBar->Invalidate();
}

void TAppInfo::AutoCheck()
{
    if (FEventDepth != 0 || !FOwner->Sensor) return;
    if (Starting) FCheckWaits = true;
    else FOwner->Sensor->Check(false);
}

void TAppInfo::ShowInEditor(TTabItem* Item, const std::function<void()>& Put)
{
    const AnsiString shown = FEditorId;
    FEditorId.clear();
    try {
        Put();
    } catch (...) {
        BringBack(shown);
        throw;
    }
    ActiveId = FEditorId = Item->Id;
}

void TAppInfo::BringBack(const AnsiString& Id)
{
    TTabItem* item = Id.empty() ? nullptr : FindById(Id);
    if (item) {
        try {
            TEditorStringList rows;
            const bool copy = ReadStoredText(item, rows);
            PutStoredText(item, rows, copy);
            ActiveId = FEditorId = item->Id;
            return;
        } catch (...) {
            // The switch's own error is the one to report.
        }
    }
    try {
        FOwner->Memo->Lines()->Clear();
    } catch (...) {
    }
}

void TAppInfo::FireFileBarEvent(uint8_t Kind, const AnsiString& Path)
{
    if (!FOwner->Script) return;
    TKvsScript::EventInfo info;
    info.Button = mbLeft;
    info.Path = Path;
    FOwner->Script->FireEvent(FOwner->FileBar, Kind, info);
}

void TAppInfo::OpenFile(const AnsiString& Path, bool Activate)
{
    if (HasUnmappableName(Path)) {
        Warn(Format(kNoName, Path.c_str()));
        return;
    }
    if (!Activate) {
        if (IsOpen(Path)) return;
        if (!CheckOpenable(Path, kNotFound)) return;
        auto item = std::make_unique<TTabItem>();
        item->Id = NewId();
        FillFromPath(item.get(), Path);
        AddTabButton(item.release());
        ++NextNumber;
        return;
    }

    TValueRestore<uint8_t> notReady(Ready, 0);
    TEditor* memo = FOwner->Memo;
    if (TTabItem* active = GetActiveItem(); InEditor(active)) {
        // The empty, untouched blank start-up document is not parked: its copy would hold
        // nothing, the file read below takes its place, and if the read fails it stays shown.
        if (Tabs.size() == 1 && active->FullPath == "NewFile <0>" && !memo->Modified() && memo->GetTextLen() == 0)
            active->Modified = 0;
        else if (memo->Modified() || IsNewFileName(active->FullPath)) SaveToTemp(active);
        active->SelStart = memo->SelStart();
        active->SelLength = memo->SelLength();
    }
    if (TTabItem* open = FindByPath(Path)) {
        if (open->Id != ActiveId || !InEditor(open)) {
            LoadIntoEditor(open);
            ScrollTabIntoView(open);
            FOwner->FileBar->Invalidate();
        }
        AutoCheck();
        return;
    }
    if (!CheckOpenable(Path, kNotFound)) return;
    // The file is read whole before anything changes: no tab is made for a file that could not
    // be read, and the document that was shown stays.
    TEditorStringList rows;
    if (!ReadWhole(Path, rows, kReadFailed)) return;
    // The untouched blank start-up document gives way to the file (its flag was just saved).
    TTabItem* blank = nullptr;
    if (Tabs.size() == 1 && Tabs[0]->FullPath == "NewFile <0>" && Tabs[0]->Modified == 0)
        blank = FindByPath("NewFile <0>");
    auto item = std::make_unique<TTabItem>();
    item->Id = NewId();
    FillFromPath(item.get(), Path);
    TTabItem* raw = item.release();
    AddTabButton(raw);
    try {
        ShowInEditor(raw, [&] {
            memo->Lines()->LoadFromRows(rows);
            ShowCaption(raw, false);
            memo->SetModified(false);
        });
    } catch (...) {
        RemoveTab(raw, false);
        throw;
    }
    if (blank) RemoveTab(blank, false);
    if (memo->CanFocus()) memo->SetFocus();
    ++NextNumber;
    ScrollTabIntoView(raw);
    FOwner->FileBar->Invalidate();
    Ready = 1;
    FireFileBarEvent(6, Path);
    AutoCheck();
}

void TAppInfo::ReplaceActiveFile(const AnsiString& Path)
{
    TTabItem* active = GetActiveItem();
    if (!active || active->FullPath == Path) return;
    if (IsOpen(Path)) {
        if (Application->MessageBox(Format(kAlreadyOpen, NameOf(Path).c_str()), kTitle,
                                    MB_YESNO | MB_ICONINFORMATION) == IDYES)
            Activate(Path);
        return;
    }
    if (!QuerySave(active)) return;
    if (!CheckOpenable(Path, kReplaceMissing)) return;
    TEditorStringList rows;
    if (!ReadWhole(Path, rows, kReplaceMissing)) return;
    {
        TValueRestore<uint8_t> notReady(Ready, 0);
        TEditor* memo = FOwner->Memo;
        ShowInEditor(active, [&] {
            memo->Lines()->LoadFromRows(rows);
            memo->SetModified(false);
            RetargetTab(active, Path);
        });
        if (memo->CanFocus()) memo->SetFocus();
    }
    FireFileBarEvent(6, Path);
    AutoCheck();
    RecheckClassFinder();
}

void TAppInfo::OpenInCurrentTab(const AnsiString& Path)
{
    TEditor* memo = FOwner->Memo;
    const TEditorSelectionMode mode = memo->SelectionMode();
    TScopeExit restoreMode([memo, mode] { memo->SetSelectionMode(mode); });
    ReplaceActiveFile(Path);
    if (TMain::ReadIniInteger(kIni, "FILEBAR", "FolderFollowing", 1) != 0) SetCurrentDir(FolderOf(Path), true);
    else FOwner->UpdateToolButtons();
    EnableSideButtons();
    ApplyFileBarAutoHide();
}

void TAppInfo::OpenFileInBackground(const AnsiString& Path)
{
    if (GetActivePath() == Path) return;
    OpenFile(Path, false);
    EnableSideButtons();
    ApplyFileBarAutoHide();
}

void TAppInfo::ReloadFile(const AnsiString& Path)
{
    TTabItem* item = FindByPath(Path);
    if (!item || !FileExists(Path) || !QuerySave(item)) return;
    if (item->Id == ActiveId) {
        {
            TEditorStringList rows;
            TEditorScreenStrings::ReadTextFile(Path, rows);
            TValueRestore<uint8_t> notReady(Ready, 0);
            TEditor* memo = FOwner->Memo;
            TUpdateLock<TStrings> lock(memo->Lines());
            ShowInEditor(item, [&] {
                memo->Lines()->LoadFromRows(rows);
                memo->SetModified(false);
                RetargetTab(item, Path);
            });
            if (memo->CanFocus()) memo->SetFocus();
            // The file selector repaints its status marks here once it exists.
            FOwner->FileBar->Invalidate();
        }
        // The rows are measured again once the lines are out of their update.
        AutoCheck();
        return;
    }
    // A background tab gets its new text in its temporary copy; the editor is left alone.
    TStringList lines;
    lines.LoadFromFile(Path);
    WriteFileReplacing(TempPath(item), lines.Text());
    item->Modified = 0;
    WriteRestoreRecord(item, false);
    FOwner->FileBar->Invalidate();
    AutoCheck();
}

void TAppInfo::RemoveTab(TTabItem* Item, bool ActivateNeighbour)
{
    if (!Item) return;
    TToolButton* button = FindButton(Item);
    const bool active = Item->Id == ActiveId;
    // The document leaves without being parked: its text was saved or given up, so switching
    // to the neighbour must not write its copy again.
    if (active) ActiveId.clear();
    if (active && ActivateNeighbour) {
        TToolBar* bar = FOwner->FileBar;
        bar->Hide();
        TScopeExit show([bar] { bar->Show(); });
        const int i = IndexOf(Item);
        if (bar->ButtonCount() == 1) Activate("");
        else if (i == bar->ButtonCount() - 1) Activate(Tabs[static_cast<size_t>(i - 1)]->FullPath);
        else Activate(Tabs[static_cast<size_t>(i + 1)]->FullPath);
    }
    // The editor's text belongs to no tab once its own has gone.
    if (InEditor(Item)) FEditorId.clear();
    // Whatever its copy said, nothing of a closed document is offered back after a crash.
    if (FileExists(TempPath(Item))) {
        try {
            WriteRestoreRecord(Item, false);
        } catch (const Exception&) {
        }
    }
    Tabs.erase(std::remove(Tabs.begin(), Tabs.end(), Item), Tabs.end());
    delete button;
    delete Item;
}

void TAppInfo::RetargetTab(TTabItem* Item, const AnsiString& Path)
{
    if (!Item) return;
    // A background tab saved under a new name leaves the active document alone.
    const bool active = Item->Id == ActiveId;
    const bool inEditor = InEditor(Item);
    TToolButton* button = FindButton(Item);
    Item->Id = NewId();
    if (inEditor) FEditorId = Item->Id;
    Item->SelStart = Item->SelLength = 0;
    Item->Modified = 0;
    FillFromPath(Item, Path);
    if (active) ShowCaption(Item, false);
    if (button) {
        button->SetCaption(Item->Caption);
        button->SetHint(Item->Hint);
    }
    FOwner->FileBar->Invalidate();
    ++NextNumber;
    if (active) ActiveId = Item->Id;
}

// File bar ---------------------------------------------------------------------------------------

bool TAppInfo::HasLeftTab(const TTabItem* Item) const { return IndexOf(Item) != 0; }

bool TAppInfo::HasRightTab(const TTabItem* Item) const { return IndexOf(Item) + 1 < FOwner->FileBar->ButtonCount(); }

void TAppInfo::ApplyFileBarAutoHide()
{
    if (TMain::ReadIniInteger(kIni, "FILEBAR", "AutoHide", 0) == 0) {
        FOwner->FileBarPanel->Show();
        return;
    }
    const bool show = FOwner->FileBar->ButtonCount() > 1;
    const bool appears = show && !FOwner->FileBarPanel->Visible();
    FOwner->FileBarPanel->SetVisible(show);
    // A file bar that comes back at the bottom stays above the status bar.
    if (appears && FOwner->FileBarPanel->Align() == alBottom) FOwner->StatusBar->SetTop(FOwner->Height());
}

void TAppInfo::TabButtonClick(TObject*) {}
