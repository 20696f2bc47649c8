// Formatted text of the canvas: line ends, word breaks and accelerator marks.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/Graphics.h"

namespace {

TEST(DrawText, RowsBreakAtLineEndsAndAtTheRightEdgeAfterABlank)
{
    EnsureApplication();
    TBitmap b;
    b.SetSize(400, 200);
    TCanvas* c = b.Canvas();
    const int row = c->TextHeight("Ag");
    const std::pair<const char*, int> cases[] = {
        {"one", 1}, {"one\r\ntwo", 2}, {"a\rb\nc", 3}, {"", 1}, {"x\r\n", 2},
    };
    for (const auto& [text, rows] : cases) {
        TRect r = Rect(0, 0, 400, 0);
        EXPECT_EQ(c->DrawText(text, r, DT_CALCRECT), rows * row) << text;
    }
    const int word = c->TextWidth("word ");
    TRect narrow = Rect(0, 0, word * 2, 0);
    EXPECT_EQ(c->DrawText("word word word", narrow, DT_CALCRECT | DT_WORDBREAK), 2 * row);
    // A run without blanks breaks between characters; double-byte characters stay whole.
    TRect tiny = Rect(0, 0, c->TextWidth("日本"), 0);
    EXPECT_EQ(c->DrawText("日本語日本", tiny, DT_CALCRECT | DT_WORDBREAK), 3 * row);
    // "&&" shows one "&", a lone "&" none.
    TRect one = Rect(0, 0, 400, 0);
    c->DrawText("a&&b", one, DT_CALCRECT);
    EXPECT_EQ(one.Width(), c->TextWidth("a&b"));
    one = Rect(0, 0, 400, 0);
    c->DrawText("&File", one, DT_CALCRECT);
    EXPECT_EQ(one.Width(), c->TextWidth("File"));
    one = Rect(0, 0, 400, 0);
    c->DrawText("&File", one, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(one.Width(), c->TextWidth("&File"));
}

}  // namespace
