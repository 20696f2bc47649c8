// Plain step-by-step versions of the tag searches, as the rules state them: the references that the tests and the fuzz target compare the program's faster code with.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace tagref {

inline size_t CharLen(std::string_view S, size_t I)
{
    return cp932::IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size() ? 2 : 1;
}

// The first C at or after From (a character start) that is a character of its own.
inline size_t FindChar(const std::string& Text, char C, size_t From)
{
    for (size_t i = From; i < Text.size(); i += CharLen(Text, i))
        if (Text[i] == C) return i;
    return std::string::npos;
}

inline bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// The first "<" or ">" after position Open of the text outside a value: a quote that follows "="
// (white space between) opens a value, which its partner on the same line closes; a quote without
// one is a character like any other. Any other character there but "<" and ">" begins an unquoted
// value, which holds every character up to white space, "=" or ">". npos when there is none.
inline size_t TagDelimiterAfter(const std::string& Text, size_t Open)
{
    char last = 0;          // the last character that is not white space (1 for a double-byte one)
    bool unquoted = false;  // inside an unquoted value
    for (size_t i = Open + 1; i < Text.size();) {
        const size_t n = CharLen(Text, i);
        const char c = n == 1 ? Text[i] : '\1';
        if (c == '>' || (c == '<' && !unquoted)) return i;
        if (c == '=' || IsBlank(c)) {
            unquoted = false;
        } else if (last == '=' && !unquoted) {
            if (c == '"' || c == '\'') {
                size_t j = i + 1;
                while (j < Text.size() && Text[j] != c && Text[j] != '\r' && Text[j] != '\n') j += CharLen(Text, j);
                if (j < Text.size() && Text[j] == c) {
                    i = j + 1;
                    last = c;
                    continue;
                }
            }
            unquoted = true;
        }
        if (!IsBlank(c)) last = c;
        i += n;
    }
    return std::string::npos;
}

// Comments and the content of script and style elements hold no tag. A comment runs from "<!--"
// to the first "-->" after it; the content from a start tag "<script" or "<style" (then a blank,
// "/" or ">") to the first end tag of its element ("</script" or "</style", then a blank, "/",
// ">" or the end of the text), names in any letter case; a start tag that ends in "/>" or holds
// its own end tag has none.
inline bool IsCommentAt(const std::string& Text, size_t I) { return Text.compare(I, 4, "<!--") == 0; }
inline bool WordAt(const std::string& Text, size_t I, const std::string& Word)
{
    return I <= Text.size() && AnsiLowerCase(Text.substr(I, Word.size())) == Word;
}
inline bool NameEnds(const std::string& Text, size_t I) { return I >= Text.size() || IsBlank(Text[I]) || Text[I] == '/' || Text[I] == '>'; }
inline size_t EndTagAt(const std::string& Text, size_t From, const std::string& Name)
{
    for (size_t i = From; i + 1 < Text.size(); ++i)  // "<" is never the second byte of a character
        if (Text[i] == '<' && Text[i + 1] == '/' && WordAt(Text, i + 2, Name) && NameEnds(Text, i + 2 + Name.size())) return i;
    return std::string::npos;
}
// The element whose content follows the tag from Open to Close, "" for none.
inline std::string ContentAfter(const std::string& Text, size_t Open, size_t Close)
{
    for (const std::string name : {"script", "style"}) {
        if (!WordAt(Text, Open + 1, name) || Open + 1 + name.size() >= Text.size() || !NameEnds(Text, Open + 1 + name.size()))
            continue;
        if (Text[Close - 1] == '/' || EndTagAt(Text.substr(0, Close), Open, name) != std::string::npos) return "";
        return name;
    }
    return "";
}
// Where the reading goes on after the tag from Open to Close: at the next "<", or at the end tag
// that ends the content that follows it.
inline size_t NextAfterTag(const std::string& Text, size_t Open, size_t Close)
{
    const std::string element = ContentAfter(Text, Open, Close);
    return element.empty() ? FindChar(Text, '<', Close + 1) : EndTagAt(Text, Close + 1, element);
}

// The last complete tag before position P, reading the text from its top: a "<" outside a tag
// begins one, which runs to the first ">" after it outside values, passing over any "<" but a
// comment's (which cuts the tag off); comments and the content of script and style elements hold
// none; quotes pair within the 1000 bytes after P.
inline bool TagBefore(const std::string& Text, int P, int& Start, int& Length)
{
    const std::string window = Text.substr(0, static_cast<size_t>(P) + 1 + 1000);
    const size_t p = static_cast<size_t>(P);
    bool found = false;
    for (size_t open = FindChar(window, '<', 0); open != std::string::npos && open < p;) {
        if (IsCommentAt(window, open)) {
            const size_t end = window.find("-->", open + 4);
            if (end == std::string::npos) break;
            open = FindChar(window, '<', end + 3);
            continue;
        }
        // The last "<" passed over begins the tag that tells what content follows.
        size_t last = open, close = TagDelimiterAfter(window, open);
        while (close != std::string::npos && window[close] == '<' && !IsCommentAt(window, close)) {
            last = close;
            close = TagDelimiterAfter(window, close);
        }
        if (close == std::string::npos) break;
        if (window[close] == '<') {
            open = close;
            continue;
        }
        if (close > p) break;
        Start = static_cast<int>(open);
        Length = static_cast<int>(close - open) + 1;
        found = true;
        open = NextAfterTag(window, last, close);
    }
    return found;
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

// Reads Text from its top: Piece(Open, Close, Comment) is called with each comment (Close the
// ">" of its "-->") and each tag (a "<" outside a tag begins one, and the first "<" or ">" after it
// outside values ends it, a "<" beginning the next), Close npos for one that never ends, which
// ends the reading; comments and the content of script and style elements hold no tag. The
// reading ends where Piece answers false or at the first "<" at or after Before.
template <class F>
void ReadFromTop(const std::string& Text, size_t Before, F&& Piece)
{
    for (size_t open = FindChar(Text, '<', 0); open != std::string::npos && open < Before;) {
        if (IsCommentAt(Text, open)) {
            const size_t end = Text.find("-->", open + 4);
            if (!Piece(open, end == std::string::npos ? end : end + 2, true) || end == std::string::npos) return;
            open = FindChar(Text, '<', end + 3);
            continue;
        }
        const size_t close = TagDelimiterAfter(Text, open);
        if (close != std::string::npos && Text[close] == '<') {
            open = close;
            continue;
        }
        if (!Piece(open, close, false) || close == std::string::npos) return;
        open = NextAfterTag(Text, open, close);
    }
}

// The tag around position C, reading the text from its top. The tag must begin among the 1000
// bytes before C and end among the 1000 bytes from C, within which quotes pair. Start is 1-based.
inline bool TagAround(const std::string& Text, int C, int& Start, int& Length)
{
    const std::string window = Text.substr(0, std::min(Text.size(), static_cast<size_t>(C) + 1000));
    const size_t c = static_cast<size_t>(C);
    bool found = false;
    ReadFromTop(window, c, [&](size_t Open, size_t Close, bool Comment) {
        if (Close == std::string::npos || Close < c) return true;  // C lies after it
        if (!Comment && Open + 1000 >= c) {
            Start = static_cast<int>(Open) + 1;
            Length = static_cast<int>(Close - Open) + 1;
            found = true;
        }
        return false;
    });
    return found;
}

// The first complete tag, reading the text from its top, whose upper-cased text begins with
// "<" + Name and a name's end there: (0-based start, length), or (-1, 0).
inline std::pair<int, int> FirstTag(const std::string& Text, const std::string& Name)
{
    std::pair<int, int> found{-1, 0};
    ReadFromTop(Text, std::string::npos, [&](size_t Open, size_t Close, bool Comment) {
        if (Comment || Close == std::string::npos || AnsiUpperCase(Text.substr(Open, Name.size() + 1)) != "<" + Name ||
            !NameEnds(Text, Open + 1 + Name.size()))
            return true;
        found = {static_cast<int>(Open), static_cast<int>(Close - Open) + 1};
        return false;
    });
    return found;
}

// Whether position C lies in the content of a style element, reading the text from its top: From
// is the offset just after its start tag's ">", To the offset of the "<" of its end tag, -1 when
// that lies beyond the 1000 bytes from C.
inline bool StyleContentAround(const std::string& Text, int C, int& From, int& To)
{
    const std::string window = Text.substr(0, std::min(Text.size(), static_cast<size_t>(C) + 1000));
    const size_t c = static_cast<size_t>(C);
    bool found = false;
    ReadFromTop(window, c, [&](size_t Open, size_t Close, bool Comment) {
        if (Close == std::string::npos || Close >= c) return false;  // C lies in it
        if (Comment || ContentAfter(window, Open, Close) != "style") return true;
        const size_t end = EndTagAt(window, Close + 1, "style");
        if (end != std::string::npos && end < c) return true;
        From = static_cast<int>(Close) + 1;
        To = end == std::string::npos ? -1 : static_cast<int>(end);
        found = true;
        return false;
    });
    return found;
}

}  // namespace tagref
