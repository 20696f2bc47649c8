// The document builder driven through its two Make-menu commands: the document lines, the BODY tag, the stored settings, the previews and browsing.
#include "BuildersTesting.h"
#include "builders/Ubuilddocument.h"
#include "script/Ucommoncolordlg.h"
#include "tags/Ustyleapply.h"
#include "vcl/StdCtrls.h"

// Builds over a page holding [sel]; Steps fill the form, then Ok presses Button1, or the window is
// cancelled.
class DocumentBuilderTest : public BuildersTest {
protected:
    // The document the full mode writes over "[sel]" after Steps.
    AnsiString Build(const std::function<void(TBuildDocumentForm*)>& Steps, bool Ok = true)
    {
        Page("[sel]");
        // All five characters of [sel] are selected, so the result replaces them and Text returns
        // only what the builder wrote.
        Memo->SetSelection(0, 5);
        Run("BuildDocument", [&](TForm* F) {
            auto* d = dynamic_cast<TBuildDocumentForm*>(F);
            Steps(d);
            if (Ok) Press(d, "Button1");
            // After Button1 the handler returns mrNone, leaving the result to what the button set.
            return Ok ? mrNone : mrCancel;
        });
        return Text();
    }
};

TEST_F(DocumentBuilderTest, UntouchedFormWritesTheSkeleton)
{
    // Untouched: LANG ja, the generator META, Untitled as title, and a body holding only the
    // placeholder comment.
    EXPECT_EQ(Build([](TBuildDocumentForm*) {}),
              "<HTML LANG=\"ja\">\r\n<HEAD>\r\n<META NAME=\"generator\" CONTENT=\"Kelvadore 4\">\r\n"
              "<TITLE>Untitled</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n <!-- ここに本文を記述してください -->\r\n\r\n"
              "</BODY>\r\n</HTML>\r\n");
    // No message box is raised on the way.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(DocumentBuilderTest, EveryFieldGoesToItsLineInOrder)
{
    const AnsiString text = Build([](TBuildDocumentForm* d) {
        // Item 2 with DoctypeUrl checked gives the Transitional line with its DTD address.
        d->Doctype->SetItemIndex(2);
        Check(d, "DoctypeUrl");
        d->Charset->SetItemIndex(1);
        Check(d, "CssText");
        Check(d, "JavaScriptText");
        Type(d, "Author", "Me");
        // The quotes come out as &quot;, while the title's angle brackets below go in as typed.
        Type(d, "Description", "A \"quoted\" page");
        Type(d, "Keyword", "a,b");
        // Unchecking UseGenerator drops the generator META.
        Check(d, "UseGenerator", false);
        Type(d, "Title", "Tはtle <x>");
        Type(d, "BaseUrl", "http://example.org/");
        d->BaseTarget->SetText("_top");
        Type(d, "Prev", "p.htm");
        Type(d, "Next", "n.htm");
        Type(d, "Copyright", "c.htm");
        Type(d, "RefStyle1", "a.css");
        Type(d, "RefStyle2", "b.css");
        Type(d, "RefScript1", "a.js");
        Type(d, "RefScript2", "b.js");
        PickColor(d, "BgcolorList", "#FFFFFF");
        PickColor(d, "TextList", "black");
        PickColor(d, "LinkList", "#0000FF");
        PickColor(d, "VlinkList", "#800080");
        PickColor(d, "AlinkList", "red");
        Type(d, "Background", "bg.gif");
        // Checking Bgpropaties writes BGPROPERTIES="fixed".
        Check(d, "Bgpropaties");
        Type(d, "Style", "margin:0");
    });
    // Head order: DOCTYPE and a blank line, style and script types, charset, author, description,
    // keywords, BASE, TITLE, the three LINKs, stylesheets, scripts.
    EXPECT_EQ(text,
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n\r\n"
              "<HTML LANG=\"ja\">\r\n<HEAD>\r\n"
              "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n"
              "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\r\n"
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
              "<META NAME=\"author\" CONTENT=\"Me\">\r\n"
              "<META NAME=\"description\" CONTENT=\"A &quot;quoted&quot; page\">\r\n"
              "<META NAME=\"keywords\" CONTENT=\"a,b\">\r\n"
              "<BASE HREF=\"http://example.org/\" TARGET=\"_top\">\r\n"
              "<TITLE>Tはtle <x></TITLE>\r\n"
              "<LINK REL=\"prev\" HREF=\"p.htm\">\r\n<LINK REL=\"next\" HREF=\"n.htm\">\r\n"
              "<LINK REL=\"copyright\" HREF=\"c.htm\">\r\n"
              "<LINK REL=\"stylesheet\" HREF=\"a.css\" TYPE=\"text/css\">\r\n"
              "<LINK REL=\"stylesheet\" HREF=\"b.css\" TYPE=\"text/css\">\r\n"
              "<SCRIPT SRC=\"a.js\"></SCRIPT>\r\n<SCRIPT SRC=\"b.js\"></SCRIPT>\r\n"
              "</HEAD>\r\n"
              "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"black\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"red\" "
              "BACKGROUND=\"bg.gif\" BGPROPERTIES=\"fixed\" STYLE=\"margin:0\">\r\n"
              "\r\n <!-- ここに本文を記述してください -->\r\n\r\n</BODY>\r\n</HTML>\r\n");
}

TEST_F(DocumentBuilderTest, LetterCaseBaseAndColourRules)
{
    // Format 1 lowers the tags and attributes, yet the DOCTYPE line keeps its upper case.
    SetIni("HTML", "TagFormat", "1");
    const AnsiString lower = Build([](TBuildDocumentForm* d) {
        d->Doctype->SetItemIndex(3);
        Type(d, "Title", "My TITLE");
        d->BaseTarget->SetText("_blank");  // no BASE while the address is the placeholder
        PickColor(d, "BgcolorList", "#000000");
        d->BgcolorList->SetItemIndex(0);  // item 0 leaves the attribute out again
    });
    EXPECT_EQ(lower.substr(0, lower.find("<head>")),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n\r\n<html lang=\"ja\">\r\n");
    EXPECT_NE(lower.find("<title>My TITLE</title>"), AnsiString::npos);
    EXPECT_EQ(lower.find("<base"), AnsiString::npos);
    EXPECT_NE(lower.find("</head>\r\n<body>\r\n"), AnsiString::npos);
    // An emptied address is not the placeholder.
    SetIni("HTML", "TagFormat", "0");
    // An emptied BaseUrl writes BASE with HREF "" and no TARGET, since the target was left unset.
    EXPECT_NE(Build([](TBuildDocumentForm* d) { Type(d, "BaseUrl", ""); }).find("<BASE HREF=\"\">\r\n"),
              AnsiString::npos);
}

TEST_F(DocumentBuilderTest, BodyOnlyWrapsTheSelectionAndLogsTheTag)
{
    Page("a[sel]b");
    // Selection from 1 for 5 covers [sel] between a and b.
    Memo->SetSelection(1, 5);
    TStyleApplyForm* style = nullptr;
    Run("TagBody", [&](TForm* F) {
        // A style dialog coming up during the run is cancelled.
        if (auto* s = dynamic_cast<TStyleApplyForm*>(F)) {
            style = s;
            return mrCancel;
        }
        auto* d = dynamic_cast<TBuildDocumentForm*>(F);
        EXPECT_TRUE(d->BodyOnly);
        EXPECT_EQ(d->Caption(), "背景の設定 <BODY>");
        // In body mode the caption names BODY and PageBase's tab is hidden.
        EXPECT_FALSE(d->PageBase->TabVisible());
        PickColor(d, "TextList", "#112233");
        Type(d, "Style", "x\"y");
        Press(d, "Button1");
        return mrNone;
    });
    // The tags wrap the selection, which stays selected; the log keeps the pair with | where the
    // selection went.
    EXPECT_EQ(Text(), "a<BODY TEXT=\"#112233\" STYLE=\"x&quot;y\">[sel]</BODY>b");
    EXPECT_EQ(Memo->SelText(), "[sel]");
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Get(0), "<BODY TEXT=\"#112233\" STYLE=\"x&quot;y\">|</BODY>");
    // No choice gives the bare tag.
    Run("TagBody", [](TForm* F) {
        Press(F, "Button1");
        return mrNone;
    });
    // The selection is still [sel], so a bare BODY pair wraps it inside the first one.
    EXPECT_EQ(Text(), "a<BODY TEXT=\"#112233\" STYLE=\"x&quot;y\"><BODY>[sel]</BODY></BODY>b");
}

TEST_F(DocumentBuilderTest, EveryCloseStoresTheNineKeysAndTheNextRunReadsThem)
{
    const AnsiString before = Build(
        [](TBuildDocumentForm* d) {
            Type(d, "Title", "T");
            d->Doctype->SetItemIndex(1);
            Check(d, "DoctypeUrl");
            d->Charset->SetItemIndex(4);
            Check(d, "CssText");
            Check(d, "JavaScriptText");
            Type(d, "Author", "A");
            Check(d, "UseGenerator", false);
            Type(d, "Copyright", "c.htm");
            Type(d, "Description", "not kept");
        },
        false);
    EXPECT_EQ(before, "[sel]");  // Cancel inserts nothing
    const std::pair<const char*, const char*> keys[] = {
        {"Title", "T"},   {"Doctype", "HTML4.01 Frameset DTD"}, {"DoctypeUrl", "1"}, {"Charset", "UTF-8"},
        {"CssText", "1"}, {"JavaScriptText", "1"},              {"Author", "A"},     {"UseGenerator", "0"},
        {"Copyright", "c.htm"}};
    for (const auto& k : keys) EXPECT_EQ(IniValue("DOCUMENT", k.first), k.second) << k.first;
    // No key is written for Description.
    EXPECT_EQ(IniValue("DOCUMENT", "Description"), "<none>");
    Build(
        [](TBuildDocumentForm* d) {
            EXPECT_EQ(d->Doctype->ItemIndex(), 1);
            EXPECT_EQ(d->Charset->ItemIndex(), 4);
            EXPECT_FALSE(d->UseGenerator->Checked());
            EXPECT_EQ(d->Description->Text(), "");
        },
        false);
    // Stored texts that name no item select the first; letter case is ignored.
    SetIni("DOCUMENT", "Doctype", "HTML5");
    SetIni("DOCUMENT", "Charset", "utf-8");
    Build(
        [](TBuildDocumentForm* d) {
            EXPECT_EQ(d->Doctype->ItemIndex(), 0);
            EXPECT_EQ(d->Charset->ItemIndex(), 4);
        },
        false);
}

// The preview as the user meets it: a click on a label shows that label's colour row, a click
// beside them the background's, and the chosen background colour shows behind the labels.
TEST_F(DocumentBuilderTest, PreviewLabelsAreClickedToTheirRowsAndTheBackgroundShows)
{
    Build([&](TBuildDocumentForm* d) {
        Application->ProcessMessages();
        const std::pair<TLabel*, int> rows[] = {
            {d->TextLabel, 1}, {d->LinkLabel, 2}, {d->VlinkLabel, 3}, {d->AlinkLabel, 4}};
        for (const auto& [label, page] : rows) {
            const TRect b = label->BoundsRect();
            // Each click lands 8 pixels into a label at its mid-height, on the preview that holds
            // the labels.
            SimulateClick(d->BackgroundPreview, b.Left + 8, (b.Top + b.Bottom) / 2);
            EXPECT_EQ(d->ColorPageControl->ActivePageIndex(), page) << label->Caption();
        }
        // A click near the panel's bottom right corner, away from every label.
        SimulateClick(d->BgcolorPanel, d->BgcolorPanel->Width() - 6, d->BgcolorPanel->Height() - 6);
        EXPECT_EQ(d->ColorPageControl->ActivePageIndex(), 0);

        PickColor(d, "BgcolorList", "#102030");
        Application->ProcessMessages();
        TBitmap shot;
        shot.SetSize(d->BgcolorPanel->Width(), d->BgcolorPanel->Height());
        d->BgcolorPanel->PaintTo(shot.Canvas(), 0, 0);
        // TColor keeps blue in the high byte, so #102030 reads back as 0x302010.
        EXPECT_EQ(shot.Canvas()->Pixels(d->BgcolorPanel->Width() / 2, d->BgcolorPanel->Height() - 6), TColor(0x302010));
    });
}

// Each colour row's "参照" opens the colour picker under its own title: without one, the window
// system would show the program's name there.
TEST_F(DocumentBuilderTest, TheColourPickerHasItsTitle)
{
    std::vector<AnsiString> titles;
    Build(
        [&](TBuildDocumentForm* d) {
            // Colour pickers are recorded and cancelled; any other form goes to the fixture's
            // handler, captured by value before it is replaced.
            ShowModalHandler = [&, Outer = ShowModalHandler](TForm* G) {
                if (!dynamic_cast<TCommonColorDlgForm*>(G)) return Outer(G);
                titles.push_back(G->Caption());
                return static_cast<int>(mrCancel);
            };
            for (const char* b : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5"})
                Press(d, b);
        },
        false);
    // Each of the five presses opened a picker, all under the same title.
    EXPECT_EQ(titles, std::vector<AnsiString>(5, "色を選択"));
}

TEST_F(DocumentBuilderTest, PreviewsFollowColoursAndTileTheBackground)
{
    ForceDirectory(Folder + "/img");
    TBitmap tile;
    tile.SetSize(30, 20);
    // A plain green 30 x 20 tile.
    tile.Canvas()->Brush()->SetColor(TColor(0x00FF00));
    tile.Canvas()->FillRect(Rect(0, 0, 30, 20));
    tile.SaveToFile(Folder + "/img/tile.bmp");
    Dir.Write("img/broken.gif", "GIF89a garbage");
    AnsiString chosen;
    std::vector<int> filters;
    std::vector<AnsiString> starts;
    // Every browse records the dialog's filter index and start folder, then answers with chosen.
    OpenDialogHandler = [&](TOpenDialog* D) {
        filters.push_back(D->FilterIndex());
        starts.push_back(D->InitialDir());
        D->SetFileName(chosen);
        return true;
    };
    Build([&](TBuildDocumentForm* d) {
        PickColor(d, "LinkList", "green");
        // The named colour green becomes 0x008000.
        EXPECT_EQ(d->LinkLabel->Font()->Color(), TColor(0x008000));
        d->LinkList->SetItemIndex(0);
        d->LinkList->OnChange(d->LinkList);
        EXPECT_EQ(d->LinkLabel->Font()->Color(), TColor(0xFF0000));  // blue again
        PickColor(d, "BgcolorList", "#102030");
        EXPECT_EQ(d->BgcolorPanel->Color(), TColor(0x302010));
        d->TextLabel->OnClick(d->TextLabel);
        EXPECT_EQ(d->ColorPageControl->ActivePageIndex(), 1);

        chosen = Folder + "/img/tile.bmp";
        Press(d, "SpeedButton6");
        // The chosen picture goes in relative to the page's folder.
        EXPECT_EQ(d->Background->Text(), "img/tile.bmp");
        TBitmap* p = d->BackgroundPreview->Picture();
        // The preview picture is twice the control's size in each direction.
        const int w = d->BackgroundPreview->Width() * 2, h = d->BackgroundPreview->Height() * 2;
        ASSERT_EQ(p->Width(), w);
        ASSERT_EQ(p->Height(), h);
        // Whole tiles only from the top left; the rest stays white.
        EXPECT_EQ(p->Canvas()->Pixels(w / 30 * 30 - 1, h / 20 * 20 - 1), TColor(0x00FF00));
        if (w % 30) {
            EXPECT_EQ(p->Canvas()->Pixels(w - 1, 0), clWhite);
        }
        if (h % 20) {
            EXPECT_EQ(p->Canvas()->Pixels(0, h - 1), clWhite);
        }
        // The next browse starts in that picture's folder; an undecodable one gives the notice tile.
        chosen = Folder + "/img/broken.gif";
        Press(d, "SpeedButton6");
        bool grey = false;
        for (int x = 15; x < 100 && !grey; ++x)
            for (int y = 10; y < 30 && !grey; ++y) grey = p->Canvas()->Pixels(x, y) != clWhite;
        EXPECT_TRUE(grey);
        if (w % 170) {
            EXPECT_EQ(p->Canvas()->Pixels(w - 1, 0), clWhite);
        }
        chosen = Folder + "/gone.gif";
        Press(d, "SpeedButton6");
        // A missing picture leaves a preview of zero width.
        EXPECT_EQ(p->Width(), 0);
        chosen = Folder + "/n.htm";
        // SpeedButton8 browses for Next, which also goes in relative, as n.htm.
        Press(d, "SpeedButton8");
        EXPECT_EQ(d->Next->Text(), "n.htm");
        Press(d, "SpeedButton11");
    });
    // Five dialogs: three background browses, the Next browse and SpeedButton11.
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters[0], 1);
    // The Next browse uses filter 2 and starts in the window's current folder, the last one filter
    // 4.
    EXPECT_EQ(filters[3], 2);
    EXPECT_EQ(filters[4], 4);
    // The second background browse starts in the folder of the tile chosen before.
    EXPECT_EQ(starts[1], Folder + "/img");
    EXPECT_EQ(starts[3], M->CurrentFolder());
}

// Neither command takes the keys to the editor: they stay where the user had them.
TEST_F(DocumentBuilderTest, TheKeysStayWhereTheyWere)
{
    auto* elsewhere = new TEdit(M);
    elsewhere->SetParent(M);
    elsewhere->SetBounds(0, 0, 50, 20);
    // The main window has to be active before focus can really be put on the edit.
    ASSERT_TRUE(ProcessUntil([this] { return M->Active(); }));
    for (const char* item : {"BuildDocument", "TagBody"}) {
        SCOPED_TRACE(item);
        Page("[sel]");
        elsewhere->SetFocus();
        // Each builder is cancelled at once, so only opening and closing it could move the focus.
        Run(item, [](TForm*) { return mrCancel; });
        Application->ProcessMessages();
        EXPECT_FALSE(Memo->Focused());
    }
    delete elsewhere;
}
