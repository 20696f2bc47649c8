// The settings-file service: where files lie, reads and writes through to the file, numbered lists and the text splitter.
#include <sys/stat.h>
#include <unistd.h>

#include "AppTesting.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

using Settings = ProgramFolderTest;

// Bare names and relative paths are resolved against the program folder; an absolute path is kept
// as it is.
TEST_F(Settings, BareNamesLieInTheProgramFolderAndEveryCallGoesToTheFile)
{
    EXPECT_EQ(TMain::ResolveIniFile("Kelvadore.ini"), Folder + "/Kelvadore.ini");
    EXPECT_EQ(TMain::ResolveIniFile("kvs/user/user.dat"), Folder + "/kvs/user/user.dat");
    EXPECT_EQ(TMain::ResolveIniFile("/etc/x.ini"), "/etc/x.ini");

    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "BOOT", "Splash", 1), 1);
    // Reading a missing file returns the default and does not create the file.
    EXPECT_FALSE(FileExists(Folder + "/Kelvadore.ini"));
    TMain::WriteIniInteger("Kelvadore.ini", "BOOT", "Splash", 0);
    // The first write creates the file with only that section and key, on CRLF lines.
    EXPECT_EQ(Ini(), "[BOOT]\r\nSplash=0\r\n");
    // Another object, or another program, changing the file is seen by the next read.
    TIniFile other(Folder + "/Kelvadore.ini");
    other.WriteString("boot", "splash", "7");
    // The other object wrote "boot"/"splash" in lower case, and this read finds 7, so section and
    // key names match regardless of case and each read goes back to the file.
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "BOOT", "Splash", 1), 7);
    TMain::WriteIniString("Kelvadore.ini", "MAIN", "maximized", "1");
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "MAIN", "Maximized", 0), 1);
    EXPECT_EQ(TMain::ReadIniString("Kelvadore.ini", "MAIN", "Missing", "def"), "def");
}

TEST_F(Settings, WriteErrorsNameTheFile)
{
    try {
        TMain::WriteIniString("no/such/folder.ini", "S", "k", "v");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The message names the resolved full path, not the name that was passed in.
        EXPECT_EQ(e.Message(), Folder + "/no/such/folder.ini に書き込めません");
    }
}

TEST_F(Settings, NumberedListsAreCutWrittenAndAppended)
{
    TStringList twelve;
    for (int i = 0; i < 12; ++i) twelve.Add("item" + IntToStr(i));
    // The list is cut to 10 entries, and then "total" plus keys 0 to 9 are written.
    TMain::WriteIniList("list.ini", "L", &twelve, 10);
    EXPECT_EQ(twelve.Count(), 10);  // the caller's list is cut as well
    TIniFile ini(Folder + "/list.ini");
    EXPECT_EQ(ini.ReadInteger("L", "total", 0), 10);
    EXPECT_EQ(ini.ReadString("L", "9", ""), "item9");
    EXPECT_FALSE(ini.ValueExists("L", "10"));

    TStringList three;
    three.Add("a");
    three.Add("b");
    three.Add("c");
    TMain::WriteIniList("list.ini", "L", &three, 10);
    // The total now reads 3, so the stale keys 3 to 9 are ignored on read.
    EXPECT_EQ(ini.ReadString("L", "5", ""), "item5");  // keys above total stay

    TStringList read;
    read.Add("x");
    read.Add("y");
    EXPECT_TRUE(TMain::ReadIniList("list.ini", "L", &read));
    // Entries are appended after the list's existing ones, and only the first total (3) keys are
    // read.
    EXPECT_EQ(read.CommaText(), "x,y,a,b,c");
    // A missing section returns false and leaves the list untouched.
    EXPECT_FALSE(TMain::ReadIniList("list.ini", "Missing", &read));
    EXPECT_EQ(read.Count(), 5);

    ini.WriteString("N", "total", "-2");
    EXPECT_TRUE(TMain::ReadIniList("list.ini", "N", &read));
    // A negative total adds nothing yet still returns true.
    EXPECT_EQ(read.Count(), 5);
    ini.WriteString("N", "total", "$3");
    try {
        TMain::ReadIniList("list.ini", "N", &read);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'$3' は整数ではありません");
    }
}

TEST(SplitText, PartsBetweenDelimiters)
{
    struct {
        AnsiString Text, Delimiter, Expected;
    } const cases[] = {
        {"a,b,", ",", "a|b|"},
        {"", ",", ""},
        {"a,b", "", "a,b"},
        {"one::two", "::", "one|two"},
        // 0x81 0x41 is one character whose trail byte is 'A': it holds no delimiter "A".
        {"x\x81" "AyAz", "A", "x\x81" "Ay|z"},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.Add("old");
        // The list is cleared first, so "old" never appears; a trailing delimiter yields an empty
        // last part, an empty delimiter keeps the text whole, and empty text yields no parts.
        TMain::SplitText(c.Text, c.Delimiter, &l);
        AnsiString joined;
        for (int i = 0; i < l.Count(); ++i) joined += (i ? "|" : "") + l[i];
        EXPECT_EQ(joined, c.Expected) << c.Text;
    }
}

}  // namespace
