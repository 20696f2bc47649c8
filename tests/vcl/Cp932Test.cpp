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
    // Every character of the code page comes back as itself or as the code page's first
    // spelling of the same character (the duplicate rows); one with none comes back as '?'.
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string unit = cp932::ToUtf16(code);
            ASSERT_EQ(unit.size(), 1u);
            if (unit[0] == 0xFFFD) continue;
            ++mapped;
            const std::string back = cp932::FromUtf16(unit);
            ASSERT_EQ(back.size(), 2u) << std::hex << lead << " " << trail;
            EXPECT_EQ(cp932::ToUtf16(back), unit) << std::hex << lead << " " << trail;
            if (back != code) {
                EXPECT_LT(static_cast<unsigned char>(back[0]) << 8 | static_cast<unsigned char>(back[1]), lead << 8 | trail);
            }
        }
    }
    EXPECT_GT(mapped, 7000);
    EXPECT_EQ(cp932::FromUtf16(u"\u0100\uFFFF"), std::string("??"));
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

// Input methods and web pages on this platform give other characters than the code page's own
// for some code page 932 characters: coming in as text they take the code page's bytes, going
// out the code page's own character stands; in a file name they stay unmapped.
TEST(Cp932, TheCharactersOtherSystemsGiveForCodePageCharactersTakeTheirBytes)
{
    const struct {
        char16_t Given;  // what the platform gives
        const char* Bytes;
        char16_t Own;  // the code page's own character for the bytes
    } pairs[] = {
        {u'\u301C', "\x81\x60", u'\uFF5E'}, {u'\u2212', "\x81\x7C", u'\uFF0D'}, {u'\u2016', "\x81\x61", u'\u2225'},
        {u'\u2014', "\x81\x5C", u'\u2015'}, {u'\u00A2', "\x81\x91", u'\uFFE0'}, {u'\u00A3', "\x81\x92", u'\uFFE1'},
        {u'\u00AC', "\x81\xCA", u'\uFFE2'},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.Bytes);
        const std::u16string given(1, p.Given), own(1, p.Own);
        EXPECT_EQ(cp932::FromUtf16(given), p.Bytes);
        EXPECT_EQ(cp932::FromUtf16(own), p.Bytes);
        EXPECT_EQ(cp932::ToUtf16(p.Bytes), own);
        EXPECT_EQ(cp932::FromUtf8(cp932::ToUtf8(p.Bytes)), p.Bytes);
        EXPECT_EQ(cp932::NameFromUtf16(given), "?");
        EXPECT_EQ(cp932::NameFromUtf16(own), p.Bytes);
    }
    // UTF-8 text with them, as a web page has it.
    EXPECT_EQ(cp932::FromUtf8("a\xE3\x80\x9C" "b\xE2\x88\x92"), "a\x81\x60" "b\x81\x7C");
    EXPECT_EQ(cp932::NameFromUtf8("a\xE3\x80\x9C"), "a?");
}
