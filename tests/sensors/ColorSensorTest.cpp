// The colour sensor in the main window: the values of each row with their notation and swatch, messages, selecting and fixing through the colour picker, the favourite colours and its options dialog.
#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "files/Tsearch.h"
#include "script/Ucommoncolordlg.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"
#include "sensors/Ucolorsensoroption.h"
#include "stores/Tfavoritecolor.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"

namespace {

class ColorSensorTest : public SensorWindowTest {
protected:
    ColorSensorTest() : SensorWindowTest("ShowColorSensor", 1, "COLORSENSOR") {}
    // Rows without their image: "caption|label|attribute|row".
    static std::vector<AnsiString> Findings(TListView* View)
    {
        std::vector<AnsiString> rows;
        for (AnsiString r : SensorRowTexts(View)) rows.push_back(r.substr(0, r.rfind('|')));
        return rows;
    }
    // The colour picker, whenever it opens, is accepted with lime.
    static void PickLime()
    {
        ShowModalHandler = [](TForm* F) {
            auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
            d->SetCurrentColor(clLime);
            d->Button1->Click();
            return mrNone;
        };
    }
    static TColor Pixel(TImageList* List, int Index, int X, int Y)
    {
        TBitmap b;
        List->GetBitmap(Index, &b);
        return b.Canvas()->Pixels(X, Y) & 0xFFFFFF;
    }
};

const char* const kHex = "16進数表記 - #RRGGBB";
const char* const kName = "カラーネーム";

TEST_F(ColorSensorTest, RowsListTheirValuesInTableOrder)
{
    struct TCase {
        const char* Row;
        std::vector<std::string> Expected;  // caption|label|attribute, the row number added
    };
    const std::string hex = kHex, name = kName;
    const TCase cases[] = {
        // Attributes in table order, whatever their order in the tag; a tab counts as a blank.
        {"<body\tbgcolor=\"#FFFFFF\" text=#000000>", {"#000000|" + hex + "|TEXT", "#FFFFFF|" + hex + "|BGCOLOR"}},
        // Every form of a property is listed, whichever comes first.
        {"<font color=\"red\" style=\"color:blue;\">", {"red|" + name + "|COLOR", "blue|" + name + "|color"}},
        {"<font style=\"color:blue;\" color=\"red\">", {"red|" + name + "|COLOR", "blue|" + name + "|color"}},
        // A style value ends with the attribute's value; only a tag's first style is its own.
        {"<div style=\"color:red\"><p style='Color: Green ; border-top-color:#abc' style=\"color:blue\">",
         {"red|" + name + "|color", "Green|" + name + "|color", "#abc|16進数表記 - #RGB|border-top-color"}},
        // CSS is only in a style value, a style element or a style sheet: not in page text,
        // another value, a comment or a script.
        {"p { color: red; } <p title=\"color:red;\"> <!-- <p style=\"color:red\"> --> <script>s.style=\"color:red;\"</script>", {}},
        {"<style type=\"text/css\">", {}},
        {"p{color:red;background:x;color:blue}", {"red|" + name + "|color", "blue|" + name + "|color"}},
        {"p { COLOR: Red; background-color : #fff }", {"Red|" + name + "|color"}},
        {"h1 { color : red; }", {}},
        {"td { background-color: transparent; border-top-color:#abc }",
         {"transparent|" + name + "|background-color", "#abc|16進数表記 - #RGB|border-top-color"}},
        {"a { color: rgb(1,2,3); } b { color: rgb(10%,0%,0%); }",
         {"rgb(1,2,3)|10進数表記 - rbg(n,n,n)|color", "rgb(10%,0%,0%)|%表記 - rgb(n%,n%,n%)|color"}},
        // A value ends at a ";" or "}" outside comments and strings, without the comments around it.
        {"a { color: /* ; */ red /* } */; } b:hover { font-family: \"a;}\"; color:blue }",
         {"red|" + name + "|color", "blue|" + name + "|color"}},
        {"</style>", {}},
        {"<font color='red' color=\"#12345G\" color=\"\">",
         {"red|" + name + "|COLOR", "#12345G|不明|COLOR", "|" + name + "|COLOR"}},
        // Off by default, or no blank before the name.
        {"<table bordercolorlight=red> p { outline-color: red; } <p xcolor=red>", {}},
        {"<a href=x vlink=\"#010203\" alink=\"#040506\" link=\"#070809\">",
         {"#010203|" + hex + "|VLINK", "#040506|" + hex + "|ALINK", "#070809|" + hex + "|LINK"}},
        // An attribute that begins its line is the tag's; one in another value or a comment is none.
        {"<td", {}},
        {"bgcolor=\"#FFFFFF\" title=\"x color=red\"> <!-- <p color=blue> -->", {"#FFFFFF|" + hex + "|BGCOLOR"}},
    };
    std::string text;
    std::vector<AnsiString> expected;
    int line = 1;
    for (const TCase& c : cases) {
        text += std::string(c.Row) + "\r\n";
        for (const std::string& e : c.Expected) expected.push_back(e + "|" + std::to_string(line));
        ++line;
    }
    TMain* m = StartWith("page.htm", text);
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), expected);
    // No marks and no counting: the survey finds no errors.
    for (int r = 0; r < m->Memo->GetListCount(); ++r) EXPECT_EQ(m->Memo->GetListRowMarks(r).Bits & 0x7C00, 0);
}

TEST_F(ColorSensorTest, EachRowKeepsItsOwnSwatch)
{
    TMain* m = StartWith("page.htm",
                         "<p color=\"#FF0000\" text=\"none\" bgcolor=\"#FF0000\" link=\"inherit\" vlink=\"#f00\">\r\n");
    m->Item("RenewSensor2")->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 5);
    TImageList* swatches = m->Sensor->Swatches;
    ASSERT_EQ(swatches->Count(), 5);
    // Rows in table order: COLOR, TEXT, VLINK, LINK, BGCOLOR.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(m->SensorView->Items(j)->ImageIndex(), j);
    EXPECT_EQ(Pixel(swatches, 0, 8, 8), 0x0000FF);  // red, as a colour value 0x00BBGGRR
    EXPECT_EQ(Pixel(swatches, 0, 1, 1), clSilver);  // the outline
    EXPECT_EQ(Pixel(swatches, 4, 8, 8), 0x0000FF);  // the same value again
    // "none": white under a silver hatch; "inherit": a name the table lacks, black.
    const TColor hatch = Pixel(swatches, 1, 8, 8);
    EXPECT_TRUE(hatch == clWhite || hatch == clSilver) << std::hex << hatch;
    EXPECT_EQ(Pixel(swatches, 3, 8, 8), clBlack);
    // "#f00" names no single code: a crossed empty frame, not red.
    EXPECT_NE(Pixel(swatches, 2, 8, 8), 0x0000FF);

    // A new check starts the pictures afresh.
    m->Memo->Lines()->SetTextStr("<p color=\"blue\">\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(swatches->Count(), 1);
    EXPECT_EQ(Pixel(swatches, 0, 8, 8), 0xFF0000);
}

TEST_F(ColorSensorTest, MessagesAndWhatIsChecked)
{
    TMain* m = StartWith("page.htm", "<p>no colours</p>\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(SensorRowTexts(m->SensorView), std::vector<AnsiString>{"検出されませんでした。|-2"});

    // An automatic check of a document outside the list is declined; a forced one runs.
    const AnsiString text = Dir.Write("notes.txt", "<p color=red>\r\n");
    m->AppInfo->Activate(text);
    EXPECT_EQ(SensorRowTexts(m->SensorView),
              std::vector<AnsiString>{"検査処理をスキップしました。|対象拡張子:*.htm;*.html;*.shtm;*.shtml;*.css;|-2"});
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), std::vector<AnsiString>{"red|カラーネーム|COLOR|1"});

    // A document never saved is scanned too.
    m->AppInfo->NewFile();
    m->Memo->SetSelText("<body text=\"#123456\">");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), std::vector<AnsiString>{"#123456|16進数表記 - #RRGGBB|TEXT|1"});

    // Without automatic checks a document event leaves the list alone.
    Set("AutoRecheck", 0);
    m->Sensor->LoadOptions(false);
    m->AppInfo->Activate(text);
    EXPECT_EQ(Findings(m->SensorView), std::vector<AnsiString>{"#123456|16進数表記 - #RRGGBB|TEXT|1"});
}

TEST_F(ColorSensorTest, SelectsAndFixesThroughThePicker)
{
    TMain* m = StartWith("page.htm", "x\r\n<p color=red>red <b color=red> <i color=#ff0000>\r\n");
    m->Item("RenewSensor2")->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 3);
    // The second "red" row of row 2 is the value of the second tag, not the text between them.
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("SelectItem2")->Click();
    EXPECT_EQ(m->Memo->SelStart(), 3 + 26);
    EXPECT_EQ(m->Memo->SelLength(), 3);

    int shown = 0;
    auto pick = [&](TColor Color, TColor Expected) {
        return [&, Color, Expected](TForm* F) {
            ++shown;
            auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
            EXPECT_EQ(d->GetCurrentColor(), Expected);
            d->SetCurrentColor(Color);
            d->Button1->Click();
            return mrNone;
        };
    };
    Set("AutoRecheckAfter", 0);
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("HTML", "UseColorName", 1);
    // The picker opens on the colour the value names; with colour names on, the fix writes one.
    ShowModalHandler = pick(clLime, clRed);
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("ModifyItem2")->Click();
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<p color=lime>red <b color=red> <i color=#ff0000>");
    ShowModalHandler = pick(0x563412, clRed);
    m->SensorView->SetSelected(m->SensorView->Items(2));
    m->Item("ModifyItem2")->Click();
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<p color=lime>red <b color=red> <i color=#123456>");

    // The replacement is a code even with colour names on, and starts from black for a name.
    AnsiString replacement;
    m->Memo->Lines()->SetTextStr("x\r\n<p color=red>\r\n");
    m->Item("RenewSensor2")->Click();
    m->SensorView->SetSelected(m->SensorView->Items(0));
    ShowModalHandler = pick(clLime, clBlack);
    EXPECT_TRUE(m->Sensor->TColorSensor::GetReplacement(replacement));
    EXPECT_EQ(replacement, "#00FF00");
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<p color=red>");

    // Cancelling changes nothing.
    ShowModalHandler = [](TForm*) { return mrCancel; };
    EXPECT_FALSE(m->Sensor->TColorSensor::ModifyItem());
    ShowModalHandler = nullptr;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<p color=red>");

    // A value that has gone says so, and nothing is picked.
    TMessageBoxRecorder boxes;
    m->Memo->Lines()->SetTextStr("x\r\n<p>\r\n");
    EXPECT_FALSE(m->Sensor->TColorSensor::ModifyItem());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_NE(boxes.Boxes[0].Text.find("カラーセンサに現在の状態を反映するには"), AnsiString::npos);
    EXPECT_EQ(shown, 3);
}

// A fix changes the value its row shows and nothing else: not the same letters in the page's
// text, in another attribute's value or in a comment, nor the markup after a style's value. Rows
// are fixed by Shift+double-click and by the pop-up's item in turn.
TEST_F(ColorSensorTest, AFixChangesOnlyItsRowsValue)
{
    struct TCase {
        const char* Text;
        const char* Attribute;  // the row to fix: the first of this attribute
        const char* Shown;      // its caption
        const char* Expected;
    };
    const TCase cases[] = {
        {"<td title=\"white cell\" bgcolor=\"white\">", "BGCOLOR", "white", "<td title=\"white cell\" bgcolor=\"#00FF00\">"},
        {"red <b\tcolor='red'>", "COLOR", "red", "red <b\tcolor='#00FF00'>"},
        {"<font\r\ncolor=red>red</font>", "COLOR", "red", "<font\r\ncolor=#00FF00>red</font>"},
        {"<!-- <font color=red> --><font color=red>", "COLOR", "red", "<!-- <font color=red> --><font color=#00FF00>"},
        {"<p title=\"red\" style=\"color:red;\">", "color", "red", "<p title=\"red\" style=\"color:#00FF00;\">"},
        // A property's value ends with its attribute's value, or at its own ";" before it.
        {"<td style=\"color:red\">&nbsp;</td>", "color", "red", "<td style=\"color:#00FF00\">&nbsp;</td>"},
        {"<font style=\"color:#FF0000\">Sale</font> &copy; 2024 Shop", "color", "#FF0000",
         "<font style=\"color:#00FF00\">Sale</font> &copy; 2024 Shop"},
        {"<p style=\"color:red;\r\n margin:0\">", "color", "red", "<p style=\"color:#00FF00;\r\n margin:0\">"},
        {"<p style=' COLOR : blue; color:/*x*/red /* y; */'>", "color", "red",
         "<p style=' COLOR : blue; color:/*x*/#00FF00 /* y; */'>"},
        {"color:red; <style>p { color:\r\n red }</style>", "color", "red", "color:red; <style>p { color:\r\n #00FF00 }</style>"},
    };
    TMain* m = StartWith("page.htm", "");
    PickLime();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        m->Memo->Lines()->SetTextStr(std::string(c.Text) + "\r\n");
        m->Item("RenewSensor2")->Click();
        TListItem* row = nullptr;
        for (int r = 0; r < m->SensorView->ItemCount() && !row; ++r)
            if (m->SensorView->Items(r)->SubItems()->Strings(1) == c.Attribute) row = m->SensorView->Items(r);
        ASSERT_NE(row, nullptr) << c.Text;
        EXPECT_EQ(row->Caption(), c.Shown) << c.Text;
        m->SensorView->SetSelected(row);
        if (i % 2 == 0) m->SensorViewMouseDown(m->SensorView, mbLeft, ssLeft | ssShift | ssDouble, 0, 0);
        else m->Item("ModifyItem2")->Click();
        EXPECT_EQ(m->Memo->Lines()->Text(), std::string(c.Expected) + "\r\n") << c.Text;
    }
    ShowModalHandler = nullptr;
}

// In a style sheet the whole text is CSS, read from its top: a comment may run over rows, and a
// value may stand on the row after its name, which lists it.
TEST_F(ColorSensorTest, AStyleSheetIsCssThroughout)
{
    TMain* m = StartWith("site.css", "p {\r\n  color: red; /* color: blue;\r\n  color: green; */\r\n}\r\n"
                                     "a { border-top-color:\r\n #fff; background-color: blue }\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), (std::vector<AnsiString>{"red|" + std::string(kName) + "|color|2",
                                                                 "#fff|16進数表記 - #RGB|border-top-color|5",
                                                                 "blue|" + std::string(kName) + "|background-color|6"}));
    PickLime();
    Set("AutoRecheckAfter", 0);
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("ModifyItem2")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(m->Memo->Lines()->Text(), "p {\r\n  color: red; /* color: blue;\r\n  color: green; */\r\n}\r\n"
                                        "a { border-top-color:\r\n #00FF00; background-color: blue }\r\n");
}

// Markup quoted in a style sheet's comment is no tag: it gives no row, and the fix of row one
// changes the sheet's own value.
TEST_F(ColorSensorTest, AStyleSheetsCommentHoldsNoTag)
{
    TMain* m = StartWith("site.css", "/* old markup: <font color=red> */\r\np { color: blue; }\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), std::vector<AnsiString>{"blue|" + std::string(kName) + "|color|2"});
    PickLime();
    Set("AutoRecheckAfter", 0);
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("ModifyItem2")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(m->Memo->Lines()->Text(), "/* old markup: <font color=red> */\r\np { color: #00FF00; }\r\n");
}

// A quoted style value runs over line breaks to its partner quote: each property is listed on the
// row where its name begins, and its fix changes its value there.
TEST_F(ColorSensorTest, AStyleValueRunsOverLineBreaks)
{
    TMain* m = StartWith("page.htm", "<p style=\"color:red;\r\n  background-color:\r\n blue\" title=\"x\r\ny\">color:green</p>\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(Findings(m->SensorView), (std::vector<AnsiString>{"red|" + std::string(kName) + "|color|1",
                                                                 "blue|" + std::string(kName) + "|background-color|2"}));
    ASSERT_EQ(m->SensorView->ItemCount(), 2);
    PickLime();
    Set("AutoRecheckAfter", 0);
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("ModifyItem2")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(m->Memo->Lines()->Text(), "<p style=\"color:red;\r\n  background-color:\r\n #00FF00\" title=\"x\r\ny\">color:green</p>\r\n");
}

TEST_F(ColorSensorTest, AddsTheRowsColourToTheFavourites)
{
    TMain* m = StartWith("page.htm", "<p color=\"#C0FFEE\">\r\n");
    // The program creates the favourite-colour window at start; the test window does not.
    const auto form = FavoriteColorForm ? nullptr : std::make_unique<TFavoriteColorForm>(nullptr);
    TFavoriteColor* favourites = FavoriteColors();
    ASSERT_NE(favourites, nullptr);
    const int before = favourites->ColorList->Items()->Count();
    m->Item("RenewSensor2")->Click();
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("AddColorToFavoriteColor")->Click();
    ASSERT_EQ(favourites->ColorList->Items()->Count(), before + 1);
    EXPECT_EQ(favourites->ColorList->Items()->IndexOf("#C0FFEE,") >= 0, true);
    // Correcting a code is there but does nothing.
    m->ColorSensorMenuPopup(m);
    EXPECT_FALSE(m->Item("ConvertColorCode")->Enabled());
}

TEST_F(ColorSensorTest, OptionsDialogShowsItsDefaultsAndApplies)
{
    TMain* m = StartWith("page.htm", "<p color=red bordercolorlight=blue>\r\n");
    m->Item("RenewSensor2")->Click();
    EXPECT_EQ(m->SensorView->ItemCount(), 1);
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TColorSensorOptionForm*>(F);
        EXPECT_EQ(d->HtmlAttrList.size(), 9u);
        EXPECT_EQ(d->CssAttrList.size(), 16u);
        EXPECT_EQ(d->HtmlAttrList[7]->Caption(), "BORDERCOLORLIGHT");
        EXPECT_FALSE(d->HtmlAttrList[7]->Checked());
        EXPECT_TRUE(d->HtmlAttrList[0]->Checked());
        EXPECT_EQ(d->CssAttrList[15]->Caption(), "scrollbar-track-color");
        d->HtmlAttrList[7]->SetChecked(true);
        d->HtmlAttrList[0]->SetChecked(false);
        d->AutoRecheck->SetChecked(false);
        EXPECT_FALSE(d->AutoRecheckLimited->Enabled());
        EXPECT_TRUE(d->AutoRecheckLimited->Checked());
        d->ApplyOption->Click();
        d->Button2->Click();
        return mrCancel;
    };
    m->Item("OptionColorSensor")->Click();
    ShowModalHandler = nullptr;
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("COLORSENSOR", "TagBorderColorLight", -1), 1);
    EXPECT_EQ(ini.ReadInteger("COLORSENSOR", "TagColor", -1), 0);
    EXPECT_EQ(ini.ReadInteger("COLORSENSOR", "AutoRecheck", -1), 0);
    EXPECT_EQ(ini.ReadInteger("COLORSENSOR", "AutoRecheckLimited", -1), 1);
    EXPECT_EQ(ini.ReadInteger("COLORSENSOR", "CssSBTrack", -1), 0);
    EXPECT_FALSE(ini.ValueExists("COLORSENSOR", "ViewStyle"));
    // Apply re-read the options and checked again: only the light border colour now.
    EXPECT_EQ(Findings(m->SensorView), std::vector<AnsiString>{"blue|カラーネーム|BORDERCOLORLIGHT|1"});

    // Escape closes without writing; the pop-up's item opens the same dialog.
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TColorSensorOptionForm*>(F);
        EXPECT_FALSE(d->HtmlAttrList[0]->Checked());
        d->HtmlAttrList[0]->SetChecked(true);
        PressKey(d, VK_ESCAPE);
        return d->ModalResult();
    };
    m->Item("SensorOption2")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("COLORSENSOR", "TagColor", -1), 0);
}

}  // namespace
