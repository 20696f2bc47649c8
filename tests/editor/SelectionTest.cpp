// The editor's selection: offsets, line and box geometry, search hits, row selection, deleting, the clipboard and incremental painting.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "EditorTesting.h"
#include "editor/VEditor.h"
#include "editor/veUtilsStartup.h"
#include "support/TestSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

using SelectionTest = EditorFixture;

TEST_F(SelectionTest, OffsetsCountCrLfAsTwoAndWrapsAsNothing)
{
    Load("ab\r\ncd");
    E->SetSelStart(3);  // between CR and LF
    EXPECT_EQ(E->Row(), 0);
    EXPECT_EQ(E->Col(), 2);
    E->SetSelStart(4);
    EXPECT_EQ(E->Row(), 1);
    EXPECT_EQ(E->Col(), 0);
    E->SetSelStart(100);  // past the end: the end of the text
    EXPECT_EQ(E->Row(), 1);
    EXPECT_EQ(E->Col(), 2);
    E->SelectAll();
    EXPECT_EQ(E->SelStart(), 0);
    EXPECT_EQ(E->SelLength(), 6);
    EXPECT_EQ(E->SelText(), "ab\r\ncd");
    EXPECT_EQ(E->Row(), 1);  // the caret ends at the end of the selection
    EXPECT_EQ(E->Col(), 2);

    // A selection across a wrapped line has no line break where the row wraps.
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(30, 'a') + "\r\nxyz");
    ASSERT_EQ(E->ListCount(), 3);
    E->SetSelStart(18);
    E->SetSelLength(16);
    EXPECT_EQ(E->SelText(), "aaaaaaaaaaaa\r\nxy");
    EXPECT_EQ(E->SelectedPosition().StartRow, 0);
    EXPECT_EQ(E->SelectedPosition().EndRow, 2);
    EXPECT_EQ(E->SelLength(), 16);
}

// Lengths and offsets as large as an int holds select up to the end, without an offset sum
// that overflows.
TEST_F(SelectionTest, HugeLengthsAndOffsetsReachTheEnd)
{
    Load("ab\r\ncd\r\nef");
    for (int start : {0, 4, 9}) {
        E->SetSelStart(start);
        E->SetSelLength(INT_MAX);
        EXPECT_EQ(E->SelStart(), start) << start;
        EXPECT_EQ(E->SelLength(), 10 - start) << start;
    }
    E->SetSelStart(INT_MAX);
    EXPECT_EQ(E->SelStart(), 10);
    E->Perform(EM_SETSEL, static_cast<WPARAM>(-5), INT_MAX);
    EXPECT_EQ(E->SelStart(), 0);
    EXPECT_EQ(E->SelLength(), 10);
}

TEST_F(SelectionTest, SettingTheLengthOfABoxSelectionMakesItALineSelection)
{
    Load("abcdef\r\nghijkl");
    E->SetSelectionMode(smBox);
    int changes = 0;
    E->OnSelectionModeChange = [&](TObject*) { ++changes; };
    std::vector<bool> events;
    E->OnSelectionChange = [&](TObject*, bool Selected) { events.push_back(Selected); };
    E->SetSelStart(1);
    E->SetSelLength(5);
    EXPECT_EQ(E->SelectionMode(), smLine);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(E->SelText(), "bcdef");
    // A length of 0 takes the selection away and leaves the caret at its start.
    E->SetSelLength(0);
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->SelStart(), 1);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(SelectionTest, BoxEdgesCuttingDoubleByteCharactersAndTabs)
{
    // Row 1 columns: a 0, 漢 1-2, b 3, c 4; or with tabs of 4: x 0, tab 1 (filler 2-3), A 4.
    // Anchor and caret stand where a caret may stand; the edges cut row 1.
    struct Case {
        const char* Text;
        int AnchorRow, AnchorCol, CaretRow, CaretCol;
        const char* Want;
    } cases[] = {
        {"abcdef\r\na漢bc", 0, 2, 1, 4, "cd\r\nb\r\n"},       // left edge cuts 漢: left out
        {"abcdef\r\na漢bc", 1, 0, 0, 2, "ab\r\na漢\r\n"},     // right edge cuts 漢: taken in
        {"abcdef\r\nx\tA", 0, 2, 1, 5, "cde\r\nA\r\n"},      // left edge in the filler: tab out
        {"abcdef\r\nx\tA", 1, 0, 0, 3, "abc\r\nx\t\r\n"},    // right edge in the filler: tab in
        {"abcdef\r\nab", 1, 1, 0, 4, "bcd\r\nb\r\n"},          // a short row gives what it has
    };
    E->Caret()->SetTabSpaceCount(4);
    E->SetSelectionMode(smBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Load(c.Text);
        Select(c.AnchorRow, c.AnchorCol, c.CaretRow, c.CaretCol);
        EXPECT_EQ(E->SelText(), c.Want);
        EXPECT_EQ(E->SelLength(), static_cast<int>(strlen(c.Want)));
    }
}

TEST_F(SelectionTest, SearchHitsFollowTheHitStyle)
{
    Load("one two one two");
    E->SetHitStyle(hsDraw);
    ASSERT_TRUE(E->Search("two", TSearchOptions() << sfrDown));
    EXPECT_EQ(E->SelectionState(), sstHitSelected);
    EXPECT_EQ(E->SelLength(), 0);  // a hit is no selection
    EXPECT_EQ(E->SelStart(), 4);
    EXPECT_EQ(E->HitSelLength(), 3);
    EXPECT_EQ(E->Col(), 7);  // at its end
    E->HitToSelected();
    EXPECT_TRUE(E->Selected());
    EXPECT_EQ(E->SelText(), "two");

    E->SetHitStyle(hsCaret);  // cleans what is shown
    EXPECT_EQ(E->SelectionState(), sstNone);
    E->SetSelStart(0);
    ASSERT_TRUE(E->Search("one", TSearchOptions() << sfrDown));
    EXPECT_EQ(E->SelStart(), 0);
    EXPECT_EQ(E->HitSelLength(), 3);
    // The next search starts behind the hit the caret stands on.
    ASSERT_TRUE(E->Search("one", TSearchOptions() << sfrDown));
    EXPECT_EQ(E->SelStart(), 8);
    E->CleanSelection();
    EXPECT_EQ(E->HitSelLength(), 0);
    EXPECT_EQ(E->SelectionState(), sstNone);
}

TEST_F(SelectionTest, RowSelectionKeepsTheAnchorRowInBothDirections)
{
    Load("r0\r\nr1\r\nr2\r\nr3\r\nlast");
    E->StartRowSelection(2);
    EXPECT_EQ(E->SelText(), "r2\r\n");
    EXPECT_TRUE(E->RowSelecting());
    E->UpdateRowSelection(3);
    EXPECT_EQ(E->SelText(), "r2\r\nr3\r\n");
    E->UpdateRowSelection(0);
    EXPECT_EQ(E->SelText(), "r0\r\nr1\r\nr2\r\n");
    E->UpdateRowSelection(4);  // the last row has no line end: up to its end
    EXPECT_EQ(E->SelText(), "r2\r\nr3\r\nlast");

    // On the last row without line end the row is selected from its end back to its start.
    E->StartRowSelection(4);
    EXPECT_EQ(E->SelText(), "last");
    EXPECT_EQ(E->Row(), 4);
    EXPECT_EQ(E->Col(), 0);
    E->UpdateRowSelection(3);
    EXPECT_EQ(E->SelText(), "r3\r\nlast");
}

TEST_F(SelectionTest, DeletingIsOneUndoStepAndTakesTheFinalLineEndWithIt)
{
    Load("ab\r\ncd\r\n");
    E->SetSelStart(2);
    E->SetSelLength(6);  // ends on the row after the last row
    ASSERT_EQ(E->SelText(), "\r\ncd\r\n");
    const int undo = E->GetUndoObj()->UndoCount();
    E->DeleteSelection();
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(E->GetUndoObj()->UndoCount(), undo + 1);
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_FALSE(E->Selected());
    E->Undo();
    EXPECT_EQ(Text(), "ab\r\ncd\r\n");

    // A box is taken out of every row it covers, in one step.
    Load("abcd\r\nefgh\r\nij");
    E->SetSelectionMode(smBox);
    Select(0, 1, 2, 3);
    E->ClearSelection();
    EXPECT_EQ(Text(), "ad\r\neh\r\ni");
    EXPECT_EQ(E->Row(), 0);
    EXPECT_EQ(E->Col(), 1);
    E->Undo();
    EXPECT_EQ(Text(), "abcd\r\nefgh\r\nij");
}

TEST_F(SelectionTest, ClipboardCarriesBoxesInBothFormatsAndPastesThemAsBoxes)
{
    Load("ab\r\ncd\r\nxyz\r\nuvw");
    E->SetSelectionMode(smBox);
    Select(0, 0, 1, 2);
    E->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "ab\r\ncd\r\n");
    EXPECT_EQ(Clipboard()->GetBuffer(CF_BOXTEXT), AnsiString("ab\r\ncd\r\n\0", 9));

    // Pasted as a box at column 1 of row 2.
    E->CleanSelection();
    E->SetSelectionMode(smLine);
    E->SetRowCol(2, 1);
    E->PasteFromClipboard();
    EXPECT_EQ(Text(), "ab\r\ncd\r\nxabyz\r\nucdvw\r\n");
    EXPECT_EQ(E->Row(), 3);
    EXPECT_EQ(E->Col(), 3);

    // The same text from another program pastes as a stream.
    Clipboard()->SetAsText("ab\r\ncd\r\n");
    Load("xyz");
    E->SetRowCol(0, 1);
    E->PasteFromClipboard();
    EXPECT_EQ(Text(), "xab\r\ncd\r\nyz");

    // Cutting a line selection.
    E->SetSelStart(0);
    E->SetSelLength(3);
    E->CutToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "xab");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BOXTEXT));
    EXPECT_EQ(Text(), "\r\ncd\r\nyz");
}

// What a change of the selection repaints: only the rows whose selected columns changed.
struct SelectionPaintTest : ::testing::Test {
    std::unique_ptr<TForm> Form;
    TEditor* E = nullptr;
    std::set<int> Painted;
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 500, 400);
        E = NewObject<TEditor>(Form.get());
        E->SetBounds(0, 0, 480, 380);
        E->Font()->SetName("ＭＳ ゴシック");
        E->Font()->SetHeight(-16);
        E->SetParent(Form.get());
        AnsiString text;
        for (int i = 0; i < 10; ++i) text += "row of text " + std::to_string(i) + "\r\n";
        E->Lines()->SetTextStr(text);
        Form->Show();
        E->Update();
        E->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int Index, const TRect&, bool) {
            Painted.insert(Index);
        };
    }
    TColor Px(int Row, int Col) const
    {
        return E->Canvas()->Pixels(E->LeftMargin() + Col * E->ColWidth() + 1,
                                   E->TopMargin() + Row * E->GetRowHeight());
    }
};

TEST_F(SelectionPaintTest, GrowingTheSelectionRepaintsOnlyWhatChanged)
{
    E->SetRowCol(2, 3);
    E->InitSelection();
    E->SetRowCol(2, 6);
    Painted.clear();
    E->SetSelection();
    EXPECT_EQ(Painted, (std::set<int>{2}));
    EXPECT_NE(Px(2, 4), clWhite);  // the selection colour
    EXPECT_EQ(Px(2, 7), clWhite);

    Painted.clear();
    E->SetRowCol(4, 1);
    E->UpdateSelection();
    EXPECT_EQ(Painted, (std::set<int>{2, 3, 4}));
    Painted.clear();
    E->SetRowCol(4, 5);
    E->UpdateSelection();
    EXPECT_EQ(Painted, (std::set<int>{4}));
    EXPECT_NE(Px(4, 4), clWhite);
    EXPECT_EQ(E->DrawnSelBounds().EndCol, 5);

    // A box shrinking on the right repaints the rows of the box only.
    E->CleanSelection();
    EXPECT_EQ(Px(3, 4), clWhite);
    E->SetSelectionMode(smBox);
    E->SetRowCol(1, 2);
    E->InitSelection();
    E->SetRowCol(3, 8);
    E->SetSelection();
    EXPECT_NE(Px(2, 7), clWhite);
    EXPECT_EQ(Px(2, 1), clWhite);
    Painted.clear();
    E->SetRowCol(3, 5);
    E->UpdateSelection();
    EXPECT_EQ(Painted, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Px(2, 7), clWhite);
    EXPECT_NE(Px(2, 4), clWhite);
}

TEST_F(SelectionPaintTest, CaretHitStandsAtTheHitsStartUnpainted)
{
    E->SetFocus();
    ASSERT_TRUE(E->Focused());
    E->SetHitStyle(hsCaret);
    E->SetSelStart(0);
    ASSERT_TRUE(E->Search("text 3", TSearchOptions() << sfrDown));
    EXPECT_EQ(E->SelectionState(), sstHitSelected);
    EXPECT_EQ(E->Row(), 3);
    EXPECT_EQ(E->Col(), 7);
    TPoint p;
    ASSERT_TRUE(GetCaretPos(p));
    EXPECT_EQ(p.x, E->LeftMargin() + 7 * E->ColWidth());
    E->Repaint();
    EXPECT_EQ(Px(3, 9), clWhite);  // the hit is not painted as a selection
    // The caret covers the hit ("text 3", six columns) and keeps that shape until it moves.
    TSize size;
    ASSERT_TRUE(GetCaretSize(size));
    EXPECT_EQ(size.cx, 6 * E->ColWidth());
    EXPECT_EQ(size.cy, E->FontHeight());
    E->CleanSelection();
    EXPECT_EQ(E->HitSelLength(), 0);
    ASSERT_TRUE(GetCaretSize(size));
    EXPECT_EQ(size.cx, 2);
}

TEST_F(SelectionPaintTest, AFontChangeRebuildsTheCaretAtTheNewMetrics)
{
    E->SetFocus();
    ASSERT_TRUE(E->Focused());
    E->SetRowCol(2, 5);
    const int oldHeight = E->FontHeight();
    E->Font()->SetHeight(-24);
    ASSERT_NE(E->FontHeight(), oldHeight);
    TSize size;
    ASSERT_TRUE(GetCaretSize(size));
    EXPECT_EQ(size.cy, E->FontHeight());
    TPoint p;
    ASSERT_TRUE(GetCaretPos(p));
    EXPECT_EQ(p.x, E->LeftMargin() + 5 * E->ColWidth());
    EXPECT_EQ(p.y, E->TopMargin() + 2 * E->GetRowHeight());
}

}  // namespace
