// The file bar's tabs in the main window (marks, moves, the tab list, linked files, auto-hide, the tab menus) and the crash restore at start-up.
#include <map>

#include "AppTesting.h"
#include "app/Tappinfo.h"
#include "app/UFileRestoreWizard.h"
#include "editor/VEditor.h"
#include "vcl/ComCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"

namespace {

class FileBarTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        A = Dir.Write("a.htm", "<a href=\"b.htm\">b</a><link href=\"s.css\"><a href=\"http://x/\">\r\n"
                               "<img src=\"p.gif\"><a href=\"p.gif\">p</a><a href=\"gone.htm\">\r\n");
        B = Dir.Write("b.htm", "bbb\r\n");
        C = Dir.Write("s.css", "p{}\r\n");
    }
    void Open()
    {
        M = Start();
        Info = M->AppInfo;
        Info->Activate(A);
        Info->Activate(B);
        Info->Activate(C);  // s.css, b.htm, a.htm
    }
    int MarkedIndex() const
    {
        TToolButton* b = Info->MarkedTabButton();
        return b ? b->Index() : -1;
    }
    AnsiString A, B, C;
    TMain* M = nullptr;
    TAppInfo* Info = nullptr;
};

TEST_F(FileBarTest, MarksWrapAndReleasingActivatesTheMarkedTab)
{
    Open();
    Info->Activate(C);  // the leftmost
    Info->MarkLeftTab();
    EXPECT_EQ(MarkedIndex(), 2);  // wrapped to the rightmost
    Info->MarkLeftTab();
    EXPECT_EQ(MarkedIndex(), 1);
    Info->MarkRightTab();
    Info->MarkRightTab();
    EXPECT_EQ(MarkedIndex(), 0);
    Info->MarkRightTab();
    Info->ActivateMarkedTab();
    EXPECT_EQ(MarkedIndex(), -1);
    EXPECT_EQ(Info->GetActivePath(), B);

    Info->ActivateRightTab();
    EXPECT_EQ(Info->GetActivePath(), A);
    Info->ActivateRightTab();
    EXPECT_EQ(Info->GetActivePath(), C);  // wrapped
    Info->ActivateLeftTab();
    EXPECT_EQ(Info->GetActivePath(), A);
}

TEST_F(FileBarTest, MovingTabsAndTheMenus)
{
    Open();
    Info->MoveTabLeft(Info->FindByPath(C));  // already leftmost
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{C, B, A}));
    Info->MoveTabRight(Info->FindByPath(C));
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, C, A}));
    Info->MoveTabRight(Info->FindByPath(A));
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, C, A}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(M->FileBar->Buttons(i)->Caption(), Info->GetItem(i)->Caption);

    auto* list = new TMenuItem(M);
    Info->BuildTabListMenu(list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(1)->Caption(), "s.css");
    EXPECT_FALSE(list->Items(1)->Enabled());  // the active document
    list->Items(0)->Click();
    EXPECT_EQ(Info->GetActivePath(), B);

    // Linked local pages and style sheets that exist; no addresses, no pictures.
    auto* linked = new TMenuItem(M);
    Info->BuildLinkedFilesMenu(linked, A);
    std::vector<AnsiString> names;
    for (int i = 0; i < linked->Count(); ++i) names.push_back(linked->Items(i)->Caption());
    EXPECT_EQ(names, (std::vector<AnsiString>{"b.htm", "s.css"}));
    auto* none = new TMenuItem(M);
    Info->BuildLinkedFilesMenu(none, B);
    ASSERT_EQ(none->Count(), 1);
    EXPECT_EQ(none->Items(0)->Caption(), "（なし）");
    EXPECT_FALSE(none->Items(0)->Enabled());
}

TEST_F(FileBarTest, AutoHideAndTheMouseOnTabs)
{
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("FILEBAR", "AutoHide", 1);
    M = Start();
    Info = M->AppInfo;
    EXPECT_FALSE(M->FileBarPanel->Visible());
    Info->Activate(A);
    EXPECT_FALSE(M->FileBarPanel->Visible());
    Info->Activate(B);
    EXPECT_TRUE(M->FileBarPanel->Visible());

    // A press beside the icon switches; the icon area and the right button open the menus with
    // the tab marked until they close.
    TToolButton* a = Info->FindButton(Info->FindByPath(A));
    SimulateMouse(a, WM_LBUTTONDOWN, 0, 30, 5);
    SimulateMouse(a, WM_LBUTTONUP, 0, 30, 5);
    EXPECT_EQ(Info->GetActivePath(), A);
    TToolButton* b = Info->FindButton(Info->FindByPath(B));
    SimulateMouse(b, WM_LBUTTONDOWN, 0, 10, 5);
    SimulateMouse(b, WM_LBUTTONUP, 0, 10, 5);
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(M->FileTabMenu->Tag, b->Index());
    EXPECT_TRUE(b->Marked());
    M->FileTabMenu->OnClose(M->FileTabMenu);
    EXPECT_FALSE(b->Marked());
    SimulateMouse(b, WM_RBUTTONDOWN, 0, 40, 5);
    EXPECT_EQ(M->FileBarMenu->Tag, b->Index());
    EXPECT_TRUE(b->Marked());
    M->FileBarMenu->OnClose(M->FileBarMenu);
    EXPECT_FALSE(b->Marked());
}

TEST_F(FileBarTest, CrashRestoreAtStart)
{
    // What a crash left: a modified copy of a.htm, a never-saved one, an unmodified one and a
    // second copy of a.htm from before its save-as.
    ForceDirectory(Folder + "/Temp");
    TIniFile records(Folder + "/Temp/Restore.dat");
    auto copy = [&](const char* Id, const AnsiString& Path, int Modified, const char* Text) {
        Dir.Write(AnsiString("Temp/") + Id + ".tmp", Text);
        const AnsiString section = Folder + "/Temp/" + Id + ".tmp";
        records.WriteString(section, "FullPath", Path);
        records.WriteString(section, "LastTime", "26/12/12 10:00:00");
        records.WriteInteger(section, "Modified", Modified);
    };
    copy("1", A, 1, "restored a\r\n");
    copy("2", "NewFile <7>", 1, "restored new\r\n");
    copy("3", B, 0, "old b\r\n");
    copy("4", A, 1, "older a\r\n");
    ShowModalHandler = [](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        EXPECT_EQ(w->RestoreList->ItemCount(), 3);
        for (int i = 0; i < w->RestoreList->ItemCount(); ++i) w->RestoreList->Items(i)->SetSelected(true);
        w->Next->Click();
        w->Next->Click();
        w->Next->Click();
        return mrNone;
    };
    M = Start();
    ShowModalHandler = nullptr;
    Info = M->AppInfo;
    ASSERT_EQ(Info->Tabs.size(), 4u);  // the blank document and three restored ones
    int restoredA = 0, asNew = 0;
    for (TAppInfo::TTabItem* t : Info->Tabs) {
        if (t->FullPath == A) ++restoredA;
        else if (TAppInfo::IsNewFileName(t->FullPath) && t->FullPath != "NewFile <0>") ++asNew;
        if (t->FullPath == "NewFile <0>") continue;
        EXPECT_EQ(t->Modified, 1) << t->FullPath;
        // Each is parked in a copy of its own, recorded as modified.
        EXPECT_TRUE(FileExists(Info->TempPath(t))) << t->FullPath;
        EXPECT_EQ(TIniFile(Folder + "/Temp/Restore.dat").ReadInteger(Info->TempPath(t), "Modified", 0), 1);
    }
    EXPECT_EQ(restoredA, 1);  // the second copy of a.htm comes back as a new document
    EXPECT_EQ(asNew, 2);
    EXPECT_EQ(M->Caption().substr(M->Caption().size() - 9), " （更新）");
    EXPECT_EQ(Dir.Read("a.htm").substr(0, 2), "<a");  // nothing written to the file
    for (const char* n : {"1", "2", "3", "4"}) EXPECT_TRUE(FileExists(Folder + "/Temp/" + n + ".bak")) << n;
}

// A record is taken at its word: its path as recorded, its text byte for byte.
TEST_F(FileBarTest, CrashRestoreKeepsRecordedPathsAndEveryByte)
{
    using namespace std::string_literals;
    ForceDirectory(Folder + "/Temp");
    TIniFile records(Folder + "/Temp/Restore.dat");
    const std::string bytes = "<p>\0one\0</p>\r\n\0\0two\x81\x40three\0 four  \0\r\nend\0"s;
    auto copy = [&](const char* Id, const AnsiString& Path, const std::string& Text) {
        Dir.Write(AnsiString("Temp/") + Id + ".tmp", Text);
        const AnsiString section = Folder + "/Temp/" + Id + ".tmp";
        if (!Path.empty()) records.WriteString(section, "FullPath", Path);
        records.WriteInteger(section, "Modified", 1);
    };
    copy("1", A, bytes);
    copy("2", "", "no path\r\n");
    copy("3", "rel/page.htm", "relative\r\n");
    ShowModalHandler = [](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        for (int i = 0; i < w->RestoreList->ItemCount(); ++i) w->RestoreList->Items(i)->SetSelected(true);
        for (int i = 0; i < 3; ++i) w->Next->Click();
        return mrNone;
    };
    M = Start();
    ShowModalHandler = nullptr;
    Info = M->AppInfo;
    std::map<AnsiString, AnsiString> restored;
    for (TAppInfo::TTabItem* t : Info->Tabs)
        if (t->FullPath != "NewFile <0>") restored[TAppInfo::IsNewFileName(t->FullPath) ? AnsiString("new") : t->FullPath] = ReadWholeFile(Info->TempPath(t));
    EXPECT_EQ(restored.size(), 3u);
    EXPECT_EQ(restored[A], bytes);
    EXPECT_EQ(restored["new"], "no path\r\n");  // never "/-"
    EXPECT_EQ(restored["rel/page.htm"], "relative\r\n");  // never "/page.htm"
    Info->Activate(A);
    EXPECT_EQ(M->Memo->Lines()->Text(), bytes);
}

}  // namespace
