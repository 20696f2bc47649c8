// The caret context of an editor behind the $caret. variables: the tag or style rule around the caret and the token under the event point.
#include "script/Tkvsscript.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "script/KvsText.h"

using kvs::StartsWith;

namespace {

constexpr int BracketWindow = 600;

// The text from Start up to the first blank, or, without a blank, up to the first ">".
AnsiString NameFrom(const AnsiString& Tag, size_t Start)
{
    size_t end = Tag.find(' ');
    if (end == AnsiString::npos) end = Tag.find('>');
    if (end == AnsiString::npos || end <= Start) return AnsiString();
    return Tag.substr(Start, end - Start);
}

}  // namespace

bool TKvsScript::FindBracketRangeIn(const AnsiString& Whole, int Caret, int32_t Range[2], AnsiString& Text, char Open, char Close)
{
    const size_t caret = static_cast<size_t>(std::clamp(Caret, 0, static_cast<int>(Whole.size())));
    const size_t from = caret > BracketWindow ? caret - BracketWindow : 0;
    const std::string_view before(Whole.data() + from, caret - from);
    const std::string_view after(Whole.data() + caret, std::min<size_t>(BracketWindow, Whole.size() - caret));
    const size_t b = before.rfind(Open), c = before.rfind(Close);
    if (b == std::string_view::npos || (c != std::string_view::npos && c >= b)) return false;
    const size_t o = after.find(Open), d = after.find(Close);
    if (d == std::string_view::npos || (o != std::string_view::npos && d >= o)) return false;
    const size_t start = from + b;  // 0-based offset of the opening character
    const size_t length = caret + d + 1 - start;
    Range[0] = static_cast<int32_t>(start + 1);
    Range[1] = static_cast<int32_t>(length);
    Text = Whole.substr(start, length);
    return true;
}

bool TKvsScript::FindBracketRange(TEditor* Editor, int32_t Range[2], AnsiString& Text, char Open, char Close)
{
    return FindBracketRangeIn(Editor->Lines()->GetTextStr(), Editor->SelStart(), Range, Text, Open, Close);
}

void TKvsScript::ReadCaretContext(TEditor* Editor, CaretInfo& Info)
{
    Info = CaretInfo();
    const AnsiString whole = Editor->Lines()->GetTextStr();
    const int caret = Editor->SelStart();
    AnsiString t;
    if (FindBracketRangeIn(whole, caret, Info.TagRange, t, '<', '>')) {
        Info.InTag = true;
        Info.TagBody = t;
        if (StartsWith(t, "</")) {
            Info.InCloseTag = true;
            Info.TagName = NameFrom(t, 2);
        } else if (StartsWith(t, "<!--") || t.find("-->") != AnsiString::npos) {
            Info.InComment = true;
            const size_t gt = t.find('>');
            const long long len = gt == AnsiString::npos ? 0 : static_cast<long long>(gt + 1) - 8;
            if (len > 0 && t.size() > 4) Info.TagName = t.substr(4, static_cast<size_t>(len));
        } else {
            Info.TagName = NameFrom(t, 1);
        }
    }
    if (Services.TokenAt) {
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
    if (FindBracketRangeIn(whole, caret, Info.CssRange, css, '{', '}')) {
        Info.InCss = true;
        Info.TagName.clear();
        Info.TagBody = css;
    }
    Info.Selected = !Editor->SelText().empty();
}

void TKvsScript::RenewCaretInfo(TEditor* Editor)
{
    ReadCaretContext(Editor, Caret);
    const CaretInfo& c = Caret;
    auto flag = [](bool b) { return AnsiString(b ? "1" : "0"); };
    SetVariable("$caret.TagName", c.TagName);
    SetVariable("$caret.TagBody", c.TagBody);
    SetVariable("$caret.InTag", flag(c.InTag));
    SetVariable("$caret.InCss", flag(c.InCss));
    SetVariable("$caret.InComment", flag(c.InComment));
    SetVariable("$caret.InCloseTag", flag(c.InCloseTag));
    SetVariable("$caret.Selected", flag(c.Selected));
    SetVariable("$caret.TagRange.x1", IntToText(c.TagRange[0]));
    SetVariable("$caret.TagRange.x2", IntToText(c.TagRange[1]));
    SetVariable("$caret.CssRange.x1", IntToText(c.CssRange[0]));
    SetVariable("$caret.CssRange.x2", IntToText(c.CssRange[1]));
    SetVariable("$caret.OnMail", flag(c.OnMail));
    SetVariable("$caret.OnUrl", flag(c.OnUrl));
    SetVariable("$caret.UnderStr", c.UnderStr);
}
