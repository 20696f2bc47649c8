// The Escape key that stops a running script: only an Escape held now, not the one that closed a script's dialog.
#include "AppTesting.h"

#include "script/Tkvsscript.h"
#include "script/Ucommonstrdlg.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

class ScriptEscapeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        ForceDirectory(Folder + "/kvs/user");
        // A tool-bar script that asks for a value and then tells that it is done, and one that
        // looks for Escape as soon as it runs.
        Dir.Write("kvs/user/ask.kvs", "event Main.ScriptToolBar.onClick()\r\n{\r\n"
                                      "$v = ShowStrDlg(Main.Memo, \"value\", ask, \"\")\r\n"
                                      "$b = MessageBox(asked, ask, MB_INFO, MB_OK)\r\n};\r\n");
        Dir.Write("kvs/user/work.kvs", "event Main.ScriptToolBar.onClick()\r\n{\r\n$i = 0\r\n"
                                       "while($i < 20){\r\n$i = Plus($i, 1)\r\n}while;\r\n"
                                       "$b = MessageBox(worked, work, MB_INFO, MB_OK)\r\n};\r\n");
        Dir.Write("kvs/user/user.lst", "ask.kvs\r\nwork.kvs\r\n");
        Window.reset(new TMain(Application));
        Window->Show();
        Window->Script->PollIntervalMs = 0;
        Boxes.Boxes.clear();
    }
    TToolButton* Button(const AnsiString& Hint) const
    {
        for (int i = 0; i < Window->ScriptToolBar->ButtonCount(); ++i)
            if (Window->ScriptToolBar->Buttons(i)->Hint() == "user\\" + Hint) return Window->ScriptToolBar->Buttons(i);
        return nullptr;
    }
    AnsiString Log() const { return FileExists(Folder + "/kvs/ErrorLog.txt") ? Dir.Read("kvs/ErrorLog.txt") : std::string(); }
};

TEST_F(ScriptEscapeTest, AnEscapeNoLongerDownDoesNotStopTheNextScript)
{
    // Runs the asking script, whose dialog closes as Escape goes down; the release lands on the
    // message box the script shows next, or nowhere the program sees (the user went to another
    // program meanwhile). The message is closed with Enter.
    const auto ask = [this](bool ReleaseOnBox) {
        int dialogs = 0;
        ShowModalHandler = [&dialogs](TForm* F) {
            auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return mrCancel;
            ++dialogs;
            SimulateKey(d->ValueBox, true, VK_ESCAPE, 0);
            EXPECT_NE(d->ModalResult(), mrNone);
            return mrNone;
        };
        Boxes.OnBox = [ReleaseOnBox](const TMessageBoxRecorder::TBox&) {
            if (ReleaseOnBox) SimulatePlatformWindowKey(false, VK_ESCAPE, 0);
            SimulatePlatformWindowKey(true, VK_RETURN, 0);
            SimulatePlatformWindowKey(false, VK_RETURN, 0);
        };
        ASSERT_TRUE(Button("ask.kvs"));
        Button("ask.kvs")->Click();
        EXPECT_EQ(dialogs, 1);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text, "asked\r\n");
        Boxes.OnBox = nullptr;
        ShowModalHandler = nullptr;
    };
    struct Case {
        const char* Name;
        std::function<void()> Before;
    };
    const Case cases[] = {
        {"dialog closed on the press, release on the message box", [&] { ask(true); }},
        {"dialog closed on the press, release elsewhere", [&] { ask(false); }},
        // Pressed in the editor, released over a window of the platform's own.
        {"release over another window",
         [this] {
             Window->Memo->SetFocus();
             SimulateKey(Window->Memo, true, VK_ESCAPE, 0);
             SimulatePlatformWindowKey(false, VK_ESCAPE, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.Boxes.clear();
        c.Before();
        Application->ProcessMessages();
        Boxes.Boxes.clear();
        Button("work.kvs")->Click();
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << Log();
        EXPECT_EQ(Boxes.Boxes[0].Text, "worked\r\n");
        EXPECT_EQ(Log().find("Esc"), std::string::npos) << Log();
    }

    // An Escape held while a script runs still stops it.
    Boxes.Boxes.clear();
    Window->Memo->SetFocus();
    SimulateKey(Window->Memo, true, VK_ESCAPE, 0);
    Button("work.kvs")->Click();
    SimulateKey(Window->Memo, false, VK_ESCAPE, 0);
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_NE(Log().find("Esc キーでスクリプトを中止しました。"), std::string::npos);
}

}  // namespace
