// The information store: the information file's fields and node lines, the window's download, its tree and its life, and its openers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppTesting.h"
#include "script/Tkvsscript.h"
#include "stores/Tgethttpthread.h"
#include "stores/UInformationStore.h"
#include "support/LoopbackHttpServer.h"
#include "win/ShellRun.h"

namespace {

std::vector<AnsiString> Split(const AnsiString& Line)
{
    // Wraps SplitFields in a vector, so EXPECT_EQ can compare and print whole results.
    TStringList fields;
    TInformationStoreForm::SplitFields(Line, ',', &fields);
    std::vector<AnsiString> v;
    for (int i = 0; i < fields.Count(); ++i) v.push_back(fields[i]);
    return v;
}

TEST(InformationFile, FieldsSplitAtCommasOutsideParentheses)
{
    using V = std::vector<AnsiString>;
    EXPECT_EQ(Split("a,b"), (V{"a", "b"}));
    // The comma inside go(1,2) is held by the parentheses, so the action stays in one field.
    EXPECT_EQ(Split("#Title?3,javascript:go(1,2)"), (V{"#Title?3", "javascript:go(1,2)"}));
    // Blanks, tabs and the \x01 control byte are trimmed from each field's ends.
    EXPECT_EQ(Split(" a ,\tb\x01 "), (V{"a", "b"}));
    // A trailing comma adds no empty last field, while an empty field between commas is kept.
    EXPECT_EQ(Split("a,b,"), (V{"a", "b"}));
    EXPECT_EQ(Split("a,,b"), (V{"a", "", "b"}));
    EXPECT_EQ(Split("x(1,2),y,z(3)"), (V{"x(1,2)", "y", "z(3)"}));
    EXPECT_EQ(Split("x(1,2)w,y"), (V{"x(1,2)w", "y"}));
    // A ")" before any "(" opens nothing, and an unclosed "(" at the end does not join the fields.
    EXPECT_EQ(Split(")a,b("), (V{")a", "b("}));
    EXPECT_EQ(Split("#日本語?1,http://a/"), (V{"#日本語?1", "http://a/"}));
    TStringList fields;
    TInformationStoreForm::SplitFields("p,q(1,2),r", ',', &fields);
    // JoinFields reverses SplitFields: the joined text is the same as the input.
    EXPECT_EQ(TInformationStoreForm::JoinFields(&fields, ","), "p,q(1,2),r");
}

class InformationStoreTest : public MainWindowTest {
protected:
    // Set-up order matters. The quiet start is prepared before Start, the served folder exists
    // before the server uses it, the download limits are swapped for the loopback ones, and shell
    // requests are recorded in Opened instead of being run.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ForceDirectory(Folder + "/site");
        SavedLimits = TGetHttpThread::Limits;
        TGetHttpThread::Limits = LoopbackLimits();
        ShellRequestHandler = [this](const TShellRequest& R) {
            Opened.push_back(R.Document);
            return true;
        };
        Start();
    }
    // Undoes SetUp in reverse. Limits is class-wide, so leaving it changed would affect later
    // tests.
    void TearDown() override
    {
        ShellRequestHandler = nullptr;
        TGetHttpThread::Limits = SavedLimits;
        MainWindowTest::TearDown();
    }
    // The information file as the server has it.
    void Serve(const AnsiString& Lines) { Dir.Write("site/news.dat", Lines); }
    // The cache file the window reads.
    void Cache(const AnsiString& Lines) { Dir.Write("newsbox/_newsdat.dat", Lines); }
    TInformationStoreForm* Open(const AnsiString& Path = "/news.dat")
    {
        Window->OpenNewsbox(Server.Host(), Path);
        // The main window stores the window it opened in the global InformationStoreForm, and that
        // pointer is what is returned.
        return InformationStoreForm;
    }
    // Refresh is enabled only while no download runs, so the tests read it as idle.
    static bool Idle(TInformationStoreForm* F) { return F->Refresh->Enabled(); }
    // The tree as "title|image|action" lines, children indented by two blanks.
    static std::vector<AnsiString> Tree(TInformationStoreForm* F)
    {
        std::vector<AnsiString> out;
        std::function<void(TTreeNode*, AnsiString)> walk = [&](TTreeNode* N, AnsiString Indent) {
            out.push_back(Indent + N->Text() + "|" + IntToStr(N->ImageIndex()) + "|" +
                          TInformationStoreForm::ActionOf(N));
            for (int i = 0; i < N->Count(); ++i) walk(N->Item(i), Indent + "  ");
        };
        for (int i = 0; i < F->TreeView1->RootCount(); ++i) walk(F->TreeView1->Roots(i), "");
        return out;
    }

    THttpLimits SavedLimits;
    TLoopbackHttpServer Server{Dir.Path() + "site"};
    std::vector<AnsiString> Opened;
};

TEST_F(InformationStoreTest, NodeLinesBuildTheTreeByDepthMarks)
{
    using V = std::vector<AnsiString>;
    // A path the server lacks makes the first download end quickly. Path is then set so that
    // ReloadClick reads the cache written by Cache().
    TInformationStoreForm* f = Open("/nothing-here");
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    f->Path = "/news.dat";
    struct Case {
        AnsiString Lines;
        V Tree;
    };
    const Case cases[] = {
        {"#A?5,*\r\n##B,page.html\r\n#C", {"A|5|", "  B|-1|page.html", "C|-1|"}},
        {"#A\r\n##Ignored,x\r\n#B?12x\r\n#C?12\r\n#D?1234", {"A|-1|", "B|-1|", "C|12|", "D|123|"}},
        {"#Link,javascript:go(1,2)\r\n#Two,a,b\r\n#Group?3,*,extra", {"Link|-1|javascript:go(1,2)", "Two|-1|a,b", "Group|3|"}},
        {"\r\n  \r\n#A,*\r\n\r\n##B,*\r\n###C,u\r\n#D\r\nplain text\r\n#E", {"A|-1|", "  B|-1|", "    C|-1|u", "D|-1|"}},
        {"#a#b?2?7,x", {"b|7|x"}},
    };
    for (const Case& c : cases) {
        // Markers in other sections are ignored. The section and the start and end marks match
        // whatever their case.
        Cache("junk\r\n[other]\r\n#!START\r\n#Wrong\r\n#!END\r\n[main]\r\n#!start\r\n" + c.Lines + "\r\n#!End\r\n");
        f->ReloadClick(nullptr);
        EXPECT_EQ(Tree(f), c.Tree) << c.Lines;
    }
    // A missing section or marker, or no cache file at all, gives an empty tree.
    for (const char* file : {"[MAIN]\r\n#A\r\n#!END\r\n", "[MAIN]\r\n#!START\r\n#A\r\n", "#!START\r\n#A\r\n#!END\r\n"}) {
        Cache(file);
        f->ReloadClick(nullptr);
        EXPECT_TRUE(Tree(f).empty()) << file;
    }
    DeleteFile(Folder + "/newsbox/_newsdat.dat");
    f->ReloadClick(nullptr);
    EXPECT_TRUE(Tree(f).empty());
    // The node lines end where the end mark's text first shows.
    Cache("[MAIN]\r\n#!START\r\n#A\r\n#B #!END and more\r\n#C\r\n#!END\r\n");
    f->ReloadClick(nullptr);
    EXPECT_EQ(Tree(f), (V{"A|-1|", "B|-1|"}));
}

TEST_F(InformationStoreTest, NestingStopsAtSixteenLevelsAndBadFilesLoseNothing)
{
    TInformationStoreForm* f = Open("/nothing-here");
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    f->Path = "/news.dat";
    AnsiString lines;
    // 1000 lines, each one level deeper than the last: line d has d hash marks.
    for (int d = 1; d <= 1000; ++d) lines += AnsiString(static_cast<size_t>(d), '#') + "L" + IntToStr(d) + ",*\r\n";
    Cache("[MAIN]\r\n#!START\r\n" + lines + "#!END\r\n");
    f->ReloadClick(nullptr);
    int depth = 0;
    // Follows the first child downward and counts the levels, which must stop at MaxDepth.
    for (TTreeNode* n = f->TreeView1->RootCount() ? f->TreeView1->Roots(0) : nullptr; n; n = n->Count() ? n->Item(0) : nullptr)
        ++depth;
    EXPECT_EQ(depth, TInformationStoreForm::MaxDepth);
    // Binary bytes and a long line without a comma end in a tree of what could be read.
    std::string junk = "[MAIN]\r\n#!START\r\n#ok\r\n";
    // Since 37 is odd, the bytes cover all 256 values, including line breaks and zero bytes.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) & 0xFF);
    // 200000 unclosed "(" with no comma force the field scan through a never-closed parenthesis.
    junk += "\r\n#" + std::string(200000, '(') + "\r\n#!END\r\n";
    Cache(junk);
    f->ReloadClick(nullptr);
    ASSERT_GE(f->TreeView1->RootCount(), 1);
    EXPECT_EQ(f->TreeView1->Roots(0)->Text(), "ok");
}

TEST_F(InformationStoreTest, TheWindowDownloadsWhenShown)
{
    Serve("[MAIN]\r\n#!START\r\n#ニュース?96,*\r\n##記事,http://example.test/a\r\n#!END\r\n");
    TInformationStoreForm* f = Open();
    EXPECT_EQ(f->Caption(), "最新情報 Newsbox");
    // While downloading, only Stop is enabled.
    EXPECT_FALSE(f->Refresh->Enabled());
    EXPECT_FALSE(f->Reload->Enabled());
    EXPECT_FALSE(f->Detail->Enabled());
    EXPECT_TRUE(f->Stop->Enabled());
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    // The tree is built from the served file: "?96" becomes the heading's image, and the article
    // keeps its URL as its action.
    EXPECT_EQ(Tree(f), (std::vector<AnsiString>{"ニュース|96|", "  記事|-1|http://example.test/a"}));
    EXPECT_EQ(f->StatusBar1->Panels(0)->Text(), "完了。");
    EXPECT_TRUE(f->Reload->Enabled());
    EXPECT_FALSE(f->Detail->Enabled());
    EXPECT_FALSE(f->Stop->Enabled());

    // Selecting an entry with an action enables 詳細, which opens it; a heading does not.
    TTreeNode* article = f->TreeView1->Roots(0)->Item(0);
    // Detail is enabled only for a node with an action. A heading whose action is "*" has none.
    f->TreeView1->SetSelected(article);
    EXPECT_TRUE(f->Detail->Enabled());
    f->Detail->Click();
    EXPECT_EQ(Opened, (std::vector<AnsiString>{"http://example.test/a"}));
    f->TreeView1->SetSelected(f->TreeView1->Roots(0));
    EXPECT_FALSE(f->Detail->Enabled());
    TTreeCellStyle style;
    f->TreeView1CustomDrawItem(f->TreeView1, article, style);
    // Nodes with an action are drawn blue and underlined, like links.
    EXPECT_EQ(style.TextColor, clBlue);
    EXPECT_EQ(style.FontStyle, fsUnderline);

    // 再読込 reads the cache again without a request; 再接続 downloads again.
    f->ReloadClick(nullptr);
    EXPECT_EQ(Server.Requests().size(), 1u);
    f->RefreshClick(nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    EXPECT_EQ(Server.Requests().size(), 2u);


    f->SetBounds(40, 50, 500, 300);
    // Closing is not immediate. The global pointer is cleared later, and the bounds are then found
    // in the Newsbox section.
    f->Close();
    EXPECT_TRUE(ProcessUntil([] { return InformationStoreForm == nullptr; }));
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "Newsbox", "Left", 0), 40);
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "Newsbox", "Height", 0), 300);
}

TEST_F(InformationStoreTest, AFailedDownloadKeepsTheCacheAndItsErrorStaysVisible)
{
    struct Case {
        const char* Path;
        // A prefix is enough, because the detail after "(" differs for /close and /garbage.
        const char* Error;  // the status bar's text begins with it
        bool FallsSilent = false;  // the server sends nothing: only the idle time ends it
    };
    const Case cases[] = {
        {"/missing.dat", "受信中にエラーが発生しました(HTTP 404)"},
        {"/redirect", "受信中にエラーが発生しました(HTTP 302)"},
        {"/silence", "受信中にエラーが発生しました(応答がありません)", true},
        {"/close", "受信中にエラーが発生しました("},
        {"/garbage", "受信中にエラーが発生しました("},
    };
    TInformationStoreForm* f = Open("/nothing-here");
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    for (const Case& c : cases) {
        f->Path = c.Path;
        // Only /silence uses a short 300 ms idle timeout, so the test does not wait long. The
        // others keep SafetyNetMs, so only their own error ends them.
        TGetHttpThread::Limits.IdleTimeoutMs = c.FallsSilent ? 300 : SafetyNetMs;
        // The old cache is written under the name the window derives from each path, and the tree
        // must still show it after the failure.
        Dir.Write("newsbox/" + TMain::CacheNameOfUrl(c.Path) + ".dat", "[MAIN]\r\n#!START\r\n#Old\r\n#!END\r\n");
        f->RefreshClick(nullptr);
        ASSERT_TRUE(ProcessUntil([&] { return Idle(f); })) << c.Path;
        EXPECT_EQ(Tree(f), (std::vector<AnsiString>{"Old|-1|"})) << c.Path;
        // rfind with position 0 only matches at the start, so it checks that the status text
        // begins with c.Error.
        EXPECT_EQ(f->StatusBar1->Panels(0)->Text().rfind(c.Error, 0), 0u) << c.Path << ": " << f->StatusBar1->Panels(0)->Text();
    }
}

TEST_F(InformationStoreTest, ADownloadCanAlwaysBeAbandoned)
{
    Cache("[MAIN]\r\n#!START\r\n#Cached\r\n#!END\r\n");
    // 中止: the window stays, with the cached news and the word that it stopped.
    TInformationStoreForm* f = Open("/trickle");
    ASSERT_TRUE(ProcessUntil([&] { return Server.Requests().size() == 1; }));
    // Path is changed before Stop, so the cache read after stopping is the Cached one.
    f->Path = "/news.dat";
    ASSERT_TRUE(f->Stop->Enabled());
    f->Stop->Click();
    // Stop returns the window to idle at once, without waiting for the thread.
    EXPECT_TRUE(Idle(f));
    EXPECT_FALSE(f->Stop->Enabled());
    EXPECT_EQ(f->StatusBar1->Panels(0)->Text(), "中止しました。");
    EXPECT_EQ(Tree(f), (std::vector<AnsiString>{"Cached|-1|"}));
    EXPECT_TRUE(ProcessUntil([] { return !TGetHttpThread::Busy(); }));
    // The thread then ends and drops its connection, which the server counts.
    EXPECT_TRUE(ProcessUntil([&] { return Server.EndlessClosedByClient() == 1; }));
    // The abandoned download says nothing more to the window.
    EXPECT_EQ(f->StatusBar1->Panels(0)->Text(), "中止しました。");
    f->Close();
    ASSERT_TRUE(ProcessUntil([] { return InformationStoreForm == nullptr; }));

    // Escape and the close box close the window while it downloads; the download ends with it.
    const std::function<void(TInformationStoreForm*)> closers[] = {
        [](TInformationStoreForm* F) {
            WORD key = VK_ESCAPE;
            F->OnKeyDown(F, key, 0);
        },
        [](TInformationStoreForm* F) { F->Close(); },
    };
    // The first /trickle request above counts as one, and each closer adds one more.
    int requests = 1;
    for (const auto& close : closers) {
        f = Open("/trickle");
        ++requests;
        ASSERT_TRUE(ProcessUntil([&] { return static_cast<int>(Server.Requests().size()) == requests; }));
        EXPECT_FALSE(Idle(f));
        close(f);
        EXPECT_TRUE(ProcessUntil([] { return InformationStoreForm == nullptr; }));
        // Closing the window also ends its download thread and its connection.
        EXPECT_TRUE(ProcessUntil([] { return !TGetHttpThread::Busy(); }));
        EXPECT_TRUE(ProcessUntil([&] { return Server.EndlessClosedByClient() == requests; }));
    }
}

TEST_F(InformationStoreTest, OnlyWebAndMailAddressesAreOpened)
{
    Cache("[MAIN]\r\n#!START\r\n#a,file:///etc/passwd\r\n#b,/usr/bin/xterm\r\n#c,mailto:news@example.test\r\n"
          "#d,HTTPS://example.test/\r\n#!END\r\n");
    TInformationStoreForm* f = Open("/nothing-here");
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    f->Path = "/news.dat";
    f->ReloadClick(nullptr);
    for (int i = 0; i < f->TreeView1->RootCount(); ++i) {
        f->TreeView1->SetSelected(f->TreeView1->Roots(i));
        f->DetailClick(nullptr);
    }
    // file: and a bare path are not passed on. mailto and HTTPS, whatever their case, are.
    EXPECT_EQ(Opened, (std::vector<AnsiString>{"mailto:news@example.test", "HTTPS://example.test/"}));
}

TEST_F(InformationStoreTest, OneDownloadAtATimeTheSecondWindowSaysSo)
{
    // /silence keeps the first download busy for the whole test.
    TInformationStoreForm* first = Open("/silence");
    ASSERT_TRUE(ProcessUntil([&] { return Server.Requests().size() == 1; }));
    Cache("[MAIN]\r\n#!START\r\n#Cached\r\n#!END\r\n");
    TInformationStoreForm* second = Open();
    EXPECT_TRUE(Idle(second));
    // While another download runs, the second window shows the cache and asks for a reconnect
    // later.
    EXPECT_EQ(second->StatusBar1->Panels(0)->Text(), "ほかの通信が終わってから再接続してください。");
    EXPECT_EQ(Tree(second), (std::vector<AnsiString>{"Cached|-1|"}));
    EXPECT_FALSE(second->StartDownload());
    // StartDownload also returns false for the first window, because its own download is still
    // running.
    EXPECT_FALSE(first->StartDownload());  // its own download runs
    // The main window does not wait for it: the download ends with the program.
    EXPECT_FALSE(Idle(first));
    // Whatever question Finish asks is answered with No.
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
    // The abandoned download thread is ended here, after which Busy reports false.
    TThread::TerminateAll();
    EXPECT_FALSE(TGetHttpThread::Busy());
}

TEST_F(InformationStoreTest, AnIdleWindowClosesItselfAfterLosingTheFocus)
{
    TInformationStoreForm* f = Open("/nothing-here");
    EXPECT_FALSE(f->CloseTimer->Enabled());
    // No close timer is armed while a download is running.
    f->OnDeactivate(f);  // downloading: no timer
    EXPECT_FALSE(f->CloseTimer->Enabled());
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    f->OnDeactivate(f);
    EXPECT_TRUE(f->CloseTimer->Enabled());
    // Once idle, losing focus arms a 10000 ms timer, and gaining focus disarms it.
    EXPECT_EQ(f->CloseTimer->Interval(), 10000u);
    f->OnActivate(f);
    EXPECT_FALSE(f->CloseTimer->Enabled());
    f->OnDeactivate(f);
    // Firing the timer closes the window.
    f->CloseTimer->OnTimer(f->CloseTimer);
    EXPECT_TRUE(ProcessUntil([] { return InformationStoreForm == nullptr; }));

    // AutoClose=0 turns the timer off for windows opened later.
    TMain::WriteIniInteger("Kelvadore.ini", "Newsbox", "AutoClose", 0);
    f = Open("/nothing-here");
    ASSERT_TRUE(ProcessUntil([&] { return Idle(f); }));
    f->OnDeactivate(f);
    EXPECT_FALSE(f->CloseTimer->Enabled());
    // Escape closes it.
    WORD key = VK_ESCAPE;
    f->OnKeyDown(f, key, 0);
    EXPECT_TRUE(ProcessUntil([] { return InformationStoreForm == nullptr; }));
}

TEST_F(InformationStoreTest, TheHelpMenuAndTheScriptOpenIt)
{
    TMain::WriteIniString("Kelvadore.ini", "NetWork", "ServerName", Server.Host());
    // The menu takes its host and path from ServerName and StoreName in the NetWork section.
    TMain::WriteIniString("Kelvadore.ini", "NetWork", "StoreName", "/menu.dat");
    Window->GetLatestInfo->Click();
    ASSERT_NE(InformationStoreForm, nullptr);
    EXPECT_EQ(Window->GetLatestInfo->Caption(), "最新情報の表示(&N)");
    EXPECT_EQ(InformationStoreForm->Host, Server.Host());
    EXPECT_EQ(InformationStoreForm->Path, "/menu.dat");
    TInformationStoreForm* byMenu = InformationStoreForm;
    ASSERT_TRUE(ProcessUntil([&] { return Idle(byMenu); }));

    // The script's onShow calls Newsbox twice. The one-argument call opens nothing, so only two
    // requests are seen in total.
    Dir.Write("kvs/basic.kvs", "event Main.onShow()\r\n{\r\nNewsbox(" + Server.Host() +
                                   ", /script.dat)\r\nNewsbox(only one)\r\n};\r\n");
    // The main window is in Application's components only while the event fires, and is removed
    // again right after.
    Application->InsertComponent(Window.get());
    Window->Script->FireEvent(Window.get(), 0, TKvsScript::EventInfo());
    Application->RemoveComponent(Window.get());
    ASSERT_NE(InformationStoreForm, byMenu);
    EXPECT_EQ(InformationStoreForm->Path, "/script.dat");
    TInformationStoreForm* byScript = InformationStoreForm;
    ASSERT_TRUE(ProcessUntil([&] { return Idle(byScript); }));
    EXPECT_EQ(Server.Requests().size(), 2u);
}

}  // namespace
