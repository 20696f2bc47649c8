// Controls of the main window: menus, the cool bar's rows, splitters, pages, the status bar, edit boxes, timers and the closing of forms.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// Builds a popup menu whose item "A" counts clicks and whose item "Sub" gets three leaves, each
// holding one child, all owned by the form; it then checks clicks, clearing, deleting and popping
// up.
TEST(Menus, ItemsClickAndClearEveryLevel)
{
    EnsureApplication();
    TForm form(nullptr);
    auto* menu = new TPopupMenu(&form);
    int clicks = 0;
    auto* a = new TMenuItem(&form);
    a->SetCaption("A");
    a->OnClick = [&](TObject*) { ++clicks; };
    menu->Items()->Add(a);
    auto* sub = new TMenuItem(&form);
    sub->SetCaption("Sub");
    menu->Items()->Add(sub);
    // Each pass adds one leaf to Sub and one child to that leaf, so three passes leave six
    // form-owned items below Sub; that is the 6 checked after Clear.
    for (int i = 0; i < 3; ++i) {
        auto* leaf = new TMenuItem(&form);
        sub->Add(leaf);
        leaf->Add(new TMenuItem(&form));
    }
    a->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(sub->Parent(), menu->Items());
    // The count is taken just before Clear, so the check measures only the drop that Clear causes.
    const int owned = form.ComponentCount();
    sub->Clear();
    EXPECT_EQ(sub->Count(), 0);
    EXPECT_EQ(form.ComponentCount(), owned - 6);  // the sub-items and theirs are deleted
    // Deleting an item is expected to take it out of its parent's list as well, so the top level
    // goes from 2 items to 1.
    delete a;
    EXPECT_EQ(menu->Items()->Count(), 1);
    bool popped = false;
    menu->OnPopup = [&](TObject*) { popped = true; };
    // OnPopup is expected to run within Popup, because the flag is checked right after the call.
    menu->Popup(10, 10);
    EXPECT_TRUE(popped);
}

TEST(CoolBar, BandsFormRowsAndTheBarFollowsTheirHeight)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 400);
    auto* bar = new TCoolBar(&form);
    bar->SetParent(&form);
    bar->SetAlign(alTop);
    TToolBar* t[3];
    for (auto*& b : t) {
        b = new TToolBar(&form);
        b->SetParent(bar);
        // Three bands of width 200 together fill the 600-pixel form exactly, which sets up the row
        // arithmetic below.
        bar->AddBand(b)->SetWidth(200);
    }
    EXPECT_EQ(bar->Height(), 3 * 26);  // every band but the first breaks
    // Clearing band 1's break joins it to band 0's row, leaving rows {0,1} and {2}, so the height
    // is 2 × 26 = 52.
    bar->Bands(1)->SetBreak(false);
    EXPECT_EQ(bar->Height(), 2 * 26);
    // Band 1 begins after band 0's 200 pixels; as the last band in its row, it is expected to
    // stretch to 600 − 200 = 400.
    EXPECT_EQ(t[1]->Left(), 200);
    EXPECT_EQ(t[1]->Top(), 0);
    EXPECT_EQ(t[1]->Width(), 400);  // the last band of a row takes the rest of it
    // Hiding t[2] empties the second row, so one row of 26 is left; hiding the other two empties
    // the bar and gives height 0.
    t[2]->Hide();
    EXPECT_EQ(bar->Height(), 26);
    t[0]->Hide();
    t[1]->Hide();
    EXPECT_EQ(bar->Height(), 0);
    t[2]->Show();
    // After the move, band 0 holds t[2] but keeps ID 2, so the ID follows the band rather than its
    // position.
    bar->Bands(2)->SetIndex(0);
    EXPECT_EQ(bar->Bands(0)->Control(), t[2]);
    EXPECT_EQ(bar->Bands(0)->ID(), 2);
    EXPECT_EQ(t[2]->Top(), 0);
}

TEST(Splitter, DraggingResizesTheControlBesideIt)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 400);
    auto* left = new TPanel(&form);
    left->SetParent(&form);
    left->SetWidth(200);
    left->SetAlign(alLeft);
    // No alignment is set on this splitter, yet it is expected to resize the left panel it sits
    // beside.
    auto* split = new TSplitter(&form);
    split->SetParent(&form);
    auto* right = new TPanel(&form);
    right->SetParent(&form);
    right->SetWidth(100);
    right->SetAlign(alRight);
    auto* rsplit = new TSplitter(&form);
    rsplit->SetParent(&form);
    rsplit->SetAlign(alRight);
    form.Show();
    EXPECT_EQ(split->FindResizeControl(), left);
    EXPECT_EQ(rsplit->FindResizeControl(), right);
    bool moved = false;
    split->OnMoved = [&](TObject*) { moved = true; };
    // The mouse positions are in the splitter's own coordinates: pressing at x=1 and moving to
    // x=41 is a 40-pixel drag, so the left panel grows from 200 to 240 and the splitter follows
    // it.
    split->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    split->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 10));
    split->Perform(WM_LBUTTONUP, 0, MAKELPARAM(41, 10));
    EXPECT_EQ(left->Width(), 240);
    EXPECT_EQ(split->Left(), 240);
    EXPECT_TRUE(moved);
    split->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    // A drag of −501 would make the width negative; the expected result is a width clamped at
    // MinSize.
    split->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-500, 10));
    split->Perform(WM_LBUTTONUP, 0, MAKELPARAM(-500, 10));
    EXPECT_EQ(left->Width(), split->MinSize());
}

TEST(PageControl, OnlyTheActivePageShows)
{
    EnsureApplication();
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 200, 300);
    auto* a = new TTabSheet(&form);
    a->SetCaption("ファイル");
    // The first sheet given to the page control becomes the active page at index 0, and only that
    // page is visible.
    a->SetPageControl(pages);
    auto* b = new TTabSheet(&form);
    b->SetPageControl(pages);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    EXPECT_GT(a->Top(), 0);  // below the tabs
    pages->SetActivePageIndex(1);
    EXPECT_FALSE(a->Visible());
    EXPECT_TRUE(b->Visible());
    EXPECT_EQ(b->PageIndex(), 1);
    // Deleting a sheet is expected to unregister it, leaving one page.
    delete b;
    EXPECT_EQ(pages->PageCount(), 1);
}

TEST(StatusBar, PanelsSitSideBySide)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* bar = new TStatusBar(&form);
    bar->SetParent(&form);
    for (int w : {100, 60, 40}) bar->AddPanel()->SetWidth(w);
    form.Show();
    // No alignment is set, yet the bar is expected at the bottom with height 20, giving top 300 −
    // 20 = 280.
    EXPECT_EQ(bar->Top(), 300 - 20);
    EXPECT_EQ(bar->PanelRect(1), Rect(100, 0, 160, 20));
    // The last panel ignores its width of 40 and runs from 160 to the bar's right edge at 400.
    EXPECT_EQ(bar->PanelRect(2), Rect(160, 0, 400, 20));
    int drawn = 0;
    bar->Panels(0)->SetStyle(psOwnerDraw);
    // Only panel 0 is owner-drawn, and the handler counts only calls for index 0.
    bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel* p, const TRect&) { drawn += p->Index() == 0; };
    // Repaint is expected to draw synchronously, calling the handler exactly once.
    bar->Repaint();
    EXPECT_EQ(drawn, 1);
}

TEST(Edit, TextFromCodeFiresOnChange)
{
    EnsureApplication();
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // Text set from code fires OnChange once, just as typing would.
    edit->SetText("検索");
    EXPECT_EQ(edit->Text(), "検索");
    EXPECT_EQ(changes, 1);
}

TEST(Forms, ClosingAsksAndThenHidesKeepsOrDeletes)
{
    EnsureApplication();
    TForm form(nullptr);
    form.Show();
    bool allow = false;
    TCloseAction action = caHide;
    int closes = 0;
    // While allow is false, the query vetoes the close: the form stays visible and OnClose never
    // runs.
    form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
    form.OnClose = [&](TObject*, TCloseAction& A) {
        ++closes;
        A = action;
    };
    form.Close();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(closes, 0);
    allow = true;
    // With the query allowing the close, caNone makes OnClose run but the form stays shown.
    action = caNone;
    form.Close();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(closes, 1);
    action = caHide;
    form.Close();
    EXPECT_FALSE(form.Visible());

    bool deleted = false;
    // The destructor sets the caller's flag, so the test can see when the form is really deleted.
    struct Probe : TForm {
        bool* Flag;
        Probe(bool* F) : TForm(nullptr), Flag(F) {}
        ~Probe() override { *Flag = true; }
    };
    auto* freed = new Probe(&deleted);
    freed->OnClose = [](TObject*, TCloseAction& A) { A = caFree; };
    freed->Show();
    freed->Close();
    EXPECT_FALSE(deleted);  // not while its own handler may still run
    // ProcessUntil pumps messages until the condition holds, and the deferred deletion is expected
    // to happen there.
    EXPECT_TRUE(ProcessUntil([&]() { return deleted; }));
}

TEST(Forms, KeyPreviewSeesTheKeysOfItsControlsFirst)
{
    EnsureApplication();
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    form.Show();
    std::vector<WORD> seen;
    // With KeyPreview on, the form's handler sees each key first; setting Escape to 0 consumes it
    // before the edit gets it.
    form.OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        seen.push_back(Key);
        if (Key == VK_ESCAPE) Key = 0;
    };
    int editKeys = 0;
    edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++editKeys; };
    form.SetKeyPreview(true);
    SimulateKey(edit, true, VK_RETURN, 0);
    SimulateKey(edit, true, VK_ESCAPE, 0);
    EXPECT_EQ(seen, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
    // Only Return reaches the edit, because the form's handler zeroed Escape.
    EXPECT_EQ(editKeys, 1);
}

}  // namespace
