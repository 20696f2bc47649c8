// The string grid: cell geometry under scrolling, the current cell, the in-place editor.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// Each test gets a new 400 by 300 form and a grid owned by it. The grid has 2 columns of width 100
// with no fixed rows, and 30 rows of height 17, so rows start every 18 pixels (row 2 at 36).
// Column 0 stays fixed, as the final check of the first test shows.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        G = new TStringGrid(Form.get());
        G->SetParent(Form.get());
        G->SetBorderStyle(bsNone);
        G->SetColCount(2);
        G->SetFixedRows(0);
        G->SetRowCount(30);
        G->SetDefaultRowHeight(17);
        G->SetDefaultColWidth(100);
        G->SetScrollBars(ssVertical);
        // The height 18 * 10 + 5 = 185 holds ten whole rows of 18 and a part row, so
        // VisibleRowCount counts only the ten whole ones.
        G->SetBounds(0, 0, 220, 18 * 10 + 5);
        Form->Show();
    }
    std::unique_ptr<TForm> Form;
    TStringGrid* G = nullptr;
};

TEST_F(GridTest, CellsFollowTheTopRow)
{
    EXPECT_EQ(G->VisibleRowCount(), 10);
    EXPECT_EQ(G->CellRect(1, 2).Top, 36);
    // Column 1 starts past column 0's 100 pixels and one line: 100 + 1 = 101.
    EXPECT_EQ(G->CellRect(1, 2).Left, 101);
    EXPECT_EQ(G->CellRect(1, 2).Height(), 17);
    G->SetRow(15);  // moving the current row scrolls it into view
    // Row 15 becomes the last whole visible row: 15 - 10 + 1 = 6.
    EXPECT_EQ(G->TopRow(), 6);
    // Row 2 now lies above TopRow, so it has no rectangle on screen.
    EXPECT_TRUE(G->CellRect(1, 2).IsEmpty());
    // Its top is (15 - 6) * 18 = 162.
    EXPECT_EQ(G->CellRect(1, 15).Top, 9 * 18);
    int col, row;
    // y = 58 falls in the fourth visible band (54..71), so the row is TopRow 6 + 3 = 9; x = 150
    // lies in column 1 (101..200).
    G->MouseToCell(150, 18 * 3 + 4, col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 9);
    G->MouseToCell(150, 18 * 40, col, row);
    // A point below the last row gives row -1.
    EXPECT_EQ(row, -1);
    G->SetTopRow(100);
    // TopRow is clamped to 30 rows - 10 visible = 20.
    EXPECT_EQ(G->TopRow(), 20) << "the last rows fill the grid";
    // The fixed column is never current.
    G->SetCol(0);
    EXPECT_EQ(G->Col(), 1);
}

TEST_F(GridTest, InPlaceEditorReportsOnEnterAndForgetsOnEscape)
{
    G->SetOptions(G->Options() | goEditing);
    std::vector<std::pair<int, AnsiString>> edits;
    int enters = 0;
    // Each commit is recorded with its row, and OnKeyPress counts Enter (char 13) to show it still
    // reaches the grid.
    G->OnSetEditText = [&](TObject*, int, int ARow, const AnsiString& V) { edits.push_back({ARow, V}); };
    G->OnKeyPress = [&](TObject*, char& K) { enters += K == 13; };
    G->SetRow(3);
    G->SetEditorMode(true);
    ASSERT_TRUE(G->InplaceEditor());
    EXPECT_TRUE(G->InplaceEditor()->Visible());
    G->InplaceEditor()->SetText("12px");
    // Enter ends the edit, writes the text to the cell and fires OnSetEditText once.
    SimulateKeyStroke(G->InplaceEditor(), VK_RETURN, 0, "\r");
    EXPECT_FALSE(G->EditorMode());
    EXPECT_EQ(G->Cells(1, 3), "12px");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (std::pair<int, AnsiString>{3, "12px"}));
    EXPECT_EQ(enters, 1);

    G->SetEditorMode(true);
    G->InplaceEditor()->SetText("gone");
    // Escape throws the text away, so the cell keeps "12px" and no second event is recorded.
    SimulateKeyStroke(G->InplaceEditor(), VK_ESCAPE, 0, "\x1b");
    EXPECT_FALSE(G->EditorMode());
    EXPECT_EQ(G->Cells(1, 3), "12px");
    EXPECT_EQ(edits.size(), 1u);

    // Moving to another cell ends the edit with its text.
    G->SetEditorMode(true);
    G->InplaceEditor()->SetText("3em");
    // Leaving row 3 commits "3em" there and fires a second event.
    G->SetRow(4);
    EXPECT_EQ(G->Cells(1, 3), "3em");
    EXPECT_EQ(edits.size(), 2u);
}

// Cells drawn by their owner paint only themselves: the gaps between them are lines or the
// grid's colour, and so is what lies beyond the last column and below the last row.
TEST_F(GridTest, WhatNoCellCoversTakesTheLinesOrTheGridsColour)
{
    // With three rows, the cells end at 3 * 18 = 54, so y = 59 lies below them.
    G->SetRowCount(3);
    G->SetColor(clYellow);
    G->SetDefaultDrawing(false);
    G->OnDrawCell = [this](TObject*, int, int, const TRect& R, TGridDrawState) {
        G->Canvas()->Brush()->SetColor(clLime);
        G->Canvas()->FillRect(R);
    };
    // Each check runs once without grid lines and once with both kinds.
    for (unsigned options : {0u, unsigned(goVertLine | goHorzLine)}) {
        SCOPED_TRACE(options);
        G->SetOptions(options);
        G->Repaint();
        const TColor line = options ? clSilver : clYellow;
        TCanvas* c = G->Canvas();
        EXPECT_EQ(c->Pixels(50, 8), clLime);
        // x = 100 is the one-pixel gap after column 0's 0..99.
        EXPECT_EQ(c->Pixels(100, 8), line) << "between the columns";
        EXPECT_EQ(c->Pixels(50, 17), line) << "between the rows";
        // This puts the last client pixel past column 1, which ends at x = 200.
        ASSERT_GT(G->ClientWidth(), 203);
        EXPECT_EQ(c->Pixels(G->ClientWidth() - 1, 8), clYellow) << "beyond the last column";
        EXPECT_EQ(c->Pixels(50, 3 * 18 + 5), clYellow) << "below the last row";
    }
}

}  // namespace
