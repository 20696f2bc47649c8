// What the personal stores share: time-stamped names, the refused-characters warning, safe renames and folder walks.
#include "stores/StoreFiles.h"

#include <unordered_map>
#include <unordered_set>

#include <algorithm>

#include "vcl/SysUtils.h"

namespace stores {

const char* const kTitle = "KELVA DORE";

namespace {

std::tm Local(std::time_t Time)
{
    std::tm tm{};
    // localtime_r fills the local caller's tm instead of a shared static one.
    localtime_r(&Time, &tm);
    return tm;
}

bool Exists(const AnsiString& Path)
{
    TDirEntry e;
    // True for any entry FileStatus can read, whether file or folder.
    return FileStatus(Path, e);
}

}  // namespace

AnsiString TimeStamp(std::time_t Time)
{
    const std::tm tm = Local(Time);
    // tm_year counts from 1900, so % 100 keeps the year's last two digits; the month is stored
    // from 0, hence + 1.
    return Format("%02d%02d%02d%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
}

AnsiString DateTimeText(std::time_t Time)
{
    const std::tm tm = Local(Time);
    return Format("%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
}

AnsiString FreeTimeStampedPath(const AnsiString& Folder, const AnsiString& Ext)
{
    // Two saves within one second would otherwise write the same file.
    for (std::time_t t = std::time(nullptr);; ++t) {
        const AnsiString path = Folder + PathDelim + TimeStamp(t) + Ext;
        if (!Exists(path)) return path;
    }
}

AnsiString RefusedCharactersWarning(const AnsiString& Lead)
{
    return Lead + "\r\n\r\n　　　 \\ / : , ; * ? \" < > |";
}

bool RenameNoReplace(const AnsiString& OldPath, const AnsiString& NewPath)
{
    // Renaming is refused for an identical path, a missing source or an existing target, so an
    // existing entry is never overwritten.
    if (OldPath == NewPath || !Exists(OldPath) || Exists(NewPath)) return false;
    return RenameFile(OldPath, NewPath);
}

std::vector<AnsiString> SubFolders(const AnsiString& Folder)
{
    std::vector<AnsiString> out;
    for (const TDirEntry& e : ListDirectory(Folder))
        if (e.Directory) out.push_back(e.Name);
    return out;
}

void SortNoCase(std::vector<AnsiString>& Names)
{
    // stable_sort keeps names that differ only in letter case in their listed order.
    std::stable_sort(Names.begin(), Names.end(),
                     [](const AnsiString& A, const AnsiString& B) { return AnsiCompareText(A, B) < 0; });
}

void ListSorted(const AnsiString& Folder, const AnsiString& Ext, std::vector<AnsiString>& Files,
                std::vector<AnsiString>& Folders)
{
    const AnsiString ext = AnsiUpperCase(Ext);
    // Every sub-folder is taken; only files are filtered by extension. Both vectors are appended
    // to, not cleared.
    for (const TDirEntry& e : ListDirectory(Folder)) {
        if (e.Directory) Folders.push_back(e.Name);
        else if (AnsiUpperCase(ExtractFileExt(e.Name)) == ext) Files.push_back(e.Name);
    }
    SortNoCase(Files);
    SortNoCase(Folders);
}

bool IsPlainFileName(const AnsiString& Name, const AnsiString& Ext)
{
    // AnsiFindChar is used for the backslash so that a trail byte of 0x5C inside a double-byte
    // character does not count.
    return !Name.empty() && Name.find(PathDelim) == AnsiString::npos && AnsiFindChar(Name, '\\') == AnsiString::npos &&
           Name != "." && Name != ".." && AnsiUpperCase(ExtractFileExt(Name)) == AnsiUpperCase(Ext);
}

TOrder ReconcileOrder(const TStrings& Files, const TStrings& Stored, const AnsiString& Ext)
{
    TOrder order;
    std::unordered_map<AnsiString, AnsiString> byLower;
    // emplace keeps the first file among names that differ only in letter case.
    for (int i = 0; i < Files.Count(); ++i) byLower.emplace(AnsiLowerCase(Files[i]), Files[i]);
    std::unordered_set<AnsiString> listed;
    for (int i = 0; i < Stored.Count(); ++i) {
        const AnsiString entry = Stored[i];
        auto it = IsPlainFileName(entry, Ext) ? byLower.find(AnsiLowerCase(entry)) : byLower.end();
        // An entry is kept when it names a file not yet listed. Example: Files {A.txt, b.txt} with
        // Stored {B.TXT, b.txt} gives Names {b.txt, A.txt}, Removed {b.txt} and Added {A.txt}.
        if (it != byLower.end() && listed.insert(it->first).second) order.Names.push_back(it->second);
        else order.Removed.push_back(entry);
    }
    for (int i = 0; i < Files.Count(); ++i)
        if (!listed.count(AnsiLowerCase(Files[i]))) {
            order.Names.push_back(Files[i]);
            order.Added.push_back(Files[i]);
        }
    return order;
}

bool TFolderWalk::Enter(const AnsiString& Folder)
{
    TDirEntry e;
    if (!FileStatus(Folder, e)) return false;
    // Keying by device and inode catches the same folder reached through a different path.
    // Insertion fails when it is already active.
    return FActive.insert({e.Device, e.Inode}).second;
}

void TFolderWalk::Leave(const AnsiString& Folder)
{
    TDirEntry e;
    // A folder that can no longer be read stays in the set.
    if (FileStatus(Folder, e)) FActive.erase({e.Device, e.Inode});
}

TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, const char* Caption, TShortCut Key,
                       TNotifyEvent Click)
{
    auto* m = new TMenuItem(Owner);
    if (Name && *Name) m->SetName(Name);
    m->SetCaption(Caption);
    // A Key of 0 leaves the item without a shortcut.
    if (Key) m->SetShortCut(Key);
    m->OnClick = std::move(Click);
    Parent->Add(m);
    return m;
}

TStatusBar* AddStatusBar(TForm* Form, int PanelWidth)
{
    auto* bar = new TStatusBar(Form);
    bar->SetName("StatusBar");
    bar->SetParent(Form);
    bar->SetAlign(alBottom);
    bar->SetHeight(20);
    bar->AddPanel()->SetWidth(PanelWidth);
    return bar;
}

TToolBar* AddCaptionToolBar(TForm* Form)
{
    auto* bar = new TToolBar(Form);
    bar->SetName("ToolBar");
    bar->SetParent(Form);
    bar->SetAlign(alTop);
    bar->SetShowCaptions(true);
    bar->SetHeight(26);
    return bar;
}

TPanel* AddLeftPanel(TForm* Form, const char* Name, int Width)
{
    auto* panel = new TPanel(Form);
    panel->SetName(Name);
    panel->SetParent(Form);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(alLeft);
    panel->SetWidth(Width);
    return panel;
}

AnsiString FolderOf(const AnsiString& Path)
{
    const size_t p = Path.rfind(PathDelim);
    // A path with no delimiter has an empty folder part and is its own name.
    return p == AnsiString::npos ? AnsiString() : Path.substr(0, p);
}

AnsiString NameOf(const AnsiString& Path)
{
    const size_t p = Path.rfind(PathDelim);
    return p == AnsiString::npos ? Path : Path.substr(p + 1);
}

AnsiString WithoutExt(const AnsiString& Name)
{
    const size_t p = Name.rfind('.');
    // A name with no '.' is returned whole.
    return p == AnsiString::npos ? Name : Name.substr(0, p);
}

}  // namespace stores
