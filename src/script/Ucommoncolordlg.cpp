// The colour picker: settling a colour in every control, drawing the palettes and scales through scan lines, the mouse on them, the pages, the clipboard and the system dialog.
#include "script/Ucommoncolordlg.h"

#include <algorithm>

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

// Cleared by the destructor only while it still points at that instance.
TCommonColorDlgForm* CommonColorDlgForm = nullptr;

namespace {

// The section for the page, tab and web-safe settings that FormShow reads and FormClose writes.
const char* const kSection = "COLORDIALOG";

// A TColor keeps red in the low byte and blue in bits 16 to 23, the reverse of Pixel below. For
// example, Rgb(255,0,0) is 0x0000FF, while Pixel(255,0,0) is 0xFF0000.
constexpr TColor Rgb(int R, int G, int B) { return static_cast<TColor>(R | G << 8 | B << 16); }
constexpr int RedOf(TColor C) { return C & 0xFF; }
constexpr int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
constexpr int BlueOf(TColor C) { return (C >> 16) & 0xFF; }
// A scan line's pixel: 0x00RRGGBB.
constexpr uint32_t Pixel(int R, int G, int B) { return static_cast<uint32_t>(R << 16 | G << 8 | B); }

struct TSystemSwatch {
    const char* Name;
    TColor Color;
};
// The order fixes each swatch's place in the three-column grid and its name, from Panel6 onward.
const TSystemSwatch kSystemSwatches[] = {
    {"BtnFace", clBtnFace}, {"ActiveCaption", clActiveCaption}, {"InactiveCaption", clInactiveCaption},
    {"InfoBk", clInfoBk},   {"Highlight", clHighlight},         {"HighlightText", clHighlightText},
    {"Window", clWindow},   {"WindowText", clWindowText},       {"Black", clBlack},
    {"Maroon", clMaroon},   {"Green", clGreen},                 {"Olive", clOlive},
    {"Navy", clNavy},       {"Purple", clPurple},               {"Teal", clTeal},
    {"Gray", clGray},       {"Silver", clSilver},               {"White", clWhite},
    {"Aqua", clAqua},       {"Fuchsia", clFuchsia},             {"Blue", clBlue},
    {"Red", clRed},         {"Lime", clLime},                   {"Yellow", clYellow},
};

// The number of a field; Fallback when it holds none.
int FieldNumber(TEdit* Field, int Fallback) { return StrToIntDef(Trim(Field->Text()), Fallback); }

// Two circles around a pixel of the palette: radius 10 in black, then 9 in white.
void DrawMarker(TCanvas* C, int X, int Y)
{
    // A clear brush keeps the circles from filling over the palette. Each box runs from X-10 to
    // X+11, so the circle is centred on X.
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetColor(clBlack);
    C->Ellipse(X - 10, Y - 10, X + 11, Y + 11);
    C->Pen()->SetColor(clWhite);
    C->Ellipse(X - 9, Y - 9, X + 10, Y + 10);
}

// Two lines in the pen's not-xor mode, across the scale on both sides of a row or column.
void DrawScaleMarker(TCanvas* C, int At, bool Rows, int Across)
{
    C->Pen()->SetMode(pmNotXor);
    C->Pen()->SetColor(clBlack);
    for (int d : {-1, 1}) {
        if (Rows) {
            C->MoveTo(0, At + d);
            C->LineTo(Across, At + d);
        } else {
            C->MoveTo(At + d, 0);
            C->LineTo(At + d, Across);
        }
    }
    // The pen goes back to copy mode, so later drawing on the same canvas, such as DrawMarker's
    // circles, is not xored.
    C->Pen()->SetMode(pmCopy);
}

TImage* NewImage(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H)
{
    auto* i = new TImage(Owner);
    i->SetName(Name);
    i->SetParent(Parent);
    i->SetBounds(X, Y, W, H);
    // The bitmap is sized to the control, so its scan lines cover the whole visible image.
    i->Picture()->SetSize(W, H);
    return i;
}

TEdit* NewEdit(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W)
{
    auto* e = new TEdit(Owner);
    e->SetName(Name);
    e->SetParent(Parent);
    e->SetBounds(X, Y, W, 22);
    // The IME is off because the fields take only decimal or hexadecimal digits.
    e->SetImeMode(imDisable);
    return e;
}

TScrollBar* NewBar(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Max)
{
    auto* b = new TScrollBar(Owner);
    b->SetName(Name);
    b->SetParent(Parent);
    b->SetKind(sbVertical);
    // The range runs from 0 to Max with the position at 0. The range is what PanelChange clamps a
    // typed value to.
    b->SetParams(0, 0, Max);
    b->SetBounds(X, Y, 17, 24);
    return b;
}

TPanel* NewSwatch(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H)
{
    auto* p = new TPanel(Owner);
    // An empty name leaves the panel unnamed. The system swatches are named only after they are
    // created.
    if (*Name) p->SetName(Name);
    p->SetParent(Parent);
    p->SetBevelOuter(bvLowered);
    p->SetBounds(X, Y, W, H);
    return p;
}

TLabel* NewLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y)
{
    auto* l = new TLabel(Owner);
    if (*Name) l->SetName(Name);
    l->SetParent(Parent);
    l->SetCaption(Caption);
    l->SetLeft(X);
    l->SetTop(Y);
    return l;
}

}  // namespace

TCommonColorDlgForm::TCommonColorDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonColorDlgForm", 448, 440)
{
    CommonColorDlgForm = this;
    // Titled as the system's colour dialog is; a window without a title would show the
    // program's name there.
    SetCaption("色を選択");
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(6, 6, 436, 336);
    // The order of creation gives the pages their indexes: 0 for RGB, 1 for HLS, 2 for the
    // favourites and 3 for the system colours. SetCurrentColor, PageControlChange and FormShow all
    // branch on these numbers.
    auto page = [this](const char* Name, const char* Caption) { return PageControl->AddPage(this, Name, Caption); };
    RgbPalettePage = page("RgbPalettePage", "RGBパレット");
    HlsPalettePage = page("HlsPalettePage", "HLSパレット");
    FavoritePage = page("FavoritePage", "お気に入りの色");
    SystemColorPage = page("SystemColorPage", "システムの色");

    // The RGB page: the plane of two channels, the scale of the third, the fields.
    RgbPalette = NewImage(this, RgbPalettePage, "RgbPalette", 6, 6, 256, 256);
    RgbPalette->SetHint("クリックで色取得");
    RgbScale = NewImage(this, RgbPalettePage, "RgbScale", 268, 6, 15, 256);
    RgbTabSet = new TTabSet(this);
    RgbTabSet->SetName("RgbTabSet");
    RgbTabSet->SetParent(RgbPalettePage);
    RgbTabSet->SetBounds(6, 266, 200, 24);
    for (const char* t : {"赤", "緑", "青"}) RgbTabSet->Tabs()->Add(t);
    RgbTabSet->SetTabIndex(0);
    RgbTabSet->SetHint("基本色タブ");
    const char* channelNames[] = {"R:", "G:", "B:"};
    const char* panelNames[] = {"Rpanel", "Gpanel", "Bpanel"};
    const char* barNames[] = {"Rbar", "Gbar", "Bbar"};
    const char* colorNames[] = {"Rcolor", "Gcolor", "Bcolor"};
    const char* colorHints[] = {"赤", "緑", "青"};
    // Pointers to the members let one loop create the three rows and store each control in its own
    // field.
    TEdit** panels[] = {&Rpanel, &Gpanel, &Bpanel};
    TScrollBar** bars[] = {&Rbar, &Gbar, &Bbar};
    TPanel** colors[] = {&Rcolor, &Gcolor, &Bcolor};
    for (int i = 0; i < 3; ++i) {
        const int y = 10 + i * 34;
        NewLabel(this, RgbPalettePage, "", channelNames[i], 292, y + 3);
        *panels[i] = NewEdit(this, RgbPalettePage, panelNames[i], 312, y, 48);
        *bars[i] = NewBar(this, RgbPalettePage, barNames[i], 362, y - 1, 255);
        *colors[i] = NewSwatch(this, RgbPalettePage, colorNames[i], 384, y, 36, 22);
        (*colors[i])->SetHint(colorHints[i]);
        (*colors[i])->SetShowHint(true);
    }
    NewLabel(this, RgbPalettePage, "", "16進数値:", 292, 118);
    NewLabel(this, RgbPalettePage, "", "#", 292, 141);
    HexValue = NewEdit(this, RgbPalettePage, "HexValue", 304, 138, 70);
    // Six characters are the hex digits without '#', the length HexValueChange requires before it
    // parses.
    HexValue->SetMaxLength(6);
    WebSafe = new TCheckBox(this);
    WebSafe->SetName("WebSafe");
    WebSafe->SetParent(RgbPalettePage);
    WebSafe->SetCaption("ウェブセーフ");
    WebSafe->SetHint("パレットの表示色をウェブセーフカラーに制限します");
    WebSafe->SetShowHint(true);
    WebSafe->SetBounds(292, 172, 130, 20);

    // The HLS page: the hue scale, lightness by saturation, the fields.
    HlsScale = NewImage(this, HlsPalettePage, "HlsScale", 6, 6, 360, 15);
    HlsPalette = NewImage(this, HlsPalettePage, "HlsPalette", 6, 26, 256, 256);
    HlsPalette->SetHint("クリックで色取得");
    HlsTabSet = new TTabSet(this);
    HlsTabSet->SetName("HlsTabSet");
    HlsTabSet->SetParent(HlsPalettePage);
    HlsTabSet->SetBounds(6, 284, 120, 24);
    HlsTabSet->Tabs()->Add("色相");
    HlsTabSet->SetTabIndex(0);
    HlsTabSet->SetHint("基本色タブ");
    const char* hlsLabels[] = {"色相:", "明度:", "彩度:"};
    const char* hlsPanels[] = {"Hpanel", "Lpanel", "Spanel"};
    const char* hlsBars[] = {"Hbar", "Lbar", "Sbar"};
    TEdit** hp[] = {&Hpanel, &Lpanel, &Spanel};
    TScrollBar** hb[] = {&Hbar, &Lbar, &Sbar};
    for (int i = 0; i < 3; ++i) {
        const int y = 34 + i * 34;
        NewLabel(this, HlsPalettePage, "", hlsLabels[i], 272, y + 3);
        *hp[i] = NewEdit(this, HlsPalettePage, hlsPanels[i], 310, y, 48);
        *hb[i] = NewBar(this, HlsPalettePage, hlsBars[i], 360, y - 1, i == 0 ? 359 : 255);
    }

    // The favourite colours: filled from the favourite-colour window's current colour file.
    FavoriteColorList = new TListView(this);
    FavoriteColorList->SetName("FavoriteColorList");
    FavoriteColorList->SetParent(FavoritePage);
    FavoriteColorList->SetAlign(alClient);
    FavoriteColorList->AddColumn("カラーコード", 100);
    FavoriteColorList->AddColumn("コメント", 307);
    FavoriteColorList->SetHint("お気に入りは登録した時点で保存されます。");
    FavoriteColorList->SetShowHint(true);

    // The system page: 24 swatches in three columns, each with its name.
    for (size_t i = 0; i < std::size(kSystemSwatches); ++i) {
        const int x = 8 + static_cast<int>(i % 3) * 140, y = 6 + static_cast<int>(i / 3) * 36;
        TPanel* p = NewSwatch(this, SystemColorPage, "", x, y, 28, 28);
        // For example, i = 0 gives "Panel6" and i = 23 gives "Panel29". All of them share
        // Panel6Click, which reads the colour of whichever panel was clicked.
        p->SetName(AnsiString("Panel") + IntToStr(static_cast<long long>(6 + i)));
        p->SetColor(kSystemSwatches[i].Color);
        p->SetHint("クリックでカレントカラーにセット");
        p->SetShowHint(true);
        p->OnClick = [this](TObject* s) { Panel6Click(s); };
        NewLabel(this, SystemColorPage, "", kSystemSwatches[i].Name, x + 32, y + 6);
        SystemColors.push_back(p);
    }

    // Below the pages: the swatch, its buttons and labels, OK and Cancel.
    CurrentColor = NewSwatch(this, this, "CurrentColor", 8, 350, 64, 44);
    // The glyph is filled with fuchsia, the icon is drawn over it, and fuchsia is then made
    // transparent, so only the icon shows on the flat button. Without Main the button has a
    // caption only.
    auto tool = [this](const char* Name, const char* Caption, const char* Hint, int X, int Picture) {
        auto* b = new TSpeedButton(this);
        b->SetName(Name);
        b->SetParent(this);
        b->SetFlat(true);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetShowHint(true);
        b->SetBounds(X, 350, 72, 22);
        if (Main) {
            TImageList* icons = Main->SmallIcons();
            TBitmap glyph;
            glyph.SetSize(icons->Width(), icons->Height());
            glyph.Canvas()->Brush()->SetColor(clFuchsia);
            glyph.Canvas()->FillRect(Rect(0, 0, icons->Width(), icons->Height()));
            icons->Draw(glyph.Canvas(), 0, 0, Picture);
            glyph.SetTransparentColor(clFuchsia);
            glyph.SetTransparent(true);
            b->SetGlyph(&glyph);
        }
        return b;
    };
    SystemDialog = tool("SystemDialog", "標準取得", "標準ダイアログでカラーを取得", 80, 26);
    Copy = tool("Copy", "コピー", "カラーコードをクリップボードにコピー", 154, 70);
    DivideClip = tool("DivideClip", "貼り付け", "クリップボードのカラーコードを貼り付け", 228, 32);
    Rlabel = NewLabel(this, this, "Rlabel", "R: ", 84, 378);
    Glabel = NewLabel(this, this, "Glabel", "G: ", 134, 378);
    Blabel = NewLabel(this, this, "Blabel", "B: ", 184, 378);
    ColorDialog = new TColorDialog(this);
    ColorDialog->SetName("ColorDialog");
    AddOkCancel(404);

    OnShow = [this](TObject* s) { FormShow(s); };
    // The inherited close handler is kept and runs first; FormClose then saves the settings.
    const auto baseClose = OnClose;
    OnClose = [this, baseClose](TObject* s, TCloseAction& a) {
        baseClose(s, a);
        FormClose(s, a);
    };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    PageControl->OnChange = [this](TObject* s) { PageControlChange(s); };
    RgbTabSet->OnClick = [this](TObject* s) { RgbTabSetClick(s); };
    HlsTabSet->OnClick = [this](TObject* s) { RgbTabSetClick(s); };
    WebSafe->OnClick = [this](TObject* s) { WebSafeClick(s); };
    // Each field is paired with its bar. PanelChange moves the bar, and the bar's own OnChange
    // then recomputes the colour.
    for (auto [field, bar] : {std::pair{Rpanel, Rbar}, {Gpanel, Gbar}, {Bpanel, Bbar}, {Hpanel, Hbar}, {Lpanel, Lbar},
                              {Spanel, Sbar}})
        field->OnChange = [this, field = field, bar = bar](TObject*) { PanelChange(field, bar); };
    for (TScrollBar* b : {Rbar, Gbar, Bbar}) b->OnChange = [this](TObject* s) { RbarChange(s); };
    for (TScrollBar* b : {Hbar, Lbar, Sbar}) b->OnChange = [this](TObject* s) { HbarChange(s); };
    HexValue->OnChange = [this](TObject* s) { HexValueChange(s); };
    // The palettes and scales take the left button only; a drag is a move with it held.
    auto mouse = [this](TImage* Image, std::function<void(TShiftState, int, int, int)> Handler) {
        Image->OnMouseDown = [this, Handler](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            if (b != mbLeft) return;
            FDragging = true;
            Handler(s, x, y, mpDown);
        };
        Image->OnMouseMove = [this, Handler](TObject*, TShiftState s, int x, int y) {
            if (FDragging && (s & ssLeft)) Handler(s, x, y, mpMove);
        };
        Image->OnMouseUp = [this, Handler](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            if (b != mbLeft || !FDragging) return;
            FDragging = false;
            Handler(s, x, y, mpUp);
        };
    };
    mouse(RgbScale, [this](TShiftState s, int, int y, int p) { RgbScaleMouse(s, y, p); });
    mouse(RgbPalette, [this](TShiftState s, int x, int y, int p) { RgbPaletteMouse(s, x, y, p); });
    mouse(HlsScale, [this](TShiftState s, int x, int, int p) { HlsScaleMouse(s, x, p); });
    mouse(HlsPalette, [this](TShiftState s, int x, int y, int p) { HlsPaletteMouse(s, x, y, p); });
    FavoriteColorList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FavoriteColorListMouseDown(s, b, sh, x, y);
    };
    CurrentColor->OnClick = [this](TObject* s) { CurrentColorClick(s); };
    SystemDialog->OnClick = [this](TObject* s) { SystemDialogClick(s); };
    Copy->OnClick = [this](TObject* s) { CopyClick(s); };
    DivideClip->OnClick = [this](TObject* s) { DivideClipClick(s); };
}

TCommonColorDlgForm::~TCommonColorDlgForm()
{
    if (CommonColorDlgForm == this) CommonColorDlgForm = nullptr;
}

// Colour arithmetic ----------------------------------------------------------------------------------

void TCommonColorDlgForm::RgbToHls(int R, int G, int B, int& H, int& L, int& S)
{
    // Lightness and saturation come out in 0..255 and hue in 0..359, all in integers. For example,
    // (255,0,0) gives max 255, min 0 and L 127; d is 255, and with L under 128, S is 255*255/255 =
    // 255 and H is 0.
    const int max = std::max({R, G, B}), min = std::min({R, G, B});
    L = (max + min) / 2;
    if (max == min) {
        H = S = 0;
        return;
    }
    const int d = max - min;
    S = L < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
    if (R == max) H = (G - B) * 60 / d;
    else if (G == max) H = (B - R) * 60 / d + 120;
    else H = (R - G) * 60 / d + 240;
    // The red branch can go negative. For example, (255,0,128) gives (0-128)*60/255 = -30, which
    // becomes 330.
    if (H < 0) H += 360;
    else if (H >= 360) H -= 360;
}

int TCommonColorDlgForm::HueToValue(int M1, int M2, int H)
{
    // One wrap is enough because HlsToRgb passes H-120 to H+120. With H in 0..360 that spans
    // -120..480, and a single step of 360 brings it into 0..360.
    if (H >= 360) H -= 360;
    else if (H < 0) H += 360;
    if (H < 60) return M1 + (M2 - M1) * H / 60;
    if (H < 180) return M2;
    if (H < 240) return M1 + (M2 - M1) * (240 - H) / 60;
    return M1;
}

void TCommonColorDlgForm::HlsToRgb(int H, int L, int S, int& R, int& G, int& B)
{
    if (S == 0) {
        R = G = B = L;
        return;
    }
    // For example, L 127 and S 255 give m2 = 127*510/255 = 254 and m1 = 0. Hue 0 then gives R =
    // 254 (hue 120), G = 0 and B = 0 (hue -120, wrapped to 240). So the strongest red is
    // (254,0,0), not 255.
    const int m2 = L < 128 ? L * (S + 255) / 255 : L + S - L * S / 255;
    const int m1 = 2 * L - m2;
    R = HueToValue(m1, m2, H + 120);
    G = HueToValue(m1, m2, H);
    B = HueToValue(m1, m2, H - 120);
}

int TCommonColorDlgForm::ToWebSafe(int V)
{
    // Snaps to the nearest multiple of 51, with each boundary halfway between two steps. For
    // example, 24 gives 0, 25 gives 51, and 230 gives 255.
    if (V <= 24) return 0;
    if (V <= 75) return 51;
    if (V <= 126) return 102;
    if (V <= 177) return 153;
    if (V <= 228) return 204;
    return 255;
}

AnsiString TCommonColorDlgForm::Hex(TColor Color) const
{
    if (Main && Main->HtmlMethod) return Main->HtmlMethod->ColorToHex(Color);
    // The fallback is '#' followed by six uppercase hex digits. SetCurrentColor cuts off the first
    // character and reads the digits in pairs.
    return Format("#%02X%02X%02X", RedOf(Color), GreenOf(Color), BlueOf(Color));
}

// Settling and drawing ------------------------------------------------------------------------------

TColor TCommonColorDlgForm::GetCurrentColor() const { return ColorToRGB(CurrentColor->Color()); }

void TCommonColorDlgForm::SetCurrentColor(TColor Color)
{
    // Updating stays set while the fields and bars are rewritten below, so RbarChange, HbarChange
    // and HexValueChange return at once instead of settling the colour again.
    TValueRestore<bool> updating(Updating, true);
    // ColorToRGB resolves system colours such as clBtnFace to their RGB value, and the mask drops
    // the top byte.
    Color = ColorToRGB(Color) & 0xFFFFFF;
    const AnsiString digits = Hex(Color).substr(1);
    CurrentColor->SetColor(Color);
    const int r = RedOf(Color), g = GreenOf(Color), b = BlueOf(Color);
    // Only the palette page on show gets its fields and images rewritten. The favourites and
    // system pages update just the swatch and labels, and PageControlChange settles the palette
    // again when the user returns to it.
    const int page = PageControl->ActivePageIndex();
    if (page == 1) {
        int h, l, s;
        RgbToHls(r, g, b, h, l, s);
        // Setting the field text runs PanelChange, which moves the matching bar. The bars
        // therefore hold the new values before DrawHlsImages reads them.
        Hpanel->SetText(IntToStr(h));
        Lpanel->SetText(IntToStr(l));
        Spanel->SetText(IntToStr(s));
        DrawHlsImages(true);
    } else if (page == 0) {
        Rpanel->SetText(IntToStr(r));
        Gpanel->SetText(IntToStr(g));
        Bpanel->SetText(IntToStr(b));
        Rcolor->SetColor(Rgb(r, 0, 0));
        Gcolor->SetColor(Rgb(0, g, 0));
        Bcolor->SetColor(Rgb(0, 0, b));
        // Drawn after the fields, because DrawRgbImages takes the fixed channel from the bar the
        // fields have just moved.
        DrawRgbImages(true);
        HexValue->SetText(digits);
    }
    // For example, the digits "FF8000" give "R: FF", "G: 80" and "B: 00".
    Rlabel->SetCaption("R: " + digits.substr(0, 2));
    Glabel->SetCaption("G: " + digits.substr(2, 2));
    Blabel->SetCaption("B: " + digits.substr(4, 2));
}

void TCommonColorDlgForm::DrawRgbImages(bool WithScale)
{
    const bool safe = WebSafe->Checked();
    auto round = [safe](int V) { return safe ? ToWebSafe(V) : V; };
    const TColor current = GetCurrentColor();
    const int cr = RedOf(current), cg = GreenOf(current), cb = BlueOf(current);
    const int tab = std::clamp(RgbTabSet->TabIndex(), 0, 2);
    // The fixed channel is the one the tab names, taken from its bar and rounded like every other
    // coordinate.
    const int fixed = round(tab == 0 ? Rbar->Position() : tab == 1 ? Gbar->Position() : Bbar->Position());
    TBitmap* palette = RgbPalette->Picture();
    palette->SetSize(256, 256);
    for (int y = 0; y < 256; ++y) {
        uint32_t* row = palette->ScanLine(y);
        for (int x = 0; x < 256; ++x) {
            // Tab 0 fixes red, with green across and blue rising upward. Tab 1 fixes green, with
            // red across and blue rising. Tab 2 fixes blue, with red across and green increasing
            // downward.
            if (tab == 0) row[x] = Pixel(fixed, round(x), round(255 - y));
            else if (tab == 1) row[x] = Pixel(round(x), fixed, round(255 - y));
            else row[x] = Pixel(round(x), round(y), fixed);
        }
    }
    // The marker is placed where the current colour lies on this plane. For example, on tab 0 the
    // colour (10,200,50) is marked at (200, 205).
    if (tab == 0) DrawMarker(palette->Canvas(), cg, 255 - cb);
    else if (tab == 1) DrawMarker(palette->Canvas(), cr, 255 - cb);
    else DrawMarker(palette->Canvas(), cr, cg);
    RgbPalette->Invalidate();
    if (!WithScale) return;
    TBitmap* scale = RgbScale->Picture();
    scale->SetSize(15, 256);
    for (int y = 0; y < 256; ++y) {
        const int v = 255 - y;
        // The scale varies the tab's channel from 255 at the top to 0 at the bottom, holding the
        // other two at the current colour.
        const uint32_t p = tab == 0   ? Pixel(round(v), round(cg), round(cb))
                           : tab == 1 ? Pixel(round(cr), round(v), round(cb))
                                      : Pixel(round(cr), round(cg), round(v));
        std::fill_n(scale->ScanLine(y), 15, p);
    }
    // The marker row is 255 minus the current value of the tab's channel. For example, red 200 on
    // tab 0 is marked at row 55.
    DrawScaleMarker(scale->Canvas(), 255 - (tab == 0 ? cr : tab == 1 ? cg : cb), true, 15);
    RgbScale->Invalidate();
}

void TCommonColorDlgForm::DrawHlsImages(bool WithScale)
{
    const bool safe = WebSafe->Checked();
    const int hue = Hbar->Position();
    TBitmap* palette = HlsPalette->Picture();
    palette->SetSize(256, 256);
    for (int y = 0; y < 256; ++y) {
        uint32_t* row = palette->ScanLine(y);
        for (int x = 0; x < 256; ++x) {
            int r, g, b;
            // Lightness falls from 255 at the top to 0 at the bottom, and saturation rises from
            // left to right, all at the hue bar's hue.
            HlsToRgb(hue, 255 - y, x, r, g, b);
            row[x] = safe ? Pixel(ToWebSafe(r), ToWebSafe(g), ToWebSafe(b)) : Pixel(r, g, b);
        }
    }
    // The marker comes from the lightness and saturation bars, not from the swatch, so during a
    // drag it stays where the colour was last settled.
    DrawMarker(palette->Canvas(), Sbar->Position(), 255 - Lbar->Position());
    HlsPalette->Invalidate();
    if (!WithScale) return;
    TBitmap* scale = HlsScale->Picture();
    scale->SetSize(360, 15);
    for (int x = 0; x < 360; ++x) {
        int r, g, b;
        // Full saturation at lightness 127, so column 0 is (254,0,0) as in HlsToRgb's example.
        HlsToRgb(x, 127, 255, r, g, b);
        for (int y = 0; y < 15; ++y) scale->ScanLine(y)[x] = Pixel(r, g, b);
    }
    const TColor c = GetCurrentColor();
    int h, l, s;
    RgbToHls(RedOf(c), GreenOf(c), BlueOf(c), h, l, s);
    // The column of the marker is the hue of the current colour.
    DrawScaleMarker(scale->Canvas(), h, false, 15);
    HlsScale->Invalidate();
}

// Showing and closing --------------------------------------------------------------------------------

void TCommonColorDlgForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // Every stored value is clamped to the range that exists: pages 0 to 3, RGB tabs 0 to 2, and
    // only tab 0 on the HLS tab set.
    const int page = std::clamp(TMain::ReadIniInteger(IniName, kSection, "LastPageOfPalette", 0), 0, 3);
    PageControl->SetActivePageIndex(page);
    // FLastPage must match the page on show, so that PageControlChange knows which palette it came
    // from.
    FLastPage = page;
    WebSafe->SetChecked(TMain::ReadIniInteger(IniName, kSection, "WebSafe", 0) != 0);
    RgbTabSet->SetTabIndex(std::clamp(TMain::ReadIniInteger(IniName, kSection, "LastPageOfRgbTabSet", 0), 0, 2));
    HlsTabSet->SetTabIndex(std::clamp(TMain::ReadIniInteger(IniName, kSection, "LastPageOfHlsTabSet", 0), 0, 0));
    // Set after the page is chosen, so that the fields and images of that page are the ones
    // filled.
    SetCurrentColor(ColorValue);
    FillFavorites();
    Cancelled = true;
}

void TCommonColorDlgForm::FillFavorites()
{
    // The rows follow the favourite-colour window's current file, so its swatches match them by index.
    FavoriteColorList->ClearItems();
    TFavoriteColor* favorites = FavoriteColors();
    FavoriteColorList->SetSmallImages(favorites ? favorites->Swatches.get() : nullptr);
    TStringList entries;
    LoadColorList(&entries, CurrentColorFile(), 0, true);
    for (int i = 0; i < entries.Count(); ++i) {
        const AnsiString entry = entries.Get(i);
        // An entry is the code, a comma, then the comment. Without a comma the whole entry is the
        // code and the comment is empty.
        const size_t comma = entry.find(',');
        TListItem* row = FavoriteColorList->AddItem();
        row->SetCaption(entry.substr(0, comma));
        row->SubItems()->Add(comma == AnsiString::npos ? AnsiString() : entry.substr(comma + 1));
        // The row index is used as the image index. This holds only because the rows follow the
        // favourites file's own order.
        if (favorites) row->SetImageIndex(i);
    }
}

void TCommonColorDlgForm::FormClose(TObject*, TCloseAction&)
{
    TMain::WriteIniInteger(IniName, kSection, "LastPageOfPalette", PageControl->ActivePageIndex());
    TMain::WriteIniInteger(IniName, kSection, "LastPageOfRgbTabSet", RgbTabSet->TabIndex());
    TMain::WriteIniInteger(IniName, kSection, "LastPageOfHlsTabSet", HlsTabSet->TabIndex());
    TMain::WriteIniInteger(IniName, kSection, "WebSafe", WebSafe->Checked() ? 1 : 0);
}

void TCommonColorDlgForm::Button1Click(TObject*)
{
    // ColorValue is left holding the numeric colour, while Confirm receives its hex form.
    ColorValue = GetCurrentColor();
    Confirm(Hex(ColorValue));
}

// Pages, fields and bars -----------------------------------------------------------------------------

void TCommonColorDlgForm::PageControlChange(TObject*)
{
    const int page = PageControl->ActivePageIndex(), from = FLastPage;
    FLastPage = page;
    // Between the two palettes the bars of the page left hold its last settled colour; from the
    // other pages the swatch is what the user chose last.
    if (page == 0) {
        int r, g, b;
        HlsToRgb(Hbar->Position(), Lbar->Position(), Sbar->Position(), r, g, b);
        // For example, leaving the HLS page with the bars at 0, 127 and 255 settles (254,0,0) on
        // the RGB page.
        SetCurrentColor(from == 1 ? Rgb(r, g, b) : GetCurrentColor());
        DrawRgbImages(true);
    } else if (page == 1) {
        SetCurrentColor(from == 0 ? Rgb(Rbar->Position(), Gbar->Position(), Bbar->Position()) : GetCurrentColor());
        DrawHlsImages(true);
    }
}

void TCommonColorDlgForm::RgbTabSetClick(TObject*) { DrawRgbImages(true); }
void TCommonColorDlgForm::WebSafeClick(TObject*) { DrawRgbImages(true); }

void TCommonColorDlgForm::PanelChange(TEdit* Field, TScrollBar* Bar)
{
    // A text that is no number leaves the bar where it is; the bar keeps within its range.
    Bar->SetPosition(std::clamp(FieldNumber(Field, Bar->Position()), Bar->Min(), Bar->Max()));
}

void TCommonColorDlgForm::RbarChange(TObject*)
{
    // Settling rewrites the fields and images from the three bars. The Updating check stops the
    // loop back through the fields from settling again.
    if (!Updating) SetCurrentColor(Rgb(Rbar->Position(), Gbar->Position(), Bbar->Position()));
}

void TCommonColorDlgForm::HbarChange(TObject*)
{
    if (Updating) return;
    int r, g, b;
    HlsToRgb(Hbar->Position(), Lbar->Position(), Sbar->Position(), r, g, b);
    SetCurrentColor(Rgb(r, g, b));
}

void TCommonColorDlgForm::HexValueChange(TObject*)
{
    const AnsiString text = HexValue->Text();
    // Six characters are needed, so half-typed codes are ignored until they are complete.
    if (Updating || text.size() != 6) return;
    // Six characters that are not all hexadecimal digits are no colour.
    if (text.find_first_not_of("0123456789abcdefABCDEF") != AnsiString::npos) return;  // bytes: a lead byte is never a hex digit
    SetCurrentColor(THtmlMethod::HexToColor(text));
}

// The mouse ------------------------------------------------------------------------------------------

void TCommonColorDlgForm::RgbScaleMouse(TShiftState, int Y, int Phase)
{
    // The top row gives 255 and the bottom row 0. Positions outside the image are clamped, so a
    // drag past the ends stays on 255 or 0.
    const int v = 255 - std::clamp(Y, 0, 255);
    const int tab = std::clamp(RgbTabSet->TabIndex(), 0, 2);
    const TColor c = tab == 0   ? Rgb(v, Gbar->Position(), Bbar->Position())
                     : tab == 1 ? Rgb(Rbar->Position(), v, Bbar->Position())
                                : Rgb(Rbar->Position(), Gbar->Position(), v);
    // Only the release settles every control. While dragging, only the swatch and the images
    // change, and the bars keep their old positions.
    if (Phase == mpUp) {
        SetCurrentColor(c);
        return;
    }
    CurrentColor->SetColor(c);
    DrawRgbImages(true);
}

void TCommonColorDlgForm::RgbPaletteMouse(TShiftState, int X, int Y, int Phase)
{
    // The colour is read back from the drawn pixel, so web-safe rounding carries into the chosen
    // colour. The clamp keeps a drag outside the image on its edge.
    const uint32_t p = RgbPalette->Picture()->ScanLine(std::clamp(Y, 0, 255))[std::clamp(X, 0, 255)];
    const TColor c = Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    if (Phase == mpUp) {
        SetCurrentColor(c);
        return;
    }
    CurrentColor->SetColor(c);
    // A press also redraws the scale, while moves redraw only the palette.
    DrawRgbImages(Phase == mpDown);
}

void TCommonColorDlgForm::HlsScaleMouse(TShiftState, int X, int Phase)
{
    int r, g, b;
    // The hue is clamped to 0..360, where 360 wraps to the same colour as 0. Lightness and
    // saturation come from the fields, or 0 where a field holds no number.
    HlsToRgb(std::clamp(X, 0, 360), FieldNumber(Lpanel, 0), FieldNumber(Spanel, 0), r, g, b);
    const TColor c = Rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    // Here a press settles at once as well as a release, and only moves change just the swatch.
    if (Phase == mpMove) CurrentColor->SetColor(c);
    else SetCurrentColor(c);
}

void TCommonColorDlgForm::HlsPaletteMouse(TShiftState, int X, int Y, int Phase)
{
    const uint32_t p = HlsPalette->Picture()->ScanLine(std::clamp(Y, 0, 255))[std::clamp(X, 0, 255)];
    const TColor c = Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    if (Phase == mpUp) {
        SetCurrentColor(c);
        return;
    }
    CurrentColor->SetColor(c);
    // A press also redraws the hue scale, while moves redraw only the palette.
    DrawHlsImages(Phase == mpDown);
}

// Favourites, system swatches, the swatch, the clipboard, the system dialog ----------------------------

void TCommonColorDlgForm::FavoriteColorListMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    TListItem* item = FavoriteColorList->Selected();
    if (Button != mbLeft || !item) return;
    AnsiString label;
    const AnsiString caption = item->Caption();
    // When ClassifyColorNotation returns 4, the trimmed caption is looked up as a colour name; any
    // other result parses it as a hex code. A right click or no selected row leaves the colour
    // alone.
    SetCurrentColor(THtmlMethod::ClassifyColorNotation(caption, label) == 4 ? THtmlMethod::ColorNameToColor(Trim(caption))
                                                                            : THtmlMethod::HexToColor(caption));
}

void TCommonColorDlgForm::Panel6Click(TObject* Sender)
{
    // ColorToRGB turns system swatches such as clBtnFace into their current RGB value before
    // settling.
    if (auto* p = dynamic_cast<TPanel*>(Sender)) SetCurrentColor(ColorToRGB(p->Color()));
}

void TCommonColorDlgForm::CurrentColorClick(TObject*)
{
    // Round-trips the swatch colour through its hex code and settles it, rewriting every control
    // of the page on show.
    SetCurrentColor(THtmlMethod::HexToColor(Hex(GetCurrentColor())));
}

void TCommonColorDlgForm::SystemDialogClick(TObject*)
{
    ColorDialog->SetColor(GetCurrentColor());
    // When the system dialog is cancelled, the colour is left unchanged.
    if (ColorDialog->Execute()) SetCurrentColor(ColorDialog->Color());
}

void TCommonColorDlgForm::CopyClick(TObject*) { Clipboard()->SetAsText(Hex(GetCurrentColor())); }

void TCommonColorDlgForm::DivideClipClick(TObject*)
{
    const AnsiString text = Clipboard()->AsText();
    // Only a seven-character "#RRGGBB" is accepted. For example, "#ff8000" passes, while "ff8000"
    // or "#f80" do not.
    if (text.size() != 7 || text[0] != '#') return;
    const int c = THtmlMethod::HexToColor(text);
    // A negative result from HexToColor is treated as no colour and changes nothing.
    if (c >= 0) SetCurrentColor(c);
}
