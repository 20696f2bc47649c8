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
#include "markup/PlaceReadings.h"

using namespace markupcheck;

namespace {

// The bytes each way of the caret that the commands at the caret and the style tools read.
constexpr int kReach = 1000;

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
    const int size = static_cast<int>(Page.size());
    for (size_t n = 0; n < places.size(); ++n) {
        const int at = places[n];
        const htmltext::TTextKey k = n % 4 == 3 ? htmltext::TTextKey{} : key;
        // The tags of a selection: to the page's end, or to another place after it.
        int to = size;
        if (n % 2) {
            const auto later = std::upper_bound(ends.begin(), ends.end(), at);
            if (later != ends.end()) to = *(later + static_cast<long>(random() % static_cast<size_t>(ends.end() - later)));
        }
        CompareReadingsAt(Page, whole, range, k, at, to, kReach, make, differ);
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
