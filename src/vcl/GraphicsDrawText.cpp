// Formatted text of the canvas: rows broken at line ends and, on request, at the right edge, with accelerator marks; the focus frame.
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {

// One character of a row: its bytes in the text and whether an "&" before it asks for the
// accelerator's underline.
struct TGlyph {
    AnsiString Bytes;
    bool Underlined = false;
};

using TRow = std::vector<TGlyph>;

// The lines of Text (CR LF, CR or LF end one), each cut into characters; a prefix "&" goes.
std::vector<TRow> SplitLines(const AnsiString& Text, bool Prefix)
{
    std::vector<TRow> lines(1);
    bool underline = false;
    for (size_t i = 0; i < Text.size();) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            i += c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n' ? 2 : 1;
            lines.emplace_back();
            underline = false;
            continue;
        }
        if (Prefix && c == '&') {
            if (i + 1 < Text.size() && Text[i + 1] == '&') {
                lines.back().push_back({"&", underline});
                underline = false;
                i += 2;
            } else {
                underline = true;
                ++i;
            }
            continue;
        }
        const size_t n = IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < Text.size() ? 2 : 1;
        lines.back().push_back({Text.substr(i, n), underline});
        underline = false;
        i += n;
    }
    return lines;
}

AnsiString Join(const TRow& Row, size_t From, size_t To)
{
    AnsiString s;
    for (size_t i = From; i < To; ++i) s += Row[i].Bytes;
    return s;
}

}  // namespace

int TCanvas::DrawText(const AnsiString& Text, TRect& Rect, unsigned Format)
{
    const bool wrap = Format & DT_WORDBREAK;
    const int width = std::max(0, Rect.Width());
    const int rowHeight = TextHeight("Ag");
    std::vector<TRow> rows;
    for (TRow& line : SplitLines(Text, !(Format & DT_NOPREFIX))) {
        if (!wrap || line.empty()) {
            rows.push_back(std::move(line));
            continue;
        }
        size_t start = 0;
        while (start < line.size()) {
            // The longest run from start that fits, at least one character.
            size_t end = start;
            int w = 0;
            while (end < line.size()) {
                const int cw = TextWidth(line[end].Bytes);
                if (end > start && w + cw > width) break;
                w += cw;
                ++end;
            }
            if (end < line.size()) {
                // Break after the run's last blank when it has one; the blanks at the break go.
                size_t blank = end;
                while (blank > start && line[blank - 1].Bytes != " ") --blank;
                if (blank > start) end = blank;
            }
            rows.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(start),
                              line.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
            while (start < line.size() && line[start].Bytes == " " && end < line.size()) ++start;
        }
    }
    const int height = static_cast<int>(rows.size()) * rowHeight;
    if (Format & DT_CALCRECT) {
        int widest = 0;
        for (const TRow& r : rows) widest = std::max(widest, TextWidth(Join(r, 0, r.size())));
        if (!wrap) Rect.Right = Rect.Left + widest;
        Rect.Bottom = Rect.Top + height;
        return height;
    }
    const TBrushStyle keep = Brush()->Style();
    Brush()->SetStyle(bsClear);
    int y = Rect.Top;
    for (const TRow& r : rows) {
        int x = Rect.Left;
        TextRect(Rect, x, y, Join(r, 0, r.size()));
        for (const TGlyph& g : r) {
            const int w = TextWidth(g.Bytes);
            if (g.Underlined) {
                const TColor pen = Pen()->Color();
                Pen()->SetColor(Font()->Color());
                MoveTo(x, y + rowHeight - 2);
                LineTo(x + w, y + rowHeight - 2);
                Pen()->SetColor(pen);
            }
            x += w;
        }
        y += rowHeight;
    }
    Brush()->SetStyle(keep);
    return height;
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    if (Rect.IsEmpty()) return;
    const TColor ink = clWindowText;
    for (int x = Rect.Left; x < Rect.Right; x += 2) {
        SetPixels(x, Rect.Top, ink);
        SetPixels(x, Rect.Bottom - 1, ink);
    }
    for (int y = Rect.Top; y < Rect.Bottom; y += 2) {
        SetPixels(Rect.Left, y, ink);
        SetPixels(Rect.Right - 1, y, ink);
    }
}
