// Image lists over ARGB images.
#include "vcl/ImgList.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <vector>

#include "vcl/GraphicsQt_p.h"
#include "vcl/IconsQt_p.h"

// Holds the list's pictures, the icons the views draw, and which images share pixels. Add and
// AddMasked go through AddPieces, which cuts a bitmap into W x H pieces. AddIcon and AddThemeIcon
// append one scaled picture each, and AddShared appends a copy of an existing image. ImageListIcon
// builds each icon on first use and grows Icons to the length of Images, so Icons may be shorter
// than Images between calls. AddPieces and Clear drop every built icon.
struct TImageList::Impl {
    std::vector<QImage> Images;  // ARGB32, FWidth x FHeight each
    std::vector<QIcon> Icons;    // made from Images on first use; emptied when they change
    // For each image, the first one whose pixels it shares (itself unless added by AddShared);
    // may be shorter than Images, the rest sharing with nobody.
    std::vector<int> SharedFrom;

    // Cuts Source (ARGB32, alpha 0 = transparent) into images of W x H.
    int AddPieces(const QImage& Source, int W, int H)
    {
        // A source narrower than one piece, or a non-positive size, adds nothing and answers -1.
        if (W <= 0 || H <= 0 || Source.width() < W) return -1;
        const int first = static_cast<int>(Images.size());
        // Dropped here; ImageListIcon rebuilds the icons on demand.
        Icons.clear();
        // Whole rows are copied: the hundreds of pictures the main window adds at start made a
        // per-pixel copy show in its start-up time.
        const QImage source = Source.convertToFormat(QImage::Format_ARGB32);
        // A source shorter than H leaves the lower rows of each piece transparent from the fill
        // below.
        const int rows = std::min(H, source.height());
        // Only whole pieces are taken: for a 50-pixel-wide source and W = 16, x runs 0, 16 and 32,
        // giving three images, and the last 2 columns are dropped.
        for (int x = 0; x + W <= source.width(); x += W) {
            QImage piece(W, H, QImage::Format_ARGB32);
            piece.fill(Qt::transparent);
            for (int y = 0; y < rows; ++y)
                std::memcpy(piece.scanLine(y), source.constScanLine(y) + size_t(x) * sizeof(QRgb), size_t(W) * sizeof(QRgb));
            Images.push_back(piece);
        }
        return first;
    }
};

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {}

// Delegates to the owner constructor with no owner, then sets the size.
TImageList::TImageList(int AWidth, int AHeight) : TImageList(nullptr)
{
    FWidth = AWidth;
    FHeight = AHeight;
}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int Value)
{
    // Setting the same value keeps the images; a new size empties the list, because stored images
    // no longer match it.
    if (FWidth == Value) return;
    FWidth = Value;
    Clear();
}

void TImageList::SetHeight(int Value)
{
    if (FHeight == Value) return;
    FHeight = Value;
    Clear();
}

int TImageList::Count() const { return static_cast<int>(FImpl->Images.size()); }

void TImageList::Clear()
{
    FImpl->Images.clear();
    FImpl->Icons.clear();
    FImpl->SharedFrom.clear();
}

QIcon ImageListIcon(const TImageList* List, int Index)
{
    if (!List || Index < 0 || Index >= List->Count()) return QIcon();
    TImageList::Impl& d = *List->FImpl;
    // Covers images appended by AddIcon, AddThemeIcon or AddPieces since the icons were last
    // built.
    d.Icons.resize(d.Images.size());
    QIcon& icon = d.Icons[static_cast<size_t>(Index)];
    if (icon.isNull()) {
        // Images that share their pixels share one icon too.
        const QImage& image = d.Images[static_cast<size_t>(Index)];
        // Positions past the end of SharedFrom share with nobody, so they are their own source.
        const size_t source = static_cast<size_t>(d.SharedFrom.size() > static_cast<size_t>(Index) ? d.SharedFrom[static_cast<size_t>(Index)] : Index);
        // Equal cache keys mean the copy still holds the source's pixel data, so the source's icon
        // can be reused.
        if (source != static_cast<size_t>(Index) && !d.Icons[source].isNull() && d.Images[source].cacheKey() == image.cacheKey())
            icon = d.Icons[source];
        else
            icon = QIcon(QPixmap::fromImage(image));
        // The new icon is also stored for the source, so later copies reuse it. For example, if
        // image 5 shares with image 2 and image 2 has no icon yet, both slots get the icon built
        // here.
        if (source != static_cast<size_t>(Index) && d.Icons[source].isNull()) d.Icons[source] = icon;
    }
    return icon;
}

int TImageList::AddShared(int Index)
{
    if (Index < 0 || Index >= Count()) return -1;
    Impl& d = *FImpl;
    // Pads SharedFrom with each image's own index. For example, with 3 images and no sharing yet,
    // AddShared(1) makes it {0,1,2,1}, appends a copy as image 3 and answers 3.
    if (d.SharedFrom.size() < d.Images.size()) {
        const size_t from = d.SharedFrom.size();
        d.SharedFrom.resize(d.Images.size());
        for (size_t i = from; i < d.SharedFrom.size(); ++i) d.SharedFrom[i] = static_cast<int>(i);
    }
    // Always point at the first holder of the pixels, so one icon serves every copy.
    d.SharedFrom.push_back(d.SharedFrom[static_cast<size_t>(Index)]);
    d.Images.push_back(d.Images[static_cast<size_t>(Index)]);
    // Adds the copy's empty slot only when Icons is in step with Images; otherwise ImageListIcon's
    // resize covers it.
    if (d.Icons.size() + 1 == d.Images.size()) d.Icons.emplace_back();
    return Count() - 1;
}

int TImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty()) return -1;
    QImage src = ImplOf(Image)->Image.convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
        const QImage& m = ImplOf(Mask)->Image;
        // Only the area both images cover is masked; a white mask pixel sets the pixel to 0, fully
        // transparent.
        for (int y = 0; y < src.height() && y < m.height(); ++y)
            for (int x = 0; x < src.width() && x < m.width(); ++x)
                if ((m.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) src.setPixel(x, y, 0);
    }
    return FImpl->AddPieces(src, FWidth, FHeight);
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty()) return -1;
    return FImpl->AddPieces(TransparentImage(*Image, MaskColor), FWidth, FHeight);
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index) const
{
    if (!Canvas || Index < 0 || Index >= Count()) return;
    CanvasDrawImage(Canvas, X, Y, FImpl->Images[static_cast<size_t>(Index)]);
}

void TImageList::GetBitmap(int Index, TBitmap* Image) const
{
    if (!Image || Index < 0 || Index >= Count()) return;
    // Sizing the bitmap to the list first means Draw fills it exactly.
    Image->SetSize(FWidth, FHeight);
    Draw(Image->Canvas(), 0, 0, Index);
}

void TImageList::GetIcon(int Index, TIcon* Icon) const
{
    if (!Icon) return;
    ImplOf(Icon)->Image = Index >= 0 && Index < Count() ? FImpl->Images[static_cast<size_t>(Index)] : QImage();
}

int TImageList::AddThemeIcon(std::initializer_list<const char*> Names, TColor Tint)
{
    TIcon icon;
    QImage image;
    bool found = false;
    for (const char* name : Names) {
        const AnsiString symbolic = AnsiString(name) + "-symbolic";
        // Once one name is found, the short-circuit skips the remaining names, so the first name
        // the theme has wins.
        found = found || GetThemeIcon({name, symbolic.c_str()}, FWidth, &icon);
    }
    if (!found) return -1;
    image = ImplOf(&icon)->Image;
    if (image.width() != FWidth || image.height() != FHeight)
        image = image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (Tint != clNone) {
        const QRgb tint = ToQColor(Tint).rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, (tint & 0xFFFFFF) | (image.pixel(x, y) & 0xFF000000));
    }
    FImpl->Images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    return Count() - 1;
}

int TImageList::AddIcon(const TIcon* Icon)
{
    if (!Icon || Icon->Empty()) return -1;
    QImage image = ImplOf(Icon)->Image;
    if (image.width() != FWidth || image.height() != FHeight)
        image = image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImpl->Images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    return Count() - 1;
}
