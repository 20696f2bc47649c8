// The markup reader read from places inside a page, as the commands read it, against its reading from the top (compared with Gumbo).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "markup/MarkupComparison.h"
#include "markup/PageWriter.h"

using namespace markupcheck;

namespace {

// The bytes each way of the caret that the commands at the caret and the style tools read.
constexpr int kReach = 1000;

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

// The places of a page to read from: both sides of every "<", ">" and quote (the marks of tags,
// values, comments, scripts and styles), at most kMarkPlaces of them, chosen at random where a
// page holds more (a long comment or script is full of them), both ends of the page, and
// kRandomPlaces more at random; each begins a character. Every character start with Every.
constexpr size_t kMarkPlaces = 100, kRandomPlaces = 12;
std::vector<int> PlacesOf(const std::string& Page, std::mt19937& Random, bool Every)
{
    std::vector<int> starts;
    for (size_t i = 0; i < Page.size(); i += htmltext::CharLen(Page, i)) starts.push_back(static_cast<int>(i));
    starts.push_back(static_cast<int>(Page.size()));
    if (Every) return starts;
    std::set<int> marks;
    for (const int i : starts) {
        if (i == static_cast<int>(Page.size())) break;
        const char c = Page[static_cast<size_t>(i)];
        if (c == '<' || c == '>' || c == '"' || c == '\'') marks.insert({i, i + 1});
    }
    std::vector<int> some(marks.begin(), marks.end());
    if (some.size() > kMarkPlaces) {
        std::shuffle(some.begin(), some.end(), Random);
        some.resize(kMarkPlaces);
    }
    std::set<int> places(some.begin(), some.end());
    places.insert({0, static_cast<int>(Page.size())});
    for (size_t n = 0; n < kRandomPlaces; ++n) places.insert(starts[Random() % starts.size()]);
    return {places.begin(), places.end()};
}

// Where the readings from places differ from the reading from the top: how many places, and the first.
struct TPlaceDifferences {
    std::map<std::string, int> Places;  // by reading
    std::map<std::string, std::string> First;
    bool Empty() const { return Places.empty(); }
};

// Which places to read from (every character start, or those PlacesOf chooses) and which
// readings to make there (all of them, or the one named).
struct TPlaceOptions {
    bool Every = false;
    std::string Only;
};

// Reads Page from its places, in a seeded order, as the commands do: the tags of a selection
// (ForEachMarkup from a place to the page's end or to another place), the markup at the caret
// (MarkupAt and CaretMarkupAt, kReach bytes each way), a style's content (StyleContentAt) and the
// tag before the caret (TagBefore). Most readings name the page with a key, as the editor's do, so that what one
// learnt serves the next; some do not.
TPlaceDifferences ReadFromPlaces(const std::string& Page, uint32_t Seed, const TPlaceOptions& Options = {})
{
    const auto make = [&](const char* Reading) { return Options.Only.empty() || Options.Only == Reading; };
    htmltext::TTextMemo memo(static_cast<int>(Page.size()));
    const htmltext::TTextKey key = memo.Key();
    const htmltext::TTextRange range = htmltext::StringRange(Page);
    const TWholeReading whole(Page);
    std::mt19937 random(Seed);
    std::vector<int> places = PlacesOf(Page, random, Options.Every);
    const std::vector<int> ends = places;
    std::shuffle(places.begin(), places.end(), random);
    TPlaceDifferences d;
    const auto differ = [&](const std::string& Reading, const std::string& Detail) {
        if (d.Places[Reading]++ == 0) d.First[Reading] = Detail;
    };
    const auto piece = [&](const TPiece& P) {
        return P.Kind == TMarkup::None && P.Open < 0 ? std::string("none")
                                                     : std::string(NameOf(P.Kind)) + " [" + std::to_string(P.Open) + "," +
                                                           std::to_string(P.Close) + "] " + Bytes(Page, P.Open, P.Close);
    };
    const int size = static_cast<int>(Page.size());
    for (size_t n = 0; n < places.size(); ++n) {
        const int at = places[n];
        const htmltext::TTextKey k = n % 4 == 3 ? htmltext::TTextKey{} : key;
        const auto where = [&] {
            return "at " + std::to_string(at) + " (" + Bytes(Page, at - 12, at - 1) + " before it, " + Bytes(Page, at, at + 11) +
                   " from it)";
        };

        // The tags of a selection: to the page's end, or to another place after it.
        int to = size;
        if (n % 2) {
            const auto later = std::upper_bound(ends.begin(), ends.end(), at);
            if (later != ends.end()) to = *(later + static_cast<long>(random() % static_cast<size_t>(ends.end() - later)));
        }
        if (at < to && make("ForEachMarkup")) {
            std::vector<TPiece> got;
            htmltext::ForEachMarkup(
                range, at, to,
                [&](TMarkup Kind, int Open, int Close) {
                    got.push_back({Kind, Open, Close});
                    return true;
                },
                k);
            const std::vector<TPiece> want = whole.Pieces(at, to);
            for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
                const TPiece w = i < want.size() ? want[i] : TPiece{TMarkup::None, -1, -1};
                const TPiece g = i < got.size() ? got[i] : TPiece{TMarkup::None, -1, -1};
                if (w.Kind == g.Kind && w.Open == g.Open && w.Close == g.Close) continue;
                differ("ForEachMarkup", "from " + where() + " to " + std::to_string(to) + ", piece " + std::to_string(i) +
                                            ": the reading from the top gives " + piece(w) + ", the reading from the place " + piece(g));
                break;
            }
        }

        // The markup at the caret, as the reader sees it and as the commands at the caret do.
        for (const bool caret : {false, true}) {
            const char* reading = caret ? "CaretMarkupAt" : "MarkupAt";
            if (!make(reading)) continue;
            const TPiece w = caret ? whole.CaretAround(at, kReach) : whole.Around(at, kReach);
            int open = -1, close = -1;
            const TMarkup got = (caret ? htmltext::CaretMarkupAt : htmltext::MarkupAt)(range, at, kReach, open, close, k);
            const TPiece g = got == TMarkup::None ? TPiece{TMarkup::None, -1, -1} : TPiece{got, open, close};
            if (w.Kind != g.Kind || (w.Kind != TMarkup::None && (w.Open != g.Open || w.Close != g.Close)))
                differ(reading, where() + ": the reading from the top gives " + piece(w) + ", " + reading + " " + piece(g));
        }

        // A style's content.
        if (make("StyleContentAt")) {
            int wantFrom = -1, wantTo = -1, from = -1, styleTo = -1;
            const bool want = whole.Style(at, kReach, wantFrom, wantTo);
            const bool got = htmltext::StyleContentAt(range, at, kReach, from, styleTo, k);
            if (want != got || (want && (from != wantFrom || styleTo != wantTo))) {
                const auto show = [](bool In, int F, int T) {
                    return In ? "content from " + std::to_string(F) + " to " + std::to_string(T) : std::string("no style content");
                };
                differ("StyleContentAt", where() + ": the reading from the top gives " + show(want, wantFrom, wantTo) +
                                             ", StyleContentAt " + show(got, from, styleTo));
            }
        }

        // The tag before the caret.
        if (make("TagBefore")) {
            TPiece w{TMarkup::None, -1, -1}, g{TMarkup::None, -1, -1};
            if (whole.Before(at, w.Open, w.Close)) w.Kind = TMarkup::Tag;
            if (htmltext::TagBefore(range, at, g.Open, g.Close, k)) g.Kind = TMarkup::Tag;
            if (w.Kind != g.Kind || w.Open != g.Open || w.Close != g.Close)
                differ("TagBefore", where() + ": the reading from the top gives " + piece(w) + ", TagBefore " + piece(g));
        }
    }
    return d;
}

// Whether the whole reading of Page agrees with Gumbo (MarkupAt from the top is not asked here).
bool ReadAsGumbo(const std::string& Page)
{
    TCompareOptions o;
    o.MarkupAtStep = 0;
    return Compare(Page, o).Differences.empty();
}

// Pages up to this size are shrunk when a reading differs on them; a longer one (one with a
// block over 4 KiB) would take long, and is named by its seed.
constexpr size_t kShrinkable = 2000;

// The smallest page found, by taking characters out of Page, on which the reading Reading still
// differs at some place and the whole reading still agrees with Gumbo: to show a difference as
// a fixture.
std::string Shrunk(std::string Page, const std::string& Reading)
{
    const auto fails = [&](const std::string& P) {
        return ReadFromPlaces(P, 1, {true, Reading}).Places.count(Reading) && ReadAsGumbo(P);
    };
    if (!fails(Page)) return Page;
    for (size_t chunk = Page.size() / 2; chunk > 0; chunk = chunk > 1 ? chunk / 2 : 0) {
        for (bool smaller = true; smaller;) {
            smaller = false;
            for (size_t from = 0; from < Page.size();) {
                // Cut at character starts.
                size_t to = from;
                while (to < Page.size() && to - from < chunk) to += htmltext::CharLen(Page, to);
                std::string p = Page.substr(0, from) + Page.substr(to);
                if (fails(p)) {
                    Page.swap(p);
                    smaller = true;
                } else {
                    from = to;
                }
            }
        }
    }
    return Page;
}

// The differences of many pages: for each reading how many pages and places differ, the first
// few in full, and the smallest page shrunk.
struct TPlaceTally {
    std::map<std::string, int> Pages, Places;
    std::map<std::string, std::string> Smallest;  // the smallest page on which the reading differs
    std::string Shown, Names;
    int Failing = 0;

    void Add(const std::string& Name, const std::string& Page, const TPlaceDifferences& D)
    {
        if (D.Empty()) return;
        for (const auto& [reading, places] : D.Places) {
            ++Pages[reading];
            Places[reading] += places;
            if (!Smallest.count(reading) || Page.size() < Smallest[reading].size()) Smallest[reading] = Page;
        }
        Names += (Names.empty() ? "" : ", ") + Name.substr(0, Name.find(" ("));
        if (++Failing > 3) return;
        Shown += Name + "\n";
        for (const auto& [reading, detail] : D.First) Shown += "  " + reading + " " + detail + "\n";
    }
    std::string Summary() const
    {
        std::string s;
        for (const auto& [reading, pages] : Pages)
            s += "  " + reading + ": " + std::to_string(pages) + " pages, " + std::to_string(Places.at(reading)) + " places\n";
        s += "  on " + Names + "\n\n" + Shown;
        for (const auto& [reading, page] : Smallest) {
            if (page.size() <= kShrinkable)
                s += "\nthe smallest page on which " + reading + " differs, shrunk: " + Escaped(Shrunk(page, reading)) + "\n";
            else
                s += "\n" + reading + " differs only on pages longer than " + std::to_string(kShrinkable) + " bytes\n";
        }
        return s;
    }
};

// The pages read from places; every fifth holds a comment, script or style of over 4 KiB.
constexpr uint32_t kPages = 100;

}  // namespace

// Generated pages, some with comments, scripts and styles of over 4 KiB, scripts whose "<!--",
// "<script", "</script>" and "-->" come in any order, comments closed by "--!>", and plaintext:
// read from places, each reading gives what the reading from the top gives, which agrees with Gumbo.
TEST(ReaderPlacesTest, GeneratedPagesReadFromAPlaceAsFromTheTop)
{
    TPlaceTally tally;
    int gumbo = 0;
    std::string gumboFirst;
    for (uint32_t seed = 1; seed <= kPages; ++seed) {
        const bool longBlock = seed % 5 == 0;
        const std::string page = TPageWriter(seed, longBlock).Page();
        const std::string name = "seed " + std::to_string(seed) + " (TPageWriter(" + std::to_string(seed) +
                                 (longBlock ? ", true" : "") + ").Page(), " + std::to_string(page.size()) + " bytes)";
        if (!ReadAsGumbo(page) && gumbo++ == 0) gumboFirst = name;
        tally.Add(name, page, ReadFromPlaces(page, seed));
    }
    EXPECT_EQ(gumbo, 0) << gumbo << " pages are read from the top otherwise than Gumbo reads them, the first " << gumboFirst;
    EXPECT_EQ(tally.Failing, 0) << tally.Failing << " of " << kPages << " pages are read otherwise from places:\n" << tally.Summary();
}

// The shapes that were read wrong from a place, read from every place.
TEST(ReaderPlacesTest, FixturesReadFromEveryPlaceAsFromTheTop)
{
    const struct {
        const char* What;
        std::string Page;
    } cases[] = {
        {"an old-style script that writes script tags and holds a comment line",
         "<script type=\"text/javascript\">\n<!--\ndocument.write(\"<script src=a.js></script>\");\n"
         "document.write(\"<SCRIPT src=b.js></script>\");\n// <!-- note -->\nif (a<b) x = 1;\n//-->\n</script>\n"},
        {"a plaintext element never ends", "<plaintext></plaintext><b>x</b>"},
        {"an end tag in a value of its own start tag ends nothing",
         "<script title=\"</script>\">a<b>c</b></script><style title='</style>'>p > b { }</style>"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ReadAsGumbo(c.Page)) << c.What;
        const TPlaceDifferences d = ReadFromPlaces(c.Page, 1, {true, ""});
        std::string all;
        for (const auto& [reading, detail] : d.First)
            all += reading + " " + detail + " (" + std::to_string(d.Places.at(reading)) + " places)\n";
        EXPECT_TRUE(d.Empty()) << c.What << "\npage " << Escaped(c.Page) << "\n" << all;
    }
}

// By hand, to show a failing generated page as a fixture:
//   KV_PLACES_SEED=18 test_markup --gtest_also_run_disabled_tests --gtest_filter='*ShrinkAPage*'
// shrinks the page of that seed (KV_PLACES_LONG=1 for one with a long block) for each reading
// that differs on it.
TEST(ReaderPlacesTest, DISABLED_ShrinkAPage)
{
    const char* seed = std::getenv("KV_PLACES_SEED");
    if (!seed) GTEST_SKIP() << "KV_PLACES_SEED names no page";
    const auto s = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    const std::string page = TPageWriter(s, std::getenv("KV_PLACES_LONG") != nullptr).Page();
    const TPlaceDifferences d = ReadFromPlaces(page, s);
    for (const auto& [reading, detail] : d.First)
        std::printf("%s %s\nshrunk: %s\n", reading.c_str(), detail.c_str(), Escaped(Shrunk(page, reading)).c_str());
}
