// Reading CSS text character by character: the walker over code, the style tags and comment marks around a page's sheet, the search for a code character, the parts of a declaration.
#include "html/CssText.h"

#include <algorithm>

#include "html/HtmlText.h"
#include "vcl/SysUtils.h"

namespace csstext {

namespace {

bool LineEnd(char C) { return C == '\r' || C == '\n'; }

// The closing quote of the string whose opening quote is at Open: the next unescaped quote of
// its kind before the line ends; npos when the line has none.
size_t StringEnd(std::string_view Text, size_t Open)
{
    const char quote = Text[Open];
    for (size_t i = Open + 1; i < Text.size(); i += AnsiCharLen(Text, i)) {
        const char c = Text[i];
        if (LineEnd(c)) return npos;
        if (c == quote) return i;
        // The escaped character is the string's own; a line end stays one.
        if (c == '\\' && i + 1 < Text.size() && !LineEnd(Text[i + 1])) i += 1;
    }
    return npos;
}

}  // namespace

TTag StyleTagAt(std::string_view Text, size_t At)
{
    if (At >= Text.size() || Text[At] != '<') return NoTag;
    const bool end = At + 1 < Text.size() && Text[At + 1] == '/';
    if (!htmltext::ElementNameAt(Text, At + (end ? 2 : 1), "style")) return NoTag;
    return end ? EndTag : StartTag;
}

bool TWalker::Next()
{
    // "/", "*", "\" and the quotes are below 0x40, never a trail byte: the byte after one of them
    // starts a character.
    while (FPos < FText.size()) {
        const size_t i = FPos;
        FPos += AnsiCharLen(FText, i);
        if (FPos != i + 1) {
            if (FComment) continue;
            FAt = i;
            FTag = NoTag;
            return true;
        }
        const char c = FText[i];
        const char next = FPos < FText.size() ? FText[FPos] : '\0';
        if (FComment) {
            if (c == '*' && next == '/') FComment = false, ++FPos;
            continue;
        }
        if (c == '/' && next == '*') {
            FComment = true, ++FPos;
            continue;
        }
        if (c == '<' && (FTag = StyleTagAt(FText, i)) != NoTag) {
            // Its quoted values are the tag's own, not CSS strings.
            const size_t lineEnd = std::min(FText.find_first_of("\r\n", i), FText.size());
            const size_t close = htmltext::TagClose(FText.substr(0, lineEnd), i);
            FPos = close == npos ? lineEnd : close + 1;
            FAt = i;
            return true;
        }
        // "<", "!", "-" and ">" are below 0x40 as well: the marks are found by their bytes.
        if (FText.substr(i, 4) == "<!--" || FText.substr(i, 3) == "-->") {
            FPos = i + (c == '<' ? 4 : 3);
            FAt = i;
            FTag = CommentMark;
            return true;
        }
        if (c == '"' || c == '\'') {
            if (const size_t close = StringEnd(FText, i); close != npos) {
                FPos = close + 1;
                continue;
            }
        } else if (c == '\\' && FPos < FText.size() && !LineEnd(next)) {
            FPos += AnsiCharLen(FText, FPos);  // the escaped character is no punctuation
        }
        FAt = i;
        FTag = NoTag;
        return true;
    }
    return false;
}

size_t FindCode(std::string_view Text, char C, size_t From)
{
    for (TWalker w(Text, From); w.Next();)
        if (w.Tag() == NoTag && w.Char() == C) return w.At();
    return npos;
}

TDeclaration ReadDeclaration(std::string_view Declaration)
{
    TDeclaration d;
    const std::string_view s = Declaration;
    size_t i = 0;
    for (;;) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
        if (s.substr(i, 2) != "/*") break;
        const size_t end = AnsiFind(s, "*/", i + 2);
        i = end == npos ? s.size() : end + 2;
    }
    d.NameAt = i;
    d.Colon = FindCode(s, ':', i);
    return d;
}

void DeclarationParts(std::string_view Declaration, AnsiString& Name, AnsiString& Value)
{
    const TDeclaration d = ReadDeclaration(Declaration);
    if (d.Colon == npos) {
        Name = Trim(Declaration.substr(d.NameAt));
        Value.clear();
        return;
    }
    Name = Trim(Declaration.substr(d.NameAt, d.Colon - d.NameAt));
    Value = Trim(Declaration.substr(d.Colon + 1));
}

}  // namespace csstext
