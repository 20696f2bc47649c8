// Aligned controls: placing that waits while a window is hidden or holds alignment, and what reads see meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// Sets the width or height before the alignment so that side and edge panels keep that size. For
// alClient the 0 is only a placeholder, because alignment fills the rest of the parent.
TPanel* Panel(TForm* Form, TWinControl* Parent, TAlign Align, int Size)
{
    auto* p = new TPanel(Form);
    p->SetBevelOuter(bvNone);
    p->SetParent(Parent);
    if (Align == alLeft || Align == alRight) p->SetWidth(Size);
    else p->SetHeight(Size);
    p->SetAlign(Align);
    return p;
}

// A window laid out as a main window is: bars above and below, side panels, an editor between,
// panels inside panels, a page control; built while hidden, then sized.
struct TLayout {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPanel* Top;
    TPanel* Bottom;
    TPanel* Left;
    TPanel* LeftTitle;
    TPanel* LeftBody;
    TPageControl* Right;
    TPanel* RightBody;
    TPanel* Client;
    TPanel* ClientFoot;
    TPanel* ClientBody;
    std::vector<std::pair<int, int>> ClientBodySizes;  // as its resize handler saw them

    TLayout()
    {
        TForm* f = Form.get();
        // The 200x100 bounds are only a starting size. The real size comes at the end of the
        // constructor, while the form is still hidden.
        f->SetBounds(0, 0, 200, 100);
        Bottom = Panel(f, f, alBottom, 20);
        Top = Panel(f, f, alTop, 30);
        Left = Panel(f, f, alLeft, 50);
        LeftTitle = Panel(f, Left, alTop, 10);
        LeftBody = Panel(f, Left, alClient, 0);
        Right = new TPageControl(f);
        Right->SetParent(f);
        Right->SetWidth(100);
        Right->SetAlign(alRight);
        Right->AddPage(f, "First", "1");
        TTabSheet* second = Right->AddPage(f, "Second", "2");
        RightBody = Panel(f, second, alClient, 0);
        Client = Panel(f, f, alClient, 0);
        ClientFoot = Panel(f, Client, alBottom, 40);
        ClientBody = Panel(f, Client, alClient, 0);
        // Logs every size the body is told, so the tests can count how many resizes reached it,
        // not just the final one.
        ClientBody->OnResize = [this](TObject*) {
            ClientBodySizes.push_back({ClientBody->Width(), ClientBody->Height()});
        };
        // Resizing the hidden form holds the placing until it shows. None of the alignments above
        // have been applied yet.
        f->SetBounds(0, 0, 400, 300);
    }
};

TEST(Align, AWindowBuiltHiddenShowsEveryControlWhereItsAlignPutsIt)
{
    EnsureApplication();
    TLayout l;
    l.Right->SetActivePageIndex(1);
    // Which page shows is known at once, placed or not.
    EXPECT_TRUE(l.Right->Pages(1)->Visible());
    EXPECT_FALSE(l.Right->Pages(0)->Visible());
    l.Form->Show();
    ASSERT_FALSE(l.ClientBodySizes.empty());
    // The client area is 400x300. Client gets 400-50-100 = 250 wide and 300-30-20 = 250 tall. The
    // body loses the 40-high foot, leaving 250x210.
    EXPECT_EQ(l.ClientBodySizes.back(), std::make_pair(250, 210));  // told its size without being asked
    const struct {
        TControl* Control;
        TRect Bounds;
    } cases[] = {
        {l.Top, Rect(0, 0, 400, 30)},         {l.Bottom, Rect(0, 280, 400, 300)},
        {l.Left, Rect(0, 30, 50, 280)},       {l.LeftTitle, Rect(0, 0, 50, 10)},
        {l.LeftBody, Rect(0, 10, 50, 250)},   {l.Right, Rect(300, 30, 400, 280)},
        {l.Client, Rect(50, 30, 300, 280)},   {l.ClientFoot, Rect(0, 210, 250, 250)},
        {l.ClientBody, Rect(0, 0, 250, 210)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Control->BoundsRect(), c.Bounds) << c.Control->Name();
    TTabSheet* page = l.Right->ActivePage();
    EXPECT_EQ(page->Width(), 100);
    // The page is as wide as the page control, so only the tab row takes height.
    EXPECT_EQ(l.RightBody->BoundsRect(), Rect(0, 0, 100, page->Height()));
}

TEST(Align, ChangesInOnShowArePlacedOnceAfterItAndReadsMeanwhileSeeThemPlaced)
{
    EnsureApplication();
    TLayout l;
    TForm* f = l.Form.get();
    int clientLeftSeen = -1;
    f->OnShow = [&](TObject*) {
        l.ClientBodySizes.clear();
        l.Left->SetWidth(80);
        l.Bottom->Hide();
        l.Top->SetHeight(40);
        // This read falls between changes whose placing waits, yet it already sees Client moved
        // right of the 80-wide Left.
        clientLeftSeen = l.Client->Left();
        // A window that goes while it waits to be placed is forgotten.
        TPanel* passing = Panel(f, f, alTop, 5);
        Panel(f, passing, alClient, 0);
        // The panel and its child are deleted before any placing runs. The placing after OnShow
        // must then skip them.
        delete passing;
        l.Left->SetWidth(60);
    };
    f->Show();
    EXPECT_EQ(clientLeftSeen, 80);
    // The last values win: Left 60, Top 40, Bottom hidden. So Client spans 60..300 across and
    // 40..300 down.
    EXPECT_EQ(l.Client->BoundsRect(), Rect(60, 40, 300, 300));
    // The body learnt its last size, and only that one, without anyone asking.
    ASSERT_FALSE(l.ClientBodySizes.empty());
    // 300-60 = 240 wide, and 260 minus the 40 foot = 220 tall.
    EXPECT_EQ(l.ClientBodySizes.back(), std::make_pair(240, 220));
    EXPECT_EQ(l.ClientBodySizes.size(), 1u);
}

TEST(Align, DisableAlignHoldsPlacingUntilTheLastEnableAlign)
{
    EnsureApplication();
    TLayout l;
    TForm* f = l.Form.get();
    f->Show();
    l.ClientBodySizes.clear();
    // The calls nest, so placing resumes only after as many EnableAlign calls as DisableAlign
    // calls.
    f->DisableAlign();
    f->DisableAlign();
    l.Left->SetWidth(70);
    l.Right->SetWidth(90);
    l.ClientFoot->SetHeight(10);
    f->EnableAlign();
    // One of the two holds is still in force, so no resize has been reported yet.
    EXPECT_TRUE(l.ClientBodySizes.empty());
    f->EnableAlign();
    ASSERT_EQ(l.ClientBodySizes.size(), 1u);
    // 400-70-90 = 240 wide. 250 minus the 10-high foot = 240 tall.
    EXPECT_EQ(l.ClientBodySizes.back(), std::make_pair(240, 240));
    EXPECT_EQ(l.Right->BoundsRect(), Rect(310, 30, 400, 280));
}

TEST(Align, ABarThatFitsItsRowsTellsItsHeightWhileItsPlacingWaits)
{
    EnsureApplication();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* bar = new TCoolBar(form.get());
    bar->SetParent(form.get());
    bar->SetAlign(alTop);
    std::vector<TWinControl*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* c = new TWinControl(form.get());
        c->SetParent(bar);
        c->SetHeight(20);
        bar->AddBand(c);
        rows.push_back(c);
    }
    auto* client = new TWinControl(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    // Three visible 20-high bands make the bar 60 high, even before the form shows.
    EXPECT_EQ(bar->Height(), 60);
    rows[1]->Hide();
    EXPECT_EQ(bar->Height(), 40);
    // The client's top is read before the form has ever shown, and it already follows the shrunken
    // bar.
    EXPECT_EQ(client->Top(), 40);
    form->Show();
    rows[1]->Show();
    EXPECT_EQ(bar->Height(), 60);
    // The client fills everything below the 60-high bar, down to the 200-high client area.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 60, 300, 200));
}

}  // namespace
