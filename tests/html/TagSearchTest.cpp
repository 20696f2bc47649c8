// Tag letter case and the tag searches around the caret and in a list's text.
#include "HtmlTesting.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/TagReference.h"

#include <random>

namespace {

struct TagSearchTest : HtmlFixture {};

TEST_F(TagSearchTest, TagFormatRecasesNamesAndKeepsValues)
{
    const struct {
        int Format;
        const char* Text;
        const char* Expected;
    } cases[] = {
        {0, "<a href=\"Index.htm\" target=\"_blank\">", "<A HREF=\"Index.htm\" TARGET=\"_blank\">"},
        {1, "<TD NOWRAP BGCOLOR=\"#FFCC00\">", "<td nowrap bgcolor=\"#FFCC00\">"},
        {2, "<TABLE BORDER=\"1\">", "<Table Border=\"1\">"},
        {2, "</TABLE>", "</Table>"},
        {2, "<br>", "<Br>"},
        {3, "<a href=\"x.htm\">", "<A href=\"x.htm\">"},
        {3, "</a>", "</A>"},
        // A declaration's quoted identifier is no name.
        {2, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "<!Doctype Html Public \"-//W3C//DTD HTML 4.01//EN\">"},
        {1, "<IMG SRC=\"my photo.jpg\" ALT=\"a b\">", "<img src=\"my photo.jpg\" alt=\"a b\">"},
        {0, "<!-- note -->", "<!-- note -->"},
        {0, "<A  HREF=\"x\">", "<A  HREF=\"x\">"},
        {1, "<A HREF=\"x\">go <B ID=\"y\" CLASS=\"z\">", "<a href=\"x\">go <b id=\"y\" class=\"z\">"},
        {0, "<A HREF=\"x\">link text</A>", "<A HREF=\"x\">link text</A>"},
        {7, "<a Href=\"x\">", "<a Href=\"x\">"},
        // Values keep their bytes, whatever they hold; white space stays as it was.
        {0, "<img src=\"a.gif\" alt='my photo'>", "<IMG SRC=\"a.gif\" ALT='my photo'>"},
        {0, "<img src=\"a.gif\" alt='5\" tall' width=10>", "<IMG SRC=\"a.gif\" ALT='5\" tall' WIDTH=10>"},
        {0, "<p class=c title = \"two words\">", "<P CLASS=c TITLE = \"two words\">"},
        {0, "<img src=\"a.gif\"\talt=\"my photo\"\twidth=10>", "<IMG SRC=\"a.gif\"\tALT=\"my photo\"\tWIDTH=10>"},
        {2, "<td\r\nnowrap\r\nclass=x>", "<Td\r\nNowrap\r\nClass=x>"},
        // A quoted value runs over line breaks to its partner; the "/" of "/>" is no name.
        {0, "<meta name=\"d\" content=\"Kelva shop:\r\nTokyo & Osaka\">", "<META NAME=\"d\" CONTENT=\"Kelva shop:\r\nTokyo & Osaka\">"},
        {0, "<img src=\"a.gif\" />", "<IMG SRC=\"a.gif\" />"},
        // "<?...>" is a comment to a browser, and so is a conditional comment's "<![endif]>".
        {0, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"},
        {0, "<!--[if IE]><p class=x>a</p><![endif]-->", "<!--[if IE]><p class=x>a</p><![endif]-->"},
        {0, "<!--[if !IE]><!--><p class=x>a</p><!--<![endif]-->", "<!--[if !IE]><!--><P CLASS=x>a</P><!--<![endif]-->"},
        {0, "<![if !IE]><p>a</p><![endif]>", "<![if !IE]><P>a</P><![endif]>"},
        {0, "<!-->x<!--->", "<!-->x<!--->"},
    };
    for (const auto& c : cases) {
        Set("HTML", "TagFormat", c.Format);
        EXPECT_EQ(html.ApplyTagFormat(c.Text, false), c.Expected) << c.Format << " " << c.Text;
    }
    Set("HTML", "TagFormat", 0);
    EXPECT_EQ(html.ApplyTagFormat("href=", true), "HREF=");
    EXPECT_EQ(html.ApplyTagFormat("<!--", false), "<!-- ");
    EXPECT_EQ(html.ApplyTagFormat("-->", false), " -->");
    Set("HTML", "IncludeSpaceWithinComment", 0);
    EXPECT_EQ(html.ApplyTagFormat("<!--", false), "<!--");
    EXPECT_EQ(html.ApplyTagFormat("-->", false), "-->");
}

TEST_F(TagSearchTest, TagBeforeAPositionWalksBackFromTagToTag)
{
    int start = -1, length = -1;
    SetText("a>b<I>c");
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, 6, start, length));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 3);

    SetText("<P>Hello<B ID=\"x\">wor<A HREF=\"y\">");
    // Inside the A tag: the complete tag before it is the B tag.
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, 26, start, length));
    EXPECT_EQ(editor.ListStore()->TextRange(start, length), "<B ID=\"x\">");
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, start, start, length));
    EXPECT_EQ(editor.ListStore()->TextRange(start, length), "<P>");
    EXPECT_FALSE(THtmlMethod::FindTagAroundPosition(&editor, start, start, length));

    // "<" then "<" in a value then ">": one tag from the first "<", found also when it began far
    // back; with the "<" in a name, the tag is being written and none to close.
    SetText("x<a title=\"" + AnsiString(10000, 'q') + "<b\">tail");
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, 10018, start, length));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 10014);
    SetText("x<a " + AnsiString(10000, 'q') + "<b>tail");
    EXPECT_FALSE(THtmlMethod::FindTagAroundPosition(&editor, 10010, start, length));

    // A place asked about past the text's end reads only the text there is.
    SetText("<p>x<!-- <b>");
    int endStart = -1, endLength = -1;
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, 12, endStart, endLength));
    ASSERT_TRUE(THtmlMethod::FindTagAroundPosition(&editor, 40, start, length));
    EXPECT_EQ(start, endStart);
    EXPECT_EQ(length, endLength);
}

// Random texts of delimiters, quotes, "=", line ends, comments and scripts, with long stretches
// that make the searches begin their reading far back: both find what a reading from the top finds.
TEST_F(TagSearchTest, TheSearchesAgreeWithAReadingFromTheTop)
{
    std::mt19937 random(16);
    const std::string stretch(300, 'q');
    // A lone lead byte ("\x9f") takes the next byte into its character, whatever it is.
    const char* const pieces[] = {"<",          ">",      "a",       " ",       "=",      "\"",       "'",       "\r\n",
                                  "\n",         "表",     "ソ",      "\x9f",    "<!--",   "-->",      "-",       "<script>",
                                  "</script>",  "<STYLE ", "</style", "/",       "<b",     "</",       "<!x",     "<?",
                                  "<!DOCTYPE ", "\t",     "--!>",    "<title>", "</title", "<textarea ", "</TEXTAREA>",
                                  stretch.c_str()};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        // Long stretches without delimiters make the searches widen their reach.
        if (round % 3 == 0) text.insert(random() % text.size(), std::string(random() % 20000, 'q'));
        SetText(text);
        const std::string stored = Text();
        TEditorScreenStrings* rows = editor.ListStore();
        const htmltext::TTextRange range = [rows](int Offset, int Count) { return rows->TextRange(Offset, Count); };
        for (int k = 0; k < 5; ++k) {
            const int p = static_cast<int>(random() % (stored.size() + 1));
            int es = -1, el = -1, as = -1, al = -1;
            const bool before = tagref::TagBefore(stored, p, es, el);
            ASSERT_EQ(THtmlMethod::FindTagAroundPosition(&editor, p, as, al), before) << round << " " << p;
            if (before) {
                ASSERT_EQ(as, es) << round << " " << p;
                ASSERT_EQ(al, el) << round << " " << p;
            }
            const bool around = tagref::TagAround(stored, p, es, el);
            ASSERT_EQ(THtmlMethod::FindEnclosingPairAt(&editor, p, as, al, "<", ">"), around) << round << " " << p;
            if (around) {
                ASSERT_EQ(as, es) << round << " " << p;
                ASSERT_EQ(al, el) << round << " " << p;
            }
            bool known = true;
            const bool style = tagref::StyleContentAround(stored, p, es, el, &known);
            if (!known) continue;
            ASSERT_EQ(htmltext::StyleContentAt(range, p, 1000, as, al), style) << round << " " << p;
            if (style) {
                ASSERT_EQ(as, es) << round << " " << p;
                ASSERT_EQ(al, el) << round << " " << p;
            }
        }
    }
}

// A line of characters whose both bytes may be lead bytes (亜 is 88 9F) tells no character's start
// within it: the searches read back to where one can be told, and find the tags a reading from the
// top finds at every place of the tag that follows, however long the line.
TEST_F(TagSearchTest, ALongLineOfLeadBytesIsReadFromWhereACharacterBegins)
{
    std::string text;
    for (int i = 0; i < 1100000; ++i) text += "亜";
    const size_t tag = text.size();
    text += "<b title=\"a<i>c\" id=e>t</b>";
    SetText(text);
    const std::string stored = Text();
    for (size_t p = tag; p <= stored.size(); ++p) {
        const int at = static_cast<int>(p);
        int es = -1, el = -1, as = -1, al = -1;
        const bool before = tagref::TagBefore(stored, at, es, el);
        ASSERT_EQ(THtmlMethod::FindTagAroundPosition(&editor, at, as, al), before) << p - tag;
        if (before) {
            ASSERT_EQ(std::make_pair(as, al), std::make_pair(es, el)) << p - tag;
        }
        const bool around = tagref::TagAround(stored, at, es, el);
        ASSERT_EQ(THtmlMethod::FindEnclosingPairAt(&editor, at, as, al, "<", ">"), around) << p - tag;
        if (around) {
            ASSERT_EQ(std::make_pair(as, al), std::make_pair(es, el)) << p - tag;
        }
    }
}

TEST_F(TagSearchTest, TagFromAListPositionStopsAtAStrayGreaterThan)
{
    TStringList list;
    list.SetText("ab<B>c\r\n<I>");
    int start = 0, length = 0;
    ASSERT_TRUE(THtmlMethod::FindTagFrom(&list, 1, start, length));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 3);
    ASSERT_TRUE(THtmlMethod::FindTagFrom(&list, 6, start, length));
    EXPECT_EQ(start, 9);
    list.SetText("a > b <I>");
    EXPECT_FALSE(THtmlMethod::FindTagFrom(&list, 1, start, length));
}

TEST_F(TagSearchTest, PairsAroundTheCaret)
{
    SetText("<A HREF=\"x\">");
    editor.SetSelection(2, 0);
    EXPECT_TRUE(THtmlMethod::IsCaretBetween(&editor, "<", ">"));
    SetText("<A></A>");
    editor.SetSelection(3, 0);
    EXPECT_FALSE(THtmlMethod::IsCaretBetween(&editor, "<", ">"));

    SetText("x=\"abc\"");
    editor.SetSelection(4, 0);
    int start = 0, length = 0;
    ASSERT_TRUE(THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "\"", "\""));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 5);

    // More than 1000 bytes from the opening delimiter: not inside.
    SetText("<" + AnsiString(1200, 'a') + ">");
    editor.SetSelection(1100, 0);
    EXPECT_FALSE(THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "<", ">"));

    // A brace that is the second byte of a double-byte character is no delimiter ("{" is 7B, the
    // trail byte of "施" 8E 7B).
    SetText("施a}");
    editor.SetSelection(3, 0);
    EXPECT_FALSE(THtmlMethod::IsCaretBetween(&editor, "{", "}"));
    SetText("p{施}");
    editor.SetSelection(4, 0);
    ASSERT_TRUE(THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "{", "}"));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 4);
}

// Event handlers with comparisons are common: a ">" inside a quoted value is no tag end.
TEST_F(TagSearchTest, ATagEndsAtTheFirstGreaterThanOutsideItsQuotedValues)
{
    const struct {
        const char* text;
        const char* tag;  // through the delimiter that TagDelimiter finds after the "<"; "" for none
    } cases[] = {
        {"<p title='a>b' onclick=\"if (x > 1) go()\" class=c>1</p>", "<p title='a>b' onclick=\"if (x > 1) go()\" class=c>"},
        {"<p title = \"a>b\" >x", "<p title = \"a>b\" >"},
        {"<p title=\"\">x", "<p title=\"\">"},
        {"<p title=\"ソ>表\">x", "<p title=\"ソ>表\">"},
        // Quotes that open no value are ordinary characters.
        {"<a href=it's.html>x</a>", "<a href=it's.html>"},
        {"<p a=b'c>d'>", "<p a=b'c>"},
        // A quoted value runs over line breaks to its partner.
        {"<p title='a>b\r\nc'>", "<p title='a>b\r\nc'>"},
        // A quote with no partner anywhere after it begins an unquoted value.
        {"<p title=\"a>b", "<p title=\"a>"},
        // A "<" inside a tag is part of a name or a value.
        {"<p title=\"a<b\" <i>", "<p title=\"a<b\" <i>"},
        {"<p title=\"a", ""},
        {"<img src=\"a.gif\" />x", "<img src=\"a.gif\" />"},
    };
    for (const auto& c : cases) {
        const std::string_view text = c.text;
        const size_t d = htmltext::TagDelimiter(text, 1);
        EXPECT_EQ(d == htmltext::npos ? AnsiString() : AnsiString(text.substr(0, d + 1)), c.tag) << c.text;
    }
}

TEST_F(TagSearchTest, TheTagAroundTheCaretReachesPastQuotedGreaterThans)
{
    const AnsiString tag = "<p title='a>b' onclick=\"if (x > 1) go()\" class=c>";
    SetText(tag + "1</p>");
    int start = 0, length = 0;
    // In the name, right after the ">" of each value, and just before the tag's own ">".
    for (const AnsiString& before : {AnsiString("<p"), AnsiString("<p title='a>"), AnsiString("<p title='a>b' onclick=\"if (x >"),
                                     tag.substr(0, tag.size() - 1)}) {
        const int caret = static_cast<int>(before.size());
        editor.SetSelection(caret, 0);
        EXPECT_TRUE(THtmlMethod::IsCaretBetween(&editor, "<", ">")) << caret;
        ASSERT_TRUE(THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "<", ">")) << caret;
        EXPECT_EQ(start, 1);
        EXPECT_EQ(length, static_cast<int>(tag.size()));
    }
    // After the tag, in the element's text.
    editor.SetSelection(static_cast<int>(tag.size()) + 1, 0);
    EXPECT_FALSE(THtmlMethod::IsCaretBetween(&editor, "<", ">"));
    EXPECT_FALSE(THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "<", ">"));

    // Removing the tags of a selection removes them whole.
    SetText("<p onclick=\"if (x > 1) go()\">one</p>\r\na > b");
    editor.SetSelection(0, 38);
    THtmlMethod::ReplaceTagsInSelection(&editor, [](const AnsiString&) { return AnsiString(); });
    EXPECT_EQ(editor.Lines()->GetTextStr(), "one\r\na > b");
}

// A "<" inside a value, a comment or a script begins no tag: the tag at the caret is read from a
// place outside any tag, comment and script, over lines as on one.
TEST_F(TagSearchTest, ALessThanInAValueACommentOrAScriptBeginsNoTag)
{
    const AnsiString longValue = "<img alt=\"" + AnsiString(1500, 'q') + " <b class=c> \">";
    const struct {
        AnsiString text;
        AnsiString before;  // the text before the caret
        const char* tag;    // "" for none
    } cases[] = {
        {"<p title=\"x<y\" class=c>1</p>", "<p title=\"x<y\" cl", "<p title=\"x<y\" class=c>"},
        {"<a title=\"x<y\" href=\"a.html\">リンク</a>", "<a title=\"x<y\" hr", "<a title=\"x<y\" href=\"a.html\">"},
        {"<p title='x<y'>1</p>", "<p title='x<", "<p title='x<y'>"},
        {"<a\r\n title=\"x<y\"\r\n class=c>1", "<a\r\n title=\"x<y\"\r\n cl", "<a\r\n title=\"x<y\"\r\n class=c>"},
        {"<a href=\r\n\"x<y\" class=c>1", "<a href=\r\n\"x<y\" cl", "<a href=\r\n\"x<y\" class=c>"},
        // Outside a tag a quote is an ordinary character; one without a partner anywhere after it
        // begins an unquoted value, which the line break ends, and "<b" is a name: the tag is
        // being written, and at the caret it ends before "<b".
        {"a=\"x<y\" b>", "a=\"x<y\" ", "<y\" b>"},
        {"<p title=\"x\r\n<b>", "<p title=\"x\r\n<", "<b>"},
        {"<p title=\"x\r\n<b>", "<p title=\"x", ""},
        {"<p title=\"x\r\n<b class=c>y\" id=z>", "<p title=\"x\r\n<b cl", "<p title=\"x\r\n<b class=c>y\" id=z>"},
        // The "<b" stands in a quoted value of a tag that begins more than 1000 bytes before.
        {longValue, longValue.substr(0, longValue.find(" class") + 3), ""},
        {"<p title=x<y class=c>1</p>", "<p title=x<", "<p title=x<y class=c>"},
        {"<p title= <y class=c>1</p>", "<p title= <", "<p title= <y class=c>"},
        {"<!-- a<b \"c -->", "<!-- a<", ""},
        {"<!-- a --><b>", "<!-- a --><", "<b>"},
        {"<!--> <b> -->", "<!--> <", "<b>"},  // "<!-->" is a whole comment
        {"a < b <b>", "a <", ""},             // a "<" before a blank begins no tag
        {"<?xml version=\"1.0\"?><b>", "<?", ""},
        {"<textarea><b>x</b></textarea>", "<textarea><", ""},
        {"<title>a<b>c</TITLE><b>", "<title>a<", ""},
        {"<title>a<b>c</TITLE><b>", "<title>a<b>c</TITLE><", "<b>"},
        {"<script>if (a<b && c>d) go();</script>", "<script>if (a<", ""},
        {"<script>if (a<b && c>d) go();</script>", "<script>if (a<b && c>d) go();<", "</script>"},
        {"<style>a[title=\"<b>\"] {}</STYLE >", "<style>a[title=\"<", ""},
        // A browser ignores the "/" of "/>" here: the script's content begins.
        {"<script src=a.js/><b>", "<script src=a.js/><", ""},
        {"<script title=\"</script>\"><b>", "<script title=\"</script>\"><", ""},
        // A "<script" after "<!--" in a script makes its next end tag none.
        {"<script><!--\r\nw('<script></script>');\r\nx<b>y\r\n//--></script><b>", "<script><!--\r\nw('<script></script>');\r\nx<", ""},
        {"<script><!--\r\nw('<script></script>');\r\nx<b>y\r\n//--></script><b>",
         "<script><!--\r\nw('<script></script>');\r\nx<b>y\r\n//--></script><", "<b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.substr(0, 60));
        SetText(c.text);
        editor.SetSelection(static_cast<int>(c.before.size()), 0);
        int start = 0, length = 0;
        const bool found = THtmlMethod::FindEnclosingPairAtCaret(&editor, start, length, "<", ">");
        EXPECT_EQ(THtmlMethod::IsCaretBetween(&editor, "<", ">"), found);
        EXPECT_EQ(found ? editor.ListStore()->TextRange(start - 1, length) : AnsiString(), c.tag);
    }

    // Closing the nearest tag walks back over tags read the same way.
    SetText("<p title=\"a>b<i>\">text");
    editor.SetSelection(static_cast<int>(Text().size()), 0);
    THtmlMethod::CloseNearestTag(&editor);
    EXPECT_EQ(Text(), "<p title=\"a>b<i>\">text</p>");
}

}  // namespace

namespace {

// The pieces of a text read from its top: "T" a tag, "W" a tag being written, "C" a comment, each
// with its bytes; text runs are left out.
std::string PiecesOf(const std::string& Text)
{
    std::string out;
    htmltext::ForEachMarkup(htmltext::StringRange(Text), 0, static_cast<int>(Text.size()), [&](htmltext::TMarkup Kind, int Open, int Close) {
        if (Kind == htmltext::TMarkup::None) return true;
        out += Kind == htmltext::TMarkup::Tag ? "T" : Kind == htmltext::TMarkup::Written ? "W" : "C";
        out += Text.substr(static_cast<size_t>(Open), static_cast<size_t>(Close - Open + 1)) + " ";
        return true;
    });
    return out;
}

}  // namespace

// A quote or a "<" in a name, as a browser reads the tag, makes it a tag being written; its span is
// still the browser's. For the commands at the caret it ends before the next "<" that begins
// markup, and the text is read again from there.
TEST_F(TagSearchTest, ATagWithAQuoteOrALessThanInANameIsBeingWritten)
{
    const struct {
        const char* Text;
        const char* Pieces;
    } reading[] = {
        {"<p>a <b</p>", "T<p> W<b</p> "},
        {"<p>a <b x</p>", "T<p> W<b x</p> "},
        {"<p><a <a href=\"x.htm\">x</a></p>", "T<p> W<a <a href=\"x.htm\"> T</a> T</p> "},
        {"<img src=\"a.gif\" \r\n<p>y</p>", "W<img src=\"a.gif\" \r\n<p> T</p> "},
        {"<a href=\"\r\nHe said \"hi\" to me.\r\n<p class=x>t</p>", "W<a href=\"\r\nHe said \"hi\" to me.\r\n<p class=x> T</p> "},
        {"<a b\"c>x<a b='c'd'>", "W<a b\"c> W<a b='c'd'> "},
        // Parse errors of other kinds are no sign of a tag being written.
        {"<a href=x\"y>t<a =b>u</a x>", "T<a href=x\"y> T<a =b> T</a x> "},
        {"<!DOCTYPE html \"x\"><!-- <a b\"> --><script>f(\"<b </p>\")</script>",
         "T<!DOCTYPE html \"x\"> C<!-- <a b\"> --> T<script> T</script> "},
    };
    for (const auto& c : reading) EXPECT_EQ(PiecesOf(c.Text), c.Pieces) << c.Text;

    const struct {
        const char* Text;
        int At;
        htmltext::TMarkup Markup, Caret;
        int Open, Close;  // of the caret's reading
    } caret[] = {
        {"<p>a <b</p>", 7, htmltext::TMarkup::Written, htmltext::TMarkup::None, 0, 0},
        {"<p>a <b</p>", 9, htmltext::TMarkup::Written, htmltext::TMarkup::Tag, 7, 10},
        {"<p>a <b x</p>", 8, htmltext::TMarkup::Written, htmltext::TMarkup::None, 0, 0},
        {"<p><a <a href=\"x.htm\">x</a></p>", 5, htmltext::TMarkup::Written, htmltext::TMarkup::None, 0, 0},
        {"<p><a <a href=\"x.htm\">x</a></p>", 20, htmltext::TMarkup::Written, htmltext::TMarkup::Tag, 6, 21},
        {"<img src=\"a.gif\" \r\n<p>y</p>", 17, htmltext::TMarkup::Written, htmltext::TMarkup::None, 0, 0},
        {"<img src=\"a.gif\" \r\n<p>y</p>", 21, htmltext::TMarkup::Written, htmltext::TMarkup::Tag, 19, 21},
        // Cut twice: "<b <i <u>" is read again from "<i", then from "<u".
        {"<b <i <u>", 8, htmltext::TMarkup::Written, htmltext::TMarkup::Tag, 6, 8},
        // The cut may fall inside what the browser read as a value: the tag is being written.
        {"<a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\">", 13, htmltext::TMarkup::Written, htmltext::TMarkup::Tag, 11, 13},
        // Without a "<" to cut at, the tag being written stays one, and is no tag to the commands.
        {"<a b\"c>", 3, htmltext::TMarkup::Written, htmltext::TMarkup::Written, 0, 6},
        {"<a href=\"x\">", 3, htmltext::TMarkup::Tag, htmltext::TMarkup::Tag, 0, 11},
    };
    for (const auto& c : caret) {
        const std::string text = c.Text;
        const htmltext::TTextRange range = htmltext::StringRange(text);
        int open = -1, close = -1;
        EXPECT_EQ(htmltext::MarkupAt(range, c.At, 1000, open, close), c.Markup) << c.Text << " at " << c.At;
        open = close = -1;
        EXPECT_EQ(htmltext::CaretMarkupAt(range, c.At, 1000, open, close), c.Caret) << c.Text << " at " << c.At;
        if (c.Caret != htmltext::TMarkup::None) {
            EXPECT_EQ(std::make_pair(open, close), std::make_pair(c.Open, c.Close)) << c.Text;
        }
    }

    // The rewriting commands leave a tag being written and read on after its ">".
    Set("HTML", "TagFormat", 0);
    EXPECT_EQ(html.ApplyTagFormat("<p>a <img src=\"a.gif\"\r\nSome text here <b>x</b>", false),
              "<P>a <img src=\"a.gif\"\r\nSome text here <b>x</B>");
}

// Read from a place inside a script, the reading is the one from the top: after "<!--" a
// "<script" and its "</script>" keep the script open, and a plaintext element never ends.
TEST_F(TagSearchTest, ReadingFromAPlaceInAnEscapedScriptOrPlaintextIsTheReadingFromTheTop)
{
    const std::string script =
        "<script type=\"text/javascript\">\r\n<!--\r\ndocument.write(\"<script src=a.js></script>\");\r\n"
        "document.write(\"<SCRIPT src=b.js></script>\");\r\n// <!-- note -->\r\nif (a<b) x = 1;\r\n//-->\r\n</script>\r\n<p>";
    const std::string plaintext = "<plaintext></plaintext><b>x</b>";
    for (const std::string& text : {script, plaintext}) {
        const std::string whole = PiecesOf(text);
        for (int from = 1; from < static_cast<int>(text.size()); ++from) {
            std::string pieces;
            htmltext::ForEachMarkup(htmltext::StringRange(text), from, static_cast<int>(text.size()),
                                    [&](htmltext::TMarkup Kind, int Open, int Close) {
                                        if (Kind != htmltext::TMarkup::None)
                                            pieces += text.substr(static_cast<size_t>(Open), static_cast<size_t>(Close - Open + 1)) + " ";
                                        return true;
                                    });
            // What the reading from the top finds whole after the place.
            std::string expected;
            htmltext::ForEachMarkup(htmltext::StringRange(text), 0, static_cast<int>(text.size()), [&](htmltext::TMarkup Kind, int Open, int Close) {
                if (Kind != htmltext::TMarkup::None && Open >= from)
                    expected += text.substr(static_cast<size_t>(Open), static_cast<size_t>(Close - Open + 1)) + " ";
                return true;
            });
            EXPECT_EQ(pieces, expected) << "from " << from << " of " << whole;
        }
    }
}

// What the reader keeps of an editor's text between searches (the marks of comments, scripts and
// styles) follows every edit: a search at a place, an edit just above it, as typing there makes,
// and the searches there again with the editor's key answer as searches of the text read afresh.
TEST_F(TagSearchTest, WhatTheReaderKeepsFollowsTheEdits)
{
    std::mt19937 random(83);
    const char* const pieces[] = {"<!--",     "-->",   "<script>",          "</script>", "<style>",         "</style>",
                                  "<p class=x>", "</p>", "<!--<script>",     "<b>",       "some words here ", "\r\n",
                                  "<title>",  "</title>", "more text and more "};
    auto some = [&](int N) {
        std::string s;
        for (int i = 0; i < N; ++i) s += pieces[random() % std::size(pieces)];
        return s;
    };
    SetText(some(400) + std::string(20000, 'q') + some(400));
    const htmltext::TTextRange range = editsel::RangeOf(&editor);
    // The three searches at P, with the editor's key and afresh.
    auto check = [&](int P, int Round) {
        const std::string text = range(0, editor.ListStore()->TextLength());
        const htmltext::TTextRange fresh = htmltext::StringRange(text);
        const htmltext::TTextKey key = editsel::KeyOf(&editor);
        const int n = static_cast<int>(text.size());
        P = std::clamp(P, 1, n);
        int o1 = -1, c1 = -1, o2 = -1, c2 = -1;
        ASSERT_EQ(htmltext::MarkupAt(range, P, 1000, o1, c1, key), htmltext::MarkupAt(fresh, P, 1000, o2, c2)) << Round << " " << P;
        ASSERT_EQ(std::make_pair(o1, c1), std::make_pair(o2, c2)) << Round << " " << P;
        o1 = c1 = o2 = c2 = -1;
        ASSERT_EQ(htmltext::StyleContentAt(range, P, 1000, o1, c1, key), htmltext::StyleContentAt(fresh, P, 1000, o2, c2))
            << Round << " " << P;
        ASSERT_EQ(std::make_pair(o1, c1), std::make_pair(o2, c2)) << Round << " " << P;
        std::vector<int> kept, read;
        const auto into = [](std::vector<int>& Out) {
            return [&Out](htmltext::TMarkup Kind, int Open, int Close) {
                Out.insert(Out.end(), {static_cast<int>(Kind), Open, Close});
                return Out.size() < 60;
            };
        };
        htmltext::ForEachMarkup(range, P, n, into(kept), key);
        htmltext::ForEachMarkup(fresh, P, n, into(read));
        ASSERT_EQ(kept, read) << Round << " " << P;
    };
    for (int round = 0; round < 300; ++round) {
        const int size = editor.ListStore()->TextLength();
        const int place = 1 + static_cast<int>(random() % static_cast<unsigned>(size));
        ASSERT_NO_FATAL_FAILURE(check(place, round));
        // An edit up to 300 bytes above the place, or anywhere.
        const int at = round % 4 ? std::max(0, place - static_cast<int>(random() % 300)) : static_cast<int>(random() % static_cast<unsigned>(size));
        const int removed = std::min(static_cast<int>(random() % 8), size - at);
        const std::string added = some(static_cast<int>(random() % 3));
        editor.SetSelection(at, removed);
        editor.SetSelText(added);
        const int moved = place >= at + removed ? place - removed + static_cast<int>(added.size()) : place;
        ASSERT_NO_FATAL_FAILURE(check(moved, round));
        ASSERT_NO_FATAL_FAILURE(check(moved + static_cast<int>(random() % 2000) - 1000, round));
    }
}
