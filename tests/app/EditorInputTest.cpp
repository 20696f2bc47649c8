// The main window's editor as a user types into it: shortcuts act on the state of the moment, keys reach the editor after a menu command, text of other programs comes in with any line ends, Shift+Tab unindents, and the characters the platform gives for code page characters keep their bytes.
#include "AppTesting.h"
#include "css/Tkeyassist.h"
#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"

namespace {

class EditorInputTest : public EditorWindowTest {
protected:
    void Type(const AnsiString& Letters)
    {
        for (char c : Letters) Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : VK_SPACE, 0, AnsiString(1, c));
    }
};

TEST_F(EditorInputTest, ShortcutsActOnTheStateOfTheMomentTheyArePressed)
{
    Clipboard()->SetAsText("");
    // The Edit menu opened on an empty document, without a selection and with nothing to paste.
    SimulateMenuChoice(M->Item("SelectAllText"));
    for (const char* name : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste"})
        ASSERT_FALSE(M->Item(name)->Enabled()) << name;
    Type("abc");
    Key('Z', ssCtrl);
    EXPECT_EQ(Text(), "ab");
    Key('Y', ssCtrl);
    EXPECT_EQ(Text(), "abc");
    Key(VK_HOME, ssShift);
    Key('C', ssCtrl);
    EXPECT_EQ(Clipboard()->AsText(), "abc");
    Key('X', ssCtrl);
    EXPECT_EQ(Text(), "");
    Key('V', ssCtrl);
    Key('V', ssCtrl);
    EXPECT_EQ(Text(), "abcabc");
    // Now the other way round: enabled when the menu opened, no longer so when the key comes.
    Key(VK_HOME, ssShift);
    SimulateMenuChoice(M->Item("SelectWordUnderPos"));
    ASSERT_TRUE(M->Item("EditUndo")->Enabled());
    Key(VK_END);
    Clipboard()->SetAsText("");
    Key('C', ssCtrl);
    Key('X', ssCtrl);
    Key('V', ssCtrl);
    EXPECT_EQ(Text(), "abcabc");
    EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST_F(EditorInputTest, AfterACommandChosenWithTheMouseTheKeysGoToTheEditor)
{
    ASSERT_TRUE(M->Memo->Focused());
    Type("ab");
    SimulateMenuChoice(M->Item("SelectLineUnderPos"));
    EXPECT_TRUE(M->Memo->Focused());
    Type("c");
    EXPECT_EQ(Text(), "c");
    Key(VK_HOME, ssShift);
    SimulateMenuChoice(M->Item("toUpperMenu"));
    EXPECT_EQ(Text(), "C");
    EXPECT_TRUE(M->Memo->Focused());
    // A click on the file bar or on an empty part of the window leaves the keys with the editor too.
    TToolButton* tab = M->FileBar->Buttons(0);
    SimulateClick(tab, tab->Width() - 8, 6);
    EXPECT_TRUE(M->Memo->Focused());
    SimulateClick(M->MainCoolBar, 2, 2);
    EXPECT_TRUE(M->Memo->Focused());
}

TEST_F(EditorInputTest, TextOfOtherProgramsComesInWithAnyLineEndsAndGoesOutWithTheirs)
{
    const struct {
        const char* Copied;  // UTF-8, as another program copies it
        const char* Pasted;  // between x and y, with a q typed behind it
    } cases[] = {
        {"a\nb\nc", "xa\r\nb\r\ncqy"},
        {"a\r\nb\r\nc", "xa\r\nb\r\ncqy"},
        {"a\rb\rc", "xa\r\nb\r\ncqy"},
        {"a\n\nb\n", "xa\r\n\r\nb\r\nqy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Copied);
        M->Memo->SelectAll();
        Type("xy");
        Key(VK_LEFT);
        SimulateOtherProgramCopy(c.Copied);
        Key('V', ssCtrl);
        Type("q");
        EXPECT_EQ(Text(), c.Pasted);
    }
    // What the editor copies reaches other programs with their line ends.
    M->Memo->SelectAll();
    Key('C', ssCtrl);
    EXPECT_EQ(OtherProgramPaste(), "xa\n\nb\nqy");
}

TEST_F(EditorInputTest, TabIndentsASelectionAndShiftTabUnindentsIt)
{
    M->Memo->Lines()->SetText("<p>a</p>\r\n<p>b</p>\r\nc\r\n");
    Key(VK_HOME, ssCtrl);
    Key(VK_DOWN, ssShift);
    Key(VK_DOWN, ssShift);
    Key(VK_TAB, 0, "\t");
    EXPECT_EQ(Text(), "\t<p>a</p>\r\n\t<p>b</p>\r\nc\r\n");
    Key(VK_TAB, ssShift);  // the window system gives Shift+Tab no text
    EXPECT_EQ(Text(), "<p>a</p>\r\n<p>b</p>\r\nc\r\n");
}

// What input methods and web pages on this platform give for code page 932 characters takes
// their bytes; text going out keeps the code page's own characters.
TEST_F(EditorInputTest, CharactersThePlatformGivesForCodePageCharactersKeepTheirBytes)
{
    const AnsiString bytes = "\x81\x60\x81\x7C\x81\x61\x81\x5C\x81\x91\x81\x92\x81\xCA";
    SimulateImeResultUnicode(M->Memo, u"\u301C\u2212\u2016\u2014\u00A2\u00A3\u00AC");
    EXPECT_EQ(Text(), bytes);
    M->Memo->SelectAll();
    Key('C', ssCtrl);
    EXPECT_EQ(OtherProgramPaste(), "\xEF\xBD\x9E\xEF\xBC\x8D\xE2\x88\xA5\xE2\x80\x95\xEF\xBF\xA0\xEF\xBF\xA1\xEF\xBF\xA2");
    // The same characters pasted from another program.
    SimulateOtherProgramCopy("\xE3\x80\x9C\xE2\x88\x92\xE2\x80\x96\xE2\x80\x94\xC2\xA2\xC2\xA3\xC2\xAC");
    M->Memo->SelectAll();
    Key('V', ssCtrl);
    EXPECT_EQ(Text(), bytes);
}

}  // namespace

namespace {

// The caret panel of the status bar shows a six-digit line number, and the largest row and
// column a document can have, whole and apart.
TEST_F(EditorInputTest, TheCaretPanelHoldsLargeRowNumbers)
{
    AnsiString text;
    for (int i = 0; i < 123456; ++i) text += "<p>\r\n";
    M->AppInfo->Activate(Dir.Write("big.htm", text));
    Key(VK_END, ssCtrl);
    EXPECT_EQ(M->StatusBar->Panels(7)->Text(), "行:123457 桁:1");
    int left = 0;
    for (int i = 0; i < 7; ++i) left += M->StatusBar->Panels(i)->Width();
    const int right = left + M->StatusBar->Panels(7)->Width();
    TBitmap measure;
    M->SetCaretPanelFont(measure.Canvas());
    for (const AnsiString row : {"123457", "2147483647"}) {
        SCOPED_TRACE(row);
        M->StatusBar->Panels(7)->SetText("行:" + row + " 桁:1002");
        TBitmap shot;
        shot.SetSize(M->StatusBar->Width(), M->StatusBar->Height());
        M->StatusBar->PaintTo(shot.Canvas(), 0, 0);
        auto inked = [&](int X) {
            for (int y = 2; y < M->StatusBar->Height() - 2; ++y)
                if ((shot.Canvas()->Pixels(X, y) & 0xFF) < 0x80) return true;  // dark ink on the light panel
            return false;
        };
        int last = -1;
        // Up to where the next panel's own picture (the DOCTYPE button) starts.
        for (int x = left; x < right + 2 && x < shot.Width(); ++x)
            if (inked(x)) last = x;
        EXPECT_LT(last, right - 1);  // the column number ends inside the panel
        // The blank after the row number stays blank: the column does not run into it.
        const int rowEnd = left + 2 + measure.Canvas()->TextWidth("行:" + row);
        for (int x = rowEnd + 1; x < rowEnd + measure.Canvas()->TextWidth(" ") - 1; ++x) EXPECT_FALSE(inked(x)) << x;
    }
}

// A key that closes a dialog as it goes down reaches nothing in the editor that has the keys when
// it comes up, nor do its repeats while held: key assist would show the words the text ends in.
TEST_F(EditorInputTest, AKeyThatClosesADialogReachesNothingInTheEditor)
{
    Dir.Write("assist.dat", "new\r\n");
    M->KeyAssist->LoadSettings();
    const struct {
        const char* Name;
        const char* Command;
        int Key;
    } cases[] = {
        {"a tag dialog left with Escape", "SetFont", VK_ESCAPE},
        {"a tag dialog's OK by Enter", "SetFont", VK_RETURN},
        {"a settings dialog left with Escape", "OptionToolBar", VK_ESCAPE},
        {"a settings dialog's OK by Enter", "OptionToolBar", VK_RETURN},
    };
    std::vector<std::string> seen;
    RecordKeyEvents(M->Memo, seen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        M->Memo->SetFocus();
        M->Memo->Lines()->SetText("");
        Type("ne");
        M->KeyAssist->Hide();
        int shown = 0;
        ShowModalHandler = [&](TForm* Form) {
            ++shown;
            EXPECT_TRUE(ProcessUntil([&] { return Form->Active(); }));
            EXPECT_TRUE(SimulateFocusKey(true, c.Key, 0, c.Key == VK_RETURN ? "\r" : "\x1b"));
            EXPECT_FALSE(Form->Visible() && Form->ModalResult() == mrNone);
            return mrCancel;
        };
        SimulateMenuChoice(M->Item(c.Command));
        ShowModalHandler = nullptr;
        ASSERT_EQ(shown, 1);
        const AnsiString before = Text();  // with the dialog's tag, where OK gave one
        seen.clear();
        ASSERT_TRUE(ProcessUntil([&] { return M->Memo->Focused(); }));
        ASSERT_TRUE(SimulateFocusKey(false, c.Key, 0, "", true));
        ASSERT_TRUE(SimulateFocusKey(true, c.Key, 0, c.Key == VK_RETURN ? "\r" : "\x1b", true));
        ASSERT_TRUE(SimulateFocusKey(false, c.Key, 0));
        EXPECT_TRUE(seen.empty()) << seen.front();
        EXPECT_FALSE(M->KeyAssist->Showing());
        EXPECT_EQ(Text(), before);
    }
}

}  // namespace
