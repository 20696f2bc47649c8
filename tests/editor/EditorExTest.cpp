// The extended editor: whitespace marks in their columns and colours, its mark options and the logical line of a row.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/EditorEx.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

// Background colour, distinct from the three mark colours, so a pixel check can tell a mark from
// empty space.
constexpr TColor kBack = 0xF0E8E0;
constexpr TColor kDB = 0x0000C0;     // full-width space mark
constexpr TColor kSpace = 0x00A000;  // space mark
constexpr TColor kTab = 0xC00000;    // tab mark

// Records where each mark would go, besides drawing it.
class TMarkSpy : public TEditorEx {
public:
    // One recorded draw call: which kind of mark and the X pixel it was given; compared by value.
    struct Mark {
        char Kind;  // 'D' full-width space (Full), 'd' its right half, ' ' space, 't' tab
        int X;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> Marks;

protected:
    explicit TMarkSpy(TComponent* AOwner) : TEditorEx(AOwner) {}
    friend struct ::TCreation;
    // Each override records first and then calls the base, so the marks are still painted for the
    // pixel checks.
    void DrawDBSpaceMark(int X, int Y, bool Full) override
    {
        Marks.push_back({Full ? 'D' : 'd', X});
        TEditorEx::DrawDBSpaceMark(X, Y, Full);
    }
    void DrawSpaceMark(int X, int Y) override
    {
        Marks.push_back({' ', X});
        TEditorEx::DrawSpaceMark(X, Y);
    }
    void DrawTabMark(int X, int Y) override
    {
        Marks.push_back({'t', X});
        TEditorEx::DrawTabMark(X, Y);
    }
};

class EditorExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 700, 300);
        Editor = NewObject<TMarkSpy>(Form.get());
        Editor->SetBounds(0, 0, 640, 200);
        Editor->SetColor(kBack);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(Form.get());
        TEditorExMarks* m = Editor->ExMarks();
        m->DBSpaceMark()->SetColor(kDB);
        m->SpaceMark()->SetColor(kSpace);
        m->TabMark()->SetColor(kTab);
        Form->Show();
        Editor->Update();
    }
    void TearDown() override { Form.reset(); }

    void ShowMarks(bool DB, bool Space, bool Tab)
    {
        Editor->ExMarks()->DBSpaceMark()->SetVisible(DB);
        Editor->ExMarks()->SpaceMark()->SetVisible(Space);
        Editor->ExMarks()->TabMark()->SetVisible(Tab);
    }
    // The marks drawn for row 0 of Text, as (kind, column), with the view scrolled to TopCol.
    std::vector<std::pair<char, int>> Drawn(const AnsiString& Text, int TopCol = 0)
    {
        Editor->Lines()->SetTextStr(Text);
        Editor->SetTopCol(TopCol);
        Editor->Marks.clear();
        Editor->Invalidate();
        Editor->Update();
        std::vector<std::pair<char, int>> out;
        // Each X goes back to a column through Col, so cases compare columns rather than pixels.
        for (const auto& m : Editor->Marks) out.push_back({m.Kind, Col(m.X)});
        return out;
    }
    // X and Col undo each other on cell edges: with ColWidth 8 at TopCol 0, X(3) is LeftMargin +
    // 24 and Col of that is 3.
    int X(int Col) const { return Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth(); }
    int Y(int Row) const { return Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight(); }
    int Col(int X) const { return (X - Editor->LeftMargin()) / Editor->ColWidth() + Editor->TopCol(); }
    TColor Px(int x, int y) const { return Editor->Canvas()->Pixels(x, y); }

    std::unique_ptr<TForm> Form;
    TMarkSpy* Editor = nullptr;  // owned by the form
};

using Marks = std::vector<std::pair<char, int>>;

TEST_F(EditorExTest, MarksGoInTheColumnsOfTheirCharacters)
{
    ShowMarks(true, true, true);
    // Want lists (kind, column) in draw order; columns count bytes and a tab runs to the next
    // multiple of 8, e.g. in "each kind" the tab at 3 runs to 8, c sits at 8 and the full-width
    // space starts at 9.
    struct Case {
        const char* Name;
        AnsiString Text;
        Marks Want;
    } cases[] = {
        {"each kind", "a b\tc\x81\x40" "d", {{' ', 1}, {'t', 3}, {'D', 9}}},
        {"three blanks", "   ", {{' ', 0}, {' ', 1}, {' ', 2}}},
        {"full-width spaces side by side", "\x81\x40\x81\x40", {{'D', 0}, {'D', 2}}},
        {"a trail byte 0x81 followed by @", "\x88\x81@ x", {{' ', 3}}},
        {"a kanji then a full-width space", "漢\x81\x40", {{'D', 2}}},
        {"tabs of every width", "\tab\t1234567\t", {{'t', 0}, {'t', 10}, {'t', 23}}},
    };
    // The trail-byte case expects only the space at column 3, so bytes inside a double-byte
    // character are not taken for a full-width space.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Drawn(c.Text), c.Want);
    }
}

TEST_F(EditorExTest, OnlyVisibleMarksAndOnlyInsideTheViewAreDrawn)
{
    // Spaces in columns 0 and 1, the tab at 2 running to 8, the full-width space at 8.
    const AnsiString text = "  \t\x81\x40";
    ShowMarks(false, false, false);
    EXPECT_EQ(Drawn(text), Marks{});
    ShowMarks(false, true, false);
    EXPECT_EQ(Drawn(text), (Marks{{' ', 0}, {' ', 1}}));
    ShowMarks(true, false, true);
    EXPECT_EQ(Drawn(text), (Marks{{'t', 2}, {'D', 8}}));
    // Scrolled: the blanks left of the view show nothing.
    ShowMarks(true, true, true);
    // At TopCol 2 the spaces in columns 0 and 1 are out of view; the tab and full-width marks keep
    // their columns because Col adds TopCol back.
    EXPECT_EQ(Drawn(text, 2), (Marks{{'t', 2}, {'D', 8}}));
}

TEST_F(EditorExTest, AFullWidthSpaceCutByThePieceShowsItsRightHalf)
{
    ShowMarks(true, false, false);
    // Drawn sets the text and layout; Marks is cleared so only the direct DoDrawLine call below
    // counts.
    Drawn("a\x81\x40");
    Editor->Marks.clear();
    // The piece begins at column 2, cutting through the full-width space in columns 1 and 2, so
    // only its right half lies inside.
    const TRect piece(X(2), Y(0), X(10), Y(0) + Editor->FontHeight());
    Editor->DoDrawLine(piece, X(0), Y(0), "a\x81\x40", 0, false);
    ASSERT_EQ(Editor->Marks.size(), 1u);
    // The half mark comes as 'd' with the X of the character's first column, X(1), not the piece's
    // left edge.
    EXPECT_EQ(Editor->Marks[0], (TMarkSpy::Mark{'d', X(1)}));
}

TEST_F(EditorExTest, MarksHaveTheirShapesAndColoursInAndOutOfTheSelection)
{
    ShowMarks(true, true, true);
    Drawn(" \t\x81\x40");
    const int w = Editor->ColWidth();
    const int h = Editor->FontHeight();
    // A few pixels per shape: the space box's corners and the column just past it, both ends of
    // the tab arrow, the full-width frame's corners and a point inside the frame that must stay
    // unpainted.
    auto checkRow = [&](int Row) {
        const int y = Y(Row);
        // A space: a box one column wide.
        EXPECT_EQ(Px(X(0), y + 1), kSpace);
        EXPECT_EQ(Px(X(0) + w - 2, y + h - 3), kSpace);
        EXPECT_NE(Px(X(0) + w - 1, y + 1), kSpace);
        // A tab: an arrow in its first column only.
        const int cy = y + h / 2;
        EXPECT_EQ(Px(X(1) + 1, cy), kTab);
        EXPECT_EQ(Px(X(1) + w - 2, cy), kTab);
        // The tab spans columns 1 to 7, but its arrow lies in column 1 alone, so column 2 shows no
        // tab colour.
        EXPECT_NE(Px(X(2) + 1, cy), kTab);
        // A full-width space: a frame two columns wide.
        EXPECT_EQ(Px(X(8), y + 1), kDB);
        EXPECT_EQ(Px(X(8) + 2 * w - 2, y + h - 3), kDB);
        EXPECT_EQ(Px(X(8), y + h - 3), kDB);
        EXPECT_NE(Px(X(8) + 2, y + 4), kDB);
    };
    checkRow(0);
    // Navy selection background over the first four bytes; the marks must keep their own colours
    // on it.
    Editor->View()->Colors()->Select()->SetBkColor(clNavy);
    Editor->SetSelection(0, 4);
    Editor->Update();
    // A point inside the space box, off its outline, is navy: the row really was drawn selected.
    EXPECT_EQ(Px(X(0) + 2, Y(0) + 4), clNavy);  // drawn selected
    checkRow(0);
}

TEST_F(EditorExTest, MarkOptionsReachTheEditorOnce)
{
    int changes = 0;
    TEditorExMarks marks;
    marks.OnChange = [&](TObject*) { ++changes; };
    TEditorExMarks other;
    other.DBSpaceMark()->SetVisible(true);
    other.SpaceMark()->SetColor(clRed);
    other.TabMark()->SetVisible(true);
    // Assign copies all three marks' settings yet raises OnChange once, not once per setting.
    marks.Assign(&other);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(marks.DBSpaceMark()->Visible());
    EXPECT_EQ(marks.SpaceMark()->Color(), clRed);
    // A later single change to one mark raises the container's OnChange again.
    marks.TabMark()->SetColor(clBlue);
    EXPECT_EQ(changes, 2);

    // Through the editor: its marks take the values and it repaints with them.
    Editor->SetExMarks(&other);
    EXPECT_TRUE(Editor->ExMarks()->TabMark()->Visible());
    EXPECT_EQ(Editor->ExMarks()->SpaceMark()->Color(), clRed);
    EXPECT_EQ(Editor->Caret()->SelDragMode(), dmManual);  // the main window's editor drags out
}

TEST_F(EditorExTest, LineStringJoinsTheRowsOfAWrappedLine)
{
    // One logical line of 55 bytes.
    const AnsiString line = AnsiString(25, 'a') + AnsiString(25, 'b') + AnsiString(5, 'c');
    Editor->Lines()->SetTextStr("first\r\n" + line + "\r\nlast");
    EXPECT_EQ(Editor->LineString(1), line);
    EXPECT_EQ(Editor->LineString(2), "last");
    // A row past the end or a negative row gives an empty string.
    EXPECT_EQ(Editor->LineString(3), "");
    EXPECT_EQ(Editor->LineString(-1), "");
    // At wrap byte 20 the 55-byte line becomes rows of 20, 20 and 15 bytes, five rows in all.
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    ASSERT_EQ(Editor->ListCount(), 5);
    // Each row of the wrapped line returns the whole joined line, not just its own piece.
    for (int row : {1, 2, 3}) EXPECT_EQ(Editor->LineString(row), line) << row;
    EXPECT_EQ(Editor->LineString(0), "first");
    EXPECT_EQ(Editor->LineString(4), "last");
    EXPECT_EQ(Editor->LineString(5), "");
}

}  // namespace
