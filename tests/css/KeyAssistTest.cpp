// Key assist in the main editor as the user types: the words of assist.dat, starting and narrowing the list, its keys, accepting a word, its settings and broken word lists; and the order in which the main editor hands its events to the two typing aids.
#include "TypingTesting.h"

#include "css/Ttextnavi.h"

namespace {

class KeyAssistTest : public TypingTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartWith("[B]{close}\r\nTITLE=\r\n\r\n", "border\r\nBorder-Color\r\nbottom\r\nBOLD\r\nbold\r\nbackground\r\nabc\r\n");
    }
    bool Shown() const { return KA->Showing(); }
};

TEST(KeyAssistWords, SortedWithoutLetterCaseEachOnceFirstSpellingKept)
{
    TStringList lines;
    lines.SetText("beta\r\nAlpha\r\n\r\nALPHA\r\nalphabet\r\nBeta\r\ngamma\r\n");
    EXPECT_EQ(TKeyAssist::SortWords(&lines), (std::vector<AnsiString>{"Alpha", "alphabet", "beta", "gamma"}));
}

TEST_F(KeyAssistTest, TwoTypedLettersOfferTheWordsThatBeginWithThemAndMoreNarrowByContaining)
{
    Type("x b");
    EXPECT_FALSE(Shown());
    Type("o");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Items(KA->List()), (std::vector<AnsiString>{"BOLD", "border", "Border-Color", "bottom"}));
    EXPECT_EQ(KA->PrefixStart(), 3);
    EXPECT_EQ(KA->List()->ItemIndex(), -1);
    Type("r");
    EXPECT_EQ(Items(KA->List()), (std::vector<AnsiString>{"border", "Border-Color"}));
    // The word equal to what was typed goes; with nothing longer left the list closes.
    Type("der-color");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "x border-color");
}

TEST_F(KeyAssistTest, EnterOrSpaceAcceptsTheSelectedWordCtrlSpaceDoesNot)
{
    Type("bo");
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(SelectedItem(KA->List()), "border");
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_EQ(Text(), "bo ");
    EXPECT_FALSE(Shown());
    SetText("", 0);
    Type("bo");
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "border");
    EXPECT_EQ(Caret(), 6);
    // The list goes on with the longer words that hold the accepted one.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Items(KA->List()), (std::vector<AnsiString>{"Border-Color"}));
    Key(VK_DOWN);
    Key(VK_SPACE, 0, " ");
    EXPECT_EQ(Text(), "Border-Color");
    EXPECT_FALSE(Shown());
    // A click on a row accepts it too.
    SetText("", 0);
    Type("ba");
    const TRect r = KA->List()->ItemRect(0);
    SimulateClick(KA->List(), r.Left + 5, r.Top + 5);
    EXPECT_EQ(Text(), "background");
    EXPECT_TRUE(M->Memo->Focused());
}

TEST_F(KeyAssistTest, KeysMoveTheSelectionWithinTheList)
{
    Type("bo");
    ASSERT_EQ(KA->List()->Items()->Count(), 4);
    const struct {
        int From;
        WORD Key;
        int To;  // -2: the list closed
    } moves[] = {
        {-1, VK_DOWN, 0}, {3, VK_DOWN, 3},  {1, VK_UP, 0},    {0, VK_UP, 0},     {-1, VK_UP, -2},
        {-1, VK_NEXT, 3}, {0, VK_NEXT, 3},  {-1, VK_PRIOR, 0}, {3, VK_PRIOR, 0}, {2, VK_HOME, 0},
        {1, VK_END, 3},   {-1, VK_HOME, -2}, {-1, VK_END, -2},  {-1, VK_SPACE, -2}, {2, VK_LEFT, -2},
        {2, VK_RIGHT, -2}, {2, VK_ESCAPE, 2},
    };
    for (const auto& m : moves) {
        SetText("bo", 2);
        KA->Hide();
        SimulateKey(M->Memo, false, 'O', 0);  // a key-up starts the list again
        ASSERT_TRUE(Shown());
        KA->List()->SetItemIndex(m.From);
        SimulateKey(M->Memo, true, m.Key, 0);
        if (m.To == -2) {
            EXPECT_FALSE(Shown()) << m.From << " key " << m.Key;
        } else {
            EXPECT_TRUE(Shown()) << m.From << " key " << m.Key;
            EXPECT_EQ(KA->List()->ItemIndex(), m.To) << m.From << " key " << m.Key;
        }
        SimulateKey(M->Memo, false, m.Key, 0);
        // The moves stay in the list; the text and caret stay where they were.
        if (m.To >= 0 && m.Key != VK_ESCAPE) {
            EXPECT_EQ(Caret(), 2) << m.Key;
        }
    }
    EXPECT_EQ(Text(), "bo");
}

TEST_F(KeyAssistTest, BackspaceAndDeleteLeaveTheListTheNextKeyUpdatesIt)
{
    Type("bord");
    ASSERT_EQ(KA->List()->Items()->Count(), 2);
    Key(VK_BACK, 0, "\b");
    Key(VK_DELETE);
    Key(VK_BACK, 0, "\b");
    EXPECT_EQ(Text(), "bo");
    EXPECT_EQ(KA->List()->Items()->Count(), 2);
    // The next key narrows the list as it stands: "bottom" is not in it.
    Type("t");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "bot");
}

TEST_F(KeyAssistTest, ThePrefixNeverStartsOnTheSecondByteOfACharacter)
{
    // "ア" is 0x83 0x41: its second byte is "A", and "Ab" would begin "abc".
    Type("zアb");
    EXPECT_FALSE(Shown());
    // A list whose caret went back before the prefix closes at the next key.
    SetText("xx", 2);
    Type("bo");
    ASSERT_TRUE(Shown());
    ASSERT_EQ(KA->PrefixStart(), 3);
    M->Memo->SetSelStart(1);
    SimulateKey(M->Memo, false, 'Q', 0);
    EXPECT_FALSE(Shown());
}

// Japanese words come from the input method as finished text, with no key release after it.
TEST_F(KeyAssistTest, AnInputMethodsFinishedTextOpensTheList)
{
    Dir.Write("assist.dat", "本文\r\n本日\r\nborder\r\n");
    KA->LoadSettings();
    SimulateImeResult(M->Memo, "見本");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Items(KA->List()).size(), 2u);
    EXPECT_EQ(Text(), "見本");
}

TEST_F(KeyAssistTest, MatchCountAndUseKeyAssist)
{
    const struct {
        const char* Count;
        const char* Typed;
        bool Shown;
    } cases[] = {
        {"1", "b", true}, {"3", "bo", false}, {"3", "bot", true}, {"0", "bo", false}, {"-2", "bo", false},
        {"1000000", "bo", false},
    };
    for (const auto& c : cases) {
        TMain::WriteIniString("Kelvadore.ini", "KEYASSIST", "MatchCount", c.Count);
        KA->LoadSettings();
        SetText("", 0);
        Type(c.Typed);
        EXPECT_EQ(Shown(), c.Shown) << c.Count << " " << c.Typed;
        KA->Hide();
    }
    // A huge match count with more text than that before the caret.
    SetText(AnsiString(2'000'000, 'b'), 2'000'000);
    SimulateKey(M->Memo, false, 'B', 0);
    EXPECT_FALSE(Shown());
    TMain::WriteIniInteger("Kelvadore.ini", "KEYASSIST", "MatchCount", 2);
    TMain::WriteIniInteger("Kelvadore.ini", "KEYASSIST", "UseKeyAssist", 0);
    KA->LoadSettings();
    SetText("", 0);
    Type("bo");
    EXPECT_FALSE(Shown());
}

TEST_F(KeyAssistTest, TheWordsStayWhenTheListFileGoesOrIsBroken)
{
    DeleteFile(Folder + "/assist.dat");
    KA->LoadSettings();
    EXPECT_EQ(KA->Words().size(), 6u);
    EXPECT_TRUE(Boxes.Boxes.empty());
    // Binary bytes and a word of a megabyte: read, offered, inserted whole, the list kept
    // inside the window.
    const std::string huge = "bz" + std::string(1 << 20, 'q');
    Dir.Write("assist.dat", std::string("bin\0ary\x01\xff\r\n", 11) + huge + "\r\n");
    KA->LoadSettings();
    EXPECT_EQ(KA->Words().size(), 2u);
    SetText("", 0);
    Type("bz");
    ASSERT_TRUE(Shown());
    EXPECT_LE(KA->Popup()->Left() + KA->Popup()->Width(), M->ClientWidth());
    Key(VK_DOWN);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), huge);
}

TEST_F(KeyAssistTest, TheMainEditorHandsEachEventToTheRightTypingAid)
{
    // With key assist's list open, Space accepts its word; smart edit does not see it.
    Dir.Write("assist.dat", "<Bxy\r\n");
    KA->LoadSettings();
    Type("<B");
    ASSERT_TRUE(Shown());
    Key(VK_DOWN);
    Key(VK_SPACE, 0, " ");
    EXPECT_EQ(Text(), "<Bxy");
    EXPECT_FALSE(SE->Showing());
    // With smart edit's list open, key-ups do not start key assist's.
    Dir.Write("assist.dat", "bold\r\n");
    KA->LoadSettings();
    SetText("<B bo>", 5);
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_TRUE(SE->Showing());
    EXPECT_FALSE(Shown());
    // A press of the mouse closes both.
    Key(VK_ESCAPE);
    SetText("bo", 2);
    KA->Hide();
    SimulateKey(M->Memo, false, 'O', 0);
    ASSERT_TRUE(Shown());
    SimulateMouse(M->Memo, WM_LBUTTONDOWN, ssLeft, 30, 30);
    SimulateMouse(M->Memo, WM_LBUTTONUP, 0, 30, 30);
    EXPECT_FALSE(Shown());
}

TEST_F(KeyAssistTest, TheTextNavigatorKeepsAHiddenPanel)
{
    ASSERT_NE(M->TextNavi, nullptr);
    TPanel* p = M->TextNavi->Panel();
    EXPECT_EQ(p, M->FindComponent("TextNaviPanel"));
    EXPECT_FALSE(p->Visible());
    EXPECT_EQ(p->Width(), 20);
    EXPECT_EQ(p->Height(), 20);
    EXPECT_EQ(p->BevelOuter(), bvNone);
    EXPECT_EQ(p->Parent(), M);
}

}  // namespace
