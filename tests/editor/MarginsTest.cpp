// The editor's margins: line numbers and their width, the image bar's row marks, the ruler's ticks, labels and caret mark, and re-measuring on option changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/VEditor.h"
#include "editor/veUtilsStartup.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

namespace {

constexpr TColor kBack = 0xF0E8E0;     // the editor's Color
constexpr TColor kBarBack = 0xD0D0D0;  // line-number bar background
constexpr TColor kRulerBack = 0xC8C8C8;
constexpr TColor kRulerInk = 0x202020;
constexpr TColor kMark = clNavy;

// The ruler glyphs of 3 and 0, rows 1 to 7 of the cell, cell columns 1 to 4.
const char* const kThree = "0110100100010010000110010110";
const char* const kZero = "0110100110011001100110010110";

using Pixels = std::vector<TColor>;

class MarginsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1200, 700);
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetColor(kBack);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->Leftbar()->SetBkColor(kBarBack);
        Editor->Leftbar()->SetVisible(true);
        Editor->Ruler()->SetBkColor(kRulerBack);
        Editor->Ruler()->SetColor(kRulerInk);
        Editor->Ruler()->SetMarkColor(kMark);
        Editor->Ruler()->SetVisible(true);
        Editor->SetParent(Form.get());
        Editor->SetBounds(0, 0, 900, 500);
        Form->Show();
        Editor->SetFocus();
        Editor->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int Index, const TRect&, bool) {
            Drawn.push_back(Index);
        };
    }
    void TearDown() override { Form.reset(); }

    void Load(const AnsiString& Text)
    {
        Editor->Lines()->SetTextStr(Text);
        Repaint();
    }
    void Repaint()
    {
        Editor->Invalidate();
        Editor->Update();
    }
    static AnsiString Lines(int Count, bool FinalBreak)
    {
        AnsiString s;
        for (int i = 0; i < Count; ++i) s += "x" + AnsiString(i + 1 < Count || FinalBreak ? "\r\n" : "");
        return s;
    }
    TColor Px(int X, int Y) const { return Editor->Canvas()->Pixels(X, Y); }
    int Top(int Row) const { return Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight(); }
    // The pixels of digit place K of the number shown on screen row Row.
    Pixels Digit(int Row, int K) const
    {
        Pixels p;
        const int x0 = Editor->ImagebarWidth() + Editor->Leftbar()->LeftMargin() + K * Editor->ColWidth();
        for (int y = Top(Row); y < Top(Row) + Editor->FontHeight(); ++y)
            for (int x = x0; x < x0 + Editor->ColWidth(); ++x) p.push_back(Px(x, y));
        return p;
    }
    bool Blank(const Pixels& P) const
    {
        for (TColor c : P)
            if (c != kBarBack) return false;
        return true;
    }
    bool NumberBlank(int Row) const
    {
        for (int k = 0; k < Editor->LeftbarDigits(); ++k)
            if (!Blank(Digit(Row, k))) return false;
        return true;
    }
    int RulerX(int Col) const { return Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth(); }
    // Whether the ruler shows Glyph at X (its cell's left edge) in Ink, with Back elsewhere.
    bool GlyphAt(int X, const char* Glyph, TColor Ink, TColor Back) const
    {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 4; ++col)
                if (Px(X + 1 + col, 1 + row) != (Glyph[row * 4 + col] == '1' ? Ink : Back)) return false;
        return true;
    }

    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;  // owned by the form
    std::vector<int> Drawn;
};

TEST_F(MarginsTest, LineNumberBarTakesTheDigitsItNeeds)
{
    Editor->Leftbar()->SetColumn(2);
    const int cw = Editor->ColWidth();
    auto width = [&](int Digits) { return 8 + Digits * cw + 4 + 2; };
    // 99 lines ending with a line break number 100 rows; without the break 99.
    Load(Lines(99, true));
    EXPECT_EQ(Editor->LeftbarDigits(), 3);
    EXPECT_EQ(Editor->LeftbarWidth(), width(3));
    Load(Lines(99, false));
    EXPECT_EQ(Editor->LeftbarDigits(), 2);
    EXPECT_EQ(Editor->LeftMargin(), Editor->Margin()->Left() + Editor->ImagebarWidth() + width(2));

    // An edit that needs one more digit moves the text right instead of repainting it.
    Load(Lines(98, true));
    const int y = Top(0) + Editor->FontHeight() / 2;
    Pixels before;
    for (int x = Editor->LeftMargin(); x < Editor->LeftMargin() + cw; ++x) before.push_back(Px(x, y));
    const int oldMargin = Editor->LeftMargin();
    Drawn.clear();
    Editor->ListStore()->UpdateList(97, 1, "x\r\nx\r\n");
    EXPECT_EQ(Editor->LeftbarDigits(), 3);
    EXPECT_EQ(Editor->LeftMargin(), oldMargin + cw);
    Pixels after;
    for (int x = Editor->LeftMargin(); x < Editor->LeftMargin() + cw; ++x) after.push_back(Px(x, y));
    EXPECT_EQ(after, before);
    EXPECT_LE(Drawn.size(), 1u);  // the part of a row that the change moved into view
    // Column sets the least number of digits.
    Editor->Leftbar()->SetColumn(8);
    EXPECT_EQ(Editor->LeftbarDigits(), 8);
}

TEST_F(MarginsTest, RowNumbersWithLeadingZerosAndZeroBase)
{
    Load(Lines(12, true));
    Editor->Leftbar()->SetZeroLead(true);
    Repaint();
    // "0007" on row 6, "0010" on row 9: the zeros look alike and the 7 is no 0.
    const Pixels zero = Digit(9, 0);
    EXPECT_FALSE(Blank(zero));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Digit(6, k), zero) << k;
    EXPECT_NE(Digit(6, 3), zero);
    EXPECT_EQ(Digit(9, 3), zero);
    // Without leading zeros the places in front are blank.
    Editor->Leftbar()->SetZeroLead(false);
    Repaint();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Blank(Digit(6, k))) << k;
    // The row after the final line break is numbered, the rows past it are not.
    EXPECT_FALSE(NumberBlank(12));
    EXPECT_TRUE(NumberBlank(13));
    // With ZeroBase the first row shows 0, like the last place of 10 on row 10.
    Editor->Leftbar()->SetZeroBase(true);
    Repaint();
    EXPECT_EQ(Digit(0, 3), Digit(10, 3));
    EXPECT_EQ(Digit(10, 2), Digit(1, 3));  // "1" of 10 and the 1 of row 1
}

TEST_F(MarginsTest, LineNumbersOnlyOnTheFirstRowOfEachLine)
{
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    // Rows: 0 and 1 wrapped, 2 ends the first line, 3 the second; row 4 follows the final break.
    Load(AnsiString(45, 'a') + "\r\nb\r\n");
    ASSERT_EQ(Editor->ListCount(), 4);
    Editor->Leftbar()->SetShowNumberMode(nmLine);
    Repaint();
    EXPECT_FALSE(NumberBlank(0));
    EXPECT_TRUE(NumberBlank(1));
    EXPECT_TRUE(NumberBlank(2));
    EXPECT_FALSE(NumberBlank(3));
    EXPECT_FALSE(NumberBlank(4));
    EXPECT_TRUE(NumberBlank(5));
    const Pixels line[] = {Digit(0, 3), Digit(3, 3), Digit(4, 3)};
    // Painting from the middle of a wrapped line finds the number of the next line.
    Editor->SetTopRow(1);
    EXPECT_TRUE(NumberBlank(1));
    EXPECT_EQ(Digit(3, 3), line[1]);
    Editor->SetTopRow(0);
    // Row numbers count every row: 1, 2, 3 are the line numbers 1, 2, 3 above.
    Editor->Leftbar()->SetShowNumberMode(nmRow);
    Repaint();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Digit(i, 3), line[i]) << i;
    EXPECT_FALSE(NumberBlank(4));
    EXPECT_TRUE(NumberBlank(5));
}

TEST_F(MarginsTest, ImageBarShowsTheLowestBookmarkAndTheLowestMarker)
{
    auto solid = [](int W, int H, TColor Color) {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(W, H);
        b->Canvas()->Brush()->SetColor(Color);
        b->Canvas()->FillRect(TRect(0, 0, W, H));
        return b;
    };
    auto digitColour = [](int i) { return RGBToColor(20 * i + 10, 0, 100); };
    auto markColour = [](int i) { return RGBToColor(0, 100 + 50 * i, 0); };
    TImageList digits(8, 11), marks(11, 11);
    for (int i = 0; i < 10; ++i) digits.Add(solid(8, 11, digitColour(i)).get(), nullptr);
    for (int i = 0; i < 2; ++i) marks.Add(solid(11, 11, markColour(i)).get(), nullptr);
    Editor->Imagebar()->SetMarkWidth(11);
    Editor->SetImageDigits(&digits);
    Editor->SetImageMarks(&marks);
    Load(Lines(6, true));
    for (auto [row, mark] : {std::pair{0, rm5}, {0, rm12}, {0, rm3}, {1, rm10}, {2, rm12}, {2, rm11}, {3, rm7}})
        Editor->PutRowMark(row, mark);

    const int dx = Editor->Imagebar()->LeftMargin();
    const int mx = dx + Editor->Imagebar()->DigitWidth();
    auto at = [&](int X, int Row) { return Px(X + 3, Top(Row) + 2 + 3); };
    EXPECT_EQ(at(dx, 0), digitColour(3));
    EXPECT_EQ(at(mx, 1), markColour(0));
    EXPECT_EQ(at(mx, 2), markColour(1));
    EXPECT_EQ(at(dx, 1), kBarBack);  // no bookmark on the row
    // Marker 12 is image 2, which the list lacks: the program's default picture shows.
    TBitmap want;
    DefaultMarks->GetBitmap(2, &want);
    int inked = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            if (want.Canvas()->Pixels(x, y) == clWhite) continue;  // transparent
            ++inked;
            EXPECT_EQ(Px(mx + x, Top(0) + 2 + y), want.Canvas()->Pixels(x, y)) << x << "," << y;
        }
    EXPECT_GT(inked, 10);
    // Without a list of its own the bookmark shows the default tile.
    Editor->SetImageDigits(nullptr);
    Repaint();
    DefaultDigits->GetBitmap(7, &want);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(Px(dx + x, Top(3) + 2 + y), want.Canvas()->Pixels(x, y)) << x << "," << y;
    Editor->SetImageMarks(nullptr);
}

TEST_F(MarginsTest, RulerTicksLabelsAndTheCaretColumnMark)
{
    Load(AnsiString(200, 'x') + "\r\n");
    Editor->SetCol(42);
    Repaint();
    const int rh = Editor->RulerHeight();
    ASSERT_EQ(rh, 11);
    // Long tick at a gauge step, half at its middle, short between; the edge below.
    EXPECT_EQ(Px(RulerX(0), 0), kRulerInk);
    EXPECT_EQ(Px(RulerX(5), 3), kRulerInk);
    EXPECT_EQ(Px(RulerX(5), 2), kRulerBack);
    EXPECT_EQ(Px(RulerX(3), 6), kRulerInk);
    EXPECT_EQ(Px(RulerX(3), 5), kRulerBack);
    EXPECT_EQ(Px(RulerX(3) + 2, rh - 2), clWhite);
    EXPECT_EQ(Px(RulerX(3) + 2, rh - 1), clGray);
    EXPECT_TRUE(GlyphAt(RulerX(0) + 1, kZero, kRulerInk, kRulerBack));
    // Scrolled to column 23 the first label in view is 30.
    Editor->SetTopCol(23);
    EXPECT_TRUE(GlyphAt(RulerX(30) + 1, kThree, kRulerInk, kRulerBack));
    EXPECT_TRUE(GlyphAt(RulerX(30) + 1 + 5, kZero, kRulerInk, kRulerBack));
    // The caret column's cell: mark colour, digits inside it in the ruler's background colour.
    Editor->SetCol(30);
    EXPECT_TRUE(GlyphAt(RulerX(30) + 1, kThree, kRulerBack, kMark));
    EXPECT_EQ(Px(RulerX(30), 4), kRulerInk);  // the tick at its left stays
    Editor->SetCol(36);
    EXPECT_TRUE(GlyphAt(RulerX(30) + 1, kThree, kRulerInk, kRulerBack));
    EXPECT_EQ(Px(RulerX(36) + 3, 1), kMark);
    EXPECT_EQ(Px(RulerX(36) + 3, rh - 2), clWhite);
    // At the right limit the last label is 1000, with no ticks beyond it.
    Editor->SetTopCol(5000);
    EXPECT_TRUE(GlyphAt(RulerX(1000) + 1 + 3, kZero, kRulerInk, kRulerBack));
    ASSERT_LT(RulerX(1010), Editor->Width());
    EXPECT_EQ(Px(RulerX(1005), 6), kRulerBack);
    EXPECT_EQ(Px(RulerX(1010), 1), kRulerBack);
    EXPECT_EQ(Px(RulerX(1010), rh - 1), clGray);
    // The prepared digits: ink and background in both colourings.
    const int ink = 3 * 5 + 1 + 1, back = 3 * 5 + 1;  // row 1 of "3" is 0110
    EXPECT_EQ(Editor->RulerDigitMaskBitmap()->Canvas()->Pixels(ink, 1), clBlack);
    EXPECT_EQ(Editor->RulerDigitsBitmap()->Canvas()->Pixels(ink, 1), kRulerInk);
    EXPECT_EQ(Editor->RulerDigitsBitmap()->Canvas()->Pixels(back, 1), kRulerBack);
    EXPECT_EQ(Editor->RulerMarkDigitsBitmap()->Canvas()->Pixels(ink, 1), kRulerBack);
    EXPECT_EQ(Editor->RulerMarkDigitsBitmap()->Canvas()->Pixels(back, 1), kMark);
}

TEST_F(MarginsTest, OptionChangesRemeasureAndRedrawTheCorner)
{
    Load(Lines(50, true));
    auto corner = [&]() {
        EXPECT_EQ(Editor->OriginBaseBitmap()->Width(), Editor->LeftMargin());
        EXPECT_EQ(Editor->OriginBaseBitmap()->Height(), Editor->TopMargin());
    };
    corner();
    // Both edges meet in the corner.
    const int bars = Editor->ImagebarWidth() + Editor->LeftbarWidth();
    EXPECT_EQ(Px(bars - 2, 0), clWhite);
    EXPECT_EQ(Px(bars - 1, 0), clGray);
    EXPECT_EQ(Px(bars + 1, 0), kRulerBack);
    EXPECT_EQ(Px(bars + 1, 9), clWhite);
    EXPECT_EQ(Px(bars + 1, 10), clGray);

    const int lm = Editor->LeftMargin(), tm = Editor->TopMargin();
    const int cols = Editor->ColCount(), rows = Editor->RowCount();
    const int barWidth = Editor->LeftbarWidth();
    Editor->Leftbar()->SetVisible(false);
    EXPECT_EQ(Editor->LeftMargin(), lm - barWidth);
    EXPECT_GT(Editor->ColCount(), cols);
    corner();
    Editor->Ruler()->SetEdge(false);
    EXPECT_EQ(Editor->RulerHeight(), 10);
    Editor->Ruler()->SetVisible(false);
    EXPECT_EQ(Editor->TopMargin(), tm - 11);
    EXPECT_GE(Editor->RowCount(), rows);
    corner();
    Editor->Imagebar()->SetVisible(false);
    EXPECT_EQ(Editor->ImagebarWidth(), 0);
    EXPECT_EQ(Editor->LeftMargin(), Editor->Margin()->Left());
    Editor->Margin()->SetLeft(30);
    EXPECT_EQ(Editor->LeftMargin(), 30);
    corner();
    // The editor's colour shows in the corner where no margin has its own.
    Repaint();
    EXPECT_EQ(Px(1, 1), kBack);
}

TEST_F(MarginsTest, RulerBandsFollowTheScreenSize)
{
    const int g = 10 * Editor->ColWidth();
    Screen->SetSizeForTesting(2000, 1500);
    EXPECT_EQ(Editor->RulerWidth(), 2000 / g * g + 2 * g);
    // An editor wider than the screen still gets a ruler across its width.
    Screen->SetSizeForTesting(640, 480);
    EXPECT_EQ(Editor->RulerWidth(), Editor->Width() / g * g + 2 * g);
    Screen->SetSizeForTesting(0, 0);
}

}  // namespace
