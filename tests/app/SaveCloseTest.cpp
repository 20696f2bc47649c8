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
    // A fresh start on a.htm holding Old, hard-linked as Link so that a save writes it in place.
    void StartOverLinkedPage(const AnsiString& Old, const AnsiString& Link)
    {
        Dir.Write("site/a.htm", Old);
        ::unlink(Link.c_str());
        ASSERT_EQ(::link(A.c_str(), Link.c_str()), 0);
        M = Start();
        Info = M->AppInfo;
        Info->Activate(A);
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
    CheckRestore(nullptr, Folder + "/Temp", true, [](const AnsiString&, const AnsiString&, bool) {});
    ShowModalHandler = nullptr;
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_NE(offered[0].find(Info->TempPath(tab)), AnsiString::npos);
}

// A document with two names is written in place. Killed at any point of that write, the next
// start finds the file old or new, or offers the whole new text under the file's name and says
// that the file on disk may be damaged; restored and saved, both names hold it.
TEST_F(SaveCloseTest, KillsDuringAnInPlaceSaveLoseNoText)
{
    std::string old;
    for (int i = 0; old.size() < (1u << 20) + 100000; ++i) old += "<p>line " + std::to_string(i) + " of the page</p>\r\n";
    const AnsiString link = Folder + "/site/link.htm";
    enum { kCopy, kFile, kAfter };
    const struct {
        const char* Name;
        int Where;     // the recovery copy, the file after Bytes of its bytes, or the record after it
        long Bytes;    // from the start, or with FromEnd from the end
        bool FromEnd;
        bool Shorter;  // the first line deleted, else one character typed
    } points[] = {
        {"while the copy is written", kCopy, 0, false, false},
        {"before the file's first byte", kFile, 0, false, false},
        {"after the first megabyte", kFile, 1 << 20, false, false},
        {"inside the last chunk", kFile, 5, true, false},
        {"after the last byte, before the cut", kFile, 0, true, true},
        {"after the last byte of a longer text", kFile, 0, true, false},
        {"as the record is cleared", kAfter, 0, false, false},
    };
    const char* const damagedNote = "保存が中断されたため、次のファイルはディスク上で壊れている可能性があります。";
    for (const auto& p : points) {
        SCOPED_TRACE(p.Name);
        // A fresh start with the old text under two names.
        Window.reset();
        ASSERT_NO_FATAL_FAILURE(StartOverLinkedPage(old, link));
        if (p.Shorter) {
            M->Memo->SetSelStart(0);
            M->Memo->SetSelLength(static_cast<int>(old.find("\r\n") + 2));
        }
        Type(p.Shorter ? "" : "x");
        const AnsiString neu = p.Shorter ? old.substr(old.find("\r\n") + 2) : "x" + old;
        ASSERT_TRUE(Text() == neu);
        const AnsiString copy = Info->TempPath(Active());
        const long until = p.FromEnd ? static_cast<long>(neu.size()) - p.Bytes : p.Bytes;

        const std::string killed = KillChildWhen([&](const std::function<void()>& Signal) {
            long written = 0;
            FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
                const AnsiString path = FdPath(Fd);
                if (p.Where == kCopy && path.rfind(Folder + "/Temp/." + ExtractFileName(copy), 0) == 0) {
                    [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, Count / 2);
                    Signal();
                }
                if (path == A && p.Where == kFile && written + static_cast<long>(Count) >= until) {
                    [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, static_cast<size_t>(until - written));
                    Signal();
                }
                if (p.Where == kAfter && written == static_cast<long>(neu.size()) && path.find("Restore.dat") != AnsiString::npos)
                    Signal();
                const long n = static_cast<long>(::write(Fd, Buf, Count));
                if (path == A && n > 0) written += n;
                return n;
            };
            Info->Save(Active());
        });
        FileWriteHook = nullptr;
        EXPECT_EQ(killed, "");

        // What the killed program left in its Temp folder is what the next start finds.
        std::vector<std::pair<AnsiString, std::string>> left;
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp"))
            if (!e.Directory) left.push_back({e.Name, Dir.Read("Temp/" + e.Name)});
        Window.reset();
        for (const auto& [name, bytes] : left) Dir.Write("Temp/" + name, bytes);
        const std::string disk = Dir.Read("site/a.htm");
        EXPECT_TRUE(Dir.Read("site/link.htm") == disk);

        AnsiString note;
        int rows = -1;
        ShowModalHandler = [&](TForm* Form) {
            auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
            if (!w) return mrCancel;
            note = w->EndNote1->Caption();
            rows = w->RestoreList->ItemCount();
            for (int i = 0; i < rows; ++i) w->RestoreList->Items(i)->SetSelected(true);
            for (int i = 0; i < 3; ++i) w->Next->Click();
            return mrNone;
        };
        M = Start();
        ShowModalHandler = nullptr;
        Info = M->AppInfo;
        TAppInfo::TTabItem* restored = Item(A);
        if (disk != old && disk != neu) {
            EXPECT_EQ(note, damagedNote) << "neither old nor new, and nothing said";
            ASSERT_TRUE(restored) << "neither old nor new, and nothing offered";
        }
        if (disk == neu) {
            EXPECT_NE(note, damagedNote) << "a whole file called damaged";
        }
        if (p.Where == kCopy) {
            EXPECT_TRUE(disk == old);
            continue;
        }
        if (p.Where == kFile && until == 0) {
            EXPECT_TRUE(disk == old) << disk.size() - old.size();  // not a byte changed, the size neither
        }
        // Once the copy was on the disk, the new text comes back whenever the file may not hold it.
        if (disk != neu) {
            ASSERT_TRUE(restored);
            EXPECT_EQ(rows, 1);
        }
        if (!restored) continue;
        Info->Activate(A);
        EXPECT_TRUE(Text() == neu);
        EXPECT_TRUE(M->Memo->Modified());
        Info->Save(Active());
        EXPECT_TRUE(Dir.Read("site/a.htm") == neu);
        EXPECT_TRUE(Dir.Read("site/link.htm") == neu);
    }
}

// A save cut off while it wrote a hard-linked page in place leaves the page marked as possibly
// damaged until a save of its text ends whole. Restored and cut off again, before the copy is
// written, in the middle of the file or once the file is whole, with or without automatic
// backups: the next start says what the disk holds and offers the text wherever the file may not
// hold it; saved whole at last, nothing is offered any more.
TEST_F(SaveCloseTest, ARestoredCutSaveStaysMarkedUntilASaveEndsWhole)
{
    std::string old;
    for (int i = 0; old.size() < 200000; ++i) old += "<p>line " + std::to_string(i) + " of the page</p>\r\n";
    const AnsiString link = Folder + "/site/link.htm";
    const AnsiString damagedNote = "保存が中断されたため、次のファイルはディスク上で壊れている可能性があります。";
    enum { kCopy, kFile, kAfter };
    // Saves the active tab in a child killed at Where of the save.
    auto killSave = [&](int Where) {
        const AnsiString copy = Info->TempPath(Active());
        const AnsiString neu = Text();
        const std::string killed = KillChildWhen([&](const std::function<void()>& Signal) {
            long written = 0;
            FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
                const AnsiString path = FdPath(Fd);
                if (Where == kCopy && path.rfind(Folder + "/Temp/." + ExtractFileName(copy), 0) == 0) {
                    [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, Count / 2);
                    Signal();
                }
                if (Where == kFile && path == A && written + static_cast<long>(Count) >= static_cast<long>(neu.size() / 2)) {
                    [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, neu.size() / 2 - static_cast<size_t>(written));
                    Signal();
                }
                const long n = static_cast<long>(::write(Fd, Buf, Count));
                if (path == A && n > 0) written += n;
                if (Where == kAfter && path == A && written == static_cast<long>(neu.size())) Signal();
                return n;
            };
            Info->Save(Active());
        });
        FileWriteHook = nullptr;
        EXPECT_EQ(killed, "");
    };
    // The next start after the kill, on what the killed program left in Temp; the wizard runs
    // with its rows as they start chosen (none when it does not show).
    struct Shown {
        bool Wizard = false;
        AnsiString Note;
        int Chosen = 0;
    };
    auto restart = [&] {
        std::vector<std::pair<AnsiString, std::string>> left;
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp"))
            if (!e.Directory) left.push_back({e.Name, Dir.Read("Temp/" + e.Name)});
        Window.reset();
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp")) DeleteFile(Folder + "/Temp/" + e.Name);
        for (const auto& [name, bytes] : left) Dir.Write("Temp/" + name, bytes);
        Shown shown;
        ShowModalHandler = [&](TForm* Form) {
            auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
            if (!w) return mrCancel;
            shown.Wizard = true;
            shown.Note = w->EndNote1->Caption();
            shown.Chosen = w->RestoreList->SelCount();
            for (int i = 0; i < 3 && w->Next->Enabled(); ++i) w->Next->Click();
            return mrNone;
        };
        M = Start();
        ShowModalHandler = nullptr;
        Info = M->AppInfo;
        return shown;
    };
    auto typeAtStart = [&](const AnsiString& S) {
        M->Memo->SetSelStart(0);
        M->Memo->SetSelLength(0);
        Type(S);
    };
    const struct {
        const char* Name;
        int Where;
    } points[] = {
        {"killed before the copy is written", kCopy},
        {"killed in the middle of the file", kFile},
        {"killed once the file is whole", kAfter},
    };
    for (const char* autoBackup : {"1", "0"}) {
        for (const auto& p : points) {
            SCOPED_TRACE(AnsiString("AutoBackup=") + autoBackup + ", " + p.Name);
            Window.reset();
            for (const TDirEntry& e : ListDirectory(Folder + "/Temp")) DeleteFile(Folder + "/Temp/" + e.Name);
            Set("EDIT", "AutoBackup", autoBackup);
            ASSERT_NO_FATAL_FAILURE(StartOverLinkedPage(old, link));
            typeAtStart("x");
            const AnsiString first = Text();
            killSave(kFile);
            Shown shown = restart();
            EXPECT_EQ(shown.Note, damagedNote);
            ASSERT_TRUE(Item(A)) << "the first cut save is not offered";
            EXPECT_TRUE(Text() == first);

            // The restored text, changed and saved again; the save is cut off at the point.
            typeAtStart("y");
            const AnsiString second = Text();
            killSave(p.Where);
            const std::string disk = Dir.Read("site/a.htm");
            shown = restart();
            EXPECT_TRUE(Dir.Read("site/link.htm") == disk);
            if (p.Where == kAfter) {
                EXPECT_TRUE(disk == second);
                EXPECT_NE(shown.Note, damagedNote) << "a whole file called damaged";
                EXPECT_EQ(shown.Wizard, autoBackup[0] == '1');
                continue;
            }
            EXPECT_TRUE(disk != first && disk != second);
            EXPECT_EQ(shown.Note, damagedNote) << "a file still damaged is not said to be";
            EXPECT_EQ(shown.Chosen, 1);
            ASSERT_TRUE(Item(A)) << "the text of a damaged file is not offered";
            // The copy of a save cut off before it was written is the one of the restore.
            EXPECT_TRUE(Text() == (p.Where == kCopy ? first : second));

            // Saved whole at last: both names hold the text, and the next start has nothing.
            const AnsiString last = Text();
            Info->Save(Active());
            EXPECT_TRUE(Dir.Read("site/a.htm") == last);
            EXPECT_TRUE(Dir.Read("site/link.htm") == last);
            EXPECT_FALSE(restart().Wizard);
        }
    }
}

// The text of a damaged file stays on offer until the user gives it up: a window that goes
// without asking (the session ends) keeps it with the changes made since the restore, with or
// without automatic backups; closing its tab asks, and only No gives it up.
TEST_F(SaveCloseTest, ARestoredDamagedTextGoesOnlyByTheUsersChoice)
{
    const AnsiString temp = Folder + "/Temp";
    // The last run died while a save wrote a.htm in place.
    auto cutSave = [&] {
        Window.reset();
        Dir.Write("site/a.htm", "new te");
        Dir.Write("Temp/1.tmp", "new text\r\n");
        TIniFile(temp + "/Restore.dat")
            .WriteStrings(temp + "/1.tmp",
                          {{"FullPath", A}, {"LastTime", "26/12/14 10:00:00"}, {"Modified", "1"}, {"SaveInPlace", A}});
    };
    std::vector<AnsiString> offered;  // per start: the note and the restored text
    ShowModalHandler = [&](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        if (!w) return mrCancel;
        for (int i = 0; i < 3; ++i) w->Next->Click();
        offered.push_back(w->EndNote2->Caption());
        return mrNone;
    };
    auto start = [&] {
        M = Start();
        Info = M->AppInfo;
        if (Item(A) && !offered.empty()) {
            Info->Activate(A);
            offered.back() += "|" + Text();
        }
    };
    for (const char* autoBackup : {"1", "0"}) {
        SCOPED_TRACE(AnsiString("AutoBackup=") + autoBackup);
        Set("EDIT", "AutoBackup", autoBackup);
        cutSave();
        offered.clear();
        start();
        Type("more ");
        Window.reset();  // no question is asked
        start();
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[1], "a.htm（復元して保存し直してください）|new text\r\nmore ");
        EXPECT_EQ(Dir.Read("site/a.htm"), "new te");

        // Closing the tab asks even when the text is as restored; Cancel keeps it.
        M->Memo->SetModified(false);
        Boxes.Boxes.clear();
        Boxes.Answers = {IDCANCEL};
        EXPECT_FALSE(Info->CloseTab(Active()->Id, false, true));
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text, "a.htm は更新されています。保存しますか？");
        // No gives it up: a normal exit empties Temp, and nothing is offered any more.
        Boxes.Answers = {IDNO};
        EXPECT_TRUE(Info->CloseTab(Active()->Id, false, true));
        EXPECT_TRUE(Finish());
        EXPECT_TRUE(ListDirectory(temp).empty());
        start();
        EXPECT_EQ(offered.size(), 2u);
        EXPECT_EQ(Dir.Read("site/a.htm"), "new te");
    }
}

// The mark that a file is being written in place is on the disk while it is, whatever the
// automatic backups say, and goes with the write; a copy that cannot be kept first stops the
// write before the file is touched.
TEST_F(SaveCloseTest, AnInPlaceSaveIsMarkedWhileItRunsAndWaitsForItsCopy)
{
    ASSERT_EQ(::link(A.c_str(), (Folder + "/site/link.htm").c_str()), 0);
    Info->Activate(A);
    const AnsiString records = Folder + "/Temp/Restore.dat";
    for (const char* autoBackup : {"1", "0"}) {
        SCOPED_TRACE(AnsiString("AutoBackup=") + autoBackup);
        Set("EDIT", "AutoBackup", autoBackup);
        Type("n");
        const AnsiString copy = Info->TempPath(Active());
        AnsiString during;
        FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
            if (FdPath(Fd) == A && during.empty())
                during = TIniFile(records).ReadString(copy, "SaveInPlace", "") + "|" +
                         TIniFile(records).ReadString(copy, "Modified", "") + "|" + ReadWholeFile(copy);
            return static_cast<long>(::write(Fd, Buf, Count));
        };
        Info->Save(Active());
        FileWriteHook = nullptr;
        EXPECT_EQ(during, A + "|1|" + Text());
        EXPECT_FALSE(TIniFile(records).ValueExists(copy, "SaveInPlace"));
        EXPECT_EQ(TIniFile(records).SectionExists(copy), autoBackup[0] == '1');
        EXPECT_FALSE(M->Memo->Modified());
    }
    EXPECT_EQ(Dir.Read("site/link.htm"), "nnaaa\r\n");
    EXPECT_TRUE(Boxes.Boxes.empty());

    // The program folder's disk is full.
    Type("x");
    const AnsiString copy = Info->TempPath(Active());
    const AnsiString temp = Folder + "/Temp/";
    FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
        if (FdPath(Fd).rfind(temp, 0) == 0) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(Fd, Buf, Count));
    };
    Info->Save(Active());
    FileWriteHook = nullptr;
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "a.htm は直接書き換えて保存するファイル（別の名前でもリンクされているファイルなど）ですが、"
              "書き込みが中断されたときに備えて内容を控える一時ファイル " + copy +
                  " に書き込めなかったため、保存を中止しました。\r\n"
                  "ディスク上のファイルは変更されていません。プログラムのフォルダがあるディスクの空き容量を確認してください。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    EXPECT_EQ(Dir.Read("site/a.htm"), "nnaaa\r\n");
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_EQ(Text(), "nnxaaa\r\n");
}

// A file that no tab holds (a style sheet the class finder edits) is kept the same way while it
// is written in place, and nothing of it stays once it is whole.
TEST_F(SaveCloseTest, AFileNoTabHoldsIsKeptWhileWrittenInPlace)
{
    const AnsiString css = Dir.Write("site/s.css", "p { color: red }\r\n");
    ASSERT_EQ(::link(css.c_str(), (Folder + "/site/t.css").c_str()), 0);
    auto copies = [this] {
        int n = 0;
        for (const TDirEntry& e : ListDirectory(Folder + "/Temp")) n += ExtractFileExt(e.Name) == ".tmp";
        return n;
    };
    const int before = copies();
    EXPECT_TRUE(Info->SaveFileText(css, "p { color: blue }"));
    EXPECT_EQ(Dir.Read("site/t.css"), "p { color: blue }\r\n");
    EXPECT_EQ(copies(), before);

    const std::string killed = KillChildWhen([&](const std::function<void()>& Signal) {
        FileWriteHook = [&](int Fd, const void* Buf, unsigned long Count) -> long {
            if (FdPath(Fd) != css) return static_cast<long>(::write(Fd, Buf, Count));
            [[maybe_unused]] const ssize_t some = ::write(Fd, Buf, 4);
            Signal();
            return -1;
        };
        Info->SaveFileText(css, "h1 { margin: 0 }");
    });
    FileWriteHook = nullptr;
    EXPECT_EQ(killed, "");
    EXPECT_EQ(Dir.Read("site/s.css"), "h1 {color: blue }\r\n");  // neither old nor new
    std::vector<AnsiString> restored;
    AnsiString note;
    ShowModalHandler = [&](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        note = w->EndNote2->Caption();
        for (int i = 0; i < 3; ++i) w->Next->Click();
        return mrNone;
    };
    CheckRestore(nullptr, Folder + "/Temp", false, [&](const AnsiString& Path, const AnsiString& Text, bool) {
        restored.push_back(Path + "|" + Text);
    });
    ShowModalHandler = nullptr;
    EXPECT_EQ(note, "s.css（復元して保存し直してください）");
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0], css + "|h1 { margin: 0 }\r\n");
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
