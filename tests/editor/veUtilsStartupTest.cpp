// The editor unit's start-up: box clipboard format, cursors, default mark images and the dotted-line cache.
#include <gtest/gtest.h>

#include "editor/veUtilsStartup.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

class EditorStartupTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(EditorStartupTest, RegistersTheBoxFormatAndCreatesTheSharedObjects)
{
    EXPECT_GE(CF_BOXTEXT, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("TEditor Box Type"), CF_BOXTEXT);
    ASSERT_TRUE(DefaultDigits && DefaultMarks && DotLines);
    EXPECT_EQ(DefaultDigits->Count(), 10);
    EXPECT_EQ(DefaultDigits->Width(), 8);
    EXPECT_EQ(DefaultDigits->Height(), 11);
    EXPECT_EQ(DefaultMarks->Count(), 6);
    EXPECT_EQ(DefaultMarks->Width(), 11);
}

TEST_F(EditorStartupTest, CursorsSitInTheScreenTableWithTheirHotSpots)
{
    TBitmap image;
    TPoint hot;
    ASSERT_TRUE(Screen->GetCursorImage(crRightArrow, &image, hot));
    EXPECT_EQ(hot, Point(16, 12));
    EXPECT_EQ(image.Width(), 32);
    // The tip at the hot spot; the arrow opens to the left, as the mirror of the standard one.
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Pixels(16, 12), clBlack);
    EXPECT_EQ(c->Pixels(15, 14), clWhite);
    EXPECT_EQ(c->Pixels(17, 14), image.TransparentColor());

    ASSERT_TRUE(Screen->GetCursorImage(crDragSelCopy, &image, hot));
    EXPECT_EQ(hot, Point(0, 0));
    EXPECT_EQ(image.Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(image.Canvas()->Pixels(16, 23), clBlack);  // the plus sign's centre
}

TEST_F(EditorStartupTest, DefaultMarksDrawTheirPicturesWithTransparency)
{
    // Bookmark 7: a raised navy key with an aqua digit, nothing transparent.
    TBitmap tile;
    tile.SetSize(8, 11);
    tile.Canvas()->Brush()->SetColor(clRed);
    tile.Canvas()->FillRect(Rect(0, 0, 8, 11));
    DefaultDigits->Draw(tile.Canvas(), 0, 0, 7);
    EXPECT_EQ(tile.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(tile.Canvas()->Pixels(7, 10), clGray);
    EXPECT_EQ(tile.Canvas()->Pixels(2, 2), clAqua);  // the top bar of the 7
    EXPECT_EQ(tile.Canvas()->Pixels(2, 5), clNavy);

    // Marker rm12 (image 2): an arrow on a transparent ground.
    TBitmap mark;
    mark.SetSize(11, 11);
    mark.Canvas()->Brush()->SetColor(clFuchsia);
    mark.Canvas()->FillRect(Rect(0, 0, 11, 11));
    DefaultMarks->Draw(mark.Canvas(), 0, 0, 2);
    EXPECT_EQ(mark.Canvas()->Pixels(0, 0), clFuchsia);
    EXPECT_EQ(mark.Canvas()->Pixels(7, 5), clGreen);
    EXPECT_EQ(mark.Canvas()->Pixels(9, 5), clBlack);
}

}  // namespace
