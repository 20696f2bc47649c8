// TEditor's painting: drawing metrics, rows token by token, row-end marks, the caret-row underline and invalidation.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

#include <algorithm>
#include <array>
#include <memory>

#include "editor/veUtilsStartup.h"

namespace {

// Only whether the two rectangles overlap matters; the common part that IntersectRect computes is
// thrown away. Rectangles that merely touch at an edge give an empty intersection and so count as
// not overlapping.
bool Intersects(const TRect& A, const TRect& B)
{
    TRect common;
    return IntersectRect(common, A, B);
}

// clNone in a colour setting means "use the editor's own colour". For example, a token colour of
// clNone with a default of clBlack gives clBlack, while clRed stays clRed.
TColor OrDefault(TColor Color, TColor Default) { return Color == clNone ? Default : Color; }

// Bytes of a row that are output: at most MaxCol, one more when the character at the limit
// is double-byte, so it is never cut in half.
size_t OutputLength(std::string_view S)
{
    // A row no longer than the limit is output whole, so the double-byte test is made only where a
    // cut happens.
    if (S.size() <= static_cast<size_t>(TEditor::MaxCol)) return S.size();
    return IsDBCS1(S, TEditor::MaxCol) ? TEditor::MaxCol + 1 : TEditor::MaxCol;
}

// A "<" against the right edge of the column at X.
std::array<TPoint, 3> WrapMarkShape(int X, int Y, int ColWidth, int FontHeight)
{
    // The arm length e is three fifths of a column and never less than 2. A column 8 wide gives 4;
    // a column 3 wide gives 9/5 = 1, raised to 2. cy is the middle of the font height. The last
    // point lies one pixel further out because Polyline leaves out the final pixel of a line.
    const int e = std::max(2, ColWidth * 3 / 5);
    const int cy = Y + FontHeight / 2;
    return {TPoint(X + ColWidth, cy - e), TPoint(X + ColWidth - e, cy), TPoint(X + ColWidth + 1, cy + e + 1)};
}

// A ">" against the right edge of the column at X.
std::array<TPoint, 3> HideMarkShape(int X, int Y, int ColWidth, int FontHeight)
{
    // The same arm size and centre as the wrap mark, with the tip on the column's right edge
    // instead of the arms. The last point is again one pixel further out, so the lower arm is
    // drawn to its end.
    const int e = std::max(2, ColWidth * 3 / 5);
    const int cy = Y + FontHeight / 2;
    return {TPoint(X + ColWidth - e, cy - e), TPoint(X + ColWidth, cy), TPoint(X + ColWidth - e - 1, cy + e + 1)};
}

}  // namespace

// Metrics --------------------------------------------------------------------------------------

int TEditor::GetRowHeight() const { return FFontHeight + FMargin->Line() + FMargin->Underline(); }

// FRulerHeight is 0 while the ruler is hidden, so the text then starts at the Top margin alone.
int TEditor::TopMargin() const { return FMargin->Top() + FRulerHeight; }

int TEditor::LeftMargin() const
{
    // The bars are added only when visible. For example, Left 19, a visible image bar 20 wide and
    // a hidden left bar give 39.
    return FMargin->Left() + (FImagebar->Visible() ? FImagebarWidth : 0) + (FLeftbar->Visible() ? FLeftbarWidth : 0);
}

// Needs a window handle, because the metrics come from the canvas's text metrics. Without one, it
// returns and every old value stays.
void TEditor::InitDrawInfo()
{
    if (!HandleAllocated()) return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    TTextMetric tm;
    c->GetTextMetrics(tm);
    // The external leading is part of the font height, so rows do not touch.
    FFontHeight = tm.tmHeight + tm.tmExternalLeading;
    // At least 1, so the divisions by FColWidth in AdjustColCount and PaintRect never divide by
    // zero.
    FColWidth = std::max(1, tm.tmAveCharWidth + FMargin->Character());
    // ExtTextOut reads one advance per output byte from FCharDx. OutputLength outputs at most
    // MaxCol + 1 bytes, so that many entries are needed, all of them one column wide.
    FCharDx.assign(static_cast<size_t>(MaxCol) + 1, FColWidth);
    // The horizontal scroll offset is recomputed because the column width may have changed.
    FScrollX = FTopCol * FColWidth;

    // The margins' sizes, before the row and column counts that depend on them. Each adjuster
    // also sets its size to 0 while its margin is hidden.
    AdjustRulerHeight();
    // The number of digit columns is set before the left bar's width, which is derived from it.
    AdjustLeftbarColumn();
    AdjustLeftbarWidth();
    AdjustImagebarWidth();

    // The space below the top margin, less 5 pixels and any horizontal scroll bar, divided by the
    // row height, and never less than 1. For example, a height of 300, a top margin of 2 and rows
    // 16 high give (300 - 2 - 5) / 16 = 18.
    const int h = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    FRowCount = std::max(1, (Height() - TopMargin() - 5 - h) / GetRowHeight());
    // Runs after the bar widths are known, because LeftMargin uses them.
    AdjustColCount();
    TLexer* lexer = GetActiveLexer();
    // PaintRow switches to clearing the row and drawing each token transparently when either the
    // font or any of the tokenizer's styles is italic.
    FItalicMode = (Font()->Style() & fsItalic) || (lexer && lexer->HasItalicFontStyle(lexer));
}

void TEditor::InitView()
{
    InitDrawInfo();
    InitScroll();
    Invalidate();
}

void TEditor::AdjustColCount()
{
    if (!HandleAllocated()) return;
    const int v = (FScrollBars == ssVertical || FScrollBars == ssBoth) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    // Half a column is kept back, so a partly visible column is not counted. The result may be 0.
    // For example, a width of 400, a left margin of 39 and 8-pixel columns with no scroll bar give
    // (400 - 39 - 4) / 8 = 44.
    FColCount = std::max(0, (Width() - LeftMargin() - FColWidth / 2 - v) / FColWidth);
}

// Painting -------------------------------------------------------------------------------------

void TEditor::Paint() { PaintRect(Canvas()->ClipRect()); }

// Works out which bands the dirty rectangle touches and snaps it to whole rows. It then paints the
// corner, the bars and the rows under one caret lock, and draws the caret-row underline last.
void TEditor::PaintRect(const TRect& Rect)
{
    if (!Showing()) return;
    const int lm = LeftMargin();
    const int tm = TopMargin();
    const int rh = GetRowHeight();
    const int w = Width();
    const int h = Height();
    const TRect corner(0, 0, lm, tm);
    const TRect rulerBand(lm, 0, w, FRulerHeight);
    // A hidden bar's width is 0, so the left bar's band then starts at x = 0.
    const TRect imageBand(0, tm, FImagebarWidth, h);
    const TRect leftBand(FImagebarWidth, tm, FImagebarWidth + FLeftbarWidth, h);
    const bool paintCorner = Intersects(Rect, corner);
    const bool paintRuler = FRuler->Visible() && Intersects(Rect, rulerBand);
    const bool paintImagebar = FImagebar->Visible() && Intersects(Rect, imageBand);
    const bool paintLeftbar = FLeftbar->Visible() && Intersects(Rect, leftBand);
    const bool paintText = Intersects(Rect, TRect(lm, tm, w, h));
    // No underline while a selection exists: the caret moves inside it without hiding one.
    const bool underline = FMarks->Underline()->Visible() && FUnderlineLockCount == 0 && !GetSelectedData() &&
                           UnderlinePos(FRow) != -1;

    // The rows Rect touches, snapped to whole rows and to a column boundary on the left.
    TRect r;
    // Snaps down to a column boundary measured from the left margin. With lm 39 and columns 8
    // wide, Rect.Left 50 gives 39 + 8 = 47. Rect.Left 10 gives 39 - 24 = 15, which is raised to
    // 39.
    r.Left = std::max(lm, lm + ((Rect.Left - lm) / FColWidth) * FColWidth);
    r.Top = std::max(tm, Rect.Top);
    // Moves up to the top of the row. With tm 2 and rh 16, a Top of 40 gives 40 - 6 = 34.
    r.Top -= (r.Top - tm) % rh;
    int bottom = Rect.Bottom;
    // Moves down to the next row boundary. A Bottom of 60 gives 60 + 6 = 66.
    if (bottom > r.Top && (bottom - tm) % rh != 0) bottom += rh - (bottom - tm) % rh;
    // Continuing the example, first = 32 / 16 + FTopRow, and last = 32 / 16 + first - 1 = first +
    // 1, so two rows are painted. A Bottom at or above r.Top leaves last below first, and no row
    // is drawn.
    const int first = (r.Top - tm) / rh + FTopRow;
    const int last = (bottom - r.Top) / rh + first - 1;
    r.Right = Rect.Right;
    // With a selection the rows also cover the underline's pixel row, so that the selection
    // hides an underline there and clearing the selection erases it again.
    const bool selecting = GetSelectedData() || FSelCleaning;
    // Each row rectangle is only the font height, plus the underline's pixel row while selecting.
    // The Line margin below a row is not part of r.
    r.Bottom = r.Top + FFontHeight + (selecting ? FMargin->Underline() : 0);

    {
        // Every drawing step in this block is under the caret lock. The underline is drawn after
        // the lock has ended, so no row paint covers it.
        TCaretLock caret(this);
        TCanvas* c = Canvas();
        if (paintCorner) {
            c->SetCopyMode(cmSrcCopy);
            c->Draw(0, 0, FOriginBaseBitmap.get());
        }
        if (paintRuler) PaintRuler();
        if (paintLeftbar) PaintLeftbar(first, last);
        if (paintImagebar) PaintImagebar(first, last);

        if (paintText) {
            TLexer* lexer = GetActiveLexer();
            // One parser is shared by all rows of this paint. Without a tokenizer it is null, and
            // rows are drawn in the default colours only.
            std::unique_ptr<TLexerParser> parser = lexer ? lexer->CreateParser() : nullptr;
            // The x at which column 0 is drawn, after horizontal scrolling.
            const int x0 = lm - FScrollX;
            const int count = FList->GetCount();
            const bool selected = GetSelectedDraw();
            for (int i = first; i <= last; ++i, OffsetRect(r, 0, rh)) {
                if (i < count) {
                    // Nothing past the drawing limit is drawn: a long line is expanded only that
                    // far and as far again, so that the tokens near the limit are read whole.
                    const AnsiString s = ExpandTab(FList->GetView(i).substr(0, 2 * (MaxCol + 1)));
                    // The selection-aware path sends rows outside the selection on to PaintLine.
                    if (selected) PaintRectSelected(r, x0, r.Top, s, i, parser.get());
                    else PaintLine(r, x0, r.Top, s, i, parser.get());
                    continue;
                }
                // Rows past the last line are only filled with the background.
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(Color());
                c->FillRect(r);
                // The end of a text that ends with a line break, or of an empty text.
                if (FMarks->EofMark()->Visible() && i == count && (i == 0 || FList->GetRows(i - 1) != raEof))
                    DrawEof(x0, r.Top);
            }
        }
    }
    // Drawn after the rows, which would otherwise paint over it.
    if (underline) DrawUnderline(FRow);
}

void TEditor::PaintLine(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser)
{
    PaintRow(Rect, X, Y, S, Index, Parser, false);
}

void TEditor::PaintLineSelected(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser)
{
    PaintRow(Rect, X, Y, S, Index, Parser, true);
}

// Outside italic mode the row is drawn once in the default colours and only tokens that look
// different are drawn again over it. Slanted glyphs overhang their neighbours, so in italic
// mode the row is cleared and every visible token is drawn transparently, left to right.
void TEditor::PaintRow(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser,
                       bool Selected)
{
    if (!Showing()) return;
    const int count = FList->GetCount();
    // An index outside the list draws nothing.
    if (Index < 0 || Index >= count) return;

    TCanvas* c = Canvas();
    const TColor back = Selected ? SelectBkColor() : Color();
    const TColor text = Selected ? SelectTextColor() : Font()->Color();
    const TFontStyles style = Font()->Style();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(back);
    c->SetFont(Font());
    c->Font()->SetColor(text);
    // In italic mode only the background is filled. Otherwise the whole row is drawn once in the
    // default colours, opaque and clipped.
    if (FItalicMode) c->FillRect(Rect);
    else DrawTextRect(Rect, X, Y, S, ETO_OPAQUE | ETO_CLIPPED);

    const int len = static_cast<int>(S.size());
    // The row and the room for its end mark lie left of the view.
    if ((len + 5) * FColWidth < FScrollX) return;

    // The screen x where column MaxCol begins. Clipping there keeps the tokens from drawing past
    // the limit.
    const int limitX = LeftMargin() + MaxCol * FColWidth - FScrollX;
    TRect clip = Rect;
    clip.Right = std::min(Rect.Right, limitX);
    AnsiString line = S;
    if (!S.empty() && Parser) {
        // A token that goes on in the next row (a URL, a tag) is recognised whole, but drawn
        // only as far as this row reaches.
        if (WordWrap() && Index < count - 1 && FList->GetRows(Index) == raWrapped) {
            line += ExpandListStr(Index + 1);
            // Token text that belongs to the next row is clipped at this row's end.
            clip.Right = std::min(clip.Right, X + len * FColWidth);
        }
        const int lm = LeftMargin();
        Parser->NewData(line, StartData(Index));
        // Stops at the end of the data or at the first token starting at or past this row's
        // length, which would lie in the appended next row.
        while (Parser->NextToken() != toEof && Parser->SourcePos() < len) {
            const int x = X + Parser->SourcePos() * FColWidth;
            const int end = x + Parser->TokenLength() * FColWidth;
            // Tokens lie left to right. A token wholly left of the margin is skipped, and the
            // first one past the clip's right edge ends the loop.
            if (end < lm || x > clip.Right) {
                if (x > clip.Right) break;
                continue;
            }
            TLexerColor* lc = Parser->TokenToLexerColor();
            if (Selected) {
                const TFontStyles tokenStyle = lc ? lc->Style() : style;
                // The selection colours hold for every token, so outside italic mode only a token
                // whose style differs needs drawing again. A token without colours has the default
                // style.
                if (!FItalicMode && (!lc || tokenStyle == style)) continue;
                c->Brush()->SetStyle(FItalicMode ? bsClear : bsSolid);
                c->Brush()->SetColor(back);
                c->Font()->SetColor(text);
                c->Font()->SetStyle(tokenStyle);
            } else {
                // clNone in a token's colours falls back to the editor's colours. A token that
                // ends up looking like the default is skipped outside italic mode.
                const TColor tokenBack = lc ? OrDefault(lc->BkColor(), Color()) : Color();
                const TColor tokenText = lc ? OrDefault(lc->Color(), Font()->Color()) : Font()->Color();
                const TFontStyles tokenStyle = lc ? lc->Style() : style;
                if (!FItalicMode && tokenBack == back && tokenText == text && tokenStyle == style) continue;
                // In italic mode the background is left transparent only where it equals the
                // editor's colour. A token with its own background still fills it.
                c->Brush()->SetStyle(FItalicMode && tokenBack == Color() ? bsClear : bsSolid);
                c->Brush()->SetColor(tokenBack);
                c->Font()->SetColor(tokenText);
                c->Font()->SetStyle(tokenStyle);
            }
            DrawTextRect(clip, x, Y, Parser->TokenView(), ETO_CLIPPED);
        }
        // Restores the solid brush for the marks and for any later drawing.
        c->Brush()->SetStyle(bsSolid);
    }
    DoDrawLine(Rect, X, Y, line, Index, Selected);

    const int rowEnd = X + len * FColWidth;
    // e is where the end mark starts. It is one column past the limit when a double-byte character
    // straddles the limit, because OutputLength then outputs one more byte. Otherwise it is the
    // row's end or the limit, whichever is further left. For example, X 39, 8-pixel columns and 5
    // bytes give 79.
    const int e = (len > MaxCol && IsDBCS1(S, MaxCol)) ? limitX + FColWidth : std::min(rowEnd, limitX);
    // A mark that would start at or past this rectangle's right edge belongs to another piece or
    // lies off screen.
    if (e >= Rect.Right) return;
    // When the row is shown to its end, the mark follows its row attribute. When the row is cut at
    // the limit, the hide mark shows the cut.
    if (len <= MaxCol || e >= rowEnd) {
        const TRowAttribute attr = FList->GetRows(Index);
        // The EOF mark goes only on the last row.
        if (attr == raEof && Index == count - 1) {
            if (FMarks->EofMark()->Visible()) DrawEof(e, Y);
        } else if (attr == raCrlf) {
            if (FMarks->RetMark()->Visible()) Selected ? DrawRetMarkSelected(e, Y) : DrawRetMark(e, Y);
        } else if (attr == raWrapped) {
            if (FMarks->WrapMark()->Visible()) Selected ? DrawWrapMarkSelected(e, Y) : DrawWrapMark(e, Y);
        }
    } else if (FMarks->HideMark()->Visible()) {
        Selected ? DrawHideMarkSelected(e, Y) : DrawHideMark(e, Y);
    }
}

void TEditor::PaintRectSelected(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser)
{
    const TSelBounds& b = FSelBounds;
    // Rows outside the selection have no selected part.
    if (Index < b.StartRow || Index > b.EndRow) {
        PaintLine(Rect, X, Y, S, Index, Parser);
        return;
    }
    const int lm = LeftMargin();
    const int w = Width();
    // Each piece is clipped to Rect, and an empty piece is skipped. Every piece draws the whole
    // row, so pieces differ only in their clip and colours.
    auto piece = [&](int Left, int Right, bool Selected) {
        const TRect p(std::max(Left, Rect.Left), Rect.Top, std::min(Right, Rect.Right), Rect.Bottom);
        if (p.Left >= p.Right) return;
        if (Selected) PaintLineSelected(p, X, Y, S, Index, Parser);
        else PaintLine(p, X, Y, S, Index, Parser);
    };
    // Box bounds are measured against each row's own characters, so a row shorter than the box is
    // selected only to its end.
    if (FSelectionMode == smBox) {
        const TRect before = BoxSelRect(Index, 0, b.StartCol, Rect);
        const TRect inside = BoxSelRect(Index, b.StartCol, b.EndCol, Rect);
        const TRect after = BoxSelRect(Index, b.EndCol, b.EndCol + FColCount, Rect);
        piece(before.Left, before.Right, false);
        piece(inside.Left, inside.Right, true);
        piece(after.Left, w, false);
        return;
    }
    // Turns a column into an x, never left of the margin. With lm 39, FTopCol 2 and 8-pixel
    // columns, column 5 gives 63. Column 1 gives 31, which is raised to 39.
    auto xc = [&](int Col) { return std::max(lm, lm + (Col - FTopCol) * FColWidth); };
    if (b.StartRow == b.EndRow) {
        piece(lm, xc(b.StartCol), false);
        piece(xc(b.StartCol), xc(b.EndCol), true);
        piece(xc(b.EndCol), w, false);
    } else if (Index == b.StartRow) {
        piece(lm, xc(b.StartCol), false);
        piece(xc(b.StartCol), w, true);
    } else if (Index == b.EndRow) {
        piece(lm, xc(b.EndCol), true);
        piece(xc(b.EndCol), w, false);
    } else {
        // A middle row of the selection is selected across its full width.
        PaintLineSelected(Rect, X, Y, S, Index, Parser);
    }
}

TRect TEditor::BoxSelRect(int ARow, int StartCol, int EndCol, const TRect& Rect) const
{
    const AnsiString s = ExpandListStr(ARow);
    auto edge = [&](int Col) {
        // Columns are clamped to the row's length. For a row of 4 bytes, StartCol 2 and EndCol 10
        // give edges 2 and 4.
        Col = std::clamp(Col, 0, static_cast<int>(s.size()));
        // An edge on the second half of a double-byte character moves past the character.
        if (IsDBCS2(s, Col + 1)) ++Col;
        return Col;
    };
    const int lm = LeftMargin();
    const int x0 = lm - FScrollX;
    const int top = Rect.Top;
    // Only Rect's top is used. The height covers the font and the underline's pixel row, like the
    // row rectangles while selecting.
    return TRect(std::max(lm, x0 + edge(StartCol) * FColWidth), top, std::max(lm, x0 + edge(EndCol) * FColWidth),
                 top + FFontHeight + FMargin->Underline());
}

void TEditor::DrawTextRect(const TRect& Rect, int X, int Y, std::string_view S, int Options)
{
    if (!Showing()) return;
    TCanvas* c = Canvas();
    TFont* font = c->Font();
    // The font's own underline would be solid: a dotted line is drawn instead.
    const TFontStyles style = font->Style();
    const bool underline = style & fsUnderline;
    // The style is restored after drawing, so the canvas font keeps the underline setting it came
    // with.
    if (underline) font->SetStyle(style & ~fsUnderline);
    const size_t n = OutputLength(S);
    // FCharDx spaces every byte one column apart, whatever the glyph widths.
    c->ExtTextOut(X, Y, static_cast<unsigned>(Options), &Rect, AnsiString(S.substr(0, n)), FCharDx.data());
    if (underline) {
        const int right = X + static_cast<int>(n) * FColWidth;
        // The dotted line runs on the font height's bottom pixel, only where the drawn text
        // overlaps Rect, in the font colour over the brush colour.
        if (X < Rect.Right && right > Rect.Left)
            DrawDotLine(c, std::max(X, Rect.Left), Y + FFontHeight - 1, std::min(right, Rect.Right), font->Color(),
                        c->Brush()->Color());
        font->SetStyle(style);
    }
}

// Marks ----------------------------------------------------------------------------------------

TColor TEditor::SelectBkColor() const
{
    const TLexerColor* colors = GetHitSelected() ? FView->Colors()->Hit() : FView->Colors()->Select();
    // Without a colour of its own, the selection background is the text colour. SelectTextColor's
    // default is the background, so a plain selection shows inverted colours.
    return OrDefault(colors->BkColor(), Font()->Color());
}

TColor TEditor::SelectTextColor() const
{
    const TLexerColor* colors = GetHitSelected() ? FView->Colors()->Hit() : FView->Colors()->Select();
    return OrDefault(colors->Color(), Color());
}

// The pen is set in full on every call, so marks do not depend on pen settings left by earlier
// drawing.
void TEditor::DrawMarkLines(const TPoint* Points, int Count, TColor Color)
{
    TPen* pen = Canvas()->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetMode(pmCopy);
    pen->SetColor(Color);
    Canvas()->Polyline(std::vector<TPoint>(Points, Points + Count));
}

void TEditor::DrawEof(int X, int Y)
{
    if (!Showing()) return;
    TCaretLock caret(this);
    const int lm = LeftMargin();
    const int tm = TopMargin();
    const int w = Width();
    const int h = Height();
    // Six columns, kept inside the text area.
    const TRect r(std::min(std::max(lm, X), w), std::min(std::max(tm, Y), h),
                  std::min(std::max(lm, X + 6 * FColWidth), w), std::min(std::max(tm, Y + FFontHeight), h));
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Font()->SetColor(OrDefault(FMarks->EofMark()->Color(), Font()->Color()));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    DrawTextRect(r, X, Y, "[EOF]", ETO_OPAQUE | ETO_CLIPPED);
}

void TEditor::DrawRetMark(int X, int Y)
{
    // A mark scrolled left of the margin is not drawn.
    if (X < LeftMargin() || !Showing()) return;
    // For a font 16 high: d = 2 and a = 3. The stem runs from Y + 4 down to Y + 12, and both arms
    // rise 3 pixels to either side, forming a downward arrow. The stem and the right arm are one
    // polyline; the left arm is a second.
    const int d = std::max(1, FFontHeight / 8);
    const int a = std::max(d, 3);
    const int cx = X + FColWidth / 2;
    const int b = Y + FFontHeight - 2 * d;
    const TColor color = OrDefault(FMarks->RetMark()->Color(), Font()->Color());
    const TPoint stemAndRight[] = {{cx, Y + 2 * d}, {cx, b}, {cx + a, b - a}};
    const TPoint left[] = {{cx, b}, {cx - a, b - a}};
    DrawMarkLines(stemAndRight, 3, color);
    DrawMarkLines(left, 2, color);
}

void TEditor::DrawRetMarkSelected(int X, int Y)
{
    // The same arrow as DrawRetMark, in the selection text colour.
    if (X < LeftMargin() || !Showing()) return;
    const int d = std::max(1, FFontHeight / 8);
    const int a = std::max(d, 3);
    const int cx = X + FColWidth / 2;
    const int b = Y + FFontHeight - 2 * d;
    const TColor color = SelectTextColor();
    const TPoint stemAndRight[] = {{cx, Y + 2 * d}, {cx, b}, {cx + a, b - a}};
    const TPoint left[] = {{cx, b}, {cx - a, b - a}};
    DrawMarkLines(stemAndRight, 3, color);
    DrawMarkLines(left, 2, color);
}

void TEditor::DrawWrapMark(int X, int Y)
{
    if (X < LeftMargin() || !Showing()) return;
    const auto shape = WrapMarkShape(X, Y, FColWidth, FFontHeight);
    DrawMarkLines(shape.data(), 3, OrDefault(FMarks->WrapMark()->Color(), Font()->Color()));
}

void TEditor::DrawWrapMarkSelected(int X, int Y)
{
    // The same shape as DrawWrapMark, in the selection text colour.
    if (X < LeftMargin() || !Showing()) return;
    const auto shape = WrapMarkShape(X, Y, FColWidth, FFontHeight);
    DrawMarkLines(shape.data(), 3, SelectTextColor());
}

void TEditor::DrawHideMark(int X, int Y)
{
    if (X < LeftMargin() || !Showing()) return;
    const auto shape = HideMarkShape(X, Y, FColWidth, FFontHeight);
    DrawMarkLines(shape.data(), 3, OrDefault(FMarks->HideMark()->Color(), Font()->Color()));
}

void TEditor::DrawHideMarkSelected(int X, int Y)
{
    // The same shape as DrawHideMark, in the selection text colour.
    if (X < LeftMargin() || !Showing()) return;
    const auto shape = HideMarkShape(X, Y, FColWidth, FFontHeight);
    DrawMarkLines(shape.data(), 3, SelectTextColor());
}

// Caret-row underline --------------------------------------------------------------------------

int TEditor::UnderlinePos(int ARow) const
{
    // The first pixel below the row's text, inside the Underline margin. With tm 2, rows 17 high,
    // the row 3 below the top row and a font 16 high, this gives 2 + 51 + 16 = 69. Rows above the
    // view or below the bottom give -1.
    const int tm = TopMargin();
    const int y = tm + GetRowHeight() * (ARow - FTopRow) + FFontHeight;
    return (y <= tm || y > Height()) ? -1 : y;
}

void TEditor::DrawUnderline(int ARow)
{
    if (!Showing()) return;
    const int y = UnderlinePos(ARow);
    if (y == -1) return;
    TCaretLock caret(this);
    const TPoint line[] = {{LeftMargin(), y}, {Width(), y}};
    DrawMarkLines(line, 2, OrDefault(FMarks->Underline()->Color(), Font()->Color()));
}

void TEditor::HideUnderline(int ARow)
{
    if (!Showing()) return;
    const int y = UnderlinePos(ARow);
    if (y == -1) return;
    TCaretLock caret(this);
    const TPoint line[] = {{LeftMargin(), y}, {Width(), y}};
    // Erasing draws the same line in the background colour.
    DrawMarkLines(line, 2, Color());
}

void TEditor::UnderlineBeginUpdate()
{
    // Only the first of nested calls hides the underline; later ones only count. With a selection
    // there is no underline to hide.
    if (FUnderlineLockCount++ == 0 && FMarks->Underline()->Visible() && !GetSelectedData()) HideUnderline(FRow);
}

void TEditor::UnderlineEndUpdate()
{
    // An end without a matching begin is ignored, so the count never goes below 0. Only the last
    // end draws the underline again.
    if (FUnderlineLockCount == 0) return;
    if (--FUnderlineLockCount == 0 && FMarks->Underline()->Visible() && !GetSelectedData()) DrawUnderline(FRow);
}

// Invalidation ---------------------------------------------------------------------------------

void TEditor::InvalidateLine(int ARow)
{
    // One row past the last full row is still accepted, so a partly visible bottom row is
    // included. The rectangle covers the font height from the left margin to the right edge.
    if (!HandleAllocated() || ARow < FTopRow || ARow > FTopRow + FRowCount) return;
    const int t = (ARow - FTopRow) * GetRowHeight() + TopMargin();
    InvalidateRect(TRect(LeftMargin(), t, Width(), t + FFontHeight), false);
}

void TEditor::InvalidateRow(int Row1, int Row2)
{
    TRect band;
    if (!VisibleRowsBand(Row1, Row2, 0, Width(), band)) return;
    // Update paints the band at once instead of waiting for the next paint message.
    InvalidateRect(band, false);
    Update();
}

bool TEditor::VisibleRowsBand(int Row1, int Row2, int Left, int Right, TRect& Band) const
{
    if (!HandleAllocated()) return false;
    // The rows may come in either order and are clamped to the view. With Row1 10, Row2 3, FTopRow
    // 5 and FRowCount 20, from is 5 and to is 10.
    const int from = std::max(std::min(Row1, Row2), FTopRow);
    const int to = std::min(std::max(Row1, Row2), FTopRow + FRowCount);
    if (from > to) return false;  // all outside the view
    const int rh = GetRowHeight();
    const int tm = TopMargin();
    Band = TRect(Left, (from - FTopRow) * rh + tm, Right, (to - FTopRow) * rh + tm + FFontHeight);
    return true;
}
