// The readings the commands make at a place of a page, each compared with what the reading of the whole page from its top gives.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/MarkupComparison.h"

namespace markupcheck {

// What each reading from a place must give, derived from the reading of the whole page from its
// top, as HtmlText.h promises it. Its pieces keep their kinds: a tag being written is Written.
class TWholeReading {
public:
    explicit TWholeReading(const std::string& Page) : page(Page), size(static_cast<int>(Page.size()))
    {
        for (TPiece p : ReadWithReader(Page)) {
            if (p.Written) p.Kind = TMarkup::Written;
            all.push_back(p);
            if (p.Kind != TMarkup::None) markup.push_back(p);
        }
        // A style element's content runs from its start tag's ">" to what follows it, its end tag.
        for (size_t i = 0; i < markup.size(); ++i) {
            const TPiece& p = markup[i];
            if (p.Kind != TMarkup::Comment && IsStyleStart(Page, p.Open))
                styles.push_back({p.Close + 1, i + 1 < markup.size() ? markup[i + 1].Open : size});
        }
    }

    // ForEachMarkup from From to To: the tags and comments that lie whole between them, and the
    // runs of text there, each cut to the bytes from From to To.
    std::vector<TPiece> Pieces(int From, int To) const
    {
        std::vector<TPiece> r;
        for (const TPiece& p : all) {
            if (p.Kind != TMarkup::None) {
                if (p.Open >= From && p.Close < To) r.push_back(p);
                continue;
            }
            const TPiece cut{TMarkup::None, std::max(p.Open, From), std::min(p.Close, To - 1)};
            if (cut.Open <= cut.Close) r.push_back(cut);
        }
        return r;
    }
    // MarkupAt: the tag or comment whose "<" lies among the Reach bytes before At and its ">"
    // among the Reach bytes from At; None elsewhere.
    TPiece Around(int At, int Reach) const
    {
        auto after = std::upper_bound(markup.begin(), markup.end(), At - 1, [](int A, const TPiece& P) { return A < P.Open; });
        if (At > 0 && after != markup.begin()) {
            const TPiece& p = *std::prev(after);
            if (p.Open < At && At <= p.Close && p.Open >= At - Reach && p.Close < At + Reach) return p;
        }
        return {TMarkup::None, -1, -1};
    }
    // CaretMarkupAt: as MarkupAt, but a tag being written ends before the first "<" after its own
    // that begins markup (one before a letter, "/", "!" or "?"): up to that "<" At lies in none,
    // and from it on the text is read again as a text of its own.
    TPiece CaretAround(int At, int Reach) const
    {
        const TPiece p = Around(At, Reach);
        if (p.Kind != TMarkup::Written) return p;
        for (int lt = p.Open + 1; lt < p.Close; ++lt) {
            const char c = page[static_cast<size_t>(lt) + 1];
            if (page[static_cast<size_t>(lt)] != '<' || !(IsAsciiLetter(c) || c == '/' || c == '!' || c == '?')) continue;
            if (At <= lt) return {TMarkup::None, -1, -1};
            TPiece q = TWholeReading(page.substr(static_cast<size_t>(lt))).CaretAround(At - lt, Reach);
            if (q.Kind != TMarkup::None) q.Open += lt, q.Close += lt;
            return q;
        }
        return p;
    }
    // StyleContentAt: the style content that holds At (its first byte to the "<" of its end tag,
    // both included); To is -1 when the end tag is missing or does not lie among the Reach bytes
    // from At up to the character after its name, which tells that it is one.
    bool Style(int At, int Reach, int& From, int& To) const
    {
        if (At <= 0) return false;
        for (const auto& [from, to] : styles) {
            if (At < from || At > to) continue;
            From = from;
            To = to < size && to + static_cast<int>(std::string_view("</style").size()) < At + Reach ? to : -1;
            return true;
        }
        return false;
    }
    // TagBefore: the last tag whose ">" lies at or before At; a tag being written is none.
    bool Before(int At, int& Open, int& Close) const
    {
        bool found = false;
        for (const TPiece& p : markup) {
            if (p.Close > At) break;
            if (p.Kind != TMarkup::Tag) continue;
            Open = p.Open;
            Close = p.Close;
            found = true;
        }
        return found;
    }

private:
    static bool IsStyleStart(const std::string& Page, int Open)
    {
        std::string name = Page.substr(static_cast<size_t>(Open) + 1, 6);
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return name.size() == 6 && name.compare(0, 5, "style") == 0 && (IsHtmlBlank(name[5]) || name[5] == '/' || name[5] == '>');
    }

    std::string page;
    int size;
    std::vector<TPiece> all, markup;
    std::vector<std::pair<int, int>> styles;
};

// Called with the name of a reading and what it gives otherwise than the reading from the top.
using TReadingDiffers = std::function<void(const std::string& Reading, const std::string& Detail)>;

// The readings the commands make at At of Page, read through Range and named by Key: the tags of
// a selection from At to To (ForEachMarkup), the markup at the caret (MarkupAt and CaretMarkupAt,
// Reach bytes each way), a style's content (StyleContentAt) and the tag before the caret
// (TagBefore), those that Make names; each that gives otherwise than Whole, the reading of Page
// from its top, is told to Differ.
inline void CompareReadingsAt(const std::string& Page, const TWholeReading& Whole, const htmltext::TTextRange& Range,
                              const htmltext::TTextKey& Key, int At, int To, int Reach,
                              const std::function<bool(const char* Reading)>& Make, const TReadingDiffers& Differ)
{
    const auto piece = [&](const TPiece& P) {
        return P.Kind == TMarkup::None && P.Open < 0 ? std::string("none")
                                                     : std::string(NameOf(P.Kind)) + " [" + std::to_string(P.Open) + "," +
                                                           std::to_string(P.Close) + "] " + Bytes(Page, P.Open, P.Close);
    };
    const auto where = [&] {
        return "at " + std::to_string(At) + " (" + Bytes(Page, At - 12, At - 1) + " before it, " + Bytes(Page, At, At + 11) +
               " from it)";
    };

    // The tags of a selection.
    if (At < To && Make("ForEachMarkup")) {
        std::vector<TPiece> got;
        htmltext::ForEachMarkup(
            Range, At, To,
            [&](TMarkup Kind, int Open, int Close) {
                got.push_back({Kind, Open, Close});
                return true;
            },
            Key);
        const std::vector<TPiece> want = Whole.Pieces(At, To);
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
            const TPiece w = i < want.size() ? want[i] : TPiece{TMarkup::None, -1, -1};
            const TPiece g = i < got.size() ? got[i] : TPiece{TMarkup::None, -1, -1};
            if (w.Kind == g.Kind && w.Open == g.Open && w.Close == g.Close) continue;
            Differ("ForEachMarkup", "from " + where() + " to " + std::to_string(To) + ", piece " + std::to_string(i) +
                                        ": the reading from the top gives " + piece(w) + ", the reading from the place " + piece(g));
            break;
        }
    }

    // The markup at the caret, as the reader sees it and as the commands at the caret do.
    for (const bool caret : {false, true}) {
        const char* reading = caret ? "CaretMarkupAt" : "MarkupAt";
        if (!Make(reading)) continue;
        const TPiece w = caret ? Whole.CaretAround(At, Reach) : Whole.Around(At, Reach);
        int open = -1, close = -1;
        const TMarkup got = (caret ? htmltext::CaretMarkupAt : htmltext::MarkupAt)(Range, At, Reach, open, close, Key);
        const TPiece g = got == TMarkup::None ? TPiece{TMarkup::None, -1, -1} : TPiece{got, open, close};
        if (w.Kind != g.Kind || (w.Kind != TMarkup::None && (w.Open != g.Open || w.Close != g.Close)))
            Differ(reading, where() + ": the reading from the top gives " + piece(w) + ", " + reading + " " + piece(g));
    }

    // A style's content.
    if (Make("StyleContentAt")) {
        int wantFrom = -1, wantTo = -1, from = -1, styleTo = -1;
        const bool want = Whole.Style(At, Reach, wantFrom, wantTo);
        const bool got = htmltext::StyleContentAt(Range, At, Reach, from, styleTo, Key);
        if (want != got || (want && (from != wantFrom || styleTo != wantTo))) {
            const auto show = [](bool In, int F, int T) {
                return In ? "content from " + std::to_string(F) + " to " + std::to_string(T) : std::string("no style content");
            };
            Differ("StyleContentAt", where() + ": the reading from the top gives " + show(want, wantFrom, wantTo) +
                                         ", StyleContentAt " + show(got, from, styleTo));
        }
    }

    // The tag before the caret.
    if (Make("TagBefore")) {
        TPiece w{TMarkup::None, -1, -1}, g{TMarkup::None, -1, -1};
        if (Whole.Before(At, w.Open, w.Close)) w.Kind = TMarkup::Tag;
        if (htmltext::TagBefore(Range, At, g.Open, g.Close, Key)) g.Kind = TMarkup::Tag;
        if (w.Kind != g.Kind || w.Open != g.Open || w.Close != g.Close)
            Differ("TagBefore", where() + ": the reading from the top gives " + piece(w) + ", TagBefore " + piece(g));
    }
}

// What one of the readings that CompareReadingsAt names gives at At of the text Range reads (To
// the selection's end for ForEachMarkup), told as text: a reading with a key against a fresh one.
inline std::string ReadingAt(const std::string& Reading, const htmltext::TTextRange& Range, const htmltext::TTextKey& Key,
                             int At, int To, int Reach)
{
    const auto span = [](const char* Kind, int Open, int Close) {
        return std::string(Kind) + " [" + std::to_string(Open) + "," + std::to_string(Close) + "]";
    };
    int open = -1, close = -1;
    if (Reading == "ForEachMarkup") {
        std::string pieces;
        htmltext::ForEachMarkup(
            Range, At, To,
            [&](TMarkup Kind, int Open, int Close) {
                pieces += span(NameOf(Kind), Open, Close) + " ";
                return true;
            },
            Key);
        return pieces;
    }
    if (Reading == "MarkupAt" || Reading == "CaretMarkupAt") {
        const TMarkup m = (Reading == "MarkupAt" ? htmltext::MarkupAt : htmltext::CaretMarkupAt)(Range, At, Reach, open, close, Key);
        return m == TMarkup::None ? "none" : span(NameOf(m), open, close);
    }
    if (Reading == "StyleContentAt")
        return htmltext::StyleContentAt(Range, At, Reach, open, close, Key) ? span("style content", open, close) : "no style content";
    return htmltext::TagBefore(Range, At, open, close, Key) ? span("tag", open, close) : "no tag before";
}
inline const std::vector<std::string>& ReadingNames()
{
    static const std::vector<std::string> names = {"ForEachMarkup", "MarkupAt", "CaretMarkupAt", "StyleContentAt", "TagBefore"};
    return names;
}

}  // namespace markupcheck
