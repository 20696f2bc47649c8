// Icons: ARGB pictures drawn with their transparency, made from bitmaps and masks, and the desktop icon theme's icons by MIME type, remembered per extension.
#include "vcl/Icons.h"

#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

#include <map>
#include <utility>

#include "vcl/GraphicsQt_p.h"
#include "vcl/IconsQt_p.h"
#include "vcl/SysUtils.h"
#include "win/qtstr.h"


TIcon::TIcon() : FImpl(std::make_unique<TIconImpl>()) {}
TIcon::~TIcon() = default;

bool TIcon::Empty() const { return FImpl->Image.isNull(); }
int TIcon::Width() const { return FImpl->Image.width(); }
int TIcon::Height() const { return FImpl->Image.height(); }
void TIcon::Clear() { FImpl->Image = QImage(); }

void TIcon::Draw(TCanvas* Canvas, int X, int Y) const
{
    if (Canvas && !Empty()) CanvasDrawImage(Canvas, X, Y, FImpl->Image);
}

void TIcon::SetFromBitmaps(TBitmap* Color, TBitmap* Mask)
{
    if (!Color || Color->Empty()) {
        Clear();
        return;
    }
    QImage image = ImplOf(Color)->Image.convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
        const QImage& mask = ImplOf(Mask)->Image;
        for (int y = 0; y < image.height() && y < mask.height(); ++y) {
            auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < image.width() && x < mask.width(); ++x)
                if ((m[x] & 0xFFFFFF) != 0) d[x] = 0;
        }
    }
    FImpl->Image = std::move(image);
}

void TIcon::ToBitmap(TBitmap* Bitmap, TColor Background) const
{
    if (!Bitmap) return;
    Bitmap->SetSize(Width(), Height());
    Bitmap->Canvas()->Brush()->SetColor(Background);
    Bitmap->Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    Draw(Bitmap->Canvas(), 0, 0);
}

void TIcon::Assign(TPersistent* Source)
{
    if (auto* icon = dynamic_cast<TIcon*>(Source)) {
        FImpl->Image = icon->FImpl->Image;
        return;
    }
    TPersistent::Assign(Source);
}

namespace {

bool themeUsed = true;

// The theme that a bare session (no desktop settings) would not name.
void ChooseTheme()
{
    static bool chosen = false;
    if (chosen) return;
    chosen = true;
    // Without a desktop session the platform names no search path but the resources.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (!paths.contains(d + "/icons")) paths << d + "/icons";
    if (!paths.contains("/usr/share/icons")) paths << "/usr/share/icons";
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) QIcon::setThemeName("Adwaita");
    if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName("hicolor");
}

QImage ThemeImage(const QStringList& Names, int Size)
{
    if (!themeUsed) return QImage();
    for (const QString& n : Names) {
        const QIcon icon = QIcon::fromTheme(n);
        if (icon.isNull()) continue;
        QImage image = icon.pixmap(Size, Size).toImage();
        if (image.isNull()) continue;
        if (image.width() != Size || image.height() != Size)
            image = image.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    return QImage();
}

}  // namespace

void UseIconTheme(bool Use) { themeUsed = Use; }

bool GetShellIcon(const AnsiString& Path, bool Small, TIcon* Icon)
{
    if (!Icon) return false;
    Icon->Clear();
    if (!themeUsed) return false;
    TDirEntry e;
    if (!FileStatus(Path, e)) return false;
    const int size = Small ? 16 : 32;
    // One look-up per kind: folders share one key, files one per extension.
    const AnsiString key = e.Directory ? AnsiString("/") : AnsiUpperCase(ExtractFileExt(Path));
    static std::map<std::pair<AnsiString, int>, QImage> cache;
    auto it = cache.find({key, size});
    if (it == cache.end()) {
        ChooseTheme();
        QStringList names;
        if (e.Directory) {
            names << "folder" << "inode-directory";
        } else {
            static QMimeDatabase db;
            const QMimeType mime = db.mimeTypeForFile(ToQ(ExtractFileName(Path)), QMimeDatabase::MatchExtension);
            names << mime.iconName() << mime.genericIconName() << "text-x-generic" << "unknown";
        }
        it = cache.emplace(std::make_pair(key, size), ThemeImage(names, size)).first;
    }
    if (it->second.isNull()) return false;
    ImplOf(Icon)->Image = it->second;
    return true;
}

bool GetThemeIcon(std::initializer_list<const char*> Names, int Size, TIcon* Icon)
{
    if (!Icon) return false;
    ChooseTheme();
    QStringList names;
    for (const char* n : Names) names << QString::fromLatin1(n);
    ImplOf(Icon)->Image = ThemeImage(names, Size);
    return !Icon->Empty();
}
