// Streams as hexadecimal text lines in INI files.
#include "editor/vStreamUtils.h"

#include <algorithm>

#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int BytesPerLine = 32;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of one or two hexadecimal digits; 0 when any of them is not one.
unsigned char HexByte(const char* p, size_t n)
{
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = HexDigit(p[i]);
        if (d < 0) return 0;
        v = v * 16 + d;
    }
    return static_cast<unsigned char>(v);
}

}  // namespace

void StreamToStrings(TStream* Stream, TStrings* Strings)
{
    static const char digits[] = "0123456789ABCDEF";
    TUpdateLock lock(Strings);
    Strings->Clear();
    unsigned char buf[BytesPerLine];
    for (;;) {
        const long n = Stream->Read(buf, BytesPerLine);
        if (n <= 0) break;
        AnsiString line;
        line.reserve(static_cast<size_t>(n) * 2);
        for (long i = 0; i < n; ++i) {
            line += digits[buf[i] >> 4];
            line += digits[buf[i] & 15];
        }
        Strings->Add(line);
        if (n < BytesPerLine) break;
    }
}

void StringsToStream(TStrings* Strings, TStream* Stream)
{
    for (int i = 0; i < Strings->Count(); ++i) {
        const AnsiString line = Strings->Get(i);
        AnsiString bytes;
        for (size_t p = 0; p < line.size(); p += 2) {
            const size_t n = line.size() - p < 2 ? 1 : 2;
            bytes += static_cast<char>(HexByte(line.data() + p, n));
        }
        Stream->WriteBuffer(bytes.data(), static_cast<long>(bytes.size()));
    }
}

void IniWriteStream(TStream* Stream, const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident)
{
    TStringList lines;
    StreamToStrings(Stream, &lines);
    TIniFile ini(FileName);
    const int count = lines.Count();
    // The data lines beyond the new count go, found among the keys present rather than by the
    // stored count, which a broken file may make huge.
    TStringList keys;
    ini.ReadSection(Section, &keys);
    const AnsiString prefix = Ident + "_d";
    for (int i = 0; i < keys.Count(); ++i) {
        const AnsiString key = keys.Get(i);
        if (key.size() <= prefix.size() || !AnsiSameText(key.substr(0, prefix.size()), prefix)) continue;
        const AnsiString number = key.substr(prefix.size());
        if (number.find_first_not_of("0123456789") != AnsiString::npos || number.size() > 9) continue;
        if (StrToIntDef(number, 0) >= count) ini.DeleteKey(Section, key);
    }
    if (count == 0) {
        ini.DeleteKey(Section, Ident + "_c");
        return;
    }
    ini.WriteString(Section, Ident + "_c", IntToStr(count));
    for (int i = 0; i < count; ++i) ini.WriteString(Section, Ident + "_d" + IntToStr(i), lines.Get(i));
}

void IniReadStream(TStream* Stream, const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident)
{
    TIniFile ini(FileName);
    // Every data line is a key of the section: a stored count beyond them reads what is there.
    TStringList keys;
    ini.ReadSection(Section, &keys);
    const int count = std::min(StrToIntDef(ini.ReadString(Section, Ident + "_c", "0"), 0), keys.Count());
    if (count <= 0) return;
    TStringList lines;
    for (int i = 0; i < count; ++i) lines.Add(ini.ReadString(Section, Ident + "_d" + IntToStr(i), ""));
    StringsToStream(&lines, Stream);
}
