// Icons: ARGB pictures drawn with their transparency, made from bitmaps and masks, and the desktop icon theme's icons by MIME type, remembered per extension.
#include "vcl/Icons.h"

#include <QIcon>
#include <QImage>
#include <QDataStream>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

#include <map>
#include <utility>

#include "vcl/Classes.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/IconsQt_p.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"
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

// The icons found for file kinds, kept in a file between runs: finding the first one reads the
// theme's index and the MIME database, a good part of a start that shows a folder. The file
// begins with a stamp of all the finding depends on; under another stamp it counts as empty.
// Each record is a kind's key, a size, and the picture (0 x 0 when the theme has none).
struct TKeptIcons {
    AnsiString File;
    AnsiString Stamp;
    std::map<std::pair<AnsiString, int>, QImage> Images;
};

// The icons found in this run, by kind and size, null where the theme has none.
std::map<std::pair<AnsiString, int>, QImage> found;

constexpr const char* kKeptMagic = "KVICONS 1\n";
constexpr size_t kMostKept = 512;  // kinds of file; more are looked up each run
TKeptIcons kept;

AnsiString ThemeStamp()
{
    AnsiString stamp = AnsiString("Qt ") + qVersion() + " " + FromQ(QIcon::themeName()) + " " + FromQ(QIcon::fallbackThemeName());
    auto time = [&](const AnsiString& Path) {
        TDirEntry e;
        stamp += ' ';
        stamp += FileStatus(Path, e) ? IntToStr(e.WriteTime) + ":" + IntToStr(e.Size) : AnsiString("-");
    };
    for (const QString& d : QIcon::themeSearchPaths()) {
        stamp += ' ';
        stamp += FromQ(d);
        for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")}) {
            const AnsiString folder = FromQ(d + "/" + theme);
            time(folder);
            time(folder + "/index.theme");
            time(folder + "/icon-theme.cache");
        }
    }
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) time(FromQ(d) + "/mime/mime.cache");
    return stamp;
}

void ReadKeptIcons()
{
    kept.Images.clear();
    kept.Stamp = ThemeStamp();
    TDirEntry e;
    if (!FileStatus(kept.File, e) || e.Directory || e.Size > int64_t(kMostKept) * 64 * 64 * 4) return;
    AnsiString bytes;
    try {
        bytes = ReadWholeFile(kept.File);
    } catch (const Exception&) {
        return;
    }
    const AnsiString header = kKeptMagic + kept.Stamp + "\n";
    if (bytes.compare(0, header.size(), header) != 0) return;
    QDataStream in(QByteArray::fromRawData(bytes.data() + header.size(), qsizetype(bytes.size() - header.size())));
    while (!in.atEnd() && kept.Images.size() < kMostKept) {
        QByteArray key;
        qint32 size = 0, w = 0, h = 0;
        in >> key >> size >> w >> h;
        if (in.status() != QDataStream::Ok || w < 0 || h < 0 || w > 64 || h > 64) break;
        QImage image;
        if (w > 0 && h > 0) {
            image = QImage(w, h, QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y)
                if (in.readRawData(reinterpret_cast<char*>(image.scanLine(y)), w * 4) != w * 4) return;
        }
        kept.Images[{key.toStdString(), size}] = image;
    }
}

void WriteKeptIcons()
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const auto& [key, image] : kept.Images) {
        out << QByteArray::fromStdString(key.first) << qint32(key.second) << qint32(image.width()) << qint32(image.height());
        for (int y = 0; y < image.height(); ++y) out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    try {
        WriteFileReplacing(kept.File, kKeptMagic + kept.Stamp + "\n" + data.toStdString(), false);
    } catch (const Exception&) {
        // A read-only program folder: the icons are looked up again at the next start.
    }
}

}  // namespace

void KeepShellIconsIn(const AnsiString& FileName)
{
    if (kept.File == FileName) return;
    kept.File = FileName;
    kept.Stamp.clear();
    kept.Images.clear();
    found.clear();
}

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
    auto it = found.find({key, size});
    if (it == found.end() && !kept.File.empty()) {
        ChooseTheme();
        if (kept.Stamp.empty()) ReadKeptIcons();
        const auto k = kept.Images.find({key, size});
        if (k != kept.Images.end()) it = found.emplace(k->first, k->second).first;
    }
    if (it == found.end()) {
        ChooseTheme();
        QStringList names;
        if (e.Directory) {
            names << "folder" << "inode-directory";
        } else {
            static QMimeDatabase db;
            const QMimeType mime = db.mimeTypeForFile(ToQ(ExtractFileName(Path)), QMimeDatabase::MatchExtension);
            names << mime.iconName() << mime.genericIconName() << "text-x-generic" << "unknown";
        }
        it = found.emplace(std::make_pair(key, size), ThemeImage(names, size)).first;
        if (!kept.File.empty() && kept.Images.size() < kMostKept && key.size() < 64) {
            kept.Images[it->first] = it->second;
            WriteKeptIcons();
        }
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
