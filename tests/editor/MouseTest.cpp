// The editor's mouse input: placing the caret, mouse and margin selection, cursor states, and dragging the selection to move or copy it.
#include "editor/InputTesting.h"

#include "editor/veUtils.h"

namespace {

using MouseTest = InputTest;

TEST_F(MouseTest, APressWithoutMovementSelectsNothing)
{
    Load("first line\r\nsecond line\r\n");
    // The click places the caret at row 1, column 3 and leaves the selection state at its initial
    // value.
    Click(1, 3);
    EXPECT_EQ(E->Row(), 1);
    EXPECT_EQ(E->Col(), 3);
    EXPECT_EQ(E->SelectionState(), sstInit);
    // Less than half a column from the press still selects nothing; half a column does.
    const int t = E->ColWidth() / 2;
    Press(X(2), Y(0));
    // One pixel short of half a column: for a column 9 pixels wide, t is 4 and this move is 3
    // pixels, so no selection starts yet.
    Drag(X(2) + t - 1, Y(0));
    EXPECT_EQ(E->SelectionState(), sstInit);
    // This move passes the threshold, so the selection runs from the press at row 0, column 2 to
    // row 1, column 5.
    Drag(X(5), Y(1));
    EXPECT_TRUE(E->Selected());
    Release(X(5), Y(1));
    // Column 2 onward of "first line", the line break, then the first five characters of "second
    // line".
    EXPECT_EQ(E->SelText(), "rst line\r\nsecon");
    // The caret ends at the release point, not at the press.
    EXPECT_EQ(E->Row(), 1);
    EXPECT_EQ(E->Col(), 5);
}

// Whoever follows the caret sees, when told that it moved, the selection the user sees: the old
// selection already gone after a click, the new one already whole after Ctrl+A or a selection
// made in one call.
TEST_F(MouseTest, CaretMovedListenersSeeTheFinishedSelection)
{
    Load("p.note { color: red }\r\nh1, h2 { font-size: 12px }\r\n");
    struct TSeen {
        int Start, Length;
    };
    std::vector<TSeen> seen;
    // Each notice records the selection as it stands during the call, so that last() can compare
    // the final notice with the state after the action.
    E->OnCaretMoved = [&](TObject*) { seen.push_back({E->SelStart(), E->SelLength()}); };
    // Checks that at least one notice came and that the latest one matches the current selection,
    // then clears the record for the next step.
    const auto last = [&](const char* What) {
        EXPECT_FALSE(seen.empty()) << What;
        if (seen.empty()) return;
        EXPECT_EQ(seen.back().Start, E->SelStart()) << What;
        EXPECT_EQ(seen.back().Length, E->SelLength()) << What;
        seen.clear();
    };
    // Offset 43 is the first row's 21 characters plus its line break (23), plus 20 into the second
    // row, where "12px" begins; the selection ends at row 1, column 24.
    E->SetSelection(43, 4);  // "12px", as a double click leaves it
    ASSERT_EQ(E->SelText(), "12px");
    last("selection made in one call");
    Click(0, 15);
    EXPECT_EQ(E->SelLength(), 0);
    last("click");
    E->SetSelection(43, 4);
    // Only the notices caused by the next click are checked.
    seen.clear();
    Click(1, 24);  // on the selection's end, where the caret already stands
    EXPECT_EQ(E->SelLength(), 0);
    last("click on the caret");
    // Extends from the caret at row 1, column 24 back to column 20.
    Click(1, 20, ssShift);
    last("shift click");
    E->SelectAll();
    EXPECT_EQ(E->SelLength(), E->GetTextLen());
    last("select all");
    // A press inside a selection waits to see whether a drag starts; the release that drops the
    // selection is a notice of its own.
    Click(1, 18);
    EXPECT_EQ(E->SelLength(), 0);
    last("click inside the whole text");
    // These two clicks build a selection from row 0, column 15 to row 1, column 24, spanning both
    // rows.
    Click(0, 15);
    Click(1, 24, ssShift);
    ASSERT_GT(E->SelLength(), 0);
    seen.clear();
    Click(1, 19);
    EXPECT_EQ(E->SelLength(), 0);
    EXPECT_EQ(E->Row(), 1);
    last("click inside a selection over two rules");
    // A drag that ends on the selection itself moves nothing and drops it.
    MouseSelect(0, 2, 0, 8);
    seen.clear();
    DragSelection(0, 4, 1, 0, 6);
    EXPECT_EQ(E->SelLength(), 0);
    last("selection dragged back onto itself");
}

TEST_F(MouseTest, ShiftClickExtendsFromTheAnchorOrFromTheCaret)
{
    Load("abcdefghij\r\nklmnopqrst\r\n");
    // Without a selection: from the caret to the click.
    E->SetRowCol(0, 2);
    Click(1, 4, ssShift);
    EXPECT_EQ(E->SelText(), "cdefghij\r\nklmn");
    // With one: from its anchor, whichever side the click is on.
    Click(0, 1, ssShift);
    EXPECT_EQ(E->SelText(), "b");
    EXPECT_EQ(E->Col(), 1);
}

TEST_F(MouseTest, PressInTheLeftMarginSelectsWholeRowsBothWays)
{
    Load("row0\r\nrow1\r\nrow2\r\nrow3\r\n");
    // Half the left margin lies left of the text, over the bars.
    const int margin = E->LeftMargin() / 2;
    ASSERT_GT(E->LeftMargin(), 2);
    // A margin press selects the whole row, line break included.
    Press(margin, Y(1));
    EXPECT_EQ(E->SelText(), "row1\r\n");
    Drag(margin, Y(2));
    EXPECT_EQ(E->SelText(), "row1\r\nrow2\r\n");
    // Back above the row the press began on: that row stays selected.
    Drag(margin, Y(0));
    // The pressed row 1 stays as the anchor and the selection grows up to take in row 0.
    EXPECT_EQ(E->SelText(), "row0\r\nrow1\r\n");
    Release(margin, Y(0));
    EXPECT_FALSE(E->RowSelecting());
    // Without row selection the margin press places the caret.
    E->Caret()->SetRowSelect(false);
    // Clears the earlier row selection before the margin press is tried with row selection off.
    Click(2, 0);
    Press(margin, Y(3));
    Release(margin, Y(3));
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->Row(), 3);
}

TEST_F(MouseTest, DraggingAboveTheTextScrollsUpARowPerMove)
{
    AnsiString s;
    for (int i = 0; i < 60; ++i) s += "line\r\n";
    Load(s);
    E->SetTopRow(30);
    Press(X(2), Y(35));
    // Each move one pixel above the text scrolls one row, so three moves take the top row from 30
    // to 27, and the caret follows onto the row that scrolled in.
    for (int i = 0; i < 3; ++i) Drag(X(2), E->TopMargin() - 1);
    EXPECT_EQ(E->Row(), 27);
    EXPECT_EQ(E->TopRow(), 27);
    Release(X(2), Y(0));
    EXPECT_TRUE(E->Selected());
}

TEST_F(MouseTest, CursorFollowsThePointer)
{
    Load("abcdefghij\r\nklmnopqrst\r\n");
    TEditorCursors* cursors = E->Caret()->Cursors();
    // Three pixels left of the text area counts as the left margin.
    Hover(E->LeftMargin() - 3, Y(1));
    EXPECT_EQ(E->CursorState(), mcLeftMargin);
    EXPECT_EQ(E->Cursor(), cursors->LeftMarginCursor());
    // One pixel above the text area counts as the top margin.
    Hover(X(3), E->TopMargin() - 1);
    EXPECT_EQ(E->CursorState(), mcTopMargin);
    Hover(X(3), Y(1));
    EXPECT_EQ(E->CursorState(), mcClient);
    EXPECT_EQ(E->Cursor(), cursors->DefaultCursor());
    // Selects row 0, columns 2 to 6: column 4 is inside the selection and column 7 is past its
    // end.
    MouseSelect(0, 2, 0, 6);
    Hover(X(4), Y(0));
    EXPECT_EQ(E->CursorState(), mcInSel);
    EXPECT_EQ(E->Cursor(), cursors->InSelCursor());
    Hover(X(7), Y(0));
    EXPECT_EQ(E->CursorState(), mcClient);
    // Without automatic cursors only the state changes.
    E->Caret()->SetAutoCursor(false);
    Hover(E->LeftMargin() - 3, Y(1));
    EXPECT_EQ(E->CursorState(), mcLeftMargin);
    // The cursor stays as it was set on the previous hover.
    EXPECT_EQ(E->Cursor(), cursors->DefaultCursor());
}

TEST_F(MouseTest, DraggingTheSelectionMovesItAsOneUndoStep)
{
    Load("one\r\ntwo\r\nthree\r\nfour\r\n");
    MouseSelect(0, 0, 1, 0);  // "one" with its line end
    ASSERT_EQ(E->SelText(), "one\r\n");
    // A press inside the selection does not start a new selection; it waits in sdInit for
    // movement.
    Press(X(1), Y(0));
    EXPECT_EQ(E->SelDragState(), sdInit);
    // Movement turns the press into a drag and puts the drag cursor on the screen, not only on the
    // editor.
    Drag(X(1), Y(2));
    EXPECT_EQ(E->SelDragState(), sdDragging);
    EXPECT_EQ(E->CursorState(), mcDragging);
    EXPECT_EQ(Screen->Cursor(), E->Caret()->Cursors()->DragSelCursor());
    Drag(X(0), Y(3));
    Release(X(0), Y(3));
    // The dropped text goes in front of "four"; once "one\r\n" is gone and reinserted, the caret
    // stands at row 3, column 0, just after it.
    EXPECT_EQ(Text(), "two\r\nthree\r\none\r\nfour\r\n");
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->Row(), 3);  // behind the moved text
    EXPECT_EQ(E->Col(), 0);
    EXPECT_EQ(E->SelDragState(), sdNone);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // A single undo restores both the removal and the insertion.
    E->Undo();
    EXPECT_EQ(Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(MouseTest, MoveTargetsOnEverySideOfTheSelection)
{
    // Each case drops "CDEF" (row 1, columns 2 to 6) at a point given in the text's coordinates
    // before the move, and checks the text and the caret just after the moved text.
    struct Case {
        const char* Name;
        int Row, Col;  // drop point
        const char* Result;
        int CaretRow, CaretCol;
    } cases[] = {
        {"row above", 0, 2, "abCDEFcdef\r\nABGH\r\nwxyz\r\n", 0, 6},
        {"left on the start row", 1, 1, "abcdef\r\nACDEFBGH\r\nwxyz\r\n", 1, 5},
        {"right on the end row", 1, 7, "abcdef\r\nABGCDEFH\r\nwxyz\r\n", 1, 7},
        {"row below", 2, 4, "abcdef\r\nABGH\r\nwxyzCDEF\r\n", 2, 8},
        {"beyond a short row's end", 2, 6, "abcdef\r\nABGH\r\nwxyz  CDEF\r\n", 2, 10},
    };
    // For example, the "right on the end row" case drops at column 7 of "ABCDEFGH"; after the
    // removal that is column 3 of "ABGH", so the result is "ABG" + "CDEF" + "H", with the caret at
    // 3 + 4 = 7. The last case drops at column 6 of the four-character "wxyz", so two spaces pad
    // the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("abcdef\r\nABCDEFGH\r\nwxyz\r\n");
        MouseSelect(1, 2, 1, 6);
        ASSERT_EQ(E->SelText(), "CDEF");
        DragSelection(1, 3, 2, c.Row, c.Col);
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(E->Row(), c.CaretRow);
        EXPECT_EQ(E->Col(), c.CaretCol);
    }
}

TEST_F(MouseTest, MovingAcrossRowsKeepsTheRowsBetween)
{
    Load("aaa\r\nbbb\r\nccc\r\nddd\r\neee\r\n");
    // Drops "dd\r\ne" after the first "a": row 0 becomes "add", the "e" starts row 1 before "aa",
    // and row 4 keeps "d" + "ee"; the caret lands after the "e" at row 1, column 1.
    MouseSelect(3, 1, 4, 1);  // "dd\r\ne"
    DragSelection(3, 2, 2, 0, 1);
    EXPECT_EQ(Text(), "add\r\neaa\r\nbbb\r\nccc\r\ndee\r\n");
    EXPECT_EQ(E->Row(), 1);
    EXPECT_EQ(E->Col(), 1);
    // And the other way.
    Load("aaa\r\nbbb\r\nccc\r\nddd\r\neee\r\n");
    MouseSelect(0, 1, 1, 1);  // "aa\r\nb"
    // Row 3 ("ddd") becomes row 2 once "aa\r\nb" is gone; inserting at its column 2 gives "ddaa"
    // and "bd", with the caret after the "b" at row 3, column 1.
    DragSelection(0, 1, 2, 3, 2);
    EXPECT_EQ(Text(), "abb\r\nccc\r\nddaa\r\nbd\r\neee\r\n");
    EXPECT_EQ(E->Row(), 3);
    EXPECT_EQ(E->Col(), 1);
}

TEST_F(MouseTest, CtrlAtTheReleaseCopiesAndShowsTheCopyCursor)
{
    Load("copy me\r\nhere\r\n");
    MouseSelect(0, 0, 0, 4);
    Press(X(1), Y(0));
    Drag(X(1), Y(1));
    EXPECT_EQ(E->CursorState(), mcDragging);
    // Pressing Ctrl mid-drag switches the state and screen cursor to copying, and letting it go
    // switches them back.
    SimulateKey(E, true, VK_CONTROL, ssCtrl);
    EXPECT_EQ(E->CursorState(), mcDraggingCopy);
    EXPECT_EQ(Screen->Cursor(), E->Caret()->Cursors()->DragSelCopyCursor());
    SimulateKey(E, false, VK_CONTROL, 0);
    EXPECT_EQ(E->CursorState(), mcDragging);
    SimulateKey(E, true, VK_CONTROL, ssCtrl);
    // Drops a copy of "copy" at the end of "here" while the original stays; the caret is at 4 + 4
    // = 8.
    Drag(X(4), Y(1), ssCtrl);
    Release(X(4), Y(1), ssCtrl);
    EXPECT_EQ(Text(), "copy me\r\nherecopy\r\n");
    EXPECT_EQ(E->Col(), 8);
    E->Undo();
    EXPECT_EQ(Text(), "copy me\r\nhere\r\n");
}

TEST_F(MouseTest, ADropThatGoesNowhereOnlyRemovesTheSelection)
{
    const AnsiString text = "alpha beta\r\ngamma\r\n";
    struct Case {
        const char* Name;
        int x, y;
    } cases[] = {
        {"onto itself", X(8), Y(0)},
        {"outside the window", 2000, Y(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(text);
        // The undo count taken before the drag shows that the drop adds no undo step.
        const int undo = E->GetUndoObj()->UndoCount();
        // Selects "beta"; the drag then starts on row 1 and ends either inside the selection or
        // far right of the window.
        MouseSelect(0, 6, 0, 10);
        Press(X(7), Y(0));
        Drag(X(2), Y(1));
        Drag(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(Text(), text);
        EXPECT_FALSE(E->Selected());
        EXPECT_EQ(E->GetUndoObj()->UndoCount(), undo);
    }
}

TEST_F(MouseTest, EscapeOrAReleaseInPlaceEndsTheDrag)
{
    Load("alpha beta\r\ngamma\r\n");
    MouseSelect(0, 6, 0, 10);
    Press(X(7), Y(0));
    Drag(X(2), Y(1));
    // Escape cancels the drag in progress, drops the selection and restores the screen cursor.
    SimulateKeyStroke(E, VK_ESCAPE, 0);
    EXPECT_EQ(E->SelDragState(), sdNone);
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The later release drops nothing, because the drag has already ended.
    Release(X(2), Y(1));
    EXPECT_EQ(Text(), "alpha beta\r\ngamma\r\n");
    // A press on the selection released without moving leaves the caret where it pressed.
    MouseSelect(0, 6, 0, 10);
    Click(0, 8);
    EXPECT_EQ(E->SelDragState(), sdNone);
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->Col(), 8);
}

TEST_F(MouseTest, KeysAndCharactersWaitWhileTheButtonIsDown)
{
    Load("abc\r\n");
    Press(X(1), Y(0));
    // Neither the typed x nor Delete changes the text, not even after the release.
    SimulateKeyStroke(E, 'X', 0, "x");
    SimulateKeyStroke(E, VK_DELETE, 0);
    Release(X(1), Y(0));
    EXPECT_EQ(Text(), "abc\r\n");
    // After the release, typing works again at the caret's column 1, which the press placed.
    SimulateKeyStroke(E, 'X', 0, "x");
    EXPECT_EQ(Text(), "axbc\r\n");
}

TEST_F(MouseTest, ThePressStartsANewSelectionWhereTheSelectionCannotBeDragged)
{
    struct Case {
        const char* Name;
        void (*Setup)(TEditor*);
    } cases[] = {
        {"box mode", [](TEditor* e) { e->SetSelectionMode(smBox); }},
        {"read only", [](TEditor* e) { e->SetReadOnly(true); }},
        {"no selection move", [](TEditor* e) { e->Caret()->SetSelMove(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("abcdefgh\r\nijklmnop\r\n");
        // Each case first restores line mode, editing and selection move, so only its own Setup is
        // what stops the drag.
        E->SetSelectionMode(smLine);
        E->SetReadOnly(false);
        E->Caret()->SetSelMove(true);
        c.Setup(E);
        MouseSelect(0, 1, 1, 5);
        ASSERT_TRUE(E->Selected());
        EXPECT_FALSE(E->CanSelDrag());
        // The press at column 3 inside the selection starts a fresh selection on row 0 instead of
        // a drag.
        Press(X(3), Y(0));
        EXPECT_EQ(E->SelDragState(), sdNone);
        EXPECT_EQ(E->SelectionState(), sstInit);
        Drag(X(6), Y(0));
        Release(X(6), Y(0));
        EXPECT_EQ(E->SelectedPosition().StartRow, 0);
        EXPECT_EQ(E->SelectedPosition().EndRow, 0);
        EXPECT_EQ(E->SelectedPosition().StartPos, 3);
        EXPECT_EQ(E->SelectedPosition().EndPos, 5);
    }
}

TEST_F(MouseTest, ManualDragModeLeavesThePressOnTheSelectionToTheHost)
{
    Load("abcdefgh\r\n");
    E->Caret()->SetSelDragMode(dmManual);
    int downs = 0;
    // Counts what the host sees through OnMouseDown.
    E->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    MouseSelect(0, 1, 0, 6);
    Press(X(3), Y(0));
    // The press on the selection still reaches the host (two presses counted with the one that
    // made the selection), and the editor starts no drag.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(E->SelDragState(), sdNone);
    EXPECT_TRUE(E->Selected());
    // The selection stays, but the caret moves to the pressed column.
    EXPECT_EQ(E->Col(), 3);
    Release(X(3), Y(0));
}

TEST_F(MouseTest, APressFocusesTheEditor)
{
    // A second editor on the same form takes the focus first.
    auto* other = NewObject<TEditor>(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 420, 300, 100);
    other->SetFocus();
    ASSERT_FALSE(E->Focused());
    Load("abc\r\n");
    Click(0, 2);
    EXPECT_TRUE(E->Focused());
    // A right-button press is enough to move the focus to the other editor.
    SimulateMouse(other, WM_RBUTTONDOWN, ssRight, 5, 5);
    SimulateMouse(other, WM_RBUTTONUP, 0, 5, 5);
    EXPECT_TRUE(other->Focused());
}

}  // namespace
