// Width and kana conversion, character references, and converting an editor's selection.
#include "HtmlTesting.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "win/cp932.h"

namespace {

struct KanaTest : HtmlFixture {};

char16_t Unicode(const AnsiString& Character)
{
    const std::u16string u = cp932::ToUtf16(Character);
    return u.size() == 1 ? u[0] : u'\0';
}

TEST_F(KanaTest, AsciiWidensToTheJapaneseFullWidthFormsAndBack)
{
    for (int c = 0x20; c <= 0x7E; ++c) {
        const AnsiString ascii(1, static_cast<char>(c));
        const AnsiString full = THtmlMethod::ToFullWidth(ascii);
        char16_t expect = static_cast<char16_t>(c + 0xFEE0);
        switch (c) {
        case ' ': expect = u'\u3000'; break;
        case '"': expect = u'\u201D'; break;   // ”
        case '\'': expect = u'\u2019'; break;  // ’
        case '\\': expect = u'\uFFE5'; break;  // ￥
        default: break;
        }
        EXPECT_EQ(Unicode(full), expect) << ascii;
        EXPECT_EQ(THtmlMethod::ToHalfWidth(full), ascii) << ascii;
    }
    EXPECT_EQ(THtmlMethod::ToHalfWidth("０１９ＡＺａｚ　＂＇＼"), "019AZaz \"'\\");
    EXPECT_EQ(THtmlMethod::ToFullWidth("Web 2.0"), "Ｗｅｂ　２．０");
}

TEST_F(KanaTest, HalfWidthKanaWidenWithTheirVoicedMarksAndNarrowBack)
{
    const char16_t full[63] = {
        0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
        0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
        0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
        0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
        0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
    };
    int voiced = 0, semiVoiced = 0;
    for (int k = 0xA1; k <= 0xDF; ++k) {
        const AnsiString half(1, static_cast<char>(k));
        const AnsiString wide = THtmlMethod::ToFullWidth(half);
        EXPECT_EQ(Unicode(wide), full[k - 0xA1]) << k;
        EXPECT_EQ(THtmlMethod::ToHalfWidth(wide), half) << k;
        for (const char* mark : {"\xDE", "\xDF"}) {
            const AnsiString pair = half + mark;
            const AnsiString one = THtmlMethod::ToFullWidth(pair);
            if (one.size() == 2) {
                // One character: the voiced form follows its plain one in Unicode, and ヴ is ウ's.
                const char16_t expect = k == 0xB3 ? u'\u30F4' : static_cast<char16_t>(full[k - 0xA1] + (*mark == '\xDE' ? 1 : 2));
                EXPECT_EQ(Unicode(one), expect) << k;
                ++(*mark == '\xDE' ? voiced : semiVoiced);
            } else {
                EXPECT_EQ(one, wide + THtmlMethod::ToFullWidth(mark)) << k;  // the mark stands alone
            }
            EXPECT_EQ(THtmlMethod::ToHalfWidth(one), pair) << k;
        }
    }
    EXPECT_EQ(voiced, 21);     // カ行 サ行 タ行 ハ行 and ヴ
    EXPECT_EQ(semiVoiced, 5);  // ハ行
    EXPECT_EQ(THtmlMethod::ToFullWidth("ｶﾞｷﾞｸﾞﾊﾟｳﾞｱﾞﾟ"), "ガギグパヴア゛゜");
    // No half-width form: hiragana, ヰヱヵヶヮ and kanji stay.
    EXPECT_EQ(THtmlMethod::ToHalfWidth("ひらがなヰヱヵヶヮ漢字"), "ひらがなヰヱヵヶヮ漢字");
}

TEST_F(KanaTest, RandomHalfWidthTextWidensToValidCharactersAndNarrowsBack)
{
    std::mt19937 rng(106);
    for (int n = 0; n < 2000; ++n) {
        AnsiString half;
        for (int len = static_cast<int>(rng() % 12); len-- > 0;) {
            const int pick = static_cast<int>(rng() % 3);
            half += static_cast<char>(pick == 0 ? 0x20 + rng() % 95 : pick == 1 ? 0xA1 + rng() % 63 : 0xDE + rng() % 2);
        }
        const AnsiString full = THtmlMethod::ToFullWidth(half);
        EXPECT_EQ(cp932::ToUtf16(full).find(u'\uFFFD'), std::u16string::npos) << half;
        EXPECT_EQ(THtmlMethod::ToHalfWidth(full), half);
    }
}

TEST_F(KanaTest, HiraganaAndKatakanaTurnIntoEachOther)
{
    int pairs = 0;
    for (int code = 0x829F; code <= 0x82F1; ++code) {
        const AnsiString hira{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const AnsiString kata = THtmlMethod::ToKatakana(hira);
        EXPECT_EQ(Unicode(kata), Unicode(hira) + 0x60) << code;
        EXPECT_EQ(THtmlMethod::ToHiragana(kata), hira) << code;
        ++pairs;
    }
    EXPECT_EQ(pairs, 83);
    EXPECT_EQ(THtmlMethod::ToKatakana("ゝゞ"), "ヽヾ");
    EXPECT_EQ(THtmlMethod::ToHiragana("ヽヾ"), "ゝゞ");
    // Katakana without a hiragana in the code page, and half-width katakana, stay.
    EXPECT_EQ(THtmlMethod::ToHiragana("ヴヵヶｶﾀｶﾅ"), "ヴヵヶｶﾀｶﾅ");
    EXPECT_EQ(THtmlMethod::ToKatakana("ひらがなとカタカナ、漢字。"), "ヒラガナトカタカナ、漢字。");
}

TEST_F(KanaTest, BytesWithoutAnotherFormStay)
{
    // Second bytes that look like ASCII, undefined bytes and a lone lead byte at the end.
    const AnsiString odd = AnsiString("表能\x80\xA0\xFD\xFE\xFF") + "\x81";
    for (auto convert : {THtmlMethod::ToFullWidth, THtmlMethod::ToHalfWidth, THtmlMethod::ToHiragana,
                         THtmlMethod::ToKatakana})
        EXPECT_EQ(convert(odd), odd);
    EXPECT_EQ(THtmlMethod::ToFullWidth(AnsiString("ソ\\") + "\x81"), AnsiString("ソ￥") + "\x81");
    EXPECT_EQ(THtmlMethod::ToFullWidth(""), "");
    EXPECT_EQ(THtmlMethod::ToHalfWidth("ガ"), "ｶﾞ");  // longer and shorter results come whole
}

TEST_F(KanaTest, CharacterReferencesFromTheSettingsList)
{
    std::vector<AnsiString> rows = {"amp,&amp;,&", "gt,&gt;,>", "lt,&lt;,<"};
    std::sort(rows.begin(), rows.end());
    do {
        SetList("SPECIALWORDLIST", rows);
        EXPECT_EQ(html.EncodeSpecialWords("a<b & c>d"), "a&lt;b &amp; c&gt;d") << rows[0];
        EXPECT_EQ(html.DecodeSpecialWords("a&lt;b &amp; c&gt;d"), "a<b & c>d") << rows[0];
        EXPECT_EQ(html.EncodeSpecialWords("&lt;"), "&amp;lt;") << rows[0];
        // Whatever the order of the rows, a reference is decoded once: the "&" it gives is
        // never read as the start of another reference.
        EXPECT_EQ(html.DecodeSpecialWords("&amp;lt;"), "&lt;") << rows[0];
        EXPECT_EQ(html.DecodeSpecialWords("&amp;amp;"), "&amp;") << rows[0];
    } while (std::next_permutation(rows.begin(), rows.end()));

    // Encoding and then decoding gives the text back, references and Japanese text alike.
    SetList("SPECIALWORDLIST", {"amp,&amp;,&", "lt,&lt;,<", "gt,&gt;,>", "quot,&quot;,\""});
    for (const char* text : {"&lt;", "&amp;quot;", "表示 \"ソ\" &lt;能&gt; <b>&amp;</b> & ボタン"}) {
        const AnsiString encoded = html.EncodeSpecialWords(text);
        EXPECT_EQ(html.DecodeSpecialWords(encoded), text) << encoded;
    }
    EXPECT_EQ(html.EncodeSpecialWords("表\"&amp;quot;"), "表&quot;&amp;amp;quot;");

    // A row that inserts another row's character is not encoded again by that row.
    SetList("SPECIALWORDLIST", {"semi,&#59;,;", "amp,&amp;,&", "lt,&lt;,<"});
    EXPECT_EQ(html.EncodeSpecialWords("a<b;"), "a&lt;b&#59;");
    EXPECT_EQ(html.DecodeSpecialWords("a&lt;b&#59;"), "a<b;");
    // Nor by a row that comes after it.
    SetList("SPECIALWORDLIST", {"lt,&lt;,<", "semi,&#59;,;"});
    EXPECT_EQ(html.EncodeSpecialWords("a<b;"), "a&lt;b&#59;");

    // Short rows and rows without a character change nothing.
    SetList("SPECIALWORDLIST", {"x,&x;", "y,&y;,", "", "copy,&copy;,(c),extra"});
    EXPECT_EQ(html.EncodeSpecialWords("x y (c)"), "x y &copy;");
    EXPECT_EQ(html.DecodeSpecialWords("&x; &y; &copy;"), "&x; &y; (c)");

    // The character runs to the row's final comma, so it may be a comma or hold one.
    SetList("SPECIALWORDLIST", {"pair,&pr;,a,b,", "comma,&#44;,,,", "old,&o;,o"});
    EXPECT_EQ(html.EncodeSpecialWords("x,y a,b o"), "x&#44;y &pr; &o;");
    EXPECT_EQ(html.DecodeSpecialWords("&#44;&pr;&o;"), ",a,bo");

    // Whole characters only: ア (0x83 0x41) is not found across 0x88 0x83 and "A".
    SetList("SPECIALWORDLIST", {"a,&a;,ア", "yen,&yen;,\\"});
    EXPECT_EQ(html.EncodeSpecialWords("\x88\x83" "Aア"), "\x88\x83" "A&a;");
    EXPECT_EQ(html.EncodeSpecialWords("ソ表\\"), "ソ表&yen;");

    // A character that holds its own reference decodes once and the decoding ends.
    SetList("SPECIALWORDLIST", {"loop,a,ab"});
    EXPECT_EQ(html.DecodeSpecialWords("xa"), "xab");

    SetList("SPECIALWORDLIST", {});
    EXPECT_EQ(html.EncodeSpecialWords("a<b"), "a<b");
}

TEST_F(KanaTest, AHandEditedCountIsBoundedByTheRowsPresent)
{
    SetList("SPECIALWORDLIST", {"lt,&lt;,<"});
    Set("SPECIALWORDLIST", "total", 2000000000);
    EXPECT_EQ(html.EncodeSpecialWords("<"), "&lt;");
}

TEST_F(KanaTest, ConvertingTheSelectionLeavesTheResultSelected)
{
    SetList("SPECIALWORDLIST", {"lt,&lt;,<"});
    struct Case {
        THtmlMethod::TSelectionConversion conversion;
        const char* selected;
        const char* converted;
    } cases[] = {
        {THtmlMethod::scUpperCase, "abc表", "ABC表"},      {THtmlMethod::scLowerCase, "ABC", "abc"},
        {THtmlMethod::scSpecialWords, "a<b", "a&lt;b"},     {THtmlMethod::scNormalWords, "a&lt;b", "a<b"},
        {THtmlMethod::scHalfWidth, "ガ１\r\nＡ", "ｶﾞ1\r\nA"}, {THtmlMethod::scFullWidth, "ｶﾞ1", "ガ１"},
        {THtmlMethod::scKatakana, "ひら", "ヒラ"},          {THtmlMethod::scHiragana, "カタ", "かた"},
    };
    for (const Case& c : cases) {
        SetText(AnsiString("<p>") + c.selected + "</p>\r\n");
        editor.SetSelection(3, static_cast<int>(strlen(c.selected)));
        html.ConvertSelection(&editor, c.conversion);
        EXPECT_EQ(Text(), AnsiString("<p>") + c.converted + "</p>\r\n") << c.selected;
        EXPECT_EQ(editor.SelStart(), 3);
        EXPECT_EQ(editor.SelText(), c.converted);
        editor.Undo();
        EXPECT_EQ(Text(), AnsiString("<p>") + c.selected + "</p>\r\n") << c.selected;
    }
    SetText("abc");
    editor.SetSelection(1, 0);
    html.ConvertSelection(&editor, THtmlMethod::scUpperCase);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(editor.SelStart(), 1);
    editor.SetSelection(0, 3);
    editor.SetReadOnly(true);
    html.ConvertSelection(&editor, THtmlMethod::scFullWidth);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(editor.SelText(), "abc");
}

}  // namespace
