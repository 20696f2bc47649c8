// Shell and system services: special folders, installed fonts, file type names and the system's version.
#pragma once

#include <vector>

#include "vcl/System.h"

// Special folders by index, without a trailing '/': 0 the system's shared data (/usr/share),
// 1 its programs (/usr/bin), 2 the desktop, 3 and 5 the applications menu, 6 the programs
// started with the session, 7 the home folder; 4 (send-to) has no counterpart and, like any
// other index, gives an empty text.
AnsiString SpecialFolderPath(int Index);

struct TFontFamilyInfo {
    AnsiString Name;
    bool Scalable = false;    // an outline font
    bool Japanese = false;    // it writes Japanese
    bool FixedPitch = false;  // every character as wide as the others of its kind
};
// The installed font families, in the font database's order.
std::vector<TFontFamilyInfo> FontFamilies();

// The desktop's description of the kind of file (empty when it has none).
AnsiString FileTypeName(const AnsiString& Path);

struct TOsVersion {
    // The family of systems whose versions have names of their own: 1 the 9x family, 2 the NT
    // family, 0 any other (this system).
    int Platform = 0;
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    AnsiString Extra;  // what follows the numbers of the release
};
TOsVersion OsVersion();
