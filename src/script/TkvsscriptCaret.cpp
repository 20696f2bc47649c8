// The caret context of an editor behind the $caret. variables: the tag or style rule around the caret and the token under the event point.
#include "script/Tkvsscript.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "script/KvsText.h"

using kvs::StartsWith;

namespace {

constexpr int BracketWindow = 600;
// Bytes fetched ahead of the window to find where a character begins.
constexpr int AnchorMargin = 64;

// The text from Start up to the first blank, or, without a blank, up to the first ">".
AnsiString NameFrom(const AnsiString& Tag, size_t Start)
{
    size_t end = Tag.find(' ');
    if (end == AnsiString::npos) end = Tag.find('>');
    if (end == AnsiString::npos || end <= Start) return AnsiString();
    return Tag.substr(Start, end - Start);
}

// The tag or the comment around Caret (a place in the text), read from a place outside any tag,
// comment or script so that a "<" or ">" inside a value, a comment or a script neither begins nor
// ends it; Out = (1-based start, length). Key tells the text apart, so that what the search
// learnt of it serves the next caret step.
template <class F>
htmltext::TMarkup MarkupAround(F&& Range, int Caret, int32_t Out[2], AnsiString& Text, const htmltext::TTextKey& Key = {})
{
    int open = 0, close = 0;
    const htmltext::TMarkup m = htmltext::MarkupAt(Range, Caret, BracketWindow, open, close, Key);
    if (m == htmltext::TMarkup::None) return m;
    Out[0] = open + 1;
    Out[1] = close - open + 1;
    Text = Range(open, close - open + 1);
    return m;
}

// The bracketed text around a caret, read from windows of the text (Range gives Count bytes
// from an offset) so that a long text is never copied. Brackets are single-byte characters:
// a "{" or "}" that is the second byte of a double-byte character is none. Bytes below 0x40
// are never such a second byte, so the window is walked from the byte after one of them, found
// in a margin fetched ahead of it.
template <class F>
bool FindBracketAround(F&& Range, int TextLength, int Caret, int32_t Out[2], AnsiString& Text, char Open, char Close)
{
    const int caret = std::clamp(Caret, 0, std::max(TextLength, 0));
    if (Open == '<' && Close == '>') return MarkupAround(Range, caret, Out, Text) == htmltext::TMarkup::Tag;
    const int from = std::max(0, caret - BracketWindow);
    const int margin = std::max(0, from - AnchorMargin);
    const AnsiString ext = Range(margin, caret - margin);
    const size_t skip = std::min(static_cast<size_t>(from - margin), ext.size());
    size_t i = 0;
    if (margin > 0) {
        while (i < skip && static_cast<unsigned char>(ext[i]) >= 0x40) ++i;
        i = i < skip ? i + 1 : 0;  // no anchor in the margin: walk from its start
    }
    size_t b = AnsiString::npos, c = AnsiString::npos;  // last opening and closing bracket
    while (i < ext.size()) {
        const size_t len = IsLeadByte(static_cast<unsigned char>(ext[i])) && i + 1 < ext.size() ? 2 : 1;
        if (i >= skip && len == 1) {
            if (ext[i] == Open) b = i;
            if (ext[i] == Close) c = i;
        }
        i += len;
    }
    // The caret must follow an opening bracket that is still open.
    if (b == AnsiString::npos || (c != AnsiString::npos && c >= b)) return false;
    const AnsiString after = Range(caret, BracketWindow);
    const size_t o = kvs::FindDbcs(after, std::string_view(&Open, 1)), d = kvs::FindDbcs(after, std::string_view(&Close, 1));
    if (d == std::string_view::npos || (o != std::string_view::npos && d >= o)) return false;
    const int start = margin + static_cast<int>(b);  // 0-based offset of the opening bracket
    Out[0] = start + 1;
    Out[1] = caret + static_cast<int>(d) + 1 - start;
    Text = ext.substr(b) + after.substr(0, d + 1);
    return true;
}

}  // namespace

bool TKvsScript::FindBracketRangeIn(const AnsiString& Whole, int Caret, int32_t Range[2], AnsiString& Text, char Open, char Close)
{
    auto range = [&](int Start, int Count) { return Whole.substr(static_cast<size_t>(Start), static_cast<size_t>(Count)); };
    return FindBracketAround(range, static_cast<int>(Whole.size()), Caret, Range, Text, Open, Close);
}

void TKvsScript::ReadCaretContext(TEditor* Editor, CaretInfo& Info)
{
    Info = CaretInfo();
    AnsiString t;
    TEditorScreenStrings* list = Editor->ListStore();
    auto range = [list](int Start, int Count) { return list->TextRange(Start, Count); };
    const int caret = std::clamp(Editor->SelStart(), 0, std::max(list->TextLength(), 0));
    // A comment holds no tag and is none, but the caret's place in one is told.
    const htmltext::TTextKey key{list, list->Generation()};
    if (const htmltext::TMarkup m = MarkupAround(range, caret, Info.TagRange, t, key); m != htmltext::TMarkup::None) {
        Info.InTag = m == htmltext::TMarkup::Tag;
        Info.TagBody = t;
        if (StartsWith(t, "</")) {
            Info.InCloseTag = true;
            Info.TagName = NameFrom(t, 2);
        } else if (StartsWith(t, "<!--") || t.find("-->") != AnsiString::npos) {
            Info.InComment = true;
            // The comment's own end, or the first ">" of a tag that holds a "-->".
            const size_t gt = m == htmltext::TMarkup::Comment ? t.size() - 1 : t.find('>');
            const long long len = gt == AnsiString::npos ? 0 : static_cast<long long>(gt + 1) - 8;
            if (len > 0 && t.size() > 4) Info.TagName = t.substr(4, static_cast<size_t>(len));
        } else {
            Info.TagName = NameFrom(t, 1);
        }
    }
    // An event without a point (-1, -1) has no token under it.
    if (Services.TokenAt && LastEvent.X >= 0 && LastEvent.Y >= 0) {
        AnsiString token;
        const int kind = Services.TokenAt(Editor, LastEvent.X, LastEvent.Y, token);
        if (kind == 22) {
            Info.OnMail = true;
            Info.UnderStr = token;
        } else if (kind == 21) {
            Info.OnUrl = true;
            Info.UnderStr = token;
        }
    }
    AnsiString css;
    if (FindBracketAround(range, list->TextLength(), caret, Info.CssRange, css, '{', '}')) {
        Info.InCss = true;
        Info.TagName.clear();
        Info.TagBody = css;
    }
    Info.Selected = Editor->SelLength() > 0;
}

void TKvsScript::RenewCaretInfo(TEditor* Editor)
{
    ReadCaretContext(Editor, Caret);
    const CaretInfo& c = Caret;
    auto flag = [](bool b) { return AnsiString(b ? "1" : "0"); };
    SetContextVariable("$caret.TagName", c.TagName);
    SetContextVariable("$caret.TagBody", c.TagBody);
    SetContextVariable("$caret.InTag", flag(c.InTag));
    SetContextVariable("$caret.InCss", flag(c.InCss));
    SetContextVariable("$caret.InComment", flag(c.InComment));
    SetContextVariable("$caret.InCloseTag", flag(c.InCloseTag));
    SetContextVariable("$caret.Selected", flag(c.Selected));
    SetContextVariable("$caret.TagRange.x1", IntToText(c.TagRange[0]));
    SetContextVariable("$caret.TagRange.x2", IntToText(c.TagRange[1]));
    SetContextVariable("$caret.CssRange.x1", IntToText(c.CssRange[0]));
    SetContextVariable("$caret.CssRange.x2", IntToText(c.CssRange[1]));
    SetContextVariable("$caret.OnMail", flag(c.OnMail));
    SetContextVariable("$caret.OnUrl", flag(c.OnUrl));
    SetContextVariable("$caret.UnderStr", c.UnderStr);
}
