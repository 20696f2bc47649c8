// The file bar's design from the settings and the drawing of one tab in each state.
#include <gtest/gtest.h>

#include "app/FileBarDesign.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"

namespace {

// Scans every pixel of the rectangle and stops at the first exact match; an empty rectangle gives
// false.
bool HasColor(TBitmap& B, const TRect& R, TColor C)
{
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (B.Canvas()->Pixels(x, y) == C) return true;
    return false;
}

TEST(FileBarDesign, ReadsTheSettingsAndKeepsDefaults)
{
    TempDir dir;
    // Only three design keys and one file-bar key are set, so every other field must keep its
    // built-in default.
    dir.Write("Kelvadore.ini", "[FBDI]\r\nATback=255\r\nMODunderlineF=0\r\nGradationDestination=2\r\n"
                               "[FILEBAR]\r\nShowIcon=0\r\n");
    TIniFile ini(dir.File("Kelvadore.ini"));
    TFileBarDesign d;
    d.Load(ini);
    EXPECT_EQ(d.AT.Back, 255);
    EXPECT_EQ(d.AT.Border, clAppWorkSpace);
    EXPECT_EQ(d.MO.Back, static_cast<TColor>(0xE1CAC1));
    EXPECT_FALSE(d.MODunderlineF);
    EXPECT_FALSE(d.ShowIcon);
    EXPECT_EQ(d.GradationDestination, 2);
    // Colors returns a reference to the state's own colour set, so marked tabs share the HLT
    // fields and group tabs the GRP fields.
    EXPECT_EQ(&d.Colors(tsMarked), &d.HLT);
    EXPECT_EQ(&d.Colors(tsGroup), &d.GRP);
}

TEST(FileBarDesign, TabsInTheirStateColours)
{
    EnsureApplication();
    TFileBarDesign d;
    TBitmap b;
    b.SetSize(120, 22);
    TTabFace f;
    // The tab starts at x=1, so that column carries the border, and x=60, y=2 lies inside the back
    // colour.
    f.Rect = Rect(1, 0, 119, 22);
    f.Caption = "index.htm";
    int iconX = -1, iconY = -1;
    // The callback only records where the icon would go; the caption is then looked for from x=21,
    // to the right of it.
    f.DrawIcon = [&](TCanvas*, int X, int Y) { iconX = X, iconY = Y; };
    for (TTabState s : {tsActive, tsOther, tsGroup, tsHot, tsMarked}) {
        f.State = s;
        DrawFileTab(b.Canvas(), d, f);
        EXPECT_EQ(b.Canvas()->Pixels(60, 2), ColorToRGB(d.Colors(s).Back)) << s;
        EXPECT_EQ(b.Canvas()->Pixels(1, 10), ColorToRGB(d.Colors(s).Border)) << s;
        EXPECT_TRUE(HasColor(b, Rect(21, 0, 119, 22), ColorToRGB(d.Colors(s).Font))) << s;
    }
    EXPECT_EQ(iconX, 6);
    EXPECT_EQ(iconY, 3);

    // A modified document: its caption in the modified colour, underlined; the line along the
    // bottom only when asked.
    f.State = tsActive;
    f.Modified = true;
    DrawFileTab(b.Canvas(), d, f);
    EXPECT_TRUE(HasColor(b, Rect(21, 0, 119, 22), clBlue));
    EXPECT_NE(b.Canvas()->Pixels(60, 20), clBlue);
    d.MODunderlineT = true;
    DrawFileTab(b.Canvas(), d, f);
    EXPECT_EQ(b.Canvas()->Pixels(60, 21), clBlue);

    // A gradient runs from the back colour to the gradation colour.
    d.UseGradation = true;
    d.AT.Back = clBlack;
    f.Modified = false;
    // An empty caption keeps text pixels out of the samples taken across the gradient.
    f.Caption = "";
    DrawFileTab(b.Canvas(), d, f);
    EXPECT_EQ(b.Canvas()->Pixels(1, 10), ColorToRGB(d.AT.Border));
    // The low byte of a TColor is red: near zero beside the black back colour, near full at the
    // far edge.
    EXPECT_LT(b.Canvas()->Pixels(2, 10) & 0xFF, 8);
    EXPECT_GT(b.Canvas()->Pixels(117, 10) & 0xFF, 0xF0);
}

}  // namespace
