// The clickable-map builder: drawing on the picture, the areas through the AREA dialog, the list, and the generated tags, driven from the Make menu.
#include <gtest/gtest.h>

#include <deque>

#include "app/AppTesting.h"
#include "builders/Ubuildclickablemap.h"
#include "editor/VEditor.h"
#include "tags/Utagarea.h"
#include "vcl/IniFiles.h"

namespace {

// What the AREA dialog is given by the user for one area; Cancel leaves the area out.
struct AreaAnswer {
    // Every field defaults to empty, so a brace list such as {"a.html", "A"} fills href and alt
    // and leaves target and style blank.
    AreaAnswer(AnsiString AHref = "", AnsiString AAlt = "", AnsiString ATarget = "", AnsiString AStyle = "",
               bool ACancel = false)
        : Href(AHref), Alt(AAlt), Target(ATarget), Style(AStyle), Cancel(ACancel)
    {
    }
    AnsiString Href, Alt, Target, Style;
    bool Cancel;
};
// Answer that presses the dialog's Button2, so no row is added for that area.
const AreaAnswer kCancel("", "", "", "", true);

// Runs the map builder modally with its AREA dialogs answered from a queue, recording the mode and
// coordinates each dialog showed.
class ClickableMapTest : public EditorWindowTest {
protected:
    void TearDown() override
    {
        EditorWindowTest::TearDown();
        // The screen size is given back as 0 x 0 after the base teardown has closed the windows.
        Screen->SetSizeForTesting(0, 0);
    }
    void SetUp() override
    {
        // Room for an 800 x 600 builder beside the main window: windows are kept inside the screen.
        Screen->SetSizeForTesting(1600, 1200);
        EditorWindowTest::SetUp();
        ForceDirectory(Folder + "/img");
        // Every pixel is x * 1000 + y * 7 with y * 7 below 280, so no two pixels match and any
        // outline drawn or left behind changes the pixel list.
        TBitmap b;
        b.SetSize(200, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) b.ScanLine(y)[x] = static_cast<uint32_t>(x * 1000 + y * 7);
        b.SaveToFile(Folder + "/img/nav.bmp");
        // An empty page.html in the test folder is active, so the IMG path comes out relative to
        // it as img/nav.bmp.
        M->AppInfo->Activate(Dir.Write("page.html", ""));
    }
    // The cases test below shows the rule: 0 upper case, 1 lower case, 2 capitalised, 3 upper-case
    // tags with lower-case attributes.
    void SetTagFormat(int Value) { TIniFile(Folder + "/Kelvadore.ini").WriteInteger("HTML", "TagFormat", Value); }
    // Shows a builder on the picture; Drive acts on it while the AREA dialogs take Answers in turn.
    void Show(const std::function<void(TBuildClickableMapForm&)>& Drive, const AnsiString& Picture = "img/nav.bmp")
    {
        // The builder is owned by the main window and loads InitialPicture as it opens.
        TBuildClickableMapForm builder(M);
        builder.InitialPicture = Folder + "/" + Picture;
        Run(builder, Drive);
    }
    void Run(TBuildClickableMapForm& Builder, const std::function<void(TBuildClickableMapForm&)>& Drive)
    {
        // Dialogs opened inside the builder reach this same handler: AREA dialogs go to AreaHook
        // when set, otherwise to Answer, and the builder's own run calls Drive; returning mrNone
        // leaves closing to the buttons pressed.
        ShowModalHandler = [&](TForm* F) {
            if (auto* area = dynamic_cast<TTagAreaForm*>(F)) AreaHook ? AreaHook(*area) : Answer(*area);
            else if (F == &Builder) Drive(Builder);
            return mrNone;
        };
        Builder.ShowModal();
        ShowModalHandler = nullptr;
    }
    void Answer(TTagAreaForm& Area)
    {
        // Mode and coordinates are recorded before answering; an empty queue answers with every
        // field blank.
        ++Dialogs;
        Modes.push_back(Area.Mode);
        Coords.push_back(Area.Coords->Text());
        const AreaAnswer a = Answers.empty() ? AreaAnswer() : Answers.front();
        if (!Answers.empty()) Answers.pop_front();
        if (a.Cancel) {
            // Button2 cancels, so the area is left out.
            Area.Button2->Click();
            return;
        }
        Area.Href->SetText(a.Href);
        Area.Alt->SetText(a.Alt);
        Area.Target->SetText(a.Target);
        Area.Style->SetText(a.Style);
        // Button1 confirms the values typed above.
        Area.Button1->Click();
    }
    static void Click(TBuildClickableMapForm& B, int X, int Y, TMouseButton Button = mbLeft)
    {
        // The pointer is moved to X,Y before the press, as a real mouse would be, so the builder's
        // rubber line ends where the click lands.
        B.PreviewImageMouseMove(&B, 0, X, Y);
        B.PreviewImageMouseDown(&B, Button, 0, X, Y);
    }
    static std::vector<uint32_t> Pixels(TBuildClickableMapForm& B)
    {
        TBitmap* p = B.PreviewImage->Picture();
        std::vector<uint32_t> out;
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x) out.push_back(p->ScanLine(y)[x] & 0xFFFFFF);
        return out;
    }
    // Answers the AREA dialogs in place of Answers while set.
    std::function<void(TTagAreaForm&)> AreaHook;
    // One queued answer is taken per AREA dialog, front first.
    std::deque<AreaAnswer> Answers;
    std::vector<int> Modes;
    std::vector<AnsiString> Coords;
    // Counts only dialogs answered through Answer; those under AreaHook are not counted.
    int Dialogs = 0;
};

TEST_F(ClickableMapTest, TheGeneratedLinesFollowTheLetterCaseRule)
{
    const struct {
        int Format;
        const char* Lines;
    } cases[] = {
        {0, "<IMG SRC=\"img/nav.bmp\" WIDTH=\"200\" HEIGHT=\"40\" BORDER=\"0\" USEMAP=\"#nav\">\r\n<MAP NAME=\"nav\">\r\n"
            "<AREA SHAPE=\"rect\" COORDS=\"0,0,99,39\" HREF=\"a.html\" ALT=\"A\">\r\n"
            "<AREA SHAPE=\"default\" COORDS=\"-\" HREF=\"#\">\r\n</MAP>\r\n"},
        {1, "<img src=\"img/nav.bmp\" width=\"200\" height=\"40\" border=\"0\" usemap=\"#nav\">\r\n<map name=\"nav\">\r\n"
            "<area shape=\"rect\" coords=\"0,0,99,39\" href=\"a.html\" alt=\"A\">\r\n"
            "<area shape=\"default\" coords=\"-\" href=\"#\">\r\n</map>\r\n"},
        {2, "<Img Src=\"img/nav.bmp\" Width=\"200\" Height=\"40\" Border=\"0\" Usemap=\"#nav\">\r\n<Map Name=\"nav\">\r\n"
            "<Area Shape=\"rect\" Coords=\"0,0,99,39\" Href=\"a.html\" Alt=\"A\">\r\n"
            "<Area Shape=\"default\" Coords=\"-\" Href=\"#\">\r\n</Map>\r\n"},
        {3, "<IMG src=\"img/nav.bmp\" width=\"200\" height=\"40\" border=\"0\" usemap=\"#nav\">\r\n<MAP name=\"nav\">\r\n"
            "<AREA shape=\"rect\" coords=\"0,0,99,39\" href=\"a.html\" alt=\"A\">\r\n"
            "<AREA shape=\"default\" coords=\"-\" href=\"#\">\r\n</MAP>\r\n"},
    };
    for (const auto& c : cases) {
        SetTagFormat(c.Format);
        M->Memo->Lines()->SetTextStr("[]");
        // The caret sits between the brackets with nothing selected, so the lines have to land
        // exactly inside them.
        M->Memo->SetSelection(1, 0);
        // The rectangle gets a.html and A; the default area gets a blank answer and comes out as
        // HREF #.
        Answers = {{"a.html", "A"}, {}};
        ShowModalHandler = [&](TForm* F) {
            if (auto* area = dynamic_cast<TTagAreaForm*>(F)) Answer(*area);
            else if (auto* b = dynamic_cast<TBuildClickableMapForm*>(F)) {
                b->LoadPicture(Folder + "/img/nav.bmp");
                // The map name offered by default is the picture's file name.
                EXPECT_EQ(b->MapName->Text(), "nav.bmp");
                b->MapName->SetText("nav");
                // Clicks at opposite corners make the rectangle 0,0,99,39.
                Click(*b, 0, 0);
                Click(*b, 99, 39);
                b->ToolDefault->Click();
                b->InsertTag->Click();
            }
            return mrNone;
        };
        M->Item("BuildMap")->Click();
        ShowModalHandler = nullptr;
        EXPECT_EQ(M->Memo->Lines()->GetTextStr(), AnsiString("[") + c.Lines + "]") << c.Format;
    }
}

TEST_F(ClickableMapTest, ToolButtonsShowTheirCaptionsUnderTheirPictures)
{
    Show([&](TBuildClickableMapForm& b) {
        Application->ProcessMessages();
        TBitmap measure;
        measure.Canvas()->SetFont(b.ToolBar1->Font());
        const char* captions[] = {"挿入", "開く", "四角", "正円", "多角", "デフォルト"};
        ASSERT_EQ(b.ToolBar1->ButtonCount(), 6);
        for (int i = 0; i < 6; ++i) {
            TToolButton* button = b.ToolBar1->Buttons(i);
            EXPECT_EQ(button->Caption(), captions[i]);
            // 35 pixels leave room for the caption under each picture.
            EXPECT_EQ(button->Height(), 35) << captions[i];
            // The whole caption fits across the button.
            EXPECT_GE(button->Width(), measure.Canvas()->TextWidth(captions[i])) << captions[i];
        }
    });
}

TEST_F(ClickableMapTest, ShapesGiveTheirCoordinatesAndEveryOutlineCanBeErased)
{
    Show([&](TBuildClickableMapForm& b) {
        const std::vector<uint32_t> clean = Pixels(b);
        // The fourth status panel gives the picture's size.
        EXPECT_EQ(b.StatusBar->Panels(3)->Text(), "200 x 40");
        // The builder is centred across the main window.
        EXPECT_EQ(b.Left(), M->Left() + (M->Width() - b.Width()) / 2);
        // A rectangle drawn up and to the left keeps the drawing order; its outline is there.
        Answers = {{"r.html"}, {"c.html"}, {"p.html"}, kCancel};
        Click(b, 50, 30);
        b.PreviewImageMouseMove(&b, 0, 20, 25);
        b.PreviewImageMouseMove(&b, 0, 10, 5);
        Click(b, 10, 5);
        EXPECT_NE(Pixels(b), clean);
        b.ToolCircle->Click();
        // Circle from centre 100,10 to 103,14: the square root of 3 * 3 + 4 * 4 is 5, the radius
        // in its row.
        Click(b, 100, 10);
        Click(b, 103, 14);
        b.ToolPoly->Click();
        Click(b, 10, 10);
        Click(b, 50, 10);
        Click(b, 30, 40);
        WORD back = VK_BACK;
        b.FormKeyDown(&b, back, 0);  // the vertex (30,40) goes
        Click(b, 30, 35);
        // A right click closes the polygon with 30,35 as its last vertex; the right click's own
        // point 60,30 is not added.
        Click(b, 60, 30, mbRight);
        ASSERT_EQ(b.MapList->ItemCount(), 3);
        // The rectangle keeps its clicks in order, 50,30 first, instead of sorting the corners.
        EXPECT_EQ(b.MapList->Items(0)->SubItems()->Get(2), "50,30,10,5");
        EXPECT_EQ(b.MapList->Items(1)->SubItems()->Get(2), "100,10,5");
        EXPECT_EQ(b.MapList->Items(2)->SubItems()->Get(2), "10,10,50,10,30,35");
        EXPECT_EQ(b.MapList->Items(2)->ImageIndex(), 2);
        // A one-vertex polygon is an area too; its dialog is cancelled and its dot erased.
        Click(b, 5, 5);
        Click(b, 5, 5, mbRight);
        // The dialog was given the single vertex 5,5; cancelling it keeps the count at 3.
        EXPECT_EQ(Coords.back(), "5,5");
        EXPECT_EQ(b.MapList->ItemCount(), 3);
        // Deleting the rows erases their outlines: the picture is clean again.
        for (int i = 0; i < 3; ++i) {
            // Row 0 is selected every time because each delete moves the next row up.
            b.MapList->SetSelected(b.MapList->Items(0));
            b.DeleteMap->Click();
        }
        EXPECT_EQ(Pixels(b), clean);
        // All four dialogs, the cancelled one too, opened in mode 1, the mode for a new area.
        EXPECT_EQ(Modes, std::vector<int>({1, 1, 1, 1}));
        b.Exit1->Click();
    });
}

TEST_F(ClickableMapTest, BackspaceAtTheFirstVertexAndToolChangesLeaveThePictureClean)
{
    Show([&](TBuildClickableMapForm& b) {
        const std::vector<uint32_t> clean = Pixels(b);
        b.ToolPoly->Click();
        Click(b, 20, 20);
        b.PreviewImageMouseMove(&b, 0, 40, 30);
        WORD back = VK_BACK;
        // Backspace with only one vertex placed keeps that vertex and keeps the polygon drawing.
        b.FormKeyDown(&b, back, 0);
        EXPECT_EQ(b.PolyPoints->Count(), 1);
        EXPECT_TRUE(b.Drawing);
        Click(b, 60, 10);
        b.PreviewImageMouseMove(&b, 0, 80, 35);
        // Another tool drops the polygon half drawn.
        b.ToolSquare->Click();
        EXPECT_FALSE(b.Drawing);
        EXPECT_EQ(b.PolyPoints->Count(), 0);
        EXPECT_EQ(Pixels(b), clean);
        Click(b, 10, 10);
        b.PreviewImageMouseMove(&b, 0, 30, 30);
        b.LoadPicture(Folder + "/img/nav.bmp");  // another picture drops it too
        EXPECT_FALSE(b.Drawing);
        EXPECT_EQ(Pixels(b), clean);
        // None of these steps finished an area, so no AREA dialog opened.
        EXPECT_EQ(Dialogs, 0);
        b.Exit1->Click();
    });
}

TEST_F(ClickableMapTest, RowsAreEditedAndDeletedThroughTheListOnly)
{
    SetTagFormat(0);
    Show([&](TBuildClickableMapForm& b) {
        // The second answer has no href; its row shows # and its tag HREF="#".
        Answers = {{"a.html", "first", "main", "color:red"}, {"", "second"}};
        // Two 10 x 10 rectangles, at 0,0 and 20,0.
        Click(b, 0, 0);
        Click(b, 9, 9);
        Click(b, 20, 0);
        Click(b, 29, 9);
        ASSERT_EQ(b.MapList->ItemCount(), 2);
        EXPECT_EQ(b.MapList->Items(1)->Caption(), "#");
        TStringList before;
        // IMG, MAP, two AREA lines and /MAP make five lines.
        b.BuildLines("p.bmp", &before);
        ASSERT_EQ(before.Count(), 5);
        EXPECT_EQ(before[2], "<AREA SHAPE=\"rect\" COORDS=\"0,0,9,9\" HREF=\"a.html\" ALT=\"first\" TARGET=\"main\" STYLE=\"color:red\">");
        EXPECT_EQ(before[3], "<AREA SHAPE=\"rect\" COORDS=\"20,0,29,9\" HREF=\"#\" ALT=\"second\">");
        // A cancelled default area adds nothing.
        Answers = {kCancel};
        b.ToolDefault->Click();
        EXPECT_EQ(b.MapList->ItemCount(), 2);
        // Editing: mode 2 with the row's values; coordinates and shape stay.
        b.MapList->SetSelected(b.MapList->Items(0));
        // The popup handler enables the row items from the current selection.
        b.MapListMenuPopup(&b);
        EXPECT_TRUE(b.EditMap->Enabled());
        // The edit dialog is filled from the row in mode 2; quotes are typed into alt and target
        // and style emptied, so those two drop out of the tag.
        AreaHook = [&](TTagAreaForm& a) {
            TTagAreaForm* area = &a;
            EXPECT_EQ(area->Mode, 2);
            EXPECT_EQ(area->InitialHref, "a.html");
            EXPECT_EQ(area->Alt->Text(), "first");
            EXPECT_EQ(area->Target->Text(), "main");
            EXPECT_EQ(area->AttrValue, "color:red");
            EXPECT_EQ(area->Coords->Text(), "0,0,9,9");
            area->Href->SetText("b.html");
            area->Alt->SetText("\"quoted\"");
            area->Target->SetText("");
            area->Style->SetText("");
            area->Button1->Click();
        };
        b.EditMap->Click();
        AreaHook = nullptr;
        b.MapList->SetSelected(nullptr);
        b.MapListMenuPopup(&b);
        EXPECT_FALSE(b.DeleteMap->Enabled());
        // A quote in the map name becomes &quot; in USEMAP and NAME alike.
        b.MapName->SetText("m\"1");
        b.InsertTag->Click();
        ASSERT_EQ(b.ResultLines->Count(), 5);
        EXPECT_EQ(b.ResultLines->Get(0), "<IMG SRC=\"img/nav.bmp\" WIDTH=\"200\" HEIGHT=\"40\" BORDER=\"0\" USEMAP=\"#m&quot;1\">");
        EXPECT_EQ(b.ResultLines->Get(1), "<MAP NAME=\"m&quot;1\">");
        EXPECT_EQ(b.ResultLines->Get(2), "<AREA SHAPE=\"rect\" COORDS=\"0,0,9,9\" HREF=\"b.html\" ALT=\"&quot;quoted&quot;\">");
        // Editing the first row leaves the second row's line unchanged.
        EXPECT_EQ(b.ResultLines->Get(3), before[3]);
    });
}

TEST_F(ClickableMapTest, AnEmptyMapNameIsRefusedAndTheWindowStaysOpen)
{
    Show([&](TBuildClickableMapForm& b) {
        b.MapName->SetText("");
        b.InsertTag->Click();
        // The window stays modal with mrNone, and nothing is generated.
        EXPECT_EQ(b.ModalResult(), mrNone);
        EXPECT_EQ(b.ResultLines->Count(), 0);
        b.Exit1->Click();
    });
    // One message box, its icon checked through the 0xF0 icon bits of the box flags.
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "マップ名が記入されていません。マップ名は必ず入力してください。");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF0, MB_ICONINFORMATION);
}

TEST_F(ClickableMapTest, APictureThatCannotBeReadLeavesNoPictureAndNothingToGenerate)
{
    Dir.Write("img/empty.jpg", "");
    Dir.Write("img/broken.bmp", "BM this is no bitmap");
    // A header that claims 60000 x 60000 pixels.
    std::string huge = "BM" + std::string(16, '\0');
    const uint32_t side = 60000;
    huge += std::string(reinterpret_cast<const char*>(&side), 4) + std::string(reinterpret_cast<const char*>(&side), 4);
    huge += std::string(40, '\0');
    Dir.Write("img/huge.bmp", huge);
    for (const char* name : {"img/empty.jpg", "img/broken.bmp", "img/huge.bmp", "img/missing.bmp"}) {
        // Each bad file is loaded into a builder started on img/none.bmp, which does not exist
        // either.
        Show(
            [&](TBuildClickableMapForm& b) {
                b.LoadPicture(Folder + "/" + name);
                EXPECT_TRUE(b.PicturePath.empty()) << name;
                // -1 x -1 in the status bar goes with an empty PicturePath, and every drawing and
                // generating control is disabled.
                EXPECT_EQ(b.StatusBar->Panels(3)->Text(), "-1 x -1") << name;
                EXPECT_FALSE(b.InsertTag->Enabled()) << name;
                EXPECT_FALSE(b.Generate1->Enabled()) << name;
                EXPECT_FALSE(b.ToolSquare->Enabled()) << name;
                b.Generate1->Click();
                EXPECT_EQ(b.ResultLines->Count(), 0) << name;
                // With no picture a click starts no drawing.
                Click(b, 5, 5);
                EXPECT_FALSE(b.Drawing) << name;
                b.Exit1->Click();
            },
            "img/none.bmp");
    }
    EXPECT_EQ(Boxes.Boxes.size(), 4u);
}

TEST_F(ClickableMapTest, ItsSizeAndColumnsAreKeptBetweenRuns)
{
    Show([&](TBuildClickableMapForm& b) {
        b.SetBounds(b.Left(), b.Top(), 800, 600);
        b.MapList->SetColumnWidth(1, 222);
        b.Exit1->Click();
    });
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("CLICKABLEMAP", "Width", 0), 800);
    EXPECT_EQ(ini.ReadInteger("CLICKABLEMAP", "Height", 0), 600);
    EXPECT_EQ(ini.ReadInteger("CLICKABLEMAP", "ColumnWidth1", 0), 222);
    // Column 0 was never resized, so the 150 stored is the width it opened with.
    EXPECT_EQ(ini.ReadInteger("CLICKABLEMAP", "ColumnWidth0", 0), 150);
    // The second run reads the stored size and column width back.
    Show([&](TBuildClickableMapForm& b) {
        EXPECT_EQ(b.Width(), 800);
        EXPECT_EQ(b.MapList->ColumnWidth(1), 222);
        b.Exit1->Click();
    });
}

}  // namespace
