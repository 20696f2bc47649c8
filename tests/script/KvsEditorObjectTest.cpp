// The editor object Main.Memo as scripts call it: caret and selection, line lists, clipboard, queued keys, attributes and its error reports.
#include "script/KvsTesting.h"

#include "html/Thtmlmethod.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"

namespace {

const char* const VarMsg = "呼び出したメソッドの引数が不足、あるいは多すぎます。マニュアルを参照してください。";

class KvsEditorTest : public KvsTest {
protected:
    void SetUp() override
    {
        KvsTest::SetUp();
        Html = std::make_unique<THtmlMethod>(THtmlMethod::THost{Folder() + "/Kelvadore.ini", {}, {}, [this] { return Memo; }, {}});
        Kvs->HtmlMethod = Html.get();
    }
    void TearDown() override
    {
        Kvs->HtmlMethod = nullptr;
        Html.reset();
        KvsTest::TearDown();
    }
    // The editor holds Text with Length bytes selected from Start.
    void Edit(const AnsiString& Text, int Start, int Length = 0)
    {
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelection(Start, Length);
    }
    AnsiString Text() const { return Memo->Lines()->GetTextStr(); }
    std::unique_ptr<THtmlMethod> Html;
};

TEST_F(KvsEditorTest, CaretAndSelectionMembersAreHandedAsTheScriptSeesThem)
{
    Edit("abc\r\ndefgh\r\nij\r\n", 0);
    Run("$start = Main.Memo.GetSelStart()\n"
        "Main.Memo.Down(1)\nMain.Memo.Right(3)\n"
        "$row = Main.Memo.GetRow()\n$col = Main.Memo.GetCol()\n"
        "Main.Memo.Left()\n$same = Main.Memo.GetCol()\n"
        "Main.Memo.SetSelStart(2)\n$sel = Main.Memo.GetSelStart()\n"
        "Main.Memo.SetSelLength(2)\nMain.Memo.SetSelLength(3)\n$text = Main.Memo.GetSelText()\n"
        "Main.Memo.SetSelLength(x)\n$still = Main.Memo.GetSelText()\n"
        "$top = Main.Memo.GetTopRow()\n$topcol = Main.Memo.GetTopCol()\n");
    EXPECT_EQ(Var("$start"), "1");  // 1-based: the caret before the first character
    EXPECT_EQ(Var("$row"), "1");
    EXPECT_EQ(Var("$col"), "3");
    EXPECT_EQ(Var("$same"), "3");  // empty brackets: one empty argument, moved by 0
    EXPECT_EQ(Var("$sel"), "2");
    EXPECT_EQ(Var("$text"), "bc\r\nd");  // 2 bytes, then 3 more
    EXPECT_EQ(Var("$still"), "bc\r\nd");  // not a number: adds nothing
    EXPECT_EQ(Var("$top"), "0");
    EXPECT_EQ(Var("$topcol"), "0");
    EXPECT_EQ(Log(), "");
}

TEST_F(KvsEditorTest, WrongCountsMissingMethodsAndObjectsAreReported)
{
    Edit("abc", 1);
    auto* other = new TComponent(Main);
    other->SetName("Other");
    auto* fake = new TComponent(other);
    fake->SetName("Memo");  // a component of that name that is no editor
    Run("Main.Memo.Left(1, 2)\nMain.Memo.Paste()\nmain.memo.Right(1)\nMain.Memo.insert(x)\nMain.Nothing.Insert(x)\n"
        "Main.Other.Memo.Insert(x)\n$v = Main.Memo.GetTagAttribute(HREF=)\n");
    EXPECT_EQ(Memo->SelStart(), 2);  // only the lower-case path moved it
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Var("$v"), "Main.Memo.GetTagAttribute(HREF=)");  // the call stays in the call text
    const AnsiString notMember = "呼び出されたメソッドは Main.Memo のメンバーではありません。";
    EXPECT_EQ(Log(), Entry("Mthd_Var", "Main.Memo.GetTagAttribute(HREF=)", "Memo", VarMsg) +
                         Entry("NoObject", "Main.Nothing.Insert(x)", "Main.Nothing",
                               "参照しようとしたオブジェクト Main.Nothing が見つかりませんでした。") +
                         Entry("Mthd_MNotFound", "Main.Memo.insert(x)", "Main.Memo", notMember) +
                         Entry("Mthd_MNotFound", "Main.Memo.Paste()", "Main.Memo", notMember) +
                         Entry("Mthd_Var", "Main.Memo.Left(1, 2)", "Memo", VarMsg));
}

TEST_F(KvsEditorTest, ListExpandSelectionAndSelectLine)
{
    struct Case {
        AnsiString Text;
        int Start, Length;
        AnsiString Statement, Result;
    } cases[] = {
        // three lines with their line break: the text before each, the break kept
        {"a\r\nb\r\nc\r\nd", 0, 9, "Main.Memo.List(0, \"> \")", "> a\r\n> b\r\n> c\r\nd"},
        // several lines without a final break gain one
        {"a\r\nb\r\nc", 0, 7, "Main.Memo.List(1, ;)", "a;\r\nb;\r\nc;\r\n"},
        // one whole row with its break: the row gets the text and loses its break
        {"a\r\nb\r\n", 0, 3, "Main.Memo.List(1, ;)", "a;b\r\n"},
        // another mode leaves the lines as they are
        {"a\r\nb", 0, 4, "Main.Memo.List(2, ;)", "a\r\nb\r\n"},
        {"a\r\nb", 1, 0, "Main.Memo.List(0, ;)", "a\r\nb"},  // no selection: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Statement + " on " + c.Text);
        Edit(c.Text, c.Start, c.Length);
        Run(c.Statement);
        EXPECT_EQ(Text(), c.Result);
    }
    // From the middle of row 3 to the middle of row 5: rows 3 to 5 entirely, no final break.
    Edit("r0\r\nr1\r\nrow2\r\nrow three\r\nrow4\r\nrow five\r\nr6\r\n", 10, 16);
    Run("Main.Memo.ExpandSelection()");
    EXPECT_EQ(Memo->SelText(), "row2\r\nrow three\r\nrow4");
    Edit("r0\r\n\trow\r\n", 6);
    Run("Main.Memo.SelectLine()");
    EXPECT_EQ(Memo->SelText(), "\trow");
    EXPECT_EQ(Log(), "");
}

TEST_F(KvsEditorTest, ClipboardExchangeAndEditing)
{
    Edit("1xy2", 1, 2);
    Clipboard()->SetAsText("abc");
    Run("Main.Memo.ClipExchange()");
    EXPECT_EQ(Text(), "1abc2");
    EXPECT_EQ(Memo->SelText(), "abc");
    EXPECT_EQ(Clipboard()->AsText(), "xy");
    Run("Main.Memo.CutToClipboard()\nMain.Memo.Insert(\"<b>, </b>\")\nMain.Memo.Undo()\nMain.Memo.Redo()\n"
        "Main.Memo.SelectAll()\nMain.Memo.CopyToClipboard()\nMain.Memo.CleanSelection()\n");
    EXPECT_EQ(Text(), "1<b>, </b>2");
    EXPECT_EQ(Clipboard()->AsText(), "1<b>, </b>2");
    EXPECT_FALSE(Memo->Selected());
    // Without the clip log the selection stays where it is.
    Run("Main.Memo.SelectAll()\nMain.Memo.CutToClipLog()\n");
    EXPECT_EQ(Text(), "1<b>, </b>2");
    std::vector<AnsiString> clips;
    Kvs->Services.AddClip = [&](const AnsiString& t) { clips.push_back(t); };
    Run("Main.Memo.CutToClipLog()\nMain.Memo.Insert(x)\nMain.Memo.SelectAll()\nMain.Memo.ClearSelection()\nMain.Memo.Insert(yz)\n"
        "Main.Memo.Clear()\n$empty = Main.Memo.GetSelText()\n");
    EXPECT_EQ(clips, std::vector<AnsiString>{"1<b>, </b>2"});
    EXPECT_EQ(Text(), "");
}

TEST_F(KvsEditorTest, KeysAreQueuedForTheResolvedEditor)
{
    Main->SetBounds(0, 0, 400, 300);
    Main->Show();
    auto* other = NewObject<TEditor>(Main);
    other->SetName("Other");
    other->SetParent(Main);
    Memo->SetParent(Main);
    Edit("abc\r\n", 1);
    Run("Main.Memo.Delete()\n$now = Main.Memo.GetSelText()\n");
    EXPECT_EQ(Text(), "abc\r\n");  // the key has not arrived while the script runs
    other->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(Text(), "ac\r\n");  // it went to Memo although Other had the focus
    Run("Main.Memo.Return()\nMain.Memo.BackSpace()\nMain.Memo.BackSpace()\n");
    Application->ProcessMessages();
    EXPECT_EQ(Text(), "c\r\n");
    EXPECT_EQ(other->Lines()->GetTextStr(), "");
}

TEST_F(KvsEditorTest, AttributeMethodsWorkOnTheCaretRanges)
{
    Edit("<A HREF=\"x.htm\">link</A>\r\n<style>\r\np { color: red }\r\n</style>\r\n", 3);
    Run("Main.Memo.RenewCaretInfo()\n$href = Main.Memo.GetTagAttribute(HREF=, $caret.TagRange.x1, $caret.TagRange.x2)\n"
        "Main.Memo.SetTagAttribute(TARGET=, _top, $caret.TagRange.x1, $caret.TagRange.x2)\n");
    EXPECT_EQ(Var("$href"), "x.htm");
    EXPECT_EQ(Memo->Lines()->Strings(0), "<A HREF=\"x.htm\" TARGET=\"_top\">link</A>");
    Memo->SetSelection(static_cast<int>(Text().find("color")), 0);
    Run("Main.Memo.RenewCaretInfo()\n$c = Main.Memo.GetCssAttribute(color, $caret.CssRange.x1, $caret.CssRange.x2)\n");
    EXPECT_EQ(Var("$c"), " red");  // as written after the colon
    // A strict number that is no number fails the statement as a conversion error does.
    Run("$d = Main.Memo.GetCssAttribute(color, x, 1)\n$after = reached\n");
    EXPECT_EQ(Var("$d"), "");
    EXPECT_EQ(Var("$after"), "");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Log().find("SYS_FatalError"), AnsiString::npos);
}

TEST_F(KvsEditorTest, AbsurdArgumentsChangeNothingHarmful)
{
    const AnsiString huge(10u << 20, 'x');
    Edit("abc\r\ndef\r\n", 2);
    Kvs->SetVariable("$huge", huge);
    Run("Main.Memo.Left(-2147483648)\nMain.Memo.Right(99999999999999)\nMain.Memo.Up(2147483647)\nMain.Memo.Down(-2147483648)\n"
        "Main.Memo.SetRow(-5)\nMain.Memo.SetCol(2147483647)\nMain.Memo.SetTopRow(2147483647)\nMain.Memo.SetTopCol(-1)\n"
        "Main.Memo.SetSelStart(-2147483648)\nMain.Memo.SetSelStart(2147483647)\nMain.Memo.SetSelLength(2147483647)\n"
        "Main.Memo.SetSelLength(2147483647)\nMain.Memo.SetSelLength(-2147483648)\n"
        "Main.Memo.SetTagAttribute(A=, b, -100, 2147483647)\nMain.Memo.SetStyleAttribute(a, b, 2147483647, 2147483647)\n"
        "Main.Memo.SetCssAttribute(a, b, -1, -1)\n$g = Main.Memo.GetTagAttribute(A=, -2147483648, 2147483647)\n"
        "$h = Main.Memo.GetCssAttribute(a, 2147483647, -5)\nMain.Memo.List(0)\nMain.Memo.SetTopRow()\n"
        "Main.Memo.SetSelStart(1)\nMain.Memo.Insert(\"$huge\")\n");
    const AnsiString text = Text();
    EXPECT_EQ(text.size(), huge.size() + 10) << text.substr(huge.size(), 200);
    EXPECT_EQ(text.compare(0, huge.size(), huge), 0);
    EXPECT_TRUE(Boxes.empty());
}

}  // namespace

namespace {

TEST_F(KvsEditorTest, CloseTagClosesTheNearestOpenTag)
{
    const struct {
        AnsiString Text;
        AnsiString Result;
    } cases[] = {
        {"<P><B>text", "<P><B>text</B>"},
        {"<B><I>x</I>", "<B><I>x</I>"},  // the nearest tag is closed already: nothing
        {"<A HREF=\"x\">link", "<A HREF=\"x\">link</A>"},
        {"<b>x</B>", "<b>x</B>"},  // an end tag in any letter case closes it
        {"<DIV><!-- c -->", "<DIV><!-- c --></DIV>"},
        {"text", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Edit(c.Text, static_cast<int>(c.Text.size()));
        Run("Main.Memo.CloseTag()");
        EXPECT_EQ(Text(), c.Result);
    }
    Edit("<P class=x>", 3);  // inside a tag
    Run("Main.Memo.CloseTag()");
    EXPECT_EQ(Text(), "<P class=x>");
}

TEST_F(KvsEditorTest, RefreshAndDeleteTagsWorkOnTheSelectionAndInsertTagWraps)
{
    TIniFile(Folder() + "/Kelvadore.ini").WriteString("HTML", "TagFormat", "1");
    Edit("x <P CLASS=\"A\"><B>y</B> z\r\nnext", 0, 25);
    Run("Main.Memo.RefreshTags()");
    EXPECT_EQ(Text(), "x <p class=\"A\"><b>y</b> z\r\n\r\nnext");  // the one-line selection gains a line break
    Edit("a <B>b</B> c", 0, 12);
    Run("Main.Memo.DeleteTags()");
    EXPECT_EQ(Text(), "a b c\r\n");
    Edit("x > y <B>z</B>", 0, 14);
    Run("Main.Memo.DeleteTags()");
    EXPECT_EQ(Text(), "x > y <B>z</B>\r\n");  // the first ">" comes before the first "<"
    Edit("a <b>b</b> c", 0);
    Run("Main.Memo.DeleteTags()");  // no selection: nothing
    EXPECT_EQ(Text(), "a <b>b</b> c");
    Edit("one two", 4, 3);
    Run("Main.Memo.InsertTag(<EM>, </EM>)");
    EXPECT_EQ(Text(), "one <em>two</em>");
    EXPECT_EQ(Memo->SelText(), "two");
    ASSERT_GE(Html->InsertTagLog()->Count(), 1);
    EXPECT_EQ(Html->InsertTagLog()->Strings(0), "<EM>|</EM>");
}

}  // namespace

namespace {

TEST_F(KvsEditorTest, TheSenderRenewsItsCaretContextThroughThis)
{
    Edit("<TD class=a>x</TD>", 4);
    WriteScript("event Main.Memo.onMouseUp()\n{\n$this.RenewCaretInfo()\n$name = $caret.TagName\n};\n");
    Fire(Memo, 4);
    EXPECT_EQ(Var("$name"), "TD");
    EXPECT_EQ(Var("$caret.TagRange.x2"), "12");
    EXPECT_EQ(Log(), "");
}

}  // namespace
