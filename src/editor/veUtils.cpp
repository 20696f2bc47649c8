// Double-byte aware string helpers, line-range moves of string lists and the editor's cursor names.
#include "editor/veUtils.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace {

inline bool Lead(char c) { return cp932::IsLeadByte(static_cast<unsigned char>(c)); }

// Whether 0-based position p (< size) holds a second byte. A byte that is not a lead byte
// always ends a character, so only the run of lead-valued bytes just before p matters: they
// pair up from the start of the run, and p is a second byte when the run is odd. This gives the
// same answer as walking from the start of S, usually after looking at one or two bytes.
bool IsTrailAt(std::string_view S, size_t p)
{
    size_t k = 0;
    while (k < p && Lead(S[p - 1 - k])) ++k;
    return k & 1;
}

// Whether 0-based position p starts a double-byte character that has its second byte in S.
bool IsPairStartAt(std::string_view S, size_t p)
{
    return p + 1 < S.size() && Lead(S[p]) && !IsTrailAt(S, p);
}

// Byte length of the character starting at 0-based position p.
inline size_t CharLen(std::string_view S, size_t p) { return (Lead(S[p]) && p + 1 < S.size()) ? 2 : 1; }

enum class Edge { Inward, Outward };

// Adjusts the 1-based range Index .. Index + Count - 1 to whole characters of S. False when the
// range is empty or lies wholly before or after S; otherwise Start is 1-based and Len may be 0.
bool AdjustRange(std::string_view S, int Index, int Count, Edge StartEdge, Edge EndEdge, int& Start, int& Len)
{
    const long long n = static_cast<long long>(S.size());
    long long b = Index;
    long long e = static_cast<long long>(Index) + Count - 1;
    if ((b < 1 && e < 1) || (b > n && e > n)) return false;
    b = std::max(b, 1LL);
    e = std::min(e, n);
    // Widening both edges of an empty range would otherwise copy or delete a character no one asked for.
    if (e < b) return false;
    if (b <= n && IsTrailAt(S, static_cast<size_t>(b - 1))) b += StartEdge == Edge::Inward ? 1 : -1;
    if (e >= 1 && IsPairStartAt(S, static_cast<size_t>(e - 1))) e += EndEdge == Edge::Outward ? 1 : -1;
    Start = static_cast<int>(b);
    Len = static_cast<int>(std::max(0LL, e - b + 1));
    return true;
}

AnsiString CopyRange(std::string_view S, int& Index, int& Count, Edge StartEdge, Edge EndEdge)
{
    int start, len;
    if (!AdjustRange(S, Index, Count, StartEdge, EndEdge, start, len)) {
        Count = 0;
        return {};
    }
    Index = start;
    Count = len;
    return len > 0 ? AnsiString(S.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len))) : AnsiString();
}

int DeleteRange(AnsiString& S, int Index, int Count, Edge StartEdge, Edge EndEdge)
{
    int start, len;
    if (!AdjustRange(S, Index, Count, StartEdge, EndEdge, start, len) || len <= 0) return 0;
    S.erase(static_cast<size_t>(start - 1), static_cast<size_t>(len));
    return len;
}

// BeginUpdate / EndUpdate around F, closing the bracket also when F raises.
template <class F>
void WithUpdate(TStrings* List, F&& Body)
{
    TUpdateLock lock(List);
    Body();
}

void MoveLine(TStrings* List, int From, int To)
{
    List->Put(To, List->Get(From));
    List->PutObject(To, List->GetObject(From));
}

// The lines of Source, read up front only when Source is also the list being changed.
class SourceLines {
public:
    SourceLines(TStrings* Source, TStrings* Dest) : FSource(Source)
    {
        if (Source && Source == Dest) {
            for (int i = 0; i < Source->Count(); ++i) FCopy.emplace_back(Source->Get(i), Source->GetObject(i));
            FSource = nullptr;
            FCopied = true;
        }
    }
    int Count() const { return FCopied ? static_cast<int>(FCopy.size()) : (FSource ? FSource->Count() : 0); }
    void WriteTo(TStrings* Dest, int Index) const
    {
        for (int k = 0; k < Count(); ++k) {
            if (FCopied) {
                Dest->Put(Index + k, FCopy[static_cast<size_t>(k)].first);
                Dest->PutObject(Index + k, FCopy[static_cast<size_t>(k)].second);
            } else {
                Dest->Put(Index + k, FSource->Get(k));
                Dest->PutObject(Index + k, FSource->GetObject(k));
            }
        }
    }

private:
    TStrings* FSource;
    bool FCopied = false;
    std::vector<std::pair<AnsiString, TObject*>> FCopy;
};

// Makes room for Extra lines before line Index of List by appending empty lines and moving
// the lines from Index on down.
void OpenGap(TStrings* List, int Index, int Extra)
{
    const int oldCount = List->Count();
    for (int k = 0; k < Extra; ++k) List->Add(AnsiString());
    for (int i = oldCount - 1; i >= Index; --i) MoveLine(List, i, i + Extra);
}

constexpr TCharSet MakeMailChars()
{
    TCharSet s;
    s.Include('!');
    s.IncludeRange('$', '&');
    s.Include('*');
    s.IncludeRange(',', '9');
    s.Include(';');
    s.Include('=');
    s.IncludeRange('?', 'Z');
    s.Include('^');
    s.Include('_');
    s.IncludeRange('a', 'z');
    s.Include('~');
    return s;
}

constexpr TCharSet MakeUrlChars()
{
    TCharSet s;
    s.Include('#');
    s.Include('%');
    s.Include('&');
    s.Include('+');
    s.IncludeRange('-', ':');
    s.Include('=');
    s.Include('?');
    s.IncludeRange('A', 'Z');
    s.Include('_');
    s.IncludeRange('a', 'z');
    s.Include('~');
    return s;
}

constexpr char kRightArrowName[] = "crRightArrow";
constexpr char kDragSelCopyName[] = "crDragSelCopy";

}  // namespace

// Constant-initialised, so other units may use them during their own static initialisation.
constinit const TCharSet MailChars = MakeMailChars();
constinit TCharSet UrlChars = MakeUrlChars();

bool IsDBCS1(std::string_view S, int Index)
{
    if (Index < 1 || static_cast<size_t>(Index) > S.size()) return false;
    const size_t p = static_cast<size_t>(Index - 1);
    return Lead(S[p]) && !IsTrailAt(S, p);
}

bool IsDBCS2(std::string_view S, int Index)
{
    if (Index < 2 || static_cast<size_t>(Index) > S.size()) return false;
    return IsTrailAt(S, static_cast<size_t>(Index - 1));
}

char IndexChar(std::string_view S, int Index)
{
    return (Index < 1 || static_cast<size_t>(Index) > S.size()) ? '\0' : S[static_cast<size_t>(Index - 1)];
}

int IncludeCharCount(std::string_view S, char C, int Count)
{
    if (Count <= 0) return 0;
    const size_t n = std::min(S.size(), static_cast<size_t>(Count));
    return static_cast<int>(std::count(S.begin(), S.begin() + static_cast<std::ptrdiff_t>(n), C));
}

AnsiString AnsiCopy(std::string_view S, int& Index, int& Count) { return CopyRange(S, Index, Count, Edge::Inward, Edge::Inward); }
AnsiString AnsiCopyE(std::string_view S, int& Index, int& Count) { return CopyRange(S, Index, Count, Edge::Inward, Edge::Outward); }
AnsiString AnsiCopyW(std::string_view S, int& Index, int& Count) { return CopyRange(S, Index, Count, Edge::Outward, Edge::Outward); }
int AnsiDelete(AnsiString& S, int Index, int Count) { return DeleteRange(S, Index, Count, Edge::Inward, Edge::Inward); }
int AnsiDeleteE(AnsiString& S, int Index, int Count) { return DeleteRange(S, Index, Count, Edge::Inward, Edge::Outward); }
int AnsiDeleteW(AnsiString& S, int Index, int Count) { return DeleteRange(S, Index, Count, Edge::Outward, Edge::Outward); }

bool IsInclude(std::string_view Sub, std::string_view S)
{
    const size_t m = Sub.size(), n = S.size();
    if (m == 0 || m > n) return false;
    for (size_t i = 0; i + m <= n; i += CharLen(S, i)) {
        if (S[i] == Sub[0] && std::memcmp(S.data() + i, Sub.data(), m) == 0) return true;
    }
    return false;
}

TCharSet StrToCharSet(std::string_view S)
{
    TCharSet set;
    for (size_t i = 0; i < S.size(); ++i) {
        if (Lead(S[i])) ++i;  // the pair, or a lone lead byte at the end
        else set.Include(static_cast<unsigned char>(S[i]));
    }
    return set;
}

AnsiString CharSetToStr(const TCharSet& Set)
{
    AnsiString s;
    for (unsigned c = 0; c < 256; ++c)
        if (Set.Contains(static_cast<unsigned char>(c))) s += static_cast<char>(c);
    return s;
}

bool IsMail(std::string_view S, int& Index, int& Length)
{
    Index = 0;
    Length = 0;
    const size_t n = S.size();
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(S[i]);
        if (c == '@' || !MailChars.Contains(c)) {
            i += CharLen(S, i);
            continue;
        }
        // Mail bytes are all below 0x80, so the run is single-byte characters only.
        bool at = false, dotAfterAt = false;
        size_t j = i;
        for (; j < n && MailChars.Contains(static_cast<unsigned char>(S[j])); ++j) {
            if (S[j] == '@') at = true;
            else if (at && S[j] == '.') dotAfterAt = true;
        }
        if (dotAfterAt) {
            Index = static_cast<int>(i + 1);
            Length = static_cast<int>(j - i);
            return true;
        }
        // Every later start inside this run takes a tail of it, which cannot hold "@" and "." either.
        i = j;
    }
    return false;
}

bool IsUrl(std::string_view S, int& Index, int& Length)
{
    Index = 0;
    Length = 0;
    const size_t n = S.size();
    for (size_t i = 0; i < n; i += CharLen(S, i)) {
        const std::string_view rest = S.substr(i);
        size_t prefix = 0;
        switch (S[i]) {
        case 'f':
            if (rest.starts_with("ftp:")) prefix = 4;
            break;
        case 'h':
            if (rest.starts_with("http:")) prefix = 5;
            else if (rest.starts_with("https:")) prefix = 6;
            break;
        case 'w':
            if (rest.starts_with("www.")) prefix = 4;
            break;
        default:
            break;
        }
        if (prefix == 0) continue;
        size_t j = i + prefix;
        while (j < n && !Lead(S[j]) && UrlChars.Contains(static_cast<unsigned char>(S[j]))) ++j;
        Index = static_cast<int>(i + 1);
        Length = static_cast<int>(j - i);
        return true;
    }
    return false;
}

void StrToStrings(std::string_view S, TStrings* Strings)
{
    WithUpdate(Strings, [&] {
        Strings->Clear();
        if (S.empty()) return;
        const auto lfs = std::count(S.begin(), S.end(), '\n');
        Strings->SetCapacity(static_cast<int>(lfs) + (S.back() != '\n' ? 1 : 0));
        // Second bytes are 0x40 and above, so CR and LF are always line ends.
        const size_t n = S.size();
        size_t start = 0, i = 0;
        while (i < n) {
            const char c = S[i];
            if (c != '\r' && c != '\n') {
                ++i;
                continue;
            }
            Strings->Add(AnsiString(S.substr(start, i - start)));
            i += (c == '\r' && i + 1 < n && S[i + 1] == '\n') ? 2 : 1;
            start = i;
        }
        if (start < n) Strings->Add(AnsiString(S.substr(start)));
    });
}

int TopSpace(std::string_view S)
{
    if (S.empty()) return -1;
    int width = 0;
    size_t i = 0;
    while (i < S.size()) {
        if (S[i] == ' ') {
            width += 1;
            i += 1;
        } else if (S[i] == '\x81' && i + 1 < S.size() && S[i + 1] == '\x40') {
            width += 2;
            i += 2;
        } else {
            break;
        }
    }
    return width;
}

AnsiString TrimLeftDBCS(std::string_view S)
{
    size_t i = 0;
    while (i < S.size()) {
        if (static_cast<unsigned char>(S[i]) <= 0x20) i += 1;
        else if (S[i] == '\x81' && i + 1 < S.size() && S[i + 1] == '\x40') i += 2;
        else break;
    }
    return AnsiString(S.substr(i));
}

AnsiString TabbedTrimRight(std::string_view S)
{
    size_t n = S.size();
    // Second bytes are 0x40 and above, so a byte up to 0x20 is always a character of its own.
    while (n > 0 && S[n - 1] != '\t' && static_cast<unsigned char>(S[n - 1]) <= 0x20) --n;
    return AnsiString(S.substr(0, n));
}

void InsertStrings(TStrings* Source, TStrings* Dest, int Index)
{
    if (!Dest) return;
    if (Index < 0 || Index > Dest->Count()) Dest->Error(vclmsg::SListIndexError, Index);
    const SourceLines lines(Source, Dest);
    if (lines.Count() == 0) return;
    WithUpdate(Dest, [&] {
        OpenGap(Dest, Index, lines.Count());
        lines.WriteTo(Dest, Index);
    });
}

void DeleteStrings(TStrings* Strings, int Index, int Count)
{
    if (!Strings) return;
    const int total = Strings->Count();
    if (Index < 0 || Index >= total || Count <= 0) return;
    Count = std::min(Count, total - Index);
    WithUpdate(Strings, [&] {
        for (int i = Index + Count; i < total; ++i) MoveLine(Strings, i, i - Count);
        // Deleting from the end keeps the list from shifting its remaining lines again.
        for (int k = 0; k < Count; ++k) Strings->Delete(Strings->Count() - 1);
    });
}

void ChangeStrings(TStrings* Source, TStrings* Dest, int Index, int Count)
{
    if (!Dest) return;
    const int total = Dest->Count();
    if (Index < 0 || Index > total) Dest->Error(vclmsg::SListIndexError, Index);
    Count = std::clamp(Count, 0, total - Index);
    const SourceLines lines(Source, Dest);
    const int n = lines.Count();
    WithUpdate(Dest, [&] {
        if (Count > n) DeleteStrings(Dest, Index, Count - n);
        else if (n > Count) OpenGap(Dest, Index + Count, n - Count);
        lines.WriteTo(Dest, Index);
    });
}

AnsiString VCursorToString(TCursor Cursor)
{
    if (Cursor == crRightArrow) return kRightArrowName;
    if (Cursor == crDragSelCopy) return kDragSelCopyName;
    AnsiString ident;
    return CursorToIdent(Cursor, ident) ? ident : AnsiString();
}

TCursor VStringToCursor(const AnsiString& Text)
{
    if (AnsiSameText(Text, kRightArrowName)) return crRightArrow;
    if (AnsiSameText(Text, kDragSelCopyName)) return crDragSelCopy;
    return StringToCursor(Text);
}

void VGetCursorValues(const TGetStrProc& Proc)
{
    GetCursorValues(Proc);
    Proc(kRightArrowName);
    Proc(kDragSelCopyName);
}
