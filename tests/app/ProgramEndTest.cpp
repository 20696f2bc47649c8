// The program's end: closing the main window closes every other window and ends the message loop, a refused close keeps them all, and the single-instance channel goes with the agreed end.
#include <unistd.h>

#include <algorithm>
#include <future>
#include <string>

#include "AppTesting.h"
#include "app/WinMain.h"
#include "stores/UClipLog.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Alive.h"
#include "vcl/Menus.h"
#include "vcl/Timers.h"
#include "win/Instance.h"

namespace {

// The main window as the program's main form, with the two windows the program creates beside it.
class ProgramEndTest : public MainWindowTest {
protected:
    // Starts from settings of its own: none of an earlier start's windows comes back.
    void StartProgram()
    {
        DeleteFile(Folder + "/Kelvadore.ini");
        PrepareQuietStart();
        Start();
        Application->SetMainForm(Window.get());
        new TClipLogForm(Window.get());
        new TFavoriteColorForm(Window.get());
    }
    void TearDown() override
    {
        Application->SetMainForm(nullptr);
        MainWindowTest::TearDown();
    }
    // Opens a window through its command in the main window's menus, as the user does, and
    // answers the window that shows.
    TForm* Open(const char* Command)
    {
        auto* item = dynamic_cast<TMenuItem*>(Window->FindComponent(Command));
        EXPECT_TRUE(item) << Command;
        if (!item) return nullptr;
        std::vector<TForm*> before = ShownForms();
        SimulateMenuChoice(item);
        for (TForm* f : ShownForms())
            if (std::find(before.begin(), before.end(), f) == before.end()) return f;
        ADD_FAILURE() << Command << " showed no window";
        return nullptr;
    }
    // The program's forms that show: the main window and those it owns.
    std::vector<TForm*> ShownForms() const
    {
        std::vector<TForm*> shown;
        if (Window->Visible()) shown.push_back(Window.get());
        for (int i = 0; i < Window->ComponentCount(); ++i)
            if (auto* f = dynamic_cast<TForm*>(Window->Components(i)); f && f->Visible()) shown.push_back(f);
        return shown;
    }
};

TEST_F(ProgramEndTest, ClosingTheMainWindowClosesEveryWindowAndEndsTheMessageLoop)
{
    struct Case {
        std::vector<const char*> Commands;
        bool CloseBox;  // else ファイル › 終了
    };
    const Case cases[] = {
        {{"ShowClipLog", "ShowFavoriteColor"}, true},
        {{"ShowTemplate", "ShowScriptAssist"}, false},
        {{"ShowClipLog", "ShowTemplate", "ShowScriptAssist"}, true},
        {{"ShowFavoriteColor", "ShowScriptAssist", "ShowClipLog"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Commands.size());
        SCOPED_TRACE(c.Commands[0]);
        StartProgram();
        std::vector<std::unique_ptr<TAlive>> others;
        for (const char* command : c.Commands)
            if (TForm* f = Open(command)) others.push_back(std::make_unique<TAlive>(f));
        ASSERT_EQ(ShownForms().size(), c.Commands.size() + 1);

        // The user closes the main window once the loop runs; should the loop not end (a fault),
        // the windows are taken away at the safety net, which ends it.
        TTimer close(nullptr), watchdog(nullptr);
        close.SetInterval(20);
        close.OnTimer = [&](TObject*) {
            close.SetEnabled(false);
            if (c.CloseBox) SimulateCloseBox(Window.get());
            else SimulateMenuChoice(Window->Exit1);
        };
        bool hung = false;
        watchdog.SetInterval(SafetyNetMs);
        watchdog.OnTimer = [&](TObject*) {
            watchdog.SetEnabled(false);
            hung = true;
            for (TForm* f : ShownForms()) f->SetVisible(false);
            Application->Terminate();
        };
        Application->Run();
        EXPECT_FALSE(hung) << "the message loop went on";
        EXPECT_TRUE(Application->Terminated());
        EXPECT_FALSE(Window->Visible());
        for (const auto& other : others) {
            auto* f = dynamic_cast<TForm*>(other->Get());
            if (f) {
                EXPECT_FALSE(f->Visible()) << f->Caption();
            }
        }
        // Each window closed as its own close does: the template window kept its place.
        const bool templates = std::find(c.Commands.begin(), c.Commands.end(), std::string("ShowTemplate")) != c.Commands.end();
        EXPECT_EQ(Ini().find("[TEMPLATE]") != std::string::npos, templates);
        EXPECT_TRUE(Boxes.Boxes.empty());
        others.clear();
        Application->SetMainForm(nullptr);
        Window.reset();
    }
}

// A document whose save question the user cancels keeps the program as it was: every window
// stays, and the loop goes on.
TEST_F(ProgramEndTest, ACancelledSaveQuestionKeepsEveryWindow)
{
    StartProgram();
    Open("ShowClipLog");
    Open("ShowTemplate");
    Open("ShowScriptAssist");
    const std::vector<TForm*> shown = ShownForms();
    ASSERT_EQ(shown.size(), 4u);
    PressKey(Window->Memo, 'A', 0, "a");
    Boxes.Answer = IDCANCEL;
    SimulateCloseBox(Window.get());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);  // the save question
    EXPECT_EQ(ShownForms(), shown);
    EXPECT_FALSE(Application->Terminated());
    Boxes.Answer = IDNO;
}

// Once the end is agreed no second start reaches the ending program: its name is free, and a new
// start becomes a first instance of its own. A refused close keeps it.
TEST_F(ProgramEndTest, TheInstanceChannelGoesWithTheAgreedEnd)
{
    StartProgram();
    const AnsiString name = InstanceChannelName("kelvadore-test", Folder);
    std::shared_ptr<TInstanceServer> first = TInstanceServer::Claim(name);
    ASSERT_TRUE(first);
    auto ask = [&name]() {
        auto answer = std::async(std::launch::async, [&]() { return SendToFirstInstance(name, 0, false, {}, SafetyNetMs); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) Application->ProcessMessages();
        return answer.get();
    };
    // The window's close handler lets messages through (a script's message box): a second start
    // asks meanwhile.
    bool askWhileClosing = false;
    TInstanceAnswer whileClosing = TInstanceAnswer::Done;
    TCloseEvent formClose = Window->OnClose;
    Window->OnClose = [&](TObject* Sender, TCloseAction& Action) {
        if (askWhileClosing) whileClosing = ask();
        formClose(Sender, Action);
    };
    ServeSecondInstances(first, Window.get());
    EXPECT_EQ(ask(), TInstanceAnswer::Done);

    PressKey(Window->Memo, 'A', 0, "a");
    Boxes.Answer = IDCANCEL;
    Window->Close();
    ASSERT_TRUE(Window->Visible());
    EXPECT_EQ(ask(), TInstanceAnswer::Done);

    Boxes.Answer = IDNO;
    askWhileClosing = true;
    Window->Close();
    ASSERT_FALSE(Window->Visible());
    EXPECT_EQ(whileClosing, TInstanceAnswer::NoWindow);
    EXPECT_EQ(ask(), TInstanceAnswer::NoInstance);
    EXPECT_TRUE(TInstanceServer::Claim(name));
}

}  // namespace
