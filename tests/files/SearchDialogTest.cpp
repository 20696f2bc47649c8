// The find and replace commands of the main window through their dialogs: presets, cancelling, the settings they keep, the replace page's enabling rules, the replace question and its answers, and Escape.
#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "files/Tsearch.h"
#include "files/Uconfirmreplace.h"
#include "files/Usearch.h"
#include "sensors/Tsensor.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"

namespace {

class SearchDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
    }
    void Text(const AnsiString& T, int Caret = 0)
    {
        M->Memo->Lines()->SetTextStr(T);
        M->Memo->SetSelStart(Caret);
    }
    AnsiString Text() const { return M->Memo->Lines()->Text(); }
    TIniFile Ini() { return TIniFile(Folder + "/Kelvadore.ini"); }
    // Answers the dialogs: Fill drives the find or replace dialog, Answers the questions in turn
    // (-1: close the question with Escape); Questions counts them.
    void Drive(std::function<void(TSearchForm*)> Fill, std::vector<int> Answers = {})
    {
        ShowModalHandler = [this, Fill, Answers](TForm* Form) mutable -> int {
            if (auto* f = dynamic_cast<TSearchForm*>(Form)) {
                Fill(f);
                return mrNone;
            }
            if (auto* q = dynamic_cast<TConfirmReplaceForm*>(Form)) {
                AllEnabled.push_back(q->AllReplaceButton->Enabled());
                const int answer = Questions < static_cast<int>(Answers.size()) ? Answers[static_cast<size_t>(Questions)] : 1;
                ++Questions;
                if (answer == 4) {
                    q->HideDialog->SetChecked(true);
                    q->Button1->Click();
                } else if (answer < 0) {
                    WORD esc = VK_ESCAPE;
                    q->OnKeyDown(q, esc, 0);
                } else {
                    TButton* buttons[] = {q->Button1, q->Button2, q->AllReplaceButton, q->Button4};
                    buttons[answer]->Click();
                }
                return mrNone;
            }
            ADD_FAILURE() << "unexpected dialog " << Form->ClassName();
            return mrCancel;
        };
    }
    static void Replace(TSearchForm* F, const AnsiString& From, const AnsiString& To)
    {
        F->rFromWordList->SetText(From);
        F->rToWordList->SetText(To);
    }
    TMain* M = nullptr;
    int Questions = 0;
    std::vector<bool> AllEnabled;
};

TEST_F(SearchDialogTest, TheFindDialogTakesItsPresetAndKeepsItsSettingsUnlessCancelled)
{
    Text("alpha beta alpha", 0);
    AnsiString shown;
    Drive([&](TSearchForm* f) {
        shown = f->sSearchWordList->Text();
        EXPECT_EQ(f->Caption(), "検索");
        EXPECT_EQ(f->PageControl->ActivePage(), f->PageSearch);
        f->GoDown->Click();
    });
    // The selection, else the word at the caret, else the last text saved.
    M->Memo->SetSelStart(6);
    M->Memo->SetSelLength(4);
    M->Item("FindWords")->Click();
    EXPECT_EQ(shown, "beta");
    EXPECT_EQ(M->Memo->SelStart(), 6);
    M->Memo->SetSelStart(12);
    M->Item("FindWords")->Click();
    EXPECT_EQ(shown, "alpha");
    EXPECT_EQ(Ini().ReadString("SearchDialog", "From", ""), "alpha");
    EXPECT_EQ(Ini().ReadString("SearchWordList", "0", ""), "alpha");
    EXPECT_EQ(Ini().ReadString("SearchWordList", "1", ""), "beta");
    M->Search->FindDialog("");
    EXPECT_EQ(shown, "alpha");

    // Cancel: no search, nothing written, the selection gone.
    Ini().WriteString("SearchDialog", "From", "kept");
    Text("one two", 0);
    M->Memo->SetSelStart(4);
    M->Memo->SetSelLength(3);
    Drive([](TSearchForm* f) {
        f->sSearchWordList->SetText("one");
        WORD esc = VK_ESCAPE;
        f->OnKeyDown(f, esc, 0);
    });
    M->Item("FindWords")->Click();
    EXPECT_EQ(M->Memo->SelLength(), 0);
    EXPECT_EQ(M->Memo->SelStart(), 4);
    EXPECT_EQ(Ini().ReadString("SearchDialog", "From", ""), "kept");

    // From the top of the file: down finds the first hit, up finds nothing.
    Text("x b x", 5);
    Drive([](TSearchForm* f) {
        f->sSearchWordList->SetText("x");
        f->sStartPos->SetItemIndex(1);
        f->GoDown->Click();
    });
    M->Item("FindWords")->Click();
    EXPECT_EQ(M->Memo->SelStart(), 0);
    EXPECT_EQ(M->Memo->SelLength(), 1);
    EXPECT_EQ(Ini().ReadInteger("SearchDialog", "Pos", -1), 1);
    Drive([](TSearchForm* f) {
        EXPECT_EQ(f->sStartPos->ItemIndex(), 1);
        f->GoUp->Click();
    });
    M->Item("FindWords")->Click();
    EXPECT_EQ(M->Memo->SelLength(), 0);

    // Find next and previous repeat the last search; the menu offers them only then.
    M->FindMenuClick(M->FindMenu);
    EXPECT_TRUE(M->Item("FindToBottom")->Enabled());
    Text("x x x", 0);
    M->Item("FindToBottom")->Click();
    M->Item("FindToBottom")->Click();
    EXPECT_EQ(M->Memo->SelStart(), 2);
    M->Item("FindToTop")->Click();
    EXPECT_EQ(M->Memo->SelStart(), 0);
}

TEST_F(SearchDialogTest, TheReplacePageEnablesItsBoxesByTheRules)
{
    Ini().WriteInteger("ReplaceDialog", "ReplaceAll", 1);
    Ini().WriteInteger("ReplaceDialog", "FastReplace", 1);
    Ini().WriteInteger("ReplaceDialog", "SuperFastReplace", 1);
    Ini().WriteInteger("ReplaceDialog", "Pos", 1);
    Text("abc ABC", 0);
    Drive([](TSearchForm* f) {
        EXPECT_EQ(f->Caption(), "置換");
        EXPECT_EQ(f->GoDown->Caption(), "下に置換(&D)");
        EXPECT_EQ(f->GoUp->Caption(), "上に置換(&U)");
        // Super-fast in effect: the start position is the caret's and four boxes rest.
        EXPECT_EQ(f->rStartPos->ItemIndex(), 0);
        EXPECT_FALSE(f->rStartPos->Enabled());
        for (TCheckBox* b : {f->rZenkakuHankaku, f->rSearchPerWord, f->rIgnoreRet, f->rIgnoreSpace})
            EXPECT_FALSE(b->Enabled()) << b->Name();
        EXPECT_TRUE(f->rMatchCase->Enabled());
        EXPECT_FALSE(f->rConfirmReplace->Enabled());
        // Without the fast replace the super-fast box rests too and the others come back.
        f->rFastReplace->SetChecked(false);
        EXPECT_FALSE(f->rSuperFastReplace->Enabled());
        EXPECT_TRUE(f->rSuperFastReplace->Checked());
        EXPECT_TRUE(f->rConfirmReplace->Enabled());
        EXPECT_TRUE(f->rStartPos->Enabled());
        for (TCheckBox* b : {f->rZenkakuHankaku, f->rSearchPerWord, f->rIgnoreRet, f->rIgnoreSpace})
            EXPECT_TRUE(b->Enabled()) << b->Name();
        f->rConfirmReplace->SetChecked(false);
        Replace(f, "abc", "xy");
        f->GoDown->Click();
    });
    // The plain loop runs although the super-fast box stays ticked.
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "xy xy");
    EXPECT_EQ(Ini().ReadInteger("ReplaceDialog", "SuperFastReplace", -1), 1);
    EXPECT_EQ(Ini().ReadInteger("ReplaceDialog", "FastReplace", -1), 0);
    EXPECT_EQ(Ini().ReadString("ReplaceWordList1", "0", ""), "abc");
    EXPECT_EQ(Ini().ReadString("ReplaceWordList2", "0", ""), "xy");

    // Super-fast with letter case ignored: "ABC" is found in "abc", the replacement as typed.
    Text("abc\r\nabc", 0);
    M->Memo->SetModified(false);
    Drive([](TSearchForm* f) {
        f->rFastReplace->SetChecked(true);
        f->rShowResult->SetChecked(true);
        Replace(f, "ABC", "Q");
        f->GoDown->Click();
    });
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "Q\r\nQ");
    EXPECT_TRUE(M->Memo->Modified());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "2 個の置換を行いました。");
}

TEST_F(SearchDialogTest, TheQuestionDecidesEachReplacement)
{
    auto replaceAll = [&](bool ShowResult) {
        return [ShowResult](TSearchForm* f) {
            f->rReplaceAll->SetChecked(true);
            f->rFastReplace->SetChecked(false);
            f->rConfirmReplace->SetChecked(true);
            f->rShowResult->SetChecked(ShowResult);
            Replace(f, "a", "b");
            f->GoDown->Click();
        };
    };
    // Replace all, asking: skip, replace, stop.
    Text("a a a a", 0);
    Drive(replaceAll(true), {1, 0, 3});
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "a b a a");
    EXPECT_EQ(Questions, 3);
    EXPECT_EQ(AllEnabled, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Boxes.Boxes.empty());  // the question stayed on: no result

    // "Do not ask again": the rest goes without questions and the result follows.
    Text("a a a a", 0);
    Questions = 0;
    Drive(replaceAll(true), {1, 4});
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "a b b b");
    EXPECT_EQ(Questions, 2);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "3 個の置換を行いました。");

    // One replacement: every answer ends it but "replace the rest", which goes on asking;
    // Escape skips.
    Text("a a a a", 0);
    Questions = 0;
    AllEnabled.clear();
    Drive(
        [](TSearchForm* f) {
            f->rReplaceAll->SetChecked(false);
            f->rConfirmReplace->SetChecked(true);
            Replace(f, "a", "b");
            f->GoDown->Click();
        },
        {2, -1, 0, 3});
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "b a b a");
    EXPECT_EQ(AllEnabled, (std::vector<bool>{true, false, false, false}));

    // Upward, a skipped hit keeps the caret where it is: the hit before it is asked about next.
    Text("aa aa", 5);
    Questions = 0;
    Drive(
        [](TSearchForm* f) {
            f->rReplaceAll->SetChecked(true);
            f->rConfirmReplace->SetChecked(true);
            f->rStartPos->SetItemIndex(0);
            Replace(f, "aa", "xyz");
            f->GoUp->Click();
        },
        {1, 0});
    M->Item("ReplaceWords")->Click();
    EXPECT_EQ(Text(), "xyz aa");
    EXPECT_EQ(Questions, 2);
}

// A replace-all of more hits than the undo history keeps steps is taken back by one Ctrl+Z, and
// the typing and the paste before it stay undoable; Ctrl+Y puts it back whole.
TEST_F(SearchDialogTest, AFastReplaceAllLeavesTheStatusBarAtTheCaret)
{
    // The fast loop keeps the caret's listeners quiet hit by hit; at its end they see where the
    // caret stopped, as after any other edit.
    AnsiString lines;
    for (int i = 0; i < 30; ++i) lines += "<li>item</li>\r\n";
    for (bool confirmFirst : {false, true}) {
        SCOPED_TRACE(confirmFirst ? "asked, then not asked again" : "fast loop");
        Text(lines, 0);
        M->Memo->SetSelStart(0);
        M->StatusBar->Panels(7)->SetText("");
        Drive(
            [confirmFirst](TSearchForm* f) {
                f->rStartPos->SetItemIndex(1);
                f->rReplaceAll->SetChecked(true);
                f->rFastReplace->SetChecked(!confirmFirst);
                f->rSuperFastReplace->SetChecked(false);
                f->rConfirmReplace->SetChecked(confirmFirst);
                f->rShowResult->SetChecked(false);
                Replace(f, "item", "entry");
                f->GoDown->Click();
            },
            {4});
        M->Item("ReplaceWords")->Click();
        ASSERT_EQ(Text().find("item"), AnsiString::npos);
        EXPECT_EQ(M->StatusBar->Panels(7)->Text(),
                  "行:" + IntToStr(M->Memo->Row() + 1) + " 桁:" + IntToStr(M->Memo->Col() + 1));
        EXPECT_GT(M->Memo->Row(), 20);
    }
}

TEST_F(SearchDialogTest, AReplaceAllIsOneUndoStepWhateverItsHits)
{
    struct Case {
        const char* Name;
        bool Confirm, Fast, SuperFast;
        std::vector<int> Answers;
    } cases[] = {
        {"plain loop", false, false, false, {}},
        {"fast loop", false, true, false, {}},
        {"super-fast", false, true, true, {}},
        {"asked, then not asked again", true, false, false, {0, 1, 4}},
    };
    AnsiString lines;
    for (int i = 0; i < 80; ++i) lines += "<li>item " + IntToStr(i) + "</li>\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text(lines, 0);
        TEditor* e = M->Memo;
        e->SetFocus();
        PressKey(e, VK_END, ssCtrl);
        PressKey(e, 'N', 0, "n");
        PressKey(e, 'O', 0, "o");
        Clipboard()->SetAsText("pasted");
        PressKey(e, 'V', ssCtrl);
        const AnsiString typed = Text();
        ASSERT_EQ(typed, lines + "nopasted");
        Questions = 0;
        Drive(
            [&c](TSearchForm* f) {
                f->rStartPos->SetItemIndex(1);  // from the top
                f->rReplaceAll->SetChecked(true);
                f->rFastReplace->SetChecked(c.Fast);
                f->rSuperFastReplace->SetChecked(c.SuperFast);
                f->rConfirmReplace->SetChecked(c.Confirm);
                f->rShowResult->SetChecked(false);
                Replace(f, "item", "entry");
                f->GoDown->Click();
            },
            c.Answers);
        M->Item("ReplaceWords")->Click();
        const AnsiString replaced = Text();
        // Every hit replaced, but the second one where it was skipped.
        int left = 0;
        for (size_t at = replaced.find("item"); at != AnsiString::npos; at = replaced.find("item", at + 1)) ++left;
        ASSERT_EQ(left, c.Confirm ? 1 : 0);
        PressKey(e, 'Z', ssCtrl);
        EXPECT_EQ(Text(), typed) << "one Ctrl+Z takes the replace-all back";
        PressKey(e, 'Z', ssCtrl);
        PressKey(e, 'Z', ssCtrl);
        PressKey(e, 'Z', ssCtrl);
        EXPECT_EQ(Text(), lines) << "the paste and the typing before it";
        for (int i = 0; i < 4; ++i) PressKey(e, 'Y', ssCtrl);
        EXPECT_EQ(Text(), replaced) << "Ctrl+Y puts each step back whole";
        PressKey(e, 'Z', ssCtrl);
        EXPECT_EQ(Text(), typed);
    }

    // F3 after one replacement, answered "replace the rest": the run it starts is one step.
    Text("a a a a", 0);
    Questions = 0;
    Drive(
        [](TSearchForm* f) {
            f->rReplaceAll->SetChecked(false);
            f->rConfirmReplace->SetChecked(true);
            Replace(f, "a", "b");
            f->GoDown->Click();
        },
        {0, 2, 0, 0});
    M->Item("ReplaceWords")->Click();
    ASSERT_EQ(Text(), "b a a a");
    M->Item("FindToBottom")->Click();
    ASSERT_EQ(Text(), "b b b b");
    PressKey(M->Memo, 'Z', ssCtrl);
    EXPECT_EQ(Text(), "b a a a");
    PressKey(M->Memo, 'Z', ssCtrl);
    EXPECT_EQ(Text(), "a a a a");
}

TEST_F(SearchDialogTest, EscapeStopsTheRunningSearchOnly)
{
    WORD esc = VK_ESCAPE;
    M->Search->Option.Busy = false;
    M->FormKeyDown(M, esc, 0);
    EXPECT_FALSE(M->Search->Option.Stop);
    M->Search->Option.Busy = true;
    M->FormKeyDown(M, esc, 0);
    EXPECT_TRUE(M->Search->Option.Stop);
    M->Search->Option.Busy = false;
}

TEST_F(SearchDialogTest, TheSearchSensorsFixIsAReplaceOfItsKeyword)
{
    Ini().WriteInteger("SEARCHSENSOR", "ConfirmToolBar", 1);
    const AnsiString page = Dir.Write("page.htm", "<p>word</p>\r\n");
    M->AppInfo->Activate(page);
    M->Item("ShowSearchSensor")->Click();
    M->SearchBox->SetText("word");
    M->ExecuteSearchSensor->Click();
    ASSERT_EQ(M->SensorView->ItemCount(), 1);
    M->SensorView->SetSelected(M->SensorView->Items(0));
    Ini().WriteString("ReplaceDialog", "To", "remembered");
    AnsiString from, to;
    Drive([&](TSearchForm* f) {
        from = f->rFromWordList->Text();
        to = f->rToWordList->Text();
        f->CloseDialog->Click();
    });
    M->Item("ReplaceModifyItem4")->Click();
    EXPECT_EQ(from, "word");
    EXPECT_EQ(to, "remembered");  // an empty replacement leaves the remembered one
}

}  // namespace
