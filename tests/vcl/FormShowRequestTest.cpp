// Work a form asks for from its OnShow to run once its window has been asked to show: before
// Show returns and before any message is handled; a form made visible otherwise runs it on the
// event loop's next turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

TEST(FormShowRequest, RunsAfterOnShowAndBeforeShowReturnsOnce)
{
    EnsureApplication();
    auto form = std::make_unique<TForm>(nullptr);
    std::vector<std::string> log;
    form->OnShow = [&](TObject*) {
        log.push_back("OnShow");
        form->AfterShowRequested([&] { log.push_back("after"); });
    };
    form->Show();
    log.push_back("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"OnShow", "after", "returned"}));
    Application->ProcessMessages();
    EXPECT_EQ(log.size(), 3u);  // once only
}

TEST(FormShowRequest, AFormMadeVisibleOtherwiseRunsItOnTheNextTurn)
{
    EnsureApplication();
    auto form = std::make_unique<TForm>(nullptr);
    int ran = 0;
    form->OnShow = [&](TObject*) { form->AfterShowRequested([&] { ++ran; }); };
    form->SetVisible(true);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(ProcessUntil([&] { return ran == 1; }));

    // Gone before the turn comes: nothing runs.
    auto gone = std::make_unique<TForm>(nullptr);
    int ranGone = 0;
    gone->OnShow = [&](TObject*) { gone->AfterShowRequested([&] { ++ranGone; }); };
    gone->SetVisible(true);
    gone.reset();
    Application->ProcessMessages();
    EXPECT_EQ(ranGone, 0);
}

}  // namespace
