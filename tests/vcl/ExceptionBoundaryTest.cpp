// The event boundary: an exception from a key handler, a posted message, a timer or painting is shown and the program goes on.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "support/TestSupport.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Timers.h"
#include "win/SendInput.h"

namespace {

// WM_FAIL makes Dispatch throw and WM_FINE only counts, so posting both in turn shows whether a
// message still arrives after one that failed.
constexpr UINT WM_FAIL = WM_USER + 20;
constexpr UINT WM_FINE = WM_USER + 21;

class TFailing : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Fine = 0;
    bool FailPaint = false;
    int Painted = 0;

    void Dispatch(TMessage& M) override
    {
        // This text has no final period; the box shows it with a period appended.
        if (M.Msg == WM_FAIL) throw Exception("投稿されたメッセージの処理に失敗しました");
        if (M.Msg == WM_FINE) {
            ++Fine;
            return;
        }
        // Every other message goes to the base class, so the control still paints and takes keys.
        TCustomControl::Dispatch(M);
    }

protected:
    void Paint() override
    {
        // Painted counts every call, the failing ones too, before the throw.
        ++Painted;
        if (FailPaint) throw std::runtime_error("paint failed");
    }
};

class ExceptionBoundary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each box's caption is checked against this title; TearDown sets it back to empty.
        Application->SetTitle("KELVA DORE");
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 200, 150);
        // The form owns the control, so Form.reset in TearDown frees it with the form.
        Control = new TFailing(Form.get());
        Control->SetParent(Form.get());
        Control->SetBounds(0, 0, 120, 80);
        Form->Show();
    }
    void TearDown() override
    {
        Form.reset();
        Application->SetTitle("");
    }
    std::unique_ptr<TForm> Form;
    TFailing* Control = nullptr;
};

TEST_F(ExceptionBoundary, KeyHandlerThrowsShowsBoxAndInputGoesOn)
{
    TMessageBoxRecorder boxes;
    int downs = 0;
    int presses = 0;
    Control->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        ++downs;
        if (Key == 'A') throw Exception("キーの処理に失敗しました");
    };
    Control->OnKeyPress = [&](TObject*, char&) { ++presses; };

    // OnKeyDown throws for 'A'; the boundary shows one box and the stroke goes on.
    SimulateKeyStroke(Control, 'A', 0, "a");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // The box text is the exception's message with a period appended.
    EXPECT_EQ(boxes.Boxes[0].Text, "キーの処理に失敗しました.");
    EXPECT_EQ(boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(boxes.Boxes[0].Flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(presses, 1);  // the character is a message of its own and still arrives

    // 'B' does not throw: it reaches OnKeyDown and OnKeyPress, and no second box appears.
    SimulateKeyStroke(Control, 'B', 0, "b");
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

TEST_F(ExceptionBoundary, PostedOrSentMessageThrowsShowsBoxAndLaterMessagesArrive)
{
    TMessageBoxRecorder boxes;
    const HWND h = Control->Handle();
    // Sent through the window, the failure is shown and SendMessage returns 0; Perform instead
    // lets the exception reach its caller, with no box.
    EXPECT_EQ(SendMessage(h, WM_FAIL, 0, 0), 0);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_THROW(Control->Perform(WM_FAIL, 0, 0), Exception);
    boxes.Boxes.clear();
    ASSERT_TRUE(PostMessage(h, WM_FAIL, 0, 0));
    ASSERT_TRUE(PostMessage(h, WM_FINE, 0, 0));
    // Fine reaching 1 means WM_FINE was handled after WM_FAIL threw, and only one box was shown
    // for the pair.
    ASSERT_TRUE(ProcessUntil([&] { return Control->Fine == 1; }));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "投稿されたメッセージの処理に失敗しました.");
}

TEST_F(ExceptionBoundary, OnExceptionReplacesTheBoxAndAbortIsSilent)
{
    TMessageBoxRecorder boxes;
    TObject* sender = nullptr;
    AnsiString message;
    // With OnException set, it gets the sender and the message, and no box is shown.
    Application->OnException = [&](TObject* Sender, Exception& E) {
        sender = Sender;
        message = E.Message();
    };
    Control->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        // A std::runtime_error reaches OnException as an Exception whose message is its what()
        // text.
        if (Key == 'A') throw std::runtime_error("plain");
        // Abort is silent: OnException is not called, so message stays empty.
        if (Key == 'B') Abort();
        // A thrown value that is no exception class reaches OnException with a fixed message.
        if (Key == 'C') throw 42;
    };
    SimulateKeyStroke(Control, 'A', 0);
    EXPECT_EQ(sender, Control);
    EXPECT_EQ(message, "plain");
    message.clear();
    SimulateKeyStroke(Control, 'B', 0);
    EXPECT_EQ(message, "");
    SimulateKeyStroke(Control, 'C', 0);
    EXPECT_EQ(message, "不明な例外が発生しました");
    Application->OnException = nullptr;
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(ExceptionBoundary, HandlerThatDestroysItsControlAndThrows)
{
    TMessageBoxRecorder boxes;
    // sender starts as the control, so a nullptr afterwards shows the handler ran and was given no
    // sender for the destroyed control.
    TObject* sender = Control;
    Application->OnException = [&](TObject* Sender, Exception&) { sender = Sender; };
    Control->OnKeyDown = [this](TObject*, WORD&, TShiftState) {
        // Deleting the control destroys this lambda too, so the fixture pointer is copied to a
        // local before the delete.
        auto* self = this;  // the handler goes with the control
        TFailing* doomed = self->Control;
        // Control is cleared before the delete so the fixture keeps no pointer to a freed control.
        self->Control = nullptr;
        delete doomed;
        throw Exception("gone");
    };
    SimulateKey(Control, true, 'A', 0, "a");
    Application->OnException = nullptr;
    EXPECT_EQ(sender, nullptr);
}

TEST_F(ExceptionBoundary, PaintThrowsShowsBoxOnceAndPaintingGoesOn)
{
    TMessageBoxRecorder boxes;
    Control->FailPaint = true;
    Control->Invalidate();
    Control->Update();
    // The box may come after Update returns, so messages are processed until it is shown.
    ASSERT_TRUE(ProcessUntil([&] { return !boxes.Boxes.empty(); }));
    EXPECT_EQ(boxes.Boxes[0].Text, "paint failed.");
    Control->FailPaint = false;
    const int before = Control->Painted;
    Control->Invalidate();
    Control->Update();
    // Painting goes on after a failed paint, and no second box is shown.
    EXPECT_GT(Control->Painted, before);
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

TEST_F(ExceptionBoundary, TimerThrowsShowsBoxAndKeepsRunning)
{
    TMessageBoxRecorder boxes;
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        // Only the first tick throws; reaching three ticks shows the timer kept running after the
        // box.
        if (++ticks == 1) throw Exception("タイマーの処理に失敗しました");
    };
    timer.SetInterval(1);
    ASSERT_TRUE(ProcessUntil([&] { return ticks >= 3; }));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "タイマーの処理に失敗しました.");
    timer.SetEnabled(false);
    const int stopped = ticks;
    // A timer of the same interval started now is due after the stopped one would be: by its
    // third tick the stopped one would have ticked, however long that took.
    TTimer witness(nullptr);
    int witnessed = 0;
    witness.OnTimer = [&](TObject*) { ++witnessed; };
    witness.SetInterval(1);
    ASSERT_TRUE(ProcessUntil([&] { return witnessed >= 3; }));
    // No tick of the stopped timer arrived after SetEnabled(false).
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
