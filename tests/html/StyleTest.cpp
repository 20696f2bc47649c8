// Editing attributes, inline styles and CSS rules in an editor, and the declaration helpers.
#include "HtmlTesting.h"

namespace {

// The fixture adds nothing of its own; every test here works through HtmlFixture's html object,
// its editor and its helpers that write settings, set and read the editor text, and locate a
// range.
struct StyleTest : HtmlFixture {};

// The cases show how a new name is spelled. TagFormat 0 gives upper case ("HREF"), 1 and 3 give
// lower case ("href"), 2 capitalises the first letter ("Href"), and 7 writes the name exactly as
// passed ("hReF"). An existing attribute is found whatever its spelling and rewritten in place
// with a double-quoted value. A missing one is appended before the ">".
TEST_F(StyleTest, SetTagAttributeReplacesOrAppendsInTheLetterCaseOfTheSettings)
{
    struct Case {
        const char* before;
        int tagFormat;
        // A valued attribute is passed with its trailing "=", as in "HREF=". A flag such as
        // "NOWRAP" comes without it and is written bare, with no value.
        const char* name;
        const char* value;
        const char* after;
    } cases[] = {
        {"<A href='a.htm' TARGET=\"x\">", 0, "HREF=", "b.htm", "<A HREF=\"b.htm\" TARGET=\"x\">"},
        {"<A TARGET=\"x\">", 0, "HREF=", "b.htm", "<A TARGET=\"x\" HREF=\"b.htm\">"},
        {"<TD>", 0, "NOWRAP", "", "<TD NOWRAP>"},
        {"<A HREF=\"a.htm\">", 1, "HREF=", "b.htm", "<A href=\"b.htm\">"},
        {"<A>", 2, "href=", "b.htm", "<A Href=\"b.htm\">"},
        {"<A>", 3, "HREF=", "b.htm", "<A href=\"b.htm\">"},
        {"<A>", 7, "hReF=", "b.htm", "<A hReF=\"b.htm\">"},
        {"<IMG ALT=\"a b\" SRC=\"x\">", 0, "ALT=", "c", "<IMG ALT=\"c\" SRC=\"x\">"},
        // A value that begins with a blank still ends at its own closing quote.
        {"<IMG ALT=\" a\" SRC=\"x\">", 0, "ALT=", "c", "<IMG ALT=\"c\" SRC=\"x\">"},
        {"<IMG SRC=\"x.gif\"/>", 0, "SRC=", "y.gif", "<IMG SRC=\"y.gif\"/>"},
        // An unquoted value runs to white space or ">": the "/" before the ">" is part of it, as a
        // browser reads it.
        {"<IMG SRC=x.gif/>", 0, "SRC=", "y.gif", "<IMG SRC=\"y.gif\">"},
        {"<IMG SRC=x.gif WIDTH=1>", 0, "SRC=", "表.gif", "<IMG SRC=\"表.gif\" WIDTH=1>"},
        // A name is found after any white space, with white space around its "=", and never
        // inside another value.
        {"<A\r\nHREF=\"a\">", 0, "HREF=", "b", "<A\r\nHREF=\"b\">"},
        {"<IMG SRC=\"a.gif\"\tTITLE=\"old\">", 0, "TITLE=", "hi", "<IMG SRC=\"a.gif\"\tTITLE=\"hi\">"},
        {"<IMG ALT='x title=y' TITLE = \"old\">", 0, "TITLE=", "hi", "<IMG ALT='x title=y' TITLE=\"hi\">"},
        {"<P TITLE='a nowrap'>", 0, "NOWRAP", "", "<P TITLE='a nowrap' NOWRAP>"},
    };
    // TagFormat is stored before the text is set, and the call that follows reads it. Each case
    // therefore carries its own format and does not depend on the case before it.
    for (const Case& c : cases) {
        Set("HTML", "TagFormat", c.tagFormat);
        // The tag is embedded between "x " and " y". An edit that reached past the tag's ">" or
        // before its "<" would alter those bytes and fail the comparison.
        SetText(AnsiString("x ") + c.before + " y");
        const auto [start, length] = Range('<');
        html.SetTagAttribute(&editor, c.name, c.value, start, length);
        EXPECT_EQ(Text(), AnsiString("x ") + c.after + " y") << c.before;
    }
}

// What the attribute menu does: the value is read, shown, and written back. A value kept as it
// was leaves the tag meaning the same, whatever its quotes, blanks or line breaks.
TEST_F(StyleTest, AnAttributeValueReadAndWrittenBackKeepsTheTagsMeaning)
{
    struct Case {
        const char* before;
        const char* value;  // what is read
        const char* after;  // written back unchanged
    } cases[] = {
        {"<p title='x'>", "x", "<p TITLE=\"x\">"},
        {"<p title='a b' class=\"c\">", "a b", "<p TITLE=\"a b\" class=\"c\">"},
        {"<p title='say \"hi\"'>", "say \"hi\"", "<p TITLE=\"say &quot;hi&quot;\">"},
        // A quoted value ends at the first quote of its kind: what follows it is a name of its own.
        {"<p title='it's' id=x>", "it", "<p TITLE=\"it\"s' id=x>"},
        {"<p title=\"a b\" class=\"c\">", "a b", "<p TITLE=\"a b\" class=\"c\">"},
        {"<p title=\"&quot;q&quot;\">", "&quot;q&quot;", "<p TITLE=\"&quot;q&quot;\">"},
        {"<p title=\"\" class=\"c\">", "", "<p TITLE=\"\" class=\"c\">"},
        {"<p title=x class=c>", "x", "<p TITLE=\"x\" class=c>"},
        {"<p title=x>", "x", "<p TITLE=\"x\">"},
        {"<br title=x/>", "x/", "<br TITLE=\"x/\">"},
        // The next attribute may follow on the next line or after a tab.
        {"<p title=\"a\"\r\n class=\"c\">", "a", "<p TITLE=\"a\"\r\n class=\"c\">"},
        {"<p title='a'\tclass='c'>", "a", "<p TITLE=\"a\"\tclass='c'>"},
        {"<p title=a\r\nclass=c>", "a", "<p TITLE=\"a\"\r\nclass=c>"},
        // Shift-JIS: trail bytes such as the "\\" of ソ and 表 are no quotes or blanks.
        {"<p title='ソ 表' id=x>", "ソ 表", "<p TITLE=\"ソ 表\" id=x>"},
        {"<p title=ソ表 id=x>", "ソ表", "<p TITLE=\"ソ表\" id=x>"},
        // A quote that never closes is no part of the value.
        {"<p title=\"x y>", "x", "<p TITLE=\"x\" y>"},
    };
    // Each case reads the value and writes the very same string back. The expected text shows that
    // only this attribute is rewritten: its name becomes "TITLE" and its value is double-quoted,
    // while the other attributes keep their quotes, spelling and separators.
    for (const Case& c : cases) {
        SetText(c.before);
        const auto [start, length] = Range('<');
        // Entities are returned as written, with no decoding: "&quot;q&quot;" comes back
        // unchanged. Writing it back therefore does not escape it a second time.
        const AnsiString value = html.GetAttributeValueInEditor(&editor, "TITLE=", start, length);
        EXPECT_EQ(value, c.value) << c.before;
        // A double quote inside the value is written as "&quot;" because the value is always
        // enclosed in double quotes. For example, 'say "hi"' becomes "say &quot;hi&quot;".
        html.SetTagAttribute(&editor, "TITLE=", value, start, length);
        EXPECT_EQ(Text(), c.after) << c.before;
    }
    // A new value holding a double quote keeps the tag whole.
    SetText("<p title='x' id=\"i\">");
    const auto [start, length] = Range('<');
    // A single quote needs no escaping inside double quotes, so "'c'" stays as typed while both
    // double quotes become "&quot;".
    html.SetTagAttribute(&editor, "TITLE=", "a \"b\" 'c'", start, length);
    EXPECT_EQ(Text(), "<p TITLE=\"a &quot;b&quot; 'c'\" id=\"i\">");
}

TEST_F(StyleTest, TheAttributeLogKeepsTheMostRecentFirstUpToTheMaximum)
{
    SetText("<A>");
    // The range is looked up again before every call because each insertion lengthens the tag. A
    // range kept from an earlier call would cut the tag short.
    auto set = [&](const char* name, const char* value) {
        const auto [start, length] = Range('<');
        html.SetTagAttribute(&editor, name, value, start, length);
    };
    set("HREF=", "a.htm");
    set("TARGET=", "_top");
    // Each entry is stored as the name, a comma and the value, with the newest entry first.
    EXPECT_EQ(Items(*html.AttributeLog()), (Strings{"TARGET=,_top", "HREF=,a.htm"}));
    // This same setting limits the attribute log. With the limit at 2, the third push drops the
    // oldest entry, "HREF=,a.htm".
    Set("HTML", "InsertTagLogMax", 2);
    set("NAME=", "n");
    EXPECT_EQ(Items(*html.AttributeLog()), (Strings{"NAME=,n", "TARGET=,_top"}));
    set("href=", "A.HTM");
    EXPECT_EQ(Items(*html.AttributeLog()), (Strings{"href=,A.HTM", "NAME=,n"}));
    EXPECT_EQ(Text(), "<A HREF=\"A.HTM\" TARGET=\"_top\" NAME=\"n\">");
}

TEST_F(StyleTest, PushRecentMovesAnEqualEntryAndCutsOnlyForANewOne)
{
    TStringList list;
    // Each push goes to the front, so pushing "c", "b", "a" leaves the order a, b, c.
    for (const char* s : {"c", "b", "a"}) THtmlMethod::PushRecent(&list, s, 10);
    // "B" matches "b" ignoring case. The entry moves to the front with the new spelling, and the
    // list keeps all three entries even though the limit is 2, because trimming happens only when
    // a new entry is added.
    THtmlMethod::PushRecent(&list, "B", 2);
    EXPECT_EQ(Items(list), (Strings{"B", "a", "c"}));  // moved, spelled anew, not cut
    // "d" is new, so it goes to the front and the list is cut to two entries: d, B.
    THtmlMethod::PushRecent(&list, "d", 2);
    EXPECT_EQ(Items(list), (Strings{"d", "B"}));
    // A limit of 0 empties the list, even though "e" is new.
    THtmlMethod::PushRecent(&list, "e", 0);
    EXPECT_TRUE(Items(list).empty());
}

// The existing style text is rebuilt by the declaration rules. Blanks after ";" go and every
// declaration ends with ";": for example, "color:blue; margin:0" becomes "color:red;margin:0;". A
// missing STYLE attribute is added with its name cased by TagFormat, and an unquoted value stays
// unquoted.
TEST_F(StyleTest, SetInlineStylePropertyEditsOrAddsTheStyleAttribute)
{
    struct Case {
        const char* before;
        int tagFormat;
        const char* after;
    } cases[] = {
        {"<P>", 0, "<P STYLE=\"color:red;\">"},
        {"<P>", 1, "<P style=\"color:red;\">"},
        {"<P STYLE=\"color:blue; margin:0\">", 0, "<P STYLE=\"color:red;margin:0;\">"},
        {"<P style=\"margin:0\" ID=\"x\">", 0, "<P style=\"margin:0;color:red;\" ID=\"x\">"},
        {"<P STYLE=\"\">", 0, "<P STYLE=\"color:red;\">"},
        {"<P STYLE=color:blue>", 0, "<P STYLE=color:red;>"},
        {"<BR STYLE=\"a:b\"/>", 0, "<BR STYLE=\"a:b;color:red;\"/>"},
        // Single quotes are the attribute's own and stay.
        {"<P style='margin:0' ID=\"x\">", 0, "<P style='margin:0;color:red;' ID=\"x\">"},
        {"<P style='font-family:\"A B\"'>", 0, "<P style='font-family:\"A B\";color:red;'>"},
        {"<P style='margin:0'\r\nID=\"x\">", 0, "<P style='margin:0;color:red;'\r\nID=\"x\">"},
    };
    for (const Case& c : cases) {
        Set("HTML", "TagFormat", c.tagFormat);
        SetText(c.before);
        const auto [start, length] = Range('<');
        html.SetInlineStyleProperty(&editor, "color", "red", start, length);
        EXPECT_EQ(Text(), c.after) << c.before;
    }
    // A value that holds the attribute's own quote, or a blank in an unquoted one, keeps the
    // attribute whole.
    const struct {
        const char* before;
        const char* property;
        const char* value;
        const char* after;
    } quoting[] = {
        {"<P style='margin:0'>", "font-family", "'A B'", "<P style='margin:0;font-family:&#39;A B&#39;;'>"},
        {"<P STYLE=\"margin:0\">", "font-family", "\"A B\"", "<P STYLE=\"margin:0;font-family:&quot;A B&quot;;\">"},
        {"<P>", "font-family", "\"A\"", "<P STYLE=\"font-family:&quot;A&quot;;\">"},
        {"<P STYLE=margin:0 ID=x>", "margin", "0 auto", "<P STYLE=\"margin:0 auto;\" ID=x>"},
    };
    // The format is reset here so that the quoting cases do not inherit whatever the loop above
    // left behind.
    Set("HTML", "TagFormat", 0);
    // A quote of the attribute's own kind inside the new value is escaped: "&#39;" inside single
    // quotes, "&quot;" inside double quotes. An unquoted value that gains a blank, such as "0
    // auto", is wrapped in double quotes.
    for (const auto& c : quoting) {
        SetText(c.before);
        const auto [start, length] = Range('<');
        html.SetInlineStyleProperty(&editor, c.property, c.value, start, length);
        EXPECT_EQ(Text(), c.after) << c.before;
    }
}

// With no settings, each declaration goes on its own line, indented one blank and ended with ";",
// and the closing brace gets its own line. IndentType 3 gives four blanks and 4 gives a tab.
// IndentAttr 0 removes the indent. OneLine 1 keeps a single declaration beside the brace. An
// emptied body becomes "{ }" under EmptySelector 1 or ModifyStyle 0.
TEST_F(StyleTest, SetRulePropertyLaysTheBodyOutByTheStyleSheetSettings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> settings;
        const char* rule;
        const char* property;
        const char* value;
        const char* after;
    } cases[] = {
        {"defaults", {}, "P {color:blue}", "font-size", "12px", "P {\r\n color:blue;\r\n font-size:12px;\r\n}"},
        {"one line", {{"ModifyStyle", 0}}, "P {color:blue}", "font-size", "12px", "P {color:blue; font-size:12px;}"},
        {"changed in place", {}, "P {color:blue;margin:0}", "color", "red", "P {\r\n color:red;\r\n margin:0;\r\n}"},
        {"one declaration", {}, "P {}", "color", "red", "P {\r\n color:red;\r\n}"},
        {"one declaration on one line", {{"OneLine", 1}}, "P {color:blue}", "color", "red", "P {color:red;}"},
        {"tab indent", {{"IndentType", 4}}, "P {}", "color", "red", "P {\r\n\tcolor:red;\r\n}"},
        {"four blanks", {{"IndentType", 3}}, "P {}", "color", "red", "P {\r\n    color:red;\r\n}"},
        {"no indent", {{"IndentAttr", 0}, {"IndentType", 4}}, "P {}", "color", "red", "P {\r\ncolor:red;\r\n}"},
        {"removed", {}, "P {color:blue}", "color", "", "P {\r\n}"},
        {"removed, empty selector", {{"EmptySelector", 1}}, "P {color:blue}", "color", "", "P { }"},
        {"removed, one line", {{"ModifyStyle", 0}}, "P {color:blue}", "color", "", "P { }"},
        {"valueless dropped", {}, "P {margin:;color:blue}", "top", "0", "P {\r\n color:blue;\r\n top:0;\r\n}"},
    };
    // The keys are deleted before each case so that one case's settings cannot change the layout
    // of the next.
    for (const Case& c : cases) {
        for (const char* key : {"ModifyStyle", "IndentAttr", "IndentType", "OneLine", "EmptySelector"})
            TIniFile(dir.File("Kelvadore.ini")).DeleteKey("STYLESHEET", key);
        for (const auto& [key, value] : c.settings) Set("STYLESHEET", key, value);
        SetText(c.rule);
        // The range begins at the rule's "{". The selector before it is left as it was.
        const auto [start, length] = Range('{');
        html.SetRuleProperty(&editor, c.property, c.value, start, length);
        EXPECT_EQ(Text(), c.after) << c.name;
    }
}

// A rule inside a block (a media query) keeps its indentation: the declarations one level further
// in, the closing brace under the rule.
TEST_F(StyleTest, ARewrittenRuleKeepsTheIndentationOfItsLine)
{
    struct Case {
        const char* name;
        int indentType;
        const char* text;
        const char* property;
        const char* value;
        const char* after;
    } cases[] = {
        {"blanks", 0, "@media print {\r\n  p.note { color: red; margin: 0 }\r\n}", "margin", "1px",
         "@media print {\r\n  p.note {\r\n   color: red;\r\n   margin:1px;\r\n  }\r\n}"},
        {"tabs", 4, "@media print {\r\n\tp {\r\n\t\tcolor:red;\r\n\t}\r\n}", "margin", "0",
         "@media print {\r\n\tp {\r\n\t\tcolor:red;\r\n\t\tmargin:0;\r\n\t}\r\n}"},
        {"mixed, brace on its own line", 1, "@media print {\r\n \t p\r\n \t {color:red}\r\n}", "color", "blue",
         "@media print {\r\n \t p\r\n \t {\r\n \t   color:blue;\r\n \t }\r\n}"},
        {"emptied", 0, "@media print {\r\n    p { color: red }\r\n}", "color", "",
         "@media print {\r\n    p {\r\n    }\r\n}"},
        {"top level", 0, "p {color:red}", "color", "blue", "p {\r\n color:blue;\r\n}"},
        {"after Japanese text", 0, "/* 表 */ p {color:red}", "color", "blue", "/* 表 */ p {\r\n color:blue;\r\n}"},
    };
    // The search starts from the last "{", which is the rule's own brace, not the one opening
    // "@media".
    for (const Case& c : cases) {
        // In the "blanks" case the rule's line starts with two blanks. IndentType 0 adds one more,
        // so the declarations sit at three blanks and the closing brace at two. Declarations that
        // are kept, such as "color: red;", keep their inner spacing.
        Set("STYLESHEET", "IndentType", c.indentType);
        SetText(c.text);
        const auto [start, length] = Range('{', Text().rfind('{'));
        html.SetRuleProperty(&editor, c.property, c.value, start, length);
        EXPECT_EQ(Text(), c.after) << c.name;
    }
    // A long line before the rule is read back to its start.
    const AnsiString lead = "\t\t" + AnsiString(5000, 'x') + " ";
    SetText("@media print {\r\n" + lead + "p {color:red}\r\n}");
    const auto [start, length] = Range('{', Text().rfind('{'));
    // The setting is written after the range is taken but before the call, which reads it.
    Set("STYLESHEET", "IndentType", 0);
    html.SetRuleProperty(&editor, "color", "blue", start, length);
    EXPECT_EQ(Text(), "@media print {\r\n" + lead + "p {\r\n\t\t color:blue;\r\n\t\t}\r\n}");
}

TEST_F(StyleTest, SetRulePropertyIsOneUndoStepAndFlagsItsSelection)
{
    SetText("H1 {color:blue}\r\nP {margin:0}");
    std::vector<bool> flagWhenSelected;
    // The handler records the value of UpdatingRule each time a selection appears while the rule
    // is being rewritten.
    editor.OnSelectionChange = [&](TObject*, bool selected) {
        if (selected) flagWhenSelected.push_back(html.UpdatingRule);
    };
    // Starting the search at 5 passes over H1's "{" at 3 and reaches P's brace.
    const auto [start, length] = Range('{', 5);
    html.SetRuleProperty(&editor, "margin", "1px", start, length);
    EXPECT_EQ(Text(), "H1 {color:blue}\r\nP {\r\n margin:1px;\r\n}");
    // Exactly one selection is made during the rewrite, and the flag is already set when it
    // happens.
    EXPECT_EQ(flagWhenSelected, std::vector<bool>{true});
    EXPECT_FALSE(html.UpdatingRule);
    // A single Undo restores the original text, which shows that the rewrite was recorded as one
    // undo step.
    editor.Undo();
    EXPECT_EQ(Text(), "H1 {color:blue}\r\nP {margin:0}");
}

TEST_F(StyleTest, ReadingAttributesAndRuleProperties)
{
    struct Case {
        const char* tag;
        const char* name;
        const char* value;
    } attrs[] = {
        {"<IMG SRC=\"a.gif\" ALT=\"x y\">", "ALT=", "x y"},
        {"<IMG WIDTH=100 SRC=\"a.gif\">", "WIDTH=", "100"},
        {"<a href=\"Page.HTM\">", "HREF=", "Page.HTM"},
        {"<IMG SRC=\"x.gif\"/>", "SRC=", "x.gif"},
        {"<IMG SRC=x.gif/>", "src=", "x.gif/"},
        {"<IMG ALT=\" x\" SRC=\"a\">", "ALT=", " x"},
        {"<IMG ALT=\"ソ表\">", "ALT=", "ソ表"},
        {"<A NAME=\"\">", "NAME=", ""},
        {"<A HREF=\"a\">", "NAME=", ""},
        {"<A HREF=\"a", "HREF=", "a"},  // a quote that never closes is no part of the value
        {"<A TITLE='HREF=x' HREF=y>", "HREF=", "y"},
        {"<A HREF=a.cgi?q=1&r=2 ID=x>", "HREF=", "a.cgi?q=1&r=2"},
        {"<A\tHREF\r\n=\r\n'y'>", "href", "y"},
    };
    // Names are matched ignoring case ("src=" finds SRC), and blanks or line breaks may surround
    // "=". A missing attribute gives "", the same as an empty value. A name inside another
    // attribute's quoted value is not matched. An unquoted value runs to white space or ">", so
    // "x.gif/" keeps its slash and "a.cgi?q=1&r=2" stays whole.
    for (const Case& c : attrs) EXPECT_EQ(THtmlMethod::GetAttributeValue(c.tag, c.name), c.value) << c.tag;

    SetText("x <IMG WIDTH=100 SRC=\"a.gif\"> y");
    const auto [ts, tl] = Range('<');
    EXPECT_EQ(html.GetAttributeValueInEditor(&editor, "SRC=", ts, tl), "a.gif");

    SetText("P {color: red; background-color:#FFF; COLOR : blue ;margin:}");
    const auto [start, length] = Range('{');
    EXPECT_EQ(html.GetRulePropertyValue(&editor, "background-color", start, length), "#FFF");
    // The property name is matched ignoring case, even with blanks before the ":". When it
    // repeats, the last declaration gives the value. The blank after the colon is kept but the one
    // before ";" is not, so the result is " blue".
    EXPECT_EQ(html.GetRulePropertyValue(&editor, "color", start, length), " blue");  // the last one wins
    EXPECT_EQ(html.GetRulePropertyValue(&editor, "margin", start, length), "");
    // "olor" is not matched inside "color"; the whole property name must match.
    EXPECT_EQ(html.GetRulePropertyValue(&editor, "olor", start, length), "");
}

TEST_F(StyleTest, DeclarationHelpers)
{
    // Existing declarations are kept in order and the named one is replaced in place. The output
    // drops blanks after ";" and ends every declaration with ";".
    EXPECT_EQ(THtmlMethod::SetDeclaration("color:blue; margin:0", "color", "red"), "color:red;margin:0;");
    EXPECT_EQ(THtmlMethod::SetDeclaration("", "color", "red"), "color:red;");
    // Empty declarations (";;") vanish and the blanks around the name and colon are trimmed.
    EXPECT_EQ(THtmlMethod::SetDeclaration(" color : blue;;", "color", "red"), "color:red;");
    EXPECT_EQ(THtmlMethod::SetDeclaration("background-color:x", "color", "red"), "background-color:x;color:red;");
    // A property written in capitals is another declaration to this plain-text editing.
    EXPECT_EQ(THtmlMethod::SetDeclaration("COLOR:blue", "color", "red"), "COLOR:blue;color:red;");
    // An empty value leaves "color:;" rather than removing the declaration.
    EXPECT_EQ(THtmlMethod::SetDeclaration("color:blue", "color", ""), "color:;");
    // With duplicates, only the last "color" is replaced; the earlier one stays as it was.
    EXPECT_EQ(THtmlMethod::SetDeclaration("color:red;color:blue", "color", "green"), "color:red;color:green;");

    // The ends are trimmed and the blank before ":" is removed, but the blank after it is kept.
    // Declarations are joined by "; ", and empty ones are dropped.
    EXPECT_EQ(THtmlMethod::NormalizeDeclarations(" a : b ;;c:d "), "a: b; c:d;");
    EXPECT_EQ(THtmlMethod::NormalizeDeclarations(""), "");
    // The valueless "c:" is dropped. Each remaining declaration gets its own line with the default
    // one-blank indent, as the rule layout above does.
    EXPECT_EQ(html.FormatDeclarationBlock("a:b;c:;d:e"), "\r\n a:b;\r\n d:e;\r\n");

    TStringList list;
    // Empty pieces are kept as "" entries. White space before ":" is removed ("c :d" becomes
    // "c:d"), while a blank after it stays ("a: b").
    THtmlMethod::SplitDeclarations("a\t: b;;  c :d ; e", &list);
    EXPECT_EQ(Items(list), (Strings{"a: b", "", "c:d", "e"}));
    // The search is by prefix: "c:" matches "c:d" at index 2. "b" starts no declaration, so the
    // result is -1.
    EXPECT_EQ(THtmlMethod::FindDeclaration(&list, "c:"), 2);
    EXPECT_EQ(THtmlMethod::FindDeclaration(&list, "b"), -1);

    // With true, each piece is trimmed ("a, b" gives "a", "b"). With false, a trailing delimiter
    // yields a final empty piece.
    THtmlMethod::SplitText("a, b", ",", &list, true);
    EXPECT_EQ(Items(list), (Strings{"a", "b"}));
    THtmlMethod::SplitText("a,b,", ",", &list, false);
    EXPECT_EQ(Items(list), (Strings{"a", "b", ""}));
    THtmlMethod::SplitText("ソ,x", "\\", &list, false);  // the second byte of ソ is no delimiter
    EXPECT_EQ(Items(list), (Strings{"ソ,x"}));

    // In these three cases the result is the smallest non-zero argument, or 0 when every argument
    // is 0.
    EXPECT_EQ(THtmlMethod::FirstPosition(0, 7, 3), 3);
    EXPECT_EQ(THtmlMethod::FirstPosition(5, 0, 0), 5);
    EXPECT_EQ(THtmlMethod::FirstPosition(0, 0, 0), 0);
}

TEST_F(StyleTest, FindingValueAndTagEnds)
{
    int end = -1;
    // For "color:red;x" the ";" is at index 9, so end is 10, the position just past it. A "}" ends
    // the value in the same way. Without either, the call returns false.
    EXPECT_TRUE(THtmlMethod::FindPropertyValueEnd("color:red;x", "color", end));
    EXPECT_EQ(end, 10);
    EXPECT_TRUE(THtmlMethod::FindPropertyValueEnd("color:red}", "color", end));
    EXPECT_EQ(end, 10);
    EXPECT_FALSE(THtmlMethod::FindPropertyValueEnd("margin:0;", "color", end));
    EXPECT_FALSE(THtmlMethod::FindPropertyValueEnd("color:red", "color", end));

    // The ">" is at index 17 and end is 18, the position just past the tag.
    EXPECT_TRUE(THtmlMethod::FindTagEnd("LINK HREF=\"a.css\">x", "LINK", end));
    EXPECT_EQ(end, 18);
    EXPECT_FALSE(THtmlMethod::FindTagEnd("LINK HREF=a", "LINK", end));
    // A "<" inside a tag is part of a name: the tag ends at the ">".
    EXPECT_TRUE(THtmlMethod::FindTagEnd("LINK A <B>", "LINK", end));
    EXPECT_EQ(end, 10);
    // "LINKS" is a different name, so no tag is found.
    EXPECT_FALSE(THtmlMethod::FindTagEnd("LINKS>", "LINK", end));
    // The ">" inside 'a>b' is skipped because it lies in a quoted value. The real ">" is the last
    // byte, so end is 30, the full length.
    EXPECT_TRUE(THtmlMethod::FindTagEnd("LINK TITLE='a>b' HREF=\"c.css\">", "LINK", end));
    EXPECT_EQ(end, 30);

    bool quoted = false;
    // For a quoted value, end is the index of the closing quote, here 9, and quoted is set. Single
    // and double quotes behave alike.
    EXPECT_TRUE(THtmlMethod::FindAttributeValueEnd("HREF=\"a b\" X>", "HREF=", end, quoted));
    EXPECT_EQ(end, 9);
    EXPECT_TRUE(quoted);
    EXPECT_TRUE(THtmlMethod::FindAttributeValueEnd("HREF='a b' X>", "HREF=", end, quoted));
    EXPECT_EQ(end, 9);
    EXPECT_TRUE(quoted);
    // For an unquoted value, end is the index of the ">" that stops it (7). When nothing ends the
    // value, the call returns false.
    EXPECT_TRUE(THtmlMethod::FindAttributeValueEnd("HREF=ab>", "HREF=", end, quoted));
    EXPECT_EQ(end, 7);
    EXPECT_FALSE(quoted);
    EXPECT_FALSE(THtmlMethod::FindAttributeValueEnd("HREF=ab", "HREF=", end, quoted));
}

}  // namespace
