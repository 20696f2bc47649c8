// The class library's INI file on top of the file system.
#include "vcl/IniFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "vcl/SysUtils.h"

namespace {

const char* const SIniFileWriteError = "%s に書き込めません";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

AnsiString Trim(const AnsiString& s, size_t from = 0, size_t to = AnsiString::npos)
{
    if (to > s.size()) to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// "[name]" with optional blanks; the name is trimmed.
bool SectionName(const AnsiString& line, AnsiString& name)
{
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p >= line.size() || line[p] != '[') return false;
    const size_t close = line.find(']', p + 1);
    name = Trim(line, p + 1, close == AnsiString::npos ? line.size() : close);
    return true;
}

bool IsComment(const AnsiString& line)
{
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    return p < line.size() && line[p] == ';';
}

// "key=value"; false for lines without "=" and for comments.
bool KeyValue(const AnsiString& line, AnsiString* key, AnsiString* value)
{
    if (IsComment(line)) return false;
    const size_t eq = line.find('=');
    if (eq == AnsiString::npos) return false;
    if (key) *key = Trim(line, 0, eq);
    if (value) *value = Trim(line, eq + 1);
    return true;
}

bool IsEmptyLine(const AnsiString& line) { return Trim(line).empty(); }

// The platform's profile functions drop one pair of enclosing quotes and hand back at most
// MaxValueLength bytes; the cut never splits a double-byte character.
AnsiString ProfileValue(AnsiString value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > TIniFile::MaxValueLength) {
        size_t cut = 0;
        while (cut < TIniFile::MaxValueLength) {
            const size_t step = IsLeadByte(static_cast<unsigned char>(value[cut])) ? 2 : 1;
            if (cut + step > TIniFile::MaxValueLength) break;
            cut += step;
        }
        value.resize(cut);
    }
    return value;
}

bool HasLineBreak(const AnsiString& s) { return s.find_first_of("\r\n") != AnsiString::npos; }

bool WriteAll(int fd, const AnsiString& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TIniFile::TIniFile(const AnsiString& FileName) : FFileName(FileName) {}

TIniFile::TFileStamp TIniFile::Stamp() const
{
    struct stat st;
    TFileStamp s;
    if (::stat(SysPath(FFileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.Exists = true;
    s.Size = st.st_size;
    s.MTimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Inode = static_cast<int64_t>(st.st_ino);
    return s;
}

void TIniFile::Refresh()
{
    const TFileStamp now = Stamp();
    if (FLoaded && now == FStamp) return;
    FLines.clear();
    FSectionsValid = false;
    FStamp = now;
    FLoaded = true;
    FReadFailed = false;
    if (!now.Exists) return;
    AnsiString text;
    try {
        text = ReadWholeFile(FFileName);
    } catch (const EStreamError&) {
        // An unreadable file reads as empty, like a missing one; writing to it raises.
        FReadFailed = true;
        FLoaded = false;
        return;
    }
    size_t p = 0;
    while (p < text.size()) {
        const size_t start = p;
        while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
        FLines.push_back(text.substr(start, p - start));
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
    }
}

// New content for an existing file goes to a temporary file that then replaces the old one, so
// a failing write (a full disk) never leaves the settings half written. A new file, a link, or a
// file in a folder where no temporary file can be made is written in place.
void TIniFile::Save()
{
    FSectionsValid = false;  // every change of the lines ends here
    const AnsiString error = Format(SIniFileWriteError, FFileName.c_str());
    // After a failure the lines in memory are not what the disk holds: read them again.
    auto fail = [&]() {
        FLoaded = false;
        throw EIniFileException(error);
    };
    // A file that exists but could not be read must not be replaced by the few lines we know.
    if (FReadFailed) fail();
    AnsiString text;
    for (const AnsiString& line : FLines) {
        text += line;
        text += "\r\n";
    }
    const std::string path = SysPath(FFileName);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string tmpl = path + ".XXXXXX";
        const int fd = ::mkstemp(tmpl.data());
        if (fd >= 0) {
            bool ok = WriteAll(fd, text) && ::fchmod(fd, st.st_mode & 07777) == 0;
            ok = ::close(fd) == 0 && ok;
            if (ok && ::rename(tmpl.c_str(), path.c_str()) == 0) {
                FStamp = Stamp();
                return;
            }
            ::unlink(tmpl.c_str());
            fail();
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail();
    const bool ok = WriteAll(fd, text);
    if (::close(fd) != 0 || !ok) fail();
    FStamp = Stamp();
}

int TIniFile::FindSection(const AnsiString& Section, int* End) const
{
    if (!FSectionsValid) {
        // Names compare as AnsiSameText does: ASCII letters folded outside trail bytes.
        FSections.clear();
        const int n = static_cast<int>(FLines.size());
        std::vector<std::pair<int, AnsiString>> headers;
        AnsiString name;
        for (int i = 0; i < n; ++i)
            if (SectionName(FLines[static_cast<size_t>(i)], name)) headers.emplace_back(i, AnsiUpperCase(name));
        for (size_t h = 0; h < headers.size(); ++h)
            FSections.try_emplace(headers[h].second, headers[h].first,
                                  h + 1 < headers.size() ? headers[h + 1].first : n);
        FSectionsValid = true;
    }
    const auto it = FSections.find(AnsiUpperCase(Section));
    if (it == FSections.end()) return -1;
    if (End) *End = it->second.second;
    return it->second.first;
}

int TIniFile::FindKey(int First, int End, const AnsiString& Ident) const
{
    AnsiString key;
    for (int i = First; i < End; ++i)
        if (KeyValue(FLines[static_cast<size_t>(i)], &key, nullptr) && AnsiSameText(key, Ident)) return i;
    return -1;
}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default)
{
    Refresh();
    int end;
    const int sec = FindSection(Section, &end);
    if (sec < 0) return Default;
    const int k = FindKey(sec + 1, end, Ident);
    if (k < 0) return Default;
    AnsiString value;
    KeyValue(FLines[static_cast<size_t>(k)], nullptr, &value);
    return ProfileValue(value);
}

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    // A line break would start a line of its own and corrupt the file for every later read.
    if (HasLineBreak(Section) || HasLineBreak(Ident) || HasLineBreak(Value))
        throw EIniFileException(Format(SIniFileWriteError, FFileName.c_str()));
    Refresh();
    const AnsiString line = Trim(Ident) + "=" + Value;
    int end;
    const int sec = FindSection(Section, &end);
    if (sec < 0) {
        FLines.push_back("[" + Section + "]");
        FLines.push_back(line);
    } else if (const int k = FindKey(sec + 1, end, Ident); k >= 0) {
        AnsiString key;
        KeyValue(FLines[static_cast<size_t>(k)], &key, nullptr);
        FLines[static_cast<size_t>(k)] = key + "=" + Value;  // keeps the key's own spelling
    } else {
        // After the section's last entry, so blank lines that separate sections stay between them.
        int at = end;
        while (at > sec + 1 && IsEmptyLine(FLines[static_cast<size_t>(at - 1)])) --at;
        FLines.insert(FLines.begin() + at, line);
    }
    Save();
}

int TIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default)
{
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default)
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

bool TIniFile::SectionExists(const AnsiString& Section)
{
    Refresh();
    return FindSection(Section, nullptr) >= 0;
}

bool TIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident)
{
    Refresh();
    int end;
    const int sec = FindSection(Section, &end);
    return sec >= 0 && FindKey(sec + 1, end, Ident) >= 0;
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings)
{
    Refresh();
    TUpdateLock lock(Strings);
    Strings->Clear();
    int end;
    const int sec = FindSection(Section, &end);
    AnsiString key;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FLines[static_cast<size_t>(i)], &key, nullptr)) Strings->Add(key);
}

void TIniFile::ReadSections(TStrings* Strings)
{
    Refresh();
    TUpdateLock lock(Strings);
    Strings->Clear();
    AnsiString name;
    for (const AnsiString& line : FLines)
        if (SectionName(line, name)) Strings->Add(name);
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    Refresh();
    TUpdateLock lock(Strings);
    Strings->Clear();
    int end;
    const int sec = FindSection(Section, &end);
    AnsiString key, value;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FLines[static_cast<size_t>(i)], &key, &value)) Strings->Add(key + "=" + value);
}

void TIniFile::ReadSectionPairs(const AnsiString& Section, TKeyValues& Pairs)
{
    Refresh();
    Pairs.clear();
    int end;
    const int sec = FindSection(Section, &end);
    AnsiString key, value;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FLines[static_cast<size_t>(i)], &key, &value)) Pairs.emplace_back(key, ProfileValue(value));
}

void TIniFile::WriteStrings(const AnsiString& Section, const TKeyValues& Pairs)
{
    const AnsiString error = Format(SIniFileWriteError, FFileName.c_str());
    if (HasLineBreak(Section)) throw EIniFileException(error);
    for (const auto& [key, value] : Pairs)
        if (HasLineBreak(key) || HasLineBreak(value)) throw EIniFileException(error);
    Refresh();
    int end;
    int sec = FindSection(Section, &end);
    if (sec < 0) {
        FLines.push_back("[" + Section + "]");
        sec = static_cast<int>(FLines.size()) - 1;
        end = sec + 1;
    }
    // Keys are found through an index of the section's lines (the first of equal keys, as
    // ReadString finds it); new keys go after the section's last entry, in the given order.
    std::map<AnsiString, size_t> lines;
    AnsiString key;
    for (int i = end - 1; i > sec; --i)
        if (KeyValue(FLines[static_cast<size_t>(i)], &key, nullptr)) lines[AnsiUpperCase(key)] = static_cast<size_t>(i);
    std::map<AnsiString, size_t> added;
    std::vector<AnsiString> fresh;
    for (const auto& [ident, value] : Pairs) {
        const AnsiString k = AnsiUpperCase(Trim(ident));
        if (const auto it = lines.find(k); it != lines.end()) {
            KeyValue(FLines[it->second], &key, nullptr);
            FLines[it->second] = key + "=" + value;
        } else if (const auto a = added.find(k); a != added.end()) {
            fresh[a->second] = Trim(ident) + "=" + value;
        } else {
            added[k] = fresh.size();
            fresh.push_back(Trim(ident) + "=" + value);
        }
    }
    int at = end;
    while (at > sec + 1 && IsEmptyLine(FLines[static_cast<size_t>(at - 1)])) --at;
    FLines.insert(FLines.begin() + at, fresh.begin(), fresh.end());
    Save();
}

void TIniFile::EraseSection(const AnsiString& Section)
{
    Refresh();
    int end;
    const int sec = FindSection(Section, &end);
    if (sec < 0) return;
    FLines.erase(FLines.begin() + sec, FLines.begin() + end);
    Save();
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    Refresh();
    int end;
    const int sec = FindSection(Section, &end);
    if (sec < 0) return;
    const int k = FindKey(sec + 1, end, Ident);
    if (k < 0) return;
    FLines.erase(FLines.begin() + k);
    Save();
}
