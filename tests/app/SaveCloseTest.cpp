// Saving and closing documents through the document manager: the file format, trimming, backups, save-as with its questions, save-all, the save question on closing, failures that keep the text, and the close at exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>

#include "AppTesting.h"
#include "app/DocumentFile.h"
#include "app/Tappinfo.h"
#include "app/UFileRestoreWizard.h"
#include "support/FileSystemTesting.h"
#include "editor/VEditor.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

const char* const kLocked = " への書き込みに失敗しました。書き込みがロックされている可能性があります。";
const char* const kUnchanged = "\r\nディスク上のファイルは変更されていません。";
const char* const kDamaged =
    "\r\nディスク上のファイルは書きかけのまま残っている可能性があります。"
    "編集中の内容は失われていないので、別の場所に保存し直してください。";

// The file that a descriptor writes to.
AnsiString FdPath(int Fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? AnsiString(target, static_cast<size_t>(n)) : AnsiString();
}

class SaveCloseTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ForceDirectory(Folder + "/site");
        A = Dir.Write("site/a.htm", "aaa\r\n");
        B = Dir.Write("site/b.htm", "bbb");
        M = Start();
        Info = M->AppInfo;
        SaveDialogHandler = [this](TSaveDialog* D) {
            Dialogs.push_back(D->InitialDir + "|" + D->FileName);
            if (Chosen.empty()) return false;
            D->FileName = Chosen;
            return true;
        };
    }
    void TearDown() override
    {
        SaveDialogHandler = nullptr;
        FileWriteHook = nullptr;
        MainWindowTest::TearDown();
    }
    void Set(const char* Section, const char* Key, const AnsiString& Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    AnsiString Text() const { return M->Memo->Lines()->Text(); }
    TAppInfo::TTabItem* Item(const AnsiString& Path) const { return Info->FindByPath(Path); }
    TAppInfo::TTabItem* Active() const { return Info->GetActiveItem(); }
    void Type(const AnsiString& S) { M->Memo->SetSelText(S); }
    int RecordModified(const TAppInfo::TTabItem* T)
    {
        return TIniFile(Folder + "/Temp/Restore.dat").ReadInteger(Info->TempPath(T), "Modified", -1);
    }
    // Every write fails as a full disk does.
    void FailWrites()
    {
        FileWriteHook = [](int, const void*, unsigned long) -> long {
            errno = ENOSPC;
            return -1;
        };
    }

    AnsiString A, B, Chosen;
    std::vector<AnsiString> Dialogs;
    TMain* M = nullptr;
    TAppInfo* Info = nullptr;
};

TEST_F(SaveCloseTest, SaveWritesLinesWithCrLfAndKeepsTheCopyInStep)
{
    Info->Activate(B);
    Type("x");
    EXPECT_EQ(M->Caption(), "KELVA DORE - b.htm （更新）");
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/b.htm"), "xbbb\r\n");
    EXPECT_EQ(ReadWholeFile(Info->TempPath(Active())), "xbbb\r\n");
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_EQ(Active()->Modified, 0);
    EXPECT_EQ(M->Caption(), "KELVA DORE - b.htm");
    EXPECT_EQ(RecordModified(Active()), 0);
    EXPECT_TRUE(M->Memo->CanUndo());  // without trimming the history stays

    // Nothing changed: nothing is written.
    Dir.Write("site/b.htm", "changed elsewhere");
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/b.htm"), "changed elsewhere");

    // A modified background tab saves the text of its copy.
    Type("y");
    Info->Activate(A);
    Info->Save(Item(B));
    EXPECT_EQ(Dir.Read("site/b.htm"), "xybbb\r\n");
    EXPECT_EQ(Item(B)->Modified, 0);
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(SaveCloseTest, TrimmingAndBackups)
{
    Set("SAVE", "Trim", "1");
    Info->Activate(A);
    Type("abc  \t\r\nxy \r\n");
    M->Memo->SetRowCol(1, 2);
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/a.htm"), "abc\r\nxy\r\naaa\r\n");
    EXPECT_EQ(Text(), "abc\r\nxy\r\naaa\r\n");
    EXPECT_EQ(M->Memo->Row(), 1);
    EXPECT_EQ(M->Memo->Col(), 2);
    EXPECT_FALSE(M->Memo->Modified());
    Set("SAVE", "Trim", "0");

    // 1: the text being saved; 2: the file as it was, byte for byte.
    Set("EDIT", "BackUpType", "1");
    Type("1");
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/a.~htm"), Dir.Read("site/a.htm"));
    Dir.Write("site/a.htm", "old\rbytes\x1a");
    Info->ReloadFile(A);
    Set("EDIT", "BackUpType", "2");
    Type("2");
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/a.~htm"), "old\rbytes\x1a");

    // A never-saved document has no old file to keep.
    Info->Activate("");
    Type("new");
    Chosen = Folder + "/site/fresh.htm";
    Info->Save(Active());
    EXPECT_EQ(Dir.Read("site/fresh.htm"), "new\r\n");
    EXPECT_FALSE(FileExists(Folder + "/site/fresh.~htm"));
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(SaveCloseTest, SaveAsProposesNamesAndAsksBeforeReplacing)
{
    Info->Activate(A);  // the current folder follows to site
    Dir.Write("site/newfile.htm", "");
    Dir.Write("site/newfile(1).htm", "");
    Info->Activate("");
    Type("doc");
    Info->SaveAs(Active());  // cancelled
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].substr(Dialogs[0].find('|') + 1), Folder + "/site/newfile(2).htm");
    EXPECT_TRUE(TAppInfo::IsNewFileName(Active()->FullPath));

    // No extension: the default one; a dot in a folder's name does not count.
    ForceDirectory(Folder + "/x.d");
    Chosen = Folder + "/x.d/page";
    Info->SaveAs(Active());
    EXPECT_EQ(Dir.Read("x.d/page.htm"), "doc\r\n");
    EXPECT_EQ(Active()->FullPath, Folder + "/x.d/page.htm");
    EXPECT_EQ(M->Caption(), "KELVA DORE - page.htm");
    EXPECT_EQ(Info->CurrentFolder, Folder + "/x.d");  // the file selector follows

    // Onto an existing file: asked; No writes nothing.
    Chosen = B;
    Boxes.Answer = IDNO;
    Info->SaveAs(Active());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "b.htm は既に存在しています。上書きしてもよろしいですか？");
    EXPECT_EQ(Dir.Read("site/b.htm"), "bbb");

    // Onto the file of another tab: Yes unites them in one tab.
    Info->Activate(B);
    Info->Activate(Folder + "/x.d/page.htm");
    Boxes.Answer = IDYES;
    Info->SaveAs(Active());
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[1].Text,
              "b.htm は既に存在しています。またこのファイルは現在ファイルバーにて開かれています。\r\n"
              "上書きしてファイルタブを統一してもよろしいですか？");
    EXPECT_EQ(Dir.Read("site/b.htm"), "doc\r\n");
    int count = 0;
    for (const AnsiString& p : TabPaths(M)) count += p == B;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Info->GetActivePath(), B);

    // Onto its own path: no question.
    Chosen = B;
    Info->SaveAs(Active());
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
}

TEST_F(SaveCloseTest, SaveAsOfABackgroundTabLeavesTheActiveDocument)
{
    Info->Activate("");
    Type("background");
    Info->Activate(A);
    Type("active");
    TAppInfo::TTabItem* bg = Item("NewFile <1>");
    ASSERT_TRUE(bg);
    const AnsiString activeId = Info->ActiveId;
    Chosen = Folder + "/site/bg.htm";
    Info->SaveAs(bg);
    EXPECT_EQ(Dir.Read("site/bg.htm"), "background\r\n");
    EXPECT_EQ(bg->FullPath, Folder + "/site/bg.htm");
    EXPECT_EQ(Info->ActiveId, activeId);
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm （更新）");
    EXPECT_TRUE(M->Memo->Modified());

    // Without its copy a background tab has no text: nothing is written over anything.
    Info->Activate("");
    Type("lost");
    Info->Activate(A);
    TAppInfo::TTabItem* gone = Item("NewFile <4>");
    ASSERT_TRUE(gone);
    DeleteFile(Info->TempPath(gone));
    Chosen = B;
    Info->Save(gone);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_NE(Boxes.Boxes[0].Text.find("NewFile <4>"), AnsiString::npos);
    EXPECT_EQ(Dir.Read("site/b.htm"), "bbb");
    Boxes.Answer = IDYES;  // it may still be closed
    EXPECT_TRUE(Info->CloseTab(gone->Id, false, true));
    EXPECT_EQ(Dir.Read("site/b.htm"), "bbb");
}

TEST_F(SaveCloseTest, FailedWritesKeepTheDocument)
{
    Info->Activate(A);
    Type("x");
    FailWrites();
    Info->Save(Active());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, AnsiString("a.htm") + kLocked + kUnchanged);
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    EXPECT_EQ(Dir.Read("site/a.htm"), "aaa\r\n");
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm （更新）");

    // A failed write while closing keeps the tab and its text.
    Boxes.Answers = {IDYES, IDOK};
    EXPECT_FALSE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(Boxes.Boxes.back().Text, A + kLocked + kUnchanged);
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(Text(), "xaaa\r\n");
    EXPECT_EQ(Info->Closing, 0);
    FileWriteHook = nullptr;

    // Save-as into a folder that is not there names the chosen path.
    Chosen = Folder + "/missing/page.htm";
    Info->SaveAs(Active());
    EXPECT_EQ(Boxes.Boxes.back().Text, Chosen + kLocked + kUnchanged);
    EXPECT_EQ(Active()->FullPath, A);
    EXPECT_EQ(Info->Ready, 1);
}

// A document its owner made read-only is refused as a locked one, and stays as it was.
TEST_F(SaveCloseTest, AReadOnlyDocumentIsNotReplaced)
{
    Info->Activate(A);
    Type("x");
    ASSERT_EQ(::chmod(A.c_str(), 0444), 0);
    Info->Save(Active());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, AnsiString("a.htm") + kLocked + kUnchanged);
    EXPECT_EQ(Dir.Read("site/a.htm"), "aaa\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(A.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_TRUE(M->Memo->Modified());
    ::chmod(A.c_str(), 0644);
}

// The program folder's disk is full, the document's is not: the document is saved, and the
// copy that could not be written is reported and never shown in place of the file.
TEST_F(SaveCloseTest, AFullProgramFolderDoesNotKeepADocumentFromItsDisk)
{
    Info->Activate(A);
    Type("x");
    Info->Activate(B);  // a's text now lives in its copy
    Type("y");
    const AnsiString temp = Folder + "/Temp/";
    FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
        if (FdPath(Fd).rfind(temp, 0) == 0) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(Fd, Buf, Count));
    };
    const AnsiString copyB = Info->TempPath(Active());
    Info->Save(Active());
    Info->Save(Item(A));
    FileWriteHook = nullptr;
    EXPECT_EQ(Dir.Read("site/b.htm"), "ybbb\r\n");
    EXPECT_EQ(Dir.Read("site/a.htm"), "xaaa\r\n");
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "b.htm は保存しましたが、一時ファイル " + copyB +
                                       " に書き込めませんでした。\r\n"
                                       "プログラムのフォルダがあるディスクの空き容量を確認してください。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_EQ(M->Caption(), "KELVA DORE - b.htm");
    EXPECT_EQ(Item(A)->Modified, 0);

    // Each tab shows what its file now holds.
    Type("z");
    const AnsiString edited = Text();
    Info->Activate(A);
    EXPECT_EQ(Text(), "xaaa\r\n");
    Info->Activate(B);
    EXPECT_EQ(Text(), edited);
}

// A folder that takes no new file: the document is written in place.
TEST_F(SaveCloseTest, AKillDuringAnInPlaceSaveLeavesTheTextToRestore)
{
    Info->Activate(A);
    Type("new text ");
    TAppInfo::TTabItem* tab = Active();
    const AnsiString site = Folder + "/site";
    ASSERT_EQ(::chmod(site.c_str(), 0555), 0);
    const std::string killed = KillChildWhen([&](const std::function<void()>& Signal) {
        TFilePermissionsEnforced asUser;
        FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
            if (FdPath(Fd) != A) return static_cast<long>(::write(Fd, Buf, Count));
            [[maybe_unused]] const ssize_t half = ::write(Fd, Buf, Count / 2);
            Signal();
            return -1;
        };
        Info->Save(tab);
    });
    ::chmod(site.c_str(), 0755);
    FileWriteHook = nullptr;
    EXPECT_EQ(killed, "");
    // The file may be cut, but the next start offers the text back.
    EXPECT_EQ(RecordModified(tab), 1);
    EXPECT_EQ(ReadWholeFile(Info->TempPath(tab)), "new text aaa\r\n");
    std::vector<AnsiString> offered;
    ShowModalHandler = [&](TForm* Form) {
        if (auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form)) offered.push_back(w->Files->Text());
        return mrCancel;
    };
    CheckRestore(nullptr, Folder + "/Temp", true, [](const AnsiString&, const AnsiString&) {});
    ShowModalHandler = nullptr;
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_NE(offered[0].find(Info->TempPath(tab)), AnsiString::npos);
}

TEST_F(SaveCloseTest, AFailedInPlaceSaveSaysWhetherTheFileIsWhole)
{
    Info->Activate(A);
    Type("new ");
    // A second name makes the save write the file in place.
    ASSERT_EQ(::link(A.c_str(), (Folder + "/site/link.htm").c_str()), 0);
    bool recovers = true;
    int failures = 0;
    FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
        if (FdPath(Fd) == A && (failures == 0 || !recovers)) {
            ++failures;
            [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, std::min<unsigned long>(Count, 2));
            errno = EIO;
            return -1;
        }
        return static_cast<long>(::write(Fd, Buf, Count));
    };
    Info->Save(Active());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, AnsiString("a.htm") + kLocked + kUnchanged);
    EXPECT_EQ(Dir.Read("site/a.htm"), "aaa\r\n");

    // The old bytes cannot be put back either: the message says so, and the text is kept.
    recovers = false;
    Info->Save(Active());
    FileWriteHook = nullptr;
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[1].Text, AnsiString("a.htm") + kLocked + kDamaged);
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_EQ(Text(), "new aaa\r\n");
    EXPECT_EQ(RecordModified(Active()), 1);
    EXPECT_EQ(ReadWholeFile(Info->TempPath(Active())), "new aaa\r\n");
}

TEST_F(SaveCloseTest, SaveAllSavesEachMarkedTabOnce)
{
    Info->Activate(A);
    Type("1");
    Info->Activate(B);
    Type("2");
    Info->Activate("");
    Type("3");
    Chosen = Folder + "/site/three.htm";
    std::vector<std::pair<AnsiString, int>> writes;  // the target and the marked tab
    FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
        if (FdPath(Fd).find("Restore.dat") != AnsiString::npos) return static_cast<long>(::write(Fd, Buf, Count));
        int marked = -1;
        for (int i = 0; i < M->FileBar->ButtonCount(); ++i)
            if (M->FileBar->Buttons(i)->Marked()) marked = i;
        writes.push_back({AnsiString(static_cast<const char*>(Buf), Count), marked});
        return static_cast<long>(::write(Fd, Buf, Count));
    };
    Info->SaveAll();
    FileWriteHook = nullptr;
    EXPECT_EQ(Dir.Read("site/a.htm"), "1aaa\r\n");
    EXPECT_EQ(Dir.Read("site/b.htm"), "2bbb\r\n");
    EXPECT_EQ(Dir.Read("site/three.htm"), "3\r\n");
    ASSERT_EQ(writes.size(), 6u);  // each file and its copy, once
    EXPECT_EQ(writes[0], std::make_pair(AnsiString("3\r\n"), 0));
    EXPECT_EQ(writes[2].second, 1);
    EXPECT_EQ(writes[4].second, 2);
    for (int i = 0; i < M->FileBar->ButtonCount(); ++i) EXPECT_FALSE(M->FileBar->Buttons(i)->Marked());
}

TEST_F(SaveCloseTest, ClosingAsksAndPushesTheClosedList)
{
    Info->Activate(A);
    Info->Activate(B);
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));  // unmodified: no question
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(Info->ClosedFiles->Strings(0), B);
    EXPECT_EQ(Info->GetActivePath(), A);

    Type("x");
    Boxes.Answer = IDCANCEL;
    EXPECT_FALSE(Info->CloseTab(Info->ActiveId, false, true));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "a.htm は更新されています。保存しますか？");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_YESNOCANCEL);
    EXPECT_EQ(Info->ClosedFiles->Strings(0), A);  // pushed all the same
    EXPECT_EQ(Text(), "xaaa\r\n");

    // Yes writes the text alone: no backup copy, no trimming.
    Set("EDIT", "BackUpType", "1");
    Set("SAVE", "Trim", "1");
    Type("y  \r\n");
    Boxes.Answer = IDYES;
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(Dir.Read("site/a.htm"), "xy  \r\naaa\r\n");
    EXPECT_FALSE(FileExists(Folder + "/site/a.~htm"));
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{"NewFile <3>"}));  // a new document took its place

    // No: the file stays, and a crash now offers nothing back.
    Info->Activate(B);
    Type("z");
    Info->Activate(A);
    Boxes.Answer = IDNO;
    TAppInfo::TTabItem* b = Item(B);
    const AnsiString copyPath = Info->TempPath(b);
    EXPECT_TRUE(Info->CloseTab(b->Id, false, true));
    EXPECT_EQ(Dir.Read("site/b.htm"), "bbb");
    EXPECT_EQ(TIniFile(Folder + "/Temp/Restore.dat").ReadInteger(copyPath, "Modified", -1), 0);
    EXPECT_FALSE(Info->CloseTab("no such id", false, true));
}

TEST_F(SaveCloseTest, ClosingANeverSavedDocument)
{
    Info->Activate(A);
    Info->Activate("");
    Type("new text");
    Boxes.Answer = IDYES;
    EXPECT_FALSE(Info->CloseTab(Info->ActiveId, false, true));  // the dialog cancelled
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0], Folder + "/site|" + Folder + "/site/newfile.htm");
    EXPECT_EQ(Text(), "new text");

    Chosen = Folder + "/site/kept.htm";
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(Dir.Read("site/kept.htm"), "new text\r\n");
    EXPECT_EQ(Info->ClosedFiles->Strings(0), "NewFile <2>");  // the name it had
    EXPECT_EQ(Info->GetActivePath(), A);
}

TEST_F(SaveCloseTest, CloseAllAndGroups)
{
    Info->Activate(A);
    Info->Activate(B);
    Type("b");
    Info->Activate(A);
    Type("a");  // tabs: a, b (both modified)
    Boxes.Answers = {IDCANCEL, IDNO};  // b is asked first and stays; a goes
    EXPECT_EQ(Info->CloseAllTabs(false, true), 1);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B}));
    EXPECT_EQ(Info->GetActivePath(), B);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);

    // A close request while a question shows is turned away.
    Boxes.OnBox = [this](const TMessageBoxRecorder::TBox&) {
        EXPECT_FALSE(Info->CloseTab(Info->ActiveId, true, false));
    };
    Boxes.Answers = {IDNO};
    EXPECT_EQ(Info->CloseAllTabs(false, true), 0);
    Boxes.OnBox = nullptr;
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{"NewFile <0>"}));

    Info->Activate(A);
    Info->Activate(B);
    Info->Activate("");
    EXPECT_EQ(Info->CloseTabsOutsideFolder(Folder + "/site", false), 2);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, A}));
    EXPECT_EQ(Info->CloseTabsInFolder(Folder + "/site", false), 0);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{"NewFile <0>"}));
    Info->Activate(A);
    Info->Activate(B);
    EXPECT_EQ(Info->CloseOtherTabs(Item(A)->Id, false), 1);
    EXPECT_EQ(Info->GetActivePath(), A);
}

TEST_F(SaveCloseTest, CloseRequestFromAnotherProgramLeavesADocumentShown)
{
    Info->Activate(A);
    Info->Activate(B);  // b, a
    M->Perform(WM_CLOSEACTIVEDOCUMENT, 0, 0);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A}));
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(Text(), "aaa\r\n");
    M->Perform(WM_CLOSEACTIVEDOCUMENT, 0, 0);
    ASSERT_EQ(Info->Tabs.size(), 1u);
    EXPECT_TRUE(TAppInfo::IsNewFileName(Info->GetActivePath()));
}

TEST_F(SaveCloseTest, ExitClosesEveryDocumentAndWritesTheTabList)
{
    Set("BOOT", "RestoreTabs", "1");
    Info->Activate(A);
    Info->Activate(B);
    Type("x");
    VersionCheckRunning = true;
    Window->Close();
    VersionCheckRunning = false;
    EXPECT_TRUE(Window->Visible());  // refused while the update check runs
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Info->Tabs.size(), 2u);

    // A document that stays open keeps the window; the others have gone.
    Boxes.Answer = IDCANCEL;
    Window->Close();
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B}));

    Info->Activate(A);  // a, b
    Boxes.Answer = IDYES;
    EXPECT_TRUE(Finish());
    EXPECT_EQ(Dir.Read("site/b.htm"), "xbbb\r\n");
    TIniFile tabs(Folder + "/tabs.dat");
    EXPECT_EQ(tabs.ReadString("ORDER", "0", ""), B);  // rightmost first
    EXPECT_EQ(tabs.ReadString("ORDER", "1", ""), A);
    EXPECT_TRUE(ListDirectory(Folder + "/Temp").empty());  // a normal end leaves no copies

    M = Start();
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A, B}));
}

// A name that a settings value cannot carry (a line feed) is left out of the tab list and the
// closed-file list; each list's total still counts what follows it, and the next start gets
// every other document back.
TEST_F(SaveCloseTest, NamesAListCannotHoldAreLeftOutOfIt)
{
    Set("BOOT", "RestoreTabs", "1");
    const AnsiString open = Dir.Write("site/open\nfeed.htm", "o");
    const AnsiString closed = Dir.Write("site/closed\nfeed.htm", "c");
    const AnsiString c = Dir.Write("site/c.htm", "c");
    for (const AnsiString& path : {A, open, B, c, closed}) Info->Activate(path);
    ASSERT_TRUE(Info->CloseTab(Info->ActiveId, false, true));  // closed
    Info->Activate(c);
    ASSERT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    const std::vector<AnsiString> restored = TabPaths(M);
    EXPECT_TRUE(Finish());
    EXPECT_TRUE(Boxes.Boxes.empty());
    // Each list holds exactly what its total says, and every name but the two.
    auto list = [](const AnsiString& File, const char* Section) {
        TStringList items;
        const int total = TIniFile(File).ReadNumberedList(Section, &items);
        EXPECT_EQ(items.Count(), total) << Section;
        std::set<AnsiString> names;
        for (int i = 0; i < items.Count(); ++i) names.insert(items[i]);
        return names;
    };
    EXPECT_EQ(list(Folder + "/tabs.dat", "ORDER"), (std::set<AnsiString>{A, B}));
    EXPECT_EQ(list(Folder + "/Kelvadore.ini", "ClosedFileList"), (std::set<AnsiString>{A, B, c}));

    M = Start();
    std::vector<AnsiString> expected;
    for (const AnsiString& path : restored)
        if (path != open) expected.push_back(path);
    EXPECT_EQ(TabPaths(M), expected);
}

// After each way of closing or saving, a crash at once leaves nothing that the restore wizard
// would offer except the documents still open with changes. The backup timer writes every
// document's copy as modified before the step, as it does in a long session.
TEST_F(SaveCloseTest, ClosedOrSavedDocumentsAreNeverOfferedAfterACrash)
{
    // The copies the start-up check would offer (Modified not 0), as document paths.
    auto offered = [this] {
        std::set<AnsiString> paths;
        TIniFile records(Folder + "/Temp/Restore.dat");
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp")) {
            const AnsiString copy = Folder + "/Temp/" + e.Name;
            if (ExtractFileExt(e.Name) == ".tmp" && records.ReadInteger(copy, "Modified", 0) != 0)
                paths.insert(records.ReadString(copy, "FullPath", "-"));
        }
        return paths;
    };
    auto modifyBoth = [this] {
        Info->Activate(A);
        Type("a");
        M->BackUpTimerTimer(nullptr);
        Info->Activate(B);
        Type("b");
        M->BackUpTimerTimer(nullptr);
    };
    const std::set<AnsiString> none;

    SCOPED_TRACE("No on the active tab, then its neighbour comes");
    modifyBoth();
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(offered(), (std::set<AnsiString>{A}));
    Info->Activate(B);  // switching writes the copies again
    EXPECT_EQ(offered(), (std::set<AnsiString>{A}));

    SCOPED_TRACE("No on a background tab");
    modifyBoth();
    EXPECT_TRUE(Info->CloseTab(Item(A)->Id, false, true));
    EXPECT_EQ(offered(), (std::set<AnsiString>{B}));

    SCOPED_TRACE("Yes on the active tab");
    Boxes.Answer = IDYES;
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(offered(), none);

    SCOPED_TRACE("A forced close");
    modifyBoth();
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, true, true));
    EXPECT_TRUE(Info->CloseTab(Item(A)->Id, true, true));
    EXPECT_EQ(offered(), none);

    SCOPED_TRACE("Close all with No");
    modifyBoth();
    Boxes.Answer = IDNO;
    EXPECT_EQ(Info->CloseAllTabs(false, true), 0);
    Info->Activate(A);
    EXPECT_EQ(offered(), none);

    SCOPED_TRACE("Saving, then switching and the timer");
    modifyBoth();
    Info->Save(Active());
    Info->Save(Item(A));
    Info->Activate(A);
    M->BackUpTimerTimer(nullptr);
    Info->Activate(B);
    EXPECT_EQ(offered(), none);

    SCOPED_TRACE("A new document saved under a name, and one closed with No");
    Info->Activate("");
    Type("new");
    M->BackUpTimerTimer(nullptr);
    Chosen = Folder + "/site/c.htm";
    Info->SaveAs(Active());
    Info->Activate(A);
    Info->Activate("");
    Type("dropped");
    M->BackUpTimerTimer(nullptr);
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Info->CloseTab(Info->ActiveId, false, true));
    EXPECT_EQ(offered(), none);
}

}  // namespace
