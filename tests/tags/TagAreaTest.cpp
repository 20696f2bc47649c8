// The AREA dialog: its tag in mode 0, and modes 1 and 2 driven as the clickable-map builder drives them.
#include <filesystem>
#include <sys/stat.h>

#include "tags/TagDialogTesting.h"
#include "tags/Utagarea.h"

namespace {

using namespace tagtesting;

// Each test starts with page.htm active, holding one anchor of its own. sub/target.htm holds three
// anchors written differently: quoted upper case, after another attribute, and unquoted.
class TagAreaTest : public TagCommandTest {
protected:
    void SetUp() override
    {
        TagCommandTest::SetUp();
        M->AppInfo->Activate(Dir.Write("page.htm", "<a name=\"self\">"));
        M->AppInfo->CurrentFolder = Folder;
        ForceDirectory(Folder + "/sub");
        Dir.Write("sub/target.htm", "<A NAME=\"top\">\r\n<a href=\"x\" name=\"b\"> <a name=c>\r\n");
        // Fixed builder bounds, so the dialog's position can be checked against them.
        Builder.SetBounds(300, 200, 500, 400);
    }
    // Shows a dialog owned by the builder stand-in in Mode, after Preset, answered by Drive.
    void Show(int Mode, const std::function<void(TTagAreaForm&)>& Preset, const TDrive& Drive)
    {
        // The builder form owns the dialog, and the dialog is placed relative to it.
        TTagAreaForm area(&Builder);
        area.Mode = Mode;
        // The preset runs before ShowModal, so the dialog sees those values when it opens.
        if (Preset) Preset(area);
        ShowModalHandler = [&](TForm* F) {
            // Records the bounds the dialog has when shown.
            Placed = F->BoundsRect();
            return Drive(F);
        };
        area.ShowModal();
        ShowModalHandler = nullptr;
        // Read after ShowModal returns, while the dialog still exists; ComposedHref joins the link
        // and the chosen anchor.
        Result = {area.Accepted, area.TagText, area.ComposedHref(), area.Alt->Text(), area.Target->Text(),
                  area.AttrName, area.AttrValue};
    }
    TForm Builder{nullptr};
    TRect Placed;
    struct {
        bool accepted;
        AnsiString tag, href, alt, target, attrName, attrValue;
    } Result;
};

TEST_F(TagAreaTest, ModeZeroWritesTheTagAndNeedsCoordinates)
{
    // Browsing answers with sub/target.htm.
    OpenAnswer.File = Dir.File("sub/target.htm");
    OpenAnswer.Install();
    const struct {
        std::function<void(TForm*)> steps;
        const char* tag;
    } cases[] = {
        {[](TForm* F) { Type(F, "Coords", "0,0,10,10"); }, "<AREA HREF=\"#\" SHAPE=\"rect\" COORDS=\"0,0,10,10\">"},
        {[](TForm* F) {
             Press(F, "SpeedButton1");  // the file and its anchors
             // The anchors come in file order after "(指定しない)", whatever their case or quoting.
             EXPECT_EQ(ItemsText(F, "AnchorList"), "(指定しない)|top|b|c");
             // Item 2 is "b".
             Pick(F, "AnchorList", 2);
             Pick(F, "Shape", 1);
             Type(F, "Coords", "5,5,3");
             // Leading and trailing blanks are kept; the double quotes are written as &quot;.
             Type(F, "Alt", " say \"hi\" ");
             Type(F, "Target", "main");
             Type(F, "Style", "border:0");
         },
         "<AREA HREF=\"sub/target.htm#b\" SHAPE=\"circle\" COORDS=\"5,5,3\" ALT=\" say &quot;hi&quot; \" "
         "TARGET=\"main\" STYLE=\"border:0\">"},
        // An anchor chosen and the link emptied afterwards: a bare "#".
        {[](TForm* F) {
             Press(F, "SpeedButton1");
             Pick(F, "AnchorList", 1);
             Type(F, "Href", "");
             Pick(F, "Shape", 3);
             Type(F, "Coords", " ");
         },
         "<AREA HREF=\"#\" SHAPE=\"default\" COORDS=\" \">"},
    };
    for (const auto& c : cases) {
        Show(0, nullptr, Fill(c.steps));
        EXPECT_EQ(Result.tag, c.tag);
        // Mode 0 writes TagText without setting Accepted.
        EXPECT_FALSE(Result.accepted);
    }
    // The browse starts in the current folder and offers every file.
    EXPECT_EQ(OpenAnswer.InitialDir, Folder);
    EXPECT_EQ(OpenAnswer.Filter, "全て(*.*)|*.*");
    // Without coordinates OK does nothing: the dialog stays open.
    Show(0, nullptr, [](TForm* F) {
        Type(F, "Href", "a.htm");
        Ok(F);
        // Without coordinates, OK leaves the modal result at mrNone.
        EXPECT_EQ(F->ModalResult(), mrNone);
        auto* shape = Named<TComboBox>(F, "Shape");
        EXPECT_TRUE(shape->Enabled());
        EXPECT_EQ(shape->ItemIndex(), 0);
        EXPECT_FALSE(Named<TComboBox>(F, "AnchorList")->Enabled());
        // With no file browsed, the list holds only "(候補なし)" and is disabled.
        EXPECT_EQ(ItemsText(F, "AnchorList"), "(候補なし)");
        return static_cast<int>(mrCancel);
    });
    // A cancelled dialog in mode 0 writes no tag.
    EXPECT_EQ(Result.tag, "");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TagAreaTest, BuilderModesAreFilledAndReadBack)
{
    // A new area: the drawn shape shown but locked; OK accepts without coordinates of its own.
    Show(1,
         [](TTagAreaForm& a) {
             // The drawn shape and coordinates are set before showing; the dialog shows them
             // locked.
             a.Coords->SetText("1,2,3,4");
             a.Shape->SetItemIndex(2);
         },
         Fill([](TForm* F) {
             EXPECT_FALSE(Named<TEdit>(F, "Coords")->Enabled());
             EXPECT_EQ(Named<TEdit>(F, "Coords")->Color(), clBtnFace);
             EXPECT_FALSE(Named<TComboBox>(F, "Shape")->Enabled());
             EXPECT_EQ(Named<TComboBox>(F, "Shape")->ItemIndex(), 2);
             Type(F, "Alt", "x");
         }));
    EXPECT_TRUE(Result.accepted);
    // Mode 1 writes no tag text; the builder reads the fields, and an empty link reads back as
    // "#".
    EXPECT_EQ(Result.tag, "");
    EXPECT_EQ(Result.href, "#");
    EXPECT_EQ(Result.alt, "x");
    // Placed 50 px right of and below the builder's top-left corner.
    EXPECT_EQ(Placed.Left, Builder.Left() + 50);
    EXPECT_EQ(Placed.Top, Builder.Top() + 50);
    // Even untouched, mode 1 accepts.
    Show(1, nullptr, Fill([](TForm*) {}));
    EXPECT_TRUE(Result.accepted);

    // Editing: the link cut at its last "#", the anchor selected when the file still has it.
    const struct {
        const char* initial;
        const char* href;      // shown in Href
        const char* anchors;   // the anchor list
        int selected;
        const char* composed;  // what the builder reads back after OK
    } edits[] = {
        {"sub/target.htm#c", "sub/target.htm", "(指定しない)|top|b|c", 3, "sub/target.htm#c"},
        {"sub/target.htm#gone", "sub/target.htm", "(指定しない)|top|b|c", 0, "sub/target.htm"},
        {"sub/target.htm", "sub/target.htm", "(指定しない)|top|b|c", 0, "sub/target.htm"},
        {"missing.htm#a", "missing.htm", "(候補なし)", 0, "missing.htm"},
        {"http://host/x#a", "http://host/x", "(候補なし)", 0, "http://host/x"},
        {"", "", "(候補なし)", 0, "#"},
        {"#", "#", "(候補なし)", 0, "#"},
        // A link into the same page keeps its anchor.
        {"#top", "#top", "(候補なし)", 0, "#top"},
    };
    for (const auto& e : edits) {
        Show(2,
             [&](TTagAreaForm& a) {
                 // Fields as the builder would hand them over for an existing area.
                 a.InitialHref = e.initial;
                 a.Alt->SetText("alt");
                 a.Target->SetText("frame1");
                 a.AttrName = "CLASS";
                 a.AttrValue = "hot";
             },
             Fill([&](TForm* F) {
                 EXPECT_EQ(Named<TEdit>(F, "Href")->Text(), e.href) << e.initial;
                 EXPECT_EQ(ItemsText(F, "AnchorList"), e.anchors) << e.initial;
                 EXPECT_EQ(Named<TComboBox>(F, "AnchorList")->ItemIndex(), e.selected) << e.initial;
                 EXPECT_EQ(Named<TEdit>(F, "Style")->Text(), "hot");
                 // Style shows AttrValue, and the label names the attribute it came from.
                 EXPECT_EQ(Named<TLabel>(F, "StyleType")->Caption(), "CLASS属性で設定されています。");
                 EXPECT_FALSE(Named<TEdit>(F, "Coords")->Enabled());
             }));
        EXPECT_TRUE(Result.accepted) << e.initial;
        EXPECT_EQ(Result.href, e.composed) << e.initial;
        EXPECT_EQ(Result.alt, "alt");
        EXPECT_EQ(Result.target, "frame1");
        EXPECT_EQ(Result.attrName, "CLASS");
        EXPECT_EQ(Result.attrValue, "hot");
    }
    // An empty attribute name becomes STYLE; typing into Style keeps the name.
    Show(2, [](TTagAreaForm& a) { a.AttrName = ""; }, Fill([](TForm* F) { Type(F, "Style", "color:red"); }));
    EXPECT_EQ(Result.attrName, "STYLE");
    EXPECT_EQ(Result.attrValue, "color:red");
}

TEST_F(TagAreaTest, CancelAndEscapeLeaveTheAreaUnaccepted)
{
    const std::vector<TDrive> ways = DismissWays();
    for (int mode : {1, 2})
        for (const TDrive& way : ways) {
            // Accepted is set beforehand, so each way of dismissing must clear it.
            Show(mode, [](TTagAreaForm& a) { a.Accepted = true; }, way);
            EXPECT_FALSE(Result.accepted) << mode;
        }
}

TEST_F(TagAreaTest, FrameNamesFromAPickedFrameSet)
{
    // Two FRAME tags, one with SRC before NAME.
    Dir.Write("frames.htm", "<FRAME SRC=\"a.htm\" NAME=\"left\">\r\n<FRAME NAME=\"right\">");
    OpenAnswer.File = Dir.File("frames.htm");
    OpenAnswer.Install();
    Show(1, nullptr, Fill([](TForm* F) {
             EXPECT_EQ(ItemsText(F, "Target"), "");
             Press(F, "SpeedButton2");
             // The frame names come in file order, and the first is selected.
             EXPECT_EQ(ItemsText(F, "Target"), "left|right");
             EXPECT_EQ(Named<TComboBox>(F, "Target")->ItemIndex(), 0);
         }));
    EXPECT_EQ(Result.target, "left");
    // A file without frame names empties the list.
    OpenAnswer.File = Dir.File("page.htm");
    // page.htm is rewritten with no frame names before browsing.
    Dir.Write("page.htm", "plain");
    Show(1, nullptr, Fill([](TForm* F) {
             Press(F, "SpeedButton2");
             EXPECT_EQ(ItemsText(F, "Target"), "");
         }));
}

TEST_F(TagAreaTest, TargetsThatAreNoPagesGiveNoAnchorsAndDoNotHang)
{
    // A FIFO, a directory and a file over 256 MiB, all named like pages.
    ASSERT_EQ(mkfifo((Folder + "/fifo.htm").c_str(), 0600), 0);
    ForceDirectory(Folder + "/folder.htm");
    {
        // Sparse: past 256 MiB on paper, a few bytes on disk.
        Dir.Write("huge.htm", "<a name=\"x\">");
        std::filesystem::resize_file(std::string(Folder + "/huge.htm"), (256ull << 20) + 1);
    }
    // Each offers no anchors and leaves the list disabled, and opening the dialog must return.
    for (const char* name : {"fifo.htm", "folder.htm", "huge.htm"}) {
        Show(2, [&](TTagAreaForm& a) { a.InitialHref = AnsiString(name) + "#x"; }, [&](TForm* F) {
            EXPECT_EQ(ItemsText(F, "AnchorList"), "(候補なし)") << name;
            EXPECT_FALSE(Named<TComboBox>(F, "AnchorList")->Enabled());
            return static_cast<int>(mrCancel);
        });
    }
    // A target with 100,000 anchors offers all of them.
    std::string big;
    // 100,000 anchors, one per line.
    for (int i = 0; i < 100000; ++i) big += "<a name=\"n" + std::to_string(i) + "\">\r\n";
    Dir.Write("big.htm", big);
    Show(2, [](TTagAreaForm& a) { a.InitialHref = "big.htm#n99999"; }, Fill([](TForm* F) {
             auto* list = Named<TComboBox>(F, "AnchorList");
             // 100001 items counting "(指定しない)"; anchor n99999 sits at index 100000.
             EXPECT_EQ(list->Items()->Count(), 100001);
             EXPECT_EQ(list->ItemIndex(), 100000);
         }));
    EXPECT_EQ(Result.href, "big.htm#n99999");
}

}  // namespace
