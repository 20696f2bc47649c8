// The crash-restore check and its wizard: which copies are offered, the pages and their buttons, what is restored, and the copies given up only when the wizard closes.
#include <gtest/gtest.h>

#include "app/UFileRestoreWizard.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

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
    bool Check(bool AutoBackup = true)
    {
        return CheckRestore(nullptr, Temp, AutoBackup, [this](const AnsiString& Path, const AnsiString& Text) {
            Restored.push_back(Path + "|" + Text);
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

}  // namespace
