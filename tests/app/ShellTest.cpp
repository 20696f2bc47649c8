// Browser preview and shell services: what reaches the desktop for each preview style and browser choice, argument lists, trash, moving and the file properties window.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "AppTesting.h"
#include "app/Tappinfo.h"
#include "app/UFileProperty.h"
#include "editor/VEditor.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"
#include "settings/Ushortcutoption.h"
#include "win/ShellRun.h"

namespace {

class ShellTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShellRequestHandler = [this](const TShellRequest& R) {
            Requests.push_back(R);
            return true;
        };
        Start();
        Boxes.Boxes.clear();
    }
    void Set(const char* Section, const char* Key, const AnsiString& Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    // What the last request handed to the desktop: the document, or the program and its
    // arguments joined by '|'.
    AnsiString Last() const
    {
        if (Requests.empty()) return "(none)";
        const TShellRequest& r = Requests.back();
        if (r.Program.empty()) return r.Document;
        AnsiString s = r.Program;
        for (const AnsiString& a : r.Arguments) s += "|" + a;
        return s;
    }
    std::vector<TShellRequest> Requests;
};

// Without a browser or another program for a file, the desktop says nothing: the program does.
TEST_F(ShellTest, NothingToOpenWithIsSaid)
{
    ShellRequestHandler = [this](const TShellRequest& R) {
        Requests.push_back(R);
        return false;
    };
    const AnsiString page = Dir.Write("page.htm", "<p>x</p>\r\n");
    Window->AppInfo->Activate(page);
    Boxes.Boxes.clear();
    SimulateMenuChoice(Window->BrowseCurrentFile1);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, page + " を開くプログラムが見つかりませんでした。\r\n"
                                          "ブラウザなど、開くためのプログラムがインストールされているかご確認ください。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    // A browser of the list that does not start.
    Set("BROWSERLIST", "total", "1");
    Set("BROWSERLIST", "0", "Browser,/nowhere/browser,0");
    SimulateMenuChoice(Window->BrowseCurrentFile1);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[1].Text, "/nowhere/browser を起動できませんでした。");
}

TEST_F(ShellTest, PreviewStyles)
{
    ForceDirectory(Dir.File("site"));
    Dir.Write("site/style.css", "");
    Dir.Write("site/pic.gif", "");
    const AnsiString page = Dir.Write("site/index.htm", "<a href=\"style.css\">\r\n");
    Window->AppInfo->Activate(page);
    Window->Memo->Lines()->SetText("<link href=\"style.css\"><img src=\"pic.gif\"><a href=\"http://x/\">\r\n");
    Window->Memo->SetModified(true);

    // Style 0: the file on disk, although a tab holds unsaved changes.
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), page);

    // Style 1: a preview copy with the local links made absolute.
    Set("BROWSING", "BrowseStyle", "1");
    Window->BrowseFile(page, "");
    const AnsiString preview = Folder + "/BrowseTemp.htm";
    EXPECT_EQ(Last(), preview);
    EXPECT_EQ(Dir.Read("BrowseTemp.htm"), "<link href=\"file://" + Folder + "/site/style.css\"><img src=\"file://" +
                                              Folder + "/site/pic.gif\"><a href=\"http://x/\">\r\n");
    // Without changes, and for the keyboard map, the file itself.
    Window->Memo->SetModified(false);
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), page);
    Window->Memo->SetModified(true);
    Window->ShowKeybordMapClick(nullptr);
    EXPECT_EQ(Last(), Folder + "/KeyMap.htm");

    // Not HTML (letter case counts), or an address: straight to the desktop whatever the style.
    for (const AnsiString& p : {Folder + "/site/style.css", Folder + "/site/INDEX.HTM", AnsiString("http://x/a.htm")}) {
        Window->BrowseFile(p, "");
        EXPECT_EQ(Last(), p);
    }
    EXPECT_FALSE(Dir.Read("BrowseTemp.htm").empty());
}

// The preview copy rewrites each link inside its own attribute: a link whose value ends another
// one's ("表.html" and "図表.html", "a.html" and "data.html") leaves that one whole.
TEST_F(ShellTest, ThePreviewCopyRewritesEachLinkInItsOwnAttribute)
{
    ForceDirectory(Dir.File("site"));
    const AnsiString page = Dir.Write("site/index.htm", "");
    Window->AppInfo->Activate(page);
    Set("BROWSING", "BrowseStyle", "1");
    const AnsiString text = "<a href=\"表.html\">表</a> <a href=\"図表.html\">図表</a>\r\n"
                            "<a href=\"a.html\">a.html</a> <a href='data.html'>data</a>\r\n";
    Window->Memo->Lines()->SetText(text);
    Window->Memo->SetModified(true);
    SimulateMenuChoice(Window->BrowseCurrentFile1);
    EXPECT_EQ(Last(), Folder + "/BrowseTemp.htm");
    const AnsiString site = "file://" + Folder + "/site/";
    EXPECT_EQ(Dir.Read("BrowseTemp.htm"), "<a href=\"" + site + "表.html\">表</a> <a href=\"" + site + "図表.html\">図表</a>\r\n"
                                          "<a href=\"" + site + "a.html\">a.html</a> <a href='" + site + "data.html'>data</a>\r\n");
    EXPECT_EQ(Window->Memo->Lines()->GetTextStr(), text);  // the document itself is untouched
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// In the copy's addresses, what an address reads otherwise is encoded: a folder "s #1 x" is no
// anchor, and a name holding a quote of the other kind than its value's is read whole.
TEST_F(ShellTest, ThePreviewCopyEncodesWhatAnAddressWouldReadOtherwise)
{
    ForceDirectory(Dir.File("s #1 x"));
    const AnsiString page = Dir.Write("s #1 x/index.htm", "");
    Window->AppInfo->Activate(page);
    Set("BROWSING", "BrowseStyle", "1");
    const AnsiString text = "<a href=\"a b.html\">1</a> <a href=\"it's.html\">2</a> <a href='q\"t.html'>3</a>\r\n"
                            "<a href=\"a b.html#top\">4</a> <img src=\"100%.png\" onclick=\"if (x > 1) go()\">\r\n";
    Window->Memo->Lines()->SetText(text);
    Window->Memo->SetModified(true);
    SimulateMenuChoice(Window->BrowseCurrentFile1);
    EXPECT_EQ(Last(), Folder + "/BrowseTemp.htm");
    const AnsiString site = "file://" + Folder + "/s%20%231%20x/";
    EXPECT_EQ(Dir.Read("BrowseTemp.htm"), "<a href=\"" + site + "a%20b.html\">1</a> <a href=\"" + site + "it%27s.html\">2</a> "
                                          "<a href='" + site + "q%22t.html'>3</a>\r\n"
                                          "<a href=\"" + site + "a%20b.html#top\">4</a> <img src=\"" + site +
                                          "100%25.png\" onclick=\"if (x > 1) go()\">\r\n");
    EXPECT_EQ(Window->Memo->Lines()->GetTextStr(), text);
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Only the page's folder is a path to encode: a link's own text is an address already, so its
// escapes, its query and its anchor stay as written, and only what would end the value or begins
// no escape is encoded in it. Blanks at either end of a value are dropped, as a browser drops
// them; a Japanese name whose trail byte is '\' ("ソ", "表") stays whole.
TEST_F(ShellTest, ThePreviewCopyKeepsALinksOwnTextAsAnAddress)
{
    ForceDirectory(Dir.File("s #1 x"));
    const AnsiString page = Dir.Write("s #1 x/index.htm", "");
    Window->AppInfo->Activate(page);
    Set("BROWSING", "BrowseStyle", "1");
    const AnsiString site = "file://" + Folder + "/s%20%231%20x/";
    struct Case {
        AnsiString Written, Copied;
    };
    const Case cases[] = {
        {"href=\"a%20b.html\"", "href=\"" + site + "a%20b.html\""},
        {"href=\"%E3%83%9A.html\"", "href=\"" + site + "%E3%83%9A.html\""},
        {"href=\"x.html?q=1#f\"", "href=\"" + site + "x.html?q=1#f\""},
        {"href=x.html?q=%41&r=a%2fb", "href=" + site + "x.html?q=%41&r=a%2fb"},
        {"src=\" lead.png \"", "src=\"" + site + "lead.png\""},
        {"src=\"100%.png\"", "src=\"" + site + "100%25.png\""},
        {"href=\"%zz%4.html\"", "href=\"" + site + "%25zz%254.html\""},
        {"href=\"a b\t.html#t p\"", "href=\"" + site + "a%20b%09.html#t%20p\""},
        {"href='q\"t.html'", "href='" + site + "q%22t.html'"},
        {"href=\"it's.html\"", "href=\"" + site + "it%27s.html\""},
        {"href=\"a<b>.html\"", "href=\"" + site + "a%3Cb%3E.html\""},
        {"href=\"ソ表.html#表\"", "href=\"" + site + "ソ表.html#表\""},
        {"src=\"sub\\ソ.png\"", "src=\"" + site + "sub/ソ.png\""},
        // A link that reaches up leaves the encoded folder behind; its own text stays an address.
        {"src=\"../表 %7E.png\"", "src=\"file://" + Folder + "/表%20%7E.png\""},
        {"href=\"file:///a%20b.html\"", "href=\"file:///a%20b.html\""},
    };
    AnsiString text, copy;
    for (const Case& c : cases) {
        text += "<a " + c.Written + ">\r\n";
        copy += "<a " + c.Copied + ">\r\n";
    }
    Window->Memo->Lines()->SetText(text);
    Window->Memo->SetModified(true);
    PressKey(Window->Memo, VK_F1 + 8);  // 閲覧: F9
    EXPECT_EQ(Last(), Folder + "/BrowseTemp.htm");
    TStringList got, want;
    got.SetText(Dir.Read("BrowseTemp.htm"));
    want.SetText(copy);
    ASSERT_EQ(got.Count(), want.Count());
    for (int i = 0; i < want.Count(); ++i) EXPECT_EQ(got.Get(i), want.Get(i)) << cases[i].Written;
    EXPECT_EQ(Window->Memo->Lines()->GetTextStr(), text);
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ShellTest, BrowserChoice)
{
    const AnsiString page = Dir.Write("a b.htm", "");
    Window->BrowseFile(page, "/opt/my browser");
    EXPECT_EQ(Last(), "/opt/my browser|" + page);  // one argument, blanks and all

    Set("BROWSERLIST", "total", "3");
    Set("BROWSERLIST", "0", "First,/usr/bin/first,-1");
    Set("BROWSERLIST", "1", "Broken,/usr/bin/broken");
    Set("BROWSERLIST", "2", "Second,/usr/bin/second,0");
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), "/usr/bin/second|" + page);

    Set("BROWSERLIST", "2", "Second,/usr/bin/second,-1");
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), page);
    Set("BROWSERLIST", "total", "x");  // a broken list names no browser
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), page);
}

TEST_F(ShellTest, OpeningWithTheDesktop)
{
    Window->ShellOpen(Window.get(), "/site/DIR//page.htm");
    EXPECT_EQ(Last(), "/site/page.htm");
    Window->ShellOpen(Window.get(), "/page.htm");
    EXPECT_EQ(Last(), "/page.htm");
    Window->ShellOpen(Window.get(), "/usr/bin/tool", "-a \"two words\" ;rm -rf x");
    EXPECT_EQ(Last(), "/usr/bin/tool|-a|two words|;rm|-rf|x");
    // "0" is what callers pass for documents and folders: they go to the desktop's opener, and
    // so does a document given other parameters. Only a runnable file is started as a program.
    const AnsiString doc = Dir.Write("page.htm", "x");
    const AnsiString tool = Dir.Write("tool.sh", "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);
    const struct {
        AnsiString Path, Parameters, Expected;
    } cases[] = {
        {doc, "0", doc},
        {Dir.Path(), "0", Dir.Path()},
        {doc, "-x", doc},
        {Dir.Path(), "--all", Dir.Path()},
        {tool, "0", tool},
        {tool, "-a b", tool + "|-a|b"},
        {"http://x/", "1", "http://x/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + " " + c.Parameters);
        Window->ShellOpen(Window.get(), c.Path, c.Parameters);
        EXPECT_EQ(Last(), c.Expected);
    }
    Window->SendMailClick(nullptr);
    EXPECT_EQ(Last().rfind("mailto:", 0), 0u);

    EXPECT_EQ(SplitArguments(" a  \"b \"\"c\"\" d\" \"\" e"), (std::vector<AnsiString>{"a", "b \"c\" d", "", "e"}));
    TStringList lines;
    lines.Add("aba");
    TMain::ReplaceInLines(&lines, "a", "aa");
    EXPECT_EQ(lines[0], "aabaa");
}

// The trash is the user's own, made where it is missing; an item counts as moved only once it
// is there, and nothing is ever written into the folder the program was started from.
TEST_F(ShellTest, TheTrashIsTheUsersOwnAndNeverTheWorkingFolder)
{
    const AnsiString work = Dir.Path() + "work";
    ForceDirectory(work);
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(work.c_str()), 0);
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    struct Restore {
        std::string Cwd, Home;
        ~Restore()
        {
            [[maybe_unused]] const int back = ::chdir(Cwd.c_str());
            setenv("HOME", Home.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
        }
    } restore{before, savedHome};

    // Names in the program's own encoding, as the file selector hands them over.
    auto Put = [this](const char* Name, const char* Text) { WriteFileReplacing(Dir.File(Name), Text); };

    // A home without ~/.local/share: the trash is made below it, private to the user.
    const AnsiString fresh = Dir.Path() + "home";
    ForceDirectory(fresh);
    setenv("HOME", fresh.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    ForceDirectory(Dir.File("site"));
    ForceDirectory(Dir.File("site/ゼ folder"));
    Put("site/ゼ folder/page.htm", "p");
    Put("site/ゼ folder.htm", "f");
    EXPECT_TRUE(MoveToTrash(Dir.File("site/ゼ folder")));
    EXPECT_TRUE(MoveToTrash(Dir.File("site/ゼ folder.htm")));
    Put("site/ゼ folder.htm", "again");
    EXPECT_TRUE(MoveToTrash(Dir.File("site/ゼ folder.htm")));  // the same name a second time
    const AnsiString trash = fresh + "/.local/share/Trash";
    EXPECT_EQ(ReadWholeFile(trash + "/files/ゼ folder/page.htm"), "p");
    EXPECT_EQ(ReadWholeFile(trash + "/files/ゼ folder.htm"), "f");
    EXPECT_EQ(ReadWholeFile(trash + "/files/ゼ folder.2.htm"), "again");
    const AnsiString info = ReadWholeFile(trash + "/info/ゼ folder.trashinfo");
    const std::string site = SysPath(Dir.File("site"));
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + site + "/%E3%82%BC%20folder\nDeletionDate=", 0), 0u) << info;
    EXPECT_TRUE(FileExists(trash + "/info/ゼ folder.2.htm.trashinfo"));
    struct stat st{};
    ASSERT_EQ(::stat((trash + "/files").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(DirectoryExists(Dir.File("site/ゼ folder")));

    // A relative data folder is not the user's: the home one serves.
    setenv("XDG_DATA_HOME", "relative", 1);
    Put("site/r.htm", "r");
    EXPECT_TRUE(MoveToTrash(Dir.File("site/r.htm")));
    EXPECT_TRUE(FileExists(trash + "/files/r.htm"));

    // A trash that cannot be made: the move fails and the item stays where it was.
    const AnsiString blocked = Dir.Write("blocked", "a file where a folder would go");
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    Put("site/kept.htm", "k");
    EXPECT_FALSE(MoveToTrash(Dir.File("site/kept.htm")));
    EXPECT_EQ(ReadWholeFile(Dir.File("site/kept.htm")), "k");
    EXPECT_FALSE(MoveToTrash(Dir.File("site/none.htm")));

    EXPECT_TRUE(ListDirectory(work).empty());
}

// The help files: shipped with the program, opened from the help folder, or a message naming the
// missing one; the keyboard map is written from the keys the menus carry now.
TEST_F(ShellTest, HelpFilesOpenOrSayThatTheyAreMissing)
{
    for (const char* name : {"readme.txt", "info.txt"}) {
        const AnsiString shipped = ReadWholeFile(AnsiString(KV_DATA_DIR) + "/" + name);
        EXPECT_NE(AnsiFind(shipped, "ケルヴァドール"), AnsiString::npos) << name;
    }
    const auto open = [&](const char* Name) {
        Requests.clear();
        Boxes.Boxes.clear();
        if (AnsiString(Name) == "readme.txt") Window->OpenReadmeTextClick(nullptr);
        else Window->OpenInfoTextClick(nullptr);
    };
    for (const char* name : {"readme.txt", "info.txt"}) {
        open(name);
        EXPECT_TRUE(Requests.empty()) << name;
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << name;
        EXPECT_EQ(Boxes.Boxes[0].Text, "ヘルプファイル「" + AnsiString(name) + "」が見つかりません。\r\n" + Folder + "/" + name);
        Dir.Write(name, "x");
        open(name);
        EXPECT_EQ(Last(), Folder + "/" + name);
        EXPECT_TRUE(Boxes.Boxes.empty()) << name;
    }

    Window->Item("EditUndo")->SetShortCut(TextToShortCut("Shift+Alt+F9"));
    Window->ShowKeybordMapClick(nullptr);
    EXPECT_EQ(Last(), Folder + "/KeyMap.htm");
    const AnsiString page = Dir.Read("KeyMap.htm");
    EXPECT_NE(AnsiFind(page, "<tr><td>Shift+Alt+F9</td><td>元に戻す(U)</td><td>編集(E)</td></tr>"), AnsiString::npos);
    EXPECT_NE(AnsiFind(page, "<td>強調 &lt;B&gt;</td>"), AnsiString::npos);
    EXPECT_EQ(AnsiFind(page, "<td>Ctrl+Z</td>"), AnsiString::npos);
}

TEST_F(ShellTest, TrashMovingAndProperties)
{
    // The trash of a home folder of the test's own.
    const AnsiString data = Dir.Path() + "data";
    ForceDirectory(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const AnsiString file = Dir.Write("gone.htm", "x");
    {
        // Our own question first; No keeps the file, a failure is reported.
        TMessageBoxRecorder boxes(IDNO);
        boxes.Answers = {IDNO, IDYES};
        EXPECT_TRUE(Window->DeleteToRecycleBin(file, 0));
        EXPECT_TRUE(FileExists(file));
        EXPECT_FALSE(Window->DeleteToRecycleBin(file, 0));
        EXPECT_FALSE(FileExists(file));
        EXPECT_TRUE(Window->DeleteToRecycleBin(Dir.File("none.htm"), 0));
        ASSERT_EQ(boxes.Boxes.size(), 3u);
        EXPECT_EQ(boxes.Boxes[0].Text, "「gone.htm」をごみ箱に移動しますか？");
        EXPECT_EQ(boxes.Boxes[2].Text, "「none.htm」をごみ箱に移動できませんでした。");
    }
    unsetenv("XDG_DATA_HOME");

    const AnsiString a = Dir.Write("a.htm", "a");
    ForceDirectory(Dir.File("sub"));
    EXPECT_FALSE(Window->MoveWithUndo(a, Dir.File("sub"), 0));  // into the folder
    EXPECT_EQ(Dir.Read("sub/a.htm"), "a");
    Dir.Write("b.htm", "b");
    EXPECT_TRUE(Window->MoveWithUndo(Dir.File("b.htm"), Dir.File("sub/a.htm"), 0));  // never over a file
    EXPECT_EQ(Dir.Read("sub/a.htm"), "a");
    EXPECT_EQ(Dir.Read("b.htm"), "b");

    EXPECT_EQ(TFilePropertyForm::FormatBytes(5000000000LL), "5,000,000,000 バイト");
    EXPECT_EQ(TFilePropertyForm::FormatBytes(12), "12 バイト");
    ASSERT_EQ(::chmod(Dir.File("b.htm").c_str(), 0640), 0);
    TFilePropertyForm form(nullptr);
    form.ShowFile(Dir.File("b.htm"));
    EXPECT_EQ(form.NameValue->Caption(), "b.htm");
    EXPECT_EQ(form.FolderValue->Caption(), Folder);
    EXPECT_EQ(form.SizeValue->Caption(), "1 バイト");
    EXPECT_EQ(form.PermissionValue->Caption(), "rw-r----- (640)");
    form.ShowFile(Dir.File("none"));
    EXPECT_EQ(form.KindValue->Caption(), "このファイルは存在しません");
}

}  // namespace

namespace {

TEST_F(ShellTest, PreviewOfABackgroundTabAndSavingBeforeBrowsing)
{
    ForceDirectory(Dir.File("site"));
    const AnsiString page = Dir.Write("site/index.htm", "<p>\r\n");
    const AnsiString other = Dir.Write("site/other.htm", "");
    Window->AppInfo->Activate(page);
    Window->Memo->SetSelText("changed ");
    Window->AppInfo->Activate(other);  // the page lives in its temporary copy now
    Set("BROWSING", "BrowseStyle", "1");
    Window->BrowseFile(page, "");
    EXPECT_EQ(Last(), Folder + "/BrowseTemp.htm");
    EXPECT_EQ(Dir.Read("BrowseTemp.htm"), "changed <p>\r\n");

    // Saving first: a document saved for the first time is browsed under its new name.
    Set("BROWSING", "BrowseStyle", "2");
    Window->AppInfo->Activate("");
    Window->Memo->SetSelText("<p>new</p>");
    const AnsiString chosen = Folder + "/site/new.htm";
    SaveDialogHandler = [&](TSaveDialog* D) {
        D->FileName = chosen;
        return true;
    };
    Window->BrowseFile(Window->AppInfo->GetActivePath(), "");
    SaveDialogHandler = nullptr;
    EXPECT_EQ(Last(), chosen);
    EXPECT_EQ(Dir.Read("site/new.htm"), "<p>new</p>\r\n");
}

}  // namespace
