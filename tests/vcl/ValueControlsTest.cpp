// The controls of the value dialogs: default buttons, speed buttons, scroll bars, tab sets, owner-drawn combo boxes, tree views with pictures and first children.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "vcl/Tabs.h"
#include "win/SendInput.h"

namespace {

struct ValueControlsTest : ::testing::Test {
    void SetUp() override { EnsureApplication(); }
};

TEST_F(ValueControlsTest, EnterClicksTheDefaultButtonUnlessAnotherButtonOrAnEditorHasIt)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetDefault(true);
    auto* other = new TButton(&form);
    other->SetParent(&form);
    int okClicks = 0, otherClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    other->OnClick = [&](TObject*) { ++otherClicks; };
    form.Show();
    SimulateKeyStroke(edit, VK_RETURN, 0, "\r");
    EXPECT_EQ(okClicks, 1);
    SimulateKeyStroke(other, VK_RETURN, 0, "\r");
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(okClicks, 1);
    ok->SetDefault(false);
    SimulateKeyStroke(edit, VK_RETURN, 0, "\r");
    EXPECT_EQ(okClicks, 1);
}

// A dialog's preset text is replaced by what the user types, not added to: entering a box
// other than by the mouse selects its text.
TEST_F(ValueControlsTest, TypingIntoAComboBoxEnteredFromCodeReplacesItsText)
{
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    form.Show();
    other->SetFocus();
    box->SetText("<preset");
    box->SetFocus();
    SimulateKeyStroke(box, 'X', 0, "X");
    EXPECT_EQ(box->Text(), "X");
}

TEST_F(ValueControlsTest, SpeedButtonsShowPressedAloneAndToggleInGroups)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto make = [&](int Left, int Group) {
        auto* b = new TSpeedButton(&form);
        b->SetParent(&form);
        b->SetBounds(Left, 0, 30, 22);
        b->SetGroupIndex(Group);
        return b;
    };
    TSpeedButton* lone = make(0, 0);
    TSpeedButton* a = make(40, 7);
    TSpeedButton* b = make(80, 7);
    int clicks = 0;
    for (TSpeedButton* s : {lone, a, b}) s->OnClick = [&](TObject*) { ++clicks; };
    form.Show();

    // Alone, Down is only the look the program gives it: a click neither sets nor keeps it.
    lone->SetDown(true);
    EXPECT_TRUE(lone->Down());
    lone->SetDown(false);
    SimulateClick(lone, 10, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(lone->Down());

    // In a group a click puts the button down and the others up; code sets it without a click.
    a->SetDown(true);
    EXPECT_EQ(clicks, 1);
    SimulateClick(b, 10, 10);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    SimulateClick(b, 10, 10);  // stays down unless all may be up
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    SimulateClick(b, 10, 10);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(clicks, 4);
}

TEST_F(ValueControlsTest, ScrollBarsKeepTheirPositionInRangeAndReportEveryChange)
{
    TForm form(nullptr);
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetKind(sbVertical);
    bar->SetParams(10, 0, 255);
    std::vector<int> seen;
    bar->OnChange = [&](TObject*) { seen.push_back(bar->Position()); };
    bar->SetPosition(300);
    bar->SetPosition(-4);
    bar->SetPosition(0);  // no change, no event
    EXPECT_EQ(seen, (std::vector<int>{255, 0}));
}

TEST_F(ValueControlsTest, TabSetsTakeTheirIndexFromCodeSilently)
{
    TForm form(nullptr);
    auto* tabs = new TTabSet(&form);
    tabs->SetParent(&form);
    for (const char* t : {"赤", "緑", "青"}) tabs->Tabs()->Add(t);
    int clicks = 0;
    tabs->OnClick = [&](TObject*) { ++clicks; };
    tabs->SetTabIndex(2);
    EXPECT_EQ(tabs->TabIndex(), 2);
    tabs->SetTabIndex(7);  // out of range: unchanged
    EXPECT_EQ(tabs->TabIndex(), 2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ValueControlsTest, TreesPutFirstChildrenFirstAndTellNoOneWhileTheyGo)
{
    int changes = 0;
    {
        auto form = std::make_unique<TForm>(nullptr);
        auto* tree = new TTreeView(form.get());
        tree->SetParent(form.get());
        TTreeNode* root = tree->AddChild(nullptr, "file");
        tree->AddChild(root, "b");
        tree->AddChildFirst(root, "P");
        tree->AddChildFirst(root, "DIV");
        ASSERT_EQ(root->Count(), 3);
        EXPECT_EQ(root->Item(0)->Text(), "DIV");
        EXPECT_EQ(root->Item(1)->Text(), "P");
        EXPECT_EQ(root->Item(2)->Text(), "b");
        tree->OnChange = [&](TObject*, TTreeNode*) { ++changes; };
        tree->SetSelected(root->Item(2));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(tree->Selected(), root->Item(2));
    }
    EXPECT_EQ(changes, 1);  // the rows that went with the form changed nothing anyone heard of
}

TEST_F(ValueControlsTest, OwnerDrawnComboBoxesDrawEachItemThroughTheirHandler)
{
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetStyle(csOwnerDrawFixed);
    box->SetItemHeight(50);
    box->SetDropDownCount(5);
    box->Items()->Add("one");
    box->Items()->Add("two");
    box->SetItemIndex(1);
    std::vector<int> drawn;
    box->OnDrawItem = [&](TComboBox* C, int Index, const TRect& R, TOwnerDrawState State) {
        ASSERT_NE(C->Canvas(), nullptr);
        drawn.push_back(Index);
        if (State & odComboBoxEdit) { EXPECT_GT(R.Height(), 0); }
    };
    form.Show();
    TBitmap shot;
    shot.SetSize(box->Width(), box->Height());
    box->PaintTo(shot.Canvas(), 0, 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 1);  // the face shows the selected item
    EXPECT_EQ(box->DropDownCount(), 5);
    EXPECT_EQ(box->Text(), "two");
    EXPECT_EQ(box->Canvas(), nullptr);  // only while drawing
}

}  // namespace
