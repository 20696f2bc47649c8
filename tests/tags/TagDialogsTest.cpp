// The tag dialogs driven through their Make-menu commands and named controls: the tags they write, the style slot, dismissing, previews, pictures and drops.
#include <functional>

#include "app/AppTesting.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommoncolordlg.h"
#include "script/Ucommonfontdlg.h"
#include "vcl/Jpeg.h"
#include "tags/TagDialogTesting.h"
#include "tags/Ustyleapply.h"
#include "tags/Utagfont.h"
#include "tags/Utagh.h"
#include "tags/Utaghr.h"
#include "tags/Utagimg.h"
#include "tags/Utagruby.h"
#include "vcl/IniFiles.h"

namespace {

using namespace tagtesting;

class TagDialogsTest : public TagCommandTest {};

// Each case runs one Make-menu command on "[sel]" and compares the whole document text, so the
// expected strings fix both which attributes appear and their order. Empty fields write no
// attribute at all.
TEST_F(TagDialogsTest, EachDialogWritesItsTagInItsAttributeOrder)
{
    // One row per run: the Make-menu item, the driver that fills and confirms its dialog, and the
    // exact text the document must hold afterwards.
    const struct {
        const char* item;
        TDrive drive;
        const char* text;
    } cases[] = {
        {"SetFont", Fill([](TForm*) {}), "<FONT>[sel]</FONT>"},
        {"SetFont", Fill([](TForm* F) {
             Type(F, "Face", "Osaka");
             Pick(F, "Size", 3);
             // The entry is inserted at index 1 and then picked, because Pick fires OnChange. This
             // shows that whatever text the chosen Color item has is written as COLOR unchanged.
             Named<TComboBox>(F, "Color")->Items()->Insert(1, "transparent");
             Pick(F, "Color", 1);
         }),
         "<FONT FACE=\"Osaka\" SIZE=\"3\" COLOR=\"transparent\">[sel]</FONT>"},
        {"SetFont", Fill([](TForm* F) { Pick(F, "Size", 15); }), "<FONT SIZE=\"-2\">[sel]</FONT>"},
        {"TagBasefont", Fill([](TForm*) {}), "<BASEFONT>"},
        {"TagBasefont", Fill([](TForm* F) { Pick(F, "Size", 8); }), "<BASEFONT SIZE=\"+1\">"},
        {"SetHeading", Fill([](TForm* F) {
             // Size index 2 yields H3 and Align index 2 yields center, as the expected text shows;
             // with nothing picked the heading is H1.
             Pick(F, "Size", 2);
             Pick(F, "Align", 2);
         }),
         "<H3 ALIGN=\"center\">[sel]</H3>"},
        {"SetHeading", Fill([](TForm*) {}), "<H1>[sel]</H1>"},
        // Only the tags are re-cased: the base text keeps its letters and blanks.
        {"TagRuby", Fill([](TForm* F) {
             // The doubled blanks are deliberate: the expected output shows they survive inside RB
             // and RT.
             Type(F, "Rt", "Rt  x");
             Type(F, "Rb", "Tokyo  go");
         }),
         "<RUBY><RB>Tokyo  go</RB><RP>(</RP><RT>Rt  x</RT><RP>)</RP></RUBY>"},
        {"TagHr", Fill([](TForm*) {}), "<HR>"},
        {"TagHr", Fill([](TForm* F) {
             // The output order is SIZE, WIDTH, ALIGN, NOSHADE, STYLE. NOSHADE is written bare,
             // without a value.
             Type(F, "Size", "5");
             Type(F, "Width", "100%");
             Pick(F, "Align", 3);
             Check(F, "Noshade");
             Type(F, "Style", "margin:0");
         }),
         "<HR SIZE=\"5\" WIDTH=\"100%\" ALIGN=\"right\" NOSHADE STYLE=\"margin:0\">"},
        {"TagHr", Fill([](TForm* F) { Type(F, "Size", "abc"); }), "<HR SIZE=\"abc\">"},
        {"TagImg", Fill([](TForm*) {}), "<IMG>"},
        {"TagImg", Fill([](TForm* F) { Check(F, "ForceAlt"); }), "<IMG ALT=\"\">"},
        {"TagImg", Fill([](TForm* F) {
             // The quotes in Alt come out as &quot;. Height is left empty while UseSize is
             // checked, so only WIDTH is written. Align index 7 gives left.
             Type(F, "Src", "a.png");
             Type(F, "Alt", "say \"hi\"");
             Check(F, "UseSize");
             Type(F, "Width", "10");
             Pick(F, "Align", 7);
             Type(F, "Border", "0");
             Type(F, "Vspace", "2");
             Type(F, "Hspace", "3");
         }),
         "<IMG SRC=\"a.png\" ALT=\"say &quot;hi&quot;\" WIDTH=\"10\" ALIGN=\"left\" BORDER=\"0\" VSPACE=\"2\" "
         "HSPACE=\"3\">"},
    };
    // Run resets the document and the selection for each case. The item name labels any failure.
    for (const auto& c : cases) EXPECT_EQ(Run(c.item, c.drive), c.text) << c.item;
    // No case may add an entry to Boxes.Boxes.
    EXPECT_TRUE(Boxes.Boxes.empty());
    // Placed 50 pixels right of and below the main window's corner.
    EXPECT_EQ(Shown.Left, M->Left() + 50);
    // Shown comes from the first dialog of the last Run only, so these two checks concern the
    // TagImg dialog of the final case.
    EXPECT_EQ(Shown.Top, M->Top() + 50);
}

// Each way of leaving each dialog must leave three things unchanged: the text, the "[sel]"
// selection, and the InsertTagLog count.
TEST_F(TagDialogsTest, DismissingLeavesTextSelectionAndLogAlone)
{
    const TDrive ways[] = {
        [](TForm* F) {
            Named<TButton>(F, "Button2")->Click();
            // Returning mrNone leaves the outcome to whatever the Button2 click did to the dialog.
            return mrNone;
        },
        PressEscape,
        [](TForm*) { return mrCancel; },  // the close box
        // A RUBY without its ruby text refuses OK silently; the dialog stays until closed.
        [](TForm* F) {
            // With the ruby text empty, Ok is refused and ModalResult stays mrNone. The driver
            // then answers mrCancel, as the close box would.
            if (dynamic_cast<TTagRubyForm*>(F)) Ok(F);
            return F->ModalResult() == mrNone ? mrCancel : mrNone;
        },
    };
    // This is the baseline count. No dismissal may add an entry to the tag log.
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const char* item : {"SetFont", "TagBasefont", "SetHeading", "TagRuby", "TagHr", "TagImg"})
        for (size_t w = 0; w < std::size(ways); ++w) {
            // The fourth way only applies to TagRuby, so the loop makes 6 × 3 + 1 = 19 runs.
            if (w == 3 && AnsiString(item) != "TagRuby") continue;
            EXPECT_EQ(Run(item, ways[w]), "[sel]") << item << " " << w;
            EXPECT_EQ(Memo->SelText(), "[sel]") << item;
            EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged) << item;
        }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// The style-apply dialog opened from a tag dialog lists the sheet's classes and IDs. What is
// chosen there becomes a CLASS, ID or STYLE attribute on the tag, and discard clears it.
TEST_F(TagDialogsTest, StyleSlotTakesClassIdStyleAndDiscard)
{
    // The selectors cover every case: bound to another element (p.note, div#side), bound to FONT
    // (font.big), and unbound (.warn, #main).
    const AnsiString sheet =
        "<style>\r\np.note { color: red }\r\n.warn { }\r\nfont.big { }\r\n#main { }\r\ndiv#side { }\r\n</style>";
    M->AppInfo->Activate(Dir.Write("page.htm", sheet));
    // The scanners read the open document: the selection is put in front of its style sheet.
    const AnsiString text = "[sel]" + sheet;
    TStringList offered, ids;
    AnsiString element;
    // Builds a style-apply driver. It records the element name and the offered lists, checks the
    // opening state (class radio on, Id box and GetStyle off), switches to Radio, types Value into
    // Box and presses OK.
    auto choose = [&](const char* Radio, const char* Box, const AnsiString& Value) {
        // Radio, Box and Value are copied because the driver outlives choose. The results are held
        // by reference so the test can read them after Run.
        return [=, &offered, &ids, &element](TForm* F) {
            auto* s = dynamic_cast<TStyleApplyForm*>(F);
            EXPECT_EQ(s->Caption(), "スタイルの適用方法");
            element = s->ElementName;
            offered.Assign(s->Class->Items());
            ids.Assign(s->Id->Items());
            EXPECT_TRUE(s->TypeClass->Checked());
            EXPECT_FALSE(s->Id->Enabled());
            EXPECT_FALSE(s->GetStyle->Enabled());
            Named<TRadioButton>(F, Radio)->SetChecked(true);
            EXPECT_TRUE(Named<TWinControl>(F, Box)->Enabled());
            Type(F, Box, Value);
            Ok(F);
            return mrNone;
        };
    };
    // Button3 on a tag dialog opens the style-apply dialog. On the style-apply dialog itself,
    // Button3 is the discard button.
    auto pressStyle = [](TForm* F) { Named<TButton>(F, "Button3")->Click(); };

    EXPECT_EQ(Run("SetFont", Fill(pressStyle), choose("TypeClass", "Class", "big"), text),
              "<FONT CLASS=\"big\">[sel]</FONT>" + sheet);
    EXPECT_EQ(element, "FONT");
    // The names that apply to FONT, cut after "." and "#".
    EXPECT_EQ(offered.IndexOf("note"), -1);
    EXPECT_GE(offered.IndexOf("warn"), 0);
    EXPECT_GE(offered.IndexOf("big"), 0);
    // IDs follow the same rule: #main is offered, while div#side is tied to DIV.
    EXPECT_GE(ids.IndexOf("main"), 0);
    EXPECT_EQ(ids.IndexOf("side"), -1);

    // The ID chosen, then typing more: the ID attribute keeps the typed value.
    EXPECT_EQ(Run("SetHeading", Fill([&](TForm* F) {
                      Pick(F, "Size", 2);
                      pressStyle(F);
                      // The label reports which attribute the slot now fills. Its hint reads as
                      // the current attribute.
                      EXPECT_EQ(Named<TLabel>(F, "StyleType")->Caption(), "ID属性で設定されています。");
                      EXPECT_EQ(Named<TLabel>(F, "StyleType")->Hint(), "現在の属性");
                      Type(F, "Style", "main2");
                  }),
                  choose("TypeId", "Id", "main")),
              "<H3 ID=\"main2\">[sel]</H3>");
    EXPECT_EQ(element, "H3");

    // Rt must be filled, or OK is refused (see the dismissing test). The chosen STYLE goes on the
    // RUBY opening tag, not on RB.
    EXPECT_EQ(Run("TagRuby", Fill([&](TForm* F) {
                      Type(F, "Rt", "r");
                      pressStyle(F);
                  }),
                  choose("TypeStyle", "Style", "color:red")),
              "<RUBY STYLE=\"color:red\"><RB>[sel]</RB><RP>(</RP><RT>r</RT><RP>)</RP></RUBY>");

    // An empty class gives the name CLASS and no attribute; "破棄" then resets to STYLE.
    int round = 0;
    // The style dialog opens twice. The first time, an empty class is confirmed, which switches
    // the label to CLASS. The second time, discard returns it to STYLE with an empty slot, so HR
    // carries no attribute.
    EXPECT_EQ(Run("TagHr", Fill([&](TForm* F) {
                      pressStyle(F);
                      EXPECT_EQ(Named<TLabel>(F, "StyleType")->Caption(), "CLASS属性で設定されています。");
                      pressStyle(F);
                      EXPECT_EQ(Named<TLabel>(F, "StyleType")->Caption(), "STYLE属性で設定されています。");
                      EXPECT_EQ(Named<TEdit>(F, "Style")->Text(), "");
                  }),
                  [&](TForm* F) {
                      // round tells the two style-apply dialogs of this run apart.
                      if (round++ == 0) {
                          Type(F, "Class", "");
                          Ok(F);
                      } else {
                          Named<TButton>(F, "Button3")->Click();
                      }
                      return mrNone;
                  }),
              "<HR>");
    // A cancelled style-apply dialog changes nothing.
    EXPECT_EQ(Run("TagImg", Fill([&](TForm* F) {
                      // The typed STYLE value must survive a cancelled style-apply dialog.
                      Type(F, "Style", "a");
                      pressStyle(F);
                  }),
                  [](TForm*) { return mrCancel; }),
              "<IMG STYLE=\"a\">");
}

// These two commands show no tag dialog of their own. Their only dialog is the style-apply one,
// and its answer decides the wrapper.
TEST_F(TagDialogsTest, DivAndSpanWrapTheSelectionInTheStyleApplyDialogsChoice)
{
    const AnsiString sheet = "<style>\r\n.warn { }\r\n#main { }\r\n</style>";
    M->AppInfo->Activate(Dir.Write("page.htm", sheet));
    const AnsiString text = "[sel]" + sheet;
    // Run hands every non-style dialog to Drive. Reaching this driver therefore means an
    // unexpected dialog appeared.
    const TDrive noTagDialog = [](TForm* F) {
        ADD_FAILURE() << F->Name();
        return mrCancel;
    };
    auto choose = [](const char* Radio, const char* Box, const AnsiString& Value) -> TDrive {
        return [=](TForm* F) {
            Named<TRadioButton>(F, Radio)->SetChecked(true);
            Type(F, Box, Value);
            Ok(F);
            return mrNone;
        };
    };
    // The choice written here puts ID="main" on the DIV that wraps the selection.
    EXPECT_EQ(Run("TagDivCss", noTagDialog, choose("TypeId", "Id", "main"), text), "<DIV ID=\"main\">[sel]</DIV>" + sheet);
    EXPECT_EQ(Run("TagSpanCss", noTagDialog, choose("TypeClass", "Class", "warn"), text),
              "<SPAN CLASS=\"warn\">[sel]</SPAN>" + sheet);
    // "破棄" gives the plain pair; Cancel changes nothing.
    const TDrive discard = [](TForm* F) {
        // Discard still wraps the selection, giving the pair with no attribute.
        Named<TButton>(F, "Button3")->Click();
        return mrNone;
    };
    EXPECT_EQ(Run("TagDivCss", noTagDialog, discard, text), "<DIV>[sel]</DIV>" + sheet);
    // A null Style makes Run answer mrCancel to the style-apply dialog, so the text stays exactly
    // as given.
    EXPECT_EQ(Run("TagSpanCss", noTagDialog, nullptr, text), text);
}

// The form is built directly and shown once. The handler inspects it while it is modal, then
// cancels.
TEST_F(TagDialogsTest, FontPreviewFollowsFaceSizeAndColour)
{
    TTagFontForm f(M);
    ShowModalHandler = [&](TForm*) {
        // The preview's TFont is fetched once, so every later check reads that same object as the
        // controls change.
        TFont* font = f.Preview->Font();
        // A face that is not installed is still copied into the preview font, and Repaint must
        // still run.
        f.Face->SetText("NoSuchFace-xyz");
        EXPECT_EQ(font->Name(), "NoSuchFace-xyz");
        f.Preview->Repaint();
        EXPECT_GT(f.Face->Items()->Count(), 0);  // the machine's families
        // Size index 7 gives 36 points and index 12 gives 12 points.
        Pick(&f, "Size", 7);
        EXPECT_EQ(font->Size(), 36);
        Pick(&f, "Size", 12);
        EXPECT_EQ(font->Size(), 12);
        const struct {
            const char* item;
            TColor color;
        } colors[] = {{"#FF0000", 0x0000FF}, {"red", 0x0000FF}, {"TRANSPARENT", clGrayText}, {"#zz", -1}};
        for (const auto& c : colors) {
            f.Color->Items()->Insert(1, c.item);
            Pick(&f, "Color", 1);
            EXPECT_EQ(font->Color(), c.color) << c.item;
            f.Preview->Repaint();
        }
        // Item 0 returns the preview to black.
        Pick(&f, "Color", 0);
        EXPECT_EQ(font->Color(), clBlack);
        return mrCancel;
    };
    f.ShowModal();
}

TEST_F(TagDialogsTest, ColourPickedThroughTheButtonBecomesItemOne)
{
    EXPECT_EQ(Run("SetFont", Fill([](TForm* F) {
                      // The current handler, which is Run's, is captured by value. The colour
                      // picker is answered here and every other form is passed on to Run's
                      // handler.
                      ShowModalHandler = [Outer = ShowModalHandler](TForm* G) {
                          if (auto* picker = dynamic_cast<TCommonColorDlgForm*>(G)) {
                              // 0x00FF00 reads the same in TColor's BGR order and in RGB, so the
                              // tag gets "#00FF00".
                              picker->ColorValue = 0x00FF00;  // green
                              picker->Cancelled = false;
                              return static_cast<int>(mrOk);
                          }
                          return Outer(G);
                      };
                      Named<TSpeedButton>(F, "SpeedButton2")->Click();
                      auto* box = Named<TComboBox>(F, "Color");
                      // The picked colour is inserted as item 1 and selected, and the preview
                      // follows it.
                      EXPECT_EQ(box->ItemIndex(), 1);
                      EXPECT_EQ(dynamic_cast<TTagFontForm*>(F)->Preview->Font()->Color(), 0x00FF00);
                  })),
              "<FONT COLOR=\"#00FF00\">[sel]</FONT>");
}

// Drive receives both the font dialog and the typeface list dialog, because Run forwards every
// non-style form to Drive.
TEST_F(TagDialogsTest, TypefaceListDialogEditsTheFace)
{
    AnsiString asked;
    EXPECT_EQ(Run("SetFont",
                  [&](TForm* F) {
                      if (auto* list = dynamic_cast<TCommonFontDlgForm*>(F)) {
                          asked = list->InitText;
                          // With no entry selected, Overwrite leaves Face as typed, so "Arial" is
                          // both what the list was given and what is written.
                          list->ValueBox->SetItemIndex(-1);
                          list->Overwrite->Click();  // nothing chosen: the list comes back as it was
                          return mrNone;
                      }
                      Type(F, "Face", "Arial");
                      Named<TSpeedButton>(F, "SpeedButton1")->Click();
                      Ok(F);
                      return mrNone;
                  }),
              "<FONT FACE=\"Arial\">[sel]</FONT>");
    EXPECT_EQ(asked, "Arial");
}

TEST_F(TagDialogsTest, RulePreviewIsSunkenSolidOrClipped)
{
    TBitmap b;
    // Resets the 200 × 40 picture to white before each drawing.
    auto fresh = [&b] {
        b.SetSize(200, 40);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 200, 40));
    };
    fresh();
    // A 100 × 10 rule is centred: left = (200 − 100) / 2 = 50 and top = (40 − 10) / 2 = 15. Its
    // top and left edges are dark, and its bottom row 24 and right column 149 are light.
    TTagHRForm::DrawRule(&b, 100, 10, false, clBtnShadow);  // left 50, top 15
    const TColor dark = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnFace);
    EXPECT_EQ(b.Canvas()->Pixels(60, 15), dark);
    EXPECT_EQ(b.Canvas()->Pixels(50, 20), dark);
    EXPECT_EQ(b.Canvas()->Pixels(60, 24), light);
    EXPECT_EQ(b.Canvas()->Pixels(149, 20), light);
    EXPECT_EQ(b.Canvas()->Pixels(49, 20), 0xFFFFFF);
    fresh();
    // A height of 2 is centred at row (40 − 2) / 2 = 19. A solid rule fills rows 19 and 20 across
    // the whole picture.
    TTagHRForm::DrawRule(&b, 360, 2, true, 0x0000FF);  // wider than the picture: clipped
    EXPECT_EQ(b.Canvas()->Pixels(0, 19), 0x0000FF);
    EXPECT_EQ(b.Canvas()->Pixels(199, 20), 0x0000FF);
    // The loop makes no checks. These sizes only have to draw without stopping the test.
    for (auto [w, h] : {std::pair{99999999, 99999999}, {-5, 2}, {360, 0}, {2147483647, 2147483647}}) {
        fresh();
        TTagHRForm::DrawRule(&b, w, h, false, clBtnShadow);
    }
    // Through the dialog: bad numbers and a colour that is none give a preview and the text as typed.
    EXPECT_EQ(Run("TagHr", Fill([](TForm* F) {
                      // Out-of-range sizes and an unknown colour name are written exactly as
                      // typed.
                      Type(F, "Size", "99999999");
                      Type(F, "Width", "-5");
                      auto* box = Named<TComboBox>(F, "Color");
                      box->Items()->Insert(1, "nocolour");
                      Pick(F, "Color", 1);
                  })),
              "<HR SIZE=\"99999999\" WIDTH=\"-5\" COLOR=\"nocolour\">");
}

class TagImgTest : public TagDialogsTest {
protected:
    // A saved document in the test folder: paths are made relative to it without a notice.
    void SetUp() override
    {
        TagDialogsTest::SetUp();
        // With the document saved in the test folder, picked files come back as bare names
        // relative to it.
        M->AppInfo->Activate(Dir.Write("page.htm", "x"));
    }
    // Saves a blank W × H bitmap under Name in the test folder and returns its full path.
    AnsiString Picture(const char* Name, int W, int H)
    {
        TBitmap b;
        b.SetSize(W, H);
        const AnsiString path = Dir.File(Name);
        b.SaveToFile(path);
        return path;
    }
};

TEST_F(TagImgTest, PictureSizeIsReadAndRememberedChecksAreWrittenOnEveryClose)
{
    const AnsiString big = Picture("big.bmp", 1000, 800);
    OpenDialogHandler = [&](TOpenDialog* D) {
        D->SetFileName(big);
        return true;
    };
    TTagImgForm* shown = nullptr;
    EXPECT_EQ(Run("TagImg", Fill([&](TForm* F) {
                      shown = dynamic_cast<TTagImgForm*>(F);
                      EXPECT_EQ(shown->Width->Text(), "");  // nothing until a picture is chosen
                      // The style slot of the second page, laid out before that page was ever shown.
                      EXPECT_GT(Named<TEdit>(F, "Style")->Width(), 100);
                      // SpeedButton1 opens the file dialog, which OpenDialogHandler answers. The
                      // picture's size then fills Width and Height, and the preview is scaled to
                      // fit its box.
                      Named<TSpeedButton>(F, "SpeedButton1")->Click();
                      EXPECT_EQ(shown->Width->Text(), "1000");
                      EXPECT_EQ(shown->Height->Text(), "800");
                      EXPECT_LE(shown->iImage->Width(), shown->PreviewBox->Width());
                      EXPECT_LT(shown->iImage->Height(), 800);
                  })),
              "<IMG SRC=\"big.bmp\">");  // size shown, not written
    // Cancel still stores the check boxes; the next dialog opens with them.
    Run("TagImg", [](TForm* F) {
        Check(F, "UseSize");
        Check(F, "ForceAlt");
        return mrCancel;
    });
    // The settings file in the test folder holds 1 for both IMG keys after the cancel.
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("IMG", "Size", 0), 1);
    EXPECT_EQ(ini.ReadInteger("IMG", "ForceAlt", 0), 1);
    // An unreadable picture: placeholder preview, empty sizes, so no -1 is written.
    Dir.Write("broken.jpg", "not a picture");
    OpenDialogHandler = [&](TOpenDialog* D) {
        D->SetFileName(Dir.File("broken.jpg"));
        return true;
    };
    // UseSize comes back checked from the settings, so Width is enabled. The unreadable file
    // leaves it empty, and ForceAlt, also remembered, writes ALT="".
    EXPECT_EQ(Run("TagImg", Fill([](TForm* F) {
                      EXPECT_TRUE(Named<TCheckBox>(F, "UseSize")->Checked());
                      EXPECT_TRUE(Named<TEdit>(F, "Width")->Enabled());
                      Named<TSpeedButton>(F, "SpeedButton1")->Click();
                      EXPECT_EQ(Named<TEdit>(F, "Width")->Text(), "");
                  })),
              "<IMG SRC=\"broken.jpg\" ALT=\"\">");
}

TEST_F(TagImgTest, AHugeDeclaredPictureGivesASanePreviewAndItsSize)
{
    // A small JPEG whose header claims 20,000 x 20,000: the data ends long before the picture.
    TBitmap b;
    b.SetSize(16, 16);
    const AnsiString path = Dir.File("huge.jpg");
    ASSERT_TRUE(WritePictureFile(&b, path, "JPG", 80));
    std::string bytes = Dir.Read("huge.jpg");
    // In a JPEG, the baseline frame header follows FF C0 with a two-byte length and a one-byte
    // precision. Height then sits at offset 5 and width at offset 7, both big-endian.
    const size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    for (size_t at : {sof + 5, sof + 7}) {
        // 20000 >> 8 is 78 and 20000 & 255 is 32, and 78 × 256 + 32 = 20000.
        bytes[at] = static_cast<char>(20000 >> 8);
        bytes[at + 1] = static_cast<char>(20000 & 255);
    }
    Dir.Write("huge.jpg", bytes);
    OpenDialogHandler = [&](TOpenDialog* D) {
        D->SetFileName(path);
        return true;
    };
    Run("TagImg", [](TForm* F) {
        auto* d = dynamic_cast<TTagImgForm*>(F);
        Named<TSpeedButton>(F, "SpeedButton1")->Click();
        EXPECT_EQ(d->Src->Text(), "huge.jpg");
        // Even with the claimed 20,000 pixels, the preview stays within PreviewBox.
        EXPECT_LE(d->iImage->Width(), d->PreviewBox->Width());
        return mrCancel;
    });
}

TEST_F(TagImgTest, DroppedPicturesFillTheSourceOnlyWithAnExtensionOfTheList)
{
    const AnsiString png = Picture("shot.png", 4, 3);
    const AnsiString upper = Picture("SHOT.PNG", 4, 3);
    ForceDirectory(Folder + "/dir.png");
    EXPECT_EQ(Run("TagImg", Fill([&](TForm* F) {
                      auto* d = dynamic_cast<TTagImgForm*>(F);
                      // An upper-case extension, a folder named like a picture, and a missing file
                      // are each dropped alone, and each leaves Src empty.
                      for (const AnsiString& ignored : {upper, Folder + "/dir.png", Dir.File("missing.png")}) {
                          TSimulatedDragData data;
                          data.Files = {ignored};
                          SimulateDragEnter(d, data, ssLeft, 10, 10);
                          SimulateDrop(d, data, ssLeft, 10, 10);
                          EXPECT_EQ(d->Src->Text(), "") << ignored;
                      }
                      TSimulatedDragData data;
                      data.Files = {png, upper};
                      // With several files dropped, the first one with a listed extension fills
                      // Src.
                      EXPECT_EQ(SimulateDragEnter(d, data, ssLeft, 10, 10), DROPEFFECT_COPY);
                      EXPECT_EQ(SimulateDrop(d, data, ssLeft, 10, 10), DROPEFFECT_COPY);
                      // Any message box raised by the drop fails the test.
                      for (const auto& b : Boxes.Boxes) ADD_FAILURE() << b.Text;
                      EXPECT_EQ(d->Src->Text(), "shot.png");
                  })),
              "<IMG SRC=\"shot.png\">");
}

TEST_F(TagImgTest, FileSelectorPresetShowsThePicture)
{
    Picture("p.bmp", 30, 20);
    M->AppInfo->CurrentFolder = Folder;
    // Refreshes the file selector from CurrentFolder so that p.bmp is listed.
    M->RefreshFileSelectorClick(nullptr);
    const int entry = M->FileSelector->Items()->IndexOf("p.bmp");
    ASSERT_GE(entry, 0);
    M->FileSelector->SetItemIndex(entry);
    Memo->Lines()->SetTextStr("");
    // The handler is set directly because Run would reset the text to "[sel]". Width is already
    // 30, taken from the selected file.
    ShowModalHandler = Fill([](TForm* F) {
        EXPECT_EQ(Named<TEdit>(F, "Width")->Text(), "30");
        Check(F, "UseSize");
    });
    M->Item("InsertImgTag")->Click();
    ShowModalHandler = nullptr;
    // Once UseSize is checked, both WIDTH and HEIGHT from the picture are written.
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "<IMG SRC=\"p.bmp\" WIDTH=\"30\" HEIGHT=\"20\">");
}

}  // namespace
