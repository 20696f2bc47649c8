// Typed characters and the input method: insertion, the handlers' say over each character, double-byte characters as one unit, and the composition shown at the caret.
#include "editor/InputTesting.h"

namespace {

using TypingTest = InputTest;

TEST_F(TypingTest, TypedCharactersAreInsertedAtTheCaret)
{
    Load("ab\r\n");
    E->SetRowCol(0, 1);
    Type("x y");
    EXPECT_EQ(Text(), "ax yb\r\n");
    EXPECT_EQ(E->Col(), 4);
    // Beyond the end of the row the gap fills with blanks.
    E->SetRowCol(0, 8);
    Type("z");
    EXPECT_EQ(Text(), "ax yb   z\r\n");
    // Over a selection the character takes its place.
    E->SetSelStart(0);
    E->SetSelLength(2);
    Type("Q");
    EXPECT_EQ(Text(), "Q yb   z\r\n");
}

TEST_F(TypingTest, KeyHandlersCanChangeOrCancelTheEditorsAction)
{
    Load("abc\r\n");
    E->OnKeyPress = [](TObject*, char& Key) {
        if (Key == 'x') Key = 0;
        if (Key == 'u') Key = 'U';
    };
    E->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_DELETE || Key == VK_RIGHT) Key = 0;
    };
    E->SetRowCol(0, 1);
    Type("xu");
    EXPECT_EQ(Text(), "aUbc\r\n");
    Key(VK_DELETE);
    Key(VK_RIGHT);
    EXPECT_EQ(Text(), "aUbc\r\n");
    EXPECT_EQ(E->Col(), 2);
    // A cancelled Backspace, Tab or Enter does nothing either.
    E->OnKeyPress = [](TObject*, char& Key) { Key = 0; };
    Key(VK_BACK, 0, "\b");
    Key(VK_TAB, 0, "\t");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "aUbc\r\n");
}

TEST_F(TypingTest, ADoubleByteCharacterIsOneUnit)
{
    // Lead bytes from both ranges of the code page: 0x82 (hiragana) and 0xE0 (kanji).
    const AnsiString a = "\x82\xA0";  // あ
    const AnsiString k = "\xE0\x40";  // a kanji whose lead byte is also a half-width code
    Load("x\r\n");
    E->SetRowCol(0, 1);
    Type(a + k);
    EXPECT_EQ(Text(), "x" + a + k + "\r\n");
    EXPECT_EQ(E->Col(), 5);
    // Typed over another double-byte character in overwrite mode, it replaces it whole.
    E->SetOverWrite(true);
    E->SetRowCol(0, 1);
    Type(k);
    EXPECT_EQ(Text(), "x" + k + k + "\r\n");
    Type("y");  // a single byte over the first half leaves a blank for the second
    EXPECT_EQ(Text(), "x" + k + "y \r\n");
    // A lead byte without its trail byte inserts nothing.
    E->SetOverWrite(false);
    E->Perform(WM_CHAR, 0x82, 1);
    EXPECT_EQ(Text(), "x" + k + "y \r\n");
}

TEST_F(TypingTest, AnInputMethodResultIsInsertedOnceAsOneUndoStep)
{
    Load("<p></p>\r\n");
    E->SetRowCol(0, 3);
    int presses = 0;
    E->OnKeyPress = [&](TObject*, char&) { ++presses; };
    const int undo = E->GetUndoObj()->UndoCount();
    SimulateImeResult(E, "日本語");
    EXPECT_EQ(Text(), "<p>日本語</p>\r\n");
    EXPECT_EQ(E->Col(), 9);
    EXPECT_EQ(E->GetUndoObj()->UndoCount(), undo + 1);
    EXPECT_EQ(presses, 6);  // its bytes still pass the handler, as typed characters do
    EXPECT_EQ(E->ImeSkipCount(), 0);
    E->Undo();
    EXPECT_EQ(Text(), "<p></p>\r\n");
}

TEST_F(TypingTest, EchoesThatAHandlerCancelsOrAHeldButtonKeepsAwayAreNotTypedLater)
{
    Load("ab\r\n");
    E->SetRowCol(0, 1);
    E->OnKeyPress = [](TObject*, char& Key) {
        if (static_cast<unsigned char>(Key) >= 0x80) Key = 0;
    };
    SimulateImeResult(E, "語");
    Type("c");
    EXPECT_EQ(Text(), "a語cb\r\n");
    E->OnKeyPress = nullptr;
    Press(X(0), Y(0));
    SimulateImeResult(E, "字");
    Release(X(0), Y(0));
    Type("d");
    EXPECT_EQ(Text(), "字da語cb\r\n");
}

TEST_F(TypingTest, CharactersWithoutACodePageFormBecomeQuestionMarks)
{
    Load("\r\n");
    SimulateImeResultUnicode(E, u"a\u00e9\u65e5\U0001F600b");  // é and an emoji have no form
    EXPECT_EQ(Text(), "a?日?b\r\n");
}

TEST_F(TypingTest, AReadOnlyEditorTakesNoCharacters)
{
    Load("ab\r\n");
    E->SetReadOnly(true);
    E->SetRowCol(0, 1);
    Type("x");
    SimulateImeResult(E, "日本");
    Key(VK_BACK, 0, "\b");
    Key(VK_RETURN, 0, "\r");
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "ab\r\n");
    EXPECT_EQ(E->ImeSkipCount(), 0);
}

// A picture of the editor as shown, and the dark pixels of one cell in it.
class CompositionTest : public TypingTest {
protected:
    void Shoot()
    {
        Shot.SetSize(E->Width(), E->Height());
        E->PaintTo(Shot.Canvas(), 0, 0);
    }
    int Dark(int Row, int Col)
    {
        // The editor's frame lies around its client area.
        const int fx = (E->Width() - E->ClientWidth()) / 2;
        const int fy = (E->Height() - E->ClientHeight()) / 2;
        int n = 0;
        for (int y = Y(Row) - 2; y < Y(Row) - 2 + E->FontHeight(); ++y)
            for (int x = X(Col) + 1; x < X(Col) - 1 + E->ColWidth(); ++x)
                if ((Shot.Canvas()->Pixels(fx + x, fy + y) & 0x808080) == 0) ++n;
        return n;
    }
    TBitmap Shot;
};

TEST_F(CompositionTest, TheCompositionShowsAtTheCaret)
{
    Load("0123456789\r\n0123\r\n");
    E->SetRowCol(1, 4);
    Shoot();
    for (int c = 4; c < 10; ++c) ASSERT_EQ(Dark(1, c), 0) << c;
    SimulateImeComposition(E, "にほん");
    EXPECT_EQ(Text(), "0123456789\r\n0123\r\n");  // nothing is typed while composing
    Shoot();
    for (int c : {4, 6, 8}) EXPECT_GT(Dark(1, c) + Dark(1, c + 1), 0) << c;
    EXPECT_EQ(Dark(1, 11), 0);
    EXPECT_GT(Dark(0, 5), 0);  // the row above is untouched
    SimulateImeResult(E, "日本");
    EXPECT_EQ(Text(), "0123456789\r\n0123日本\r\n");
}

TEST_F(CompositionTest, TheCompositionFollowsTheCaret)
{
    Load("0123456789\r\n0123\r\n");
    E->SetRowCol(1, 4);
    SimulateImeComposition(E, "に");
    E->SetRowCol(0, 6);
    SimulateImeComposition(E, "にほ");
    Shoot();
    EXPECT_EQ(Dark(1, 4) + Dark(1, 5), 0);
    EXPECT_GT(Dark(0, 6) + Dark(0, 7), 0);
    SimulateImeResult(E, "日本");
    EXPECT_EQ(Text(), "012345日本6789\r\n0123\r\n");
}

}  // namespace
