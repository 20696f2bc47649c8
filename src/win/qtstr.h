// Conversion between the program's code page 932 strings and Qt strings (platform layer only).
#pragma once

#include <QString>

#include "vcl/System.h"
#include "win/cp932.h"

inline QString ToQ(std::string_view s)
{
    // Converted straight into the string's own buffer: a large text is copied once.
    QString q(static_cast<qsizetype>(s.size()), Qt::Uninitialized);
    q.truncate(static_cast<qsizetype>(cp932::ToUtf16(s, reinterpret_cast<char16_t*>(q.data()))));
    return q;
}

inline AnsiString FromQ(const QString& s)
{
    return cp932::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                 static_cast<size_t>(s.size())));
}
