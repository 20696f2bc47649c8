// The editor's text changes: replacing, typing in both modes, box paste, block indentation and row deletion, each one undo step.
#include <gtest/gtest.h>

#include <memory>

#include "EditorTesting.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"

namespace {

struct ReplaceTest : EditorFixture {
    int UndoBefore = 0;
    AnsiString Before;
    void SetUp() override
    {
        EditorFixture::SetUp();
        E->SetUndoListMax(1000);
    }
    void Load(const AnsiString& Text)
    {
        EditorFixture::Load(Text);
        Before = Text;
        UndoBefore = E->GetUndoObj()->UndoCount();
    }
    // The change was one undo step, and undoing it gives the text back.
    void ExpectOneStep()
    {
        EXPECT_EQ(E->GetUndoObj()->UndoCount(), UndoBefore + 1);
        const AnsiString after = Text();
        E->Undo();
        EXPECT_EQ(Text(), Before);
        E->Redo();
        EXPECT_EQ(Text(), after);
    }
};

TEST_F(ReplaceTest, TypingInInsertAndOverwriteMode)
{
    struct Case {
        const char* Text;
        int Col;
        bool OverWrite;
        const char* Typed;
        const char* Want;
        int WantCol;
    } cases[] = {
        {"ab", 3, false, "x", "ab x", 4},                // a free caret pads with blanks
        {"abc", 1, false, "漢", "a漢bc", 3},
        {"\tA", 0, true, "x", "x\tA", 1},                // a partly covered tab stays
        {"\tA", 0, true, "12345678", "12345678A", 8},    // a wholly covered tab goes
        {"漢a", 0, true, "x", "x a", 1},                 // a blank for the uncovered half
        {"abc", 0, true, "漢", "漢c", 2},                // a character overwrites two columns
        {"abc", 1, true, "xyz", "axyz", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + std::string(" / ") + c.Typed);
        Load(c.Text);
        E->SetOverWrite(c.OverWrite);
        E->SetRowCol(0, c.Col);
        E->PutStringToLine(c.Typed);
        EXPECT_EQ(Text(), c.Want);
        EXPECT_EQ(E->Col(), c.WantCol);
        ExpectOneStep();
    }
    // Overwriting continues on the next row of a wrapped line.
    E->SetOverWrite(true);
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(25, 'a') + "\r\nnext");
    E->SetRowCol(0, 18);
    E->PutStringToLine("1234");
    EXPECT_EQ(Text(), AnsiString(18, 'a') + "1234" + AnsiString(3, 'a') + "\r\nnext");
    EXPECT_EQ(E->SelStart(), 22);
    ExpectOneStep();
}

TEST_F(ReplaceTest, SetSelTextBufReplacesTheSelectionOrInsertsAtTheCaret)
{
    Load("abcd");
    E->SetRowCol(0, 2);
    E->SetSelTextBuf("1\r\n2\r\n3");
    EXPECT_EQ(Text(), "ab1\r\n2\r\n3cd");
    EXPECT_EQ(E->Row(), 2);  // behind the inserted text
    EXPECT_EQ(E->Col(), 1);
    ExpectOneStep();

    Load("one\r\ntwo\r\nthree");
    E->SetSelStart(2);
    E->SetSelLength(8);  // "e\r\ntwo\r\n"
    E->SetSelText("E");
    EXPECT_EQ(Text(), "onEthree");
    EXPECT_EQ(E->SelStart(), 3);
    EXPECT_FALSE(E->Selected());
    ExpectOneStep();

    // An empty text deletes a selection; a read-only editor changes nothing.
    E->SetSelStart(0);
    E->SetSelLength(2);
    E->SetSelTextBuf("");
    EXPECT_EQ(Text(), "Ethree");
    E->SetReadOnly(true);
    E->SetSelTextBuf("zz");
    EXPECT_EQ(Text(), "Ethree");
    E->SetReadOnly(false);

    // With word wrap the caret lands behind the insertion even when the row above takes up
    // part of the text.
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(20, 'a') + "bb cc" + "\r\n");
    E->SetRowCol(1, 2);
    E->SetSelTextBuf("XY");
    EXPECT_EQ(Text(), AnsiString(20, 'a') + "bbXY cc\r\n");
    EXPECT_EQ(E->SelStart(), 24);
    ExpectOneStep();
}

TEST_F(ReplaceTest, TextsCarryTheirLengthPastNulBytes)
{
    using namespace std::string_literals;
    Load("ab\0cd"s);
    E->SetSelStart(1);
    E->SetSelLength(3);
    EXPECT_EQ(E->SelText(), "b\0c"s);
    E->SetSelText("1\0\r\n\0002"s);
    EXPECT_EQ(Text(), "a1\0\r\n\0002d"s);
    EXPECT_EQ(E->SelStart(), 7);
    Load("xy\r\nzw");
    E->SetRowCol(0, 1);
    E->SetSelTextBox("\0\r\n\0"s);
    EXPECT_EQ(Text(), "x\0y\r\nz\0w\r\n"s);  // a box paste ends every row it makes
}

TEST_F(ReplaceTest, BoxPastePadsRowsAndAddsRowsBelowTheText)
{
    Load("0123456789AB");
    E->SetRowCol(0, 10);
    E->SetSelTextBox("x\r\ny\r\nz");
    EXPECT_EQ(Text(), "0123456789xAB\r\n          y\r\n          z\r\n");
    EXPECT_EQ(E->Row(), 2);
    EXPECT_EQ(E->Col(), 11);
    ExpectOneStep();

    // A tab left of the box column: the piece goes to the first character at or right of it.
    // The caret column afterwards is the byte position, left of the piece's end on screen.
    E->Caret()->SetTabSpaceCount(4);
    E->Caret()->SetInTab(true);
    Load("a\tbc\r\nabcdef\r\nab");
    E->SetRowCol(0, 2);  // inside the tab's filler
    E->SetSelTextBox("X\r\nY\r\nZ");
    EXPECT_EQ(Text(), "a\tXbc\r\nabYcdef\r\nabZ\r\n");
    EXPECT_EQ(E->Row(), 2);
    EXPECT_EQ(E->Col(), 3);
    ExpectOneStep();
    Load("a\tbc");
    E->SetRowCol(0, 2);
    E->SetSelTextBox("X");
    EXPECT_EQ(Text(), "a\tXbc\r\n");
    EXPECT_EQ(E->Col(), 3);
    E->Caret()->SetInTab(false);

    // Over a line selection: the rows after the selection take the further lines, and none is
    // kept twice.
    Load("abc\r\ndef\r\nghi\r\njkl");
    E->SetSelStart(1);
    E->SetSelLength(6);  // "bc\r\nde"
    E->SetSelTextBox("1\r\n2");
    EXPECT_EQ(Text(), "a1f\r\ng2hi\r\njkl");
    ExpectOneStep();

    // Over a box selection the pieces replace the box.
    Load("abcd\r\nefgh");
    E->SetSelectionMode(smBox);
    Select(0, 1, 1, 3);
    E->SetSelTextBox("XY\r\nZW");
    EXPECT_EQ(Text(), "aXYd\r\neZWh\r\n");
    ExpectOneStep();
    E->SetSelectionMode(smLine);
}

TEST_F(ReplaceTest, TabBlockIndentChangesOnlyTheSelectedRowsAndMovesTheSelection)
{
    Load("r0\r\nr1\r\nr2\r\nr3\r\n\tr4\r\nr5\r\nr6\r\nr7\r\n");
    E->SetSelStart(3 * 4);  // rows 3 to 6, ending at column 0 of row 7
    E->SetSelLength(4 * 4 + 1);
    ASSERT_EQ(E->SelectedPosition().EndRow, 7);
    E->SelTabIndent();
    EXPECT_EQ(Text(), "r0\r\nr1\r\nr2\r\n\tr3\r\n\t\tr4\r\n\tr5\r\n\tr6\r\nr7\r\n");
    EXPECT_TRUE(E->Selected());
    // The selection's start moved with its text, past the new tab.
    EXPECT_EQ(E->SelText(), "r3\r\n\t\tr4\r\n\tr5\r\n\tr6\r\n");
    ExpectOneStep();

    Load("\tr0\r\nr1\r\n\t\tr2");
    E->SelectAll();
    E->SelTabUnIndent();  // rows that do not begin with a tab stay
    EXPECT_EQ(Text(), "r0\r\nr1\r\n\tr2");
    ExpectOneStep();

    // An empty selection on one row is dropped after the indent.
    Load("abc");
    E->SetRowCol(0, 1);
    E->InitSelection();
    E->StartSelection();
    ASSERT_TRUE(E->Selected());
    E->SelTabIndent();
    EXPECT_EQ(Text(), "\tabc");
    EXPECT_FALSE(E->Selected());
    EXPECT_EQ(E->Col(), 9);  // the caret moved with its text

    // With word wrap continuation rows and rows that would reach the wrap column are skipped.
    E->Caret()->SetTabSpaceCount(4);
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(25, 'w') + "\r\n" + AnsiString(17, 'l') + "\r\nshort\r\n");
    ASSERT_EQ(E->ListCount(), 4);
    E->SelectAll();
    E->SelTabIndent();
    EXPECT_EQ(Text(), AnsiString(25, 'w') + "\r\n" + AnsiString(17, 'l') + "\r\n\tshort\r\n");
    ExpectOneStep();
}

TEST_F(ReplaceTest, SpaceBlockIndentRewritesTheIndentationAsSpaces)
{
    E->Caret()->SetTabSpaceCount(4);
    Load("\t x\r\n\r\n\x81\x40y\r\nz");
    E->SelectAll();
    E->SelIndent();
    EXPECT_EQ(Text(), "      x\r\n\r\n   y\r\n z");
    ExpectOneStep();

    Load("\t x\r\n\r\n  y\r\nz");
    E->SelectAll();
    E->SelUnIndent();
    EXPECT_EQ(Text(), "    x\r\n\r\n y\r\nz");
    ExpectOneStep();

    // A box indents at its left column only.
    Load("ab  cd\r\nabcdef");
    E->SetSelectionMode(smBox);
    Select(0, 2, 1, 4);
    E->SelIndent();
    EXPECT_EQ(Text(), "ab   cd\r\nab cdef");
    ExpectOneStep();
    E->SetSelectionMode(smLine);
}

TEST_F(ReplaceTest, DeleteRowTakesOneRowAndPlacesTheCaret)
{
    // The last row goes with nothing else: the line end before it belongs to the row above.
    Load("one\r\ntwo\r\nthree");
    E->DeleteRow(2);
    EXPECT_EQ(Text(), "one\r\ntwo\r\n");
    EXPECT_EQ(E->Row(), 2);
    EXPECT_EQ(E->Col(), 0);
    ExpectOneStep();

    // The end of a wrapped line: the caret goes to the end of what is left.
    E->WrapOption()->SetWrapByte(20);
    E->SetWordWrap(true);
    Load(AnsiString(25, 'a'));
    ASSERT_EQ(E->ListCount(), 2);
    E->DeleteRow(1);
    EXPECT_EQ(Text(), AnsiString(20, 'a'));
    EXPECT_EQ(E->SelStart(), 20);
    ExpectOneStep();
    E->SetWordWrap(false);

    Load("one\r\ntwo\r\nthree");
    E->DeleteRow(0);
    EXPECT_EQ(Text(), "two\r\nthree");
    EXPECT_EQ(E->Row(), 0);
    EXPECT_EQ(E->Col(), 0);
    ExpectOneStep();
    E->DeleteRow(9);  // not a row: nothing
    EXPECT_EQ(Text(), "two\r\nthree");
}

}  // namespace
