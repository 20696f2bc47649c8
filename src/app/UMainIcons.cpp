// The main window's pictograms: the 12 by 12 pictures, and small pictures drawn where the desktop's icon theme has none.
#include "app/UMain.h"
#include "vcl/ImgList.h"

namespace {

// Fuchsia stands for "transparent" while the pictures are drawn.
constexpr TColor kMask = clFuchsia;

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
void Sheet(TCanvas* C)
{
    Box(C, clWhite, clGray, 3, 1, 13, 15);
    for (int y = 4; y <= 12; y += 2) Line(C, clNavy, {{5, y}, {11, y}});
}

// A pin: stays on top, protected.
void Pin(TCanvas* C)
{
    Ellipse(C, clRed, clMaroon, 5, 1, 12, 8);
    Line(C, clGray, {{8, 8}, {8, 15}});
    Line(C, clMaroon, {{4, 8}, {13, 8}});
}

// A red cross: delete.
void Cross(TCanvas* C)
{
    for (int d = 0; d < 2; ++d) {
        Line(C, clRed, {{3 + d, 3}, {13 + d, 13}});
        Line(C, clRed, {{12 + d, 3}, {2 + d, 13}});
    }
}

// A red disc with a white bar: stop.
void Stop(TCanvas* C)
{
    Ellipse(C, clRed, clMaroon, 1, 1, 15, 15);
    Box(C, clWhite, clWhite, 4, 7, 12, 9);
}

// A magnifying glass: details.
void Magnifier(TCanvas* C)
{
    Ellipse(C, static_cast<TColor>(0xFFF0E0), clNavy, 1, 1, 11, 11);
    for (int d = 0; d < 2; ++d) Line(C, clGray, {{9 + d, 10}, {14 + d, 15}});
}

// A globe: connect to the network.
void Globe(TCanvas* C)
{
    Ellipse(C, static_cast<TColor>(0xF0C080), clNavy, 1, 1, 15, 15);
    Line(C, clNavy, {{1, 8}, {15, 8}});
    Line(C, clNavy, {{8, 1}, {8, 15}});
    Line(C, clNavy, {{3, 4}, {13, 4}});
    Line(C, clNavy, {{3, 12}, {13, 12}});
}

// Two arrows going round: read again.
void Reload(TCanvas* C)
{
    Line(C, clGreen, {{3, 9}, {3, 5}, {5, 3}, {11, 3}, {13, 5}});
    Line(C, clGreen, {{10, 5}, {13, 5}, {13, 2}});
    Line(C, clGreen, {{13, 7}, {13, 11}, {11, 13}, {5, 13}, {3, 11}});
    Line(C, clGreen, {{6, 11}, {3, 11}, {3, 14}});
}

const struct {
    int Index;
    void (*Draw)(TCanvas* C);
} kPictograms[] = {{6, Sheet}, {8, Stop}, {13, Pin}, {17, Magnifier}, {18, Cross}, {96, Globe}, {100, Reload}};

}  // namespace

bool TMain::DrawSmallPictogram(int Index, TBitmap* Picture)
{
    for (const auto& p : kPictograms) {
        if (p.Index != Index) continue;
        Picture->SetSize(16, 16);
        TCanvas* c = Picture->Canvas();
        c->Brush()->SetColor(kMask);
        c->FillRect(Rect(0, 0, 16, 16));
        p.Draw(c);
        Picture->SetTransparentColor(kMask);
        Picture->SetTransparent(true);
        return true;
    }
    return false;
}

void TMain::BuildIconLists()
{
    MiniIconList = new TImageList(this);
    MiniIconList->SetName("MiniIconList");
    MiniIconList->SetWidth(12);
    MiniIconList->SetHeight(12);
    // Picture 1 is the drop-down mark, a small black triangle pointing down; picture 0 stays empty.
    TBitmap strip;
    strip.SetSize(24, 12);
    TCanvas* c = strip.Canvas();
    c->Brush()->SetColor(kMask);
    c->FillRect(Rect(0, 0, 24, 12));
    for (int i = 0; i < 4; ++i) Line(c, clBlack, {{12 + 2 + i, 5 + i}, {12 + 10 - i, 5 + i}});
    MiniIconList->AddMasked(&strip, kMask);
}
