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
// The text is read as a browser's tokenizer reads it. A "<" begins a tag only before an ASCII
// letter (a start tag), "/" and a letter (an end tag), "!" (a comment "<!--", a "<!DOCTYPE" or
// another declaration) or "?"; anywhere else it is text. Inside a tag a "<" is part of a name or
// a value, and only a ">" outside a quoted value ends the tag. A quoted value runs to its partner
// quote, over line breaks, "<" and ">". A comment, a declaration other than DOCTYPE and a "<?...>"
// are comments; the content of script, style, textarea, title, xmp, iframe, noembed, noframes and
// plaintext elements holds no tag.
//
// Whether a "<" begins a tag, and whether a ">" ends one, depends on the text before it. So the
// tags around a place are read forward from a place before it. The reading may stand outside any
// tag there, in a tag, inside one of its values or in a declaration: the text is read from each
// of the states it can stand in, and an answer on which all these readings agree is the one a
// reading from the top of the text gives. Where they differ, the reading begins further back. A
// comment, or the content of a script or a style element, lasts until its own end, however far:
// a reading begins before any of them that may be open at its place (TRegionMarks).
//
// Where the reader differs from a browser: a quote that opens a value but has no partner anywhere
// after it in the text is an ordinary character that begins an unquoted value (a browser would
// run the tag to the end of the file and drop it, and with it the rest of the page while it is
// being typed); what began more than kFarthestStart bytes before a place is not seen; and a tag
// that a browser reads with a quote or a "<" in a name is a tag being written (TMarkup::Written):
// its span is the browser's, but the commands leave it, and at the caret (CaretMarkupAt) it ends
// before the next "<" that begins markup, as the tag typed above that markup does.

// Where a reading stands: outside any tag; in a tag's element name; among its names before one
// (after white space, a "/" or a quoted value); in or just after an attribute's name; where a value
// begins (after "=" and any white space); inside an unquoted value; inside a value quoted with a
// double or a single quote; in a "<?...>" or "<!...>" comment, or in a DOCTYPE, each of which the
// first ">" ends.
enum class TStand { Outside, TagName, BeforeName, Name, ValueStart, Unquoted, Double, Single, Bogus, Doctype };

// The character before a place when the bytes before it cannot tell: every state is possible.
constexpr int kUnknownBefore = 256;

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
// White space as a browser's tokenizer takes it.
bool IsSpace(char C) { return IsBlank(C) || C == '\f'; }
bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// Whether a reading can stand in State just after the character Before (-1 at the top of the
// text, where it stands outside; a byte of a double-byte character is passed as 0): a ">" leaves
// a tag unless it is part of a quoted value; an element name runs on after any character but
// white space, "/" and ">"; a name begins after white space, "/" or a value's closing quote; a
// value begins after "=" or white space; white space or ">" ends an unquoted one.
bool CanStand(TStand State, int Before)
{
    if (Before == kUnknownBefore) return true;
    if (Before < 0) return State == TStand::Outside;
    const char b = static_cast<char>(Before);
    const bool space = Before != 0 && IsSpace(b);
    switch (State) {
    case TStand::Outside:
    case TStand::Double:
    case TStand::Single: return true;
    case TStand::TagName: return !space && Before != '/' && Before != '>';
    case TStand::BeforeName: return space || Before == '/' || Before == '"' || Before == '\'';
    case TStand::Name: return Before != '/' && Before != '>';
    case TStand::ValueStart: return space || Before == '=';
    case TStand::Unquoted: return !space && Before != '>';
    case TStand::Bogus:
    case TStand::Doctype: return Before != '>';
    }
    return false;
}

// Whether a quote that opens a value has its partner: one of its kind after it in the text read,
// or past the text read in the whole text (Beyond, asked only when the text read holds none).
struct TPartners {
    std::function<bool(char Quote)> Beyond;
    bool After(std::string_view Text, size_t At, char Quote) const
    {
        if (Text.find(Quote, At + 1) != npos) return true;  // bytes: quotes are below 0x40
        return Beyond && Beyond(Quote);
    }
};

// Whether a character may stand in a name of a finished tag: a browser reads a quote or a "<"
// there with a parse error, as in "<b</p>", "<b x</p>", "<img src=x" above "<p>", or the "hi""
// that follows an open quote's wrong partner. Such a tag is being written.
bool OddInName(char C) { return C == '<' || C == '"' || C == '\''; }

// The ">" that ends the tag read from From, standing in State (a state inside a tag), npos when
// the text ends first; Written, when asked, is set where a name of the tag read holds a quote or
// a "<" (an element's name only a "<"). Every byte that changes the state is below 0x40 and so
// never the second byte of a character: the bytes are read as they are.
size_t TagEndFrom(std::string_view Text, size_t From, TStand State, const TPartners& Partners, bool& Written)
{
    for (size_t i = From; i < Text.size(); ++i) {
        if (State == TStand::Double || State == TStand::Single) {
            const size_t q = Text.find(State == TStand::Double ? '"' : '\'', i);  // bytes: quotes are below 0x40
            if (q == npos) return npos;
            i = q;
            State = TStand::BeforeName;
            continue;
        }
        if (State == TStand::Bogus || State == TStand::Doctype) return Text.find('>', i);
        const char c = Text[i];
        if (c == '>') return i;
        switch (State) {
        case TStand::TagName:
            if (IsSpace(c) || c == '/') State = TStand::BeforeName;
            else if (c == '<') Written = true;
            break;
        case TStand::BeforeName:
            if (!IsSpace(c) && c != '/') State = TStand::Name;  // "=" here begins a name
            Written = Written || OddInName(c);
            break;
        case TStand::Name:
            if (c == '=') State = TStand::ValueStart;
            else if (c == '/') State = TStand::BeforeName;
            else Written = Written || OddInName(c);
            break;
        case TStand::ValueStart:
            if (IsSpace(c)) break;
            if ((c == '"' || c == '\'') && Partners.After(Text, i, c)) State = c == '"' ? TStand::Double : TStand::Single;
            else State = TStand::Unquoted;
            break;
        case TStand::Unquoted:
            if (IsSpace(c)) State = TStand::BeforeName;
            break;
        default: break;
        }
    }
    return npos;
}
size_t TagEndFrom(std::string_view Text, size_t From, TStand State, const TPartners& Partners)
{
    bool written = false;
    return TagEndFrom(Text, From, State, Partners, written);
}

// What a "<" at Lt of Text begins.
enum class TOpen { Text, Nothing, Tag, Comment, Bogus, Doctype };
TOpen OpenAt(std::string_view Text, size_t Lt)
{
    if (Lt + 1 >= Text.size()) return TOpen::Text;
    const char c = Text[Lt + 1];
    if (IsAsciiLetter(c)) return TOpen::Tag;
    if (c == '/') {
        if (Lt + 2 >= Text.size()) return TOpen::Text;
        if (IsAsciiLetter(Text[Lt + 2])) return TOpen::Tag;
        return Text[Lt + 2] == '>' ? TOpen::Nothing : TOpen::Bogus;
    }
    if (c == '?') return TOpen::Bogus;
    if (c != '!') return TOpen::Text;
    if (Text.substr(Lt + 2, 2) == "--") return TOpen::Comment;
    if (Text.size() - Lt >= 9 && AnsiSameText(AnsiString(Text.substr(Lt + 2, 7)), "DOCTYPE")) return TOpen::Doctype;
    return TOpen::Bogus;
}

// The ">" that ends the comment whose "<!--" is at Lt: of "<!-->" or "<!--->" right after it, or of
// the first "-->" or "--!>" after it; npos when the text ends first.
size_t CommentClose(std::string_view Text, size_t Lt)
{
    const size_t i = Lt + 4;
    if (i < Text.size() && Text[i] == '>') return i;
    if (i + 1 < Text.size() && Text[i] == '-' && Text[i + 1] == '>') return i + 1;
    for (size_t d = Text.find("--", i); d != npos; d = Text.find("--", d + 1)) {  // bytes: "-" is below 0x40
        if (d + 2 < Text.size() && Text[d + 2] == '>') return d + 2;
        if (d + 3 < Text.size() && Text[d + 2] == '!' && Text[d + 3] == '>') return d + 3;
    }
    return npos;
}

// Elements whose content holds no tag: it runs from the start tag's ">" to the next end tag of
// the element ("</" and its name in any letter case, then white space, "/", ">" or the end of the
// text); a plaintext element's runs to the end of the text. A script's end tag inside "<!--" and
// "<script" in its content ends none. kComment stands for no such content.
enum TRegion { kComment, kScript, kStyle, kTextarea, kTitle, kXmp, kIframe, kNoembed, kNoframes, kPlaintext, kRegions };
constexpr std::string_view kRegionNames[kRegions] = {"",    "script", "style",   "textarea", "title",
                                                     "xmp", "iframe", "noembed", "noframes", "plaintext"};

// Whether the end tag of Region begins at Lt of Text: its name and then the character that ends
// it (at the end of the text it is still text).
bool IsEndTag(std::string_view Text, size_t Lt, int Region)
{
    return Text.substr(Lt, 2) == "</" && Lt + 2 + kRegionNames[Region].size() < Text.size() &&
           ElementNameAt(Text, Lt + 2, kRegionNames[Region]);
}

// The "<" of the end tag that ends a script's content from From on, npos when it runs past Text.
// After "<!--" a "<script" begins a stretch in which "</script" ends none; "-->" ends both.
size_t ScriptEnd(std::string_view Text, size_t From)
{
    enum { Data, Escaped, DoubleEscaped } state = Data;
    for (size_t i = From;;) {
        const size_t lt = Text.find('<', i);  // bytes: "<" and "-" are below 0x40
        if (state == Data) {
            if (lt == npos) return npos;
            if (Text.substr(lt, 4) == "<!--") {
                state = Escaped;
                i = lt + 2;  // its dashes may begin the "-->" that ends it
                continue;
            }
            if (IsEndTag(Text, lt, kScript)) return lt;
            i = lt + 1;
            continue;
        }
        const size_t dashes = Text.find("-->", i);
        if (dashes != npos && (lt == npos || dashes < lt)) {
            state = Data;
            i = dashes + 3;
            continue;
        }
        if (lt == npos) return npos;
        if (IsEndTag(Text, lt, kScript)) {
            if (state == Escaped) return lt;
            state = Escaped;
            i = lt + 8;
            continue;
        }
        if (state == Escaped && lt + 7 < Text.size() && ElementNameAt(Text, lt + 1, kRegionNames[kScript])) {
            state = DoubleEscaped;
            i = lt + 7;
            continue;
        }
        i = lt + 1;
    }
}

// The "<" of the end tag that ends the content of Region from From on, npos when it runs past Text.
size_t EndTag(std::string_view Text, size_t From, int Region)
{
    if (Region == kScript) return ScriptEnd(Text, From);
    if (Region == kPlaintext) return npos;
    for (size_t lt = Text.find("</", From); lt != npos; lt = Text.find("</", lt + 1))  // bytes: "<" is below 0x40
        if (IsEndTag(Text, lt, Region)) return lt;
    return npos;
}

// The region whose content follows the tag from Open to its ">", kComment for none: a start tag of
// one of the elements, "/>" or not (a browser ignores it there).
int ContentAfter(std::string_view Text, size_t Open, size_t)
{
    if (Open + 1 >= Text.size() || !IsAsciiLetter(Text[Open + 1])) return kComment;
    for (int r = kScript; r < kRegions; ++r)
        if (ElementNameAt(Text, Open + 1, kRegionNames[r])) return r;
    return kComment;
}

// One reading of Text, standing in State at its start (a character start): Delimiter(At, Kind) is
// called with each "<" that begins a tag or a comment (Kind Tag or Comment) and each ">" that
// ends one (Kind Comment, Tag, or Written for a tag being written), until it returns false. A tag
// that began before Text is Written only for what was read of it. False when the reading cannot
// stand in State there: inside a quoted value that no quote of its kind ends.
template <class F>
bool ReadTags(std::string_view Text, TStand State, const TPartners& Partners, F&& Delimiter)
{
    size_t at = 0;
    if (State == TStand::Double || State == TStand::Single) {
        const char quote = State == TStand::Double ? '"' : '\'';
        const size_t q = Text.find(quote);  // bytes: quotes are below 0x40
        if (q == npos) return Partners.Beyond && Partners.Beyond(quote);  // the value runs past the text
        at = q + 1;
        State = TStand::BeforeName;
    }
    size_t open = npos;  // the "<" of the tag being read, when the reading met it
    while (at <= Text.size()) {
        if (State == TStand::Outside) {
            const size_t lt = Text.find('<', at);  // bytes: "<" is below 0x40
            if (lt == npos) return true;
            const TOpen kind = OpenAt(Text, lt);
            if (kind == TOpen::Text || kind == TOpen::Nothing) {
                at = lt + (kind == TOpen::Text ? 1 : 3);
                continue;
            }
            const bool comment = kind == TOpen::Comment || kind == TOpen::Bogus;
            if (!Delimiter(lt, comment ? TMarkup::Comment : TMarkup::Tag)) return true;
            if (kind == TOpen::Comment) {
                const size_t gt = CommentClose(Text, lt);
                if (gt == npos || !Delimiter(gt, TMarkup::Comment)) return true;
                at = gt + 1;
                continue;
            }
            open = kind == TOpen::Tag ? lt : npos;
            State = kind == TOpen::Tag ? TStand::TagName : kind == TOpen::Bogus ? TStand::Bogus : TStand::Doctype;
            at = lt + 2;
            continue;
        }
        const bool comment = State == TStand::Bogus;
        bool written = false;
        const size_t gt = TagEndFrom(Text, at, State, Partners, written);
        if (gt == npos || !Delimiter(gt, comment ? TMarkup::Comment : written ? TMarkup::Written : TMarkup::Tag)) return true;
        State = TStand::Outside;
        at = gt + 1;
        if (open == npos) continue;
        const int region = ContentAfter(Text, open, gt);
        open = npos;
        if (region == kComment) continue;
        const size_t end = EndTag(Text, at, region);
        if (end == npos) return true;
        at = end;
    }
    return true;
}

// A tag or a comment found by a reading, as offsets in the text read; Open is npos for one that
// began before the text, Close npos for none.
struct TSpan {
    size_t Open = npos, Close = npos;
    TMarkup Kind = TMarkup::None;
    bool operator==(const TSpan&) const = default;
};

constexpr TStand kStands[] = {TStand::Outside,  TStand::TagName, TStand::BeforeName, TStand::Name,  TStand::ValueStart,
                              TStand::Unquoted, TStand::Double,  TStand::Single,     TStand::Bogus, TStand::Doctype};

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
        // After a change, the marks that lie whole above it still hold: typing at a place does
        // not read the megabyte before it again.
        if (keep && m.FKey.Text == Key.Text && m.FKey.Generation != Key.Generation && Key.Unchanged) {
            const int same = Key.Unchanged(m.FKey.Generation) - static_cast<int>(kMarkLength);
            if (same > m.FLo) {
                m.Cut(same);
                m.FKey = Key;
            }
        }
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
    // comment and every element content without tags that a mark from Lo on may open: Start, or
    // the "<" of the latest mark that may open one still open there. A "<!--" opens one when no
    // "-->" that begins four bytes or more after it ends before the place; a start tag of such an
    // element when no end tag of its element follows its start tag before the place (a plaintext
    // element's content has no end; an end tag in the start tag's values ends none). A script's
    // content may outlast end tags: see ScriptOpen. The mark may stand in a value or another
    // comment: the reading from it tells.
    int Before(int Start) const
    {
        for (int s = Start;;) {
            int open = ScriptOpen(s);
            for (int r = kComment; r < kRegions; ++r) {
                if (r == kScript) continue;
                const size_t k = Index(FOpens[r], s);
                if (k == npos || FOpens[r][k] < FLimit) continue;
                const int o = FOpens[r][k];
                const int c = r == kPlaintext ? -1 : Last(FCloses[r], r == kComment ? s - 2 : s);
                if (c < FContents[r][k]) open = std::max(open, o);
            }
            if (open < 0) return s;
            s = open;
        }
    }

private:
    // The "<" of the latest script start tag from FLimit on whose content may still be open at S,
    // -1 for none. A browser reads a script's content in three states: after "<!--" an end tag
    // still ends it, but a "<script" there begins a stretch in which "</script" ends only that
    // stretch; "-->" goes back to the first state. Every script start mark is followed through the
    // marks after it as if its content began there: those that share a state share their future,
    // so the latest of each state stands for the rest, and a start tag read wrongly costs only a
    // reading from further back.
    int ScriptOpen(int S) const
    {
        const std::vector<int>& opens = FOpens[kScript];
        const size_t last = Index(opens, S);
        if (last == npos || opens[last] < FLimit) return -1;
        const int o = opens[last];
        const auto from = std::lower_bound(opens.begin(), opens.end(), FLimit);
        const int first = *from;
        const std::vector<int>& escapes = FOpens[kComment];
        // Without a "<!--" after the first script, only the latest may be open.
        const auto escape = std::lower_bound(escapes.begin(), escapes.end(), first);
        if (escape == escapes.end() || *escape >= S) return Last(FCloses[kScript], S) < FContents[kScript][last] ? o : -1;
        // A script's content begins after its start tag: the marks in its values are none of it.
        std::vector<std::pair<int, int>> contents;  // (where the content begins, the start tag's "<")
        for (size_t k = static_cast<size_t>(from - opens.begin()); k <= last; ++k)
            contents.emplace_back(FContents[kScript][k], opens[k]);
        std::sort(contents.begin(), contents.end());
        auto content = contents.begin();
        enum { Data, Escaped, DoubleEscaped, States };
        int latest[States] = {-1, -1, -1};  // the latest script followed in each state
        auto move = [&](int From, int To) {
            if (latest[From] < 0) return;
            latest[To] = std::max(latest[To], latest[From]);
            latest[From] = -1;
        };
        const std::vector<int>* marks[4] = {&opens, &FCloses[kScript], &escapes, &FCloses[kComment]};
        std::vector<int>::const_iterator at[4], end[4];
        for (int k = 0; k < 4; ++k) {
            at[k] = std::lower_bound(marks[k]->begin(), marks[k]->end(), first);
            end[k] = std::lower_bound(marks[k]->begin(), marks[k]->end(), S);
        }
        for (;;) {
            int k = -1;
            for (int m = 0; m < 4; ++m)
                if (at[m] != end[m] && (k < 0 || *at[m] < *at[k])) k = m;
            // A content that begins before the next mark (or the place) is followed from there.
            if (content != contents.end() && content->first <= (k < 0 ? S : *at[k])) {
                if (content->first >= S) break;
                latest[Data] = std::max(latest[Data], content->second);
                ++content;
                continue;
            }
            if (k < 0) break;
            ++at[k];
            switch (k) {
            case 0:  // "<script"
                move(Escaped, DoubleEscaped);
                break;
            case 1:  // "</script"
                latest[Data] = latest[Escaped] = -1;
                move(DoubleEscaped, Escaped);
                break;
            case 2:  // "<!--"
                move(Data, Escaped);
                break;
            default:  // "-->"
                move(Escaped, Data);
                move(DoubleEscaped, Data);
                break;
            }
        }
        // The start tags that S lies in may be that of the script S is in.
        for (; content != contents.end(); ++content) latest[Data] = std::max(latest[Data], content->second);
        return std::max({latest[Data], latest[Escaped], latest[DoubleEscaped]});
    }

    // The last of the ascending Marks below Below, -1 for none; Index gives its index, npos for none.
    static int Last(const std::vector<int>& Marks, int Below)
    {
        const auto i = std::lower_bound(Marks.begin(), Marks.end(), Below);
        return i == Marks.begin() ? -1 : *(i - 1);
    }
    static size_t Index(const std::vector<int>& Marks, int Below)
    {
        const auto i = std::lower_bound(Marks.begin(), Marks.end(), Below);
        return i == Marks.begin() ? npos : static_cast<size_t>(i - Marks.begin()) - 1;
    }

    // Adds the marks that begin from Lo to Hi, which lie just before or just after those read.
    void Read(const TTextRange& Range, int Lo, int Hi)
    {
        // With the bytes that follow, for the marks that begin among the fresh ones. A place
        // asked about may lie past the text's end, where there are fewer bytes than asked for.
        const AnsiString bytes = Range(Lo, Hi - Lo + static_cast<int>(kMarkLength));
        const std::string_view t = bytes;
        const size_t fresh = std::min(static_cast<size_t>(Hi - Lo), t.size());
        std::vector<int> opens[kRegions], closes[kRegions], contents[kRegions];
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
                contents[kComment].push_back(at + 4);  // a "-->" that shares its dashes ends none
            } else {
                // Most tags are none of these elements: their names' first letters tell at once.
                const size_t name = i + 1 < t.size() && t[i + 1] == '/' ? i + 2 : i + 1;
                const char first = name < t.size() ? static_cast<char>(t[name] | 0x20) : '\0';
                if (first != 's' && first != 't' && first != 'x' && first != 'i' && first != 'n' && first != 'p') continue;
                for (int r = kScript; r < kRegions; ++r) {
                    if (kRegionNames[r][0] != first) continue;
                    if (name != i + 1) {
                        if (IsEndTag(t, i, r)) closes[r].push_back(at);
                    } else if (ElementNameAt(t, name, kRegionNames[r])) {
                        opens[r].push_back(at);
                        contents[r].push_back(ContentStart(Range, t, i, at));
                    }
                }
            }
        }
        for (int r = kComment; r < kRegions; ++r) {
            Join(FOpens[r], opens[r], Lo < FLo);
            Join(FCloses[r], closes[r], Lo < FLo);
            Join(FContents[r], contents[r], Lo < FLo);
        }
        FLo = std::min(FLo, Lo);
        FHi = std::max(FHi, Hi);
    }
    // Where the content of the element whose start tag's "<" is at I of T (At in the text) begins:
    // just after the tag's ">", looked for among a few kilobytes when T ends first; INT_MAX when
    // the tag is longer, so that no end tag is taken for its element's end.
    static int ContentStart(const TTextRange& Range, std::string_view T, size_t I, int At)
    {
        size_t gt = TagClose(T, I);
        if (gt != npos) return At + static_cast<int>(gt - I) + 1;
        const AnsiString more = Range(At, kTagLook);
        gt = TagClose(more, 0);
        return gt == npos ? INT_MAX : At + static_cast<int>(gt) + 1;
    }
    static constexpr int kTagLook = 4096;

    // Forgets the marks from At on, as if they had never been read, and those of start tags that
    // reach there.
    void Cut(int At)
    {
        for (int r = kComment; r < kRegions; ++r)
            for (size_t k = 0; k < FOpens[r].size(); ++k)
                if (FContents[r][k] > At) At = std::min(At, FOpens[r][k]);
        for (int r = kComment; r < kRegions; ++r) {
            const auto opens = std::lower_bound(FOpens[r].begin(), FOpens[r].end(), At);
            FContents[r].resize(static_cast<size_t>(opens - FOpens[r].begin()));
            FOpens[r].erase(opens, FOpens[r].end());
            FCloses[r].erase(std::lower_bound(FCloses[r].begin(), FCloses[r].end(), At), FCloses[r].end());
        }
        FHi = std::min(FHi, At);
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
    static constexpr size_t kMarkLength = 12;

    TTextKey FKey;
    int FLo = 0, FHi = 0;  // the marks read begin from FLo to FHi
    int FLimit = 0;        // marks before it are not seen
    std::vector<int> FOpens[kRegions], FCloses[kRegions];  // ascending
    std::vector<int> FContents[kRegions];  // where the content of each of FOpens begins
};

// Whether a quote of a kind stands at or after the 0-based End of a text read in pieces. Most
// quotes find their partner among the bytes a search reads; only one without a partner there
// asks, and the answer for a text with a key is kept until the text changes.
bool QuoteFrom(const TTextRange& Range, const TTextKey& Key, int End, char Quote)
{
    struct TKept {
        TTextKey Key;
        int From = 0, Found = -1;  // the first quote at or after From, -1 for none
    };
    static TKept kept[2];
    TKept& k = kept[Quote == '"' ? 0 : 1];
    const bool keep = Key.Text != nullptr;
    if (keep && k.Key.Text == Key.Text && k.Key.Generation == Key.Generation && k.From <= End && (k.Found < 0 || k.Found >= End))
        return k.Found >= 0;
    int found = -1;
    for (int at = End, chunk = 1 << 16;; at += chunk, chunk = std::min(chunk * 2, 1 << 22)) {
        const AnsiString piece = Range(at, chunk);
        const size_t q = piece.find(Quote);  // bytes: quotes are below 0x40
        if (q != npos) {
            found = at + static_cast<int>(q);
            break;
        }
        if (static_cast<int>(piece.size()) < chunk) break;
    }
    if (keep) k = {Key, End, found};
    return found >= 0;
}

// The partners of the quotes of a text read from the text's top (or a place before) up to End,
// the text's end when AtEnd.
TPartners PartnersOf(const TTextRange& Range, const TTextKey& Key, int End, bool AtEnd)
{
    if (AtEnd) return {};
    return {[&Range, Key, End](char Quote) { return QuoteFrom(Range, Key, End, Quote); }};
}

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
    return end == Text.size() || IsSpace(Text[end]) || Text[end] == '/' || Text[end] == '>';
}

namespace {

// A text read whole: each quote's partner, if any, lies in it.
const TPartners kWhole{};

}  // namespace

size_t htmltext::TagDelimiter(std::string_view Text, size_t From, bool AfterEquals)
{
    return TagEndFrom(Text, From, AfterEquals ? TStand::ValueStart : TStand::BeforeName, kWhole);
}

htmltext::TTagParts htmltext::ReadTagParts(std::string_view Tag, bool Inside)
{
    TTagParts parts;
    size_t i = 0;
    const bool element = !Inside && !Tag.empty() && Tag[0] == '<';
    bool declaration = false;
    if (element) {
        i = 1;
        if (i < Tag.size() && (Tag[i] == '/' || Tag[i] == '!')) declaration = Tag[i++] == '!';
        parts.ElementAt = i;
        // The element's name ends at white space, "/" or ">" (a declaration's at white space or
        // ">"); the bytes that end it are below 0x40, never the second byte of a character.
        while (i < Tag.size() && !IsSpace(Tag[i]) && Tag[i] != '>' && (declaration || Tag[i] != '/')) ++i;
        parts.ElementEnd = i;
    }
    if (declaration) {
        // A declaration ends at its first ">"; its quoted identifiers are no names.
        const size_t end = std::min(Tag.size(), Tag.find('>', i));
        for (size_t k = i; k < end;) {
            const char c = Tag[k];
            if (IsSpace(c)) {
                ++k;
                continue;
            }
            if (c == '"' || c == '\'') {
                const size_t partner = Tag.find(c, k + 1);  // bytes: quotes are below 0x40
                k = partner == npos || partner >= end ? end : partner + 1;
                continue;
            }
            size_t j = k;
            while (j < end && !IsSpace(Tag[j]) && Tag[j] != '"' && Tag[j] != '\'') j += CharLen(Tag, j);
            parts.Attributes.push_back({k, j});
            k = j;
        }
        return parts;
    }
    // Read as the tag's reading reads it, up to its ">": a name begins with any character but white
    // space and "/" ("=" among them) and ends at white space, "/", "=" or the tag's end; an "="
    // after it and any white space gives it a value, which a quote with its partner in the tag
    // quotes, else runs to white space or the tag's end.
    const size_t end = std::min(Tag.size(), TagEndFrom(Tag, i, element ? TStand::TagName : TStand::BeforeName, kWhole));
    for (size_t k = i; k < end;) {
        if (IsSpace(Tag[k]) || Tag[k] == '/') {
            ++k;
            continue;
        }
        TTagAttribute a{k, k};
        size_t j = k + CharLen(Tag, k);
        while (j < end && !IsSpace(Tag[j]) && Tag[j] != '/' && Tag[j] != '=') j += CharLen(Tag, j);
        a.NameEnd = std::min(j, end);
        size_t m = j;
        while (m < end && IsSpace(Tag[m])) ++m;
        if (m < end && Tag[m] == '=') {
            ++m;
            while (m < end && IsSpace(Tag[m])) ++m;
            a.ValueAt = a.ValueEnd = m;
            const char q = m < end ? Tag[m] : '\0';
            const size_t partner = q == '"' || q == '\'' ? Tag.find(q, m + 1) : npos;  // bytes: quotes are below 0x40
            if (partner != npos && partner < end) {
                a.Quoted = true;
                a.ValueEnd = partner + 1;
            } else {
                while (a.ValueEnd < end && !IsSpace(Tag[a.ValueEnd])) a.ValueEnd += CharLen(Tag, a.ValueEnd);
                a.ValueEnd = std::min(a.ValueEnd, end);
            }
            j = a.ValueEnd;
        }
        parts.Attributes.push_back(a);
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
    const TPartners partners = PartnersOf(Range, Key, At + static_cast<int>(after.size()), static_cast<int>(after.size()) < Reach);
    int start = 0;
    TReadText read;
    const TSpan span = AgreedReading(
        Range, marks, At, nearest, after, true, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t caret = static_cast<size_t>(At - Start), first = static_cast<size_t>(nearest - Start);
            TSpan span;
            size_t open = npos;
            const bool can = ReadTags(t, State, partners, [&](size_t d, TMarkup Kind) {
                if (t[d] == '<') {
                    open = d;
                    return d < caret;
                }
                if (d < caret) {
                    open = npos;
                    return true;
                }
                if (open != npos && open >= first) span = {open, d, Kind};
                return false;
            });
            return can ? std::optional<TSpan>(span) : std::nullopt;
        },
        [](const TSpan&) { return true; });
    if (span.Close == npos) return TMarkup::None;
    Open = start + static_cast<int>(span.Open);
    Close = start + static_cast<int>(span.Close);
    return span.Kind;
}

htmltext::TMarkup htmltext::CaretMarkupAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key)
{
    int base = 0;  // the offset of the text read again, after each tag being written that is cut
    TTextRange range = Range;
    TTextKey key = Key;
    for (;;) {
        int open = 0, close = 0;
        const TMarkup m = MarkupAt(range, At - base, Reach, open, close, key);
        if (m == TMarkup::None) return m;
        if (m == TMarkup::Written) {
            // The "<" that begins the next markup, the first among the tag's bytes after its own:
            // "<" is below 0x40, never the second byte of a character.
            const AnsiString tag = range(open, close - open + 1);
            size_t cut = tag.find('<', 1);
            while (cut != npos && OpenAt(tag, cut) == TOpen::Text) cut = tag.find('<', cut + 1);
            if (cut != npos) {
                const int from = base + open + static_cast<int>(cut);
                if (At <= from) return TMarkup::None;
                // From that "<" on, the text is read as from outside all markup: a text of its own,
                // told apart from no other.
                base = from;
                range = [&Range, from](int Offset, int Count) { return Range(from + Offset, Count); };
                key = {};
                continue;
            }
        }
        Open = base + open;
        Close = base + close;
        return m;
    }
}

bool htmltext::StyleContentAt(const TTextRange& Range, int At, int Reach, int& From, int& To, const TTextKey& Key)
{
    if (At <= 0 || Reach < 0) return false;
    const AnsiString after = Range(At, Reach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, At - kRegionReach), At);
    const TPartners partners = PartnersOf(Range, Key, At + static_cast<int>(after.size()), static_cast<int>(after.size()) < Reach);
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
            const bool can = ReadTags(t, State, partners, [&](size_t d, TMarkup Kind) {
                if (t[d] == '<') {
                    if (d >= place) {
                        if (span.Open != npos) span.Close = d;
                        return false;
                    }
                    span.Open = npos;  // an end tag ends the content before the place
                    tag = Kind == TMarkup::Comment ? npos : d;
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
    // Quotes pair with the bytes that follow the place too.
    const AnsiString after = Range(At + 1, kPairReach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, At + 1 - kRegionReach), At + 1);
    const TPartners partners =
        PartnersOf(Range, Key, At + 1 + static_cast<int>(after.size()), static_cast<int>(after.size()) < kPairReach);
    int start = 0;
    TReadText read;
    // A tag that began before the text read, or none in it: the answer lies further back.
    const TSpan span = AgreedReading(
        Range, marks, At + 1, std::max(0, At + 1 - 4096), after, true, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t place = static_cast<size_t>(At - Start);
            TSpan last;
            size_t open = npos;
            const bool can = ReadTags(t, State, partners, [&](size_t d, TMarkup Kind) {
                if (t[d] == '<') {
                    open = d;
                    return d < place;
                }
                if (d > place) return false;
                // A tag being written is no tag to close.
                if (Kind == TMarkup::Tag) last = {open, d};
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
    // Quotes pair with the bytes that follow the pieces too.
    const AnsiString after = Range(From, To - From + kPairReach);
    const TRegionMarks& marks = TRegionMarks::Of(Range, Key, std::max(0, From - kRegionReach), From);
    const TPartners partners = PartnersOf(Range, Key, From + static_cast<int>(after.size()),
                                          static_cast<int>(after.size()) < To - From + kPairReach);
    int start = 0;
    TReadText read;
    // Where a reading from outside any markup begins that reads From as this one does: From, or
    // the "<" of the tag, the comment, or the start tag whose content (without tags) From lies
    // in. Open is npos for a reading that stands in a tag that began before the text, which tells
    // nothing: the reading begins further back.
    const TSpan span = AgreedReading(
        Range, marks, From, From, after, false, start, read,
        [&](std::string_view t, int Start, TStand State) -> std::optional<TSpan> {
            const size_t first = static_cast<size_t>(From - Start);
            size_t open = State == TStand::Outside ? first : npos;
            bool inside = State != TStand::Outside;
            size_t tag = npos;  // the "<" of the tag being read
            const bool can = ReadTags(t, State, partners, [&](size_t d, TMarkup Kind) {
                if (d >= first) return false;
                if (t[d] == '<') {
                    open = tag = d;
                    inside = true;
                    if (Kind == TMarkup::Comment) tag = npos;
                    return true;
                }
                // A ">" ends the tag or comment; a start tag of an element without tags begins content.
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
    bool content = false;
    auto textTo = [&](size_t Upto) {
        return open != npos || content || text >= Upto ||
               Piece(TMarkup::None, start + static_cast<int>(text), start + static_cast<int>(Upto) - 1);
    };
    bool going = true;
    ReadTags(t.substr(begin), TStand::Outside, partners, [&](size_t d, TMarkup Kind) {
        d += begin;
        if (d >= end) return false;
        if (t[d] == '<') {
            if (!(going = textTo(d))) return false;
            open = d;
            content = false;
            return true;
        }
        if (open != npos && open >= first &&
            !(going = Piece(Kind, start + static_cast<int>(open), start + static_cast<int>(d))))
            return false;
        content = Kind != TMarkup::Comment && open != npos && ContentAfter(t, open, d) != kComment;
        open = npos;
        text = d + 1;
        return true;
    });
    if (going) textTo(std::min(end, t.size()));
}

// Letter case -------------------------------------------------------------------------------------

namespace {

// Calls Tag with each tag of Text read from outside any markup (from its "<" to its ">", or to
// the text's end when it is not closed there) and whether it is being written, and Comment with
// each comment (from its "<!--" to the ">" of its "-->", or to the text's end): offsets from and
// to, the end excluded. What lies between them, the content of scripts and styles, is neither.
template <class FTag, class FComment>
void ForEachTagOf(std::string_view Text, FTag&& Tag, FComment&& Comment)
{
    size_t open = npos;
    bool comment = false;
    ReadTags(Text, TStand::Outside, kWhole, [&](size_t d, TMarkup Kind) {
        if (Text[d] == '<') {
            open = d;
            comment = Kind == TMarkup::Comment;
            return true;
        }
        if (comment) Comment(open, d + 1);
        else Tag(open, d + 1, Kind == TMarkup::Written);
        open = npos;
        return true;
    });
    if (open == npos) return;
    if (comment) Comment(open, Text.size());
    else Tag(open, Text.size(), false);
}

bool IsBlankAt(std::string_view Text, size_t I) { return I < Text.size() && IsBlank(Text[I]); }

// Whether Comment (from its "<!--" to its end, or to the end of the text) is a comment of its own:
// no "<!-->" or "<!--->", and no conditional comment ("<!--[if IE]>...<![endif]-->",
// "<!--[if !IE]><!-->", "<!--<![endif]-->"), whose text begins with "[" or "<!" or ends with "]"
// or "<!".
bool IsPlainComment(std::string_view Comment)
{
    if (!StartsWith(Comment, "<!--") || Comment == "<!-->" || Comment == "<!--->") return false;
    std::string_view text = Comment.substr(4);
    if (EndsWith(text, "-->")) text.remove_suffix(3);
    else if (EndsWith(text, "--!>")) text.remove_suffix(4);
    return !StartsWith(text, "[") && !StartsWith(text, "<!") && !EndsWith(text, "]") && !EndsWith(text, "<!");
}

}  // namespace

void THtmlMethod::SplitTagTokens(const AnsiString& Text, TStrings* List)
{
    TUpdateLock lock(List);
    List->Clear();
    // White space separates tokens, except inside a tag's quoted value.
    std::vector<std::pair<size_t, size_t>> quoted;
    ForEachTagOf(
        Text,
        [&](size_t From, size_t To, bool) {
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
        [&](size_t From, size_t To, bool Written) {
            // A tag being written keeps its bytes, and so does the text it spans.
            if (Written) return;
            copyTo(From);
            recase(Text.substr(From, To - From), false);
            copied = To;
        },
        [&](size_t From, size_t To) {
            // Only a comment of its own gets the blanks: not "<?...>" or a declaration, not an
            // empty "<!-->" or "<!--->", and not a conditional comment, which the browsers that read
            // it know only as it is written.
            if (!space || !IsPlainComment(Text.substr(From, To - From))) return;
            copyTo(From + 4);
            if (!IsBlankAt(Text, From + 4)) out += ' ';
            if (To - From < 7 || Text.substr(To - 3, 3) != "-->") return;
            copyTo(To - 3);
            if (!out.empty() && !IsBlank(out.back())) out += ' ';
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
        // A tag being written keeps its bytes, as the text it spans does; the work reads on after it.
        if (Kind == TMarkup::Written) return true;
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
