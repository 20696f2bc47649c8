// The document manager's temporary copies Temp/<id>.tmp, their recovery records in Temp/Restore.dat, and the start-up template of new documents.
#include <ctime>
#include <set>
#include <utility>

#include "app/Tappinfo.h"
#include "app/UFileRestoreWizard.h"
#include "app/UMain.h"
#include "stores/Uconfirmtemplate.h"
#include "editor/VEditor.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

const char* const kIni = "Kelvadore.ini";

// Writes the bytes as the whole file, replacing what was there as one step: a copy that cannot
// be written in full leaves the earlier one.
void WriteWholeFile(const AnsiString& Path, const AnsiString& Bytes) { WriteFileReplacing(Path, Bytes); }

std::tm LocalNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

AnsiString NowText()
{
    const std::tm tm = LocalNow();
    return Format("%02d/%02d/%02d %02d:%02d:%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
}

}  // namespace

void TAppInfo::SaveToTemp(TTabItem* Item)
{
    // Only the text the editor holds for this very tab is written under its name.
    if (!InEditor(Item)) return;
    TEditor* memo = FOwner->Memo;
    WriteWholeFile(TempPath(Item), memo->Lines()->Text());
    Item->Modified = memo->Modified() ? 1 : 0;
    Item->SelStart = memo->SelStart();
    Item->SelLength = memo->SelLength();
    WriteRestoreRecord(Item, memo->Modified());
}

void TAppInfo::WriteRestoreRecord(const TTabItem* Item, bool Modified)
{
    const bool cut = !Item->CutSave.empty();
    if (!cut && TMain::ReadIniInteger(kIni, "EDIT", "AutoBackup", 1) == 0) return;
    const AnsiString records = TempFolder() + "/Restore.dat";
    TIniFile ini(records);
    // A text whose file may be damaged is unsaved whatever the editor says: the file does not
    // hold it. The path of that file is kept beside the document's own: a save-as names another
    // file than the tab does.
    TIniFile::TKeyValues keys = {
        {"FullPath", Item->FullPath}, {"LastTime", NowText()}, {"Modified", Modified || cut ? "1" : "0"}};
    if (cut) keys.push_back({"SaveInPlace", Item->CutSave});
    ini.WriteStrings(TempPath(Item), keys);
    if (cut && !FlushToDisk(records)) throw EWriteError(Format(vclmsg::SFCreateError, records.c_str()));
}

bool TAppInfo::RecordSaveInPlace(TTabItem* Item, const AnsiString& Target)
{
    const bool before = Item->CutSave == Target ||
                        TIniFile(TempFolder() + "/Restore.dat").ReadString(TempPath(Item), "SaveInPlace", "") == Target;
    const AnsiString previous = std::exchange(Item->CutSave, Target);
    try {
        WriteRestoreRecord(Item, true);
    } catch (...) {
        Item->CutSave = previous;
        throw;
    }
    return before;
}

void TAppInfo::ClearSaveInPlace(TTabItem* Item)
{
    Item->CutSave.clear();
    TIniFile ini(TempFolder() + "/Restore.dat");
    const AnsiString section = TempPath(Item);
    if (!ini.ValueExists(section, "SaveInPlace")) return;
    // Without automatic backups the section was there for this mark alone.
    if (TMain::ReadIniInteger(kIni, "EDIT", "AutoBackup", 1) == 0) ini.EraseSection(section);
    else ini.DeleteKey(section, "SaveInPlace");
}

void TAppInfo::BackupActiveToTemp() { SaveToTemp(GetActiveItem()); }

void TAppInfo::LoadIntoEditor(TTabItem* Item)
{
    if (!Item) return;
    TEditorStringList rows;
    const bool copy = ReadStoredText(Item, rows);
    ShowInEditor(Item, [&] { PutStoredText(Item, rows, copy); });
}

bool TAppInfo::ReadStoredText(const TTabItem* Item, TEditorStringList& Rows) const
{
    const AnsiString copy = TempPath(Item);
    if (FileExists(copy)) {
        TEditorScreenStrings::ReadTextFile(copy, Rows);
        return true;
    }
    if (!IsNewFileName(Item->FullPath)) TEditorScreenStrings::ReadTextFile(Item->FullPath, Rows);
    return false;
}

void TAppInfo::PutStoredText(const TTabItem* Item, TEditorStringList& Rows, bool FromCopy)
{
    TEditor* memo = FOwner->Memo;
    memo->Lines()->LoadFromRows(Rows);
    const bool modified = FromCopy && Item->Modified != 0;
    memo->SetModified(modified);
    ShowCaption(Item, modified);
    memo->SetSelStart(Item->SelStart);
    memo->SetSelLength(Item->SelLength);
}

void TAppInfo::ClearTempFolder()
{
    const AnsiString folder = TempFolder();
    const AnsiString records = folder + "/Restore.dat";
    // The latest text of a tab whose file may be damaged goes where the next start finds it.
    if (TTabItem* active = GetActiveItem(); active && !active->CutSave.empty() && InEditor(active)) {
        try {
            SaveToTemp(active);
        } catch (const Exception&) {
            // Its copy from before is kept all the same.
        }
    }
    std::set<AnsiString> kept;
    TIniFile ini(records);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const AnsiString copy = sections[i];
        if (copy.rfind(folder + "/", 0) == 0 && FileExists(copy) && !DamagedByCutSave(folder, copy).empty())
            kept.insert(copy);
    }
    if (!kept.empty()) {
        for (int i = 0; i < sections.Count(); ++i)
            if (!kept.count(sections[i])) ini.EraseSection(sections[i]);
        kept.insert(records);
    }
    for (const TDirEntry& e : ListDirectory(folder))
        if (!e.Directory && !kept.count(folder + "/" + e.Name)) DeleteFile(folder + "/" + e.Name);
}

// Start-up template ------------------------------------------------------------------------------

bool TAppInfo::InsertStartupTemplate()
{
    if (TMain::ReadIniInteger(kIni, CurrentFolder, "IgnoreTemplate", 0) != 0) return true;
    TStringList names;
    TMain::ListFiles(&names, TemplateFolder, "*.tpl;");
    TIniFile ini(TemplateFolder + "/Template.ini");
    for (int i = names.Count() - 1; i >= 0; --i)
        if (ini.ReadInteger(names[i], "Starting", 0) == 0) names.Delete(i);
    if (names.Count() == 0) return true;
    AnsiString chosen = names[0];
    if (names.Count() > 1) {
        if (Starting) return false;
        TConfirmTemplateForm chooser(FOwner);
        chooser.ShowModal();
        chosen = chooser.SelectedFile;
    }
    if (chosen.empty()) return true;
    FOwner->Memo->Lines()->SetText(TemplateText(TemplateFolder + "/" + chosen));
    ini.WriteInteger(chosen, "Count", ini.ReadInteger(chosen, "Count", 0) + 1);
    return true;
}

void TAppInfo::FinishStart()
{
    const bool check = std::exchange(FCheckWaits, false);
    if (!AskPostponedTemplate() && check) AutoCheck();
}

bool TAppInfo::AskPostponedTemplate()
{
    const AnsiString id = std::exchange(FPostponedTemplateId, AnsiString());
    TTabItem* item = GetActiveItem();
    TEditor* memo = FOwner->Memo;
    // A restored, opened or already typed-in document keeps its text.
    if (id.empty() || !item || item->Id != id || memo->Modified() || memo->GetTextLen() != 0) return false;
    {
        TValueRestore<uint8_t> notReady(Ready, 0);
        InsertStartupTemplate();
        memo->SetModified(false);
        ShowCaption(item, false);
    }
    AutoCheck();
    return true;
}

AnsiString TAppInfo::TemplateText(const AnsiString& Path)
{
    TStringList lines;
    lines.LoadFromFile(Path);
    ExpandTemplateDate(&lines);
    return lines.Count() == 1 ? lines[0] : lines.Text();
}

void TAppInfo::ExpandTemplateDate(TStrings* List)
{
    const std::tm tm = LocalNow();
    // The weekday in the Japanese locale's abbreviated form.
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const std::pair<const char*, AnsiString> repl[] = {
        {"<TIME>", Format("%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec)},
        {"<YEAR>", Format("%04d", tm.tm_year + 1900)},
        {"<DAYOFWEEK>", kDays[tm.tm_wday % 7]},
        {"<DATE>", Format("%02d/%02d", tm.tm_mon + 1, tm.tm_mday)},
        {"<MONTH>", Format("%02d", tm.tm_mon + 1)},
        {"<DAY>", Format("%02d", tm.tm_mday)},
        {"<HOUR>", Format("%02d", tm.tm_hour)},
        {"<MIN>", Format("%02d", tm.tm_min)},
        {"<SEC>", Format("%02d", tm.tm_sec)},
    };
    for (int i = 0; i < List->Count(); ++i) {
        AnsiString line = List->Get(i);
        bool changed = false;
        for (const auto& [key, value] : repl) {
            const size_t n = std::char_traits<char>::length(key);
            for (size_t p = line.find(key); p != AnsiString::npos; p = line.find(key, p + value.size())) {  // bytes: keys begin with "<"
                line.replace(p, n, value);
                changed = true;
            }
        }
        if (changed) List->Put(i, line);
    }
}
