// The markup of a page as an HTML5 tokenizer (Gumbo) reads it and as the program's reader reads it, and where the two differ.
#pragma once

#include <gumbo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "html/HtmlText.h"

namespace markupcheck {

using htmltext::TMarkup;

// Bytes as a C string literal, so that a failing page pastes into a fixture as it is.
inline std::string Escaped(std::string_view S)
{
    std::string out = "\"";
    bool hex = false;  // a "\x" escape was written last: a hex digit after it would join it
    for (const char ch : S) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hex && digit) out += "\"\"";
        hex = false;
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') out += std::string("\\") + ch;
        else if (c < 0x20 || c > 0x7E) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
            hex = true;
        } else out += ch;
    }
    return out + "\"";
}

// The bytes from From to To (both included) of a page, escaped, cut in the middle when long.
inline std::string Bytes(const std::string& Page, int From, int To)
{
    From = std::max(From, 0);
    To = std::min(To, static_cast<int>(Page.size()) - 1);
    if (To < From) return "\"\"";
    if (To - From < 120) return Escaped(std::string_view(Page).substr(From, To - From + 1));
    return Escaped(std::string_view(Page).substr(From, 60)) + "..." + Escaped(std::string_view(Page).substr(To - 59, 60));
}

inline bool IsHtmlBlank(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f'; }
inline bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

enum class TToken { StartTag, EndTag, Comment, Doctype };
inline const char* NameOf(TToken T)
{
    switch (T) {
    case TToken::StartTag: return "start tag";
    case TToken::EndTag: return "end tag";
    case TToken::Comment: return "comment";
    case TToken::Doctype: return "doctype";
    }
    return "";
}
inline const char* NameOf(TMarkup M)
{
    return M == TMarkup::Tag ? "tag" : M == TMarkup::Comment ? "comment" : M == TMarkup::Written ? "tag being written" : "text";
}

// What the program's reader must call a token: the doctype is a tag to it, as the commands that
// find "<!DOCTYPE" read it; a browser's bogus comments ("<?xml ...?>", "<!x>") are comments.
inline TMarkup MarkupOf(TToken T) { return T == TToken::Comment ? TMarkup::Comment : TMarkup::Tag; }

// A token from its "<" to its ">", both offsets in the page.
struct TSpan {
    int Open = 0, Close = 0;
    TToken Token = TToken::StartTag;
};
// An attribute, offsets from the tag's "<"; the value's quotes are part of it, ValueAt -1 for none.
struct TAttribute {
    int NameAt = 0, NameEnd = 0, ValueAt = -1, ValueEnd = -1;
    bool operator==(const TAttribute&) const = default;
};
// The content of a raw-text element (script, style, textarea, title, ...): from just after its
// start tag's ">" to the "<" of its end tag (To excluded).
struct TContent {
    int StartTag = 0;
    int From = 0, To = 0;
};

struct TTokenizerReading {
    std::map<int, TSpan> Markup;  // by the offset of the "<"
    std::map<int, std::vector<TAttribute>> Attributes;  // of each start tag
    std::vector<TContent> Contents;
    std::vector<std::string> Oddities;  // where Gumbo's own report does not hold together
    int CrTrimmed = 0;  // names and values whose end Gumbo put after the CR of a CR LF
    std::vector<int> OddInNames;  // the quotes and "<" that Gumbo reports in attribute names
};

// Gumbo's error records are not in its public header: only their first fields are read, the
// error's type (an enum) and where it stands.
struct TGumboErrorHead {
    int Type;
    GumboSourcePosition Position;
};
inline std::vector<TGumboErrorHead> ErrorsOf(const GumboOutput* Out)
{
    std::vector<TGumboErrorHead> errors;
    for (unsigned i = 0; i < Out->errors.length; ++i) {
        TGumboErrorHead e;
        std::memcpy(&e, Out->errors.data[i], sizeof e);
        errors.push_back(e);
    }
    return errors;
}
// The type of error Gumbo gives a character that may not stand in an attribute's name, told by
// a page that has one and one that has none; -1 when they do not tell it.
inline int OddInNameError()
{
    static const int type = [] {
        const auto types = [](const std::string& Page) {
            GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, Page.data(), Page.size());
            std::set<int> t;
            for (const TGumboErrorHead& e : ErrorsOf(out)) t.insert(e.Type);
            gumbo_destroy_output(&kGumboDefaultOptions, out);
            return t;
        };
        const std::set<int> with = types("<b x\"y>"), without = types("<b xy>");
        std::vector<int> only;
        std::set_difference(with.begin(), with.end(), without.begin(), without.end(), std::back_inserter(only));
        return only.size() == 1 ? only[0] : -1;
    }();
    return type;
}

inline bool IsRawText(GumboTag T)
{
    switch (T) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT: return true;
    default: return false;
    }
}

// The page as Gumbo reads it. Gumbo builds a tree, not a list of tokens: start and end tags are
// those its elements came from (a tag the tree drops, as a stray end tag, is in none), comments
// (bogus ones among them: "<?xml ...?>", "<!ELEMENT ...>") are comment nodes, and the doctype is
// only a flag of the document, found here in the page.
inline TTokenizerReading ReadWithGumbo(const std::string& Page)
{
    TTokenizerReading r;
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, Page.data(), Page.size());
    // Gumbo gives the same error to an "=" before a name, which a browser reads as the name's
    // first character and which tells nothing of a tag being written.
    for (const TGumboErrorHead& e : ErrorsOf(out)) {
        const size_t o = e.Position.offset;
        if (e.Type == OddInNameError() && o < Page.size() && (Page[o] == '"' || Page[o] == '\'' || Page[o] == '<'))
            r.OddInNames.push_back(static_cast<int>(o));
    }
    std::sort(r.OddInNames.begin(), r.OddInNames.end());
    if (OddInNameError() < 0) r.Oddities.push_back("no error type of Gumbo's tells a quote in an attribute's name");
    const auto at = [&](const GumboStringPiece& P) { return static_cast<int>(P.data - Page.data()); };
    const auto some = [](const GumboStringPiece& P) { return P.data != nullptr && P.length > 0; };
    const auto end = [&](const GumboStringPiece& P) {
        int e = at(P) + static_cast<int>(P.length);
        // Gumbo may count the CR of a CR LF that follows a name or a value; a CR is never part of one.
        if (e > at(P) && Page[static_cast<size_t>(e) - 1] == '\r') {
            --e;
            ++r.CrTrimmed;
        }
        return e;
    };
    const auto attributes = [&](int Open, const GumboElement& E) {
        std::vector<TAttribute> list;
        for (unsigned i = 0; i < E.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(E.attributes.data[i]);
            TAttribute t;
            t.NameAt = at(a->original_name) - Open;
            t.NameEnd = end(a->original_name) - Open;
            // A name without "=" has no value; Gumbo's original value of it is no value but a
            // stray piece (the name again).
            size_t k = static_cast<size_t>(Open + t.NameEnd);
            while (k < Page.size() && IsHtmlBlank(Page[k])) ++k;
            if (k < Page.size() && Page[k] == '=') {
                size_t v = k + 1;
                while (v < Page.size() && IsHtmlBlank(Page[v])) ++v;
                if (some(a->original_value) && at(a->original_value) < static_cast<int>(v)) {
                    // "a=>", "a= >": an empty value, and a stray original value again.
                    t.ValueAt = t.ValueEnd = static_cast<int>(v) - Open;
                } else if (some(a->original_value)) {
                    t.ValueAt = at(a->original_value) - Open;
                    t.ValueEnd = end(a->original_value) - Open;
                } else {
                    t.ValueAt = t.ValueEnd = -2;  // "a=>": Gumbo gives no place; not compared
                }
            }
            list.push_back(t);
        }
        return list;
    };
    std::function<void(const GumboNode*)> walk = [&](const GumboNode* N) {
        const GumboVector* children = nullptr;
        if (N->type == GUMBO_NODE_DOCUMENT) {
            children = &N->v.document.children;
        } else if (N->type == GUMBO_NODE_COMMENT) {
            if (some(N->v.text.original_text)) {
                const int open = at(N->v.text.original_text);
                r.Markup.emplace(open, TSpan{open, open + static_cast<int>(N->v.text.original_text.length) - 1, TToken::Comment});
            }
        } else if (N->type == GUMBO_NODE_ELEMENT || N->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& e = N->v.element;
            children = &e.children;
            if (some(e.original_tag)) {
                const int open = at(e.original_tag), close = open + static_cast<int>(e.original_tag.length) - 1;
                // The tree makes elements of some end tags ("</p>" with no p open, "</br>").
                const bool endTag = Page[static_cast<size_t>(open) + 1] == '/';
                // An element the tree copies (a formatting element opened again) keeps the tag
                // of the first: one token.
                if (r.Markup.emplace(open, TSpan{open, close, endTag ? TToken::EndTag : TToken::StartTag}).second && !endTag) {
                    r.Attributes[open] = attributes(open, e);
                    if (IsRawText(e.tag)) {
                        TContent c{open, close + 1, close + 1};
                        int first = -1, last = -1;
                        for (unsigned i = 0; i < e.children.length; ++i) {
                            const auto* t = static_cast<const GumboNode*>(e.children.data[i]);
                            if (t->type != GUMBO_NODE_TEXT && t->type != GUMBO_NODE_WHITESPACE) continue;
                            if (first < 0) first = at(t->v.text.original_text);
                            last = at(t->v.text.original_text) + static_cast<int>(t->v.text.original_text.length);
                        }
                        c.To = some(e.original_end_tag) ? at(e.original_end_tag) : last >= 0 ? last : c.From;
                        // The parser drops a line end just after "<textarea>", and its text
                        // begins after it.
                        int dropped = 0;
                        if (e.tag == GUMBO_TAG_TEXTAREA && Page.compare(static_cast<size_t>(c.From), 2, "\r\n") == 0) dropped = 2;
                        else if (e.tag == GUMBO_TAG_TEXTAREA && Page.compare(static_cast<size_t>(c.From), 1, "\n") == 0) dropped = 1;
                        // A text that begins with CR LF begins at its LF for Gumbo.
                        if (Page.compare(static_cast<size_t>(c.From + dropped), 2, "\r\n") == 0 && first == c.From + dropped + 1) --first;
                        const bool fills = first < 0 ? c.To - c.From <= dropped : first == c.From + dropped && last == c.To;
                        if (!fills)
                            r.Oddities.push_back("the text of the element at " + std::to_string(open) + " is not its content: [" +
                                                 std::to_string(first) + "," + std::to_string(last) + ") in [" +
                                                 std::to_string(c.From) + "," + std::to_string(c.To) + ")");
                        r.Contents.push_back(c);
                    }
                }
            }
            if (some(e.original_end_tag)) {
                const int open = at(e.original_end_tag);
                r.Markup.emplace(open, TSpan{open, open + static_cast<int>(e.original_end_tag.length) - 1, TToken::EndTag});
            }
        }
        if (children)
            for (unsigned i = 0; i < children->length; ++i) walk(static_cast<const GumboNode*>(children->data[i]));
    };
    walk(out->document);
    // The doctype runs from its "<!" to the first ">" after it, in any of the tokenizer's states
    // of a doctype; it is the first "<!doctype" that lies in no comment.
    if (out->document->v.document.has_doctype) {
        for (size_t p = Page.find("<!"); p != std::string::npos; p = Page.find("<!", p + 1)) {
            std::string word = Page.substr(p + 2, 7);
            for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (word != "doctype") continue;
            auto before = r.Markup.upper_bound(static_cast<int>(p));
            if (before != r.Markup.begin() && std::prev(before)->second.Close >= static_cast<int>(p)) continue;
            const size_t close = Page.find('>', p);
            if (close != std::string::npos)
                r.Markup.emplace(static_cast<int>(p), TSpan{static_cast<int>(p), static_cast<int>(close), TToken::Doctype});
            break;
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return r;
}

// A piece of the page as the program's reader reads it, Close included (a ">" or a text's last byte).
struct TPiece {
    TMarkup Kind = TMarkup::None;  // a tag being written is a Tag here, its span the browser's
    int Open = 0, Close = 0;
    bool Written = false;
};

inline std::vector<TPiece> ReadWithReader(const std::string& Page)
{
    std::vector<TPiece> pieces;
    htmltext::ForEachMarkup(htmltext::StringRange(Page), 0, static_cast<int>(Page.size()), [&](TMarkup Kind, int Open, int Close) {
        const bool written = Kind == TMarkup::Written;
        pieces.push_back({written ? TMarkup::Tag : Kind, Open, Close, written});
        return true;
    });
    return pieces;
}

struct TDifference {
    std::string Kind, Detail;
};

struct TComparison {
    std::vector<TDifference> Differences;
    int DroppedEndTags = 0;    // end tags that the tree drops, which the reader reads as tags
    int DroppedOthers = 0;     // start tags and doctypes the tree drops (only where allowed)
    int CrTrimmed = 0;
};

struct TCompareOptions {
    // MarkupAt is asked at every Step-th offset (1: every offset) and at both ends of every piece;
    // 0: not asked.
    int MarkupAtStep = 1;
    // Bytes each way MarkupAt may look (0: the page's size); markup longer than that is not asked about.
    int Reach = 0;
    // At most this many places, spread evenly over those above (0: all of them).
    size_t MaxPlaces = 0;
    // Real pages hold what generated ones do not: a start tag of html, head or body met a second
    // time, and a doctype after the first, both of which the tree drops.
    bool TreeDropsStartTags = false;
};

// The program's reader compared with Gumbo on one page:
// - every tag and comment Gumbo finds, the reader finds with the same span and kind, and the
//   reader finds no other, except end tags that the tree drops (a stray "</p>" is a token all the same);
// - element names, and the names and values of the attributes of each start tag, at the same bytes;
// - a tag is being written (Written) exactly where Gumbo reports a quote or "<" in an attribute's
//   name in it, or a "<" stands in its element's name;
// - the content of each raw-text element (script, style, textarea, title, xmp, iframe, noembed,
//   noframes) is the same bytes: for the reader, from the start tag's ">" to the next piece;
// - the runs of text are what lies outside all of these;
// - MarkupAt agrees with the span that holds each offset, and is None in text and raw-text content.
inline TComparison Compare(const std::string& Page, const TCompareOptions& Options = {})
{
    TComparison result;
    auto differ = [&](std::string Kind, std::string Detail) { result.Differences.push_back({std::move(Kind), std::move(Detail)}); };
    const TTokenizerReading g = ReadWithGumbo(Page);
    result.CrTrimmed = g.CrTrimmed;
    for (const std::string& o : g.Oddities) differ("gumbo", o);
    const std::vector<TPiece> all = ReadWithReader(Page);
    std::map<int, TPiece> pieces;                  // tags and comments by "<"
    std::vector<std::pair<int, int>> runs;         // text, first and last byte, joined where they touch
    for (const TPiece& p : all) {
        if (p.Kind != TMarkup::None) pieces[p.Open] = p;
        else if (!runs.empty() && runs.back().second + 1 == p.Open) runs.back().second = p.Close;
        else runs.push_back({p.Open, p.Close});
    }
    const auto span = [&](int O, int C) { return "[" + std::to_string(O) + "," + std::to_string(C) + "] " + Bytes(Page, O, C); };
    // What holds a byte: a piece, a text run or neither (raw-text content) of the reader; a token,
    // raw-text content or text of Gumbo.
    const auto readerAt = [&](int At) -> std::string {
        auto p = pieces.upper_bound(At);
        if (p != pieces.begin() && std::prev(p)->second.Close >= At)
            return std::string("reads ") + span(std::prev(p)->second.Open, std::prev(p)->second.Close) + " as a " + NameOf(std::prev(p)->second.Kind);
        for (const auto& [first, last] : runs)
            if (first <= At && At <= last) return "reads it as text " + span(first, last);
        return "reads it as the content of a script or the like";
    };
    const auto gumboAt = [&](int At) -> std::string {
        auto t = g.Markup.upper_bound(At);
        if (t != g.Markup.begin() && std::prev(t)->second.Close >= At)
            return std::string("Gumbo reads ") + span(std::prev(t)->second.Open, std::prev(t)->second.Close) + " as a " + NameOf(std::prev(t)->second.Token);
        for (const TContent& c : g.Contents)
            if (c.From <= At && At < c.To) return "Gumbo reads it as raw-text content " + span(c.From, c.To - 1);
        return "Gumbo reads it as text (or a token its tree drops)";
    };

    // Tags and comments.
    std::map<int, TSpan> expected = g.Markup;  // and the reader's tokens that the tree drops
    for (const auto& [open, t] : g.Markup) {
        const auto p = pieces.find(open);
        const std::string what = NameOf(t.Token);
        if (p == pieces.end()) differ(what + " missing", "Gumbo reads " + span(open, t.Close) + " as a " + what + "; the reader " + readerAt(open));
        else if (p->second.Close != t.Close) differ(what + " span", "Gumbo reads " + span(open, t.Close) + " as a " + what + "; the reader reads " + span(open, p->second.Close));
        else if (p->second.Kind != MarkupOf(t.Token)) differ(what + " kind", "Gumbo reads " + span(open, t.Close) + " as a " + what + "; the reader as a " + NameOf(p->second.Kind));
    }
    for (const auto& [open, p] : pieces) {
        if (g.Markup.count(open)) continue;
        const std::string g0 = gumboAt(open);
        // In no token or content of Gumbo's, nor reaching into one.
        bool free = g0.rfind("Gumbo reads it as text", 0) == 0;
        const auto after = g.Markup.upper_bound(open);
        if (after != g.Markup.end() && after->second.Open <= p.Close) free = false;
        for (const TContent& c : g.Contents)
            if (c.From > open && c.From <= p.Close) free = false;
        const size_t o = static_cast<size_t>(open);
        const bool endTag = Page.compare(o, 2, "</") == 0 && o + 2 < Page.size() && IsAsciiLetter(Page[o + 2]);
        if (free && p.Kind == TMarkup::Tag && endTag) {
            ++result.DroppedEndTags;
            expected[open] = TSpan{open, p.Close, TToken::EndTag};
            continue;
        }
        if (free && p.Kind == TMarkup::Tag && Options.TreeDropsStartTags && Page.compare(o, 1, "<") == 0 && o + 1 < Page.size() &&
            (IsAsciiLetter(Page[o + 1]) || Page[o + 1] == '!')) {
            ++result.DroppedOthers;
            expected[open] = TSpan{open, p.Close, Page[o + 1] == '!' ? TToken::Doctype : TToken::StartTag};
            continue;
        }
        differ(std::string("extra ") + NameOf(p.Kind), "the reader reads " + span(open, p.Close) + " as a " + NameOf(p.Kind) + "; " + g0);
    }

    // Tags being written: those with a quote or a "<" in an attribute's name, where Gumbo reports
    // one, and those with a "<" in the element's name, which Gumbo does not report.
    for (const auto& [open, t] : expected) {
        const auto p = pieces.find(open);
        if ((t.Token != TToken::StartTag && t.Token != TToken::EndTag) || p == pieces.end() || p->second.Close != t.Close) continue;
        const size_t nameAt = static_cast<size_t>(open) + (t.Token == TToken::EndTag ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < Page.size() && !IsHtmlBlank(Page[nameEnd]) && Page[nameEnd] != '/' && Page[nameEnd] != '>') ++nameEnd;
        const bool inElement = Page.find('<', nameAt) < nameEnd;  // bytes: "<" is below 0x40
        const auto odd = std::lower_bound(g.OddInNames.begin(), g.OddInNames.end(), open);
        const bool inName = odd != g.OddInNames.end() && *odd <= t.Close;
        if (p->second.Written != (inElement || inName))
            differ("written", "the reader reads " + span(open, t.Close) + (p->second.Written ? " as" : " not as") +
                                  " a tag being written; Gumbo reports " +
                                  (inName ? "an odd character in a name at " + std::to_string(*odd) : std::string("none in its names")));
    }

    // Names and values.
    for (const auto& [open, t] : g.Markup) {
        const auto p = pieces.find(open);
        if ((t.Token != TToken::StartTag && t.Token != TToken::EndTag) || p == pieces.end() || p->second.Close != t.Close) continue;
        const std::string tag = Page.substr(static_cast<size_t>(open), static_cast<size_t>(t.Close - open + 1));
        const htmltext::TTagParts parts = htmltext::ReadTagParts(tag);
        // A tag name runs from the "<" or "</" to a blank, "/" or ">".
        const size_t nameAt = t.Token == TToken::EndTag ? 2 : 1;
        size_t nameEnd = nameAt;
        while (nameEnd < tag.size() && !IsHtmlBlank(tag[nameEnd]) && tag[nameEnd] != '/' && tag[nameEnd] != '>') ++nameEnd;
        if (parts.ElementAt != nameAt || parts.ElementEnd != nameEnd)
            differ("element name", "in " + span(open, t.Close) + " Gumbo reads the name " + Escaped(tag.substr(nameAt, nameEnd - nameAt)) +
                                       ", the reader " + Escaped(tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt)));
        if (t.Token != TToken::StartTag) continue;
        const std::vector<TAttribute>& want = g.Attributes.at(open);
        std::vector<TAttribute> got;
        for (const htmltext::TTagAttribute& a : parts.Attributes) {
            TAttribute b{static_cast<int>(a.NameAt), static_cast<int>(a.NameEnd)};
            if (a.ValueAt != htmltext::npos) {
                b.ValueAt = static_cast<int>(a.ValueAt);
                b.ValueEnd = static_cast<int>(a.ValueEnd);
            }
            got.push_back(b);
        }
        const auto show = [&](const TAttribute& A) {
            std::string s = Escaped(tag.substr(static_cast<size_t>(A.NameAt), static_cast<size_t>(A.NameEnd - A.NameAt)));
            if (A.ValueAt >= 0) s += "=" + Escaped(tag.substr(static_cast<size_t>(A.ValueAt), static_cast<size_t>(A.ValueEnd - A.ValueAt)));
            return s;
        };
        const auto list = [&](const std::vector<TAttribute>& L) {
            std::string s;
            for (const TAttribute& a : L) s += (s.empty() ? "" : " ") + show(a);
            return "{" + s + "}";
        };
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
            if (i < want.size() && i < got.size()) {
                TAttribute w = want[i];
                if (w.ValueAt == -2) w.ValueAt = got[i].ValueAt, w.ValueEnd = got[i].ValueEnd;
                if (w == got[i]) continue;
                const bool names = w.NameAt == got[i].NameAt && w.NameEnd == got[i].NameEnd;
                differ(names ? "attribute value" : "attribute name",
                       "in " + span(open, t.Close) + " Gumbo reads " + show(want[i]) + ", the reader " + show(got[i]));
            } else {
                differ("attribute count", "in " + span(open, t.Close) + " Gumbo reads " + list(want) + ", the reader " + list(got));
            }
            break;
        }
    }

    // Raw-text content.
    for (const TContent& c : g.Contents) {
        const auto p = pieces.find(c.StartTag);
        if (p == pieces.end() || p->second.Close + 1 != c.From) continue;  // the tag differs already
        const auto next = pieces.upper_bound(c.StartTag);
        int to = next == pieces.end() ? static_cast<int>(Page.size()) : next->second.Open;
        for (const auto& [first, last] : runs)
            if (first >= c.From && first < to) to = first;
        if (to != c.To)
            differ("raw-text content", "Gumbo reads the content of " + span(c.StartTag, c.From - 1) + " as " + span(c.From, c.To - 1) +
                                           "; the reader as " + span(c.From, to - 1));
    }

    // Text: every byte outside the tokens and the raw-text contents.
    {
        std::vector<char> covered(Page.size() + 1, 0);
        for (const auto& [open, t] : expected) std::fill(covered.begin() + open, covered.begin() + t.Close + 1, 1);
        for (const TContent& c : g.Contents) std::fill(covered.begin() + c.From, covered.begin() + std::max(c.From, c.To), 1);
        std::vector<std::pair<int, int>> text;
        for (int i = 0; i < static_cast<int>(Page.size()); ++i) {
            if (covered[static_cast<size_t>(i)]) continue;
            if (!text.empty() && text.back().second + 1 == i) text.back().second = i;
            else text.push_back({i, i});
        }
        for (size_t i = 0; i < std::max(text.size(), runs.size()); ++i) {
            if (i < text.size() && i < runs.size() && text[i] == runs[i]) continue;
            const std::string want = i < text.size() ? span(text[i].first, text[i].second) : "none";
            const std::string got = i < runs.size() ? span(runs[i].first, runs[i].second) : "none";
            differ("text run", "text run " + std::to_string(i) + ": Gumbo reads " + want + ", the reader " + got);
            break;
        }
    }

    // MarkupAt at each offset.
    if (Options.MarkupAtStep > 0) {
        const int size = static_cast<int>(Page.size());
        const int reach = Options.Reach > 0 ? std::min(Options.Reach, size) : size;
        htmltext::TTextMemo memo(size);
        const htmltext::TTextKey key = memo.Key();
        const htmltext::TTextRange range = htmltext::StringRange(Page);
        std::vector<int> places;
        for (int at = 1; at <= size; at += Options.MarkupAtStep) places.push_back(at);
        if (Options.MarkupAtStep > 1) {
            for (const auto& [open, t] : expected)
                for (int at : {open, open + 1, t.Close, t.Close + 1}) places.push_back(at);
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
        }
        if (Options.MaxPlaces > 0 && places.size() > Options.MaxPlaces) {
            std::vector<int> some;
            for (size_t i = 0; i < Options.MaxPlaces; ++i) some.push_back(places[i * places.size() / Options.MaxPlaces]);
            places.swap(some);
        }
        int wrong = 0;
        std::string first;
        for (const int at : places) {
            if (at < 1 || at > size) continue;
            TMarkup want = TMarkup::None;
            int wantOpen = -1, wantClose = -1;
            auto t = expected.lower_bound(at);  // the last token whose "<" is before At
            if (t != expected.begin() && std::prev(t)->second.Close >= at) {
                const TSpan& s = std::prev(t)->second;
                if (s.Close - s.Open >= reach) continue;
                want = MarkupOf(s.Token);
                wantOpen = s.Open;
                wantClose = s.Close;
            }
            int open = -1, close = -1;
            TMarkup got = htmltext::MarkupAt(range, at, reach, open, close, key);
            if (got == TMarkup::Written) got = TMarkup::Tag;
            if (got == want && (want == TMarkup::None || (open == wantOpen && close == wantClose))) continue;
            if (wrong++ == 0)
                first = "at " + std::to_string(at) + " (" + Bytes(Page, at - 8, at - 1) + " before it) the " +
                        (want == TMarkup::None ? std::string("text") : std::string(NameOf(want)) + " " + span(wantOpen, wantClose)) +
                        "; MarkupAt gives " +
                        (got == TMarkup::None ? std::string("None") : std::string(NameOf(got)) + " " + span(open, close));
        }
        if (wrong) differ("MarkupAt", first + " (" + std::to_string(wrong) + " places differ)");
    }
    return result;
}

}  // namespace markupcheck
