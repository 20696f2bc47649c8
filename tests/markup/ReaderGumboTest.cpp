// The markup reader compared with an HTML5 tokenizer (Gumbo), byte for byte: generated pages, small fixtures, and real pages by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "markup/MarkupComparison.h"
#include "markup/PageWriter.h"

using namespace markupcheck;

namespace {

// The differences of many pages: how many pages show each kind, and the first few in full.
struct TTally {
    // The count for a kind goes up once per page, even when that page has several differences of
    // that kind, because Add gathers the kinds in a set first.
    std::map<std::string, int> Pages;
    // Failing counts every page with any difference, but Shown holds only the first three of them.
    int Failing = 0;
    std::string Shown;

    // A page with no differences leaves the tally as it was. Failing is raised before the check
    // against three, so the fourth failing page and those after it are counted but not shown. Of a
    // shown page, only its first difference is written out.
    void Add(const std::string& Name, const std::string& Page, const TComparison& C, bool ShowPage)
    {
        if (C.Differences.empty()) return;
        std::set<std::string> kinds;
        for (const TDifference& d : C.Differences) kinds.insert(d.Kind);
        for (const std::string& k : kinds) ++Pages[k];
        if (++Failing > 3) return;
        Shown += Name + "\n";
        if (ShowPage) Shown += "page " + Escaped(Page) + "\n";
        Shown += "first difference: " + C.Differences[0].Kind + ": " + C.Differences[0].Detail + "\n\n";
    }
    std::string Summary() const
    {
        // There is one line per kind, in the map's sorted order of kinds.
        std::string s;
        for (const auto& [kind, pages] : Pages) s += "  " + kind + ": " + std::to_string(pages) + " pages\n";
        return s;
    }
};

// Seeds run from 1 to this number, and each seed gives one generated page.
constexpr uint32_t kPages = 300;

// The result is true when some double-byte character has a second byte below 0x40, a range that
// takes in "<", ">", both quotes and the blank. The walk steps by CharLen, so a second byte is
// never taken as the start of a character. The check i + 1 < size leaves the last byte out, since
// a lead byte there has no second byte to test.
bool LeadTakesDelimiter(const std::string& Page)
{
    for (size_t i = 0; i + 1 < Page.size(); i += htmltext::CharLen(Page, i))
        if (htmltext::CharLen(Page, i) == 2 && static_cast<unsigned char>(Page[i + 1]) < 0x40) return true;
    return false;
}

}  // namespace

TEST(ReaderGumboTest, GeneratedPagesAreReadAsTheTokenizerReadsThem)
{
    TTally tally;
    for (uint32_t seed = 1; seed <= kPages; ++seed) {
        const std::string page = TPageWriter(seed).Page();
        // The label holds the call that builds the page again, so a failing seed can be rebuilt as
        // it stands.
        tally.Add("seed " + std::to_string(seed) + " (TPageWriter(" + std::to_string(seed) + ").Page(), " +
                      std::to_string(page.size()) + " bytes)",
                  page, Compare(page), true);
    }
    EXPECT_EQ(tally.Failing, 0) << tally.Failing << " of " << kPages << " pages differ:\n" << tally.Summary() << "\n" << tally.Shown;
}

// The shapes that were read wrong, each small enough to show its fault.
TEST(ReaderGumboTest, FixturesAreReadAsTheTokenizerReadsThem)
{
    const struct {
        const char* What;
        std::string Page;
    } cases[] = {
        {"a quoted value runs over its line break", "<meta name=\"d\" content=\"a:\r\nb & c\">\r\n<p onclick='x=1;\nif(a<b)go()'>t</p>"},
        {"textarea and title contents hold no tags", "<title>a <i>b</i></title><p><textarea>\n<b>x</b> <!-- </textarea><p>y</p>"},
        {"the \"/\" of \"/>\" is no attribute; an unquoted value keeps its own", "<img src=\"a.gif\" /><br/><img src=a/><input / value=x>"},
        {"<?xml ...?> is a comment", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE html>\r\n<p>x</p>"},
        {"a script ends at its end tag, even in a string", "<script>var s = \"</script>\"; x</script><p>y</p>"},
        {"<!--> and <!---> are whole comments", "<!--> <p>x</p> <!---> <p>y</p> -->"},
        {"conditional comments, and declarations as comments", "<!--[if IE]><p>x</p><![endif]--><![if !IE]><b>y</b><![endif]><!ELEMENT a>"},
        {"\"<!--\" and \"<script\" in a script keep the next end tag from ending it",
         "<script><!--\r\ndocument.write('<script src=\"a.js\"></script>');\r\nif (a<b) x();\r\n//--></script><p>y</p>"},
        {"\"--!>\" ends a comment", "<!-- a --!><p>x</p><!-- b -- c --><i>y</i>"},
        {"double-byte text with backslash and lead-range second bytes",
         "<p title=\"ソ\" class='表'>日ー<b>亜</b>ソ<i>x</i><a href=能>十</a></p>"},
    };
    // Each fixture must show no difference at all. For a failing fixture, every difference is
    // listed, not only the first.
    for (const auto& c : cases) {
        const TComparison r = Compare(c.Page);
        std::string all;
        for (const TDifference& d : r.Differences) all += d.Kind + ": " + d.Detail + "\n";
        EXPECT_TRUE(r.Differences.empty()) << c.What << "\npage " << Escaped(c.Page) << "\n" << all;
    }
}

// By hand, not in ctest (its verdict would depend on the files of the machine):
//   KV_MARKUP_PAGES=/usr/share/doc test_markup --gtest_also_run_disabled_tests --gtest_filter='*RealPages*'
// reads every .html file under the folder and reports the differences by kind.
TEST(ReaderGumboTest, DISABLED_RealPages)
{
    const char* root = std::getenv("KV_MARKUP_PAGES");
    // Without the variable, the test is skipped rather than failed.
    if (!root) GTEST_SKIP() << "KV_MARKUP_PAGES names no folder";
    std::vector<std::filesystem::path> files;
    // Folders that cannot be read are passed over, and only regular files ending in .html or .htm
    // are taken.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied))
        if (e.is_regular_file() && (e.path().extension() == ".html" || e.path().extension() == ".htm")) files.push_back(e.path());
    // Sorting gives the same order of reading, and of the lines printed, on every run over one
    // folder.
    std::sort(files.begin(), files.end());
    TTally tally;
    std::map<std::string, int> counts;
    std::map<std::string, std::vector<std::string>> examples;
    std::map<std::string, int> takenPages;
    int dropped = 0, droppedOthers = 0, crTrimmed = 0;
    size_t bytes = 0;
    for (const auto& f : files) {
        // The file is read whole and in binary mode, so its line ends and any byte 26 reach
        // Compare as they are.
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string page = s.str();
        bytes += page.size();
        TCompareOptions options;
        options.MarkupAtStep = 61;
        options.Reach = 16384;
        options.MaxPlaces = 4000;
        options.TreeDropsStartTags = true;
        const TComparison c = Compare(page, options);
        // These three counts are summed over all pages and only reported; they do not make the
        // test fail.
        dropped += c.DroppedEndTags;
        droppedOthers += c.DroppedOthers;
        crTrimmed += c.CrTrimmed;
        // The pages here are mostly UTF-8, read as code page 932: where a byte that begins a
        // double-byte character stands before a "<", ">", quote or blank, the reader takes the
        // two as one character and a browser reading the page as code page 932 would too.
        const bool taken = LeadTakesDelimiter(page);
        std::set<std::string> kinds;
        for (const TDifference& d : c.Differences) {
            ++counts[d.Kind];
            // Each kind keeps at most four examples, and at most one from any page, because the
            // kinds set is checked before the kind is added below.
            if (examples[d.Kind].size() < 4 && !kinds.count(d.Kind)) examples[d.Kind].push_back(f.string() + ": " + d.Detail);
            // A page counts once per kind here, and only when LeadTakesDelimiter found such a pair
            // on it.
            if (kinds.insert(d.Kind).second && taken) ++takenPages[d.Kind];
        }
        // Passing false keeps the page's bytes out of Shown, so only the path and the first
        // difference go in.
        tally.Add(f.string(), page, c, false);
        // One line per file goes to stderr as it is read, apart from the report, which goes to
        // stdout.
        std::fprintf(stderr, "%s: %zu bytes, %zu differences\n", f.c_str(), page.size(), c.Differences.size());
    }
    std::string report = std::to_string(files.size()) + " pages, " + std::to_string(bytes) + " bytes; " +
                         std::to_string(tally.Failing) + " differ. The reader's end tags that the tree drops: " +
                         std::to_string(dropped) + "; start tags and doctypes it drops: " + std::to_string(droppedOthers) +
                         "; Gumbo ends counting a CR: " + std::to_string(crTrimmed) + "\n";
    // The counts map holds differences and tally.Pages holds pages; for example, a kind seen five
    // times on two files reads "5 differences on 2 pages".
    for (const auto& [kind, n] : counts) {
        report += kind + ": " + std::to_string(n) + " differences on " + std::to_string(tally.Pages[kind]) + " pages (" +
                  std::to_string(takenPages[kind]) + " of them with a lead byte before a delimiter)\n";
        for (const std::string& e : examples[kind]) report += "    " + e + "\n";
    }
    std::printf("%s", report.c_str());
    // Any page that differs fails the test, but only after the whole report has been printed.
    EXPECT_EQ(tally.Failing, 0);
}
