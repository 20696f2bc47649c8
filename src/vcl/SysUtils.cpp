// String and file helpers of the class library layer.
#include "vcl/SysUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "win/cp932.h"

AnsiString AnsiUpperCase(const AnsiString& s) { return cp932::UpperCase(s); }
AnsiString AnsiLowerCase(const AnsiString& s) { return cp932::LowerCase(s); }
int AnsiCompareText(const AnsiString& a, const AnsiString& b) { return cp932::CompareText(a, b); }
// Compares byte by byte through std::string::compare, with no case folding and no character walk,
// and clamps the result to -1, 0 or 1.
int AnsiCompareStr(const AnsiString& a, const AnsiString& b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
bool AnsiSameText(const AnsiString& a, const AnsiString& b) { return cp932::CompareText(a, b) == 0; }
bool IsLeadByte(unsigned char c) { return cp932::IsLeadByte(c); }

// Strips every byte up to 0x20 from both ends. Trail bytes are never below 0x40, so no half of a
// double-byte character is cut off. Input that is all blanks gives an empty string.
AnsiString Trim(std::string_view S)
{
    size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
    return AnsiString(S.substr(b, e - b));
}

size_t AnsiFind(std::string_view S, std::string_view Sub, size_t From)
{
    constexpr size_t npos = std::string_view::npos;
    if (Sub.empty()) return npos;
    size_t start = From;  // a character start at or before every candidate still to check
    // The byte search may stop on a trail byte, so start walks forward by characters up to p. For
    // example, take S = lead, 'A', 'A' and Sub = "A": find gives 1, and start jumps from 0 to 2,
    // past p. The next find from 2 gives 2, where start stands, so 2 is returned.
    for (;;) {
        const size_t p = S.find(Sub, start);
        if (p == npos) return npos;
        while (start < p) start += (cp932::IsLeadByte(static_cast<unsigned char>(S[start])) && start + 1 < S.size()) ? 2 : 1;
        if (start == p) return p;
        // p was the second byte of a character; start is the character after it.
    }
}

// A lead byte in the last position counts as one byte, so a walk never steps past the end.
size_t AnsiCharLen(std::string_view S, size_t I)
{
    return I + 1 < S.size() && cp932::IsLeadByte(static_cast<unsigned char>(S[I])) ? 2 : 1;
}

// Stepping by character keeps C from matching the trail half of a character. A From past the end
// gives npos.
size_t AnsiFindChar(std::string_view S, char C, size_t From)
{
    for (size_t i = From; i < S.size(); i += AnsiCharLen(S, i))
        if (S[i] == C) return i;
    return std::string_view::npos;
}

size_t AnsiFindFirstOf(std::string_view S, std::string_view Chars, size_t From)
{
    for (size_t i = From; i < S.size(); i += AnsiCharLen(S, i))
        if (Chars.find(S[i]) != std::string_view::npos && AnsiCharLen(S, i) == 1) return i;
    return std::string_view::npos;
}

// Scans forward and keeps the last match at or before Before. Each new search starts one character
// after the previous match, so overlaps count: "aaa" searched for "aa" finds 0, then 1.
size_t AnsiRFind(std::string_view S, std::string_view Sub, size_t Before)
{
    constexpr size_t npos = std::string_view::npos;
    size_t last = npos;
    for (size_t p = AnsiFind(S, Sub); p != npos && p <= Before; p = AnsiFind(S, Sub, p + AnsiCharLen(S, p)))
        last = p;
    return last;
}

// Walks from the start because a backward walk cannot tell a lead byte from a trail byte.
size_t AnsiRFindChar(std::string_view S, char C, size_t Before)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < S.size() && i <= Before; i += AnsiCharLen(S, i))
        if (S[i] == C) last = i;
    return last;
}

size_t AnsiFindLastOf(std::string_view S, std::string_view Chars)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < S.size(); i += AnsiCharLen(S, i))
        if (AnsiCharLen(S, i) == 1 && Chars.find(S[i]) != std::string_view::npos) last = i;
    return last;
}

// For example, with S = lead, '\\' and Suffix = "\\", the bytes match. But the walk jumps from 0
// to 2, never landing on 1, so the result is false.
bool AnsiEndsWith(std::string_view S, std::string_view Suffix)
{
    if (Suffix.size() > S.size() || S.substr(S.size() - Suffix.size()) != Suffix) return false;
    // A byte below 0x40 is never the second half of a character: no need to walk the text.
    if (Suffix.empty() || static_cast<unsigned char>(Suffix[0]) < 0x40) return true;
    const size_t start = S.size() - Suffix.size();
    size_t i = 0;
    while (i < start) i += AnsiCharLen(S, i);
    return i == start;
}

// Separators are seen only at character starts. For example, "a,,b" split on ',' gives "a", "",
// "b".
std::vector<AnsiString> AnsiSplit(std::string_view S, char Sep)
{
    std::vector<AnsiString> out;
    size_t from = 0;
    for (size_t p = AnsiFindChar(S, Sep); p != std::string_view::npos; p = AnsiFindChar(S, Sep, from)) {
        out.emplace_back(S.substr(from, p - from));
        from = p + 1;
    }
    out.emplace_back(S.substr(from));
    return out;
}

// An empty Find is never found, so S comes back unchanged. For example, "abab" with "b" replaced
// by "xy" gives "axyaxy".
AnsiString AnsiReplace(std::string_view S, std::string_view Find, std::string_view Replacement)
{
    AnsiString out;
    size_t from = 0;
    for (size_t p = AnsiFind(S, Find); p != std::string_view::npos; p = AnsiFind(S, Find, from)) {
        out.append(S.substr(from, p - from)).append(Replacement);
        from = p + Find.size();
    }
    out.append(S.substr(from));
    return out;
}

std::string SysPath(const AnsiString& path) { return cp932::ToUtf8(path); }
AnsiString FromSystemPath(const std::string& path) { return cp932::NameFromUtf8(path); }

// stat follows links, so a link to a regular file counts; a folder gives false.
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

// The mode given is reduced by the process's umask.
bool CreateDir(const AnsiString& path) { return ::mkdir(SysPath(path).c_str(), 0777) == 0; }

// unlink removes a link itself, not its target, and fails on a folder.
bool DeleteFile(const AnsiString& path) { return ::unlink(SysPath(path).c_str()) == 0; }

// POSIX rename fails when the two names are on different file systems.
bool RenameFile(const AnsiString& OldName, const AnsiString& NewName)
{
    return ::rename(SysPath(OldName).c_str(), SysPath(NewName).c_str()) == 0;
}

// A plain byte search is enough here: '/' is below 0x40, so it is never a trail byte. For example,
// "a/b" gives "a/", and a name with no '/' gives an empty string.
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

// Only the name part is searched, so "d.x/f" gives an empty string. "a.tar.gz" gives ".gz", and
// ".rc" gives the whole ".rc".
AnsiString ExtractFileExt(const AnsiString& path)
{
    const AnsiString name = ExtractFileName(path);
    const size_t p = name.rfind('.');
    return p == AnsiString::npos ? AnsiString() : name.substr(p);
}

// Splits the path on '/' and rebuilds it from the kept parts. A ".." at the root is dropped. For
// example, with the working folder "/home/u", "a/../b/./c/" gives "/home/u/b/c/", and an empty
// path gives the working folder.
AnsiString ExpandFileName(const AnsiString& path)
{
    AnsiString full = path;
    if (full.empty() || full[0] != PathDelim) {
        char buf[4096];
        // When getcwd fails, for example on a working folder longer than the buffer, the path is
        // resolved against "/".
        const AnsiString cwd = ::getcwd(buf, sizeof buf) ? FromSystemPath(buf) : AnsiString("/");
        full = cwd + (cwd.empty() || cwd.back() != PathDelim ? "/" : "") + full;
    }
    std::vector<AnsiString> parts;
    size_t p = 0;
    // The bound is <= so that the part after the last '/' is also read; q is then size, and p ends
    // at size + 1.
    while (p <= full.size()) {
        const size_t q = std::min(full.find(PathDelim, p), full.size());
        const AnsiString part = full.substr(p, q - p);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        p = q + 1;
    }
    AnsiString out;
    for (const AnsiString& part : parts) out += "/" + part;
    if (out.empty() || (!full.empty() && full.back() == PathDelim && !parts.empty())) out += "/";
    return out;
}

bool ForceDirectory(const AnsiString& path)
{
    if (DirectoryExists(path)) return true;
    // The second check counts a folder that another process made between the first check and mkdir
    // as success.
    return ::mkdir(SysPath(path).c_str(), 0777) == 0 || DirectoryExists(path);
}

namespace {

void FillStatus(const struct stat& St, TDirEntry& E)
{
    E.Directory = S_ISDIR(St.st_mode);
    // A mode of 0 comes from the zeroed status of a dangling link, which therefore ends up neither
    // a folder nor special.
    E.Special = St.st_mode != 0 && !S_ISDIR(St.st_mode) && !S_ISREG(St.st_mode);
    E.Size = St.st_size;
    E.WriteTime = St.st_mtim.tv_sec;
    E.Device = St.st_dev;
    E.Inode = St.st_ino;
}

}  // namespace

// stat follows links for the status, and a separate lstat sets Link. ExactName is left as the
// caller had it.
bool FileStatus(const AnsiString& Path, TDirEntry& Entry)
{
    struct stat st;
    if (::stat(SysPath(Path).c_str(), &st) != 0) return false;
    Entry.Name = ExtractFileName(Path);
    FillStatus(st, Entry);
    struct stat lst;
    Entry.Link = ::lstat(SysPath(Path).c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    return true;
}

std::vector<TDirEntry> ListDirectory(const AnsiString& Folder)
{
    std::vector<TDirEntry> out;
    const std::string sys = SysPath(Folder);
    DIR* d = ::opendir(sys.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        TDirEntry entry;
        entry.Name = FromSystemPath(name);
        // ExactName is false when the name does not survive the trip through code page 932 and
        // back unchanged.
        entry.ExactName = SysPath(entry.Name) == name;
        // Asked relative to the open folder: a whole path would cost the system a walk each time.
        struct stat st;
        // When this fails, the entry keeps its default fields.
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.Link = S_ISLNK(st.st_mode);
            if (entry.Link && ::fstatat(::dirfd(d), name.c_str(), &st, 0) != 0) st = {};  // a dangling link: a file of no size
            FillStatus(st, entry);
        }
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

// Splits Format into runs of one letter repeated in either case; any other byte is its own run of
// one. For example, with tm_hour 9 and tm_min 5, "h:mm" gives "9:05".
AnsiString FormatDateTime(const AnsiString& Format, const struct tm& Time)
{
    AnsiString out;
    const size_t n = Format.size();
    bool afterHour = false;  // "m" right after an hour means minutes
    auto two = [&out](int V) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", V);
        out += buf;
    };
    for (size_t i = 0; i < n;) {
        const char c = Format[i];
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        size_t run = 1;
        while (i + run < n && (Format[i + run] | 0x20) == lower && std::isalpha(static_cast<unsigned char>(c))) ++run;
        // A quote with no closing quote copies the rest of Format.
        if (c == '\'' || c == '"') {
            const size_t close = Format.find(c, i + 1);  // bytes: a quote is never a trail byte
            const size_t end = close == AnsiString::npos ? n : close;
            out.append(Format, i + 1, end - i - 1);
            i = close == AnsiString::npos ? n : close + 1;
            continue;
        }
        bool hour = false;
        switch (lower) {
        case 'y':
            // Any run of three or more gives the full year; "yy" gives the year modulo 100 with
            // two digits.
            if (run >= 3) out += IntToStr(Time.tm_year + 1900);
            else two((Time.tm_year + 1900) % 100);
            break;
        case 'm':
            if (afterHour) {
                if (run >= 2) two(Time.tm_min);
                else out += IntToStr(Time.tm_min);
            } else if (run >= 2) {
                two(Time.tm_mon + 1);
            } else {
                out += IntToStr(Time.tm_mon + 1);
            }
            break;
        case 'd':
            if (run >= 2) two(Time.tm_mday);
            else out += IntToStr(Time.tm_mday);
            break;
        case 'h':
            if (run >= 2) two(Time.tm_hour);
            else out += IntToStr(Time.tm_hour);
            hour = true;
            break;
        case 'n':
            if (run >= 2) two(Time.tm_min);
            else out += IntToStr(Time.tm_min);
            break;
        case 's':
            if (run >= 2) two(Time.tm_sec);
            else out += IntToStr(Time.tm_sec);
            break;
        default:
            // A double-byte character is copied whole: its trail byte may look like a letter.
            run = cp932::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < n ? 2 : 1;
            out.append(Format, i, run);
            break;
        }
        // Only letters update afterHour. A separator such as ':' keeps it, so the "mm" of "hh:mm"
        // still means minutes.
        if (std::isalpha(static_cast<unsigned char>(c))) afterHour = hour;
        i += run;
    }
    return out;
}
