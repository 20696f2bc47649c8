// The run-time tool bars: the main and HTML bars from their lists or the built-in ones, the script bar from kvs/user, the panel toggles and the bars' visibility.
#include "app/Tappinfo.h"
#include "sensors/Tsensor.h"
#include "settings/MenusTesting.h"
#include "stores/Utemplate.h"

namespace {

using ToolBarsTest = SettingsTest;

TEST_F(ToolBarsTest, WithoutListsTheBarsCarryTheBuiltInButtonsInListOrder)
{
    TMain* m = M();
    ASSERT_EQ(m->MainToolBar->ButtonCount(), 34);
    ASSERT_EQ(m->HtmlToolBar->ButtonCount(), 37);
    EXPECT_EQ(IniValue("Kelvadore.ini", "MAINTOOLBAR", "total"), "<none>");
    TToolButton* back = m->MainToolBar->Buttons(0);
    EXPECT_EQ(back->Hint(), "戻る(B)");
    EXPECT_EQ(back->ImageIndex(), 2);
    EXPECT_EQ(back->Style(), tbsDropDown);
    EXPECT_EQ(back->DropdownMenu(), m->AppInfo->BackMenu);
    TToolButton* gap = m->MainToolBar->Buttons(4);
    EXPECT_EQ(gap->Style(), tbsSeparator);
    EXPECT_EQ(gap->Width(), 4);
    EXPECT_EQ(m->MainToolBar->Buttons(33)->Hint(), "ワードラップ(F)");
    EXPECT_EQ(m->HtmlToolBar->Buttons(36)->Hint(), "コメント文(J)");
    // Every picture the lists name exists.
    for (TToolBar* bar : {m->MainToolBar, m->HtmlToolBar})
        for (int i = 0; i < bar->ButtonCount(); ++i)
            if (bar->Buttons(i)->Style() != tbsSeparator) {
                EXPECT_LT(bar->Buttons(i)->ImageIndex(), bar->Images()->Count()) << bar->Buttons(i)->Hint();
            }

    // A button runs its menu item's own command and is known by it.
    TToolButton* create = m->MainToolBar->Buttons(5);
    EXPECT_EQ(m->ButtonCommand(create), "CreateNewFileClick");
    const size_t tabs = m->AppInfo->Tabs.size();
    create->Click();
    EXPECT_EQ(m->AppInfo->Tabs.size(), tabs + 1);
    EXPECT_EQ(m->ButtonCommand(m->HtmlToolBar->Buttons(22)), "TagBClick");
}

TEST_F(ToolBarsTest, EntriesAreCutAtTheirFirstAndLastComma)
{
    Dir.Write("Kelvadore.ini", "[MAINTOOLBAR]\r\ntotal=6\r\n0=no comma at all\r\n1=A,B,C,D,E,9\r\n"
                               "2=新規,CreateNewFile,abc\r\n3=何か,NoSuchItem,3\r\n4=-,-,-\r\n5=新規,createnewfile,7\r\n");
    TMain* m = M();
    TToolBar* bar = m->MainToolBar;
    ASSERT_EQ(bar->ButtonCount(), 6);
    EXPECT_EQ(bar->Buttons(0)->Hint(), "");
    EXPECT_EQ(bar->Buttons(0)->ImageIndex(), -1);
    EXPECT_FALSE(bar->Buttons(0)->OnClick);
    EXPECT_EQ(bar->Buttons(1)->Hint(), "A");
    EXPECT_EQ(bar->Buttons(1)->ImageIndex(), 9);
    EXPECT_FALSE(bar->Buttons(1)->OnClick);
    EXPECT_EQ(bar->Buttons(2)->ImageIndex(), -1);
    EXPECT_EQ(m->ButtonCommand(bar->Buttons(2)), "CreateNewFileClick");
    EXPECT_EQ(bar->Buttons(3)->ImageIndex(), 3);
    EXPECT_FALSE(bar->Buttons(3)->OnClick);
    EXPECT_EQ(bar->Buttons(4)->Style(), tbsSeparator);
    // Item names compare without regard to letter case.
    EXPECT_EQ(m->ButtonCommand(bar->Buttons(5)), "CreateNewFileClick");

    // A list whose count is no number gives the built-in list.
    TMain::WriteIniString("Kelvadore.ini", "MAINTOOLBAR", "total", "many");
    m->BuildToolBar(bar);
    EXPECT_EQ(bar->ButtonCount(), 34);
}

TEST_F(ToolBarsTest, MenuButtonsDropTheirMenusAndDropDownButtonsKeepTheirCommand)
{
    Dir.Write("UserTag/b.tag", "[TAG]\r\nName=太字\r\nFront=<B>\r\nRear=</B>\r\n");
    TMain* m = M();
    TToolButton* tags = m->HtmlToolBar->Buttons(0);
    EXPECT_EQ(tags->DropdownMenu(), m->UserTagDropdownMenu);
    EXPECT_NE(tags->Style(), tbsDropDown);
    tags->Click();
    EXPECT_EQ(Captions(m->UserTagDropdownMenu->Items()), std::vector<AnsiString>{"太字"});
    EXPECT_EQ(m->HtmlToolBar->Buttons(1)->DropdownMenu(), m->TagLogDropdownMenu);
    EXPECT_EQ(m->MainToolBar->Buttons(8)->DropdownMenu(), m->ClosedFileLogDropdownMenu);

    TToolButton* templates = m->MainToolBar->Buttons(21);
    EXPECT_EQ(templates->Style(), tbsDropDown);
    EXPECT_EQ(templates->DropdownMenu(), m->TemplateDropdownMenu);
    templates->Click();
    EXPECT_TRUE(m->Item("ShowTemplate")->Checked());
    ASSERT_TRUE(TemplateForm);
    TemplateForm->Close();
    EXPECT_TRUE(ProcessUntil([] { return TemplateForm == nullptr; }));
    EXPECT_EQ(m->MainToolBar->Buttons(30)->DropdownMenu(), m->BrowseDropdownMenu);
}

TEST_F(ToolBarsTest, PanelButtonsToggleTheirPanelsAndShowTheirState)
{
    TMain* m = M();
    TToolButton* left = m->MainToolBar->Buttons(25);
    TToolButton* sensors = m->MainToolBar->Buttons(26);
    TToolButton* expansion = m->MainToolBar->Buttons(27);
    EXPECT_EQ(left->Style(), tbsCheck);
    EXPECT_EQ(m->ButtonCommand(left), "ToggleLeftPanel");
    EXPECT_TRUE(m->LeftPanel->Visible());
    left->Click();
    EXPECT_FALSE(m->LeftPanel->Visible());
    EXPECT_FALSE(m->LeftSplitter->Visible());
    EXPECT_FALSE(left->Down());
    left->Click();
    EXPECT_TRUE(m->LeftPanel->Visible() && m->LeftSplitter->Visible());
    EXPECT_TRUE(left->Down());
    expansion->Click();
    EXPECT_TRUE(m->ExpansionPanel->Visible() && m->RightSplitter->Visible());
    EXPECT_TRUE(expansion->Down());

    // The sensor panel's button shows and hides the panel; hiding it takes the search tool bar
    // along when the search sensor's options say so. (The search sensor's one-time question
    // about that bar has tests of its own; it was answered here.)
    TMain::WriteIniInteger("Kelvadore.ini", "SEARCHSENSOR", "ConfirmToolBar", 1);
    m->Sensor->SetMode(3, false);
    sensors->Click();
    EXPECT_TRUE(m->SensorPanel->Visible() && m->BottomSplitter->Visible());
    EXPECT_TRUE(sensors->Down());
    m->SearchToolBar->Show();
    TMain::WriteIniInteger("Kelvadore.ini", "SEARCHSENSOR", "AutoToolBarShow", 1);
    sensors->Click();
    EXPECT_FALSE(m->SensorPanel->Visible());
    EXPECT_FALSE(m->SearchToolBar->Visible());
}

TEST_F(ToolBarsTest, HidingEveryBarHidesTheCoolBarAndShowingOneShowsIt)
{
    TMain* m = M();
    m->ShowEditToolBarClick(m);
    m->ShowHtmlToolBarClick(m);
    EXPECT_FALSE(m->ScriptToolBar->Visible());
    EXPECT_FALSE(m->SearchToolBar->Visible());
    EXPECT_FALSE(m->MainCoolBar->Visible());
    m->ShowScriptToolBarClick(m);
    EXPECT_TRUE(m->MainCoolBar->Visible());
    EXPECT_GE(m->MainCoolBar->Height(), 22);

    // The context menus: the bars' check marks and the page the dialog opens on.
    m->ToolBarMenu->OnPopup(m->ToolBarMenu);
    EXPECT_FALSE(m->Item("ShowEditBar")->Checked());
    EXPECT_FALSE(m->Item("FixToolBar")->Visible());
    bool handled = false;
    m->HtmlToolBar->OnContextPopup(m->HtmlToolBar, {1, 1}, handled);
    EXPECT_EQ(m->Item("ShowToolBarOptionDirect")->Tag, 1);
    m->MainToolBar->OnContextPopup(m->MainToolBar, {1, 1}, handled);
    EXPECT_EQ(m->Item("ShowToolBarOptionDirect")->Tag, 0);
    m->ScriptToolBarMenu->OnPopup(m->ScriptToolBarMenu);
    EXPECT_TRUE(m->Item("ShowScriptBar")->Checked());
    m->FixToolBarClick(m);
    EXPECT_TRUE(m->MainCoolBar->FixedSize() && m->MainCoolBar->FixedOrder() && m->MainCoolBar->Bands(0)->FixedSize());
}

TEST_F(ToolBarsTest, TheScriptBarFollowsTheOrderFileMendedAndTheScriptsData)
{
    MakeDirs("kvs/user");
    Dir.Write("kvs/user/a.kvs", "");
    Dir.Write("kvs/user/c.kvs", "");
    Dir.Write("kvs/user/notes.txt", "");
    Dir.Write("kvs/other.kvs", "");
    // Paths, blanks and files that are not there are no scripts of the bar.
    const std::string order = "c.kvs\r\n../other.kvs\r\n..\\other.kvs\r\n/tmp/x.kvs\r\n\r\n \r\ngone.kvs\r\n";
    Dir.Write("kvs/user/user.lst", order);
    Dir.Write("kvs/user/user.dat", "[c.kvs]\r\nTitle=シー\r\nIcon=3\r\n");
    TMain* m = M();
    TToolBar* bar = m->ScriptToolBar;
    ASSERT_EQ(bar->ButtonCount(), 2);
    EXPECT_EQ(bar->Buttons(0)->Caption(), "シー");
    EXPECT_EQ(bar->Buttons(0)->ImageIndex(), 3);
    EXPECT_EQ(bar->Buttons(0)->Hint(), "user\\c.kvs");
    EXPECT_EQ(bar->Buttons(1)->Caption(), "<不明>");
    EXPECT_EQ(bar->Buttons(1)->ImageIndex(), 57);
    EXPECT_EQ(Dir.Read("kvs/user/user.lst"), order);

    // Without an order file the folder's listing, in name order whatever the file system's
    // order, orders the bar and is written as one.
    DeleteFile(Folder + "/kvs/user/user.lst");
    DeleteFile(Folder + "/kvs/user/user.dat");
    Dir.Write("kvs/user/B.kvs", "");
    m->BuildScriptToolBar();
    ASSERT_EQ(bar->ButtonCount(), 3);
    EXPECT_EQ(bar->Buttons(1)->Hint(), "user\\B.kvs");
    EXPECT_EQ(Dir.Read("kvs/user/user.lst"), "a.kvs\r\nB.kvs\r\nc.kvs\r\n");
}

TEST_F(ToolBarsTest, AScriptButtonRunsItsOwnScriptAndLeavesTheMainScriptSetting)
{
    MakeDirs("kvs/user");
    Dir.Write("kvs/user/b.kvs", "//説明\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\nShowMessage($file.name)\r\n};\r\n"
                                "event Main.ScriptToolBar.onMouseDown()\r\n{\r\nShowMessage(down)\r\n};\r\n");
    TMain* m = M();
    ASSERT_EQ(m->ScriptToolBar->ButtonCount(), 1);
    Boxes.OnBox = [this](const TMessageBoxRecorder::TBox&) {
        EXPECT_EQ(IniValue("Kelvadore.ini", "KVS", "FileName"), "<none>");
    };
    TToolButton* b = m->ScriptToolBar->Buttons(0);
    m->ScriptButtonMouseDown(b, mbLeft, ssLeft, 3, 4);
    b->Click();
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "down");
    EXPECT_EQ(Boxes.Boxes[1].Text, "b.kvs");
    EXPECT_EQ(IniValue("Kelvadore.ini", "KVS", "FileName"), "<none>");
    // A hint that names no script of the user folder runs nothing.
    b->SetHint("user\\../basic.kvs");
    b->Click();
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
}

}  // namespace
