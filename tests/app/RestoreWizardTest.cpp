// The crash-restore check and its wizard: which copies are offered, the pages and their buttons, what is restored, the copies given up only when the wizard closes, and files a cut-off save left damaged.
#include <gtest/gtest.h>

#include <ctime>

#include "AppTesting.h"
#include "app/UFileRestoreWizard.h"
#include "css/Tkeyassist.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

namespace {

// A file's last-write time as the wizard's list shows it.
AnsiString FileTimeOf(const AnsiString& Path)
{
    TDirEntry e;
    if (!FileStatus(Path, e)) return "?";
    const std::time_t t = static_cast<std::time_t>(e.WriteTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Format("%d/%d/%d %d:%d:%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The wizard's row of the file with that name, null when it has none.
TListItem* RowCaptioned(TFileRestoreWizardForm* W, const AnsiString& Caption)
{
    for (int i = 0; i < W->RestoreList->ItemCount(); ++i)
        if (W->RestoreList->Items(i)->Caption() == Caption) return W->RestoreList->Items(i);
    return nullptr;
}

class RestoreWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Temp = Dir.Path() + "Temp";
        ForceDirectory(Temp);
        Page = Dir.Write("index.htm", "on disk");
        Record("a.tmp", Page, 1, "saved text\r\n");
        Record("b.TMP", "NewFile <3>", 1, "never saved\r\n");
        Record("c.tmp", Page, 0, "old\r\n");
    }
    void TearDown() override { ShowModalHandler = nullptr; }
    void Record(const AnsiString& Name, const AnsiString& Path, int Modified, const AnsiString& Text)
    {
        Dir.Write("Temp/" + Name, Text);
        TIniFile ini(Temp + "/Restore.dat");
        ini.WriteString(Temp + "/" + Name, "FullPath", Path);
        ini.WriteString(Temp + "/" + Name, "LastTime", "26/12/12 13:05:09");
        ini.WriteInteger(Temp + "/" + Name, "Modified", Modified);
    }
    // A copy whose save was writing File in place when the program died; File holds OnDisk.
    AnsiString CutSave(const AnsiString& Name, const AnsiString& File, const AnsiString& OnDisk, const AnsiString& Text)
    {
        const AnsiString path = Dir.Write(File, OnDisk);
        Record(Name, Page, 1, Text);
        TIniFile(Temp + "/Restore.dat").WriteString(Temp + "/" + Name, "SaveInPlace", path);
        return path;
    }
    bool Check(bool AutoBackup = true)
    {
        return CheckRestore(nullptr, Temp, AutoBackup, [this](const AnsiString& Path, const AnsiString& Text, bool Damaged) {
            Restored.push_back(Path + "|" + Text + (Damaged ? "|damaged" : ""));
        });
    }
    TempDir Dir;
    AnsiString Temp, Page;
    std::vector<AnsiString> Restored;
};

TEST_F(RestoreWizardTest, PagesSelectionAndRestore)
{
    ShowModalHandler = [this](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        EXPECT_EQ(w, FileRestoreWizardForm);
        EXPECT_EQ(w->FileCount->Caption(), "2");
        EXPECT_EQ(w->PageControl->ActivePageIndex(), 0);
        EXPECT_FALSE(w->Preview->Enabled());
        EXPECT_EQ(w->RestoreList->ColumnCount(), 5);
        EXPECT_EQ(w->RestoreList->ItemCount(), 2);
        // The copies stay what they were while the wizard runs.
        EXPECT_TRUE(FileExists(Temp + "/a.tmp"));
        TListItem* saved = nullptr;
        TListItem* unsaved = nullptr;
        for (int i = 0; i < w->RestoreList->ItemCount(); ++i) {
            TListItem* r = w->RestoreList->Items(i);
            (r->Caption() == "index.htm" ? saved : unsaved) = r;
        }
        EXPECT_TRUE(saved && unsaved);
        if (!saved || !unsaved) return mrCancel;
        EXPECT_EQ(unsaved->Caption(), "NewFile <3>");
        EXPECT_EQ(saved->SubItems()->Strings(0), "26/12/12 13:05:09");
        EXPECT_FALSE(saved->SubItems()->Strings(1).empty());
        EXPECT_EQ(saved->SubItems()->Strings(2) + "/", Dir.Path());
        EXPECT_EQ(saved->SubItems()->Strings(3), "a.bak");
        EXPECT_EQ(unsaved->SubItems()->Strings(2), "");

        w->Next->Click();
        EXPECT_EQ(w->PageControl->ActivePageIndex(), 1);
        EXPECT_FALSE(w->Next->Enabled());  // nothing chosen yet
        saved->SetSelected(true);
        unsaved->SetSelected(true);
        EXPECT_EQ(w->RestoreCount->Caption(), "2");
        EXPECT_TRUE(w->Next->Enabled());
        w->Next->Click();
        EXPECT_EQ(w->Next->Caption(), "実行(&E)");
        w->Preview->Click();
        EXPECT_EQ(w->PageControl->ActivePageIndex(), 1);
        EXPECT_EQ(w->Next->Caption(), "次(&N)");
        w->Next->Click();
        w->Next->Click();
        return mrNone;
    };
    ASSERT_TRUE(Check());
    ASSERT_EQ(Restored.size(), 2u);
    std::sort(Restored.begin(), Restored.end());
    EXPECT_EQ(Restored[0], Page + "|saved text\r\n");
    EXPECT_EQ(Restored[1], "NewFile <3>|never saved\r\n");
    EXPECT_EQ(Dir.Read("index.htm"), "on disk");
    // All the last run's copies are given up now, the unmodified one too.
    for (const char* n : {"a.bak", "b.bak", "c.bak"}) EXPECT_TRUE(FileExists(Temp + "/" + n)) << n;
    EXPECT_FALSE(FileExists(Temp + "/Restore.dat"));
    ShowModalHandler = [](TForm*) {
        ADD_FAILURE() << "no second wizard";
        return mrCancel;
    };
    EXPECT_FALSE(Check());
}

TEST_F(RestoreWizardTest, EndingRestoresNothingAndNoBackupNoWizard)
{
    ShowModalHandler = [](TForm*) {
        ADD_FAILURE() << "no wizard without automatic backups";
        return mrCancel;
    };
    EXPECT_FALSE(Check(false));
    ShowModalHandler = [](TForm* Form) {
        dynamic_cast<TFileRestoreWizardForm*>(Form)->Button1->Click();
        return mrNone;
    };
    ASSERT_TRUE(Check());
    EXPECT_TRUE(Restored.empty());
    EXPECT_TRUE(FileExists(Temp + "/a.bak"));
    EXPECT_FALSE(Check());
}

// A save that was writing a file in place when the program died: the file may be damaged, and
// its whole text is offered back under its name, chosen already, with or without automatic
// backups. A write that had ended before the program died damaged nothing.
TEST_F(RestoreWizardTest, AFileLeftHalfWrittenIsNamedAndItsTextOffered)
{
    const AnsiString linked = CutSave("d.tmp", "linked.htm", "new te", "new text\r\n");
    CutSave("e.tmp", "whole.htm", "whole text\r\n", "whole text\r\n");
    EXPECT_EQ(DamagedByCutSave(Temp, Temp + "/d.tmp"), linked);
    EXPECT_EQ(DamagedByCutSave(Temp, Temp + "/e.tmp"), "");
    EXPECT_EQ(DamagedByCutSave(Temp, Temp + "/a.tmp"), "");

    for (const bool autoBackup : {true, false}) {
        SCOPED_TRACE(autoBackup ? "automatic backups" : "no automatic backups");
        if (!autoBackup) {
            // The first round gave the copies up; the crash is set up again.
            CutSave("d.tmp", "linked.htm", "new te", "new text\r\n");
            CutSave("e.tmp", "whole.htm", "whole text\r\n", "whole text\r\n");
            Record("a.tmp", Page, 1, "saved text\r\n");
        }
        Restored.clear();
        std::vector<AnsiString> rows;
        ShowModalHandler = [&](TForm* Form) {
            auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
            EXPECT_EQ(w->EndNote1->Caption(), "保存が中断されたため、次のファイルはディスク上で壊れている可能性があります。");
            EXPECT_EQ(w->EndNote2->Caption(), "linked.htm（復元して保存し直してください）");
            EXPECT_EQ(w->EndNote1->Font()->Color(), clRed);
            for (int i = 0; i < w->RestoreList->ItemCount(); ++i) {
                TListItem* r = w->RestoreList->Items(i);
                rows.push_back(r->Caption() + "|" + r->SubItems()->Strings(1) + "|" + (r->Selected() ? "chosen" : ""));
            }
            for (int i = 0; i < 3; ++i) w->Next->Click();
            return mrNone;
        };
        ASSERT_TRUE(Check(autoBackup));
        std::sort(rows.begin(), rows.end());
        if (autoBackup) {
            ASSERT_EQ(rows.size(), 4u);
            EXPECT_EQ(rows[0], "NewFile <3>||");
            // The copy whose write had ended is the document's, as any other.
            EXPECT_EQ(rows[1], "index.htm|" + FileTimeOf(Page) + "|");
            EXPECT_EQ(rows[2], "index.htm|" + FileTimeOf(Page) + "|");
        } else {
            ASSERT_EQ(rows.size(), 1u);
        }
        EXPECT_EQ(rows[autoBackup ? 3 : 0], "linked.htm|保存が中断されました|chosen");
        ASSERT_EQ(Restored.size(), 1u);
        EXPECT_EQ(Restored[0], linked + "|new text\r\n|damaged");
        EXPECT_EQ(ReadWholeFile(linked), "new te");  // nothing is written until the user saves
    }
}

// Ending the wizard would give the damaged file's text up: the user is asked, and may go back.
TEST_F(RestoreWizardTest, EndingWithoutADamagedFileIsAsked)
{
    const AnsiString linked = CutSave("d.tmp", "linked.htm", "new te", "new text\r\n");
    const AnsiString question =
        "保存の途中で中断された linked.htm を復元せずに終了すると、保存しようとした内容は失われます。"
        "ディスク上のファイルは壊れている可能性があります。\r\n\r\nウィザードに戻って復元しますか？";
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDYES, IDYES, IDNO};
    ShowModalHandler = [&](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        TListItem* damaged = RowCaptioned(w, "linked.htm");
        EXPECT_TRUE(damaged);
        if (!damaged) return mrCancel;
        // 終了 on the first page: Yes goes back to the list with the file chosen.
        w->Button1->Click();
        EXPECT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(w->PageControl->ActivePageIndex(), 1);
        EXPECT_TRUE(damaged->Selected());
        EXPECT_TRUE(w->Next->Enabled());
        // Running the restore without it: asked again before anything is restored.
        damaged->SetSelected(false);
        for (int i = 0; i < w->RestoreList->ItemCount(); ++i)
            if (w->RestoreList->Items(i) != damaged) w->RestoreList->Items(i)->SetSelected(true);
        w->Next->Click();
        w->Next->Click();
        EXPECT_EQ(boxes.Boxes.size(), 2u);
        EXPECT_EQ(w->PageControl->ActivePageIndex(), 1);
        EXPECT_TRUE(Restored.empty());
        // The window's close box asks too; No ends without it.
        damaged->SetSelected(false);
        EXPECT_TRUE(w->CloseQuery());
        return mrCancel;
    };
    ASSERT_TRUE(Check());
    ASSERT_EQ(boxes.Boxes.size(), 3u);
    for (const auto& b : boxes.Boxes) {
        EXPECT_EQ(b.Text, question);
        EXPECT_EQ(b.Flags, MB_ICONWARNING | MB_YESNO);
    }
    EXPECT_TRUE(Restored.empty());
    EXPECT_TRUE(FileExists(Temp + "/d.bak"));
}

// Only No to that question ends the wizard without the damaged file's text. Yes, Escape and the
// question's close box (a yes/no box reports both as IDCANCEL) go back to the list with the file
// chosen, however the wizard was to end; and a wizard whose window goes without that No leaves
// the text to be offered again.
TEST_F(RestoreWizardTest, OnlyNoEndsTheWizardWithoutADamagedFile)
{
    const struct {
        const char* Name;
        int Answer;
    } answers[] = {{"Yes", IDYES}, {"No", IDNO}, {"Escape or the close box", IDCANCEL}};
    using TEnd = std::function<void(TFileRestoreWizardForm*, TListItem*)>;
    const struct {
        const char* Name;
        TEnd End;
    } ends[] = {
        {"終了", [](TFileRestoreWizardForm* W, TListItem*) { W->Button1->Click(); }},
        {"the wizard's close box", [](TFileRestoreWizardForm* W, TListItem*) { W->CloseQuery(); }},
        {"実行 without it",
         [](TFileRestoreWizardForm* W, TListItem* Damaged) {
             W->Next->Click();
             for (int i = 0; i < W->RestoreList->ItemCount(); ++i) W->RestoreList->Items(i)->SetSelected(true);
             Damaged->SetSelected(false);
             W->Next->Click();
             W->Next->Click();
         }},
    };
    for (const auto& a : answers) {
        for (const auto& e : ends) {
            SCOPED_TRACE(AnsiString(a.Name) + " on ending by " + e.Name);
            DeleteFile(Temp + "/d.bak");
            Record("a.tmp", Page, 1, "saved text\r\n");
            const AnsiString linked = CutSave("d.tmp", "linked.htm", "new te", "new text\r\n");
            Restored.clear();
            TMessageBoxRecorder boxes;
            boxes.Answers = {a.Answer};
            ShowModalHandler = [&](TForm* Form) {
                auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
                TListItem* damaged = RowCaptioned(w, "linked.htm");
                EXPECT_TRUE(damaged);
                if (!damaged) return mrCancel;
                e.End(w, damaged);
                EXPECT_EQ(boxes.Boxes.size(), 1u);
                if (a.Answer != IDNO) {
                    EXPECT_TRUE(w->Visible() || w->ModalResult() == mrNone);
                    EXPECT_EQ(w->PageControl->ActivePageIndex(), 1);
                    EXPECT_TRUE(damaged->Selected());
                    EXPECT_TRUE(w->Next->Enabled());
                }
                // The wizard's window goes, whatever it shows.
                return mrCancel;
            };
            ASSERT_TRUE(Check());
            for (const AnsiString& r : Restored) EXPECT_EQ(r.find(linked), AnsiString::npos) << r;
            EXPECT_EQ(FileExists(Temp + "/d.tmp"), a.Answer != IDNO);
            EXPECT_EQ(FileExists(Temp + "/d.bak"), a.Answer == IDNO);

            // The next start, without automatic backups: the text is offered again unless No.
            int rows = 0;
            ShowModalHandler = [&](TForm* Form) {
                auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
                rows = w->RestoreList->ItemCount();
                EXPECT_EQ(w->EndNote2->Caption(), "linked.htm（復元して保存し直してください）");
                for (int i = 0; i < 3; ++i) w->Next->Click();
                return mrNone;
            };
            EXPECT_EQ(Check(false), a.Answer != IDNO);
            if (a.Answer != IDNO) {
                EXPECT_EQ(rows, 1);
                ASSERT_FALSE(Restored.empty());
                EXPECT_EQ(Restored.back(), linked + "|new text\r\n|damaged");
            }
        }
    }
}

// The wizard ends as 実行's letter goes down, with Alt; the restored tab has the keys when the
// letter and Alt come up, and they reach nothing there: the editor's key assist would show the
// words the restored text ends in. A click on 実行 leaves the same.
class RestoreWizardKeysTest : public MainWindowTest {};

TEST_F(RestoreWizardKeysTest, TheKeysThatEndTheWizardReachNothingInTheRestoredTab)
{
    PrepareQuietStart();
    Dir.Write("assist.dat", "new\r\n");
    const AnsiString temp = Folder + "/Temp";
    ForceDirectory(temp);
    Dir.Write("Temp/a.tmp", "ne");
    {
        TIniFile ini(temp + "/Restore.dat");
        ini.WriteString(temp + "/a.tmp", "FullPath", "NewFile <1>");
        ini.WriteString(temp + "/a.tmp", "LastTime", "26/12/12 13:05:09");
        ini.WriteInteger(temp + "/a.tmp", "Modified", 1);
    }
    int wizards = 0;
    ShowModalHandler = [&](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        EXPECT_NE(w, nullptr) << Form->ClassName();
        if (!w) return mrCancel;
        ++wizards;
        EXPECT_TRUE(ProcessUntil([&] { return w->Active(); }));
        // 次へ, the row, 次へ, then 実行 goes down: the wizard ends on it.
        EXPECT_TRUE(SimulateFocusKeyStroke('N', ssAlt, "n"));
        TListItem* row = RowCaptioned(w, "NewFile <1>");
        EXPECT_NE(row, nullptr);
        if (!row) return mrCancel;
        row->SetSelected(true);
        EXPECT_TRUE(SimulateFocusKeyStroke('N', ssAlt, "n"));
        EXPECT_EQ(w->Next->Caption(), "実行(&E)");
        EXPECT_TRUE(SimulateFocusKey(true, VK_MENU, ssAlt));
        EXPECT_TRUE(SimulateFocusKey(true, 'E', ssAlt, "e"));
        EXPECT_NE(w->ModalResult(), mrNone);
        return mrNone;
    };
    TMain* m = Start();
    ShowModalHandler = nullptr;
    ASSERT_EQ(wizards, 1);
    ASSERT_EQ(m->Memo->Lines()->Text(), "ne");
    std::vector<std::string> seen;
    RecordKeyEvents(m->Memo, seen);
    ASSERT_TRUE(ProcessUntil([&] { return m->Memo->Focused(); }));
    ASSERT_TRUE(SimulateFocusKey(false, 'E', ssAlt));
    ASSERT_TRUE(SimulateFocusKey(false, VK_MENU, 0));
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_FALSE(m->KeyAssist->Showing());
    EXPECT_EQ(m->Memo->Lines()->Text(), "ne");
}

}  // namespace
