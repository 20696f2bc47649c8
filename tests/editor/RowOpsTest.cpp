// The editor's row operations: column model, positions, search in chunks and row marks.
#include <gtest/gtest.h>

#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"

namespace {

struct RowOps : ::testing::Test {
    std::unique_ptr<TEditor> editor;
    void SetUp() override
    {
        EnsureApplication();
        editor = MakeObject<TEditor>(nullptr);
    }
    TRowMarks Only(TRowMark m)
    {
        TRowMarks s;
        s += m;
        return s;
    }
};

TEST_F(RowOps, TabsAndColumns)
{
    editor->Caret()->SetTabSpaceCount(8);
    EXPECT_EQ(editor->ExpandTab("a\tb"), "a       b");
    EXPECT_EQ(editor->ExpandTabLength("a\tb"), 9);
    editor->Caret()->SetTabSpaceCount(4);
    EXPECT_EQ(editor->TabbedTopSpace("\x81\x40 \tx"), 4);
    EXPECT_EQ(editor->TabbedTopSpace(""), -1);
    EXPECT_EQ(editor->StrToAttributes("\tA"), "23331");
    EXPECT_EQ(editor->StrToAttributes("漢a"), "451");
    editor->Lines()->SetTextStr("x\ty漢z\r\n");
    // A column inside the tab's filler maps to the tab; the second half of a character to its
    // first byte.
    EXPECT_EQ(editor->ColToChar(0, 2), 1);
    EXPECT_EQ(editor->ColToChar(0, 5), 3);
    EXPECT_EQ(editor->ColToChar(0, 6), 3);
    EXPECT_EQ(editor->ColToChar(-1, 0), -1);
    // With wrapping a tab never crosses the wrap column.
    editor->WrapOption()->SetWrapByte(20);
    editor->SetWordWrap(true);
    editor->Caret()->SetTabSpaceCount(8);
    EXPECT_EQ(editor->TabDistance(17), 3);
    editor->Lines()->SetTextStr(std::string(30, 'a') + "\r\n");
    EXPECT_EQ(editor->ColToChar(1, 0), 20);
    EXPECT_EQ(editor->RowToLines(1), 0);
}

TEST_F(RowOps, TextLengthAndSelection)
{
    editor->Lines()->SetTextStr("ab\r\nc\r\nde");
    EXPECT_EQ(editor->GetTextLen(), 9);
    editor->SetSelection(4, 4);
    EXPECT_EQ(editor->SelText(), "c\r\nd");
    EXPECT_EQ(editor->SelectedPosition().StartRow, 1);
    EXPECT_EQ(editor->SelectedPosition().EndRow, 2);
    EXPECT_EQ(editor->SelectedPosition().EndPos, 0);
    EXPECT_TRUE(editor->Selected());
    editor->Lines()->Put(0, "xy");  // an edit through Lines drops the selection
    EXPECT_FALSE(editor->Selected());
}

TEST_F(RowOps, SearchFindsHitsAcrossChunkSeamsBothWays)
{
    // Row 500 ends around the first 8 KB; "needle" starts at its end and runs into row 501.
    AnsiString text;
    for (int i = 0; i < 500; ++i) text += std::string(15, 'x') + "\r\n";
    text += std::string(10, 'x') + "nee\r\ndle" + std::string(10, 'y') + "\r\n";
    for (int i = 0; i < 500; ++i) text += std::string(15, 'z') + "\r\n";
    editor->Lines()->SetTextStr(text);
    TSearchOptions down{sfrDown, sfrIncludeCRLF};
    ASSERT_TRUE(editor->Search("needle", down));
    EXPECT_EQ(editor->SelText(), "nee\r\ndle");
    EXPECT_EQ(editor->SelStart(), 500 * 17 + 10);
    // Repeating starts behind the selection: no second hit.
    EXPECT_FALSE(editor->Search("needle", down));
    // Upward from the empty row after the final line break.
    editor->CleanSelection();
    editor->SetRow(editor->ListCount());
    ASSERT_TRUE(editor->Search("needle", TSearchOptions{sfrIncludeCRLF}));
    EXPECT_EQ(editor->SelStart(), 500 * 17 + 10);
    // Plain hits, repeated, find each occurrence in turn.
    editor->Lines()->SetTextStr("ab ab ab");
    editor->SetRow(0);
    editor->SetCol(0);
    int hits = 0;
    while (editor->Search("ab", TSearchOptions{sfrDown})) ++hits;
    EXPECT_EQ(hits, 3);
}

TEST_F(RowOps, SearchFindsHitsOverSeveralRowsWhereverTheChunkSeamFalls)
{
    // "needle" runs over three rows ("nee", "d", "le"); moving it down row by row puts every
    // chunk seam of both directions somewhere inside it.
    const TSearchOptions crlf{sfrIncludeCRLF};
    TSearchOptions down = crlf;
    down << sfrDown;
    for (int before = 470; before < 500; ++before) {
        AnsiString text;
        for (int i = 0; i < before; ++i) text += std::string(15, 'x') + "\r\n";
        const int at = static_cast<int>(text.size()) + 9;
        text += std::string(9, 'x') + "nee\r\nd\r\nle" + std::string(10, 'y') + "\r\n";
        for (int i = 0; i < 500; ++i) text += std::string(15, 'z') + "\r\n";
        editor->Lines()->SetTextStr(text);
        editor->SetRowCol(0, 0);
        ASSERT_TRUE(editor->Search("needle", down)) << before;
        EXPECT_EQ(editor->SelStart(), at) << before;
        editor->CleanSelection();
        editor->SetRowCol(editor->ListCount(), 0);
        ASSERT_TRUE(editor->Search("needle", crlf)) << before;
        EXPECT_EQ(editor->SelStart(), at) << before;
    }
}

TEST_F(RowOps, UpwardSearchFromTheStartOfALongRowTriesTheStartsAWholeTextSearchTries)
{
    // The caret starts a row longer than a chunk; "nee" + line end + "dle" ends too near the caret
    // to count as a hit before it, while "needle" further up does.
    AnsiString text;
    for (int i = 0; i < 50; ++i) text += "xxxxxxxxxx\r\n";
    const int at = static_cast<int>(text.size());
    text += "needle\r\nxxxnee\r\ndle" + std::string(9000, 'y') + "\r\n";
    editor->Lines()->SetTextStr(text);
    editor->SetRowCol(52, 0);
    ASSERT_TRUE(editor->Search("needle", TSearchOptions{sfrIncludeCRLF}));
    EXPECT_EQ(editor->SelStart(), at);
}

TEST_F(RowOps, PositionsPastTheDrawingLimitAreExact)
{
    editor->Lines()->SetTextStr(std::string(1200, 'a') + "needle" + std::string(300, 'b') + "\r\nx\r\n");
    ASSERT_TRUE(editor->Search("needle", TSearchOptions{sfrDown}));
    EXPECT_EQ(editor->SelStart(), 1200);
    EXPECT_EQ(editor->SelText(), "needle");
    editor->CleanSelection();
    EXPECT_EQ(editor->Col(), 1206);
    EXPECT_EQ(editor->SelStart(), 1206);  // the caret's offset
    EXPECT_EQ(editor->ColToChar(0, 1400), 1400);
}

TEST_F(RowOps, BookmarksMoveMarkersAccumulate)
{
    editor->Lines()->SetTextStr("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    editor->PutRowMark(2, rm3);
    editor->PutRowMark(5, rm3);
    EXPECT_TRUE(editor->GetListRowMarks(2).Empty());
    EXPECT_EQ(editor->GetListRowMarks(5), Only(rm3));
    editor->PutRowMark(2, rm12);
    editor->PutRowMark(5, rm12);
    EXPECT_TRUE(editor->GetListRowMarks(2).Contains(rm12));
    EXPECT_TRUE(editor->GetListRowMarks(5).Contains(rm12));
    editor->PutRowMark(99, rm12);  // ignored
    editor->DeleteRowMark(5, rm12);
    EXPECT_EQ(editor->GetListRowMarks(5), Only(rm3));
    editor->GotoRowMark(rm3);
    EXPECT_EQ(editor->Row(), 5);
}

TEST_F(RowOps, NewControlDefaultsAndUndoDropsTheSelection)
{
    EXPECT_EQ(editor->Width(), 185);
    EXPECT_EQ(editor->Height(), 89);
    EXPECT_EQ(editor->Color(), clWhite);
    EXPECT_EQ(editor->Font()->Color(), clBlack);
    EXPECT_EQ(editor->BorderStyle(), bsSingle);
    EXPECT_TRUE(editor->TabStop());
    EXPECT_TRUE(editor->WantTabs());
    EXPECT_TRUE(editor->WantReturns());
    editor->Lines()->SetTextStr("abc\r\n");
    editor->ListStore()->UpdateList(0, 1, "abcd\r\n");
    editor->SetSelection(0, 2);
    editor->Undo();
    EXPECT_FALSE(editor->Selected());
    EXPECT_EQ(editor->Lines()->GetTextStr(), "abc\r\n");
}

TEST_F(RowOps, FreeingTheTokenizerFallsBackToTheViewsOwn)
{
    auto* lexer = NewObject<THTMLLexer>(nullptr);
    editor->SetLexer(lexer);
    EXPECT_EQ(editor->GetActiveLexer(), lexer);
    delete lexer;
    EXPECT_EQ(editor->Lexer(), nullptr);
    EXPECT_EQ(editor->GetActiveLexer(), editor->View()->EditorLexer());
    editor->Lines()->SetTextStr("<p>still scans</p>\r\n");
    EXPECT_EQ(editor->ListStore()->GetBrackets(0), -1);
}

}  // namespace
