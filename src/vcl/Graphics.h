// Colours, fonts, pens, brushes, bitmaps and the canvas of the class library layer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Types.h"
#include "win/Windows.h"

// A colour in the class library's encoding: 0x00BBGGRR for a plain colour, 0x80000000 + n for
// the system colour with index n, clNone (0x1FFFFFFF) and clDefault (0x20000000) as markers.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits

// Resolves a colour to 0x00BBGGRR: a system colour takes its value from a fixed Windows-like
// palette (clWindow white, clWindowText black, clHighlight navy, clBtnFace silver, ...), a
// plain colour keeps its low 24 bits. clNone and clDefault come back unchanged: what they stand
// for is the caller's decision.
TColor ColorToRGB(TColor Color);
constexpr TColor RGBToColor(int R, int G, int B) { return (B & 0xFF) << 16 | (G & 0xFF) << 8 | (R & 0xFF); }

// Fonts ----------------------------------------------------------------------------------------

enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;

// The installed family that draws a font name of the settings (code page 932 bytes): the
// Windows Japanese fonts and the fixed-pitch system fonts become the IPA fonts (gothic and
// fixed-pitch names IPAGothic, mincho IPAMincho, the proportional P-names IPAPGothic and
// IPAPMincho). Empty for a name without a substitute.
AnsiString SubstituteFontName(const AnsiString& Name);
// The class library's default font name.
AnsiString DefaultFontName();

// Measures of a font in pixels, named as the system reports them: tmHeight = tmAscent +
// tmDescent; tmAveCharWidth is the advance of a half-width character.
struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

struct TFontImpl;

// A font description; Size is in points at 96 pixels per inch, Height in pixels (negative:
// the character height, positive: the cell height). Every change fires OnChange once.
class TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const AnsiString& Name() const;
    void SetName(const AnsiString& Value);
    int Size() const;
    void SetSize(int Value);
    int Height() const;
    void SetHeight(int Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const;
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return 96; }

    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TFont"; }
    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    friend struct TImplAccess;
    TFontImpl* Impl() const { return FImpl.get(); }
    std::unique_ptr<TFontImpl> FImpl;
};

// Pens and brushes ------------------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How a pen combines with the pixels it draws over (the system's binary raster operations).
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TPen"; }
    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// A brush fills areas; bsSolid also makes text output paint its character cells (opaque
// background), bsClear leaves them.
class TBrush : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TBrush"; }
    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// Canvas -------------------------------------------------------------------------------------

// Ternary raster operations of CopyRect and Draw: P the brush, S the source, D the destination.
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

class TBitmap;
struct TCanvasImpl;

// Text formats of TCanvas::TextRect.
constexpr unsigned tfWordBreak = 0x0010;    // lines break between words at the rectangle's right edge
constexpr unsigned tfEditControl = 0x2000;  // as an edit control: a word longer than a line breaks too
constexpr unsigned tfExpandTabs = 0x0040;   // tabs advance to the next of eight-character stops
constexpr unsigned tfCalcRect = 0x0400;
constexpr unsigned tfNoPrefix = 0x0800;     // "&" is shown as it is

// Draws on a bitmap or on a control's client area. Coordinates are pixels; rectangles exclude
// their right and bottom edges. Lines go from point to point without setting the end point.
// Drawing is clipped to ClipRect: the area being painted while a control paints, else the whole
// surface. A canvas without a surface draws nothing but still measures text.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont* Font() const;
    void SetFont(TFont* Value);
    TPen* Pen() const;
    void SetPen(TPen* Value);
    TBrush* Brush() const;
    void SetBrush(TBrush* Value);
    TCopyMode CopyMode() const;
    void SetCopyMode(TCopyMode Value);
    TPoint PenPos() const;
    void SetPenPos(TPoint Value);
    TRect ClipRect() const;
    // Whether any part of Rect lies in the clip area (the invalid region while painting).
    bool RectVisible(const TRect& Rect) const;
    bool HandleAllocated() const;  // has a surface to draw on

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polyline(const std::vector<TPoint>& Points);
    void Polyline(std::initializer_list<TPoint> Points) { Polyline(std::vector<TPoint>(Points)); }
    void FillRect(const TRect& Rect);   // with the brush
    void FrameRect(const TRect& Rect);  // a one-pixel border in the brush colour
    void Rectangle(int X1, int Y1, int X2, int Y2);  // filled with the brush, framed with the pen
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // A rectangle with corners rounded along an ellipse X3 wide and Y3 high, filled with the
    // brush and framed with the pen.
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    // The ellipse inside the rectangle, filled with the brush and outlined with the pen.
    void Ellipse(int X1, int Y1, int X2, int Y2);

    // Text is code page 932; (X, Y) is the top left of the first character cell.
    void TextOut(int X, int Y, const AnsiString& Text);
    void TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text);
    // Text laid out inside Rect as TextFormat says (tf* flags below); with tfCalcRect nothing is
    // drawn and Rect's bottom (and, for one line, its right) becomes what the text needs.
    void TextRect(TRect& Rect, const AnsiString& Text, unsigned TextFormat);
    int TextWidth(const AnsiString& Text);
    int TextHeight(const AnsiString& Text);
    TSize TextExtent(const AnsiString& Text);
    // ETO_OPAQUE fills Rect with the brush colour first, ETO_CLIPPED clips the text to Rect.
    // Dx, when given, holds one advance per byte of Text: a character starts where the
    // advances of the bytes before it end, so a double-byte character advances by the sum of
    // its lead and trail entries (the editor gives every byte one column, a double-byte
    // character two) and its glyph is drawn at its lead byte's position. Without Dx the font's
    // own advances apply.
    bool ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, const AnsiString& Text, const int* Dx);
    // Text in Rect from its top left, one row per line (CR LF, CR or LF end a line). With
    // DT_WORDBREAK a row that would pass Rect's right edge breaks after its last blank, or
    // between characters where it has none. Unless DT_NOPREFIX, "&" underlines the character
    // after it and "&&" shows one "&". DT_CALCRECT draws nothing and sets Rect's bottom (and,
    // without DT_WORDBREAK, its right) to what the text needs. Returns the text's height.
    int DrawText(const AnsiString& Text, TRect& Rect, unsigned Format);
    // A dotted frame just inside Rect, as the system marks the focused row.
    void DrawFocusRect(const TRect& Rect);
    void GetTextMetrics(TTextMetric& Metrics);

    // Copies a bitmap with CopyMode; a transparent bitmap leaves the pixels of its transparent
    // colour unchanged instead.
    void Draw(int X, int Y, TBitmap* Graphic);
    void StretchDraw(const TRect& Rect, TBitmap* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // 0x00BBGGRR; -1 outside the surface.
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Value);

private:
    friend struct TImplAccess;
    TCanvasImpl* Impl() const { return FImpl.get(); }
    std::unique_ptr<TCanvasImpl> FImpl;
};

// Bitmaps ---------------------------------------------------------------------------------------

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class EInvalidGraphic : public Exception { using Exception::Exception; };
namespace vclmsg {
extern const char* const SInvalidBitmap;
}  // namespace vclmsg

struct TBitmapImpl;

// An offscreen picture with a canvas. A new or enlarged area is white. A monochrome bitmap
// (pf1bit) keeps every pixel black or white: what is drawn on it goes to the nearer of the two.
class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    void SetSize(int AWidth, int AHeight);
    bool Empty() const;
    TCanvas* Canvas() const;
    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return PixelFormat() == pf1bit; }
    void SetMonochrome(bool Value);
    bool Transparent() const;
    void SetTransparent(bool Value);
    // With tmAuto (the default) the colour of the bottom-left pixel; with tmFixed the colour set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);  // also switches to tmFixed
    TTransparentMode TransparentMode() const;
    void SetTransparentMode(TTransparentMode Value);

    // Row Row of the pixels, top first: Width() values 0x00RRGGBB (the high byte is not
    // used); valid until the bitmap's size or format changes.
    uint32_t* ScanLine(int Row);
    // Reads a BMP file; raises EFOpenError when it cannot be opened, EInvalidGraphic when it is
    // no readable bitmap.
    void LoadFromFile(const AnsiString& FileName);
    void SaveToFile(const AnsiString& FileName) const;
    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TBitmap"; }
private:
    friend struct TImplAccess;
    TBitmapImpl* Impl() const { return FImpl.get(); }
    std::unique_ptr<TBitmapImpl> FImpl;
};
