// Owner-drawn menu items of the engine: sizes and colours from the item's style text.
#include "script/KvsTesting.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"

namespace {

using KvsMenuDrawTest = KvsTest;

// Each style text is paired with the colour StyleColor must give back, and -1 marks a text it
// rejects. Identifiers match in any letter case. Hexadecimal needs exactly six digits, with or
// without "#", read as red, green, blue: "#00ff80" is RGBToColor(0, 255, 128), while "#FF00" has
// too few digits and "#GG0000" is not hexadecimal.
TEST_F(KvsMenuDrawTest, StyleColoursAreIdentifiersNullOrHexadecimal)
{
    const std::pair<const char*, TColor> cases[] = {
        {"clRed", clRed},       {"CLRED", clRed},       {"clHighlight", clHighlight}, {"clNone", clNone},
        {"#FF0000", clRed},     {"ff0000", clRed},      {"#00ff80", RGBToColor(0, 255, 128)},
        {"#FF00", -1},          {"red", -1},            {"#GG0000", -1},
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(TKvsScript::StyleColor(text, clBlue), colour) << text;
    // Only "NULL" falls back to the default passed in, here clBlue.
    EXPECT_EQ(TKvsScript::StyleColor("NULL", clBlue), clBlue);
}

TEST_F(KvsMenuDrawTest, MeasuringTakesWidthAndHeightWrittenInLowerCase)
{
    TMenuItem item(nullptr);
    TBitmap b;
    // With an empty hint the size is 150 by 20. Other keys such as fontname and left leave it
    // alone. "Width" with a capital is not read, and "abc" is no number, so both keep their
    // defaults. Of a repeated key the later value, 40, wins.
    const std::tuple<const char*, int, int> cases[] = {
        {"", 150, 20},
        {"fontname=ＭＳ ゴシック,width=250,left=8,height=32", 250, 32},
        {"Width=300,height=abc", 150, 20},
        {"width=10,width=40", 40, 20},
    };
    for (const auto& [style, w, h] : cases) {
        item.SetHint(style);
        int width = 0, height = 0;
        Kvs->MenuMeasureItem(&item, b.Canvas(), width, height);
        EXPECT_EQ(width, w) << style;
        EXPECT_EQ(height, h) << style;
    }
}

TEST_F(KvsMenuDrawTest, DrawingFillsWithTheStateColoursAndPutsEachCaptionLineOnARow)
{
    TMenuItem item(nullptr);
    // The caption splits at each CR LF into three lines: an empty one, then "<B>", then "</B>".
    item.SetCaption("\r\n<B>\r\n</B>");
    item.SetHint("bkcolor=#0000FF,SelectedBKcolor=clLime,border=true,bordercolor=clRed,ftcolor=clWhite");
    TBitmap b;
    b.SetSize(120, 60);
    Kvs->MenuDrawItem(&item, b.Canvas(), Rect(0, 0, 120, 60), false);
    EXPECT_EQ(b.Canvas()->Pixels(60, 2), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(0, 20), clRed);  // the border
    // Text on the second and third rows, none on the first (an empty line).
    auto inked = [&b](int Top, int Bottom) {
        // A pixel counts as ink when it is neither the blue fill nor the red border, scanning
        // columns 4 to 59. Rows start at y = 4 and are each TextHeight("Ag") tall.
        for (int y = Top; y < Bottom; ++y)
            for (int x = 4; x < 60; ++x)
                if (b.Canvas()->Pixels(x, y) != clBlue && b.Canvas()->Pixels(x, y) != clRed) return true;
        return false;
    };
    const int row = b.Canvas()->TextHeight("Ag");
    EXPECT_FALSE(inked(4, 4 + row));
    EXPECT_TRUE(inked(4 + row, 4 + 2 * row));
    EXPECT_TRUE(inked(4 + 2 * row, 4 + 3 * row));
    // Drawn again as selected, the fill comes from SelectedBKcolor.
    Kvs->MenuDrawItem(&item, b.Canvas(), Rect(0, 0, 120, 60), true);
    EXPECT_EQ(b.Canvas()->Pixels(60, 2), clLime);
}

}  // namespace
