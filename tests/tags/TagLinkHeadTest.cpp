// The link dialog and the frame, head and embedding dialogs driven through their Make-menu commands.
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonurldlg.h"
#include "tags/TagDialogTesting.h"
#include "tags/Utaga.h"
#include "tags/Utagframe.h"
#include "tags/Utaghead.h"

namespace {

using namespace tagtesting;

// Fixture for the link, frame, head and embedding commands. It opens a saved page with one anchor
// in the test folder, then writes a subfolder file with anchors a and b and a frame set with
// frames left and right for the browse and target tests.
class TagLinkHeadTest : public TagCommandTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because the lines below use M and Dir.
        TagCommandTest::SetUp();
        // The saved page names one anchor; the editor's text, unsaved, another.
        Page = Dir.Write("page.htm", "<a name=\"saved\">");
        M->AppInfo->Activate(Page);
        M->AppInfo->CurrentFolder = Folder;
        // sub/t.htm is returned by the open dialog in several tests, and its two anchors fill the
        // anchor list.
        ForceDirectory(Folder + "/sub");
        Dir.Write("sub/t.htm", "<a name=\"a\"><a name=\"b\">");
        // A frame set whose NAME values, left and right, show up as link targets when it is the
        // index page.
        Dir.Write("frames.htm", "<FRAME SRC=\"l.htm\" NAME=\"left\">\r\n<FRAME NAME=\"right\">");
    }
    // Path of the saved page, as returned by Dir.Write.
    AnsiString Page;
};

TEST_F(TagLinkHeadTest, LinkDialogTagsFromEachSourceOfATarget)
{
    // The editor text is the selection followed by an anchor that exists only in the editor, not
    // in the saved file.
    const AnsiString text = "[sel]<a name=\"unsaved\">";
    // Every browse in this test returns sub/t.htm.
    OpenAnswer.File = Dir.File("sub/t.htm");
    OpenAnswer.Install();
    const struct {
        std::function<void(TForm*)> steps;
        const char* tag;
    } cases[] = {
        // Nothing entered: an empty HREF, still wrapped around the selection.
        {[](TForm* F) {
             // With no target, the anchor list shows only a placeholder and is disabled.
             EXPECT_EQ(ItemsText(F, "AnchorList"), "(候補なし)");
             EXPECT_FALSE(Named<TComboBox>(F, "AnchorList")->Enabled());
         },
         "<A HREF=\"\">"},
        // The current file's anchors come from the editor, unsaved ones included; its own anchor
        // needs no file name.
        {[](TForm* F) {
             // SpeedButton1 targets the current page. Its anchors are read from the editor text,
             // so "unsaved" is offered and the saved "saved" is not.
             Press(F, "SpeedButton1");
             EXPECT_EQ(Named<TEdit>(F, "Href")->Text(), "page.htm");
             EXPECT_EQ(ItemsText(F, "AnchorList"), "(指定しない)|unsaved");
             // Choosing one of the page's own anchors writes just "#unsaved", with no file name.
             Pick(F, "AnchorList", 1);
         },
         "<A HREF=\"#unsaved\">"},
        {[](TForm* F) { Press(F, "SpeedButton1"); }, "<A HREF=\"page.htm\">"},
        // Another file: relative path and anchor; the style stands between TARGET and TITLE.
        {[](TForm* F) {
             // SpeedButton2 browses; the file is written relative to Folder, and its anchors a and
             // b fill the list.
             Press(F, "SpeedButton2");
             EXPECT_EQ(ItemsText(F, "AnchorList"), "(指定しない)|a|b");
             Pick(F, "AnchorList", 2);
             Type(F, "Target", "_blank");
             Type(F, "Style", "x:1");
             // Quotes in the title are written as &quot;.
             Type(F, "Title", "a \"b\"");
         },
         "<A HREF=\"sub/t.htm#b\" TARGET=\"_blank\" STYLE=\"x:1\" TITLE=\"a &quot;b&quot;\">"},
        // A mail address replaces the link and empties the anchors.
        {[](TForm* F) {
             Press(F, "SpeedButton2");
             Pick(F, "AnchorList", 1);
             // SpeedButton3 asks for a mail address, which replaces the whole link, anchor
             // included.
             Press(F, "SpeedButton3");
             EXPECT_FALSE(Named<TComboBox>(F, "AnchorList")->Enabled());
         },
         "<A HREF=\"mailto:me@example.com\">"},
        {[](TForm* F) {
             Type(F, "Href", "old");
             // SpeedButton4 asks for a site address, passing the current Href as the initial text.
             Press(F, "SpeedButton4");
         },
         "<A HREF=\"http://example.com/\">"},
    };
    AnsiString asked;
    for (const auto& c : cases) {
        // One handler serves every dialog in the run. The mail and URL dialogs are recognised by
        // type and answered with fixed values; the link dialog gets the case's steps and then Ok.
        const AnsiString out = Run("TagA", [&](TForm* F) {
            if (auto* mail = dynamic_cast<TCommonMailDlgForm*>(F)) {
                EXPECT_EQ(mail->CaptionText, "メールアドレスの取得");
                mail->ResultText = "me@example.com";
                return static_cast<int>(mrOk);
            }
            if (auto* url = dynamic_cast<TCommonUrlDlgForm*>(F)) {
                EXPECT_EQ(url->ExpText, "サイトアドレスの取得");
                // Kept so that, after the loop, the test can check that the URL dialog started
                // from "old".
                asked = url->InitText;
                url->ResultText = "http://example.com/";
                return static_cast<int>(mrOk);
            }
            c.steps(F);
            Ok(F);
            return static_cast<int>(mrNone);
        }, nullptr, text);
        // The tag wraps only the selection; the anchor after it stays in place.
        EXPECT_EQ(out, AnsiString(c.tag) + "[sel]</A><a name=\"unsaved\">");
    }
    EXPECT_EQ(asked, "old");
    EXPECT_EQ(Caption, "リンクの作成 <A>");
    EXPECT_EQ(Shown.Left, M->Left() + 50);
    // Browsing started in Folder with the first filter chosen.
    EXPECT_EQ(OpenAnswer.InitialDir, Folder);
    EXPECT_EQ(OpenAnswer.FilterIndex, 1);
    // Cancelled value dialogs change nothing.
    EXPECT_EQ(Run("TagA", [](TForm* F) {
                  // Any TCommonDlgForm is cancelled, which covers the mail and URL dialogs; any
                  // other form is the link dialog.
                  if (dynamic_cast<TCommonDlgForm*>(F)) return static_cast<int>(mrCancel);
                  Type(F, "Href", "keep");
                  Press(F, "SpeedButton3");
                  Press(F, "SpeedButton4");
                  Ok(F);
                  return static_cast<int>(mrNone);
              }),
              "<A HREF=\"keep\">[sel]</A>");
    // No message box was raised by any of these runs.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TagLinkHeadTest, AnUnsavedDocumentsOwnAnchorIsLinkedByItsNameAlone)
{
    // A new, unsaved document has no file name of its own.
    M->AppInfo->NewFile();
    const AnsiString out = Run("TagA", [](TForm* F) {
        Press(F, "SpeedButton1");
        // The current-page button leaves Href empty, yet still reads the anchors from the editor
        // text.
        EXPECT_EQ(Named<TEdit>(F, "Href")->Text(), "");
        EXPECT_EQ(ItemsText(F, "AnchorList"), "(指定しない)|sec1");
        Pick(F, "AnchorList", 1);
        Ok(F);
        return static_cast<int>(mrNone);
    }, nullptr, "[sel]<a name=\"sec1\">");
    EXPECT_EQ(out, "<A HREF=\"#sec1\">[sel]</A><a name=\"sec1\">");
}

TEST_F(TagLinkHeadTest, LinkTargetsOfferTheFramesOfTheIndexPage)
{
    // Runs the link dialog and returns the Target items as one string, letting More act on the
    // dialog before it is cancelled.
    auto targets = [&](const std::function<void(TForm*)>& More = nullptr) {
        AnsiString items;
        // Starts at -2, which ItemIndex never returns, so a run in which the handler never ran
        // fails the check below.
        int index = -2;
        Run("TagA", [&](TForm* F) {
            items = ItemsText(F, "Target");
            index = Named<TComboBox>(F, "Target")->ItemIndex();
            if (More) More(F);
            return static_cast<int>(mrCancel);
        });
        // No target is chosen when the dialog opens.
        EXPECT_EQ(index, -1);
        return items;
    };
    EXPECT_EQ(targets(), "_top|_blank|_parent");
    // With frames.htm as the index file, its frame names follow the three fixed targets.
    M->FileSelectorDrawingInfo.IndexFile = "frames.htm";
    EXPECT_EQ(targets(), "_top|_blank|_parent|left|right");
    Dir.Write("plain.htm", "<p>no frames</p>");
    M->FileSelectorDrawingInfo.IndexFile = "plain.htm";
    EXPECT_EQ(targets(), "_top|_blank|_parent");
    // An index file naming a folder adds nothing.
    M->FileSelectorDrawingInfo.IndexFile = "sub";  // a folder
    EXPECT_EQ(targets(), "_top|_blank|_parent");
    // A frame set picked by hand: its first frame chosen.
    OpenAnswer.File = Dir.File("frames.htm");
    OpenAnswer.Install();
    targets([](TForm* F) {
        // SpeedButton5 picks a frame set through the open dialog. Its frames are added, and the
        // first, left at index 3, is chosen.
        Press(F, "SpeedButton5");
        EXPECT_EQ(ItemsText(F, "Target"), "_top|_blank|_parent|left|right");
        EXPECT_EQ(Named<TComboBox>(F, "Target")->ItemIndex(), 3);
    });
}

TEST_F(TagLinkHeadTest, FrameHeadAndAppletTags)
{
    const struct {
        const char* item;
        TDrive drive;
        const char* text;
    } cases[] = {
        {"TagFrameset", [](TForm* F) {
             auto* ok = Named<TButton>(F, "Ok");
             // OK stays disabled while ColsRows is empty and follows its text as it changes.
             EXPECT_FALSE(ok->Enabled());
             Type(F, "ColsRows", "*");
             EXPECT_TRUE(ok->Enabled());
             Type(F, "ColsRows", "");
             EXPECT_FALSE(ok->Enabled());
             Type(F, "ColsRows", "30%,*");
             // BreakType index 1 writes ROWS; the default writes COLS, as in the next case.
             Named<TRadioGroup>(F, "BreakType")->SetItemIndex(1);
             // NoFrame writes FRAMEBORDER, FRAMESPACING and BORDER, each "0".
             Check(F, "NoFrame");
             // This drive is not wrapped in Fill, so it presses Ok itself.
             Press(F, "Ok");
             return static_cast<int>(mrNone);
         },
         "<FRAMESET ROWS=\"30%,*\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\" BORDER=\"0\">[sel]</FRAMESET>"},
        {"TagFrameset", [](TForm* F) {
             Type(F, "ColsRows", "1,2");
             Press(F, "Ok");
             return static_cast<int>(mrNone);
         },
         "<FRAMESET COLS=\"1,2\">[sel]</FRAMESET>"},
        {"TagFrame", Fill([](TForm* F) { Check(F, "Noresize"); }), "<FRAME NORESIZE>"},
        {"TagFrame", Fill([](TForm* F) { Type(F, "Marginheight", "3"); }), "<FRAME MARGINHEIGHT=\"3\">"},
        {"TagFrame", Fill([](TForm* F) {
             Type(F, "Src", "a.htm");
             Type(F, "Name", "main");
             // Scrolling index 1 is written as "auto", and index 3, below, as "no".
             Named<TRadioGroup>(F, "Scrolling")->SetItemIndex(1);
             Type(F, "Marginwidth", "0");
             Type(F, "Marginheight", "10");
             // Checking FrameBorder writes FRAMEBORDER="0".
             Check(F, "FrameBorder");
             Check(F, "Noresize");
             Type(F, "Style", "color:red");  // typed text counts
         }),
         "<FRAME SRC=\"a.htm\" NAME=\"main\" SCROLLING=\"auto\" MARGINWIDTH=\"0\" MARGINHEIGHT=\"10\" "
         "FRAMEBORDER=\"0\" NORESIZE STYLE=\"color:red\">"},
        {"TagFrame", Fill([](TForm* F) { Named<TRadioGroup>(F, "Scrolling")->SetItemIndex(3); }),
         "<FRAME SCROLLING=\"no\">"},
        {"TagIframe", Fill([](TForm*) {}), "<IFRAME SCROLLING=\"no\" FRAMEBORDER=\"0\">[sel]</IFRAME>"},
        {"TagIframe", Fill([](TForm* F) {
             Type(F, "Src", "i.htm");
             Type(F, "Name", "n");
             Type(F, "Width", "100");
             Type(F, "Height", "50%");
             Type(F, "Marginwidth", "1");
             Type(F, "Marginheight", "2");
             // Align index 4 is written as "middle".
             Pick(F, "Align", 4);
             // The IFRAME defaults, SCROLLING="no" and FRAMEBORDER="0", turn into "yes" and "1"
             // when these boxes are checked.
             Check(F, "Scrolling");
             Check(F, "Frameborder");
             Type(F, "Style", "s");
         }),
         "<IFRAME SRC=\"i.htm\" NAME=\"n\" WIDTH=\"100\" HEIGHT=\"50%\" MARGINWIDTH=\"1\" MARGINHEIGHT=\"2\" "
         "ALIGN=\"middle\" SCROLLING=\"yes\" FRAMEBORDER=\"1\" STYLE=\"s\">[sel]</IFRAME>"},
        {"TagMetaChar", Fill([](TForm*) {}), "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=Shift_JIS\">"},
        {"TagMetaChar", Fill([](TForm* F) { Type(F, "Charset", "UTF-8"); }),
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=UTF-8\">"},
        {"TagMetaInfo", Fill([](TForm* F) {
             Type(F, "Name", "keywords");
             // Quotes inside CONTENT are escaped as &quot;.
             Type(F, "Content", "a, \"b\"");
         }),
         "<META NAME=\"keywords\" CONTENT=\"a, &quot;b&quot;\">"},
        // Blanks are text: written as typed.
        {"TagMetaInfo", Fill([](TForm* F) {
             Type(F, "Name", " ");
             Type(F, "Content", "  ");
         }),
         "<META NAME=\" \" CONTENT=\"  \">"},
        {"TagAutoReload", Fill([](TForm* F) { EXPECT_EQ(Named<TComboBox>(F, "WaitTime")->Text(), "5"); }),
         "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5\">"},
        {"TagAutoReload", Fill([](TForm* F) {
             // Style index 1 adds ";URL=" and the address after the wait time, even when the
             // address is empty.
             Named<TRadioGroup>(F, "Style")->SetItemIndex(1);
             Type(F, "WaitTime", "0");
         }),
         "<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=\">"},
        {"TagAutoReload", Fill([](TForm* F) {
             // This is typed while Style is still 0 and the Href edit is off. The address written
             // is the one typed after the edit is enabled.
             Type(F, "Href", "typed while locked");
             Named<TRadioGroup>(F, "Style")->SetItemIndex(1);
             Type(F, "Href", "next.htm");
         }),
         "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5;URL=next.htm\">"},
        {"TagBase", Fill([](TForm*) {}), "<BASE HREF=\"http://\">"},
        {"TagBase", Fill([](TForm* F) {
             Type(F, "Href", "");
             Type(F, "Target", "_top");
         }),
         "<BASE TARGET=\"_top\">"},
        {"TagLink", Fill([](TForm* F) { Type(F, "Href", "s.css"); }), "<LINK REL=\"alternate\" HREF=\"s.css\">"},
        {"TagLink", Fill([](TForm* F) {
             // Choosing Rev writes REV instead of REL; RelRev index 3 is "next".
             Named<TRadioButton>(F, "Rev")->SetChecked(true);
             Pick(F, "RelRev", 3);
             Type(F, "Href", "n.htm");
         }),
         "<LINK REV=\"next\" HREF=\"n.htm\">"},
        {"TagApplet", Fill([](TForm*) {}), "<APPLET>[sel]</APPLET>"},
        {"TagApplet", Fill([](TForm* F) {
             Type(F, "Code", "A.class");
             Type(F, "Width", "10");
             Type(F, "Height", "20");
         }),
         "<APPLET CODE=\"A.class\" WIDTH=\"10\" HEIGHT=\"20\">[sel]</APPLET>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.item, c.drive), c.text) << c.item;
    // No message box is raised by any case.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TagLinkHeadTest, RequiredFieldsKeepTheDialogOpen)
{
    const struct {
        const char* item;
        // Steps that leave at least one required field empty before Ok: an empty charset, a META
        // with only a name or only content, an empty wait time, or a LINK with no Href.
        std::function<void(TForm*)> empty;
    } cases[] = {
        {"TagMetaChar", [](TForm* F) { Type(F, "Charset", ""); }},
        {"TagMetaInfo", [](TForm* F) { Type(F, "Name", "author"); }},
        {"TagMetaInfo", [](TForm* F) { Type(F, "Content", "x"); }},
        {"TagAutoReload", [](TForm* F) { Type(F, "WaitTime", ""); }},
        {"TagLink", [](TForm*) {}},
    };
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const auto& c : cases) {
        int result = -1;
        EXPECT_EQ(Run(c.item, [&](TForm* F) {
                      c.empty(F);
                      // Ok is pressed, but with a required field empty the modal result stays
                      // mrNone, so the dialog would stay open.
                      Ok(F);
                      result = F->ModalResult();
                      // The handler then ends the dialog itself with Cancel, so nothing is
                      // written.
                      return static_cast<int>(mrCancel);
                  }),
                  "[sel]")
            << c.item;
        EXPECT_EQ(result, mrNone) << c.item;
    }
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
}

TEST_F(TagLinkHeadTest, DismissingLeavesTextSelectionAndLogAlone)
{
    // DismissWays gives the drives that close a dialog without confirming it.
    const std::vector<TDrive> ways = DismissWays();
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const char* item : {"TagA", "TagArea", "TagFrameset", "TagFrame", "TagIframe", "TagMetaChar", "TagMetaInfo",
                             "TagAutoReload", "TagBase", "TagLink", "TagApplet"})
        for (const TDrive& way : ways) {
            EXPECT_EQ(Run(item, way), "[sel]") << item;
            // The selection is still in place after each dismissal.
            EXPECT_EQ(Memo->SelText(), "[sel]") << item;
        }
    // None of the dismissals added an entry to the log.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
}

TEST_F(TagLinkHeadTest, MetaRefreshFieldFollowsTheMode)
{
    Run("TagAutoReload", [](TForm* F) {
        auto* href = Named<TEdit>(F, "Href");
        auto* style = Named<TRadioGroup>(F, "Style");
        // In the first Style mode, the Href edit is disabled and painted in the button-face
        // colour.
        EXPECT_FALSE(href->Enabled());
        EXPECT_EQ(href->Color(), clBtnFace);
        style->SetItemIndex(1);
        // Style 1 enables the edit, painted in the window colour, and its browse button.
        EXPECT_TRUE(href->Enabled());
        EXPECT_EQ(href->Color(), clWindow);
        EXPECT_TRUE(Named<TSpeedButton>(F, "SpeedButton1")->Enabled());
        style->SetItemIndex(0);
        EXPECT_FALSE(href->Enabled());
        return static_cast<int>(mrCancel);
    });
}

TEST_F(TagLinkHeadTest, BrowseButtonsUseTheirFiltersAndRelativePaths)
{
    // Filter of the frame browse, which is followed by an all-files entry.
    const AnsiString related = "関連ファイル(*.html;*.shtml;*.htm;*.shtm;*.css;*.cgi;*.pl;*.php;*.asp)|*.html;*.shtml;"
                               "*.htm;*.shtm;*.css;*.cgi;*.pl;*.php;*.asp";
    const AnsiString all = "全てのファイル(*.*)|*.*";
    // A longer filter shared by the IFRAME, LINK and refresh browse buttons.
    const AnsiString wide = related + "|インターネットショートカットファイル(*.url)|*.url|画像(*.bmp;*.gif;*.jpg;*.jpeg;*.png)|"
                                      "*.bmp;*.gif;*.jpg;*.jpeg;*.png|" + all;
    const struct {
        const char* item;
        const char* button;
        const char* field;
        AnsiString filter;
        const char* text;
    } cases[] = {
        {"TagFrame", "SpeedButton2", "Src", related + "|" + all, "<FRAME SRC=\"sub/t.htm\">"},
        {"TagIframe", "SpeedButton1", "Src", wide, "<IFRAME SRC=\"sub/t.htm\" SCROLLING=\"no\" FRAMEBORDER=\"0\">[sel]</IFRAME>"},
        {"TagLink", "SpeedButton1", "Href", wide, "<LINK REL=\"alternate\" HREF=\"sub/t.htm\">"},
        {"TagApplet", "SpeedButton1", "Code", "クラスファイル(*.class)|*.class", "<APPLET CODE=\"sub/t.htm\">[sel]</APPLET>"},
        {"TagAutoReload", "SpeedButton1", "Href", wide, "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5;URL=sub/t.htm\">"},
    };
    OpenAnswer.File = Dir.File("sub/t.htm");
    OpenAnswer.Install();
    for (const auto& c : cases) {
        // Cleared so each case's filter comes only from its own browse.
        OpenAnswer.Filter.clear();
        EXPECT_EQ(Run(c.item, Fill([&](TForm* F) {
                          // The refresh dialog's Href and browse button are enabled only in URL
                          // mode.
                          if (AnsiString(c.item) == "TagAutoReload") Named<TRadioGroup>(F, "Style")->SetItemIndex(1);
                          Press(F, c.button);
                          // Read through TWinControl, whatever kind of control the field is; the
                          // chosen file appears relative to Folder.
                          EXPECT_EQ(Named<TWinControl>(F, c.field)->Text(), "sub/t.htm");
                      })),
                  c.text)
            << c.item;
        EXPECT_EQ(OpenAnswer.Filter, c.filter) << c.item;
        EXPECT_EQ(OpenAnswer.InitialDir, Folder) << c.item;
        EXPECT_EQ(OpenAnswer.FilterIndex, 1) << c.item;
    }
}

TEST_F(TagLinkHeadTest, IframeStyleButtonOpensTheStyleApplyDialog)
{
    AnsiString element;
    // Button3 opens the style-apply dialog from the IFRAME dialog.
    EXPECT_EQ(Run("TagIframe", Fill([](TForm* F) { Press(F, "Button3"); }),
                  [&](TForm* F) {
                      element = dynamic_cast<TStyleApplyForm*>(F)->ElementName;
                      // Choosing the Id type writes ID instead of CLASS, after the default
                      // attributes.
                      Named<TRadioButton>(F, "TypeId")->SetChecked(true);
                      Type(F, "Id", "box");
                      Ok(F);
                      return static_cast<int>(mrNone);
                  }),
              "<IFRAME SCROLLING=\"no\" FRAMEBORDER=\"0\" ID=\"box\">[sel]</IFRAME>");
    EXPECT_EQ(element, "IFRAME");
}

}  // namespace
