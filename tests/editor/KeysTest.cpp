// The editor's keys: caret keys with and without selection, paging and auto-repeat, Enter with auto indent, Tab, Backspace with unindent, and Delete.
#include "editor/InputTesting.h"

#include <string>

namespace {

class KeysTest : public InputTest {
protected:
    // Sizes the editor for exactly Rows whole rows.
    void SetRows(int Rows)
    {
        for (int h = 40; h < 2000 && E->RowCount() != Rows; ++h) E->SetBounds(0, 0, 800, h);
        ASSERT_EQ(E->RowCount(), Rows);
    }
    static AnsiString Numbered(int Lines)
    {
        AnsiString s;
        for (int i = 0; i < Lines; ++i) s += "line " + std::to_string(i) + "\r\n";
        return s;
    }
    void Place(int Row, int Col) { E->SetRowCol(Row, Col); }
    void Expect(int Row, int Col)
    {
        EXPECT_EQ(E->Row(), Row);
        EXPECT_EQ(E->Col(), Col);
    }
    // Text with the caret at (Row, Col); the key gives Result with the caret at (CaretRow, CaretCol).
    struct EditCase {
        const char* Name;
        const char* Text;
        int Row, Col;
        const char* Result;
        int CaretRow, CaretCol;
    };
    void Run(std::initializer_list<EditCase> Cases, int VirtKey, const AnsiString& Typed = AnsiString())
    {
        for (const EditCase& c : Cases) {
            SCOPED_TRACE(c.Name);
            Load(c.Text);
            Place(c.Row, c.Col);
            Key(VirtKey, 0, Typed);
            EXPECT_EQ(Text(), c.Result);
            Expect(c.CaretRow, c.CaretCol);
        }
    }
};

TEST_F(KeysTest, ShiftExtendsTheSelectionAndAPlainMoveRemovesIt)
{
    Load("abcdef\r\nghijkl\r\n");
    Place(0, 1);
    Key(VK_RIGHT, ssShift);
    Key(VK_RIGHT, ssShift);
    EXPECT_EQ(E->SelText(), "bc");
    Key(VK_DOWN, ssShift);
    EXPECT_EQ(E->SelText(), "bcdef\r\nghi");
    Key(VK_HOME, ssShift);
    EXPECT_EQ(E->SelText(), "bcdef\r\n");
    // Without Shift the selection goes first and the caret moves from where it stood.
    Key(VK_RIGHT);
    EXPECT_FALSE(E->Selected());
    Expect(1, 1);
    // A search hit goes with any caret key.
    E->SetSelection(0, 3, true);
    ASSERT_TRUE(E->GetHitSelected());
    Key(VK_LEFT, ssShift);
    EXPECT_EQ(E->SelText(), "c");
}

TEST_F(KeysTest, HomeEndAndTheirCtrlVariants)
{
    Load("first\r\nsecond line\r\nend");
    Place(1, 3);
    Key(VK_END);
    Expect(1, 11);
    Key(VK_HOME);
    Expect(1, 0);
    Key(VK_END, ssCtrl);
    Expect(2, 3);
    Key(VK_HOME, ssCtrl);
    Expect(0, 0);
    // With a final line end Ctrl+End reaches the empty row after it.
    Load("first\r\nsecond\r\n");
    Key(VK_END, ssCtrl);
    Expect(2, 0);
}

TEST_F(KeysTest, LeftAndRightAtTheRowEnds)
{
    Load("abc\r\ndef\r\n");
    E->Caret()->SetFreeCaret(false);
    Place(1, 0);
    Key(VK_LEFT);
    Expect(1, 0);
    Place(0, 3);
    Key(VK_RIGHT);
    Expect(0, 3);
    E->Caret()->SetNextLine(true);
    Key(VK_RIGHT);
    Expect(1, 0);
    Key(VK_LEFT);
    Expect(0, 3);
    // A double-byte character is passed in one step.
    Load("a漢b\r\n");
    Place(0, 1);
    Key(VK_RIGHT);
    Expect(0, 3);
    Key(VK_LEFT);
    Expect(0, 1);
}

TEST_F(KeysTest, CtrlLeftAndRightGoFromWordToWord)
{
    Load("alpha, beta gamma\r\nnext\r\n");
    Place(0, 0);
    Key(VK_RIGHT, ssCtrl);
    Expect(0, 7);
    Key(VK_RIGHT, ssCtrl);
    Expect(0, 12);
    Key(VK_LEFT, ssCtrl);
    Expect(0, 7);
    Key(VK_RIGHT, ssCtrl);
    Expect(0, 12);
    Key(VK_RIGHT, ssCtrl);
    Expect(0, 17);
    Key(VK_RIGHT, ssCtrl);
    Expect(1, 0);
}

TEST_F(KeysTest, AHeldKeyMovesFasterAtTheEdgeOfTheView)
{
    SetRows(10);
    Load(Numbered(100));
    E->Speed()->SetCaretVerticalAc(2);
    Place(9, 0);
    SimulateKey(E, true, VK_DOWN, 0);
    EXPECT_EQ(E->Row(), 10);  // the first press moves one row
    SimulateKey(E, true, VK_DOWN, 0, "", true);
    EXPECT_EQ(E->Row(), 12);
    SimulateKey(E, true, VK_DOWN, 0, "", true);
    EXPECT_EQ(E->Row(), 14);
    SimulateKey(E, false, VK_DOWN, 0);
    EXPECT_EQ(E->TopRow(), 5);
    // Up at the top row likewise.
    Place(5, 0);
    SimulateKey(E, true, VK_UP, 0, "", true);
    EXPECT_EQ(E->Row(), 3);
    SimulateKey(E, false, VK_UP, 0);
}

TEST_F(KeysTest, PagingKeepsTheCaretsPlaceOnTheScreen)
{
    SetRows(21);
    Load(Numbered(100));
    E->Speed()->SetPageVerticalRange(2);
    Place(3, 2);
    Key(VK_NEXT);
    EXPECT_EQ(E->TopRow(), 20);
    Expect(23, 2);
    Key(VK_NEXT, ssShift);
    EXPECT_EQ(E->TopRow(), 40);
    EXPECT_EQ(E->SelText().substr(0, 6), "ne 23\r");
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    EXPECT_EQ(E->TopRow(), 0);
    Expect(3, 2);
    // At the top Page Up only takes the caret to the first row.
    Key(VK_PRIOR);
    EXPECT_EQ(E->TopRow(), 0);
    EXPECT_EQ(E->Row(), 0);
}

TEST_F(KeysTest, CtrlUpAndDownScrollTheView)
{
    SetRows(10);
    Load(Numbered(50));
    Place(0, 0);
    Key(VK_DOWN, ssCtrl);
    EXPECT_EQ(E->TopRow(), 1);
    EXPECT_EQ(E->Row(), 1);  // the caret stays in the view
    Place(5, 0);
    Key(VK_UP, ssCtrl);
    EXPECT_EQ(E->TopRow(), 0);
    EXPECT_EQ(E->Row(), 5);
}

// A view far down a long text, then a short text in its place (a file read, a whole text set,
// the rows unwrapped): the view and the caret belong to the new text before anything reads them.
TEST_F(KeysTest, AViewFarDownMovesIntoAShorterTextThatReplacesIt)
{
    SetRows(10);
    TempDir dir;
    const AnsiString shortFile = dir.Write("short.htm", "<p>a</p>\r\n<p>b</p>\r\n");
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        E->SetWordWrap(way == 2);
        // Long lines, so that wrapping them makes many more rows than lines.
        AnsiString longText;
        for (int i = 0; i < 1143; ++i) longText += "<p>" + AnsiString(way == 2 ? 120 : 10, 'x') + "</p>\r\n";
        Load(longText);
        Key(VK_END, ssCtrl);
        ASSERT_GT(E->TopRow(), 1000);
        if (way == 0) E->Lines()->LoadFromFile(shortFile);
        else if (way == 1) E->Lines()->SetTextStr("<p>a</p>\r\n<p>b</p>\r\n");
        else E->SetWordWrap(false);
        const int rows = E->ListStore()->GetCount();
        EXPECT_LE(E->TopRow(), rows);
        EXPECT_LE(E->Row(), rows);
        E->Update();
    }
    E->SetWordWrap(false);
}

TEST_F(KeysTest, EnterSplitsTheRowAndIndentsTheNewLine)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Row, Col;
        bool Shift, TabIndent, PrevSpace;
        const char* Result;
        int CaretRow, CaretCol;
    } cases[] = {
        {"after the b", "    abc\r\n", 0, 6, false, false, false, "    ab\r\n    c\r\n", 1, 4},
        {"at column 0", "    abc\r\n", 0, 0, false, false, false, "\r\n    abc\r\n", 1, 0},
        {"inside the indent", "    abc\r\n", 0, 2, false, false, false, "  \r\n    abc\r\n", 1, 2},
        {"beyond the end", "  ab\r\n", 0, 7, false, false, false, "  ab\r\n  \r\n", 1, 2},
        {"with tabs", "        x\r\n", 0, 9, false, true, false, "        x\r\n\t\t\r\n", 1, 8},
        {"above", "    abc\r\n", 0, 6, true, false, false, "    \r\n    abc\r\n", 0, 4},
        {"empty row under an indent", "  ab\r\n\r\n", 1, 0, false, false, true, "  ab\r\n\r\n  \r\n", 2, 2},
        {"row after the last", "ab\r\n", 1, 0, false, false, false, "ab\r\n\r\n", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Text);
        E->Caret()->SetTabSpaceCount(4);
        E->Caret()->SetTabIndent(c.TabIndent);
        E->Caret()->SetPrevSpaceIndent(c.PrevSpace);
        Place(c.Row, c.Col);
        const int undo = E->GetUndoObj()->UndoCount();
        Key(VK_RETURN, c.Shift ? ssShift : 0, "\r");
        EXPECT_EQ(Text(), c.Result);
        Expect(c.CaretRow, c.CaretCol);
        EXPECT_EQ(E->GetUndoObj()->UndoCount(), undo + 1);
    }
}

TEST_F(KeysTest, EnterWithASelectionOrInOverwriteMode)
{
    Load("one two\r\nthree\r\n");
    E->SetSelStart(3);
    E->SetSelLength(4);
    Key(VK_RETURN, ssShift, "\r");
    EXPECT_EQ(Text(), "one two\r\nthree\r\n");
    EXPECT_TRUE(E->Selected());
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "one\r\n\r\nthree\r\n");
    E->SetOverWrite(true);
    Place(0, 1);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "one\r\n\r\nthree\r\n");
    Expect(1, 0);
    // Without auto indent the new line starts at column 0.
    E->SetOverWrite(false);
    E->Caret()->SetAutoIndent(false);
    Load("  ab\r\n");
    Place(0, 3);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "  a\r\nb\r\n");
}

TEST_F(KeysTest, TabInsertsATabSpacesOrMovesInOverwriteMode)
{
    Load("ab\r\n");
    E->Caret()->SetTabSpaceCount(4);
    Place(0, 1);
    Key(VK_TAB, 0, "\t");
    EXPECT_EQ(Text(), "a\tb\r\n");
    Expect(0, 4);
    E->Caret()->SetSoftTab(true);
    Place(0, 5);
    Key(VK_TAB, 0, "\t");
    EXPECT_EQ(Text(), "a\tb   \r\n");
    Expect(0, 8);
    E->SetOverWrite(true);
    Place(0, 1);
    Key(VK_TAB, 0, "\t");
    EXPECT_EQ(Text(), "a\tb   \r\n");
    Expect(0, 4);
}

TEST_F(KeysTest, BackspaceDeletesTheCharacterLeftOfTheCaret)
{
    E->Caret()->SetBackSpaceUnIndent(false);
    Run({
            {"a letter", "abc\r\n", 0, 2, "ac\r\n", 0, 1},
            {"a double-byte character", "a漢b\r\n", 0, 3, "ab\r\n", 0, 1},
            {"a tab with its filler", "a\tb\r\n", 0, 8, "ab\r\n", 0, 1},
            {"beyond the end", "ab\r\n", 0, 5, "ab\r\n", 0, 4},
            {"joining two lines", "ab\r\ncd\r\n", 1, 0, "abcd\r\n", 0, 2},
            {"the final line end", "ab\r\n", 1, 0, "ab", 0, 2},
            {"at the very start", "ab\r\n", 0, 0, "ab\r\n", 0, 0},
        },
        VK_BACK, "\b");
    // A selection goes whole.
    Load("abcdef\r\n");
    E->SetSelStart(1);
    E->SetSelLength(3);
    Key(VK_BACK, 0, "\b");
    EXPECT_EQ(Text(), "aef\r\n");
}

TEST_F(KeysTest, BackspaceAtTheStartOfAWrappedRowDeletesTheLastCharacterAbove)
{
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load("012345678901234567漢abcdef\r\n");
    ASSERT_EQ(E->ListString(1), "abcdef");
    Place(1, 0);
    Key(VK_BACK, 0, "\b");
    EXPECT_EQ(Text(), "012345678901234567abcdef\r\n");
    EXPECT_EQ(E->SelStart(), 18);
}

TEST_F(KeysTest, BackspaceInTheIndentGoesBackToTheIndentAbove)
{
    Run({
            {"at the end of the indent", "  a\r\n    b\r\n        c\r\n", 2, 8, "  a\r\n    b\r\n    c\r\n", 2, 4},
            {"on a blank row", "    a\r\n        \r\n", 1, 8, "    a\r\n    \r\n", 1, 4},
            {"on an empty row beyond its end", "    a\r\n\r\n", 1, 6, "    a\r\n\r\n", 1, 4},
            {"through a tab", "    a\r\n\t\tb\r\n", 1, 16, "    a\r\n    b\r\n", 1, 4},
            {"past blank lines", "  a\r\n\r\n      b\r\n", 2, 6, "  a\r\n\r\n  b\r\n", 2, 2},
            {"inside the text it does not", "    a\r\n        bc\r\n", 1, 9, "    a\r\n        c\r\n", 1, 8},
        },
        VK_BACK, "\b");
}

TEST_F(KeysTest, DeleteTakesTheCharacterAtTheCaretOrJoinsTheNextLine)
{
    Run({
            {"a letter", "abc\r\n", 0, 1, "ac\r\n", 0, 1},
            {"a double-byte character", "a漢b\r\n", 0, 1, "ab\r\n", 0, 1},
            {"at the end", "ab\r\ncd\r\n", 0, 2, "abcd\r\n", 0, 2},
            {"beyond the end", "ab\r\ncd\r\n", 0, 4, "ab  cd\r\n", 0, 4},
            {"the final line end", "ab\r\n", 0, 2, "ab", 0, 2},
            {"nothing after the last row", "ab", 0, 2, "ab", 0, 2},
        },
        VK_DELETE);
    Load("abcdef\r\n");
    E->SetSelStart(1);
    E->SetSelLength(3);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "aef\r\n");
}


// On a row of some thousand bytes the keys look only at the columns around the caret. What they
// do there must not differ from what they do to the same characters in a short row: the long row
// is the short one with a run of letters after its first, as many as a whole number of tabs.
TEST_F(KeysTest, EditingKeysDoTheSameInALongRowAsInAShortOne)
{
    const AnsiString tail = "bc\tab漢字\tｱ\t\t字c\t";
    const AnsiString run(8192, 'a');
    const AnsiString after = "\r\nnext\r\n";
    struct Outcome {
        AnsiString Text;
        int Row, Col;
    };
    auto press = [&](const AnsiString& Row, int Col, int VirtKey, const AnsiString& Typed) {
        Load(Row + after);
        Place(0, Col);
        Key(VirtKey, 0, Typed);
        return Outcome{Text(), E->Row(), E->Col()};
    };
    struct KeyCase {
        const char* Name;
        int VirtKey;
        const char* Typed;
    };
    // With the caret let into tabs, the keys also start inside a tab's filler.
    for (const bool inTab : {false, true}) {
        for (const KeyCase& k : {KeyCase{"Delete", VK_DELETE, ""}, KeyCase{"Backspace", VK_BACK, "\b"}, KeyCase{"Enter", VK_RETURN, "\r"}}) {
            E->Caret()->SetInTab(inTab);
            for (int col = 2; col <= 34; ++col) {
                SCOPED_TRACE(std::string(k.Name) + " at column " + std::to_string(col) + (inTab ? " in tabs" : ""));
                const Outcome shortRow = press("z" + tail, col, k.VirtKey, k.Typed);
                const Outcome longRow = press("z" + run + tail, col + 8192, k.VirtKey, k.Typed);
                AnsiString expected = shortRow.Text;
                expected.insert(1, run);
                EXPECT_EQ(longRow.Text, expected);
                EXPECT_EQ(longRow.Row, shortRow.Row);
                EXPECT_EQ(longRow.Col, shortRow.Col + (shortRow.Row == 0 ? 8192 : 0));
            }
        }
    }
}

// A selection made by vertical moves forgets the column it kept: the next plain move starts from
// the caret's own column.
TEST_F(KeysTest, DroppingTheSelectionForgetsTheKeptColumn)
{
    E->Caret()->SetKeepCaret(true);
    E->Caret()->SetFreeRow(false);
    E->Caret()->SetFreeCaret(false);
    Load("0123456789abc\r\nabc\r\n0123456789abc\r\n");
    Place(0, 10);
    Key(VK_DOWN, ssShift);
    Expect(1, 3);
    Key(VK_DOWN, 0);
    Expect(2, 3);
    // Without a selection in between the column is kept across the short row.
    Place(0, 10);
    Key(VK_DOWN, 0);
    Key(VK_DOWN, 0);
    Expect(2, 10);
}

// Under word break a word longer than a row is cut into short rows, and an edit re-cuts rows from
// some rows above its own, which may then start elsewhere: each key leaves the caret at the offset
// its text puts it, not at a place counted from a row that moved.
TEST_F(KeysTest, UnderWordBreakTheCaretStaysWithTheTextWhenRowsAboveAreCutAgain)
{
    E->WrapOption()->SetWrapByte(30);
    E->WrapOption()->SetWordBreak(true);
    E->Caret()->SetTabSpaceCount(4);
    E->SetWordWrap(true);
    const AnsiString text = "bc \x81u\x81\x41\x82\xA0" + std::string(71, 'w') + "x";
    struct Case {
        const char* Name;
        int Start, Length;  // the caret's offset, and the selection from it
        int VirtKey;
        const char* Typed;
        int Caret;  // the offset after the key
    };
    for (const Case& c : {Case{"a tab over a letter", 66, 1, VK_TAB, "\t", 67}, Case{"a tab", 66, 0, VK_TAB, "\t", 67},
                          Case{"Delete", 66, 0, VK_DELETE, "", 66}, Case{"Backspace", 67, 0, VK_BACK, "\b", 66}}) {
        SCOPED_TRACE(c.Name);
        Load(text);
        E->SetSelStart(c.Start);
        E->SetSelLength(c.Length);
        Key(c.VirtKey, 0, c.Typed);
        EXPECT_EQ(E->SelStart(), c.Caret);
    }
}

}  // namespace
