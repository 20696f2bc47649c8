// Formatting and number conversion of the class library layer.
#include "vcl/System.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vclmsg {
const char* const SListIndexError = "リストのインデックスが範囲を超えています (%d)";
const char* const SFOpenError = "ファイル %s を開けません";
const char* const SFCreateError = "ファイル %s を作成できません";
const char* const SReadError = "ストリームの読み込みエラー";
const char* const SWriteError = "ストリームの書き込みエラー";
const char* const SAssignError = "%s を %s に代入できません";
const char* const SOperationAborted = "操作は中止されました";
const char* const SOutOfMemory = "メモリが不足しています";
const char* const SUnknownException = "不明な例外が発生しました";
}  // namespace vclmsg

void Abort() { throw EAbort(vclmsg::SOperationAborted); }

// Formats in two passes: the first vsnprintf only measures. The va_copy is needed because that
// first pass uses up ap. An encoding error (a negative n) or empty output gives an empty string.
AnsiString Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    AnsiString out;
    if (n > 0) {
        // One extra byte holds the terminating NUL that vsnprintf writes; the next resize drops
        // it.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

AnsiString IntToStr(long long v) { return std::to_string(v); }

// Accepts surrounding spaces and tabs, hexadecimal after '$' or "0x", and decimal otherwise. The
// value must fit in 32 bits. For example, " $1F " gives 31.
static bool ParseInt(const AnsiString& s, int& out)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return false;
    const char* begin = s.c_str() + i;
    char* end = nullptr;
    errno = 0;
    long long v;
    const char* digits = begin;
    if (*begin == '$') v = std::strtoll(digits = begin + 1, &end, 16);
    else if (begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) v = std::strtoll(digits = begin + 2, &end, 16);
    else v = std::strtoll(begin, &end, 10);
    if (end == digits || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the trailing blanks fails the parse, so "12a" is rejected.
    if (static_cast<size_t>(end - s.c_str()) != s.size()) return false;
    out = static_cast<int>(v);
    return true;
}

int StrToIntDef(const AnsiString& s, int def)
{
    int v;
    return ParseInt(s, v) ? v : def;
}

int StrToInt(const AnsiString& s)
{
    int v;
    // Throws EConvertError naming the text that did not parse.
    if (!ParseInt(s, v)) throw EConvertError(Format("'%s' は整数ではありません", s.c_str()));
    return v;
}
