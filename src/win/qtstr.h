// Conversion between the program's code page 932 strings and Qt strings (platform layer only).
#pragma once

#include <QString>

#include "vcl/System.h"
#include "win/cp932.h"

inline QString ToQ(const AnsiString& s)
{
    const std::u16string w = cp932::ToUtf16(s);
    return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

inline AnsiString FromQ(const QString& s)
{
    return cp932::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                 static_cast<size_t>(s.size())));
}
