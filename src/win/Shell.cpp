// Shell and system services over the desktop's standard locations, Qt's font and type databases and uname.
#include "win/Shell.h"

#include <sys/utsname.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <cstdio>

#include "vcl/SysUtils.h"
#include "win/qtstr.h"

AnsiString SpecialFolderPath(int Index)
{
    QString path;
    switch (Index) {
    case 0: path = QStringLiteral("/usr/share"); break;  // the system's shared data: sounds, pictures
    case 1: path = QStringLiteral("/usr/bin"); break;    // the system's programs
    case 2: path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case 3:  // the applications menu serves as both the programs menu and the start menu
    case 5: path = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation); break;
    case 6: {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (!config.isEmpty()) path = config + QStringLiteral("/autostart");
        break;
    }
    case 7: path = QStandardPaths::writableLocation(QStandardPaths::HomeLocation); break;
    default: break;  // 4, the send-to folder, has no counterpart
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return FromQName(path);
}

std::vector<TFontFamilyInfo> FontFamilies()
{
    std::vector<TFontFamilyInfo> out;
    for (const QString& f : QFontDatabase::families()) {
        TFontFamilyInfo i;
        i.Name = FromQ(f);
        i.Scalable = QFontDatabase::isScalable(f);
        i.Japanese = QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese);
        // Japanese fixed-pitch faces have two widths (a full-width character takes two
        // half-width cells), which the font database does not count as fixed.
        i.FixedPitch = QFontDatabase::isFixedPitch(f);
        if (!i.FixedPitch && i.Japanese) {
            const QFontMetricsF m{QFont(f)};
            i.FixedPitch = m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W')) &&
                           m.horizontalAdvance(QChar(0x3042)) == 2 * m.horizontalAdvance(QLatin1Char('W'));
        }
        out.push_back(std::move(i));
    }
    return out;
}

AnsiString FileTypeName(const AnsiString& Path)
{
    const QString p = ToQ(Path);
    if (!QFileInfo::exists(p)) return AnsiString();
    return FromQ(QMimeDatabase().mimeTypeForFile(p).comment());
}

TOsVersion OsVersion()
{
    TOsVersion v;
    utsname u{};
    if (::uname(&u) != 0) return v;
    int n = 0;
    if (std::sscanf(u.release, "%d.%d.%d%n", &v.Major, &v.Minor, &v.Build, &n) < 3) n = 0;
    v.Extra = AnsiString(u.release + n);
    if (!v.Extra.empty() && (v.Extra[0] == '-' || v.Extra[0] == '+')) v.Extra.erase(0, 1);
    return v;
}
