// The link sensor: options, the check over the editor's screen rows, the classification of each link, the result rows and marks, selection and the fixes.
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

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kUnchecked = "未検査";
const char* const kGone =
    "項目が見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
    "リンクセンサに現在の状態を反映するには最新の情報に更新してください。";
constexpr auto npos = AnsiString::npos;

bool StartsWith(const AnsiString& S, std::string_view Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }
bool Contains(const AnsiString& S, std::string_view Sub) { return AnsiFind(S, Sub) != npos; }

AnsiString TabsToBlanks(AnsiString S)
{
    for (char& c : S)
        if (c == '\t') c = ' ';
    return S;
}

struct TResultInfo {
    const char* Status;
    int Image, Mark, Counter;  // Counter: 0 Normals, 1 Errors, 2 Others
};

TResultInfo ResultInfo(int Result)
{
    switch (Result) {
    case 0: return {"正常", 14, 2, 0};
    case 1: return {"ファイルが存在しません", 15, 0, 1};
    case 2: return {"正常(Anchor)", 14, 2, 0};
    case 3:
    case 4: return {"アンカーが存在しません", 18, 1, 1};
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

TLinkSensor::~TLinkSensor() = default;

void TLinkSensor::SetupView()
{
    TUpdateLock<TListView> lock(ListView);
    sensorrows::SetupView(ListView, Main->LinkSensorMenu, {"検出値", "状況", "属性", "行", "処理値"}, "LINKSENSOR");
    ClearRowMarks();
}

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
    if (Options.AutoSwitch) {
        const bool show = Errors > 0;
        Main->SensorPanel->SetVisible(show);
        Main->BottomSplitter->SetVisible(show);
        Main->Item("ShowLinkSensor")->SetChecked(show);
    }
}

void TLinkSensor::MessageRow(const AnsiString& Text, const AnsiString& Attribute)
{
    sensorrows::ShowMessage(ListView, Text, {AnsiString(), Attribute, AnsiString("0"), AnsiString()});
}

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
    const std::pair<const bool*, const char*> attributes[] = {
        {&TagHref, "HREF="}, {&TagSrc, "SRC="}, {&TagBackGround, "BACKGROUND="}, {&TagDynsrc, "DYNSRC="}, {&TagAction, "ACTION="}};
    const std::pair<const bool*, const char*> properties[] = {
        {&CssBackGroundImage, "background-image"}, {&CssListStyleImage, "list-style-image"}, {&CssCursor, "cursor"},
        {&CssContent, "content"}, {&CssBehavior, "behavior"}, {&CssCueAfter, "cue-after"},
        {&CssCueBefore, "cue-before"}, {&CssPlayDuring, "play-during"}};
    std::vector<size_t> starts;
    for (int i = 0; i < Editor->GetListCount(); i += static_cast<int>(starts.size())) {
        // A wrapped line is scanned whole; each finding is listed on the row where its name begins.
        starts.clear();
        const AnsiString line = sensorrows::LineFromRow(Editor, i, &starts);
        const size_t first = items.size();
        for (const auto& [on, name] : attributes)
            if (*on) ScanTagAttribute(line, name, items, i + 1);
        for (const auto& [on, name] : properties)
            if (*on) ScanCssProperty(line, name, items, i + 1);
        if (starts.size() == 1) continue;
        for (size_t k = first; k < items.size(); ++k)
            items[k].Line = i + static_cast<int>(std::upper_bound(starts.begin(), starts.end(), items[k].At) - starts.begin());
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first), items.end(),
                         [](const TItemInfo& A, const TItemInfo& B) { return A.Line < B.Line; });
    }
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
        default: break;
        }
        if (listed) AddResult(result, item.Value, item.Path, item.Attribute, item.Line);
    }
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
    if (hash != npos) return THtmlMethod::MakeAbsolutePath(V.substr(0, hash + 1), Folder) + V.substr(hash + 1);
    return THtmlMethod::MakeAbsolutePath(V, Folder);
}

void TLinkSensor::ScanTagAttribute(const AnsiString& Row, const AnsiString& Attribute, std::vector<TItemInfo>& Items,
                                   int Line) const
{
    const AnsiString name = AnsiUpperCase(Attribute);
    std::vector<sensorrows::THit> hits;
    sensorrows::ScanAttribute(Row, name, hits);
    for (sensorrows::THit& hit : hits) {
        TItemInfo item;
        item.Value = sensorrows::HitValue(std::move(hit), Options.ClearEscape, Options.ClearSingleQuote);
        item.Path = LocalPath(item.Value);
        item.Attribute = name.substr(0, name.size() - 1);
        item.Line = Line;
        item.At = hit.At;
        Items.push_back(std::move(item));
    }
}

void TLinkSensor::ScanCssProperty(const AnsiString& Row, const AnsiString& Property, std::vector<TItemInfo>& Items,
                                  int Line) const
{
    std::vector<sensorrows::THit> hits;
    sensorrows::ScanProperty(Row, Property, " ;{", false, false, hits);
    for (const sensorrows::THit& hit : hits) {
        const AnsiString& value = hit.Value;
        if (Contains(value, "url(") && value.back() == ')' && value.size() >= 5) {
            TItemInfo item;
            item.Value = CleanValue(value.substr(4, value.size() - 5));
            item.Path = LocalPath(item.Value);
            item.Attribute = Property;
            item.Line = Line;
            item.At = hit.At;
            Items.push_back(std::move(item));
        }
    }
}

bool TLinkSensor::HasAnchor(const AnsiString& File, const AnsiString& Anchor)
{
    if (!FCache) FCache = std::make_unique<TCheckCache>();
    auto found = FCache->Anchors.find(File);
    if (found == FCache->Anchors.end()) {
        // The file is read only when it is a regular one of bounded size.
        TStringList names;
        if (Main && Main->HtmlMethod) Main->HtmlMethod->CollectAttributeValuesFromFile(File, "NAME=", &names);
        std::set<AnsiString> anchors;
        for (int i = 0; i < names.Count(); ++i) anchors.insert(AnsiUpperCase("#" + names.Get(i)));
        found = FCache->Anchors.emplace(File, std::move(anchors)).first;
    }
    return found->second.count(AnsiUpperCase(Anchor)) != 0;
}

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
    if (query != npos) Item.Path.erase(query);
    TDirEntry entry;
    // Looked up as the platform the pages are written for would: in any letter case.
    const auto exists = [&](const AnsiString& Path) { return Status(Path, entry) || Status(GetDiskCasePath(Path), entry); };
    if (exists(Item.Path)) return 0;
    const size_t lastHash = v.rfind('#');
    if (lastHash == 0) {
        if (v == "#") return 14;
        return HasAnchor(Main ? Main->AppInfo->GetActivePath() : AnsiString(), v) ? 2 : 3;
    }
    if (lastHash != npos) {
        const size_t hash = Item.Path.rfind('#');
        const AnsiString file = Item.Path.substr(0, hash);
        if (!exists(file) || entry.Directory) return 1;
        const AnsiString anchor = Item.Path.substr(hash);
        if (anchor == "#") return 14;
        return HasAnchor(GetDiskCasePath(file), anchor) ? 2 : 4;
    }
    return 1;
}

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

AnsiString TLinkSensor::GetDiskCasePath(const AnsiString& Path)
{
    if (!StartsWith(Path, "/")) return Path;
    if (!FCache || !FCache->Checking) return DiskCasePath(Path);
    auto [known, fresh] = FCache->DiskCase.try_emplace(Path);
    if (fresh) known->second = DiskCasePath(Path);
    return known->second;
}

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

void TLinkSensor::SetRowMark(int Row, int Kind)
{
    sensorrows::SetRowMark(Editor, Options.UseLeftBar, Options.VisibleType, Row, Kind);
}

bool TLinkSensor::SelectItem()
{
    TListItem* item = ListView->Selected();
    if (!item) return false;
    const AnsiString lineText = SubItem(item, 2);
    const int n = StrToIntDef(lineText, 0);
    const int row = n - 1;
    const bool rowOk = row >= 0 && row < Editor->GetListCount();
    const AnsiString l = rowOk ? sensorrows::LineFromRow(Editor, row) : AnsiString();
    const int start = rowOk ? static_cast<int>(Editor->Perform(EM_LINEINDEX, row, 0)) : 0;
    const AnsiString v = item->Caption();
    size_t at = npos;
    size_t length = 0;
    if (rowOk && item->ImageIndex() == -1) {
        const AnsiString attribute = SubItem(item, 1);
        // Attributes are listed in capitals, CSS properties as written.
        if (attribute != AnsiUpperCase(attribute)) {
            // An empty url(): the caret goes inside its parentheses.
            const size_t name = AnsiFind(l, attribute);
            const size_t url = name == npos ? npos : AnsiFind(l, "url(", name);
            if (url != npos) at = url + 4;
        } else {
            const AnsiString key = AnsiUpperCase(attribute) + "=";
            const size_t name = AnsiFind(AnsiUpperCase(TabsToBlanks(l)), key);
            if (name != npos) at = name + key.size();
        }
    } else if (rowOk && !v.empty()) {
        int k = 0;
        for (int i = 0; i < item->Index(); ++i) {
            const TListItem* above = ListView->Items(i);
            if (SubItem(above, 2) == lineText && above->Caption() == v) ++k;
        }
        at = AnsiFind(l, v);
        for (int i = 0; i < k && at != npos; ++i)
            at = at + v.size() + 1 <= l.size() ? AnsiFind(l, v, at + v.size() + 1) : npos;
        length = v.size();
    }
    if (at == npos) {
        Application->MessageBox(kGone, kTitle, MB_ICONINFORMATION | MB_OK);
        return false;
    }
    Editor->SetSelStart(start + static_cast<int>(at));
    Editor->SetSelLength(static_cast<int>(length));
    Editor->Perform(EM_SCROLLCARET, 0, 0);
    if (Editor->CanFocus()) Editor->SetFocus();
    return true;
}

namespace {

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

bool TLinkSensor::Fix(AnsiString& Result)
{
    TListItem* item = ListView->Selected();
    if (!item) return false;
    const AnsiString v = item->Caption();
    const size_t dot = v.rfind('.');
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
        Result = Main->HtmlMethod->MakeRelativePath(Folder.empty() ? htmltext::ExtractFileDir(Main->AppInfo->GetActivePath()) : Folder,
                                                    GetDiskCasePath(SubItem(item, 3)), false) +
                 anchor;
        FCache.reset();
        break;
    }
    default: return false;
    }
    return !Result.empty();
}

bool TLinkSensor::ModifyItem()
{
    AnsiString value;
    if (!Fix(value)) return false;
    Editor->SetSelText(value);
    return true;
}

bool TLinkSensor::GetReplacement(AnsiString& Text)
{
    AnsiString value;
    if (!Fix(value)) return false;
    Text = value;
    return true;
}
