// String and file helpers of the class library layer.
#include "vcl/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include "win/cp932.h"

AnsiString AnsiUpperCase(const AnsiString& s) { return cp932::UpperCase(s); }
AnsiString AnsiLowerCase(const AnsiString& s) { return cp932::LowerCase(s); }
int AnsiCompareText(const AnsiString& a, const AnsiString& b) { return cp932::CompareText(a, b); }
int AnsiCompareStr(const AnsiString& a, const AnsiString& b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
bool AnsiSameText(const AnsiString& a, const AnsiString& b) { return cp932::CompareText(a, b) == 0; }
bool IsLeadByte(unsigned char c) { return cp932::IsLeadByte(c); }

std::string SysPath(const AnsiString& path) { return cp932::ToUtf8(path); }
AnsiString FromSystemPath(const std::string& path) { return cp932::FromUtf8(path); }

bool FileExists(const AnsiString& path)
{
    struct stat st;
    return ::stat(SysPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const AnsiString& path)
{
    struct stat st;
    return ::stat(SysPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& path) { return ::unlink(SysPath(path).c_str()) == 0; }

AnsiString ExtractFilePath(const AnsiString& path)
{
    const size_t p = path.rfind(PathDelim);
    return p == AnsiString::npos ? AnsiString() : path.substr(0, p + 1);
}

AnsiString ExtractFileName(const AnsiString& path)
{
    const size_t p = path.rfind(PathDelim);
    return p == AnsiString::npos ? path : path.substr(p + 1);
}

AnsiString ExtractFileExt(const AnsiString& path)
{
    const AnsiString name = ExtractFileName(path);
    const size_t p = name.rfind('.');
    return p == AnsiString::npos ? AnsiString() : name.substr(p);
}
