// The class finder's tree: its construction, where sources are read, how selectors are found in them and how the tree is built and drawn.
#include "css/Tclassfinder.h"

#include <algorithm>

#include "app/DocumentFile.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kFatal =
    "致命的なエラー：\r\nクラスファインダの構築中に致命的なエラーを検出したため、処理を中止しました。\r\n"
    "対象となるファイルを添付し、作者までメールでご連絡ください。";
const char* const kCategories[] = {"疑似クラス", "クラス", "ID", "要素"};

// Text with every line break made CR LF, and one after the last line when it had a line end.
void NormalizeBreaks(AnsiString& Text)
{
    bool mixed = false;
    for (size_t i = 0; i < Text.size() && !mixed; ++i) {
        if (Text[i] == '\r') {
            if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
            else mixed = true;
        } else if (Text[i] == '\n') {
            mixed = true;
        }
    }
    if (mixed) Text = docfile::DocumentBytes(Text, false);
}

// The position of the piece after its last combinator: the smallest of the positions of the
// last blank, ">" and "+" that exist, as the piece is cut at it.
AnsiString CutCombinators(const AnsiString& Piece)
{
    auto last = [&](char C) {
        const size_t p = Piece.rfind(C);  // none of the three is ever a trail byte
        return p == AnsiString::npos ? 0 : static_cast<int>(p) + 1;
    };
    const int cut = THtmlMethod::FirstPosition(last(' '), last('>'), last('+'));
    if (cut == 0) return Piece;
    return Trim(std::string_view(Piece).substr(static_cast<size_t>(cut)));
}

// The CSS of a text as byte ranges, each from its first byte to the byte after its last, in order:
// all of a style sheet; in a page, the content of each style element as the markup reader reads
// the text (from just after a style start tag's ">" to the "<" of the tag that ends it).
void CssRanges(std::string_view Text, bool StyleSheet, std::vector<std::pair<size_t, size_t>>& Ranges)
{
    if (StyleSheet) {
        Ranges.emplace_back(0, Text.size());
        return;
    }
    // The reader reports no piece inside a style element's content: its start tag is followed at
    // once by the tag that ends the content. Text or a comment right after the start tag tells
    // that the reader opened no content there.
    const TTextRange range = TTextRange::Of(Text);
    // The walk ends past the last "<" that may begin a style start tag: no content begins later.
    size_t last = npos;
    for (size_t lt = Text.find('<'); lt != npos; lt = Text.find('<', lt + 1))  // bytes: "<" is below 0x40
        if (ElementNameAt(Text, lt + 1, "style")) last = lt;
    if (last == npos) return;
    size_t content = npos;
    ForEachMarkup(range, 0, static_cast<int>(Text.size()), [&](TMarkup Kind, int Open, int Close) {
        if (content != npos && Kind == TMarkup::Tag) Ranges.emplace_back(content, static_cast<size_t>(Open));
        content = npos;
        if (Kind == TMarkup::Tag && ElementNameAt(Text, static_cast<size_t>(Open) + 1, "style"))
            content = static_cast<size_t>(Close) + 1;
        return content != npos || static_cast<size_t>(Open) < last;
    });
    // A style left open runs to the end of the text.
    if (content != npos) Ranges.emplace_back(content, Text.size());
}

}  // namespace

TClassFinder::TClassFinder(TMain* Owner, TPanel* Parent) : PreviewText(std::make_unique<TStringList>()), FOwner(Owner)
{
    Tree = new TTreeView(Owner);
    Tree->SetName("ClassFinder");
    Tree->SetParent(Parent);
    Tree->SetImages(Owner->SmallIconList);
    Tree->SetReadOnly(true);
    Tree->SetShowRoot(true);
    Tree->SetShowHint(true);
    Tree->SetAlign(alClient);
    Tree->SetPopupMenu(Owner->ClassFinderMenu);
    Tree->SetShowButtons(false);
    Tree->OnCustomDrawItem = [this](TTreeView*, TTreeNode* n, TTreeCellStyle& st) { TreeCustomDrawItem(n, st); };
    Tree->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { TreeMouseDown(s, b, sh, x, y); };
    Tree->OnDeletion = [](TObject*, TTreeNode* Node) {
        delete Info(Node);
        Node->Data = nullptr;
    };
    Tree->OnChange = [this](TObject*, TTreeNode*) {
        if (!FClearing) DrawPreview(true);
    };

    Preview = new TImage(Owner);
    Preview->SetParent(Owner->PreviewPanel);
    Preview->SetAlign(alClient);
    // A height from the settings file is held to what a screen can show.
    const int height = std::clamp(TMain::ReadIniInteger(kIni, "CLASSFINDER", "PreviewHeight", 150), 0,
                                  std::max(Screen->Height(), 1));
    Owner->PreviewPanel->SetHeight(height + Owner->PreviewTitlePanel->Height());
    // Showing or hiding the preview draws it.
    ShowPreview(TMain::ReadIniInteger(kIni, "CLASSFINDER", "PreviewPanel", 1) != 0);
}

TClassFinder::~TClassFinder()
{
    Clear();
    delete Tree;
    delete Preview;
}

void TClassFinder::SaveSettings()
{
    TMain::WriteIniInteger(kIni, "CLASSFINDER", "PreviewHeight",
                           FOwner->PreviewPanel->Height() - FOwner->PreviewTitlePanel->Height());
    TMain::WriteIniInteger(kIni, "CLASSFINDER", "PreviewPanel", FOwner->PreviewPanel->Visible() ? 1 : 0);
}

TClassFinder::TNodeInfo* TClassFinder::Info(const TTreeNode* Node)
{
    return Node ? static_cast<TNodeInfo*>(Node->Data) : nullptr;
}

void TClassFinder::Clear()
{
    FClearing = true;
    TScopeExit done([this] { FClearing = false; });
    Tree->ClearNodes();
}

void TClassFinder::RepaintTree() { Tree->Invalidate(); }

bool TClassFinder::IsRuleSelected() const
{
    const TNodeInfo* info = Info(Tree->Selected());
    return info && info->Kind == nkRule;
}

// Sources -----------------------------------------------------------------------------------------

bool TClassFinder::ReadSource(const AnsiString& Path, AnsiString& Text) const
{
    TAppInfo* app = FOwner->AppInfo;
    if (!Path.empty() && Path == app->GetActivePath()) {
        Text = FOwner->Memo->Lines()->GetTextStr();
        return true;
    }
    // A document open in another tab with unsaved changes lives in its temporary copy.
    if (const TAppInfo::TTabItem* tab = app->FindByPath(Path); tab && tab->Modified && !app->InEditor(tab)) {
        if (THtmlMethod::ReadScanFile(app->TempPath(tab), Text)) {
            NormalizeBreaks(Text);
            return true;
        }
    }
    if (!THtmlMethod::ReadScanFile(Path, Text)) return false;
    NormalizeBreaks(Text);
    return true;
}

void TClassFinder::ScanText(std::string_view Text, std::vector<TNameItem>& Items, bool StyleSheet)
{
    std::vector<std::pair<size_t, size_t>> css;
    CssRanges(Text, StyleSheet, css);
    auto range = css.begin();
    int lineStart = 1;
    bool comment = false;
    ForEachLine(Text, [&](std::string_view Line) {
        const int start = lineStart;
        lineStart += static_cast<int>(Line.size()) + 2;
        const size_t from = static_cast<size_t>(Line.data() - Text.data()), to = from + Line.size();
        // The pieces of the line that are CSS, each read as a line of its own; a comment open at
        // the end of one piece goes on into the next line of the same sheet only.
        for (; range != css.end() && range->first <= to; ++range) {
            const size_t a = std::max(range->first, from), b = std::min(range->second, to);
            if (range->first >= from) comment = false;
            if (a < b || range->second > to) {
                const std::string_view piece = Text.substr(a, b > a ? b - a : 0);
                const THtmlMethod::TSelectorLine s = THtmlMethod::SelectorBrace(piece, comment);
                if (s.Brace != npos && s.Close >= s.Brace) {
                    AnsiString selector = Trim(piece.substr(s.Begin, s.Brace - s.Begin));
                    if (!selector.empty())
                        Items.push_back({std::move(selector), start + static_cast<int>(a - from + s.Begin)});
                }
            }
            if (range->second > to) break;  // the sheet goes on past the line
        }
    });
}

bool TClassFinder::ScanSelectors(std::vector<TNameItem>& Items, const AnsiString& Path)
{
    if (!FileExists(Path) && (Path.empty() || Path != FOwner->AppInfo->GetActivePath())) return false;
    AnsiString text;
    if (!ReadSource(Path, text)) return false;
    ScanText(text, Items, THtmlMethod::IsStyleSheetPath(Path));
    return true;
}

// Building ----------------------------------------------------------------------------------------

void TClassFinder::Refresh()
{
    const AnsiString active = FOwner->AppInfo->GetActivePath();
    Tree->BeginUpdate();
    TScopeExit endUpdate([this] { Tree->EndUpdate(); });
    // Emptied first: positions of an earlier refresh must not outlive it.
    Clear();
    TStringList entries;
    if (!active.empty()) FOwner->HtmlMethod->CollectTagAttributeValues(active, "LINK", "HREF=", &entries);
    const AnsiString activeName = ExtractFileName(active);
    entries.Insert(0, activeName);
    const AnsiString filter = FOwner->HtmlExtensions + "*.css;";
    const AnsiString folder = TAppInfo::FolderOf(active);
    std::vector<TNameItem> items;
    for (int i = 0; i < entries.Count(); ++i) {
        const AnsiString entry = entries[i];
        const size_t dot = entry.rfind('.');
        const AnsiString ext = dot == AnsiString::npos ? AnsiString() : entry.substr(dot);
        if (filter.find("*" + ext) == AnsiString::npos && !TAppInfo::IsNewFileName(entry)) continue;
        const AnsiString path = entry == activeName ? active : THtmlMethod::MakeAbsolutePath(entry, folder);
        items.clear();
        if (ScanSelectors(items, path)) BuildTree(items, path);
    }
    DrawPreview(true);
}

TTreeNode* TClassFinder::AddNode(TTreeNode* Parent, const AnsiString& Text, std::unique_ptr<TNodeInfo> Data)
{
    TTreeNode* node = Tree->AddChild(Parent, Text);
    node->SetImageIndex(Data->ImageIndex);
    node->SetSelectedIndex(Data->ImageIndex);
    node->Data = Data.release();
    return node;
}

void TClassFinder::BuildTree(const std::vector<TNameItem>& Items, const AnsiString& Path)
{
    // The nodes are planned first and then added in their final order, each at the end of its
    // parent: a group goes first in its category (so groups list newest first, above the rules
    // without a group), every rule last in its group or category.
    struct TRule {
        AnsiString Text;
        size_t Item;
    };
    struct TGroup {
        AnsiString Element;
        std::vector<TRule> Rules;
    };
    struct TCategory {
        std::vector<TGroup> Groups;
        std::vector<TRule> Rules;
    };
    TCategory categories[4];
    std::vector<TRule> starred;
    const bool detail = TMain::ReadIniString(kIni, "CLASSFINDER", "ViewMode", "0") == "0";
    int lastCategory = -1;
    TStringList pieces;
    for (size_t i = 0; i < Items.size(); ++i) {
        THtmlMethod::SplitText(Items[i].Selector, ",", &pieces, true);
        for (int k = 0; k < pieces.Count(); ++k) {
            AnsiString piece = CutCombinators(pieces[k]);
            // Pseudo-class, class and ID by the first of their marks the piece holds.
            static const char kMarks[] = {':', '.', '#'};
            int category = 0;
            while (category < 3 && piece.find(kMarks[category]) == AnsiString::npos) ++category;
            if (category == 3) {
                if (piece.find('*') != AnsiString::npos) starred.push_back({piece, i});
                else categories[3].Rules.push_back({piece, i});
                continue;
            }
            const char mark = kMarks[category];
            if (!detail) {
                categories[category].Rules.push_back({piece, i});
                continue;
            }
            if (mark != ':') piece = piece.substr(0, piece.find(' '));
            const size_t at = piece.find(mark);  // bytes: ":", "." or "#", never a trail byte
            const AnsiString element = piece.substr(0, at), rest = piece.substr(at + 1);
            if (element.empty()) {
                categories[category].Rules.push_back({rest, i});
                continue;
            }
            if (lastCategory != category || categories[category].Groups.back().Element != element) {
                categories[category].Groups.push_back({element, {}});
                lastCategory = category;
            }
            categories[category].Groups.back().Rules.push_back({rest, i});
        }
    }

    auto record = [&](int Kind, int Image) {
        auto info = std::make_unique<TNodeInfo>();
        info->Path = Path;
        info->Kind = Kind;
        info->ImageIndex = Image;
        return info;
    };
    auto addRule = [&](TTreeNode* Parent, const TRule& Rule) {
        auto info = record(nkRule, kRuleImage);
        info->Selector = Items[Rule.Item].Selector;
        info->Position = Items[Rule.Item].Position;
        AddNode(Parent, Rule.Text, std::move(info));
    };
    try {
        const bool root = Path == FOwner->AppInfo->GetActivePath() || Tree->RootCount() == 0;
        TTreeNode* file = AddNode(root ? nullptr : Tree->Roots(0), ExtractFileName(Path), record(nkFile, kFileImage));
        for (int c = 0; c < 4; ++c) {
            TTreeNode* node = AddNode(file, kCategories[c], record(nkCategory, kCategoryImage));
            const TCategory& category = categories[c];
            for (auto g = category.Groups.rbegin(); g != category.Groups.rend(); ++g) {
                TTreeNode* group = AddNode(node, g->Element, record(nkGroup, kGroupImage));
                for (const TRule& r : g->Rules) addRule(group, r);
            }
            for (const TRule& r : category.Rules) addRule(node, r);
        }
        for (const TRule& r : starred) addRule(file, r);
        Tree->FullExpand();
        Tree->SetTopItem(file);
        Tree->SetSelected(file);
    } catch (...) {
        Application->MessageBox(kFatal, kTitle, MB_ICONWARNING | MB_OK);
    }
}

// Drawing -----------------------------------------------------------------------------------------

void TClassFinder::TreeCustomDrawItem(TTreeNode* Node, TTreeCellStyle& Style)
{
    const TNodeInfo* info = Info(Node);
    if (!info) return;
    const bool selected = (Style.State & cdsSelected) != 0;
    if (info->Kind == nkFile) {
        // A file heads its rows: a band across the whole row, a bar at the left that shows the
        // selection, the name where the picture would be. Measuring needs nothing of this.
        TCanvas* canvas = Style.Canvas;
        if (!canvas) return;
        const TRect& row = Style.RowRect;
        const TRect& text = Style.TextRect;
        Style.DefaultDraw = false;
        canvas->Brush()->SetColor(clWindow);
        canvas->FillRect(row);
        canvas->Pen()->SetColor(clBtnFace);
        canvas->MoveTo(row.Left, row.Top);
        canvas->LineTo(row.Right, row.Top);
        canvas->MoveTo(row.Left, row.Bottom - 1);
        canvas->LineTo(row.Right, row.Bottom - 1);
        canvas->Font()->SetColor(clWindowText);
        canvas->TextOut(text.Left - 22, row.Top + 2, Node->Text());
        canvas->Brush()->SetColor(selected ? clHighlight : clBtnFace);
        canvas->FillRect(TRect{row.Left, row.Top + 1, std::max(row.Left, text.Left - 25), row.Bottom - 1});
        return;
    }
    if (info->Kind == nkRule || info->Kind == nkGroup) {
        Style.FontName = "ＭＳ ゴシック";
        Style.TextColor = clWindowText;
    }
    if (selected) Style.TextColor = clHighlightText;
}
