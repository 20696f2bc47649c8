// The file selector's listing: its records, settings, enumeration, filters, sorts and icons, and the drawing of its entries.
#include <algorithm>
#include <ctime>
#include <thread>
#include <utility>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "files/FileThumbnails.h"
#include "vcl/Cursors.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/Volumes.h"
#include "win/cp932.h"

namespace {

// Settings file name. Every read and write in this file goes through it, either by ResolveIniFile
// or by the ReadIni/WriteIni helpers.
const char* const kIni = "Kelvadore.ini";
// Folder name that EnumerateFolder lists as the mounted volumes instead of reading a directory.
// RefreshFileSelector skips sub-folder tracking for it.
const char* const kComputer = "My Computer";
// Default for a folder's IndexFile key. The drawing compares against it, so no entry takes the
// index style when the folder names no index file.
const char* const kNoIndex = "指定しない";

// Gives the extension with its dot, taken from the last dot: "a.tar.gz" gives ".gz", and "README"
// gives an empty string. ".profile" gives ".profile", because its only dot is at position 0.
AnsiString ExtOf(const AnsiString& Name)
{
    const size_t dot = Name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : Name.substr(dot);
}

// Equal records keep their order, as a selection sort that takes the first best record would
// leave them, in O(n log n).
template <class TLess>
void StableSort(TMain::TFileItems& Items, TLess Less)
{
    std::stable_sort(Items.begin(), Items.end(), Less);
}

// Where an entry's name starts, from the row's left edge: the icon, the status mark and the gap.
int NameLeft(const TMain::TFileSelectorDrawingInfo& I)
{
    // FileSelectorDrawItem and UpdateHorizontalExtent both use this, so painted names and the
    // scroll width agree. Detailed style with both icons gives 5+32+8+14 = 59. Simple style with
    // both gives 4+16+8+12 = 40, and with neither gives 16.
    const bool detailed = I.DrawingStyle != 0;
    const int iconW = I.ShowFileIcon ? (detailed ? 32 : 16) : 0;
    const int markW = I.ShowStatusIcon ? 8 : 0;
    return (detailed ? 5 : 4) + iconW + markW + (detailed ? 14 : 12);
}

// Marks the entries at Rows read-only when this user may not write them. A folder of 100,000
// files costs as many system calls, so large folders ask on every core (each thread sets only
// its own entries).
void MarkReadOnly(TMain::TFileItems& Items, const std::vector<size_t>& Rows, const AnsiString& Folder)
{
    // One checker serves the whole folder. It is const, so the threads only call its const
    // CanWrite, each with an entry name.
    const TWritableCheck writable(Folder);
    const size_t n = Rows.size();
    // Covers the half-open range [From, To) of Rows. Each index in Rows names a distinct record,
    // so the ranges never touch the same item.
    auto run = [&](size_t From, size_t To) {
        for (size_t k = From; k < To; ++k) {
            TMain::TFileItem& item = *Items[Rows[k]];
            try {
                item.ReadOnly = !writable.CanWrite(item.Name);
            } catch (...) {
                item.ReadOnly = 0;  // out of memory for the name: shown as writable, nothing lost
            }
        }
    };
    // Below 4096 entries one thread does everything. Otherwise the count is hardware_concurrency
    // clamped to 1..8; that call may return 0, and the clamp turns 0 into 1.
    const size_t threads = n < 4096 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Rounds up so the chunks cover every row. With n = 10001 and 8 threads, chunk is 1251, and
    // the last range [8757, 10001) is cut short by the min with n.
    const size_t chunk = (n + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run, std::min(n, t * chunk), std::min(n, (t + 1) * chunk));
    // The calling thread takes the first chunk itself, so only threads - 1 helpers are started.
    run(0, std::min(n, chunk));
    // The lambda holds Items, Rows and the checker by reference, so every helper must be joined
    // before they go out of scope.
    for (std::thread& h : helpers) h.join();
}

// Orders names case-insensitively by cp932 rules first. The byte comparison breaks ties, so
// "A.txt" and "a.txt" get a fixed order instead of comparing equal.
int CompareNames(const AnsiString& A, const AnsiString& B)
{
    const int c = cp932::CompareText(A, B);
    return c != 0 ? c : A.compare(B);
}

}  // namespace

// Records ---------------------------------------------------------------------------------------

void TMain::ClearFileItems(TFileItems& Items) { Items.clear(); }

// An index outside the list is ignored rather than erased.
void TMain::RemoveFileItem(TFileItems& Items, int Index)
{
    if (Index >= 0 && Index < static_cast<int>(Items.size())) Items.erase(Items.begin() + Index);
}

// Descending order only flips the test. The sort stays stable, so records the comparison ties keep
// their current order.
void TMain::SortFileItemsByName(TFileItems& Items, bool Ascending)
{
    StableSort(Items, [Ascending](const auto& A, const auto& B) {
        const int c = CompareNames(A->Name, B->Name);
        return Ascending ? c < 0 : c > 0;
    });
}

// RefreshFileSelector sorts by name first. Because this sort is stable, names stay ascending
// within each extension.
void TMain::SortFileItemsByExt(TFileItems& Items, bool Ascending)
{
    StableSort(Items, [Ascending](const auto& A, const auto& B) {
        const int c = CompareNames(A->Ext, B->Ext);
        return Ascending ? c < 0 : c > 0;
    });
}

// Stable, so the name order inside each group survives. FoldersFirst true puts folders before
// files; false puts files first.
void TMain::GroupFolderItems(TFileItems& Items, bool FoldersFirst)
{
    std::stable_partition(Items.begin(), Items.end(),
                          [FoldersFirst](const auto& I) { return (I->Folder != 0) == FoldersFirst; });
}

// A volume (Kind 3) already carries its full name. In the root folder the path is "/name", not
// "//name". A null item gives an empty path.
AnsiString TMain::FileItemPath(const TFileItem* Item) const
{
    if (!Item) return AnsiString();
    if (Item->Kind == 3) return Item->Name;
    const AnsiString folder = CurrentFolder();
    return folder == "/" ? "/" + Item->Name : folder + PathDelim + Item->Name;
}

// Row i is FileItems[i] only because RefreshFileSelector fills the rows in FileItems order. No
// selection (-1) gives null.
TMain::TFileItem* TMain::SelectedFileItem() const
{
    const int i = FileSelector->ItemIndex();
    return i >= 0 && i < static_cast<int>(FileItems.size()) ? FileItems[static_cast<size_t>(i)].get() : nullptr;
}

// Enumeration -------------------------------------------------------------------------------------

int TMain::EnumerateFolder(TFileItems& Items, const AnsiString& Folder, const AnsiString& Filter)
{
    // Read as a pattern list such as "*.bak;*.old;". A file is a backup when "*" + its extension +
    // ";" occurs in it, compared with the case it has.
    const AnsiString backupExt = ReadIniString(kIni, "FILESELECTOR", "BackupExt", "");
    const size_t before = Items.size();
    // Index records the position at enumeration time. Later sorting and erasing do not update it.
    auto add = [&Items]() -> TFileItem& {
        auto item = std::make_unique<TFileItem>();
        item->Index = static_cast<int32_t>(Items.size());
        Items.push_back(std::move(item));
        return *Items.back();
    };
    if (Folder == kComputer) {
        for (const AnsiString& volume : MountedVolumes()) {
            TFileItem& item = add();
            item.Name = volume;
            item.Ext = ".!!a";
            item.Kind = 3;
        }
        // Returns only the number of records added, since Items may already hold records.
        return static_cast<int>(Items.size() - before);
    }
    // Upper-casing both sides makes the extension filter case-insensitive. A "*.*;" anywhere in
    // the filter turns filtering off.
    const AnsiString filter = AnsiUpperCase(Filter);
    const bool all = filter.find("*.*;") != AnsiString::npos;
    // Used only to test whether a link's target exists.
    const AnsiString prefix = Folder == "/" ? AnsiString("/") : Folder + PathDelim;
    std::vector<size_t> files;  // regular entries, whose write permission decides read-only
    for (const TDirEntry& e : ListFolderKinds(Folder)) {
        if (!e.ExactName) continue;  // a name the program could not hand back to the system
        const bool hidden = !e.Name.empty() && e.Name[0] == '.';
        // Folders pass the extension filter unconditionally and get the fixed Ext ".!!b", so they
        // all share one extension.
        if (e.Directory) {
            TFileItem& item = add();
            item.Name = e.Name;
            item.Ext = ".!!b";
            item.Kind = 2;
            item.Folder = 1;
            item.Hidden = hidden;
            continue;
        }
        const AnsiString ext = ExtOf(e.Name);
        // With the filter "*.HTML;*.TXT;", "notes.txt" matches on ".TXT;". A file without an
        // extension is dropped unless the filter holds "*.*;".
        if (!all && (ext.empty() || filter.find(AnsiUpperCase(ext) + ";") == AnsiString::npos)) continue;
        TFileItem& item = add();
        item.Name = e.Name;
        item.Ext = ext;
        item.Hidden = hidden;
        item.System = e.Special;
        // A dangling link is neither a file nor a folder the user can use: it counts as system.
        if (e.Link && e.Size == 0 && !FileExists(prefix + e.Name)) item.System = 1;
        // Records the position of the record just added; only non-system regular files go to the
        // write check.
        if (!item.System) files.push_back(Items.size() - 1);
        const AnsiString lower = AnsiLowerCase(ext);
        // Kind 1 marks the pictures that get thumbnails in detailed view; other files stay 0,
        // folders are 2 and volumes 3.
        item.Kind = lower == ".gif" || lower == ".jpg" || lower == ".bmp" || lower == ".png" ? 1 : 0;
        item.Backup = !ext.empty() && backupExt.find("*" + ext + ";") != AnsiString::npos;
    }
    // Folders and system entries are not checked, so their ReadOnly keeps whatever the record
    // starts with.
    MarkReadOnly(Items, files, Folder);
    return static_cast<int>(Items.size() - before);
}

// Settings ------------------------------------------------------------------------------------------

void TMain::LoadFileSelectorOptions()
{
    // When a key is absent: black text on white, folders shown, all else hidden, ascending name
    // sort, and every extension allowed.
    TIniFile ini(ResolveIniFile(kIni));
    TFileSelectorOptions& o = FileSelectorOptions;
    const char* const s = "FILESELECTOR";
    FileSelector->Font()->SetColor(ini.ReadInteger(s, "BaseFontColor", 0));
    FileSelector->SetColor(ini.ReadInteger(s, "BaseBackColor", 0xFFFFFF));
    o.ShowHiddenFile = ini.ReadInteger(s, "ShowHiddenFile", 0) != 0;
    o.ShowReadOnly = ini.ReadInteger(s, "ShowReadOnly", 0) != 0;
    o.ShowSystemFile = ini.ReadInteger(s, "ShowSystemFile", 0) != 0;
    o.ShowFolder = ini.ReadInteger(s, "ShowFolder", 1) != 0;
    o.ShowBackupFile = ini.ReadInteger(s, "ShowBackupFile", 0) != 0;
    o.OpenIndexFile = ini.ReadInteger(s, "OpenIndexFile", 0) != 0;
    o.UpSort = ini.ReadInteger(s, "UpSort", 1) != 0;
    // A SortStyle other than 0 or 1 leaves the entries in enumeration order.
    o.SortStyle = ini.ReadInteger(s, "SortStyle", 0);
    o.DefaultExt = ini.ReadString(s, "DefaultExt", "*.*;");
}

// Styling comes from the FSDI section, while IsExceptionDir and IndexFile are read from a section
// named by the current folder path.
void TMain::LoadDrawingInfo(TFileSelectorDrawingInfo& I)
{
    TIniFile ini(ResolveIniFile(kIni));
    const AnsiString folder = CurrentFolder();
    auto b = [&ini](const char* Key) { return ini.ReadInteger("FSDI", Key, 0) != 0; };
    auto font = [&ini](const char* Key) { return static_cast<TColor>(ini.ReadInteger("FSDI", Key, clWindowText)); };
    auto back = [&ini](const char* Key) { return static_cast<TColor>(ini.ReadInteger("FSDI", Key, clWindow)); };
    I.DrawingStyle = ini.ReadInteger("FSDI", "DrawingStyle", 0);
    // Only styles 0 and 1 set the row height and the button hint. Any other value keeps the old
    // height, yet the drawing still treats it as detailed.
    if (I.DrawingStyle == 0 || I.DrawingStyle == 1) {
        // 20 px fits one text line at +4. 50 px fits the detailed name, date and size at +4, +18
        // and +30.
        FileSelector->SetItemHeight(I.DrawingStyle == 0 ? 20 : 50);
        if (QuickChangeViewModeButton)
            QuickChangeViewModeButton->SetHint(I.DrawingStyle == 0 ? "現在：通常表示" : "現在：詳細表示");
    }
    I.NavigatorColor = ini.ReadInteger("FILESELECTOR", "NavigatorColor", clHighlight);
    I.IsExceptionDir = ini.ReadInteger(folder, "IsExceptionDir", 0) != 0;
    // Kept as integers; the drawing tests them only for nonzero.
    I.ShowStatusIcon = ini.ReadInteger("FILESELECTOR", "ShowStatusIcon", 1);
    I.ShowFileIcon = ini.ReadInteger("FILESELECTOR", "ShowFileIcon", 1);
    I.OnDir = b("OnDir"), I.Dir_Underline = b("Dir_Underline"), I.Dir_Italic = b("Dir_Italic"), I.Dir_Bold = b("Dir_Bold");
    I.Dir_Color_Font = font("Dir_Color_Font"), I.Dir_Color_Back = back("Dir_Color_Back");
    I.OnTop = b("OnTop");
    I.IndexFile = ini.ReadString(folder, "IndexFile", kNoIndex);
    I.Top_Underline = b("Top_Underline"), I.Top_Italic = b("Top_Italic"), I.Top_Bold = b("Top_Bold");
    I.Top_Color_Font = font("Top_Color_Font"), I.Top_Color_Back = back("Top_Color_Back");
    I.OnHtml = b("OnHtml"), I.Html_Underline = b("Html_Underline"), I.Html_Italic = b("Html_Italic");
    I.Html_Bold = b("Html_Bold");
    I.Html_Color_Font = font("Html_Color_Font"), I.Html_Color_Back = back("Html_Color_Back");
    I.OnOther = b("OnOther"), I.Other_Underline = b("Other_Underline"), I.Other_Italic = b("Other_Italic");
    I.Other_Bold = b("Other_Bold");
    I.Other_Color_Font = font("Other_Color_Font"), I.Other_Color_Back = back("Other_Color_Back");
    I.OnCustom = b("OnCustom");
    I.Custom_FileExt = ini.ReadString("FSDI", "Custom_FileExt", "*.*;");
    I.Custom_FileWord = ini.ReadString("FSDI", "Custom_FileWord", "");
    I.Custom_FileKind = ini.ReadInteger("FSDI", "Custom_FileKind", 0);
    I.Custom_Underline = b("Custom_Underline"), I.Custom_Italic = b("Custom_Italic"), I.Custom_Bold = b("Custom_Bold");
    I.Custom_Color_Font = font("Custom_Color_Font"), I.Custom_Color_Back = back("Custom_Color_Back");
}

// Writes the styling keys only. DrawingStyle, NavigatorColor, the icon switches and the per-folder
// keys are saved elsewhere.
void TMain::SaveDrawingInfo(const TFileSelectorDrawingInfo& I)
{
    auto b = [](const char* Key, bool V) { WriteIniInteger(kIni, "FSDI", Key, V ? 1 : 0); };
    auto c = [](const char* Key, TColor V) { WriteIniInteger(kIni, "FSDI", Key, V); };
    b("OnDir", I.OnDir), b("Dir_Underline", I.Dir_Underline), b("Dir_Italic", I.Dir_Italic), b("Dir_Bold", I.Dir_Bold);
    c("Dir_Color_Font", I.Dir_Color_Font), c("Dir_Color_Back", I.Dir_Color_Back);
    b("OnTop", I.OnTop), b("Top_Underline", I.Top_Underline), b("Top_Italic", I.Top_Italic), b("Top_Bold", I.Top_Bold);
    c("Top_Color_Font", I.Top_Color_Font), c("Top_Color_Back", I.Top_Color_Back);
    b("OnHtml", I.OnHtml), b("Html_Underline", I.Html_Underline), b("Html_Italic", I.Html_Italic);
    b("Html_Bold", I.Html_Bold);
    c("Html_Color_Font", I.Html_Color_Font), c("Html_Color_Back", I.Html_Color_Back);
    b("OnOther", I.OnOther), b("Other_Underline", I.Other_Underline), b("Other_Italic", I.Other_Italic);
    b("Other_Bold", I.Other_Bold);
    c("Other_Color_Font", I.Other_Color_Font), c("Other_Color_Back", I.Other_Color_Back);
    b("OnCustom", I.OnCustom);
    WriteIniString(kIni, "FSDI", "Custom_FileExt", I.Custom_FileExt);
    WriteIniString(kIni, "FSDI", "Custom_FileWord", I.Custom_FileWord);
    WriteIniInteger(kIni, "FSDI", "Custom_FileKind", I.Custom_FileKind);
    b("Custom_Underline", I.Custom_Underline), b("Custom_Italic", I.Custom_Italic), b("Custom_Bold", I.Custom_Bold);
    c("Custom_Color_Font", I.Custom_Color_Font), c("Custom_Color_Back", I.Custom_Color_Back);
}

// Refresh ---------------------------------------------------------------------------------------------

void TMain::RefreshFileSelector(bool Reload)
{
    // While held, any number of requests fold into one. The reload flag is OR-ed, so one reload
    // request makes the deferred refresh reload.
    if (FHoldFileSelector) {
        FFileSelectorHeld = true;
        FFileSelectorHeldReload = FFileSelectorHeldReload || Reload;
        return;
    }
    // Icon loading lets messages through: a refresh asked for meanwhile runs after this one.
    if (FFileSelectorBusy) {
        FFileSelectorAgain = true;
        FFileSelectorAgainReload = FFileSelectorAgainReload || Reload;
        return;
    }
    // TScopeExit clears the busy flag even if an exception leaves the loop.
    FFileSelectorBusy = true;
    TScopeExit idle([this] { FFileSelectorBusy = false; });
    // Each pass rebuilds the listing. The loop repeats while a request arrived during the pass,
    // taking over its reload flag.
    for (;;) {
        // Nothing decoded for the entries about to go may reach the new ones.
        TFileThumbnails::Of(this)->Cancel();
        // The records go before the rows. No row may outlive its record, since drawing indexes
        // FileItems by row.
        ClearFileItems(FileItems);
        {
            // Holds list updates until the block ends, so the list is not repainted after each
            // Add.
            TUpdateLock<TStrings> lock(FileSelector->Items());
            FileSelector->Items()->Clear();
            // Without Reload the cached global options stay. Per-folder keys and the drawing
            // settings are read on every pass.
            if (Reload) LoadFileSelectorOptions();
            const AnsiString folder = CurrentFolder();
            TFileSelectorOptions& o = FileSelectorOptions;
            o.IndexFile = ReadIniString(kIni, folder, "IndexFile", kNoIndex);
            o.VisibleExt = ReadIniString(kIni, folder, "VisibleExt", o.DefaultExt);
            // A folder with UseVisibleExt set uses its own VisibleExt, which falls back to
            // DefaultExt when absent. Other folders use DefaultExt.
            const AnsiString filter = ReadIniInteger(kIni, folder, "UseVisibleExt", 0) != 0 ? o.VisibleExt : o.DefaultExt;
            LoadDrawingInfo(FileSelectorDrawingInfo);
            EnumerateFolder(FileItems, folder, filter);
            if (folder != kComputer) {
                // The tool bar's "down" button asks this; the listing has just answered it.
                FSubFolderOf = folder;
                // Counted before the visibility filter, so hidden or read-only folders still count
                // as sub-folders.
                FHasSubFolders = std::any_of(FileItems.begin(), FileItems.end(), [](const auto& I) { return I->Folder != 0; });
            }
            // Each flag hides its category on its own. An entry that is both hidden and read-only
            // shows only when both switches allow it.
            std::erase_if(FileItems, [&o](const auto& I) {
                return (I->Backup && !o.ShowBackupFile) || (I->Hidden && !o.ShowHiddenFile) ||
                       (I->ReadOnly && !o.ShowReadOnly) || (I->System && !o.ShowSystemFile) ||
                       (I->Folder && !o.ShowFolder);
            });
            // Ascending puts folders first and descending puts them last, with each group keeping
            // its name order.
            if (o.SortStyle == 0) {
                SortFileItemsByName(FileItems, o.UpSort);
                GroupFolderItems(FileItems, o.UpSort);
            } else if (o.SortStyle == 1) {
                SortFileItemsByName(FileItems, true);
                SortFileItemsByExt(FileItems, o.UpSort);
            }
            // Adds one row per record in the same order, which keeps row i and FileItems[i]
            // matched.
            for (const auto& item : FileItems) FileSelector->Items()->Add(item->Name);
        }
        // Runs after the update lock is gone, so the first page can paint while the icons load.
        LoadFileIcons();
        FileSelector->Invalidate();
        UpdateHorizontalExtent();
        UpdateToolButtons();
        SelectActiveDocument();
        // Decoding begins at the first visible row, read after SelectActiveDocument may have
        // scrolled the list.
        TFileThumbnails::Of(this)->Start(static_cast<size_t>(std::max(0, FileSelector->TopIndex())));
        if (!FFileSelectorAgain) break;
        FFileSelectorAgain = false;
        Reload = FFileSelectorAgainReload;
        FFileSelectorAgainReload = false;
    }
}

// Clears the hold and replays at most one refresh. The held flags are reset before the call, so a
// new hold starts fresh.
void TMain::ReleaseFileSelector()
{
    FHoldFileSelector = false;
    if (!std::exchange(FFileSelectorHeld, false)) return;
    RefreshFileSelector(std::exchange(FFileSelectorHeldReload, false));
}

void TMain::LoadFileIcons()
{
    const TFileSelectorDrawingInfo& info = FileSelectorDrawingInfo;
    TFileThumbnails* thumbnails = TFileThumbnails::Of(this);
    thumbnails->Cancel();
    // With file icons off, nothing is fetched and no thumbnails are prepared; the pending ones
    // were cancelled just above.
    if (info.ShowFileIcon == 0) return;
    // The busy cursor only while the window is on the screen: during the start nobody sees it,
    // and making it reads the cursor theme before the window can show.
    const bool busy = Exposed();
    const TCursor was = FileSelector->Cursor();
    if (busy) FileSelector->SetCursor(crHourGlass);
    TScopeExit restore([this, was, busy] {
        if (busy) FileSelector->SetCursor(was);
    });
    // Rows that fit on screen: ClientHeight 400 with rows of 20 gives 20. The max with 1 keeps a
    // zero row height from dividing by zero.
    const size_t page = static_cast<size_t>(FileSelector->ClientHeight() / std::max(1, FileSelector->ItemHeight()));
    // Shell icons depend on the kind of entry only, so one icon serves every entry of its kind
    // and extension; thumbnails are each picture's own.
    std::map<AnsiString, std::unique_ptr<TIcon>> shared;
    std::vector<size_t> decoded;  // thumbnails the worker threads make
    for (size_t i = 0; i < FileItems.size(); ++i) {
        TFileItem& item = *FileItems[i];
        const AnsiString path = FileItemPath(&item);
        // In detailed view a picture's icon is cleared and left to the thumbnail workers. Until
        // they deliver, the drawing skips the empty icon.
        if (info.DrawingStyle != 0 && item.Kind == 1) {
            item.Icon->Clear();
            decoded.push_back(i);
        } else {
            // Keys look like "1.png" or "0.txt". Folders and volumes drop the extension, giving
            // "2" or "3", and lower-casing lets ".PNG" share with ".png".
            const AnsiString key = IntToStr(item.Kind) + AnsiLowerCase(item.Kind >= 2 ? AnsiString() : item.Ext);
            auto& icon = shared[key];
            // Only the first entry of a key asks the shell, using that entry's path; later entries
            // of the key reuse its icon.
            if (!icon) {
                icon = std::make_unique<TIcon>();
                if (info.DrawingStyle != 0) AnyPicture->GetLargeIcon(icon.get(), path);
                else AnyPicture->GetSmallIcon(icon.get(), path);
            }
            item.Icon->Assign(icon.get());
        }
        // Once the first screenful has icons, the list is repainted at once, so visible rows do
        // not wait for the whole folder.
        if (i == page) {
            FileSelector->Invalidate();
            FileSelector->Update();
        }
    }
    // Started by the refresh once the active document's entry has been scrolled to, so that the
    // page on screen decodes first.
    thumbnails->Prepare(std::move(decoded));
}

// The scroll width is the widest name plus NameLeft, measured in the list's own font, which the
// name is first drawn in.
void TMain::UpdateHorizontalExtent()
{
    const int left = NameLeft(FileSelectorDrawingInfo);
    int extent = left;
    TCanvas* canvas = FileSelector->Canvas();
    canvas->Font()->Assign(FileSelector->Font());
    for (const auto& item : FileItems) extent = std::max(extent, left + canvas->TextWidth(item->Name));
    FileSelectorExtent = extent;
    FileSelector->SetScrollWidth(extent);
}

// "/home/a/b.txt" splits into "/home/a" and "b.txt", and "/b.txt" into "/" and "b.txt". The row is
// matched without regard to case.
void TMain::SelectActiveDocument()
{
    FileSelector->Invalidate();
    const AnsiString active = ActivePath();
    const size_t slash = active.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : (slash == 0 ? AnsiString("/") : active.substr(0, slash));
    int index = -1;
    if (!active.empty() && folder == CurrentFolder()) {
        const AnsiString name = active.substr(slash + 1);
        for (int i = 0; i < FileSelector->Items()->Count(); ++i)
            if (AnsiSameText(FileSelector->Items()->Get(i), name)) {
                index = i;
                break;
            }
    }
    // With no matching row the index is -1, which clears the selection.
    FileSelector->SetItemIndex(index);
}

// Commands of the view menu --------------------------------------------------------------------------

void TMain::ViewModeMenuSimpleClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    // Only tags 0 and 1 are stored. The refresh needs no reload, since LoadDrawingInfo reads
    // DrawingStyle on every pass.
    if (item && (item->Tag == 0 || item->Tag == 1)) WriteIniInteger(kIni, "FSDI", "DrawingStyle", item->Tag);
    RefreshFileSelector(false);
}

void TMain::QuickChangeViewModeButtonClick(TObject*)
{
    const int style = ReadIniInteger(kIni, "FSDI", "DrawingStyle", 0);
    // 1 - style swaps 0 and 1. Any other stored style is left alone.
    if (style == 0 || style == 1) WriteIniInteger(kIni, "FSDI", "DrawingStyle", 1 - style);
    RefreshFileSelector(false);
}

void TMain::ViewModeMenuPopup(TObject*)
{
    auto check = [this](const char* Name, bool On) {
        if (TMenuItem* m = Item(Name)) m->SetChecked(On);
    };
    // The check marks follow the stored settings, not the in-memory options.
    const int style = ReadIniInteger(kIni, "FSDI", "DrawingStyle", 0);
    const int sort = ReadIniInteger(kIni, "FILESELECTOR", "SortStyle", 0);
    const bool up = ReadIniInteger(kIni, "FILESELECTOR", "UpSort", 1) != 0;
    check("ViewModeSimple", style == 0), check("ViewModeDetail", style == 1);
    check("SortByFileName", sort == 0), check("SortByExt", sort == 1);
    check("UpSort", up), check("DownSort", !up);
}

void TMain::SortByFileNameClick(TObject*)
{
    WriteIniInteger(kIni, "FILESELECTOR", "SortStyle", 0);
    // Reload is needed here, since SortStyle and UpSort reach FileSelectorOptions only in
    // LoadFileSelectorOptions.
    RefreshFileSelector(true);
}

void TMain::SortByExtClick(TObject*)
{
    WriteIniInteger(kIni, "FILESELECTOR", "SortStyle", 1);
    RefreshFileSelector(true);
}

void TMain::UpSortClick(TObject*)
{
    WriteIniInteger(kIni, "FILESELECTOR", "UpSort", 1);
    RefreshFileSelector(true);
}

void TMain::DownSortClick(TObject*)
{
    WriteIniInteger(kIni, "FILESELECTOR", "UpSort", 0);
    RefreshFileSelector(true);
}

void TMain::SetIndexClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item) return;
    // The choice is stored under the current folder's section, so each folder has its own index
    // file.
    WriteIniString(kIni, CurrentFolder(), "IndexFile", item->Name);
    RefreshFileSelector(true);
}

// Drawing -------------------------------------------------------------------------------------------------

void TMain::GetFileInformation(TFileInformation& Info, const AnsiString& Path)
{
    TDirEntry e;
    // If the status cannot be read, Info keeps the caller's values and the detailed row shows
    // them.
    if (!FileStatus(Path, e)) return;
    Info.Name = ExtractFileName(Path);
    Info.ReadOnly = !e.Directory && !UserCanWrite(Path);
    // -1 stands for a folder; the drawing shows a folder label instead of a size.
    Info.Size = e.Directory ? -1 : e.Size;
    // The local date: the day the user saw the file written.
    const std::time_t t = static_cast<std::time_t>(e.WriteTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Month and day are not zero-padded, so each takes one or two digits.
    Info.Date = IntToStr(tm.tm_year + 1900) + "/" + IntToStr(tm.tm_mon + 1) + "/" + IntToStr(tm.tm_mday);
}

void TMain::FileSelectorClick(TObject*) {}

void TMain::FileSelectorDrawItem(TListBox* Control, int Index, const TRect& R, TOwnerDrawState State)
{
    // Ignores a row with no record, in case the list asks for one outside FileItems.
    if (Index < 0 || Index >= static_cast<int>(FileItems.size())) return;
    const TFileItem& item = *FileItems[static_cast<size_t>(Index)];
    const TFileSelectorDrawingInfo& I = FileSelectorDrawingInfo;
    TCanvas* c = Control->Canvas();
    const bool detailed = I.DrawingStyle != 0;
    // Centres the icon in its row: 9 px down in a 50 px row for 32 px icons, and 2 px down in a 20
    // px row for 16 px ones.
    const int iconX = R.Left + (detailed ? 5 : 4), iconY = R.Top + (detailed ? 9 : 2);
    const int iconW = I.ShowFileIcon ? (detailed ? 32 : 16) : 0;
    const int markW = I.ShowStatusIcon ? 8 : 0;
    const int nameX = R.Left + NameLeft(I);

    TFontStyles style = 0;
    TColor font = clWindowText, back = clWindow;
    auto take = [&](bool U, bool It, bool B, TColor F, TColor Bk) {
        style = (U ? fsUnderline : 0) | (It ? fsItalic : 0) | (B ? fsBold : 0);
        font = F, back = Bk;
    };
    const AnsiString ext = AnsiLowerCase(item.Ext);
    // Every set condition must hold. An empty extension list or word passes, and Custom_FileKind 0
    // passes any kind.
    auto custom = [&]() {
        if (!I.OnCustom) return false;
        if (!I.Custom_FileExt.empty() && AnsiLowerCase(I.Custom_FileExt).find("*" + ext + ";") == AnsiString::npos)
            return false;
        if (!I.Custom_FileWord.empty() &&
            AnsiFind(AnsiLowerCase(item.Name), AnsiLowerCase(I.Custom_FileWord)) == AnsiString::npos)
            return false;
        // Kind maps to 1 for ordinary files and volumes, 2 for folders and 3 for pictures.
        if (I.Custom_FileKind != 0 && I.Custom_FileKind != (item.Kind == 2 ? 2 : item.Kind == 1 ? 3 : 1)) return false;
        return true;
    };
    // An excepted folder draws every entry in the default colours and style.
    if (I.IsExceptionDir) {
    } else if (custom()) {
        take(I.Custom_Underline, I.Custom_Italic, I.Custom_Bold, I.Custom_Color_Font, I.Custom_Color_Back);
    } else if ((item.Kind == 2 || item.Kind == 3) && I.OnDir) {
        take(I.Dir_Underline, I.Dir_Italic, I.Dir_Bold, I.Dir_Color_Font, I.Dir_Color_Back);
    } else if (AnsiLowerCase(HtmlFilePatterns + "*.pl;*.cgi;*.php;*.asp;").find("*" + ext + ";") != AnsiString::npos &&
               !ext.empty()) {
        // The index style needs an exact, case-sensitive name match with a folder whose IndexFile
        // is set.
        if (I.OnTop && I.IndexFile != kNoIndex && I.IndexFile == item.Name)
            take(I.Top_Underline, I.Top_Italic, I.Top_Bold, I.Top_Color_Font, I.Top_Color_Back);
        else if (I.OnHtml)
            take(I.Html_Underline, I.Html_Italic, I.Html_Bold, I.Html_Color_Font, I.Html_Color_Back);
    } else if (I.OnOther) {
        take(I.Other_Underline, I.Other_Italic, I.Other_Bold, I.Other_Color_Font, I.Other_Color_Back);
    }
    const bool selected = State & odSelected;
    // Selection overrides any style colour, while the font style stays.
    if (selected) back = clHighlight, font = clHighlightText;
    c->Font()->SetStyle(style);
    c->Font()->SetColor(font);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(back);
    c->FillRect(R);
    if (I.ShowFileIcon && item.Icon && !item.Icon->Empty()) item.Icon->Draw(c, iconX, iconY);

    const AnsiString full = FileItemPath(&item);
    if (!detailed) {
        c->TextOut(nameX, R.Top + 4, item.Name);
    } else {
        const int x = nameX;
        TFileInformation info;
        // Volumes have no file status, so their row shows the name and an empty date.
        if (item.Kind != 3) GetFileInformation(info, full);
        c->TextOut(x, R.Top + 4, item.Name);
        // The date and size use a smaller font without underline, whatever style the name took.
        c->Font()->SetStyle(style & ~fsUnderline);
        c->Font()->SetSize(9);
        c->TextOut(x, R.Top + 18, info.Date);
        if (item.Kind != 3) c->TextOut(x, R.Top + 30, info.Size == -1 ? AnsiString("フォルダ") : FormatFileSize(info.Size));
    }

    if (I.ShowStatusIcon && item.Kind != 1) {
        // The mark sits 2 px past icon and mark width: R.Left + 26 in simple style. In a 20 px
        // row, top is R.Top + 10 - 4 = R.Top + 6.
        const int left = R.Left + iconW + markW + 2;
        const int top = R.Top + R.Height() / 2 - markW / 2;
        bool draw = true;
        TColor pen = clSilver, fill = clWhite;
        if (item.Kind == 2 || item.Kind == 3) {
            AnsiString prefix = full;
            // The trailing slash keeps "/a/b" from matching a tab under "/a/bc".
            if (prefix.empty() || prefix.back() != '/') prefix += '/';
            // A folder or volume gets the darker mark when any open tab lies beneath it.
            for (const TAppInfo::TTabItem* tab : AppInfo->Tabs)
                if (tab->FullPath.compare(0, prefix.size(), prefix) == 0) {
                    pen = clGray, fill = clSilver;
                    break;
                }
        } else if (AppInfo->FindButtonByPath(full)) {
            fill = I.NavigatorColor;
            pen = full == ActivePath() ? I.NavigatorColor : clSilver;
        } else if (AnsiUpperCase(item.Ext) == ".EXE") {
            draw = false;
        }
        if (draw) {
            c->Pen()->SetColor(pen);
            c->Brush()->SetColor(fill);
            c->Rectangle(left, top, left + markW, top + markW);
        }
    }
    // A frame in the highlight text colour shows which row is selected.
    if (selected) {
        c->Brush()->SetColor(clHighlightText);
        c->FrameRect(R);
    }
}
