// The markup reader: a text read as a browser's tokenizer reads it, from its top, with the states it keeps between readings of an editor's text; tag parts and the readings from a place.
#include "html/HtmlText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

// Reading the tags of a text ---------------------------------------------------------------------
//
// The text is read as a browser's tokenizer reads it, from its top. A "<" begins a tag only
// before an ASCII letter (a start tag), "/" and a letter (an end tag), "!" (a comment "<!--", a
// "<!DOCTYPE" or another declaration) or "?"; anywhere else it is text. Inside a tag a "<" is
// part of a name or a value, and only a ">" outside a quoted value ends the tag. A quoted value
// runs to its partner quote, over line breaks, "<" and ">". A comment, a declaration other than
// DOCTYPE and a "<?...>" are comments; the content of script, style, textarea, title, xmp, iframe,
// noembed, noframes and plaintext elements holds no tag.
//
// What a "<" or a ">" is depends on all the text before it, so a reading of a place goes on from
// the reader's state at a place before it. The states of an editor's text are kept (TKept) every
// few kilobytes as a reading from the top passes them, and a reading resumes from the nearest one
// before its place: the answer is the one a reading from the top gives, by construction. A state
// depends on the bytes before it and a few after (kLookahead), and on whether the quotes that
// opened a value before it had a partner: what an edit changes waits, from the first byte the edit
// changed and from the quote whose partner appeared or went, to be met again by a reading that
// stands in the same state at the same place. Where the row store keeps the quotes' places, a
// value that runs on is passed over unread.
//
// Where the reader differs from a browser: a quote that opens a value but has no partner anywhere
// after it in the text is an ordinary character that begins an unquoted value (a browser would
// run the tag to the end of the file and drop it, and with it the rest of the page while it is
// being typed); and a tag that a browser reads with a quote or a "<" in a name is a tag being
// written (TMarkup::Written): its span is the browser's, but the commands leave it, and at the
// caret (CaretMarkupAt) it ends before the next "<" that begins markup, as the tag typed above
// that markup does.

// Where a reading stands: outside any tag; in a tag's element name; among its names before one
// (after white space, a "/" or a quoted value); in or just after an attribute's name; where a value
// begins (after "=" and any white space); inside an unquoted value; inside a value quoted with a
// double or a single quote; in a "<?...>" or "<!...>" comment, or in a DOCTYPE, each of which the
// first ">" ends; in a comment "<!--"; in the content of an element without tags.
enum class TStand : uint8_t { Outside, TagName, BeforeName, Name, ValueStart, Unquoted, Double, Single, Bogus, Doctype, Comment, Content };

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
// White space as a browser's tokenizer takes it.
bool IsSpace(char C) { return IsBlank(C) || C == '\f'; }
bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// Whether a character may stand in a name of a finished tag: a browser reads a quote or a "<"
// there with a parse error, as in "<b</p>", "<b x</p>", "<img src=x" above "<p>", or the "hi""
// that follows an open quote's wrong partner. Such a tag is being written.
bool OddInName(char C) { return C == '<' || C == '"' || C == '\''; }

// The bytes that may change the state inside an element's name, an attribute's name or an
// unquoted value: any other byte there leaves it as it is (they are all below 0x40, so never
// the second byte of a character).
constexpr auto kMatterInTag = [] {
    std::array<bool, 256> t{};
    for (const char c : std::string_view(" \t\r\n\f/<>=\"'")) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// The bytes that may end a tag or change how it is read, whatever the state inside it (outside a
// quoted value): all below 0x40, so never the second byte of a character.
constexpr auto kStopInTag = [] {
    std::array<bool, 256> t{};
    for (const char c : std::string_view("><\"'")) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// Reads the byte C of a tag, standing in State (inside the tag, outside a quoted value), C not
// being the ">" that ends it: the state after it. Written is set where a name of the tag holds a
// quote or a "<" (an element's name only a "<"). Partner(Quote) tells whether the quote C, where
// a value begins, has its partner after it: then it opens a quoted value.
template <class P>
void TagByte(TStand& State, bool& Written, char C, P&& Partner)
{
    switch (State) {
    case TStand::TagName:
        if (IsSpace(C) || C == '/') State = TStand::BeforeName;
        else if (C == '<') Written = true;
        break;
    case TStand::BeforeName:
        if (!IsSpace(C) && C != '/') State = TStand::Name;  // "=" here begins a name
        Written = Written || OddInName(C);
        break;
    case TStand::Name:
        if (C == '=') State = TStand::ValueStart;
        else if (C == '/') State = TStand::BeforeName;
        else Written = Written || OddInName(C);
        break;
    case TStand::ValueStart:
        if (IsSpace(C)) break;
        if ((C == '"' || C == '\'') && Partner(C)) State = C == '"' ? TStand::Double : TStand::Single;
        else State = TStand::Unquoted;
        break;
    case TStand::Unquoted:
        if (IsSpace(C)) State = TStand::BeforeName;
        break;
    default: break;
    }
}

// The ">" that ends the tag of Text read from From, standing in State (a state inside a tag),
// npos when the text ends first; a quote's partner is looked for in Text. Every byte that changes
// the state is below 0x40 and so never the second byte of a character: the bytes are read as
// they are.
size_t TagEndFrom(std::string_view Text, size_t From, TStand State)
{
    bool written = false;
    for (size_t i = From; i < Text.size(); ++i) {
        if (State == TStand::Double || State == TStand::Single) {
            const size_t q = Text.find(State == TStand::Double ? '"' : '\'', i);  // bytes: quotes are below 0x40
            if (q == npos) return npos;
            i = q;
            State = TStand::BeforeName;
            continue;
        }
        if (State == TStand::Bogus || State == TStand::Doctype) return Text.find('>', i);
        if (Text[i] == '>') return i;
        TagByte(State, written, Text[i], [&](char Quote) { return Text.find(Quote, i + 1) != npos; });
    }
    return npos;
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

// The region whose content follows the tag whose "<" is at Open, kComment for none: a start tag
// of one of the elements, "/>" or not (a browser ignores it there).
int ContentAfter(std::string_view Text, size_t Open)
{
    if (Open + 1 >= Text.size() || !IsAsciiLetter(Text[Open + 1])) return kComment;
    // Most tags name none of them: the first letter tells which two at most it may name.
    auto either = [&](int A, int B) {
        return ElementNameAt(Text, Open + 1, kRegionNames[A]) ? A : B != kComment && ElementNameAt(Text, Open + 1, kRegionNames[B]) ? B : kComment;
    };
    switch (Text[Open + 1] | 0x20) {
    case 's': return either(kScript, kStyle);
    case 't': return either(kTextarea, kTitle);
    case 'x': return either(kXmp, kComment);
    case 'i': return either(kIframe, kComment);
    case 'n': return either(kNoembed, kNoframes);
    case 'p': return either(kPlaintext, kComment);
    default: return kComment;
    }
}

// The states a browser reads a script's content in: after "<!--" an end tag still ends it, but a
// "<script" there begins a stretch in which "</script" ends only that stretch; "-->" goes back.
enum TScript : uint8_t { kData, kEscaped, kDoubleEscaped };
// In a comment, the sub-state that tells its text begins here: "<!-->" and "<!--->" are whole.
constexpr uint8_t kCommentBegins = 3;

// The reader's state at a place of a text.
struct TState {
    int At = 0;        // every mark that begins before At is read: the reading goes on from At
    int Open = -1;     // the "<" of the tag or comment being read, or of the start tag whose content it is in
    int Content = -1;  // where that content begins, just after the start tag's ">"
    TStand Stand = TStand::Outside;
    uint8_t Region = kComment;  // the region the tag being read opens, or that of the content
    uint8_t Script = kData;
    bool Written = false;  // the tag being read is being written
    uint8_t Marks = 0;     // what the reader keeps with a state (TKept)
};

// Whether two states stand at the same place and read on alike.
bool Same(const TState& A, const TState& B)
{
    return A.At == B.At && A.Open == B.Open && A.Content == B.Content && A.Stand == B.Stand && A.Region == B.Region &&
           A.Script == B.Script && A.Written == B.Written;
}

bool InMarkup(const TState& S) { return S.Stand != TStand::Outside && S.Stand != TStand::Content; }

// The bytes after a mark's first that a reading looks at: an end tag's name and the character
// after it, a "<!DOCTYPE". A state depends on no byte further after its place.
constexpr int kLookahead = 16;
// How far apart the kept states of a text are.
constexpr int kKeptEvery = 4096;
// How much of the text a reading takes at once.
constexpr int kWindow = 1 << 16;

// The 0-based place of the last Quote from Lo to Hi of the text, -1 for none; read backwards.
int LastQuote(const TTextRange& Range, int Lo, int Hi, char Quote)
{
    if (const std::string_view whole = Range.Whole(); whole.data()) {
        Hi = std::min(Hi, static_cast<int>(whole.size()));
        if (Hi <= Lo) return -1;
        const void* q = memrchr(whole.data() + Lo, Quote, static_cast<size_t>(Hi - Lo));  // bytes: quotes are below 0x40
        return q ? static_cast<int>(static_cast<const char*>(q) - whole.data()) : -1;
    }
    AnsiString buffer;
    for (int hi = Hi; hi > Lo;) {
        const int lo = std::max(Lo, hi - kWindow);
        const std::string_view piece = Range.Span(lo, hi - lo, buffer);
        const void* q = memrchr(piece.data(), Quote, piece.size());  // bytes: quotes are below 0x40
        if (q) return lo + static_cast<int>(static_cast<const char*>(q) - piece.data());
        hi = lo;
    }
    return -1;
}

int QuoteKind(char Quote) { return Quote == '"' ? 0 : 1; }
constexpr char kQuotes[2] = {'"', '\''};

// Whether a quote has a partner after it: a quote of its kind somewhere after it in the text.
// What was read is kept: Next is a place of such a quote, and from NoneFrom on there is none.
class TQuotes {
public:
    explicit TQuotes(const TTextRange& Range) : FRange(Range), FWhole(Range.Whole()) {}
    // The last quote of each kind (-1 for none), known beforehand.
    void Know(const int (&Last)[2])
    {
        for (int k = 0; k < 2; ++k) {
            FNext[k] = Last[k];
            FNoneFrom[k] = Last[k] + 1;
        }
    }
    // The store's quote places serve the text before End.
    void Places(const TTextQuotes* Places, int End)
    {
        FPlaces = Places;
        FPlacesEnd = End;
    }
    // The partner of a quote that opened a value before At, the first Quote from At on, where the
    // store's quote places tell it: -1 where they do not.
    int Partner(int At, char Quote) const
    {
        if (!FPlaces) return -1;
        const int q = FPlaces->QuoteFrom(At, Quote);
        return q >= 0 && q < FPlacesEnd ? q : -1;
    }
    // Whether the quote at At has a partner; Bytes, the text from BytesAt on, are the bytes at
    // hand of the reading that asks, looked at first.
    bool After(int At, char Quote, std::string_view Bytes = {}, int BytesAt = 0)
    {
        const int k = QuoteKind(Quote);
        if (FNext[k] > At) return true;
        if (At + 1 >= FNoneFrom[k]) return false;
        if (FWhole.data()) {
            const size_t q = FWhole.find(Quote, static_cast<size_t>(At) + 1);  // bytes: quotes are below 0x40
            if (q != npos) return FNext[k] = static_cast<int>(q), true;
            FNoneFrom[k] = At + 1;
            return false;
        }
        int at = At + 1;
        // Most values end among the bytes the reading has at hand.
        if (at >= BytesAt && at - BytesAt < static_cast<int>(Bytes.size())) {
            const size_t from = static_cast<size_t>(at - BytesAt);
            if (const void* q = std::memchr(Bytes.data() + from, Quote, Bytes.size() - from)) {  // bytes: quotes are below 0x40
                FNext[k] = BytesAt + static_cast<int>(static_cast<const char*>(q) - Bytes.data());
                return true;
            }
            at = BytesAt + static_cast<int>(Bytes.size());
        }
        // The text after them is read up to the next such quote; the piece read last serves the
        // next question, so a reading reads each byte once for each kind of quote.
        for (;;) {
            std::string_view piece = Piece();
            if (at < FPieceAt || at >= FPieceAt + static_cast<int>(piece.size())) {
                if (FPieceShort && at >= FPieceAt + static_cast<int>(piece.size())) break;
                FPieceAt = at;
                piece = FRange.Span(at, kWindow, FBuffer);
                FPiece = piece;
                FCopied = piece.data() == FBuffer.data();
                FPieceShort = static_cast<int>(piece.size()) < kWindow;
            }
            const size_t from = static_cast<size_t>(at - FPieceAt);
            const void* q = std::memchr(piece.data() + from, Quote, piece.size() - from);  // bytes: quotes are below 0x40
            if (q) {
                FNext[k] = FPieceAt + static_cast<int>(static_cast<const char*>(q) - piece.data());
                return true;
            }
            at = FPieceAt + static_cast<int>(piece.size());
            if (FPieceShort) break;
        }
        FNoneFrom[k] = At + 1;
        return false;
    }

private:
    const TTextRange& FRange;
    std::string_view FWhole;
    int FNext[2] = {-1, -1};
    int FNoneFrom[2] = {INT_MAX, INT_MAX};
    const TTextQuotes* FPlaces = nullptr;
    int FPlacesEnd = 0;
    // The bytes read last, from FPieceAt on: where they lie, or copied into FBuffer.
    std::string_view Piece() const { return FCopied ? std::string_view(FBuffer) : FPiece; }
    std::string_view FPiece;
    AnsiString FBuffer;
    bool FCopied = false;
    int FPieceAt = 0;
    bool FPieceShort = false;  // they reach the text's end
};

// What the reader keeps of a text between its readings: its states at places some kKeptEvery
// bytes apart, as readings from the top passed them, in order of place. The first Valid() of them
// are those of the reading from the top of the text as it is. The others were read before a
// change, past the place it changed: each follows from the one before it unless it is marked
// broken (a byte or a quote's partner between the two changed since it was read), and they serve
// again from the first at which a reading of the text as it is stands in the same state (Take).
// So a reading after a change reads what the change decides and no more, and a change undone
// finds the states it had before.
//
// The states lie in two runs around the place of the last change (the gap): those before it with
// their places as they are, those after it with their places counted back from the text's end, so
// that a change at the gap moves none of them; a change elsewhere moves those between the two
// places. A place that a state after the gap names before the gap (the "<" of the tag, or the
// content, that runs across the gap) is kept as it is: such states are the first few after the
// gap, since tags and contents do not nest.
class TKept {
public:
    int Length = 0;          // the text's length
    int Last[2] = {-1, -1};  // the last quote of each kind when the states were read
    // Where the last reading stood (At -1 for none): readings near each other (those at the caret
    // after a key) go on from it. A change before it drops it.
    TState Near = None();
    // The states of the text read with other last quotes: those of a text that agrees with this
    // one up to a place (the typing aid's text as typed, which ends at the caret), where a quote
    // before that place finds its partner only after it. Null until such a text is read.
    std::unique_ptr<TKept> Typed;

    TKept() { FBefore.push_back(TState()); }  // the top's state, which nothing changes
    static TState None()
    {
        TState s;
        s.At = -1;
        return s;
    }

    size_t Count() const { return FBefore.size() + FAfter.size(); }
    size_t Valid() const { return FValid; }
    TState Get(size_t I) const { return I < FBefore.size() ? FBefore[I] : Decode(FAfter[I - FBefore.size()]); }
    int AtOf(size_t I) const { return I < FBefore.size() ? FBefore[I].At : Length - FAfter[I - FBefore.size()].At; }
    // The index of the last state at or before At.
    size_t Before(int At) const
    {
        size_t lo = 0, hi = Count();  // AtOf(lo) <= At < AtOf(hi)
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            (AtOf(mid) <= At ? lo : hi) = mid;
        }
        return lo;
    }
    // The index of the last valid state at or before At.
    size_t ValidBefore(int At) const { return std::min(Before(At), FValid - 1); }

    // Bytes Top to Moved of the text were replaced (its first Top bytes and those from Moved on are
    // as they were); it has NewLength bytes now.
    void Change(int Top, int Moved, int NewLength)
    {
        MoveGap(Top);
        // A state depends on the bytes a little past it.
        while (FBefore.size() > 1 && FBefore.back().At >= Top - kLookahead) FBefore.pop_back();
        // Those in the bytes replaced go, and so do those that name a place among them.
        while (!FAfter.empty()) {
            const TState s = Decode(FAfter.front());
            if (s.At >= Moved && !Names(s, Top, Moved)) break;
            FAfter.pop_front();
        }
        FValid = std::min(FValid, FBefore.size());
        Length = NewLength;
        if (!FAfter.empty()) FAfter.front().Marks |= kBroken;
        if (Near.At >= Top - kLookahead) Near = None();
    }
    // The quote at At found its partner or lost it: the states after it no longer follow from
    // those before it.
    void Flip(int At)
    {
        const size_t i = Before(At) + 1;
        if (i < Count()) Mark(i) |= kBroken;
        FValid = std::min(FValid, i);
        if (Near.At > At) Near = None();
    }
    // The reading of the text as it is stands in the state kept at Valid(): that state and those
    // that follow from it are valid.
    void Take()
    {
        Mark(FValid) &= static_cast<uint8_t>(~kBroken);
        for (++FValid; FValid < Count() && !(Mark(FValid) & kBroken);) ++FValid;
    }
    // The reading of the text as it is stands in State at or just past the place of the state kept
    // at Valid(), in another state: State takes its place, and the state after it no longer follows.
    void Replace(const TState& State)
    {
        if (FValid < FBefore.size()) FBefore[FValid] = State;
        else FAfter[FValid - FBefore.size()] = Encode(State);
        if (++FValid < Count()) Mark(FValid) |= kBroken;
    }
    // The states kept from Valid() to Next (excluded) go; the one at Next no longer follows.
    void Drop(size_t Next)
    {
        if (Next <= FValid) return;
        MoveGap(Next < Count() ? AtOf(Next) : Length + 1);
        FBefore.resize(FValid);
        if (FValid < Count()) Mark(FValid) |= kBroken;
    }
    // The reading of the text as it is stands in State past the last valid state, before the next
    // state kept (if any): State is kept between them.
    void Add(const TState& State)
    {
        MoveGap(State.At);
        FBefore.push_back(State);
        ++FValid;
    }
    // The states kept past At go, valid or not.
    void Cut(int At)
    {
        const size_t keep = Before(At) + 1;
        if (keep >= Count()) return;
        // Those before the gap may hold one at the gap (Add keeps it there).
        MoveGap(AtOf(keep));
        FBefore.resize(keep);
        FAfter.clear();
        FValid = std::min(FValid, keep);
    }
    // The reading of the text as it is stands in State past the last valid state, as another
    // store's reading of the same bytes found it: the states kept up to it go, and State is kept.
    void Adopt(const TState& State)
    {
        Drop(std::max(FValid, Before(State.At) + 1));
        Add(State);
    }

private:
    static constexpr uint8_t kBroken = 1, kOpenBack = 2, kContentBack = 4;

    // Whether S names a place from From to To.
    static bool Names(const TState& S, int From, int To)
    {
        return (S.Open >= From && S.Open < To) || (S.Content >= From && S.Content < To);
    }
    uint8_t& Mark(size_t I) { return I < FBefore.size() ? FBefore[I].Marks : FAfter[I - FBefore.size()].Marks; }
    TState Decode(TState S) const
    {
        S.At = Length - S.At;
        if (S.Marks & kOpenBack) S.Open = Length - S.Open;
        if (S.Marks & kContentBack) S.Content = Length - S.Content;
        S.Marks &= kBroken;
        return S;
    }
    // State after the gap.
    TState Encode(TState S) const
    {
        S.At = Length - S.At;
        S.Marks &= kBroken;
        if (S.Open >= FGap) S.Open = Length - S.Open, S.Marks |= kOpenBack;
        if (S.Content >= FGap) S.Content = Length - S.Content, S.Marks |= kContentBack;
        return S;
    }
    // Makes the states before At those before the gap, and At the gap.
    void MoveGap(int At)
    {
        if (At > FGap) {
            while (!FAfter.empty() && Length - FAfter.front().At < At) {
                FBefore.push_back(Decode(FAfter.front()));
                FBefore.back().Marks = FAfter.front().Marks & kBroken;
                FAfter.pop_front();
            }
            // The places from the old gap to the new one that states after it name are now kept
            // as they are.
            for (TState& s : FAfter) {
                const TState d = Decode(s);
                if (!Names(d, FGap, At)) break;
                const uint8_t broken = s.Marks & kBroken;
                s = d;
                s.At = Length - d.At;
                s.Marks = broken;
            }
        } else if (At < FGap) {
            // The places from the new gap to the old one that states after it name are now counted
            // from the end.
            const int gap = FGap;
            FGap = At;
            for (TState& s : FAfter) {
                const TState d = Decode(s);
                if (!Names(d, At, gap)) break;
                const uint8_t broken = s.Marks & kBroken;
                s = Encode(d);
                s.Marks |= broken;
            }
            while (FBefore.size() > 1 && FBefore.back().At >= At) {
                const uint8_t broken = FBefore.back().Marks & kBroken;
                FAfter.push_front(Encode(FBefore.back()));
                FAfter.front().Marks |= broken;
                FBefore.pop_back();
            }
        }
        FGap = At;
    }

    std::vector<TState> FBefore;  // ascending, places as they are
    std::deque<TState> FAfter;    // ascending, places counted back from the end where marked
    size_t FValid = 1;
    int FGap = 0;  // places before it are kept as they are
};

// Brings what is kept of the text that Key tells apart (read by Range) up to date with the text
// as it is, after the changes since it was last taken: null for a text that keeps nothing.
TKept* TakeKept(const TTextRange& Range, const TTextKey& Key)
{
    if (!Key.Memo) return nullptr;
    int top = 0, bottom = 0, length = 0;
    std::shared_ptr<void>& slot = Key.Memo(top, bottom, length);
    // The last quote of each kind before At, read from the store's quote places where it keeps them.
    auto lastBefore = [&](int Lo, int At, char Quote) {
        if (Key.Quotes) {
            const int q = Key.Quotes->QuoteBefore(At, Quote);
            return q >= Lo ? q : -1;
        }
        return LastQuote(Range, Lo, At, Quote);
    };
    if (!slot) {
        auto fresh = std::make_shared<TKept>();
        fresh->Length = length;
        for (int k = 0; k < 2; ++k) fresh->Last[k] = lastBefore(0, length, kQuotes[k]);
        slot = fresh;
        return fresh.get();
    }
    TKept& kept = *static_cast<TKept*>(slot.get());
    if (top >= length && top >= kept.Length && length == kept.Length) return &kept;
    top = std::clamp(top, 0, std::min(length, kept.Length));
    bottom = std::clamp(bottom, 0, std::min(length, kept.Length) - top);
    int last[2];
    for (int k = 0; k < 2; ++k) {
        const int old = kept.Last[k];
        if (old >= 0 && old >= kept.Length - bottom) {  // among the bytes kept at the end
            last[k] = old + length - kept.Length;
            continue;
        }
        last[k] = lastBefore(top, length - bottom, kQuotes[k]);
        if (last[k] < 0) last[k] = old >= top ? lastBefore(0, top, kQuotes[k]) : old;
    }
    const int moved = kept.Length - bottom, shift = length - kept.Length;
    kept.Change(top, moved, length);
    if (kept.Typed) {
        // Its last quotes move with the bytes; one among those replaced lies at or after the top,
        // where no state is kept, as far as its reading can tell.
        for (int& q : kept.Typed->Last) q = q < top ? q : q >= moved ? q + shift : top;
        kept.Typed->Change(top, moved, length);
    }
    // A quote kept (before top) has its partner when it stands before the last quote of its
    // kind: the earlier of the two last quotes found its partner or lost it (the quotes between
    // them lie among the bytes replaced).
    for (int k = 0; k < 2; ++k) {
        const int old = kept.Last[k] < 0 ? INT_MAX : std::min(kept.Last[k], top);
        const int now = last[k] < 0 ? INT_MAX : std::min(last[k], top);
        if (old != now) kept.Flip(std::min(old, now));
        kept.Last[k] = last[k];
    }
    return &kept;
}

// Calls of a reading: Mark(At, Open, Kind, State) with each "<" that begins a tag or a comment
// (Open; Kind Tag or Comment) and each ">" that ends one (Kind Comment, Tag, or Written for a
// tag being written), State being the reader's state after it; false ends the reading.
using TMark = std::function<bool(int At, bool Open, TMarkup Kind, const TState& State)>;

// A reading of a text from a state on. Where it reads on from the last state kept of the text, it
// keeps the states it passes.
class TWalker {
public:
    TWalker(const TTextRange& Range, TQuotes& Quotes, TKept* Keep, const TState& From)
        : FRange(Range), FWhole(Range.Whole()), FQuotes(Quotes), FKeep(Keep), FS(From)
    {
        if (FWhole.data()) FEnd = static_cast<int>(FWhole.size());
    }
    const TState& State() const { return FS; }
    // The text's length once the reading met its end, else INT_MAX.
    int End() const { return FEnd; }

    // Reads every mark that begins before To (or up to the text's end), calling Mark with each;
    // false when Mark ended the reading.
    bool Run(int To, const TMark& Mark = nullptr)
    {
        while (FS.At < To && FS.At < FEnd) {
            int limit = std::min(To, Fill());
            if (FKeep) {
                // What a reading that keeps states does is due only at the places Keep names.
                if (FShadow || FS.At >= FKeepAt) {
                    int stop = INT_MAX;
                    if (!Keep(To, Mark, stop)) {
                        FKeepAt = 0;
                        continue;
                    }
                    FKeepAt = stop;
                }
                limit = std::min(limit, FKeepAt);
            }
            const int step = Step(limit, To, Mark);
            if (step == kStopped) return false;
            if (step == kReached) break;
        }
        return true;
    }

private:
    // What a reading that keeps states does where it stands, past the last valid state kept: it
    // takes the state kept next when it stands there in the same state, else puts its own in its
    // place, and keeps its state where the states kept lie far apart; Limit is lowered to the next
    // place it must stand at. False when the reading moved on.
    bool Keep(int To, const TMark& Mark, int& Limit)
    {
        TKept& kept = *FKeep;
        if (FShadow) {
            const size_t next = std::max(kept.Valid(), kept.Before(FS.At - 1) + 1);
            const bool met = next < kept.Count() && kept.AtOf(next) == FS.At && Same(kept.Get(next), FS);
            if (!met && FS.At < FShadowEnd + 2 * kKeptEvery) {
                if (next < kept.Count() && kept.AtOf(next) > FS.At) Limit = std::min(Limit, kept.AtOf(next));
                return true;
            }
            // The states passed over go: a state kept after them serves, or this reading keeps its own.
            kept.Drop(next);
            FShadow = false;
        }
        if (kept.Valid() < kept.Count()) {
            const int next = kept.AtOf(kept.Valid());
            if (next <= FS.At) {
                if (next < FS.At || !Same(kept.Get(kept.Valid()), FS)) {
                    kept.Replace(FS);
                    return false;
                }
                kept.Take();
                // What was read after it holds again. A reading without marks to call goes on from
                // the valid state kept nearest before its end; it keeps states only from the last.
                const size_t k = kept.ValidBefore(To);
                if (!Mark && kept.AtOf(k) > FS.At) FS = kept.Get(k);
                if (FS.At != kept.AtOf(kept.Valid() - 1)) FKeep = nullptr;
                return false;
            }
            Limit = std::min(Limit, next);
        }
        // A state is kept every kKeptEvery bytes or so, unless the next one kept lies near.
        const int last = kept.AtOf(kept.Valid() - 1);
        if (FS.At >= last + kKeptEvery && (kept.Valid() == kept.Count() || kept.AtOf(kept.Valid()) > FS.At + kKeptEvery))
            kept.Add(FS);
        const int keep = kept.AtOf(kept.Valid() - 1) + kKeptEvery;
        if (keep > FS.At) Limit = std::min(Limit, keep);
        return true;
    }

    // Makes the bytes from the state's place hold a window and kLookahead more; the end of the
    // window, or of the text.
    int Fill()
    {
        if (FWhole.data()) return FEnd;
        const int end = FFrom + static_cast<int>(FText.size()) - (FShort ? 0 : kLookahead);
        if ((FText.empty() && !FShort) || FS.At < FFrom || FS.At >= end) {
            // Most readings read a few kilobytes: the pieces grow as a reading goes on.
            FFrom = FS.At;
            const std::string_view text = FRange.Span(FFrom, FWindow + kLookahead, FBuffer);
            FText = text;
            FCopied = text.data() == FBuffer.data();
            FShort = static_cast<int>(FText.size()) < FWindow + kLookahead;
            FWindow = std::min(FWindow * 4, kWindow);
            if (FShort) FEnd = FFrom + static_cast<int>(FText.size());
        }
        return FShort ? FEnd : FFrom + static_cast<int>(FText.size()) - kLookahead;
    }
    // The first of C or D at or after I and before Lim among the bytes, npos for none.
    size_t Find(char C, size_t I, size_t Lim) const
    {
        if (I >= Lim) return npos;
        const std::string_view b = Bytes();
        const void* p = std::memchr(b.data() + I, C, Lim - I);  // bytes: the marks are below 0x40
        return p ? static_cast<size_t>(static_cast<const char*>(p) - b.data()) : npos;
    }
    size_t FindEither(char C, char D, size_t I, size_t Lim) const
    {
        const size_t c = Find(C, I, Lim);
        return std::min(c, Find(D, I, c == npos ? Lim : c));
    }

    // The bytes read, from FFrom on.
    std::string_view Bytes() const { return FWhole.data() ? FWhole : FCopied ? std::string_view(FBuffer) : FText; }

    bool Emit(const TMark& Mark, size_t I, bool Open, TMarkup Kind)
    {
        return !Mark || Mark(FFrom + static_cast<int>(I), Open, Kind, FS);
    }
    void Go(size_t I) { FS.At = FFrom + static_cast<int>(I); }

    // What a step did: Mark ended the reading, it may go on, or it stopped before a mark that
    // ends from To on.
    static constexpr int kStopped = 0, kGoing = 1, kReached = 2;

    // The reading among the bytes before Limit, mark after mark, up to Limit or until a step did
    // not go on; a reading that passed over kept states (FShadow) must look at them after each.
    int Step(int Limit, int To, const TMark& Mark)
    {
        for (;;) {
            const int step = StepOnce(Limit, To, Mark);
            if (step != kGoing || FS.At >= Limit || FShadow) return step;
        }
    }

    // One step of the reading, among the bytes before Limit: the next mark, or to Limit.
    [[gnu::always_inline]] int StepOnce(int Limit, int To, const TMark& Mark)
    {
        const std::string_view b = Bytes();
        const size_t i = static_cast<size_t>(FS.At - FFrom), lim = static_cast<size_t>(Limit - FFrom);
        switch (FS.Stand) {
        case TStand::Outside: {
            const size_t lt = Find('<', i, lim);
            if (lt == npos) return Go(lim), true;
            const TOpen kind = OpenAt(b, lt);
            if (kind == TOpen::Text || kind == TOpen::Nothing) return Go(lt + (kind == TOpen::Text ? 1 : 3)), true;
            FS.Open = static_cast<int>(FFrom + lt);
            FS.Written = false;
            FS.Region = kComment;
            if (kind == TOpen::Comment) {
                FS.Stand = TStand::Comment;
                FS.Script = kCommentBegins;
                Go(lt + 4);
                return Emit(Mark, lt, true, TMarkup::Comment);
            }
            if (kind != TOpen::Tag) {
                FS.Stand = kind == TOpen::Bogus ? TStand::Bogus : TStand::Doctype;
                Go(lt + 2);
                return Emit(Mark, lt, true, kind == TOpen::Bogus ? TMarkup::Comment : TMarkup::Tag);
            }
            FS.Stand = TStand::TagName;
            FS.Region = static_cast<uint8_t>(ContentAfter(b, lt));
            Go(lt + 2);
            if (!Emit(Mark, lt, true, TMarkup::Tag)) return kStopped;
            // Most tags end before any quote or "<": whatever their names and values, the first
            // ">" ends them then, and they are not being written.
            size_t k = lt + 2;
            while (k < lim && !kStopInTag[static_cast<unsigned char>(b[k])]) ++k;
            if (k < lim && b[k] == '>') return Close(Mark, k, TMarkup::Tag);
            return kGoing;
        }
        case TStand::Comment: {
            // "<!-->" and "<!--->" are whole comments; else the first "-->" or "--!>" ends it. A
            // ">" from To on is not read: the reading stops before the mark.
            auto end = [&](size_t From, size_t Gt) {
                if (FFrom + static_cast<int>(Gt) < To) return true;
                Go(From);
                return false;
            };
            if (FS.Script == kCommentBegins) {
                const size_t gt = b.substr(i, 1) == ">" ? i : b.substr(i, 2) == "->" ? i + 1 : npos;
                if (gt != npos) return end(i, gt) ? Close(Mark, gt, TMarkup::Comment) : kReached;
                FS.Script = kData;
            }
            for (size_t d = Find('-', i, lim); d != npos; d = Find('-', d + 1, lim)) {
                const size_t gt = b.substr(d, 3) == "-->" ? d + 2 : b.substr(d, 4) == "--!>" ? d + 3 : npos;
                if (gt != npos) return end(d, gt) ? Close(Mark, gt, TMarkup::Comment) : kReached;
            }
            return Go(lim), kGoing;
        }
        case TStand::Bogus:
        case TStand::Doctype: {
            const size_t gt = Find('>', i, lim);
            if (gt == npos) return Go(lim), true;
            return Close(Mark, gt, FS.Stand == TStand::Bogus ? TMarkup::Comment : TMarkup::Tag);
        }
        case TStand::Double:
        case TStand::Single: {
            const char quote = FS.Stand == TStand::Double ? '"' : '\'';
            if (const size_t q = Find(quote, i, lim); q != npos) {
                FS.Stand = TStand::BeforeName;
                return Go(q + 1), true;
            }
            // A value that runs on past the bytes at hand, whose partner the store knows, is passed
            // over unread: every place in it stands in the same state.
            if (const int partner = FQuotes.Partner(FFrom + static_cast<int>(lim), quote); partner >= 0) {
                const int to = std::min(partner, To);
                // States kept inside it were read otherwise: they wait, in case the quote that
                // opened the value loses its partner again, and this reading keeps none there.
                if (FKeep && !FShadow && FKeep->Valid() < FKeep->Count() && FKeep->AtOf(FKeep->Valid()) <= to) FShadow = true;
                if (partner < To) FS.Stand = TStand::BeforeName;
                FS.At = partner < To ? partner + 1 : To;
                FShadowEnd = FS.At;
                return kGoing;
            }
            return Go(lim), true;
        }
        case TStand::Content: return Content(i, lim);
        default: break;
        }
        // Inside a tag, a byte at a time (a tag is short), passing over the bytes of names and
        // unquoted values that change nothing.
        for (size_t k = i; k < lim; ++k) {
            if (FS.Stand == TStand::TagName || FS.Stand == TStand::Name || FS.Stand == TStand::Unquoted) {
                while (k < lim && !kMatterInTag[static_cast<unsigned char>(b[k])]) ++k;
                if (k == lim) break;
            }
            const char c = b[k];
            if (c == '>') return Close(Mark, k, FS.Written ? TMarkup::Written : TMarkup::Tag);
            TagByte(FS.Stand, FS.Written, c, [&](char Quote) {
                const int at = FFrom + static_cast<int>(k);
                return FQuotes.After(at, Quote, b, FFrom);
            });
            if (FS.Stand == TStand::Double || FS.Stand == TStand::Single) return Go(k + 1), true;
        }
        return Go(lim), true;
    }

    // The ">" at Gt of the bytes ends the tag or comment being read; a start tag of an element
    // without tags begins its content.
    bool Close(const TMark& Mark, size_t Gt, TMarkup Kind)
    {
        const bool content = FS.Stand != TStand::Comment && FS.Stand != TStand::Bogus && FS.Region != kComment;
        FS.Stand = content ? TStand::Content : TStand::Outside;
        FS.Content = content ? FFrom + static_cast<int>(Gt) + 1 : -1;
        FS.Script = kData;
        if (!content) FS.Open = -1;
        Go(Gt + 1);
        return Emit(Mark, Gt, false, Kind);
    }

    // Reads the content of an element without tags up to its end tag, whose "<" is then read
    // as any other.
    bool Content(size_t I, size_t Lim)
    {
        const std::string_view b = Bytes();
        auto ends = [&](size_t Lt) {
            FS.Stand = TStand::Outside;
            FS.Open = FS.Content = -1;
            FS.Region = kComment;
            Go(Lt);
            return true;
        };
        if (FS.Region == kPlaintext) return Go(Lim), true;
        if (FS.Region != kScript) {
            for (size_t lt = Find('<', I, Lim); lt != npos; lt = Find('<', lt + 1, Lim))
                if (IsEndTag(b, lt, FS.Region)) return ends(lt);
            return Go(Lim), true;
        }
        for (size_t i = I;;) {
            // A step ends at a place from which the reading may go on.
            if (i >= Lim) return Go(i), true;
            if (FS.Script == kData) {
                const size_t lt = Find('<', i, Lim);
                if (lt == npos) return Go(Lim), true;
                if (b.substr(lt, 4) == "<!--") {
                    FS.Script = kEscaped;
                    i = lt + 2;  // its dashes may begin the "-->" that ends it
                } else if (IsEndTag(b, lt, kScript)) {
                    return ends(lt);
                } else {
                    i = lt + 1;
                }
                continue;
            }
            const size_t d = FindEither('<', '-', i, Lim);
            if (d == npos) return Go(Lim), true;
            if (b[d] == '-') {
                if (b.substr(d, 3) == "-->") {
                    FS.Script = kData;
                    i = d + 3;
                } else {
                    i = d + 1;
                }
                continue;
            }
            if (IsEndTag(b, d, kScript)) {
                if (FS.Script == kEscaped) return ends(d);
                FS.Script = kEscaped;
                i = d + 8;
            } else if (FS.Script == kEscaped && d + 7 < b.size() && ElementNameAt(b, d + 1, kRegionNames[kScript])) {
                FS.Script = kDoubleEscaped;
                i = d + 7;
            } else {
                i = d + 1;
            }
        }
    }

    const TTextRange& FRange;
    std::string_view FWhole;
    TQuotes& FQuotes;
    TKept* FKeep;
    // The reading passed over states kept inside a value (FKeep's, from its valid ones on, up to
    // FShadowEnd): it keeps none until it meets one kept after them, or has read far past them.
    bool FShadow = false;
    int FShadowEnd = 0;
    int FKeepAt = 0;  // the next place at which Keep has something to do
    TState FS;
    // The bytes read from FFrom on, when the text is not read whole: where they lie, or copied
    // into FBuffer (a walker is copied and returned: a view of its own buffer would dangle).
    std::string_view FText;
    AnsiString FBuffer;
    bool FCopied = false;
    int FFrom = 0;  // the place of the bytes' first
    int FWindow = kKeptEvery;  // how many bytes the next piece holds
    bool FShort = false;
    int FEnd = INT_MAX;
};

// A reading of a text, with what is kept of it. Where Key's text is another than Range's and
// agrees with it only before Key.Agrees, the states kept of Key's text serve up to where they
// could differ, and this reading keeps none.
class TReading {
public:
    TReading(const TTextRange& Range, const TTextKey& Key) : FRange(Range), FQuotes(Range)
    {
        const TTextRange& own = Key.Text ? Key.Text : Range;
        FKept = TakeKept(own, Key);
        if (!FKept) return;
        if (Key.Agrees == INT_MAX) {
            FQuotes.Know(FKept->Last);
            FQuotes.Places(Key.Quotes, INT_MAX);
            return;
        }
        // The states of Key's text serve up to a little before the first byte the two texts may
        // differ in, when its quotes before that place find their partners in both alike: only
        // the last quote of a kind there may find its partner in Key's text alone.
        FBound = std::max(0, Key.Agrees - kLookahead);
        int last[2];
        bool alike = true;
        // The first quote before that place whose partner the two texts find otherwise: the last
        // of its kind there (those before it have that one after them in both).
        int differs = INT_MAX;
        for (int k = 0; k < 2; ++k) {
            const int q = Key.Quotes ? Key.Quotes->QuoteBefore(Key.Agrees, kQuotes[k]) : LastQuote(own, 0, Key.Agrees, kQuotes[k]);
            const int typed = LastFrom(Range, Key.Agrees, kQuotes[k]);
            last[k] = typed >= 0 ? typed : q;
            if (q >= 0 && (q < last[k]) != (q < FKept->Last[k])) {
                alike = false;
                differs = std::min(differs, q);
            }
        }
        if (!alike) {
            // Else the states of Key's text read with this text's last quotes serve: kept apart,
            // for the next reading of such a text.
            if (!FKept->Typed) {
                FKept->Typed = std::make_unique<TKept>();
                FKept->Typed->Length = FKept->Length;
                for (int k = 0; k < 2; ++k) FKept->Typed->Last[k] = last[k];
            }
            TKept& typed = *FKept->Typed;
            // Its states reach no further than the text it was last read for, a little before
            // its end: past that, the quotes it had were read with that text's last quotes, and
            // of those only the last can be read otherwise before that place. So a quote that
            // finds its partner or loses it with the new last quotes is the earlier of the two
            // last quotes, as in a change of the text, and what is kept past this text's end
            // goes now, before a reading could take it as following from a state before it.
            typed.Cut(FBound);
            for (int k = 0; k < 2; ++k) {
                const int old = typed.Last[k] < 0 ? INT_MAX : typed.Last[k], now = last[k] < 0 ? INT_MAX : last[k];
                if (old != now) typed.Flip(std::min(old, now));
                typed.Last[k] = last[k];
            }
            // A state before that quote (its place included: a state depends on no quote at or
            // after its place) is the same in both readings: Key's own states serve there, read on
            // to it where they stop before it and after this text's own.
            const int upto = std::min(differs, FBound), typedEnd = typed.AtOf(typed.Valid() - 1);
            if (typedEnd + kKeptEvery <= upto) {
                TKept& kept = *FKept;
                const int keptEnd = kept.AtOf(kept.Valid() - 1);
                if (keptEnd < upto && keptEnd >= typedEnd) {
                    TQuotes quotes(own);
                    quotes.Know(kept.Last);
                    quotes.Places(Key.Quotes, INT_MAX);
                    TWalker(own, quotes, &kept, kept.Get(kept.Valid() - 1)).Run(upto);
                }
                const TState from = kept.Get(kept.ValidBefore(upto));
                if (from.At > typedEnd) typed.Adopt(from);
            }
            FKept = &typed;
        }
        if (FKept->AtOf(FKept->Valid() - 1) < FBound) {
            TQuotes quotes(own);
            quotes.Know(FKept->Last);
            quotes.Places(Key.Quotes, alike ? INT_MAX : Key.Agrees);
            TWalker(own, quotes, FKept, FKept->Get(FKept->Valid() - 1)).Run(FBound);
        }
        FQuotes.Know(last);
        FQuotes.Places(Key.Quotes, Key.Agrees);
    }

    // A reading standing where the reading from the top stands at At: every mark that begins
    // before At read.
    TWalker At(int At)
    {
        if (!FKept) {
            TWalker w(FRange, FQuotes, nullptr, TState());
            w.Run(At);
            return w;
        }
        const bool own = FBound == INT_MAX;
        const size_t k = FKept->ValidBefore(std::min(At, FBound));
        TState from = FKept->Get(k);
        // Only a reading from the last valid state keeps what it reads.
        TKept* keep = own && k + 1 == FKept->Valid() ? FKept : nullptr;
        // A reading near the last one goes on from where that one stood, unless a reading from
        // the last valid state would keep another.
        if (own && !(keep && At >= from.At + kKeptEvery) && FKept->Near.At > from.At && FKept->Near.At <= At) {
            from = FKept->Near;
            keep = nullptr;
        }
        TWalker w(FRange, FQuotes, keep, from);
        w.Run(At);
        if (own) FKept->Near = w.State();
        return w;
    }
    // A reading that begins in State.
    TWalker From(const TState& State) { return TWalker(FRange, FQuotes, nullptr, State); }
    // The states kept, in order, for a reading that looks back (the valid ones): null for a text
    // that keeps none.
    const TKept* Kept() const { return FBound == INT_MAX ? FKept : nullptr; }

private:
    // The last Quote of Range from At to its end, -1 for none: the bytes a text read in place of
    // another's has past the place where the two agree, read forward (they are few).
    static int LastFrom(const TTextRange& Range, int At, char Quote)
    {
        int last = -1;
        AnsiString buffer;
        for (int at = At;; at += kWindow) {
            const std::string_view piece = Range.Span(at, kWindow, buffer);
            if (const void* q = memrchr(piece.data(), Quote, piece.size()))  // bytes: quotes are below 0x40
                last = at + static_cast<int>(static_cast<const char*>(q) - piece.data());
            if (static_cast<int>(piece.size()) < kWindow) return last;
        }
    }

    const TTextRange& FRange;
    TQuotes FQuotes;
    TKept* FKept = nullptr;
    int FBound = INT_MAX;
};

// A keyed question with nothing to read (a place at the top, no reach) still takes the changes
// its key tells of: the next change would else join them into one that spans both, and all that
// lies between the two would be read again.
void TakeChanges(const TTextRange& Range, const TTextKey& Key) { TakeKept(Key.Text ? Key.Text : Range, Key); }

// The markup that holds At, read on from W (standing before At), as MarkupAt finds it.
TMarkup MarkupFrom(TWalker& W, int At, int Reach, int& Open, int& Close)
{
    W.Run(At);
    const TState s = W.State();
    if (!InMarkup(s) || s.Open < At - Reach) return TMarkup::None;
    TMarkup kind = TMarkup::None;
    W.Run(At + Reach, [&](int D, bool IsOpen, TMarkup Kind, const TState&) {
        if (!IsOpen) {
            Close = D;
            kind = Kind;
        }
        return false;
    });
    if (kind != TMarkup::None) Open = s.Open;
    return kind;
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

size_t htmltext::TagDelimiter(std::string_view Text, size_t From, bool AfterEquals)
{
    return TagEndFrom(Text, From, AfterEquals ? TStand::ValueStart : TStand::BeforeName);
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
    const size_t end = std::min(Tag.size(), TagEndFrom(Tag, i, element ? TStand::TagName : TStand::BeforeName));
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
    if (At <= 0 || Reach <= 0) return TakeChanges(Range, Key), TMarkup::None;
    TReading reading(Range, Key);
    TWalker w = reading.At(At);
    return MarkupFrom(w, At, Reach, Open, Close);
}

htmltext::TMarkup htmltext::CaretMarkupAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key)
{
    if (At <= 0 || Reach <= 0) return TakeChanges(Range, Key), TMarkup::None;
    TReading reading(Range, Key);
    std::optional<TWalker> w;
    w.emplace(reading.At(At));
    for (;;) {
        int open = 0, close = 0;
        const TMarkup m = MarkupFrom(*w, At, Reach, open, close);
        if (m == TMarkup::None) return m;
        if (m == TMarkup::Written) {
            // The "<" that begins the next markup, the first among the tag's bytes after its own:
            // "<" is below 0x40, never the second byte of a character.
            const AnsiString tag = Range(open, close - open + 1);
            size_t cut = tag.find('<', 1);
            while (cut != npos && OpenAt(tag, cut) == TOpen::Text) cut = tag.find('<', cut + 1);
            if (cut != npos) {
                const int from = open + static_cast<int>(cut);
                if (At <= from) return TMarkup::None;
                // From that "<" on, the text is read as from outside all markup.
                TState outside;
                outside.At = from;
                w.emplace(reading.From(outside));
                continue;
            }
        }
        Open = open;
        Close = close;
        return m;
    }
}

bool htmltext::StyleContentAt(const TTextRange& Range, int At, int Reach, int& From, int& To, const TTextKey& Key)
{
    if (At <= 0 || Reach < 0) return TakeChanges(Range, Key), false;
    TReading reading(Range, Key);
    TWalker w = reading.At(At);
    const TState s = w.State();
    if (s.Stand != TStand::Content || s.Region != kStyle) return false;
    From = s.Content;
    To = -1;
    // The end tag is known when its name and the character after it lie within the reach.
    const int reach = At + Reach;
    w.Run(reach - static_cast<int>(kRegionNames[kStyle].size()) - 2, [&](int D, bool, TMarkup, const TState&) {
        To = D;
        return false;
    });
    return true;
}

bool htmltext::TagBefore(const TTextRange& Range, int At, int& Open, int& Close, const TTextKey& Key)
{
    if (At < 0) return TakeChanges(Range, Key), false;
    TReading reading(Range, Key);
    // The last tag that closes among the marks read from State up to To.
    auto lastTag = [&](const TState& State, int To) {
        bool found = false;
        int open = State.Open;
        reading.From(State).Run(To, [&](int D, bool IsOpen, TMarkup Kind, const TState&) {
            if (IsOpen) {
                open = D;
                return true;
            }
            // A tag being written is no tag to close.
            if (Kind == TMarkup::Tag) {
                found = true;
                Open = open;
                Close = D;
            }
            return true;
        });
        return found;
    };
    reading.At(At + 1);  // the states up to the place are kept
    const TKept* kept = reading.Kept();
    if (!kept) return lastTag(TState(), At + 1);
    // Back from one kept state to the one before it.
    for (size_t k = kept->ValidBefore(At + 1);; --k) {
        const int to = k + 1 < kept->Valid() ? kept->AtOf(k + 1) : At + 1;
        if (lastTag(kept->Get(k), std::min(to, At + 1))) return true;
        if (k == 0) return false;
    }
}

void htmltext::ForEachMarkup(const TTextRange& Range, int From, int To,
                             const std::function<bool(TMarkup Kind, int Open, int Close)>& Piece, const TTextKey& Key)
{
    if (From < 0 || To <= From) return TakeChanges(Range, Key);
    TReading reading(Range, Key);
    TWalker w = reading.At(From);
    const TState s = w.State();
    // Where From lies inside a tag, a comment or the content of an element without tags, what
    // lies there is read as part of it and is no piece.
    int open = InMarkup(s) ? s.Open : -1, text = From;
    bool content = s.Stand == TStand::Content;
    auto textTo = [&](int Upto) { return open >= 0 || content || text >= Upto || Piece(TMarkup::None, text, Upto - 1); };
    bool going = true;
    w.Run(To, [&](int D, bool IsOpen, TMarkup Kind, const TState& S) {
        if (IsOpen) {
            if (!(going = textTo(D))) return false;
            open = D;
            content = false;
            return true;
        }
        if (open >= From && !(going = Piece(Kind, open, D))) return false;
        content = S.Stand == TStand::Content;
        open = -1;
        text = D + 1;
        return true;
    });
    if (going) textTo(std::min(To, w.End()));
}

void htmltext::ForEachTagOf(std::string_view Text, const std::function<void(size_t From, size_t To, bool Written)>& Tag,
                            const std::function<void(size_t From, size_t To)>& Comment)
{
    const TTextRange range = TTextRange::Of(Text);
    TQuotes quotes(range);
    int open = -1;
    bool comment = false;
    TWalker(range, quotes, nullptr, TState()).Run(INT_MAX, [&](int D, bool IsOpen, TMarkup Kind, const TState&) {
        if (IsOpen) {
            open = D;
            comment = Kind == TMarkup::Comment;
            return true;
        }
        if (comment) Comment(static_cast<size_t>(open), static_cast<size_t>(D) + 1);
        else Tag(static_cast<size_t>(open), static_cast<size_t>(D) + 1, Kind == TMarkup::Written);
        open = -1;
        return true;
    });
    if (open < 0) return;
    if (comment) Comment(static_cast<size_t>(open), Text.size());
    else Tag(static_cast<size_t>(open), Text.size(), false);
}
