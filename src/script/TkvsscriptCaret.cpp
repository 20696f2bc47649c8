// The caret context of an editor behind the $caret. variables: the tag or style rule around the caret and the token under the event point.
#include "script/Tkvsscript.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "script/KvsText.h"

using kvs::StartsWith;

namespace {

constexpr int BracketWindow = 600;

// The tag or the comment around Caret (a place in the text), read from a place outside any tag,
// comment or script so that a "<" or ">" inside a value, a comment or a script neither begins nor
// ends it; Out = (1-based start, length). Key tells the text apart, so that what the search
// learnt of it serves the next caret step.
template <class F>
htmltext::TMarkup MarkupAround(F&& Range, int Caret, int32_t Out[2], AnsiString& Text, const htmltext::TTextKey& Key = {})
{
    int open = 0, close = 0;
    // A tag being written is no tag at the caret: the commands leave it as it stands.
    const htmltext::TMarkup m = htmltext::CaretMarkupAt(Range, Caret, BracketWindow, open, close, Key);
    if (m == htmltext::TMarkup::None || m == htmltext::TMarkup::Written) return htmltext::TMarkup::None;
    Out[0] = open + 1;
    Out[1] = close - open + 1;
    Text = Range(open, close - open + 1);
    return m;
}

// The element name of a tag as the reader reads it, with the "!" of a declaration: it ends at
// any white space.
AnsiString ElementName(const AnsiString& Tag)
{
    const htmltext::TTagParts parts = htmltext::ReadTagParts(Tag);
    const size_t from = StartsWith(Tag, "</") ? 2 : 1;
    return parts.ElementEnd > from ? Tag.substr(from, parts.ElementEnd - from) : AnsiString();
}

}  // namespace

void TKvsScript::ReadCaretContext(TEditor* Editor, CaretInfo& Info)
{
    Info = CaretInfo();
    AnsiString t;
    TEditorScreenStrings* list = Editor->ListStore();
    const htmltext::TTextRange range = editsel::RangeOf(Editor);
    const int caret = std::clamp(Editor->SelStart(), 0, std::max(list->TextLength(), 0));
    // A comment holds no tag and is none, but the caret's place in one is told.
    const htmltext::TTextKey key = editsel::KeyOf(Editor);
    if (const htmltext::TMarkup m = MarkupAround(range, caret, Info.TagRange, t, key); m != htmltext::TMarkup::None) {
        Info.InTag = m == htmltext::TMarkup::Tag;
        Info.TagBody = t;
        if (m == htmltext::TMarkup::Comment) {
            Info.InComment = true;
            // The text after "<!--", less the character before "-->" (the blank of "<!-- text -->").
            const long long len = static_cast<long long>(t.size()) - 8;
            if (len > 0) Info.TagName = t.substr(4, static_cast<size_t>(len));
        } else {
            Info.InCloseTag = StartsWith(t, "</");
            Info.TagName = ElementName(t);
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
    // The style rule is the style inspector's: the whole text of a style sheet is CSS, a page's
    // rules lie in its style elements.
    const bool sheet = THtmlMethod::IsStyleSheetPath(Services.ActivePath ? Services.ActivePath() : AnsiString());
    if (int start = 0, length = 0; THtmlMethod::FindRuleAt(Editor, caret, start, length, sheet)) {
        Info.InCss = true;
        Info.CssRange[0] = start;
        Info.CssRange[1] = length;
        Info.TagName.clear();
        Info.TagBody = range(start - 1, length);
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
