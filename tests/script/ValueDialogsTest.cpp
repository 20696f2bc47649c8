// The value dialogs driven through their named controls: histories, number units, quick values, addresses, paths, fonts, classes and IDs, functions, colours, and the script built-ins that open them.
#include <filesystem>

#include "app/AppTesting.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommonclrnamedlg.h"
#include "script/Ucommoncnumdlg.h"
#include "script/Ucommoncolordlg.h"
#include "script/Ucommonfilepathdlg.h"
#include "script/Ucommonfontdlg.h"
#include "script/Ucommoniddlg.h"
#include "script/Ucommoninputclrdlg.h"
#include "script/Ucommonjavafuncdlg.h"
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonnumdlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "script/Ucommonstrdlg.h"
#include "script/Ucommonurldlg.h"
#include "script/Ucommonvaluedlg.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "win/SendInput.h"

namespace {

// Every test starts the main window quietly and keeps it in M as the owner of each dialog under
// test.
class ValueDialogsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        // Start runs after the quiet preparation and returns the window the dialogs belong to.
        M = Start();
    }
    // Shows the dialog modally with Drive answering for the user; the dialog stays for reading.
    template <class TDialog>
    void Show(TDialog& D, const std::function<void(TDialog&)>& Drive)
    {
        // The handler captures Drive and D by reference; both live only through this ShowModal
        // call. Returning mrNone leaves closing to the buttons or keys Drive uses.
        ShowModalHandler = [&](TForm*) {
            Drive(D);
            return mrNone;
        };
        D.ShowModal();
        // Cleared so a later modal form is not driven by a lambda whose captures are gone.
        ShowModalHandler = nullptr;
    }
    // A new reader on the settings file each call, so values a dialog wrote are seen.
    TIniFile Ini() const { return TIniFile(Folder + "/Kelvadore.ini"); }
    // Writes a file of the program folder, making its folders.
    AnsiString Write(const AnsiString& Name, const std::string& Bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(SysPath(Folder + "/" + Name)).parent_path());
        return Dir.Write(Name, Bytes);
    }
    // Reads a list section through the window's own reader, so a history is seen as the program
    // would load it.
    std::vector<AnsiString> List(const char* Section) const
    {
        TStringList l;
        TMain::ReadIniList("Kelvadore.ini", Section, &l);
        std::vector<AnsiString> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
        return out;
    }
    TMain* M = nullptr;
};

// Thirty-two answers alternate "v0" and "v1", with the last one empty. Newest first, the history
// holds the empty answer from round 31, then "v0" from round 30, "v1" from round 29 and "v0"
// again. Repeats are kept and only 30 survive.
TEST_F(ValueDialogsTest, TheTextDialogKeepsThirtyEntriesOfHistoryNewestFirstDuplicatesIncluded)
{
    for (int i = 0; i < 32; ++i) {
        TCommonStrDlgForm d(M);
        d.InitText = i == 31 ? "" : "v" + IntToStr(i % 2);
        Show<TCommonStrDlgForm>(d, [](auto& D) { D.Button1->Click(); });
        EXPECT_FALSE(d.Cancelled);
        EXPECT_EQ(d.ResultText, d.InitText);
    }
    const auto history = List("CommonStrDlgLog");
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history[0], "");  // an empty answer is history too
    EXPECT_EQ(history[1], "v0");
    EXPECT_EQ(history[2], "v1");
    EXPECT_EQ(history[3], "v0");
    // The next dialog offers it; Escape saves nothing and answers nothing.
    TCommonStrDlgForm d(M);
    d.InitText = "typed";
    Show<TCommonStrDlgForm>(d, [](auto& D) {
        // All thirty entries are offered while the box shows the initial text, and no caption was
        // given.
        EXPECT_EQ(D.ValueBox->Items()->Count(), 30);
        EXPECT_EQ(D.ValueBox->Text(), "typed");
        EXPECT_EQ(D.Caption(), "");
        SimulateKeyStroke(D.ValueBox, VK_ESCAPE, 0);
    });
    EXPECT_TRUE(d.Cancelled);
    EXPECT_EQ(d.ResultText, "");
    // The count is unchanged, so Escape wrote nothing to the history.
    EXPECT_EQ(List("CommonStrDlgLog").size(), 30u);
}

// A total that is not a number reads as no entries. The URL history has 40 real entries under a
// huge total but offers only 30, and neither case raises a message box.
TEST_F(ValueDialogsTest, ACorruptHistoryReadsAsEmpty)
{
    Ini().WriteString("CommonStrDlgLog", "total", "lots");
    // A huge count over real entries offers no more than the history keeps.
    for (int i = 0; i < 40; ++i) Ini().WriteString("CommonUrlDlgLog", IntToStr(i), "http://h/" + IntToStr(i));
    Ini().WriteString("CommonUrlDlgLog", "total", "2000000000");
    TCommonStrDlgForm s(M);
    Show<TCommonStrDlgForm>(s, [](auto& D) { EXPECT_EQ(D.ValueBox->Items()->Count(), 0); });
    TCommonUrlDlgForm u(M);
    Show<TCommonUrlDlgForm>(u, [](auto& D) { EXPECT_EQ(D.ValueBox->Items()->Count(), 30); });
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A trailing "px", "em" or "%" after a number goes to the unit box. Anything else stays whole in
// the number box with "(なし)" as the unit: no unit, a unit not at the end as in "10px5", a doubled
// "%", or no number. Either way, OK rebuilds the initial text unchanged.
TEST_F(ValueDialogsTest, NumbersWithUnitsSplitAndJoin)
{
    const struct {
        const char* init;
        const char* number;
        const char* unit;
    } cases[] = {{"12px", "12", "px"}, {"1.5em", "1.5", "em"}, {"50%", "50", "%"}, {"12", "12", "(なし)"},
                 {"", "", "(なし)"},   {"10px5", "10px5", "(なし)"}, {"5%%", "5%%", "(なし)"}, {"x", "x", "(なし)"}};
    for (const auto& c : cases) {
        TCommonCNumDlgForm d(M);
        d.InitText = c.init;
        Show<TCommonCNumDlgForm>(d, [&](auto& D) {
            EXPECT_EQ(D.ValueBox->Text(), c.number) << c.init;
            EXPECT_EQ(D.UnitBox->Text(), c.unit) << c.init;
            D.Button1->Click();
        });
        EXPECT_EQ(d.ResultText, c.init);
    }
    TCommonCNumDlgForm d(M);
    Show<TCommonCNumDlgForm>(d, [](auto& D) {
        D.ValueBox->SetText("12");
        D.UnitBox->SetItemIndex(2);
        D.Button1->Click();
    });
    // Unit index 2 turns "12" into "12pt". The index is remembered, and only the number enters the
    // history shared with the number dialog.
    EXPECT_EQ(d.ResultText, "12pt");
    EXPECT_EQ(Ini().ReadInteger("CommonCNumDlg", "UnitIndex", -1), 2);
    EXPECT_EQ(List("CommonNumDlgLog")[0], "12");  // the number alone, in the shared history
}

// "％" appends a percent sign unless one is there, and an empty text stays empty. "＋" prefixes a
// plus unless the text starts with one, even before a minus, as "-5" gives "+-5". "－" prefixes a
// minus unless present, and a numeric item replaces the text.
TEST_F(ValueDialogsTest, QuickValuesSetOrMarkTheNumber)
{
    const struct {
        const char *text, *item, *result;
    } cases[] = {{"50", "％", "50%"}, {"50%", "％", "50%"}, {"", "％", ""},   {"3", "＋", "+3"},  {"+3", "＋", "+3"},
                 {"-5", "＋", "+-5"}, {"5", "－", "-5"},    {"7", "12", "12"}, {"-5", "－", "-5"}};
    for (const auto& c : cases) EXPECT_EQ(TCommonNumDlgForm::ApplyQuickValue(c.text, c.item), c.result) << c.text;
    TCommonNumDlgForm d(M);
    Show<TCommonNumDlgForm>(d, [](auto& D) {
        ASSERT_EQ(D.NumMenu->Items()->Count(), 27);
        // Three columns, starting at "10" and at "70".
        for (int i = 0; i < 27; ++i)
            EXPECT_EQ(D.NumMenu->Items()->Items(i)->Break(), i == 10 || i == 20 ? mbBreak : mbNone) << i;
        D.ValueBox->SetText("40");
        D.NumMenu->Items()->Items(24)->Click();  // "％"
        D.Button1->Click();
    });
    EXPECT_EQ(d.ResultText, "40%");
}

// Only lowercase "mailto:" is dropped; "MAILTO:info" stays as typed. The user's address from the
// MAILLIST section comes first among the candidates.
TEST_F(ValueDialogsTest, MailAddressesDropMailtoAndOfferTheUsersOwn)
{
    Ini().WriteInteger("MAILLIST", "total", 1);
    Ini().WriteString("MAILLIST", "0", "me@example.jp");
    for (auto [init, shown] : {std::pair{"mailto:info", "info"}, {"MAILTO:info", "MAILTO:info"}}) {
        TCommonMailDlgForm d(M);
        d.InitText = init;
        Show<TCommonMailDlgForm>(d, [&](auto& D) {
            EXPECT_EQ(D.ValueBox->Text(), shown);
            EXPECT_EQ(D.ValueBox->Items()->Get(0), "me@example.jp");
            D.Button1->Click();
        });
        EXPECT_EQ(d.ResultText, shown);
    }
}

TEST_F(ValueDialogsTest, TheValueDialogOffersTheIdsAndTellsCancelFromAnEmptyAnswer)
{
    // Both IDs in the editor text are offered as candidates.
    M->Memo->Lines()->SetTextStr("<P ID=\"a\"><DIV ID=\"b\">");
    TCommonValueDlgForm ok(M);
    EXPECT_FALSE(ok.Cancelled);
    Show<TCommonValueDlgForm>(ok, [](auto& D) {
        EXPECT_EQ(D.ValueBox->Items()->Count(), 2);
        EXPECT_EQ(D.ValueBox->Text(), "");
        D.Button1->Click();
    });
    EXPECT_FALSE(ok.Cancelled);
    EXPECT_EQ(ok.ResultText, "");
    // Neither Cancel nor Escape answers the typed text: both set Cancelled with an empty result.
    // An empty OK leaves Cancelled false, which is how a caller tells the two apart.
    for (bool escape : {false, true}) {
        TCommonValueDlgForm d(M);
        Show<TCommonValueDlgForm>(d, [escape](auto& D) {
            D.ValueBox->SetText("typed");
            if (escape) SimulateKeyStroke(D.ValueBox, VK_ESCAPE, 0);
            else D.Button2->Click();
        });
        EXPECT_TRUE(d.Cancelled);
        EXPECT_EQ(d.ResultText, "");
    }
}

TEST_F(ValueDialogsTest, FilePathsTakeTheirJumpTargetAndTheFolderIsListedRelative)
{
    Write("site/sub/page.htm", "<A NAME=\"top\"><A NAME=\"end\">");
    Write("site/sub/other.htm", "");
    const AnsiString doc = Write("site/index.htm", "<A NAME=\"here\">");
    M->AppInfo->Activate(doc);
    TCommonFilePathDlgForm d(M);
    // The path and its jump target are split at "#". The target is matched without letter case and
    // answered in the file's own spelling, "end". The other files of the document's folder are
    // listed relative to it.
    d.InitText = "sub/page.htm#END";
    Show<TCommonFilePathDlgForm>(d, [](auto& D) {
        EXPECT_EQ(D.ValueBox->Text(), "sub/page.htm");
        EXPECT_TRUE(D.AnchorList->Enabled());
        EXPECT_EQ(D.AnchorList->Items()->Count(), 3);
        EXPECT_EQ(D.AnchorList->Text(), "end");
        EXPECT_EQ(D.iName->Caption(), "page.htm");
        EXPECT_GE(D.ValueBox->Items()->IndexOf("sub/other.htm"), 0);
        D.Button1->Click();
    });
    EXPECT_EQ(d.ResultText, "sub/page.htm#end");
    // A missing file: "-" facts and no candidates; OK still answers the text.
    TCommonFilePathDlgForm missing(M);
    // Only the last "#" starts the target, so the path box keeps "a#b".
    missing.InitText = "a#b#c";
    Show<TCommonFilePathDlgForm>(missing, [](auto& D) {
        EXPECT_EQ(D.ValueBox->Text(), "a#b");
        EXPECT_EQ(D.AnchorList->Text(), "(候補なし)");
        EXPECT_FALSE(D.AnchorList->Enabled());
        EXPECT_EQ(D.iSize->Caption(), "-");
        D.Button1->Click();
    });
    EXPECT_EQ(missing.ResultText, "a#b");
    // A target in the document itself is the anchor alone.
    TCommonFilePathDlgForm self(M);
    // The file is the active document itself, so only "#here" is answered.
    self.InitText = "index.htm#here";
    Show<TCommonFilePathDlgForm>(self, [](auto& D) { D.Button1->Click(); });
    EXPECT_EQ(self.ResultText, "#here");
}

TEST_F(ValueDialogsTest, PicturePathsShowTheirSizeOrThePlaceholder)
{
    const AnsiString doc = Write("site/index.htm", "");
    M->AppInfo->Activate(doc);
    TBitmap picture;
    picture.SetSize(40, 30);
    picture.SaveToFile(Folder + "/site/a.bmp");
    Write("site/broken.jpg", "no picture");
    // A picture shows width x height, an existing file that is not a picture shows "-1 x -1", and
    // a missing file shows "-".
    for (auto [name, range] : {std::pair{"a.bmp", "40 x 30"}, {"broken.jpg", "-1 x -1"}, {"none.png", "-"}}) {
        TCommonPicPathDlgForm d(M);
        d.InitText = name;
        Show<TCommonPicPathDlgForm>(d, [&](auto& D) {
            EXPECT_EQ(D.iRange->Caption(), range) << name;
            D.Button1->Click();
        });
        EXPECT_EQ(d.ResultText, name);
    }
}

TEST_F(ValueDialogsTest, FontListsGrowWithoutRepeatsOrALeadingComma)
{
    EXPECT_EQ(TCommonFontDlgForm::AddFamily("Osaka,Verdana", "Verdana"), "Osaka,Verdana");
    EXPECT_EQ(TCommonFontDlgForm::AddFamily("Osaka,Verdana", "Arial"), "Osaka,Verdana,Arial");
    // The name is found inside "Arial Black", so it is not added again.
    EXPECT_EQ(TCommonFontDlgForm::AddFamily("Arial Black", "Arial"), "Arial Black");
    EXPECT_EQ(TCommonFontDlgForm::AddFamily("", "Arial"), "Arial");
    TCommonFontDlgForm d(M);
    d.InitText = "Osaka";
    Show<TCommonFontDlgForm>(d, [](auto& D) {
        ASSERT_GT(D.ValueBox->Items()->Count(), 0);
        D.ValueBox->SetItemIndex(0);
        // Overwrite replaces the typed text with the selected family.
        D.Overwrite->Click();
    });
    EXPECT_EQ(d.ResultText, d.ValueBox->Items()->Get(0));
}

TEST_F(ValueDialogsTest, ClassTreesGroupByElementFirstAndListNamesSorted)
{
    // Element classes P.note and DIV.box come first in the tree, in the order they appear, and the
    // bare classes follow sorted, "blue" before "red". The value box lists all four class names
    // sorted. Selecting a tree node puts its class name in the box.
    const AnsiString doc = Write("site/index.htm", "<STYLE>\r\nP.note {\r\nDIV.box {\r\n.red {\r\n.blue {\r\n#main, div#nav {\r\n");
    M->AppInfo->Activate(doc);
    TCommonClassDlgForm d(M);
    Show<TCommonClassDlgForm>(d, [](auto& D) {
        ASSERT_EQ(D.ClassTree->RootCount(), 1);
        TTreeNode* root = D.ClassTree->Roots(0);
        EXPECT_EQ(root->Text(), "index.htm");
        std::vector<AnsiString> children;
        for (int i = 0; i < root->Count(); ++i) children.push_back(root->Item(i)->Text());
        EXPECT_EQ(children, (std::vector<AnsiString>{"P", "DIV", "blue", "red"}));
        EXPECT_EQ(root->Item(0)->Item(0)->Text(), "note");
        EXPECT_EQ(D.ValueBox->Items()->Count(), 4);
        EXPECT_EQ(D.ValueBox->Items()->Get(0), "blue");
        D.ClassTree->SetSelected(root->Item(1)->Item(0));
        EXPECT_EQ(D.ValueBox->Text(), "box");
        D.Ok->Click();
    });
    EXPECT_EQ(d.ResultText, "box");
    // An element keeps its own and those without one.
    TCommonClassDlgForm p(M);
    // With element P, the dialog offers "note" and the two bare classes.
    p.ElementName = "P";
    Show<TCommonClassDlgForm>(p, [](auto& D) { EXPECT_EQ(D.ValueBox->Items()->Count(), 3); });
    // No element offers every ID.
    TCommonIdDlgForm ids(M);
    // With no element, both IDs are offered, and the first root's first child is "div", from
    // "div#nav".
    Show<TCommonIdDlgForm>(ids, [](auto& D) {
        EXPECT_EQ(D.ValueBox->Items()->Count(), 2);
        EXPECT_EQ(D.IdTree->Roots(0)->Item(0)->Text(), "div");
    });
}

TEST_F(ValueDialogsTest, FunctionsNeedAValue)
{
    const AnsiString doc = Write("site/index.htm", "function go(a) {\r\nfunction stop() {\r\n");
    M->AppInfo->Activate(doc);
    TCommonJavaFuncDlgForm d(M);
    // The "JavaScript:" prefix is dropped from the shown value.
    d.InitText = "JavaScript:go()";
    Show<TCommonJavaFuncDlgForm>(d, [](auto& D) {
        EXPECT_EQ(D.ValueBox->Text(), "go()");
        EXPECT_EQ(D.FuncList->Items()->Count(), 2);
        // OK with an empty value leaves the dialog open. Choosing the second function and calling
        // its click handler directly fills in "stop()".
        D.ValueBox->SetText("");
        D.Button1->Click();
        EXPECT_EQ(D.ModalResult(), mrNone);  // stays open
        D.FuncList->SetItemIndex(1);
        D.FuncListClick(D.FuncList);
        D.Button1->Click();
    });
    EXPECT_EQ(d.ResultText, "stop()");
}

TEST_F(ValueDialogsTest, ColourInputKeepsDigitsAndChannelsInStep)
{
    // A colour reads the same with or without "#".
    for (const char* init : {"#FF0000", "ff0000"}) {
        TCommonInputClrDlgForm d(M);
        d.InitText = init;
        Show<TCommonInputClrDlgForm>(d, [](auto& D) {
            EXPECT_EQ(D.rValue->Text(), "255");
            EXPECT_EQ(D.gValue->Text(), "0");
            EXPECT_EQ(D.HexValue->Text(), "FF0000");
            // A channel over 255 wraps to a byte: 300 minus 256 gives 44. Letters read as 0.
            D.rValue->SetText("300");
            EXPECT_EQ(D.rValue->Text(), "44");
            D.gValue->SetText("abc");
            EXPECT_EQ(D.gValue->Text(), "0");
            D.HexValue->SetText("zzzzzz");  // no colour: white
            EXPECT_EQ(D.bValue->Text(), "255");
            D.HexValue->SetText("00ff80");
            D.Button1->Click();
        });
        // The answer is uppercase hex with a leading "#".
        EXPECT_EQ(d.ResultText, "#00FF80");
    }
    TCommonInputClrDlgForm white(M);
    Show<TCommonInputClrDlgForm>(white, [](auto& D) { EXPECT_EQ(D.HexValue->Text(), "FFFFFF"); });
}

TEST_F(ValueDialogsTest, ColourNamesSelectTheirEntry)
{
    // A known name is selected without letter case and shown in lowercase, while an unknown one
    // falls to the first of the 140 entries. Code always shows the hex of the shown name.
    for (auto [init, chosen] : {std::pair{"NAVY", "navy"}, {"nothing", ""}}) {
        TCommonClrNameDlgForm d(M);
        d.InitText = init;
        Show<TCommonClrNameDlgForm>(d, [&](auto& D) {
            ASSERT_EQ(D.ValueBox->Items()->Count(), 140);
            const AnsiString expected = *chosen ? AnsiString(chosen) : D.ValueBox->Items()->Get(0);
            EXPECT_EQ(D.ValueBox->Text(), expected);
            EXPECT_EQ(D.Code->Caption(), THtmlMethod::ColorNameToHex(expected));
            D.Button1->Click();
        });
    }
}

TEST_F(ValueDialogsTest, ColourArithmetic)
{
    int h, l, s, r, g, b;
    const struct {
        int r, g, b, h, l, s;
    } hls[] = {{255, 0, 0, 0, 127, 255}, {0, 0, 255, 240, 127, 255}, {128, 128, 128, 0, 128, 0}};
    for (const auto& c : hls) {
        TCommonColorDlgForm::RgbToHls(c.r, c.g, c.b, h, l, s);
        EXPECT_EQ((std::vector<int>{h, l, s}), (std::vector<int>{c.h, c.l, c.s}));
    }
    TCommonColorDlgForm::HlsToRgb(0, 127, 255, r, g, b);
    // Converting red's values back gives 254, not 255.
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{254, 0, 0}));
    // Each channel snaps to a multiple of 51: 24 gives 0, 25 gives 51, 228 gives 204 and 229 gives
    // 255.
    const std::pair<int, int> safe[] = {{24, 0}, {25, 51}, {228, 204}, {229, 255}, {0, 0}, {255, 255}};
    for (auto [v, w] : safe) EXPECT_EQ(TCommonColorDlgForm::ToWebSafe(v), w) << v;
}

TEST_F(ValueDialogsTest, ThePickerSettlesFieldsBarsAndClipboard)
{
    TColor picked = 0;
    // The lambda runs at once, so the handler is set, the picker runs and the handler is cleared
    // before the result is asserted.
    ASSERT_TRUE([&] {
        ShowModalHandler = [](TForm* F) {
            auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
            // TColor keeps red in its low byte, so 0x563412 starts red at 0x12, which is 18, and
            // green at 0x34.
            EXPECT_EQ(d->Rpanel->Text(), "18");  // started from the colour given
            // Unlike the input dialog, the picker clamps 300 to 255. Letters in a field leave the
            // green bar where it was.
            d->Rpanel->SetText("300");
            EXPECT_EQ(d->Rbar->Position(), 255);
            EXPECT_EQ(d->Rpanel->Text(), "255");
            d->Gpanel->SetText("letters");
            EXPECT_EQ(d->Gbar->Position(), 0x34);
            Clipboard()->SetAsText("#ff8000");
            d->DivideClip->Click();
            // "#ff8000" in TColor order is 0x0080FF.
            EXPECT_EQ(d->GetCurrentColor(), 0x0080FF);
            // A clipboard text without "#", one too long, or one that is not hex leaves the colour
            // unchanged. So does an unreadable hex field here, where the input dialog turns it
            // white.
            for (const char* bad : {"ff8000", "#ff80001", "#zzzzzz"}) {
                Clipboard()->SetAsText(bad);
                d->DivideClip->Click();
                EXPECT_EQ(d->GetCurrentColor(), 0x0080FF) << bad;
            }
            d->HexValue->SetText("zzzzzz");
            EXPECT_EQ(d->GetCurrentColor(), 0x0080FF);
            d->Copy->Click();
            EXPECT_EQ(Clipboard()->AsText(), "#FF8000");
            d->PageControl->SetActivePageIndex(3);
            d->PageControl->OnChange(d->PageControl);
            // Swatch 21 on page 3 is red, and returning to page 0 refreshes the fields from it.
            d->Panel6Click(d->SystemColors[21]);  // Red
            EXPECT_EQ(d->GetCurrentColor(), clRed);
            d->PageControl->SetActivePageIndex(0);
            d->PageControl->OnChange(d->PageControl);
            EXPECT_EQ(d->Rpanel->Text(), "255");  // the swatch's colour, not a stale one
            d->Button1->Click();
            return mrNone;
        };
        picked = 0x563412;
        const bool ok = M->PickColor(M, picked);
        ShowModalHandler = nullptr;
        return ok;
    }());
    EXPECT_EQ(picked, clRed);
    // The page shown when OK closed the picker is saved.
    EXPECT_EQ(Ini().ReadInteger("COLORDIALOG", "LastPageOfPalette", -1), 0);
    // Escape keeps the caller's colour; the page shown at closing is remembered.
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
        d->PageControl->SetActivePageIndex(1);
        SimulateKeyStroke(d->Hpanel, VK_ESCAPE, 0);
        return mrNone;
    };
    TColor kept = clBlue;
    // Escape returns false and leaves the caller's colour as it was, even after an unreadable
    // rgb() code.
    EXPECT_FALSE(M->PickColorFromCode(M, "rgb(300,-1,x)", kept));
    EXPECT_EQ(kept, clBlue);
    EXPECT_EQ(Ini().ReadInteger("COLORDIALOG", "LastPageOfPalette", -1), 1);
}

TEST_F(ValueDialogsTest, ScriptBuiltinsAnswerThroughTheDialogs)
{
    M->Memo->Lines()->SetTextStr("<P>");
    // The handler answers each dialog type with OK and checks the explanation and caption the
    // built-in passed.
    ShowModalHandler = [](TForm* F) {
        if (auto* s = dynamic_cast<TCommonStrDlgForm*>(F)) {
            EXPECT_EQ(s->ExpLabel->Caption(), "exp");
            EXPECT_EQ(s->Caption(), "cap");
            s->Button1->Click();
        } else if (auto* c = dynamic_cast<TCommonColorDlgForm*>(F)) {
            EXPECT_EQ(c->GetCurrentColor(), 0x3322AA);
            c->Button1->Click();
        }
        return mrNone;
    };
    // The engine resolves the anchor and hands the dialog's arguments to the window's service.
    TKvsScript::CaretInfo caret;
    // With the editor as anchor, the service returns the dialog's answer, the initial text.
    EXPECT_EQ(M->Script->Services.ValueDialog("ShowStrDlg", M->Memo, "exp", "cap", "init", caret), "init");
    // ShowClrDlg starts the picker at 0x3322AA, the TColor order of "#AA2233". The anchor
    // "Nowhere" names no component, so the string dialog never appears and the result is "NULL";
    // the handler's checks on "exp" and "cap" would otherwise fail.
    M->Script->RunCommand({"$b = ShowClrDlg(\"#AA2233\")", "$c = ShowStrDlg(Nowhere, \"e\", \"c\", \"i\")"});
    ShowModalHandler = nullptr;
    EXPECT_EQ(M->Script->VariableValue("$b"), "#AA2233");
    EXPECT_EQ(M->Script->VariableValue("$c"), "NULL");
}

}  // namespace
