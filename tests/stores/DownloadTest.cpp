// The download thread against a loopback server: good replies, every fault of a bad server, refusals, one download at a time and the end of the program.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/AppTesting.h"
#include "stores/Tgethttpthread.h"
#include "stores/UNewVersionAvailable.h"
#include "support/LoopbackHttpServer.h"
#include "vcl/Threads.h"

namespace {

// A window that keeps the progress texts sent to it.
class TProgressWindow : public TForm {
public:
    TProgressWindow() : TForm(nullptr) {}
    std::vector<AnsiString> Texts;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_GETHTTPPROGRESS) {
            Texts.push_back(reinterpret_cast<const char*>(Message.LParam));
            return;
        }
        TForm::Dispatch(Message);
    }
};

class DownloadTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ForceDirectory(Folder + "/newsbox");
        SavedLimits = TGetHttpThread::Limits;
        TGetHttpThread::Limits = LoopbackLimits();
    }
    void TearDown() override
    {
        TGetHttpThread::Limits = SavedLimits;
        ProgramFolderTest::TearDown();
    }

    // Runs one download to its end (its termination handler included); whether it succeeded.
    bool Download(const AnsiString& Host, const AnsiString& Path)
    {
        bool done = false, ok = false;
        auto* t = new TGetHttpThread(true, Window.Handle(), Host, Path);
        t->OnTerminate = [&](TObject* s) {
            ok = static_cast<TGetHttpThread*>(s)->Succeeded();
            done = true;
        };
        t->Resume();
        EXPECT_TRUE(ProcessUntil([&] { return done; })) << Path;
        return ok;
    }
    AnsiString Cache(const AnsiString& Path) { return TGetHttpThread::CacheFileOf(Path); }

    THttpLimits SavedLimits;
    TLoopbackHttpServer Server{Dir.Path() + "site"};
    TProgressWindow Window;
};

TEST_F(DownloadTest, GoodReplyReplacesTheCacheWithItsBodyAndReportsEachStep)
{
    ForceDirectory(Folder + "/site");
    Dir.Write("site/news.dat", "[MAIN]\r\n#!START\r\n#日本語,http://a/\r\n#!END\r\n");
    Dir.Write("newsbox/_newsdat.dat", "old");
    const AnsiString host = Server.Host();
    EXPECT_TRUE(Download(host, "/news.dat"));
    EXPECT_EQ(Dir.Read("newsbox/_newsdat.dat"), "[MAIN]\r\n#!START\r\n#日本語,http://a/\r\n#!END\r\n");
    EXPECT_EQ(Window.Texts, (std::vector<AnsiString>{host + " に接続しています...", host + "/news.dat を取得中...", "完了。"}));
    // One plain GET of the path with the Host header.
    ASSERT_EQ(Server.Requests().size(), 1u);
    const std::string request = Server.Requests()[0];
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /news.dat HTTP/1.1");
    EXPECT_NE(request.find("\r\nHost: " + host + "\r\n"), std::string::npos);
    // Nothing compressed: the size limit applies to the bytes as they come.
    EXPECT_NE(request.find("\r\nAccept-Encoding: identity\r\n"), std::string::npos);
    EXPECT_FALSE(TGetHttpThread::Busy());
}

TEST_F(DownloadTest, EveryBadReplyFailsAndKeepsTheOldCache)
{
    struct Case {
        const char* Path;
        const char* Error;
        bool FallsSilent = false;  // the server sends nothing more: only the idle time ends it
    };
    const Case cases[] = {
        {"/missing.dat", "受信中にエラーが発生しました(HTTP 404)"},
        {"/redirect", "受信中にエラーが発生しました(HTTP 302)"},
        {"/silence", "受信中にエラーが発生しました(応答がありません)", true},
        {"/headers-only", "受信中にエラーが発生しました(応答がありません)", true},
        {"/never-close", "受信中にエラーが発生しました(応答がありません)", true},
        {"/huge", "受信中にエラーが発生しました(1 MB を超えています)"},
        {"/huge-unannounced", "受信中にエラーが発生しました(1 MB を超えています)"},
    };
    for (const Case& c : cases) {
        const AnsiString cache = Dir.Write("newsbox/" + TMain::CacheNameOfUrl(c.Path) + ".dat", "old");
        TGetHttpThread::Limits.IdleTimeoutMs = c.FallsSilent ? 300 : SafetyNetMs;
        Window.Texts.clear();
        EXPECT_FALSE(Download(Server.Host(), c.Path)) << c.Path;
        EXPECT_EQ(ReadWholeFile(cache), "old") << c.Path;
        // The error is the last word the window gets.
        ASSERT_FALSE(Window.Texts.empty()) << c.Path;
        EXPECT_EQ(Window.Texts.back(), c.Error) << c.Path;
    }
    // A connection closed without a reply is a receive error too.
    Window.Texts.clear();
    EXPECT_FALSE(Download(Server.Host(), "/close"));
    ASSERT_FALSE(Window.Texts.empty());
    EXPECT_EQ(Window.Texts.back().rfind("受信中にエラーが発生しました(", 0), 0u);
    // A byte now and then keeps the idle time from ever running out; the total time does not wait.
    TGetHttpThread::Limits.IdleTimeoutMs = SafetyNetMs;
    TGetHttpThread::Limits.TotalTimeoutMs = 300;
    Window.Texts.clear();
    EXPECT_FALSE(Download(Server.Host(), "/trickle"));
    ASSERT_FALSE(Window.Texts.empty());
    EXPECT_EQ(Window.Texts.back(), "受信中にエラーが発生しました(時間がかかりすぎています)");
}

TEST_F(DownloadTest, AReplyThatNeverEndsIsCutAtTheLimitWhateverItsFraming)
{
    struct Case {
        const char* Path;
        bool Ok;
    };
    // A lying length is taken at its word: the bytes past it are never read.
    const Case cases[] = {{"/endless-chunked", false}, {"/endless-unannounced", false}, {"/endless-lying", true}};
    int closed = 0;
    size_t before = 0;
    for (const Case& c : cases) {
        Window.Texts.clear();
        EXPECT_EQ(Download(Server.Host(), c.Path), c.Ok) << c.Path;
        if (!c.Ok) {
            ASSERT_GE(Window.Texts.size(), 1u);
            EXPECT_EQ(Window.Texts.back(), "受信中にエラーが発生しました(1 MB を超えています)") << c.Path;
        }
        // The client hung up: the server's endless stream stopped.
        ++closed;
        EXPECT_TRUE(ProcessUntil([&] { return Server.EndlessClosedByClient() == closed; })) << c.Path;
        // What the client did not read was never in its memory: the socket buffers of both
        // ends hold a few MiB, a client reading without bound takes hundreds.
        EXPECT_LT(Server.EndlessBytesSent() - before, size_t{32} << 20) << c.Path;
        before = Server.EndlessBytesSent();
    }
    EXPECT_EQ(Dir.Read("newsbox/_endless-lying.dat"), "llllllllll");
}

TEST_F(DownloadTest, RefusedConnectionsAndUnsendablePathsReportBeforeReceiving)
{
    const AnsiString refusing = "127.0.0.1:" + IntToStr(RefusingLoopbackPort());
    EXPECT_FALSE(Download(refusing, "/news.dat"));
    EXPECT_EQ(Window.Texts, (std::vector<AnsiString>{refusing + " に接続しています...", refusing + " に接続できません。"}));

    Window.Texts.clear();
    EXPECT_FALSE(Download("", "/news.dat"));
    EXPECT_EQ(Window.Texts.back(), " が見つかりませんでした。");

    // Line breaks, blanks and over-long paths never reach the server.
    const AnsiString paths[] = {"/a\r\nX-Injected: 1", "/a b", "/a\tb", "/" + AnsiString(1018, 'p')};
    for (const AnsiString& p : paths) {
        Window.Texts.clear();
        EXPECT_FALSE(Download(Server.Host(), p));
        EXPECT_EQ(Window.Texts.size(), 2u);
    }
    EXPECT_TRUE(Server.Requests().empty());
    // 1018 bytes are still sent.
    EXPECT_FALSE(Download(Server.Host(), "/" + AnsiString(1017, 'p')));
    EXPECT_EQ(Server.Requests().size(), 1u);
}

TEST_F(DownloadTest, OneDownloadRunsAtATimeAndTheProgramsEndStopsAndJoinsIt)
{
    auto* t = new TGetHttpThread(true, Window.Handle(), Server.Host(), "/silence");
    bool ended = false;
    t->OnTerminate = [&](TObject*) { ended = true; };
    EXPECT_TRUE(TGetHttpThread::Busy());
    EXPECT_EQ(CurrentDownloadThread, t);
    t->Resume();
    ASSERT_TRUE(ProcessUntil([&] { return Server.Requests().size() == 1; }));
    // While the user-interface thread waits for it, the worker still gets its reports through.
    TThread::TerminateAll();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(TGetHttpThread::Busy());
    EXPECT_EQ(CurrentDownloadThread, nullptr);
    EXPECT_EQ(TThread::RunningCount(), 0);
}

TEST(CacheName, PathsMapToFileNamesWithoutSeparatorsOrDots)
{
    EXPECT_EQ(TMain::CacheNameOfUrl("/news/version.dat"), "_news_versiondat");
    EXPECT_EQ(TMain::CacheNameOfUrl("/news/versiondat"), "_news_versiondat");
    EXPECT_EQ(TMain::CacheNameOfUrl("/../../etc\\passwd"), "___etc_passwd");
    // A double-byte character stays whole whatever its second byte (ソ and 表 end in 0x5C), as a
    // neutral character does: different names never share a cache file.
    for (const char* c : {"あ", "ソ", "表", "ポ", "マ", "ゼ", "ボ", "ー", "＠"}) {
        EXPECT_EQ(TMain::CacheNameOfUrl(AnsiString("/") + c + "\\" + c + "/" + c + ".dat"),
                  AnsiString("_") + c + "_" + c + "_" + c + "dat") << c;
    }
    EXPECT_NE(TMain::CacheNameOfUrl("/表.dat"), TMain::CacheNameOfUrl("/廟.dat"));
    // A lead byte that ends the path is kept as it is.
    EXPECT_EQ(TMain::CacheNameOfUrl("/a\x95"), "_a\x95");
    EXPECT_TRUE(IsWebAddress("HTTPS://example.test/"));
    EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(IsWebAddress("mailto:a@b.test"));
    EXPECT_TRUE(IsWebAddress("mailto:a@b.test", true));
    EXPECT_FALSE(IsWebAddress("http://"));
}

// The update check ---------------------------------------------------------------------------------

class UpdateCheckTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ForceDirectory(Folder + "/newsbox");
        SavedLimits = TGetHttpThread::Limits;
        TGetHttpThread::Limits = LoopbackLimits();
        ShowModalHandler = [this](TForm* Form) {
            auto* notice = dynamic_cast<TNewVersionAvailableForm*>(Form);
            if (!notice) return mrCancel;
            Notices.push_back({notice->NameLabel->Caption(), notice->Version->Caption(), notice->Date->Caption(),
                               notice->Level->Caption(), notice->Msg->Lines()->Text(), notice->Url});
            if (Skip) notice->IgnoreThis->SetChecked(true);
            notice->SpeedButton1->Click();
            return mrCancel;
        };
    }
    void TearDown() override
    {
        ShowModalHandler = nullptr;
        TGetHttpThread::Limits = SavedLimits;
        VersionCheckHost = makerweb::Host;
        MainWindowTest::TearDown();
    }
    struct Notice {
        AnsiString Name, Version, Date, Level, Msg, Url;
    };
    std::vector<Notice> Notices;
    bool Skip = false;
    THttpLimits SavedLimits;
};

TEST_F(UpdateCheckTest, ANewerVersionIsAnnouncedUnlessSkipped)
{
    TMain* m = Start();
    struct Case {
        const char* File;
        const char* Ignore;
        bool Announced;
    };
    const Case cases[] = {
        {"[STATE]\r\nmajorVersion=414\r\nminorVersion=5\r\n", nullptr, false},
        {"[STATE]\r\nmajorVersion=415\r\nminorVersion=3\r\n", nullptr, true},
        {"[STATE]\r\nmajorVersion=415\r\nminorVersion=0\r\n", "415 #0", false},
        {"[STATE]\r\nmajorVersion=415\r\nminorVersion=1\r\n", "415 #0", true},
        {"", nullptr, false},
        {"\x89\x01garbage\r\n[STATE\r\nmajorVersion=abc\r\n", nullptr, false},
    };
    for (const Case& c : cases) {
        Notices.clear();
        Dir.Write("newsbox/_news_versiondat.dat", c.File);
        TMain::WriteIniString("Kelvadore.ini", "NetWork", "IgnoreThis", c.Ignore ? c.Ignore : "399#0");
        VersionCheckRunning = true;
        m->VersionCheckDone(nullptr);
        EXPECT_FALSE(VersionCheckRunning);
        EXPECT_EQ(Notices.size(), c.Announced ? 1u : 0u) << c.File;
    }
    // The notice's texts; the skip box remembers the version key.
    Dir.Write("newsbox/_news_versiondat.dat",
              "[STATE]\r\nmajorVersion=415\r\nminorVersion=2\r\nDate=24/01/02\r\nLevel=安定版\r\nName=ケルヴァドール 4.15\r\n"
              "Msg=修正版です。\r\nUrl=https://example.test/dl\r\n");
    Notices.clear();
    Skip = true;
    m->VersionCheckDone(nullptr);
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].Name, "ケルヴァドール 4.15");
    EXPECT_EQ(Notices[0].Version, "415 #2");
    EXPECT_EQ(Notices[0].Date, "24/01/02");
    EXPECT_EQ(Notices[0].Level, "安定版");
    EXPECT_EQ(Notices[0].Msg, "修正版です。\r\n");
    EXPECT_EQ(Notices[0].Url, "https://example.test/dl");
    EXPECT_EQ(TMain::ReadIniString("Kelvadore.ini", "NetWork", "IgnoreThis", ""), "415 #2");
    EXPECT_TRUE(Finish());
}

TEST_F(UpdateCheckTest, TheCheckRunsAtTheFirstShow)
{
    TLoopbackHttpServer server(Dir.Path() + "site");
    ForceDirectory(Folder + "/site");
    ForceDirectory(Folder + "/site/news");
    Dir.Write("site/news/version.dat", "[STATE]\r\nmajorVersion=500\r\n");
    VersionCheckHost = server.Host();
    TMain::WriteIniInteger("Kelvadore.ini", "NetWork", "VersionCheck", 1);
    Start();
    EXPECT_TRUE(VersionCheckRunning);
    ASSERT_TRUE(ProcessUntil([] { return !VersionCheckRunning; }));
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].Version, "500 #0");
    EXPECT_EQ(Dir.Read("newsbox/_news_versiondat.dat"), "[STATE]\r\nmajorVersion=500\r\n");
    EXPECT_TRUE(Finish());
}

TEST_F(UpdateCheckTest, AServerThatTricklesNeverHoldsTheProgramOpen)
{
    TLoopbackHttpServer server(Dir.Path() + "site");
    server.AnswerAllAs("/trickle");
    VersionCheckHost = server.Host();
    TMain::WriteIniInteger("Kelvadore.ini", "NetWork", "VersionCheck", 1);
    Dir.Write("newsbox/_news_versiondat.dat", "[STATE]\r\nmajorVersion=1\r\n");
    // The check gives up after its total time, whatever the server still sends.
    TGetHttpThread::Limits.TotalTimeoutMs = 300;
    Start();
    ASSERT_TRUE(ProcessUntil([] { return !VersionCheckRunning; }));
    EXPECT_TRUE(Notices.empty());
    EXPECT_EQ(Dir.Read("newsbox/_news_versiondat.dat"), "[STATE]\r\nmajorVersion=1\r\n");
    EXPECT_TRUE(Finish());

    // Closing the window meanwhile abandons the check at once, without a word.
    TGetHttpThread::Limits.TotalTimeoutMs = SafetyNetMs;
    TMain* m = Start();
    ASSERT_TRUE(ProcessUntil([&] { return server.Requests().size() == 2; }));
    EXPECT_TRUE(VersionCheckRunning);
    m->Close();
    EXPECT_FALSE(m->Visible());
    EXPECT_FALSE(VersionCheckRunning);
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_TRUE(ProcessUntil([] { return !TGetHttpThread::Busy(); }));
    EXPECT_TRUE(ProcessUntil([&] { return server.EndlessClosedByClient() == 2; }));
    EXPECT_TRUE(Notices.empty());
}

TEST_F(UpdateCheckTest, AWindowThatGoesMeanwhileEndsItsCheck)
{
    TLoopbackHttpServer server(Dir.Path() + "site");
    server.SilenceAll(true);
    VersionCheckHost = server.Host();
    TMain::WriteIniInteger("Kelvadore.ini", "NetWork", "VersionCheck", 1);
    Start();
    ASSERT_TRUE(ProcessUntil([&] { return server.Requests().size() == 1; }));
    Window.reset();
    EXPECT_FALSE(VersionCheckRunning);
    TThread::TerminateAll();
    EXPECT_FALSE(TGetHttpThread::Busy());
}

TEST_F(UpdateCheckTest, OffByDefaultAndSkippedWhileAnotherDownloadRuns)
{
    TLoopbackHttpServer server(Dir.Path() + "site");
    VersionCheckHost = server.Host();
    Start();
    EXPECT_FALSE(VersionCheckRunning);
    EXPECT_TRUE(Finish());

    TMain::WriteIniInteger("Kelvadore.ini", "NetWork", "VersionCheck", 1);
    TProgressWindow window;
    auto* other = new TGetHttpThread(true, window.Handle(), server.Host(), "/news.dat");
    bool ended = false;
    other->OnTerminate = [&](TObject*) { ended = true; };
    Start();
    EXPECT_FALSE(VersionCheckRunning);
    other->Resume();
    ASSERT_TRUE(ProcessUntil([&] { return ended; }));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(Finish());
}

}  // namespace
