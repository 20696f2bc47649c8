// Tag letter case and the tag searches around a position: tags before the caret, tags of a list's text, delimited pairs around the caret.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

constexpr size_t kAll = static_cast<size_t>(-1);

// Puts the first Upper characters of S from From to To in upper case and the rest in lower case
// (ASCII letters only, as the locale's conversion of code page 932 text does; double-byte
// characters stay as they are). From is a character start.
void CaseRange(std::string& S, size_t From, size_t To, size_t Upper)
{
    size_t chars = 0;
    for (size_t i = From; i < To; ++chars) {
        const size_t len = CharLen(S, i);
        if (len == 1) {
            char& c = S[i];
            if (chars < Upper) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
        i += len;
    }
}

AnsiString Range(TEditor* Editor, int Start, int Length) { return Editor->ListStore()->TextRange(Start, Length); }
using editsel::KeyOf;
using editsel::RangeOf;

// The bytes looked at each way of a place for the pair around it.
constexpr int kPairReach = 1000;

// The up to kPairReach bytes before C, read with a margin ahead of them. Bytes below 0x40 are
// never the second byte of a double-byte character, so the byte after one of them starts a
// character: the window is walked from such a byte in the margin (First), so that a trail byte is
// never taken for a delimiter. Text holds the margin and the window; the window begins at Skip.
struct TBefore {
    AnsiString Text;
    size_t Skip = 0, First = 0;
};

TBefore ReadBefore(TEditor* Editor, int C)
{
    TBefore b;
    const int from = std::max(0, C - kPairReach);
    // The margin grows until it holds such a byte (or reaches the top of the text): a run of
    // double-byte text longer than the margin must not be walked from inside a character.
    for (long long extra = 64;; extra *= 4) {
        const int margin = static_cast<int>(std::max(0LL, from - extra));
        b.Text = Range(Editor, margin, C - margin);
        b.Skip = static_cast<size_t>(from - margin);
        b.First = 0;
        if (margin == 0) break;
        while (b.First < b.Skip && static_cast<unsigned char>(b.Text[b.First]) >= 0x40) ++b.First;
        if (b.First < b.Skip) {
            ++b.First;
            break;
        }
    }
    return b;
}

struct TWindows {
    AnsiString Before, After;
    int O = 0, K = 0, D = 0, E = 0;  // 1-based, 0 for none
};

TWindows Look(TEditor* Editor, int C, const AnsiString& Open, const AnsiString& Close)
{
    TWindows w;
    const TBefore b = ReadBefore(Editor, C);
    const AnsiString& ext = b.Text;
    const size_t skip = b.Skip;
    w.Before = ext.substr(std::min(skip, ext.size()));
    for (size_t i = b.First; i < ext.size();) {
        const size_t len = CharLen(ext, i);
        if (i >= skip && len == 1) {
            const int pos = static_cast<int>(i - skip) + 1;
            if (AnsiFindChar(Open, ext[i]) != AnsiString::npos) w.O = pos;
            if (AnsiFindChar(Close, ext[i]) != AnsiString::npos) w.K = pos;
        }
        i += len;
    }
    w.After = Range(Editor, C, kPairReach);
    w.D = Pos(Open, w.After);
    w.E = Pos(Close, w.After);
    return w;
}

// Whether a caller asks for the tag around a position: it is read from a place outside any tag.
bool IsTagPair(const AnsiString& Open, const AnsiString& Close) { return Open == "<" && Close == ">"; }

// Reading the tags of a text from a place inside it -------------------------------------------------
//
// Whether a "<" begins a tag, and whether a ">" ends one, depends on the text before it: a "<"
// inside a value, a comment or a script begins none. So the tags around a place are read forward
// from a place before it. The reading may stand outside any tag there, in a tag, or inside one of
// its values: the text is read from each of the states it can stand in, and an answer on which
// all these readings agree is the one a reading from the top of the text gives. Where they
// differ, the reading begins further back. A comment, or the content of a script or a style
// element, lasts until its own end, however far: a reading begins before any of them that may
// be open at its place (TRegionMarks).

// Where a reading stands: outside any tag; in a tag among its names; in a tag where a value
// begins (after "=" and any white space); inside an unquoted value; inside a value quoted with a
// double or a single quote.
enum class TStand { Outside, InTag, ValueStart, InUnquoted, InDouble, InSingle };

// The character before a place when the bytes before it cannot tell: every state is possible.
constexpr int kUnknownBefore = 256;

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Whether a reading can stand in State just after the character Before (-1 at the top of the
// text, where it stands outside; a byte of a double-byte character is passed as 0): a ">" leaves
// a tag unless it is part of a quoted value, a quoted value never runs over a line end, a value
// begins after "=" or white space only, and white space or "=" ends an unquoted one.
bool CanStand(TStand State, int Before)
{
    if (Before == kUnknownBefore) return true;
    if (Before < 0) return State == TStand::Outside;
    const bool lineEnd = Before == '\r' || Before == '\n';
    switch (State) {
    case TStand::Outside: return true;
    case TStand::InTag: return Before != '>';
    case TStand::ValueStart: return lineEnd || Before == '=' || Before == ' ' || Before == '\t';
    case TStand::InUnquoted: return Before != '>' && Before != '=' && !IsBlank(static_cast<char>(Before));
    case TStand::InDouble:
    case TStand::InSingle: return !lineEnd;
    }
    return false;
}

// Where a reading inside a tag stands among its names and values.
enum class TInTag { Names, ValueStart, Unquoted };

// The first "<" or ">" at or after From that ends the tag, read from State: one inside a quoted
// or an unquoted value is part of the value, except the ">" that ends an unquoted one. An
// unquoted value begins with any character but white space, a quote that opens a quoted value,
// "<" and ">", and white space or "=" ends it.
size_t DelimiterInTag(std::string_view Text, size_t From, TInTag State)
{
    for (size_t i = From; i < Text.size(); i += CharLen(Text, i)) {
        const char c = Text[i];
        if (c == '>' || (c == '<' && State != TInTag::Unquoted)) return i;
        if ((c == '"' || c == '\'') && State == TInTag::ValueStart) {
            size_t j = i + 1;
            while (j < Text.size() && Text[j] != c && Text[j] != '\r' && Text[j] != '\n') j += CharLen(Text, j);
            if (j < Text.size() && Text[j] == c) {
                i = j;  // the loop steps over the closing quote
                State = TInTag::Names;
                continue;
            }
        }
        if (c == '=') State = TInTag::ValueStart;
        else if (IsBlank(c)) State = State == TInTag::Unquoted ? TInTag::Names : State;
        else if (State == TInTag::ValueStart) State = TInTag::Unquoted;
    }
    return npos;
}

// Elements whose content holds no tag: it runs from the start tag's ">" to the next end tag of
// the element ("</script" or "</style" in any letter case, then a blank, "/", ">" or the end of
// the text). A start tag that ends in "/>", or that holds its own end tag, opens none.
enum TRegion { kComment, kScript, kStyle, kRegions };
constexpr std::string_view kRegionNames[kRegions] = {"", "script", "style"};

// Whether the end tag of Region begins at Lt of Text, whose end is the end of the text.
bool IsEndTag(std::string_view Text, size_t Lt, int Region)
{
    return Text.substr(Lt, 2) == "</" && ElementNameAt(Text, Lt + 2, kRegionNames[Region]);
}

// The "<" of the end tag that ends the content of Region from From on, npos when it runs past Text.
size_t EndTag(std::string_view Text, size_t From, int Region)
{
    for (size_t lt = Text.find("</", From); lt != npos; lt = Text.find("</", lt + 1))  // bytes: "<" is below 0x40
        if (IsEndTag(Text, lt, Region)) return lt;
    return npos;
}

// The region whose content follows the tag from Open to Close, kComment for none.
int ContentAfter(std::string_view Text, size_t Open, size_t Close)
{
    for (int r = kScript; r < kRegions; ++r) {
        if (!ElementNameAt(Text, Open + 1, kRegionNames[r])) continue;
        if (Text[Close - 1] == '/' || EndTag(Text.substr(0, Close), Open, r) != npos) return kComment;
        return r;
    }
    return kComment;
}

// One reading of Text, standing in State at its start (a character start): Delimiter(At, Inside,
// Comment) is called with each "<" or ">" that the reading takes for a tag's delimiter (a ">" only
// inside a tag), or for the "<" of a comment's "<!--" and the ">" of its "-->", and whether the
// reading was inside a tag there, until it returns false. A comment runs from its "<!--" to the
// first "-->" after it, as the editor's colouring reads it, wherever it begins outside a value. False
// when the reading cannot stand in State there: a quoted value whose line ends before its
// closing quote.
template <class F>
bool ReadTags(std::string_view Text, TStand State, F&& Delimiter)
{
    size_t at = 0;
    if (State == TStand::InDouble || State == TStand::InSingle) {
        const char quote = State == TStand::InDouble ? '"' : '\'';
        while (at < Text.size() && Text[at] != quote && Text[at] != '\r' && Text[at] != '\n') at += CharLen(Text, at);
        if (at == Text.size()) return true;  // the value runs past the text
        if (Text[at] != quote) return false;
        ++at;
    }
    bool inside = State != TStand::Outside;
    TInTag inTag = State == TStand::ValueStart ? TInTag::ValueStart : State == TStand::InUnquoted ? TInTag::Unquoted : TInTag::Names;
    size_t open = npos;     // the "<" of the tag being read, when the reading met it
    int content = kComment;  // the region whose content follows, kComment for none
    while (at < Text.size()) {
        size_t d;
        if (content != kComment) d = EndTag(Text, at, content);
        else if (inside) d = DelimiterInTag(Text, at, inTag);
        else d = AnsiFindChar(Text, '<', at);
        content = kComment;
        if (d == npos) break;
        if (Text[d] == '>') {
            if (!Delimiter(d, true, false)) break;
            if (open != npos) content = ContentAfter(Text, open, d);
            inside = false;
            at = d + 1;
            continue;
        }
        if (Text.substr(d, 4) == "<!--") {
            if (!Delimiter(d, inside, true)) break;
            const size_t end = Text.find("-->", d + 4);  // bytes: "-" is below 0x40
            if (end == npos || !Delimiter(end + 2, false, true)) break;
            inside = false;
            open = npos;
            at = end + 3;
            continue;
        }
        if (!Delimiter(d, inside, false)) break;
        inside = true;
        inTag = TInTag::Names;
        open = d;
        at = d + 1;
    }
    return true;
}

// A tag or a comment found by a reading, as offsets in the text read; Open is npos for one that
// began before the text, Close npos for none.
struct TSpan {
    size_t Open = npos, Close = npos;
    bool Comment = false;
    bool operator==(const TSpan&) const = default;
};

constexpr TStand kStands[] = {TStand::Outside,    TStand::InTag,    TStand::ValueStart,
                              TStand::InUnquoted, TStand::InDouble, TStand::InSingle};

// The answer, Answer(State) for a reading standing in State (nullopt when it cannot stand there),
// on which the readings from every state possible after the character Before agree; nullopt
// when they differ.
template <class A>
std::optional<TSpan> Agreed(int Before, A&& Answer)
{
    std::optional<TSpan> agreed;
    for (TStand s : kStands) {
        if (!CanStand(s, Before)) continue;
        const std::optional<TSpan> a = Answer(s);
        if (!a) continue;
        if (agreed && *a != *agreed) return std::nullopt;
        agreed = a;
    }
    return agreed;
}

// A reading that finds no agreement goes back no further than this before its place: from there
// it reads as from outside any tag. A comment, script or style that began further back is not
// seen.
constexpr int kFarthestStart = 1 << 20;

// How far back from its place the walk that finds where a reading begins looks for a ">", a line
// end or a byte below 0x40.
constexpr int kStartLook = 4096;

// A place at or before From to read from: just after the last ">" among the bytes before From,
// else after the last line end, else after the last byte below 0x40, looked for in a margin that
// grows to kStartLook bytes; with none there (a run of double-byte text), just after the last
// byte that cannot be a lead byte, which ends a character whatever comes before it. None of these
// is a lead byte, so a character begins after each. The top of the text when the margin reaches it.
int ReadingStart(const TTextRange& Range, int From)
{
    for (long long margin = 256; From > 0; margin *= 4) {
        const int lo = static_cast<int>(std::max(0LL, From - margin));
        const AnsiString m = Range(lo, From - lo);
        size_t gt = npos, lineEnd = npos, low = npos, last = npos;
        for (size_t i = m.size(); i-- > 0 && gt == npos;) {
            const char c = m[i];
            if (c == '>') gt = i;
            else if (lineEnd == npos && (c == '\r' || c == '\n')) lineEnd = i;
            else if (low == npos && static_cast<unsigned char>(c) < 0x40) low = i;
            else if (last == npos && !IsLeadByte(static_cast<unsigned char>(c))) last = i;
        }
        for (const size_t at : {gt, lineEnd, low})
            if (at != npos) return lo + static_cast<int>(at) + 1;
        if (lo == 0) break;
        if (margin < kStartLook) continue;
        if (last != npos) return lo + static_cast<int>(last) + 1;
        // Bytes that may all be lead bytes tell no character's start: the walk goes on to where
        // one can be told, the byte before the run (at the latest the top of the text), reading
        // each byte once.
        for (int hi = lo, chunk = 1 << 16; hi > 0; chunk = std::min(chunk * 2, 1 << 22)) {
            const int from = std::max(0, hi - chunk);
            const AnsiString piece = Range(from, hi - from);
            for (size_t i = piece.size(); i-- > 0;)
                if (!IsLeadByte(static_cast<unsigned char>(piece[i]))) return from + static_cast<int>(i) + 1;
            hi = from;
        }
        return 0;
    }
    return 0;
}

// The text from Start (a place ReadingStart gives) up to At, followed by After, and the character
// before Start as CanStand takes it.
struct TReadText {
    AnsiString Bytes;
    size_t Skip = 0;  // bytes before Start
    int Before = -1;
    std::string_view Text() const { return std::string_view(Bytes).substr(Skip); }
};
TReadText ReadFrom(const TTextRange& Range, int Start, int At, const AnsiString& After)
{
    TReadText r;
    // A lead byte takes the byte after it, whatever it is: the byte before Start is the second
    // byte of a character when an odd run of bytes that may be lead bytes comes before it. A
    // run that fills the bytes fetched cannot tell.
    const int lead = std::min(Start, 64);
    r.Bytes = Range(Start - lead, At - Start + lead) + After;
    r.Skip = static_cast<size_t>(lead);
    if (lead == 0) return r;
    size_t run = 0;
    while (run + 1 < r.Skip && IsLeadByte(static_cast<unsigned char>(r.Bytes[r.Skip - 2 - run]))) ++run;
    if (run + 1 == r.Skip && Start - lead > 0) r.Before = kUnknownBefore;
    else r.Before = run % 2 ? 0 : static_cast<unsigned char>(r.Bytes[r.Skip - 1]);
    return r;
}

// How far back from its place the reading looks for a comment, script or style still open there.
constexpr int kRegionReach = kFarthestStart;

// The marks that may open a comment, a script or a style, and those that close them, in the
// bytes from Lo to Hi of a text. "<", "-" and ">" are below 0x40, never the second byte of a
// character, so the bytes are searched as they are. Reading a megabyte costs; so the marks of a
// text that has a key are kept for the next search in it until it changes (a caret moving
// through it asks about places near each other).
class TRegionMarks {
public:
    // The marks of Range from Lo to Hi, those of Key's text kept before reused.
    static TRegionMarks& Of(const TTextRange& Range, const TTextKey& Key, int Lo, int Hi)
    {
        static TRegionMarks kept;
        static TRegionMarks once;
        const bool keep = Key.Text != nullptr;
        TRegionMarks& m = keep ? kept : once;
        // A text seen before is read again only where the place moved to, when it moved little.
        if (!keep || m.FKey.Text != Key.Text || m.FKey.Generation != Key.Generation || Hi < m.FLo ||
            Lo > m.FHi || std::abs(Hi - m.FHi) > kRegionReach || m.FHi - m.FLo > 4 * kRegionReach) {
            m = TRegionMarks();
            m.FKey = Key;
            m.FLo = m.FHi = Hi;
        }
        if (Lo < m.FLo) m.Read(Range, Lo, m.FLo);
        if (Hi > m.FHi) m.Read(Range, m.FHi, Hi);
        m.FLimit = Lo;
        return m;
    }

    // The place at or before Start (a character start) from which a reading begins outside every
    // comment, script and style that a mark from Lo on may open: Start, or the "<" of the latest
    // mark that may open one still open there. A "<!--" opens one when no "-->" that begins four
    // bytes or more after it ends before the place; a "<script" or "<style" when no end tag of its
    // element follows it before the place. The mark may stand in a value or another comment: the
    // reading from it tells.
    int Before(int Start) const
    {
        for (int s = Start;;) {
            int open = -1;
            for (int r = kComment; r < kRegions; ++r) {
                const int o = Last(FOpens[r], s);
                if (o < FLimit) continue;
                const int c = Last(FCloses[r], r == kComment ? s - 2 : s);
                if (r == kComment ? c < o + 4 : c < o) open = std::max(open, o);
            }
            if (open < 0) return s;
            s = open;
        }
    }

private:
    // The last of the ascending Marks below Below, -1 for none.
    static int Last(const std::vector<int>& Marks, int Below)
    {
        const auto i = std::lower_bound(Marks.begin(), Marks.end(), Below);
        return i == Marks.begin() ? -1 : *(i - 1);
    }

    // Adds the marks that begin from Lo to Hi, which lie just before or just after those read.
    void Read(const TTextRange& Range, int Lo, int Hi)
    {
        // With the bytes that follow, for the marks that begin among the fresh ones. A place
        // asked about may lie past the text's end, where there are fewer bytes than asked for.
        const AnsiString bytes = Range(Lo, Hi - Lo + static_cast<int>(kMarkLength));
        const std::string_view t = bytes;
        const size_t fresh = std::min(static_cast<size_t>(Hi - Lo), t.size());
        const bool atEnd = t.size() < static_cast<size_t>(Hi - Lo) + kMarkLength;
        std::vector<int> opens[kRegions], closes[kRegions];
        size_t lt = First(t, '<', 0, fresh), dash = First(t, '-', 0, fresh);
        while (lt != npos || dash != npos) {
            const size_t i = std::min(lt, dash);
            const int at = Lo + static_cast<int>(i);
            if (i == dash) {
                if (t.substr(i, 3) == "-->") closes[kComment].push_back(at);
                dash = First(t, '-', i + 1, fresh);
                continue;
            }
            lt = First(t, '<', i + 1, fresh);
            if (t.substr(i, 4) == "<!--") {
                opens[kComment].push_back(at);
            } else {
                for (int r = kScript; r < kRegions; ++r) {
                    // An end tag at the end of the bytes read ends the text only where they reach it.
                    if (ElementNameAt(t, i + 1, kRegionNames[r])) opens[r].push_back(at);
                    else if (IsEndTag(t, i, r) && (atEnd || i + 2 + kRegionNames[r].size() < t.size())) closes[r].push_back(at);
                }
            }
        }
        for (int r = kComment; r < kRegions; ++r) {
            Join(FOpens[r], opens[r], Lo < FLo);
            Join(FCloses[r], closes[r], Lo < FLo);
        }
        FLo = std::min(FLo, Lo);
        FHi = std::max(FHi, Hi);
    }
    static void Join(std::vector<int>& Marks, const std::vector<int>& Fresh, bool Before)
    {
        Marks.insert(Before ? Marks.begin() : Marks.end(), Fresh.begin(), Fresh.end());
    }
    // The first C from From on among the first N bytes of T, npos for none.
    static size_t First(std::string_view T, char C, size_t From, size_t N)
    {
        const void* p = std::memchr(T.data() + From, C, N - From);  // bytes: below 0x40
        return p ? static_cast<size_t>(static_cast<const char*>(p) - T.data()) : npos;
    }

    // The bytes a mark spans, with the one after an end tag's name.
    static constexpr size_t kMarkLength = 10;

    TTextKey FKey;
    int FLo = 0, FHi = 0;  // the marks read begin from FLo to FHi
    int FLimit = 0;        // marks before it are not seen
    std::vector<int> FOpens[kRegions], FCloses[kRegions];  // ascending
};

// Where a reading begins for a place at or before From: ReadingStart's place, moved before every
// comment, script and style that may be open there.
int RegionFreeStart(const TTextRange& Range, const TRegionMarks& Marks, int From)
{
    for (int start = ReadingStart(Range, From);;) {
        const int before = Marks.Before(start);
        if (before == start) return start;
        start = ReadingStart(Range, before);
    }
}

// The answer on which the readings of the text around At agree: reading from a place at or before
// From (a region-free start), and further back each time they differ, the readings from every
// state possible there are asked Answer(Text, Start, State) about the text from Start, Start
// being the offset of Text's first byte; Text runs to At and then holds After. An answer Known
// refuses counts as no agreement. Bounded: at kFarthestStart before At the reading from outside
// a tag answers; the top of the text always answers so. Read receives the text of the reading
// that answered.
template <class A, class K>
TSpan AgreedReading(const TTextRange& Range, const TRegionMarks& Marks, int At, int From, const AnsiString& After,
                    bool Bounded, int& Start, TReadText& Read, A&& Answer, K&& Known)
{
    for (int from = From;;) {
        const int start = RegionFreeStart(Range, Marks, from);
        Read = ReadFrom(Range, start, At, After);
        auto answer = [&](TStand State) { return Answer(Read.Text(), start, State); };
        std::optional<TSpan> span = Agreed(Read.Before, answer);
        if (span && !Known(*span)) span.reset();
        if (!span && (start == 0 || (Bounded && At - start >= kFarthestStart))) span = answer(TStand::Outside);
        if (span) {
            Start = start;
            return *span;
        }
        from = std::max(0, start - std::max(At - start, 1));
    }
}

}  // namespace

bool htmltext::ElementNameAt(std::string_view Text, size_t At, std::string_view Name)
{
    if (At > Text.size() || Text.size() - At < Name.size()) return false;
    // Only the bytes of ASCII letters fold to those of the name; each byte compared starts a
    // character, as the one before it is ASCII.
    for (size_t k = 0; k < Name.size(); ++k) {
        const char c = Text[At + k];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != Name[k]) return false;
    }
    const size_t end = At + Name.size();
    return end == Text.size() || IsBlank(Text[end]) || Text[end] == '/' || Text[end] == '>';
}

size_t htmltext::TagDelimiter(std::string_view Text, size_t From, bool AfterEquals)
{
    return DelimiterInTag(Text, From, AfterEquals ? TInTag::ValueStart : TInTag::Names);
}

namespace {

// The partner of the quote at Open of Text on its line, before Before; npos without one.
size_t QuotePartner(std::string_view Text, size_t Open, size_t Before)
{
    const char quote = Text[Open];
    for (size_t j = Open + 1; j < Before; j += CharLen(Text, j)) {
        const char c = Text[j];
        if (c == quote) return j;
        if (c == '\r' || c == '\n') return npos;
    }
    return npos;
}

}  // namespace

htmltext::TTagParts htmltext::ReadTagParts(std::string_view Tag, bool Inside)
{
    TTagParts parts;
    size_t i = 0;
    const bool element = !Inside && !Tag.empty() && Tag[0] == '<';
    if (element) {
        i = 1;
        if (i < Tag.size() && (Tag[i] == '/' || Tag[i] == '!')) ++i;
        parts.ElementAt = parts.ElementEnd = i;
    }
    // Read as TagDelimiter reads a tag, step for step, up to where it ends the tag: from i on
    // among the names, with no "<" there but inside an unquoted value.
    const size_t end = std::min(Tag.size(), TagDelimiter(Tag, i));
    bool valueStart = false;  // after an "=", white space between
    int named = -1;           // the attribute an "=" gives its value to: the last name, nothing but white space after it
    for (size_t k = i; k < end;) {
        const char c = Tag[k];
        if (IsBlank(c)) {
            ++k;
            continue;
        }
        if (c == '=') {
            valueStart = true;
            ++k;
            continue;
        }
        if (valueStart) {
            TTagAttribute* a;
            if (named >= 0) {
                a = &parts.Attributes[static_cast<size_t>(named)];
            } else {
                parts.Attributes.push_back({k, k});
                a = &parts.Attributes.back();
            }
            a->ValueAt = k;
            const size_t partner = c == '"' || c == '\'' ? QuotePartner(Tag, k, Tag.size()) : npos;
            if (partner != npos) {
                a->Quoted = true;
                k = partner + 1;
            } else {
                // An unquoted value (a quote without its partner on the line begins one) holds
                // every character up to white space or the tag's end, "<" among them. The reader
                // begins another value after an "=" in it; where that one is unquoted too and
                // follows at once, the two are one value ("a.cgi?q=1"): every byte of it is a
                // value's or an "=" as the reader reads the tag.
                for (;;) {
                    while (k < end && !IsBlank(Tag[k]) && Tag[k] != '=') k += CharLen(Tag, k);
                    size_t next = k;
                    while (next < end && Tag[next] == '=') ++next;
                    if (next == k || next >= end || IsBlank(Tag[next])) break;
                    if ((Tag[next] == '"' || Tag[next] == '\'') && QuotePartner(Tag, next, Tag.size()) != npos) break;
                    k = next;
                }
            }
            a->ValueEnd = k;
            // The "/" of a tag that closes itself with "/>" ends no unquoted value of its own.
            if (!a->Quoted && k == end && k < Tag.size() && Tag[k] == '>' && k > a->ValueAt && Tag[k - 1] == '/') --a->ValueEnd;
            valueStart = false;
            named = -1;
            continue;
        }
        // Among the names. A run in quotes that holds no "=" is a text of its own (a
        // declaration's identifier), no name; it changes nothing in the reading.
        if (c == '"' || c == '\'') {
            const size_t partner = QuotePartner(Tag, k, end);
            if (partner != npos && AnsiFindChar(Tag.substr(0, partner), '=', k) == npos) {
                k = partner + 1;
                named = -1;
                continue;
            }
        }
        size_t j = k;
        while (j < end && !IsBlank(Tag[j]) && Tag[j] != '=') j += CharLen(Tag, j);
        if (element && k == i && parts.Attributes.empty() && parts.ElementEnd == i) {
            parts.ElementEnd = j;
            named = -1;
        } else {
            parts.Attributes.push_back({k, j});
            named = static_cast<int>(parts.Attributes.size()) - 1;
        }
        k = j;
    }
    return parts;
}

const htmltext::TTagAttribute* htmltext::FindTagAttribute(std::string_view Tag, const TTagParts& Parts, std::string_view Name)
{
    if (EndsWith(Name, "=")) Name.remove_suffix(1);
    if (Name.empty()) return nullptr;
    for (const TTagAttribute& a : Parts.Attributes)
        if (AnsiSameText(AnsiString(Tag.substr(a.NameAt, a.NameEnd - a.NameAt)), AnsiString(Name))) return &a;
    return nullptr;
}

htmltext::TMarkup htmltext::MarkupAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key)
{
    if (At <= 0 || Reach <= 0) return TMarkup::None;
    const AnsiString after = Range(At, Reach);
    const int nearest = std::max(0, At - Reach);  // the earliest place of the tag's "<"
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, At - kRegionReach), nearest);
    int start = 0;
    TReadText read;
    const TSpan span = AgreedReading(
        Range, marks, At, nearest, after, true, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t caret = static_cast<size_t>(At - Start), first = static_cast<size_t>(nearest - Start);
            TSpan span;
            size_t open = npos;
            bool comment = false;
            const bool can = ReadTags(t, State, [&](size_t d, bool, bool Comment) {
                if (t[d] == '<') {
                    open = d;
                    comment = Comment;
                    return d < caret;
                }
                if (d < caret) {
                    open = npos;
                    return true;
                }
                if (open != npos && open >= first) span = {open, d, comment};
                return false;
            });
            return can ? std::optional<TSpan>(span) : std::nullopt;
        },
        [](const TSpan&) { return true; });
    if (span.Close == npos) return TMarkup::None;
    Open = start + static_cast<int>(span.Open);
    Close = start + static_cast<int>(span.Close);
    return span.Comment ? TMarkup::Comment : TMarkup::Tag;
}

bool htmltext::StyleContentAt(const TTextRange& Range, int At, int Reach, int& From, int& To, const TTextKey& Key)
{
    if (At <= 0 || Reach < 0) return false;
    const AnsiString after = Range(At, Reach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, At - kRegionReach), At);
    int start = 0;
    TReadText read;
    // Open is the content's first byte and Close the "<" of its end tag; Open is npos when the
    // place lies in no style content.
    const TSpan span = AgreedReading(
        Range, marks, At, At, after, true, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t place = static_cast<size_t>(At - Start);
            TSpan span;
            size_t tag = npos;  // the "<" of the tag being read
            const bool can = ReadTags(t, State, [&](size_t d, bool, bool Comment) {
                if (t[d] == '<') {
                    if (d >= place) {
                        if (span.Open != npos) span.Close = d;
                        return false;
                    }
                    span.Open = npos;  // an end tag ends the content before the place
                    tag = Comment ? npos : d;
                    return true;
                }
                if (d >= place) {
                    span = TSpan();  // the place lies in a tag or a comment
                    return false;
                }
                span.Open = tag != npos && ContentAfter(t, tag, d) == kStyle ? d + 1 : npos;
                tag = npos;
                return true;
            });
            return can ? std::optional<TSpan>(span) : std::nullopt;
        },
        [](const TSpan&) { return true; });
    if (span.Open == npos) return false;
    From = start + static_cast<int>(span.Open);
    To = span.Close == npos ? -1 : start + static_cast<int>(span.Close);
    return true;
}

bool htmltext::TagBefore(const TTextRange& Range, int At, int& Open, int& Close, const TTextKey& Key)
{
    if (At < 0) return false;
    // Quotes pair on their own line, which may go on past the place.
    const AnsiString after = Range(At + 1, kPairReach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, At + 1 - kRegionReach), At + 1);
    int start = 0;
    TReadText read;
    // A tag that began before the text read, or none in it: the answer lies further back.
    const TSpan span = AgreedReading(
        Range, marks, At + 1, std::max(0, At + 1 - 4096), after, true, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t place = static_cast<size_t>(At - Start);
            TSpan last;
            size_t open = npos;
            const bool can = ReadTags(t, State, [&](size_t d, bool Inside, bool Comment) {
                if (t[d] == '<') {
                    if (Comment) open = npos;  // a tag that a comment cuts off is none
                    else if (Inside) return true;  // passed over: the tag runs from its first "<"
                    else open = d;
                    return d < place;
                }
                if (d > place) return false;
                if (!Comment) last = {open, d};
                open = npos;
                return true;
            });
            return can ? std::optional<TSpan>(last) : std::nullopt;
        },
        [](const TSpan& S) { return S.Open != npos && S.Close != npos; });
    if (span.Open == npos || span.Close == npos) return false;
    Open = start + static_cast<int>(span.Open);
    Close = start + static_cast<int>(span.Close);
    return true;
}

void htmltext::ForEachMarkup(const TTextRange& Range, int From, int To,
                             const std::function<bool(TMarkup Kind, int Open, int Close)>& Piece, const TTextKey& Key)
{
    if (From < 0 || To <= From) return;
    // Quotes pair on their own line, which may go on past the pieces.
    const AnsiString after = Range(From, To - From + kPairReach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, From - kRegionReach), From);
    int start = 0;
    TReadText read;
    // Where a reading from outside any markup begins that reads From as this one does: From, or
    // the "<" of the tag, the comment, or the script or style start tag whose content From lies
    // in. Open is npos for a reading that stands in a tag that began before the text, which tells
    // nothing: the reading begins further back.
    const TSpan span = AgreedReading(
        Range, marks, From, From, after, false, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t first = static_cast<size_t>(From - Start);
            size_t open = State == TStand::Outside ? first : npos;
            bool inside = State != TStand::Outside;
            size_t tag = npos;  // the "<" of the tag being read
            const bool can = ReadTags(t, State, [&](size_t d, bool, bool Comment) {
                if (d >= first) return false;
                if (t[d] == '<') {
                    open = tag = d;
                    inside = true;
                    if (Comment) tag = npos;
                    return true;
                }
                // A ">" ends the tag or comment; a script or style start tag begins content.
                inside = tag != npos && ContentAfter(t, tag, d) != kComment;
                open = inside ? tag : first;
                tag = npos;
                return true;
            });
            if (!can) return std::nullopt;
            return TSpan{inside ? open : first};
        },
        [](const TSpan& S) { return S.Open != npos; });
    const std::string_view t = read.Text();
    const size_t first = static_cast<size_t>(From - start);
    // From there on the reading is the one of the top of the text.
    const size_t begin = span.Open;
    const size_t end = static_cast<size_t>(To - start);
    size_t open = npos, text = begin;
    bool comment = false, content = false;
    auto textTo = [&](size_t Upto) {
        return open != npos || content || text >= Upto ||
               Piece(TMarkup::None, start + static_cast<int>(text), start + static_cast<int>(Upto) - 1);
    };
    bool going = true;
    ReadTags(t.substr(begin), TStand::Outside, [&](size_t d, bool, bool Comment) {
        d += begin;
        if (d >= end) return false;
        if (t[d] == '<') {
            if (!(going = textTo(d))) return false;
            open = d;
            comment = Comment;
            content = false;
            return true;
        }
        if (open != npos && open >= first &&
            !(going = Piece(comment ? TMarkup::Comment : TMarkup::Tag, start + static_cast<int>(open), start + static_cast<int>(d))))
            return false;
        content = !comment && open != npos && ContentAfter(t, open, d) != kComment;
        open = npos;
        text = d + 1;
        return true;
    });
    if (going) textTo(std::min(end, t.size()));
}

// Letter case -------------------------------------------------------------------------------------

namespace {

// Calls Tag with each tag of Text read from outside any markup (from its "<" to its ">", or to
// the text's end when it is not closed there) and Comment with each comment (from its "<!--" to
// the ">" of its "-->", or to the text's end): offsets from and to, the end excluded. What lies
// between them, the content of scripts and styles and a tag cut off by a "<" among them, is
// neither.
template <class FTag, class FComment>
void ForEachTagOf(std::string_view Text, FTag&& Tag, FComment&& Comment)
{
    size_t open = npos;
    bool comment = false;
    ReadTags(Text, TStand::Outside, [&](size_t d, bool, bool IsComment) {
        if (Text[d] == '<') {
            open = d;
            comment = IsComment;
            return true;
        }
        if (comment) Comment(open, d + 1);
        else Tag(open, d + 1);
        open = npos;
        return true;
    });
    if (open == npos) return;
    if (comment) Comment(open, Text.size());
    else Tag(open, Text.size());
}

bool IsBlankAt(std::string_view Text, size_t I) { return I < Text.size() && IsBlank(Text[I]); }

}  // namespace

void THtmlMethod::SplitTagTokens(const AnsiString& Text, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    // White space separates tokens, except inside a tag's quoted value.
    std::vector<std::pair<size_t, size_t>> quoted;
    ForEachTagOf(
        Text,
        [&](size_t From, size_t To) {
            const std::string_view tag = std::string_view(Text).substr(From, To - From);
            for (const TTagAttribute& a : ReadTagParts(tag).Attributes)
                if (a.Quoted) quoted.emplace_back(From + a.ValueAt, From + a.ValueEnd);
        },
        [](size_t, size_t) {});
    auto q = quoted.begin();
    size_t from = npos;
    for (size_t i = 0; i <= Text.size();) {
        while (q != quoted.end() && q->second <= i) ++q;
        const bool inValue = q != quoted.end() && q->first <= i;
        if (i == Text.size() || (!inValue && IsBlank(Text[i]))) {
            if (from != npos) List->Add(Text.substr(from, i - from));
            from = npos;
            ++i;
            continue;
        }
        if (from == npos) from = i;
        i += CharLen(Text, i);
    }
}

int THtmlMethod::ClassifyTagToken(std::string_view Token)
{
    if (StartsWith(Token, "</")) return 0;
    if (StartsWith(Token, "<!--")) return 1;
    if (StartsWith(Token, "<!")) return 5;
    if (StartsWith(Token, "<")) return 2;
    if (Contains(Token, "=")) return 3;
    return 4;
}

THtmlMethod::TTagFormat THtmlMethod::ReadTagFormat() const
{
    return {ReadSetting("HTML", "TagFormat", 0), ReadSetting("HTML", "IncludeSpaceWithinComment", 1) != 0};
}

AnsiString THtmlMethod::ApplyTagFormat(const AnsiString& Text, bool Join)
{
    return ApplyTagFormat(Text, Join, ReadTagFormat());
}

AnsiString THtmlMethod::ApplyTagFormat(std::string_view Text, bool Join, const TTagFormat& Format)
{
    const int format = Format.Format;
    AnsiString out;
    out.reserve(Text.size() + 2);
    // How many characters of an element's and of an attribute's name go in upper case, for
    // TagFormat 0 to 3: all, none or the first.
    static constexpr size_t kElement[4] = {kAll, 0, 1, kAll}, kAttribute[4] = {kAll, 0, 1, 0};
    auto recase = [&](std::string_view Tag, bool Inside) {
        const size_t at = out.size();
        out.append(Tag);
        if (format < 0 || format > 3) return;
        const TTagParts parts = ReadTagParts(Tag, Inside);
        CaseRange(out, at + parts.ElementAt, at + parts.ElementEnd, kElement[format]);
        for (const TTagAttribute& a : parts.Attributes) CaseRange(out, at + a.NameAt, at + a.NameEnd, kAttribute[format]);
    };
    // A lone name ("HREF=", "NOWRAP") is the inside of a tag.
    if (Join) {
        recase(Text, true);
        return out;
    }
    // Only names change: the text around the tags, the content of scripts and styles and every
    // value keep their bytes. A comment keeps its text; the setting puts a blank inside its
    // "<!--" and its "-->" where none stands.
    const bool space = Format.CommentSpace;
    size_t copied = 0;
    auto copyTo = [&](size_t To) {
        out.append(Text.substr(copied, To - copied));
        copied = To;
    };
    // A text that begins with "-->" closes a comment begun before it.
    if (space && StartsWith(Text, "-->")) out += ' ';
    ForEachTagOf(
        Text,
        [&](size_t From, size_t To) {
            copyTo(From);
            recase(Text.substr(From, To - From), false);
            copied = To;
        },
        [&](size_t From, size_t To) {
            copyTo(From + 4);
            if (space && !IsBlankAt(Text, From + 4)) out += ' ';
            if (To - From < 7 || Text.substr(To - 3, 3) != "-->") return;
            copyTo(To - 3);
            if (space && !out.empty() && !IsBlank(out.back())) out += ' ';
            copyTo(To);
        });
    copyTo(Text.size());
    return out;
}

// Tag search --------------------------------------------------------------------------------------

bool THtmlMethod::FindTagAroundPosition(TEditor* Editor, int Position, int& Start, int& Length)
{
    int open = 0, close = 0;
    if (!TagBefore(RangeOf(Editor), Position, open, close, KeyOf(Editor)))
        return false;
    Start = open;
    Length = close - open + 1;
    return true;
}

bool THtmlMethod::FindTagFrom(TStrings* List, int From, int& Start, int& Length)
{
    const AnsiString text = List->Text();
    const size_t f = static_cast<size_t>(std::max(From, 1) - 1);
    if (f >= text.size()) return false;
    const size_t lt = text.find('<', f);
    if (lt == AnsiString::npos || text.find('>', f) < lt) return false;
    const size_t gt = TagClose(text, lt);
    if (gt == AnsiString::npos) return false;
    Start = static_cast<int>(lt) + 1;
    Length = static_cast<int>(gt - lt) + 1;
    return true;
}

bool THtmlMethod::IsCaretBetween(TEditor* Editor, const AnsiString& Open, const AnsiString& Close)
{
    if (int start, length; IsTagPair(Open, Close)) return FindEnclosingPairAtCaret(Editor, start, length, Open, Close);
    const TWindows w = Look(Editor, Editor->SelStart(), Open, Close);
    return w.O != 0 && w.K < w.O && w.E != 0 && (w.D == 0 || w.E < w.D);
}

bool THtmlMethod::FindEnclosingPairAtCaret(TEditor* Editor, int& Start, int& Length, const AnsiString& Open,
                                           const AnsiString& Close)
{
    return FindEnclosingPairAt(Editor, Editor->SelStart(), Start, Length, Open, Close);
}

bool THtmlMethod::FindEnclosingPairAt(TEditor* Editor, int Position, int& Start, int& Length, const AnsiString& Open,
                                      const AnsiString& Close)
{
    if (IsTagPair(Open, Close)) {
        int open = 0, close = 0;
        if (!TagAt(RangeOf(Editor), Position, kPairReach, open, close,
                   KeyOf(Editor)))
            return false;
        Start = open + 1;
        Length = close - open + 1;
        return true;
    }
    const TWindows w = Look(Editor, Position, Open, Close);
    if (w.O == 0 || w.O < w.K || w.E == 0 || (w.D != 0 && w.D < w.E)) return false;
    const int b = static_cast<int>(w.Before.size());
    Start = Position - b + w.O;
    Length = w.E + b - w.O + 1;
    return true;
}

bool THtmlMethod::IsStyleSheetPath(const AnsiString& Path)
{
    return AnsiSameText(ExtractFileExt(ExtractFileName(Path)), ".css");
}

bool THtmlMethod::FindRuleAtCaret(TEditor* Editor, int& Start, int& Length, bool StyleSheet)
{
    return FindRuleAt(Editor, Editor->SelStart(), Start, Length, StyleSheet);
}

bool THtmlMethod::FindRuleAt(TEditor* Editor, int Position, int& Start, int& Length, bool StyleSheet)
{
    if (Position < 0 || Position > Editor->ListStore()->TextLength()) return false;
    // In a page the braces of its text, of a tag, a comment or a script are none: only the
    // content of a style element, as the markup reader reads it, is read, and only up to its end.
    int content = 0, contentEnd = -1;
    if (!StyleSheet && !StyleContentAt(RangeOf(Editor), Position,
                                       kPairReach, content, contentEnd, KeyOf(Editor)))
        return false;
    // The windows are read as one text, walked from the before-window's first character start,
    // so that a string or a comment open at the position is known on both sides of it.
    const TBefore before = ReadBefore(Editor, Position);
    AnsiString text = before.Text + Range(Editor, Position, kPairReach);
    const size_t at = before.Text.size();
    const int base = Position - static_cast<int>(at);  // the offset of text's first byte
    size_t first = before.First, skip = before.Skip;
    if (content > base) {
        first = static_cast<size_t>(content - base);  // just after a ">": a character start
        skip = std::max(skip, first);
    }
    if (contentEnd >= 0 && static_cast<size_t>(contentEnd - base) < text.size()) text.resize(static_cast<size_t>(contentEnd - base));
    size_t open = npos, close = npos, end = npos;
    size_t star = npos;  // a code "*" just before
    for (csstext::TWalker w(text, first); w.Next();) {
        const size_t i = w.At();
        const char c = w.Char();
        // A "*/" outside a comment ends one that began before the window was read: the braces
        // walked so far were the comment's, and a position before it lies in the comment.
        const bool commentEnd = c == '/' && star != npos && star + 1 == i;
        star = c == '*' ? i : npos;
        if (i >= at) {
            if (c == '{' || commentEnd) break;
            if (c == '}') {
                end = i;
                break;
            }
            continue;
        }
        if (commentEnd) open = close = npos;
        if (i < skip) continue;
        if (c == '{') open = i;
        else if (c == '}') close = i;
    }
    if (open == npos || (close != npos && close > open) || end == npos) return false;
    Start = Position - static_cast<int>(at - open) + 1;
    Length = static_cast<int>(end - open) + 1;
    return true;
}

void THtmlMethod::CloseNearestTag(TEditor* Editor)
{
    if (IsCaretBetween(Editor, "<", ">")) return;
    const int caret = Editor->SelStart();
    int position = caret, start = 0, length = 0;
    AnsiString tag;
    for (;;) {
        if (!FindTagAroundPosition(Editor, position, start, length)) return;
        tag = Range(Editor, start, length);
        // An end tag, a comment or a declaration is passed over; a value that holds "</" makes
        // none of them of a start tag.
        if (!StartsWith(tag, "</") && !StartsWith(tag, "<!") && !StartsWith(tag, "<?")) break;
        position = start;
    }
    // The element's name as the reader reads it: it ends at any white space.
    const TTagParts parts = ReadTagParts(tag);
    const AnsiString name = tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt);
    // Nothing but end tags, comments and text lies between the tag and the caret: an end tag of
    // its name in any letter case closes it, as the reader reads them (none in a comment, a
    // script or a value).
    bool closed = false;
    ForEachMarkup(
        RangeOf(Editor), start + length, caret,
        [&](TMarkup Kind, int Open, int Close) {
            if (Kind != TMarkup::Tag) return true;
            const AnsiString end = Range(Editor, Open, std::min(Close - Open + 1, static_cast<int>(name.size()) + 3));
            if (!StartsWith(end, "</")) return true;
            const TTagParts p = ReadTagParts(end);
            closed = AnsiSameText(end.substr(p.ElementAt, p.ElementEnd - p.ElementAt), name);
            return !closed;
        },
        KeyOf(Editor));
    if (!closed) Editor->SetSelText("</" + name + ">");
}

void THtmlMethod::ReplaceTagsInSelection(TEditor* Editor, const std::function<AnsiString(const AnsiString&)>& Replace)
{
    const AnsiString selected = Editor->SelText();
    const int from = Editor->SelStart();
    // The selection is read where it stands in the text, so that what is open where it begins
    // counts; a box selection, which is no range of the text, is read as a text of its own.
    const bool inPlace = Editor->SelectionMode() != smBox && Range(Editor, from, static_cast<int>(selected.size())) == selected;
    const AnsiString text = JoinLinesCrlf(selected, [](std::string_view l) { return AnsiString(l); });
    const int base = inPlace ? from : 0;
    AnsiString out;
    out.reserve(text.size() + text.size() / 8);
    size_t pos = 0;
    auto piece = [&](TMarkup Kind, int Open, int Close) {
        const size_t open = static_cast<size_t>(Open - base), close = static_cast<size_t>(Close - base);
        // A ">" in the text before the next tag stops the work, as it always has.
        if (Kind == TMarkup::None) return AnsiFindChar(std::string_view(text).substr(open, close - open + 1), '>') == npos;
        out.append(text, pos, open - pos);
        out += Replace(text.substr(open, close - open + 1));
        pos = close + 1;
        return true;
    };
    const int to = base + static_cast<int>(selected.size());
    if (inPlace) ForEachMarkup(RangeOf(Editor), from, to, piece, KeyOf(Editor));
    else ForEachMarkup(StringRange(selected), 0, to, piece);
    out.append(text, pos, AnsiString::npos);
    Editor->SetSelText(out);
}
