// The class sensor: options, the selectors of the document and its linked sheets, the scan of the editor's screen rows for values inside tags, the result rows and marks, selection and the fixes.
#include "sensors/Tclasssensor.h"

#include <algorithm>
#include <unordered_map>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommoniddlg.h"
#include "sensors/SensorRows.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// The section of the settings file that holds every option LoadOptions reads, and the section
// SetupView passes on for the list's ViewStyle key.
const char* const kSection = "CLASSSENSOR";
// The message box SelectSpot shows when a selected row's value can no longer be found on its
// screen row.
const char* const kGone =
    "項目が見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
    "クラスセンサに現在の状態を反映するには最新の情報に更新してください。";
// The definition column of a value that no collected selector defines.
const char* const kUnknown = "<不明>";
constexpr auto npos = AnsiString::npos;

}  // namespace

// Nothing is read here: the options take effect only once LoadOptions has run, and Check needs it
// first.
TClassSensor::TClassSensor(TEditorEx* AEditor, TListView* AListView) : Editor(AEditor), ListView(AListView) {}

void TClassSensor::SetupView()
{
    {
        TUpdateLock<TListView> lock(ListView);
        // Main may be null, and then the list gets no pop-up menu; the five captions match the
        // caption and the four sub-items AddResult fills in.
        sensorrows::SetupView(ListView, Main ? Main->ClassSensorMenu : nullptr, {"名称", "状況", "要素名", "行", "定義先"}, kSection);
    }
    ClearRowMarks();
}

void TClassSensor::LoadOptions()
{
    // Old marks are cleared before the new UseLeftBar and VisibleType are read, since marks made
    // under the old filter would otherwise stay.
    ClearRowMarks();
    TIniFile ini(TMain::ResolveIniFile("Kelvadore.ini"));
    // Any non-zero integer turns a flag on; a missing key takes Default.
    auto flag = [&](const char* Key, int Default) { return ini.ReadInteger(kSection, Key, Default) != 0; };
    TagClass = flag("TagClass", 1);
    TagId = flag("TagId", 1);
    Options.AutoRecheck = flag("AutoRecheck", 1);
    Options.AutoRecheckLimited = flag("AutoRecheckLimited", 1);
    Options.AutoSwitch = flag("AutoSwitch", 0);
    Options.ClearEscape = flag("ClearEscape", 0);
    Options.ClearSingleQuote = flag("ClearSingleQuote", 0);
    Options.SkipDollar = flag("SkipDollar", 0);
    Options.SoundNotify = flag("SoundNotify", 0);
    Options.SoundFilePath = ini.ReadString(kSection, "SoundFilePath", "");
    Options.UseLeftBar = flag("UseLeftBar", 0);
    Options.VisibleType = ini.ReadInteger(kSection, "VisibleType", 0);
}

void TClassSensor::Check(bool Forced)
{
    TUpdateLock<TListView> lock(ListView);
    // Counts are reset before any early return, so a message row leaves both at zero and
    // AutoSwitch never sees counts from an earlier scan.
    UndefinedCount = DefinedCount = 0;
    if (Options.UseLeftBar) ClearRowMarks();
    const AnsiString path = Main->AppInfo->GetActivePath();
    // Unsaved documents carry this prefix in place of a path; the four empty sub-items fill the
    // result columns of the message row.
    if (path.rfind("NewFile <", 0) == 0) {
        sensorrows::ShowMessage(ListView, "まだ保存されていないファイルは検査不可", {"", "", "", ""});
        return;
    }
    // A forced check ignores AutoRecheck and the extension limit, and never switches the panel.
    if (Forced) {
        ScanDocument();
        return;
    }
    if (!Options.AutoRecheck) return;
    if (Options.AutoRecheckLimited && !sensorrows::IsCheckTarget(path)) {
        sensorrows::ShowMessage(ListView, sensorrows::kSkipped, {sensorrows::TargetNote(), "", "", ""});
        return;
    }
    ScanDocument();
    // The panel is shown only when some value is undefined, and it is hidden otherwise.
    if (Options.AutoSwitch) {
        const bool show = UndefinedCount != 0;
        Main->SensorPanel->SetVisible(show);
        Main->BottomSplitter->SetVisible(show);
        Main->Item("ShowClassSensor")->SetChecked(show);
    }
}

// Cuts the selector at its first ':' or blank, whichever comes first: ".nav a:hover" gives ".nav",
// and "p.note:first-child" gives "p.note".
AnsiString TClassSensor::SelectorKey(const AnsiString& Selector)
{
    size_t end = Selector.find(':');
    if (end == npos) end = Selector.size();
    end = std::min(end, Selector.find(' '));
    return Selector.substr(0, end);
}

// Each head is split at its commas; a piece with a '.' counts as a class even when it also holds a
// '#', so "div.a,#b" gives class "div.a" and id "#b".
void TClassSensor::AddSelectors(TStrings* Heads, const AnsiString& Path, std::vector<TPocket>& Classes,
                                std::vector<TPocket>& Ids)
{
    TStringList pieces;
    for (int i = 0; i < Heads->Count(); ++i) {
        THtmlMethod::SplitText(Heads->Strings(i), ",", &pieces, true);
        for (int k = 0; k < pieces.Count(); ++k) {
            const AnsiString& piece = pieces.Strings(k);
            if (piece.find('.') != npos) Classes.push_back({Path, piece});
            else if (piece.find('#') != npos) Ids.push_back({Path, piece});
        }
    }
}

void TClassSensor::CollectSelectors(std::vector<TPocket>& Classes, std::vector<TPocket>& Ids) const
{
    const AnsiString active = Main->AppInfo->GetActivePath();
    THtmlMethod* html = Main->HtmlMethod;
    TStringList files;
    html->CollectTagAttributeValues(active, "LINK", "HREF=", &files);
    // The active document goes first, so its own selectors come before those of its linked sheets
    // in Classes and Ids.
    files.Insert(0, active);
    const AnsiString patterns = Main->HtmlFilePatterns + "*.css;";
    const AnsiString folder = htmltext::ExtractFileDir(active);
    TStringList heads;
    for (int i = 0; i < files.Count(); ++i) {
        const AnsiString entry = files.Strings(i);
        // The extension as written: a sheet named STYLE.CSS is not among the patterns.
        const bool unsaved = entry.rfind("NewFile <", 0) == 0;
        if (!unsaved && patterns.find("*" + ExtractFileExt(entry)) == npos) continue;
        // Linked paths are resolved against the active document's folder.
        const AnsiString path = entry == active ? active : THtmlMethod::MakeAbsolutePath(entry, folder);
        heads.Clear();
        // Only regular files of bounded size are read: a folder, a device or a pipe named by a
        // LINK adds nothing and never blocks.
        if (!html->CollectSelectors(&heads, path)) continue;
        AddSelectors(&heads, path, Classes, Ids);
    }
}

void TClassSensor::ScanTags(int Row, std::vector<TItemInfo>& Items) const
{
    static const AnsiString kinds[] = {"CLASS", "ID"};
    std::vector<std::string_view> names;
    std::vector<const AnsiString*> kindOf;
    if (TagClass) names.push_back(kinds[0]), kindOf.push_back(&kinds[0]);
    if (TagId) names.push_back(kinds[1]), kindOf.push_back(&kinds[1]);
    // Items already in the vector before this call are left as they are and are not sorted.
    const size_t first = Items.size();
    auto found = [&](sensorrows::TTagValue& V) {
        const AnsiString& kind = *kindOf[V.Name];
        // RowOfOffset counts from 0; the stored row counts from 1, as SetRowMark and the list's
        // row column expect.
        const int line = sensorrows::RowOfOffset(Editor, V.NameAt) + 1;
        // At and Length cover the raw bytes of the piece in the text, before clean-up, so a fix
        // selects exactly what was written.
        auto add = [&](size_t From, size_t To) {
            AnsiString piece = V.Value.substr(From, To - From);
            piece = sensorrows::AttributeValue(std::move(piece), V.Quoted, Options.ClearEscape, Options.ClearSingleQuote);
            Items.push_back({std::move(piece), V.Element, kind, line, V.ValueAt + static_cast<int32_t>(From),
                             static_cast<int32_t>(To - From)});
        };
        // Each class of a list stands between blanks: an empty one between two blanks too, but
        // none after the last blank.
        const std::string_view v = V.Value;
        size_t from = 0;
        // For "a  b" this adds "a" (0..1), "" (2..2) and "b" (3..4); for "a b " it adds "a" and
        // "b"; an empty value adds a single empty item.
        for (size_t blank; (blank = v.find_first_of(" \t", from)) != npos; from = blank + 1) add(from, blank);
        if (from < v.size() || from == 0) add(from, v.size());
    };
    if (Row < 0) sensorrows::DocumentTagValues(Editor, names, found);
    else sensorrows::RowTagValues(Editor, Row, names, found);
    // Row by row, and on each the classes first.
    const auto earlier = [](const TItemInfo& A, const TItemInfo& B) {
        return A.Row != B.Row ? A.Row < B.Row : A.Kind == "CLASS" && B.Kind != "CLASS";
    };
    const auto begin = Items.begin() + static_cast<std::ptrdiff_t>(first);
    if (!std::is_sorted(begin, Items.end(), earlier)) std::stable_sort(begin, Items.end(), earlier);
}

// Where ends up parallel to Items, and its pointers point into Classes and Ids, so those must
// outlive it and stay unchanged.
void TClassSensor::Survey(std::vector<TItemInfo>& Items, std::vector<const AnsiString*>& Where,
                          std::vector<TPocket>& Classes, std::vector<TPocket>& Ids)
{
    Classes.clear();
    Ids.clear();
    Items.clear();
    CollectSelectors(Classes, Ids);
    ScanTags(-1, Items);
    LookUp(Items, Classes, Ids, Where);
}

void TClassSensor::LookUp(const std::vector<TItemInfo>& Items, const std::vector<TPocket>& Classes,
                          const std::vector<TPocket>& Ids, std::vector<const AnsiString*>& Where)
{
    // The first selector of a key names its file (the document's come before its sheets'): a
    // keyed index, so that the values of a large page are not compared with every selector.
    auto index = [](const std::vector<TPocket>& Pockets) {
        std::unordered_map<AnsiString, const AnsiString*> keys;
        keys.reserve(Pockets.size());
        // emplace keeps the first path given for each key, so the document's own selector wins
        // over a sheet's.
        for (const TPocket& p : Pockets) keys.emplace(SelectorKey(p.Selector), &p.Path);
        return keys;
    };
    const auto classKeys = index(Classes), idKeys = index(Ids);
    Where.assign(Items.size(), nullptr);
    AnsiString key;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TItemInfo& item = Items[i];
        const bool isClass = AnsiUpperCase(item.Kind) == "CLASS";
        const auto& keys = isClass ? classKeys : idKeys;
        const char mark = isClass ? '.' : '#';
        // The value is looked up first as ".note" (or "#note"), then with its element as written,
        // as "p.note"; keys must match byte for byte.
        key.assign(1, mark).append(item.Value);
        auto found = keys.find(key);
        if (found == keys.end()) {
            key.assign(item.Element).append(1, mark).append(item.Value);
            found = keys.find(key);
        }
        // An item whose value no selector matches keeps a null entry, and that marks it undefined.
        if (found != keys.end()) Where[i] = found->second;
    }
}

void TClassSensor::ScanDocument()
{
    ListView->ClearItems();
    sensorrows::ShowFindings(ListView);
    std::vector<TPocket> classes, ids;
    std::vector<TItemInfo> items;
    std::vector<const AnsiString*> where;
    Survey(items, where, classes, ids);
    // The where pointers are used here, while classes and ids are still alive.
    for (size_t i = 0; i < items.size(); ++i) AddResult(where[i] != nullptr, items[i], where[i] ? *where[i] : AnsiString(kUnknown));
    // The alert sounds only when at least one value is undefined.
    if (ListView->ItemCount() == 0) sensorrows::ShowMessage(ListView, "検出されませんでした。");
    else if (UndefinedCount != 0) sensorrows::PlayAlert(Options.SoundNotify, Options.SoundFilePath);
}

void TClassSensor::AddResult(bool Defined, const TItemInfo& Item, const AnsiString& Where)
{
    // Defined values get the normal mark (2) and undefined ones the error mark (0).
    SetRowMark(Item.Row, Defined ? 2 : 0);
    TListItem* row = ListView->AddItem();
    TStrings* sub = row->SubItems();
    sub->BeginUpdate();
    row->SetCaption(Item.Value);
    // The kind in angle brackets is what SelectItem and AskValue search for, so this format must
    // stay as it is.
    sub->Add((Defined ? "正常 <" : "見つかりません <") + Item.Kind + ">");
    sub->Add(Item.Element);
    // The row number, counted from 1, becomes the third sub-item, the screen row that SelectSpot
    // reads.
    sub->Add(IntToStr(Item.Row));
    sub->Add(Where);
    sub->EndUpdate();
    row->SetImageIndex(Defined ? kDefinedImage : kUndefinedImage);
    ++(Defined ? DefinedCount : UndefinedCount);
}

void TClassSensor::ClearRowMarks()
{
    // The marks are cleared only when an editor is attached.
    if (Editor) sensorrows::ClearRowMarks(Editor);
}

void TClassSensor::SetRowMark(int Row, int Kind)
{
    sensorrows::SetRowMark(Editor, Options.UseLeftBar, Options.VisibleType, Row, Kind);
}

bool TClassSensor::SelectItem()
{
    // Rescans just that screen row so the spot reflects the current text; each spot's caption is
    // the cleaned value, as the list row shows it.
    const auto spots = [this](int Row, std::vector<sensorrows::TSpot>& Spots) {
        std::vector<TItemInfo> items;
        ScanTags(Row, items);
        for (const TItemInfo& i : items) Spots.push_back({i.Value, i.Kind, i.At, i.Length});
    };
    const auto kind = [](const TListItem* Row) {
        return AnsiString(sensorrows::SubItem(Row, 0).find("<CLASS>") != npos ? "CLASS" : "ID");
    };
    return sensorrows::SelectSpot(Editor, ListView, spots, kind, kGone);
}

namespace {

template <class TDialog>
AnsiString AskSelector(const AnsiString& Caption, const AnsiString& Init, const char* Explanation)
{
    // Opens a modal dialog under the caret and returns whatever ResultText it holds when it
    // closes.
    TDialog dialog(Main);
    dialog.ExpText = Explanation;
    dialog.CaptionText = Caption;
    dialog.InitText = Init;
    TMain::PlaceUnderCaret(&dialog, Main);
    dialog.ShowModal();
    return dialog.ResultText;
}

}  // namespace

bool TClassSensor::AskValue(AnsiString& Result)
{
    // Selecting the spot first is what lets ModifyItem replace exactly that value.
    if (!SelectItem()) return false;
    const TListItem* row = ListView->Selected();
    const AnsiString status = sensorrows::SubItem(row, 0), value = row->Caption();
    if (status.find("<CLASS>") != npos)
        Result = AskSelector<TCommonClassDlgForm>("クラスの修正 - " + value, value, "クラスを選択してください。");
    else if (status.find("<ID>") != npos)
        Result = AskSelector<TCommonIdDlgForm>("IDの修正 - " + value, value, "IDを選択してください。");
    else
        return false;
    // An empty answer counts as cancelled.
    return !Result.empty();
}

bool TClassSensor::ModifyItem()
{
    AnsiString value;
    if (!AskValue(value)) return false;
    // Replaces the selection that SelectItem made inside AskValue.
    Editor->SetSelText(value);
    return true;
}

bool TClassSensor::GetReplacement(AnsiString& Text)
{
    AnsiString value;
    // Same dialog as ModifyItem, but it leaves the editor untouched and hands the text to the
    // caller.
    if (!AskValue(value)) return false;
    Text = value;
    return true;
}
