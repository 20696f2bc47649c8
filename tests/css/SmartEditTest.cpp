// Smart edit in the main editor as the user types: definitions read from sedit.dat, the tag at the caret, closing unfinished tags, the attribute and value lists, what a choice writes, the list's keys, the settings and broken definition files.
#include "TypingTesting.h"

#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"

namespace {

const char* const kDefinitions =
    "[A]{close}\r\n"
    "HREF=\r\n"
    "TARGET=_blank,_self,_top\r\n"
    "NAME=\r\n"
    "\r\n"
    "[TABLE]{close}\r\n"
    "BORDER=0,1,2\r\n"
    "BGCOLOR=#FF0000,#00ff00\r\n"
    "\r\n"
    "[TD]{close}\r\n"
    "NOWRAP\r\n"
    "ALIGN=left,center,right,justify,char\r\n"
    "\r\n"
    "[IMG]\r\n"
    "ALT=*\r\n"
    "TITLE=only\r\n"
    "CLASS=%class\r\n"
    "ID=%id\r\n"
    "\r\n"
    "[BR]\r\n"
    "\r\n"
    "[!--]\r\n"
    "\r\n";

class SmartEditTest : public TypingTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartWith(kDefinitions);
    }
    bool Shown() const { return SE->Showing(); }
};

TEST(SmartEditDefinitions, LinesBecomeTagsAndAttributesInFileOrder)
{
    TStringList lines;
    lines.SetText(
        "stray line before any tag\r\n"
        "[FONT]{close} comment\r\n"
        "SIZE=1,,3,\r\n"
        "FACE=\r\n"
        "COMPACT\r\n"
        "[SPAN]\r\n"
        "\r\n"
        "ignored=outside\r\n"
        "[no end\r\n"
        "X=a\r\n");
    const auto tags = TSmartEdit::ParseDefinitions(&lines);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Name, "FONT");
    EXPECT_TRUE(tags[0].Close);
    ASSERT_EQ(tags[0].Attributes.size(), 4u);
    EXPECT_EQ(tags[0].Attributes[0].Name, "SIZE");
    EXPECT_EQ(tags[0].Attributes[0].Values, (std::vector<AnsiString>{"1", "", "3"}));
    EXPECT_TRUE(tags[0].Attributes[1].HasValue);
    EXPECT_TRUE(tags[0].Attributes[1].Values.empty());
    EXPECT_FALSE(tags[0].Attributes[2].HasValue);
    // A "[" line directly under a definition is one of its attributes.
    EXPECT_EQ(tags[0].Attributes[3].Name, "[SPAN]");
    EXPECT_EQ(tags[1].Name, "");
    EXPECT_FALSE(tags[1].Close);
    ASSERT_EQ(tags[1].Attributes.size(), 1u);
}

TEST_F(SmartEditTest, AnUnfinishedTagIsClosedWithItsEndTagAndTheListOpens)
{
    Type("<TABLE ");
    EXPECT_EQ(Text(), "<TABLE></TABLE>");
    EXPECT_EQ(Caret(), 6);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Items(SE->List()), (std::vector<AnsiString>{"BORDER", "BGCOLOR"}));
    EXPECT_EQ(SE->TagStart(), 1);
    EXPECT_EQ(SE->TagLength(), 7);
    // The name goes into the end tag as typed; without CloseTag only ">" comes.
    Key(VK_ESCAPE);
    SetText("", 0);
    Type("<table ");
    EXPECT_EQ(Text(), "<table></table>");
    TMain::WriteIniInteger("Kelvadore.ini", "SMARTEDIT", "CloseTag", 0);
    M->SmartEdit->LoadDefinitions();
    SetText("", 0);
    Type("<TABLE ");
    EXPECT_EQ(Text(), "<TABLE>");
    EXPECT_TRUE(Shown());
}

TEST_F(SmartEditTest, TagsThatOpenNothing)
{
    // A comment gets its end and keeps the caret inside it, where the blank goes.
    Type("<!-- ");
    EXPECT_EQ(Text(), "<!-- -->");
    EXPECT_EQ(Caret(), 5);
    EXPECT_FALSE(Shown());
    // A tag without attributes is closed and passed.
    SetText("", 0);
    Type("<BR ");
    EXPECT_EQ(Text(), "<BR> ");
    EXPECT_FALSE(Shown());
    // A name with a double-byte character, an unknown tag, text outside any tag: the blank is typed.
    for (const char* typed : {"<Aあ ", "<P ", "plain "}) {
        SetText("", 0);
        Type(typed);
        EXPECT_EQ(Text(), typed);
        EXPECT_FALSE(Shown()) << typed;
    }
    // A line break between "<" and the caret.
    SetText("<A\r\n", 4);
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_FALSE(Shown());
}

TEST_F(SmartEditTest, ACommentIsTheTagOfTheCommentDefinition)
{
    Dir.Write("sedit.dat", "[A]\r\nHREF=\r\n\r\n[!--]\r\nX\r\n\r\n");
    SE->LoadDefinitions();
    // Typed, it is closed and the caret stays just after its "<!--".
    Type("<!-- ");
    EXPECT_EQ(Text(), "<!---->");
    EXPECT_EQ(Caret(), 4);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Items(SE->List()), std::vector<AnsiString>{"X"});
    // A finished one holds no tag: inside the "<A>" it holds, the list is the comment's.
    Key(VK_ESCAPE);
    SetText("<!-- <A> -->", 7);
    Key(VK_SPACE, ssCtrl, " ");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Items(SE->List()), std::vector<AnsiString>{"X"});
    EXPECT_EQ(Text(), "<!-- <A> -->");
}

// Space types only the blank where the markup reader reads no tag being typed or finished at the
// caret: in a script, a style, a comment's text or a value. Where the "<" before the caret does
// begin a tag, it is closed and the list opens as before.
TEST_F(SmartEditTest, ASpaceInAScriptAStyleACommentOrAValueIsOnlyABlank)
{
    Dir.Write("sedit.dat", "[A]{close}\r\nHREF=\r\n\r\n[TD]{close}\r\nALIGN=\r\n\r\n[P]\r\nCLASS=\r\n\r\n[!--]\r\nX\r\n\r\n");
    SE->LoadDefinitions();
    const struct {
        const char* Before;  // the caret after it
        const char* After;
        const char* Closed;  // the text once the tag is closed, null when only the blank comes
    } cases[] = {
        {"<script>\r\nif (n<a", ")\r\n</script>", nullptr},
        {"<SCRIPT type=\"text/javascript\">x = y<td", "</SCRIPT>", nullptr},
        {"<script>\r\n<!--", "\r\n//--></script>", nullptr},
        {"<style>\r\n/* 1<a", " */\r\n</style>", nullptr},
        {"<!-- a<a", " -->", nullptr},
        {"<!-- see", " the -->", nullptr},
        {"<a title=\"x", " y\">", nullptr},
        {"<a title='x", " y'>", nullptr},
        // A value runs over a line break to its partner quote.
        {"<a title=\"line one\r\n<a", " y\">", nullptr},
        {"<script>x<a</script>\r\n<a", "", "<script>x<a</script>\r\n<a></a>"},
        {"<p title=\"1<a\">1 <td", "", "<p title=\"1<a\">1 <td></td>"},
        {"<!-- x -->\r\n<td", "", "<!-- x -->\r\n<td></td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        const AnsiString before = c.Before;
        SetText(before + c.After, static_cast<int>(before.size()));
        Type(" ");
        if (c.Closed) {
            EXPECT_EQ(Text(), c.Closed);
            EXPECT_TRUE(Shown());
        } else {
            EXPECT_EQ(Text(), before + " " + c.After);
            EXPECT_FALSE(Shown());
        }
        Key(VK_ESCAPE);
    }
    // Ctrl+Space asks for the list, but a "<" in a script begins no tag to close either, and a
    // tag being written (a quote in a name: "s'" after the value 'it') opens none though its
    // element has a definition: only the blank comes.
    const struct {
        const char* Text;    // "|": the caret
        const char* Typed;   // the text after the key; null where only what it must not add is known
        const char* Absent;  // what the key must not add, or null
    } ctrlCases[] = {
        {"<script>if (n<a|</script>", nullptr, "</a>"},
        {"<p title='it's' cl|ass=x>t</p>", "<p title='it's' cl ass=x>t</p>", nullptr},
    };
    for (const auto& c : ctrlCases) {
        SCOPED_TRACE(c.Text);
        const AnsiString text = c.Text;
        const size_t caret = text.find('|');
        SetText(text.substr(0, caret) + text.substr(caret + 1), static_cast<int>(caret));
        Key(VK_SPACE, ssCtrl, " ");
        EXPECT_FALSE(Shown());
        if (c.Absent) {
            EXPECT_EQ(Text().find(c.Absent), AnsiString::npos) << Text();
        }
        if (c.Typed) {
            EXPECT_EQ(Text(), c.Typed);
        }
        Key(VK_ESCAPE);
    }
}

// A "<td" typed on the line below an open quote, in the middle of a page whose lines each hold a
// '"' and a "'": in the editor's text the quote's partner is on the line after the caret, in the text
// as typed it has none, so the "<td" begins a tag there and Space closes it and opens the list. The
// same after the page was read far below the caret, past the quote's partner, with a '<a href="'
// typed at the end (the editor's last '"') or a '"' alone typed there: what the reader kept of
// the editor's text serves the text as typed only up to that quote.
TEST_F(SmartEditTest, ATagTypedBelowAQuoteWhosePartnerLiesPastTheCaretOpensAfterReadingsBelow)
{
    AnsiString lines;
    for (int i = 0; i < 1500; ++i) lines += "<a href=\"x.htm\" title='t'>a</a>\r\n";
    const AnsiString typed = "<i title=\"\r\n<td";
    const struct {
        const char* What;
        const char* AtTheEnd;  // typed at the end of the page before the caret is read there
    } cases[] = {{"nothing read before", nullptr}, {"read below", ""}, {"read below a link typed", "<a href=\""}, {"read below a quote", "\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const AnsiString page = lines + lines;
        SetText(page, 0);
        if (c.AtTheEnd) {
            editsel::SetSelStart(M->Memo, static_cast<int>(page.size()));
            editsel::SetSelText(M->Memo, c.AtTheEnd);
            int open = -1, close = -1;
            const int end = M->Memo->ListStore()->TextLength();
            htmltext::CaretMarkupAt(editsel::RangeOf(M->Memo), end, 1000, open, close, editsel::KeyOf(M->Memo));
        }
        editsel::SetSelStart(M->Memo, static_cast<int>(lines.size()));
        editsel::SetSelText(M->Memo, typed);
        Type(" ");
        EXPECT_EQ(Text().substr(lines.size() - 40, 120), (lines + typed + "></td>" + lines).substr(lines.size() - 40, 120));
        EXPECT_TRUE(Shown());
        Key(VK_ESCAPE);
    }
}

TEST_F(SmartEditTest, ChoosingAnAttributeWithValuesOpensThemAndWritesTheChosenOne)
{
    Type("<A ");
    ASSERT_TRUE(Shown());
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(SelectedItem(SE->List()), "TARGET");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(SE->Level(), 1);
    EXPECT_EQ(Items(SE->List()), (std::vector<AnsiString>{"_blank", "_self", "_top"}));
    EXPECT_EQ(SelectedItem(SE->List()), "_blank");
    Key(VK_DOWN);
    Key(VK_SPACE, 0, " ");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<A TARGET=\"_self\"></A>");
    EXPECT_EQ(Caret(), 17);
    EXPECT_TRUE(M->Memo->Focused());
    // Again on the finished tag: the value list starts at the present value, the row shows it.
    // Ctrl+Space as the window system gives it, without text.
    SetText(Text(), 17);
    Key(VK_SPACE, ssCtrl);
    ASSERT_TRUE(Shown());
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(SelectedItem(SE->List()), "_self");
    // Esc goes back to the attributes, reading the tag again; Esc there closes.
    Key(VK_ESCAPE);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(SE->Level(), 0);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<A TARGET=\"_self\"></A>");
}

TEST_F(SmartEditTest, WhatEachKindOfAttributeWrites)
{
    const struct {
        const char* Before;  // the caret after its last character, inside the tag
        const char* After;   // the rest of the text
        const char* Attribute;
        const char* Result;
        int SelStart;
        int SelLength;
    } cases[] = {
        // No value words: an empty value, the caret between the quotes.
        {"<A", ">", "HREF", "<A HREF=\"\">", 9, 0},
        // No value words and a value present: written again and selected.
        {"<A NAME=\"top\"", ">", "NAME", "<A NAME=\"top\">", 9, 3},
        // A bare attribute stands alone.
        {"<TD", ">", "NOWRAP", "<TD NOWRAP>", 10, 0},
        // A single value word is written at once; "*" writes the present value or an empty one.
        {"<IMG", ">", "TITLE", "<IMG TITLE=\"only\">", 17, 0},
        {"<IMG", ">", "ALT", "<IMG ALT=\"\">", 10, 0},
        {"<IMG ALT=\"x\"", ">", "ALT", "<IMG ALT=\"x\">", 10, 1},
    };
    for (const auto& c : cases) {
        const AnsiString before = c.Before;
        SetText(before + c.After, static_cast<int>(before.size()));
        Key(VK_SPACE, ssCtrl, " ");
        ASSERT_TRUE(Shown()) << c.Before;
        const auto items = Items(SE->List());
        const int row = static_cast<int>(std::find(items.begin(), items.end(), c.Attribute) - items.begin());
        SE->List()->SetItemIndex(row);
        Key(VK_RETURN, 0, "\r");
        EXPECT_FALSE(Shown()) << c.Attribute;
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(M->Memo->SelStart(), c.SelStart) << c.Result;
        EXPECT_EQ(M->Memo->SelLength(), c.SelLength) << c.Result;
    }
}

TEST_F(SmartEditTest, AValueListThatExpandsToNothingStaysOpenEmpty)
{
    SetText("<IMG>", 4);
    Key(VK_SPACE, ssCtrl, " ");
    SE->List()->SetItemIndex(2);
    Key(VK_RETURN, 0, "\r");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(SE->Level(), 1);
    EXPECT_TRUE(Items(SE->List()).empty());
    // Nothing to choose: Enter writes nothing.
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "<IMG>");
}

TEST_F(SmartEditTest, ClassesAndIdsComeFromThePageAndItsSheetsForTheTagAtTheCaret)
{
    Dir.Write("site.css", ".linked { }\r\nimg.photo, p.note { }\r\n");
    const AnsiString page = Dir.Write("page.htm",
                                      "<LINK REL=\"stylesheet\" HREF=\"site.css\">\r\n<STYLE>\r\n.warn { }\r\n"
                                      "img#logo { }\r\n#top { }\r\ndiv#box { }\r\n</STYLE>\r\n<IMG>\r\n");
    M->AppInfo->OpenFile(page, true);
    const AnsiString text = M->Memo->Lines()->Text();
    const struct {
        const char* Attribute;
        std::vector<AnsiString> Values;
    } cases[] = {
        // The page's own first, then the linked sheet's; another element's are left out.
        {"CLASS", {"warn", "linked", "photo"}},
        {"ID", {"logo", "top"}},
    };
    for (const auto& c : cases) {
        M->Memo->SetSelStart(static_cast<int>(text.find("<IMG>") + 4));
        Key(VK_SPACE, ssCtrl, " ");
        ASSERT_TRUE(Shown());
        const auto items = Items(SE->List());
        SE->List()->SetItemIndex(static_cast<int>(std::find(items.begin(), items.end(), c.Attribute) - items.begin()));
        Key(VK_RETURN, 0, "\r");
        EXPECT_EQ(Items(SE->List()), c.Values) << c.Attribute;
        Key(VK_RETURN, 0, "\r");
        EXPECT_NE(M->Memo->Lines()->Text().find("<IMG " + AnsiString(c.Attribute) + "=\"" + c.Values[0] + "\">"),
                  AnsiString::npos);
        M->Memo->Lines()->SetText(text);
    }
}

TEST_F(SmartEditTest, KeysMoveTheSelectionAsTheTableSays)
{
    SetText("<TD ALIGN=\"x\">", 3);
    Key(VK_SPACE, ssCtrl, " ");
    SE->List()->SetItemIndex(1);
    Key(VK_RETURN, 0, "\r");
    ASSERT_EQ(SE->List()->Items()->Count(), 5);
    const struct {
        int From;
        WORD Key;
        TShiftState Shift;
        int To;
    } moves[] = {
        {-1, VK_UP, 0, 4},         {0, VK_UP, 0, 4},       {3, VK_UP, 0, 2},
        {-1, VK_DOWN, 0, 0},       {4, VK_DOWN, 0, 0},     {1, VK_DOWN, 0, 2},
        {2, VK_SPACE, ssCtrl, 3},  {4, VK_SPACE, ssCtrl, 0}, {0, VK_SPACE, ssCtrl | ssShift, 4},
        {-1, VK_PRIOR, 0, -1},     {3, VK_PRIOR, 0, 0},    {4, VK_PRIOR, 0, 0},
        {-1, VK_NEXT, 0, 3},       {0, VK_NEXT, 0, 4},     {1, VK_NEXT, 0, 4},
        {2, VK_HOME, 0, 0},        {2, VK_END, 0, 4},
    };
    for (const auto& m : moves) {
        SE->List()->SetItemIndex(m.From);
        Key(m.Key, m.Shift, m.Key == VK_SPACE ? " " : "");
        EXPECT_TRUE(Shown());
        EXPECT_EQ(SE->List()->ItemIndex(), m.To) << m.From << " key " << m.Key;
    }
    EXPECT_EQ(Text(), "<TD ALIGN=\"x\">");
    EXPECT_EQ(Caret(), 3);
    // Tab is taken; inside the tag it closes the list and goes past the tag.
    Key(VK_TAB, 0, "\t");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Caret(), 14);
    // Home and End without a selection, Right, Ctrl+Left and any other key close it.
    for (const auto& k : {std::pair<WORD, TShiftState>{VK_HOME, 0}, {VK_END, 0}, {VK_RIGHT, 0}, {VK_LEFT, ssCtrl},
                          {'Q', 0}}) {
        SetText("<TD>", 3);
        Key(VK_SPACE, ssCtrl, " ");
        ASSERT_TRUE(Shown());
        SE->List()->SetItemIndex(-1);
        Key(k.first, k.second);
        EXPECT_FALSE(Shown()) << k.first;
    }
    // Space with nothing selected closes the list and is typed.
    SetText("<TD>", 3);
    Key(VK_SPACE, ssCtrl, " ");
    SE->List()->SetItemIndex(-1);
    Key(VK_SPACE, 0, " ");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<TD >");
}

TEST_F(SmartEditTest, ASpaceInsideAFinishedTagOpensOnlyBeforeABlankOrItsEnd)
{
    SetText("<A HREF=\"x\">", 11);
    Key(VK_SPACE, 0, " ");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "<A HREF=\"x\">");
    // The caret on an attribute's name picks that row.
    Key(VK_ESCAPE);
    SetText("<A HREF=\"x\" NAME=\"n\">", 14);
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_EQ(SelectedItem(SE->List()), "NAME");
    // In the middle of a word the blank is just typed.
    Key(VK_ESCAPE);
    SetText("<A HREF=\"x\">", 5);
    Key(VK_SPACE, 0, " ");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<A HR EF=\"x\">");
}

TEST_F(SmartEditTest, SettingsDecideWhatOpensTheList)
{
    TMain::WriteIniInteger("Kelvadore.ini", "SMARTEDIT", "AutoShow", 0);
    TMain::WriteIniInteger("Kelvadore.ini", "SMARTEDIT", "SelectAttr", 0);
    SE->LoadDefinitions();
    Type("<A ");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<A ");
    SetText("<A NAME=\"n\">", 4);
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(SE->List()->ItemIndex(), -1);
    Key(VK_ESCAPE);
    TMain::WriteIniInteger("Kelvadore.ini", "SMARTEDIT", "UseSmartEdit", 0);
    SE->LoadDefinitions();
    SetText("<A>", 2);
    Key(VK_SPACE, ssCtrl, " ");
    EXPECT_FALSE(Shown());
}

TEST_F(SmartEditTest, AMousePressInTheEditorClosesTheList)
{
    Type("<A ");
    ASSERT_TRUE(Shown());
    SimulateMouse(M->Memo, WM_LBUTTONDOWN, ssLeft, 50, 50);
    SimulateMouse(M->Memo, WM_LBUTTONUP, 0, 50, 50);
    EXPECT_FALSE(Shown());
}

TEST_F(SmartEditTest, AClickOnARowChoosesIt)
{
    Type("<A ");
    ASSERT_TRUE(Shown());
    const TRect r = SE->List()->ItemRect(2);
    SimulateClick(SE->List(), r.Left + 10, r.Top + 5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "<A NAME=\"\"></A>");
    EXPECT_TRUE(M->Memo->Focused());
}

TEST_F(SmartEditTest, ThePopupStandsUnderTheCaretInsideTheWindow)
{
    Type("<A ");
    TPoint caret;
    ASSERT_TRUE(GetCaretPos(caret));
    const TPoint screen = M->Memo->ClientToScreen(caret);
    const TPoint p = M->ScreenToClient(screen);
    EXPECT_EQ(SE->Popup()->Left(), p.x - 20);
    EXPECT_EQ(SE->Popup()->Top(), p.y + M->Memo->Font()->Size() + 4);
    EXPECT_EQ(SE->Popup()->Width(), 255);
    EXPECT_EQ(SE->Popup()->Height(), 3 * 18 + 5);
    // At the bottom right corner it keeps inside the window and one row at least.
    SetText(AnsiString(200, '\n') + AnsiString(150, ' ') + "<A>", 0);
    Key(VK_END, ssCtrl);
    Key(VK_LEFT);
    Key(VK_SPACE, ssCtrl, " ");
    ASSERT_TRUE(Shown());
    EXPECT_LE(SE->Popup()->Left() + SE->Popup()->Width(), M->ClientWidth());
    EXPECT_LE(SE->Popup()->Top() + SE->Popup()->Height(), M->ClientHeight());
    EXPECT_GE(SE->Popup()->Height(), 18 + 5);
}

// The definitions and settings the program ships.
class SmartEditShippedTest : public TypingTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        StartWith(ReadWholeFile(AnsiString(KV_DATA_DIR) + "/sedit.dat"));
    }
    bool Shown() const { return SE->Showing(); }
};

// A tag typed before the markup after it (a "<" that begins a tag, an end tag or more markup) is
// the tag being typed up to that "<": Space or Ctrl+Space closes it there and opens its list, and
// the chosen attribute goes into it, the markup after it kept.
TEST_F(SmartEditShippedTest, ATagTypedBeforeMarkupEndsWhereTheMarkupBegins)
{
    const struct {
        const char* text;   // "|": the caret
        const char* typed;  // typed at the caret, then Space (Ctrl+Space with ctrl)
        bool ctrl;
        const char* pick;  // the attribute chosen from the list; nullptr: the list is left
        const char* result;
    } cases[] = {
        {"<p>a <b|</p>", "", false, nullptr, "<p>a <b></b></p>"},
        {"<p>a |</p>", "<b", false, nullptr, "<p>a <b></b></p>"},
        {"<p>a <b| x</p>", "", false, "ID", "<p>a <b ID=\"\"></b> x</p>"},
        {"<p><a| <a href=\"x.htm\">x</a></p>", "", false, "NAME", "<p><a NAME=\"\"></a> <a href=\"x.htm\">x</a></p>"},
        {"|\r\n<p>y</p>", "<img", true, "SRC", "<img SRC=\"\">\r\n<p>y</p>"},
        {"<p>a |\r\n<p>b</p>", "<img", true, "ALT", "<p>a <img ALT=\"\">\r\n<p>b</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AnsiString(c.text) + " " + c.typed);
        const AnsiString text = c.text;
        const size_t caret = text.find('|');
        SetText(text.substr(0, caret) + text.substr(caret + 1), static_cast<int>(caret));
        Type(c.typed);
        Key(VK_SPACE, c.ctrl ? ssCtrl : 0, " ");
        EXPECT_TRUE(Shown());
        const auto items = Items(SE->List());
        const auto row = c.pick ? std::find(items.begin(), items.end(), c.pick) : items.end();
        if (!Shown() || row == items.end()) {
            EXPECT_EQ(c.pick, nullptr) << "the list offers no " << c.pick;
            Key(VK_ESCAPE);
            EXPECT_EQ(Text(), c.result);
            continue;
        }
        SE->List()->SetItemIndex(static_cast<int>(row - items.begin()));
        Key(VK_RETURN, 0, "\r");
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Text(), c.result);
        // The caret waits between the new value's quotes.
        EXPECT_EQ(Caret(), static_cast<int>(AnsiString(c.result).find("=\"\"") + 2));
    }
}

using SmartEditColourListTest = TypingTest;

TEST_F(SmartEditColourListTest, TheColourListOffersTheFirstCodesOfTheCurrentColourFile)
{
    ForceDirectory(Folder + "/Colors");
    Dir.Write("Colors/default.clr", "[COLORS]\r\ntotal=3\r\n0=#111111,dark\r\n1=navy,\r\n2=#333333,\r\n");
    StartWith("[FONT]\r\nCOLOR=%colorlist\r\n\r\n", "", "[HTML]\r\nColorCodeLogMax=2\r\n");
    SetText("<FONT>", 5);
    Key(VK_SPACE, ssCtrl, " ");
    ASSERT_TRUE(SE->Showing());
    SE->List()->SetItemIndex(0);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Items(SE->List()), (std::vector<AnsiString>{"#111111", "navy"}));
}

TEST_F(SmartEditTest, ColourValuesAreDrawnWithTheirSwatches)
{
    SetText("<TABLE BGCOLOR=\"#0000FF\">", 6);
    Key(VK_SPACE, ssCtrl, " ");
    ASSERT_TRUE(Shown());
    SE->List()->SetItemIndex(-1);
    auto pixel = [this](int Row, int X) {
        TBitmap shot;
        shot.SetSize(SE->List()->Width(), SE->List()->Height());
        SE->List()->PaintTo(shot.Canvas(), 0, 0);
        const TRect r = SE->List()->ItemRect(Row);
        return shot.Canvas()->Pixels(r.Left + X, (r.Top + r.Bottom) / 2);
    };
    EXPECT_EQ(pixel(1, 147), static_cast<TColor>(0xFF0000));  // blue, 0x00BBGGRR
    SE->List()->SetItemIndex(1);
    Key(VK_RETURN, 0, "\r");
    ASSERT_EQ(SE->Level(), 1);
    SE->List()->SetItemIndex(-1);
    EXPECT_EQ(pixel(0, 147), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(pixel(1, 147), static_cast<TColor>(0x00FF00));
}

TEST_F(SmartEditTest, AMissingFileIsSaidAndTheDefinitionsStay)
{
    DeleteFile(Folder + "/sedit.dat");
    SE->LoadDefinitions();
    ASSERT_FALSE(Boxes.Boxes.empty());
    EXPECT_EQ(Boxes.Boxes.back().Text,
              "SmartEdit の定義ファイルが見つかりませんでした。\r\nSmartEdit はデータの更新を中止しました。");
    EXPECT_EQ(Boxes.Boxes.back().Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes.back().Flags, MB_ICONWARNING | MB_OK);
    Type("<A ");
    EXPECT_TRUE(Shown());
}

TEST_F(SmartEditTest, BrokenDefinitionFilesNeverOpenAListOnTheirOwn)
{
    // Without empty lines every line is an attribute of the first tag; a "[" line without "]"
    // names no tag, so text outside tags is left alone.
    Dir.Write("sedit.dat", "[A]\r\n[B]\r\nX=1\r\n\r\n[\r\nY=2\r\n");
    SE->LoadDefinitions();
    Type("<A ");
    EXPECT_EQ(Items(SE->List()), (std::vector<AnsiString>{"[B]", "X"}));
    Key(VK_ESCAPE);
    SetText("", 0);
    Type("text ");
    EXPECT_EQ(Text(), "text ");
    EXPECT_FALSE(Shown());
    // A hundred thousand lines: every tag is found.
    std::string big;
    for (int i = 0; i < 50000; ++i) big += "[T" + std::to_string(i) + "]\r\nW=1,2\r\n\r\n";
    Dir.Write("sedit.dat", big);
    SE->LoadDefinitions();
    EXPECT_EQ(SE->Definitions().size(), 50000u);
    SetText("", 0);
    Type("<T49999 ");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "<T49999>");
}

}  // namespace
