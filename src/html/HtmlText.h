// Shift-JIS aware text helpers shared by the HTML text services (searching, trimming, folders) and the markup reader, whose code is HtmlText.cpp.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "editor/TextQuotes.h"
#include "vcl/SysUtils.h"
#include "vcl/System.h"

namespace htmltext {

constexpr size_t npos = std::string_view::npos;

// Byte length of the character that starts at I of S: 2 for a lead byte followed by a byte, else 1.
size_t CharLen(std::string_view S, size_t I);

// 0-based index of the first occurrence of Sub in S at or after From that begins on a character
// start, or npos. S must begin on a character start and From must be one; an empty Sub is never
// found.
inline size_t Find(std::string_view S, std::string_view Sub, size_t From = 0) { return AnsiFind(S, Sub, From); }
// The 1-based position of the first such occurrence in the whole of S, 0 when there is none.
inline int Pos(std::string_view Sub, std::string_view S)
{
    const size_t i = Find(S, Sub);
    return i == npos ? 0 : static_cast<int>(i) + 1;
}
inline bool Contains(std::string_view S, std::string_view Sub) { return Find(S, Sub) != npos; }
inline bool StartsWith(std::string_view S, std::string_view Prefix) { return S.substr(0, Prefix.size()) == Prefix; }
inline bool EndsWith(std::string_view S, std::string_view Suffix) { return AnsiEndsWith(S, Suffix); }

// Every occurrence of Find in S (at character starts, left to right) replaced by Replacement;
// the search goes on after the inserted text, so a replacement is never searched again. An
// empty Find changes nothing.
AnsiString ReplaceAll(std::string_view S, std::string_view Find, std::string_view Replacement);

using ::Trim;

// The folder of a path: up to its last '/', without that '/' unless it is the root; empty for a
// name without a folder.
AnsiString ExtractFileDir(std::string_view Path);

// The end of the value of the attribute Name that Text begins with: End is the 0-based index of
// the closing quote of a quoted value (one whose opening quote, double or single, follows the
// name and whose closing quote of the same kind is followed by white space, ">", "/>" or the end
// of Text), or of the white space, ">" or "/>" that ends an unquoted one; false when the value
// does not end in Text.
bool AttributeValueEnd(std::string_view Text, std::string_view Name, size_t& End, bool& Quoted);
// End is the 0-based index of the ";" or "}" that ends the value of the property Property in
// Text; false when Text holds no "Property:" or the value does not end in Text.
bool PropertyValueEnd(std::string_view Text, std::string_view Property, size_t& End);
// Text follows a "<": End is the 0-based index of the ">" that closes the tag; false when Text
// holds no Element followed by a blank, has no ">", or begins another tag before it.
bool TagEnd(std::string_view Text, std::string_view Element, size_t& End);

// Whether the element name Name (lower-case ASCII) stands at At of Text in any letter case,
// followed by white space, "/", ">" or the end of the text: At just after a tag's "<" or "</".
bool ElementNameAt(std::string_view Text, size_t At, std::string_view Name);
// The ">" at or after From in Text that ends a tag, as a browser reads a tag, npos when there is
// none: with From just after a tag's "<", among its names. Only a ">" outside a quoted value ends
// it; a "<" is part of a name or a value. A quote opens a value where a value begins (after "="
// and any white space) and the value runs to the next quote of its kind, over line breaks; a
// quote with no partner anywhere after it in Text begins an unquoted value, as any other
// character there does, which white space or ">" ends. From must be a character start;
// AfterEquals says that a value begins there.
size_t TagDelimiter(std::string_view Text, size_t From, bool AfterEquals = false);
// The ">" that closes the tag whose "<" is at Open; npos when there is none.
inline size_t TagClose(std::string_view Text, size_t Open) { return TagDelimiter(Text, Open + 1); }

// One attribute of a tag as a browser reads the tag: its name, and its value from its first byte
// to the byte after its last, quotes included. A name begins with any character but white space
// and "/" (an "=" among them) and ends at white space, "/", "=" or the tag's end; a "/" outside a
// value (that of "/>") is no name. Its value is what follows its "=" (white space may stand on
// both sides of it): quoted to the partner quote, over line breaks, or unquoted up to white space
// or the tag's end ("a.cgi?q=1", "a.gif/"). ValueAt is npos for a name without a value; an "="
// just before the tag's end gives an empty value there.
struct TTagAttribute {
    size_t NameAt = 0, NameEnd = 0;
    size_t ValueAt = npos, ValueEnd = npos;
    bool Quoted = false;
};
// The names and values of the tag whose "<" begins Tag, up to the ">" that ends it (TagDelimiter)
// or the end of Tag. The element's name runs from ElementAt to ElementEnd, just after the "<",
// "</" or "<!", up to white space, "/" or ">". With Inside, Tag is read as the inside of a tag,
// from among its names, and holds no element name. A declaration ("<!DOCTYPE ...>") ends at its
// first ">" and its names are the runs between white space; its quoted identifiers are no names.
struct TTagParts {
    size_t ElementAt = 0, ElementEnd = 0;
    std::vector<TTagAttribute> Attributes;
};
TTagParts ReadTagParts(std::string_view Tag, bool Inside = false);
// The first attribute of Parts (read from Tag) named Name, ASCII letter case ignored; a "=" that
// ends Name is no part of it. Null when the tag has none.
const TTagAttribute* FindTagAttribute(std::string_view Tag, const TTagParts& Parts, std::string_view Name);

// A text read in pieces: Count bytes from the 0-based Offset, fewer at its end. A text held whole
// (StringRange) is also read where it lies, without copies: Whole gives it. A text kept in pieces
// of its own (a row store) gives each piece where it lies when it lies in one piece (OfSpans).
class TTextRange {
public:
    // The piece from Offset, where it lies or else copied into Buffer; valid until the text changes.
    using TSpans = std::function<std::string_view(int Offset, int Count, AnsiString& Buffer)>;
    TTextRange() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TTextRange> &&
                                                std::is_invocable_r_v<AnsiString, F&, int, int>>>
    TTextRange(F Read) : FRead(std::move(Read))
    {
    }
    // The bytes of Text, which must outlive the range.
    static TTextRange Of(std::string_view Text)
    {
        TTextRange r;
        r.FView = Text.data() ? Text : std::string_view("", 0);
        return r;
    }
    // The string Text as it is when it is read: it must outlive the range, and may change between
    // two readings.
    static TTextRange Of(const AnsiString& Text)
    {
        TTextRange r;
        r.FString = &Text;
        return r;
    }
    static TTextRange OfSpans(TSpans Spans)
    {
        TTextRange r;
        r.FSpans = std::move(Spans);
        return r;
    }
    AnsiString operator()(int Offset, int Count) const
    {
        if (FRead) return FRead(Offset, Count);
        AnsiString buffer;
        const std::string_view piece = Span(Offset, Count, buffer);
        if (piece.data() == buffer.data() && piece.size() == buffer.size()) return buffer;
        return AnsiString(piece);
    }
    // The same bytes, where they lie when they can be read so, else copied into Buffer.
    std::string_view Span(int Offset, int Count, AnsiString& Buffer) const
    {
        const std::string_view whole = Whole();
        if (whole.data()) {
            const size_t from = std::min(whole.size(), static_cast<size_t>(std::max(Offset, 0)));
            return whole.substr(from, static_cast<size_t>(std::max(Count, 0)));
        }
        if (FSpans) return FSpans(Offset, Count, Buffer);
        Buffer = FRead ? FRead(Offset, Count) : AnsiString();
        return Buffer;
    }
    explicit operator bool() const { return Whole().data() || FRead || FSpans; }
    // The whole text when it is held whole; a view without data otherwise.
    std::string_view Whole() const { return FString ? std::string_view(*FString) : FView; }

private:
    std::function<AnsiString(int Offset, int Count)> FRead;
    TSpans FSpans;
    std::string_view FView;
    const AnsiString* FString = nullptr;
};
// Text read in pieces, and whole; Text must outlive the range.
inline TTextRange StringRange(const AnsiString& Text) { return TTextRange::Of(Text); }
// What the reader keeps of a text between its readings. Memo gives the slot in which it keeps it,
// and tells how much of the text is as it was when the reader last took it: Top bytes at its top
// and Bottom at its end (both the whole text when nothing changed), of a text of Length bytes.
// Text reads the text the memo is of, where it is another than the one read: that one agrees
// with it only before Agrees. A key without Memo keeps nothing: a reading reads from the top.
// Quotes tells where the quotes of the memo's text stand, where a store keeps them (else the
// reader finds them by reading).
struct TTextKey {
    std::function<std::shared_ptr<void>&(int& Top, int& Bottom, int& Length)> Memo;
    TTextRange Text;
    int Agrees = INT_MAX;
    const TTextQuotes* Quotes = nullptr;
};
// The slot of a text that its owner changes itself and tells the slot of (a text that does not
// change needs no telling).
class TTextMemo {
public:
    explicit TTextMemo(int Length) : FLength(Length) {}
    // Top bytes at the top and Bottom at the end of the text stayed as they were; it has Length now.
    void Changed(int Top, int Bottom, int Length)
    {
        FTop = std::min(FTop, Top);
        FBottom = std::min(FBottom, Bottom);
        FLength = Length;
    }
    TTextKey Key()
    {
        return {[this](int& Top, int& Bottom, int& Length) -> std::shared_ptr<void>& {
            Top = std::min(FTop, FLength);
            Bottom = std::min(FBottom, FLength);
            Length = FLength;
            FTop = FBottom = INT_MAX;
            return FMemo;
        },
                {}};
    }

private:
    std::shared_ptr<void> FMemo;
    int FLength;
    int FTop = INT_MAX, FBottom = INT_MAX;
};

// What a place lies in: no tag, a tag, a comment, or a tag being written. An editor's page is
// often half-written: a tag typed before the markup after it, or a quote just opened. A tag that a
// browser reads with a quote ('"' or "'") or a "<" in an attribute's name, or a "<" in its
// element's name, is being written (Written): "<b</p>", "<b x</p>", "<img src=x" above "<p>", or
// the "hi"" that follows an open quote's wrong partner. Its span is the browser's; the commands
// that rewrite leave it, and the text it spans, as they stand.
enum class TMarkup { None, Tag, Comment, Written };
// The tag that holds the 0-based place At, as a browser's reading of the text from its top finds
// it: a "<" outside a tag before an ASCII letter, or "/" and a letter, begins one (a "<" before
// anything else is text), and the first ">" outside its values (TagDelimiter) ends it. A comment
// runs from "<!--" to the first "-->" or "--!>" after it ("<!-->" and "<!--->" are whole ones);
// "<?...>" and "<!...>" other than "<!--" and a DOCTYPE are comments up to their first ">", and
// a DOCTYPE is a tag up to its first ">". A comment and the content of script, style, textarea,
// title, xmp, iframe, noembed, noframes and plaintext elements (up to the element's end tag)
// hold no tag. Open is the offset of its "<" and Close of its ">", Open < At <= Close; its "<"
// lies among the Reach bytes before At and its ">" among the Reach bytes from At. A quote opens a
// value only where its partner stands somewhere after it in the text. Comment when At lies in a
// comment within the same bytes, whose "<" and ">" Open and Close are; Written for a tag being
// written; None when At is in neither.
TMarkup MarkupAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key = {});
// The markup at At as the typing aid and the commands at the caret read it: as MarkupAt reads it,
// except that a tag being written ends before the first "<" after its own that begins markup (one
// before an ASCII letter, "/", "!" or "?"). A place up to that "<" lies in no markup (None: the
// tag there is still being typed), and from that "<" on the text is read again as from outside
// all markup. A tag being written without such a "<" is Written.
TMarkup CaretMarkupAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key = {});
inline bool TagAt(const TTextRange& Range, int At, int Reach, int& Open, int& Close, const TTextKey& Key = {})
{
    return CaretMarkupAt(Range, At, Reach, Open, Close, Key) == TMarkup::Tag;
}
// Whether the 0-based place At lies in the content of a style element, as the same reading of
// the text from its top finds it (a comment, a script or a value holds none): From is the offset of the
// content's first byte, just after the start tag's ">", and To the offset of the "<" of its end
// tag, -1 when that tag's "</style" and the character after it do not lie among the Reach bytes
// from At; From <= At <= To.
bool StyleContentAt(const TTextRange& Range, int At, int Reach, int& From, int& To, const TTextKey& Key = {});
// The last complete tag that begins before At and ends at or before it, as the same reading finds
// tags; a comment or a tag being written is none.
bool TagBefore(const TTextRange& Range, int At, int& Open, int& Close, const TTextKey& Key = {});

// Calls Piece with each tag (Tag or Written) and each comment that lies whole from From to To of
// the text, in order, as MarkupAt reads them (Open and Close are the offsets of its "<" and its
// ">"), and with each run of the text between them that stands outside all markup (None, from its
// first byte to its last). The reading of From is the one MarkupAt makes: where From lies inside a tag, a
// comment or the content of a script or a style, what lies there is read as part of it and is no
// piece. The content of an element without tags (script, style, textarea, title, ...) is
// neither a piece nor a run of text. Piece returns false to end the walk.
void ForEachMarkup(const TTextRange& Range, int From, int To, const std::function<bool(TMarkup Kind, int Open, int Close)>& Piece,
                   const TTextKey& Key = {});

// Calls Tag with each tag of Text read from its top (from its "<" to its ">", or to the text's end
// when it is not closed there) and whether it is being written, and Comment with each comment
// (from its "<!--" to the ">" of its "-->", or to the text's end): offsets from and to, the end
// excluded. What lies between them, the content of scripts and styles, is neither.
void ForEachTagOf(std::string_view Text, const std::function<void(size_t From, size_t To, bool Written)>& Tag,
                  const std::function<void(size_t From, size_t To)>& Comment);

// The lines of a text (CR LF, CR or LF; a line end at the very end gives no empty last line),
// each passed through Line and followed by CR LF.
AnsiString JoinLinesCrlf(std::string_view Text, const std::function<AnsiString(std::string_view)>& Line);

// Calls Line for each line of Text; CR LF, a lone CR or a lone LF end a line, and a line end at
// the very end gives no empty last line.
void ForEachLine(std::string_view Text, const std::function<void(std::string_view)>& Line);

}  // namespace htmltext
