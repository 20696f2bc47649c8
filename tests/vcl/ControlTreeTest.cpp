// The control tree while handlers change it: aligning children whose resize handlers add children.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

TEST(ControlTree, AResizeHandlerThatAddsChildrenDuringAligningIsSafe)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* top = new TWinControl(form.get());
    top->SetHeight(20);
    top->SetAlign(alTop);
    top->SetParent(form.get());
    int added = 0;
    top->OnResize = [&](TObject*) {
        // Enough children that the parent's list has to grow while it is being walked.
        for (int i = 0; i < 64 && added < 256; ++i, ++added) {
            auto* extra = new TWinControl(form.get());
            extra->SetParent(form.get());
        }
    };
    auto* client = new TWinControl(form.get());
    client->SetAlign(alClient);
    client->SetParent(form.get());
    form->Show();
    form->SetBounds(0, 0, 400, 260);
    EXPECT_GT(added, 0);
    EXPECT_EQ(top->Width(), form->ClientWidth());
    EXPECT_EQ(client->Top(), 20);
    EXPECT_EQ(client->Height(), form->ClientHeight() - 20);
}

}  // namespace
