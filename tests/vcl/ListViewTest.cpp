// The list view's rows: rows added while its updates are held reach the widget in one batch, in order, and answer as the others do.
#include <gtest/gtest.h>

#include <random>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

struct ListViewFixture : ::testing::Test {
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 2000);
        View = new TListView(Form.get());
        View->SetParent(Form.get());
        View->SetBounds(0, 0, 400, 1900);
        View->AddColumn("Name", 200);
        View->AddColumn("Value", 100);
        Form->Show();
    }
    // Every row the widget shows is the list's row of the same index (by the row under a point
    // and by selection), and a selection of each row reads back.
    void ExpectRowsMatch()
    {
        const int h = View->RowHeight();
        for (int i = 0; i < View->ItemCount(); ++i) {
            TListItem* item = View->Items(i);
            EXPECT_EQ(item->Index(), i);
            if ((i + 1) * h < View->ClientHeight() - 30) { EXPECT_EQ(View->GetItemAt(5, i * h + h / 2), item) << i; }
            View->SetSelected(item);
            EXPECT_EQ(View->Selected(), item) << i;
            EXPECT_TRUE(item->Selected()) << i;
        }
        View->SetSelected(nullptr);
    }
    std::unique_ptr<TForm> Form;
    TListView* View = nullptr;
};

TEST_F(ListViewFixture, RowsAddedWhileHeldAnswerLikeTheOthers)
{
    auto add = [this](const char* Caption) {
        TListItem* row = View->AddItem();
        row->SetCaption(Caption);
        row->SubItems()->Add(AnsiString(Caption) + "-value");
        return row;
    };
    add("a");
    View->BeginUpdate();
    View->BeginUpdate();  // nested: the rows wait for the outer EndUpdate
    TListItem* b = add("b");
    add("c");
    add("d");
    EXPECT_EQ(View->ItemCount(), 4);
    EXPECT_EQ(b->Index(), 1);
    View->DeleteItem(2);                          // a waiting row
    View->InsertItem(0)->SetCaption("first");   // before the widget's rows: the waiting ones go first
    add("e");
    View->DeleteItem(1);                          // a row the widget has
    View->EndUpdate();
    View->EndUpdate();
    std::vector<AnsiString> captions;
    for (int i = 0; i < View->ItemCount(); ++i) captions.push_back(View->Items(i)->Caption());
    EXPECT_EQ(captions, (std::vector<AnsiString>{"first", "b", "d", "e"}));
    ExpectRowsMatch();
    View->ClearItems();
    View->BeginUpdate();
    add("x");
    View->ClearItems();  // waiting rows go with the others
    add("y");
    View->EndUpdate();
    ASSERT_EQ(View->ItemCount(), 1);
    ExpectRowsMatch();
}

// Random additions, insertions, deletions and selections, the updates held and let go at random:
// the rows match a plain list of captions, and the widget's rows stay in step with them.
TEST_F(ListViewFixture, RandomEditsWhileHeldAtRandomKeepTheWidgetInStep)
{
    std::mt19937 random(31);
    for (int round = 0; round < 20; ++round) {
        View->ClearItems();
        std::vector<AnsiString> expected;
        int held = 0, serial = 0;
        for (int step = 0; step < 40; ++step) {
            const int op = static_cast<int>(random() % 6);
            const int count = View->ItemCount();
            if (op == 0 && held < 2) {
                View->BeginUpdate();
                ++held;
            } else if (op == 1 && held > 0) {
                View->EndUpdate();
                --held;
            } else if (op == 2 && count > 0) {
                const int at = static_cast<int>(random() % static_cast<unsigned>(count));
                View->DeleteItem(at);
                expected.erase(expected.begin() + at);
            } else if (op == 3) {
                const int at = static_cast<int>(random() % static_cast<unsigned>(count + 1));
                const AnsiString caption = "r" + std::to_string(serial++);
                View->InsertItem(at)->SetCaption(caption);
                expected.insert(expected.begin() + at, caption);
            } else if (op == 4 && count > 0) {
                TListItem* item = View->Items(static_cast<int>(random() % static_cast<unsigned>(count)));
                View->SetSelected(item);
                EXPECT_EQ(View->Selected(), item);
            } else {
                const AnsiString caption = "r" + std::to_string(serial++);
                View->AddItem()->SetCaption(caption);
                expected.push_back(caption);
            }
        }
        while (held-- > 0) View->EndUpdate();
        ASSERT_EQ(View->ItemCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < View->ItemCount(); ++i) EXPECT_EQ(View->Items(i)->Caption(), expected[static_cast<size_t>(i)]);
        ExpectRowsMatch();
    }
}

}  // namespace
