// The file bar's design and the drawing of one tab.
#include "app/FileBarDesign.h"

#include <algorithm>
#include <cmath>

namespace {

// Each key falls back to the value C already holds, so a key missing from the FBDI section keeps
// the current colour.
void ReadColors(TIniFile& Ini, const char* Prefix, TTabColors& C)
{
    const AnsiString p = Prefix;
    C.Font = Ini.ReadInteger("FBDI", p + "font", C.Font);
    C.Back = Ini.ReadInteger("FBDI", p + "back", C.Back);
    C.Border = Ini.ReadInteger("FBDI", p + "border", C.Border);
    C.Gradation = Ini.ReadInteger("FBDI", p + "gradation", C.Gradation);
}

// Linear step from A (Step 0) to B (Step Steps-1); with A 0, B 255 and 4 steps the values are 0,
// 85, 170, 255. Steps of 1 or less divide by 1.
int Mix(int A, int B, int Step, int Steps) { return A + (B - A) * Step / (Steps > 1 ? Steps - 1 : 1); }

// The relative luminance of a plain colour (0 black to 1 white), as contrast measures take it.
double Luminance(TColor C)
{
    auto channel = [](int V) {
        const double c = V / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The low byte of C is taken as red, the next as green and the third as blue; the weights make
    // green count most.
    return 0.2126 * channel(C & 0xFF) + 0.7152 * channel(C >> 8 & 0xFF) + 0.0722 * channel(C >> 16 & 0xFF);
}

double Contrast(TColor A, TColor B)
{
    const double a = Luminance(A), b = Luminance(B);
    // The ratio runs from 1 (same colour) to 21 (black on white: 1.05 / 0.05); the 0.05 keeps
    // black from dividing by zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The modified colour is the same in every state: on a background it cannot be read on (the
// marked tab's highlight, a design's own colours, either end of a gradient) the caption keeps
// its state's text colour, which the design chose for that background.
TColor ModifiedText(TColor Modified, TColor StateText, TColor Back1, TColor Back2)
{
    constexpr double kReadable = 3.0;
    // The weaker of the two contrasts must reach 3.0, so a gradient must be readable at both ends;
    // without a gradient both backgrounds are the same colour.
    return std::min(Contrast(Modified, Back1), Contrast(Modified, Back2)) >= kReadable ? Modified : StateText;
}

}  // namespace

void TFileBarDesign::Load(TIniFile& Ini)
{
    ReadColors(Ini, "AT", AT);
    ReadColors(Ini, "NAT", NAT);
    ReadColors(Ini, "MO", MO);
    ReadColors(Ini, "GRP", GRP);
    ReadColors(Ini, "HLT", HLT);
    MODcolor = Ini.ReadInteger("FBDI", "MODcolor", MODcolor);
    // Flags are stored as integers; any nonzero value reads as true.
    MODunderlineF = Ini.ReadInteger("FBDI", "MODunderlineF", MODunderlineF) != 0;
    MODunderlineT = Ini.ReadInteger("FBDI", "MODunderlineT", MODunderlineT) != 0;
    // ShowIcon comes from the FILEBAR section, all other keys from FBDI.
    ShowIcon = Ini.ReadInteger("FILEBAR", "ShowIcon", ShowIcon) != 0;
    UseGradation = Ini.ReadInteger("FBDI", "UseGradation", UseGradation) != 0;
    GradationDestination = Ini.ReadInteger("FBDI", "GradationDestination", GradationDestination);
}

const TTabColors& TFileBarDesign::Colors(TTabState State) const
{
    // tsOther, and any state not listed, draws with the NAT colours.
    switch (State) {
    case tsMarked: return HLT;
    case tsActive: return AT;
    case tsHot: return MO;
    case tsGroup: return GRP;
    case tsOther: break;
    }
    return NAT;
}

void GradientFillRect(TCanvas* Canvas, const TRect& R, TColor From, TColor To, int Direction)
{
    // Directions 1 and 3 swap the ends so the gradient runs backwards; 0 and 1 fill column by
    // column, 2 and 3 row by row.
    const TColor a = ColorToRGB(Direction == 1 || Direction == 3 ? To : From);
    const TColor b = ColorToRGB(Direction == 1 || Direction == 3 ? From : To);
    const bool across = Direction == 0 || Direction == 1;
    // One strip a pixel wide per step; an empty or inverted rectangle gives no steps and draws
    // nothing.
    const int steps = across ? R.Width() : R.Height();
    TBrush* brush = Canvas->Brush();
    brush->SetStyle(bsSolid);
    for (int i = 0; i < steps; ++i) {
        brush->SetColor(RGBToColor(Mix(a & 0xFF, b & 0xFF, i, steps), Mix(a >> 8 & 0xFF, b >> 8 & 0xFF, i, steps),
                                   Mix(a >> 16 & 0xFF, b >> 16 & 0xFF, i, steps)));
        Canvas->FillRect(across ? Rect(R.Left + i, R.Top, R.Left + i + 1, R.Bottom)
                                : Rect(R.Left, R.Top + i, R.Right, R.Top + i + 1));
    }
}

void DrawFileTab(TCanvas* Canvas, const TFileBarDesign& Design, const TTabFace& Face)
{
    const TTabColors& set = Design.Colors(Face.State);
    const TRect& r = Face.Rect;
    TColor text = ColorToRGB(set.Font);
    // The underline is cleared first so it appears only through MODunderlineF on a modified tab.
    TFontStyles style = Canvas->Font()->Style() & ~fsUnderline;
    if (Face.Modified) {
        const TColor back = ColorToRGB(set.Back);
        // Without gradation the plain background is passed as both ends, so only it decides
        // readability.
        text = ModifiedText(ColorToRGB(Design.MODcolor), text, back,
                            Design.UseGradation ? ColorToRGB(set.Gradation) : back);
        if (Design.MODunderlineF) style |= fsUnderline;
    }
    if (Design.UseGradation) {
        GradientFillRect(Canvas, r, set.Back, set.Gradation, Design.GradationDestination);
        Canvas->Pen()->SetColor(ColorToRGB(set.Border));
        Canvas->Pen()->SetWidth(1);
        // The square outline closes at Bottom - 1 and Right; the plain branch instead draws
        // rounded corners of Face.Corner.
        Canvas->Polyline({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                          {r.Left, r.Top}});
    } else {
        Canvas->Pen()->SetColor(ColorToRGB(set.Border));
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(ColorToRGB(set.Back));
        Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, Face.Corner, Face.Corner);
    }
    // Drawn after the background so the fill does not cover it, one pixel inside each side edge.
    if (Face.Modified && Design.MODunderlineT) {
        Canvas->Pen()->SetColor(ColorToRGB(Design.MODcolor));
        Canvas->Polyline({{r.Left + 1, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}});
    }
    Canvas->Font()->SetColor(text);
    Canvas->Font()->SetStyle(style);
    // Clear brush so the caption does not paint over the gradient; the solid style is set back
    // after the text.
    Canvas->Brush()->SetStyle(bsClear);
    const TRect area = Rect(r.Left + Face.TextLeft, r.Top, r.Right, r.Bottom);
    const TSize size = Canvas->TextExtent(Face.Caption);
    // A caption wider than the area gives x left of area.Left; TextRect clips it to area.
    const int x = Face.CenterText ? area.Left + (area.Width() - size.cx) / 2 : area.Left;
    Canvas->TextRect(area, x, area.Top + (area.Height() - size.cy) / 2, Face.Caption);
    Canvas->Brush()->SetStyle(bsSolid);
    // The icon is drawn last, offset from the tab's top-left corner, and only when a drawing
    // function is set.
    if (Face.DrawIcon) Face.DrawIcon(Canvas, r.Left + Face.IconAt.x, r.Top + Face.IconAt.y);
}
