// The clip log: what a clip keeps, the 30-clip limit with protection, recording clipboard changes, the clip menu, pasting and the detail window.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "script/Tkvsscript.h"
#include "stores/UClipDetail.h"
#include "stores/UClipLog.h"
#include "vcl/Clipbrd.h"
#include "win/ClipboardViewer.h"
#include "win/SendInput.h"

namespace {

// The clipboard as the tests script it: a text to read, or a failure.
class TFakeClipboard : public TClipboardSource {
public:
    AnsiString Text;
    bool Fails = false;
    size_t LastMax = 0;
    AnsiString ReadText(size_t MaxBytes) override
    {
        LastMax = MaxBytes;
        if (Fails) throw std::runtime_error("locked");
        return Text.substr(0, MaxBytes);
    }
    void Change(const AnsiString& NewText)
    {
        Text = NewText;
        NotifyClipboardChange();
    }
};

// A window further down the clipboard-viewer chain, counting what reaches it.
class TViewerWindow : public TForm {
public:
    TViewerWindow() : TForm(nullptr) {}
    int Draws = 0;
    std::vector<std::pair<WPARAM, LPARAM>> ChainChanges;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_DRAWCLIPBOARD) ++Draws;
        else if (Message.Msg == WM_CHANGECBCHAIN) ChainChanges.push_back({Message.WParam, Message.LParam});
        else TForm::Dispatch(Message);
    }
};

class ClipLogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        SetClipboardSource(&Fake);
        Start();
        Log.reset(new TClipLogForm(nullptr));
    }
    void TearDown() override
    {
        Log.reset();
        SetClipboardSource(nullptr);
        ShowModalHandler = nullptr;
        MainWindowTest::TearDown();
    }
    std::vector<AnsiString> Captions() const
    {
        std::vector<AnsiString> c;
        for (int i = 0; i < Log->ClipCount(); ++i) c.push_back(Log->Clip(i)->Caption());
        return c;
    }
    void OpenMenuFor(int Index)
    {
        Log->ClipLogMenu->Tag = Index;
        Log->ClipLogMenu->OnPopup(Log->ClipLogMenu);
    }

    TFakeClipboard Fake;
    std::unique_ptr<TClipLogForm> Log;
};

TEST_F(ClipLogTest, AClipKeepsItsTextUpToTheLimitWithoutSplittingACharacter)
{
    Log->AddClip("");
    Log->AddClip("abc");
    Log->AddClip("abc");   // a byte-exact duplicate
    Log->AddClip("ABC");   // letter case counts
    Log->AddClip("abc\r\n");
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"abc\r\n", "ABC", "abc"}));
    EXPECT_EQ(Log->Clip(2)->Hint().find("文字数：3."), Log->Clip(2)->Hint().find("\r\n") + 2);

    struct Case {
        AnsiString Text;
        size_t Stored;
        bool Cut;
    };
    const Case cases[] = {
        {AnsiString(4000, 'a'), 4000, false},
        {AnsiString(4001, 'b'), 4000, true},
        {AnsiString(3999, 'c') + "漢字", 3999, true},  // the 4000th byte starts a character
        {AnsiString(3998, 'd') + "漢字", 4000, true},
    };
    for (const Case& c : cases) {
        Log->AddClip(c.Text);
        EXPECT_EQ(Log->Clip(0)->Caption(), c.Text.substr(0, c.Stored));
        const AnsiString hint = Log->Clip(0)->Hint();
        EXPECT_NE(hint.find("文字数：" + IntToStr(static_cast<long long>(c.Stored)) + (c.Cut ? "（切捨）." : ".")),
                  AnsiString::npos)
            << hint;
    }
    // A cut text never equals its own stored caption: copying it again adds another clip.
    const int before = Log->ClipCount();
    Log->AddClip(AnsiString(4001, 'b'));
    EXPECT_EQ(Log->ClipCount(), before + 1);
}

TEST_F(ClipLogTest, ThirtyClipsAtMostTheOldestUnprotectedLeaving)
{
    for (int i = 1; i <= 30; ++i) Log->AddClip("clip " + IntToStr(i));
    EXPECT_EQ(Log->ClipLogCaptionPanel->Caption(), "30/30");
    Log->Clip(29)->Tag = 1;  // "clip 1", the oldest, protected
    Log->AddClip("clip 31");
    EXPECT_EQ(Log->ClipCount(), 30);
    EXPECT_EQ(Log->Clip(29)->Caption(), "clip 1");
    EXPECT_EQ(Log->Clip(28)->Caption(), "clip 3");
    EXPECT_EQ(Log->Clip(0)->Caption(), "clip 31");

    OpenMenuFor(0);
    Log->AllClipProtectClick(nullptr);
    Log->AddClip("clip 32");  // every older clip protected: the new one goes at once
    EXPECT_EQ(Log->ClipCount(), 30);
    EXPECT_EQ(Log->Clip(0)->Caption(), "clip 31");

    // The hints: facts, the paste key of the first twelve, the protection.
    const AnsiString hint0 = Log->Clip(0)->Hint();
    EXPECT_EQ(hint0.rfind("クリップ時刻：", 0), 0u);
    EXPECT_NE(hint0.find(".\r\nShift+F1 でこのクリップを貼り付け\r\nこのクリップは保護されています"), AnsiString::npos);
    EXPECT_NE(Log->Clip(11)->Hint().find("Shift+F12 で"), AnsiString::npos);
    EXPECT_EQ(Log->Clip(12)->Hint().find("Shift+F"), AnsiString::npos);
    Log->AllClipUnprotectClick(nullptr);
    EXPECT_EQ(Log->Clip(0)->Hint().find("保護されています"), AnsiString::npos);
}

TEST_F(ClipLogTest, ClipboardChangesAreRecordedAndPassedDownTheChain)
{
    // A viewer that joined before the clip log is its next window.
    Log.reset();
    TViewerWindow viewer;
    const HWND earlier = SetClipboardViewer(viewer.Handle());
    Log.reset(new TClipLogForm(nullptr));
    EXPECT_EQ(Log->NextWindow, viewer.Handle());

    Fake.Change("copied text");
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"copied text"}));
    EXPECT_EQ(Fake.LastMax, TClipLogForm::MaxClipBytes + 1);  // never more than the clip needs
    EXPECT_EQ(viewer.Draws, 1);
    Fake.Change("");  // no text on the clipboard
    Fake.Fails = true;
    Fake.Change("x");
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"※クリップ取得に失敗", "copied text"}));
    Fake.Fails = false;

    // Stopped logging reads nothing, and still passes the change on.
    Log->StopLoggingClick(nullptr);
    EXPECT_TRUE(Log->StopClipLog->Down());
    Fake.Change("while stopped");
    EXPECT_EQ(Log->ClipCount(), 2);
    EXPECT_EQ(viewer.Draws, 4);
    Log->StopClipLog->Click();  // the speed button toggles it back
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "CLIPLOG", "Stop", 9), 0);
    Fake.Change("again");
    EXPECT_EQ(Log->ClipCount(), 3);

    // A window leaving the chain behind the clip log: the log learns its successor.
    TViewerWindow third;
    ChangeClipboardChain(viewer.Handle(), third.Handle());
    EXPECT_EQ(Log->NextWindow, third.Handle());
    Log.reset();
    ChangeClipboardChain(viewer.Handle(), earlier);
}

TEST_F(ClipLogTest, TheDesktopClipboardReachesTheLog)
{
    SetClipboardSource(nullptr);
    // Counts the clipboard's changes once the log has heard of them: its handler came first.
    int changes = 0;
    int key;
    Clipboard()->AddChangeHandler(&key, [&changes] { ++changes; });
    TScopeExit unwatch([&key] { Clipboard()->RemoveChangeHandler(&key); });
    Clipboard()->SetAsText("from the clipboard");
    ASSERT_TRUE(ProcessUntil([this] { return Log->ClipCount() > 0; }));
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"from the clipboard"}));
    // Copying a clip back adds nothing: it is its own duplicate.
    Log->AddClip("second");
    OpenMenuFor(1);
    const int before = changes;
    Log->ClipCopyClick(nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return changes > before; }));
    EXPECT_EQ(Clipboard()->AsText(), "from the clipboard");
    EXPECT_EQ(Log->ClipCount(), 2);
}

TEST_F(ClipLogTest, MenuCommandsActOnTheClipTheMenuWasOpenedFor)
{
    Log->AddClip("one");
    Log->AddClip("two");
    OpenMenuFor(1);
    EXPECT_EQ(Log->ClipProtect->Caption(), "保護(&P)");
    Log->ClipProtectClick(nullptr);
    EXPECT_TRUE(Log->IsProtected(1));
    OpenMenuFor(1);
    EXPECT_EQ(Log->ClipProtect->Caption(), "解除(&P)");
    EXPECT_FALSE(Log->StopLogging->Checked());

    // Deleting a protected clip asks first; No keeps it.
    Boxes.Answers = {IDNO, IDYES};
    Log->ClipDeleteClick(nullptr);
    EXPECT_EQ(Log->ClipCount(), 2);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "このクリップは保護されています。保護を解除して削除しますか？");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNO | MB_ICONINFORMATION);
    Log->ClipDeleteClick(nullptr);
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"two"}));
    OpenMenuFor(0);
    Log->ClipDeleteClick(nullptr);
    EXPECT_EQ(Log->ClipLogCaptionPanel->Caption(), "0/30");

    // Paste replaces the main editor's selection.
    Log->AddClip("<b>");
    Window->Memo->Lines()->SetText("abc");
    Window->Memo->SetSelStart(1);
    Window->Memo->SetSelLength(1);
    OpenMenuFor(0);
    Log->ClipPasteClick(nullptr);
    EXPECT_EQ(Window->Memo->Lines()->Text(), "a<b>c");
}

TEST_F(ClipLogTest, ClicksPasteOrOpenTheMenuByWhereTheyLand)
{
    Log->Show();
    ASSERT_TRUE(ProcessUntil([this] { return Log->Active(); }));
    Log->AddClip("pasted");
    Log->AddClip("newest");
    TToolButton* clip = Log->Clip(1);
    Window->Memo->Lines()->SetText("");
    SimulateMouse(clip, WM_LBUTTONDOWN, ssLeft, 5, 20);
    SimulateMouse(clip, WM_LBUTTONUP, 0, 5, 20);
    EXPECT_EQ(Window->Memo->Lines()->Text(), "pasted");
    // The keys go back to the editor the text went into.
    EXPECT_TRUE(ProcessUntil([this] { return Window->Memo->Focused(); }));
    // The right end holds the drop-down mark: the menu opens for the clip, which is marked.
    SimulateMouse(clip, WM_LBUTTONDOWN, ssLeft, clip->Width() - 12, 20);
    EXPECT_EQ(Log->ClipLogMenu->Tag, 1);
    EXPECT_TRUE(clip->Marked());
    Log->ClipLogMenu->OnClose(Log->ClipLogMenu);
    EXPECT_FALSE(clip->Marked());
    SimulateMouse(Log->Clip(0), WM_RBUTTONDOWN, ssRight, 5, 20);
    EXPECT_EQ(Log->ClipLogMenu->Tag, 0);
    // A new clip while the menu is open: the menu still means its clip.
    Log->AddClip("newer");
    EXPECT_EQ(Log->ClipLogMenu->Tag, 1);
    Log->ClipLogMenu->OnClose(Log->ClipLogMenu);
    Window->Memo->Lines()->SetText("");
    Log->ClipPasteClick(nullptr);
    EXPECT_EQ(Window->Memo->Lines()->Text(), "newest");
}

TEST_F(ClipLogTest, ProtectedClipsAreDrawnOnButtonFace)
{
    Log->Show();
    Log->AddClip("plain");
    Log->AddClip("kept");
    Log->Clip(0)->Tag = 1;
    Application->ProcessMessages();
    TBitmap shot;
    shot.SetSize(Log->ClipLogBar->Width(), Log->ClipLogBar->Height());
    Log->ClipLogBar->PaintTo(shot.Canvas(), 0, 0);
    auto background = [&](int Index) {
        const TToolButton* b = Log->Clip(Index);
        return shot.Canvas()->Pixels(b->Left() + b->Width() - 30, b->Top() + b->Height() - 5);
    };
    EXPECT_EQ(background(0), ColorToRGB(clBtnFace));
    EXPECT_EQ(background(1), ColorToRGB(clWindow));
}

TEST_F(ClipLogTest, MainWindowPastesWithShiftFKeysAndKeepsTheWindowsPlace)
{
    for (const char* c : {"four", "three", "two", "one"}) Log->AddClip(c);
    Window->Memo->Lines()->SetText("");
    SimulateKeyStroke(Window->Memo, VK_F1 + 1, ssShift);
    EXPECT_EQ(Window->Memo->Lines()->Text(), "two");
    SimulateKeyStroke(Window->Memo, VK_F1 + 4, ssShift);  // only four clips
    EXPECT_EQ(Window->Memo->Lines()->Text(), "two");

    // The View menu's command shows and closes the window.
    TMenuItem* show = Window->Item("ShowClipLog");
    show->Click();
    EXPECT_TRUE(Log->Visible());
    Log->SetBounds(30, 40, 250, 350);
    Boxes.Answer = IDNO;  // the changed document is not saved
    EXPECT_TRUE(Finish());
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "CLIPLOG", "Left", 0), 30);
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "CLIPLOG", "Width", 0), 250);
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "CLIPLOG", "Visible", 0), 1);
    // The next clip-log window starts where this one was, shown.
    Log.reset(new TClipLogForm(nullptr));
    // The window system may put a window's frame at the stored place on its first showing.
    EXPECT_LE(Log->FrameRect().Left, 30);
    EXPECT_GE(Log->Left(), 30);
    EXPECT_EQ(Log->Height(), 350);
    EXPECT_TRUE(Log->Visible());
}

TEST_F(ClipLogTest, ScriptCutToClipLogMovesTheSelectionWithoutTheClipboard)
{
    Clipboard()->SetAsText("untouched");
    Dir.Write("kvs/basic.kvs", "event Main.Memo.onDblClick()\r\n{\r\nMain.Memo.CutToClipLog()\r\n};\r\n");
    Window->Memo->Lines()->SetText("abcdef");
    Window->Memo->SetSelStart(2);
    Window->Memo->SetSelLength(3);
    // Scripts find the main window among the application's windows, as in the running program.
    Application->InsertComponent(Window.get());
    Window->Script->FireEvent(Window->Memo, 5, TKvsScript::EventInfo());
    Application->RemoveComponent(Window.get());
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"cde"}));
    EXPECT_EQ(Window->Memo->Lines()->Text(), "abf");
    EXPECT_EQ(Clipboard()->AsText(), "untouched");
}

TEST_F(ClipLogTest, DetailWindowShowsTheClipsTextNumberTimeAndLength)
{
    Log->AddClip("line one\r\nline two");
    Log->AddClip("x");
    OpenMenuFor(1);
    AnsiString text, num, date, count;
    ShowModalHandler = [&](TForm* Form) {
        auto* d = dynamic_cast<TClipDetailForm*>(Form);
        text = d->Memo->Lines()->Text();
        num = d->Num->Caption();
        date = d->Date->Caption();
        count = d->Count->Caption();
        EXPECT_TRUE(d->Memo->ReadOnly());
        d->Button1->Click();
        return mrNone;
    };
    Log->ClipDetailClick(nullptr);
    EXPECT_EQ(text, "line one\r\nline two");
    // Asked for from the clip log, the window comes above it, the log staying on top.
    TForm* owner = nullptr;
    bool above = false;
    Log->Show();
    ASSERT_TRUE(ProcessUntil([this] { return Log->Active(); }));
    ShowModalHandler = [&](TForm* Form) {
        owner = Form->PopupParent();
        above = Form->AboveAll();
        return int(mrCancel);
    };
    Log->ClipDetailClick(nullptr);
    EXPECT_EQ(owner, Log.get());
    EXPECT_TRUE(above);
    EXPECT_EQ(num, "2");
    EXPECT_EQ(date.size(), AnsiString("hh:nn:ss yy/mm/dd").size());
    EXPECT_EQ(date[2], ':');
    EXPECT_EQ(count, "18");
}

}  // namespace

// A broken stored place (far above the screen, wider than any screen) gives the window its usual
// size, whole in the screen, title bar included.
TEST_F(ClipLogTest, AnAbsurdStoredPlaceGivesTheUsualWindowInTheScreen)
{
    Log.reset();
    for (const char* key : {"Top", "Width", "Height"})
        TMain::WriteIniInteger("Kelvadore.ini", "CLIPLOG", key, std::string(key) == "Top" ? -5000 : 2147483647);
    TMain::WriteIniInteger("Kelvadore.ini", "CLIPLOG", "Visible", 1);
    Log.reset(new TClipLogForm(nullptr));
    ASSERT_TRUE(Log->Visible());
    EXPECT_EQ(Log->Width(), 200);
    EXPECT_EQ(Log->Height(), 300);
    const TRect work = Screen->WorkAreaRect();
    const TRect frame = Log->FrameRect();
    EXPECT_GE(frame.Top, work.Top);
    EXPECT_LE(frame.Bottom, work.Bottom);
}
