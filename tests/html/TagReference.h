// The tag searches around a place, as the reading of the whole text from its top answers them:
// the references that the tests and the fuzz target compare the program's searches, which read
// only the text near a place, with. The reading from the top is itself compared with a browser's
// tokenizer in tests/markup.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "html/HtmlText.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace tagref {

inline size_t CharLen(std::string_view S, size_t I)
{
    return cp932::IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size() ? 2 : 1;
}

inline bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// A tag or a comment of the whole text, from its "<" to its ">".
struct TPiece {
    htmltext::TMarkup Kind;
    int Open, Close;
};
// The tags and comments of Text read from its top, and the content of elements without tags:
// each such content runs from just after its start tag to the "<" of what follows it (or the
// text's end, Content's To then being Text's size).
struct TReading {
    std::vector<TPiece> Pieces;
    struct TContent {
        std::string Element;
        int From, To;
        bool Known = true;
    };
    std::vector<TContent> Contents;
};
inline TReading ReadWhole(const std::string& Text)
{
    TReading r;
    htmltext::ForEachMarkup(htmltext::StringRange(Text), 0, static_cast<int>(Text.size()), [&](htmltext::TMarkup Kind, int Open, int Close) {
        if (Kind != htmltext::TMarkup::None) r.Pieces.push_back({Kind, Open, Close});
        return true;
    });
    // What follows the start tag of such an element up to the next piece is its content.
    for (size_t i = 0; i < r.Pieces.size(); ++i) {
        const TPiece& p = r.Pieces[i];
        if (p.Kind != htmltext::TMarkup::Tag && p.Kind != htmltext::TMarkup::Written) continue;
        const int from = p.Close + 1;
        int to = i + 1 < r.Pieces.size() ? r.Pieces[i + 1].Open : static_cast<int>(Text.size());
        const std::string tag = Text.substr(static_cast<size_t>(p.Open), static_cast<size_t>(p.Close - p.Open + 1));
        const htmltext::TTagParts parts = htmltext::ReadTagParts(tag);
        if (tag.compare(0, 2, "</") == 0 || tag.compare(0, 2, "<!") == 0) continue;
        const std::string name = AnsiLowerCase(tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt));
        static const char* const kNoTags[] = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"};
        if (std::find(std::begin(kNoTags), std::end(kNoTags), name) == std::end(kNoTags)) continue;
        // The end tag that ends the content may itself be cut off by the text's end: it is the
        // first "</" and the element's name then white space, "/" or ">" (in a script, unless a
        // comment in it may hide it, whose content then counts as unknown).
        bool known = true;
        if (i + 1 == r.Pieces.size()) {
            const std::string rest = AnsiLowerCase(Text.substr(static_cast<size_t>(from)));
            for (size_t e = rest.find("</" + name); e != std::string::npos; e = rest.find("</" + name, e + 1)) {
                const size_t after = e + 2 + name.size();
                if (after < rest.size() && (IsBlank(rest[after]) || rest[after] == '\f' || rest[after] == '/' || rest[after] == '>')) {
                    to = from + static_cast<int>(e);
                    break;
                }
            }
            known = name != "script" || rest.find("<!--") == std::string::npos;
        }
        r.Contents.push_back({name, from, to, known});
    }
    return r;
}

// The last complete tag that begins before position P and ends at or before it (its ">" at P at
// the latest); Start 0-based.
inline bool TagBefore(const std::string& Text, int P, int& Start, int& Length)
{
    bool found = false;
    for (const TPiece& p : ReadWhole(Text).Pieces) {
        if (p.Close > P) break;
        if (p.Kind != htmltext::TMarkup::Tag) continue;
        Start = p.Open;
        Length = p.Close - p.Open + 1;
        found = true;
    }
    return found;
}

// The tag around position C (its "<" before C, its ">" at C or after), which must begin among
// the 1000 bytes before C and end among the 1000 bytes from C. Start is 1-based. A tag being
// written ends before its first "<" (after its own) that begins markup: C up to there lies in
// none, and from there the text is read again from its top.
inline bool TagAround(const std::string& Text, int C, int& Start, int& Length)
{
    for (const TPiece& p : ReadWhole(Text).Pieces) {
        if (p.Close < C) continue;
        if (p.Open >= C || p.Open + 1000 < C || p.Close >= C + 1000) return false;
        if (p.Kind == htmltext::TMarkup::Written) {
            for (int lt = p.Open + 1; lt < p.Close; ++lt) {
                const char c = Text[static_cast<size_t>(lt) + 1];
                if (Text[static_cast<size_t>(lt)] != '<' || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?'))
                    continue;
                if (C <= lt || !TagAround(Text.substr(static_cast<size_t>(lt)), C - lt, Start, Length)) return false;
                Start += lt;
                return true;
            }
        }
        if (p.Kind != htmltext::TMarkup::Tag) return false;
        Start = p.Open + 1;
        Length = p.Close - p.Open + 1;
        return true;
    }
    return false;
}

// The first complete tag whose text begins with "<" + Name (any letter case) and then white space,
// "/", ">" or its end; any tag for an empty Name: (0-based start, length), or (-1, 0).
inline std::pair<int, int> FirstTag(const std::string& Text, const std::string& Name)
{
    for (const TPiece& p : ReadWhole(Text).Pieces) {
        if (p.Kind != htmltext::TMarkup::Tag) continue;
        const std::string tag = Text.substr(static_cast<size_t>(p.Open), static_cast<size_t>(p.Close - p.Open + 1));
        const size_t n = Name.size() + 1;
        if (!Name.empty() && (AnsiUpperCase(tag.substr(0, n)) != "<" + Name || !(tag.size() == n || IsBlank(tag[n]) ||
                                                                                 tag[n] == '\f' || tag[n] == '/' || tag[n] == '>')))
            continue;
        return {p.Open, p.Close - p.Open + 1};
    }
    return {-1, 0};
}

// Whether position C lies in the content of a style element (from just after its start tag's ">"
// to the "<" of its end tag, both included): From and To, To being -1 when that "<" lies 1000
// bytes or more after C. Known is false where the reading from the top cannot tell here.
inline bool StyleContentAround(const std::string& Text, int C, int& From, int& To, bool* Known = nullptr)
{
    if (C <= 0) return false;
    for (const TReading::TContent& c : ReadWhole(Text).Contents) {
        if (Known && !c.Known && C >= c.From) *Known = false;
        if (c.Element != "style" || C < c.From || C > c.To) continue;
        From = c.From;
        To = c.To < static_cast<int>(Text.size()) && c.To < C + 1000 ? c.To : -1;
        return true;
    }
    return false;
}

// The two windows around position C of the text: in the 1000 bytes before it the last opener
// (O) and closer (K) among its one-byte characters, character starts counted from the top of the
// text; in the 1000 bytes from C on the first opener (D) and closer (E) as texts. 1-based, 0 for
// none; B is the before window's length.
struct TPairLook {
    int O = 0, K = 0, D = 0, E = 0, B = 0;
};
inline TPairLook LookAround(const std::string& Text, int C, const std::string& Open, const std::string& Close)
{
    TPairLook w;
    const size_t end = std::min(static_cast<size_t>(C), Text.size());
    const size_t from = static_cast<size_t>(std::max(0, C - 1000));
    w.B = end > from ? static_cast<int>(end - from) : 0;
    for (size_t i = 0; i < end; i += CharLen(Text, i)) {
        if (i < from || CharLen(std::string_view(Text).substr(0, end), i) != 1) continue;
        if (Open.find(Text[i]) != std::string::npos) w.O = static_cast<int>(i - from) + 1;
        if (Close.find(Text[i]) != std::string::npos) w.K = static_cast<int>(i - from) + 1;
    }
    const std::string after = end < Text.size() ? Text.substr(end, 1000) : std::string();
    const size_t d = AnsiFind(after, Open, 0), e = AnsiFind(after, Close, 0);
    w.D = d == std::string::npos ? 0 : static_cast<int>(d) + 1;
    w.E = e == std::string::npos ? 0 : static_cast<int>(e) + 1;
    return w;
}

}  // namespace tagref
