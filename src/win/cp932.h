// Code page 932 (Shift-JIS) services: lead bytes, conversion to and from Unicode, and case mapping.
#pragma once

#include <string>
#include <string_view>

namespace cp932 {

// The first bytes of double-byte characters: 0x81..0x9F and 0xE0..0xFC.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Builds the conversion tables now (safe on any thread); the first conversion builds them otherwise.
void Prepare();

// Conversion at the platform boundary. Bytes without a mapping become U+FFFD on the way in
// and '?' on the way out; a lone lead byte at the end of the text is one unmapped byte.
std::u16string ToUtf16(std::string_view s);
// The same into Out, which has room for s.size() units; returns the units written.
size_t ToUtf16(std::string_view s, char16_t* Out);
std::string ToUtf8(std::string_view s);
// Text from the platform. Besides the code page's own characters, those that input methods
// and web pages on this platform give for some of them (U+301C WAVE DASH for 81 60, U+2212
// MINUS SIGN for 81 7C, U+2016, U+2014, U+00A2, U+00A3, U+00AC) take their bytes; text going
// out keeps the code page's own mapping (81 60 is U+FF5E).
std::string FromUtf16(std::u16string_view s);
std::string FromUtf8(std::string_view s);
// A name from the platform (a file name): only characters that come back as themselves take
// bytes, the others become '?', so that a name never leads to another file.
std::string NameFromUtf16(std::u16string_view s);
std::string NameFromUtf8(std::string_view s);

// ASCII letters change case; a double-byte pair is one character and is left as it is.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Byte order comparison after folding ASCII letters to upper case, pair-aware; <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);

}  // namespace cp932
