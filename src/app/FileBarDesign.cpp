// The file bar's design and the drawing of one tab.
#include "app/FileBarDesign.h"

namespace {

void ReadColors(TIniFile& Ini, const char* Prefix, TTabColors& C)
{
    const AnsiString p = Prefix;
    C.Font = Ini.ReadInteger("FBDI", p + "font", C.Font);
    C.Back = Ini.ReadInteger("FBDI", p + "back", C.Back);
    C.Border = Ini.ReadInteger("FBDI", p + "border", C.Border);
    C.Gradation = Ini.ReadInteger("FBDI", p + "gradation", C.Gradation);
}

int Mix(int A, int B, int Step, int Steps) { return A + (B - A) * Step / (Steps > 1 ? Steps - 1 : 1); }

}  // namespace

void TFileBarDesign::Load(TIniFile& Ini)
{
    ReadColors(Ini, "AT", AT);
    ReadColors(Ini, "NAT", NAT);
    ReadColors(Ini, "MO", MO);
    ReadColors(Ini, "GRP", GRP);
    ReadColors(Ini, "HLT", HLT);
    MODcolor = Ini.ReadInteger("FBDI", "MODcolor", MODcolor);
    MODunderlineF = Ini.ReadInteger("FBDI", "MODunderlineF", MODunderlineF) != 0;
    MODunderlineT = Ini.ReadInteger("FBDI", "MODunderlineT", MODunderlineT) != 0;
    ShowIcon = Ini.ReadInteger("FILEBAR", "ShowIcon", ShowIcon) != 0;
    UseGradation = Ini.ReadInteger("FBDI", "UseGradation", UseGradation) != 0;
    GradationDestination = Ini.ReadInteger("FBDI", "GradationDestination", GradationDestination);
}

const TTabColors& TFileBarDesign::Colors(TTabState State) const
{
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
    const TColor a = ColorToRGB(Direction == 1 || Direction == 3 ? To : From);
    const TColor b = ColorToRGB(Direction == 1 || Direction == 3 ? From : To);
    const bool across = Direction == 0 || Direction == 1;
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
    TFontStyles style = Canvas->Font()->Style() & ~fsUnderline;
    if (Face.Modified) {
        text = ColorToRGB(Design.MODcolor);
        if (Design.MODunderlineF) style |= fsUnderline;
    }
    if (Design.UseGradation) {
        GradientFillRect(Canvas, r, set.Back, set.Gradation, Design.GradationDestination);
        Canvas->Pen()->SetColor(ColorToRGB(set.Border));
        Canvas->Pen()->SetWidth(1);
        Canvas->Polyline({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                          {r.Left, r.Top}});
    } else {
        Canvas->Pen()->SetColor(ColorToRGB(set.Border));
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(ColorToRGB(set.Back));
        Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, Face.Corner, Face.Corner);
    }
    if (Face.Modified && Design.MODunderlineT) {
        Canvas->Pen()->SetColor(ColorToRGB(Design.MODcolor));
        Canvas->Polyline({{r.Left + 1, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}});
    }
    Canvas->Font()->SetColor(text);
    Canvas->Font()->SetStyle(style);
    Canvas->Brush()->SetStyle(bsClear);
    const TRect area = Rect(r.Left + Face.TextLeft, r.Top, r.Right, r.Bottom);
    const TSize size = Canvas->TextExtent(Face.Caption);
    const int x = Face.CenterText ? area.Left + (area.Width() - size.cx) / 2 : area.Left;
    Canvas->TextRect(area, x, area.Top + (area.Height() - size.cy) / 2, Face.Caption);
    Canvas->Brush()->SetStyle(bsSolid);
    if (Face.DrawIcon) Face.DrawIcon(Canvas, r.Left + Face.IconAt.x, r.Top + Face.IconAt.y);
}
