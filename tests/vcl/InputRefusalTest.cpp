// Refused input while a loop lets messages through: only the allowed keys reach the windows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// While a TInputRefusal object lives, only the keys its filter accepts may be delivered. Mouse
// clicks are held back as well.
TEST(InputRefusal, OnlyTheAllowedKeysGetThrough)
{
    EnsureApplication();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetKeyPreview(true);
    std::vector<WORD> keys;
    // With key preview on, this list records every key down that reaches the form.
    form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { keys.push_back(Key); };
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 80, 24);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form->Show();

    // A press and a release at (5, 5) inside the button make one click.
    auto click = [&] {
        SimulateMouse(button, WM_LBUTTONDOWN, ssLeft, 5, 5);
        SimulateMouse(button, WM_LBUTTONUP, 0, 5, 5);
    };
    {
        // Only Escape passes the filter. The refusal ends when this block's scope closes, before
        // the second click.
        TInputRefusal refuse([](WORD Key) { return Key == VK_ESCAPE; });
        click();
        SimulateKeyStroke(button, 'A', 0, "a");
        SimulateKeyStroke(button, VK_RETURN, 0, "\r");
        SimulateKeyStroke(button, VK_ESCAPE, 0);
        // The queued input is handled while the refusal is still in force.
        Application->ProcessMessages();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(keys, (std::vector<WORD>{VK_ESCAPE}));
    }
    click();
    SimulateKeyStroke(button, 'A', 0, "a");
    // With the refusal gone, the same click and key reach the button and the form.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, (std::vector<WORD>{VK_ESCAPE, 'A'}));
}

}  // namespace
