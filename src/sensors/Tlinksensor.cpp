// The link sensor: options, the check over the document's tags and its CSS, the classification of each link, the result rows and marks, selection and the fixes.
#include "sensors/Tlinksensor.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonfilepathdlg.h"
#include "script/Ucommonjavafuncdlg.h"
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "script/Ucommonstrdlg.h"
#include "script/Ucommonurldlg.h"
#include "sensors/SensorRows.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace {

using sensorrows::SubItem;

// Settings file read by LoadOptions.
const char* const kIni = "Kelvadore.ini";
// Caption of the confirmation box in Fix.
const char* const kTitle = "KELVA DORE";
// Written into Item.Path for every value that is not looked up on disk; it appears in the last
// column.
const char* const kUnchecked = "未検査";
// Shown by SelectSpot when the selected row's value is no longer on its row.
const char* const kGone =
    "項目が見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
    "リンクセンサに現在の状態を反映するには最新の情報に更新してください。";
constexpr auto npos = AnsiString::npos;

// The comparison is case-sensitive. A string shorter than the prefix compares unequal, so the
// result is false.
bool StartsWith(const AnsiString& S, std::string_view Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }
bool Contains(const AnsiString& S, std::string_view Sub) { return AnsiFind(S, Sub) != npos; }

// Status is the status column text. Image is the row's image, which Fix later switches on to
// choose a dialog. Mark is the kind passed to SetRowMark.
struct TResultInfo {
    const char* Status;
    int Image, Mark, Counter;  // Counter: 0 Normals, 1 Errors, 2 Others
};

// Maps Classify's codes to row data. Changing an Image here changes which dialog Fix opens for
// that row. Code 99 and any unlisted code fall to the default.
TResultInfo ResultInfo(int Result)
{
    switch (Result) {
    case 0: return {"正常", 14, 2, 0};
    case 1: return {"ファイルが存在しません", 15, 0, 1};
    case 2: return {"正常(Anchor)", 14, 2, 0};
    case 3:
    case 4: return {"アンカーが存在しません", 18, 1, 1};
    // An empty value gets image -1, which Fix treats like a missing file.
    case 5: return {"空白", -1, 4, 2};
    case 10: return {"ウェブサイト", 17, 4, 2};
    case 11: return {"メール", 16, 4, 2};
    case 12: return {"ジャバスクリプト", 21, 4, 2};
    case 13: return {"このパスは検査不可", 22, 4, 2};
    case 14: return {"正常(Meaningless Anchor)", 14, 2, 0};
    case 15: return {"空リンク", 40, 4, 2};
    default: return {"種別特定不可", 37, 4, 2};
    }
}

}  // namespace

// Folders holds directory listings and Anchors holds each file's anchor set. Both live as long as
// the cache object, even outside a check. States and DiskCase are consulted only while Checking is
// set.
struct TLinkSensor::TCheckCache {
    std::map<AnsiString, std::vector<TDirEntry>> Folders;
    std::map<AnsiString, std::set<AnsiString>> Anchors;  // upper-cased "#name" of each file read
    // Kept for one check only: outside it a path's state is asked afresh each time.
    bool Checking = false;
    std::map<AnsiString, std::optional<TDirEntry>> States;  // each path asked for, empty when missing
    std::map<AnsiString, AnsiString> DiskCase;              // GetDiskCasePath's answers
};

// A page links the same few files hundreds of times over, and each link asks for its target in
// several spellings; during one check each path is asked of the file system once.
bool TLinkSensor::Status(const AnsiString& Path, TDirEntry& Entry)
{
    // Missing paths are cached too, as an empty optional, so repeated misses also skip the file
    // system.
    if (!FCache || !FCache->Checking) return FileStatus(Path, Entry);
    auto found = FCache->States.find(Path);
    if (found == FCache->States.end()) {
        TDirEntry e;
        std::optional<TDirEntry> state;
        if (FileStatus(Path, e)) state = std::move(e);
        found = FCache->States.emplace(Path, std::move(state)).first;
    }
    if (!found->second) return false;
    Entry = *found->second;
    return true;
}

TLinkSensor::TLinkSensor(TEditorEx* AEditor, TListView* AListView) : Editor(AEditor), ListView(AListView) {}

// Defined here because TCheckCache is complete only in this file, and the unique_ptr's deleter
// needs it.
TLinkSensor::~TLinkSensor() = default;

// Columns are value, status, attribute, row and the path that was checked. SubItem(…, 3) in Fix
// reads that path.
void TLinkSensor::SetupView()
{
    TUpdateLock<TListView> lock(ListView);
    sensorrows::SetupView(ListView, Main->LinkSensorMenu, {"検出値", "状況", "属性", "行", "処理値"}, "LINKSENSOR");
    ClearRowMarks();
}

// Marks are cleared first because UseLeftBar and VisibleType may change. The key "Taghref" is
// spelt as it stands. Any nonzero integer counts as on.
void TLinkSensor::LoadOptions()
{
    ClearRowMarks();
    TIniFile ini(TMain::ResolveIniFile(kIni));
    auto flag = [&](const char* Key, bool Default) { return ini.ReadInteger("LINKSENSOR", Key, Default ? 1 : 0) != 0; };
    TagHref = flag("Taghref", true);
    TagBackGround = flag("TagBackGround", false);
    TagSrc = flag("TagSrc", true);
    TagDynsrc = flag("TagDynsrc", true);
    TagAction = flag("TagAction", true);
    CssBackGroundImage = flag("CssBackGroundImage", false);
    CssListStyleImage = flag("CssListStyleImage", false);
    CssCursor = flag("CssCursor", false);
    CssContent = flag("CssContent", false);
    CssBehavior = flag("CssBehavior", false);
    CssCueAfter = flag("CssCueAfter", false);
    CssCueBefore = flag("CssCueBefore", false);
    CssPlayDuring = flag("CssPlayDuring", false);
    VisibleNormal = flag("VisibleNormal", true);
    VisibleNoFile = flag("VisibleNoFile", true);
    VisibleNoAnchor = flag("VisibleNoAnchor", true);
    VisibleCantCheck = flag("VisibleCantCheck", true);
    VisibleUrl = flag("VisibleUrl", true);
    VisibleMail = flag("VisibleMail", true);
    VisibleJavaScript = flag("VisibleJavaScript", true);
    VisibleEmpty = flag("VisibleEmpty", true);
    Options.AutoRecheck = flag("AutoRecheck", true);
    Options.AutoRecheckLimited = flag("AutoRecheckLimited", true);
    Options.AutoSwitch = flag("AutoSwitch", false);
    Options.MissPath = flag("MissPath", true);
    Options.MissPathAsError = flag("MissPathAsError", false);
    Options.ClearEscape = flag("ClearEscape", false);
    Options.ClearSingleQuote = flag("ClearSingleQuote", false);
    Options.SkipDollar = flag("SkipDollar", false);
    Options.SoundNotify = flag("SoundNotify", false);
    Options.SoundFilePath = ini.ReadString("LINKSENSOR", "SoundFilePath", "");
    Options.UseLeftBar = flag("UseLeftBar", false);
    Options.VisibleType = ini.ReadInteger("LINKSENSOR", "VisibleType", 0);
}

// The counters reset on every call, even when no scan follows. An unsaved file gets a message row
// even on a forced check. AutoSwitch applies only to unforced checks.
void TLinkSensor::Check(bool Forced)
{
    TUpdateLock<TListView> lock(ListView);
    Errors = Normals = Others = 0;
    if (Options.UseLeftBar) ClearRowMarks();
    const AnsiString path = Main->AppInfo->GetActivePath();
    if (StartsWith(path, "NewFile <")) {
        MessageRow("まだ保存されていないファイルは検査不可", "");
        return;
    }
    if (Forced) {
        ScanDocument();
        return;
    }
    if (!Options.AutoRecheck) return;
    if (Options.AutoRecheckLimited && !sensorrows::IsCheckTarget(path)) {
        MessageRow(sensorrows::kSkipped, sensorrows::TargetNote());
        return;
    }
    ScanDocument();
    // The panel, the splitter and the menu check follow whether any error row was listed.
    if (Options.AutoSwitch) {
        const bool show = Errors > 0;
        Main->SensorPanel->SetVisible(show);
        Main->BottomSplitter->SetVisible(show);
        Main->Item("ShowLinkSensor")->SetChecked(show);
    }
}

// The row column shows "0"; the status and path columns are left empty.
void TLinkSensor::MessageRow(const AnsiString& Text, const AnsiString& Attribute)
{
    sensorrows::ShowMessage(ListView, Text, {AnsiString(), Attribute, AnsiString("0"), AnsiString()});
}

// Folder is taken from the active path before scanning, because LocalPath resolves relative values
// against it. A fresh cache with Checking set serves this scan only.
void TLinkSensor::ScanDocument()
{
    // The rows reach the list in one batch when the check is done.
    TUpdateLock<TListView> hold(ListView);
    ListView->ClearItems();
    sensorrows::ShowFindings(ListView);
    Folder = htmltext::ExtractFileDir(Main->AppInfo->GetActivePath());
    FCache = std::make_unique<TCheckCache>();
    FCache->Checking = true;
    std::vector<TItemInfo> items;
    Scan(-1, items);
    for (TItemInfo& item : items) {
        const int result = Classify(item);
        bool listed = true;
        switch (result) {
        case 0:
        case 2:
        case 14: listed = VisibleNormal; break;
        case 1: listed = VisibleNoFile; break;
        case 3:
        case 4: listed = VisibleNoAnchor; break;
        case 5:
        case 15: listed = VisibleEmpty; break;
        case 10: listed = VisibleUrl; break;
        case 11: listed = VisibleMail; break;
        case 12: listed = VisibleJavaScript; break;
        case 13: listed = VisibleCantCheck; break;
        // A code without a case here, such as 99, is always listed.
        default: break;
        }
        // AddResult does the counting, so hidden rows never count as errors. They neither play the
        // alert nor drive AutoSwitch.
        if (listed) AddResult(result, item.Value, item.Path, item.Attribute, item.Line);
    }
    // After the scan, later selections and fixes ask the file system afresh.
    FCache.reset();
    if (ListView->ItemCount() == 0) {
        sensorrows::ShowMessage(ListView, "検出されませんでした。");
    } else if (Errors > 0) {
        sensorrows::PlayAlert(Options.SoundNotify, Options.SoundFilePath);
    }
}

AnsiString TLinkSensor::CleanValue(AnsiString Value) const
{
    return sensorrows::CleanValue(std::move(Value), Options.ClearEscape, Options.ClearSingleQuote);
}

AnsiString TLinkSensor::LocalPath(const AnsiString& V) const
{
    const AnsiString upper = AnsiUpperCase(V);
    if (V == "none" || V == "about:blank" || StartsWith(V, "/") || StartsWith(V, "http") || StartsWith(V, "ftp://") ||
        Contains(V, "http://") || Contains(upper, "MAILTO:") || Contains(upper, "JAVASCRIPT:"))
        return AnsiString();
    if (Options.SkipDollar && Contains(V, "$")) return AnsiString();
    // An absolute file address keeps its leading "/": that is where paths begin here.
    if (StartsWith(V, "file:///")) return V.substr(7);
    const size_t hash = V.rfind('#');
    // Only the text up to and including the last "#" is resolved. The anchor after it is appended
    // unchanged, so "pg.htm#top" resolves "pg.htm#" and then adds "top".
    if (hash != npos) return THtmlMethod::MakeAbsolutePath(V.substr(0, hash + 1), Folder) + V.substr(hash + 1);
    return THtmlMethod::MakeAbsolutePath(V, Folder);
}

// The order key is each entry's place in the full tables, not among the enabled ones. Properties
// start at 5, after all attributes, so background-image has key 5 and play-during has key 12.
void TLinkSensor::Scan(int Row, std::vector<TItemInfo>& Items) const
{
    const std::pair<const bool*, const char*> attributes[] = {
        {&TagHref, "HREF"}, {&TagSrc, "SRC"}, {&TagBackGround, "BACKGROUND"}, {&TagDynsrc, "DYNSRC"}, {&TagAction, "ACTION"}};
    const std::pair<const bool*, const char*> properties[] = {
        {&CssBackGroundImage, "background-image"}, {&CssListStyleImage, "list-style-image"}, {&CssCursor, "cursor"},
        {&CssContent, "content"}, {&CssBehavior, "behavior"}, {&CssCueAfter, "cue-after"},
        {&CssCueBefore, "cue-before"}, {&CssPlayDuring, "play-during"}};
    struct TFound {
        TItemInfo Item;
        size_t Order;  // the attribute's or the property's place in the lists above
    };
    std::vector<TFound> found;
    std::vector<std::string_view> names;
    std::vector<size_t> orders;
    for (size_t a = 0; a < std::size(attributes); ++a)
        if (*attributes[a].first) names.emplace_back(attributes[a].second), orders.push_back(a);
    std::vector<std::string_view> css;
    std::vector<size_t> cssOrders;
    for (size_t p = 0; p < std::size(properties); ++p)
        if (*properties[p].first) css.emplace_back(properties[p].second), cssOrders.push_back(std::size(attributes) + p);
    sensorrows::TValueQuery query;
    query.Attributes = names;
    query.Attribute = [&](sensorrows::TTagValue& V) {
        TItemInfo item = TagItem(V, AnsiString(names[V.Name]));
        item.Line = sensorrows::RowOfOffset(Editor, V.NameAt) + 1;
        found.push_back({std::move(item), orders[V.Name]});
    };
    query.Properties = css;
    query.Property = [&](sensorrows::TPropertyValue& V) {
        TItemInfo item;
        // A property value without a url() yields no item at all.
        if (!CssItem(V, AnsiString(css[V.Name]), item)) return;
        item.Line = sensorrows::RowOfOffset(Editor, V.NameAt) + 1;
        found.push_back({std::move(item), cssOrders[V.Name]});
    };
    query.StyleSheet = sensorrows::ActiveIsStyleSheet();
    if (Row < 0) sensorrows::DocumentValues(Editor, query);
    else sensorrows::RowValues(Editor, Row, query);
    const auto earlier = [](const TFound& A, const TFound& B) {
        if (A.Item.Line != B.Item.Line) return A.Item.Line < B.Item.Line;
        if (A.Order != B.Order) return A.Order < B.Order;
        return A.Item.At < B.Item.At;
    };
    // Most pages list one attribute a row and come in order as read.
    if (!std::is_sorted(found.begin(), found.end(), earlier)) std::stable_sort(found.begin(), found.end(), earlier);
    for (TFound& f : found) Items.push_back(std::move(f.Item));
}

// At is the offset of the attribute name. ValueAt and ValueLength give the value's bytes, which
// SelectItem selects. The caller sets Line.
TLinkSensor::TItemInfo TLinkSensor::TagItem(const sensorrows::TTagValue& Value, const AnsiString& Attribute) const
{
    TItemInfo item;
    item.Value = sensorrows::AttributeValue(Value.Value, Value.Quoted, Options.ClearEscape, Options.ClearSingleQuote);
    item.Path = LocalPath(item.Value);
    item.Attribute = Attribute;
    item.At = static_cast<size_t>(Value.NameAt);
    item.ValueAt = Value.ValueAt;
    item.ValueLength = Value.ValueEnd - Value.ValueAt;
    return item;
}

// Strips the 11 bytes of "javascript:", in any case, only from values with no local path, as
// Classify does. For example, "JavaScript:go()" becomes "go()", so the result matches the row
// caption.
AnsiString TLinkSensor::ListedValue(const AnsiString& Value) const
{
    if (Value.empty() || !LocalPath(Value).empty() || !StartsWith(AnsiLowerCase(Value), "javascript:")) return Value;
    return Value.substr(11);
}

bool TLinkSensor::CssItem(const sensorrows::TPropertyValue& Value, const AnsiString& Property, TItemInfo& Item) const
{
    // A link is the inside of a value's url(): the value must end with the ")" of one.
    const std::string_view value = Value.Value;
    // Only the first "url(" is used. Finding it means the value is not empty, so back() is valid.
    const size_t url = AnsiFind(value, "url(");
    if (url == npos || value.back() != ')') return false;
    // Example: for "url( 'a b.gif' )", inside is 4 and end is 15. The blanks move first to 5 and
    // last to 14, and the quotes at 5 and 13 give inside 6 and end 13, which is "a b.gif".
    size_t inside = url + 4, end = value.size() - 1;
    // A url written as a string ("url('a b.gif')") keeps its quotes, and the blanks around them,
    // out of the link, so that a fix writes the path between them. Quotes and blanks are below
    // 0x40: no trail byte is one.
    const auto blank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f'; };
    size_t first = inside, last = end;
    while (first < last && blank(value[first])) ++first;
    while (last > first && blank(value[last - 1])) --last;
    // At least two bytes are required, so a lone quote is never taken as both ends.
    const bool quoted = last - first >= 2 && (value[first] == '"' || value[first] == '\'') && value[last - 1] == value[first];
    if (quoted) {
        inside = first + 1;
        end = last - 1;
    }
    const AnsiString link(value.substr(inside, end - inside));
    // A quoted link is cleaned as a quoted attribute value would be; an unquoted one goes through
    // the plain cleaning.
    Item.Value = quoted ? sensorrows::AttributeValue(link, true, Options.ClearEscape, Options.ClearSingleQuote) : CleanValue(link);
    Item.Path = LocalPath(Item.Value);
    Item.Attribute = Property;
    Item.At = static_cast<size_t>(Value.NameAt);
    // The offset of the inside is added, so a fix replaces only the link and not "url(", the
    // quotes or ")".
    Item.ValueAt = Value.ValueAt + static_cast<int32_t>(inside);
    Item.ValueLength = static_cast<int32_t>(end - inside);
    return true;
}

// Creates a cache when none exists, so anchor sets read outside a check stay until the cache is
// reset. Keys and the lookup are both upper-cased, so anchors match in any letter case.
bool TLinkSensor::HasAnchor(const AnsiString& File, const AnsiString& Anchor)
{
    if (!FCache) FCache = std::make_unique<TCheckCache>();
    auto found = FCache->Anchors.find(File);
    if (found == FCache->Anchors.end()) {
        // The file is read only when it is a regular one of bounded size.
        TStringList names;
        // Without Main or its HtmlMethod the set stays empty and every anchor counts as missing.
        if (Main && Main->HtmlMethod) Main->HtmlMethod->CollectAttributeValuesFromFile(File, "NAME=", &names);
        std::set<AnsiString> anchors;
        for (int i = 0; i < names.Count(); ++i) anchors.insert(AnsiUpperCase("#" + names.Get(i)));
        found = FCache->Anchors.emplace(File, std::move(anchors)).first;
    }
    return found->second.count(AnsiUpperCase(Anchor)) != 0;
}

// Non-file values are classified by prefix and get kUnchecked as their path. A script value loses
// "javascript:" here, for display. File values are looked up first as written, then in their disk
// spelling.
int TLinkSensor::Classify(TItemInfo& Item)
{
    const AnsiString& v = Item.Value;
    if (v.empty()) {
        Item.Path = kUnchecked;
        return 5;
    }
    if (Item.Path.empty()) {
        Item.Path = kUnchecked;
        const AnsiString lower = AnsiLowerCase(v);
        if (StartsWith(v, "http") || StartsWith(v, "ftp://")) return 10;
        if (StartsWith(lower, "mailto:")) return 11;
        if (StartsWith(lower, "javascript:")) {
            Item.Value = v.substr(11);
            return 12;
        }
        if (StartsWith(lower, "about:blank") || v == "none") return 15;
        if (StartsWith(v, "/") || (Options.SkipDollar && Contains(v, "$"))) return 13;
        return 99;
    }
    const size_t query = Item.Path.rfind('?');
    // A query string after the last "?" is dropped before the path is looked up.
    if (query != npos) Item.Path.erase(query);
    TDirEntry entry;
    // Looked up as the platform the pages are written for would: in any letter case.
    const auto exists = [&](const AnsiString& Path) { return Status(Path, entry) || Status(GetDiskCasePath(Path), entry); };
    // A path that exists as a whole, including any "#…", counts as a plain match.
    if (exists(Item.Path)) return 0;
    const size_t lastHash = v.rfind('#');
    // The only "#" is the first byte, so the value is an anchor in this document and is checked
    // against the active file.
    if (lastHash == 0) {
        if (v == "#") return 14;
        return HasAnchor(Main ? Main->AppInfo->GetActivePath() : AnsiString(), v) ? 2 : 3;
    }
    if (lastHash != npos) {
        const size_t hash = Item.Path.rfind('#');
        const AnsiString file = Item.Path.substr(0, hash);
        // entry comes from whichever Status call succeeded. A folder with an anchor counts as a
        // missing file.
        if (!exists(file) || entry.Directory) return 1;
        const AnsiString anchor = Item.Path.substr(hash);
        if (anchor == "#") return 14;
        // Example: "pg.htm#Top", where pg.htm has NAME="top", finds "#TOP" and gives 2.
        return HasAnchor(GetDiskCasePath(file), anchor) ? 2 : 4;
    }
    return 1;
}

// Result -2 writes a message row with no counter and no mark. Any other result is counted and
// marks row Line, counted from 1.
void TLinkSensor::AddResult(int Result, const AnsiString& Value, const AnsiString& Path, const AnsiString& Attribute,
                            int Line)
{
    TListItem* row = ListView->AddItem();
    TStrings* sub = row->SubItems();
    sub->BeginUpdate();
    row->SetCaption(Value);
    if (Result == -2) {
        row->SetImageIndex(sensorrows::kMessageImage);
        sub->Add(Path);
        sub->Add(Attribute);
        sub->Add(IntToStr(Line));
        sub->Add("");
        sub->EndUpdate();
        return;
    }
    TResultInfo info = ResultInfo(Result);
    // A found file whose disk spelling differs in letter case gets image 23, so Fix offers the
    // disk spelling instead. It counts as an error only with MissPathAsError.
    if ((Result == 0 || Result == 2) && Options.MissPath && !PathCaseMatches(Path)) {
        info = {"正常（要確認）", 23, 3, Options.MissPathAsError ? 1 : 0};
    }
    row->SetImageIndex(info.Image);
    sub->Add(info.Status);
    sub->Add(Attribute);
    sub->Add(IntToStr(Line));
    sub->Add(Path);
    sub->EndUpdate();
    (info.Counter == 0 ? Normals : info.Counter == 1 ? Errors : Others)++;
    SetRowMark(Line, info.Mark);
}

// Relative paths are returned unchanged. During a check each answer is kept; try_emplace reports
// fresh only for a first request.
AnsiString TLinkSensor::GetDiskCasePath(const AnsiString& Path)
{
    if (!StartsWith(Path, "/")) return Path;
    if (!FCache || !FCache->Checking) return DiskCasePath(Path);
    auto [known, fresh] = FCache->DiskCase.try_emplace(Path);
    if (fresh) known->second = DiskCasePath(Path);
    return known->second;
}

// Walks the path one component at a time from after the leading "/". Each component is tried as
// written, then by a case-insensitive match among the folder's listed names. Example:
// "/Site/IMG/a.GIF" on a disk holding "/site/img/a.gif" yields the latter.
AnsiString TLinkSensor::DiskCasePath(const AnsiString& Path)
{
    TDirEntry entry;
    if (Status(Path, entry)) return Path;
    if (!FCache) FCache = std::make_unique<TCheckCache>();
    AnsiString done;  // the resolved part, without a trailing "/"
    size_t from = 1;
    while (from <= Path.size()) {
        size_t slash = Path.find('/', from);
        if (slash == npos) slash = Path.size();
        const AnsiString part = Path.substr(from, slash - from);
        from = slash + 1;
        // Empty, "." and ".." components are copied as written, so "/a/" keeps its trailing slash.
        if (part.empty() || part == "." || part == "..") {
            done += "/" + part;
            continue;
        }
        const AnsiString exact = done + "/" + part;
        if (Status(exact, entry)) {
            done = exact;
            continue;
        }
        const AnsiString folder = done.empty() ? AnsiString("/") : done;
        auto listed = FCache->Folders.find(folder);
        // The listing is read once per folder and kept as long as the cache object lives.
        if (listed == FCache->Folders.end()) listed = FCache->Folders.emplace(folder, ListDirectory(folder)).first;
        const TDirEntry* match = nullptr;
        for (const TDirEntry& e : listed->second)
            if (e.ExactName && AnsiSameText(e.Name, part)) {
                match = &e;
                break;
            }
        // A name that is not on disk in any letter case, or only as a name without a code page
        // 932 form, ends the walk: the path is compared as written.
        if (!match) return Path;
        done += "/" + match->Name;
    }
    return done;
}

bool TLinkSensor::PathCaseMatches(const AnsiString& Path) { return GetDiskCasePath(Path) == Path; }

void TLinkSensor::ClearRowMarks()
{
    if (Editor) sensorrows::ClearRowMarks(Editor);
}

// UseLeftBar and VisibleType are passed through; whether a mark is drawn is decided there.
void TLinkSensor::SetRowMark(int Row, int Kind)
{
    sensorrows::SetRowMark(Editor, Options.UseLeftBar, Options.VisibleType, Row, Kind);
}

// The spots carry ListedValue so they match the row caption, which for a script link lacks
// "javascript:".
bool TLinkSensor::SelectItem()
{
    const auto spots = [this](int Row, std::vector<sensorrows::TSpot>& Spots) {
        std::vector<TItemInfo> items;
        Scan(Row, items);
        for (const TItemInfo& i : items) {
            sensorrows::TSpot spot{ListedValue(i.Value), i.Attribute, i.ValueAt, i.ValueLength};
            // A script link's row lists its call: the call is what is selected.
            const size_t cut = i.Value.size() - spot.Caption.size();
            // cut is 11 for a script link and 0 otherwise. The source bytes are checked to spell
            // the prefix, in any case, before the start is moved. Example: At 40 and Length 20
            // become At 51 and Length 9.
            if (cut != 0 && spot.Length >= static_cast<int>(cut) &&
                AnsiLowerCase(Editor->ListStore()->TextRange(spot.At, static_cast<int>(cut))) == "javascript:") {
                spot.At += static_cast<int>(cut);
                spot.Length -= static_cast<int>(cut);
            }
            Spots.push_back(std::move(spot));
        }
    };
    return sensorrows::SelectSpot(Editor, ListView, spots, [](const TListItem* Row) { return SubItem(Row, 1); }, kGone);
}

namespace {

// Opens a modal dialog placed under the caret of Anchor and returns whatever ResultText holds when
// it closes.
template <class TDialog>
AnsiString AskValue(TControl* Anchor, const AnsiString& Caption, const AnsiString& Init, const char* Explanation)
{
    TDialog dialog(Main);
    dialog.CaptionText = Caption;
    dialog.InitText = Init;
    if (Explanation) dialog.ExpText = Explanation;
    TMain::PlaceUnderCaret(&dialog, Anchor);
    dialog.ShowModal();
    return dialog.ResultText;
}

}  // namespace

// Chooses the dialog from the row's image, which AddResult set. The extension pattern decides
// between the picture dialog and the file dialog: "img/Logo.PNG" gives "*.png;", and a value
// without an extension gives "*;". The initial text is the source text that SelectItem selected.
bool TLinkSensor::Fix(AnsiString& Result)
{
    TListItem* item = ListView->Selected();
    if (!item) return false;
    const AnsiString v = item->Caption();
    const size_t dot = v.rfind('.');
    // A dot followed later by "/" or ":" belongs to a folder or scheme, not an extension.
    const bool hasExt = dot != npos && v.find_first_of("/:", dot) == npos;
    const AnsiString pattern = "*" + (hasExt ? AnsiLowerCase(v.substr(dot)) : AnsiString()) + ";";
    if (!SelectItem()) return false;
    const AnsiString init = Editor->SelText();
    const int image = item->ImageIndex();
    switch (image) {
    case 14:
    case 15:
        if (Contains(Main->PictureExtensions, pattern))
            Result = AskValue<TCommonPicPathDlgForm>(Editor, "ファイルパスの修正 - " + v, init, nullptr);
        else
            Result = AskValue<TCommonFilePathDlgForm>(Editor, "ファイルパスの修正 - " + v, init, nullptr);
        break;
    case 16:
        Result = AskValue<TCommonMailDlgForm>(Editor, "メールアドレスの修正 - " + v, init, "新しいメールアドレスを入力してください。");
        break;
    case 17:
        Result = AskValue<TCommonUrlDlgForm>(Editor, "サイトアドレスの修正 -" + v, init, "新しいサイトアドレスを入力してください。");
        break;
    case 18:
    case 40:
    case -1: Result = AskValue<TCommonFilePathDlgForm>(Editor, "ファイルパスの修正 - " + v, init, nullptr); break;
    case 21: Result = AskValue<TCommonJavaFuncDlgForm>(Editor, "関数の修正 -" + v, init, nullptr); break;
    case 37: Result = AskValue<TCommonStrDlgForm>(Editor, "属性値の修正 - " + v, init, "修正値を入力してください。"); break;
    case 23: {
        if (Application->MessageBox(
                v + "\r\n\r\n上記相対パスは誤記述の可能性があります。正しいファイルパスに置き換えてもよろしいですか？", kTitle,
                MB_ICONINFORMATION | MB_YESNO) != IDYES)
            return false;
        const size_t hash = v.rfind('#');
        const AnsiString anchor = hash == npos ? AnsiString() : v.substr(hash);
        // The disk spelling of the checked path is made relative to Folder, or to the active
        // file's folder when Folder is empty. The caption's anchor is then appended.
        Result = Main->HtmlMethod->MakeRelativePath(Folder.empty() ? htmltext::ExtractFileDir(Main->AppInfo->GetActivePath()) : Folder,
                                                    GetDiskCasePath(SubItem(item, 3)), false) +
                 anchor;
        // Drops the listings and anchor sets cached by the lookup above.
        FCache.reset();
        break;
    }
    // Any other image, such as the one for an uncheckable path, offers no fix.
    default: return false;
    }
    // An empty result counts as no change.
    return !Result.empty();
}

// Fix's SelectItem leaves the value selected, so SetSelText replaces exactly it.
bool TLinkSensor::ModifyItem()
{
    AnsiString value;
    if (!Fix(value)) return false;
    Editor->SetSelText(value);
    return true;
}

// Uses the same dialogs as ModifyItem but leaves the document as it is. Text is untouched on
// failure.
bool TLinkSensor::GetReplacement(AnsiString& Text)
{
    AnsiString value;
    if (!Fix(value)) return false;
    Text = value;
    return true;
}
