// Token picking: the token, word or bracketed string under a point or at the caret.
#include <gtest/gtest.h>

#include <memory>

#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

class TokenPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 800, 400);
        Lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(Lexer.get());
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetBounds(0, 0, 760, 300);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(Form.get());
        Editor->SetLexer(Lexer.get());
        Form->Show();
    }
    void TearDown() override
    {
        Form.reset();
        Lexer.reset();
    }
    void Load(const AnsiString& Text) { Editor->Lines()->SetTextStr(Text); }
    // A point on the left half of display column Col of screen row Row.
    TPoint At(int Row, int Col) const
    {
        return {Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth() + 1,
                Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight() + 2};
    }

    std::unique_ptr<TForm> Form;
    std::unique_ptr<THTMLLexer> Lexer;
    TEditor* Editor = nullptr;  // owned by the form
};

TEST_F(TokenPickTest, KindAndTextOfTheTokenUnderAPoint)
{
    //          0         1         2         3         4
    //          0123456789012345678901234567890123456789012345
    Load("<p>see http://a.jp/x or me@mail.jp  word</p>\r\n");
    struct Case {
        int Col;
        uint8_t Kind;
        const char* Text;
    } cases[] = {
        {10, toUrl, "http://a.jp/x"},
        {7, toUrl, "http://a.jp/x"},   // first byte
        {19, toUrl, "http://a.jp/x"},  // last byte
        {27, toMail, "me@mail.jp"},
        {38, toAnk, "word"},
        {35, 0, ""},  // the blanks between two tokens
        {60, 0, ""},  // beyond the end of the row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Col);
        EXPECT_EQ(Editor->TokenFromPos(At(0, c.Col)), c.Kind);
        EXPECT_EQ(Editor->TokenStringFromPos(At(0, c.Col)), c.Text);
    }
    // Below the last row and left of the text there is nothing.
    EXPECT_EQ(Editor->TokenFromPos(At(3, 2)), 0);
    EXPECT_EQ(Editor->TokenFromPos({0, At(0, 10).y}), 0);
}

TEST_F(TokenPickTest, BracketRegionsCountOnlyWhenAsked)
{
    Load("<p>x</p>\r\n<!-- a comment\r\ngoes on here -->\r\n<p>y</p>\r\n");
    EXPECT_EQ(Editor->TokenBracketFromPos(At(2, 6)), toBracket);
    EXPECT_EQ(Editor->TokenStringBracketFromPos(At(2, 6)), "goes on here -->");
    // Without brackets the line is cut as ordinary text.
    EXPECT_EQ(Editor->TokenFromPos(At(2, 6)), toAnk);
    EXPECT_EQ(Editor->TokenStringFromPos(At(2, 6)), "on");
}

TEST_F(TokenPickTest, AWordCutByTheWrapIsFoundWhole)
{
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Load("aaaa bbbb cccc eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\r\n");
    ASSERT_EQ(Editor->ListRows(0), raWrapped);
    // The long word begins on the first row and goes on in the second.
    const AnsiString word(32, 'e');
    EXPECT_EQ(Editor->TokenStringFromPos(At(1, 1)), word);
    EXPECT_EQ(Editor->WordFromPos(At(1, 1)), word);
    Editor->SelectTokenFromPos(At(1, 1));
    EXPECT_EQ(Editor->SelText(), word);
    EXPECT_EQ(Editor->SelStart(), 15);
}

TEST_F(TokenPickTest, WordsAreCutByCharacterClassOnly)
{
    // A quoted attribute value: the tokenizer takes it whole, plain words do not.
    Load("<img alt=\"two words\">\r\n");
    EXPECT_EQ(Editor->TokenStringFromPos(At(0, 15)), "\"two words\"");
    EXPECT_EQ(Editor->WordFromPos(At(0, 15)), "words");
    // Kanji followed by hiragana: only the run of the class under the point.
    const AnsiString kanji = "漢字";
    Load(kanji + "ひらがな\r\n");
    Editor->SelectWordFromPos(At(0, 2));
    EXPECT_EQ(Editor->SelText(), kanji);
    EXPECT_EQ(Editor->SelStart(), 0);
}

TEST_F(TokenPickTest, SelectingReplacesAnyEarlierSelectionAndLeavesItWhenNothingIsFound)
{
    Load("alpha beta gamma\r\nsecond line\r\n");
    Editor->SetSelStart(18);
    Editor->SetSelLength(6);
    Editor->SelectTokenFromPos(At(0, 7));
    EXPECT_EQ(Editor->SelText(), "beta");
    EXPECT_EQ(Editor->SelStart(), 6);
    // On a blank the selection stays.
    Editor->SelectWordFromPos(At(0, 10));
    EXPECT_EQ(Editor->SelText(), "beta");
}

TEST_F(TokenPickTest, CaretVariantsLookRightOfTheCaret)
{
    Load("<p>one two</p>\r\nthree\r\n");
    Editor->SetRowCol(0, 7);
    EXPECT_EQ(Editor->TokenStringFromCaret(), "two");
    EXPECT_EQ(Editor->WordFromCaret(), "two");
    EXPECT_EQ(Editor->TokenFromCaret(), toAnk);
    Editor->SelectWordFromCaret();
    EXPECT_EQ(Editor->SelText(), "two");
    Editor->CleanSelection();
    // After the last character of a row there is nothing.
    Editor->SetRowCol(1, 5);
    EXPECT_EQ(Editor->TokenStringFromCaret(), "");
    EXPECT_EQ(Editor->TokenFromCaret(), 0);
}

}  // namespace
