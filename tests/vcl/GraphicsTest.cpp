// Canvas, colours, fonts, bitmaps and image lists, probed through the pixels they produce.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/Graphics.h"
#include "vcl/Icons.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    static void Blank(TBitmap& B, int W, int H, TColor Color = clWhite)
    {
        B.SetSize(W, H);
        B.Canvas()->Brush()->SetColor(Color);
        B.Canvas()->FillRect(Rect(0, 0, W, H));
    }

    // Leftmost and rightmost column in [From, To) holding a pixel other than the background.
    static std::pair<int, int> Ink(TBitmap& B, int From, int To, TColor Back = clWhite)
    {
        int first = -1, last = -1;
        for (int x = From; x < To; ++x)
            for (int y = 0; y < B.Height(); ++y)
                if (B.Canvas()->Pixels(x, y) != Back) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

TEST_F(GraphicsTest, SettingsFontNamesMapToTheIpaFamilies)
{
    struct Case {
        const char* Name;
        const char* Family;
    };
    for (const Case& c : {Case{"ＭＳ ゴシック", "IPAGothic"}, Case{"MS Gothic", "IPAGothic"},
                          Case{"fixedsys", "IPAGothic"}, Case{"Courier New", "IPAGothic"},
                          Case{"ＭＳ 明朝", "IPAMincho"}, Case{"ＭＳ Ｐゴシック", "IPAPGothic"},
                          Case{"MS PMincho", "IPAPMincho"}, Case{"No Such Font", ""}})
        EXPECT_EQ(SubstituteFontName(c.Name), c.Family) << c.Name;
}

TEST_F(GraphicsTest, FullWidthCharacterTakesExactlyTwoColumns)
{
    TBitmap b;
    TCanvas* c = b.Canvas();
    c->Font()->SetName("ＭＳ ゴシック");
    c->Font()->SetSize(12);
    TTextMetric tm;
    c->GetTextMetrics(tm);
    const int col = tm.tmAveCharWidth;
    ASSERT_GT(col, 3);
    EXPECT_EQ(c->TextWidth("■"), 2 * c->TextWidth("a"));
    EXPECT_EQ(c->TextWidth("a"), col);

    // The editor passes one advance per byte; Margin.Character widens every column.
    for (int dx : {col, col + 3}) {
        SCOPED_TRACE(dx);
        Blank(b, 8 * dx, tm.tmHeight);
        c->Brush()->SetColor(clWhite);
        const AnsiString text = "■■a";
        const std::vector<int> advances(text.size(), dx);
        ASSERT_TRUE(c->ExtTextOut(0, 0, ETO_OPAQUE, nullptr, text, advances.data()));
        const auto first = Ink(b, 0, 2 * dx);
        const auto second = Ink(b, 2 * dx, 4 * dx);
        const auto third = Ink(b, 4 * dx, 5 * dx);
        ASSERT_GE(first.first, 0);
        ASSERT_GE(third.first, 0);
        EXPECT_EQ(second.first - first.first, 2 * dx);  // a double-byte character advances two columns
        EXPECT_LT(first.second, 2 * dx);                // and its glyph stays inside them
        EXPECT_LT(second.second, 4 * dx);
        EXPECT_EQ(Ink(b, 5 * dx, 8 * dx).first, -1);
    }
}

TEST_F(GraphicsTest, TextBackgroundFollowsTheBrush)
{
    TBitmap b;
    TCanvas* c = b.Canvas();
    c->Font()->SetName("ＭＳ ゴシック");
    c->Font()->SetColor(clBlack);
    Blank(b, 60, 30, clWhite);
    const int h = c->TextHeight("x");

    c->Brush()->SetColor(clLime);  // solid: the character cells are painted
    c->ExtTextOut(0, 0, 0, nullptr, " ", nullptr);
    EXPECT_EQ(c->Pixels(1, 1), clLime);
    c->Brush()->SetStyle(bsClear);  // clear: they are left alone
    c->ExtTextOut(20, 0, 0, nullptr, " ", nullptr);
    EXPECT_EQ(c->Pixels(21, 1), clWhite);

    // ETO_OPAQUE fills the rectangle, ETO_CLIPPED keeps the text inside it.
    c->Brush()->SetColor(clYellow);
    const TRect r = Rect(30, 0, 40, h);
    c->ExtTextOut(30, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "■■■", nullptr);
    EXPECT_EQ(c->Pixels(39, h - 1), clYellow);
    EXPECT_EQ(Ink(b, 40, 60).first, -1);
}

// A font keeps the looks of the descriptions it switched between, and a canvas keeps the layout
// of texts it drew: neither may leak into another look, another text or another colour.
TEST_F(GraphicsTest, SwitchingLooksAndRedrawingTextsDrawEachAsNew)
{
    TBitmap b;
    TCanvas* c = b.Canvas();
    c->Font()->SetName("ＭＳ Ｐゴシック");
    c->Font()->SetHeight(-12);
    const int plain = c->TextWidth("WWWWWWWW");
    c->Font()->SetStyle(fsBold);
    const int bold = c->TextWidth("WWWWWWWW");
    c->Font()->SetHeight(-24);
    const int big = c->TextWidth("WWWWWWWW");
    c->Font()->SetStyle(0);
    c->Font()->SetHeight(-12);
    EXPECT_EQ(c->TextWidth("WWWWWWWW"), plain);
    c->Font()->SetStyle(fsBold);
    EXPECT_EQ(c->TextWidth("WWWWWWWW"), bold);
    EXPECT_GT(big, bold);
    for (TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(0)}) {
        c->Font()->SetStyle(style);
        SCOPED_TRACE(style);
        // The same text twice, in two colours, at two places: the second is the first moved.
        Blank(b, 200, 20);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(clRed);
        c->TextOut(2, 2, "abcあ");
        c->Font()->SetColor(clBlue);
        c->TextOut(102, 2, "abcあ");
        // Red ink over white is (255, a, a) where blue ink is (a, a, 255): the same coverage,
        // so each pixel of the blue text is its red twin with red and blue swapped.
        bool inked = false;
        for (int x = 0; x < 98; ++x)
            for (int y = 0; y < 20; ++y) {
                const TColor red = c->Pixels(x, y), blue = c->Pixels(x + 100, y);
                const TColor swapped = ((red & 0xFF) << 16) | (red & 0xFF00) | ((red >> 16) & 0xFF);
                ASSERT_EQ(blue, swapped) << x << "," << y;
                inked = inked || red != clWhite;
            }
        EXPECT_TRUE(inked);
        EXPECT_EQ(c->PenPos().x, 102 + c->TextWidth("abcあ"));
    }
    // Another font of the same description measures the same; each follows its own changes only.
    TBitmap other;
    TCanvas* o = other.Canvas();
    o->Font()->SetName("ＭＳ Ｐゴシック");
    o->Font()->SetHeight(-12);
    c->Font()->SetStyle(0);
    EXPECT_EQ(o->TextWidth("WWWWWWWW"), plain);
    o->Font()->SetHeight(-24);
    EXPECT_EQ(c->TextWidth("WWWWWWWW"), plain);
    EXPECT_GT(o->TextWidth("WWWWWWWW"), plain);
}

TEST_F(GraphicsTest, ColoursResolveToTheClassicPalette)
{
    struct Case {
        TColor In;
        TColor Out;
    };
    for (const Case& c : {Case{clWindow, 0xFFFFFF}, Case{clWindowText, 0x000000}, Case{clHighlight, 0x800000},
                          Case{clHighlightText, 0xFFFFFF}, Case{clBtnFace, 0xC0C0C0}, Case{clBtnShadow, 0x808080},
                          Case{clInfoBk, 0xE1FFFF}, Case{0x123456, 0x123456}, Case{clNone, clNone},
                          Case{clDefault, clDefault}})
        EXPECT_EQ(ColorToRGB(c.In), c.Out) << std::hex << c.In;

    // 0x00BBGGRR all the way to the pixels: the highlight is navy, not maroon.
    TBitmap b;
    Blank(b, 4, 4, clHighlight);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), RGBToColor(0, 0, 128));
    EXPECT_EQ(b.Canvas()->Pixels(4, 1), -1);
}

TEST_F(GraphicsTest, LinesLeaveTheEndPointAndCombineByPenMode)
{
    TBitmap b;
    Blank(b, 8, 3);
    TCanvas* c = b.Canvas();
    c->Pen()->SetColor(clBlack);
    c->MoveTo(0, 1);
    c->LineTo(5, 1);
    EXPECT_EQ(c->Pixels(4, 1), clBlack);
    EXPECT_EQ(c->Pixels(5, 1), clWhite);

    c->Pen()->SetMode(pmNot);  // inverts: drawing twice restores
    c->Polyline({{0, 0}, {6, 0}});
    EXPECT_EQ(c->Pixels(2, 0), clBlack);
    c->Polyline({{0, 0}, {6, 0}});
    EXPECT_EQ(c->Pixels(2, 0), clWhite);

    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 2);
    c->LineTo(3, 2);
    EXPECT_EQ(c->Pixels(1, 2), clAqua);
}

TEST_F(GraphicsTest, CopyRectAppliesTheCopyMode)
{
    struct Case {
        TCopyMode Mode;
        TColor Source;
        TColor Dest;
        TColor Result;
    };
    for (const Case& t : {Case{cmSrcCopy, clRed, clBlue, clRed}, Case{cmSrcAnd, clYellow, clAqua, clLime},
                          Case{cmSrcPaint, clRed, clBlue, clFuchsia}, Case{cmSrcInvert, clWhite, clRed, clAqua},
                          Case{cmDstInvert, clRed, clBlack, clWhite}, Case{cmNotSrcCopy, clBlack, clRed, clWhite}}) {
        TBitmap src, dst;
        Blank(src, 4, 4, t.Source);
        Blank(dst, 4, 4, t.Dest);
        dst.Canvas()->SetCopyMode(t.Mode);
        dst.Canvas()->CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(dst.Canvas()->Pixels(1, 1), t.Result) << std::hex << t.Mode;
        EXPECT_EQ(dst.Canvas()->Pixels(3, 3), t.Dest);
    }
}

TEST_F(GraphicsTest, TransparentPixelsAreLeftOutWhenDrawing)
{
    // Two 2 x 2 images side by side; the red pixels are the transparent ones.
    TBitmap strip;
    Blank(strip, 4, 2, clBlue);
    strip.Canvas()->SetPixels(2, 0, clRed);
    TImageList list(2, 2);
    EXPECT_EQ(list.AddMasked(&strip, clRed), 0);
    ASSERT_EQ(list.Count(), 2);

    TBitmap target;
    Blank(target, 4, 4, clLime);
    list.Draw(target.Canvas(), 1, 1, 1);
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);
    EXPECT_EQ(target.Canvas()->Pixels(2, 1), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clLime);
    // As an icon (tool buttons, menus and trees show them so) the picture keeps its transparency.
    TIcon icon;
    list.GetIcon(1, &icon);
    TBitmap shown;
    icon.ToBitmap(&shown, clLime);
    EXPECT_EQ(shown.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(shown.Canvas()->Pixels(1, 0), clBlue);
    list.GetIcon(5, &icon);
    EXPECT_TRUE(icon.Empty());
    // A strip lower than the list's pictures leaves their lower rows transparent.
    TBitmap low;
    Blank(low, 2, 1, clBlue);
    EXPECT_EQ(list.AddMasked(&low, clRed), 2);
    Blank(target, 4, 4, clLime);
    list.Draw(target.Canvas(), 0, 0, 2);
    EXPECT_EQ(target.Canvas()->Pixels(1, 0), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clLime);

    strip.SetTransparent(true);
    strip.SetTransparentColor(clRed);
    Blank(target, 4, 4, clLime);
    target.Canvas()->Draw(0, 0, &strip);
    EXPECT_EQ(target.Canvas()->Pixels(2, 0), clLime);
    EXPECT_EQ(target.Canvas()->Pixels(3, 0), clBlue);
}

// A bitmap sized one side at a time, either side first, ends up with both and can be drawn on.
TEST_F(GraphicsTest, BitmapsTakeTheirSidesOneAtATime)
{
    for (bool widthFirst : {true, false}) {
        TBitmap b;
        if (widthFirst) b.SetWidth(7);
        b.SetHeight(5);
        if (!widthFirst) b.SetWidth(7);
        EXPECT_EQ(b.Width(), 7);
        EXPECT_EQ(b.Height(), 5);
        b.Canvas()->Brush()->SetColor(clNavy);
        b.Canvas()->FillRect(Rect(0, 0, 7, 5));
        EXPECT_EQ(b.Canvas()->Pixels(6, 4), clNavy);
    }
}

TEST_F(GraphicsTest, BitmapFilesRoundTripAndBadFilesRaise)
{
    TempDir dir;
    TBitmap b;
    Blank(b, 5, 3, clTeal);
    b.Canvas()->SetPixels(4, 2, clMaroon);
    b.SaveToFile(dir.File("pic.bmp"));
    TBitmap read;
    read.LoadFromFile(dir.File("pic.bmp"));
    EXPECT_EQ(read.Width(), 5);
    EXPECT_EQ(read.Height(), 3);
    EXPECT_EQ(read.Canvas()->Pixels(4, 2), clMaroon);
    EXPECT_EQ(read.TransparentColor(), clTeal);  // the bottom-left pixel by default

    EXPECT_THROW(read.LoadFromFile(dir.File("missing.bmp")), EFOpenError);
    dir.Write("junk.bmp", "not a bitmap");
    EXPECT_THROW(read.LoadFromFile(dir.File("junk.bmp")), EInvalidGraphic);
}

TEST_F(GraphicsTest, MonochromeBitmapsStayBlackAndWhite)
{
    TBitmap b;
    b.SetSize(3, 1);
    b.SetMonochrome(true);
    b.Canvas()->SetPixels(0, 0, clYellow);
    b.Canvas()->SetPixels(1, 0, clNavy);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clBlack);
}

}  // namespace

namespace {

TColor CornerOf(const TIcon& Icon)
{
    TBitmap b;
    Icon.ToBitmap(&b, clWhite);
    return b.Canvas()->Pixels(b.Width() - 1, b.Height() - 1);
}

}  // namespace

// The icons found for file kinds are kept between runs, and count only while the icon theme and
// the MIME database they were found in are as they were.
TEST_F(GraphicsTest, ShellIconsAreKeptUnderTheStampOfTheirTheme)
{
    TempDir dir;
    const AnsiString page = dir.Write("page.html", "<p>");
    const AnsiString kept = dir.File("Icons.dat");
    KeepShellIconsIn(kept);
    TIcon looked;
    if (!GetShellIcon(page, true, &looked)) {
        KeepShellIconsIn("");
        GTEST_SKIP() << "no icon theme here";
    }
    ASSERT_TRUE(FileExists(kept));
    ASSERT_NE(CornerOf(looked), clBlue);
    // The file's last pixel (the page icon's bottom right corner) made opaque blue: a new run
    // shows what the file holds.
    std::string bytes = dir.Read("Icons.dat");
    bytes.replace(bytes.size() - 4, 4, std::string("\xff\x00\x00\xff", 4));
    dir.Write("Icons.dat", bytes);
    KeepShellIconsIn("");
    KeepShellIconsIn(kept);
    TIcon fromFile;
    ASSERT_TRUE(GetShellIcon(page, true, &fromFile));
    EXPECT_EQ(CornerOf(fromFile), clBlue);
    // Under another stamp (the theme changed since) the icon is looked up again and kept anew.
    bytes.replace(bytes.find("\nQt ") + 1, 2, "Qx");
    dir.Write("Icons.dat", bytes);
    KeepShellIconsIn("");
    KeepShellIconsIn(kept);
    TIcon again;
    ASSERT_TRUE(GetShellIcon(page, true, &again));
    EXPECT_EQ(CornerOf(again), CornerOf(looked));
    EXPECT_EQ(dir.Read("Icons.dat").find("\nQx"), std::string::npos);
    KeepShellIconsIn("");
}
