// The weak component handle: it turns null with its component however that goes, and a handle that goes first leaves nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/Alive.h"
#include "vcl/Forms.h"
#include "vcl/Timers.h"

TEST(Alive, TurnsNullWhenTheComponentGoesByItselfOrWithItsOwner)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* child = new TComponent(owner.get());
    auto* other = new TComponent(owner.get());
    TAlive alive(child), survivor(other);
    {
        // A handle that goes before its component asks nothing more of it.
        TAlive early(other);
        EXPECT_EQ(early.Get(), other);
    }
    delete child;
    EXPECT_FALSE(alive);
    EXPECT_EQ(survivor.Get(), other);
    owner.reset();
    EXPECT_FALSE(survivor);
}

TEST(Alive, SeesAFormThatClosedAndFreedItselfDuringAWait)
{
    EnsureApplication();
    auto* form = new TForm(nullptr);
    form->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    form->Show();
    TAlive alive(form);
    form->Close();
    EXPECT_TRUE(alive);  // freed from the event loop, not inside Close
    for (int i = 0; i < 5 && alive; ++i) Application->ProcessMessages();
    EXPECT_FALSE(alive);
}

// A window painted at once (the splash) waits until it is on the screen; a hidden window does
// not wait, and a form that goes during the wait is reported gone, not touched.
TEST(Alive, AWaitForTheWindowToComeOnTheScreenSurvivesTheFormGoing)
{
    EnsureApplication();
    TForm hidden(nullptr);
    EXPECT_FALSE(hidden.WaitExposed(1000));

    TForm shown(nullptr);
    shown.SetBounds(10, 10, 200, 100);
    shown.Show();
    EXPECT_TRUE(shown.WaitExposed(SafetyNetMs));
    EXPECT_TRUE(shown.Exposed());

    auto* going = new TForm(nullptr);
    TTimer end(nullptr);
    end.SetInterval(1);
    end.OnTimer = [&going, &end](TObject*) {
        end.SetEnabled(false);
        delete going;
    };
    // Without a size the offscreen platform never puts it on the screen: it goes during the wait.
    going->Show();
    end.SetEnabled(true);
    TAlive alive(going);
    // The window may come onto the screen before the form goes or not: the answer says which.
    const bool exposed = going->WaitExposed(SafetyNetMs);
    if (!alive) { EXPECT_FALSE(exposed); }
    EXPECT_TRUE(ProcessUntil([&alive] { return !alive; }));
}
