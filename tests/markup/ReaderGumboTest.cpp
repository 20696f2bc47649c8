// The markup reader compared with an HTML5 tokenizer (Gumbo), byte for byte: generated pages, small fixtures, and real pages by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "markup/MarkupComparison.h"

using namespace markupcheck;

namespace {

// Where the reader differs from a browser on purpose, and the pages here hold none of it:
// - A quote that opens a value and has no partner anywhere after it begins an unquoted value
//   in the reader; a browser runs the tag on to the end of the file. Every quote written here
//   that opens a value has its partner.
// - The reader looks back at most 1 MiB for a comment, script or style still open at a place;
//   the pages here are a few kilobytes.
// - Tokenizer states that the tree switches, which a reader without the tree cannot know:
//   foreign content (svg, math: CDATA sections, self-closing elements of any name), select,
//   frameset, noscript (its content is tags with scripting off, as Gumbo reads it, and text
//   with scripting on). None of these elements is written here.
// - Markup left open at the end of the text (a tag, a comment, "<?x" or "<!" with no ">" after
//   it) is neither a piece nor text to the reader, as in a text being typed; a browser drops
//   such a tag and ends such a comment there. Every page here ends outside markup.
// What the pages leave out besides, as it depends on the tree rather than the tokenizer, or lies
// outside what the reader was made to read:
// - the tree's own repairs: duplicate attribute names (the tree keeps the first), nested forms or
//   links, a block inside a paragraph, tables (foster parenting), a second html, head or body.
// A script whose content holds "<!--" and then "<script" (after which "</script>" ends nothing
// until "-->"), and a comment closed by "--!>", are fixtures below.
class TPageWriter {
public:
    explicit TPageWriter(uint32_t Seed) : random(Seed) {}

    std::string Page()
    {
        if (Chance(30)) out += std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") + Line();
        if (Chance(70)) out += OneOf({"<!DOCTYPE html>", "<!doctype HTML>",
                                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r\n"
                                      "  \"http://www.w3.org/TR/html4/loose.dtd\">",
                                      "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN'\n"
                                      "\t'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>"}) +
                                Line();
        if (Chance(20)) out += Comment() + Line();
        const bool html = Chance(80);
        if (html) StartTag("html", {"lang", "xmlns", "xml:lang"});
        out += Line();
        StartTag("head", {"profile"});
        for (size_t n = Pick(4); n-- > 0;) {
            out += Chance(50) ? Line() : OneOf({"", " ", "\t"});
            switch (Pick(8)) {
            case 0: Raw("title", false); break;
            case 1: StartTag("meta", {"name", "content", "http-equiv", "charset"}, true); break;
            case 2: StartTag("link", {"rel", "href", "type", "media"}, true); break;
            case 3: Raw("style", false); break;
            case 4: Raw("script", false); break;
            case 5: out += Comment(); break;
            case 6: out += ConditionalComment(false); break;
            default: out += Bogus(); break;
            }
        }
        out += Line();
        EndTag("head");
        out += Line();
        StartTag("body", {"class", "onload", "bgcolor", "style"});
        Blocks(0);
        out += Line();
        if (Chance(5)) {
            // The rest of the page is text, end tags among it.
            StartTag("plaintext", {});
            out += OneOf({"<p>x</p>", "a < b", "</plaintext>", "ソ<b>表</b>"}) + Line();
            EndTag("body");
            EndTag("html");
            return out;
        }
        EndTag("body");
        out += Line();
        if (html || Chance(50)) EndTag("html");
        if (Chance(20)) out += Line() + Comment();
        if (Chance(50)) out += Line();
        return out;
    }

private:
    std::mt19937 random;
    std::string out;
    bool inLink = false;

    // The standard's engine gives the same numbers everywhere; its distributions need not.
    size_t Pick(size_t N) { return random() % N; }
    bool Chance(unsigned Percent) { return random() % 100 < Percent; }
    std::string OneOf(std::initializer_list<const char*> List) { return *(List.begin() + Pick(List.size())); }

    std::string Line() { return Chance(50) ? "\r\n" : "\n"; }
    std::string Blank() { return OneOf({" ", " ", " ", "\t", "\r\n", "\n", "  ", " \r\n\t"}); }
    // Double-byte text: "ソ" 0x83 0x5C, "表" 0x95 0x5C, "能" 0x94 0x5C, "十" 0x8F 0x5C hold a
    // backslash as their second byte, "ア" an "A", "本" a "{"; "日" 0x93 0xFA and "亜" 0x88 0x9F
    // a byte that may begin a character; "ｱｲｳ" are single bytes above 0x7F.
    std::string Japanese() { return OneOf({"ソース", "表示", "能力十分", "日本", "亜", "アー本", "ｱｲｳ", "予定表", "ソ", "日"}); }
    std::string Word() { return OneOf({"Kelva", "shop", "a", "Tokyo", "x1", "go", "Osaka", "value"}); }
    std::string Cased(std::string Name)
    {
        const size_t how = Pick(10);
        for (size_t i = 0; i < Name.size(); ++i)
            if ((how == 0 || (how == 1 && i == 0)) && Name[i] >= 'a' && Name[i] <= 'z') Name[i] = static_cast<char>(Name[i] - 32);
        return Name;
    }

    // Text between tags: never a "<" that a letter, "/", "!" or "?" follows.
    std::string Text()
    {
        std::string t;
        for (size_t n = 1 + Pick(4); n-- > 0;)
            t += OneOf({"", " "}) + [&]() -> std::string {
                switch (Pick(14)) {
                case 0: case 1: return Word();
                case 2: case 3: return Japanese();
                case 4: return Line();
                case 5: return "&amp;";
                case 6: return "a < b";
                case 7: return "1<2";
                case 8: return "x > y";
                case 9: return "<" + Japanese();
                case 10: return OneOf({"-->", "--", "'", "\"", "=", "/>", "]]>", "<3"});
                case 11: return "&lt;p&gt;";
                default: return Word() + " " + Japanese();
                }
            }();
        return t;
    }

    std::string QuotedValue(char Quote)
    {
        const char other = Quote == '"' ? '\'' : '"';
        std::string v(1, Quote);
        for (size_t n = Pick(5); n-- > 0;) {
            switch (Pick(16)) {
            case 0: case 1: v += Word(); break;
            case 2: v += Japanese(); break;
            case 3: v += " "; break;
            case 4: v += OneOf({"\r\n", "\n", "\r\n  ", "\t"}); break;
            case 5: v += "<"; break;
            case 6: v += ">"; break;
            case 7: v += "="; break;
            case 8: v += "-->"; break;
            case 9: v += std::string(1, other); break;
            case 10: v += "<b>x</b>"; break;
            case 11: v += OneOf({"</p>", "<!--", "/>", "<?", "</script>", "</title>"}); break;
            case 12: v += "f();" + Line() + "if(a<b)go()"; break;
            case 13: v += "a.cgi?q=1&amp;r=2"; break;
            case 14: v += "\\"; break;
            default: v += "color: red;" + Line() + " margin: 0"; break;
            }
        }
        return v + Quote;
    }
    // Never empty, no blank or ">" in it, and no quote first.
    std::string UnquotedValue()
    {
        std::string v = OneOf({"x", "10", "#FF0000", "a.cgi?q=1", "50%", "=b", "<i", "bg.gif", "-1"});
        if (Chance(30)) v = Japanese();
        for (size_t n = Pick(4); n-- > 0;)
            v += OneOf({"a", "=", "<", "'", "\"", "/", "--", "&amp;", "`", "?q=1", "\\", "ソ"});
        if (Chance(10)) v += "/";  // "<img src=a/>": the "/" is the value's
        return v;
    }

    // A start tag with some of the attributes Names (and a few more), each once in any letter case.
    void StartTag(const std::string& Element, std::vector<std::string> Names, bool Void = false)
    {
        for (const char* n : {"class", "id", "title", "style", "onclick", "data-x", "v-on:click", "@click", ":href", "data-表",
                              "aria-label", "disabled", "'q'", "a\"b"})
            if (std::find(Names.begin(), Names.end(), n) == Names.end()) Names.push_back(n);
        out += "<" + Cased(Element);
        bool quotedLast = false, unquotedLast = false;
        for (size_t n = Pick(4); n-- > 0 && !Names.empty();) {
            const size_t k = Pick(Names.size());
            const std::string name = Names[k];
            Names.erase(Names.begin() + static_cast<long>(k));
            // Blanks, tabs and line breaks before a name; a stray "/" among them is none (after an
            // unquoted value it would be the value's).
            if (!quotedLast || Chance(90)) out += Chance(8) && !unquotedLast ? OneOf({" / ", "/", "\t/\r\n"}) : Blank();
            out += Cased(name);
            quotedLast = unquotedLast = false;
            const size_t kind = Pick(8);
            if (kind == 0) continue;  // no value
            const std::string around = OneOf({"", "", "", " ", "\t", "\r\n", " \n "});
            out += around + "=" + (Chance(70) ? around : OneOf({"", " ", "\r\n"}));
            if (kind <= 3) out += QuotedValue('"'), quotedLast = true;
            else if (kind <= 5) out += QuotedValue('\''), quotedLast = true;
            else out += UnquotedValue(), unquotedLast = true;
        }
        if (Chance(10)) out += Blank();
        if (Void && Chance(40)) out += OneOf({"/>", " />", " />", " / >"});
        else out += ">";
    }
    void EndTag(const std::string& Element) { out += "</" + Cased(Element) + OneOf({">", ">", ">", " >", "\r\n>", "\t>"}); }

    std::string Comment()
    {
        switch (Pick(12)) {
        case 0: return "<!-->";
        case 1: return "<!--->";
        case 2: return "<!---->";
        default: break;
        }
        // A "-" or ">" just after "<!--" would end it there.
        std::string c = "<!--" + OneOf({" ", "x"});
        for (size_t n = Pick(5); n-- > 0;) {
            c += OneOf({" ", " text ", "--", " -- ", "-", "<p class=\"x\">", "</div>", "\"", "'", "<!--", "->", "\r\n", "\n", "ソ",
                        "日本", "<script>", "=", ">"});
            // Pieces that make a "-->" would end the comment early.
            for (size_t end = c.find("-->", 4); end != std::string::npos; end = c.find("-->", 4)) c.insert(end + 2, " ");
        }
        // A comment may not end with "-" before its "-->": "--->" ends it all the same.
        return c + OneOf({"-->", " -->", "--->"});
    }
    // Those whose tags a browser reads as tags (the last two) hold no tag in the head, which such
    // a tag would end.
    std::string ConditionalComment(bool InBody = true)
    {
        return OneOf(InBody ? std::initializer_list<const char*>{"<!--[if IE]><p class=\"ie\">IE</p><![endif]-->",
                                                                 "<!--[if lt IE 9]><script src=\"html5.js\"></script><![endif]-->",
                                                                 "<!--[if !IE]>--><p>not IE</p><!--<![endif]-->",
                                                                 "<![if !IE]><b>x</b><![endif]>"}
                            : std::initializer_list<const char*>{"<!--[if IE]><p class=\"ie\">IE</p><![endif]-->",
                                                                 "<!--[if lt IE 9]><script src=\"html5.js\"></script><![endif]-->",
                                                                 "<!--[if !IE]>--><!--<![endif]-->", "<![if !IE]><![endif]>"});
    }
    // What a browser reads as a comment though it is none.
    std::string Bogus()
    {
        return OneOf({"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<?php echo $a; ?>", "<?xml-stylesheet href=\"a.xsl\"?>",
                      "<!ELEMENT br EMPTY>", "<![CDATA[ x ]]>", "<!x>", "<!>", "<?>"});
    }

    // A raw-text element: its content holds tags, comments and, in strings, its own end tag, which
    // ends it (in the body, where the rest of the string is text and the real end tag a stray one).
    void Raw(const std::string& Element, bool InBody)
    {
        const bool script = Element == "script";
        if (script) StartTag(Element, {"type", "src", "language"});
        else if (Element == "textarea") StartTag(Element, {"name", "rows", "cols"});
        else if (Element == "style") StartTag(Element, {"type", "media"});
        else StartTag(Element, {});
        if (Element == "textarea" && Chance(40)) out += OneOf({"\n", "\r\n", "\n\n"});
        const std::string end = "</" + Element;
        for (size_t n = Pick(5); n-- > 0;) {
            switch (Pick(14)) {
            case 0: out += Word() + " "; break;
            case 1: out += Japanese(); break;
            case 2: out += Line(); break;
            case 3: out += OneOf({"<b>x</b>", "<p class=\"a\">", "</div>", "<a href='x'>", "<br/>"}); break;
            case 4: out += OneOf({"<!-- c -->", "-->", "<!--", "<!---->", "<?x?>"}); break;
            case 5: out += OneOf({"\"", "'", "a < b", "if (a<b) go();", "a > b"}); break;
            // Near misses of the element's end tag, which end nothing.
            case 6: out += end + OneOf({"x>", "\"", "_>", "-", "1>"}); break;
            case 7: out += "<\\/" + Element + ">"; break;
            case 8: out += "</ " + Element + ">"; break;
            case 9:
                if (!script) out += "<" + Cased(Element) + ">";
                break;
            case 10:
                if (script) out += OneOf({"var s = \"<p class='x'>\";", "s = '</div>';", "document.write(\"<\\/script>\");",
                                          "x = \"</scr\" + \"ipt>\";", "// <!-- hide", "// -->", "s = \"-->\";", "a = b-->c;"});
                else if (Element == "style")
                    out += OneOf({"p { color: red }", "a:after { content: \"<b>\" }", "/* </p> <div> */", "div > p { margin: 0 }",
                                  "@import \"x.css\";", "body { font-family: \"ＭＳ ゴシック\" }"});
                else out += "&lt;tag&gt; &amp;";
                break;
            default: out += Text(); break;
            }
        }
        if (InBody && Chance(15)) out += "s = \"" + Cased(end) + ">\";";
        EndTag(Element);
    }

    void Inline(int Depth)
    {
        for (size_t n = Pick(4); n-- > 0;) {
            switch (Pick(Depth < 2 ? 12 : 9)) {
            case 0: case 1: out += Text(); break;
            case 2: StartTag(OneOf({"br", "img", "input", "wbr"}), {"src", "alt", "type", "value", "name", "width"}, true); break;
            case 3: out += Comment(); break;
            case 4: out += Bogus(); break;
            case 5: out += ConditionalComment(); break;
            case 6: Raw(OneOf({"textarea", "title", "script", "style"}), true); break;
            case 7: Raw(OneOf({"iframe", "noembed", "noframes", "textarea"}), true); break;
            case 8: StartTag(OneOf({"meta", "link"}), {"name", "content", "rel", "href"}, true); break;
            default: {
                std::string e = OneOf({"span", "b", "i", "em", "font", "a", "code", "small", "my-el"});
                if (e == "a" && inLink) e = "span";
                const bool link = e == "a";
                StartTag(e, {"href", "target", "color", "face", "size"});
                inLink = inLink || link;
                Inline(Depth + 1);
                if (link) inLink = false;
                EndTag(e);
            }
            }
        }
    }
    void Blocks(int Depth)
    {
        for (size_t n = 1 + Pick(Depth == 0 ? 4 : 3); n-- > 0;) {
            if (Chance(50)) out += Line();
            switch (Pick(Depth < 2 ? 9 : 6)) {
            case 0: case 1: Inline(Depth); break;
            case 2: StartTag("hr", {"size", "noshade"}, true); break;
            case 3: Raw("xmp", true); break;
            case 4: out += Comment(); break;
            case 5: {
                const std::string e = OneOf({"p", "h2", "p"});
                StartTag(e, {"align"});
                Inline(Depth + 1);
                EndTag(e);
                break;
            }
            default:
                StartTag("div", {"align"});
                Blocks(Depth + 1);
                EndTag("div");
            }
        }
    }
};

// The differences of many pages: how many pages show each kind, and the first few in full.
struct TTally {
    std::map<std::string, int> Pages;
    int Failing = 0;
    std::string Shown;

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
        std::string s;
        for (const auto& [kind, pages] : Pages) s += "  " + kind + ": " + std::to_string(pages) + " pages\n";
        return s;
    }
};

constexpr uint32_t kPages = 300;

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
    if (!root) GTEST_SKIP() << "KV_MARKUP_PAGES names no folder";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied))
        if (e.is_regular_file() && (e.path().extension() == ".html" || e.path().extension() == ".htm")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    TTally tally;
    std::map<std::string, int> counts;
    std::map<std::string, std::vector<std::string>> examples;
    std::map<std::string, int> takenPages;
    int dropped = 0, droppedOthers = 0, crTrimmed = 0;
    size_t bytes = 0;
    for (const auto& f : files) {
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
            if (examples[d.Kind].size() < 4 && !kinds.count(d.Kind)) examples[d.Kind].push_back(f.string() + ": " + d.Detail);
            if (kinds.insert(d.Kind).second && taken) ++takenPages[d.Kind];
        }
        tally.Add(f.string(), page, c, false);
        std::fprintf(stderr, "%s: %zu bytes, %zu differences\n", f.c_str(), page.size(), c.Differences.size());
    }
    std::string report = std::to_string(files.size()) + " pages, " + std::to_string(bytes) + " bytes; " +
                         std::to_string(tally.Failing) + " differ. The reader's end tags that the tree drops: " +
                         std::to_string(dropped) + "; start tags and doctypes it drops: " + std::to_string(droppedOthers) +
                         "; Gumbo ends counting a CR: " + std::to_string(crTrimmed) + "\n";
    for (const auto& [kind, n] : counts) {
        report += kind + ": " + std::to_string(n) + " differences on " + std::to_string(tally.Pages[kind]) + " pages (" +
                  std::to_string(takenPages[kind]) + " of them with a lead byte before a delimiter)\n";
        for (const std::string& e : examples[kind]) report += "    " + e + "\n";
    }
    std::printf("%s", report.c_str());
    EXPECT_EQ(tally.Failing, 0);
}
