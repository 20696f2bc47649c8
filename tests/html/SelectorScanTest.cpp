// The selector, class, ID and script-function scanners over the document and the style sheets it links.
#include <sys/stat.h>

#include "HtmlTesting.h"
#include "vcl/SysUtils.h"

namespace {

struct SelectorScanTest : HtmlFixture {
    Strings Selectors(const AnsiString& Path)
    {
        TStringList list;
        EXPECT_TRUE(html.CollectSelectors(&list, Path));
        return Items(list);
    }
    Strings Classes(const AnsiString& Path, const AnsiString& Element = "")
    {
        TStringList list;
        list.Add("stale");  // the class and ID scanners empty the list first
        html.CollectClassNames(Path, &list, Element);
        return Items(list);
    }
    Strings Ids(const AnsiString& Path, const AnsiString& Element = "0")
    {
        TStringList list;
        list.Add("stale");
        html.CollectIdNames(Path, &list, Element);
        return Items(list);
    }
};

TEST_F(SelectorScanTest, SelectorsAreTheTextBeforeTheBraceOfEachLine)
{
    const struct {
        const char* line;
        Strings selectors;
    } cases[] = {
        {"h1, h2.big {", {"h1, h2.big"}},
        {"  p.note{color:red}", {"p.note"}},
        {"} else {", {"} else"}},
        // Braces in comments and quoted strings are theirs; a comment may span lines.
        {"/* .old { color: red } */", {}},
        {"/* x */ .a, /* { */ .b {", {".a, /* { */ .b"}},
        {"/*\r\n.old {\r\n*/ .new {\r\n", {".new"}},
        {"  background: url(\"a{b}.png\");", {}},
        {"a[title='}{'] {", {"a[title='}{']"}},
        {"/* ボ */ .マ {", {".マ"}},
        {"{", {}},
        {"div.box", {}},                                // the brace on the next line
        {"if (x) {", {}},                               // a script head
        {"while(a )  {", {}},
        {"function go() {", {}},
        {"x { y = function(a) }", {}},                  // "function" after the brace
        {"FUNCTION.x {", {"FUNCTION.x"}},               // before the brace it counts for nothing
        {"\t.a\x01 {", {".a"}},                         // blanks and control bytes trimmed
        {"表{", {"表"}},
        {"\x95\x7b .x {", {"\x95\x7b .x"}},            // a trail byte "{" is no brace
        {"<style media=\"a>b\">.x {", {".x"}},          // a style tag is no part of a selector
        {"<!-- a { color: blue } -->", {"a"}},          // nor the marks that hide a sheet from old browsers
    };
    for (const auto& c : cases) {
        const AnsiString path = dir.Write("s.css", c.line);
        EXPECT_EQ(Selectors(path), c.selectors) << c.line;
    }
    // Appends, and tells only whether the source could be read.
    TStringList list;
    list.Add("kept");
    EXPECT_TRUE(html.CollectSelectors(&list, dir.Write("e.css", "")));
    EXPECT_FALSE(html.CollectSelectors(&list, dir.File("missing.css")));
    EXPECT_FALSE(html.CollectSelectors(&list, dir.Path()));  // a folder
    EXPECT_EQ(Items(list), Strings{"kept"});
}

TEST_F(SelectorScanTest, TheActiveDocumentIsReadFromTheEditor)
{
    const AnsiString page = dir.Write("page.htm", ".disk {");
    activePath = page;
    SetText(".editor {\r\nfunction f(a) {\r\n");
    EXPECT_EQ(Selectors(page), Strings{".editor"});
    // A document never saved has no file; its name is its path.
    activePath = "NewFile <1>";
    SetText("<STYLE>\r\np.x { }\r\n#y { }\r\n</STYLE>\r\n");
    EXPECT_EQ(Selectors(activePath), (Strings{"p.x", "#y"}));
    EXPECT_EQ(Classes(activePath), Strings{"p.x"});
    EXPECT_EQ(Ids(activePath), Strings{"#y"});
    TStringList functions;
    EXPECT_FALSE(html.CollectScriptFunctions(activePath, &functions));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SelectorScanTest, ScriptFunctions)
{
    const struct {
        const char* line;
        Strings functions;
    } cases[] = {
        {"function SwapImage(img, src) {", {"SwapImage(img, src)"}},
        {"  Function  Go( ) {", {"Go( )"}},
        {"// the function (x) below", {"(x)"}},
        {"var f = function(a) {", {"a)"}},
        {"function()", {")"}},
        {"f(x); function g", {}},          // "(" before "function"
        {"function g) (", {}},             // ")" before "("
        {"function 表示(a)", {"表示(a)"}},
        {"function表(a)", {"(a)"}},        // the character after the word is skipped whole
        {"function A()\r\nfunction A(x)", {"A()", "A(x)"}},
    };
    for (const auto& c : cases) {
        const AnsiString path = dir.Write("f.js", c.line);
        TStringList list;
        EXPECT_EQ(html.CollectScriptFunctions(path, &list), !c.functions.empty()) << c.line;
        EXPECT_EQ(Items(list), c.functions) << c.line;
    }
    TStringList list;
    list.Add("kept");
    EXPECT_TRUE(html.CollectScriptFunctions(dir.File("missing.js"), &list));  // the list holds something
}

TEST_F(SelectorScanTest, ClassesOfTheDocumentAndItsLinkedSheetsInOrder)
{
    ::mkdir(SysPath(dir.File("css")).c_str(), 0755);
    dir.Write("css/a.css", "a.ext:link, a.ext:visited { color: blue }\r\n.a .b {\r\ndiv > p .x {\r\nul+li.y{\r\n");
    dir.Write("b.css", ".LOCAL {\r\n.z, p.note {\r\n#id.c {\r\n");
    const AnsiString page =
        dir.Write("page.htm", "<LINK REL=\"stylesheet\" HREF=\"css/a.css\">\r\n<link href=\"missing.css\">"
                              "<LINK HREF=\"b.css\">\r\n<STYLE>\r\n.local, P.Note {\r\n} else {\r\n</STYLE>\r\n");
    EXPECT_EQ(Classes(page), (Strings{".local", "P.Note", "a.ext", ".b", ".x", "li.y", ".z", "#id.c"}));
    // An element keeps its own classes and those given without one.
    EXPECT_EQ(Classes(page, "P"), (Strings{".local", "P.Note", ".b", ".x", ".z"}));
    EXPECT_EQ(Classes(page, "0"), Classes(page));
    // Nothing for a file that does not exist and is not the active document.
    EXPECT_EQ(Classes(dir.File("missing.htm")), Strings{});
}

TEST_F(SelectorScanTest, IdsKeepTheirPseudoClassesAndRepeats)
{
    dir.Write("s.css", "#a, #b {\r\ndiv#main, #nav:hover {\r\n#a {\r\np > div #deep {\r\n");
    const AnsiString page = dir.Write("page.htm", "<LINK HREF=\"s.css\">\r\n");
    EXPECT_EQ(Ids(page), (Strings{"#a", "#b", "div#main", "#nav:hover", "#a", "#deep"}));
    EXPECT_EQ(Ids(page, "div"), (Strings{"#a", "#b", "div#main", "#nav:hover", "#a", "#deep"}));
    EXPECT_EQ(Ids(page, "p"), (Strings{"#a", "#b", "#nav:hover", "#a", "#deep"}));
    EXPECT_EQ(Ids(page, ""), (Strings{"#a", "#b", "#nav:hover", "#a", "#deep"}));
}

TEST_F(SelectorScanTest, LinkedSourcesThatCannotBeReadContributeNothing)
{
    ::mkdir(SysPath(dir.File("folder.css")).c_str(), 0755);
    dir.Write("binary.css", std::string("\0\xff{\x81{\r\n.ok {\0", 14));
    const AnsiString name(10000, 'n');
    dir.Write("long.css", "." + name + " {\r\n");
    const AnsiString page = dir.Write(
        "page.htm", "<LINK HREF=\"folder.css\"><LINK HREF=\"binary.css\"><LINK HREF=\"long.css\"><LINK HREF=\"\">");
    const Strings classes = Classes(page);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0], ".ok");
    EXPECT_EQ(classes[1], "." + name);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
