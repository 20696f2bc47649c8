// The class library's INI file on top of the file system: parsed files shared by name, indexed by section, replaced whole on every write that changes them.
#include "vcl/IniFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/SysUtils.h"
#include "win/FileWrite.h"
#include "win/cp932.h"

namespace {

const char* const SIniFileWriteError = "%s に書き込めません";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view s, size_t from = 0, size_t to = std::string_view::npos)
{
    if (to > s.size()) to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// "[name]" with optional blanks; the name is trimmed. Names are folder paths and file names,
// which may hold "]" as a character and as the second byte of a double-byte one (ゼ is 83 5D):
// the name runs to the "]" that ends the line, else to the first "]" character.
bool SectionName(std::string_view line, std::string_view& name)
{
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p >= line.size() || line[p] != '[') return false;
    size_t first = std::string_view::npos, last = std::string_view::npos;
    for (size_t i = p + 1; i < line.size(); i += cp932::IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1) {
        if (line[i] != ']') continue;
        if (first == std::string_view::npos) first = i;
        last = i;
    }
    const bool closesLine = last != std::string_view::npos && TrimView(line, last + 1).empty();
    const size_t close = closesLine ? last : first;
    name = TrimView(line, p + 1, close == std::string_view::npos ? line.size() : close);
    return true;
}

bool IsComment(std::string_view line)
{
    size_t p = 0;
    while (p < line.size() && IsBlank(line[p])) ++p;
    return p < line.size() && line[p] == ';';
}

// "key=value"; false for lines without "=" and for comments.
bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value)
{
    if (IsComment(line)) return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    if (key) *key = TrimView(line, 0, eq);
    if (value) *value = TrimView(line, eq + 1);
    return true;
}

bool IsEmptyLine(std::string_view line) { return TrimView(line).empty(); }

// The platform's profile functions drop one pair of enclosing quotes and hand back at most
// MaxValueLength bytes; the cut never splits a double-byte character.
AnsiString ProfileValue(std::string_view value)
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
        value = value.substr(0, cut);
    }
    return AnsiString(value);
}

bool HasLineBreak(const AnsiString& s) { return s.find_first_of("\r\n") != AnsiString::npos; }

// An item as a value that reads back as the item: one pair of quotes more where reading would
// trim blanks from it or take a pair of quotes off it.
AnsiString ListValue(const AnsiString& Item)
{
    if (Item.empty()) return Item;
    const char first = Item.front(), last = Item.back();
    const bool quoted = Item.size() >= 2 && (first == '"' || first == '\'') && last == first;
    if (!quoted && !IsBlank(first) && !IsBlank(last)) return Item;
    return "\"" + Item + "\"";
}

// Section names match without regard to ASCII letter case (a trail byte as it stands); the hash
// folds every ASCII letter, which only makes some names share a bucket.
struct TNameHash {
    size_t operator()(std::string_view s) const
    {
        size_t h = 1469598103934665603ull;
        for (char ch : s) h = (h ^ static_cast<unsigned char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch)) * 1099511628211ull;
        return h;
    }
};
struct TNameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return a.size() == b.size() && cp932::CompareText(a, b) == 0; }
};

}  // namespace

// One parsed file, shared by every TIniFile of its name. Its lines are views into the bytes
// read from the file and into the lines written since, which stay put until the next read.
struct TIniFile::TData {
    struct TStamp {
        bool Exists = false;
        int64_t Size = 0, MTimeNs = 0, Inode = 0, Device = 0;
        bool operator==(const TStamp&) const = default;
    };

    explicit TData(AnsiString Name) : FileName(std::move(Name)) {}

    std::mutex Lock;
    const AnsiString FileName;
    std::vector<std::string_view> Lines;
    TStamp Stamp;
    uint64_t ContentHash = 0;  // of the bytes the lines came from or were written as
    bool Loaded = false;
    bool ReadFailed = false;
    // Section headers in line order, and the first header of each name among them.
    bool Indexed = false;
    std::vector<int> Headers;
    std::vector<std::string_view> HeaderNames;
    // Open addressing: slot = 1 + index into Headers of the first header of a name, 0 empty;
    // never more than half full.
    std::vector<uint32_t> Slots;

    // A time stamp this recent may not tell two writes apart: file times move in clock ticks,
    // so a change within the tick of the last one keeps time and, often, size. Such a file is
    // compared by its bytes, unless it is too large to read at every use.
    static constexpr int64_t kRacyNs = 50'000'000;
    static constexpr int64_t kRacyMaxSize = 1 << 20;

    static bool Racy(const TStamp& S) { return S.Exists && S.Size <= kRacyMaxSize && S.MTimeNs + kRacyNs >= NowNs(); }

    static int64_t NowNs()
    {
        struct timespec t;
        ::clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    static uint64_t Hash(std::string_view Text) { return std::hash<std::string_view>()(Text); }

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

    // The lines of Text (which this object keeps) become the content.
    void TakeText(AnsiString Text)
    {
        Lines.clear();
        FOwn.clear();
        FOwnBytes = 0;
        FBase = std::move(Text);
        Indexed = false;
        const std::string_view text = FBase;
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        Lines.reserve(static_cast<size_t>(std::count(begin, end, '\n')) + 1);
        // The next CR and the next LF, each found by a fast search and kept until passed.
        auto next = [end](const char* From, char C) {
            const void* f = std::memchr(From, C, static_cast<size_t>(end - From));
            return f ? static_cast<const char*>(f) : end;
        };
        const char* cr = next(begin, '\r');
        const char* lf = next(begin, '\n');
        for (const char* p = begin; p < end;) {
            if (cr < p) cr = next(p, '\r');
            if (lf < p) lf = next(p, '\n');
            const char* e = std::min(cr, lf);
            Lines.emplace_back(p, static_cast<size_t>(e - p));
            p = e;
            if (p < end && *p == '\r') ++p;
            if (p < end && *p == '\n') ++p;
        }
    }

    // A line of new text, kept as long as the content.
    std::string_view Keep(AnsiString Line)
    {
        FOwn.push_back(std::move(Line));
        FOwnBytes += FOwn.back().size();
        return FOwn.back();
    }

    void Refresh()
    {
        const TStamp now = Current();
        AnsiString text;
        bool haveText = false;
        if (Loaded && now == Stamp) {
            if (!Racy(now)) return;
            // Too recent to trust the stamp alone: the bytes decide.
            try {
                text = ReadWholeFile(FileName);
            } catch (const EStreamError&) {
                return;
            }
            if (Hash(text) == ContentHash) return;
            haveText = true;
        }
        Stamp = now;
        Loaded = true;
        ReadFailed = false;
        if (now.Exists && !haveText) {
            try {
                text = ReadWholeFile(FileName);
            } catch (const EStreamError&) {
                // An unreadable file reads as empty, like a missing one; writing to it raises.
                ReadFailed = true;
                Loaded = false;
                text.clear();
            }
        }
        // The bytes are needed again only while the time cannot be trusted.
        if (Racy(now)) ContentHash = Hash(text);
        TakeText(std::move(text));
    }

    void Changed() { Indexed = false; }

    // A line went in at At (Count 1) or out of it (Count -1) inside a section: the headers
    // below move with it.
    void Shifted(int At, int Count)
    {
        if (!Indexed) return;
        for (int& h : Headers)
            if (h >= At) h += Count;
    }

    // Appends a section header; its lines follow it at the end.
    void AppendSection(const AnsiString& Header)
    {
        Index();
        const std::string_view header = Keep(Header);
        std::string_view name;
        SectionName(header, name);
        AddHeader(static_cast<int>(Lines.size()), name);
        Lines.push_back(header);
    }

    void AddHeader(int Line, std::string_view Name)
    {
        if (2 * (Headers.size() + 1) > Slots.size()) {
            // Grown and filled again from the headers known.
            size_t size = 64;
            while (size < 4 * (Headers.size() + 1)) size *= 2;
            Slots.assign(size, 0);
            for (size_t h = 0; h < Headers.size(); ++h) Place(h);
        }
        Headers.push_back(Line);
        HeaderNames.push_back(Name);
        Place(Headers.size() - 1);
    }

    // Puts header H in its name's slot unless an earlier header of the name holds it.
    void Place(size_t H)
    {
        const size_t mask = Slots.size() - 1;
        for (size_t i = TNameHash()(HeaderNames[H]) & mask;; i = (i + 1) & mask) {
            if (Slots[i] == 0) {
                Slots[i] = static_cast<uint32_t>(H + 1);
                return;
            }
            if (TNameEqual()(HeaderNames[Slots[i] - 1], HeaderNames[H])) return;
        }
    }

    void Index()
    {
        if (Indexed) return;
        Headers.clear();
        HeaderNames.clear();
        Slots.assign(64, 0);
        std::string_view name;
        for (int i = 0; i < static_cast<int>(Lines.size()); ++i)
            if (SectionName(Lines[static_cast<size_t>(i)], name)) AddHeader(i, name);
        Indexed = true;
    }

    // Line index of the section header, or -1; End receives the index after its last line.
    int FindSection(std::string_view Section, int* End)
    {
        Index();
        const size_t mask = Slots.size() - 1;
        for (size_t i = TNameHash()(Section) & mask; Slots[i] != 0; i = (i + 1) & mask) {
            const size_t h = Slots[i] - 1;
            if (!TNameEqual()(HeaderNames[h], Section)) continue;
            if (End) *End = h + 1 < Headers.size() ? Headers[h + 1] : static_cast<int>(Lines.size());
            return Headers[h];
        }
        return -1;
    }

    // Line index of the key inside the section's lines, or -1.
    int FindKey(int First, int End, std::string_view Ident) const
    {
        std::string_view key;
        for (int i = First; i < End; ++i)
            if (KeyValue(Lines[static_cast<size_t>(i)], &key, nullptr) && TNameEqual()(key, Ident)) return i;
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
        for (std::string_view line : Lines) size += line.size() + 2;
        AnsiString text;
        text.reserve(size);
        for (std::string_view line : Lines) {
            text += line;
            text += "\r\n";
        }
        try {
            // Settings are many small writes; the replacement by rename keeps them whole
            // without waiting for the disk each time.
            WriteFileReplacing(FileName, text, false);
        } catch (const EStreamError&) {
            // The lines in memory are not what the disk holds: read them again.
            Loaded = false;
            throw EIniFileException(error);
        }
        Stamp = Current();
        if (Racy(Stamp)) ContentHash = Hash(text);
        // The lines written since the last read take their place in one block again once they
        // weigh as much as the file.
        if (FOwnBytes > 4096 && FOwnBytes > FBase.size()) TakeText(std::move(text));
    }

private:
    AnsiString FBase;
    std::deque<AnsiString> FOwn;
    size_t FOwnBytes = 0;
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
long long ItemNumber(std::string_view Key)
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
    std::string_view value;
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
    std::vector<std::string_view>& lines = d.Lines;
    int end;
    const int sec = d.FindSection(Section, &end);
    if (sec < 0) {
        d.AppendSection("[" + Section + "]");
        lines.push_back(d.Keep(AnsiString(TrimView(Ident)) + "=" + Value));
    } else if (const int k = d.FindKey(sec + 1, end, Ident); k >= 0) {
        std::string_view key;
        KeyValue(lines[static_cast<size_t>(k)], &key, nullptr);
        // Keeps the key's own spelling; a write that changes nothing leaves the file alone.
        const AnsiString line = AnsiString(key) + "=" + Value;
        if (lines[static_cast<size_t>(k)] == line && d.Stamp.Exists) return;
        lines[static_cast<size_t>(k)] = d.Keep(line);
    } else {
        // After the section's last entry, so blank lines that separate sections stay between them.
        int at = end;
        while (at > sec + 1 && IsEmptyLine(lines[static_cast<size_t>(at - 1)])) --at;
        lines.insert(lines.begin() + at, d.Keep(AnsiString(TrimView(Ident)) + "=" + Value));
        d.Shifted(at, 1);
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

// Calls Each(key, value) for every key line of Section, in file order, with the file read.
template <class F>
void TIniFile::EachKey(const AnsiString& Section, F&& Each)
{
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    int end;
    const int sec = FData->FindSection(Section, &end);
    std::string_view key, value;
    for (int i = sec + 1; sec >= 0 && i < end; ++i)
        if (KeyValue(FData->Lines[static_cast<size_t>(i)], &key, &value)) Each(key, value);
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    EachKey(Section, [&](std::string_view Key, std::string_view) { Strings->Add(AnsiString(Key)); });
}

void TIniFile::ReadSections(TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    std::lock_guard<std::mutex> lock(FData->Lock);
    FData->Refresh();
    FData->Index();
    std::string_view name;
    for (int line : FData->Headers)
        if (SectionName(FData->Lines[static_cast<size_t>(line)], name)) Strings->Add(AnsiString(name));
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    TUpdateLock ulock(Strings);
    Strings->Clear();
    EachKey(Section, [&](std::string_view Key, std::string_view Value) { Strings->Add(AnsiString(Key) + "=" + AnsiString(Value)); });
}

void TIniFile::ReadSectionPairs(const AnsiString& Section, TKeyValues& Pairs)
{
    Pairs.clear();
    EachKey(Section, [&](std::string_view Key, std::string_view Value) { Pairs.emplace_back(AnsiString(Key), ProfileValue(Value)); });
}

void TIniFile::WriteStrings(const AnsiString& Section, const TKeyValues& Pairs)
{
    const AnsiString error = Format(SIniFileWriteError, FFileName.c_str());
    if (HasLineBreak(Section)) throw EIniFileException(error);
    for (const auto& [key, value] : Pairs)
        if (HasLineBreak(key) || HasLineBreak(value)) throw EIniFileException(error);
    std::lock_guard<std::mutex> lock(FData->Lock);
    TData& d = *FData;
    d.Refresh();
    std::vector<std::string_view>& lines = d.Lines;
    int end;
    int sec = d.FindSection(Section, &end);
    bool changed = !d.Stamp.Exists;
    if (sec < 0) {
        d.AppendSection("[" + Section + "]");
        sec = static_cast<int>(lines.size()) - 1;
        end = sec + 1;
        changed = true;
    }
    // Keys are found through an index of the section's lines (the first of equal keys, as
    // ReadString finds it); new keys go after the section's last entry, in the given order.
    std::map<AnsiString, size_t> keyLines;
    std::string_view key;
    for (int i = end - 1; i > sec; --i)
        if (KeyValue(lines[static_cast<size_t>(i)], &key, nullptr)) keyLines[AnsiUpperCase(AnsiString(key))] = static_cast<size_t>(i);
    std::map<AnsiString, size_t> added;
    std::vector<AnsiString> fresh;
    for (const auto& [ident, value] : Pairs) {
        const AnsiString name(TrimView(ident));
        const AnsiString k = AnsiUpperCase(name);
        if (const auto it = keyLines.find(k); it != keyLines.end()) {
            KeyValue(lines[it->second], &key, nullptr);
            const AnsiString line = AnsiString(key) + "=" + value;
            if (lines[it->second] == line) continue;
            lines[it->second] = d.Keep(line);
            changed = true;
        } else if (const auto a = added.find(k); a != added.end()) {
            fresh[a->second] = name + "=" + value;
        } else {
            added[k] = fresh.size();
            fresh.push_back(name + "=" + value);
        }
    }
    if (!fresh.empty()) {
        int at = end;
        while (at > sec + 1 && IsEmptyLine(lines[static_cast<size_t>(at - 1)])) --at;
        std::vector<std::string_view> kept;
        for (AnsiString& line : fresh) kept.push_back(d.Keep(std::move(line)));
        lines.insert(lines.begin() + at, kept.begin(), kept.end());
        d.Shifted(at, static_cast<int>(kept.size()));
        changed = true;
    }
    // A write that changes nothing leaves the file alone.
    if (changed) d.Save();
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
    d.Shifted(k, -1);
    d.Save();
}

int TIniFile::ReadNumberedList(const AnsiString& Section, TStrings* List, bool Strict, int MaxCount)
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
                std::string_view value;
                KeyValue(d.Lines[static_cast<size_t>(k)], nullptr, &value);
                totalText = ProfileValue(value);
            }
        if (Strict && !IsDecimal(totalText)) throw EConvertError(Format("'%s' は整数ではありません", totalText.c_str()));
        total = StrToIntDef(totalText, 0);
        // One pass over the section; the first line of a key counts, as for every read.
        std::string_view key, value;
        for (int i = sec + 1; sec >= 0 && i < end; ++i) {
            if (!KeyValue(d.Lines[static_cast<size_t>(i)], &key, &value)) continue;
            const long long n = ItemNumber(key);
            if (n >= 0 && n < total && n < MaxCount) items.emplace(n, ProfileValue(value));
        }
    }
    TUpdateLock ulock(List);
    for (long long i = 0;; ++i) {
        const auto it = items.find(i);
        if (it == items.end()) break;
        List->Add(it->second);
    }
    return total;
}

int TIniFile::WriteNumberedList(const AnsiString& Section, const TStrings* List)
{
    TKeyValues pairs;
    pairs.reserve(static_cast<size_t>(List->Count()) + 1);
    pairs.emplace_back("total", AnsiString());
    for (int i = 0; i < List->Count(); ++i) {
        AnsiString value = ListValue(List->Get(i));
        if (HasLineBreak(value) || value.size() > MaxValueLength) continue;
        pairs.emplace_back(IntToStr(static_cast<int>(pairs.size()) - 1), std::move(value));
    }
    const int total = static_cast<int>(pairs.size()) - 1;
    pairs[0].second = IntToStr(total);
    WriteStrings(Section, pairs);
    return total;
}
