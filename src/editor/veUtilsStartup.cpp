// Start-up and end of the editor unit, the pictures of its cursors and default marks, and the dotted-line cache.
#include "editor/veUtilsStartup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

// Stays 0 until EditorUnitStartup registers the format, and keeps the registered id after
// EditorUnitFinish.
UINT CF_BOXTEXT = 0;
// Resource names for mark numbers 0..15. Entries 0..9 are "DD0n" digit tiles and 10..15 are "DM0n"
// markers, both forms that LoadEditorResource accepts. Start-up adds them in this order, so a
// digit mark's number is its image index in DefaultDigits, and a marker's number minus 10 is its
// index in DefaultMarks.
const char* const DefaultMarkIdents[16] = {"DD00", "DD01", "DD02", "DD03", "DD04", "DD05", "DD06", "DD07",
                                           "DD08", "DD09", "DM00", "DM01", "DM02", "DM03", "DM04", "DM05"};
// Created by EditorUnitStartup and released by EditorUnitFinish; null outside that span.
std::unique_ptr<TImageList> DefaultDigits;
std::unique_ptr<TImageList> DefaultMarks;
std::unique_ptr<TDotLineCollection> DotLines;

namespace {

// The standard arrow, tip at (0, 0): B black, W white, anything else transparent.
constexpr std::array<const char*, 19> kArrow = {
    "B",          "BB",          "BWB",        "BWWB",       "BWWWB",     "BWWWWB",   "BWWWWWB",
    "BWWWWWWB",   "BWWWWWWWB",   "BWWWWWWWWB", "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB", "BWWBBWWB",
    "BWB BWWB",   "BB   BWWB",   "B     BWWB", "      BWWB", "       BB",
};

// Digits 4 pixels wide and 7 high, one row per string.
constexpr std::array<std::array<const char*, 7>, 10> kDigits = {{
    {"0110", "1001", "1001", "1001", "1001", "1001", "0110"},
    {"0100", "1100", "0100", "0100", "0100", "0100", "1110"},
    {"0110", "1001", "0001", "0010", "0100", "1000", "1111"},
    {"0110", "1001", "0001", "0010", "0001", "1001", "0110"},
    {"0010", "0110", "0110", "1010", "1111", "0010", "0010"},
    {"1111", "1000", "1110", "1001", "0001", "1001", "0110"},
    {"0110", "1001", "1000", "1110", "1001", "1001", "0110"},
    {"1111", "0001", "0010", "0010", "0100", "0100", "0100"},
    {"0110", "1001", "1001", "0110", "1001", "1001", "0110"},
    {"0110", "1001", "1001", "0111", "0001", "1001", "0110"},
}};

// Olive is used nowhere in kArrow or in the copy badge, so only untouched background pixels turn
// transparent.
constexpr TColor kCursorBack = clOlive;  // transparent in the cursor pictures

// Draws kArrow with its tip at (TipX, TipY). Mirrored runs each row leftward from the tip, which
// gives an arrow pointing up and to the right. Rows differ in length and spaces are skipped, so
// pixels outside the outline keep the background.
void PutArrow(TCanvas* C, int TipX, int TipY, bool Mirrored)
{
    for (int y = 0; y < static_cast<int>(kArrow.size()); ++y) {
        const AnsiString row = kArrow[static_cast<size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char p = row[static_cast<size_t>(x)];
            if (p != 'B' && p != 'W') continue;
            C->SetPixels(Mirrored ? TipX - x : TipX + x, TipY + y, p == 'B' ? clBlack : clWhite);
        }
    }
}

// Resets B to a 32 x 32 olive square that is transparent on olive. Because it resizes and refills,
// one bitmap can be reused for each cursor picture.
void StartCursor(TBitmap* B)
{
    B->SetSize(32, 32);
    B->Canvas()->Brush()->SetColor(kCursorBack);
    B->Canvas()->FillRect(Rect(0, 0, 32, 32));
    B->SetTransparent(true);
    B->SetTransparentColor(kCursorBack);
}

// The key-shaped tile of a bookmark digit.
void DrawDigitTile(TBitmap* B, int Digit)
{
    // White top and left edges with grey bottom and right edges give a raised tile. The 4 x 7
    // glyph sits at (2, 2) and covers columns 2..5 and rows 2..8. Digit indexes kDigits directly,
    // so it must be 0..9.
    B->SetSize(8, 11);
    TCanvas* c = B->Canvas();
    c->Brush()->SetColor(clNavy);
    c->FillRect(Rect(0, 0, 8, 11));
    for (int x = 0; x < 8; ++x) {
        c->SetPixels(x, 0, clWhite);
        c->SetPixels(x, 10, clGray);
    }
    for (int y = 0; y < 11; ++y) {
        c->SetPixels(0, y, clWhite);
        c->SetPixels(7, y, clGray);
    }
    const auto& glyph = kDigits[static_cast<size_t>(Digit)];
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 4; ++x)
            if (glyph[static_cast<size_t>(y)][x] == '1') c->SetPixels(2 + x, 2 + y, clAqua);
}

// A marker picture from a test per pixel; unset pixels stay white (transparent).
template <class F>
void DrawMarker(TBitmap* B, F ColorAt)
{
    // Every call starts from an 11 x 11 white square, so only the pixels that ColorAt colours
    // differ from the masked background.
    B->SetSize(11, 11);
    TCanvas* c = B->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 11, 11));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            const TColor color = ColorAt(x, y);
            if (color != clWhite) c->SetPixels(x, y, color);
        }
}

// Distance from the centre pixel (5, 5) of the 11 x 11 marker; (0, 5) gives 5.0 and (0, 0) about
// 7.07.
double Dist(int X, int Y) { return std::hypot(X - 5, Y - 5); }

// Coordinates outside the picture count as outside, so ArrowMarker's neighbour tests at the border
// see empty space. For example, the head at X = 5 spans rows 1..9 and loses one row on each side
// per column, down to the single point (9, 5).
bool InArrowShape(int X, int Y)
{
    if (X < 0 || Y < 0 || X > 10 || Y > 10) return false;
    if (X >= 1 && X <= 5 && Y >= 4 && Y <= 6) return true;  // shaft
    return X >= 5 && X <= 9 && std::abs(Y - 5) <= 9 - X;     // head
}

// A shape pixel with any of its four neighbours outside the shape is outline. An inner pixel whose
// pixel two rows up is outside gets the highlight. For example, (6, 2) is outline because (6, 1)
// is outside, and (6, 3) is yellow because (6, 1) lies two rows above it.
TColor ArrowMarker(int X, int Y)
{
    if (!InArrowShape(X, Y)) return clWhite;
    const bool edge = !InArrowShape(X - 1, Y) || !InArrowShape(X + 1, Y) || !InArrowShape(X, Y - 1) ||
                      !InArrowShape(X, Y + 1);
    if (edge) return clBlack;
    return !InArrowShape(X, Y - 2) ? clYellow : clGreen;  // a highlight along the upper edge
}

}  // namespace

bool LoadEditorResource(const AnsiString& Name, TBitmap* Bitmap)
{
    // Upper-casing lets "RightArrow" from start-up, and the same name in any letter case, match.
    const AnsiString name = AnsiUpperCase(Name);
    if (name == "RIGHTARROW") {
        StartCursor(Bitmap);
        // The tip at (16, 12) matches the hotspot that start-up gives this cursor.
        PutArrow(Bitmap->Canvas(), 16, 12, true);
        return true;
    }
    if (name == "DRAGSELCOPY") {
        StartCursor(Bitmap);
        TCanvas* c = Bitmap->Canvas();
        PutArrow(c, 0, 0, false);
        c->Brush()->SetColor(clWhite);
        // A 9 x 9 white box framed in black with a black plus inside: the plus takes column 16
        // over rows 21..25 and row 23 over columns 14..18. Right and bottom edges are exclusive.
        c->FillRect(Rect(12, 19, 21, 28));
        c->Brush()->SetColor(clBlack);
        c->FrameRect(Rect(12, 19, 21, 28));
        c->FillRect(Rect(16, 21, 17, 26));
        c->FillRect(Rect(14, 23, 19, 24));
        return true;
    }
    // Only "DD00".."DD09" match; the last character becomes the tile's digit.
    if (name.size() == 4 && name.compare(0, 2, "DD") == 0 && name[2] == '0' && name[3] >= '0' && name[3] <= '9') {
        DrawDigitTile(Bitmap, name[3] - '0');
        return true;
    }
    if (name.size() == 4 && name.compare(0, 3, "DM0") == 0 && name[3] >= '0' && name[3] <= '5') {
        switch (name[3] - '0') {
        case 0:  // a small blue diamond dot
            // Pixels within a city-block distance of 2 from the centre: a diamond of 13 pixels.
            DrawMarker(Bitmap, [](int x, int y) { return std::abs(x - 5) + std::abs(y - 5) <= 2 ? clBlue : clWhite; });
            break;
        // Beyond 5.2 is background and 4.2..5.2 is the black outline ring. The yellow cross covers
        // both diagonals, but only within 3.0 of the centre.
        case 1:  // a red disc with a yellow diagonal cross, outlined
            DrawMarker(Bitmap, [](int x, int y) {
                const double d = Dist(x, y);
                if (d > 5.2) return clWhite;
                if (d > 4.2) return clBlack;
                return (x == y || x == 10 - y) && d <= 3.0 ? clYellow : clRed;
            });
            break;
        case 2:  // a green arrow pointing right with a yellow highlight, outlined
            DrawMarker(Bitmap, ArrowMarker);
            break;
        case 3:  // a red disc, outlined
            DrawMarker(Bitmap, [](int x, int y) {
                const double d = Dist(x, y);
                return d > 5.2 ? clWhite : d > 4.2 ? clBlack : clRed;
            });
            break;
        // Pixels outside the ring and in its middle are both white, so after masking on white only
        // the grey band of radius 2.5..4.6 shows.
        case 4:  // a grey ring
            DrawMarker(Bitmap, [](int x, int y) {
                const double d = Dist(x, y);
                return d >= 2.5 && d <= 4.6 ? clGray : clWhite;
            });
            break;
        default:  // a yellow smiling face
            DrawMarker(Bitmap, [](int x, int y) {
                const double d = Dist(x, y);
                if (d > 5.2) return clWhite;
                if (d > 4.2) return clBlack;
                // The eyes are at (3, 3) and (7, 3). The mouth rises at (3, 6) and (7, 6) on
                // either side of a bottom at (4..6, 7).
                const bool eye = y == 3 && (x == 3 || x == 7);
                const bool smile = (y == 6 && (x == 3 || x == 7)) || (y == 7 && x >= 4 && x <= 6);
                return eye || smile ? clBlack : clYellow;
            });
            break;
        }
        return true;
    }
    // For an unknown name Bitmap is left untouched.
    return false;
}

// Dotted lines -----------------------------------------------------------------------------------

TDotLineItem::TDotLineItem(TCollection* Collection)
    : TCollectionItem(Collection), FBitmap(std::make_unique<TBitmap>())
{
    // At least 2 pixels wide, so DrawDotLine's even piece width is never 0 and its loop always
    // advances.
    FBitmap->SetSize(std::max(2, GetSystemMetrics(SM_CXSCREEN)), 1);
}

TDotLineItem::~TDotLineItem() = default;

void TDotLineItem::PaintDots()
{
    TCanvas* c = FBitmap->Canvas();
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FBkColor);
    c->FillRect(Rect(0, 0, FBitmap->Width(), FBitmap->Height()));
    // Each even pixel from 0 gets Color, so every copy taken from pixel 0 starts with a dot.
    for (int x = 0; x < FBitmap->Width(); x += 2) c->SetPixels(x, 0, FColor);
}

void TDotLineItem::Assign(TPersistent* Source)
{
    // A source of any other class goes to the base class.
    auto* src = dynamic_cast<TDotLineItem*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    FBitmap->Assign(src->FBitmap.get());
    FColor = src->FColor;
    FBkColor = src->FBkColor;
}

TBitmap* TDotLineCollection::GetBitmap(TColor Color, TColor BkColor)
{
    // Linear search over the pairs seen so far. Items are never removed, so a returned bitmap
    // lives as long as the collection.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsEqual(Color, BkColor)) return Items(i)->Bitmap();
    auto* item = static_cast<TDotLineItem*>(Add());
    item->SetColor(Color);
    item->SetBkColor(BkColor);
    item->PaintDots();
    return item->Bitmap();
}

void DrawDotLine(TCanvas* Canvas, int X1, int Y, int X2, TColor Color, TColor BkColor)
{
    // Nothing is drawn before start-up or after the end, while DotLines is null, nor for X2 < X1.
    // X1 == X2 draws a single dot.
    if (!Canvas || !DotLines || X2 < X1) return;
    TBitmap* dots = DotLines->GetBitmap(Color, BkColor);
    // A line wider than the cached bitmap is copied in pieces of even width, so the dots keep
    // their phase.
    const int piece = dots->Width() & ~1;
    // Worked example: with a 1367-pixel screen the piece is 1366. A line from 0 to 2999 then
    // copies 0..1365, 1366..2731 and 2732..2999, and each copy restarts at bitmap pixel 0 on an
    // even offset from X1.
    for (int x = X1; x <= X2; x += piece) {
        const int w = std::min(piece, X2 - x + 1);
        Canvas->CopyRect(Rect(x, Y, x + w, Y + 1), dots->Canvas(), Rect(0, 0, w, 1));
    }
}

void EditorUnitStartup()
{
    if (DotLines) return;  // once per program run
    // RegisterClipboardFormat returns the same id for the same name in every process, so box text
    // passes between programs that register this name.
    CF_BOXTEXT = RegisterClipboardFormat("TEditor Box Type");

    // One bitmap serves both cursors, because StartCursor resets it each time. Each hotspot equals
    // the arrow tip that LoadEditorResource draws.
    TBitmap cursor;
    LoadEditorResource("RightArrow", &cursor);
    Screen->SetCursorImage(crRightArrow, &cursor, 16, 12);
    LoadEditorResource("DragSelCopy", &cursor);
    Screen->SetCursorImage(crDragSelCopy, &cursor, 0, 0);

    DefaultDigits = std::make_unique<TImageList>(8, 11);
    DefaultMarks = std::make_unique<TImageList>(11, 11);
    // Indices 0..9 give the digit tiles, masked on red. Indices 10..15 give the markers, masked on
    // white, their background. The list sizes match the pictures: 8 x 11 and 11 x 11.
    for (TDefaultMarkRange i = 0; i < 16; ++i) {
        TBitmap picture;
        LoadEditorResource(DefaultMarkIdents[i], &picture);
        if (i <= 9) DefaultDigits->AddMasked(&picture, clRed);
        else DefaultMarks->AddMasked(&picture, clWhite);
    }
    // DotLines is created last, so it marks a finished start-up. Once EditorUnitFinish has run it
    // is null again, and a further call would redo the whole set-up.
    DotLines = std::make_unique<TDotLineCollection>();
}

void EditorUnitFinish()
{
    // The clipboard format and the screen cursors stay with the process.
    DefaultDigits.reset();
    DefaultMarks.reset();
    // From here DrawDotLine draws nothing, and the bitmaps that GetBitmap handed out are gone.
    DotLines.reset();
}

namespace {
// Registration runs during static initialisation; the application calls the pair at its own start
// and end.
[[maybe_unused]] const bool g_registered = TApplication::RegisterUnit(EditorUnitStartup, EditorUnitFinish);
}  // namespace
