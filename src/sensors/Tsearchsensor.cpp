// The search sensor: its keyword history, the view set-up, the check over the editor's screen rows, the row marks and the selection of a hit.
#include "sensors/Tsearchsensor.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "sensors/SensorRows.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

using sensorrows::SubItem;

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kUnsaved = "未保存ファイルは検査不可";
const char* const kNoKeyword = "検索キーワードが指定されていません";
const char* const kNothing = "検出されませんでした。";
const char* const kFileGone =
    "ファイルが見つかりませんでした。既に削除されている可能性があります。\r\n"
    "サーチセンサに現在の状態を反映するには最新の情報に更新してください。";
const char* const kKeywordGone =
    "キーワードが見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
    "サーチセンサに現在の状態を反映するには最新の情報に更新してください。";

// The tag of a file-search row in TListItem::Data.
char g_fileLine;

}  // namespace

TSearchSensor::TSearchSensor(TEditorEx* AEditor, TListView* AListView) : Editor(AEditor), ListView(AListView)
{
    try {
        TMain::ReadIniList(kIni, "SEARCHBOXLOG", Main->SearchBox->Items(), KeywordsKept);
    } catch (const Exception&) {
        // A broken list gives an empty history.
        Main->SearchBox->Items()->Clear();
    }
}

TSearchSensor::~TSearchSensor()
{
    try {
        TStrings* items = Main->SearchBox->Items();
        TMain::WriteIniList(kIni, "SEARCHBOXLOG", items, items->Count());
    } catch (const Exception&) {
        // The program is closing; the settings file could not take the history.
    }
}

void TSearchSensor::SetupView()
{
    sensorrows::SetupView(ListView, Main->SearchSensorMenu, {"検出行", "ファイル名", "キーワード", "行", "場所"},
                          "SEARCHSENSOR");
}

void TSearchSensor::LoadOptions()
{
    TIniFile ini(TMain::ResolveIniFile(kIni));
    AutoRecheck = ini.ReadInteger("SEARCHSENSOR", "AutoRecheck", 1) != 0;
    UpperLowerChar = ini.ReadInteger("SEARCHSENSOR", "UpperLowerChar", 0) != 0;
}

void TSearchSensor::Check(bool Forced, const AnsiString& Keyword)
{
    TUpdateLock<TListView> lock(ListView);
    ClearRowMarks();
    if (Busy || (!Forced && !AutoRecheck)) return;
    if (!FileExists(Main->AppInfo->GetActivePath())) {
        sensorrows::ShowMessage(ListView, kUnsaved);
    } else if (Keyword.empty()) {
        sensorrows::ShowMessage(ListView, kNoKeyword);
    } else {
        Search(Keyword);
    }
}

TListItem* TSearchSensor::AddHitRow(TListView* View, const AnsiString& Text, const AnsiString& Path,
                                    const AnsiString& Keyword, int Number)
{
    // The row is shown once with everything in it, not once for each column.
    TListItem* row = View->AddItem();
    row->SetImageIndex(kHitImage);
    TStrings* sub = row->SubItems();
    sub->BeginUpdate();
    row->SetCaption(Text);
    sub->Add(TAppInfo::NameOf(Path));
    sub->Add(Keyword);
    sub->Add(IntToStr(Number));
    sub->Add(TAppInfo::FolderOf(Path));
    sub->EndUpdate();
    return row;
}

void TSearchSensor::MarkFileLine(TListItem* Row) { Row->Data = &g_fileLine; }

void TSearchSensor::Search(const AnsiString& Keyword)
{
    ListView->ClearItems();
    sensorrows::ShowFindings(ListView);
    const AnsiString path = Main->AppInfo->GetActivePath();
    const AnsiString key = UpperLowerChar ? Keyword : AnsiUpperCase(Keyword);
    bool found = false;
    for (int i = 0; i < Editor->GetListCount(); ++i) {
        const AnsiString row = Editor->GetListString(i);
        if (AnsiFind(UpperLowerChar ? row : AnsiUpperCase(row), key) == AnsiString::npos) continue;
        AddHitRow(ListView, row, path, Keyword, i + 1);
        SetRowMark(i + 1, 4);
        found = true;
    }
    if (!found) sensorrows::ShowMessage(ListView, kNothing);
}

void TSearchSensor::ClearRowMarks() { sensorrows::ClearRowMarks(Editor); }

void TSearchSensor::SetRowMark(int Row, int Kind) { Editor->PutRowMark(Row - 1, static_cast<TRowMark>(rm10 + Kind)); }

bool TSearchSensor::SelectItem()
{
    TListItem* item = ListView->Selected();
    if (!item) return false;
    const AnsiString name = SubItem(item, 0), folder = SubItem(item, 3);
    const AnsiString path = folder + (folder.empty() || folder.back() != PathDelim ? AnsiString(1, PathDelim) : "") + name;
    if (!FileExists(path)) {
        Application->MessageBox(kFileGone, kTitle, MB_ICONINFORMATION | MB_OK);
        return false;
    }
    {
        TValueRestore<bool> busy(Busy, true);
        Main->AppInfo->Activate(path);
    }
    const int number = StrToIntDef(SubItem(item, 2), 0);
    // A file-search row names a line of the file: the line's first screen row and its whole
    // text, so that it is found with the lines wrapped too.
    int row = number - 1;
    AnsiString text;
    if (item->Data == &g_fileLine) {
        row = number >= 1 && number <= Editor->Lines()->Count() ? Editor->LinesToRow(number - 1) : -1;
        text = Editor->LineString(row);
    } else {
        text = Editor->GetListString(row);
    }
    text = AnsiUpperCase(text);
    const int start = row >= 0 ? static_cast<int>(Editor->Perform(EM_LINEINDEX, row, 0)) : -1;
    const AnsiString key = AnsiUpperCase(SubItem(item, 1));
    // The k-th row listed for the same line of the same file selects the line's k-th hit.
    int nth = 0;
    for (int i = 0; i < item->Index(); ++i) {
        const TListItem* above = ListView->Items(i);
        if (SubItem(above, 2) == SubItem(item, 2) && SubItem(above, 0) == name && SubItem(above, 3) == folder) ++nth;
    }
    size_t at = AnsiString::npos;
    if (start >= 0 && !key.empty() && AnsiFind(text, AnsiUpperCase(item->Caption())) != AnsiString::npos) {
        at = AnsiFind(text, key);
        for (int k = 0; k < nth && at != AnsiString::npos; ++k) at = AnsiFind(text, key, at + key.size());
    }
    if (at == AnsiString::npos) {
        Application->MessageBox(kKeywordGone, kTitle, MB_ICONINFORMATION | MB_OK);
        return false;
    }
    Editor->SetSelStart(start + static_cast<int>(at));
    Editor->SetSelLength(static_cast<int>(key.size()));
    Editor->Perform(EM_SCROLLCARET, 0, 0);
    if (Editor->CanFocus()) Editor->SetFocus();
    return true;
}
