// Collecting attribute values from documents and files, link targets, and the preview copy's rewritten links.
#include "HtmlTesting.h"

namespace {

struct ScanTest : HtmlFixture {};

TEST_F(ScanTest, AttributeValuesLineByLine)
{
    struct Case {
        const char* text;
        const char* name;
        Strings values;
    } cases[] = {
        {"<A HREF=\"a b.htm\" TARGET=\"_top\">", "HREF=", {"a b.htm"}},
        {"<a href=page.htm>", "HREF=", {"page.htm"}},
        {"<A NAME=\"\">", "name=", {""}},
        {"<IMG SRC=\"x.gif\"/>", "SRC=", {"x.gif"}},
        {"<IMG SRC=x.gif/>", "SRC=", {"x.gif"}},
        {"<A\r\nHREF=\"a.htm\">", "HREF=", {}},
        {"<A\tHREF=\"a.htm\">", "HREF=", {}},
        {"<A HREF = \"a.htm\">", "HREF=", {}},
        {"<A HREF='a.htm'>", "HREF=", {"a.htm"}},
        {"<A HREF='it's.htm' TITLE=\"x\">", "HREF=", {"it's.htm"}},
        {"<A HREF=\"a.htm\">a</A> <A HREF=\"b.htm\">b</A>\r\n<A HREF=\"c.htm\">", "HREF=", {"a.htm", "b.htm", "c.htm"}},
        {"<A TITLE=\"表\" HREF=\"能.htm\">", "HREF=", {"能.htm"}},
        {"<A HREF=\"a.htm <A HREF=\"b.htm\">", "HREF=", {"a.htm <A HREF=b.htm", "b.htm"}},
        {"<A HREF=\"a.htm\r\n<A HREF=\"b.htm\">", "HREF=", {"b.htm"}},  // a value that does not end on its line
        {"<A HREF=\"a\" HREF=\"b", "HREF=", {"a"}},                       // ... ends the scan of its line
    };
    for (const Case& c : cases) {
        SetText(c.text);
        TStringList list;
        EXPECT_EQ(html.CollectAttributeValues(&editor, c.name, &list), !c.values.empty()) << c.text;
        EXPECT_EQ(Items(list), c.values) << c.text;
    }
    // Values are appended to what the list holds, which counts for the result.
    SetText("<P>");
    TStringList list;
    list.Add("before");
    EXPECT_TRUE(html.CollectAttributeValues(&editor, "HREF=", &list));
    EXPECT_EQ(Items(list), Strings{"before"});
}

TEST_F(ScanTest, AttributeValuesOfFilesOnDisk)
{
    const AnsiString page = dir.Write("page.htm", "<A NAME=\"one\">\r<A NAME=two>\n<FRAME NAME=\"three\" SRC=\"x\">");
    activePath = page;
    SetText("<A NAME=\"editor\">");  // files are read from disk even when they are open
    TStringList list;
    list.Add("old");
    EXPECT_TRUE(html.CollectAttributeValuesFromFile(page, "NAME=", &list));
    EXPECT_EQ(Items(list), (Strings{"old", "one", "two", "three"}));
    EXPECT_TRUE(html.CollectAnchorNames(page, &list));
    EXPECT_EQ(Items(list), (Strings{"one", "two", "three"}));

    EXPECT_FALSE(html.CollectAnchorNames(dir.File("missing.htm"), &list));
    EXPECT_TRUE(Items(list).empty());
    EXPECT_FALSE(html.CollectAttributeValuesFromFile(dir.Path(), "NAME=", &list));  // a folder
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScanTest, TheStyleSheetsAPageLinks)
{
    const AnsiString page = dir.Write(
        "page.htm", "<link rel=\"stylesheet\" href=\"css/main.css\">\r\n"
                    "<LINK REL=\"icon\"> <LINK HREF=\"b.css\" REL=\"stylesheet\">\r\n"
                    "<LINK\r\nHREF=\"split.css\">\r\n"
                    "<LINK HREF=\"open.css\" <P>\r\n"
                    "<LINKS> <P HREF=\"no.css\">\r\n");
    TStringList list;
    EXPECT_TRUE(html.CollectTagAttributeValues(page, "LINK", "HREF=", &list));
    // A "<" inside a tag is part of a name, as a browser reads it: "<P" is an attribute of the LINK.
    EXPECT_EQ(Items(list), (Strings{"css/main.css", "", "b.css", "open.css"}));

    // The active document is read from the editor, unsaved changes included.
    activePath = page;
    SetText("<LINK HREF=\"edited.css\">");
    list.Clear();
    EXPECT_TRUE(html.CollectTagAttributeValues(page, "LINK", "HREF=", &list));
    EXPECT_EQ(Items(list), Strings{"edited.css"});

    // A document never saved yields nothing.
    activePath = "NewFile <0>";
    list.Clear();
    EXPECT_FALSE(html.CollectTagAttributeValues(activePath, "LINK", "HREF=", &list));
}

TEST_F(ScanTest, LinkTargetsNameLocalFilesOrNothing)
{
    activePath = "/site/index.htm";
    struct Case {
        const char* value;
        const char* entry;
    } cases[] = {
        {"index.htm", "index.htm|/site/index.htm"},
        {"./a.htm", "./a.htm|/site/a.htm"},
        {"../b.htm", "../b.htm|/b.htm"},
        {"sub/page.htm#top", "sub/page.htm#top|/site/sub/page.htm#top"},
        {"file:///home/x/a.htm", "file:///home/x/a.htm|/home/x/a.htm"},
        {"mailto:x@example.com", "mailto:x@example.com|"},
        {"JavaScript:go()", "JavaScript:go()|"},
        {"http://example.com/a.htm", "http://example.com/a.htm|"},
        {"https://example.com/a.htm", "https://example.com/a.htm|"},
        {"HTTP://EXAMPLE.COM/", "HTTP://EXAMPLE.COM/|"},
        {"ftp://example.com/f", "ftp://example.com/f|"},
        {"/root.htm", "/root.htm|"},
        {"none", "none|"},
        {"about:blank", "about:blank|"},
        {"$url", "$url|"},
        {"#top", "#top|"},
        {"", "|"},
        {"it's.htm", "it's.htm|/site/it's.htm"},  // a quote of the other kind is part of the name
    };
    for (const Case& c : cases) {
        TStringList list;
        html.CollectLinkTargets(AnsiString("<A HREF=\"") + c.value + "\">", "HREF=", &list);
        EXPECT_EQ(Items(list), Strings{c.entry}) << c.value;
    }
    TStringList quoted;
    html.CollectLinkTargets("<a href='q\"t.htm'>", "HREF=", &quoted);
    EXPECT_EQ(Items(quoted), Strings{"q\"t.htm|/site/q\"t.htm"});
    // A link inside a script string loses its escaped quotes.
    TStringList list;
    html.CollectLinkTargets("document.write(\"<a href=\\\"a.htm\\\">\");", "HREF=", &list);
    html.CollectLinkTargets("x = '<IMG SRC=\\'p.gif\\'>';", "SRC=", &list);
    EXPECT_EQ(Items(list), (Strings{"a.htm|/site/a.htm", "p.gif|/site/p.gif"}));

    // Relative links of a document never saved name no file.
    activePath = "NewFile <1>";
    list.Clear();
    html.CollectLinkTargets("<A HREF=\"a.htm\">", "HREF=", &list);
    EXPECT_EQ(Items(list), Strings{"a.htm|"});
}

TEST_F(ScanTest, ThePreviewCopyLinksToTheFilesThemselves)
{
    activePath = "/site/index.htm";
    TStringList lines;
    lines.SetTextStr("<A HREF=\"a.htm\">a.htm</A> <A HREF=\"a.htm\">again</A>\r\n"
                     "<IMG SRC=\"../img/a.gif\"><A HREF=\"a.htm\">\r\n"
                     "<BODY BACKGROUND=\"bg.gif\"><FORM ACTION=\"cgi/post.cgi\"><IMG DYNSRC=\"m.avi\">\r\n"
                     "<A HREF=\"sub/page.htm#top\"><A HREF=\"https://example.com/x.htm\"><A HREF=\"#a\">\r\n");
    html.AbsolutizeLinks(&lines);
    EXPECT_EQ(Items(lines),
              (Strings{"<A HREF=\"file:///site/a.htm\">a.htm</A> <A HREF=\"file:///site/a.htm\">again</A>",
                       "<IMG SRC=\"file:///img/a.gif\"><A HREF=\"file:///site/a.htm\">",
                       "<BODY BACKGROUND=\"file:///site/bg.gif\"><FORM ACTION=\"file:///site/cgi/post.cgi\">"
                       "<IMG DYNSRC=\"file:///site/m.avi\">",
                       "<A HREF=\"file:///site/sub/page.htm#top\"><A HREF=\"https://example.com/x.htm\"><A HREF=\"#a\">"}));
}

// Each link is rewritten inside its own attribute: a value that is part of another one, or text
// of the page that reads like a link, stays as it is.
TEST_F(ScanTest, ThePreviewCopyRewritesEachLinkWhereItStands)
{
    activePath = "/site/index.htm";
    TStringList lines;
    lines.SetTextStr("<a href=\"表.html\">表.html</a><a href=\"図表.html\">図</a>\r\n"
                     "<a href=\"a.html\">a.html</a> <a href='data.html'>data.html</a> <a href=a.html>x</a>\r\n"
                     "<img src=\"表.html\" title=\"see 表.html\"><a title=\"x\" href=\"b.html\">\r\n"
                     "<script>document.write(\"<a href=\\\"a.html\\\">a.html</a>\");</script>\r\n");
    html.AbsolutizeLinks(&lines);
    EXPECT_EQ(Items(lines),
              (Strings{"<a href=\"file:///site/表.html\">表.html</a><a href=\"file:///site/図表.html\">図</a>",
                       "<a href=\"file:///site/a.html\">a.html</a> <a href='file:///site/data.html'>data.html</a> "
                       "<a href=file:///site/a.html>x</a>",
                       "<img src=\"file:///site/表.html\" title=\"see 表.html\">"
                       "<a title=\"x\" href=\"file:///site/b.html\">",
                       "<script>document.write(\"<a href=\\\"file:///site/a.html\\\">a.html</a>\");</script>"}));

    // A folder whose name holds blanks or quotes gives an address that stays inside the value.
    activePath = "/my site/it's/index.htm";
    lines.SetTextStr("<a href=a.html>a</a><a href='b.html'>b</a>\r\n");
    html.AbsolutizeLinks(&lines);
    EXPECT_EQ(Items(lines), Strings{"<a href=file:///my%20site/it%27s/a.html>a</a>"
                                    "<a href='file:///my%20site/it%27s/b.html'>b</a>"});
}

TEST_F(ScanTest, ReplacingInLinesGoesOnAfterTheInsertedText)
{
    TStringList lines;
    lines.SetTextStr("aXa\r\nnone\r\n表a\r\n");
    ReplaceInLines(&lines, "a", "aa");
    ReplaceInLines(&lines, "\\", "/");  // the second byte of 表 is no backslash
    ReplaceInLines(&lines, "", "x");
    EXPECT_EQ(Items(lines), (Strings{"aaXaa", "none", "表aa"}));
}

}  // namespace
