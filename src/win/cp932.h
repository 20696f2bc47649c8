// Code page 932 (Shift-JIS) services: lead bytes, conversion to and from Unicode, and case mapping.
#pragma once

#include <string>
#include <string_view>

namespace cp932 {

// The first bytes of double-byte characters: 0x81..0x9F and 0xE0..0xFC.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Conversion at the platform boundary. Bytes without a mapping become U+FFFD on the way in
// and '?' on the way out; a lone lead byte at the end of the text is one unmapped byte.
std::u16string ToUtf16(std::string_view s);
// The same into Out, which has room for s.size() units; returns the units written.
size_t ToUtf16(std::string_view s, char16_t* Out);
std::string FromUtf16(std::u16string_view s);
std::string ToUtf8(std::string_view s);
std::string FromUtf8(std::string_view s);

// ASCII letters change case; a double-byte pair is one character and is left as it is.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Byte order comparison after folding ASCII letters to upper case, pair-aware; <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);

}  // namespace cp932
