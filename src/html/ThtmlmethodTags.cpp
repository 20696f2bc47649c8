// Tag letter case and the tag searches around a position: tags before the caret, tags of a list's text, delimited pairs around the caret.
#include <algorithm>

#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// Appends T with its first N characters in upper case and the rest in lower case (ASCII
// letters only, as the locale's conversion of code page 932 text does; double-byte characters
// stay as they are).
void AppendCased(std::string& Out, std::string_view T, size_t N)
{
    const size_t at = Out.size();
    Out.append(T);
    size_t chars = 0;
    for (size_t i = at; i < Out.size(); ++chars) {
        const size_t len = CharLen(Out, i);
        if (len == 1) {
            char& c = Out[i];
            if (chars < N) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
        i += len;
    }
}

constexpr size_t kAll = static_cast<size_t>(-1);

// Calls Token with each token of T in order, as SplitTagTokens takes them. The next occurrence
// of each separator is kept and searched again only once the walk has passed it, so a text of
// many tokens is split in one pass.
template <class F>
void ForEachTagToken(std::string_view T, F&& Token)
{
    struct TNext {
        std::string_view Pattern;
        size_t At = 0;
        bool Known = false;
    };
    size_t pos = 0;
    auto next = [&](TNext& n, size_t From) {
        if (!n.Known || (n.At != npos && n.At < From)) {
            n.At = Find(T, n.Pattern, From);
            n.Known = true;
        }
        return n.At;
    };
    TNext blank{" "}, quoted{"=\""}, quoteBlank{"\" "}, quoteClose{"\">"};
    for (size_t b; (b = next(blank, pos)) != npos;) {
        const size_t q = next(quoted, pos);
        if (q != npos && q < b) {
            // The value's closing quote is looked for past its opening one, so that a value
            // beginning with a blank stays in its token and keeps its letter case.
            if (const size_t qb = next(quoteBlank, q + 2); qb != npos) {
                Token(T.substr(pos, qb + 1 - pos));
                pos = qb + 2;
            } else {
                const size_t qg = next(quoteClose, pos);
                const size_t n = qg != npos ? qg + 2 - pos : CharLen(T, pos);
                Token(T.substr(pos, n));
                pos += n;
            }
            continue;
        }
        Token(T.substr(pos, b - pos));
        pos = b + 1;
    }
    if (pos < T.size()) Token(T.substr(pos));
}

AnsiString Range(TEditor* Editor, int Start, int Length) { return Editor->ListStore()->TextRange(Start, Length); }

// Bytes below 0x40 are never the second byte of a double-byte character, so the byte after one
// of them starts a character: the before-window is walked from such a byte in a margin fetched
// ahead of it, so that a trail byte is never taken for a delimiter.
struct TWindows {
    AnsiString Before, After;
    int O = 0, K = 0, D = 0, E = 0;  // 1-based, 0 for none
};

TWindows Look(TEditor* Editor, int C, const AnsiString& Open, const AnsiString& Close)
{
    TWindows w;
    const int from = std::max(0, C - 1000);
    AnsiString ext;
    size_t skip = 0, i = 0;
    // The margin grows until it holds such a byte (or reaches the top of the text): a run of
    // double-byte text longer than the margin must not be walked from inside a character.
    for (long long extra = 64;; extra *= 4) {
        const int margin = static_cast<int>(std::max(0LL, from - extra));
        ext = Range(Editor, margin, C - margin);
        skip = static_cast<size_t>(from - margin);
        if (margin == 0) break;
        i = 0;
        while (i < skip && static_cast<unsigned char>(ext[i]) >= 0x40) ++i;
        if (i < skip) {
            ++i;
            break;
        }
        i = 0;
    }
    w.Before = ext.substr(std::min(skip, ext.size()));
    while (i < ext.size()) {
        const size_t len = CharLen(ext, i);
        if (i >= skip && len == 1) {
            const int pos = static_cast<int>(i - skip) + 1;
            if (AnsiFindChar(Open, ext[i]) != AnsiString::npos) w.O = pos;
            if (AnsiFindChar(Close, ext[i]) != AnsiString::npos) w.K = pos;
        }
        i += len;
    }
    w.After = Range(Editor, C, 1000);
    w.D = Pos(Open, w.After);
    w.E = Pos(Close, w.After);
    return w;
}

// Whether a caller asks for the tag around a position: its end is read past quoted values.
bool IsTagPair(const AnsiString& Open, const AnsiString& Close) { return Open == "<" && Close == ">"; }

// The tag around the position of W, read from the last "<" before it, so that a ">" inside one
// of its quoted values does not end it: Length runs from that "<" through the tag's ">".
bool TagAround(const TWindows& W, int& Length)
{
    if (W.O == 0) return false;
    const size_t open = static_cast<size_t>(W.O) - 1;
    const size_t close = TagEndFrom(W.Before.substr(open) + W.After, W.Before.size() - open);
    if (close == npos) return false;
    Length = static_cast<int>(close) + 1;
    return true;
}

}  // namespace

size_t htmltext::TagDelimiter(std::string_view Text, size_t From)
{
    bool valueStarts = false;  // after "=" and any white space
    for (size_t i = From; i < Text.size(); i += CharLen(Text, i)) {
        const char c = Text[i];
        if (c == '<' || c == '>') return i;
        if ((c == '"' || c == '\'') && valueStarts) {
            size_t j = i + 1;
            while (j < Text.size() && Text[j] != c && Text[j] != '\r' && Text[j] != '\n') j += CharLen(Text, j);
            if (j < Text.size() && Text[j] == c) {
                i = j;  // the loop steps over the closing quote
                valueStarts = false;
                continue;
            }
        }
        if (c == '=') valueStarts = true;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') valueStarts = false;
    }
    return npos;
}

// Letter case -------------------------------------------------------------------------------------

void THtmlMethod::SplitTagTokens(const AnsiString& Text, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    ForEachTagToken(Text, [List](std::string_view Token) { List->Add(AnsiString(Token)); });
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
    out.reserve(Text.size() + 8);
    ForEachTagToken(Text, [&](std::string_view t) {
        // A blank goes after a comment opening, before a comment close, and before every other
        // token but a tag (and but any token when joining).
        const bool opening = StartsWith(t, "<!--") && Format.CommentSpace;
        if (StartsWith(t, "-->")) {
            if (Format.CommentSpace) out += ' ';
        } else if (!opening && !StartsWith(t, "<") && !Join) {
            out += ' ';
        }
        if (format < 0 || format > 3) {
            out.append(t);
        } else {
            // First characters in upper case by the token's kind, for TagFormat 0 to 3.
            static constexpr size_t kUpper[6][4] = {
                {kAll, 0, 3, kAll},  // 0 end tag
                {kAll, 0, 0, 0},     // 1 comment opening
                {kAll, 0, 2, kAll},  // 2 start tag
                {kAll, 0, 1, 0},     // 3 attribute with value: its name part
                {kAll, 0, 1, 0},     // 4 other word
                {kAll, 0, 3, kAll},  // 5 declaration
            };
            const int kind = ClassifyTagToken(t);
            const size_t upper = kUpper[kind][format];
            if (kind == 3) {
                const size_t eq = Find(t, "=") + 1;
                AppendCased(out, t.substr(0, eq), upper);
                out.append(t.substr(eq));
            } else {
                AppendCased(out, t, upper);
            }
        }
        if (opening) out += ' ';
    });
    return out;
}

// Tag search --------------------------------------------------------------------------------------

bool THtmlMethod::FindTagAroundPosition(TEditor* Editor, int Position, int& Start, int& Length)
{
    // Scanning from the top, every ">" ends a stretch: a stretch that holds a "<" is a tag from
    // its first "<". So the answer is the last stretch before the position that holds one, found
    // walking back from the position without reading the text before it.
    if (Position < 0) return false;
    const int end = std::min(Position + 1, Editor->ListStore()->TextLength());
    int window = 4096;
    for (;;) {
        const int from = std::max(0, end - window);
        const AnsiString s = Range(Editor, from, end - from);
        size_t g = s.rfind('>');
        while (g != AnsiString::npos) {
            const size_t g0 = g == 0 ? AnsiString::npos : s.rfind('>', g - 1);
            if (g0 == AnsiString::npos && from > 0) break;  // the stretch may begin before the window
            const size_t first = g0 == AnsiString::npos ? 0 : g0 + 1;
            const size_t lt = s.find('<', first);
            if (lt != AnsiString::npos && lt < g) {
                Start = from + static_cast<int>(lt);
                Length = static_cast<int>(g - lt) + 1;
                return true;
            }
            g = g0;
        }
        if (from == 0) return false;
        window *= 4;
    }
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
    const TWindows w = Look(Editor, Editor->SelStart(), Open, Close);
    if (int length; IsTagPair(Open, Close)) return TagAround(w, length);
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
    const TWindows w = Look(Editor, Position, Open, Close);
    if (IsTagPair(Open, Close)) {
        if (!TagAround(w, Length)) return false;
        Start = Position - static_cast<int>(w.Before.size()) + w.O;
        return true;
    }
    if (w.O == 0 || w.O < w.K || w.E == 0 || (w.D != 0 && w.D < w.E)) return false;
    const int b = static_cast<int>(w.Before.size());
    Start = Position - b + w.O;
    Length = w.E + b - w.O + 1;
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
        if (!Contains(tag, "</") && !Contains(tag, "<!--")) break;
        position = start;
    }
    const size_t blank = Find(tag, " ");
    const AnsiString closing = blank != npos ? "</" + tag.substr(1, blank - 1) + ">" : tag.substr(0, 1) + "/" + tag.substr(1);
    if (Contains(Range(Editor, start + length, caret - start - length), closing)) return;
    Editor->SetSelText(closing);
}

void THtmlMethod::ReplaceTagsInSelection(TEditor* Editor, const std::function<AnsiString(const AnsiString&)>& Replace)
{
    const AnsiString text = JoinLinesCrlf(Editor->SelText(), [](std::string_view l) { return AnsiString(l); });
    AnsiString out;
    out.reserve(text.size() + text.size() / 8);
    size_t pos = 0;
    for (;;) {
        // A ">" before the next "<" stops the work, as it always has; a tag's own ">" is the
        // first one outside its quoted values.
        const size_t lt = text.find('<', pos);
        if (lt == AnsiString::npos || text.find('>', pos) < lt) break;
        const size_t gt = TagClose(text, lt);
        if (gt == AnsiString::npos) break;
        out.append(text, pos, lt - pos);
        out += Replace(text.substr(lt, gt - lt + 1));
        pos = gt + 1;
    }
    out.append(text, pos, AnsiString::npos);
    Editor->SetSelText(out);
}
