// The INI file: reading and writing through to disk, the parsed file kept while the file is unchanged, numbered lists, letter case, and what it leaves untouched.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <tuple>

#include "support/FileSystemTesting.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "win/FileWrite.h"

namespace {

TEST(IniFile, MissingFileReadsAsDefaultsAndTheFirstWriteCreatesIt)
{
    TempDir dir;
    const AnsiString file = dir.File("Kelvadore.ini");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("EDITOR", "ActiveFile", "x"), "x");
    EXPECT_EQ(ini.ReadInteger("EDITOR", "Size", 12), 12);
    EXPECT_FALSE(ini.SectionExists("EDITOR"));
    ini.WriteString("EDITOR", "ActiveFile", "標準.editor");
    ini.WriteInteger("EDITOR", "Size", -3);
    ini.WriteBool("BOOT", "Splash", true);
    EXPECT_EQ(dir.Read("Kelvadore.ini"), "[EDITOR]\r\nActiveFile=標準.editor\r\nSize=-3\r\n[BOOT]\r\nSplash=1\r\n");
}

TEST(IniFile, NamesIgnoreLetterCaseAndValuesAreTrimmed)
{
    TempDir dir;
    const AnsiString file = dir.Write("a.ini", "[Editor]\r\n  ActiveFile = a b \r\nN=$1F\nM=0x10\r\nBad=12x\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("EDITOR", "activefile", ""), "a b");
    EXPECT_EQ(ini.ReadInteger("editor", "N", 0), 31);
    EXPECT_EQ(ini.ReadInteger("editor", "M", 0), 16);
    EXPECT_EQ(ini.ReadInteger("editor", "Bad", 7), 7);
    EXPECT_TRUE(ini.ReadBool("editor", "N", false));
    ini.WriteString("EDITOR", "ACTIVEFILE", "c");
    // The key keeps its own spelling; no second key appears.
    EXPECT_EQ(dir.Read("a.ini"), "[Editor]\r\nActiveFile=c\r\nN=$1F\r\nM=0x10\r\nBad=12x\r\n");
}

TEST(IniFile, WritingKeepsCommentsOtherSectionsAndBlankSeparators)
{
    TempDir dir;
    const AnsiString file = dir.Write("b.ini", "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    TIniFile ini(file);
    ini.WriteString("A", "z", "3");
    EXPECT_EQ(dir.Read("b.ini"), "; settings\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");

    TStringList l;
    ini.ReadSections(&l);
    EXPECT_EQ(l.Text(), "A\r\nB\r\n");
    ini.ReadSection("a", &l);
    EXPECT_EQ(l.Text(), "x\r\nz\r\n");
    ini.ReadSectionValues("A", &l);
    EXPECT_EQ(l.Text(), "x=1\r\nz=3\r\n");

    ini.DeleteKey("A", "X");
    ini.EraseSection("b");
    EXPECT_EQ(dir.Read("b.ini"), "; settings\r\n[A]\r\nz=3\r\n\r\n");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "Z"));
}

TEST(IniFile, TwoObjectsOnOneFileSeeEachOthersWrites)
{
    TempDir dir;
    const AnsiString file = dir.File("c.ini");
    TIniFile first(file), second(file);
    first.WriteString("S", "a", "1");
    EXPECT_EQ(second.ReadString("S", "a", ""), "1");
    second.WriteString("S", "b", "2");
    first.WriteString("S", "c", "3");
    EXPECT_EQ(dir.Read("c.ini"), "[S]\r\na=1\r\nb=2\r\nc=3\r\n");
}

// Rewrites the file in place with Text (of the same size) and gives it the time Time.
void RewriteKeepingStamp(const AnsiString& File, const char* Text, const struct timespec& Time)
{
    std::FILE* f = std::fopen(File.c_str(), "r+b");
    ASSERT_TRUE(f);
    std::fputs(Text, f);
    std::fclose(f);
    const struct timespec times[2] = {Time, Time};
    ASSERT_EQ(::utimensat(AT_FDCWD, File.c_str(), times, 0), 0);
}

TEST(IniFile, ParsedOnceWhileTheFileKeepsItsSizeAndTime)
{
    TempDir dir;
    const AnsiString file = dir.Write("d.ini", "[S]\r\nk=1\r\n");
    const struct timespec hourAgo = {::time(nullptr) - 3600, 0};
    const struct timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), "1");
    // Changed behind the program's back with its size and time kept: the parsed file still
    // serves the next object, nothing is read again.
    RewriteKeepingStamp(file, "[S]\r\nk=2\r\n", hourAgo);
    EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), "1");
    // A new time is a change.
    RewriteKeepingStamp(file, "[S]\r\nk=3\r\n", {hourAgo.tv_sec + 1, 0});
    EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), "3");

    // A time this recent may not tell two writes within one clock tick apart: the bytes do.
    struct stat st{};
    TIniFile(file).WriteString("S", "k", "4");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    RewriteKeepingStamp(file, "[S]\r\nk=5\r\n", st.st_mtim);
    EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), "5");
}

TEST(IniFile, NumberedListsStopAtTheKeysThatExist)
{
    TempDir dir;
    TIniFile ini(dir.Write("l.ini",
                           "[Huge]\r\ntotal=2000000000\r\n0=a\r\n1=b\r\n2=c\r\n1999999999=far\r\n"
                           "[Gap]\r\ntotal=5\r\n0=a\r\n1=\"b\"\r\n3=d\r\n"
                           "[Junk]\r\ntotal=many\r\n0=a\r\n"
                           "[Negative]\r\ntotal=-4\r\n0=a\r\n"));
    struct Case {
        const char* Section;
        int Total;
        const char* Items;
    } cases[] = {
        {"Huge", 2000000000, "a,b,c"},
        {"Gap", 5, "a,b"},
        {"Junk", 0, ""},
        {"Negative", -4, ""},
        {"Missing", 0, ""},
    };
    for (const Case& c : cases) {
        TStringList list;
        EXPECT_EQ(ini.ReadNumberedList(c.Section, &list), c.Total) << c.Section;
        EXPECT_EQ(list.CommaText(), c.Items) << c.Section;
    }
    TStringList list;
    EXPECT_THROW(ini.ReadNumberedList("Junk", &list, true), EConvertError);
}

// A list goes out in one write; what a value cannot carry is left out, so the total always
// counts the items below it, and everything else comes back as it was written.
TEST(IniFile, NumberedListsAreWrittenWholeAndReadBackAsWritten)
{
    TempDir dir;
    const AnsiString file = dir.Write("l.ini", "[List]\r\ntotal=9\r\n8=stale\r\n[Other]\r\nx=1\r\n");
    TIniFile ini(file);
    TStringList items;
    for (const char* item : {"a", "line\nfeed", "  blanks\t", "\"q\"", "'s'", "\"", "", "ゾ]"}) items.Add(item);
    items.Add(AnsiString(TIniFile::MaxValueLength + 1, 'x'));
    items.Add("b");
    int writes = 0;
    FileWriteHook = [&](int Fd, const void* Buffer, unsigned long Count) -> long {
        ++writes;
        return static_cast<long>(::write(Fd, Buffer, Count));
    };
    EXPECT_EQ(ini.WriteNumberedList("List", &items), 8);
    FileWriteHook = nullptr;
    EXPECT_EQ(writes, 1);
    TStringList back;
    EXPECT_EQ(ini.ReadNumberedList("List", &back), 8);
    EXPECT_EQ(back.Count(), 8);
    const char* const expected[] = {"a", "  blanks\t", "\"q\"", "'s'", "\"", "", "ゾ]", "b"};
    for (int i = 0; i < back.Count() && i < 8; ++i) EXPECT_EQ(back[i], expected[i]) << i;
    EXPECT_EQ(ini.ReadString("List", "8", ""), "stale");  // above the total, as before
    EXPECT_EQ(ini.ReadString("Other", "x", ""), "1");

    // A reader takes no more than it keeps.
    TStringList kept;
    EXPECT_EQ(ini.ReadNumberedList("List", &kept, false, 3), 8);
    EXPECT_EQ(kept.Count(), 3);
    EXPECT_EQ(kept[2], "\"q\"");
}

// Sections named after folders: a "]" or "[" as the second byte of a character (ゾ 83 5D,
// ゼ 83 5B) or as a character of its own is part of the name, as a neutral character is.
TEST(IniFile, SectionNamesKeepEveryCharacter)
{
    for (const char* folder : {"/site/ア", "/site/ゾ", "/site/ゾ/sub", "/site/ゼ", "/site/a]b", "/site/[x]"}) {
        TempDir dir;
        const AnsiString file = dir.File("Kelvadore.ini");
        TIniFile ini(file);
        ini.WriteString(folder, "IgnoreTemplate", "1");
        ini.WriteString("/site", "IgnoreTemplate", "2");
        ini.WriteString(folder, "Sort", "3");
        EXPECT_EQ(ini.ReadString(folder, "IgnoreTemplate", ""), "1") << folder;
        EXPECT_EQ(ini.ReadString("/site", "IgnoreTemplate", ""), "2") << folder;
        TStringList sections;
        ini.ReadSections(&sections);
        EXPECT_EQ(sections.Count(), 2) << folder;
        if (sections.Count() == 2) { EXPECT_EQ(sections[0], folder); }
        // A fresh parse of the file reads the same.
        TStringList keys;
        TIniFile(dir.Write("copy.ini", dir.Read("Kelvadore.ini"))).ReadSection(folder, &keys);
        EXPECT_EQ(keys.CommaText(), "IgnoreTemplate,Sort") << folder;
    }
    // A header with text after its "]" still ends at the first one.
    TempDir dir;
    TIniFile ini(dir.Write("c.ini", "[S] ; note\r\na=1\r\n[ゾ\r\nb=2\r\n"));
    EXPECT_EQ(ini.ReadString("S", "a", ""), "1");
    EXPECT_EQ(ini.ReadString("ゾ", "b", ""), "2");
}

TEST(IniFile, UnwritableFileRaisesWithItsName)
{
    TempDir dir;
    const AnsiString missingFolder = dir.File("no/such/folder.ini");
    const AnsiString folder = dir.File("folder.ini");
    ::mkdir(folder.c_str(), 0755);
    for (const AnsiString& path : {missingFolder, folder}) {
        TIniFile ini(path);
        try {
            ini.WriteString("S", "a", "1");
            ADD_FAILURE() << "no exception for " << path;
        } catch (const EIniFileException& e) {
            EXPECT_NE(e.Message().find(path), AnsiString::npos);
        }
        EXPECT_EQ(ini.ReadString("S", "a", "none"), "none");
    }
}

// A settings file its owner made read-only stays as it is; the write says so and reads go on.
TEST(IniFile, ReadOnlyFileIsLeftAsItIs)
{
    TempDir dir;
    const AnsiString file = dir.Write("Kelvadore.ini", "[S]\r\nkeep=1\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    TIniFile ini(file);
    try {
        ini.WriteString("S", "keep", "2");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), file + " に書き込めません");
    }
    EXPECT_THROW(ini.WriteStrings("L", {{"total", "0"}}), EIniFileException);
    EXPECT_EQ(ini.ReadString("S", "keep", ""), "1");
    EXPECT_EQ(dir.Read("Kelvadore.ini"), "[S]\r\nkeep=1\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ::chmod(file.c_str(), 0644);
}

TEST(IniFile, FileThatCannotBeReadIsNotOverwritten)
{
    TFilePermissionsEnforced asUser;
    TempDir dir;
    const AnsiString file = dir.Write("locked.ini", "[S]\r\nkeep=1\r\n");
    ::chmod(file.c_str(), 0200);
    TIniFile locked(file);
    EXPECT_EQ(locked.ReadString("S", "keep", "none"), "none");
    EXPECT_THROW(locked.WriteString("S", "a", "1"), EIniFileException);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(dir.Read("locked.ini"), "[S]\r\nkeep=1\r\n");
}

}  // namespace

namespace {

TEST(IniFile, ValuesFollowTheProfileRules)
{
    TempDir dir;
    const std::string longValue(3000, 'x');
    // 2046 single bytes and then a double-byte character: the cut keeps whole characters.
    const std::string dbcsValue = std::string(2046, 'y') + "あ";
    const AnsiString file = dir.Write("v.ini", "[S]\r\ndq=\"a b\"\r\nsq='c'\r\nodd=\"d\r\ninner=e\"f\"\r\nlong=" +
                                                   longValue + "\r\ndbcs=" + dbcsValue + "\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "dq", ""), "a b");
    EXPECT_EQ(ini.ReadString("S", "sq", ""), "c");
    EXPECT_EQ(ini.ReadString("S", "odd", ""), "\"d");
    EXPECT_EQ(ini.ReadString("S", "inner", ""), "e\"f\"");
    EXPECT_EQ(ini.ReadString("S", "long", ""), std::string(2047, 'x'));
    EXPECT_EQ(ini.ReadString("S", "dbcs", ""), std::string(2046, 'y'));

    struct {
        const char* Value;
        int Expected;
    } const integers[] = {{"0x1F", 31}, {"$1F", 31}, {"0X10", 16}, {" 7 ", 7}, {"-12", -12}, {"12abc", -1},
                          {"0x", -1},   {"", -1},    {"abc", -1},  {"\"5\"", 5}};
    for (const auto& c : integers) {
        ini.WriteString("I", "k", c.Value);
        EXPECT_EQ(ini.ReadInteger("I", "k", -1), c.Expected) << c.Value;
    }
}

TEST(IniFile, LineBreaksAreRefusedWithTheWriteError)
{
    TempDir dir;
    const AnsiString file = dir.Write("w.ini", "[S]\r\na=1\r\n");
    TIniFile ini(file);
    for (const auto& [section, key, value] : {std::tuple<AnsiString, AnsiString, AnsiString>{"S", "a", "x\r\n[T]"},
                                              {"S", "b\n", "1"},
                                              {"S\r", "c", "1"}}) {
        try {
            ini.WriteString(section, key, value);
            ADD_FAILURE() << "a line break was written";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), file + " に書き込めません");
        }
    }
    EXPECT_EQ(dir.Read("w.ini"), "[S]\r\na=1\r\n");
}

// A whole list in one write: keys found in place keep their spelling and position, new ones go
// after the section's last entry, other lines stay; a line break anywhere writes nothing.
TEST(IniFile, PairsAreReadAndWrittenAtOnce)
{
    TempDir dir;
    const AnsiString file = dir.Write("p.ini", "[List]\r\nTOTAL=1\r\n; note\r\n0=\"a\"\r\n0=second\r\n\r\n[Other]\r\nx=1\r\n");
    TIniFile ini(file);
    TIniFile::TKeyValues pairs;
    ini.ReadSectionPairs("list", pairs);
    EXPECT_EQ(pairs, (TIniFile::TKeyValues{{"TOTAL", "1"}, {"0", "a"}, {"0", "second"}}));
    ini.WriteStrings("LIST", {{"total", "2"}, {"0", "b"}, {"1", "c"}});
    EXPECT_EQ(dir.Read("p.ini"),
              "[List]\r\nTOTAL=2\r\n; note\r\n0=b\r\n0=second\r\n1=c\r\n\r\n[Other]\r\nx=1\r\n");
    ini.WriteStrings("New", {{"k", "v"}});
    EXPECT_EQ(ini.ReadString("New", "k", ""), "v");
    EXPECT_THROW(ini.WriteStrings("List", {{"0", "ok"}, {"1", "x\ny"}}), EIniFileException);
    EXPECT_EQ(ini.ReadString("List", "0", ""), "b");
}

}  // namespace
