// What the user reaches from the main window: the closed-file and help menus, the file bar's side buttons and tab list, the search tool bar, the link sensor's shell commands and the status bar's folder panel.
#include "AppTesting.h"
#include "editor/VEditor.h"
#include "vcl/ComCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "win/ShellRun.h"

namespace {

class ReachTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ShellRequestHandler = [this](const TShellRequest& R) {
            Opened.push_back(R.Program.empty() ? R.Document : "run " + R.Program);
            return true;
        };
        ForceDirectory(Folder + "/site");
        A = Dir.Write("site/a.htm", "aaa\r\n");
        B = Dir.Write("site/b.htm", "bbb\r\n");
        M = Start();
        Info = M->AppInfo;
    }
    static std::vector<AnsiString> Captions(TMenuItem* Menu)
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < Menu->Count(); ++i) out.push_back(Menu->Items(i)->Caption());
        return out;
    }
    TMain* M = nullptr;
    TAppInfo* Info = nullptr;
    AnsiString A, B;
    std::vector<AnsiString> Opened;  // what reached the desktop, in order
};

TEST_F(ReachTest, ClosedFilesAndHelpDocumentsAreMenusThatReopen)
{
    Info->Activate(A);
    Info->Activate(B);
    M->CloseCurrentFile1->Click();
    ASSERT_EQ(Info->GetActivePath(), A);

    // Opening the File menu lists the closed files, newest first; a missing one is disabled.
    M->FileMenu->Click();
    EXPECT_EQ(Captions(M->ClosedFileLog), (std::vector<AnsiString>{"&0　" + B}));
    M->ClosedFileLog->Items(0)->Click();
    EXPECT_EQ(Info->GetActivePath(), B);
    DeleteFile(B);
    M->FileMenu->Click();  // rebuilt, not appended to
    ASSERT_EQ(M->ClosedFileLog->Count(), 1);
    EXPECT_FALSE(M->ClosedFileLog->Items(0)->Enabled());

    // The Help menu's document list comes from the settings and opens with the desktop.
    EXPECT_EQ(M->About1->Caption(), "情報(&A)");
    M->HelpMenu->Click();
    EXPECT_EQ(Captions(M->HelpListMenu), (std::vector<AnsiString>{"（なし）"}));
    TStringList help;
    help.Add("手引き," + Folder + "/guide.htm");
    help.Add("Site,https://example.org/");
    TMain::WriteIniList("Kelvadore.ini", "HELPLIST", &help, help.Count());
    M->HelpMenu->Click();
    EXPECT_EQ(Captions(M->HelpListMenu), (std::vector<AnsiString>{"手引き", "Site"}));
    M->HelpListMenu->Items(1)->Click();
    EXPECT_EQ(Opened, (std::vector<AnsiString>{"https://example.org/"}));
}

TEST_F(ReachTest, FileBarSideButtonsAndTheTabList)
{
    Info->Activate(A);
    Info->Activate(B);  // tabs: b, a (the blank start document gave way)
    ASSERT_EQ(TabPaths(M), (std::vector<AnsiString>{B, A}));
    EXPECT_FALSE(M->ActiveLeftSideTab2->Enabled());
    M->ActiveRightSideTab2->Click();
    EXPECT_EQ(Info->GetActivePath(), A);
    M->ActiveLeftSideTab2->Click();
    EXPECT_EQ(Info->GetActivePath(), B);

    // The tab list drops down from its button, one owner-drawn item per tab.
    EXPECT_EQ(M->FileBarTabListButton->DropdownMenu(), M->FileBarTabListMenu);
    M->FileBarTabListMenuPopup(nullptr);
    TMenuItem* list = M->FileBarTabListMenu->Items();
    ASSERT_EQ(Captions(list), (std::vector<AnsiString>{"b.htm", "a.htm"}));
    EXPECT_FALSE(list->Items(0)->Enabled());  // the active tab
    ASSERT_TRUE(list->Items(1)->OnMeasureItem && list->Items(1)->OnDrawItem);
    int w = 0, h = 0;
    TBitmap face;
    list->Items(1)->OnMeasureItem(list->Items(1), face.Canvas(), w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 24);
    // Drawn as a tab: the hot colours while selected, the tab's own colours otherwise.
    face.SetSize(w, h);
    auto background = [&](bool Selected) {
        face.Canvas()->Brush()->SetColor(clBlack);
        face.Canvas()->FillRect(Rect(0, 0, w, h));
        list->Items(1)->OnDrawItem(list->Items(1), face.Canvas(), Rect(0, 0, w, h), Selected);
        return face.Canvas()->Pixels(w - 10, h / 2);
    };
    EXPECT_EQ(background(true), static_cast<TColor>(0xE1CAC1));   // MOback
    EXPECT_EQ(background(false), static_cast<TColor>(0xDBE3EB));  // GRPback: the active document's folder
    list->Items(1)->Click();
    EXPECT_EQ(Info->GetActivePath(), A);

    // The scroller over the tabs: 15 pixels a step, half its width with Shift.
    ASSERT_EQ(M->FileBar->Parent(), M->FileBarScroller);
    int delta = -3;
    M->FileBarScrollerScroll(M->FileBarScroller, 0, 0, 0, soHorizontal, delta);
    EXPECT_EQ(delta, -15);
    delta = 7;
    M->FileBarScrollerScroll(M->FileBarScroller, ssShift, 0, 0, soHorizontal, delta);
    EXPECT_EQ(delta, M->FileBarScroller->Width() / 2);
    // Its right click offers the file-bar menu for the active tab, marked while it shows.
    bool handled = false;
    M->FileBarScrollerContextPopup(M->FileBarScroller, TPoint(5, 5), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(M->FileBarMenu->Tag, 1);
    EXPECT_TRUE(Info->FindButton(Info->GetActiveItem())->Marked());
    M->FileBarMenu->OnClose(M->FileBarMenu);
    EXPECT_FALSE(Info->FindButton(Info->GetActiveItem())->Marked());

    // The close buttons: the active document, then every one (a blank one takes their place).
    M->CloseCurrentFile2->Click();
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B}));
    Info->Activate(A);
    M->ToolButton9->Click();
    ASSERT_EQ(Info->Tabs.size(), 1u);
    EXPECT_TRUE(TAppInfo::IsNewFileName(Info->GetActivePath()));
}

TEST_F(ReachTest, SearchToolBarKeepsThirtyRecentSearches)
{
    M->SearchToolBar->Show();
    ASSERT_TRUE(M->SearchSideToolBar);
    EXPECT_EQ(M->ExecuteSearchSensor->Hint(), "検索　Enter");
    M->SearchToolBar->SetWidth(300);
    M->SearchToolBarResize(nullptr);
    EXPECT_EQ(M->SearchBox->Width(), 300 - M->SearchSideToolBar->Width());

    for (int i = 0; i < 31; ++i) {
        M->SearchBox->SetText("word" + std::to_string(i));
        char key = '\r';
        M->SearchBox->OnKeyPress(M->SearchBox, key);
        EXPECT_EQ(key, 0);
    }
    M->ExecuteSearchSensor->Click();  // the same text again moves to the top only
    TStrings* recent = M->SearchBox->Items();
    ASSERT_EQ(recent->Count(), 30);
    EXPECT_EQ(recent->Strings(0), "word30");
    EXPECT_EQ(recent->Strings(29), "word1");  // the thirty-first distinct search dropped the oldest
    M->SearchBox->SetItemIndex(5);
    EXPECT_EQ(M->SearchBox->Text(), "word25");
}

TEST_F(ReachTest, LinkRowsAndTheFolderPanelOpenWithTheDesktop)
{
    auto row = [&](const AnsiString& Caption, const AnsiString& Target) {
        M->SensorView->ClearItems();
        TListItem* r = M->SensorView->AddItem();
        r->SetCaption(Caption);
        r->SetImageIndex(14);
        for (const char* s : {"", "", ""}) r->SubItems()->Add(s);
        r->SubItems()->Add(Target);
        M->SensorView->SetSelected(r);
    };
    row("a.htm", A);
    M->Item("ExecuteLinkByApp")->Click();
    M->Item("OpenLinkFolder")->Click();
    row("http://example.org/x.htm", "未検査");  // not tested: the value as written
    M->Item("ExecuteLinkByApp")->Click();
    row("/top.htm", "/top.htm");  // the root keeps its separator
    M->Item("OpenLinkFolder")->Click();
    EXPECT_EQ(Opened, (std::vector<AnsiString>{A, Folder + "/site", "http://example.org/x.htm", "/"}));

    // A double click on the folder panel opens the current folder.
    Opened.clear();
    M->StatusBar->Panels(0)->SetText(Folder + "/site");
    M->StatusBarMouseDown(M->StatusBar, mbLeft, ssLeft | ssDouble, 5, 5);
    M->StatusBarMouseDown(M->StatusBar, mbLeft, ssLeft | ssDouble, M->StatusBar->Panels(0)->Width() + 5, 5);
    EXPECT_EQ(Opened, (std::vector<AnsiString>{Folder + "/site"}));
}

}  // namespace
