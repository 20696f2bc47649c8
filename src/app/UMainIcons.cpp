// The main window's image lists: small pictures of menus, trees and lists, drawn as simple pictograms.
#include <iterator>

#include "app/UMain.h"
#include "vcl/ImgList.h"

namespace {

// The list's colour that stands for "transparent".
constexpr TColor kMask = clFuchsia;

using TPictogram = void (*)(TCanvas* C, int X, int Y);

void Line(TCanvas* C, TColor Color, std::initializer_list<TPoint> Points)
{
    C->Pen()->SetColor(Color);
    C->Polyline(Points);
}

void Box(TCanvas* C, TColor Fill, TColor Frame, int L, int T, int R, int B)
{
    C->Brush()->SetColor(Fill);
    C->Pen()->SetColor(Frame);
    C->Rectangle(L, T, R, B);
}

void Ellipse(TCanvas* C, TColor Fill, TColor Frame, int L, int T, int R, int B)
{
    C->Brush()->SetColor(Fill);
    C->Pen()->SetColor(Frame);
    C->RoundRect(L, T, R, B, R - L, B - T);
}

// A sheet of paper with lines of text: a clip.
void Sheet(TCanvas* C, int X, int Y)
{
    Box(C, clWhite, clGray, X + 3, Y + 1, X + 13, Y + 15);
    for (int y = 4; y <= 12; y += 2) Line(C, clNavy, {{X + 5, Y + y}, {X + 11, Y + y}});
}

// A padlock: protected.
void Padlock(TCanvas* C, int X, int Y)
{
    Box(C, kMask, clGray, X + 5, Y + 2, X + 11, Y + 9);
    Box(C, static_cast<TColor>(0x00C0FF), static_cast<TColor>(0x006080), X + 3, Y + 7, X + 13, Y + 15);
    Line(C, static_cast<TColor>(0x006080), {{X + 8, Y + 10}, {X + 8, Y + 13}});
}

// A red cross: delete.
void Cross(TCanvas* C, int X, int Y)
{
    for (int d = 0; d < 2; ++d) {
        Line(C, clRed, {{X + 3 + d, Y + 3}, {X + 13 + d, Y + 13}});
        Line(C, clRed, {{X + 12 + d, Y + 3}, {X + 2 + d, Y + 13}});
    }
}

// A red octagon: stop.
void Stop(TCanvas* C, int X, int Y)
{
    Ellipse(C, clRed, clMaroon, X + 1, Y + 1, X + 15, Y + 15);
    Box(C, clWhite, clWhite, X + 4, Y + 7, X + 12, Y + 9);
}

// A magnifying glass: details.
void Magnifier(TCanvas* C, int X, int Y)
{
    Ellipse(C, static_cast<TColor>(0xFFF0E0), clNavy, X + 1, Y + 1, X + 11, Y + 11);
    for (int d = 0; d < 2; ++d) Line(C, clGray, {{X + 9 + d, Y + 10}, {X + 14 + d, Y + 15}});
}

// A globe: connect to the network.
void Globe(TCanvas* C, int X, int Y)
{
    Ellipse(C, static_cast<TColor>(0xF0C080), clNavy, X + 1, Y + 1, X + 15, Y + 15);
    Line(C, clNavy, {{X + 1, Y + 8}, {X + 15, Y + 8}});
    Line(C, clNavy, {{X + 8, Y + 1}, {X + 8, Y + 15}});
    Line(C, clNavy, {{X + 3, Y + 4}, {X + 13, Y + 4}});
    Line(C, clNavy, {{X + 3, Y + 12}, {X + 13, Y + 12}});
}

// Two arrows going round: read again.
void Reload(TCanvas* C, int X, int Y)
{
    Line(C, clGreen, {{X + 3, Y + 9}, {X + 3, Y + 5}, {X + 5, Y + 3}, {X + 11, Y + 3}, {X + 13, Y + 5}});
    Line(C, clGreen, {{X + 10, Y + 5}, {X + 13, Y + 5}, {X + 13, Y + 2}});
    Line(C, clGreen, {{X + 13, Y + 7}, {X + 13, Y + 11}, {X + 11, Y + 13}, {X + 5, Y + 13}, {X + 3, Y + 11}});
    Line(C, clGreen, {{X + 6, Y + 11}, {X + 3, Y + 11}, {X + 3, Y + 14}});
}

// A small black triangle pointing down: a drop-down mark (12 by 12).
void DropMark(TCanvas* C, int X, int Y)
{
    for (int i = 0; i < 4; ++i) Line(C, clBlack, {{X + 2 + i, Y + 5 + i}, {X + 10 - i, Y + 5 + i}});
}

struct TPictogramAt {
    int Index;
    TPictogram Draw;
};

const TPictogramAt kSmallIcons[] = {
    {6, Sheet}, {8, Stop}, {13, Padlock}, {17, Magnifier}, {18, Cross}, {96, Globe}, {100, Reload},
};
constexpr int kSmallIconCount = 128;
const TPictogramAt kMiniIcons[] = {{1, DropMark}};
constexpr int kMiniIconCount = 8;

// Draws the pictograms side by side on one strip and cuts it into the list's pictures; the
// numbers without a pictogram stay transparent.
template <size_t N>
void Fill(TImageList* List, const TPictogramAt (&Icons)[N], int Count)
{
    TBitmap strip;
    strip.SetSize(List->Width() * Count, List->Height());
    TCanvas* c = strip.Canvas();
    c->Brush()->SetColor(kMask);
    c->FillRect(Rect(0, 0, strip.Width(), strip.Height()));
    for (const TPictogramAt& icon : Icons) icon.Draw(c, icon.Index * List->Width(), 0);
    List->AddMasked(&strip, kMask);
}

}  // namespace

void TMain::BuildIconLists()
{
    SmallIconList = new TImageList(this);
    SmallIconList->SetName("SmallIconList");
    Fill(SmallIconList, kSmallIcons, kSmallIconCount);
    MiniIconList = new TImageList(this);
    MiniIconList->SetName("MiniIconList");
    MiniIconList->SetWidth(12);
    MiniIconList->SetHeight(12);
    Fill(MiniIconList, kMiniIcons, kMiniIconCount);
}
