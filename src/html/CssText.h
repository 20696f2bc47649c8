// Reading CSS text character by character: which characters stand outside its quoted strings and comments.
#pragma once

#include <string>
#include <string_view>

#include "vcl/System.h"

namespace csstext {

constexpr size_t npos = std::string_view::npos;

// A page holds its style sheet between a "<style ...>" start tag and a "</style>" end tag, which
// are HTML, not CSS. A style tag is "<style" or "</style" in any letter case followed by a
// blank, "/", ">" or the end of the text. A sheet may be wrapped in "<!--" and "-->" to hide it
// from browsers that do not know the style element (CommentMark): those are no part of any rule.
enum TTag { NoTag, StartTag, EndTag, CommentMark };
// The style tag whose "<" is at At (a character start); NoTag when none begins there.
TTag StyleTagAt(std::string_view Text, size_t At);

// Walks CSS text from a character start, one character at a time, and stops at each character
// that is code: one outside quoted strings and comments and not escaped by a backslash. Only
// such a character is CSS punctuation ("{", "}", ";", ":", parentheses); a double-byte character
// is one step and never punctuation, whatever its trail byte.
//  - A comment runs from "/*" to the next "*/", over any number of lines.
//  - A quoted string runs from a quote to the next unescaped quote of its kind on the same line;
//    a quote without one there is an ordinary character (so that a quote left open while
//    typing takes in nothing past its line, as it does in a tag).
//  - A backslash escapes the character after it, in a string or out of one, but not a line end.
//  - A style tag (StyleTagAt) is one step: Next stops at its "<" and goes on after its ">", the
//    first one outside its quoted attribute values on its line (the line's end without one).
//  - A "<!--" or a "-->" outside strings and comments is one step as well (CommentMark).
// Offsets are byte offsets into the text the walker was given, which it does not own.
class TWalker {
public:
    // From: a character start; InComment: whether From lies inside a comment.
    explicit TWalker(std::string_view Text, size_t From = 0, bool InComment = false)
        : FText(Text), FPos(From), FComment(InComment)
    {
    }
    // Moves to the next code character or style tag; false at the end of the text.
    bool Next();
    // The offset of the code character or tag Next stopped at, and its first byte ("<" for a tag,
    // "<" or "-" for a comment mark).
    size_t At() const { return FAt; }
    char Char() const { return FText[FAt]; }
    // The style tag or comment mark Next stopped at; NoTag at a code character.
    TTag Tag() const { return FTag; }
    // Whether the text walked so far ends inside a comment.
    bool InComment() const { return FComment; }

private:
    std::string_view FText;
    size_t FPos;
    size_t FAt = npos;
    TTag FTag = NoTag;
    bool FComment;
};

// The first code character C (a byte below 0x80, no "<" of a tag) at or after From, a character
// start outside strings and comments; npos when there is none.
size_t FindCode(std::string_view Text, char C, size_t From = 0);

// A declaration as a rule body is split into it: NameAt is where its name begins, past the
// blanks and comments that lead it; Colon is its first code ":", npos when it has none.
struct TDeclaration {
    size_t NameAt = 0;
    size_t Colon = npos;
};
TDeclaration ReadDeclaration(std::string_view Declaration);
// The declaration's property name and value, both trimmed; the name is all its text past what
// leads it, and the value empty, when it has no ":".
void DeclarationParts(std::string_view Declaration, AnsiString& Name, AnsiString& Value);

}  // namespace csstext
