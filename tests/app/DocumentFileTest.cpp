// The document file format, the names around saving and the safe replacement of files, including full, read-only and failing disks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/DocumentFile.h"
#include "support/FileSystemTesting.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

using namespace docfile;

TEST(DocumentFile, BytesEndEveryLineWithCrLf)
{
    const struct {
        const char* Text;
        bool Trim;
        const char* Bytes;
    } cases[] = {
        {"", false, ""},
        {"abc", false, "abc\r\n"},
        {"abc\r\n", false, "abc\r\n"},
        {"a\rb\nc\r\n\r\n", false, "a\r\nb\r\nc\r\n\r\n"},
        {"abc  \t\r\n \x01x \n", true, "abc\r\n \x01x\r\n"},
        {"abc  \t", false, "abc  \t\r\n"},
        // A double-byte character ending in a byte above 0x20 is never cut.
        {"\x83\x41 \r\n\x81\x40\t", true, "\x83\x41\r\n\x81\x40\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentBytes(c.Text, c.Trim), c.Bytes) << c.Text;
    EXPECT_EQ(TrimTextLines("ab \r\ncd\t\n \r"), "ab\r\ncd\n\r");
}

TEST(DocumentFile, Names)
{
    EXPECT_EQ(BackupFileName("/site/index.htm"), "/site/index.~htm");
    EXPECT_EQ(BackupFileName("/site/README"), "/site/README~");
    EXPECT_EQ(BackupFileName("/a.b/c.tar.gz"), "/a.b/c.tar.~gz");
    EXPECT_EQ(WithDefaultExtension("/site/page", "htm"), "/site/page.htm");
    EXPECT_EQ(WithDefaultExtension("/site.d/page", "htm"), "/site.d/page.htm");
    EXPECT_EQ(WithDefaultExtension("/site/page.txt", "htm"), "/site/page.txt");
    EXPECT_EQ(FolderOf("/site/page.htm"), "/site");
    EXPECT_EQ(FolderOf("/page.htm"), "/");

    TempDir dir;
    const AnsiString folder = dir.Path().substr(0, dir.Path().size() - 1);
    EXPECT_EQ(ProposedFileName(folder, "htm"), folder + "/newfile.htm");
    dir.Write("newfile.htm", "");
    dir.Write("newfile(1).htm", "");
    EXPECT_EQ(ProposedFileName(folder, "htm"), folder + "/newfile(2).htm");
    EXPECT_EQ(ProposedFileName(folder, "txt"), folder + "/newfile.txt");
}

// No temporary file of a replacement stays behind.
int EntryCount(const AnsiString& Folder) { return static_cast<int>(ListDirectory(Folder).size()); }

TEST(FileReplacing, KeepsPermissionsAndWritesThroughLinks)
{
    TempDir dir;
    const AnsiString file = dir.Write("page.htm", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    WriteDocument(file, "new");
    EXPECT_EQ(dir.Read("page.htm"), "new\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The link stays a link; the file it names gets the text.
    ASSERT_EQ(::symlink("page.htm", dir.File("link.htm").c_str()), 0);
    WriteDocument(dir.File("link.htm"), "linked");
    EXPECT_EQ(dir.Read("page.htm"), "linked\r\n");
    ASSERT_EQ(::lstat(dir.File("link.htm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A second name of the same file sees the new text too.
    ASSERT_EQ(::link(file.c_str(), dir.File("other.htm").c_str()), 0);
    WriteDocument(file, "both");
    EXPECT_EQ(dir.Read("other.htm"), "both\r\n");
    EXPECT_EQ(EntryCount(dir.Path()), 3);

    WriteDocument(dir.File("fresh.htm"), "");
    EXPECT_TRUE(FileExists(dir.File("fresh.htm")));
    EXPECT_EQ(dir.Read("fresh.htm"), "");
}

TEST(FileReplacing, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const AnsiString file = dir.Write("page.htm", "old text");
    // The disk fills up after a few bytes.
    long written = 0;
    FileWriteHook = [&](int Fd, const void* Buffer, unsigned long Count) -> long {
        if (written >= 4) {
            errno = ENOSPC;
            return -1;
        }
        const long n = static_cast<long>(::write(Fd, Buffer, std::min<unsigned long>(Count, 4)));
        written += n;
        return n;
    };
    EXPECT_THROW(WriteDocument(file, "a much longer new text"), EWriteError);
    FileWriteHook = nullptr;
    EXPECT_EQ(dir.Read("page.htm"), "old text");
    EXPECT_EQ(EntryCount(dir.Path()), 1);

    EXPECT_THROW(WriteDocument(dir.File("missing/page.htm"), "x"), EFCreateError);
    EXPECT_THROW(WriteDocument(dir.Path(), "x"), EFCreateError);  // a folder is no document
}

// A failing disk for one file: a write to it fails after Allow more bytes; with Once the disk
// recovers after that one failure, else every later write fails too.
struct TFailingFile {
    TFailingFile(const AnsiString& APath, long AAllow, bool AOnce) : Path(APath), Allow(AAllow), Once(AOnce)
    {
        FileWriteHook = [this](int Fd, const void* Buffer, unsigned long Count) -> long {
            char link[64], target[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
            const ssize_t n = ::readlink(link, target, sizeof target - 1);
            const bool ours = n > 0 && AnsiString(target, static_cast<size_t>(n)) == Path;
            if (ours && Allow >= 0) {
                if (Allow == 0) {
                    if (Once) Allow = -1;
                    errno = EIO;
                    return -1;
                }
                Count = std::min<unsigned long>(Count, static_cast<unsigned long>(Allow));
                Allow -= static_cast<long>(Count);
            }
            return static_cast<long>(::write(Fd, Buffer, Count));
        };
    }
    ~TFailingFile() { FileWriteHook = nullptr; }
    AnsiString Path;
    long Allow;
    bool Once;
};

bool FailureKeptOldFile(const std::function<void()>& Write)
{
    try {
        Write();
    } catch (const EStreamError& e) {
        return OldFileKept(e);
    }
    ADD_FAILURE() << "the write did not fail";
    return false;
}

TEST(FileReplacing, WrittenInPlaceWhereNoFileCanBeMadeBesideIt)
{
    TempDir dir;
    const AnsiString folder = dir.Path() + "locked";
    ASSERT_TRUE(ForceDirectory(folder));
    const AnsiString file = folder + "/page.htm";
    WriteDocument(file, "old text");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        TFilePermissionsEnforced asUser;
        // The file can be written though nothing can be made beside it.
        WriteDocument(file, "new");
        EXPECT_EQ(ReadWholeFile(file), "new\r\n");
        EXPECT_EQ(EntryCount(folder), 1);
        EXPECT_THROW(WriteDocument(folder + "/other.htm", "x"), EFCreateError);

        // The disk fails in the middle: the old bytes go back.
        {
            TFailingFile failing(file, 6, true);
            EXPECT_TRUE(FailureKeptOldFile([&] { WriteDocument(file, "a much longer new text"); }));
        }
        EXPECT_EQ(ReadWholeFile(file), "new\r\n");
        // Nothing can be written any more, not even the old bytes: that is said.
        {
            TFailingFile failing(file, 2, false);
            EXPECT_FALSE(FailureKeptOldFile([&] { WriteDocument(file, "another text"); }));
        }
    }
    ::chmod(folder.c_str(), 0755);
}

// A rename would put a new file in the place of one that may not be written: such a file is
// refused whole, whoever asks, and nothing is left beside it.
TEST(FileReplacing, ReadOnlyFilesAreRefused)
{
    TempDir dir;
    const AnsiString source = dir.Write("source", "x");
    struct Case {
        const char* Name;
        mode_t Mode;
        bool OtherOwner;  // owned by another user, as seen by an ordinary user
        bool SecondName;  // written in place rather than replaced
    } const cases[] = {
        {"mine.htm", 0444, false, false},
        {"linked.htm", 0444, false, true},
        {"theirs.htm", 0644, true, false},
    };
    for (const Case& c : cases) {
        const AnsiString file = dir.Write(c.Name, "old");
        if (c.SecondName) { ASSERT_EQ(::link(file.c_str(), (file + ".link").c_str()), 0); }
        ASSERT_EQ(::chmod(file.c_str(), c.Mode), 0);
        if (c.OtherOwner && ::chown(file.c_str(), 65534, 65534) != 0) continue;  // not root: no other owner to give
        const int entries = EntryCount(dir.Path());
        {
            std::unique_ptr<TFilePermissionsEnforced> asUser;
            if (c.OtherOwner) asUser = std::make_unique<TFilePermissionsEnforced>();
            EXPECT_THROW(WriteDocument(file, "new"), EFCreateError) << c.Name;
            EXPECT_THROW(CopyFileBytes(source, file), EFCreateError) << c.Name;
        }
        EXPECT_EQ(dir.Read(c.Name), "old") << c.Name;
        EXPECT_EQ(EntryCount(dir.Path()), entries) << c.Name;
        struct stat st{};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode) << c.Name;
    }
    // The same files are written once their owner allows it.
    const AnsiString mine = dir.File("mine.htm");
    ASSERT_EQ(::chmod(mine.c_str(), 0644), 0);
    WriteDocument(mine, "new");
    EXPECT_EQ(dir.Read("mine.htm"), "new\r\n");
}

TEST(FileReplacing, SecondNamesOfAFileKeepItsOldBytesWhenAWriteFails)
{
    TempDir dir;
    const AnsiString file = dir.Write("page.htm", "old text\r\n");
    ASSERT_EQ(::link(file.c_str(), dir.File("other.htm").c_str()), 0);
    {
        TFailingFile failing(file, 3, true);
        EXPECT_TRUE(FailureKeptOldFile([&] { WriteDocument(file, "new and longer"); }));
    }
    EXPECT_EQ(dir.Read("other.htm"), "old text\r\n");
    WriteDocument(file, "new");
    EXPECT_EQ(dir.Read("other.htm"), "new\r\n");
}

// A file written in place is neither old nor new while its bytes go: the caller hears of it
// before the first byte changes, and a process killed before then leaves the old file, its
// size included. A file replaced by a rename never is.
TEST(FileReplacing, TheCallerHearsOfAnInPlaceWriteBeforeItBegins)
{
    TempDir dir;
    const AnsiString file = dir.Write("page.htm", "old text");
    const std::string longer = "a much longer new text";
    int heard = 0;
    WriteFileReplacing(file, "replaced", true, [&] { ++heard; });
    EXPECT_EQ(heard, 0);
    dir.Write("page.htm", "old text");

    ASSERT_EQ(::link(file.c_str(), dir.File("other.htm").c_str()), 0);
    AnsiString seen;
    WriteFileReplacing(file, longer, true, [&] {
        ++heard;
        seen = ReadWholeFile(file);
    });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen, "old text");
    EXPECT_EQ(dir.Read("other.htm"), longer);

    // The caller refuses: nothing is written.
    dir.Write("other.htm", "old text");  // a new file: the link is made again
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::link(dir.File("other.htm").c_str(), file.c_str()), 0);
    EXPECT_THROW(WriteFileReplacing(file, longer, true, [] { throw EWriteError("refused"); }), EWriteError);
    EXPECT_EQ(dir.Read("page.htm"), "old text");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 8);
    EXPECT_EQ(EntryCount(dir.Path()), 2);

    // Killed as the first bytes were about to go.
    const std::string killed = KillChildWhen([&](const std::function<void()>& Signal) {
        FileWriteHook = [&](int Fd, const void* Buffer, unsigned long Count) -> long {
            struct stat w{}, f{};
            if (::fstat(Fd, &w) == 0 && ::stat(file.c_str(), &f) == 0 && w.st_ino == f.st_ino) Signal();
            return static_cast<long>(::write(Fd, Buffer, Count));
        };
        WriteFileReplacing(file, longer);
    });
    EXPECT_EQ(killed, "");
    EXPECT_EQ(dir.Read("page.htm"), "old text");
    EXPECT_EQ(dir.Read("other.htm"), "old text");
}

// Full disks for real, in a small file system of a child process's own.
std::string Check(bool Holds, const std::string& What) { return Holds ? std::string() : What + "; "; }

TEST(FileReplacing, FullAndReadOnlyFileSystemsKeepTheOldFile)
{
    const std::string result = RunInSmallFileSystem(64 << 10, 32, [](const AnsiString& Mount) {
        std::string failed;
        const AnsiString file = Mount + "/page.htm";
        const AnsiString ini = Mount + "/Kelvadore.ini";
        WriteDocument(file, "old");
        TIniFile(ini).WriteString("MAIN", "Width", "600");
        const AnsiString iniBytes = ReadWholeFile(ini);
        auto refused = [&](const std::function<void()>& Write) {
            try {
                Write();
            } catch (const Exception& e) {
                return OldFileKept(e);
            }
            return false;
        };

        // No free block: the temporary file fills up and goes.
        failed += Check(refused([&] { WriteDocument(file, AnsiString(200 * 1024, 'x')); }), "blocks: not refused");
        failed += Check(ReadWholeFile(file) == "old\r\n", "blocks: old text lost");
        failed += Check(refused([&] { TIniFile(ini).WriteString("MAIN", "Big", AnsiString(100 * 1024, 'x')); }),
                        "blocks: large setting not refused");
        failed += Check(ReadWholeFile(ini) == iniBytes, "blocks: settings changed");
        failed += Check(EntryCount(Mount) == 2, "blocks: temporary files left");

        // No free inode: nothing can be made beside the files, which are written in place; what
        // does not fit is refused before the old bytes are touched.
        for (int i = 0; i < 64; ++i) {
            const int fd = ::open((Mount + "/fill" + IntToStr(i)).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0) break;
            ::close(fd);
        }
        failed += Check(refused([&] { WriteDocument(file, AnsiString(200 * 1024, 'y')); }), "inodes: too large not refused");
        failed += Check(ReadWholeFile(file) == "old\r\n", "inodes: old text lost");
        failed += Check(refused([&] { TIniFile(ini).WriteString("MAIN", "Big", AnsiString(200 * 1024, 'x')); }),
                        "inodes: large setting not refused");
        failed += Check(ReadWholeFile(ini) == iniBytes, "inodes: settings cut");
        WriteDocument(file, "fits");
        failed += Check(ReadWholeFile(file) == "fits\r\n", "inodes: in-place write");
        TIniFile(ini).WriteString("MAIN", "Width", "800");
        failed += Check(TIniFile(ini).ReadString("MAIN", "Width", "") == "800", "inodes: setting not written");

        // Read-only: nothing is written, nothing is lost.
        if (::mount(nullptr, Mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return failed + "no remount";
        failed += Check(refused([&] { WriteDocument(file, "new"); }), "read-only: not refused");
        failed += Check(ReadWholeFile(file) == "fits\r\n", "read-only: text changed");
        return failed;
    });
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

TEST(FileReplacing, CopiesBytesExactly)
{
    TempDir dir;
    const std::string bytes("a\rb\n\0\x1a\x83\x41 \r\n", 12);
    const AnsiString from = dir.Write("from", bytes);
    CopyFileBytes(from, dir.File("to"));
    EXPECT_EQ(dir.Read("to"), bytes);
    EXPECT_THROW(CopyFileBytes(dir.File("none"), dir.File("to2")), EStreamError);
    EXPECT_FALSE(FileExists(dir.File("to2")));
}

}  // namespace
