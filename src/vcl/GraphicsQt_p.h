// Qt side of the graphics classes, for the platform layer's own .cpp files only.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Impl_p.h"

QColor ToQColor(TColor Color);
TColor FromQRgb(QRgb Rgb);
inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
inline TRect FromQRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }
inline QPoint ToQPoint(TPoint P) { return QPoint(P.x, P.y); }

// What drawing and measuring with a font need, built once per font state.
struct TFontData {
    // The description this look was made from.
    AnsiString Name;
    int Height = 0;
    TFontStyles Style = 0;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;
    QFont Font;
    QRawFont Raw;  // glyph lookup for drawing at explicit positions
    TTextMetric Metrics;
    int UnderlinePos = 0;  // below the baseline
    int StrikeOutPos = 0;  // above the baseline
    int LineWidth = 1;
    bool SynthBold = false;    // the face has no bold: overstrike by one pixel
    bool SynthItalic = false;  // the face has no italic: slant the glyphs
    std::unordered_map<char16_t, int> Advances;
    int Advance(char16_t Ch);
    // A text laid out once in this look: its glyphs at their offsets from the start of the
    // baseline. Fallback: a character the face lacks, which the caller draws one by one.
    struct TRun {
        QGlyphRun Glyphs;
        int Width = 0;
        bool Fallback = false;
    };
    const TRun& Run(const AnsiString& Text);
    std::unordered_map<AnsiString, TRun> Runs;
};

struct TFontImpl {
    AnsiString Name;
    int Height = -12;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;
    TFontData* Data = nullptr;  // the look of the description above; dropped when it changes
    std::vector<std::shared_ptr<TFontData>> Looks;  // recent looks, the oldest first
};
TFontData& FontData(const TFont& Font);
// Lets go of the looks shared between fonts; called before the platform application goes.
void ReleaseSharedFontLooks();

struct TCanvasImpl {
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TPen> Pen;
    std::unique_ptr<TBrush> Brush;
    TPoint PenPos;
    TCopyMode CopyMode = cmSrcCopy;
    // The surface drawn on; no function or a null image: nothing is drawn.
    std::function<QImage*()> Surface;
    // A device drawn on directly in place of Surface (a printer's page), when set.
    QPainter* Device = nullptr;
    // Told about every area drawn, in surface coordinates.
    std::function<void(const QRect&)> Drawn;
    // While a control paints: only its update region may change.
    bool Painting = false;
    QRegion PaintRegion;

    QImage* Image() const;
    QRegion Clip() const;
};

struct TBitmapImpl {
    QImage Image{0, 0, QImage::Format_RGB32};
    // The size asked for while one side is still 0: a width given before the height holds.
    QSize Asked;
    TPixelFormat PixelFormat = pfDevice;
    bool Transparent = false;
    TTransparentMode TransparentMode = tmAuto;
    TColor TransparentColor = clDefault;
    std::unique_ptr<TCanvas> Canvas;
};

// Draws an image with its own alpha over the canvas at (X, Y), clipped like all drawing.
void CanvasDrawImage(TCanvas* Canvas, int X, int Y, const QImage& Image);
// The bitmap's pixels with its transparent colour (when Transparent) made transparent.
QImage TransparentImage(const TBitmap& Bitmap, TColor TransparentColor);
