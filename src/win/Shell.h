// Shell and system services: special folders, installed fonts, file type names and the system's version.
#pragma once

#include <vector>

#include "vcl/System.h"

// Special folders by index: 2 the desktop, 3 the applications menu, 6 the programs started
// with the session; the other indexes have no counterpart here and give an empty text.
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
    AnsiString Name;  // empty: none of the names the program knows
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    AnsiString Extra;  // what follows the numbers of the release
};
TOsVersion OsVersion();
