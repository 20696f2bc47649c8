// Program start: the single-instance channel, the splash window and the About box.
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "AppTesting.h"
#include "app/UAbout.h"
#include "app/USplash.h"
#include "app/WinMain.h"
#include "css/Tclassfinder.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "win/Instance.h"

namespace {

// Runs the second instance's side on a thread while this thread serves the first instance.
TInstanceAnswer AskFirstInstance(const AnsiString& Name, UINT Msg, const std::function<void()>& BeforeSend = {})
{
    auto answer = std::async(std::launch::async, [&]() { return SendToFirstInstance(Name, Msg, true, BeforeSend, SafetyNetMs); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) Application->ProcessMessages();
    return answer.get();
}

TEST(SingleInstance, TheFirstHoldsTheNameAndHandlesTheSecondsMessage)
{
    EnsureApplication();
    const AnsiString name = InstanceChannelName("kelvadore-test", "/tmp/" + IntToStr(::getpid()));
    EXPECT_EQ(SendToFirstInstance(name, 0, true, {}), TInstanceAnswer::NoInstance);
    auto first = TInstanceServer::Claim(name);
    ASSERT_TRUE(first);
    EXPECT_FALSE(TInstanceServer::Claim(name));

    bool window = false;
    std::vector<std::pair<UINT, bool>> requests;
    std::vector<AnsiString> order;
    first->HasWindow = [&]() { return window; };
    first->OnRequest = [&](UINT Msg, bool Raise) {
        order.push_back("request");
        requests.push_back({Msg, Raise});
    };
    // Still starting: no window to take the paths, and nothing is written.
    EXPECT_EQ(AskFirstInstance(name, WM_OPENPARAMLIST, [&]() { order.push_back("list"); }), TInstanceAnswer::NoWindow);
    EXPECT_TRUE(order.empty());

    window = true;
    EXPECT_EQ(AskFirstInstance(name, WM_OPENPARAMLIST, [&]() { order.push_back("list"); }), TInstanceAnswer::Done);
    EXPECT_EQ(order, (std::vector<AnsiString>{"list", "request"}));
    EXPECT_EQ(AskFirstInstance(name, 0), TInstanceAnswer::Done);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (std::pair<UINT, bool>{WM_OPENPARAMLIST, true}));
    EXPECT_EQ(requests[1], (std::pair<UINT, bool>{0, true}));

    // The name goes with its holder.
    first.reset();
    EXPECT_TRUE(TInstanceServer::Claim(name));
}

TEST_F(MainWindowTest, SecondInstanceOpensItsPathsInTheFirst)
{
    const AnsiString a = Dir.Write("a.htm", "a\r\n");
    const AnsiString b = Dir.Write("b.htm", "b\r\n");
    TMain* m = Start();
    const AnsiString name = InstanceChannelName("kelvadore-test", Folder);
    auto first = TInstanceServer::Claim(name);
    ASSERT_TRUE(first);
    first->HasWindow = []() { return Main != nullptr; };
    first->OnRequest = [](UINT Msg, bool Raise) {
        if (Msg) Main->Perform(Msg, 0, 0);
        if (Raise) Main->BringToFront();
    };
    const TInstanceAnswer answer = AskFirstInstance(name, WM_OPENPARAMLIST, [&]() {
        TStringList list;
        list.Add(a);
        list.Add(b);
        TMain::WriteIniList("Kelvadore.ini", "ParamList", &list, list.Count());
    });
    EXPECT_EQ(answer, TInstanceAnswer::Done);
    EXPECT_EQ(TabPaths(m), (std::vector<AnsiString>{b, a}));
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "ParamList", "total", -1), 0);
}

TEST_F(ProgramFolderTest, SplashShowsTheSystemUnlessAPictureIsNamed)
{
    {
        Dir.Write("Kelvadore.ini", "[BOOT]\r\nSplashImage=missing.bmp\r\n");
        TSplashForm splash(nullptr);
        splash.Show();
        EXPECT_EQ(splash.Width(), 500);
        EXPECT_EQ(splash.Height(), 300);
        EXPECT_TRUE(splash.LabelBuild->Visible());
        EXPECT_EQ(splash.LabelOS->Caption(), "");
        EXPECT_EQ(splash.Label2->Caption(), "Version:");
        EXPECT_FALSE(splash.LabelVersion->Caption().empty());
    }
    {
        // A picture that cannot be read still hides the labels.
        Dir.Write("broken.bmp", "not a picture");
        Dir.Write("Kelvadore.ini", "[BOOT]\r\nSplashImage=broken.bmp\r\n");
        TSplashForm splash(nullptr);
        EXPECT_FALSE(splash.LabelOS->Visible());
        EXPECT_FALSE(splash.Label1->Visible());
    }
    {
        TBitmap picture;
        picture.SetSize(320, 200);
        picture.SaveToFile(Folder + "/splash.bmp");
        Dir.Write("Kelvadore.ini", "[BOOT]\r\nSplashImage=splash.bmp\r\n");
        SplashForm = new TSplashForm(nullptr);
        EXPECT_EQ(SplashForm->Width(), 320);
        EXPECT_EQ(SplashForm->Height(), 200);
        SplashForm->Show();
        SplashForm->Close();  // it deletes itself
        EXPECT_TRUE(ProcessUntil([]() { return SplashForm == nullptr; }));
    }
}

// The splash window stays on top: each window that asks the user something while the program
// starts (the warning about missing files, the file-restore wizard) finds it gone.
TEST_F(MainWindowTest, TheSplashGivesWayToEveryQuestionOfTheStartUp)
{
    ForceDirectory(Folder + "/Temp");
    Dir.Write("Temp/left.tmp", "left behind\r\n");
    TIniFile restore(Folder + "/Temp/Restore.dat");
    restore.WriteString(Folder + "/Temp/left.tmp", "FullPath", "NewFile <3>");
    restore.WriteString(Folder + "/Temp/left.tmp", "LastTime", "26/12/12 13:05:09");
    restore.WriteInteger(Folder + "/Temp/left.tmp", "Modified", 1);
    SplashForm = new TSplashForm(nullptr);
    SplashForm->Show();
    std::vector<AnsiString> asked;
    Boxes.OnBox = [&](const TMessageBoxRecorder::TBox& Box) {
        asked.push_back(Box.Text.substr(0, 12));
        EXPECT_FALSE(SplashForm && SplashForm->Visible());
    };
    ShowModalHandler = [&](TForm* Form) {
        asked.push_back(Form->ClassName());
        EXPECT_FALSE(SplashForm && SplashForm->Visible());
        return mrCancel;
    };
    Start();
    ShowModalHandler = nullptr;
    EXPECT_EQ(asked.size(), 2u);  // the warning (no main script here) and the wizard
    EXPECT_TRUE(ProcessUntil([]() { return SplashForm == nullptr; }));
}

// The sensors' automatic check of the document on the command line comes once the window is on
// the screen, and it still comes.
TEST_F(MainWindowTest, TheFirstSensorCheckComesOnceTheWindowShows)
{
    PrepareQuietStart();
    Dir.Write("Kelvadore.ini", "[SENSORPANEL]\r\nVisible=1\r\nMode=0\r\n");
    const AnsiString page = Dir.Write("page.htm", "<a href=\"missing.htm\">x</a>\r\n");
    Window.reset(new TMain(nullptr));
    Window->CommandLinePaths = {page};
    Window->Show();
    ASSERT_TRUE(Window->SensorPanel->Visible());
    EXPECT_EQ(Window->SensorView->ItemCount(), 0);
    EXPECT_TRUE(ProcessUntil([&] { return Window->SensorView->ItemCount() > 0; }));
    EXPECT_TRUE(Window->Exposed());
    EXPECT_EQ(Window->SensorView->Items(0)->Caption(), "missing.htm");
}

// The start lists the file selector once and scans the class finder once the window shows; both
// still come, and show the document of the command line, not what the settings named before it.
TEST_F(MainWindowTest, HeldBackListingsShowTheDocumentOfTheStart)
{
    PrepareQuietStart();
    ForceDirectory(Folder + "/last");
    ForceDirectory(Folder + "/site");
    ForceDirectory(Folder + "/site/sub");
    Dir.Write("last/old.htm", "");
    const AnsiString page = Dir.Write("site/page.htm", "<style>\r\np.note { }\r\n</style>\r\n");
    Dir.Write("Kelvadore.ini", "[FILESELECTOR]\r\nLastDir=" + Folder + "/last\r\n[EXPANSIONPANEL]\r\nVisible=1\r\nLastPage=1\r\n");
    Window.reset(new TMain(nullptr));
    Window->CommandLinePaths = {page};
    Window->Show();
    WaitForTheStart();

    TMain* m = Window.get();
    EXPECT_EQ(m->AppInfo->CurrentFolder, Folder + "/site");
    TStrings* names = m->FileSelector->Items();
    EXPECT_EQ(names->IndexOf("old.htm"), -1);
    ASSERT_GE(names->IndexOf("page.htm"), 0);
    EXPECT_GE(names->IndexOf("sub"), 0);
    EXPECT_EQ(m->FileSelector->ItemIndex(), names->IndexOf("page.htm"));
    // The folder shown has a sub-folder, the one named by the settings has none.
    auto* down = dynamic_cast<TToolButton*>(m->FindComponent("DownDir"));
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->Enabled());

    ASSERT_EQ(m->ExpansionPage(), 1);
    TTreeView* tree = m->ClassFinder->Tree;
    ASSERT_EQ(tree->RootCount(), 1);
    EXPECT_EQ(tree->Roots(0)->Text(), "page.htm");
    std::function<bool(TTreeNode*)> holds = [&](TTreeNode* N) {
        if (N->Text() == "note") return true;
        for (int i = 0; i < N->Count(); ++i)
            if (holds(N->Item(i))) return true;
        return false;
    };
    EXPECT_TRUE(holds(tree->Roots(0)));
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST(Splash, SystemNames)
{
    const struct {
        int Platform, Major, Minor;
        const char* Name;
    } cases[] = {
        {1, 4, 0, "Windows 95"},       {1, 4, 10, "Windows 98"},     {1, 4, 90, "Windows Me"},
        {1, 4, 1, "<不明>"},           {1, 5, 0, "<不明>"},          {2, 3, 51, "Windows NT 3.51"},
        {2, 3, 50, "<不明>"},          {2, 4, 0, "Windows NT 4.0"},  {2, 4, 1, "<不明>"},
        {2, 5, 0, "Windows 2000"},     {2, 5, 1, "Windows XP"},      {2, 5, 2, "<不明>"},
        {2, 6, 0, "<不明>"},           {0, 5, 1, ""},                {0, 6, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSplashForm::OsName(c.Platform, c.Major, c.Minor), c.Name) << c.Platform << " " << c.Major << "." << c.Minor;
}

TEST(AboutBox, ShowsTheVersionsAndClosesOnClickEscapeOrDeactivation)
{
    EnsureApplication();
    TForm owner(nullptr);
    owner.SetBounds(100, 100, 600, 500);
    auto open = [&]() {
        AboutForm = new TAboutForm(&owner);
        AboutForm->Show();
        return AboutForm;
    };
    auto gone = []() { return ProcessUntil([]() { return AboutForm == nullptr; }); };
    TAboutForm* about = open();
    EXPECT_EQ(about->KvVersion->Caption(), "4.14");
    EXPECT_EQ(about->TeVersion->Caption(), "2.42");
    EXPECT_EQ(about->ExtraVersion->Caption(), "");
    EXPECT_EQ(about->BoundsRect(), Bounds(100 + (600 - 370) / 2, 100 + (500 - 300) / 2, 370, 300));
    about->Image1->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    about->Image1->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(gone());

    about = open();
    WORD key = VK_RETURN;
    about->OnKeyDown(about, key, 0);
    EXPECT_TRUE(about->Visible());
    key = VK_ESCAPE;
    about->OnKeyDown(about, key, 0);
    EXPECT_TRUE(gone());

    about = open();
    about->OnDeactivate(about);
    EXPECT_TRUE(gone());
}

}  // namespace

// A message of the start (a file named on the command line that is missing, or a pipe) shows over
// a window that is drawn, the editor included, though the editor holds its drawing while a
// document opens.
TEST_F(MainWindowTest, AMessageOfTheStartShowsOverADrawnEditor)
{
    PrepareQuietStart();
    ASSERT_EQ(::mkfifo((Folder + "/pipe").c_str(), 0600), 0);
    for (const AnsiString name : {"missing.htm", "pipe"}) {
        SCOPED_TRACE(name);
        Window.reset(new TMain(nullptr));
        Window->CommandLinePaths = {Folder + "/" + name};
        TColor shown = clNone;
        Boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) {
            // The box lets messages through: the window comes onto the screen behind it.
            EXPECT_TRUE(ProcessUntil([&] { return Window->Exposed(); }));
            Application->ProcessMessages();
            TBitmap shot;
            CaptureShownControl(Window->Memo, &shot);
            shown = shot.Canvas()->Pixels(shot.Width() / 2, shot.Height() / 2);
        };
        const size_t before = Boxes.Boxes.size();
        Window->Show();
        ASSERT_EQ(Boxes.Boxes.size(), before + 1);
        EXPECT_NE(Boxes.Boxes.back().Text.find(name), AnsiString::npos);
        EXPECT_EQ(shown, ColorToRGB(Window->Memo->Color()));
        Boxes.OnBox = nullptr;
        Window.reset();
    }
}
