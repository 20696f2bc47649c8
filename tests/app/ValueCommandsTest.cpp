// The insert-value commands of the Tool menu, the Make menu and the file selector, driven through their dialogs: what each inserts, and that a dismissed dialog inserts nothing.
#include <algorithm>

#include "AppTesting.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommoncolordlg.h"
#include "script/Ucommonfilepathdlg.h"
#include "script/Ucommoniddlg.h"
#include "script/Ucommonjavafuncdlg.h"
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "script/Ucommonstrdlg.h"
#include "script/Ucommonurldlg.h"
#include "script/Ucommonvaluedlg.h"
#include "vcl/IniFiles.h"

namespace {

// Tests that drive the main window's insert-value menu items through their dialogs and check the
// editor text that results. SetUp starts one main window per test and keeps it and its editor for
// the tests to use. Run fills the editor with a text and selects all of it, installs a handler
// that answers the modal form the item shows, clicks the item and returns the whole editor text.
// Answer and Escape build those handlers: the first types a value and clicks OK, the second closes
// the form. Set writes a setting into the test folder's Kelvadore.ini, so any Run after it sees
// the changed date format or colour-code style.
class ValueCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        Memo = M->Memo;
    }
    // Runs the menu item with Drive answering its dialog: Drive gets the shown form and answers
    // the modal result (mrNone: as the dialog itself set it).
    AnsiString Run(const AnsiString& Item, const std::function<int(TForm*)>& Drive, const AnsiString& Text = "[sel]")
    {
        // Selecting the whole text makes the insertion replace it, so the result is the inserted
        // text alone: "[sel]" answered with "note" comes back as "note".
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelection(0, static_cast<int>(Text.size()));
        // The handler holds Drive by reference, which lives only for this call, so it is cleared
        // again once the click returns.
        ShowModalHandler = [&](TForm* F) { return Drive(F); };
        M->Item(Item)->Click();
        ShowModalHandler = nullptr;
        return Memo->Lines()->GetTextStr();
    }
    void Set(const char* Section, const char* Key, const AnsiString& Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    TMain* M = nullptr;
    TEditor* Memo = nullptr;
};

// Types Value into the dialog's value box and presses its OK.
template <class TDialog>
std::function<int(TForm*)> Answer(const AnsiString& Value)
{
    // Value is captured by copy because the returned function is called later, from inside Run.
    return [Value](TForm* F) {
        auto* d = dynamic_cast<TDialog*>(F);
        EXPECT_NE(d, nullptr);
        // A form of another type gets mrCancel as its modal result, so the command goes on as if
        // the dialog had been cancelled.
        if (!d) return mrCancel;
        d->ValueBox->SetText(Value);
        // Some dialogs name their OK button "Ok" and others "Button1". Returning mrNone leaves the
        // modal result that the click itself set.
        dynamic_cast<TButton*>(d->FindComponent(d->FindComponent("Ok") ? "Ok" : "Button1"))->Click();
        return mrNone;
    };
}

std::function<int(TForm*)> Escape()
{
    return [](TForm* F) {
        F->Close();  // what Escape and the close box do
        return mrNone;
    };
}

TEST_F(ValueCommandsTest, EachDialogCommandInsertsItsValueInPlaceOfTheSelection)
{
    const struct {
        const char* item;
        std::function<int(TForm*)> drive;
        const char* inserted;
    } cases[] = {
        {"GetFilePath", Answer<TCommonFilePathDlgForm>("sub/page.htm"), "sub/page.htm"},
        {"GetPicPath", Answer<TCommonPicPathDlgForm>("img/a.png"), "img/a.png"},
        {"S2", Answer<TCommonJavaFuncDlgForm>("go(a)"), "go(a)"},
        {"GetMail", Answer<TCommonMailDlgForm>("info@example.jp"), "info@example.jp"},
        {"GetUrl", Answer<TCommonUrlDlgForm>("http://example.jp/"), "http://example.jp/"},
        {"GetClass", Answer<TCommonClassDlgForm>("note"), "note"},
        {"GetID", Answer<TCommonIdDlgForm>("main"), "main"},
        {"TagLinkCss", Answer<TCommonFilePathDlgForm>("s.css"), "<LINK REL=\"stylesheet\" HREF=\"s.css\" TYPE=\"text/css\">"},
        {"TagSetAnchor", Answer<TCommonStrDlgForm>("top"), "<A NAME=\"top\">[sel]</A>"},
        {"TagLabel", Answer<TCommonValueDlgForm>("f1"), "<LABEL FOR=\"f1\">[sel]</LABEL>"},
        {"TagLabel", Answer<TCommonValueDlgForm>(""), "<LABEL>[sel]</LABEL>"},
        // An empty answer inserts nothing.
        {"GetMail", Answer<TCommonMailDlgForm>(""), "[sel]"},
        {"TagSetAnchor", Answer<TCommonStrDlgForm>(""), "[sel]"},
    };
    // Every case starts again from a selected "[sel]", so each result depends only on its own
    // answer, and no message box may appear along the way.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.item, c.drive), c.inserted) << c.item;
        EXPECT_TRUE(Boxes.Boxes.empty()) << c.item;
    }
    // The value commands record nothing in the inserted-tag log; the tag commands do.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Get(0), "<LABEL>|</LABEL>");
}

TEST_F(ValueCommandsTest, EscapeOrTheCloseBoxInsertsNothing)
{
    for (const char* item : {"GetFilePath", "GetPicPath", "S2", "GetMail", "GetUrl", "GetClass", "GetID", "TagLinkCss",
                             "TagSetAnchor", "TagLabel", "GetColorCode"})
        EXPECT_EQ(Run(item, Escape()), "[sel]") << item;
}

TEST_F(ValueCommandsTest, DatesAndTimesFollowTheTemplateFormats)
{
    const AnsiString date = Run("InsertDate", Escape());
    // Since the selection covered the whole text, the result is the date alone.
    ASSERT_EQ(date.size(), 8u);  // yy/mm/dd
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    const AnsiString time = Run("InsertTime", Escape());
    ASSERT_EQ(time.size(), 8u);  // hh:nn:ss
    EXPECT_EQ(time[2], ':');
    Set("TEMPLATE", "Date", "yyyy'年'");
    const AnsiString year = Run("InsertDate", Escape());
    // Six bytes are expected: four for the year and two for the quoted character.
    EXPECT_EQ(year.size(), 6u);
    EXPECT_EQ(year.substr(4), "年");
    Set("TEMPLATE", "Date", "d");
    const AnsiString day = Run("InsertDate", Escape());
    // "d" writes the day with no leading zero, so the result is one or two characters and a
    // two-character result never starts with 0.
    EXPECT_TRUE(day.size() == 1 || (day.size() == 2 && day[0] != '0')) << day;
}

TEST_F(ValueCommandsTest, TheColourCodeComesFromThePickerByTheNameAndCaseSettings)
{
    auto pick = [](TColor Color) {
        return [Color](TForm* F) {
            auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
            EXPECT_EQ(d->GetCurrentColor(), clWhite);  // it always starts from white
            d->SetCurrentColor(Color);
            d->Button1->Click();
            return mrNone;
        };
    };
    // TColor keeps red in its low byte, so 0x0080FF is red FF, green 80 and blue 00, which gives
    // #FF8000.
    EXPECT_EQ(Run("GetColorCode", pick(0x0080FF)), "#FF8000");
    // With ColorCodeStyle at 1 the same colour comes out in lower-case hex.
    Set("HTML", "ColorCodeStyle", "1");
    EXPECT_EQ(Run("GetColorCode", pick(0x0080FF)), "#ff8000");
    Set("HTML", "UseColorName", "1");
    EXPECT_EQ(Run("GetColorCode", pick(clRed)), "red");
    EXPECT_EQ(Run("GetColorCode", pick(0x0080FF)), "#ff8000");  // no name for it
}

}  // namespace

TEST_F(ValueCommandsTest, TheToolMenuOpensWithTheTemplatesThenTheValuesThenTheConversions)
{
    TMenuItem* tool = M->ToolMenu;
    std::vector<AnsiString> names;
    // Separators are skipped, so the order of the named items can be compared by index.
    for (int i = 0; i < tool->Count(); ++i)
        if (tool->Items(i)->Caption() != "-") names.push_back(tool->Items(i)->Name());
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "TemplateMenu");
    EXPECT_EQ(names[1], "InsertDate");
    const auto conversions = std::find(names.begin(), names.end(), "ConvertionMenu");
    ASSERT_NE(conversions, names.end());
    // GetUrl must stand somewhere before the conversion menu, among the value items.
    EXPECT_NE(std::find(names.begin(), conversions, "GetUrl"), conversions);
    // Separators stand between the groups, never two together or at an end.
    for (int i = 0; i + 1 < tool->Count(); ++i)
        EXPECT_FALSE(tool->Items(i)->Caption() == "-" && tool->Items(i + 1)->Caption() == "-") << i;
    EXPECT_NE(tool->Items(0)->Caption(), "-");
    EXPECT_NE(tool->Items(tool->Count() - 1)->Caption(), "-");
}
