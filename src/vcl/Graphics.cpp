// Colours, fonts, pens, brushes, the canvas and bitmaps over QImage and QPainter.
#include "vcl/Graphics.h"
#include "vcl/Dib.h"
#include "vcl/Jpeg.h"

#include <QTextLayout>
#include <QTextOption>

#include <QFile>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QThread>
#include <QGlyphRun>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "vcl/GraphicsQt_p.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"
#include "win/qtstr.h"

// Colours --------------------------------------------------------------------------------------

namespace {

// The classic Windows scheme, 0x00BBGGRR, indexed by system colour number.
constexpr std::array<TColor, 31> kSystemColors = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3D dark shadow
    0xC0C0C0,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0x000000,  // (unused)
    0x800000,  // hot light
    0xD08410,  // gradient active caption
    0xB5B5B5,  // gradient inactive caption
    0x800000,  // menu highlight
    0xC0C0C0,  // menu bar
};

}  // namespace

// Values of zero or more are plain 0x00BBGGRR colours and keep their low three bytes. Negative
// values are system colours: their low byte indexes the classic scheme, and an index past its end
// gives black. clNone and clDefault come back unchanged, so callers can still tell them apart.
// Example: a system colour whose low byte is 5 yields kSystemColors[5], 0xFFFFFF (window).
TColor ColorToRGB(TColor Color)
{
    if (Color == clNone || Color == clDefault) return Color;
    if (Color < 0) {
        const unsigned index = static_cast<unsigned>(Color) & 0xFF;
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return Color & 0xFFFFFF;
}

QColor ToQColor(TColor Color)
{
    // TColor keeps red in its low byte, so 0x0000FF becomes QColor(255, 0, 0). The mask drops any
    // high bits that ColorToRGB passed through.
    const TColor c = ColorToRGB(Color) & 0xFFFFFF;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQRgb(QRgb Rgb) { return RGBToColor(qRed(Rgb), qGreen(Rgb), qBlue(Rgb)); }

// Fonts ----------------------------------------------------------------------------------------

int TFontData::Advance(char16_t Ch)
{
    // Each character is measured once per look; later calls read the Advances map, which
    // TextExtent and DrawText call once per character.
    auto it = Advances.find(Ch);
    if (it != Advances.end()) return it->second;
    const int a = QFontMetrics(Font).horizontalAdvance(QChar(Ch));
    Advances.emplace(Ch, a);
    return a;
}

// Grids and lists draw the same short texts over and over (a cell's name at every repaint), so a
// look keeps the layout of the texts it drew; a long document's rows are drawn by the editor
// with explicit advances and never come here.
const TFontData::TRun& TFontData::Run(const AnsiString& Text)
{
    auto it = Runs.find(Text);
    if (it != Runs.end()) return it->second;
    constexpr size_t kRunsKept = 2048;
    // At 2048 texts the whole cache is dropped rather than one entry at a time, which keeps memory
    // bounded.
    if (Runs.size() >= kRunsKept) Runs.clear();
    TRun r;
    const std::u16string chars = cp932::ToUtf16(Text);
    // Glyph indexes are taken for the whole string and read by UTF-16 position j, one index per
    // code unit.
    const QList<quint32> all =
        Raw.glyphIndexesForString(QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size())));
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(chars.size()));
    positions.reserve(static_cast<qsizetype>(chars.size()));
    for (size_t j = 0; j < chars.size(); ++j) {
        // A control character gets no glyph or position, yet its advance still counts in Width, as
        // it does in TextExtent.
        if (chars[j] >= 0x20) {  // control bytes take their place but show nothing
            // A position with no index, or index 0, is a character the face lacks; Fallback then
            // makes DrawText lay the text out character by character so that the font's fallback
            // can draw it.
            const quint32 g = j < static_cast<size_t>(all.size()) ? all[static_cast<qsizetype>(j)] : 0;
            if (g == 0) r.Fallback = true;
            glyphs.push_back(g);
            // Positions are relative to the run's start on the baseline; DrawText adds X and the
            // baseline when it draws.
            positions.push_back(QPointF(r.Width, 0));
        }
        r.Width += Advance(chars[j]);
    }
    r.Glyphs.setRawFont(Raw);
    r.Glyphs.setGlyphIndexes(glyphs);
    r.Glyphs.setPositions(positions);
    return Runs.emplace(Text, std::move(r)).first->second;
}

namespace {

QString FamilyFor(const TFontImpl& f)
{
    AnsiString name = f.Name;
    // A leading '@' is dropped, so "@Name" resolves to the same family as "Name".
    if (!name.empty() && name[0] == '@') name.erase(0, 1);  // vertical-writing variants
    const AnsiString substitute = SubstituteFontName(name);
    // A substitute name wins over the name itself, even when that family is installed.
    if (!substitute.empty()) return QString::fromLatin1(substitute.c_str());
    const QString family = ToQ(name);
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) return family;
    // Unknown or empty names fall back by pitch: fpVariable takes the proportional face and every
    // other pitch takes the fixed one.
    return f.Pitch == fpVariable ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
}

std::unique_ptr<TFontData> MakeFontData(const TFontImpl& f)
{
    auto d = std::make_unique<TFontData>();
    // The description is copied into the look so that SameLook can compare a font against it
    // later.
    d->Name = f.Name;
    d->Height = f.Height;
    d->Style = f.Style;
    d->Charset = f.Charset;
    d->Pitch = f.Pitch;
    QFont& q = d->Font;
    q.setFamily(FamilyFor(f));
    // A negative height and a positive one both give the pixel size by magnitude, and 0 gives 12
    // px. Example: Height -16 gives 16 px.
    q.setPixelSize(f.Height < 0 ? -f.Height : (f.Height > 0 ? f.Height : 12));
    q.setBold(f.Style & fsBold);
    q.setItalic(f.Style & fsItalic);
    q.setUnderline(f.Style & fsUnderline);
    q.setStrikeOut(f.Style & fsStrikeOut);
    // With kerning off, a text's width is exactly the sum of its characters' advances, which is
    // how Run, DrawText and TextExtent compute it.
    q.setKerning(false);
    q.setStyleHint(f.Pitch == fpFixed ? QFont::TypeWriter : QFont::AnyStyle);
    d->Raw = QRawFont::fromFont(q);
    const QFontMetrics fm(q);
    TTextMetric& m = d->Metrics;
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmExternalLeading = std::max(0, fm.leading());
    // The internal leading is the part of the cell above the requested pixel size, never below 0.
    // Example: ascent 14 and descent 4 at 16 px give 18 - 16 = 2.
    m.tmInternalLeading = std::max(0, m.tmHeight - q.pixelSize());
    m.tmAveCharWidth = fm.horizontalAdvance(QLatin1Char('x'));
    m.tmMaxCharWidth = fm.maxWidth();
    // Underline offset and line width are at least one pixel, so an underline always shows below
    // the baseline.
    d->UnderlinePos = std::max(1, fm.underlinePos());
    d->StrikeOutPos = fm.strikeOutPos();
    d->LineWidth = std::max(1, fm.lineWidth());
    if (d->Raw.isValid()) {
        // When the face found has no bold weight, DrawText fakes bold by drawing the glyphs a
        // second time one pixel to the right.
        d->SynthBold = q.bold() && d->Raw.weight() < QFont::DemiBold;
        // When the face found is upright, DrawText fakes italic with a shear.
        d->SynthItalic = q.italic() && d->Raw.style() == QFont::StyleNormal;
    }
    return d;
}

bool SameLook(const TFontData& D, const TFontImpl& F)
{
    // Colour is left out on purpose, because the canvas takes it from the font when it draws;
    // fonts that differ only in colour share one look.
    return D.Name == F.Name && D.Height == F.Height && D.Style == F.Style && D.Charset == F.Charset &&
           D.Pitch == F.Pitch;
}

// Looks made on the user-interface thread, the most recent last: fonts of the same description
// share one, so the splash's dozen labels and the window's controls look the face up and measure
// it once. Made on the heap and never destroyed by itself: the faces must go before the platform
// application (ReleaseSharedFontLooks), not after it at the program's end. A font used on another
// thread keeps its own looks, which go with it.
std::vector<std::shared_ptr<TFontData>>& SharedLooks()
{
    // The list is never deleted, so no face is destroyed during static destruction after the
    // platform application has gone.
    static auto* looks = new std::vector<std::shared_ptr<TFontData>>;
    return *looks;
}

bool OnInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Before the QCoreApplication exists this is false, so fonts made that early each build their
    // own look.
    return app && QThread::currentThread() == app->thread();
}

std::shared_ptr<TFontData> SharedLook(const TFontImpl& F)
{
    if (!OnInterfaceThread()) return MakeFontData(F);
    std::vector<std::shared_ptr<TFontData>>& looks = SharedLooks();
    // The search runs newest first, where recently used descriptions sit.
    for (auto it = looks.rbegin(); it != looks.rend(); ++it)
        if (SameLook(**it, F)) return *it;
    constexpr size_t kShared = 64;
    // At 64 looks the oldest is dropped from the list. A font whose Looks still hold it keeps it
    // alive through the shared pointer.
    if (looks.size() == kShared) looks.erase(looks.begin());
    looks.push_back(MakeFontData(F));
    return looks.back();
}

}  // namespace

void ReleaseSharedFontLooks()
{
    // Only the shared list is emptied. Looks still held in a font's own Looks stay until that font
    // goes, and on other threads nothing happens.
    if (OnInterfaceThread()) SharedLooks().clear();
}

// A font keeps the looks of its last few descriptions: a canvas that switches between a plain
// and a bold face for every cell it draws would otherwise measure the face again each time.
TFontData& FontData(const TFont& Font)
{
    TFontImpl* f = ImplOf(&Font);
    // Data is a raw pointer into one of the font's Looks. The setters that change the look reset
    // it to nullptr, which sends the next call through the search.
    if (f->Data) return *f->Data;
    for (const auto& d : f->Looks)
        if (SameLook(*d, *f)) return *(f->Data = d.get());
    constexpr size_t kLooksKept = 4;
    // Data is null at this point, so dropping the oldest look cannot leave it dangling; it is set
    // to the new entry just below.
    if (f->Looks.size() == kLooksKept) f->Looks.erase(f->Looks.begin());
    f->Looks.push_back(SharedLook(*f));
    return *(f->Data = f->Looks.back().get());
}

TFont::TFont() : FImpl(std::make_unique<TFontImpl>()) { FImpl->Name = DefaultFontName(); }

TFont::~TFont() = default;

const AnsiString& TFont::Name() const { return FImpl->Name; }
int TFont::Height() const { return FImpl->Height; }
// Size in points comes from the pixel height. Example: Height -16 at 96 pixels per inch gives
// -MulDiv(-16, 72, 96) = 12.
int TFont::Size() const { return -MulDiv(FImpl->Height, 72, PixelsPerInch()); }
TColor TFont::Color() const { return FImpl->Color; }
TFontStyles TFont::Style() const { return FImpl->Style; }
TFontCharset TFont::Charset() const { return FImpl->Charset; }
TFontPitch TFont::Pitch() const { return FImpl->Pitch; }

void TFont::SetName(const AnsiString& Value)
{
    // An empty name is ignored, so a font always keeps a name to resolve.
    if (Value.empty() || FImpl->Name == Value) return;
    FImpl->Name = Value;
    // Clearing Data makes the next FontData call find or make the look for the new description.
    FImpl->Data = nullptr;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (FImpl->Height == Value) return;
    FImpl->Height = Value;
    FImpl->Data = nullptr;
    Changed();
}

// The inverse of Size. Example: 9 points at 96 pixels per inch gives Height -MulDiv(9, 96, 72) =
// -12.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch(), 72)); }

void TFont::SetColor(TColor Value)
{
    if (FImpl->Color == Value) return;
    FImpl->Color = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (FImpl->Style == Value) return;
    FImpl->Style = Value;
    FImpl->Data = nullptr;
    Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (FImpl->Charset == Value) return;
    FImpl->Charset = Value;
    FImpl->Data = nullptr;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (FImpl->Pitch == Value) return;
    FImpl->Pitch = Value;
    FImpl->Data = nullptr;
    Changed();
}

// The colour is drawn by the canvas, not held in the font's look, so a change of colour alone
// keeps the look; the other setters drop it.
void TFont::Changed()
{
    if (OnChange) OnChange(this);
}

void TFont::Assign(TPersistent* Source)
{
    // A source that is not a TFont is handed to TPersistent::Assign.
    auto* src = dynamic_cast<TFont*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    const TFontImpl& s = *src->FImpl;
    TFontImpl& d = *FImpl;
    // An identical source changes nothing, and OnChange does not fire.
    if (d.Name == s.Name && d.Height == s.Height && d.Color == s.Color && d.Style == s.Style &&
        d.Charset == s.Charset && d.Pitch == s.Pitch)
        return;
    d.Name = s.Name;
    d.Height = s.Height;
    d.Color = s.Color;
    d.Style = s.Style;
    d.Charset = s.Charset;
    d.Pitch = s.Pitch;
    d.Data = nullptr;
    Changed();
}

// Pens and brushes ------------------------------------------------------------------------------

void TPen::Changed()
{
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    // A negative width is ignored.
    if (Value < 0 || FWidth == Value) return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (FMode == Value) return;
    FMode = Value;
    Changed();
}

void TPen::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TPen*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Unlike TFont::Assign, this copies and fires Changed even when nothing differs.
    FColor = src->FColor;
    FWidth = src->FWidth;
    FStyle = src->FStyle;
    FMode = src->FMode;
    Changed();
}

void TBrush::Changed()
{
    if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor Value)
{
    // The early return applies only when the brush is not bsClear, so giving a clear brush its
    // current colour still turns it solid.
    if (FColor == Value && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;  // giving a hollow brush a colour makes it solid
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TBrush*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = src->FColor;
    FStyle = src->FStyle;
    Changed();
}

// Canvas ----------------------------------------------------------------------------------------

QImage* TCanvasImpl::Image() const
{
    // Surface is supplied by the canvas's owner; TBitmap points it at its own image. A canvas with
    // no surface, or one whose image is null, draws nothing.
    QImage* img = Surface ? Surface() : nullptr;
    return img && !img->isNull() ? img : nullptr;
}

QRegion TCanvasImpl::Clip() const
{
    QImage* img = Image();
    if (!img) return QRegion();
    const QRegion all(img->rect());
    // Outside a paint cycle the whole image is writable; during one, only the part of PaintRegion
    // that lies inside the image.
    return Painting ? PaintRegion.intersected(all) : all;
}

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

uint32_t Rop2(TPenMode Mode, uint32_t P, uint32_t D)
{
    // These are the sixteen binary raster operations of pen P and destination D. Results may carry
    // bits above the colour, as ~D does, and Put masks them off.
    switch (Mode) {
    case pmBlack: return 0;
    case pmWhite: return kRgbMask;
    case pmNop: return D;
    case pmNot: return ~D;
    case pmCopy: return P;
    case pmNotCopy: return ~P;
    case pmMergePenNot: return P | ~D;
    case pmMaskPenNot: return P & ~D;
    case pmMergeNotPen: return ~P | D;
    case pmMaskNotPen: return ~P & D;
    case pmMerge: return P | D;
    case pmNotMerge: return ~(P | D);
    case pmMask: return P & D;
    case pmNotMask: return ~(P & D);
    case pmXor: return P ^ D;
    case pmNotXor: return ~(P ^ D);
    }
    return P;
}

// One bit of the operation code per combination of pattern, source and destination bits.
uint32_t Rop3(uint8_t Code, uint32_t P, uint32_t S, uint32_t D)
{
    // Bit i of Code names one combination of pattern (bit 2 of i), source (bit 1) and destination
    // (bit 0); every such combination present sets its pixels to 1. Example: Code 0xCC has bits 2,
    // 3, 6 and 7, exactly the combinations with the source bit set, so the result is S; 0xF0 gives
    // P.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (Code >> i & 1) r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    }
    return r;
}

uint32_t ToPixel(TColor Color)
{
    const TColor c = ColorToRGB(Color) & 0xFFFFFF;
    // This swaps 0x00BBGGRR into QRgb order 0x00RRGGBB and leaves alpha at 0. Example: red
    // 0x0000FF becomes 0xFF0000. Writers then OR in 0xFF000000.
    return static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// Sets single pixels through the pen's raster operation, clipped, and reports the area.
class PixelWriter {
public:
    explicit PixelWriter(TCanvasImpl& C) : FC(C), FImage(C.Image())
    {
        if (!FImage) return;
        const QRegion clip = C.Clip();
        // The clip's rectangles are copied once, and every Put tests against them.
        FRects.assign(clip.begin(), clip.end());
        // The pixels are reached once: a line writes hundreds of them, and asking the image
        // for each row checks whether it must be copied every time.
        FBits = FImage->bits();
        FStride = FImage->bytesPerLine();
    }
    explicit operator bool() const { return FImage != nullptr; }
    void Put(int X, int Y, TPenMode Mode, uint32_t Pen)
    {
        if (!Inside(X, Y)) return;
        QRgb* line = reinterpret_cast<QRgb*>(FBits + static_cast<qsizetype>(Y) * FStride);
        // Alpha is forced opaque, whatever the raster operation left in the high byte.
        line[X] = 0xFF000000u | (Rop2(Mode, Pen, line[X]) & kRgbMask);
        Grow(X, Y);
    }
    ~PixelWriter()
    {
        // The bounding box of every pixel written is reported once, when the writer goes; a Drawn
        // hook such as a monochrome bitmap's threshold then runs over that box.
        if (FImage && FTouched && FC.Drawn) FC.Drawn(QRect(QPoint(FL, FT), QPoint(FR, FB)));
    }

private:
    bool Inside(int X, int Y) const
    {
        // The test is linear in the number of clip rectangles, which is usually one.
        for (const QRect& r : FRects)
            if (r.contains(X, Y)) return true;
        return false;
    }
    void Grow(int X, int Y)
    {
        if (!FTouched) {
            FL = FR = X;
            FT = FB = Y;
            FTouched = true;
            return;
        }
        FL = std::min(FL, X);
        FR = std::max(FR, X);
        FT = std::min(FT, Y);
        FB = std::max(FB, Y);
    }
    TCanvasImpl& FC;
    QImage* FImage;
    uchar* FBits = nullptr;
    qsizetype FStride = 0;
    std::vector<QRect> FRects;
    bool FTouched = false;
    int FL = 0, FT = 0, FR = 0, FB = 0;
};

// A painter on the canvas surface, clipped to the canvas clip; reports what it drew. On a
// device's painter the state is saved and restored around the drawing; a caller that only fills
// with explicit colours (Keeps) or sets only the pen (PenOnly) spares the full copy of the state,
// which counts when every cell of a grid is drawn.
class Painter {
public:
    enum TState { Changes, Keeps, PenOnly };
    explicit Painter(TCanvasImpl& C, TState State = Changes)
        : P(C.Device ? *C.Device : FOwn), FC(C), FImage(C.Device ? nullptr : C.Image()), FState(State)
    {
        if (C.Device) {
            // In Keeps mode nothing is saved, so a caller choosing Keeps may only make fills that
            // name their colour.
            if (FState == Changes) P.save();
            else if (FState == PenOnly) FPen = P.pen();
            return;
        }
        if (!FImage) return;
        P.begin(FImage);
        // Outside a paint cycle no clip is set, and the painter may write anywhere in the image.
        if (C.Painting) P.setClipRegion(C.PaintRegion);
    }
    explicit operator bool() const { return FImage != nullptr || FC.Device != nullptr; }
    void Touch(const QRect& R) { FArea |= R; }
    ~Painter()
    {
        if (FC.Device) {
            // Drawing through a device reports no area, because Drawn belongs to the canvas image
            // and not to the device.
            if (FState == Changes) P.restore();
            else if (FState == PenOnly) P.setPen(FPen);
            return;
        }
        if (!FImage) return;
        // The painter must end before Drawn runs, so that a hook such as the monochrome threshold
        // sees the finished pixels.
        P.end();
        const QRect r = FArea.intersected(FImage->rect());
        if (!r.isEmpty() && FC.Drawn) FC.Drawn(r);
    }

private:
    QPainter FOwn;

public:
    QPainter& P;

private:
    TCanvasImpl& FC;
    QImage* FImage;
    TState FState;
    QPen FPen;
    QRect FArea;
};

// Points of a line from (X1, Y1) towards (X2, Y2), the end point excluded.
template <class F>
void LinePoints(int X1, int Y1, int X2, int Y2, F Put)
{
    // This is Bresenham's line with one integer error term. The end point is left out, so
    // consecutive LineTo calls do not draw a shared corner twice, which under pmXor would cancel
    // it. Example: (0,0) to (3,1) puts (0,0), (1,0) and (2,1).
    const int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
    const int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
    int err = dx + dy;
    int x = X1, y = Y1;
    while (x != X2 || y != Y2) {
        Put(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

Qt::PenStyle QtPenStyle(TPenStyle S)
{
    switch (S) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    // psSolid, psInsideFrame and any other style draw as solid lines.
    default: return Qt::SolidLine;
    }
}

void DrawLine(TCanvasImpl& C, int X1, int Y1, int X2, int Y2)
{
    const TPen& pen = *C.Pen;
    // A clear pen or pmNop draws nothing, and neither of them moves a pixel.
    if (pen.Style() == psClear || pen.Mode() == pmNop) return;
    // A device (a printer's page, a button being drawn) has no pixels to write one by one.
    if (pen.Width() <= 1 && (pen.Style() == psSolid || pen.Style() == psInsideFrame) && !C.Device) {
        PixelWriter w(C);
        if (!w) return;
        const uint32_t color = ToPixel(pen.Color());
        LinePoints(X1, Y1, X2, Y2, [&](int x, int y) { w.Put(x, y, pen.Mode(), color); });
        return;
    }
    Painter p(C);
    if (!p) return;
    QPen qp(ToQColor(pen.Color()), std::max(1, pen.Width()), QtPenStyle(pen.Style()), Qt::FlatCap);
    p.P.setPen(qp);
    // On this path only pmNot and pmXor have a composition mode; the other modes draw as a plain
    // copy.
    if (pen.Mode() == pmNot) p.P.setCompositionMode(QPainter::RasterOp_NotDestination);
    else if (pen.Mode() == pmXor) p.P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.P.drawLine(X1, Y1, X2, Y2);
    const int w = pen.Width();
    // The reported area is widened by the pen width on every side, which covers a wide line's
    // thickness.
    p.Touch(QRect(QPoint(std::min(X1, X2) - w, std::min(Y1, Y2) - w), QPoint(std::max(X1, X2) + w, std::max(Y1, Y2) + w)));
}

// Copies Source (already cut to Dest's size) onto the surface at Dest with a raster operation.
void Blit(TCanvasImpl& C, const QRect& Dest, const QImage& Source, TCopyMode Mode, const QImage* Mask)
{
    // The raster operation code is bits 16 to 23 of the copy mode; the cast keeps that one byte.
    const uint8_t code = static_cast<uint8_t>(Mode >> 16);
    // A device's painter owns its surface while it draws (a printer's page, a button drawn in
    // its bar's coordinates), so a copy goes through it; a painter held on the canvas's own
    // pixels without a transform (a grid drawing its cells) draws at once, and the pixels are
    // written directly below, as without it.
    const bool own = C.Device && C.Image() && C.Device->device() == C.Image() &&
                     C.Device->worldTransform().type() == QTransform::TxNone;
    // Only masked copies and plain copies go through another device's painter. Any other operation
    // falls through to the image, and when there is no image nothing is drawn.
    if (C.Device && !own && (Mask || code == static_cast<uint8_t>(cmSrcCopy >> 16))) {
        Painter p(C, Painter::Keeps);
        // With a mask, the mask image itself is drawn; StretchDraw passes the same alpha-keyed
        // image as both source and mask.
        p.P.drawImage(Dest.topLeft(), Mask ? *Mask : Source);
        p.Touch(Dest);
        return;
    }
    QImage* img = C.Image();
    if (!img) return;
    const uint32_t pattern = ToPixel(C.Brush->Color());
    QRect touched;
    // Source rows and columns are found by offset from Dest, so Source must cover at least Dest's
    // size.
    const QRegion clip = C.Clip().intersected(Dest);
    // A plain copy of opaque pixels goes a row at a time (a grid's cached cells are drawn so).
    const bool copy = code == static_cast<uint8_t>(cmSrcCopy >> 16) && !Mask && Source.format() == QImage::Format_RGB32 &&
                      img->format() == QImage::Format_RGB32;
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* d = reinterpret_cast<QRgb*>(img->scanLine(y));
            if (copy) {
                std::memcpy(d + r.left(), Source.constScanLine(y - Dest.top()) + 4 * (r.left() - Dest.left()),
                            4 * static_cast<size_t>(r.width()));
                continue;
            }
            const QRgb* s = reinterpret_cast<const QRgb*>(Source.constScanLine(y - Dest.top()));
            const QRgb* m = Mask ? reinterpret_cast<const QRgb*>(Mask->constScanLine(y - Dest.top())) : nullptr;
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = x - Dest.left();
                // Pixels whose mask alpha is 0 keep the destination. Masked pixels are copied as
                // they are, without a raster operation.
                if (m && qAlpha(m[sx]) == 0) continue;
                // Without a mask, the brush colour is the pattern operand of Rop3.
                const uint32_t v = Mask ? s[sx] : Rop3(code, pattern, s[sx], d[x]);
                d[x] = 0xFF000000u | (v & kRgbMask);
            }
        }
        touched |= r;
    }
    if (!touched.isEmpty() && C.Drawn) C.Drawn(touched);
}

// Draws one text output: advances per character, opaque cell background with a solid brush.
void DrawText(TCanvasImpl& C, int X, int Y, unsigned Options, const TRect* Rect, const AnsiString& Text,
              const int* Dx, int* EndX)
{
    TFontData& fd = FontData(*C.Font);
    // Without explicit advances a short text's layout comes from the look's cache; the
    // characters are laid out one by one for advances given, a long text or a character the
    // face lacks.
    constexpr size_t kLongestKept = 256;
    // The cached run is used only when no advances are given, the raw face is valid and the text
    // is at most 256 bytes.
    const TFontData::TRun* run = !Dx && fd.Raw.isValid() && Text.size() <= kLongestKept ? &fd.Run(Text) : nullptr;
    std::u16string chars;
    std::vector<int> xs;
    int cur = X;
    if (run && !run->Fallback) {
        cur = X + run->Width;
    } else {
        chars = cp932::ToUtf16(Text);
        xs.reserve(chars.size());
        size_t k = 0;
        // i walks the CP932 bytes and k the UTF-16 characters. A lead byte followed by a trail
        // byte is one character, and Dx holds one entry per byte, so its width is the sum of both
        // entries. Example: Dx {8, 8} for one double-byte character advances 16.
        for (size_t i = 0; i < Text.size() && k < chars.size(); ++k) {
            const bool pair = cp932::IsLeadByte(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size();
            xs.push_back(cur);
            cur += Dx ? Dx[i] + (pair ? Dx[i + 1] : 0) : fd.Advance(chars[k]);
            i += pair ? 2 : 1;
        }
    }
    // EndX is where the pen ends, one pixel past the last advance.
    if (EndX) *EndX = cur;
    const bool laidOut = run && !run->Fallback;
    const bool clipped = Rect && (Options & ETO_CLIPPED);
    // PenOnly is enough when the text comes from a cached run with no clip and no shear: that path
    // only sets the pen and fills with explicit colours. Clipping, the shear and setFont need a
    // full save.
    Painter p(C, laidOut && !clipped && !fd.SynthItalic ? Painter::PenOnly : Painter::Changes);
    if (!p) return;
    QPainter& q = p.P;
    const TTextMetric& m = fd.Metrics;
    const QColor back = ToQColor(C.Brush->Color());
    // The reported area starts as the text's cell, from Y down the font's full height.
    QRect area(X, Y, cur - X, m.tmHeight);
    if (Rect && (Options & ETO_CLIPPED)) q.setClipRect(ToQRect(*Rect), Qt::IntersectClip);
    if (Rect && (Options & ETO_OPAQUE)) {
        q.fillRect(ToQRect(*Rect), back);
        area |= ToQRect(*Rect);
    }
    // The cell background is filled whenever the brush is not clear, even without ETO_OPAQUE,
    // which is what TextOut relies on.
    if (C.Brush->Style() != bsClear) q.fillRect(QRect(X, Y, cur - X, m.tmHeight), back);
    if (Rect && (Options & ETO_CLIPPED)) area &= ToQRect(*Rect);
    p.Touch(area);

    const QColor ink = ToQColor(C.Font->Color());
    // Y is the top of the cell, so glyphs are placed on a baseline one ascent lower.
    const int baseline = Y + m.tmAscent;
    q.setPen(ink);
    // A device may come with a transform of its own (a button drawn in its bar's coordinates).
    const QTransform base = q.transform();
    // The shear maps x to x - 0.2y + 0.2·baseline, so the baseline stays in place and points above
    // it lean right. Example: 10 px above the baseline moves 2 px to the right. It is composed
    // with any transform the device already has.
    if (fd.SynthItalic) q.setTransform(QTransform(1, 0, -0.2, 1, 0.2 * baseline, 0), true);
    if (laidOut) {
        if (!run->Glyphs.glyphIndexes().isEmpty()) {
            // The run's positions start at 0, so the run is drawn with its origin at (X,
            // baseline).
            q.drawGlyphRun(QPointF(X, baseline), run->Glyphs);
            if (fd.SynthBold) q.drawGlyphRun(QPointF(X + 1, baseline), run->Glyphs);
        }
    } else if (fd.Raw.isValid()) {
        // Here the positions are absolute (xs[j] and the baseline), so the run is drawn from the
        // origin.
        QString s = QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size()));
        const QList<quint32> all = fd.Raw.glyphIndexesForString(s);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        q.setFont(fd.Font);
        for (size_t j = 0; j < chars.size(); ++j) {
            if (chars[j] < 0x20) continue;  // control bytes take their place but show nothing
            const quint32 g = j < static_cast<size_t>(all.size()) ? all[static_cast<qsizetype>(j)] : 0;
            if (g != 0) {
                glyphs.push_back(g);
                positions.push_back(QPointF(xs[j], baseline));
            } else {  // not in the face: let the font's fallback draw it in its cell
                // A character missing from the face is drawn with the QFont, whose fallback picks
                // another face, at the character's own cell.
                q.drawText(QPointF(xs[j], baseline), QString(QChar(chars[j])));
            }
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun glyphRun;
            glyphRun.setRawFont(fd.Raw);
            glyphRun.setGlyphIndexes(glyphs);
            glyphRun.setPositions(positions);
            q.drawGlyphRun(QPointF(0, 0), glyphRun);
            if (fd.SynthBold) q.drawGlyphRun(QPointF(1, 0), glyphRun);
        }
    } else {
        q.setFont(fd.Font);
        for (size_t j = 0; j < chars.size(); ++j) {
            if (chars[j] >= 0x20) q.drawText(QPointF(xs[j], baseline), QString(QChar(chars[j])));
        }
    }
    // The transform is restored before the underline and strike-out are drawn, so those lines stay
    // straight.
    if (fd.SynthItalic) q.setTransform(base);
    const TFontStyles style = C.Font->Style();
    // The underline lies UnderlinePos below the baseline and the strike-out StrikeOutPos above it;
    // both span the text's width.
    if (style & fsUnderline) q.fillRect(QRect(X, baseline + fd.UnderlinePos, cur - X, fd.LineWidth), ink);
    if (style & fsStrikeOut) q.fillRect(QRect(X, baseline - fd.StrikeOutPos, cur - X, fd.LineWidth), ink);
}

}  // namespace

TCanvas::TCanvas() : FImpl(std::make_unique<TCanvasImpl>())
{
    FImpl->Font = std::make_unique<TFont>();
    FImpl->Pen = std::make_unique<TPen>();
    FImpl->Brush = std::make_unique<TBrush>();
}

TCanvas::~TCanvas() = default;

TFont* TCanvas::Font() const { return FImpl->Font.get(); }
// The value is copied into the canvas's own font through Assign; the canvas never holds the
// caller's object.
void TCanvas::SetFont(TFont* Value) { FImpl->Font->Assign(Value); }
TPen* TCanvas::Pen() const { return FImpl->Pen.get(); }
void TCanvas::SetPen(TPen* Value) { FImpl->Pen->Assign(Value); }
TBrush* TCanvas::Brush() const { return FImpl->Brush.get(); }
void TCanvas::SetBrush(TBrush* Value) { FImpl->Brush->Assign(Value); }
TCopyMode TCanvas::CopyMode() const { return FImpl->CopyMode; }
void TCanvas::SetCopyMode(TCopyMode Value) { FImpl->CopyMode = Value; }
TPoint TCanvas::PenPos() const { return FImpl->PenPos; }
void TCanvas::SetPenPos(TPoint Value) { FImpl->PenPos = Value; }
// A canvas counts as allocated when it has a device painter or a non-null image.
bool TCanvas::HandleAllocated() const { return FImpl->Device != nullptr || FImpl->Image() != nullptr; }

TRect TCanvas::ClipRect() const
{
    // The clip is empty when there is no image, which gives an empty rectangle.
    return FromQRect(FImpl->Clip().boundingRect());
}

bool TCanvas::RectVisible(const TRect& Rect) const { return !Rect.IsEmpty() && FImpl->Clip().intersects(ToQRect(Rect)); }

void TCanvas::MoveTo(int X, int Y) { FImpl->PenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y)
{
    // LinePoints leaves out the end point, so the pixel at (X, Y) is not drawn; the next segment
    // starts there.
    DrawLine(*FImpl, FImpl->PenPos.x, FImpl->PenPos.y, X, Y);
    FImpl->PenPos = {X, Y};
}

void TCanvas::Polyline(const std::vector<TPoint>& Points)
{
    if (Points.empty()) return;
    const TPoint keep = FImpl->PenPos;
    MoveTo(Points[0].x, Points[0].y);
    for (size_t i = 1; i < Points.size(); ++i) LineTo(Points[i].x, Points[i].y);
    // Without this restore, Rectangle's outline would move the pen.
    FImpl->PenPos = keep;  // a polyline leaves the current position alone
}

void TCanvas::FillRect(const TRect& Rect)
{
    if (FImpl->Brush->Style() == bsClear || Rect.IsEmpty()) return;
    // Keeps is enough because every fill below names its colour.
    Painter p(*FImpl, Painter::Keeps);
    if (!p) return;
    const QColor color = ToQColor(FImpl->Brush->Color());
    // A hatched brush draws its lines in the brush colour and leaves the pixels between them.
    static const Qt::BrushStyle kHatch[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // The table is indexed by the brush style's position in TBrushStyle. A hatched style draws
    // only its lines and leaves the pixels between them.
    const Qt::BrushStyle style = kHatch[FImpl->Brush->Style()];
    if (style == Qt::SolidPattern) p.P.fillRect(ToQRect(Rect), color);
    else p.P.fillRect(ToQRect(Rect), QBrush(color, style));
    p.Touch(ToQRect(Rect));
}

void TCanvas::FrameRect(const TRect& Rect)
{
    if (Rect.IsEmpty()) return;
    Painter p(*FImpl, Painter::Keeps);
    if (!p) return;
    // The frame is drawn in the brush colour, one pixel wide, on the rectangle's outer edge.
    const QColor c = ToQColor(FImpl->Brush->Color());
    const QRect r = ToQRect(Rect);
    p.P.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.P.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.P.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.P.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    p.Touch(r);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // The corners are normalised, so the two points may be given in any order.
    const TRect r = Rect(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2));
    if (r.IsEmpty()) return;
    FillRect(r);
    const TPoint keep = FImpl->PenPos;
    // The outline goes through LineTo, so every pen mode applies. It sits on Right - 1 and Bottom
    // - 1 because Right and Bottom are exclusive. Example: (0, 0, 10, 5) outlines (0,0), (9,0),
    // (9,4) and (0,4). The last segment ends at the start point, which was already drawn, so each
    // corner is drawn once.
    Polyline({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, {r.Left, r.Top}});
    FImpl->PenPos = keep;
}

// An ellipse is a rounded rectangle whose corner diameters equal the full width and height.
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { RoundRect(X1, Y1, X2, Y2, std::abs(X2 - X1), std::abs(Y2 - Y1)); }

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    // The rectangle is inclusive, from the smaller corner to the larger one minus 1.
    const QRect r(QPoint(std::min(X1, X2), std::min(Y1, Y2)), QPoint(std::max(X1, X2) - 1, std::max(Y1, Y2) - 1));
    if (r.isEmpty()) return;
    Painter p(*FImpl);
    if (!p) return;
    const TPen& pen = *FImpl->Pen;
    if (pen.Style() == psClear) p.P.setPen(Qt::NoPen);
    else p.P.setPen(QPen(ToQColor(pen.Color()), std::max(1, pen.Width())));
    if (FImpl->Brush->Style() == bsClear) p.P.setBrush(Qt::NoBrush);
    else p.P.setBrush(ToQColor(FImpl->Brush->Color()));
    // The pen's one-pixel line runs inside the rectangle, as the system draws it.
    const QRectF inner = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // When both diameters are 0 or less, a plain rectangle is drawn; otherwise the diameters are
    // halved into corner radii.
    if (X3 <= 0 && Y3 <= 0) p.P.drawRect(inner);
    else p.P.drawRoundedRect(inner, X3 / 2.0, Y3 / 2.0);
    p.Touch(r);
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text)
{
    int end = X;
    ::DrawText(*FImpl, X, Y, 0, nullptr, Text, nullptr, &end);
    // After a text output the pen position moves to its end, at the same Y.
    FImpl->PenPos = {end, Y};
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text)
{
    ::DrawText(*FImpl, X, Y, FImpl->Brush->Style() == bsClear ? ETO_CLIPPED : ETO_CLIPPED | ETO_OPAQUE, &Rect,
             Text, nullptr, nullptr);
}

void TCanvas::TextRect(TRect& Rect, const AnsiString& Text, unsigned TextFormat)
{
    TFontData& fd = FontData(*FImpl->Font);
    QString text = ToQ(Text);
    if (!(TextFormat & tfNoPrefix)) {
        // "&&" shows one "&"; a single "&" marks the next character and is not shown.
        QString shown;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A lone '&' is dropped and the character after it is kept. Example: "&File" becomes
            // "File" and "A&&B" becomes "A&B". A final '&' with nothing after it shows.
            if (text[i] == u'&' && i + 1 < text.size()) ++i;
            shown += text[i];
        }
        text = shown;
    }
    // Without tfExpandTabs a tab takes the room of one blank.
    if (!(TextFormat & tfExpandTabs)) text.replace(u'\t', u' ');
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(!(TextFormat & tfWordBreak)      ? QTextOption::NoWrap
                       : (TextFormat & tfEditControl) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                      : QTextOption::WordWrap);
    // Tab stops fall every eight blanks' width of the font.
    option.setTabStopDistance(8 * fd.Advance(u' '));
    const QRectF area(ToQRect(Rect));
    if (TextFormat & tfCalcRect) {
        QTextLayout layout(text, fd.Font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0, width = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Lines wrap at the rectangle's width only with tfWordBreak; otherwise a line never
            // wraps.
            line.setLineWidth((TextFormat & tfWordBreak) ? area.width() : 1e9);
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        // tfCalcRect only measures: Bottom always grows to fit the text, Right only when lines do
        // not wrap, and nothing is drawn.
        Rect.Bottom = Rect.Top + static_cast<int>(std::ceil(height));
        if (!(TextFormat & tfWordBreak)) Rect.Right = Rect.Left + static_cast<int>(std::ceil(width));
        return;
    }
    if (area.isEmpty()) return;
    Painter p(*FImpl);
    if (!p) return;
    p.P.setClipRect(area, Qt::IntersectClip);
    // An opaque brush fills the whole rectangle, not only the lines of text.
    if (FImpl->Brush->Style() != bsClear) p.P.fillRect(area, ToQColor(FImpl->Brush->Color()));
    p.P.setFont(fd.Font);
    p.P.setPen(ToQColor(FImpl->Font->Color()));
    p.P.drawText(area, text, option);
    p.Touch(area.toAlignedRect());
}

bool TCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, const AnsiString& Text, const int* Dx)
{
    // Without an image this reports false, even when the canvas has a device painter.
    if (!FImpl->Image()) return false;
    ::DrawText(*FImpl, X, Y, Options, Rect, Text, Dx, nullptr);
    return true;
}

int TCanvas::TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }

int TCanvas::TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }

TSize TCanvas::TextExtent(const AnsiString& Text)
{
    TFontData& fd = FontData(*FImpl->Font);
    int w = 0;
    // Control characters count their advance here as well, so the measured width matches the EndX
    // that DrawText gives.
    for (char16_t ch : cp932::ToUtf16(Text)) w += fd.Advance(ch);
    return {w, fd.Metrics.tmHeight};
}

void TCanvas::GetTextMetrics(TTextMetric& Metrics) { Metrics = FontData(*FImpl->Font).Metrics; }

void TCanvas::Draw(int X, int Y, TBitmap* Graphic)
{
    if (!Graphic || Graphic->Empty()) return;
    // A bitmap is drawn at its own size, so StretchDraw never has to scale it.
    StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TBitmap* Graphic)
{
    if (!Graphic || Graphic->Empty() || Rect.IsEmpty()) return;
    const QImage& src = ImplOf(Graphic)->Image;
    const QRect dest = ToQRect(Rect);
    if (Graphic->Transparent()) {
        // A transparent bitmap ignores CopyMode: pixels of the key colour become alpha 0 and are
        // skipped, and the rest are copied.
        QImage masked = TransparentImage(*Graphic, Graphic->TransparentColor());
        if (masked.size() != dest.size()) masked = masked.scaled(dest.size());
        Blit(*FImpl, dest, masked, cmSrcCopy, &masked);
        return;
    }
    const QImage scaled = src.size() == dest.size() ? src : src.scaled(dest.size());
    // An opaque bitmap is combined with the destination through the canvas's CopyMode.
    Blit(*FImpl, dest, scaled, FImpl->CopyMode, nullptr);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    if (!Canvas || Dest.IsEmpty() || Source.IsEmpty()) return;
    QImage* from = Canvas->FImpl->Image();
    if (!from) return;
    // A copy first, so that source and destination may be the same surface.
    QImage part = from->copy(ToQRect(Source));
    if (part.size() != QSize(Dest.Width(), Dest.Height())) part = part.scaled(Dest.Width(), Dest.Height());
    // The part is converted to RGB32 so that Blit can read its rows as 32-bit pixels and use the
    // row copy.
    Blit(*FImpl, ToQRect(Dest), part.convertToFormat(QImage::Format_RGB32), FImpl->CopyMode, nullptr);
}

TColor TCanvas::Pixels(int X, int Y) const
{
    QImage* img = FImpl->Image();
    // -1 marks a point outside the image, or a canvas without one.
    if (!img || !img->rect().contains(X, Y)) return -1;
    return FromQRgb(img->pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value)
{
    PixelWriter w(*FImpl);
    // The pixel goes through the clip and the Drawn report, so a monochrome bitmap thresholds it.
    if (w) w.Put(X, Y, pmCopy, ToPixel(Value));
}

void CanvasDrawImage(TCanvas* Canvas, int X, int Y, const QImage& Image)
{
    Painter p(*ImplOf(Canvas));
    if (!p) return;
    p.P.drawImage(X, Y, Image);
    // The reported area is the image's own size at (X, Y), before any clip.
    p.Touch(QRect(QPoint(X, Y), Image.size()));
}

// Bitmaps ---------------------------------------------------------------------------------------

namespace {

// Keeps a monochrome bitmap black and white after drawing.
void Threshold(QImage& Image, const QRect& Area)
{
    const QRect r = Area.intersected(Image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        // A pixel becomes white when its qGray is 128 or more, and black otherwise. Example:
        // 0x808080 has gray 128 and turns white.
        for (int x = r.left(); x <= r.right(); ++x) line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

}  // namespace

QImage TransparentImage(const TBitmap& Bitmap, TColor TransparentColor)
{
    QImage out = ImplOf(&Bitmap)->Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToPixel(TransparentColor) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

TBitmap::TBitmap() : FImpl(std::make_unique<TBitmapImpl>())
{
    FImpl->Canvas = std::make_unique<TCanvas>();
    TBitmapImpl* b = FImpl.get();
    // The canvas asks for the bitmap's image at each use, so it keeps drawing on the current image
    // after SetSize or Assign replaces it. The canvas lives inside the same impl, so the captured
    // pointer never outlives it.
    ImplOf(b->Canvas.get())->Surface = [b]() { return &b->Image; };
    ImplOf(b->Canvas.get())->Drawn = [b](const QRect& r) {
        if (b->PixelFormat == pf1bit) Threshold(b->Image, r);
    };
}

TBitmap::~TBitmap() = default;

// While the image is null, the size asked for is reported. Example: SetSize(0, 5) makes a null
// image, yet Height is 5.
int TBitmap::Width() const { return FImpl->Image.isNull() ? FImpl->Asked.width() : FImpl->Image.width(); }
int TBitmap::Height() const { return FImpl->Image.isNull() ? FImpl->Asked.height() : FImpl->Image.height(); }
bool TBitmap::Empty() const { return FImpl->Image.isNull() || Width() == 0 || Height() == 0; }
TCanvas* TBitmap::Canvas() const { return FImpl->Canvas.get(); }
TPixelFormat TBitmap::PixelFormat() const { return FImpl->PixelFormat; }
bool TBitmap::Transparent() const { return FImpl->Transparent; }
void TBitmap::SetTransparent(bool Value) { FImpl->Transparent = Value; }
TTransparentMode TBitmap::TransparentMode() const { return FImpl->TransparentMode; }
void TBitmap::SetTransparentMode(TTransparentMode Value) { FImpl->TransparentMode = Value; }
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height()) return;
    FImpl->Asked = QSize(AWidth, AHeight);
    // The new image starts white. The old pixels are kept at the top-left, cut off or padded with
    // white. Example: 10×10 to 20×5 keeps the top five rows in the left ten columns.
    QImage next(AWidth, AHeight, QImage::Format_RGB32);
    next.fill(0xFFFFFFFFu);
    if (!Empty() && AWidth > 0 && AHeight > 0) {
        QPainter p(&next);
        p.drawImage(0, 0, FImpl->Image);
    }
    FImpl->Image = next;
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (FImpl->PixelFormat == Value) return;
    FImpl->PixelFormat = Value;
    // Only pf1bit changes pixels, by thresholding them; the other formats are only recorded, and
    // later drawing is thresholded through the canvas's Drawn hook.
    if (Value == pf1bit) Threshold(FImpl->Image, FImpl->Image.rect());
}

void TBitmap::SetMonochrome(bool Value)
{
    if (Value) SetPixelFormat(pf1bit);
    else if (Monochrome()) SetPixelFormat(pfDevice);
}

TColor TBitmap::TransparentColor() const
{
    // A fixed colour wins unless it is clDefault. Otherwise the bottom-left pixel is the key, and
    // an empty bitmap has none, which gives clDefault.
    if (FImpl->TransparentMode == tmFixed && FImpl->TransparentColor != clDefault) return FImpl->TransparentColor;
    if (Empty()) return clDefault;
    return FromQRgb(FImpl->Image.pixel(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FImpl->TransparentColor = Value;
    FImpl->TransparentMode = Value == clDefault ? tmAuto : tmFixed;
}

uint32_t* TBitmap::ScanLine(int Row)
{
    if (Row < 0 || Row >= FImpl->Image.height()) return nullptr;
    // Rows hold 32-bit pixels as the image stores them. The pointer stays usable only until the
    // image is replaced by SetSize, Assign or a load.
    return reinterpret_cast<uint32_t*>(FImpl->Image.scanLine(Row));
}

void TBitmap::LoadFromFile(const AnsiString& FileName)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(SysPath(FileName)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(Format(vclmsg::SFOpenError, FileName.c_str()));
    // Our own reader: every size, palette and offset of the file is checked before it is used.
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    TDibImage dib;
    TDibLayout layout;
    if (!DecodeBmp(data, static_cast<size_t>(bytes.size()), dib) ||
        !DibLayout(data + 14, static_cast<size_t>(bytes.size()) - 14, layout))
        throw EInvalidGraphic(vclmsg::SInvalidBitmap);
    AssignDibImage(this, dib);
    // The format records the file's bit count, whatever the pixels became after decoding; 32 bits
    // and any other count give pf32bit.
    switch (layout.BitCount) {
    case 1: FImpl->PixelFormat = pf1bit; break;
    case 4: FImpl->PixelFormat = pf4bit; break;
    case 8: FImpl->PixelFormat = pf8bit; break;
    case 16: FImpl->PixelFormat = pf16bit; break;
    case 24: FImpl->PixelFormat = pf24bit; break;
    default: FImpl->PixelFormat = pf32bit; break;
    }
}

void TBitmap::SaveToFile(const AnsiString& FileName) const
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(SysPath(FileName)));
    // Qt writes the image as BMP; when the write fails, EFCreateError is thrown with the file
    // name.
    if (!FImpl->Image.save(path, "BMP")) throw EFCreateError(Format(vclmsg::SFCreateError, FileName.c_str()));
}

void TBitmap::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TBitmap*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a bitmap to itself changes nothing.
    if (src == this) return;
    // The image is copied deeply, so drawing on either bitmap afterwards leaves the other as it
    // was. The canvas and its pen, brush and font are not copied.
    FImpl->Image = src->FImpl->Image.copy();
    FImpl->Asked = src->FImpl->Asked;
    FImpl->PixelFormat = src->FImpl->PixelFormat;
    FImpl->Transparent = src->FImpl->Transparent;
    FImpl->TransparentMode = src->FImpl->TransparentMode;
    FImpl->TransparentColor = src->FImpl->TransparentColor;
}
