// Colour names, codes and values, and telling colour notations apart.
#include "HtmlTesting.h"

namespace {

// Adds nothing to the HTML fixture, so each test gets its own settings file, editor and recorded
// message boxes.
struct ColorTest : HtmlFixture {};

// Packs red into the low byte, green into the next and blue into the third. For example, Rgb(255,
// 128, 0) is 0x0080FF.
constexpr int Rgb(int R, int G, int B) { return R | G << 8 | B << 16; }

TEST_F(ColorTest, CodesAndValues)
{
    struct Case {
        const char* text;
        int color;
    } cases[] = {
        {"#FF8000", Rgb(255, 128, 0)}, {"FF8000", Rgb(255, 128, 0)}, {"#ff8000", Rgb(255, 128, 0)},
        {"#GG0000", -1},               {"#F00", Rgb(240, 0, 0)},     {"", -1},
        {"#", -1},                     {"#-10000", -1},              {"# 12345", -1},
        {"x#000080", -1},  // the "#" is taken to stand first wherever it stands
    };
    // The cases pin down how a short code is read. "#F00" gives 240, 0, 0, so each digit becomes
    // the high nibble with a zero low nibble. A missing "#" is accepted, and any bad digit gives
    // -1.
    for (const Case& c : cases) EXPECT_EQ(THtmlMethod::HexToColor(c.text), c.color) << c.text;

    EXPECT_EQ(html.ColorToHex(Rgb(255, 128, 0)), "#FF8000");
    EXPECT_EQ(html.ColorToHex(0x7F000000 | Rgb(1, 2, 171)), "#0102AB");  // bits above the colour are ignored
    // The setting is written to the fixture's file after the object is built, and the next call
    // already gives lower-case digits.
    Set("HTML", "ColorCodeStyle", 1);
    EXPECT_EQ(html.ColorToHex(Rgb(255, 128, 0)), "#ff8000");
}

TEST_F(ColorTest, TheNameTableInItsOrder)
{
    TStringList names;
    names.Add("kept");
    THtmlMethod::ListColorNames(&names);
    // ListColorNames appends to the list and leaves the "kept" entry in place. That gives 141
    // entries: the one that was there plus 140 names.
    ASSERT_EQ(names.Count(), 141);
    EXPECT_EQ(names[0], "kept");
    EXPECT_EQ(names[1], "red");
    EXPECT_EQ(names[73], "aqua");
    EXPECT_EQ(names[74], "cyan");
    EXPECT_EQ(names[102], "fuchsia");
    EXPECT_EQ(names[103], "magenta");
    EXPECT_EQ(names[140], "black");
    for (int i = 1; i < names.Count(); ++i) {
        const AnsiString code = THtmlMethod::ColorNameToHex(names[i]);
        ASSERT_EQ(code.size(), 7u) << names[i];
        // Every name but the second of a shared code reads back to itself.
        if (names[i] != "cyan" && names[i] != "magenta") {
            EXPECT_EQ(THtmlMethod::ColorToColorName(THtmlMethod::HexToColor(code)), names[i]);
        }
    }

    EXPECT_EQ(THtmlMethod::ColorNameToHex("Red"), "#FF0000");
    EXPECT_EQ(THtmlMethod::ColorNameToHex("MediumPurple"), "#9370DB");
    EXPECT_EQ(THtmlMethod::ColorNameToHex("lightgrey"), "#D3D3D3");
    // Each name has one spelling in the table. "lightgrey" is there, but "grey" and "lightgray"
    // are not, so they give an empty code.
    EXPECT_EQ(THtmlMethod::ColorNameToHex("grey"), "");
    EXPECT_EQ(THtmlMethod::ColorNameToHex("lightgray"), "");
    EXPECT_EQ(THtmlMethod::ColorNameToColor("Navy"), Rgb(0, 0, 128));
    EXPECT_EQ(THtmlMethod::ColorNameToColor("black"), 0);
    // An unknown name gives 0, the same value as black.
    EXPECT_EQ(THtmlMethod::ColorNameToColor("nosuchcolour"), 0);
    EXPECT_EQ(THtmlMethod::ColorToColorName(Rgb(0, 255, 255)), "aqua");
    EXPECT_EQ(THtmlMethod::ColorToColorName(Rgb(255, 0, 255)), "fuchsia");
    EXPECT_EQ(THtmlMethod::ColorToColorName(Rgb(1, 2, 3)), "");
    Set("HTML", "ColorCodeStyle", 1);
    // The code style setting has no effect on name lookup.
    EXPECT_EQ(THtmlMethod::ColorToColorName(Rgb(255, 0, 0)), "red");
}

TEST_F(ColorTest, NotationKindsAndTheirLabels)
{
    struct Case {
        const char* text;
        int kind;
    } cases[] = {
        {" rgb(10%,20%,30%) ", 3}, {"rgb(1,2,3)", 2}, {"RGB(x)", 2},  {"#00ff00", 0}, {"#0f0", 1},
        {"#zzz", 1},               {"#12345", 4},     {"#GGGGGG", 5}, {"#", 5},       {"white", 4},
        {"nosuchword", 4},         {"", 4},
    };
    // The labels are indexed by the kind that ClassifyColorNotation returns, from 0 to 5, and the
    // test expects them exactly.
    const char* labels[] = {"16進数表記 - #RRGGBB", "16進数表記 - #RGB", "10進数表記 - rbg(n,n,n)",
                            "%表記 - rgb(n%,n%,n%)", "カラーネーム", "不明"};
    // "#zzz" counts as a #RGB form whatever its digits. A seven-character code with bad digits, or
    // a lone "#", is unknown (5). A word or an empty text counts as a colour name (4).
    for (const Case& c : cases) {
        AnsiString label;
        EXPECT_EQ(THtmlMethod::ClassifyColorNotation(c.text, label), c.kind) << c.text;
        EXPECT_EQ(label, labels[c.kind]) << c.text;
    }
    EXPECT_TRUE(THtmlMethod::IsHexColor("1234567"));  // judged by its first six
    EXPECT_TRUE(THtmlMethod::IsHexColor("12#3456"));
    EXPECT_FALSE(THtmlMethod::IsHexColor("#"));
}

}  // namespace
