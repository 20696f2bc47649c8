// The main window's list of 12 by 12 pictures.
#include "app/UMain.h"
#include "vcl/ImgList.h"

void TMain::BuildIconLists()
{
    MiniIconList = new TImageList(this);
    MiniIconList->SetName("MiniIconList");
    MiniIconList->SetWidth(12);
    MiniIconList->SetHeight(12);
    // Picture 1 is the drop-down mark, a small black triangle pointing down; picture 0 stays
    // empty. Fuchsia stands for "transparent" while they are drawn.
    TBitmap strip;
    strip.SetSize(24, 12);
    TCanvas* c = strip.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 24, 12));
    c->Pen()->SetColor(clBlack);
    for (int i = 0; i < 4; ++i) c->Polyline({{12 + 2 + i, 5 + i}, {12 + 10 - i, 5 + i}});
    MiniIconList->AddMasked(&strip, clFuchsia);
}
