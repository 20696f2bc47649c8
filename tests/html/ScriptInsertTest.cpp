// Script functions put into the document head: reading snippets, the head, SCRIPT block and comment found or made, splits, counts and undo.
#include <random>

#include "HtmlTesting.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kLibrary =
    "notes before\r\n"
    "[A]\r\n"
    "ignored\r\n"
    "#!START\r\n"
    "function A(){\r\n"
    "}\r\n"
    "#!END\r\n"
    "[lower]\r\n"
    "#!start\r\n"
    "function lower(){}\r\n"
    "#!end\r\n"
    "[Next]\r\n"
    "#!START\r\n"
    "function Next(){}\r\n"
    "#!END\r\n"
    "[NoEnd]\r\n"
    "#!START\r\n"
    "function NoEnd(){}\r\n";

struct ScriptInsertTest : HtmlFixture {
    AnsiString library;
    void SetUp() override { library = dir.Write("default.js", kLibrary); }
    Strings Snippet(const AnsiString& Name, bool Found = true)
    {
        TStringList list;
        EXPECT_EQ(html.LoadScriptSnippet(library, Name, &list), Found) << Name;
        return Items(list);
    }
    // The document's lines after inserting snippet A (lines joined with "|").
    AnsiString After(const AnsiString& Document, int& Added)
    {
        SetText(Document);
        Added = html.InsertScriptFromLibrary(&editor, library, "A");
        return Lines();
    }
    AnsiString Lines() const
    {
        AnsiString out;
        for (int i = 0; i < editor.Lines()->Count(); ++i) out += (i ? "|" : "") + editor.Lines()->Get(i);
        return out;
    }
};

TEST_F(ScriptInsertTest, SnippetsAreReadBetweenTheirMarkers)
{
    EXPECT_EQ(Snippet("A"), (Strings{"function A(){", "}"}));
    EXPECT_EQ(Snippet("a"), (Strings{"function A(){", "}"}));  // the section line in any letters
    // An end line in other letters ends the snippet there: the next one does not run into it.
    EXPECT_EQ(Snippet("LOWER"), (Strings{"function lower(){}"}));
    EXPECT_EQ(Snippet("Next"), (Strings{"function Next(){}"}));
    Snippet("NoEnd", false);
    Snippet("Missing", false);
    TStringList list;
    EXPECT_FALSE(html.LoadScriptSnippet(dir.File("none.js"), "A", &list));
    EXPECT_FALSE(html.LoadScriptSnippet(dir.Write("plain.js", "function A(){}\r\nno markers\r\n"), "A", &list));
    EXPECT_EQ(list.Count(), 0);
    // A large library: the snippet at its end is found.
    AnsiString big;
    while (big.size() < 10u << 20) big += "// filler line of the library, no markers here at all\r\n";
    big += "[Last]\r\n#!START\r\nfunction Last(){}\r\n#!END\r\n";
    EXPECT_TRUE(html.LoadScriptSnippet(dir.Write("big.js", big), "Last", &list));
    EXPECT_EQ(Items(list), (Strings{"function Last(){}"}));
    // A missing or marker-less library changes nothing.
    SetText("<HEAD>\r\n</HEAD>");
    EXPECT_EQ(html.InsertScriptFromLibrary(&editor, dir.File("none.js"), "A"), 0);
    EXPECT_EQ(html.InsertScriptFromLibrary(&editor, dir.File("plain.js"), "A"), 0);
    EXPECT_EQ(Text(), "<HEAD>\r\n</HEAD>");
}

TEST_F(ScriptInsertTest, TheFunctionGoesIntoTheHeadItsScriptBlockOrItsComment)
{
    const AnsiString script = "<SCRIPT LANGUAGE=\"javascript\">";
    const AnsiString block = script + "|<!--|function A(){|}|//-->|</SCRIPT>|";
    const AnsiString blockBytes = script + "\r\n<!--\r\nfunction A(){\r\n}\r\n//-->\r\n</SCRIPT>\r\n";
    const int whole = static_cast<int>(blockBytes.size()) + 2;
    const int lines = 2 + static_cast<int>(std::strlen("function A(){\r\n}\r\n"));
    const struct {
        const char* document;
        AnsiString lines;
        int added;
    } cases[] = {
        {"<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>",
         "<HTML>|<HEAD>|<TITLE>t</TITLE>|" + block + "|</HEAD>|<BODY>", whole},
        // Start and end on one line: split after the start and before the end.
        {"<html><head><title>t</title></head>", "<html><head>|<title>t</title>|" + block + "|</head>", whole + 4},
        // An end alone on its line is one in any letter case: no split, no empty line before it.
        {"<head>\r\n</head>", "<head>|" + block + "|</head>", whole},
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nvar x;\r\n//-->\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\">|<!--|var x;|function A(){|}||//-->|</SCRIPT>|</HEAD>", lines},
        {"<HEAD>\r\n<script language=\"javascript\">\r\nvar x;\r\n</script>\r\n</HEAD>",
         "<HEAD>|<script language=\"javascript\">|var x;|function A(){|}||</script>|</HEAD>", lines},
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nvar x;\r\n//--></SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\">|<!--|var x;|function A(){|}||//-->|</SCRIPT>|</HEAD>", lines + 2},
        // The hiding comment begins and ends the script's content: a "<!--" or "//-->" in a string
        // hides nothing, and no string is split.
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\nvar s = \"<!--\";\r\nvar t = \"//-->\";\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\">|var s = \"<!--\";|var t = \"//-->\";|function A(){|}||</SCRIPT>|</HEAD>", lines},
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\nvar t = \"//-->\";\r\nf(); //-->\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\"><!--|var t = \"//-->\";|f(); |function A(){|}||//-->|</SCRIPT>|</HEAD>",
         lines + 2},
        // Script tags written otherwise are not the block: a new one goes before the end.
        {"<HEAD>\r\n<SCRIPT LANGUAGE=JavaScript>\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=JavaScript>|</SCRIPT>|" + block + "|</HEAD>", whole},
        {"<HEAD>\r\n<SCRIPT TYPE=\"text/javascript\">\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT TYPE=\"text/javascript\">|</SCRIPT>|" + block + "|</HEAD>", whole},
        // A browser ignores the content of a script with SRC: it is passed over, and the block
        // after it, if any, takes the function.
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"lib.js\"></SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"lib.js\"></SCRIPT>|" + block + "|</HEAD>", whole},
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\" src=lib.js>\r\n</SCRIPT>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\nvar x;\r\n"
         "</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\" src=lib.js>|</SCRIPT>|<SCRIPT LANGUAGE=\"JavaScript\">|var x;|function A(){|}||"
         "</SCRIPT>|</HEAD>",
         lines},
        // No head: a whole one before the BODY line, or at the top.
        {"<HTML>\r\n<body>\r\nx", "<HTML>|<HEAD>|" + block + "</HEAD>||<body>|x", whole + 17},
        {"x\r\ny", "<HEAD>|" + block + "</HEAD>||x|y", whole + 17},
        {"", "<HEAD>|" + block + "</HEAD>|", whole + 15},  // an empty text: nothing to put it before
        // The head, its end and the script block are tags as the markup reader reads them: with
        // attributes or a tab, never in a comment or a value.
        {"<HEAD lang=\"ja\">\r\n</HEAD>\r\n<BODY>", "<HEAD lang=\"ja\">|" + block + "|</HEAD>|<BODY>", whole},
        {"<HEAD>\r\n<!-- scripts go before </HEAD> -->\r\n<META content=\"</HEAD>\">\r\n</HEAD>",
         "<HEAD>|<!-- scripts go before </HEAD> -->|<META content=\"</HEAD>\">|" + block + "|</HEAD>", whole},
        {"<HEAD>\r\n<SCRIPT\tLANGUAGE=\"JavaScript\">\r\nvar x;\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT\tLANGUAGE=\"JavaScript\">|var x;|function A(){|}||</SCRIPT>|</HEAD>", lines},
        {"<!-- <BODY> -->\r\n<BODY>", "<!-- <BODY> -->|<HEAD>|" + block + "</HEAD>||<BODY>", whole + 17},
        // Markers after BODY or in reverse order: nothing lost, the block still goes in once.
        {"<BODY>\r\n<HEAD>\r\n</HEAD>", "<BODY>|<HEAD>|" + block + "|</HEAD>", whole},
        {"</HEAD>\r\n<HEAD>", block + "|</HEAD>|<HEAD>", whole},
        {"</head><head>", "|" + block + "|</head><head>", whole + 2},
        // Tags being written (a quote in an attribute's name) open their elements as a browser
        // reads them: the function goes into that head, that JavaScript block or before that body,
        // and the tag itself stays as it stands.
        {"<head x\"y>\r\n</HEAD>", "<head x\"y>|" + block + "|</HEAD>", whole},
        {"<HEAD>\r\n<TITLE>t</TITLE></HEAD x\"y>", "<HEAD>|<TITLE>t</TITLE>|" + block + "|</HEAD x\"y>", whole + 2},
        {"<head>\r\n<script language=\"JavaScript\"\">\r\nvar x;\r\n</script>\r\n</head>",
         "<head>|<script language=\"JavaScript\"\">|var x;|function A(){|}||</script>|</head>", lines},
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\"\">var x;</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT LANGUAGE=\"JavaScript\"\">var x;|function A(){|}||</SCRIPT>|</HEAD>", lines + 2},
        {"<HEAD>\r\n<SCRIPT x\" SRC=\"lib.js\">\r\n</SCRIPT>\r\n</HEAD>",
         "<HEAD>|<SCRIPT x\" SRC=\"lib.js\">|</SCRIPT>|" + block + "|</HEAD>", whole},
        {"<HTML>\r\n<BODY x\"y>\r\nx", "<HTML>|<HEAD>|" + block + "</HEAD>||<BODY x\"y>|x", whole + 17},
    };
    for (const auto& c : cases) {
        int added = 0;
        EXPECT_EQ(After(c.document, added), c.lines) << c.document;
        EXPECT_EQ(added, c.added) << c.document;
    }
}

TEST_F(ScriptInsertTest, APresentFunctionIsNotInsertedAgainByItsWholeName)
{
    // A function is declared only in a script's content, as the markup reader reads the page.
    const struct {
        const char* document;
        bool inserted;
    } cases[] = {
        {"<HEAD>\r\n<SCRIPT>\r\nfunction A(a,b) {\r\n}\r\n</SCRIPT>\r\n</HEAD>", false},
        {"<HEAD>\r\n<script>function  A (x) {}</script>\r\n</HEAD>", false},
        {"<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<SCRIPT>\r\nfunction A() {}", false},  // to the end of the text
        {"<HEAD>\r\n<SCRIPT>\r\nfunction AB() {\r\n</SCRIPT>\r\n</HEAD>", true},  // another function
        {"<HEAD>\r\n<SCRIPT>\r\nvar A = 1; f(A)\r\n</SCRIPT>\r\n</HEAD>", true},  // no declaration
        {"<HEAD>\r\nfunction A(a,b) {\r\n</HEAD>", true},  // page text
        {"<HEAD>\r\n</HEAD>\r\n<BODY onload=\"function A()\">", true},
        {"<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<!-- function A(text, delay) { } -->", true},
        {"<HEAD>\r\n<SCRIPT SRC=\"a.js\">function A() {}</SCRIPT>\r\n</HEAD>", true},
        // A script whose start tag is being written runs; its tag's values are no content.
        {"<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\"\">\r\nfunction A() {}\r\n</SCRIPT>\r\n</HEAD>", false},
        {"<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<script x\">function A() {}", false},
        {"<HEAD>\r\n<SCRIPT x\" SRC=\"a.js\">function A() {}</SCRIPT>\r\n</HEAD>", true},
        {"<HEAD>\r\n</HEAD>\r\n<BODY x\" onload=\"function A()\">", true},
    };
    for (const auto& c : cases) {
        int added = 0;
        After(c.document, added);
        EXPECT_EQ(added != 0, c.inserted) << c.document;
    }
}

// The page as filed: a stray quote makes the script's start tag one being written, and a browser
// still runs its content. Its function is there; another goes into that block, as into a finished
// one, and the start tag is left as it stands.
TEST_F(ScriptInsertTest, AScriptWhoseStartTagIsBeingWrittenIsRead)
{
    const AnsiString page = "<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\"\">\r\nfunction A() {}\r\n</SCRIPT>\r\n</HEAD>";
    SetText(page);
    TStringList lines;
    lines.Add("function A() {}");
    EXPECT_EQ(html.InsertScriptFunction(&editor, &lines, "A"), 0);
    EXPECT_EQ(Text(), page);
    lines.Clear();
    lines.Add("function B() {}");
    const int added = html.InsertScriptFunction(&editor, &lines, "B");
    EXPECT_EQ(Text(), "<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\"\">\r\nfunction A() {}\r\nfunction B() {}\r\n\r\n</SCRIPT>\r\n</HEAD>");
    EXPECT_EQ(added, static_cast<int>(Text().size() - page.size()));
    EXPECT_EQ(Items(lines), (Strings{"function B() {}"}));
}

TEST_F(ScriptInsertTest, LetterCaseTypeAttributeAndTheGivenLinesVariant)
{
    Set("HTML", "TagFormat", 1);
    Set("HTML", "textJavaScript", 1);
    int added = 0;
    EXPECT_EQ(After("<HEAD>\r\n</HEAD>", added),
              "<HEAD>|<script language=\"javascript\" type=\"text/javascript\">|<!--|function A(){|}|//-->|</script>|"
              "|</HEAD>");
    // The given-lines variant never writes TYPE, and its list receives the wrapper lines.
    SetText("x");
    TStringList lines;
    lines.Add("function B(){}");
    const int n = html.InsertScriptFunction(&editor, &lines, "B");
    EXPECT_EQ(Items(lines), (Strings{"<head>", "<script language=\"JavaScript\">", "<!--", "function B(){}", "//-->",
                                    "</script>", "</head>"}));
    EXPECT_EQ(n, static_cast<int>(lines.Text().size()) + 2);
    EXPECT_EQ(html.InsertScriptFunction(&editor, &lines, "B"), 0);
}

TEST_F(ScriptInsertTest, EachChangeIsUndoneByTheEditor)
{
    const AnsiString document = "<html><head><title>t</title></head>\r\n<body>";
    SetText(document);
    EXPECT_GT(html.InsertScriptFromLibrary(&editor, library, "A"), 0);
    EXPECT_NE(Text(), document);
    while (editor.CanUndo()) editor.Undo();
    EXPECT_EQ(Text(), document);
}

TEST_F(ScriptInsertTest, EveryShippedSnippetLoadsAndGoesIntoSamplePages)
{
    const AnsiString shipped = AnsiString(KV_DATA_DIR) + "/Sdb/default.js";
    const char* const pages[] = {
        "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>",
        "<html><head><title>t</title></head><body></body></html>",
        "<BODY>\r\n</BODY>",
    };
    for (const char* name : {"SwitchPic", "PreloadPic", "InitMsg", "ProcessMsg"}) {
        TStringList snippet;
        ASSERT_TRUE(html.LoadScriptSnippet(shipped, name, &snippet)) << name;
        // Declares itself, with balanced braces and parentheses.
        bool declares = false;
        int braces = 0, parens = 0;
        for (int i = 0; i < snippet.Count(); ++i) {
            const AnsiString line = snippet[i];
            if (THtmlMethod::ScriptFunctionEntry(line).rfind(name, 0) == 0) declares = true;
            for (char ch : line) {
                braces += ch == '{' ? 1 : ch == '}' ? -1 : 0;
                parens += ch == '(' ? 1 : ch == ')' ? -1 : 0;
            }
            EXPECT_EQ(line.find("#!"), AnsiString::npos) << name;
        }
        EXPECT_TRUE(declares) << name;
        EXPECT_EQ(braces, 0) << name;
        EXPECT_EQ(parens, 0) << name;
        for (const char* page : pages) {
            SetText(page);
            const size_t before = Text().size();
            const int added = html.InsertScriptFromLibrary(&editor, shipped, name);
            EXPECT_GT(added, 0) << name;
            EXPECT_EQ(Text().size(), before + static_cast<size_t>(added)) << name << page;
            EXPECT_NE(Text().find(snippet[0]), AnsiString::npos);
            // Once in, never twice.
            EXPECT_EQ(html.InsertScriptFromLibrary(&editor, shipped, name), 0) << name;
        }
    }
}

}  // namespace
