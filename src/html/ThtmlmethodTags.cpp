// Tag letter case and the tag searches around a position: tags before the caret, tags of a list's text, delimited pairs around the caret.
#include <algorithm>

#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

AnsiString Upper(std::string_view S) { return AnsiUpperCase(AnsiString(S)); }
AnsiString Lower(std::string_view S) { return AnsiLowerCase(AnsiString(S)); }

// The first N characters upper case, the rest lower case.
AnsiString CapitalFirst(const AnsiString& S, int N)
{
    size_t i = 0;
    for (int k = 0; k < N && i < S.size(); ++k) i += CharLen(S, i);
    return Upper(std::string_view(S).substr(0, i)) + Lower(std::string_view(S).substr(i));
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
    const int margin = std::max(0, from - 64);
    const AnsiString ext = Range(Editor, margin, C - margin);
    const size_t skip = static_cast<size_t>(from - margin);
    size_t i = 0;
    if (margin > 0) {
        while (i < skip && static_cast<unsigned char>(ext[i]) >= 0x40) ++i;
        if (i < skip) ++i;
        else i = 0;  // no anchor in the margin: walk from its start
    }
    w.Before = ext.substr(std::min(skip, ext.size()));
    while (i < ext.size()) {
        const size_t len = CharLen(ext, i);
        if (i >= skip && len == 1) {
            const int pos = static_cast<int>(i - skip) + 1;
            if (Open.find(ext[i]) != AnsiString::npos) w.O = pos;
            if (Close.find(ext[i]) != AnsiString::npos) w.K = pos;
        }
        i += len;
    }
    w.After = Range(Editor, C, 1000);
    w.D = Pos(Open, w.After);
    w.E = Pos(Close, w.After);
    return w;
}

}  // namespace

// Letter case -------------------------------------------------------------------------------------

void THtmlMethod::SplitTagTokens(const AnsiString& Text, TStrings* List)
{
    List->Clear();
    std::string_view t = Text;
    while (Find(t, " ") != npos) {
        const size_t blank = Find(t, " ");
        const size_t quote = Find(t, "=\"");
        if (quote != npos && quote < blank) {
            const size_t qb = Find(t, "\" ");
            if (qb != npos) {
                List->Add(AnsiString(t.substr(0, qb + 1)));
                t.remove_prefix(qb + 2);
            } else {
                const size_t qg = Find(t, "\">");
                const size_t n = qg != npos ? qg + 2 : CharLen(t, 0);
                List->Add(AnsiString(t.substr(0, n)));
                t.remove_prefix(n);
            }
            continue;
        }
        List->Add(AnsiString(t.substr(0, blank)));
        t.remove_prefix(blank + 1);
    }
    if (!t.empty()) List->Add(AnsiString(t));
}

int THtmlMethod::ClassifyTagToken(const AnsiString& Token)
{
    if (StartsWith(Token, "</")) return 0;
    if (StartsWith(Token, "<!--")) return 1;
    if (StartsWith(Token, "<!")) return 5;
    if (StartsWith(Token, "<")) return 2;
    if (Contains(Token, "=")) return 3;
    return 4;
}

AnsiString THtmlMethod::ApplyTagFormat(const AnsiString& Text, bool Join)
{
    const int format = ReadSetting("HTML", "TagFormat", 0);
    const bool commentSpace = ReadSetting("HTML", "IncludeSpaceWithinComment", 1) != 0;
    TStringList tokens;
    SplitTagTokens(Text, &tokens);
    AnsiString out;
    for (int i = 0; i < tokens.Count(); ++i) {
        AnsiString t = tokens[i];
        const int kind = ClassifyTagToken(t);
        if (format >= 0 && format <= 3) {
            if (kind == 3) {
                const size_t eq = Find(t, "=") + 1;
                const AnsiString name = t.substr(0, eq), value = t.substr(eq);
                switch (format) {
                case 0: t = Upper(name) + value; break;
                case 1:
                case 3: t = Lower(name) + value; break;
                case 2: t = CapitalFirst(name, 1) + value; break;
                }
            } else if (format == 0) {
                t = Upper(t);
            } else if (format == 1) {
                t = Lower(t);
            } else if (format == 2) {
                switch (kind) {
                case 0:
                case 5: t = CapitalFirst(t, 3); break;
                case 2: t = CapitalFirst(t, 2); break;
                case 1: t = Lower(t); break;
                default: t = CapitalFirst(t, 1); break;
                }
            } else {  // 3: element names upper, the rest lower
                t = (kind == 0 || kind == 5 || kind == 2) ? Upper(t) : Lower(t);
            }
        }
        if (StartsWith(t, "<!--") && commentSpace) out += t + " ";
        else if (StartsWith(t, "-->")) out += (commentSpace ? " " : "") + t;
        else if (StartsWith(t, "<") || Join) out += t;
        else out += " " + t;
    }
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
    const size_t lt = text.find('<', f), gt = text.find('>', f);
    if (lt == AnsiString::npos || gt == AnsiString::npos || lt > gt) return false;
    Start = static_cast<int>(lt) + 1;
    Length = static_cast<int>(gt - lt) + 1;
    return true;
}

bool THtmlMethod::IsCaretBetween(TEditor* Editor, const AnsiString& Open, const AnsiString& Close)
{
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
    const TWindows w = Look(Editor, Position, Open, Close);
    if (w.O == 0 || w.O < w.K || w.E == 0 || (w.D != 0 && w.D < w.E)) return false;
    const int b = static_cast<int>(w.Before.size());
    Start = Position - b + w.O;
    Length = w.E + b - w.O + 1;
    return true;
}
