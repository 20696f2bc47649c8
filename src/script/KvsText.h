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

inline bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Whole-text comparison without regard to ASCII letter case; a double-byte character's trail
// byte is compared as it stands.
inline bool SameTextDbcs(std::string_view a, std::string_view b) { return a.size() == b.size() && cp932::CompareText(a, b) == 0; }

// 0-based offset of the first occurrence of Part that does not begin on a trail byte; npos
// when none or when Part is empty.
inline size_t FindDbcs(std::string_view s, std::string_view part) { return AnsiFind(s, part); }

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
