// Small byte-string helpers shared by the script engine's units.
#pragma once

#include <string_view>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace kvs {

using ::Trim;

inline bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

inline bool Contains(std::string_view s, std::string_view part) { return AnsiFind(s, part) != std::string_view::npos; }

// 0-based offset of the first character C at or after From (a character start), npos when none.
// A byte below 0x40 is never the second byte of a character, so such a C is found by byte.
inline size_t FindChar(std::string_view s, char c, size_t from = 0)
{
    if (static_cast<unsigned char>(c) < 0x40) return s.find(c, from);  // below 0x40: bytes are right
    return AnsiFind(s, std::string_view(&c, 1), from);
}

// Whole-text comparison without regard to ASCII letter case; a double-byte character's trail
// byte is compared as it stands.
inline bool SameTextDbcs(std::string_view a, std::string_view b) { return a.size() == b.size() && cp932::CompareText(a, b) == 0; }

// 0-based offset of the first occurrence of Part that does not begin on a trail byte; npos
// when none or when Part is empty.
inline size_t FindDbcs(std::string_view s, std::string_view part) { return AnsiFind(s, part); }

// The text with each "\r\n" written as four characters made a line break. The backslash is
// looked for by character: it can be the second byte of one (ソ 83 5C, 表 95 5C).
inline AnsiString WrittenLineBreaks(std::string_view Text)
{
    AnsiString out;
    size_t from = 0;
    for (size_t p = AnsiFind(Text, "\\r\\n"); p != std::string_view::npos; p = AnsiFind(Text, "\\r\\n", from)) {
        out.append(Text.substr(from, p - from));
        out += "\r\n";
        from = p + 4;
    }
    out.append(Text.substr(from));
    return out;
}

// Counts the nesting of something (statement lists, menu sections) for as long as one runs.
class TNestingGuard {
public:
    explicit TNestingGuard(int& Count) : FCount(Count) { ++FCount; }
    ~TNestingGuard() { --FCount; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& FCount;
};

}  // namespace kvs
