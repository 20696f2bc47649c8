// The sensor dispatcher and the search sensor in the main window: kinds and the panel, the check's rows, messages and marks, automatic checks after document events, selecting a hit, the keyword history.
#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"
#include "sensors/Uconfirmsearchsensor.h"
#include "sensors/Usearchsensoroption.h"
#include "vcl/IniFiles.h"

namespace {

class SearchSensorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Page = Dir.Write("page.htm", "<DIV>\r\nplain\r\n<div class=x>div</div>\r\n");
        Other = Dir.Write("other.htm", "no hit\r\n");
        // The search tool bar's question was answered before.
        Set("SEARCHSENSOR", "ConfirmToolBar", 1);
    }
    TMain* StartWithSearchSensor()
    {
        TMain* m = Start();
        m->AppInfo->Activate(Page);
        m->Item("ShowSearchSensor")->Click();
        return m;
    }
    void Set(const AnsiString& Section, const AnsiString& Key, int Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteInteger(Section, Key, Value);
    }
    // Each row as "caption|sub-items...|image".
    static std::vector<AnsiString> Rows(TListView* View) { return SensorRowTexts(View); }
    // The screen rows that carry mark 14.
    static std::vector<int> Marked(TEditor* Editor)
    {
        std::vector<int> rows;
        for (int i = 0; i < Editor->GetListCount(); ++i)
            if (Editor->GetListRowMarks(i).Contains(rm14)) rows.push_back(i);
        return rows;
    }
    // A point of the status bar's sensor panel (panel 2).
    static int SensorPanelX(TMain* M) { return M->StatusBar->Panels(0)->Width() + M->StatusBar->Panels(1)->Width() + 5; }
    AnsiString Page, Other;
};

TEST_F(SearchSensorTest, ListsAndMarksTheRowsHoldingTheKeyword)
{
    TMain* m = StartWithSearchSensor();
    EXPECT_EQ(m->Sensor->Mode, 3);
    EXPECT_TRUE(m->SensorPanel->Visible());
    EXPECT_TRUE(m->Item("ShowSearchSensor")->Checked());

    const AnsiString folder = Folder;
    m->SearchBox->SetText("div");
    m->ExecuteSearchSensor->Click();
    EXPECT_EQ(Rows(m->SensorView), (std::vector<AnsiString>{"<DIV>|page.htm|div|1|" + folder + "|63",
                                                            "<div class=x>div</div>|page.htm|div|3|" + folder + "|63"}));
    EXPECT_EQ(Marked(m->Memo), (std::vector<int>{0, 2}));
    EXPECT_EQ(m->SensorView->Font()->Color(), clWindowText);

    // Letter case counts once the options say so; they are read when applied.
    Set("SEARCHSENSOR", "UpperLowerChar", 1);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor4")->Click();
    EXPECT_EQ(m->SensorView->ItemCount(), 1);
    EXPECT_EQ(Marked(m->Memo), (std::vector<int>{2}));

    m->SearchBox->SetText("span");
    m->ExecuteSearchSensor->Click();
    EXPECT_EQ(Rows(m->SensorView), (std::vector<AnsiString>{"検出されませんでした。|-2"}));
    EXPECT_EQ(m->SensorView->Font()->Color(), TColor(0x808080));
    EXPECT_TRUE(Marked(m->Memo).empty());

    m->SearchBox->SetText("");
    m->ExecuteSearchSensor->Click();
    EXPECT_EQ(Rows(m->SensorView), (std::vector<AnsiString>{"検索キーワードが指定されていません|-2"}));

    // A new document has no file to check, whatever the keyword.
    m->SearchBox->SetText("div");
    m->AppInfo->Activate("");
    EXPECT_EQ(Rows(m->SensorView), (std::vector<AnsiString>{"未保存ファイルは検査不可|-2"}));

    // The row commands are for findings only.
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->SearchSensorMenu->OnPopup(m->SearchSensorMenu);
    EXPECT_FALSE(m->Item("SelectItem4")->Enabled());
    EXPECT_TRUE(m->Item("ModeSearchSensor4")->Checked());
}

TEST_F(SearchSensorTest, ChecksFollowTheDocumentEventsAndTheOptions)
{
    TMain* m = StartWithSearchSensor();
    m->SearchBox->SetText("div");
    m->ExecuteSearchSensor->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 2);

    // Typing is no document event: the list stays as it was.
    m->Memo->SetSelStart(0);
    m->Memo->SetSelText("div\r\n");
    EXPECT_EQ(m->SensorView->ItemCount(), 2);
    // Saving is: the rows are those of the text now.
    m->SaveActiveDocument();
    EXPECT_EQ(m->SensorView->ItemCount(), 3);
    EXPECT_EQ(Marked(m->Memo), (std::vector<int>{0, 1, 3}));
    // Switching to another document checks it.
    m->AppInfo->Activate(Other);
    EXPECT_EQ(Rows(m->SensorView), (std::vector<AnsiString>{"検出されませんでした。|-2"}));

    // With automatic checks off an event only takes the marks away.
    m->AppInfo->Activate(Page);
    ASSERT_EQ(m->SensorView->ItemCount(), 3);
    Set("SEARCHSENSOR", "AutoRecheck", 0);
    m->Sensor->LoadOptions(false);
    m->Memo->SetSelText("x");
    m->SaveActiveDocument();
    EXPECT_EQ(m->SensorView->ItemCount(), 3);
    EXPECT_TRUE(Marked(m->Memo).empty());
}

TEST_F(SearchSensorTest, WrappedRowsAreScreenRows)
{
    const AnsiString line = AnsiString(70, 'x') + " key " + AnsiString(70, 'y') + " key";
    Page = Dir.Write("page.htm", line + "\r\n");
    TMain* m = StartWithSearchSensor();
    m->Memo->WrapOption()->SetWrapByte(40);
    m->Memo->SetWordWrap(true);
    ASSERT_GT(m->Memo->GetListCount(), 3);
    m->SearchBox->SetText("key");
    m->ExecuteSearchSensor->Click();
    std::vector<int> expected;
    for (int i = 0; i < m->Memo->GetListCount(); ++i)
        if (m->Memo->GetListString(i).find("key") != AnsiString::npos) expected.push_back(i);
    EXPECT_EQ(Marked(m->Memo), expected);
    ASSERT_EQ(m->SensorView->ItemCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(m->SensorView->Items(0)->SubItems()->Strings(2), IntToStr(expected[0] + 1));

    // Clearing the marks reaches the last screen rows too.
    m->Memo->PutRowMark(m->Memo->GetListCount() - 1, rm12);
    m->SearchBox->SetText("none");
    m->ExecuteSearchSensor->Click();
    for (int i = 0; i < m->Memo->GetListCount(); ++i) EXPECT_TRUE(m->Memo->GetListRowMarks(i).Empty()) << i;

    // Selecting a row selects the keyword in its screen row.
    m->SearchBox->SetText("key");
    m->ExecuteSearchSensor->Click();
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("SelectItem4")->Click();
    EXPECT_EQ(m->Memo->SelLength(), 3);
    EXPECT_EQ(m->Memo->SelText(), "key");
    EXPECT_EQ(m->Memo->Row(), expected[0]);
}

TEST_F(SearchSensorTest, SelectingAHitFindsItOrSaysWhyNot)
{
    Set("SEARCHSENSOR", "AutoRecheck", 0);
    TMain* m = StartWithSearchSensor();
    m->SearchBox->SetText("DIV");
    m->ExecuteSearchSensor->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 2);
    // From another document: the hit's document comes back and the keyword is selected.
    m->AppInfo->Activate(Other);
    ASSERT_EQ(m->SensorView->ItemCount(), 2);
    TListItem* second = m->SensorView->Items(1);
    m->SensorView->SetSelected(second);
    m->SensorViewMouseDown(m->SensorView, mbLeft, ssLeft | ssDouble, 5, 5);
    EXPECT_EQ(m->AppInfo->GetActivePath(), Page);
    EXPECT_EQ(m->Memo->SelStart(), 7 + 7 + 1);  // "<DIV>\r\n" "plain\r\n" "<" then "div"
    EXPECT_EQ(m->Memo->SelText(), "div");

    // The row's text changed since the check.
    m->Memo->SetSelStart(19);
    m->Memo->SetSelText("id=y ");
    Boxes.Boxes.clear();
    m->SensorView->SetSelected(second);
    m->Item("SelectItem4")->Click();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "キーワードが見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
              "サーチセンサに現在の状態を反映するには最新の情報に更新してください。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_OK);

    // The row's file is gone.
    DeleteFile(Page);
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("SelectItem4")->Click();
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[1].Text,
              "ファイルが見つかりませんでした。既に削除されている可能性があります。\r\n"
              "サーチセンサに現在の状態を反映するには最新の情報に更新してください。");
    EXPECT_EQ(m->SensorView->ItemCount(), 2);  // the list stays
}

TEST_F(SearchSensorTest, TheKeywordHistoryOutlivesTheProgram)
{
    TMain* m = StartWithSearchSensor();
    for (const char* word : {"one", "two", "one", "three"}) {
        m->SearchBox->SetText(word);
        char enter = '\r';
        m->SearchBox->OnKeyPress(m->SearchBox, enter);
    }
    ASSERT_TRUE(Finish());
    m = Start();
    TStrings* items = m->SearchBox->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Strings(0), "three");
    EXPECT_EQ(items->Strings(1), "one");
    EXPECT_EQ(items->Strings(2), "two");
}

TEST_F(SearchSensorTest, ThePanelKeepsItsKindAndSwitchesAsTheCommandsSay)
{
    // A hidden panel takes no kind: after a restart with Mode 2 and the panel hidden the kind is 0.
    Set("SENSORPANEL", "Visible", 0);
    Set("SENSORPANEL", "Mode", 2);
    TMain* m = Start();
    EXPECT_EQ(m->Sensor->Mode, 0);
    m->Sensor->SetMode(2, true);
    EXPECT_EQ(m->Sensor->Mode, 0);
    m->ToggleSensorPanel(m);
    EXPECT_TRUE(m->SensorPanel->Visible());
    EXPECT_EQ(m->Sensor->Mode, 0);

    // The status bar's sensor panel cycles link, colour, class, link; from search to link.
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) {
        m->StatusBarMouseDown(m->StatusBar, mbLeft, ssLeft, SensorPanelX(m), 5);
        kinds.push_back(m->Sensor->Mode);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 0, 1}));
    m->Sensor->SetMode(3, false);
    m->StatusBarMouseDown(m->StatusBar, mbLeft, ssLeft, SensorPanelX(m), 5);
    EXPECT_EQ(m->Sensor->Mode, 0);
    // The link sensor cannot check a document never saved: its message is the only row.
    ASSERT_EQ(m->SensorView->ItemCount(), 1);
    EXPECT_EQ(m->SensorView->Items(0)->Caption(), "まだ保存されていないファイルは検査不可");
    EXPECT_EQ(m->SensorView->PopupMenu(), m->LinkSensorMenu);

    // The search sensor may bring the search tool bar along and take it away again.
    Set("SEARCHSENSOR", "AutoToolBarShow", 1);
    m->SearchToolBar->Hide();
    m->Sensor->SetMode(3, false);
    EXPECT_TRUE(m->SearchToolBar->Visible());
    EXPECT_EQ(m->SensorView->PopupMenu(), m->SearchSensorMenu);
    m->Sensor->SetMode(1, false);
    EXPECT_FALSE(m->SearchToolBar->Visible());

    // Kind 10 hides the panel and keeps the kind.
    m->Sensor->SetMode(TSensor::kHidePanel, false);
    EXPECT_FALSE(m->SensorPanel->Visible());
    EXPECT_FALSE(m->BottomSplitter->Visible());
    EXPECT_EQ(m->Sensor->Mode, 1);
    m->Sensor->SetMode(3, false);
    EXPECT_EQ(m->Sensor->Mode, 1);

    m->ToggleSensorPanel(m);
    m->Sensor->SetMode(3, false);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("SENSORPANEL", "Mode", -1), 3);
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("SENSORPANEL", "Visible", -1), 1);
    m = Start();
    EXPECT_EQ(m->Sensor->Mode, 3);
    EXPECT_TRUE(m->SensorPanel->Visible());
}

TEST_F(SearchSensorTest, TheToolBarQuestionTakesTheLetterOfItsAnswerAlone)
{
    Set("SEARCHSENSOR", "ConfirmToolBar", 0);
    TMain* m = Start();
    m->AppInfo->Activate(Page);
    m->SearchToolBar->Hide();
    bool asked = false;
    ShowModalHandler = [&](TForm* Form) -> int {
        if (!dynamic_cast<TConfirmSearchSensorForm*>(Form)) return mrCancel;
        asked = true;
        EXPECT_TRUE(ProcessUntil([Form] { return Form->Active(); }));
        EXPECT_TRUE(SimulateFocusKeyStroke('Y', 0, "y"));
        return Form->ModalResult();
    };
    m->Item("ShowSearchSensor")->Click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m->SearchToolBar->Visible());
}

TEST_F(SearchSensorTest, TheToolBarQuestionComesOnceAndTheOptionsApplyToTheCurrentSensor)
{
    Set("SEARCHSENSOR", "ConfirmToolBar", 0);
    TMain* m = Start();
    m->AppInfo->Activate(Page);
    m->SearchToolBar->Hide();
    int asked = 0;
    ShowModalHandler = [&](TForm* Form) -> int {
        auto* q = dynamic_cast<TConfirmSearchSensorForm*>(Form);
        if (!q) return mrCancel;
        ++asked;
        EXPECT_EQ(q->Caption(), "サーチツールバーを表示しますか？");
        q->Button1->Click();
        return mrNone;
    };
    m->Item("ShowSearchSensor")->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m->SearchToolBar->Visible());
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("SEARCHSENSOR", "ConfirmToolBar", 0), 1);
    m->Item("ShowSearchSensor")->Click();  // hides the panel
    m->SearchToolBar->Hide();
    m->Item("ShowSearchSensor")->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(m->SearchToolBar->Visible());

    // The options dialog: its boxes from the settings file; Apply writes them and the current
    // sensor reads its options again and checks.
    m->SearchBox->SetText("div");
    ShowModalHandler = [&](TForm* Form) -> int {
        auto* f = dynamic_cast<TSearchSensorOptionForm*>(Form);
        if (!f) return mrCancel;
        EXPECT_TRUE(f->AutoRecheck->Checked());
        EXPECT_FALSE(f->AutoToolBarShow->Checked());
        EXPECT_FALSE(f->UpperLowerChar->Checked());
        f->UpperLowerChar->SetChecked(true);
        f->ApplyOption->Click();
        EXPECT_EQ(m->SensorView->ItemCount(), 1);  // only the lower-case "div" now
        f->AutoRecheck->SetChecked(false);
        f->Button2->Click();  // Cancel: the second change is not written
        return mrNone;
    };
    m->Item("OptionSearchSensor")->Click();
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("SEARCHSENSOR", "UpperLowerChar", 0), 1);
    EXPECT_EQ(ini.ReadInteger("SEARCHSENSOR", "AutoRecheck", 1), 1);
    EXPECT_TRUE(m->Sensor->UpperLowerChar);
    ShowModalHandler = nullptr;
}

}  // namespace
