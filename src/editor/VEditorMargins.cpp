// TEditor's margins: the image bar of row marks, the line-number bar, the ruler with its digit glyphs and caret-column mark, the corner bitmap, and the editor's answer to option changes.
#include "editor/VEditor.h"

#include <algorithm>
#include <cstdio>

#include "editor/veUtilsStartup.h"

namespace {

TColor OrDefault(TColor Color, TColor Default) { return Color == clNone ? Default : Color; }

constexpr int kDigitCell = 5;    // pixels per ruler digit cell; "1" uses only the first 3
constexpr int kDigitHeight = 9;  // rows of a ruler digit cell
constexpr int kDigitMaskWidth = 56;

// The ruler's digits, rows 1 to 7 of the cell, each row its cell columns 1 to 4 ('1' = ink).
constexpr const char* kRulerGlyphs[10] = {
    "0110100110011001100110010110",  // 0
    "0100110001000100010001000100",  // 1
    "0110100100010010010010001111",  // 2
    "0110100100010010000110010110",  // 3
    "0010011001101010111100100010",  // 4
    "1111100011101001000110010110",  // 5
    "0110100110001110100110010110",  // 6
    "1111000100100010010001000100",  // 7
    "0110100110010110100110010110",  // 8
    "0110100110010111000110010110",  // 9
};

void Fill(TBitmap* Bitmap, const TRect& Rect, TColor Color)
{
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color);
    c->FillRect(Rect);
}

void Fill(TBitmap* Bitmap, TColor Color) { Fill(Bitmap, TRect(0, 0, Bitmap->Width(), Bitmap->Height()), Color); }

void Copy(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, const TRect& SourceRect, TCopyMode Mode)
{
    Dest->SetCopyMode(Mode);
    Dest->CopyRect(DestRect, Source, SourceRect);
    Dest->SetCopyMode(cmSrcCopy);
}

// Digits in ink F on background B, through the monochrome mask (digits black): the background
// part and the ink part are cut out separately and put together.
void MakeDigits(TBitmap* Target, TBitmap* Mask, TColor B, TColor F)
{
    const TRect r(0, 0, Mask->Width(), Mask->Height());
    TBitmap back;
    back.SetSize(r.Width(), r.Height());
    Fill(&back, B);
    Copy(back.Canvas(), r, Mask->Canvas(), r, cmSrcAnd);  // digits black, background B
    Copy(Mask->Canvas(), r, Mask->Canvas(), r, cmDstInvert);
    Target->SetSize(r.Width(), r.Height());
    Fill(Target, F);
    Copy(Target->Canvas(), r, Mask->Canvas(), r, cmSrcAnd);  // digits F, background black
    Copy(Target->Canvas(), r, back.Canvas(), r, cmSrcPaint);
    Copy(Mask->Canvas(), r, Mask->Canvas(), r, cmDstInvert);
}

}  // namespace

// Option changes -------------------------------------------------------------------------------

// The change handler of every option object, the font and the tokenizer.
void TEditor::ViewChanged(TObject* Sender)
{
    if (ComponentState() & csDestroying) return;
    if (FMargin && FMarks) FMargin->SetUnderline(FMarks->Underline()->Visible() ? 1 : 0);
    if (Sender == FView.get() || (Sender && Sender == FLexer)) FList->InitBrackets();
    // The rows take the owner's tab size, shown or not: their columns and cuts are the text's.
    if (Sender == FCaret.get() && FList->GetClient() == this) FList->TabSizeChanged();
    if (!HandleAllocated()) return;
    InitDrawInfo();
    InitScroll();
    if (Sender == FLeftbar.get()) {
        InitLeftbarEdge();
        InitOriginBase();
    } else if (Sender == FMargin.get() || Sender == FRuler.get()) {
        InitRulerBitmaps();
        InitOriginBase();
    } else if (Sender == FImagebar.get()) {
        InitOriginBase();
    }
    Invalidate();
    if (Sender == FCaret.get()) {
        FList->UndoObj()->Clear();
        UpdateCaret();
    } else {
        ScrollCaret();
        MoveCaret();
    }
}

// Sizes ----------------------------------------------------------------------------------------

void TEditor::AdjustImagebarWidth()
{
    FImagebarWidth = FImagebar->Visible() ? FImagebar->LeftMargin() + FImagebar->DigitWidth() +
                                                FImagebar->MarkWidth() + FImagebar->RightMargin()
                                          : 0;
}

bool TEditor::AdjustLeftbarColumn()
{
    const int old = FLeftbarDigits;
    if (!HandleAllocated() || !FLeftbar->Visible() || !FLeftbar->ShowNumber()) {
        FLeftbarDigits = FLeftbar->Column();
        return false;
    }
    const int count = FList->GetCount();
    long long n = FLeftbar->ShowNumberMode() == nmLine ? RowToLines(std::max(0, count - 1)) : count - 1;
    if (!FLeftbar->ZeroBase()) ++n;
    // A text that ends with a line break has one more numbered row.
    if (ListRows(count - 1) != raEof) ++n;
    int digits = 1;
    for (long long v = std::max(0LL, n); v >= 10; v /= 10) ++digits;
    FLeftbarDigits = std::min(8, std::max(FLeftbar->Column(), digits));
    return FLeftbarDigits != old;
}

void TEditor::AdjustLeftbarWidth()
{
    // The last 2 pixels are the bar's edge.
    FLeftbarWidth = FLeftbar->Visible()
                        ? FLeftbar->LeftMargin() + FLeftbarDigits * FColWidth + FLeftbar->RightMargin() + 2
                        : 0;
}

void TEditor::AdjustRulerHeight() { FRulerHeight = FRuler->Visible() ? (FRuler->Edge() ? 11 : 10) : 0; }

int TEditor::RulerWidth() const
{
    const int g = std::max(1, FRuler->GaugeRange() * FColWidth);
    // An editor wider than the primary screen (one spanning two displays) still gets a full ruler.
    return (std::max(GetSystemMetrics(SM_CXSCREEN), Width()) / g) * g + 2 * g;
}

// Bitmaps --------------------------------------------------------------------------------------

void TEditor::CreateMarginBitmaps()
{
    FLeftbarEdgeBitmap = std::make_unique<TBitmap>();
    FOriginBaseBitmap = std::make_unique<TBitmap>();
    FRulerEdgeBitmap = std::make_unique<TBitmap>();
    FRulerDigitMaskBitmap = std::make_unique<TBitmap>();
    FRulerDigitsBitmap = std::make_unique<TBitmap>();
    FRulerMarkDigitsBitmap = std::make_unique<TBitmap>();
    FRulerGaugeBitmap = std::make_unique<TBitmap>();
    FRulerBaseBitmap = std::make_unique<TBitmap>();
    FRulerMarkBaseBitmap = std::make_unique<TBitmap>();
    InitRulerDigitMask();
    InitRulerEdge();
}

void TEditor::DestroyMarginBitmaps()
{
    FLeftbarEdgeBitmap.reset();
    FOriginBaseBitmap.reset();
    FRulerEdgeBitmap.reset();
    FRulerDigitMaskBitmap.reset();
    FRulerDigitsBitmap.reset();
    FRulerMarkDigitsBitmap.reset();
    FRulerGaugeBitmap.reset();
    FRulerBaseBitmap.reset();
    FRulerMarkBaseBitmap.reset();
}

void TEditor::InitLeftbarEdge()
{
    TBitmap* b = FLeftbarEdgeBitmap.get();
    const int h = std::max(GetSystemMetrics(SM_CYSCREEN), Height());
    b->SetSize(2, h);
    const bool edge = FLeftbar->Edge();
    // Raised: a white then a grey column; flat: the bar's background, then a line in its digits' colour.
    Fill(b, TRect(0, 0, 1, h), edge ? clWhite : OrDefault(FLeftbar->BkColor(), Color()));
    Fill(b, TRect(1, 0, 2, h), edge ? clGray : OrDefault(FLeftbar->Color(), Font()->Color()));
}

void TEditor::InitRulerEdge()
{
    TBitmap* b = FRulerEdgeBitmap.get();
    const int w = GetSystemMetrics(SM_CXSCREEN);
    b->SetSize(w, 2);
    Fill(b, TRect(0, 0, w, 1), clWhite);
    Fill(b, TRect(0, 1, w, 2), clGray);
}

void TEditor::InitRulerDigitMask()
{
    TBitmap* m = FRulerDigitMaskBitmap.get();
    m->SetMonochrome(true);
    m->SetSize(kDigitMaskWidth, kDigitHeight);
    Fill(m, clWhite);
    TCanvas* c = m->Canvas();
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 4; ++col)
                if (kRulerGlyphs[d][row * 4 + col] == '1') c->SetPixels(d * kDigitCell + 1 + col, 1 + row, clBlack);
}

void TEditor::InitRulerDigits()
{
    const TColor back = OrDefault(FRuler->BkColor(), Color());
    const TColor ink = OrDefault(FRuler->Color(), Font()->Color());
    const TColor mark = OrDefault(FRuler->MarkColor(), Font()->Color());
    MakeDigits(FRulerDigitsBitmap.get(), FRulerDigitMaskBitmap.get(), back, ink);
    MakeDigits(FRulerMarkDigitsBitmap.get(), FRulerDigitMaskBitmap.get(), mark, back);
}

void TEditor::InitRulerGauge()
{
    if (!HandleAllocated()) return;
    TBitmap* b = FRulerGaugeBitmap.get();
    const int width = RulerWidth();
    const int range = FRuler->GaugeRange();
    const int g = range * FColWidth;
    b->SetSize(width, FRulerHeight);
    Fill(b, OrDefault(FRuler->BkColor(), Color()));
    TCanvas* c = b->Canvas();
    TPen* pen = c->Pen();
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    pen->SetWidth(1);
    pen->SetColor(OrDefault(FRuler->Color(), Font()->Color()));
    // A long tick at each step, a half one at its middle, short ones between.
    for (int k = 0; k < range; ++k) {
        const int y0 = k == 0 ? 0 : k == range / 2 ? 3 : 6;
        c->MoveTo(k * FColWidth, y0);
        c->LineTo(k * FColWidth, FRulerHeight - 1);
    }
    if (FRuler->Edge()) {
        c->SetCopyMode(cmSrcCopy);
        c->Draw(0, FRulerHeight - 2, FRulerEdgeBitmap.get());
    } else {
        c->MoveTo(0, FRulerHeight - 1);
        c->LineTo(g, FRulerHeight - 1);
    }
    const TRect step(0, 0, g, FRulerHeight);
    for (int k = 1; k <= width / g + 1; ++k) Copy(c, TRect(k * g, 0, (k + 1) * g, FRulerHeight), c, step, cmSrcCopy);
}

void TEditor::InitRulerBases()
{
    if (!HandleAllocated()) return;
    FRulerBaseBitmap->SetSize(RulerWidth(), FRulerHeight);
    FRulerMarkBaseBitmap->SetSize(RulerWidth(), FRulerHeight);
    FRulerBasesScrollX = -1;
}

void TEditor::InitRulerBitmaps()
{
    if (!HandleAllocated()) return;
    AdjustRulerHeight();
    InitRulerDigits();
    InitRulerGauge();
    InitRulerBases();
}

void TEditor::InitOriginBase()
{
    if (!HandleAllocated()) return;
    TBitmap* b = FOriginBaseBitmap.get();
    const int lm = LeftMargin();
    const int tm = TopMargin();
    b->SetSize(lm, tm);
    if (lm <= 0 || tm <= 0) return;
    Fill(b, Color());
    TCanvas* c = b->Canvas();
    c->SetCopyMode(cmSrcCopy);
    const int bars = FImagebarWidth + FLeftbarWidth;
    // The edges of the line-number bar and of the ruler meet in the corner.
    const bool barEdge = FLeftbar->Visible() && FLeftbar->Edge();
    if (barEdge) {
        Fill(b, TRect(0, 0, bars, tm), OrDefault(FLeftbar->BkColor(), Color()));
        c->Draw(bars - 2, 0, FLeftbarEdgeBitmap.get());
    }
    if (FRuler->Visible() && FRuler->Edge()) {
        const int l = barEdge ? bars : 0;
        Fill(b, TRect(l, 0, lm, FRulerHeight), OrDefault(FRuler->BkColor(), Color()));
        c->Draw(l - 1, FRulerHeight - 2, FRulerEdgeBitmap.get());
    }
}

// Line-number bar ------------------------------------------------------------------------------

void TEditor::UpdateLeftBarWidth(int OldWidth, int NewWidth)
{
    if (!Showing()) return;
    const TRect clip(FImagebarWidth, 0, Width(), Height());
    ScrollRect(NewWidth - OldWidth, 0, nullptr, &clip, false);
    InvalidateRect(TRect(FImagebarWidth, 0, FImagebarWidth + NewWidth, Height()), false);
    Update();
}

void TEditor::InvalidateLeftbar(int Row1, int Row2)
{
    TRect band;
    if (!VisibleRowsBand(Row1, Row2, FImagebarWidth, FImagebarWidth + FLeftbarWidth, band)) return;
    InvalidateRect(band, false);
    Update();
}

void TEditor::PaintLeftbar(int FirstRow, int LastRow)
{
    if (!Showing()) return;
    if (FLeftbarEdgeBitmap->Height() < Height()) InitLeftbarEdge();  // the editor grew past the screen
    TCanvas* c = Canvas();
    c->SetCopyMode(cmSrcCopy);
    c->Draw(FImagebarWidth + FLeftbarWidth - 2, TopMargin(), FLeftbarEdgeBitmap.get());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(OrDefault(FLeftbar->BkColor(), Color()));
    c->SetFont(Font());
    c->Font()->SetColor(OrDefault(FLeftbar->Color(), Font()->Color()));
    if (FLeftbar->ShowNumber()) {
        PaintLeftbarNumbers(FirstRow, LastRow);
        return;
    }
    const int rh = GetRowHeight();
    for (int r = FirstRow; r <= LastRow; ++r) {
        const int t = (r - FTopRow) * rh + TopMargin();
        c->FillRect(TRect(FImagebarWidth, t, FImagebarWidth + FLeftbarWidth - 2, t + rh));
    }
}

void TEditor::PaintLeftbarNumbers(int FirstRow, int LastRow)
{
    TCanvas* c = Canvas();
    const int count = FList->GetCount();
    const int rh = GetRowHeight();
    const int base = FLeftbar->ZeroBase() ? 0 : 1;
    const bool lineMode = FLeftbar->ShowNumberMode() == nmLine;
    const bool endsOpen = ListRows(count - 1) != raEof;  // a final line break numbers one more row

    // In line mode only the first row of each logical line carries a number.
    int number = -1;
    if (lineMode) {
        const int s = std::max(0, FirstRow);
        if (s == 0) number = 0;
        else if (s < count) number = RowToLines(s);
        else if (s == count && ListRows(s - 1) == raCrlf) number = RowToLines(s - 1) + 1;
        // Row s continues a line whose number lies above the painted rows.
        if (s > 0 && ListRows(s - 1) != raCrlf) ++number;
    }
    char text[32];
    for (int r = FirstRow; r <= LastRow; ++r) {
        const int t = (r - FTopRow) * rh + TopMargin();
        const TRect cell(FImagebarWidth, t, FImagebarWidth + FLeftbarWidth - 2, t + rh);
        int shown = -1;
        if (lineMode) {
            if (r == 0 || (r > 0 && ListRows(r - 1) == raCrlf)) shown = number++;
        } else if (r < count || r == 0 || (r == count && endsOpen)) {
            shown = r;
        }
        if (shown < 0) {
            c->FillRect(cell);
            continue;
        }
        std::snprintf(text, sizeof text, FLeftbar->ZeroLead() ? "%0*d" : "%*d", FLeftbarDigits, shown + base);
        DrawTextRect(cell, FLeftbar->LeftMargin() + FImagebarWidth, t, text, ETO_OPAQUE | ETO_CLIPPED);
    }
}

// Image bar ------------------------------------------------------------------------------------

void TEditor::PaintImagebar(int FirstRow, int LastRow)
{
    if (!Showing()) return;
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FLeftbar->Visible() && FLeftbar->BkColor() != clNone ? FLeftbar->BkColor() : Color());
    const int count = FList->GetCount();
    const int rh = GetRowHeight();
    const int tm = TopMargin();
    // The lowest bookmark and the lowest marker of a row, each from the editor's list when that
    // holds the picture, else from the program's defaults.
    auto draw = [&](TImageList* Own, TImageList* Default, int Index, int X, int Y) {
        TImageList* list = Own && Index < Own->Count() ? Own : Default;
        if (list) list->Draw(c, X, Y, Index);
    };
    for (int r = FirstRow; r <= LastRow; ++r) {
        const int t = (r - FTopRow) * rh + tm;
        c->FillRect(TRect(0, t, FImagebarWidth, t + rh));
        if (r < 0 || r >= count) continue;
        const TRowMarks marks = FList->GetRowMarks(r);
        if (marks.Empty()) continue;
        for (int m = rm0; m <= rm9; ++m) {
            if (!marks.Contains(static_cast<TRowMark>(m))) continue;
            draw(FImageDigits, DefaultDigits.get(), m, FImagebar->LeftMargin(), t + 2);
            break;
        }
        for (int m = rm10; m <= rm15; ++m) {
            if (!marks.Contains(static_cast<TRowMark>(m))) continue;
            draw(FImageMarks, DefaultMarks.get(), m - rm10, FImagebar->LeftMargin() + FImagebar->DigitWidth(), t + 2);
            break;
        }
    }
}

// Ruler ----------------------------------------------------------------------------------------

void TEditor::DrawRulerBases()
{
    if (!HandleAllocated()) return;
    const int range = FRuler->GaugeRange();
    const int g = range * FColWidth;
    TBitmap* bases[2] = {FRulerBaseBitmap.get(), FRulerMarkBaseBitmap.get()};
    TBitmap* digits[2] = {FRulerDigitsBitmap.get(), FRulerMarkDigitsBitmap.get()};
    const TColor backs[2] = {OrDefault(FRuler->BkColor(), Color()), OrDefault(FRuler->MarkColor(), Font()->Color())};
    FRulerBaseBitmap->Canvas()->SetCopyMode(cmSrcCopy);
    FRulerBaseBitmap->Canvas()->Draw(0, 0, FRulerGaugeBitmap.get());
    Fill(FRulerMarkBaseBitmap.get(), backs[1]);
    // The first label is the last multiple of the gauge range at or before TopCol.
    const int first = (FScrollX / FColWidth) / range * range;
    const int width = FRulerBaseBitmap->Width();
    const int bandBottom = FRulerHeight - (FRuler->Edge() ? 2 : 1);
    char label[16];
    for (int i = 0; i < 2; ++i) {
        TCanvas* c = bases[i]->Canvas();
        for (int k = 0; k <= width / FColWidth / range; ++k) {
            const int value = first + k * range;
            int x = 1 + k * g;
            // The last label: nothing right of it, ticks included; the edge stays.
            const bool last = value > 999;
            if (last) Fill(bases[i], TRect(x, 0, width, bandBottom), backs[i]);
            std::snprintf(label, sizeof label, "%d", value);
            for (const char* p = label; *p; ++p) {
                const int d = *p - '0';
                const int w = d == 1 ? 3 : kDigitCell;
                Copy(c, TRect(x, 0, x + w, kDigitHeight), digits[i]->Canvas(),
                     TRect(d * kDigitCell, 0, d * kDigitCell + w, kDigitHeight), cmSrcCopy);
                x += w;
            }
            if (last) break;
        }
    }
    FRulerBasesScrollX = FScrollX;
}

void TEditor::PaintRuler()
{
    if (!Showing()) return;
    if (FRulerBaseBitmap->Width() < RulerWidth()) {  // the editor grew past the screen
        InitRulerGauge();
        InitRulerBases();
    }
    DrawRulerBases();
    const int lm = LeftMargin();
    const int x0 = (FTopCol % FRuler->GaugeRange()) * FColWidth;
    const int w = Width() - lm;
    if (w > 0) Copy(Canvas(), TRect(lm, 0, Width(), FRulerHeight), FRulerBaseBitmap->Canvas(),
                    TRect(x0, 0, x0 + w, FRulerHeight), cmSrcCopy);
    DrawRulerMark(FCol);
}

// One column's cell of the ruler from Source, leaving the tick at its left and the edge below.
void TEditor::DrawRulerCell(int ACol, TBitmap* Source)
{
    if (!Showing() || ACol < FTopCol || ACol > FTopCol + FColCount) return;
    if (FRulerBasesScrollX != FScrollX) DrawRulerBases();  // the bases follow the horizontal position
    const int bottom = FRulerHeight - 1 - (FRuler->Edge() ? 1 : 0);
    const int x = (ACol - FTopCol) * FColWidth + 1;
    const int sx = (FTopCol % FRuler->GaugeRange()) * FColWidth + x;
    const int w = FColWidth - 1;
    Copy(Canvas(), TRect(LeftMargin() + x, 0, LeftMargin() + x + w, bottom), Source->Canvas(),
         TRect(sx, 0, sx + w, bottom), cmSrcCopy);
}

void TEditor::DrawRulerMark(int ACol)
{
    if (FRuler->Visible()) DrawRulerCell(ACol, FRulerMarkBaseBitmap.get());
}

void TEditor::HideRulerMark(int ACol)
{
    if (FRuler->Visible()) DrawRulerCell(ACol, FRulerBaseBitmap.get());
}
