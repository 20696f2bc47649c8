// Tag letter case and the tag searches around a position: tags before the caret, tags of a list's text, delimited pairs around the caret.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

constexpr size_t kAll = static_cast<size_t>(-1);

// Puts the first Upper characters of S from From to To in upper case and the rest in lower case
// (ASCII letters only, as the locale's conversion of code page 932 text does; double-byte
// characters stay as they are). From is a character start.
void CaseRange(std::string& S, size_t From, size_t To, size_t Upper)
{
    size_t chars = 0;
    for (size_t i = From; i < To; ++chars) {
        const size_t len = CharLen(S, i);
        if (len == 1) {
            char& c = S[i];
            if (chars < Upper) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
        i += len;
    }
}

AnsiString Range(TEditor* Editor, int Start, int Length) { return Editor->ListStore()->TextRange(Start, Length); }
using editsel::KeyOf;
using editsel::RangeOf;

// The bytes looked at each way of a place for the pair around it.
constexpr int kPairReach = 1000;

// The up to kPairReach bytes before C, read with a margin ahead of them. Bytes below 0x40 are
// never the second byte of a double-byte character, so the byte after one of them starts a
// character: the window is walked from such a byte in the margin (First), so that a trail byte is
// never taken for a delimiter. Text holds the margin and the window; the window begins at Skip.
struct TBefore {
    AnsiString Text;
    size_t Skip = 0, First = 0;
};

TBefore ReadBefore(TEditor* Editor, int C)
{
    TBefore b;
    const int from = std::max(0, C - kPairReach);
    // The margin grows until it holds such a byte (or reaches the top of the text): a run of
    // double-byte text longer than the margin must not be walked from inside a character.
    for (long long extra = 64;; extra *= 4) {
        const int margin = static_cast<int>(std::max(0LL, from - extra));
        b.Text = Range(Editor, margin, C - margin);
        b.Skip = static_cast<size_t>(from - margin);
        b.First = 0;
        if (margin == 0) break;
        while (b.First < b.Skip && static_cast<unsigned char>(b.Text[b.First]) >= 0x40) ++b.First;
        if (b.First < b.Skip) {
            ++b.First;
            break;
        }
    }
    return b;
}

struct TWindows {
    AnsiString Before, After;
    int O = 0, K = 0, D = 0, E = 0;  // 1-based, 0 for none
};

TWindows Look(TEditor* Editor, int C, const AnsiString& Open, const AnsiString& Close)
{
    TWindows w;
    const TBefore b = ReadBefore(Editor, C);
    const AnsiString& ext = b.Text;
    const size_t skip = b.Skip;
    w.Before = ext.substr(std::min(skip, ext.size()));
    for (size_t i = b.First; i < ext.size();) {
        const size_t len = CharLen(ext, i);
        if (i >= skip && len == 1) {
            const int pos = static_cast<int>(i - skip) + 1;
            if (AnsiFindChar(Open, ext[i]) != AnsiString::npos) w.O = pos;
            if (AnsiFindChar(Close, ext[i]) != AnsiString::npos) w.K = pos;
        }
        i += len;
    }
    w.After = Range(Editor, C, kPairReach);
    w.D = Pos(Open, w.After);
    w.E = Pos(Close, w.After);
    return w;
}

// Whether a caller asks for the tag around a position: it is read from a place outside any tag.
bool IsTagPair(const AnsiString& Open, const AnsiString& Close) { return Open == "<" && Close == ">"; }

}  // namespace

// Letter case -------------------------------------------------------------------------------------

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool IsBlankAt(std::string_view Text, size_t I) { return I < Text.size() && IsBlank(Text[I]); }

// Whether Comment (from its "<!--" to its end, or to the end of the text) is a comment of its own:
// no "<!-->" or "<!--->", and no conditional comment ("<!--[if IE]>...<![endif]-->",
// "<!--[if !IE]><!-->", "<!--<![endif]-->"), whose text begins with "[" or "<!" or ends with "]"
// or "<!".
bool IsPlainComment(std::string_view Comment)
{
    if (!StartsWith(Comment, "<!--") || Comment == "<!-->" || Comment == "<!--->") return false;
    std::string_view text = Comment.substr(4);
    if (EndsWith(text, "-->")) text.remove_suffix(3);
    else if (EndsWith(text, "--!>")) text.remove_suffix(4);
    return !StartsWith(text, "[") && !StartsWith(text, "<!") && !EndsWith(text, "]") && !EndsWith(text, "<!");
}

}  // namespace

void THtmlMethod::SplitTagTokens(const AnsiString& Text, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    // White space separates tokens, except inside a tag's quoted value.
    std::vector<std::pair<size_t, size_t>> quoted;
    ForEachTagOf(
        Text,
        [&](size_t From, size_t To, bool) {
            const std::string_view tag = std::string_view(Text).substr(From, To - From);
            for (const TTagAttribute& a : ReadTagParts(tag).Attributes)
                if (a.Quoted) quoted.emplace_back(From + a.ValueAt, From + a.ValueEnd);
        },
        [](size_t, size_t) {});
    auto q = quoted.begin();
    size_t from = npos;
    for (size_t i = 0; i <= Text.size();) {
        while (q != quoted.end() && q->second <= i) ++q;
        const bool inValue = q != quoted.end() && q->first <= i;
        if (i == Text.size() || (!inValue && IsBlank(Text[i]))) {
            if (from != npos) List->Add(Text.substr(from, i - from));
            from = npos;
            ++i;
            continue;
        }
        if (from == npos) from = i;
        i += CharLen(Text, i);
    }
}

int THtmlMethod::ClassifyTagToken(std::string_view Token)
{
    if (StartsWith(Token, "</")) return 0;
    if (StartsWith(Token, "<!--")) return 1;
    if (StartsWith(Token, "<!")) return 5;
    if (StartsWith(Token, "<")) return 2;
    if (Contains(Token, "=")) return 3;
    return 4;
}

THtmlMethod::TTagFormat THtmlMethod::ReadTagFormat() const
{
    return {ReadSetting("HTML", "TagFormat", 0), ReadSetting("HTML", "IncludeSpaceWithinComment", 1) != 0};
}

AnsiString THtmlMethod::ApplyTagFormat(const AnsiString& Text, bool Join)
{
    return ApplyTagFormat(Text, Join, ReadTagFormat());
}

AnsiString THtmlMethod::ApplyTagFormat(std::string_view Text, bool Join, const TTagFormat& Format)
{
    const int format = Format.Format;
    AnsiString out;
    out.reserve(Text.size() + 2);
    // How many characters of an element's and of an attribute's name go in upper case, for
    // TagFormat 0 to 3: all, none or the first.
    static constexpr size_t kElement[4] = {kAll, 0, 1, kAll}, kAttribute[4] = {kAll, 0, 1, 0};
    auto recase = [&](std::string_view Tag, bool Inside) {
        const size_t at = out.size();
        out.append(Tag);
        if (format < 0 || format > 3) return;
        const TTagParts parts = ReadTagParts(Tag, Inside);
        CaseRange(out, at + parts.ElementAt, at + parts.ElementEnd, kElement[format]);
        for (const TTagAttribute& a : parts.Attributes) CaseRange(out, at + a.NameAt, at + a.NameEnd, kAttribute[format]);
    };
    // A lone name ("HREF=", "NOWRAP") is the inside of a tag.
    if (Join) {
        recase(Text, true);
        return out;
    }
    // Only names change: the text around the tags, the content of scripts and styles and every
    // value keep their bytes. A comment keeps its text; the setting puts a blank inside its
    // "<!--" and its "-->" where none stands.
    const bool space = Format.CommentSpace;
    size_t copied = 0;
    auto copyTo = [&](size_t To) {
        out.append(Text.substr(copied, To - copied));
        copied = To;
    };
    // A text that begins with "-->" closes a comment begun before it.
    if (space && StartsWith(Text, "-->")) out += ' ';
    ForEachTagOf(
        Text,
        [&](size_t From, size_t To, bool Written) {
            // A tag being written keeps its bytes, and so does the text it spans.
            if (Written) return;
            copyTo(From);
            recase(Text.substr(From, To - From), false);
            copied = To;
        },
        [&](size_t From, size_t To) {
            // Only a comment of its own gets the blanks: not "<?...>" or a declaration, not an
            // empty "<!-->" or "<!--->", and not a conditional comment, which the browsers that read
            // it know only as it is written.
            if (!space || !IsPlainComment(Text.substr(From, To - From))) return;
            copyTo(From + 4);
            if (!IsBlankAt(Text, From + 4)) out += ' ';
            if (To - From < 7 || Text.substr(To - 3, 3) != "-->") return;
            copyTo(To - 3);
            if (!out.empty() && !IsBlank(out.back())) out += ' ';
            copyTo(To);
        });
    copyTo(Text.size());
    return out;
}

// Tag search --------------------------------------------------------------------------------------

bool THtmlMethod::FindTagAroundPosition(TEditor* Editor, int Position, int& Start, int& Length)
{
    int open = 0, close = 0;
    if (!TagBefore(RangeOf(Editor), Position, open, close, KeyOf(Editor)))
        return false;
    Start = open;
    Length = close - open + 1;
    return true;
}

bool THtmlMethod::FindTagFrom(TStrings* List, int From, int& Start, int& Length)
{
    const AnsiString text = List->Text();
    const size_t f = static_cast<size_t>(std::max(From, 1) - 1);
    if (f >= text.size()) return false;
    const size_t lt = text.find('<', f);
    if (lt == AnsiString::npos || text.find('>', f) < lt) return false;
    const size_t gt = TagClose(text, lt);
    if (gt == AnsiString::npos) return false;
    Start = static_cast<int>(lt) + 1;
    Length = static_cast<int>(gt - lt) + 1;
    return true;
}

bool THtmlMethod::IsCaretBetween(TEditor* Editor, const AnsiString& Open, const AnsiString& Close)
{
    if (int start, length; IsTagPair(Open, Close)) return FindEnclosingPairAtCaret(Editor, start, length, Open, Close);
    const TWindows w = Look(Editor, Editor->SelStart(), Open, Close);
    return w.O != 0 && w.K < w.O && w.E != 0 && (w.D == 0 || w.E < w.D);
}

bool THtmlMethod::FindEnclosingPairAtCaret(TEditor* Editor, int& Start, int& Length, const AnsiString& Open,
                                           const AnsiString& Close)
{
    return FindEnclosingPairAt(Editor, Editor->SelStart(), Start, Length, Open, Close);
}

bool THtmlMethod::FindEnclosingPairAt(TEditor* Editor, int Position, int& Start, int& Length, const AnsiString& Open,
                                      const AnsiString& Close)
{
    if (IsTagPair(Open, Close)) {
        int open = 0, close = 0;
        if (!TagAt(RangeOf(Editor), Position, kPairReach, open, close,
                   KeyOf(Editor)))
            return false;
        Start = open + 1;
        Length = close - open + 1;
        return true;
    }
    const TWindows w = Look(Editor, Position, Open, Close);
    if (w.O == 0 || w.O < w.K || w.E == 0 || (w.D != 0 && w.D < w.E)) return false;
    const int b = static_cast<int>(w.Before.size());
    Start = Position - b + w.O;
    Length = w.E + b - w.O + 1;
    return true;
}

bool THtmlMethod::IsStyleSheetPath(const AnsiString& Path)
{
    return AnsiSameText(ExtractFileExt(ExtractFileName(Path)), ".css");
}

bool THtmlMethod::FindRuleAtCaret(TEditor* Editor, int& Start, int& Length, bool StyleSheet)
{
    return FindRuleAt(Editor, Editor->SelStart(), Start, Length, StyleSheet);
}

bool THtmlMethod::FindRuleAt(TEditor* Editor, int Position, int& Start, int& Length, bool StyleSheet)
{
    if (Position < 0 || Position > Editor->ListStore()->TextLength()) return false;
    // In a page the braces of its text, of a tag, a comment or a script are none: only the
    // content of a style element, as the markup reader reads it, is read, and only up to its end.
    int content = 0, contentEnd = -1;
    if (!StyleSheet && !StyleContentAt(RangeOf(Editor), Position,
                                       kPairReach, content, contentEnd, KeyOf(Editor)))
        return false;
    // The windows are read as one text, walked from the before-window's first character start,
    // so that a string or a comment open at the position is known on both sides of it.
    const TBefore before = ReadBefore(Editor, Position);
    AnsiString text = before.Text + Range(Editor, Position, kPairReach);
    const size_t at = before.Text.size();
    const int base = Position - static_cast<int>(at);  // the offset of text's first byte
    size_t first = before.First, skip = before.Skip;
    if (content > base) {
        first = static_cast<size_t>(content - base);  // just after a ">": a character start
        skip = std::max(skip, first);
    }
    if (contentEnd >= 0 && static_cast<size_t>(contentEnd - base) < text.size()) text.resize(static_cast<size_t>(contentEnd - base));
    size_t open = npos, close = npos, end = npos;
    size_t star = npos;  // a code "*" just before
    for (csstext::TWalker w(text, first); w.Next();) {
        const size_t i = w.At();
        const char c = w.Char();
        // A "*/" outside a comment ends one that began before the window was read: the braces
        // walked so far were the comment's, and a position before it lies in the comment.
        const bool commentEnd = c == '/' && star != npos && star + 1 == i;
        star = c == '*' ? i : npos;
        if (i >= at) {
            if (c == '{' || commentEnd) break;
            if (c == '}') {
                end = i;
                break;
            }
            continue;
        }
        if (commentEnd) open = close = npos;
        if (i < skip) continue;
        if (c == '{') open = i;
        else if (c == '}') close = i;
    }
    if (open == npos || (close != npos && close > open) || end == npos) return false;
    Start = Position - static_cast<int>(at - open) + 1;
    Length = static_cast<int>(end - open) + 1;
    return true;
}

void THtmlMethod::CloseNearestTag(TEditor* Editor)
{
    if (IsCaretBetween(Editor, "<", ">")) return;
    const int caret = Editor->SelStart();
    int position = caret, start = 0, length = 0;
    AnsiString tag;
    for (;;) {
        if (!FindTagAroundPosition(Editor, position, start, length)) return;
        tag = Range(Editor, start, length);
        // An end tag, a comment or a declaration is passed over; a value that holds "</" makes
        // none of them of a start tag.
        if (!StartsWith(tag, "</") && !StartsWith(tag, "<!") && !StartsWith(tag, "<?")) break;
        position = start;
    }
    // The element's name as the reader reads it: it ends at any white space.
    const TTagParts parts = ReadTagParts(tag);
    const AnsiString name = tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt);
    // Nothing but end tags, comments and text lies between the tag and the caret: an end tag of
    // its name in any letter case closes it, as the reader reads them (none in a comment, a
    // script or a value).
    bool closed = false;
    ForEachMarkup(
        RangeOf(Editor), start + length, caret,
        [&](TMarkup Kind, int Open, int Close) {
            if (Kind != TMarkup::Tag) return true;
            const AnsiString end = Range(Editor, Open, std::min(Close - Open + 1, static_cast<int>(name.size()) + 3));
            if (!StartsWith(end, "</")) return true;
            const TTagParts p = ReadTagParts(end);
            closed = AnsiSameText(end.substr(p.ElementAt, p.ElementEnd - p.ElementAt), name);
            return !closed;
        },
        KeyOf(Editor));
    if (!closed) Editor->SetSelText("</" + name + ">");
}

void THtmlMethod::ReplaceTagsInSelection(TEditor* Editor, const std::function<AnsiString(const AnsiString&)>& Replace)
{
    const AnsiString selected = Editor->SelText();
    const int from = Editor->SelStart();
    // The selection is read where it stands in the text, so that what is open where it begins
    // counts; a box selection, which is no range of the text, is read as a text of its own.
    const bool inPlace = Editor->SelectionMode() != smBox && Range(Editor, from, static_cast<int>(selected.size())) == selected;
    const AnsiString text = JoinLinesCrlf(selected, [](std::string_view l) { return AnsiString(l); });
    const int base = inPlace ? from : 0;
    AnsiString out;
    out.reserve(text.size() + text.size() / 8);
    size_t pos = 0;
    auto piece = [&](TMarkup Kind, int Open, int Close) {
        const size_t open = static_cast<size_t>(Open - base), close = static_cast<size_t>(Close - base);
        // A ">" in the text before the next tag stops the work, as it always has.
        if (Kind == TMarkup::None) return AnsiFindChar(std::string_view(text).substr(open, close - open + 1), '>') == npos;
        // A tag being written keeps its bytes, as the text it spans does; the work reads on after it.
        if (Kind == TMarkup::Written) return true;
        out.append(text, pos, open - pos);
        out += Replace(text.substr(open, close - open + 1));
        pos = close + 1;
        return true;
    };
    const int to = base + static_cast<int>(selected.size());
    if (inPlace) ForEachMarkup(RangeOf(Editor), from, to, piece, KeyOf(Editor));
    else ForEachMarkup(StringRange(selected), 0, to, piece);
    out.append(text, pos, AnsiString::npos);
    Editor->SetSelText(out);
}
