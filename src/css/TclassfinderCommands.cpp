// The class finder's commands on the selected node (jump, open, edit, rename, copy), its mouse handling and its preview.
#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "css/Uselectoreditor.h"
#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonstrdlg.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kCopyFailed = "コピーに失敗しました。クラスファインダを最新の情報に更新してください。";
const char* const kReadFailed = "取得に失敗しました。\r\nクラスファインダを最新の情報に更新してください。";
const char* const kNoSelection = "項目を選択してください。";
const char* const kStale =
    "セレクタの位置が前回の更新から変わっているため、変更しませんでした。\r\n"
    "クラスファインダを最新の情報に更新しましたので、もう一度実行してください。";
const char* const kRenameExplanation = "新しいセレクタ名称を入力してください。";
const char* const kRenameCaption = "セレクタ名称の変更 - クラスファインダ";

// Draws Text into Rect as an edit control shows it: tabs to every eighth column, lines broken at
// their line breaks and, with Wrap, before the right edge (after the last blank that fits, else
// between characters). Rows below the rectangle are not laid out.
void DrawEditText(TCanvas* Canvas, const AnsiString& Text, const TRect& Rect, bool Wrap)
{
    const int rowHeight = std::max(1, Canvas->TextHeight("Ag"));
    const int width = std::max(1, Rect.Width());
    int y = Rect.Top;
    auto row = [&](const AnsiString& S) {
        Canvas->TextOut(Rect.Left, y, S);
        y += rowHeight;
    };
    size_t p = 0;
    while (p <= Text.size() && y < Rect.Bottom) {
        size_t end = Text.find_first_of("\r\n", p);
        if (end == AnsiString::npos) end = Text.size();
        // Tabs expanded; a row never needs more bytes than a screen is wide.
        AnsiString line;
        int column = 0;
        for (size_t i = p; i < end && line.size() < 4096; i += CharLen(Text, i)) {
            if (Text[i] == '\t') {
                do line += ' ';
                while (++column % 8 != 0);
                continue;
            }
            const size_t n = CharLen(Text, i);
            line.append(Text, i, n);
            column += static_cast<int>(n);
        }
        if (!Wrap) {
            row(line);
        } else {
            size_t start = 0;
            do {
                size_t cut = start, blank = AnsiString::npos;
                int w = 0;
                while (cut < line.size()) {
                    const size_t n = CharLen(line, cut);
                    const int cw = Canvas->TextWidth(line.substr(cut, n));
                    if (cut > start && w + cw > width) break;
                    if (line[cut] == ' ') blank = cut;
                    w += cw;
                    cut += n;
                }
                if (cut < line.size() && blank != AnsiString::npos && blank > start) cut = blank + 1;
                row(line.substr(start, cut - start));
                start = cut;
            } while (start < line.size() && y < Rect.Bottom);
        }
        if (end >= Text.size()) break;
        p = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
    }
}

}  // namespace

// A rule's source read around positions: the main editor's text, read in pieces so that a large
// document is never copied whole for one rule, or a whole text. A style sheet is CSS throughout;
// in a page only the content of a style element is, and no rule reaches past it.
class TClassFinder::TRuleText {
public:
    TRuleText(TEditor* Editor, bool StyleSheet) : FEditor(Editor), FSheet(StyleSheet) {}
    TRuleText(AnsiString Text, bool StyleSheet) : FText(std::move(Text)), FSheet(StyleSheet) {}
    TEditor* Editor() const { return FEditor; }
    const AnsiString& Whole() const { return FText; }

    // Whether the 0-based offset At lies in the text's CSS, as ClassFinder's scan finds it: End
    // is the "<" of the tag that ends the style element's content, npos when the CSS runs to the
    // end of the text (a style sheet, a style left open).
    bool CssAt(size_t At, size_t& End) const
    {
        End = npos;
        if (FSheet) return true;
        const htmltext::TTextRange range = FEditor ? editsel::RangeOf(FEditor) : StringRange(FText);
        const htmltext::TTextKey key = FEditor ? editsel::KeyOf(FEditor) : htmltext::TTextKey();
        const size_t length = FEditor ? static_cast<size_t>(FEditor->ListStore()->TextLength()) : FText.size();
        if (At >= length) return false;
        // The content's end is looked for in a reach that grows until it holds it or the text's end.
        for (size_t reach = 65536;; reach *= 4) {
            const int r = static_cast<int>(std::min(reach, length - At + 1));
            int from = 0, to = -1;
            if (!StyleContentAt(range, static_cast<int>(At), r, from, to, key)) return false;
            if (to >= 0) {
                End = static_cast<size_t>(to);
                return true;
            }
            if (At + reach > length) return true;
        }
    }

    AnsiString Slice(size_t Offset, size_t Count) const
    {
        if (FEditor) return editsel::TextAt(FEditor, static_cast<int>(Offset), static_cast<int>(Count));
        return Offset < FText.size() ? FText.substr(Offset, Count) : AnsiString();
    }
    // The first C (a byte below 0x80) at or after From, a character start outside quoted strings
    // and comments, that stands outside them (csstext::TWalker), or the "<" of a style end tag
    // met before it: the page's sheet, and any rule left open in it, ends there. npos without
    // either.
    size_t FindCode(char C, size_t From) const
    {
        auto stops = [C](const csstext::TWalker& W) {
            return W.Tag() == csstext::EndTag || (W.Tag() == csstext::NoTag && W.Char() == C);
        };
        if (!FEditor) {
            for (csstext::TWalker w(FText, From); w.Next();)
                if (stops(w)) return w.At();
            return npos;
        }
        // Whole lines at a time, so that a quote's partner on its line is always seen; only
        // whether a comment is open goes on from one piece to the next.
        constexpr size_t kLongest = size_t(1) << 30;
        bool comment = false;
        for (size_t at = From, piece = 65536;;) {
            AnsiString text = Slice(at, piece);
            const bool last = text.size() < piece;
            if (!last) {
                const size_t lineEnd = text.find_last_of("\r\n");
                if (lineEnd == AnsiString::npos && piece < kLongest) {
                    piece = std::min(piece * 4, kLongest);  // a line longer than the piece
                    continue;
                }
                if (lineEnd != AnsiString::npos) text.resize(lineEnd + 1);
            }
            csstext::TWalker w(text, 0, comment);
            while (w.Next())
                if (stops(w)) return at + w.At();
            if (last) return npos;
            comment = w.InComment();
            at += text.size();
        }
    }
    // Bytes of the character at Offset; 0 at the end of the text.
    size_t CharAt(size_t Offset) const
    {
        const AnsiString s = Slice(Offset, 2);
        return s.empty() ? 0 : CharLen(s, 0);
    }

private:
    TEditor* FEditor = nullptr;
    AnsiString FText;
    bool FSheet;
};

namespace {

// The first code C at or after From within the CSS that ends at End (npos: the text's end), or End
// itself when the CSS ends before one: what is past it is no part of any rule.
size_t FindInCss(const auto& Source, char C, size_t From, size_t End)
{
    const size_t at = Source.FindCode(C, From);
    return End != npos && (at == npos || at > End) ? End : at;
}

// The rule text of a rule at Position: from there up to and including the first "}" outside
// quoted strings and comments, and the CR or LF of the line break right after it; what else
// follows on the line (a style end tag, a "-->") is no part of it, and the end of a page's style
// element ends a rule left open before it. False when Position lies in no CSS.
bool RuleSpan(const auto& Source, int Position, size_t& Start, size_t& Length)
{
    if (Position < 1) return false;
    Start = static_cast<size_t>(Position) - 1;
    size_t end = npos;
    if (!Source.CssAt(Start, end)) return false;
    const size_t close = FindInCss(Source, '}', Start, end);
    if (close == npos) return false;
    if (close == end || Source.Slice(close, 1) != "}") {
        Length = close - Start;
        return Length > 0;
    }
    Length = close + 1 - Start;
    const AnsiString next = Source.Slice(close + 1, 1);
    if (next == "\r" || next == "\n") ++Length;
    return true;
}

// What lies strictly between the first "{" and the first "}" from Position on, both outside
// quoted strings and comments; the end of a page's style element before the "}" ends it there.
bool DeclarationSpan(const auto& Source, int Position, size_t& Start, size_t& Length)
{
    if (Position < 1) return false;
    const size_t from = static_cast<size_t>(Position) - 1;
    size_t end = npos;
    if (!Source.CssAt(from, end)) return false;
    const size_t open = FindInCss(Source, '{', from, end), close = FindInCss(Source, '}', from, end);
    if (open == npos || close == npos || close <= open) return false;
    Start = open + 1;
    Length = close - Start;
    return true;
}

}  // namespace

std::unique_ptr<TClassFinder::TRuleText> TClassFinder::SourceText(const AnsiString& Path) const
{
    if (!FileExists(Path)) return nullptr;
    const bool sheet = THtmlMethod::IsStyleSheetPath(Path);
    if (Path == FOwner->AppInfo->GetActivePath()) return std::make_unique<TRuleText>(FOwner->Memo, sheet);
    AnsiString text;
    if (!ReadSource(Path, text)) return nullptr;
    return std::make_unique<TRuleText>(std::move(text), sheet);
}

bool TClassFinder::GetRuleText(const TTreeNode* Node, TStringList* List, bool Whole)
{
    const TNodeInfo* info = Info(Node);
    if (!info || info->Kind != nkRule) return false;
    const std::unique_ptr<TRuleText> source = SourceText(info->Path);
    if (!source) return false;
    size_t start = 0, length = 0;
    if (!(Whole ? RuleSpan(*source, info->Position, start, length)
                : DeclarationSpan(*source, info->Position, start, length)))
        return false;
    List->SetText(source->Slice(start, length));
    return true;
}

bool TClassFinder::SelectedRule(TNodeInfo& Result) const
{
    const TNodeInfo* info = Info(Tree->Selected());
    if (!info || info->Kind != nkRule) return false;
    Result = *info;
    return true;
}

void TClassFinder::FocusEditor()
{
    TEditor* memo = FOwner->Memo;
    if (memo->CanFocus()) memo->SetFocus();
    memo->Perform(EM_SCROLLCARET, 0, 0);
}

// Jumping and opening -------------------------------------------------------------------------------

void TClassFinder::Jump(const TNodeInfo& Info)
{
    TAppInfo* app = FOwner->AppInfo;
    if (Info.Path != app->GetActivePath()) {
        app->Activate(Info.Path);
        // A file that could not be opened leaves another document shown: nothing is selected there.
        if (app->GetActivePath() != Info.Path) return;
    }
    FOwner->Memo->SetSelection(Info.Position - 1, static_cast<int>(Info.Selector.size()));
    FocusEditor();
}

void TClassFinder::JumpToRule()
{
    // The command jumps whatever the mouse setting; WClickJump only chooses the mouse's press.
    TNodeInfo info;
    if (SelectedRule(info)) Jump(info);
}

void TClassFinder::OpenSelectionFile()
{
    const TNodeInfo* info = Info(Tree->Selected());
    if (!info || info->Path == FOwner->AppInfo->GetActivePath()) return;
    const AnsiString path = info->Path;
    FOwner->AppInfo->Activate(path);
}

void TClassFinder::TreeMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TTreeNode* at = Tree->GetNodeAt(X, Y);
    // The press selects its node before anything acts on the selection (the pop-up menu, or
    // the jump below).
    if (at) Tree->SetSelected(at);
    if (Button != mbLeft) return;
    TNodeInfo info;
    if (!SelectedRule(info)) return;
    const bool onDouble = TMain::ReadIniInteger(kIni, "CLASSFINDER", "WClickJump", 1) != 0;
    if (((Shift & ssDouble) != 0) == onDouble) Jump(info);
}

// Editing -----------------------------------------------------------------------------------------

std::unique_ptr<TClassFinder::TRuleText> TClassFinder::OpenRuleSource(const TNodeInfo& Info)
{
    TAppInfo* app = FOwner->AppInfo;
    if (!FileExists(Info.Path)) return nullptr;
    // A sheet open in another tab is changed where the user sees it: in that tab, made active.
    if (Info.Path != app->GetActivePath() && app->IsOpen(Info.Path)) {
        app->Activate(Info.Path);
        if (app->GetActivePath() != Info.Path) return nullptr;
    }
    std::unique_ptr<TRuleText> source = SourceText(Info.Path);
    if (!source) return nullptr;
    const size_t at = static_cast<size_t>(std::max(Info.Position, 1)) - 1;
    size_t end = npos;
    if (Info.Position < 1 || source->Slice(at, Info.Selector.size()) != Info.Selector || !source->CssAt(at, end) ||
        (end != npos && at + Info.Selector.size() > end)) {
        // The text changed since the tree was built: nothing is written at a stale position, nor
        // outside the CSS where the scan found the rule.
        Refresh();
        Application->MessageBox(kStale, kTitle, MB_ICONWARNING | MB_OK);
        return nullptr;
    }
    return source;
}

bool TClassFinder::WriteSource(const TNodeInfo& Info, const TRuleText& Source, size_t Start, size_t Length,
                               const AnsiString& Replacement)
{
    if (TEditor* memo = Source.Editor()) {
        memo->SetSelection(static_cast<int>(Start), static_cast<int>(Length));
        memo->SetSelText(Replacement);
        return true;
    }
    AnsiString text = Source.Whole();
    text.replace(Start, Length, Replacement);
    return FOwner->AppInfo->SaveFileText(Info.Path, text);
}

void TClassFinder::EditRule()
{
    TNodeInfo info;
    if (!SelectedRule(info)) return;
    TScopeExit focus([this] { FocusEditor(); });
    const std::unique_ptr<TRuleText> source = OpenRuleSource(info);
    size_t start = 0, length = 0;
    if (!source || !RuleSpan(*source, info.Position, start, length)) return;
    const AnsiString rule = source->Slice(start, length);
    std::unique_ptr<TSelectorEditorForm> form(new TSelectorEditorForm(FOwner));
    form->RuleLines->SetText(rule);
    form->ShowModal();
    if (!form->Applied) return;
    // The applied lines all end with CR LF. A rule text that ends with its line's CR takes the
    // LF with it, so that the applied text stands in the line break's place; one that ends
    // within a line gives up the applied text's last line break.
    AnsiString replacement = form->RuleLines->Text();
    const char last = rule.empty() ? 0 : rule.back();
    if (last == '\r' && source->Slice(start + length, 1) == "\n") ++length;
    if (last != '\r' && last != '\n' && EndsWith(replacement, "\r\n")) replacement.resize(replacement.size() - 2);
    form.reset();
    if (WriteSource(info, *source, start, length, replacement)) Refresh();
}

void TClassFinder::RenameSelector()
{
    TNodeInfo info;
    if (!SelectedRule(info)) return;
    TScopeExit focus([this] { FocusEditor(); });
    const std::unique_ptr<TRuleText> source = OpenRuleSource(info);
    if (!source) return;
    bool cancelled = true;
    const AnsiString name = AskText(FOwner, FOwner, kRenameExplanation, kRenameCaption, info.Selector, &cancelled);
    if (!cancelled) WriteSource(info, *source, static_cast<size_t>(info.Position) - 1, info.Selector.size(), name);
    Refresh();
}

// Copying -----------------------------------------------------------------------------------------

void TClassFinder::CopySelectorName()
{
    if (IsRuleSelected()) Clipboard()->SetAsText(Tree->Selected()->Text());
}

void TClassFinder::CopyDeclarations()
{
    if (!IsRuleSelected()) return;
    TStringList lines;
    if (GetRuleText(Tree->Selected(), &lines, false)) Clipboard()->SetAsText(lines.Text());
    else Application->MessageBox(kCopyFailed, kTitle, MB_ICONWARNING | MB_OK);
}

void TClassFinder::CopyRule()
{
    if (!IsRuleSelected()) return;
    TStringList lines;
    if (GetRuleText(Tree->Selected(), &lines, true)) Clipboard()->SetAsText(lines.Text());
    else Application->MessageBox(kCopyFailed, kTitle, MB_ICONWARNING | MB_OK);
}

// Preview -------------------------------------------------------------------------------------------

void TClassFinder::ShowPreview(bool Show)
{
    FOwner->PreviewPanel->SetVisible(Show);
    FOwner->ClassFinderSplitter->SetVisible(Show);
    if (FOwner->ShowClassPreview) FOwner->ShowClassPreview->SetDown(Show);
    DrawPreview(true);
}

void TClassFinder::CatchUpPreview()
{
    if (FPreviewStale) DrawPreview(false);
}

void TClassFinder::DrawPreview(bool NewText)
{
    if (NewText) {
        TTreeNode* node = Tree->Selected();
        if (!IsRuleSelected()) {
            FOwner->PreviewTitlePanel->SetCaption(" nonselection");
            PreviewText->SetText(kNoSelection);
        } else {
            FOwner->PreviewTitlePanel->SetCaption(" " + node->Text());
            if (!GetRuleText(node, PreviewText.get(), true)) PreviewText->SetText(kReadFailed);
        }
    }
    // A hidden preview is drawn when it comes into view: at start the finder is made behind the
    // style inspector's page, and its picture (a face and the message's glyphs) waited for nobody.
    if (FOwner->ExpansionPage() != 1 || !FOwner->PreviewPanel->Visible()) {
        FPreviewStale = true;
        return;
    }
    FPreviewStale = false;
    const int width = std::max(0, Preview->Width()), height = std::max(0, Preview->Height());
    TBitmap* picture = Preview->Picture();
    picture->SetSize(width, height);
    TCanvas* canvas = picture->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(TRect{0, 0, width, height});
    canvas->Font()->SetName("ＭＳ ゴシック");
    canvas->Font()->SetSize(10);
    canvas->Font()->SetColor(clWindowText);
    AnsiString text = PreviewText->Text();
    if (EndsWith(text, "\r\n")) text.resize(text.size() - 2);
    const bool wrap = TMain::ReadIniInteger(kIni, "CLASSFINDER", "PreviewWrap", 0) != 0;
    DrawEditText(canvas, text, TRect{3, 5, width, height}, wrap);
    Preview->Invalidate();
}
