// The weak component handle: it turns null with its component however that goes, and a handle that goes first leaves nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/Alive.h"
#include "vcl/Forms.h"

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
