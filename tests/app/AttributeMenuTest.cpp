// The editor's shipped right-click menu on a tag: 属性 › TITLE shows the value as the tag holds it and writes it back without harm.
#include <filesystem>

#include "AppTesting.h"
#include "html/EditorSelection.h"
#include "script/Tkvsscript.h"
#include "script/Ucommonstrdlg.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

class AttributeMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        const AnsiString shipped = KV_DATA_DIR "/kvs/";
        for (const char* name : {"basic.kvs", "basic.kvm"})
            std::filesystem::copy_file(SysPath(shipped + name), SysPath(Folder + "/kvs/" + name),
                                       std::filesystem::copy_options::overwrite_existing);
        // The script finds the editor by its path from the application, as in the program.
        Window.reset(new TMain(Application));
        Window->Show();
        bool started = false;
        Window->AfterExposed([&started] { started = true; });
        EXPECT_TRUE(ProcessUntil([&started] { return started; }));
        M = Window.get();
        M->SetBounds(0, 0, 1000, 700);
    }
    void TearDown() override
    {
        if (M) M->Script->PopupMenu()->CloseMenu();
        MainWindowTest::TearDown();
    }
    // Right-clicks the document at Offset: the script builds its menu there.
    TMenuItem* RightClick(int Offset)
    {
        // A command of the menu before may have left the window and the editor without the focus.
        M->BringToFront();
        M->Memo->SetFocus();
        editsel::SetSelStart(M->Memo, Offset);
        Application->ProcessMessages();  // the caret shows where it now is
        TPoint p{0, 0};
        EXPECT_TRUE(GetCaretPos(p));
        M->Memo->OnMouseDown(M->Memo, mbRight, ssRight, p.x + 1, p.y + 2);
        return M->Script->PopupMenu()->Items();
    }
    // Right-clicks the document at Offset and chooses 属性 › TITLE; Answer gets the text dialog.
    void ChooseTitle(int Offset, const std::function<void(TCommonStrDlgForm*)>& Answer)
    {
        TMenuItem* attributes = OpenMenuItem(RightClick(Offset), "属性(&A)");
        ASSERT_TRUE(attributes);
        TMenuItem* title = OpenMenuItem(attributes, "TITLE");
        ASSERT_TRUE(title);
        int shown = 0;
        ShowModalHandler = [&](TForm* F) {
            ++shown;
            auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            Answer(d);
            return static_cast<int>(mrNone);
        };
        title->Click();
        ShowModalHandler = nullptr;
        M->Script->PopupMenu()->CloseMenu();
        EXPECT_EQ(shown, 1);
    }
    // Right-clicks the document at Offset and chooses the command Caption, under Submenu unless empty.
    void Choose(int Offset, const AnsiString& Submenu, const AnsiString& Caption)
    {
        TMenuItem* parent = RightClick(Offset);
        if (!Submenu.empty()) parent = OpenMenuItem(parent, Submenu);
        ASSERT_TRUE(parent);
        TMenuItem* item = OpenMenuItem(parent, Caption);
        ASSERT_TRUE(item);
        item->Click();
        M->Script->PopupMenu()->CloseMenu();
        Application->ProcessMessages();
    }
    // A row of text before and after a command.
    struct TRow {
        const char* before;
        const char* after;
    };
    // Each row through 書式の更新 with the caret in the element's name.
    void ExpectReformatted(std::initializer_list<TRow> Rows)
    {
        for (const TRow& c : Rows) {
            SCOPED_TRACE(c.before);
            M->Memo->Lines()->SetTextStr(c.before);
            Choose(2, "", "書式の更新(&F)");
            EXPECT_EQ(Text(), c.after);
        }
    }
    // Each row through 属性 › TITLE answered with "hi"; Old, when given, is the value the dialog
    // must show. With Again, 属性の再挿入 must write the logged attribute the same way.
    void ExpectTitled(std::initializer_list<TRow> Rows, const char* Old, bool Again)
    {
        for (const TRow& c : Rows) {
            SCOPED_TRACE(c.before);
            M->Memo->Lines()->SetTextStr(c.before);
            ChooseTitle(2, [Old](TCommonStrDlgForm* d) {
                if (Old) EXPECT_EQ(d->ValueBox->Text(), Old);
                d->ValueBox->SetText("hi");
                d->Button1->Click();
            });
            EXPECT_EQ(Text(), c.after);
            if (!Again) continue;
            M->Memo->Lines()->SetTextStr(c.before);
            Choose(2, "属性の再挿入(&R)", "TITLE=hi");
            EXPECT_EQ(Text(), c.after);
        }
    }
    // Right-clicks the document at Offset and chooses スタイル › font-weight › bold.
    void ChooseBold(int Offset)
    {
        TMenuItem* style = OpenMenuItem(RightClick(Offset), "スタイル(&S)");
        ASSERT_TRUE(style);
        TMenuItem* weight = OpenMenuItem(style, "font-weight");
        ASSERT_TRUE(weight);
        TMenuItem* bold = OpenMenuItem(weight, "bold");
        ASSERT_TRUE(bold);
        bold->Click();
        M->Script->PopupMenu()->CloseMenu();
    }
    // Right-clicks the document at Offset and chooses the items of Path, each from the one before,
    // where the menu offers them; a text dialog that opens gets "hi" and OK. False when the menu
    // offers no such command.
    bool ChooseIfOffered(int Offset, const std::vector<const char*>& Path)
    {
        TMenuItem* item = RightClick(Offset);
        for (const char* caption : Path)
            if (item) item = OpenMenuItem(item, caption);
        ShowModalHandler = [](TForm* F) {
            auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->ValueBox->SetText("hi");
            d->Button1->Click();
            return static_cast<int>(mrNone);
        };
        if (item) item->Click();
        ShowModalHandler = nullptr;
        M->Script->PopupMenu()->CloseMenu();
        Application->ProcessMessages();
        return item != nullptr;
    }
    AnsiString Text() const { return M->Memo->Lines()->GetTextStr(); }
    TMain* M = nullptr;
};

TEST_F(AttributeMenuTest, OkWithoutAChangeLeavesTheTagMeaningTheSame)
{
    const struct {
        const char* before;
        const char* shown;
        const char* after;
    } cases[] = {
        {"<p title='x'>text</p>", "x", "<p TITLE=\"x\">text</p>"},
        {"<p title='a b' class=\"c\">text</p>", "a b", "<p TITLE=\"a b\" class=\"c\">text</p>"},
        {"<p title='say \"hi\"'>text</p>", "say \"hi\"", "<p TITLE=\"say &quot;hi&quot;\">text</p>"},
        {"<p title=\"a b\" class=\"c\">text</p>", "a b", "<p TITLE=\"a b\" class=\"c\">text</p>"},
        {"<p title=x class=c>text</p>", "x", "<p TITLE=\"x\" class=c>text</p>"},
        {"<p title='表 ソ'\r\nclass=\"c\">text</p>", "表 ソ", "<p TITLE=\"表 ソ\"\r\nclass=\"c\">text</p>"},
        // A ">" inside a quoted value, its own or another's, ends no tag.
        {"<p title='a>b' onclick=\"if (x > 1) go()\" class=c>1</p>", "a>b",
         "<p TITLE=\"a>b\" onclick=\"if (x > 1) go()\" class=c>1</p>"},
        {"<p onclick=\"if (x > 1) go()\" title=x>1</p>", "x", "<p onclick=\"if (x > 1) go()\" TITLE=\"x\">1</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        M->Memo->Lines()->SetTextStr(c.before);
        ChooseTitle(2, [&](TCommonStrDlgForm* d) {
            EXPECT_EQ(d->ValueBox->Text(), c.shown);
            d->Button1->Click();
        });
        EXPECT_EQ(Text(), c.after);
    }
    // A new value with a double quote keeps the tag whole.
    M->Memo->Lines()->SetTextStr("<p title='x' id=\"i\">text</p>");
    ChooseTitle(2, [](TCommonStrDlgForm* d) {
        d->ValueBox->SetText("a \"b\"");
        d->Button1->Click();
    });
    EXPECT_EQ(Text(), "<p TITLE=\"a &quot;b&quot;\" id=\"i\">text</p>");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A "<" inside a quoted value before the caret begins no tag: the menu, its tag commands and
// 属性 take the whole tag at the caret.
TEST_F(AttributeMenuTest, AQuotedLessThanBeforeTheCaretBeginsNoTag)
{
    const AnsiString link = "<a title=\"x<y\" href=\"a.html\">リンク</a>";
    const int onHref = 16;
    M->Memo->Lines()->SetTextStr(link);
    Choose(onHref, "タグの編集(&E)", "削除(&D)");
    EXPECT_EQ(Text(), "リンク</a>");

    M->Memo->Lines()->SetTextStr(link);
    ChooseTitle(onHref, [](TCommonStrDlgForm* d) {
        EXPECT_EQ(d->ValueBox->Text(), "x<y");
        d->ValueBox->SetText("z");
        d->Button1->Click();
    });
    EXPECT_EQ(Text(), "<a TITLE=\"z\" href=\"a.html\">リンク</a>");

    M->Memo->Lines()->SetTextStr("<p title=\"x<y\" class=c>1</p>");
    TMenuItem* menu = RightClick(16);  // on "class"
    ASSERT_GT(menu->Count(), 0);
    EXPECT_EQ(menu->Items(0)->Caption(), "<p>");
    TMenuItem* reformat = OpenMenuItem(menu, "書式の更新(&F)");
    ASSERT_TRUE(reformat);
    reformat->Click();
    EXPECT_EQ(Text(), "<P TITLE=\"x<y\" CLASS=c>1</p>");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A comment and the content of a script or a style hold no tag: the tag commands change nothing
// there. A "<" inside an unquoted value begins none either: they take the tag whose value holds it.
TEST_F(AttributeMenuTest, ALessThanInACommentAScriptOrAnUnquotedValueBeginsNoTag)
{
    const struct {
        const char* text;  // the caret goes just after its second "<"
        const char* reformatted;  // after 書式の更新; nullptr: unchanged
        const char* deleted;      // after タグの編集 › 削除; nullptr: unchanged
        const char* titled;       // after 属性 › TITLE, OK; nullptr: the menu has no 属性
    } cases[] = {
        {"<!-- a<b \"c -->", nullptr, nullptr, nullptr},
        {"<!--\r\n<p title=x>\r\n-->text", nullptr, nullptr, nullptr},
        {"<script>if (a<b && c>d) go();</script>", nullptr, nullptr, nullptr},
        {"<SCRIPT type=\"text/javascript\">\r\nvar s = \"<b>\";\r\n</SCRIPT>", nullptr, nullptr, nullptr},
        {"<style>a[title=\"<b>\"] { color: red }</style>", nullptr, nullptr, nullptr},
        {"<p title=x<y class=c>1</p>", "<P TITLE=x<y CLASS=c>1</p>", "1</p>", "<p TITLE=\"x<y\" class=c>1</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AnsiString text = c.text;
        const int caret = static_cast<int>(text.find('<', 1)) + 1;
        auto expect = [&](const char* After) { EXPECT_EQ(Text(), After ? AnsiString(After) : text); };
        M->Memo->Lines()->SetTextStr(text);
        Choose(caret, "", "書式の更新(&F)");
        expect(c.reformatted);
        M->Memo->Lines()->SetTextStr(text);
        Choose(caret, "タグの編集(&E)", "削除(&D)");
        expect(c.deleted);
        M->Memo->Lines()->SetTextStr(text);
        if (!c.titled) {
            EXPECT_EQ(OpenMenuItem(RightClick(caret), "属性(&A)"), nullptr);
            M->Script->PopupMenu()->CloseMenu();
            continue;
        }
        ChooseTitle(caret, [](TCommonStrDlgForm* d) {
            EXPECT_EQ(d->ValueBox->Text(), "x<y");
            d->Button1->Click();
        });
        expect(c.titled);
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Re-casing changes names only; the attribute commands find a name as the tag is read, after any
// white space and never inside another value, and replace it where it stands.
TEST_F(AttributeMenuTest, TagCommandsChangeOnlyWhatTheyAreFor)
{
    ExpectReformatted({
        {"<img src=\"a.gif\" alt='my photo'>", "<IMG SRC=\"a.gif\" ALT='my photo'>"},
        {"<img src=\"a.gif\" alt='5\" tall' width=10>", "<IMG SRC=\"a.gif\" ALT='5\" tall' WIDTH=10>"},
        {"<p class=c title = \"two words\">", "<P CLASS=c TITLE = \"two words\">"},
        {"<img src=\"a.gif\"\talt=\"my photo\"\twidth=10>", "<IMG SRC=\"a.gif\"\tALT=\"my photo\"\tWIDTH=10>"},
    });

    ExpectTitled({
        {"<img src=\"a.gif\" title=\"old\">", "<img src=\"a.gif\" TITLE=\"hi\">"},
        {"<img alt='x title=y' title=\"old\">", "<img alt='x title=y' TITLE=\"hi\">"},
        {"<img src=\"a.gif\"\ttitle=\"old\">", "<img src=\"a.gif\"\tTITLE=\"hi\">"},
        {"<img src=\"a.gif\"\r\ntitle=\"old\">", "<img src=\"a.gif\"\r\nTITLE=\"hi\">"},
    }, "old", true);

    M->Memo->Lines()->SetTextStr("<p title='a style=b' style=\"color:red\">x</p>");
    ChooseBold(2);
    EXPECT_EQ(Text(), "<p title='a style=b' style=\"color:red;font-weight:bold;\">x</p>");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// スタイル › font-weight › bold writes the tag's inline style, or the style rule at the caret:
// in a page a rule lies only in the content of a style element, in a style sheet anywhere. The
// braces of a page's text, of a script or of a tag are no rule, and nothing there offers one.
TEST_F(AttributeMenuTest, StyleItemsWriteTheRuleOnlyWhereTheReaderFindsOne)
{
    const struct {
        const char* path;   // the document: a file of the program folder, nullptr for an untitled page
        const char* text;   // "|": the caret
        const char* first;  // the menu's title
        const char* after;  // after font-weight › bold; nullptr: no such item, the text stays
    } cases[] = {
        {nullptr, "<pre>int main() {\r\n  <b|>return</b> 0;\r\n}</pre>", "<b>",
         "<pre>int main() {\r\n  <b STYLE=\"font-weight:bold;\">return</b> 0;\r\n}</pre>"},
        {nullptr, "<pre>int main() {\r\n  return| 0;\r\n}</pre>", "元に戻す(&U)", nullptr},
        {nullptr, "<script>function f(x){ return ty|peof x == 's' ? 1 : 2; }</script>", "元に戻す(&U)", nullptr},
        {nullptr, "<p {a|}>x</p>", "<p>", "<p {a} STYLE=\"font-weight:bold;\">x</p>"},
        {nullptr, "<style>p { color: red| }</style>", "スタイルルール", "<style>p {\r\n color: red;\r\n font-weight:bold;\r\n}</style>"},
        {"page.html", "<style>\r\n<!--\r\nh1 { color: red| }\r\n-->\r\n</style>\r\n<p>{ x }</p>", "スタイルルール",
         "<style>\r\n<!--\r\nh1 {\r\n color: red;\r\n font-weight:bold;\r\n}\r\n-->\r\n</style>\r\n<p>{ x }</p>"},
        {"page.html", "<style>p { }</style>\r\n<p>{ x| }</p>", "元に戻す(&U)", nullptr},
        {"sheet.css", "p { content: \"}\"; color: red| }", "スタイルルール",
         "p {\r\n content: \"}\";\r\n color: red;\r\n font-weight:bold;\r\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.path) OpenDocument(c.path);
        const AnsiString text = c.text;
        const size_t caret = text.find('|');
        M->Memo->Lines()->SetTextStr(text.substr(0, caret) + text.substr(caret + 1));
        const AnsiString before = Text();
        TMenuItem* menu = RightClick(static_cast<int>(caret));
        ASSERT_GT(menu->Count(), 0);
        EXPECT_EQ(menu->Items(0)->Caption(), c.first);
        TMenuItem* style = OpenMenuItem(menu, "スタイル(&S)");
        TMenuItem* weight = OpenMenuItem(style ? style : menu, "font-weight");
        TMenuItem* bold = weight ? OpenMenuItem(weight, "bold") : nullptr;
        EXPECT_EQ(bold != nullptr, c.after != nullptr);
        if (bold) bold->Click();
        M->Script->PopupMenu()->CloseMenu();
        EXPECT_EQ(Text(), c.after ? AnsiString(c.after) : before);
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A quoted value runs to its partner quote over line breaks: re-casing keeps its bytes, 属性 ›
// TITLE replaces the whole of an old value or adds a new attribute after one that holds
// "title=", and スタイル keeps every property of a style value over a line break.
TEST_F(AttributeMenuTest, AValueOverALineBreakIsOneValue)
{
    ExpectReformatted({
        {"<meta name=\"description\" content=\"Kelva shop:\r\nTokyo & Osaka\">",
         "<META NAME=\"description\" CONTENT=\"Kelva shop:\r\nTokyo & Osaka\">"},
        {"<input type=button onclick=\"f();\r\ng()\" value=\"Go\">", "<INPUT TYPE=button ONCLICK=\"f();\r\ng()\" VALUE=\"Go\">"},
        {"<p style=\"color:red;\r\n margin:0\">", "<P STYLE=\"color:red;\r\n margin:0\">"},
    });

    ExpectTitled({
        {"<p class=x title=\"Kelva shop:\r\nTokyo & Osaka\">", "<p class=x TITLE=\"hi\">"},
        {"<img alt=\"line one\r\nline two title=z\">", "<img alt=\"line one\r\nline two title=z\" TITLE=\"hi\">"},
    }, nullptr, false);

    // The declarations are written as on one line, each ended by ";".
    M->Memo->Lines()->SetTextStr("<div class=x style=\"color: red;\r\n  margin: 0\">");
    ChooseBold(2);
    EXPECT_EQ(Text(), "<div class=x style=\"color: red;margin: 0;font-weight:bold;\">");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A tag that closes itself with "/>" still does after a new attribute: it goes before the "/",
// and the blank written before the "/" stays there.
TEST_F(AttributeMenuTest, ANewAttributeGoesBeforeTheSlashOfATagThatClosesItself)
{
    const struct {
        const char* before;
        const char* titled;  // after 属性 › TITLE with "hi"
        const char* bold;    // after スタイル › font-weight › bold
    } cases[] = {
        {"<img src=\"a.gif\" />", "<img src=\"a.gif\" TITLE=\"hi\" />", "<img src=\"a.gif\" STYLE=\"font-weight:bold;\" />"},
        {"<img src=\"a.gif\"/>", "<img src=\"a.gif\" TITLE=\"hi\"/>", "<img src=\"a.gif\" STYLE=\"font-weight:bold;\"/>"},
        {"<img src=\"a.gif\"\r\n/>", "<img src=\"a.gif\" TITLE=\"hi\"\r\n/>", "<img src=\"a.gif\" STYLE=\"font-weight:bold;\"\r\n/>"},
        {"<img src=\"a.gif\">", "<img src=\"a.gif\" TITLE=\"hi\">", "<img src=\"a.gif\" STYLE=\"font-weight:bold;\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        M->Memo->Lines()->SetTextStr(c.before);
        ChooseTitle(2, [](TCommonStrDlgForm* d) {
            EXPECT_EQ(d->ValueBox->Text(), "");
            d->ValueBox->SetText("hi");
            d->Button1->Click();
        });
        EXPECT_EQ(Text(), c.titled);
        M->Memo->Lines()->SetTextStr(c.before);
        ChooseBold(2);
        EXPECT_EQ(Text(), c.bold);
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A tag's name ends at any white space: the menu offers the attributes of its element. A "-->"
// in a value makes no comment of the tag.
TEST_F(AttributeMenuTest, TheTagMenuKnowsTheElementByItsName)
{
    M->Memo->Lines()->SetTextStr("<td\tclass=\"a b\">x</td>");
    Choose(2, "属性(&A)", "NOWRAP(&N)");
    EXPECT_EQ(Text(), "<td\tclass=\"a b\" NOWRAP>x</td>");

    M->Memo->Lines()->SetTextStr("<p title=\"-->\" class=c>x</p>");
    TMenuItem* menu = RightClick(2);
    ASSERT_GT(menu->Count(), 0);
    EXPECT_EQ(menu->Items(0)->Caption(), "<p>");
    M->Script->PopupMenu()->CloseMenu();
    Choose(2, "", "書式の更新(&F)");
    EXPECT_EQ(Text(), "<P TITLE=\"-->\" CLASS=c>x</p>");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A tag that a browser reads with a quote or a "<" in a name is markup being written: with the
// caret in it the tag commands of the menu find no tag there and write nothing. A finished tag
// after its ">" they change as ever.
TEST_F(AttributeMenuTest, TheCommandsAtTheCaretLeaveATagBeingWritten)
{
    const std::vector<const char*> commands[] = {
        {"書式の更新(&F)"},
        {"属性(&A)", "TITLE"},
        {"スタイル(&S)", "font-weight", "bold"},
        {"タグの編集(&E)", "削除(&D)"},
    };
    // Text with "|" at the caret; the caret goes where it stands and the mark is taken out.
    auto put = [this](const AnsiString& Marked) {
        const size_t caret = Marked.find('|');
        M->Memo->Lines()->SetTextStr(Marked.substr(0, caret) + Marked.substr(caret + 1));
        return static_cast<int>(caret);
    };
    const char* const written[] = {
        "<p>a <b|</p>",
        "<p>a <b| x</p>",
        "<p><a| <a href=\"x.htm\">x</a></p>",
        "<img src=\"a.gif\" |\r\n<p>y</p>",
        "<p title=\"a\"b\" cl|ass=x>t</p>",
        "<p title='it's' cl|ass=x>t</p>",
        "<p>a <a href=\"\r\nHe said \"hi\" to| me.\r\n<p class=x>t</p>",
    };
    for (const char* page : written) {
        for (const auto& command : commands) {
            SCOPED_TRACE(AnsiString(page) + " " + command.front());
            const int caret = put(page);
            const AnsiString before = Text();
            ChooseIfOffered(caret, command);
            EXPECT_EQ(Text(), before);
        }
    }

    const struct {
        const char* text;      // "|": the caret
        const char* after[4];  // after each command, in their order above
    } finished[] = {
        {"<p>a <b x\"y>t</b><i| class=c>z</i></p>",
         {"<p>a <b x\"y>t</b><I CLASS=c>z</i></p>", "<p>a <b x\"y>t</b><i class=c TITLE=\"hi\">z</i></p>",
          "<p>a <b x\"y>t</b><i class=c STYLE=\"font-weight:bold;\">z</i></p>", "<p>a <b x\"y>t</b>z</i></p>"}},
        {"<p>a <b x</p><i| class=c>z</i>",
         {"<p>a <b x</p><I CLASS=c>z</i>", "<p>a <b x</p><i class=c TITLE=\"hi\">z</i>",
          "<p>a <b x</p><i class=c STYLE=\"font-weight:bold;\">z</i>", "<p>a <b x</p>z</i>"}},
        // The quote the wrong partner left open holds nothing after the tag's ">".
        {"<a title=\"x\r\nHe said \"hi\">t</a> <i| class=c>z</i>",
         {"<a title=\"x\r\nHe said \"hi\">t</a> <I CLASS=c>z</i>",
          "<a title=\"x\r\nHe said \"hi\">t</a> <i class=c TITLE=\"hi\">z</i>",
          "<a title=\"x\r\nHe said \"hi\">t</a> <i class=c STYLE=\"font-weight:bold;\">z</i>",
          "<a title=\"x\r\nHe said \"hi\">t</a> z</i>"}},
    };
    for (const auto& c : finished) {
        for (size_t i = 0; i < std::size(commands); ++i) {
            SCOPED_TRACE(AnsiString(c.text) + " " + commands[i].front());
            EXPECT_TRUE(ChooseIfOffered(put(c.text), commands[i]));
            EXPECT_EQ(Text(), c.after[i]);
        }
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

}  // namespace
