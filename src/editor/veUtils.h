// Double-byte aware helpers on code page 932 byte strings shared by the editor control and its text model.
#pragma once

#include <cstdint>
#include <string_view>

#include "vcl/Classes.h"
#include "vcl/Cursors.h"

// Positions: every Index here is a 1-based byte position into the string, and a range is
// Index .. Index + Count - 1 inclusive, so that the callers' column and offset arithmetic,
// which is 1-based throughout the editor, can pass its values straight in.
//
// Characters: whether a byte is the first or the second byte of a double-byte character is
// decided by walking the string from its start with the lead-byte set of code page 932
// (0x81..0x9F, 0xE0..0xFC), never by looking at the byte alone. A lead byte as the very last
// byte of a string has no second byte and is a character of one byte; nothing reads past the end.

// The editor's two cursors of its own, beside the standard ones.
constexpr TCursor crRightArrow = 1958;   // left margin
constexpr TCursor crDragSelCopy = 1959;  // dragging a selection to copy it

// A set of byte values.
struct TCharSet {
    uint64_t Bits[4] = {};

    constexpr bool Contains(unsigned char c) const { return (Bits[c >> 6] >> (c & 63)) & 1u; }
    constexpr void Include(unsigned char c) { Bits[c >> 6] |= uint64_t{1} << (c & 63); }
    constexpr void Exclude(unsigned char c) { Bits[c >> 6] &= ~(uint64_t{1} << (c & 63)); }
    constexpr TCharSet& IncludeRange(unsigned char First, unsigned char Last)
    {
        for (unsigned c = First; c <= Last; ++c) Include(static_cast<unsigned char>(c));
        return *this;
    }
    constexpr bool Empty() const { return (Bits[0] | Bits[1] | Bits[2] | Bits[3]) == 0; }
    bool operator==(const TCharSet&) const = default;
};

// Bytes that may form a mail address.
extern const TCharSet MailChars;
// Bytes that may continue a URL after its prefix. Programs may add bytes (single-byte
// characters only: a run never takes a lead byte).
extern TCharSet UrlChars;

// Double-byte positions.
bool IsDBCS1(std::string_view S, int Index);  // a double-byte character starts at Index
bool IsDBCS2(std::string_view S, int Index);  // Index is a second byte
char IndexChar(std::string_view S, int Index);  // NUL outside S
// How many of the first min(length of S, Count) bytes equal C.
int IncludeCharCount(std::string_view S, char C, int Count);

// Copying and deleting whole characters. A range edge that cuts a double-byte character moves:
//   AnsiCopy  / AnsiDelete:  both edges inward (the cut characters are left out);
//   AnsiCopyE / AnsiDeleteE: start inward, end outward;
//   AnsiCopyW / AnsiDeleteW: both edges outward (the cut characters are included).
// The range is clipped to S first; when it is empty or lies wholly before or after S nothing
// is copied or deleted (Count := 0, Index unchanged). AnsiCopy* give the adjusted range back;
// AnsiDelete* return the number of bytes deleted.
AnsiString AnsiCopy(std::string_view S, int& Index, int& Count);
AnsiString AnsiCopyE(std::string_view S, int& Index, int& Count);
AnsiString AnsiCopyW(std::string_view S, int& Index, int& Count);
int AnsiDelete(AnsiString& S, int Index, int Count);
int AnsiDeleteE(AnsiString& S, int Index, int Count);
int AnsiDeleteW(AnsiString& S, int Index, int Count);

// Sub occurs in S starting at a character start of S (so a character of a set string is
// never found across two of its characters); false for an empty Sub.
bool IsInclude(std::string_view Sub, std::string_view S);
// The single-byte characters of S; double-byte characters (and a lone lead byte) are left out.
TCharSet StrToCharSet(std::string_view S);
// The bytes of the set in ascending order.
AnsiString CharSetToStr(const TCharSet& Set);

// The first mail address (a run of MailChars holding "@" and, later, ".") or URL ("ftp:",
// "http:", "https:" or "www." followed by a run of UrlChars) of S. Runs consist of single-byte
// characters and start at character starts. Index and Length are 0 when none is found.
bool IsMail(std::string_view S, int& Index, int& Length);
bool IsUrl(std::string_view S, int& Index, int& Length);

// Replaces the lines of Strings by the lines of S, split at CR LF, a lone CR or a lone LF; a
// line end at the very end of S gives no empty last line. NUL is an ordinary byte.
void StrToStrings(std::string_view S, TStrings* Strings);
// Width of the leading blanks: a blank 1, a full-width blank 2; -1 for an empty S.
int TopSpace(std::string_view S);
// S without its leading bytes up to 0x20 and full-width blanks.
AnsiString TrimLeftDBCS(std::string_view S);
// S without its trailing bytes up to 0x20, stopping at a tab.
AnsiString TabbedTrimRight(std::string_view S);

inline int Max(int A, int B) { return A > B ? A : B; }
inline int Min(int A, int B) { return A < B ? A : B; }

// Line ranges of string lists; line indices are 0-based, as in TStrings. Objects move with
// their lines, and the changed list is bracketed by BeginUpdate / EndUpdate.
// Inserts every line of Source into Dest before line Index (0 <= Index <= Dest's count).
void InsertStrings(TStrings* Source, TStrings* Dest, int Index);
// Deletes lines Index .. Index + Count - 1; lines beyond the list are ignored.
void DeleteStrings(TStrings* Strings, int Index, int Count);
// Replaces Dest's lines Index .. Index + Count - 1 by the lines of Source.
void ChangeStrings(TStrings* Source, TStrings* Dest, int Index, int Count);

// Cursor identifiers with the editor's own two cursors added to the standard ones.
AnsiString VCursorToString(TCursor Cursor);  // empty for a cursor without identifier
TCursor VStringToCursor(const AnsiString& Text);  // raises EConvertError for an unknown non-number
void VGetCursorValues(const TGetStrProc& Proc);
