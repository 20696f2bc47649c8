// The stamp of the system's fonts: the times of fontconfig's caches and settings and Qt's version.
#include "vcl/FontStamp.h"

#include <QtGlobal>

#include <cstdlib>

#include "vcl/SysUtils.h"

AnsiString FontSetStamp()
{
    // Installing, removing or configuring fonts rewrites one of these folders (the package
    // tools rebuild the system cache; fontconfig rebuilds the user's when it finds a folder newer
    // than its cache), so their times change with every change of the fonts.
    AnsiString home;
    if (const char* h = std::getenv("HOME")) home = FromSystemPath(h);
    AnsiString userCache = home + "/.cache/fontconfig";
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) userCache = FromSystemPath(x) + "/fontconfig";
    AnsiString stamp = AnsiString("Qt ") + qVersion();
    for (const AnsiString& folder : {AnsiString("/var/cache/fontconfig"), userCache, AnsiString("/etc/fonts"),
                                     AnsiString("/etc/fonts/conf.d"), home + "/.config/fontconfig"}) {
        TDirEntry e;
        stamp += ' ';
        stamp += FileStatus(folder, e) ? IntToStr(e.WriteTime) : AnsiString("-");
    }
    return stamp;
}
