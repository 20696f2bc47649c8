// Code page 932 conversion and double-byte aware case mapping.
#include <gtest/gtest.h>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

TEST(Cp932, RoundTripsThroughUnicode)
{
    const std::string s = "aｱ日本語ソ表\\";
    EXPECT_EQ(cp932::ToUtf16(s), u"aｱ日本語ソ表\\");
    EXPECT_EQ(cp932::FromUtf16(cp932::ToUtf16(s)), s);
    EXPECT_EQ(cp932::ToUtf8("日本"), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(cp932::FromUtf8(cp932::ToUtf8(s)), s);
    // A lone lead byte at the end is one unmapped byte, never a read past the end.
    EXPECT_EQ(cp932::ToUtf16(std::string("a\x82", 2)), std::u16string(u"a\uFFFD"));
}

TEST(Cp932, CaseMappingLeavesDoubleBytePairsAlone)
{
    // 0x83 0x61 is a katakana whose trail byte is the letter 'a'.
    const std::string kana = "\x83\x61";
    EXPECT_EQ(AnsiUpperCase("ab" + kana + "c"), "AB" + kana + "C");
    EXPECT_EQ(AnsiLowerCase("AB\x83\x41Z"), "ab\x83\x41z");
    EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
    EXPECT_NE(AnsiCompareText(kana, "\x83\x41"), 0);
}
