// The caret context: the tag or style rule around the caret of an editor and the token under the event point.
#include "script/KvsTesting.h"

namespace {

TEST_F(KvsTest, CaretContextFindsTheTagOrRuleAroundTheCaret)
{
    const AnsiString longTag = "<A HREF=\"" + AnsiString(700, 'x') + "\">";
    const AnsiString longValue = "<img alt=\"" + AnsiString(700, 'x') + " <b class=c> \">";
    const AnsiString pre = "<pre>int main() {\r\n  <b>return</b> 0;\r\n}</pre>";
    struct Case {
        AnsiString Text;
        int Caret;
        bool InTag, InCss, InComment, InCloseTag;
        AnsiString TagName, TagBody;
        int32_t Tag1, Tag2, Css1, Css2;
        bool Sheet = false;  // the active document is a style sheet, else a page
    } cases[] = {
        {"<P><B>text", 4, true, false, false, false, "B", "<B>", 4, 3, -1, -1},
        {"<P><B>text", 6, false, false, false, false, "", "", -1, -1, -1, -1},  // just after ">"
        {"x</TD >", 3, true, false, false, true, "TD", "</TD >", 2, 6, -1, -1},
        // A comment is no tag, and holds none; the caret's place in one is told.
        {"<!-- c -->", 5, false, false, true, false, " c", "<!-- c -->", 1, 10, -1, -1},
        {"<!-- a<b \"c -->", 7, false, false, true, false, " a<b \"c", "<!-- a<b \"c -->", 1, 15, -1, -1},
        {"<script>if (a<b && c>d) go();</script>", 14, false, false, false, false, "", "", -1, -1, -1, -1},
        // A name ends at any white space; a "-->" in a value is no comment.
        {"<a\r\nhref=\"x\" target=y>", 1, true, false, false, false, "a", "<a\r\nhref=\"x\" target=y>", 1, 22, -1, -1},
        {"<td\tclass=\"a b\">", 2, true, false, false, false, "td", "<td\tclass=\"a b\">", 1, 16, -1, -1},
        {"</td\r\n>", 2, true, false, false, true, "td", "</td\r\n>", 1, 7, -1, -1},
        {"<p title=\"-->\">x</p>", 2, true, false, false, false, "p", "<p title=\"-->\">", 1, 15, -1, -1},
        {"<!DOCTYPE html>", 2, true, false, false, false, "!DOCTYPE", "<!DOCTYPE html>", 1, 15, -1, -1},
        {longTag, 5, false, false, false, false, "", "", -1, -1, -1, -1},  // the ">" lies beyond the window
        // A "<" inside a quoted value begins no tag.
        {"<p title=\"x<y\" class=c>1</p>", 16, true, false, false, false, "p", "<p title=\"x<y\" class=c>", 1, 23, -1, -1},
        {"<p title=\"x<y\" class=c>1</p>", 12, true, false, false, false, "p", "<p title=\"x<y\" class=c>", 1, 23, -1, -1},
        {"<p title=x<y class=c>1</p>", 11, true, false, false, false, "p", "<p title=x<y class=c>", 1, 21, -1, -1},
        {longValue, 716, false, false, false, false, "", "", -1, -1, -1, -1},  // its tag begins beyond the window
        // In a page a rule lies only in the content of a style element: the braces of its text,
        // a tag, a script or a comment are none.
        {"<style>\r\np { color: red }\r\n</style>", 14, false, true, false, false, "", "{ color: red }", -1, -1, 12, 14},
        {"<style>p { color: red }</style>", 12, false, true, false, false, "", "{ color: red }", -1, -1, 10, 14},
        {"<style>\r\n<!--\r\np { color: red }\r\n-->\r\n</style>", 20, false, true, false, false, "", "{ color: red }", -1, -1, 18, 14},
        {"<STYLE type=\"text/css\">p { content: \"}\"; color: red }</STYLE>", 42, false, true, false, false, "",
         "{ content: \"}\"; color: red }", -1, -1, 26, 28},
        {pre, 22, true, false, false, false, "b", "<b>", 22, 3, -1, -1},
        {pre, 25, false, false, false, false, "", "", -1, -1, -1, -1},
        {"<script>function f(x){ return typeof x == 's' ? 1 : 2; }</script>", 30, false, false, false, false, "", "", -1, -1, -1, -1},
        {"<p {a}>", 4, true, false, false, false, "p", "<p {a}>", 1, 7, -1, -1},
        {"<p>{</p><style>p }</style>", 17, false, false, false, false, "", "", -1, -1, -1, -1},
        {"<style>p { a }</style><p>{ x }</p>", 28, false, false, false, false, "", "", -1, -1, -1, -1},
        {"<!-- <style> p { a } </style> -->", 17, false, false, true, false, " <style> p { a } </style>",
         "<!-- <style> p { a } </style> -->", 1, 33, -1, -1},
        // The whole text of a style sheet is CSS.
        {"<p {a}>", 4, true, true, false, false, "", "{a}", 1, 7, 4, 3, true},
        // "ボ" and "マ" end in the bytes of "{" and "}": they are no braces
        {"p { content: \"ボ\"; }", 17, false, true, false, false, "", "{ content: \"ボ\"; }", -1, -1, 3, 18, true},
        {"p { a: マ; b }", 11, false, true, false, false, "", "{ a: マ; b }", -1, -1, 3, 12, true},
        {"p { content: \"}\"; /* { */ color: red }", 33, false, true, false, false, "",
         "{ content: \"}\"; /* { */ color: red }", -1, -1, 3, 36, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 40));
        Kvs->Services.ActivePath = [sheet = c.Sheet] { return AnsiString(sheet ? "/site/a.CSS" : "/site/a.html"); };
        Memo->Lines()->SetTextStr(c.Text);
        Memo->SetSelection(c.Caret, 0);
        TKvsScript::CaretInfo info;
        Kvs->ReadCaretContext(Memo, info);
        EXPECT_EQ(info.InTag, c.InTag);
        EXPECT_EQ(info.InCss, c.InCss);
        EXPECT_EQ(info.InComment, c.InComment);
        EXPECT_EQ(info.InCloseTag, c.InCloseTag);
        EXPECT_EQ(info.TagName, c.TagName);
        EXPECT_EQ(info.TagBody, c.TagBody);
        EXPECT_EQ(info.TagRange[0], c.Tag1);
        EXPECT_EQ(info.TagRange[1], c.Tag2);
        EXPECT_EQ(info.CssRange[0], c.Css1);
        EXPECT_EQ(info.CssRange[1], c.Css2);
        EXPECT_FALSE(info.Selected);
    }
}

TEST_F(KvsTest, RenewCaretInfoPublishesTheCaretVariables)
{
    Memo->Lines()->SetTextStr("<A HREF=\"http://example.com/\">link</A>");
    Memo->SetSelection(3, 4);
    TKvsScript::EventInfo e;
    e.X = 30;
    e.Y = 5;
    WriteScript("event Main.Memo.onMouseDown()\n{\n};\n");
    Fire(Memo, 3, e);
    Kvs->Services.TokenAt = [&](TEditor* editor, int x, int y, AnsiString& text) {
        EXPECT_EQ(editor, Memo);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 5);
        text = "http://example.com/";
        return 21;
    };
    Kvs->RenewCaretInfo(Memo);
    AnsiString table;
    const auto& vars = Kvs->Variables();
    for (size_t i = 25; i < vars.size(); ++i) table += vars[i].Name + " = " + vars[i].Value + "\n";
    EXPECT_EQ(table,
              "$caret.TagName = A\n$caret.TagBody = <A HREF=\"http://example.com/\">\n$caret.InTag = 1\n$caret.InCss = 0\n"
              "$caret.InComment = 0\n$caret.InCloseTag = 0\n$caret.Selected = 1\n$caret.TagRange.x1 = 1\n$caret.TagRange.x2 = 30\n"
              "$caret.CssRange.x1 = -1\n$caret.CssRange.x2 = -1\n$caret.OnMail = 0\n$caret.OnUrl = 1\n"
              "$caret.UnderStr = http://example.com/\n");
    EXPECT_TRUE(Kvs->Caret.OnUrl);

    // The variables hold the texts trimmed and unquoted once, as an assignment would; the record
    // keeps them as found.
    Memo->Lines()->SetTextStr("<!-- abc -->x<!-- \"$caret.InTag\" -->");
    const std::pair<int, const char*> comments[] = {{5, "abc"}, {15, "$caret.InTag"}};
    for (const auto& [caret, name] : comments) {
        Memo->SetSelection(caret, 0);
        Kvs->RenewCaretInfo(Memo);
        EXPECT_EQ(Var("$caret.TagName"), name);
    }
    EXPECT_EQ(Kvs->Caret.TagName, " \"$caret.InTag\"");
}

}  // namespace
