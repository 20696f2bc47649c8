// Small byte-string helpers shared by the script engine's units.
#pragma once

#include <string_view>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace kvs {

// Trims blanks and control characters (every byte up to 0x20) at both ends.
inline AnsiString Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return AnsiString(s.substr(b, e - b));
}

inline bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

inline bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Whole-text comparison without regard to ASCII letter case; a double-byte character's trail
// byte is compared as it stands.
inline bool SameTextDbcs(std::string_view a, std::string_view b) { return a.size() == b.size() && cp932::CompareText(a, b) == 0; }

// 0-based offset of the first occurrence of Part that does not begin on a trail byte; npos
// when none or when Part is empty.
inline size_t FindDbcs(std::string_view s, std::string_view part)
{
    if (part.empty()) return std::string_view::npos;
    for (size_t i = 0; i + part.size() <= s.size();) {
        if (s.compare(i, part.size(), part) == 0) return i;
        i += (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    return std::string_view::npos;
}

}  // namespace kvs
