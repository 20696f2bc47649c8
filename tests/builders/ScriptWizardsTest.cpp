// The JavaScript wizards driven through their Make-menu commands: page rules, the functions put into the head, the markup at the caret, and the snippet library.
#include "BuildersTesting.h"
#include "builders/Ubuildscriptroleover.h"
#include "builders/Ubuildscriptstatusmsg.h"
#include "builders/Ubuildscriptwindowopen.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"

namespace {

// The shipped library, beside the sources.
AnsiString ShippedLibrary()
{
    AnsiString here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/data/Sdb/default.js";
}

int Count(const AnsiString& Text, const AnsiString& Piece)
{
    int n = 0;
    for (size_t at = Text.find(Piece); at != AnsiString::npos; at = Text.find(Piece, at + 1)) ++n;
    return n;
}


}  // namespace

class ScriptWizardsTest : public BuildersTest {
protected:
    void SetUp() override
    {
        BuildersTest::SetUp();
        ForceDirectory(Folder + "/Sdb");
        CopyFile(ShippedLibrary(), Folder + "/Sdb/default.js");
        for (const char* name : {"out.bmp", "over.bmp", "it's.bmp"}) {
            TBitmap b;
            b.SetSize(40, 30);
            b.SaveToFile(Folder + "/" + name);
        }
    }
    static void CopyFile(const AnsiString& From, const AnsiString& To)
    {
        TStringList l;
        l.LoadFromFile(From);
        l.SaveToFile(To);
    }
    // Runs the status-message wizard with Message and its other settings as they are.
    void StatusMessage(const AnsiString& Message)
    {
        Run("BuildScriptStatusMsg", [&](TForm* F) {
            auto* w = dynamic_cast<TBuildScriptStatusMsgForm*>(F);
            Press(w, "Next");
            Type(w, "Memo", Message);
            Press(w, "Next");
            Press(w, "Next");
            return mrNone;
        });
    }
    // Runs the roll-over wizard choosing the two pictures; Page3 fills the last page.
    void RollOver(const AnsiString& Out, const AnsiString& Over, const std::function<void(TBuildScriptRoleOverForm*)>& Page3)
    {
        Run("BuildScriptRoleOver", [&](TForm* F) {
            auto* w = dynamic_cast<TBuildScriptRoleOverForm*>(F);
            Press(w, "Next");
            EXPECT_FALSE(w->Next->Enabled());
            w->ChoosePicture(w->OutImage, Folder + "/" + Out);
            EXPECT_FALSE(w->Next->Enabled());
            w->ChoosePicture(w->OverImage, Folder + "/" + Over);
            EXPECT_TRUE(w->Next->Enabled());
            Press(w, "Next");
            EXPECT_EQ(w->Next->Caption(), "完了(&C)");
            Page3(w);
            Press(w, "Next");
            return mrNone;
        });
    }
};

TEST(ScriptSnippets, TheShippedLibraryHoldsEveryFunctionTheWizardsCall)
{
    for (const char* name : {"SwitchPic", "PreloadPic", "InitMsg", "ProcessMsg"}) {
        TStringList lines;
        ASSERT_TRUE(THtmlMethod::LoadScriptSnippet(ShippedLibrary(), name, &lines)) << name;
        EXPECT_NE(lines.GetTextStr().find("function " + AnsiString(name) + "("), AnsiString::npos) << name;
    }
}

TEST(ScriptWizardText, FreeNumbersAndEscapes)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"", 0},
        {"kv4_ro_0", 1},
        {"<!-- kv4_ro_0 -->kv4_ro_1 kv4_ro_3", 2},
        {"kv4_ro_12", 0},
        {"kv4_ro_0 kv4_ro_12", 2},  // "kv4_ro_12" holds kv4_ro_1 too
        {"kv4_ro_05 kv4_ro_", 1},
        {"KV4_RO_0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TBuildScriptRoleOverForm::FreeRollOverNumber(c.text), c.number) << c.text;
    EXPECT_EQ(TBuildScriptWizardForm::JsString("a'b\\c\"<&"), "a\\'b\\\\c\"<&");
    EXPECT_EQ(TBuildScriptWizardForm::JsString("\x95\x5C'"), "\x95\x5C\\'");  // the trail byte is no backslash
    EXPECT_EQ(TBuildScriptWizardForm::AttrValue("say \"hi\""), "say &quot;hi&quot;");
}

TEST_F(ScriptWizardsTest, RollOverWritesFunctionsPreloadAndLinkAndASecondOneReusesThem)
{
    Page("<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n[sel]\r\n</BODY>\r\n</HTML>");
    const int caret = int(Text().find("[sel]"));
    Memo->SetSelection(caret, 5);
    RollOver("out.bmp", "over.bmp", [](TBuildScriptRoleOverForm* w) {
        // The targets: the four window names first.
        ASSERT_GE(w->Target->Items()->Count(), 4);
        EXPECT_EQ(w->Target->Items()->Get(0), "_top");
        EXPECT_EQ(w->Target->Items()->Get(3), "_parent");
        Type(w, "Alt", "Go \"there\"");
    });
    const AnsiString text = Text();
    EXPECT_EQ(Count(text, "function SwitchPic("), 1);
    EXPECT_EQ(Count(text, "function PreloadPic("), 1);
    EXPECT_NE(text.find("<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n  PreloadPic('kv4_ro_0', 'over.bmp');\r\n//-->\r\n"
                        "</SCRIPT>\r\n\r\n</HEAD>"),
              AnsiString::npos)
        << text;
    const AnsiString link = "<A HREF=\"javascript:void(0)\" TITLE=\"Go &quot;there&quot;\" ID=\"kv4_ro_0\" "
                            "ONMOUSEOVER=\"SwitchPic('kv4_ro_0', 'over.bmp')\" "
                            "ONMOUSEOUT=\"SwitchPic('kv4_ro_0', 'out.bmp')\"><IMG SRC=\"out.bmp\" NAME=\"kv4_ro_0\" "
                            "BORDER=\"0\"></A>";
    // At the caret, which moved by everything inserted above it; the selected text follows.
    EXPECT_NE(text.find("<BODY>\r\n" + link + "[sel]\r\n"), AnsiString::npos) << text;
    EXPECT_EQ(Memo->SelStart(), int(text.find(link)) + int(link.size()));
    EXPECT_TRUE(Boxes.Boxes.empty());

    // The second: number 1, only its preload line, right after the first one.
    Memo->SetSelection(int(text.find("</BODY>")), 0);
    RollOver("out.bmp", "it's.bmp", [](TBuildScriptRoleOverForm* w) {
        Type(w, "Href", "next.htm");
        w->Target->SetText("main");
        Check(w, "Size");
    });
    const AnsiString second = Text();
    EXPECT_EQ(Count(second, "function SwitchPic("), 1);
    EXPECT_EQ(Count(second, "<SCRIPT LANGUAGE=\"JavaScript\">"), 1);
    EXPECT_NE(second.find("  PreloadPic('kv4_ro_0', 'over.bmp');\r\n  PreloadPic('kv4_ro_1', 'it\\'s.bmp');\r\n"),
              AnsiString::npos)
        << second;
    EXPECT_NE(second.find("<A HREF=\"next.htm\" TARGET=\"main\" ID=\"kv4_ro_1\" "
                          "ONMOUSEOVER=\"SwitchPic('kv4_ro_1', 'it\\'s.bmp')\" "
                          "ONMOUSEOUT=\"SwitchPic('kv4_ro_1', 'out.bmp')\"><IMG SRC=\"out.bmp\" NAME=\"kv4_ro_1\" "
                          "BORDER=\"0\" WIDTH=\"40\" HEIGHT=\"30\"></A></BODY>"),
              AnsiString::npos)
        << second;
}

TEST_F(ScriptWizardsTest, RollOverWithoutAHeadEndOrSizeStillWritesItsLink)
{
    // The functions are there already and no line holds </HEAD>: no preload line, the link still.
    Dir.Write("broken.gif", "not a picture");
    Page("<BODY>\r\n<SCRIPT>\r\nfunction SwitchPic(a,b){}\r\nfunction PreloadPic(a,b){}\r\n</SCRIPT>\r\n[sel]");
    const AnsiString page = Text();
    Memo->SetSelection(int(page.find("[sel]")), 0);
    RollOver("broken.gif", "over.bmp", [](TBuildScriptRoleOverForm* w) {
        EXPECT_EQ(w->PictureWidth, -1);
        Check(w, "Size");
    });
    const AnsiString text = Text();
    EXPECT_EQ(text.substr(0, page.find("[sel]")), page.substr(0, page.find("[sel]")));
    // A picture of unknown size gets no WIDTH and HEIGHT.
    EXPECT_NE(text.find("<IMG SRC=\"broken.gif\" NAME=\"kv4_ro_0\" BORDER=\"0\"></A>[sel]"), AnsiString::npos) << text;

    // A picture that cannot be made relative: the message, and nothing changes.
    M->AppInfo->Activate(Dir.Write("other.htm", "x"));
    const AnsiString before = Text();
    Boxes.Answer = IDOK;
    RollOver("out.bmp", "over.bmp", [&](TBuildScriptRoleOverForm* w) { static_cast<TControl*>(w->OutImage)->SetHint(""); });
    EXPECT_EQ(Text(), before);
    ASSERT_FALSE(Boxes.Boxes.empty());
    EXPECT_EQ(Boxes.Boxes.back().Text.substr(0, 20), AnsiString("指定した画像を相対パスに変換できませんでした。").substr(0, 20));
}

// A preload call counts only in the content of a script that runs, as the markup reader reads the
// page: one in a comment, a value, the page's text or a script with SRC (whose content a browser
// ignores) is none, and the preload goes into a block of its own.
TEST_F(ScriptWizardsTest, RollOverFindsItsPreloadCallsOnlyInAScript)
{
    const AnsiString body = "<BODY>\r\n<!-- PreloadPic('kv4_ro_0', 'a.gif'); -->\r\n"
                            "<P TITLE=\"PreloadPic('kv4_ro_2', 'b.gif')\">PreloadPic('kv4_ro_3', 'c.gif');</P>\r\n"
                            "<SCRIPT SRC=\"pre.js\">\r\nPreloadPic('kv4_ro_4', 'd.gif');\r\n</SCRIPT>\r\n[sel]\r\n</BODY>";
    Page("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n" + body);
    Memo->SetSelection(int(Text().find("[sel]")), 0);
    RollOver("out.bmp", "over.bmp", [](TBuildScriptRoleOverForm*) {});
    const AnsiString text = Text();
    EXPECT_NE(text.find("<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n  PreloadPic('kv4_ro_1', 'over.bmp');\r\n//-->\r\n"
                        "</SCRIPT>\r\n\r\n</HEAD>\r\n<BODY>\r\n<!-- PreloadPic('kv4_ro_0', 'a.gif'); -->\r\n<P TITLE="),
              AnsiString::npos)
        << text;
    EXPECT_EQ(Count(text, "PreloadPic('kv4_ro_1'"), 1) << text;
}

// A preload call that the script's end tag follows on its line: the new call goes in before the
// end tag, inside the script, on a line of its own.
TEST_F(ScriptWizardsTest, RollOverPutsItsPreloadCallInsideTheScript)
{
    const AnsiString functions = "<HTML>\r\n<HEAD>\r\n<script>\r\nfunction SwitchPic(a,b){}\r\nfunction PreloadPic(a,b){}\r\n";
    const struct {
        const char* Script;
        const char* Expected;
    } cases[] = {
        {"PreloadPic('kv4_ro_0', 'b.gif');</script>",
         "PreloadPic('kv4_ro_0', 'b.gif');\r\n  PreloadPic('kv4_ro_1', 'over.bmp');\r\n</script>"},
        {"</script><script>PreloadPic('kv4_ro_0', 'b.gif'); </script>",
         "</script><script>PreloadPic('kv4_ro_0', 'b.gif'); \r\n  PreloadPic('kv4_ro_1', 'over.bmp');\r\n</script>"},
        // A script whose start tag is being written (a stray quote) runs all the same; its tag
        // stays as it stands.
        {"</script><script language=\"JavaScript\"\">PreloadPic('kv4_ro_0', 'b.gif'); </script>",
         "</script><script language=\"JavaScript\"\">PreloadPic('kv4_ro_0', 'b.gif'); \r\n  PreloadPic('kv4_ro_1', 'over.bmp');\r\n"
         "</script>"},
        {"</script>\r\n<script x\">\r\nPreloadPic('kv4_ro_0', 'b.gif');\r\n</script>",
         "</script>\r\n<script x\">\r\nPreloadPic('kv4_ro_0', 'b.gif');\r\n  PreloadPic('kv4_ro_1', 'over.bmp');\r\n</script>"},
    };
    for (const auto& c : cases) {
        Page(functions + c.Script + "\r\n</HEAD>\r\n<BODY>\r\n[sel]\r\n</BODY>\r\n</HTML>");
        Memo->SetSelection(int(Text().find("[sel]")), 0);
        RollOver("out.bmp", "over.bmp", [](TBuildScriptRoleOverForm*) {});
        const AnsiString text = Text();
        const AnsiString head = functions + c.Expected + "\r\n</HEAD>\r\n<BODY>\r\n<A HREF=";
        EXPECT_EQ(text.substr(0, head.size()), head) << c.Script;
    }
}

// The status message's functions go into the head as they do into a page without scripts: a
// script with SRC (whose content a browser ignores) is passed over, a declaration in a comment
// declares nothing, and an end tag alone on its line is one in any letter case. A script whose
// start tag is being written (a stray quote) is read as a browser runs it, like a finished one,
// and its tag stays as it stands.
TEST_F(ScriptWizardsTest, StatusMessageWritesItsFunctionsWhereTheyRun)
{
    const AnsiString plain = "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\npage text\r\n</BODY>\r\n</HTML>";
    const AnsiString scripted =
        "<HTML>\r\n<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\nvar x;\r\n</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\npage text\r\n</BODY>";
    const AnsiString declared = htmltext::ReplaceAll(
        scripted, "var x;", "function InitMsg(text, delay) {}\r\nfunction ProcessMsg() {}");
    const struct {
        AnsiString Reference;  // the page as the wizard is known to write into it
        AnsiString Find, Replace;  // the page tried: the reference with Find replaced
    } cases[] = {
        {plain, "<HEAD>\r\n", "<HEAD>\r\n<script language=\"JavaScript\" src=\"lib.js\"></script>\r\n"},
        {plain, "<HEAD>\r\n", "<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"lib.js\">\r\n</SCRIPT>\r\n"},
        {plain, "page text", "<!-- function InitMsg(text, delay) { } -->\r\npage text"},
        {plain, "</HEAD>", "</head>"},
        {scripted, "</SCRIPT>\r\n</HEAD>", "</script>\r\n</head>"},
        {scripted, "\"JavaScript\">", "\"JavaScript\"\">"},
        {declared, "\"JavaScript\">", "\"JavaScript\"\">"},
    };
    for (const auto& c : cases) {
        Page(c.Reference);
        StatusMessage("hello");
        const AnsiString expected = htmltext::ReplaceAll(Text(), c.Find, c.Replace);
        ASSERT_EQ(Count(expected, c.Replace), 1) << c.Replace;
        Page(htmltext::ReplaceAll(c.Reference, c.Find, c.Replace));
        StatusMessage("hello");
        EXPECT_EQ(Text(), expected) << c.Replace;
    }
}

// The BODY tag is the one whose whole name is BODY: not a longer name that begins with it.
TEST_F(ScriptWizardsTest, StatusMessageTakesTheBodyByItsWholeName)
{
    Page("<HTML><HEAD></HEAD><BODYX>\r\n<bodyguard>\r\n<BODY>\r\nx");
    StatusMessage("hello");
    const AnsiString text = Text();
    EXPECT_NE(text.find("<BODYX>\r\n<bodyguard>\r\n<BODY ONLOAD=\"InitMsg('hello',"), AnsiString::npos) << text;
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ScriptWizardsTest, PageRulesOfBackAndNext)
{
    Page("<HTML><HEAD></HEAD><BODY></BODY></HTML>");
    Run("BuildScriptOpenWindow", [](TForm* F) {
        auto* w = dynamic_cast<TBuildScriptWindowOpenForm*>(F);
        EXPECT_FALSE(w->Back->Enabled());
        Press(w, "Next");
        EXPECT_TRUE(w->Back->Enabled());
        EXPECT_FALSE(w->Next->Enabled());
        Type(w, "Href", "a.htm");
        EXPECT_FALSE(w->Next->Enabled());  // every box is needed while typing
        Type(w, "Name", "win");
        Type(w, "cWidth", "300");
        EXPECT_FALSE(w->Next->Enabled());
        Type(w, "cHeight", "200");
        EXPECT_TRUE(w->Next->Enabled());
        Press(w, "Next");
        Press(w, "Back");
        EXPECT_EQ(w->Next->Caption(), "進む(&N)");
        EXPECT_TRUE(w->Next->Enabled());
        Press(w, "Back");
        EXPECT_EQ(w->PageControl1->ActivePageIndex(), 0);
        EXPECT_FALSE(w->Back->Enabled());
        Press(w, "Cancel");
        return mrNone;
    });
    EXPECT_EQ(Text(), "<HTML><HEAD></HEAD><BODY></BODY></HTML>");
}

TEST_F(ScriptWizardsTest, WindowOpenWrapsTheSelectionAndAddsItsFunctionOnce)
{
    Page("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\nclick me\r\n</BODY>\r\n</HTML>");
    for (int round = 0; round < 2; ++round) {
        // First the word, then the whole link the first round made.
        const AnsiString now = Text();
        const int from = round ? int(now.find("<A HREF")) : int(now.find("click me"));
        const int to = round ? int(now.find("</A>")) + 4 : from + 5;
        Memo->SetSelection(from, to - from);
        Run("BuildScriptOpenWindow", [round](TForm* F) {
            auto* w = dynamic_cast<TBuildScriptWindowOpenForm*>(F);
            Press(w, "Next");
            Type(w, "Href", round ? "it's.htm" : "a.htm");
            Type(w, "Name", "win");
            Press(w, "Next");
            Check(w, "cLocation", false);
            Check(w, "cStatus", false);
            Press(w, "Next");
            return mrNone;
        });
    }
    const AnsiString text = Text();
    EXPECT_EQ(Count(text, "function OpenWindow("), 1);
    EXPECT_NE(text.find("    window.open(fPath, wName, \"toolbar=yes,location=no,directories=yes,status=no,menubar=yes,"
                        "scrollbars=yes,resizable=yes,width=\"+wWidth+\",height=\"+wHeight)"),
              AnsiString::npos)
        << text;
    EXPECT_NE(text.find("<A HREF=\"javascript:OpenWindow('it\\'s.htm','win','','')\"><A HREF=\"javascript:"
                        "OpenWindow('a.htm','win','','')\">click</A></A> me"),
              AnsiString::npos)
        << text;
    EXPECT_EQ(Memo->SelText(), "<A HREF=\"javascript:OpenWindow('a.htm','win','','')\">click</A>");
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Get(0),
              "<A HREF=\"javascript:OpenWindow('it\\'s.htm','win','','')\">|</A>");
}

TEST_F(ScriptWizardsTest, StatusMessageSetsOnLoadOfTheFirstBody)
{
    // No BODY: the message and no wizard.
    Page("<HTML><HEAD></HEAD></HTML>");
    bool shown = false;
    Run("BuildScriptStatusMsg", [&](TForm*) {
        shown = true;
        return mrCancel;
    });
    EXPECT_FALSE(shown);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    // A BODY at the very start, with an onLoad to replace; the message keeps its text but not its
    // power to end the string or the attribute.
    Page("<BODY onLoad=\"old()\" BGCOLOR=\"#FFFFFF\">\r\n<HEAD>\r\n</HEAD>\r\nx");
    Run("BuildScriptStatusMsg", [](TForm* F) {
        auto* w = dynamic_cast<TBuildScriptStatusMsgForm*>(F);
        Press(w, "Next");
        EXPECT_FALSE(w->Next->Enabled());
        Type(w, "Memo", "It's \"5\" \\ <b> & more");
        EXPECT_TRUE(w->Next->Enabled());
        Press(w, "Next");
        w->Slow->SetChecked(true);
        Press(w, "Next");
        return mrNone;
    });
    const AnsiString text = Text();
    EXPECT_EQ(text.find("<BODY ONLOAD=\"InitMsg('It\\'s &quot;5&quot; \\\\ <b> & more','1200')\" BGCOLOR=\"#FFFFFF\">"),
              0u)
        << text;
    EXPECT_EQ(Count(text, "function InitMsg("), 1);
    EXPECT_EQ(Count(text, "function ProcessMsg("), 1);
    EXPECT_EQ(Count(text, "onLoad"), 0);

    // A BODY in a comment is none: the real one gets the onLoad, the comment stays as it was.
    Page("<!-- <body bgcolor=\"#fff\"> -->\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\nx");
    StatusMessage("hello");
    const AnsiString commented = Text();
    EXPECT_EQ(commented.find("<!-- <body bgcolor=\"#fff\"> -->\r\n"), 0u) << commented;
    EXPECT_NE(commented.find("<BODY ONLOAD=\"InitMsg('hello',"), AnsiString::npos) << commented;
}
