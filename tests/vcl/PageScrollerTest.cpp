// The page scroller: it shows part of a wider tool bar, scrolls by the step its event gives, stays inside the bar and hands right clicks on the bar's bare part to its context event.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

TEST(PageScroller, ScrollsAWiderBarByTheStepOfItsEvent)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* scroller = new TPageScroller(&form);
    scroller->SetParent(&form);
    scroller->SetBounds(0, 0, 200, 26);
    auto* bar = new TToolBar(&form);
    bar->SetShowCaptions(true);
    scroller->SetControl(bar);
    EXPECT_EQ(bar->Parent(), scroller);
    for (int i = 0; i < 12; ++i) {
        auto* b = new TToolButton(&form);
        b->SetCaption("tab number " + std::to_string(i));
        b->SetParent(bar);
    }
    form.Show();
    ASSERT_TRUE(ProcessUntil([&] { return bar->Width() > 400; })) << bar->Width();
    const int content = bar->Width();

    EXPECT_EQ(scroller->Position(), 0);
    scroller->Scroll(-1);  // nothing before the start
    EXPECT_EQ(scroller->Position(), 0);
    std::vector<int> asked;
    scroller->OnScroll = [&](TObject*, TShiftState, int, int, TPageScrollerOrientation, int& Delta) {
        asked.push_back(Delta);
        Delta = Delta < 0 ? -15 : 15;
    };
    scroller->Scroll(1);
    scroller->Scroll(1);
    EXPECT_EQ(scroller->Position(), 30);
    EXPECT_EQ(bar->Left(), -30);
    EXPECT_GT(asked[0], 0);  // the step comes in with the direction's sign
    scroller->Scroll(-1);
    EXPECT_EQ(scroller->Position(), 15);
    EXPECT_LT(asked.back(), 0);
    // Scrolled to the end, the bar's end shows beside the left arrow.
    scroller->SetPosition(100000);
    EXPECT_EQ(scroller->Position(), content - (200 - scroller->ButtonSize()));

    // A right click on the bar's bare part asks the scroller for its context menu.
    int asks = 0;
    scroller->OnContextPopup = [&](TObject* Sender, TPoint, bool& Handled) {
        EXPECT_EQ(Sender, scroller);
        Handled = true;
        ++asks;
    };
    scroller->Perform(WM_RBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(asks, 1);
}

}  // namespace
