// The file search over a folder and over the open documents, what it skips and counts, its rows and histories, selecting its rows; go to line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <utility>

#include "LoopWatch.h"
#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "files/Ufilesearch.h"
#include "files/Ulinejump.h"
#include "sensors/Tsensor.h"
#include "vcl/ExtCtrls.h"
#include "vcl/IniFiles.h"
#include "win/MainThread.h"
#include "win/SendInput.h"

namespace {

// Each line (CR LF, CR or LF ending it), upper-cased unless case counts, searched on its own.
std::vector<std::pair<int, AnsiString>> LinesByReference(const AnsiString& Text, const AnsiString& Key, bool MatchCase)
{
    std::vector<std::pair<int, AnsiString>> out;
    size_t p = 0;
    int number = 0;
    while (p < Text.size()) {
        size_t e = p;
        while (e < Text.size() && Text[e] != '\r' && Text[e] != '\n') ++e;
        const AnsiString line = Text.substr(p, e - p);
        if (AnsiFind(MatchCase ? line : AnsiUpperCase(line), MatchCase ? Key : AnsiUpperCase(Key)) != AnsiString::npos)
            out.push_back({number, line});
        ++number;
        p = e + (e + 1 < Text.size() && Text[e] == '\r' && Text[e + 1] == '\n' ? 2 : 1);
    }
    return out;
}

// Random texts over letters, lead bytes and line ends from a fixed seed (KV_PROPERTY_SEED).
TEST(ScanLines, FindsTheLinesASearchOfEachLineFinds)
{
    const char* env = std::getenv("KV_PROPERTY_SEED");
    std::mt19937 rng(env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261212u);
    const char alphabet[] = {'a', 'b', 'A', 'B', '\x82', '\x9f', '\xe0', '\r', '\n', ' '};
    auto text = [&](int MaxLength) {
        AnsiString s(static_cast<size_t>(std::uniform_int_distribution<int>(0, MaxLength)(rng)), ' ');
        for (char& c : s) c = alphabet[std::uniform_int_distribution<int>(0, int(sizeof alphabet) - 1)(rng)];
        return s;
    };
    for (int n = 0; n < 20000; ++n) {
        const AnsiString t = text(60), key = text(3);
        const bool matchCase = n % 2 == 1;
        std::vector<std::pair<int, AnsiString>> got;
        ScanLines(t, key, matchCase, [&](std::string_view Line, int Number, size_t Offset) {
            EXPECT_EQ(t.substr(Offset, Line.size()), AnsiString(Line));
            got.push_back({Number, AnsiString(Line)});
            return true;
        });
        ASSERT_EQ(got, LinesByReference(t, key, matchCase)) << "case " << n;
    }
}

class FileSearchTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ForceDirectory(Folder + "/site");
        Site = Folder + "/site";
        M = Start();
    }
    // Runs the file search as the user does: the form filled by Fill, "実行", then "閉じる(&C)"
    // unless Close is false (then the window's close button).
    void Run(std::function<void(TFileSearchForm*)> Fill, bool Close = true)
    {
        ShowModalHandler = [this, Fill, Close](TForm* Form) -> int {
            auto* f = dynamic_cast<TFileSearchForm*>(Form);
            if (!f) return mrCancel;
            Fill(f);
            f->Next->Click();
            Found = f->FoundCount->Caption();
            Files = f->FileCount->Caption();
            Skipped = f->SkipCount->Caption();
            Info = f->InfoPanel->Caption();
            EXPECT_EQ(f->Next->Caption(), "閉じる(&C)");
            EXPECT_TRUE(f->Next->Enabled());
            EXPECT_FALSE(f->Cancel->Enabled());
            EXPECT_FALSE(f->Stop->Enabled());
            if (Close) f->Next->Click();
            else f->Close();
            return mrNone;
        };
        M->Item("FileSearch")->Click();
    }
    std::vector<AnsiString> Rows() const
    {
        std::vector<AnsiString> rows;
        for (int i = 0; i < M->SensorView->ItemCount(); ++i) {
            TListItem* r = M->SensorView->Items(i);
            AnsiString s = r->Caption();
            for (int k = 0; k < r->SubItems()->Count(); ++k) s += "|" + r->SubItems()->Strings(k);
            rows.push_back(s + "|" + IntToStr(r->ImageIndex()));
        }
        return rows;
    }
    TIniFile Ini() { return TIniFile(Folder + "/Kelvadore.ini"); }
    TMain* M = nullptr;
    AnsiString Site, Found, Files, Skipped, Info;
};

TEST_F(FileSearchTest, SearchesTheFolderLineByLine)
{
    Dir.Write("site/b.htm", "<TITLE>b</TITLE>\r\nnone\r\n<title>again</title>");
    Dir.Write("site/A.txt", "title\nx\rtitle\r\n");
    Dir.Write("site/empty.htm", "");
    Dir.Write("site/bin.dat", std::string("\0title\x82\0", 8));
    ForceDirectory(Site + "/sub");
    Dir.Write("site/sub/deep.htm", "title\r\n");
    Run([&](TFileSearchForm* f) {
        EXPECT_EQ(f->SearchDir->Text(), M->CurrentFolder());
        f->SearchWord->SetText("title");
        f->SearchDir->SetText(Site);
    });
    const AnsiString site = Site;
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{
                          "title|A.txt|title|1|" + site + "|63",
                          "title|A.txt|title|3|" + site + "|63",
                          "<TITLE>b</TITLE>|b.htm|title|1|" + site + "|63",
                          "<title>again</title>|b.htm|title|3|" + site + "|63",
                          AnsiString("\0title\x82\0", 8) + "|bin.dat|title|1|" + site + "|63",
                      }));
    EXPECT_EQ(Found, "5");
    EXPECT_EQ(Files, "4");
    EXPECT_EQ(Skipped, "0");
    EXPECT_EQ(Info, "完了しました。");
    EXPECT_EQ(M->Sensor->Mode, 3);
    EXPECT_TRUE(M->SensorPanel->Visible());
    // The search sensor's marks are not the file search's.
    for (int i = 0; i < M->Memo->GetListCount(); ++i) EXPECT_FALSE(M->Memo->GetListRowMarks(i).Contains(rm14));

    // Letter case counts when asked; nothing found gives the grey message row.
    Run([&](TFileSearchForm* f) {
        EXPECT_EQ(f->SearchWord->Items()->Strings(0), "title");
        f->SearchWord->SetText("TITLE");
        f->SearchDir->SetText(Site);
        f->MatchCase->SetChecked(true);
    });
    EXPECT_EQ(Rows().size(), 1u);
    Run([&](TFileSearchForm* f) {
        EXPECT_TRUE(f->MatchCase->Checked());
        f->SearchWord->SetText("nowhere");
        f->SearchDir->SetText(Site);
    });
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{"検出されませんでした。|-2"}));

    // Every run's texts go on top of the histories, repeated ones too; a run closed with the
    // window's button keeps them out.
    EXPECT_EQ(Ini().ReadInteger("FileSearchSearchWords", "total", 0), 3);
    EXPECT_EQ(Ini().ReadString("FileSearchSearchWords", "0", ""), "nowhere");
    EXPECT_EQ(Ini().ReadString("FileSearchSearchDir", "1", ""), Site);
    EXPECT_EQ(Ini().ReadString("FileSearchSearchDir", "2", ""), Site);
    Run([&](TFileSearchForm* f) { f->SearchWord->SetText("x"); }, false);
    EXPECT_EQ(Ini().ReadInteger("FileSearchSearchWords", "total", 0), 3);
    EXPECT_EQ(Ini().ReadInteger("FILESEARCH", "MatchCase", -1), 1);
}

TEST_F(FileSearchTest, OnlyRegularFilesOfBoundedSizeAreRead)
{
    Dir.Write("site/ok.htm", "key\r\n");
    ASSERT_EQ(mkfifo((Site + "/pipe.htm").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (Site + "/zero.htm").c_str()), 0);
    ASSERT_EQ(symlink((Site + "/ok.htm").c_str(), (Site + "/link.htm").c_str()), 0);
    // A sparse file over 256 MiB: counted as skipped, never read.
    const AnsiString big = Dir.Write("site/big.htm", "key");
    ASSERT_EQ(truncate(big.c_str(), 300LL * 1024 * 1024), 0);
    Run([&](TFileSearchForm* f) {
        f->SearchWord->SetText("key");
        f->SearchDir->SetText(Site);
    });
    EXPECT_EQ(Rows().size(), 2u);  // ok.htm and the link to it
    EXPECT_EQ(Files, "2");
    EXPECT_EQ(Skipped, "3");  // the pipe, the device and the big file
}

// "中止" takes effect after the next hit; Escape during the run stops it as well, and the
// dialog goes once the run is over.
TEST_F(FileSearchTest, StopAndEscapeEndTheRun)
{
    for (int n = 0; n < 300; ++n) Dir.Write("site/p" + IntToStr(1000 + n) + ".htm", "key\r\nkey\r\n");
    // The run lets messages through at every file, not after a time: a fast machine would read
    // every file before its first look.
    TScopeExit turns([turn = std::exchange(TFileSearchForm::TurnMs, 0u)] { TFileSearchForm::TurnMs = turn; });
    for (const bool escape : {false, true}) {
        M->SensorView->ClearItems();
        TLoopWatch press(nullptr);
        ShowModalHandler = [&](TForm* Form) -> int {
            auto* f = dynamic_cast<TFileSearchForm*>(Form);
            if (!f) return mrCancel;
            f->SearchWord->SetText("key");
            f->SearchDir->SetText(Site);
            // Pressed when the run lets messages through once it has counted a file.
            press.OnTurn = [&, f](int) {
                if (f->FileCount->Caption() == "0") return;
                press.Going = false;
                if (escape) SimulateKeyStroke(f->Stop, VK_ESCAPE, 0);
                else f->Stop->Click();
            };
            press.Post();
            f->Next->Click();
            Found = f->FoundCount->Caption();
            Files = f->FileCount->Caption();
            EXPECT_EQ(f->ModalResult() != mrNone, escape);
            return mrNone;
        };
        M->Item("FileSearch")->Click();
        const int files = StrToIntDef(Files, 0);
        EXPECT_GE(files, 1) << escape;
        EXPECT_LT(files, 300) << escape;
        EXPECT_EQ(StrToIntDef(Found, 0), M->SensorView->ItemCount()) << escape;
        // A stop that comes while a file is read ends it after its next hit.
        EXPECT_GE(M->SensorView->ItemCount(), 2 * files - 1) << escape;
        EXPECT_LE(M->SensorView->ItemCount(), 2 * files) << escape;
    }
}

TEST_F(FileSearchTest, SearchesTheOpenDocumentsAsTheyStand)
{
    const AnsiString saved = Dir.Write("site/saved.htm", "key on disk\r\n");
    const AnsiString changed = Dir.Write("site/changed.htm", "nothing\r\n");
    const AnsiString gone = Dir.Write("site/gone.htm", "key\r\n");
    const AnsiString active = Dir.Write("site/active.htm", "plain\r\n");
    M->AppInfo->Activate(changed);
    M->Memo->SetSelText("key unsaved ");  // left with unsaved changes: searched in its copy
    M->AppInfo->Activate(gone);
    M->AppInfo->Activate(saved);
    M->AppInfo->Activate("");  // a new document is left out
    M->Memo->SetSelText("key in a new document");
    M->AppInfo->Activate(active);
    M->Memo->SetSelStart(0);
    M->Memo->SetSelText("key typed\r\n");
    DeleteFile(gone);
    Run([&](TFileSearchForm* f) {
        f->SearchWord->SetText("KEY");
        f->WithinTabs->SetChecked(true);
    });
    // In the order of the entries' texts: the paths, then "<CURRENT>" for the active document.
    const AnsiString site = Site;
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{
                          "key unsaved nothing|changed.htm|KEY|1|" + site + "|63",
                          "key on disk|saved.htm|KEY|1|" + site + "|63",
                          "key typed|active.htm|KEY|1|" + site + "|63",
                      }));
    EXPECT_EQ(Skipped, "1");
    EXPECT_EQ(Files, "3");
    EXPECT_EQ(Ini().ReadInteger("FILESEARCH", "WithinTabs", -1), 1);
}

TEST_F(FileSearchTest, ARowIsFoundByItsLineWhateverTheWrapping)
{
    const AnsiString line = AnsiString(60, 'a') + " " + AnsiString(60, 'b') + " needle";
    const AnsiString page = Dir.Write("site/wrap.htm", "first\r\n" + line + "\r\n");
    M->AppInfo->Activate(page);
    M->Memo->WrapOption()->SetWrapByte(40);
    M->Memo->SetWordWrap(true);
    Run([&](TFileSearchForm* f) {
        f->SearchWord->SetText("needle");
        f->SearchDir->SetText(Site);
    });
    ASSERT_EQ(M->SensorView->ItemCount(), 1);
    EXPECT_EQ(M->SensorView->Items(0)->SubItems()->Strings(2), "2");
    M->SensorView->SetSelected(M->SensorView->Items(0));
    M->Item("SelectItem4")->Click();
    EXPECT_EQ(M->Memo->SelText(), "needle");
    EXPECT_EQ(M->Memo->SelStart(), 7 + static_cast<int>(line.size()) - 6);
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(FileSearchTest, GoToLineTakesAnyTextAndKeepsItsHistory)
{
    M->Memo->Lines()->SetTextStr("one\r\ntwo\r\nthree\r\n");
    struct Case {
        const char* Text;
        int Row;
    };
    const Case cases[] = {{"2", 1}, {"abc", 0}, {"0", 0}, {"-5", 0}, {"99999999999", 3}, {" 3 ", 2}, {"2", 1}};
    for (const Case& c : cases) {
        // A selection elsewhere must not stay to take the next key.
        M->Memo->SetSelStart(10);
        M->Memo->SetSelLength(3);
        ShowModalHandler = [&](TForm* Form) -> int {
            auto* f = dynamic_cast<TLineJumpForm*>(Form);
            if (!f) return mrCancel;
            f->LineNum->SetText(c.Text);
            f->Button1->Click();
            return mrNone;
        };
        M->Item("LineJump")->Click();
        EXPECT_EQ(M->Memo->Row(), c.Row) << c.Text;
        EXPECT_EQ(M->Memo->Col(), 0) << c.Text;
        EXPECT_EQ(M->Memo->SelLength(), 0) << c.Text;
    }
    TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("LineJumpLog", "total", 0), 7);
    EXPECT_EQ(ini.ReadString("LineJumpLog", "0", ""), "2");
    EXPECT_EQ(ini.ReadString("LineJumpLog", "6", ""), "2");

    // Cancel moves nothing.
    M->Memo->SetRow(1);
    ShowModalHandler = [](TForm* Form) -> int {
        auto* f = dynamic_cast<TLineJumpForm*>(Form);
        f->LineNum->SetText("3");
        f->Button2->Click();
        return mrNone;
    };
    M->Item("LineJump")->Click();
    EXPECT_EQ(M->Memo->Row(), 1);
}

}  // namespace
