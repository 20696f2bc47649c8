// The document manager's folder history and its menus, the closed-file list kept across runs, and the start-up template of new documents.
#include "AppTesting.h"
#include "editor/VEditor.h"
#include "app/UFileRestoreWizard.h"
#include "stores/Uconfirmtemplate.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

class FoldersTemplateTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* f : {"kvs", "Inspector", "Template", "A", "B", "C", "D"}) ForceDirectory(Folder + "/" + f);
        Dir.Write("kvs/basic.kvs", "");
    }
    std::vector<AnsiString> History() const
    {
        std::vector<AnsiString> h;
        for (int i = 0; i < M->AppInfo->FolderHistory->Count(); ++i) h.push_back((*M->AppInfo->FolderHistory)[i]);
        return h;
    }
    std::vector<AnsiString> Captions(TMenuItem* Item) const
    {
        std::vector<AnsiString> c;
        for (int i = 0; i < Item->Count(); ++i) c.push_back(Item->Items(i)->Caption());
        return c;
    }
    AnsiString F(const char* Name) const { return Folder + "/" + Name; }
    TMain* M = nullptr;
};

TEST_F(FoldersTemplateTest, HistoryGoesBackAndForwardAndAVisitCutsTheForwardPart)
{
    M = Start();
    TAppInfo* info = M->AppInfo;
    ASSERT_EQ(History(), (std::vector<AnsiString>{Folder}));  // the file selector's start
    EXPECT_FALSE(info->CanFolderBack());
    for (const char* f : {"A", "B", "C"}) info->SetCurrentDir(F(f), true);
    EXPECT_EQ(History(), (std::vector<AnsiString>{F("C"), F("B"), F("A"), Folder}));
    info->FolderBack();
    info->FolderBack();
    EXPECT_EQ(info->CurrentFolder, F("A"));
    EXPECT_EQ(info->HistoryPos, 2);
    EXPECT_TRUE(info->CanFolderForward());

    // The menus: the back menu nearest first, the forward menu with its nearest on top.
    info->BackMenu->OnPopup(info->BackMenu);
    EXPECT_EQ(Captions(info->BackMenu->Items()), (std::vector<AnsiString>{" &0\x81\x40" + Folder}));
    info->ForwardMenu->OnPopup(info->ForwardMenu);
    EXPECT_EQ(Captions(info->ForwardMenu->Items()),
              (std::vector<AnsiString>{" &0\x81\x40" + F("B"), " &1\x81\x40" + F("C")}));
    EXPECT_EQ(info->ForwardMenu->Items()->Items(1)->Tag, 0);
    info->ForwardMenu->Items()->Items(1)->Click();
    EXPECT_EQ(info->CurrentFolder, F("C"));
    EXPECT_EQ(info->HistoryPos, 0);
    info->ForwardMenu->OnPopup(info->ForwardMenu);
    EXPECT_EQ(Captions(info->ForwardMenu->Items()), (std::vector<AnsiString>{"(履歴なし)"}));
    EXPECT_FALSE(info->ForwardMenu->Items()->Items(0)->Enabled());

    // C, B, A, start; back twice to A, then D: the entry just ahead of A stays.
    info->FolderBack();
    info->FolderBack();
    info->SetCurrentDir(F("D"), true);
    EXPECT_EQ(History(), (std::vector<AnsiString>{F("D"), F("B"), F("A"), Folder}));
    info->FolderBack();
    EXPECT_EQ(info->CurrentFolder, F("B"));
    // The same folder again changes nothing.
    info->SetCurrentDir(F("B"), true);
    EXPECT_EQ(History().size(), 4u);
    EXPECT_EQ(M->StatusBar->Panels(0)->Text(), F("B"));
}

TEST_F(FoldersTemplateTest, ClosedFileListIsReadAtStartAndWrittenAtTheEnd)
{
    const AnsiString kept = Dir.Write("kept.htm", "");
    Dir.Write("Kelvadore.ini", "[ClosedFileList]\r\ntotal=2\r\n0=" + kept + "\r\n1=" + F("gone.htm") + "\r\n");
    M = Start();
    TMenuItem menu(nullptr);
    M->AppInfo->BuildClosedFileMenu(&menu);
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Items(0)->Caption(), "&0\x81\x40" + kept);
    EXPECT_TRUE(menu.Items(0)->Enabled());
    EXPECT_FALSE(menu.Items(1)->Enabled());  // its file was deleted
    menu.Items(0)->Click();
    EXPECT_EQ(M->AppInfo->GetActivePath(), kept);

    M->AppInfo->ClosedFiles->Delete(1);
    ASSERT_TRUE(Finish());
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("ClosedFileList", "total", -1), 1);
    EXPECT_EQ(ini.ReadString("ClosedFileList", "1", ""), F("gone.htm"));  // left over, past total

    // An empty list and a broken total both give the single disabled entry.
    ini.WriteString("ClosedFileList", "total", "x");
    M = Start();
    TMenuItem none(nullptr);
    M->AppInfo->BuildClosedFileMenu(&none);
    EXPECT_EQ(Captions(&none), (std::vector<AnsiString>{"（なし）"}));
}

TEST_F(FoldersTemplateTest, StartupTemplateFillsNewDocumentsAndCountsItsUse)
{
    Dir.Write("Template/day.tpl", "<YEAR>/<DATE>");
    Dir.Write("Template/page.tpl", "<html>\r\n<SEC><SEC> <time>\r\n");
    Dir.Write("Template/Template.ini", "[day.tpl]\r\nStarting=1\r\n[page.tpl]\r\nStarting=0\r\n");
    M = Start();
    // One start-up template: taken without asking, one line without a line end.
    const AnsiString text = M->Memo->Lines()->Text();
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text[4], '/');
    EXPECT_EQ(text[7], '/');
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_EQ(M->Caption(), "KELVA DORE - NewFile <0>");
    TIniFile tpl(Folder + "/Template/Template.ini");
    EXPECT_EQ(tpl.ReadInteger("day.tpl", "Count", 0), 1);

    // Two: the chooser decides, offering them by title; none chosen leaves the document empty
    // and counts nothing.
    tpl.WriteInteger("page.tpl", "Starting", 1);
    tpl.WriteString("day.tpl", "Title", "b-day");
    tpl.WriteString("page.tpl", "Title", "a-page");
    std::vector<AnsiString> offered;
    AnsiString answer;
    ShowModalHandler = [&](TForm* Form) {
        auto* chooser = dynamic_cast<TConfirmTemplateForm*>(Form);
        if (!chooser) return int(mrCancel);
        offered.clear();
        for (int i = 0; i < chooser->TemplateList->ItemCount(); ++i)
            offered.push_back(chooser->TemplateList->Items(i)->Caption());
        for (int i = 0; i < chooser->TemplateList->ItemCount(); ++i)
            if (chooser->TemplateList->Items(i)->SubItems()->Strings(1) == answer)
                chooser->TemplateList->SetSelected(chooser->TemplateList->Items(i));
        chooser->OkButton->Click();
        return int(mrOk);
    };
    TScopeExit noDriver([] { ShowModalHandler = nullptr; });
    M->AppInfo->Activate("");
    EXPECT_EQ(offered, (std::vector<AnsiString>{"a-page", "b-day"}));
    EXPECT_EQ(M->Memo->Lines()->Text(), "");
    EXPECT_EQ(tpl.ReadInteger("page.tpl", "Count", 0), 0);
    answer = "page.tpl";
    M->AppInfo->Activate("");
    const AnsiString page = M->Memo->Lines()->Text();
    ASSERT_EQ(page.size(), AnsiString("<html>\r\nSSSS <time>\r\n").size());
    EXPECT_EQ(page.substr(0, 8), "<html>\r\n");
    EXPECT_EQ(page.substr(12), " <time>\r\n");  // both seconds replaced, lower case kept
    EXPECT_EQ(tpl.ReadInteger("page.tpl", "Count", 0), 1);

    // A folder that ignores templates.
    TMain::WriteIniInteger("Kelvadore.ini", M->AppInfo->CurrentFolder, "IgnoreTemplate", 1);
    M->AppInfo->Activate("");
    EXPECT_EQ(M->Memo->Lines()->Text(), "");
}

// Several start-up templates: the chooser of the blank start-up document asks once, owned by the
// main window and after that window is on the screen; the documents the restore wizard brings
// back ask nothing, since their copies replace whatever a template would give.
TEST_F(FoldersTemplateTest, StartupChooserAsksOnceOverTheShownWindow)
{
    Dir.Write("Template/a.tpl", "<p>a</p>");
    Dir.Write("Template/b.tpl", "<p>b</p>");
    Dir.Write("Template/Template.ini", "[a.tpl]\r\nStarting=1\r\n[b.tpl]\r\nStarting=1\r\n");
    struct Case {
        int LeftBehind;  // modified copies of a run that crashed
        int Asks;
        AnsiString Text;  // of the document in front
    };
    for (const Case& c : {Case{0, 1, "<p>b</p>"}, Case{2, 0, "copy\r\n"}}) {
        SCOPED_TRACE(c.LeftBehind);
        ForceDirectory(Folder + "/Temp");
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp")) DeleteFile(Folder + "/Temp/" + e.Name);
        TIniFile restore(Folder + "/Temp/Restore.dat");
        for (int i = 0; i < c.LeftBehind; ++i) {
            const AnsiString copy = Folder + "/Temp/" + IntToStr(i) + ".tmp";
            Dir.Write("Temp/" + IntToStr(i) + ".tmp", "copy\r\n");
            restore.WriteString(copy, "FullPath", "NewFile <" + IntToStr(i + 3) + ">");
            restore.WriteInteger(copy, "Modified", 1);
        }
        int asks = 0;
        bool started = false;
        ShowModalHandler = [&](TForm* Form) {
            if (auto* wizard = dynamic_cast<TFileRestoreWizardForm*>(Form)) {
                for (int i = 0; i < wizard->RestoreList->ItemCount(); ++i) wizard->RestoreList->Items(i)->SetSelected(true);
                for (int page = 0; page < 3; ++page) wizard->Next->Click();
                return int(mrNone);
            }
            auto* chooser = dynamic_cast<TConfirmTemplateForm*>(Form);
            if (!chooser) return int(mrCancel);
            ++asks;
            EXPECT_TRUE(started && M->Exposed());
            EXPECT_EQ(chooser->Owner(), M);
            for (int i = 0; i < chooser->TemplateList->ItemCount(); ++i)
                if (chooser->TemplateList->Items(i)->SubItems()->Strings(1) == "b.tpl")
                    chooser->TemplateList->SetSelected(chooser->TemplateList->Items(i));
            chooser->OkButton->Click();
            return int(mrOk);
        };
        TScopeExit noDriver([] { ShowModalHandler = nullptr; });
        M = ShowWindow();
        started = true;
        EXPECT_EQ(asks, 0);
        WaitForTheStart();
        EXPECT_EQ(asks, c.Asks);
        EXPECT_EQ(M->Memo->Lines()->Text(), c.Text);
        EXPECT_EQ(M->Memo->Modified(), c.LeftBehind > 0);
        EXPECT_EQ(M->AppInfo->Tabs.size(), size_t(1 + c.LeftBehind));
        ShowModalHandler = [](TForm*) { return int(mrNo); };
        Window.reset();
        M = nullptr;
    }
}

TEST(TemplateDate, EveryPlaceholderIsReplaced)
{
    TStringList l;
    l.Add("<TIME>|<YEAR>|<DAYOFWEEK>|<DATE>|<MONTH>|<DAY>|<HOUR>|<MIN>|<SEC>|<Sec>");
    TAppInfo::ExpandTemplateDate(&l);
    TStringList parts;
    TMain::SplitText(l[0], "|", &parts);
    ASSERT_EQ(parts.Count(), 10);
    const size_t sizes[] = {8, 4, 2, 5, 2, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(parts[i].size(), sizes[i]) << i;
    EXPECT_EQ(parts[9], "<Sec>");
}

}  // namespace
