// Text search in Shift-JIS byte buffers: folding tables, a pair filter over the buffer and the
// character-by-character comparison that decides each hit.
#include "editor/vTSearch.h"

#include <array>
#include <vector>

#include "win/cp932.h"

namespace {

using Byte = unsigned char;

constexpr bool IsLead(Byte c) { return cp932::IsLeadByte(c); }

constexpr std::array<bool, 256> MakeDelimiters()
{
    std::array<bool, 256> d{};
    const auto range = [&d](int from, int to) {
        for (int i = from; i <= to; ++i) d[i] = true;
    };
    range(0x00, 0x2F);
    range(0x3A, 0x40);
    range(0x5B, 0x60);
    range(0x7B, 0x80);
    range(0xA0, 0xA5);
    range(0xFD, 0xFF);
    return d;
}
constexpr std::array<bool, 256> kDelimiter = MakeDelimiters();

// Under code page 932 the platform's upper-casing of single bytes touches only a..z.
constexpr std::array<Byte, 256> MakeUpper()
{
    std::array<Byte, 256> u{};
    for (int i = 0; i < 256; ++i) u[i] = Byte(i >= 'a' && i <= 'z' ? i - 0x20 : i);
    return u;
}
constexpr std::array<Byte, 256> kUpper = MakeUpper();

// Full-width forms, in order, of the printable ASCII characters and of 0xA1..0xDF. The double
// quote, apostrophe, backslash, grave accent, tilde, hyphen-minus and vertical bar take the forms
// users type for them; the half-width middle dot becomes the full-width full stop.
constexpr const char kWideAscii[] =
    "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
    "｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣";
constexpr const char kWideKana[] =
    "。「」、．ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(sizeof(kWideAscii) == 2 * (0x7E - 0x20 + 1) + 1);
static_assert(sizeof(kWideKana) == 2 * (0xDF - 0xA1 + 1) + 1);

// A character is compared as a key: a single byte as its value, a double-byte character as
// lead * 256 + trail. Keys of two bytes are all at least 0x8100, so the two kinds never meet.
using Key = unsigned;
constexpr Key kTextEnd = 0x10000;    // past the buffer, or a lead byte that lost its trail byte
constexpr Key kPatternBad = 0x10001; // a pattern ending in a lone lead byte: matches nothing

constexpr Key Pair(Byte lead, Byte trail) { return Key(lead) << 8 | trail; }

constexpr std::array<Key, 256> MakeWide()
{
    std::array<Key, 256> w{};
    for (int i = 0; i < 256; ++i) w[i] = Key(i);
    for (int i = 0x20; i <= 0x7E; ++i)
        w[i] = Pair(Byte(kWideAscii[2 * (i - 0x20)]), Byte(kWideAscii[2 * (i - 0x20) + 1]));
    for (int i = 0xA1; i <= 0xDF; ++i)
        w[i] = Pair(Byte(kWideKana[2 * (i - 0xA1)]), Byte(kWideKana[2 * (i - 0xA1) + 1]));
    return w;
}
constexpr std::array<Key, 256> kWide = MakeWide();
static_assert(kWide['"'] == 0x8168 && kWide['\\'] == 0x818F && kWide['~'] == 0x8150);
static_assert(kWide['-'] == 0x817C && kWide['|'] == 0x8162 && kWide[0xA5] == 0x8144);

// A half-width letter and its voiced or semi-voiced mark are one character when they spell a real
// kana (ｶﾞ..ﾄﾞ, ﾊﾞ..ﾎﾞ, ﾊﾟ..ﾎﾟ, ｳﾞ); other pairs stay two characters, so that a text and an
// identical pattern always read alike. The full-width voiced forms follow their plain letter in
// the code page, within one trail-byte run. Returns 0 when the two bytes do not combine.
constexpr Key Combined(Byte c, Byte mark)
{
    if (mark == 0xDE) {
        if ((c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE)) return kWide[c] + 1;
        if (c == 0xB3) return 0x8394;  // ヴ
    } else if (mark == 0xDF && c >= 0xCA && c <= 0xCE) {
        return kWide[c] + 2;
    }
    return 0;
}

// Maps the lower-case full-width Latin, Greek and Cyrillic letters and the small Roman numerals
// to their capitals; any other key stays.
constexpr Key FoldCase(Key k)
{
    const Key trail = k & 0xFF;
    switch (k >> 8) {
    case 0x82:
        if (trail >= 0x81 && trail <= 0x9A) return k - 0x21;
        break;
    case 0x83:
        if (trail >= 0xBF && trail <= 0xD6) return k - 0x20;
        break;
    case 0x84:
        if (trail >= 0x70 && trail <= 0x7E) return k - 0x30;
        if (trail >= 0x80 && trail <= 0x91) return k - 0x31;
        break;
    case 0xEE:
        if (trail >= 0xEF && trail <= 0xF8) return Pair(0x87, Byte(trail - 0x9B));
        break;
    }
    return k;
}

// How the search reads one character, for each of the four comparison modes. Pattern and text go
// through the same reading, so a comparison is an equality of keys.
template <bool MatchCase, bool Zenkaku>
struct TReader {
    static constexpr Key Cased(Key k) { return MatchCase ? k : FoldCase(k); }
    static constexpr Key Single(Byte c)
    {
        if constexpr (Zenkaku) return Cased(kWide[c]);
        else return MatchCase ? c : kUpper[c];
    }

    // The key of the character at Pos (< Size); Len receives the bytes it takes.
    static Key At(const Byte* b, int Pos, int Size, int& Len)
    {
        const Byte c = b[Pos];
        if (IsLead(c)) {
            Len = 2;
            // A line end is never the second byte of a character.
            if (Pos + 1 >= Size || b[Pos + 1] == '\r' || b[Pos + 1] == '\n') {
                Len = 1;
                return kTextEnd;
            }
            return Cased(Pair(c, b[Pos + 1]));
        }
        Len = 1;
        if constexpr (Zenkaku) {
            if (Pos + 1 < Size) {
                if (const Key v = Combined(c, b[Pos + 1])) {
                    Len = 2;
                    return Cased(v);
                }
            }
        }
        return Single(c);
    }
};

// Whether a position holds the second byte of a double-byte character. A byte outside the lead
// range always ends a character (and a line end is never a second byte), so the parity of the run of lead-range bytes before a position
// answers as a walk from the buffer start would. The last run is kept, so scans in either
// direction read each byte about once.
class TCharBounds {
public:
    explicit TCharBounds(const Byte* Buffer) : FBuf(Buffer) {}

    bool IsSecondByte(int Pos)
    {
        if (FBuf[Pos] == '\r' || FBuf[Pos] == '\n') return false;
        if (Pos < FLo || Pos > FHi) {
            const int floor = Pos > FHi ? FHi : 0;
            int q = Pos;
            while (q > floor && IsLead(FBuf[q - 1])) --q;
            if (!(Pos > FHi && q == floor)) FLo = q;
            FHi = Pos;
        }
        return ((Pos - FLo) & 1) != 0;
    }

private:
    const Byte* FBuf;
    // [FLo, FHi) holds lead-range bytes only and FLo starts a character.
    int FLo = 0;
    int FHi = 0;
};

// One bit per pair of adjacent bytes: could a hit start at the first of them. It rules out most
// positions with one table look-up and leaves the exact decision to the comparison.
class TPairFilter {
public:
    void Set(Byte first, Byte second) { FBits[Pair(first, second) >> 6] |= 1ull << (second & 63); }
    void SetRow(Byte first, const std::array<bool, 256>& seconds)
    {
        for (int n = 0; n < 256; ++n)
            if (seconds[n]) Set(first, Byte(n));
    }
    bool Test(Key pair) const { return (FBits[pair >> 6] >> (pair & 63)) & 1; }

    // First position in [From, To] whose pair passes, or To + 1; To + 1 must lie in the buffer.
    int NextForward(const Byte* b, int From, int To) const
    {
        int i = From;
        for (; i <= To; ++i)
            if (Test(Pair(b[i], b[i + 1]))) break;
        return i;
    }
    // Last position in [0, From] whose pair passes, or -1; From + 1 must lie in the buffer.
    int NextBackward(const Byte* b, int From) const
    {
        int i = From;
        for (; i >= 0; --i)
            if (Test(Pair(b[i], b[i + 1]))) break;
        return i;
    }

private:
    std::array<std::uint64_t, 1024> FBits{};
};

}  // namespace

// The pattern as keys and the filter of the byte pairs a hit can start with.
struct TPreparedSearch::TData {
    std::vector<Key> Keys;
    int MinLength = 0;
    TPairFilter Filter;
};

namespace {

template <bool MatchCase, bool Zenkaku>
class TPatternBuilder {
    using R = TReader<MatchCase, Zenkaku>;

public:
    static void Build(const AnsiString& Pattern, TSearchOptions Options, TPreparedSearch::TData& D)
    {
        const Byte* p = reinterpret_cast<const Byte*>(Pattern.data());
        const int n = int(Pattern.size());
        for (int i = 0; i < n;) {
            int len;
            Key k = R::At(p, i, n, len);
            if (k == kTextEnd) k = kPatternBad;
            D.Keys.push_back(k);
            i += len;
        }
        // Each pattern character needs at least one text byte when widths may differ, else as
        // many as it has itself.
        D.MinLength = Zenkaku ? int(D.Keys.size()) : n;
        if (!D.Keys.empty()) BuildFilter(D, Options.Contains(sfrIncludeCRLF), Options.Contains(sfrIncludeSpace));
    }

private:
    // Calls Emit(first, second) for every byte pair that a text character read as K can start
    // with; second is -1 where any byte may follow the character.
    template <typename F>
    static void Preimages(Key K, F Emit)
    {
        for (int c = 0; c < 256; ++c) {
            if (IsLead(Byte(c))) continue;
            if (R::Single(Byte(c)) == K) Emit(c, -1);
            if constexpr (Zenkaku) {
                for (Byte mark : {Byte(0xDE), Byte(0xDF)}) {
                    const Key v = Combined(Byte(c), mark);
                    if (v && R::Cased(v) == K) Emit(c, mark);
                }
            }
        }
        if (K < 0x8100 || K > 0xFFFF) return;
        // Folding keeps the lead byte, except for the small Roman numerals.
        for (Byte lead : {Byte(K >> 8), Byte(0xEE)}) {
            if (!IsLead(lead)) continue;
            for (int t = 0; t < 256; ++t)
                if (R::Cased(Pair(lead, Byte(t))) == K) Emit(lead, t);
        }
    }

    static void BuildFilter(TPreparedSearch::TData& D, bool CrLf, bool Space)
    {
        std::array<bool, 256> seconds{};
        if (D.Keys.size() < 2) {
            seconds.fill(true);
        } else {
            Preimages(D.Keys[1], [&](int first, int) { seconds[first] = true; });
            if (CrLf) seconds['\r'] = seconds['\n'] = true;
            if (Space) seconds['\t'] = seconds[' '] = seconds[0x81] = true;
        }
        Preimages(D.Keys[0], [&](int first, int second) {
            if (second < 0) D.Filter.SetRow(Byte(first), seconds);
            else D.Filter.Set(Byte(first), Byte(second));
        });
    }
};

template <bool MatchCase, bool Zenkaku>
class TSearcher {
    using R = TReader<MatchCase, Zenkaku>;

public:
    TSearcher(const Byte* Buffer, int Size, const TPreparedSearch::TData& Data, TSearchOptions Options,
              TSearchPiece& Piece)
        : FBuf(Buffer), FSize(Size), FBounds(Buffer), FWholeWord(Options.Contains(sfrWholeWord)),
          FCrLf(Options.Contains(sfrIncludeCRLF)), FSpace(Options.Contains(sfrIncludeSpace)), FKeys(Data.Keys),
          FMinLength(Data.MinLength), FFilter(Data.Filter), FPiece(Piece)
    {
    }

    bool Run(TSearchInfo& Info, bool Down)
    {
        if (Down) {
            long long start = (long long)Info.Start + Info.Length;
            if (start < FSize && FBounds.IsSecondByte(int(start))) ++start;
            Info.Start = std::int32_t(std::min<long long>(start, INT32_MAX));
            const long long last = (long long)FSize - FMinLength;
            if (start <= last) {
                if (Forward(int(start), int(last), Info)) return true;
                if (FPiece.Pending >= 0) return false;
            }
            // Starts too near the end to hold a hit here may hold one that runs on.
            const long long tail = std::max(start, last + 1);
            if (!FPiece.TextEnd && tail < FSize) FPiece.Pending = std::int32_t(tail);
            return false;
        }
        int start = Info.Start;
        if (FPiece.Ceiling >= 0) {
            start = std::min(FPiece.Ceiling, FSize - 1);
        } else if (Zenkaku) {
            for (std::size_t n = 0; n < FKeys.size() && start >= 0; ++n) {
                --start;
                if (start > 0 && (FBounds.IsSecondByte(start) || IsVoicedMark(start))) --start;
            }
        } else {
            start = FMinLength > start ? -1 : start - FMinLength;
        }
        if (start >= 0 && FBounds.IsSecondByte(start)) --start;
        Info.Start = start;
        FPiece.Top = start;
        if (start < FPiece.Floor || start > FSize) return false;
        return Backward(start, Info);
    }

private:
    // The mark at Pos belongs to the letter before it.
    bool IsVoicedMark(int Pos)
    {
        return Combined(FBuf[Pos - 1], FBuf[Pos]) != 0 && !FBounds.IsSecondByte(Pos - 1);
    }

    // An attempt at one start: no hit, a hit, or open (it needs bytes past the buffer).
    enum class TOutcome { Miss, Hit, Open };

    bool Forward(int Start, int Last, TSearchInfo& Info)
    {
        const int pairEnd = std::min(Last, FSize - 2);
        for (int i = Start; i <= Last; ++i) {
            if (i <= pairEnd) {
                i = FFilter.NextForward(FBuf, i, pairEnd);
                if (i > Last) break;
            }
            if (Decided(i, Info)) return FPiece.Pending < 0;
        }
        return false;
    }

    bool Backward(int Start, TSearchInfo& Info)
    {
        const int pairEnd = FSize - 2;
        for (int i = Start; i >= FPiece.Floor; --i) {
            if (i <= pairEnd) {
                i = FFilter.NextBackward(FBuf, i);
                if (i < FPiece.Floor) break;
            }
            if (Decided(i, Info)) return FPiece.Pending < 0;
        }
        return false;
    }

    // Whether the search ends at Pos: with a hit, or open there (Pending is set).
    bool Decided(int Pos, TSearchInfo& Info)
    {
        switch (TryAt(Pos, Info)) {
        case TOutcome::Hit: return true;
        case TOutcome::Open: FPiece.Pending = Pos; return true;
        default: return false;
        }
    }

    TOutcome TryAt(int Pos, TSearchInfo& Info)
    {
        if (FBounds.IsSecondByte(Pos)) return TOutcome::Miss;
        if (FWholeWord && !IsWordStart(Pos)) return TOutcome::Miss;
        int covered;
        const TOutcome outcome = MatchAt(Pos, covered);
        if (outcome == TOutcome::Hit) {
            Info.Start = Pos;
            Info.Length = covered;
        }
        return outcome;
    }

    // Whether the byte at Pos would read differently with the bytes that follow the buffer.
    bool OpenAt(int Pos) const
    {
        if (FPiece.TextEnd) return false;
        if (Pos >= FSize) return true;
        if (Pos < FSize - 1) return false;
        const Byte c = FBuf[Pos];
        return IsLead(c) || (Zenkaku && (c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE)));
    }

    // Pos starts a character. The character before it counts as a word character when it is a
    // double-byte one, whatever its second byte.
    bool IsWordStart(int Pos)
    {
        if (kDelimiter[FBuf[Pos]]) return false;
        return Pos == 0 || (kDelimiter[FBuf[Pos - 1]] && !FBounds.IsSecondByte(Pos - 1));
    }

    TOutcome MatchAt(int Cur, int& Covered) const
    {
        int matched = 0, skipped = 0;
        std::size_t i = 0;
        for (;;) {
            const int pos = Cur + matched + skipped;
            if (OpenAt(pos)) return TOutcome::Open;
            int len = 1;
            const Key k = pos < FSize ? R::At(FBuf, pos, FSize, len) : kTextEnd;
            if (k == FKeys[i]) {
                matched += len;
                if (++i < FKeys.size()) continue;
                const int end = Cur + matched + skipped;
                if (FWholeWord && end >= FSize && !FPiece.TextEnd) return TOutcome::Open;
                if (FWholeWord && end < FSize && !kDelimiter[FBuf[end]]) return TOutcome::Miss;
                Covered = matched + skipped;
                return TOutcome::Hit;
            }
            // Line ends and blanks may stand between matched characters, never before the first.
            if (matched == 0 || pos >= FSize) return TOutcome::Miss;
            const Byte c = FBuf[pos];
            if (FCrLf && (c == '\r' || c == '\n')) {
                ++skipped;
            } else if (FSpace && (c == '\t' || c == ' ')) {
                ++skipped;
            } else if (FSpace && c == 0x81 && pos + 1 < FSize && FBuf[pos + 1] == 0x40) {
                skipped += 2;
            } else {
                return TOutcome::Miss;
            }
        }
    }

    const Byte* FBuf;
    int FSize;
    TCharBounds FBounds;
    bool FWholeWord, FCrLf, FSpace;
    const std::vector<Key>& FKeys;
    int FMinLength;
    const TPairFilter& FFilter;
    TSearchPiece& FPiece;
};

template <bool MatchCase, bool Zenkaku>
bool Search(const Byte* Buffer, int Size, TSearchInfo& Info, const TPreparedSearch::TData& Data,
            TSearchOptions Options, TSearchPiece& Piece)
{
    TSearcher<MatchCase, Zenkaku> searcher(Buffer, Size, Data, Options, Piece);
    return searcher.Run(Info, Options.Contains(sfrDown));
}

}  // namespace

const std::bitset<256> WordDelimiters = [] {
    std::bitset<256> s;
    for (int i = 0; i < 256; ++i) s[i] = kDelimiter[i];
    return s;
}();

TPreparedSearch::TPreparedSearch(const AnsiString& Pattern, TSearchOptions Options)
    : FOptions(Options), FData(std::make_unique<TData>())
{
    const bool matchCase = Options.Contains(sfrMatchCase);
    if (Options.Contains(sfrNoMatchZenkaku)) {
        if (matchCase) TPatternBuilder<true, true>::Build(Pattern, Options, *FData);
        else TPatternBuilder<false, true>::Build(Pattern, Options, *FData);
    } else {
        if (matchCase) TPatternBuilder<true, false>::Build(Pattern, Options, *FData);
        else TPatternBuilder<false, false>::Build(Pattern, Options, *FData);
    }
}

TPreparedSearch::~TPreparedSearch() = default;

bool SearchTextPiece(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const TPreparedSearch& Prepared,
                     TSearchPiece& Piece)
{
    Piece.Pending = -1;
    Piece.Top = -1;
    const TPreparedSearch::TData& d = *Prepared.FData;
    if (Buffer == nullptr || Size <= 0 || d.Keys.empty()) return false;
    if (Info.Start < 0 || Info.Start > Size || Info.Length < 0) return false;
    if (Piece.Floor < 0 || Piece.Floor > Size || Piece.Ceiling >= Size) return false;
    const Byte* b = reinterpret_cast<const Byte*>(Buffer);
    const TSearchOptions options = Prepared.FOptions;
    const bool matchCase = options.Contains(sfrMatchCase);
    if (options.Contains(sfrNoMatchZenkaku))
        return matchCase ? Search<true, true>(b, Size, Info, d, options, Piece)
                         : Search<false, true>(b, Size, Info, d, options, Piece);
    return matchCase ? Search<true, false>(b, Size, Info, d, options, Piece)
                     : Search<false, false>(b, Size, Info, d, options, Piece);
}

bool SearchTextPiece(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const AnsiString& Pattern,
                     TSearchOptions Options, TSearchPiece& Piece)
{
    Piece.Pending = -1;
    Piece.Top = -1;
    if (Buffer == nullptr || Size <= 0 || Pattern.empty()) return false;
    return SearchTextPiece(Buffer, Size, Info, TPreparedSearch(Pattern, Options), Piece);
}

bool SearchText(const char* Buffer, std::int32_t Size, TSearchInfo& Info, const AnsiString& Pattern,
                TSearchOptions Options)
{
    TSearchPiece whole;
    return SearchTextPiece(Buffer, Size, Info, Pattern, Options, whole);
}

bool SearchStrings(const TStrings* Strings, TStringsSearchInfo& Info, const AnsiString& Pattern,
                   TSearchOptions Options)
{
    if (Strings == nullptr || Pattern.empty()) return false;
    Options << sfrDown;
    Options >> sfrIncludeCRLF;
    if (Info.Line < 0) return false;
    for (int line = Info.Line; line < Strings->Count(); ++line) {
        const AnsiString text = Strings->Strings(line);
        TSearchInfo si{line == Info.Line ? Info.Start : 0, 0};
        if (SearchText(text, si, Pattern, Options)) {
            Info = {line, si.Start, si.Length};
            return true;
        }
    }
    return false;
}
