// The main window's editor host and its Edit and conversion commands: modified mark, smart selection, Tab handling, caret panel, clipboard, tag commands.
#include "AppTesting.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

struct EditorHostTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m = Start();
    }
    void SetText(const AnsiString& Text) { m->Memo->Lines()->SetTextStr(Text); }
    AnsiString Text() const { return m->Memo->Lines()->GetTextStr(); }
    void Caret(int Offset) { m->Memo->SetSelection(Offset, 0); }
    void Select(int Offset, int Length) { m->Memo->SetSelection(Offset, Length); }
    void Set(const char* Section, const char* Key, int Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteInteger(Section, Key, Value);
    }
    // Ctrl+A in the editor, then the command Item chosen from the menu bar as the user does.
    void SelectAllAndChoose(const char* Item)
    {
        m->Memo->SetFocus();
        PressKey(m->Memo, 'A', ssCtrl);
        SimulateMenuChoice(m->Item(Item));
    }
    TMain* m = nullptr;
};

TEST_F(EditorHostTest, TheFirstChangeMarksTheCaptionOnce)
{
    SetText("abc");
    const AnsiString before = m->Caption();
    m->Memo->SetSelText("x");
    EXPECT_EQ(m->Caption(), before + " （更新）");
    m->Memo->SetSelText("y");
    EXPECT_EQ(m->Caption(), before + " （更新）");
}

TEST_F(EditorHostTest, TheCaretPositionShowsInTheStatusBar)
{
    SetText("abc\r\ndef");
    m->Memo->SetRowCol(1, 2);
    m->MemoCaretMoved(m->Memo);
    EXPECT_EQ(m->StatusBar->Panels(7)->Text(), "行:2 桁:3");
    m->Memo->SetRowCol(0, 0);
    m->MemoCaretMoved(m->Memo);
    EXPECT_EQ(m->StatusBar->Panels(7)->Text(), "行:1 桁:1");
}

TEST_F(EditorHostTest, SmartSelectionOfValuesTagsAndElements)
{
    const AnsiString page = "<DIV CLASS=\"a\"><DIV>x</DIV><B>y<BR></B></DIV>\r\n<A HREF=\"top.htm\">t</A>";
    const struct {
        int Caret;
        TShiftState Shift;
        int SelectTag;  // [CARET] ProperySelectTag
        const char* Selected;
    } cases[] = {
        {13, 0, 0, "a"},                                              // attribute value without quotes
        {2, 0, 0, "<DIV CLASS=\"a\">"},                               // the start tag only
        {2, ssCtrl, 0, "<DIV CLASS=\"a\"><DIV>x</DIV><B>y<BR></B></DIV>"},  // nested DIVs paired off
        {2, 0, 1, "<DIV CLASS=\"a\"><DIV>x</DIV><B>y<BR></B></DIV>"},
        {28, ssCtrl, 0, "<B>y<BR></B>"},                             // BR is not an opening B
        {57, 0, 0, "top.htm"},
    };
    for (const auto& c : cases) {
        SetText(page);
        Set("CARET", "ProperySelectTag", c.SelectTag);
        Caret(c.Caret);
        m->SmartSelect(m->Memo, c.Shift);
        EXPECT_EQ(m->Memo->SelText(), c.Selected) << c.Caret << " " << c.Shift;
    }
    // The element's name ends at a tab or a line break too; its tags are those the markup reader
    // reads: none in a comment, and an end tag may have white space before its ">".
    const struct {
        const char* Text;
        int Caret;
        const char* Selected;
    } read[] = {
        {"<IMG\tSRC=\"a.gif\"\tALT=\"x\">", 18, "ALT"},
        {"<IMG\r\nSRC=\"a.gif\">", 7, "SRC"},
        {"<div>\r\n<!-- </div> old -->\r\nx</div>", 1, "<div>\r\n<!-- </div> old -->\r\nx</div>"},
        {"<div>x</div >y", 1, "<div>x</div >"},
    };
    Set("CARET", "ProperySelectTag", 1);
    for (const auto& c : read) {
        SetText(c.Text);
        Caret(c.Caret);
        m->SmartSelect(m->Memo, 0);
        EXPECT_EQ(m->Memo->SelText(), c.Selected) << c.Text;
    }
    Set("CARET", "ProperySelectTag", 0);
    // No closing tag in the rest of the text: the start tag alone.
    SetText("<P ID=\"x\">text");
    Caret(1);
    m->SmartSelect(m->Memo, ssCtrl);
    EXPECT_EQ(m->Memo->SelText(), "<P ID=\"x\">");
    // With smart tag selection off the word under the caret is selected.
    Set("CARET", "SmartTagSelect", 0);
    Caret(1);
    m->SmartSelect(m->Memo, 0);
    EXPECT_EQ(m->Memo->SelText(), "P");
    // A URL under the caret is selected whole.
    SetText("see http://example.com/a.htm now");
    Caret(8);
    m->SmartSelect(m->Memo, 0);
    EXPECT_EQ(m->Memo->SelText(), "http://example.com/a.htm");
    // The preset text of the find dialogs: a quoted value without its quotes.
    SetText("<A HREF=\"a.htm\">");
    Caret(9);
    EXPECT_EQ(m->TokenAtCaret(m->Memo), "a.htm");
    Set("CARET", "SmartTagSelect", 1);
    // A CSS value, and text between tags with Ctrl.
    Set("CARET", "SmartCssSelect", 1);
    SetText("<style>p { color: red; }</style>");
    Caret(19);
    m->SmartSelect(m->Memo, 0);
    EXPECT_EQ(m->Memo->SelText(), " red");
    // A page's braces outside its style elements hold no rule.
    SetText("<script>if (a) { x: y; }</script>");
    Caret(19);
    m->SmartSelect(m->Memo, 0);
    EXPECT_NE(m->Memo->SelText(), " y");
    SetText("<B>bold</B>");
    Caret(5);
    m->SmartSelect(m->Memo, ssCtrl);
    EXPECT_EQ(m->Memo->SelText(), "bold");
}

// 単語削除 in a tag deletes the text of the quoted value the caret is in as the markup reader
// reads the tag (either quote, over line breaks, holding the other quote or a ">"); on a name it
// deletes the word, whatever the values before it hold.
TEST_F(EditorHostTest, DeleteWordInATagTakesTheValueAsTheReaderReadsIt)
{
    const struct {
        const char* Text;
        const char* CaretAfter;  // the caret just after the first occurrence of this
        const char* Result;
    } cases[] = {
        {"<a href=\"find.cgi?q=\" title=\"x\">", " ti", "<a href=\"find.cgi?q=\" =\"x\">"},
        {"<a href=\"find.cgi\" title=\"x\">", " ti", "<a href=\"find.cgi\" =\"x\">"},
        {"<a href=\"find.cgi?q=\" title=\"x\">", "\"x", "<a href=\"find.cgi?q=\" title=\"\">"},
        {"<a href='a b.htm' title='x'>", "'a b", "<a href='' title='x'>"},
        {"<a title=\"it's\" href='\"q\"'>", "it'", "<a title=\"\" href='\"q\"'>"},
        {"<a title=\"a>b\" href=\"c\">", "a>", "<a title=\"\" href=\"c\">"},
        {"<img alt=\"\" src=\"a.gif\">", "alt=\"", "<img alt=\"\" src=\"a.gif\">"},
        // A value over a line break is one value.
        {"<p title=\"one\r\ntwo\" class=x>", "tw", "<p title=\"\" class=x>"},
        {"<p class=x title=\"Kelva shop:\r\nTokyo & Osaka\">", "To", "<p class=x title=\"\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        SetText(c.Text);
        const AnsiString text = c.Text;
        Caret(static_cast<int>(text.find(c.CaretAfter) + AnsiString(c.CaretAfter).size()));
        m->Item("DeleteWord")->Click();
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(EditorHostTest, MouseClicksGoThroughTheMainScriptFirst)
{
    SetText("<A HREF=\"x.htm\">go</A>\r\nsecond line");
    // A right click without a selection moves the caret to the clicked place first.
    int x = 0, y = 0;
    {
        m->Memo->SetRowCol(1, 3);
        TPoint p{0, 0};
        GetCaretPos(p);
        x = p.x + 1;
        y = p.y + 2;
    }
    Caret(0);
    m->Memo->OnMouseDown(m->Memo, mbRight, ssRight, x, y);
    EXPECT_EQ(m->Memo->Row(), 1);
    EXPECT_EQ(m->Memo->Col(), 3);

    // A double-click selects smartly, unless the main script keeps the default action back.
    Caret(11);
    m->Memo->OnMouseDown(m->Memo, mbLeft, ssLeft | ssDouble, 0, 0);
    EXPECT_EQ(m->Memo->SelText(), "x.htm");
    Dir.Write("kvs/basic.kvs", "event Main.Memo.onMouseDown()\n{\n$evt.default = 0\n};\n");
    Caret(11);
    m->Memo->OnMouseDown(m->Memo, mbLeft, ssLeft | ssDouble, 0, 0);
    EXPECT_EQ(m->Memo->SelText(), "");
    // The right-click caret move comes before the script and still happens.
    Caret(0);
    m->Memo->OnMouseDown(m->Memo, mbRight, ssRight, x, y);
    EXPECT_EQ(m->Memo->Row(), 1);
}

TEST_F(EditorHostTest, TabIndentsASelectionAndJumpsOverATag)
{
    SetText("a\r\nb\r\nc\r\n");
    Select(0, 7);
    char key = '\t';
    m->LastKeyShift = 0;
    m->Memo->OnKeyPress(m->Memo, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Text(), "\ta\r\n\tb\r\n\tc\r\n");
    key = '\t';
    m->LastKeyShift = ssShift;
    m->MemoKeyPress(m->Memo, key);
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");

    SetText("x<A HREF=\"y\">z");
    Caret(3);
    key = '\t';
    m->LastKeyShift = 0;
    m->MemoKeyPress(m->Memo, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(m->Memo->SelStart(), 13);
    Caret(3);
    key = '\t';
    m->LastKeyShift = ssShift;
    m->MemoKeyPress(m->Memo, key);
    EXPECT_EQ(m->Memo->SelStart(), 1);
    // In a comment, or with JumpTag off, the Tab goes to the editor.
    SetText("<!-- c -->");
    Caret(5);
    key = '\t';
    m->MemoKeyPress(m->Memo, key);
    EXPECT_EQ(key, '\t');
    SetText("x<A HREF=\"y\">z");
    Set("CARET", "JumpTag", 0);
    Caret(3);
    m->MemoKeyPress(m->Memo, key);
    EXPECT_EQ(key, '\t');
}

TEST_F(EditorHostTest, KeysHandledBeforeTheEditor)
{
    SetText("abc");
    Select(0, 2);
    WORD key = VK_ESCAPE;
    m->MemoKeyDown(m->Memo, key, 0);
    EXPECT_FALSE(m->Memo->Selected());
    key = VK_INSERT;
    m->MemoKeyDown(m->Memo, key, 0);
    EXPECT_TRUE(m->Memo->OverWrite());
    Select(1, 1);
    key = VK_DELETE;
    m->MemoKeyDown(m->Memo, key, ssShift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Text(), "ac");
    EXPECT_EQ(Clipboard()->AsText(), "b");
    key = VK_INSERT;
    m->MemoKeyDown(m->Memo, key, ssShift);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(m->LastKeyShift, ssShift);
}

TEST_F(EditorHostTest, ConversionsReselectTheirResult)
{
    SetText("xabcx");
    Select(1, 3);
    m->Item("toUpperMenu")->Click();
    EXPECT_EQ(Text(), "xABCx");
    EXPECT_EQ(m->Memo->SelText(), "ABC");
    Caret(2);
    m->Item("toLowerMenu")->Click();
    EXPECT_EQ(Text(), "xABCx");
    Select(1, 3);
    m->Item("toZenkakuMenu")->Click();
    EXPECT_EQ(m->Memo->SelText(), "ＡＢＣ");
}

TEST_F(EditorHostTest, ClipboardSwapLineSelectionAndPasteFromFile)
{
    SetText("a1b");
    Clipboard()->SetAsText("123456789");
    Select(1, 1);
    m->SwapClipboard(m->Memo);
    EXPECT_EQ(Text(), "a123456789b");
    EXPECT_EQ(m->Memo->SelText(), "123456789");
    EXPECT_EQ(Clipboard()->AsText(), "1");

    SetText("one\r\ntwo\r\n");
    m->Memo->SetRowCol(1, 2);
    m->SelectLine(m->Memo);
    EXPECT_EQ(m->Memo->SelText(), "two");

    const AnsiString file = Dir.Write("part.txt", "line");
    OpenDialogHandler = [&](TOpenDialog* d) {
        EXPECT_EQ(d->Title(), "KELVA DORE");
        d->SetFileName(file);
        return true;
    };
    SetText("ab");
    Caret(1);
    m->Item("PasteFromFileMenu")->Click();
    EXPECT_EQ(Text(), "aline\r\nb");
    OpenDialogHandler = [](TOpenDialog*) { return false; };
    m->Item("PasteFromFileMenu")->Click();
    EXPECT_EQ(Text(), "aline\r\nb");
    OpenDialogHandler = nullptr;
}

TEST_F(EditorHostTest, ClosingTheNearestOpenTag)
{
    SetText("<P>Hello<B>world");
    Caret(16);
    m->Item("CloseNearTag")->Click();
    EXPECT_EQ(Text(), "<P>Hello<B>world</B>");
    m->Item("CloseNearTag")->Click();
    EXPECT_EQ(Text(), "<P>Hello<B>world</B>");
    SetText("<P CLASS=\"x\">a</I>b");
    Caret(19);
    m->Item("CloseNearTag")->Click();
    EXPECT_EQ(Text(), "<P CLASS=\"x\">a</I>b</P>");
    SetText("<A HREF=\"x\">");
    Caret(3);
    m->Item("CloseNearTag")->Click();
    EXPECT_EQ(Text(), "<A HREF=\"x\">");
    // The name ends at a tab or a line break too; a value holding "</" makes no end tag.
    for (const char* open : {"<span\ttitle='a b'>", "<span\r\nclass=x>", "<span title=\"</b>\">"}) {
        SetText(AnsiString(open) + "X");
        Caret(static_cast<int>(Text().size()));
        m->Item("CloseNearTag")->Click();
        EXPECT_EQ(Text(), AnsiString(open) + "X</span>");
    }
    // An end tag closes its start tag in any letter case, as the reader reads them: one in a
    // comment closes nothing. A processing instruction is no element to close.
    const struct {
        const char* text;  // the caret at its end
        const char* added;
    } pairs[] = {
        {"<p><span class=x>text</SPAN> more", ""},
        {"<P>Hello<B>world</b >", ""},
        {"<div>x</DIV\r\n>", ""},
        {"<b>x <!-- </b> --> y", "</b>"},
        {"<p>text<?php echo 1; ?> more", "</p>"},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.text);
        SetText(c.text);
        Caret(static_cast<int>(Text().size()));
        m->Item("CloseNearTag")->Click();
        EXPECT_EQ(Text(), AnsiString(c.text) + c.added);
    }
}

TEST_F(EditorHostTest, TagCommandsOverTheSelection)
{
    // The script built-in re-cases as the menu command does.
    Set("HTML", "TagFormat", 1);
    m->Script->RunStatements({"$t = RefreshTagFormat(\"<A HREF=Y TARGET=Top>\")"});
    EXPECT_EQ(m->Script->VariableValue("$t"), "<a href=Y target=Top>");

    SetText("<B>x</B> <!--c-->\r\n<A HREF=\"Y\">z");
    m->Memo->SelectAll();
    m->Item("RefreshTagFormatInSelection")->Click();
    // The comment gets its blanks inside; the tag after it is still re-cased.
    EXPECT_EQ(Text(), "<b>x</b> <!-- c -->\r\n<a href=\"Y\">z\r\n");

    SetText("<B>x</B> y\r\n<I>z</I>");
    m->Memo->SelectAll();
    m->Item("DeleteAllTagsInSelection")->Click();
    EXPECT_EQ(Text(), "x y\r\nz\r\n");
    SetText("a > b <I>c</I>");
    m->Memo->SelectAll();
    m->Item("DeleteAllTagsInSelection")->Click();
    EXPECT_EQ(Text(), "a > b <I>c</I>\r\n");

    Set("HTML", "TagFormat", 0);
    SetText("one\r\ntwo\r\nthree\r\nfour");
    Select(1, 11);  // from inside "one" to inside "three"
    m->Item("AddBrEachEndLine")->Click();
    EXPECT_EQ(Text(), "one<BR>\r\ntwo<BR>\r\nthree<BR>\r\n\r\nfour");
    SetText("only");
    Caret(2);
    m->Item("AddBrEachEndLine")->Click();
    EXPECT_EQ(Text(), "only<BR>");
}

// The selection's tags are read as the caret's reader reads them, from where the selection begins:
// a script's content holds no tag, a comment is one piece whose text stays, a value keeps its bytes.
TEST_F(EditorHostTest, TheSelectionsTagsAreReadWhereTheSelectionBegins)
{
    const AnsiString page = "<html><head><script>\r\nif (a<b && c>d) { s = \"<p>\"; }\r\n</script></head>\r\n"
                            "<body><!-- <p class=x> a<b --><img src=\"a.gif\" alt='my photo'>\r\n"
                            "<p title = \"two words\">t</p><a href=x>y</a>";
    const struct {
        const char* from;  // the selection begins at it and runs to the end
        const char* refreshed;
        const char* deleted;
    } cases[] = {
        {"<html>",
         "<HTML><HEAD><SCRIPT>\r\nif (a<b && c>d) { s = \"<p>\"; }\r\n</SCRIPT></HEAD>\r\n<BODY><!-- <p class=x> a<b -->"
         "<IMG SRC=\"a.gif\" ALT='my photo'>\r\n<P TITLE = \"two words\">t</P><A HREF=x>y</A>\r\n",
         "\r\nif (a<b && c>d) { s = \"<p>\"; }\r\n\r\n\r\nty\r\n"},
        // Inside the script.
        {"c>d)",
         "c>d) { s = \"<p>\"; }\r\n</SCRIPT></HEAD>\r\n<BODY><!-- <p class=x> a<b --><IMG SRC=\"a.gif\" ALT='my photo'>\r\n"
         "<P TITLE = \"two words\">t</P><A HREF=x>y</A>\r\n",
         "c>d) { s = \"<p>\"; }\r\n\r\n\r\nty\r\n"},
        // Inside the comment.
        {"a<b -->",
         "a<b --><IMG SRC=\"a.gif\" ALT='my photo'>\r\n<P TITLE = \"two words\">t</P><A HREF=x>y</A>\r\n",
         "a<b -->\r\nty\r\n"},
        // Inside a value of a tag.
        {"photo'", "photo'>\r\n<P TITLE = \"two words\">t</P><A HREF=x>y</A>\r\n", "photo'>\r\nty\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const int from = static_cast<int>(page.find(c.from));
        const int length = static_cast<int>(page.size()) - from;
        SetText(page);
        Select(from, length);
        m->Item("RefreshTagFormatInSelection")->Click();
        EXPECT_EQ(Text(), page.substr(0, from) + c.refreshed);
        SetText(page);
        Select(from, length);
        m->Item("DeleteAllTagsInSelection")->Click();
        EXPECT_EQ(Text(), page.substr(0, from) + c.deleted);
    }
}

// A quoted value runs over a line break to its partner quote, and holds no tag: re-casing keeps
// its bytes and deleting the tags takes the whole tag.
TEST_F(EditorHostTest, TheSelectionsTagsKeepAValueOverALineBreak)
{
    const AnsiString page = "<p onclick=\"x=1;\r\nif(a<b)go()\">text</p>";
    SetText(page);
    m->Memo->SelectAll();
    m->Item("RefreshTagFormatInSelection")->Click();
    EXPECT_EQ(Text(), "<P ONCLICK=\"x=1;\r\nif(a<b)go()\">text</P>\r\n");
    SetText(page);
    m->Memo->SelectAll();
    m->Item("DeleteAllTagsInSelection")->Click();
    EXPECT_EQ(Text(), "text\r\n");
}

// A tag that a browser reads with a quote or a "<" in a name is markup being written: the
// selection's commands keep it and the text it spans byte for byte, and read on from its ">".
TEST_F(EditorHostTest, TheSelectionsTagsLeaveMarkupBeingWrittenAsItStands)
{
    const struct {
        const char* page;
        const char* recased;  // after 選択範囲のタグの書式を更新, names in upper case
        const char* deleted;  // after 選択範囲のタグを削除
    } cases[] = {
        // An open quote's wrong partner: the names after it hold quotes, up to the ">" after "class=x".
        {"<p>a <a href=\"\r\nHe said \"hi\" to me.\r\n<p class=x>t</p>",
         "<P>a <a href=\"\r\nHe said \"hi\" to me.\r\n<p class=x>t</P>",
         "a <a href=\"\r\nHe said \"hi\" to me.\r\n<p class=x>t"},
        // The value runs over the markup to the next quote: one tag being written, every byte kept.
        {"<a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\" alt=\"pic\">",
         "<a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\" alt=\"pic\">",
         "<a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\" alt=\"pic\">"},
        {"<p>a <a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\">\r\nend",
         "<P>a <a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\">\r\nend",
         "a <a href=\"\r\n<p>one</p>\r\n<img src=\"b.gif\">\r\nend"},
        // A tag typed before the text and markup after it: its names run to the ">" of "<b>".
        {"<p>a <img src=\"a.gif\"\r\nSome text here <b>x</b>",
         "<P>a <img src=\"a.gif\"\r\nSome text here <b>x</B>",
         "a <img src=\"a.gif\"\r\nSome text here <b>x"},
        // A "<" in an attribute's name or in the element's name.
        {"<p>a <b x</p>\r\n<p>b</p>", "<P>a <b x</p>\r\n<P>b</P>", "a <b x</p>\r\nb"},
        {"<p>a <b</p> c", "<P>a <b</p> c", "a <b</p> c"},
        // An apostrophe in a single-quoted value.
        {"<p title='it's' class=x>t</p>", "<p title='it's' class=x>t</P>", "<p title='it's' class=x>t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        SetText(c.page);
        SelectAllAndChoose("RefreshTagFormatInSelection");
        EXPECT_EQ(Text(), AnsiString(c.recased) + "\r\n");
        SetText(c.page);
        SelectAllAndChoose("DeleteAllTagsInSelection");
        EXPECT_EQ(Text(), AnsiString(c.deleted) + "\r\n");
    }
}

TEST_F(EditorHostTest, TrailingBlanksGoAndTheDocumentIsMarkedModified)
{
    SetText("a \t\r\nb\r\n  c  ");
    const AnsiString caption = m->Caption();
    m->Item("DeleteEndLineSpace")->Click();
    EXPECT_EQ(Text(), "a\r\nb\r\n  c\r\n");
    EXPECT_EQ(m->Caption(), caption + " （更新）");
    m->Memo->Undo();
    EXPECT_EQ(Text(), "a \t\r\nb\r\n  c  ");
}

// Every command that moves document text carries its length: a NUL byte is text like any other.
TEST_F(EditorHostTest, CommandsOverTextWithNulBytesKeepEveryByte)
{
    using namespace std::string_literals;
    struct Case {
        const char* Command;
        std::string Text, Expected;
    } cases[] = {
        {"DeleteEndLineSpace", "a\0b  \r\nx\0y \r\n\0z"s, "a\0b\r\nx\0y\r\n\0z\r\n"s},
        {"toUpperMenu", "ab\0cd\0"s, "AB\0CD\0"s},
        {"toLowerMenu", "AB\0CD\0"s, "ab\0cd\0"s},
        {"toZenkakuMenu", "a\0b"s, "ａ\0ｂ"s},
        {"toHankakuMenu", "ａ\0ｂ"s, "a\0b"s},
        {"toZenkakuKataMenu", "あ\0い"s, "ア\0イ"s},
        {"toZenkakuHiraMenu", "ア\0イ"s, "あ\0い"s},
        {"DeleteAllTagsInSelection", "<B>a\0b</B>\0c"s, "a\0b\0c\r\n"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        SetText(c.Text);
        m->Memo->SelectAll();
        m->Item(c.Command)->Click();
        EXPECT_EQ(Text(), c.Expected);
    }
    // Any text put in at the caret.
    SetText("ab");
    Caret(1);
    m->Memo->SetSelText("x\0y"s);
    EXPECT_EQ(Text(), "ax\0yb"s);
}

TEST_F(EditorHostTest, BoxSelectionAndWordWrapToggleTheirSettings)
{
    m->Item("BoxSelectionMode")->Click();
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("CARET", "SelectionMode", -1), 1);
    EXPECT_EQ(m->Memo->SelectionMode(), smBox);
    m->Item("BoxSelectionMode")->Click();
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("CARET", "SelectionMode", -1), 0);
    EXPECT_EQ(m->Memo->SelectionMode(), smLine);

    m->SetBounds(0, 0, 4000, 600);
    m->Item("EnableWordWrap")->Click();
    EXPECT_TRUE(m->Memo->WordWrap());
    EXPECT_EQ(m->Memo->WrapOption()->WrapByte(), 250);
    EXPECT_EQ(m->Memo->ScrollBars(), ssVertical);
    m->Item("EnableWordWrap")->Click();
    EXPECT_FALSE(m->Memo->WordWrap());
    EXPECT_EQ(m->Memo->ScrollBars(), ssBoth);
}

TEST_F(EditorHostTest, EditMenuStatesFollowTheEditor)
{
    SetText("abc");
    Caret(1);
    Clipboard()->SetAsText("");
    m->EditMenu->Click();
    EXPECT_FALSE(m->Item("EditCopy")->Enabled());
    EXPECT_TRUE(m->Item("SelectWordUnderPos")->Enabled());
    EXPECT_FALSE(m->Item("EditPaste")->Enabled());
    EXPECT_FALSE(m->Item("EditUndo")->Enabled());
    Select(0, 2);
    m->Memo->SetSelText("z");
    Select(0, 1);
    Clipboard()->SetAsText("q");
    m->EditMenu->Click();
    EXPECT_TRUE(m->Item("EditCopy")->Enabled());
    EXPECT_TRUE(m->Item("EditUndo")->Enabled());
    EXPECT_FALSE(m->Item("DeleteWord")->Enabled());
    EXPECT_TRUE(m->Item("EditPaste")->Enabled());
    EXPECT_EQ(m->Item("EditCopy")->ShortCut(), ShortCut('C', ssCtrl));
    m->FindMenu->Click();
    EXPECT_FALSE(m->Item("FindToBottom")->Enabled());
}

}  // namespace
