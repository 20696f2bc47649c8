// The main window as scripts reach it: the left panel, file selector and file bar objects, the built-ins' services and the Script Assist menu item.
#include "AppTesting.h"

#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "script/Uscriptassist.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "win/ShellRun.h"
#include "win/Sound.h"

namespace {

class ScriptHostTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ShellRequestHandler = [this](const TShellRequest& R) {
            Shell.push_back(R.Program.empty() ? R.Document : R.Program);
            return true;
        };
        PlaySoundHandler = [this](const AnsiString& Sound, DWORD Flags) {
            Sounds.push_back(Sound + "|" + IntToStr(static_cast<int>(Flags)));
            return true;
        };
        // Scripts find the window by its path from the application, as in the program.
        Window.reset(new TMain(Application));
        Window->Show();
        // The start is over before a script runs: a run that lets messages through (as a long
        // one on a busy machine does) then finds none of the start's steps still to come.
        WaitForTheStart();
        Boxes.Boxes.clear();
    }
    // Runs statements as the main window's onHide body.
    void Run(const AnsiString& Body)
    {
        Dir.Write("kvs/basic.kvs", "event Main.onHide()\r\n{\r\n" + Body + "\r\n};\r\n");
        Window->Script->FireEvent(Window.get(), 1, TKvsScript::EventInfo());
    }
    AnsiString Var(const AnsiString& Name) const { return Window->Script->VariableValue(Name); }
    AnsiString Log() const { return FileExists(Folder + "/kvs/ErrorLog.txt") ? Dir.Read("kvs/ErrorLog.txt") : std::string(); }
    std::vector<AnsiString> Shell, Sounds;
};

TEST_F(ScriptHostTest, LeftPanelShowsAndHidesOnce)
{
    TMain* m = Window.get();
    m->LeftPanel->Show();
    m->LeftSplitter->Show();
    Run("Main.LeftPanel.Hide()\nMain.LeftPanel.Hide(1, 2)\n");
    EXPECT_FALSE(m->LeftPanel->Visible());
    EXPECT_FALSE(m->LeftSplitter->Visible());
    // The file selector's page is chosen without showing the panel.
    m->LeftPanel->SetActivePageIndex(m->UserTagSheet->PageIndex());
    Run("Main.FileSelector.Show()");
    EXPECT_EQ(m->LeftPanel->ActivePage(), m->FileSelectorSheet);
    EXPECT_FALSE(m->LeftPanel->Visible());
    Run("Main.LeftPanel.Show()\nMain.LeftPanel.Show()\nMain.LeftPanel.Fold()\n");
    EXPECT_TRUE(m->LeftPanel->Visible());
    EXPECT_TRUE(m->LeftSplitter->Visible());
    EXPECT_NE(Log().find("Mthd_MNotFound"), std::string::npos);
}

TEST_F(ScriptHostTest, FileSelectorWalksItsFolders)
{
    ForceDirectory(Folder + "/site");
    Run("Main.FileSelector.ChangeDir(/nowhere)\nMain.FileSelector.ChangeDir(" + Folder +
        "/site)\n$now = Main.FileSelector.GetCurrentDir()\nMain.FileSelector.BackDir()\n"
        "$back = Main.FileSelector.GetCurrentDir()\nMain.FileSelector.NextDir()\n"
        "Main.FileSelector.NextDir()\n$next = Main.FileSelector.GetCurrentDir()\n"
        "Main.FileSelector.ChangeDir(/a, /b)\n$sel = Main.FileSelector.GetSelectedPath()\n");
    EXPECT_EQ(Var("$now"), Folder + "/site");
    EXPECT_EQ(Var("$back"), "/nowhere");
    EXPECT_EQ(Var("$next"), Folder + "/site");  // one step forward only: the history ends there
    EXPECT_EQ(Var("$sel"), "");
    EXPECT_EQ(Window->AppInfo->CurrentFolder, Folder + "/site");  // two arguments change nothing
    EXPECT_NE(Log().find("Mthd_Var"), std::string::npos);
    Dir.Write("site/index.html", "");
    Run("Main.FileSelector.Refresh()");
    ASSERT_EQ(Window->FileSelector->Items()->Count(), 1);
    Window->FileSelector->SetItemIndex(0);
    Run("$sel = Main.FileSelector.GetSelectedPath()");
    EXPECT_EQ(Var("$sel"), Folder + "/site/index.html");
}

TEST_F(ScriptHostTest, FileBarOpensSwitchesAndClosesDocuments)
{
    ForceDirectory(Folder + "/site");
    ForceDirectory(Folder + "/site/sub");
    Dir.Write("site/a.htm", "A");
    Dir.Write("site/b.htm", "B");
    Run("Main.FileSelector.ChangeDir(" + Folder + "/site/sub)\nMain.FileBar.NewTab(../a.htm)\n"
        "Main.FileBar.NewTab(" + Folder + "/site/b.htm)\nMain.FileBar.NewTab(../gone.htm)\n$p = Main.FileBar.GetFilePath()\n");
    EXPECT_EQ(Var("$p"), Folder + "/site/b.htm");
    // Opening a.htm made its folder the current one.
    EXPECT_NE(Log().find("      対象行：" + Folder + "/gone.htm\r\nオブジェクト：NULL"), std::string::npos);
    const size_t open = Window->AppInfo->Tabs.size();
    EXPECT_EQ(TabPaths(Window.get()), (std::vector<AnsiString>{Folder + "/site/b.htm", Folder + "/site/a.htm"}));
    Run("Main.FileBar.ActiveRightTab()\n$r = Main.FileBar.GetFilePath()\nMain.FileBar.ActiveLeftTab()\n");
    EXPECT_EQ(Var("$r"), Folder + "/site/a.htm");
    EXPECT_EQ(Window->AppInfo->GetActivePath(), Folder + "/site/b.htm");
    // A modified document asks; Cancel keeps it.
    Window->Memo->SetSelText("changed");
    Boxes.Answer = IDCANCEL;
    Run("Main.FileBar.CloseCurrentTab()");
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Window->AppInfo->Tabs.size(), open);
    Boxes.Answer = IDNO;
    Run("Main.FileBar.CloseAllTabsExceptOne()");
    EXPECT_EQ(TabPaths(Window.get()), std::vector<AnsiString>{Folder + "/site/b.htm"});
    Run("Main.FileBar.CloseAllTabs()");
    EXPECT_EQ(TabPaths(Window.get()), std::vector<AnsiString>{"NewFile <0>"});
}

TEST_F(ScriptHostTest, BuiltInsReachTheDesktopSoundsAndPictures)
{
    Dir.Write("kvs/beep.wav", "RIFF");
    Dir.Write("kvs/readme.txt", "x");
    Run("OpenFile(readme.txt)\nOpenFile(http://example.com/)\nPlaySound(FILE, beep.wav)\nPlaySound(SYS, SystemAsterisk)\n"
        "$w = GetPicWidth(pic.png)\n");
    EXPECT_EQ(Shell, (std::vector<AnsiString>{Folder + "/kvs/readme.txt", "http://example.com/"}));
    EXPECT_EQ(Sounds, (std::vector<AnsiString>{Folder + "/kvs/beep.wav|" + IntToStr(SND_FILENAME | SND_ASYNC),
                                               "SystemAsterisk|" + IntToStr(SND_ALIAS | SND_ASYNC)}));
    EXPECT_EQ(Var("$w"), "NULL");  // a never-saved document: no folder holds the picture
    // The inserted-tag log and the letter case answer now that the text services have them.
    TIniFile(Folder + "/Kelvadore.ini").WriteString("HTML", "TagFormat", "1");
    Run("AddToInsertedLogList(\"<A HREF=x.htm>\")\nAddToInsertedLogList(<!-- c -->)\n$f = RefreshTagFormat(<B CLASS=X>)\n");
    TStringList* log = Window->HtmlMethod->InsertTagLog();
    ASSERT_GE(log->Count(), 2);
    EXPECT_EQ(log->Strings(0), "<!-- c -->|");
    EXPECT_EQ(log->Strings(1), "<A HREF=x.htm>|</A>");
    EXPECT_EQ(Var("$f"), "<b class=X>");
    EXPECT_EQ(Log().find("Mthd_NotFound"), std::string::npos);
}

TEST_F(ScriptHostTest, TheToolMenuItemShowsAndHidesTheScriptAssist)
{
    TMenuItem* item = Window->Item("ShowScriptAssist");
    ASSERT_TRUE(item);
    item->Click();
    EXPECT_TRUE(item->Checked());
    ASSERT_TRUE(Window->Script->ScriptAssistForm());
    EXPECT_TRUE(Window->Script->ScriptAssistForm()->Visible());
    EXPECT_GE(Window->SmallIconList->Count(), 58);
    EXPECT_EQ(Window->Script->ScriptAssistForm()->IconList->ItemCount(), Window->SmallIconList->Count());
    Run("Nothing()");
    EXPECT_EQ(Window->Script->ScriptAssistForm()->ErrorLogList->ItemCount(), 1);
    item->Click();
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(Window->Script->ScriptAssistForm());
    Application->ProcessMessages();
}

}  // namespace

namespace {

TEST_F(ScriptHostTest, TheMainWindowClosesWithTheScriptAssistOpen)
{
    Window->Item("ShowScriptAssist")->Click();
    ASSERT_TRUE(Window->Script->ScriptAssistForm());
    Run("$a = 1\nNothing()\n");
    EXPECT_TRUE(Finish());  // the engine goes before the window it made; neither reaches the other after
}

}  // namespace
