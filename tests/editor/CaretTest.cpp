// The editor's caret: column rules, positions, word starts, the caret's shape and display, and scrolling with its bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1200, 700);
        Editor = NewObject<TEditor>(Form.get());
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(Form.get());
        Editor->SetScrollBars(ssBoth);
        Form->Show();
        SetView(80, 20);
        Editor->OnCaretMoved = [this](TObject*) { ++Moves; };
        Editor->SetFocus();
    }
    void TearDown() override { Form.reset(); }

    // Sizes the editor for exactly Cols whole columns and Rows whole rows.
    void SetView(int Cols, int Rows)
    {
        const int cw = Editor->ColWidth();
        const int rh = Editor->GetRowHeight();
        Editor->SetBounds(0, 0, Editor->LeftMargin() + Cols * cw + cw / 2 + 16 + cw / 2,
                          Editor->TopMargin() + 5 + 16 + Rows * rh + rh / 2);
        ASSERT_EQ(Editor->ColCount(), Cols);
        ASSERT_EQ(Editor->RowCount(), Rows);
    }
    void Load(const AnsiString& Text)
    {
        Editor->Lines()->SetTextStr(Text);
        Editor->Update();
    }
    static AnsiString Numbered(int Lines)
    {
        AnsiString s;
        for (int i = 0; i < Lines; ++i) s += "line " + std::to_string(i) + "\r\n";
        return s;
    }
    void Place(int Row, int Col)
    {
        Editor->SetRow(Row);
        Editor->SetCol(Col);
    }

    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;  // owned by the form
    int Moves = 0;
};

TEST_F(CaretTest, VerticalMovesKeepTheColumnAsTheOptionsSay)
{
    struct Case {
        const char* Name;
        bool FreeCaret, KeepCaret, FreeRow;
        int OnShort, Below;
    };
    const Case cases[] = {
        {"free caret", true, false, false, 10, 10},
        {"clamped", false, false, false, 3, 3},
        {"keep caret", false, true, false, 3, 10},
        {"free row", false, false, true, 10, 10},
    };
    Load("0123456789abcdef\r\nabc\r\n0123456789abcdef");
    for (const Case& c : cases) {
        Editor->Caret()->SetFreeCaret(c.FreeCaret);
        Editor->Caret()->SetKeepCaret(c.KeepCaret);
        Editor->Caret()->SetFreeRow(c.FreeRow);
        Place(0, 10);
        Editor->SetRow(1);
        EXPECT_EQ(Editor->Col(), c.OnShort) << c.Name;
        Editor->SetRow(2);
        EXPECT_EQ(Editor->Col(), c.Below) << c.Name;
        // A horizontal move forgets the kept column.
        Editor->SetRow(1);
        Editor->SetCol(Editor->Col());
        Editor->SetRow(0);
        EXPECT_EQ(Editor->Col(), c.FreeCaret ? 10 : 3) << c.Name;
    }
}

TEST_F(CaretTest, TheCaretNeverRestsInsideACharacterOrATabsFiller)
{
    Load("abcdefgh\r\na漢字bc\r\nabcdefgh\r\nx\ty");
    // Down onto the second half of a character: its first half; the next Down restores the column.
    Place(0, 2);
    Editor->SetRow(1);
    EXPECT_EQ(Editor->Col(), 1);
    Editor->SetRow(2);
    EXPECT_EQ(Editor->Col(), 2);
    // Right on a first half moves two columns, Left from behind it two back.
    Place(1, 1);
    Editor->SetCol(Editor->Col() + 1);
    EXPECT_EQ(Editor->Col(), 3);
    Editor->SetCol(Editor->Col() - 1);
    EXPECT_EQ(Editor->Col(), 1);
    // Into a tab's filler: from the left behind the tab, from the right onto it; InTab allows it.
    Place(3, 1);
    Editor->SetCol(2);
    EXPECT_EQ(Editor->Col(), 8);
    Editor->SetCol(7);
    EXPECT_EQ(Editor->Col(), 1);
    Editor->Caret()->SetInTab(true);
    Editor->SetCol(4);
    EXPECT_EQ(Editor->Col(), 4);
    Editor->Caret()->SetInTab(false);
    // A compound move lands left of a character's second half and on the tab of a filler.
    Editor->SetRowCol(1, 2);
    EXPECT_EQ(Editor->Col(), 1);
    Editor->SetRowCol(3, 5);
    EXPECT_EQ(Editor->Col(), 1);
}

TEST_F(CaretTest, WrapEdgesAndTheRowAfterTheLast)
{
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Load(AnsiString(45, 'a') + "\r\nb");
    ASSERT_EQ(Editor->ListCount(), 4);
    // End on a full wrapped row: on its last character, not behind it.
    Place(0, Editor->ExpandListLength(0));
    EXPECT_EQ(Editor->Col(), 19);
    // Free caret on the last row of a line stops at column WrapByte - 1.
    Place(2, 30);
    EXPECT_EQ(Editor->Col(), 19);
    // The row after the last exists only behind a final line end.
    Editor->SetRow(10);
    EXPECT_EQ(Editor->Row(), 3);
    Load("a\r\n");
    Editor->SetRow(10);
    EXPECT_EQ(Editor->Row(), 1);
}

TEST_F(CaretTest, SelIndexCountsBytesAcrossRows)
{
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Load(AnsiString(25, 'a') + "\r\n\tx");
    // Row 0 holds 20 bytes and wraps; row 1 five bytes and the line end; row 2 a tab and x.
    EXPECT_EQ(Editor->GetSelIndex(0, 2, 8), 20 + 5 + 2 + 1);
    EXPECT_EQ(Editor->GetSelIndex(1, 2, 0), 5 + 2);
    // The end of a wrapped row is the start of the next one.
    Editor->SetSelIndex(0, 20);
    EXPECT_EQ(Editor->Row(), 1);
    EXPECT_EQ(Editor->Col(), 0);
    Editor->SetSelIndex(0, 28);
    EXPECT_EQ(Editor->Row(), 2);
    EXPECT_EQ(Editor->Col(), 8);
    Editor->SetSelIndex(1, 1000);
    EXPECT_EQ(Editor->Row(), 2);
    EXPECT_EQ(Editor->Col(), 9);
}

TEST_F(CaretTest, PointsToRowsAndColumns)
{
    Load(Numbered(5));
    const int lm = Editor->LeftMargin();
    const int tm = Editor->TopMargin();
    const int cw = Editor->ColWidth();
    const int rh = Editor->GetRowHeight();
    struct Case {
        int X, Y;
        bool Nearest;
        int Row, Col;
    };
    const Case cases[] = {
        {lm + 3 * cw + cw / 2 + 1, tm + rh + 1, true, 1, 4},   // right half: the next column
        {lm + 3 * cw + cw / 2 + 1, tm + rh + 1, false, 1, 3},
        {lm + 3 * cw + 1, tm + 2 * rh, true, 2, 3},
        {lm - 1, tm - 1, false, 0, 0},                            // left and above the text
    };
    for (const Case& c : cases) {
        int row = -1, col = -1;
        Editor->PosToRowCol(c.X, c.Y, row, col, c.Nearest);
        EXPECT_EQ(row, c.Row) << c.X << "," << c.Y;
        EXPECT_EQ(col, c.Col) << c.X << "," << c.Y;
    }
}

TEST_F(CaretTest, WordStartsSkipSymbolsAndCrossRows)
{
    Load("foo = bar(baz)\r\n  qux");
    int row = 0, col = 0;
    std::vector<int> forward;
    while (Editor->FindNextWordStart(row, col, 1) && forward.size() < 10) forward.push_back(row * 100 + col);
    EXPECT_EQ(forward, (std::vector<int>{6, 10, 14, 102, 105}));
    std::vector<int> backward;
    while (Editor->FindNextWordStart(row, col, -1) && backward.size() < 10) backward.push_back(row * 100 + col);
    EXPECT_EQ(backward, (std::vector<int>{102, 14, 10, 6, 0}));
    // A row outside the text is left alone.
    row = 5;
    EXPECT_FALSE(Editor->FindNextWordStart(row, col, 1));
}

TEST_F(CaretTest, PrevTopSpaceMeasuresTheNearestLineAbove)
{
    Editor->Caret()->SetTabSpaceCount(4);
    Load("\tfirst\r\n\r\n  second\r\n\r\nx");
    EXPECT_EQ(Editor->PrevTopSpace(4), 2);  // the empty line above is skipped
    EXPECT_EQ(Editor->PrevTopSpace(2), 4);
    EXPECT_EQ(Editor->PrevTopSpace(0), 0);
}

TEST_F(CaretTest, CaretShapeFollowsModeAndCharacter)
{
    Load("ab漢字");
    const int a = Editor->ColWidth() - Editor->Margin()->Character();
    const int h = Editor->FontHeight();
    struct Case {
        bool OverWrite;
        TEditorCaretStyle Style;
        int Col;
        TSize Size;
        int Dy;
    };
    const Case cases[] = {
        {false, csDefault, 0, {2, h}, 0},
        {false, csBrief, 0, {a, 2}, h - 2},
        {false, csBrief, 2, {2 * a, 2}, h - 2},  // on a double-byte character: twice as wide
        {true, csBrief, 0, {a, h}, 0},
        {true, csDefault, 2, {2 * a, h}, 0},
    };
    for (const Case& c : cases) {
        Editor->Caret()->SetStyle(c.Style);
        Editor->SetOverWrite(c.OverWrite);
        Editor->SetCol(c.Col);
        Editor->UpdateCaret();
        TSize size;
        ASSERT_TRUE(GetCaretSize(size));
        EXPECT_EQ(size, c.Size) << c.OverWrite << c.Style << c.Col;
        TPoint p;
        ASSERT_TRUE(GetCaretPos(p));
        EXPECT_EQ(p.x, Editor->LeftMargin() + c.Col * Editor->ColWidth());
        EXPECT_EQ(p.y, Editor->TopMargin() + c.Dy);
    }
}

TEST_F(CaretTest, CaretShowsWithTheFocusAndOnlyInView)
{
    Load(Numbered(100));
    EXPECT_TRUE(Editor->CaretShown());
    // Scrolled out of view the caret hides; scrolled back it shows again.
    Editor->SetTopRow(50);
    EXPECT_FALSE(Editor->CaretShown());
    Editor->SetTopRow(0);
    EXPECT_TRUE(Editor->CaretShown());
    // Without the focus a move changes the place only: no scrolling, no event.
    auto* other = NewObject<TEditor>(Form.get());
    other->SetBounds(0, 600, 50, 50);
    other->SetParent(Form.get());
    other->SetFocus();
    EXPECT_FALSE(Editor->CaretShown());
    Moves = 0;
    Editor->SetRow(60);
    EXPECT_EQ(Editor->Row(), 60);
    EXPECT_EQ(Editor->TopRow(), 0);
    EXPECT_EQ(Moves, 0);
    // Back with the focus the caret is placed and shown where it stands when that is in view.
    Editor->SetRow(5);
    Editor->SetFocus();
    EXPECT_TRUE(Editor->CaretShown());
    TPoint p;
    ASSERT_TRUE(GetCaretPos(p));
    EXPECT_EQ(p.y, Editor->TopMargin() + 5 * Editor->GetRowHeight());
}

TEST_F(CaretTest, TheViewFollowsTheCaret)
{
    Load(Numbered(200) + AnsiString(300, 'x'));
    int topRowChanges = 0, topColChanges = 0;
    Editor->OnTopRowChange = [&](TObject*) { ++topRowChanges; };
    Editor->OnTopColChange = [&](TObject*) { ++topColChanges; };
    Moves = 0;
    Editor->SetRow(100);
    EXPECT_EQ(Editor->TopRow(), 100 - 20 + 1);
    EXPECT_EQ(topRowChanges, 1);
    EXPECT_EQ(Moves, 1);
    Editor->SetRow(10);
    EXPECT_EQ(Editor->TopRow(), 10);
    // Horizontally the view jumps by at least a quarter of its columns.
    Editor->SetRowCol(200, 80);
    EXPECT_EQ(Editor->TopCol(), 20);
    Editor->SetCol(100);
    EXPECT_EQ(Editor->TopCol(), 40);
    Editor->SetCol(30);
    EXPECT_EQ(Editor->TopCol(), 20);
    Editor->SetCol(3);
    EXPECT_EQ(Editor->TopCol(), 0);
    EXPECT_EQ(topColChanges, 4);
    // The horizontal limit leaves half a view of room right of column 1000.
    Editor->SetTopCol(5000);
    EXPECT_EQ(Editor->TopCol(), 960);
    EXPECT_EQ(Editor->ScrollX(), 960 * Editor->ColWidth());
}

TEST_F(CaretTest, ScrollBarsRangesAndSteps)
{
    Load(Numbered(100));
    TScrollInfo v, h;
    Editor->GetScrollInfo(SB_VERT, v);
    Editor->GetScrollInfo(SB_HORZ, h);
    EXPECT_EQ(Editor->RowScrollMax(), 100 + 20 - 1);
    EXPECT_EQ(v.nMax, Editor->RowScrollMax());
    EXPECT_EQ(v.nPage, 20u);
    EXPECT_EQ(h.nMax, 40 + 1000);
    EXPECT_EQ(h.nPage, 80u);

    auto scroll = [&](UINT Msg, int Code, int Pos = 0) { Editor->Perform(Msg, MAKEWPARAM(Code, Pos), 0); };
    struct Case {
        UINT Msg;
        int Code, Pos, From, Want;
    };
    const Case cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},
        {WM_VSCROLL, SB_LINEUP, 0, 0, 0},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 5, 25},
        {WM_VSCROLL, SB_PAGEUP, 0, 5, 0},
        {WM_VSCROLL, SB_BOTTOM, 0, 5, 100},  // the first visible row is the one after the last
        {WM_VSCROLL, SB_TOP, 0, 50, 0},
        {WM_VSCROLL, SB_ENDSCROLL, 0, 7, 7},  // codes above the bottom are ignored
        {WM_HSCROLL, SB_LINERIGHT, 0, 0, 1},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 10, 90},
        {WM_HSCROLL, SB_PAGELEFT, 0, 10, 0},
        {WM_HSCROLL, SB_RIGHT, 0, 0, 960},
        {WM_HSCROLL, SB_THUMBTRACK, 300, 0, 300},
    };
    for (const Case& c : cases) {
        if (c.Msg == WM_VSCROLL) Editor->SetTopRow(c.From);
        else Editor->SetTopCol(c.From);
        scroll(c.Msg, c.Code, c.Pos);
        EXPECT_EQ(c.Msg == WM_VSCROLL ? Editor->TopRow() : Editor->TopCol(), c.Want) << c.Msg << " " << c.Code;
    }
    // The thumb's position is taken from the bar; with LockScroll the caret goes along.
    Editor->SetTopCol(0);
    Editor->SetTopRow(0);
    Editor->SetRowCol(3, 0);
    Editor->Caret()->SetLockScroll(true);
    v.fMask = SIF_POS;
    v.nPos = 30;
    Editor->SetScrollInfo(SB_VERT, v, true);
    scroll(WM_VSCROLL, SB_THUMBPOSITION);
    EXPECT_EQ(Editor->TopRow(), 30);
    EXPECT_EQ(Editor->Row(), 33);
    Editor->GetScrollInfo(SB_VERT, v);
    EXPECT_EQ(v.nPos, 30);
}

TEST_F(CaretTest, PageScrollingKeepsTheCaretsPlaceOnTheScreen)
{
    Load(Numbered(100));
    Editor->SetRowCol(5, 2);
    Editor->PageVScroll(20);
    EXPECT_EQ(Editor->TopRow(), 20);
    EXPECT_EQ(Editor->Row(), 25);
    Editor->PageVScroll(-30);
    EXPECT_EQ(Editor->TopRow(), 0);
    EXPECT_EQ(Editor->Row(), 5);
    // At the top, up puts the caret on row 0 without scrolling.
    Editor->PageVScroll(-10);
    EXPECT_EQ(Editor->Row(), 0);
    EXPECT_EQ(Editor->TopRow(), 0);
    // With the last row at the top, down does nothing.
    Load("a\r\nb");
    Editor->SetTopRow(1);
    Editor->SetRow(1);
    Editor->PageVScroll(10);
    EXPECT_EQ(Editor->TopRow(), 1);
}

TEST_F(CaretTest, ScrollingMovesThePixelsAndPaintsTheUncoveredRows)
{
    Load(Numbered(100));
    std::vector<int> drawn;
    Editor->OnDrawLine = [&](TObject*, const AnsiString&, int, int, int Index, const TRect&, bool) {
        drawn.push_back(Index);
    };
    const int x = Editor->LeftMargin() + Editor->ColWidth() / 2;
    auto rowPixels = [&](int ScreenRow) {
        std::vector<TColor> px;
        const int y = Editor->TopMargin() + ScreenRow * Editor->GetRowHeight();
        for (int dy = 0; dy < Editor->FontHeight(); ++dy)
            for (int dx = 0; dx < 6 * Editor->ColWidth(); ++dx) px.push_back(Editor->Canvas()->Pixels(x + dx, y + dy));
        return px;
    };
    const auto third = rowPixels(3);
    Editor->SetTopRow(1);
    EXPECT_EQ(rowPixels(2), third);
    // Only the rows that came into view at the bottom are painted.
    ASSERT_FALSE(drawn.empty());
    for (int r : drawn) EXPECT_GE(r, 20);
}

TEST_F(CaretTest, ChangingACaretOptionEmptiesTheUndoLists)
{
    Load("abc");
    Editor->ListStore()->UpdateList(0, 1, "abcd");
    ASSERT_TRUE(Editor->CanUndo());
    Editor->Caret()->SetTabSpaceCount(4);
    EXPECT_FALSE(Editor->CanUndo());
}

}  // namespace

namespace {

// A row of some 9,000 bytes of letters, tabs and double-byte characters, some of whose second
// bytes are lead bytes or tabs.
std::string LongMixedRow(std::mt19937& Rng)
{
    std::string row;
    while (row.size() < 9000) {
        switch (Rng() % 6) {
        case 0: row += '\t'; break;
        case 1: row += "\x82\xa0"; break;  // a character whose second byte is no lead byte
        case 2: row += "\x88\x9f"; break;  // and one whose second byte is one
        case 3: row += "\x81\x09"; break;  // a tab as a second byte
        default: row += static_cast<char>('a' + Rng() % 26); break;
        }
    }
    return row;
}

// On a row of many kilobytes the caret rules read only the columns near the caret; what they
// decide must be what the attributes of the whole row say.
TEST(CaretLongRow, RulesNearTheCaretAgreeWithTheWholeRow)
{
    auto e = MakeObject<TEditor>(nullptr);
    std::mt19937 rng(20261212);
    for (int round = 0; round < 4; ++round) {
        const std::string row = LongMixedRow(rng);
        e->Lines()->SetText(row);
        const std::string_view text = e->ListStore()->GetView(0);
        const AnsiString attr = e->StrToAttributes(text);
        const int width = static_cast<int>(attr.size());
        for (int k = 0; k < 300; ++k) {
            const int col = static_cast<int>(rng() % static_cast<unsigned>(width + 40));
            SCOPED_TRACE(testing::Message() << "round " << round << " column " << col);
            // Bytes before the column: the column less the tab fillers up to it.
            const auto fillers = std::count(attr.begin(), attr.begin() + std::min(col + 1, width), '3');
            EXPECT_EQ(e->GetSelIndex(0, 0, col), col - static_cast<int>(fillers));
            if (col >= width) continue;
            int expected = col;
            if (attr[static_cast<size_t>(expected)] == '5') --expected;
            while (attr[static_cast<size_t>(expected)] == '3') --expected;
            e->SetRowCol(0, col);
            EXPECT_EQ(e->Col(), expected);
        }
    }
}

// Typing finds the caret's byte in a long row from the attributes near the caret as well: the
// text goes in where the whole row's attributes put the caret, and undo brings the row back.
TEST(CaretLongRow, TypingNearTheCaretAgreesWithTheWholeRow)
{
    auto e = MakeObject<TEditor>(nullptr);
    std::mt19937 rng(20261213);
    for (int round = 0; round < 2; ++round) {
        const std::string row = LongMixedRow(rng);
        e->Lines()->SetText(row + "\r\nbelow");
        const AnsiString attr = e->StrToAttributes(row);
        const int width = static_cast<int>(attr.size());
        for (int k = 0; k < 40; ++k) {
            const AnsiString typed = k % 2 ? "x" : "\x82\xa0";
            e->SetRowCol(0, static_cast<int>(rng() % static_cast<unsigned>(width)));
            const int col = e->Col();
            SCOPED_TRACE(testing::Message() << "round " << round << " column " << col);
            const auto fillers = std::count(attr.begin(), attr.begin() + std::min(col + 1, width), '3');
            const size_t byte = static_cast<size_t>(col - fillers);
            e->PutStringToLine(typed);
            EXPECT_EQ(e->ListStore()->Get(0), row.substr(0, byte) + typed + row.substr(byte));
            EXPECT_EQ(e->GetSelIndex(0, e->Row(), e->Col()), static_cast<int>(byte + typed.size()));
            e->Undo();
            EXPECT_EQ(e->ListStore()->Get(0), row);
            EXPECT_EQ(e->ListStore()->Get(1), "below");
        }
    }
}

}  // namespace
