// Tool buttons drawn by their bar's owner, with the marked and hot states, and their mouse presses with the button's own coordinates.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"
#include "win/SendInput.h"

namespace {

// Two tool buttons share a bar, and only the second, auto-sized one at index 1 is drawn by the
// handler.
TEST(ToolButton, OwnerDrawnWithItsStateAndPressesReported)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(alTop);
    auto* first = new TToolButton(&form);
    first->SetCaption("first.htm");
    first->SetParent(bar);
    auto* b = new TToolButton(&form);
    b->SetCaption("second.htm");
    b->SetAutoSize(true);
    b->SetParent(bar);
    EXPECT_EQ(b->Index(), 1);
    std::vector<TCustomDrawState> states;
    std::vector<TRect> rects;
    bar->OnCustomDrawButton = [&](TToolBar* Sender, TToolButton* Button, TCustomDrawState State, bool& Default) {
        if (Button != b) return;
        // Setting Default to false takes over drawing this button; each call records its state and
        // bounds and paints it red on the bar's canvas.
        Default = false;
        states.push_back(State);
        rects.push_back(Button->BoundsRect());
        EXPECT_TRUE(Sender->Canvas()->HandleAllocated());
        Sender->Canvas()->Brush()->SetColor(clRed);
        Sender->Canvas()->FillRect(Button->BoundsRect());
    };
    form.Show();
    // Drawing happens only once messages are pumped after Show, so the test waits for the first
    // recorded state.
    ASSERT_TRUE(ProcessUntil([&] { return !states.empty(); }));
    EXPECT_EQ(states.back() & cdsMarked, 0u);
    EXPECT_GE(b->Width(), 32);  // room for the icon beside the caption
    b->SetMarked(true);
    // Marking the button is expected to cause a redraw whose state includes cdsMarked.
    ASSERT_TRUE(ProcessUntil([&] { return (states.back() & cdsMarked) != 0; }));
    EXPECT_EQ(rects.back(), b->BoundsRect());

    std::vector<std::pair<TMouseButton, int>> downs, ups;
    int clicks = 0;
    b->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, int X, int) { downs.push_back({Button, X}); };
    b->OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int X, int) { ups.push_back({Button, X}); };
    b->OnClick = [&](TObject*) { ++clicks; };
    // Coordinates are relative to the button, and X arrives unchanged in the handlers (10 here).
    SimulateMouse(b, WM_LBUTTONDOWN, 0, 10, 5);
    SimulateMouse(b, WM_LBUTTONUP, 0, 10, 5);
    SimulateMouse(b, WM_RBUTTONDOWN, 0, 12, 5);
    SimulateMouse(b, WM_RBUTTONUP, 0, 12, 5);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], std::make_pair(mbLeft, 10));
    EXPECT_EQ(downs[1].first, mbRight);
    EXPECT_EQ(ups.size(), 2u);
    // Only the left press and release make a click; the right pair is reported as presses but adds
    // no click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(ModalForm, ButtonsAndClosingAnswerTheModalResult)
{
    EnsureApplication();
    TForm form(nullptr);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    EXPECT_EQ(ok->Caption(), "OK");
    int shown = 0;
    form.OnShow = [&](TObject*) { ++shown; };
    // ShowModalHandler stands in for the modal loop: it runs with the form visible and modal, and
    // clicking OK sets mrOk, which ShowModal returns although the handler itself returns mrNone.
    ShowModalHandler = [&](TForm* F) {
        EXPECT_TRUE(F->Visible());
        EXPECT_TRUE(F->Modal());
        ok->Click();
        return mrNone;
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(shown, 1);
    ShowModalHandler = [&](TForm* F) {
        // Closing the modal form without a result set is expected to give mrCancel.
        F->Close();
        return mrNone;
    };
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // A handler's own non-mrNone return value becomes the result directly.
    ShowModalHandler = [](TForm*) { return mrYes; };
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_FALSE(form.Modal());
    ShowModalHandler = nullptr;

    // Without a handler the window waits in its own loop until its result is set.
    TTimer timer(nullptr);
    timer.SetInterval(10);
    // The timer disables itself first, so it fires only once, and then clicks OK to end the form's
    // own loop with mrOk.
    timer.OnTimer = [&](TObject*) {
        timer.SetEnabled(false);
        ok->Click();
    };
    timer.SetEnabled(true);
    EXPECT_EQ(form.ShowModal(), mrOk);
}

}  // namespace
