// The document file format, the names around saving and the safe replacement of files, including failing disks.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/DocumentFile.h"
#include "support/TestSupport.h"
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

// A small file system of its own: full disks and read-only disks for real. Needs the right to
// mount, which a test run does not always have.
class SmallFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mount = Dir.Path() + "fs";
        ::mkdir(Mount.c_str(), 0755);
        if (::mount("tmpfs", Mount.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount here";
        Mounted = true;
    }
    void TearDown() override
    {
        if (Mounted) ::umount2(Mount.c_str(), MNT_DETACH);
    }
    TempDir Dir;
    AnsiString Mount;
    bool Mounted = false;
};

TEST_F(SmallFileSystem, FullAndReadOnlyDisksKeepTheOldFile)
{
    const AnsiString file = Mount + "/page.htm";
    WriteDocument(file, "old");
    EXPECT_THROW(WriteDocument(file, AnsiString(200 * 1024, 'x')), EWriteError);
    EXPECT_EQ(ReadWholeFile(file), "old\r\n");
    EXPECT_EQ(EntryCount(Mount), 1);

    ASSERT_EQ(::mount("tmpfs", Mount.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    EXPECT_THROW(WriteDocument(file, "new"), EStreamError);
    EXPECT_EQ(ReadWholeFile(file), "old\r\n");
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
