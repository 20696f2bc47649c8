// Re-wrapping the text (wrapping switched, its width or the font changed) leaves the caret and the selection on the text they were on, and the view showing the caret.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "editor/InputTesting.h"

namespace {

// Twelve double-byte characters, five times: a paragraph of 120 columns.
AnsiString Paragraph()
{
    AnsiString s;
    for (int i = 0; i < 5; ++i) s += "これはとても長い行です。";
    return s;
}

// The page of the report: line 2 a long Japanese paragraph, the text ending with a line end so
// that the caret can stand on the line after it.
const AnsiString kPage = "<p>\r\n" + Paragraph() + "\r\n</p>\r\n";
constexpr int kParagraph = 5;  // offset of the paragraph's first byte

class WrapPlaceTest : public InputTest {
protected:
    // The wrap settings go over as the settings dialog hands them to the editor: one copy of the
    // options assigned, then wrapping switched on.
    void ApplyDialog(bool Wrap, int WrapByte)
    {
        TEditorWrapOption o;
        o.Assign(E->WrapOption());
        o.SetWrapByte(WrapByte);
        if (!Wrap) E->SetWordWrap(false);
        E->WrapOption()->Assign(&o);
        if (Wrap) E->SetWordWrap(true);
    }
    // The word-wrap command at the window's width: wrapping switched, then the width set to the
    // columns the editor shows.
    void ApplyMenu(bool Wrap)
    {
        E->SetWordWrap(Wrap);
        if (Wrap) E->WrapOption()->SetWrapByte(std::min(E->ColCount(), 250));
    }
    // Anchor at offset Anchor, caret at offset Caret.
    void Place(int Anchor, int Caret)
    {
        E->SetSelStart(Anchor);
        if (Anchor == Caret) return;
        E->InitSelection();
        E->SetSelIndex(0, Caret);
        E->SetSelection();
    }
    // The editor made as wide as Columns columns of its font, as a window resized to it.
    void ResizeToColumns(int Columns)
    {
        for (int i = 0; i < 8 && E->ColCount() != Columns; ++i)
            E->SetWidth(E->Width() + (Columns - E->ColCount()) * E->ColWidth());
        ASSERT_EQ(E->ColCount(), Columns);
    }
    bool CaretShown() const { return E->Row() >= E->TopRow() && E->Row() < E->TopRow() + E->RowCount(); }
};

TEST_F(WrapPlaceTest, TypingAfterTurningWrapOnLandsWhereTheCaretWas)
{
    Load(kPage);
    Key(VK_END, ssCtrl);
    ASSERT_EQ(E->Row(), 3);
    ApplyDialog(true, 30);
    ASSERT_GT(E->ListCount(), 6);  // the paragraph now takes four rows
    Type("Z");
    EXPECT_EQ(Text(), kPage + "Z");
    EXPECT_TRUE(CaretShown());
}

TEST_F(WrapPlaceTest, CaretAndSelectionKeepTheirTextOverEveryKindOfRewrap)
{
    const int inRow2 = kParagraph + 2 * 20;  // the 21st character: the second row at 30 columns
    const int late = kParagraph + 2 * 50;    // the 51st: the second row at the window's width
    struct Case {
        const char* Name;
        std::function<void()> Before;  // the wrapping the caret is placed under
        int Anchor, Caret;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"wrap on, caret at the end", [&] { ApplyDialog(false, 30); }, 133, 133, [&] { ApplyDialog(true, 30); }},
        {"wrap on, caret in the paragraph", [&] { ApplyDialog(false, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(true, 30); }},
        {"wrap off, caret in a wrapped row", [&] { ApplyDialog(true, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(false, 30); }},
        {"width changed, caret in a wrapped row", [&] { ApplyDialog(true, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(true, 44); }},
        {"width changed, selection over lines", [&] { ApplyDialog(true, 30); }, 1, inRow2,
         [&] { ApplyDialog(true, 24); }},
        {"menu wrap on, selection made backwards", [&] { ApplyMenu(false); }, 129, inRow2,
         [&] { ApplyMenu(true); }},
        {"font changed while wrapping at the window's width", [&] { ApplyMenu(true); }, late, late,
         [&] {
             E->Font()->SetHeight(-32);
             ApplyMenu(true);
         }},
        {"font changed, selection in the paragraph", [&] { ApplyMenu(true); }, kParagraph + 10, late,
         [&] {
             E->Font()->SetHeight(-32);
             ApplyMenu(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        E->Font()->SetHeight(-16);
        c.Before();
        Load(kPage);
        Place(c.Anchor, c.Caret);
        const int start = std::min(c.Anchor, c.Caret);
        const int length = std::abs(c.Anchor - c.Caret);
        const AnsiString selected = E->SelText();
        const int rows = E->ListCount();
        c.Change();
        ASSERT_NE(E->ListCount(), rows) << "the change did not re-wrap";
        EXPECT_EQ(E->SelStart(), start);
        EXPECT_EQ(E->SelLength(), length);
        EXPECT_EQ(E->SelText(), selected);
        EXPECT_TRUE(CaretShown());
        // The caret is still at its end of the selection: Shift+Right extends from it.
        if (length > 0) {
            Key(VK_RIGHT, ssShift);
            EXPECT_EQ(E->SelStart(), c.Caret < c.Anchor ? start + 2 : start);
            EXPECT_EQ(E->SelLength(), length + (c.Caret < c.Anchor ? -2 : 2));
            Key(VK_LEFT, ssShift);
        }
        Type("Z");
        AnsiString expected = kPage;
        expected.replace(static_cast<size_t>(start), static_cast<size_t>(length), "Z");
        EXPECT_EQ(Text(), expected);
    }
}

TEST_F(WrapPlaceTest, TheViewKeepsItsTopTextAndShowsTheCaret)
{
    AnsiString page;
    for (int i = 0; i < 40; ++i) page += Paragraph() + "\r\n";
    Load(page);
    // The caret at the end: thrice as many rows push it below the view unless the view follows.
    Key(VK_END, ssCtrl);
    ApplyDialog(true, 50);
    EXPECT_TRUE(CaretShown());
    EXPECT_EQ(E->Row(), E->ListCount());
    Type("Z");
    EXPECT_EQ(Text(), page + "Z");
    // The caret near the top: the line at the top stays there.
    E->SetTopRow(3 * 5);  // line 6's first row
    E->SetSelStart(6 * 122 + 4);
    ApplyDialog(true, 70);
    EXPECT_EQ(E->TopRow(), 2 * 5);
    EXPECT_TRUE(CaretShown());
}

// A tab that crosses a multiple of the wrap width is shorter in a wrapped row: it ends at the
// row's edge. The places behind such a tab are read with the tab widths the rows were cut with,
// not with those of the new width, whichever way the rows come to be cut again.
TEST_F(WrapPlaceTest, PlacesBehindATabCrossingTheNewWidthKeepTheirBytes)
{
    E->Caret()->SetTabSpaceCount(4);
    struct Case {
        const char* Name;
        AnsiString Text;
        int Place;        // the offset the caret or an end of the selection stands at
        int WrapBefore, WrapAfter;  // 0: wrapping off
        bool Hanging;               // punctuation may hang past the row's edge and the line end follow it
    };
    const Case cases[] = {
        {"twenty letters, a tab", AnsiString(20, 'a') + "\td", 21, 0, 23, false},
        {"six tabs", "\t\t\t\t\t\tE", 6, 0, 22, false},
        {"eighty letters, a tab, the width lowered", AnsiString(80, 'a') + "\tbcdef", 81, 120, 81, false},
        // The comma hangs behind the tab on its line's only row, where the caret may stand after it.
        {"a comma hanging behind a tab, wrapping off", AnsiString(20, 'a') + "\t,\r\nx", 22, 23, 0, true},
    };
    struct Path {
        const char* Name;
        std::function<void(int)> To;  // wraps the text at the given width, or switches wrapping off at 0
    };
    const Path paths[] = {
        {"the setters",
         [&](int W) {
             if (W > 0) E->WrapOption()->SetWrapByte(W);
             E->SetWordWrap(W > 0);
         }},
        {"the settings dialog", [&](int W) { ApplyDialog(W > 0, W > 0 ? W : E->WrapOption()->WrapByte()); }},
        {"a rule changed with the width",
         [&](int W) {
             TEditorWrapOption o;
             o.Assign(E->WrapOption());
             if (W > 0) o.SetWrapByte(W);
             o.SetWordBreak(!o.WordBreak());
             if (W == 0) E->SetWordWrap(false);
             E->WrapOption()->Assign(&o);
             if (W > 0) E->SetWordWrap(true);
         }},
        {"the window resized while wrapping at its width",
         [&](int W) {
             if (W > 0) ResizeToColumns(W);
             ApplyMenu(W > 0);
         }},
        {"the font changed while wrapping at the window's width",
         [&](int W) {
             E->Font()->SetHeight(-20);
             if (W > 0) ResizeToColumns(W);
             ApplyMenu(W > 0);
         }},
    };
    struct Placing {
        const char* Name;
        int AnchorDelta, CaretDelta;  // from the case's place
    };
    const Placing placings[] = {{"the caret", 0, 0}, {"a selection ending there", -2, 0}, {"a selection from there", 0, 1}};
    for (const Case& c : cases) {
        for (const Path& p : paths) {
            for (const Placing& at : placings) {
                SCOPED_TRACE(std::string(c.Name) + ", " + p.Name + ", " + at.Name);
                E->Font()->SetHeight(-16);
                E->SetWidth(800);
                E->SetWordWrap(false);
                TEditorWrapOption plain;
                plain.SetFollowPunctuation(c.Hanging);
                plain.SetFollowRetMark(c.Hanging);
                E->WrapOption()->Assign(&plain);
                if (c.WrapBefore > 0) {
                    E->WrapOption()->SetWrapByte(c.WrapBefore);
                    E->SetWordWrap(true);
                }
                Load(c.Text);
                const int rows = E->ListCount();
                const int anchor = c.Place + at.AnchorDelta, caret = c.Place + at.CaretDelta;
                Place(anchor, caret);
                // A caret past the text's end stands at its end.
                const int start = E->SelStart(), length = E->SelLength();
                ASSERT_EQ(start, std::min(anchor, caret));
                const AnsiString selected = E->SelText();
                p.To(c.WrapAfter);
                ASSERT_EQ(E->ListStore()->RowWrapByte(), c.WrapAfter) << "the rows were not cut again";
                if (c.WrapAfter > 0) ASSERT_NE(E->ListCount(), rows) << "the tab did not cross the new width";
                EXPECT_EQ(E->SelStart(), start);
                EXPECT_EQ(E->SelLength(), length);
                EXPECT_EQ(E->SelText(), selected);
                Type("Z");
                AnsiString expected = c.Text;
                expected.replace(static_cast<size_t>(start), static_cast<size_t>(length), "Z");
                EXPECT_EQ(Text(), expected);
            }
        }
    }
}

}  // namespace
