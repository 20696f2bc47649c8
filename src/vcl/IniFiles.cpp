// The class library's INI file on top of the file system: parsed files shared by name, indexed by section, replaced whole on every write.
#include "vcl/IniFiles.h"

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <string_view>

#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "vcl/SysUtils.h"
#include "win/FileWrite.h"
#include "win/cp932.h"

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

}  // namespace

// One parsed file, shared by every TIniFile of its name.
struct TIniFile::TData {
    struct TStamp {
        bool Exists = false;
        int64_t Size = 0, MTimeNs = 0, Inode = 0, Device = 0;
        bool operator==(const TStamp&) const = default;
    };

    explicit TData(AnsiString Name) : FileName(std::move(Name)) {}

    std::mutex Lock;
    const AnsiString FileName;
    std::vector<AnsiString> Lines;
    TStamp Stamp;
    uint64_t ContentHash = 0;  // of the bytes the lines came from, or were written as
    bool Loaded = false;
    bool ReadFailed = false;
    // Section headers in line order, and the first header of each name (upper case) among them.
    bool Indexed = false;
    std::vector<int> Headers;
    std::unordered_map<AnsiString, size_t> FirstHeader;

    TStamp Current() const
    {
        struct stat st;
        TStamp s;
        if (::stat(SysPath(FileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
        s.Exists = true;
        s.Size = st.st_size;
        s.MTimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.Inode = static_cast<int64_t>(st.st_ino);
        s.Device = static_cast<int64_t>(st.st_dev);
        return s;
    }

    // A time stamp this recent may not tell two writes apart: file times move in clock ticks,
    // so a change within the tick of the last one keeps time and, often, size.
    static constexpr int64_t kRacyNs = 50'000'000;

    static int64_t NowNs()
    {
        struct timespec t;
        ::clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    static uint64_t Hash(std::string_view Text) { return std::hash<std::string_view>()(Text); }

    void Refresh()
    {
        const TStamp now = Current();
        AnsiString text;
        bool haveText = false;
        if (Loaded && now == Stamp) {
            if (!now.Exists || now.MTimeNs + kRacyNs < NowNs()) return;
            // Too recent to trust the stamp alone: the bytes decide.
            try {
                text = ReadWholeFile(FileName);
            } catch (const EStreamError&) {
                return;
            }
            if (Hash(text) == ContentHash) return;
            haveText = true;
        }
        Lines.clear();
        Indexed = false;
        Stamp = now;
        Loaded = true;
        ReadFailed = false;
        ContentHash = Hash(std::string_view());
        if (!now.Exists) return;
        if (!haveText) {
            try {
                text = ReadWholeFile(FileName);
            } catch (const EStreamError&) {
                // An unreadable file reads as empty, like a missing one; writing to it raises.
                ReadFailed = true;
                Loaded = false;
                return;
            }
        }
        ContentHash = Hash(text);
        size_t p = 0;
        while (p < text.size()) {
            const size_t start = p;
            while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
            Lines.push_back(text.substr(start, p - start));
            if (p < text.size() && text[p] == '\r') ++p;
            if (p < text.size() && text[p] == '\n') ++p;
        }
    }

    void Changed() { Indexed = false; }

    void Index()
    {
        if (Indexed) return;
        Headers.clear();
        FirstHeader.clear();
        AnsiString name;
        for (int i = 0; i < static_cast<int>(Lines.size()); ++i) {
            if (!SectionName(Lines[static_cast<size_t>(i)], name)) continue;
            FirstHeader.emplace(cp932::UpperCase(name), Headers.size());
            Headers.push_back(i);
        }
        Indexed = true;
    }

    // Line index of the section header, or -1; End receives the index after its last line.
    int FindSection(const AnsiString& Section, int* End)
    {
        Index();
        const auto it = FirstHeader.find(cp932::UpperCase(Section));
        if (it == FirstHeader.end()) return -1;
        if (End) *End = it->second + 1 < Headers.size() ? Headers[it->second + 1] : static_cast<int>(Lines.size());
        return Headers[it->second];
    }

    // Line index of the key inside the section's lines, or -1.
    int FindKey(int First, int End, const AnsiString& Ident) const
    {
        AnsiString key;
        for (int i = First; i < End; ++i)
            if (KeyValue(Lines[static_cast<size_t>(i)], &key, nullptr) && AnsiSameText(key, Ident)) return i;
        return -1;
    }

    // The content goes to the disk as one replacement: a failing write (a full disk) never
    // leaves the settings half written.
    void Save()
    {
        const AnsiString error = Format(SIniFileWriteError, FileName.c_str());
        // A file that exists but could not be read must not be replaced by the few lines we know.
        if (ReadFailed) {
            Loaded = false;
            throw EIniFileException(error);
        }
        size_t size = 0;
        for (const AnsiString& line : Lines) size += line.size() + 2;
        AnsiString text;
        text.reserve(size);
        for (const AnsiString& line : Lines) {
            text += line;
            text += "\r\n";
        }
        try {
            // Settings are many small writes; the replacement by rename keeps them whole
            // without waiting for the disk each time.
            WriteFileReplacing(FileName, text, false);
            ContentHash = Hash(text);
        } catch (const EStreamError&) {
            // The lines in memory are not what the disk holds: read them again.
            Loaded = false;
            throw EIniFileException(error);
        }
        Stamp = Current();
    }
};

namespace {

// Parsed files by name: those in use, and the few used last, which stay parsed for the next
// object on the same name.
class TIniCache {
public:
    std::shared_ptr<TIniFile::TData> Get(const AnsiString& FileName)
    {
        std::lock_guard<std::mutex> lock(FLock);
        std::shared_ptr<TIniFile::TData> data;
        if (auto it = FLive.find(FileName); it != FLive.end()) data = it->second.lock();
        if (!data) {
            data = std::make_shared<TIniFile::TData>(FileName);
            FLive[FileName] = data;
        }
        FRecent.remove(data);
        FRecent.push_front(data);
        if (FRecent.size() > kKept) FRecent.pop_back();
        if (FLive.size() > 4 * kKept) {
            for (auto it = FLive.begin(); it != FLive.end();) it = it->second.expired() ? FLive.erase(it) : std::next(it);
        }
        return data;
    }

private:
    static constexpr size_t kKept = 8;
    std::mutex FLock;
    std::unordered_map<AnsiString, std::weak_ptr<TIniFile::TData>> FLive;
    std::list<std::shared_ptr<TIniFile::TData>> FRecent;
};

TIniCache& Cache()
{
    static TIniCache* cache = new TIniCache;  // lives until the process ends
    return *cache;
}

// A list's total written as a plain decimal number.
bool IsDecimal(const AnsiString& Text)
{
    size_t i = Text.size() > 1 && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
    if (i >= Text.size()) return false;
    for (; i < Text.size(); ++i)
        if (Text[i] < '0' || Text[i] > '9') return false;
    return true;
}

// The item number of a key "0", "1", ... (no sign, no leading zero), or -1.
long long ItemNumber(const AnsiString& Key)
{
    if (Key.empty() || Key.size() > 10 || (Key.size() > 1 && Key[0] == '0')) return -1;
    long long n = 0;
    for (char c : Key) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

TIniFile::TIniFile(const AnsiString& FileName) : FFileName(FileName), FData(Cache().Get(FileName)) {}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default)
{
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    int end;
    const int sec = FData->FindSection(Section, &end);
    if (sec < 0) return Default;
    const int k = FData->FindKey(sec + 1, end, Ident);
    if (k < 0) return Default;
    AnsiString value;
    KeyValue(FData->Lines[static_cast<size_t>(k)], nullptr, &value);
    return ProfileValue(value);
}

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    // A line break would start a line of its own and corrupt the file for every later read.
    if (HasLineBreak(Section) || HasLineBreak(Ident) || HasLineBreak(Value))
        throw EIniFileException(Format(SIniFileWriteError, FFileName.c_str()));
    std::lock_guard<std::mutex> lock(FData->Lock);
    TData& d = *FData;
    d.Refresh();
    std::vector<AnsiString>& lines = d.Lines;
    const AnsiString line = Trim(Ident) + "=" + Value;
    int end;
    const int sec = d.FindSection(Section, &end);
    if (sec < 0) {
        lines.push_back("[" + Section + "]");
        lines.push_back(line);
        d.Changed();
    } else if (const int k = d.FindKey(sec + 1, end, Ident); k >= 0) {
        AnsiString key;
        KeyValue(lines[static_cast<size_t>(k)], &key, nullptr);
        lines[static_cast<size_t>(k)] = key + "=" + Value;  // keeps the key's own spelling
    } else {
        // After the section's last entry, so blank lines that separate sections stay between them.
        int at = end;
        while (at > sec + 1 && IsEmptyLine(lines[static_cast<size_t>(at - 1)])) --at;
        lines.insert(lines.begin() + at, line);
        d.Changed();
    }
    d.Save();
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
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    return FData->FindSection(Section, nullptr) >= 0;
}

bool TIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident)
{
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    int end;
    const int sec = FData->FindSection(Section, &end);
    return sec >= 0 && FData->FindKey(sec + 1, end, Ident) >= 0;
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    int end;
    const int sec = FData->FindSection(Section, &end);
    AnsiString key;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FData->Lines[static_cast<size_t>(i)], &key, nullptr)) Strings->Add(key);
}

void TIniFile::ReadSections(TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    FData->Index();
    AnsiString name;
    for (int line : FData->Headers)
        if (SectionName(FData->Lines[static_cast<size_t>(line)], name)) Strings->Add(name);
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    int end;
    const int sec = FData->FindSection(Section, &end);
    AnsiString key, value;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FData->Lines[static_cast<size_t>(i)], &key, &value)) Strings->Add(key + "=" + value);
}

void TIniFile::EraseSection(const AnsiString& Section)
{
    std::lock_guard<std::mutex> lock(FData->Lock);
    TData& d = *FData;
    d.Refresh();
    int end;
    const int sec = d.FindSection(Section, &end);
    if (sec < 0) return;
    d.Lines.erase(d.Lines.begin() + sec, d.Lines.begin() + end);
    d.Changed();
    d.Save();
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    std::lock_guard<std::mutex> lock(FData->Lock);
    TData& d = *FData;
    d.Refresh();
    int end;
    const int sec = d.FindSection(Section, &end);
    if (sec < 0) return;
    const int k = d.FindKey(sec + 1, end, Ident);
    if (k < 0) return;
    d.Lines.erase(d.Lines.begin() + k);
    d.Changed();
    d.Save();
}

int TIniFile::ReadNumberedList(const AnsiString& Section, TStrings* List, bool Strict)
{
    std::unordered_map<long long, AnsiString> items;
    int total = 0;
    {
        std::lock_guard<std::mutex> lock(FData->Lock);
        TData& d = *FData;
        d.Refresh();
        int end = 0;
        const int sec = d.FindSection(Section, &end);
        AnsiString totalText = "0";
        if (sec >= 0)
            if (const int k = d.FindKey(sec + 1, end, "total"); k >= 0) {
                KeyValue(d.Lines[static_cast<size_t>(k)], nullptr, &totalText);
                totalText = ProfileValue(totalText);
            }
        if (Strict && !IsDecimal(totalText)) throw EConvertError(Format("'%s' は整数ではありません", totalText.c_str()));
        total = StrToIntDef(totalText, 0);
        // One pass over the section; the first line of a key counts, as for every read.
        AnsiString key, value;
        for (int i = sec + 1; sec >= 0 && i < end; ++i) {
            if (!KeyValue(d.Lines[static_cast<size_t>(i)], &key, &value)) continue;
            const long long n = ItemNumber(key);
            if (n >= 0 && n < total) items.emplace(n, value);
        }
    }
    TUpdateLock ulock(List);
    for (long long i = 0;; ++i) {
        const auto it = items.find(i);
        if (it == items.end()) break;
        List->Add(ProfileValue(it->second));
    }
    return total;
}
