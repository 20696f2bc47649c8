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

// A file or folder name from the platform: a character the code page lacks becomes '?' (see
// cp932::NameFromUtf16).
inline AnsiString FromQName(const QString& s)
{
    return cp932::NameFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                     static_cast<size_t>(s.size())));
}

// Text handed to another program (clipboard, drag and drop) has the platform's line ends, LF.
inline QString ToQForOthers(std::string_view s)
{
    QString q = ToQ(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

// Text from another program may have any line ends; in the program every one is CR LF.
inline AnsiString FromQOfOthers(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(s);
}
