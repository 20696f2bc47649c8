// An editor's change handler that throws: every editor of the store still hears of the change, the brackets close and the program goes on.
#include <gtest/gtest.h>

#include <memory>

#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

TEST(EditorEventBoundary, AThrowingChangeHandlerLeavesEveryEditorConsistent)
{
    TMessageBoxRecorder boxes;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    TEditor* first = NewObject<TEditor>(form.get());
    first->SetParent(form.get());
    TEditor* second = NewObject<TEditor>(form.get());
    second->SetParent(form.get());
    second->ExchangeList(first);
    form->Show();
    TEditorScreenStrings* store = first->ListStore();
    first->Lines()->SetTextStr("a\r\nb\r\nc\r\n");
    second->SetRow(3);

    int secondChanges = 0;
    second->OnChange = [&](TObject*) { ++secondChanges; };
    first->OnChange = [](TObject*) { throw Exception("変更の処理に失敗しました"); };
    first->OnKeyDown = [&](TObject*, WORD&, TShiftState) { store->UpdateList(1, 2, ""); };
    SimulateKeyStroke(first, 'A', 0);

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "変更の処理に失敗しました.");
    EXPECT_EQ(secondChanges, 1);
    EXPECT_EQ(store->UpdateCount(), 0);
    EXPECT_FALSE(store->DrawInfo().Valid);
    EXPECT_EQ(second->Row(), 1);  // moved back onto the text that is left
    EXPECT_EQ(first->Lines()->GetTextStr(), "a\r\n");

    // The program goes on: the next change and the next whole-text change behave as ever.
    first->OnChange = nullptr;
    store->UpdateList(1, 0, "d\r\n");
    EXPECT_EQ(secondChanges, 2);
    first->Lines()->SetTextStr("e\r\n");
    EXPECT_EQ(secondChanges, 2);
    EXPECT_EQ(first->Lines()->UpdateCount(), 0);
}

}  // namespace
