// Buttons placed on a tool bar whose window already shows: each shows in its place, in the bar's order.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

TEST(ToolBar, ButtonsPlacedOnAShownBarShowInOrder)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 120);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alBottom);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(alTop);
    form.Show();
    ASSERT_TRUE(ProcessUntil([&] { return bar->Showing(); }));

    // As the window's bars are built: each button goes in front of the ones already there.
    std::vector<TToolButton*> buttons;
    for (const char* caption : {"d", "c", "b", "a"}) {
        auto* b = new TToolButton(&form);
        b->SetCaption(caption);
        if (*caption == 'c') b->SetVisible(false);
        bar->InsertButton(b, 0);
        buttons.insert(buttons.begin(), b);
    }
    // One that lived elsewhere first moves onto the bar, between "a" and "b".
    auto* moved = new TToolButton(&form);
    moved->SetCaption("m");
    moved->SetParent(panel);
    bar->InsertButton(moved, 1);
    buttons.insert(buttons.begin() + 1, moved);

    ASSERT_TRUE(ProcessUntil([&] {
        for (TToolButton* b : buttons)
            if (b->Caption() != "c" && !b->Showing()) return false;
        return true;
    }));
    ASSERT_EQ(bar->ButtonCount(), 5);
    int left = -1;
    for (int i = 0; i < 5; ++i) {
        TToolButton* b = bar->Buttons(i);
        EXPECT_EQ(b, buttons[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(b->Index(), i);
        if (b->Caption() == "c") {
            EXPECT_FALSE(b->Showing());
            continue;
        }
        EXPECT_GT(b->Left(), left) << b->Caption();
        left = b->Left();
    }

    // A hidden button shown later takes its place between its neighbours.
    buttons[3]->SetVisible(true);
    EXPECT_TRUE(ProcessUntil([&] {
        return buttons[3]->Showing() && buttons[3]->Left() > buttons[2]->Left() &&
               buttons[3]->Left() < buttons[4]->Left();
    }));
}

}  // namespace
