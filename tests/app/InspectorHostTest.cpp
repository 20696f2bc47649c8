// The main window's style inspector and favourite colours: page switching with the caret, undo, the script object, the value dialogs and the colour picker behind them, the favourite-colour window's commands and geometry.
#include "app/AppTesting.h"
#include "css/Tstyleinspector.h"
#include "html/EditorSelection.h"
#include "script/Ucommoncolordlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "script/Ucommonstrdlg.h"
#include "settings/Ustyleinspectoroption.h"
#include "script/Tkvsscript.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/IniFiles.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

namespace {

class InspectorHostTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\n");
        Dir.Write("Kelvadore.ini", "[EXPANSIONPANEL]\r\nVisible=1\r\nLastPage=1\r\n[BOOT]\r\nRestoreTabs=0\r\n");
    }
    // Loads Text into the document Document with the caret where "|" stands.
    void Caret(const AnsiString& Text, const AnsiString& Document = "sheet.css")
    {
        OpenDocument(Document);
        const size_t at = Text.find('|');
        Window->Memo->Lines()->SetTextStr(Text.substr(0, at) + Text.substr(at + 1));
        editsel::SetSelStart(Window->Memo, static_cast<int>(at));
        Window->MemoCaretMoved(Window->Memo);
    }
    AnsiString Text() const { return Window->Memo->Lines()->GetTextStr(); }
    // Chooses item Index of the drop list of the row named Name, as a click does.
    void Choose(const AnsiString& Name, int Index)
    {
        TStyleInspector* si = Window->Inspector;
        si->ReflectCaret(0);
        for (int r = 0; r < si->Grid->RowCount(); ++r)
            if (si->Grid->Cells(0, r) == Name) si->Grid->SetRow(r);
        ASSERT_EQ(si->Grid->Cells(0, si->Grid->Row()), Name);
        si->ShowDropList();
        si->DropList->SetItemIndex(Index);
        si->DropList->OnClick(si->DropList);
    }
};

// Answers the colour picker with Color, after checking the colour it started from.
std::function<int(TForm*)> Pick(TColor From, TColor Color)
{
    return [From, Color](TForm* F) {
        auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
        EXPECT_NE(d, nullptr);
        if (!d) return mrCancel;
        EXPECT_EQ(d->GetCurrentColor(), From);
        d->SetCurrentColor(Color);
        d->Button1->Click();
        return mrNone;
    };
}

std::function<int(TForm*)> Dismiss()
{
    return [](TForm* F) {
        F->Close();
        return mrNone;
    };
}

TEST_F(InspectorHostTest, PagesFollowTheCaretAndUndoRereadsTheRule)
{
    TMain* m = Start();
    ASSERT_TRUE(m->Inspector);
    EXPECT_EQ(m->StyleInspectorTitlePanel->Caption(), " IE6");
    Caret("p { color: red |}");
    EXPECT_EQ(m->ExpansionPage(), 0);
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "red");
    Caret("p { color: red } |");
    EXPECT_EQ(m->ExpansionPage(), 1);
    Caret("p { color: red |}");
    m->Inspector->WriteProperty("color", "blue");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "blue") << "the rewrite moved the caret";
    m->EditUndoClick(nullptr);
    EXPECT_EQ(Text(), "p { color: red }");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "red");

    // Without AutoActive the pages stay.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("STYLEINSPECTOR", "AutoActive", 0);
    m->Inspector->Reload();
    m->ShowExpansionPage(1);
    Caret("p { color: red |}");
    EXPECT_EQ(m->ExpansionPage(), 1);
    Boxes.Answer = IDNO;  // the changes go
    EXPECT_TRUE(Finish());
}

// In a page a rule lies only in the content of a style element, as the markup reader reads the
// text; a style sheet is CSS throughout. Elsewhere the grid greys and writes nothing.
TEST_F(InspectorHostTest, APageHoldsItsRulesInItsStyleElements)
{
    TMain* m = Start();
    TStyleInspector* si = m->Inspector;
    const struct {
        const char* Document;
        const char* Text;   // "|": the caret
        const char* Color;  // what the grid shows; nullptr: no rule
        const char* After;  // after "blue" is written into the color row
    } cases[] = {
        {"page.html", "<pre>p {\r\n  color: red;|\r\n}</pre>", nullptr, nullptr},
        {"page.html", "<script>function f(x){ return typeof x == 's' ? 1 : 2;| }</script>", nullptr, nullptr},
        {"page.html", "<p title=\"{ color: red| }\">x</p>", nullptr, nullptr},
        {"page.html", "<!-- <style> p { color: red| } </style> -->", nullptr, nullptr},
        {"page.html", "<p>{</p><style>p color: red| }</style>", nullptr, nullptr},
        {"page.html", "<style>p { color: red| }</style>", "red", "<style>p {\r\n color:blue;\r\n}</style>"},
        {"page.html", "<STYLE type=\"text/css\">\r\n<!--\r\nh1 { color: red| }\r\n-->\r\n</STYLE>\r\n<p>{ x }</p>", "red",
         "<STYLE type=\"text/css\">\r\n<!--\r\nh1 {\r\n color:blue;\r\n}\r\n-->\r\n</STYLE>\r\n<p>{ x }</p>"},
        {"sheet.css", "<pre>p {\r\n  color: red;|\r\n}</pre>", "red", "<pre>p {\r\n color:blue;\r\n}</pre>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Caret(c.Text, c.Document);
        const AnsiString before = Text();
        EXPECT_EQ(si->Grid->Enabled(), c.Color != nullptr);
        EXPECT_EQ(m->ExpansionPage(), c.Color ? 0 : 1);
        EXPECT_EQ(si->Grid->Cells(1, 0), c.Color ? c.Color : "");
        si->WriteProperty("color", "blue");
        EXPECT_EQ(Text(), c.After ? AnsiString(c.After) : before);
    }
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

// A click that ends a selection in another rule shows the clicked rule, and what the grid then
// writes goes there.
TEST_F(InspectorHostTest, AClickShowsTheClickedRuleNotTheOldSelection)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\nfont-size,(12px)\r\n");
    TMain* m = Start();
    TEditor* e = m->Memo;
    Caret("p.note { color: red; margin: 0 }\r\nh1, h2 { font-size: 12px |}");
    e->SetFocus();
    e->SetSelection(static_cast<int>(AnsiFind(Text(), "12px")), 4);  // as a double click leaves it
    ASSERT_EQ(e->SelText(), "12px");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 2), "12px");
    const int x = e->LeftMargin() + (15 - e->TopCol()) * e->ColWidth() + 1;  // behind "color:"
    const int y = e->TopMargin() + (0 - e->TopRow()) * e->GetRowHeight() + 2;
    SimulateMouse(e, WM_LBUTTONDOWN, ssLeft, x, y);
    SimulateMouse(e, WM_LBUTTONUP, 0, x, y);
    ASSERT_EQ(e->SelStart(), 15);
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "red");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 2), "");
    m->Inspector->Grid->SetRow(0);
    m->Inspector->ToggleImportant();
    EXPECT_EQ(Text(), "p.note {\r\n color:red !important;\r\n margin: 0;\r\n}\r\nh1, h2 { font-size: 12px }");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

// A click inside a selection drops it on the release: the grid then shows the clicked rule, and
// the keyword goes into that rule, not into the one the selection started in.
TEST_F(InspectorHostTest, AClickInsideASelectionShowsTheClickedRule)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\nfont-size,(12px)\r\n");
    TMain* m = Start();
    TEditor* e = m->Memo;
    Caret("p.note { color: red; margin: 0 }\r\nh1, h2 { font-size: 12px }|");
    e->SetFocus();
    int x = 0, y = 0;
    const auto click = [&](int Row, int Col, TShiftState Shift) {
        x = e->LeftMargin() + (Col - e->TopCol()) * e->ColWidth() + 1;
        y = e->TopMargin() + (Row - e->TopRow()) * e->GetRowHeight() + 2;
        if (Shift & ssShift) SimulateKey(e, true, VK_SHIFT, Shift);
        SimulateMouse(e, WM_LBUTTONDOWN, Shift | ssLeft, x, y);
        SimulateMouse(e, WM_LBUTTONUP, Shift, x, y);
        if (Shift & ssShift) SimulateKey(e, false, VK_SHIFT, 0);
    };
    // A press on the selection starts the platform's drag, which a release without a move drops
    // where it began, on the editor itself.
    DragLoopHandler = [&](TWinControl* Origin, int) {
        TSimulatedDragData own;
        own.ThisDrag = true;
        SimulateDragEnter(Origin, own, ssLeft, x, y);
        return SimulateDrop(Origin, own, ssLeft, x, y);
    };
    TStyleInspector* si = m->Inspector;
    click(0, 15, 0);  // behind "color:"
    EXPECT_EQ(si->Grid->Cells(1, 0), "red");
    click(1, 24, ssShift);  // behind "12px"
    ASSERT_GT(e->SelLength(), 0);
    click(1, 19, 0);  // behind "font-size:", inside the selection
    ASSERT_EQ(e->SelLength(), 0);
    ASSERT_EQ(e->Row(), 1);
    EXPECT_EQ(si->Grid->Cells(1, 0), "");
    EXPECT_EQ(si->Grid->Cells(1, 2), "12px");
    si->Grid->SetRow(2);
    si->ToggleImportant();
    EXPECT_EQ(Text(), "p.note { color: red; margin: 0 }\r\nh1, h2 {\r\n font-size:12px !important;\r\n}");

    // The same after Ctrl+A: the click inside the whole text shows the clicked rule.
    PressKey(e, 'A', ssCtrl);
    ASSERT_EQ(e->SelLength(), e->GetTextLen());
    click(0, 15, 0);
    ASSERT_EQ(e->SelLength(), 0);
    EXPECT_EQ(si->Grid->Cells(1, 0), "red");
    EXPECT_EQ(si->Grid->Cells(1, 2), "");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, ScriptObjectClearsTheRule)
{
    // Scripts reach the window from the application, as the program's own window is.
    Window.reset(new TMain(Application));
    Window->Show();
    TMain* m = Window.get();
    Caret("p { color: red; margin: auto; width: 1px |}");
    m->Inspector->Grid->SetRow(1);
    Dir.Write("kvs/basic.kvs", "event Main.onClick()\r\n{\r\nMain.StyleInspector.ClearSelAttr()\r\n};\r\n");
    m->Script->FireEvent(m, 2, TKvsScript::EventInfo());
    EXPECT_EQ(Text(), "p {\r\n color: red;\r\n width: 1px;\r\n}");
    Dir.Write("kvs/basic.kvs", "event Main.onClick()\r\n{\r\nMain.StyleInspector.ClearAllAttr()\r\n};\r\n");
    m->Script->FireEvent(m, 2, TKvsScript::EventInfo());
    EXPECT_EQ(Text(), "p {\r\n width: 1px;\r\n}");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, ScriptObjectsTakeAnyArgumentsAndReportUnknownMethods)
{
    Window.reset(new TMain(Application));
    Window->Show();
    TMain* m = Window.get();
    auto run = [&](const AnsiString& Statement) {
        Dir.Write("kvs/basic.kvs", "event Main.onClick()\r\n{\r\n" + Statement + "\r\n};\r\n");
        m->Script->FireEvent(m, 2, TKvsScript::EventInfo());
    };
    m->ShowExpansionPage(1);
    run("Main.StyleInspector.Show(1)");
    EXPECT_EQ(m->ExpansionPage(), 0);
    run("Main.ClassFinder.Show(1, 2)");
    EXPECT_EQ(m->ExpansionPage(), 1);
    run("Main.StyleInspector.Show()");
    EXPECT_EQ(m->ExpansionPage(), 0);
    run("Main.ClassFinder.SetFocus()");
    run("Main.StyleInspector.SetFocus(x)");
    EXPECT_FALSE(FileExists(Dir.Path() + "kvs/ErrorLog.txt"));
    run("Main.StyleInspector.Nothing(1)");
    run("Main.ClassFinder.Nothing()");
    const AnsiString log = Dir.Read("kvs/ErrorLog.txt");
    EXPECT_NE(log.find("Main.StyleInspector.Nothing(1)"), AnsiString::npos);
    EXPECT_NE(log.find("Main.ClassFinder.Nothing()"), AnsiString::npos);
    EXPECT_EQ(log.find("Mthd_Var"), AnsiString::npos);
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, ValueTokensAskThroughTheValueDialogsAndThePicker)
{
    Dir.Write("Inspector/IE6.si",
              "[CSS]\r\ncolor,(%color)\r\nbackground-image,(%ipath)\r\ncontent,(%str)\r\n");
    Start();
    Caret("p { color: red; background-image: url(a.png) |}");

    ShowModalHandler = Pick(clRed, 0x0080FF);
    Choose("color", 0);
    EXPECT_EQ(Text(), "p {\r\n color:#FF8000;\r\n background-image: url(a.png);\r\n}");
    ShowModalHandler = Dismiss();  // a cancelled picker rewrites the value it found
    Choose("color", 0);
    EXPECT_EQ(Text(), "p {\r\n color:#FF8000;\r\n background-image: url(a.png);\r\n}");

    // A path starts from the text inside url() and comes back quoted inside it.
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonPicPathDlgForm*>(F);
        EXPECT_NE(d, nullptr);
        if (!d) return mrCancel;
        EXPECT_EQ(d->InitText, "a.png");
        EXPECT_EQ(d->CaptionText, "インスペクタ");
        d->ValueBox->SetText("img/b.png");
        d->Button1->Click();
        return mrNone;
    };
    Choose("background-image", 0);
    EXPECT_EQ(Text(), "p {\r\n color:#FF8000;\r\n background-image:url('img/b.png');\r\n}");

    // Text beside double-byte characters whose trail bytes look like the rule's punctuation.
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
        EXPECT_NE(d, nullptr);
        if (!d) return mrCancel;
        EXPECT_EQ(d->ExpText, "属性値を入力して下さい。");
        d->ValueBox->SetText("\"ボマポ\"");
        d->Button1->Click();
        return mrNone;
    };
    Choose("content", 0);
    ShowModalHandler = nullptr;
    EXPECT_EQ(Text(), "p {\r\n color:#FF8000;\r\n background-image:url('img/b.png');\r\n content:\"ボマポ\";\r\n}");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

// A value that comes from the clipboard or a value dialog is taken as a typed one: as one line,
// and refused with a message when it would break the rule.
TEST_F(InspectorHostTest, PastedAndDialogValuesMayNotBreakTheRule)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\ncontent,(%str)\r\n");
    TMain* m = Start();
    Caret("p { color: red |}");
    TStyleInspector* si = m->Inspector;
    si->Grid->SetRow(0);
    si->PopupMenu->OnPopup(si->PopupMenu);
    TMenuItem* paste = OpenMenuItem(si->PopupMenu->Items(), "貼り付け(&P)");
    ASSERT_TRUE(paste);
    Clipboard()->SetAsText("blue;\r\n}");
    paste->Click();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Text(), "p { color: red }");
    EXPECT_EQ(si->Grid->Cells(1, 0), "red");
    Clipboard()->SetAsText("blue\r\n!important\r\n");
    paste->Click();
    EXPECT_EQ(Text(), "p {\r\n color:blue !important;\r\n}");

    const auto answer = [](const AnsiString& Value) {
        return [Value](TForm* F) {
            auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return mrCancel;
            d->ValueBox->SetText(Value);
            d->Button1->Click();
            return mrNone;
        };
    };
    ShowModalHandler = answer("\"a\"; color: red");
    Choose("content", 0);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Text(), "p {\r\n color:blue !important;\r\n}");
    EXPECT_EQ(si->Grid->Cells(1, si->Grid->Row()), "");
    ShowModalHandler = answer("\"{a}\r\nb\"");
    Choose("content", 0);
    ShowModalHandler = nullptr;
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Text(), "p {\r\n color:blue !important;\r\n content:\"{a} b\";\r\n}");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, FavouriteColoursAndOptionsPickThroughThePicker)
{
    TMain* m = Start();
    Dir.Write("Colors/default.clr", "[COLORS]\r\ntotal=1\r\n0=navy,dark, deep\r\n");
    auto form = std::make_unique<TFavoriteColorForm>(nullptr);
    TFavoriteColor* f = form->FavoriteColor.get();
    TStringList entries;

    // Adding starts from white without a selection; the picker's favourites page shows the
    // current file with the window's swatches.
    ShowModalHandler = [f](TForm* F) {
        auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
        EXPECT_NE(d, nullptr);
        if (!d) return mrCancel;
        EXPECT_EQ(d->FavoriteColorList->ItemCount(), 1);
        if (d->FavoriteColorList->ItemCount() == 1) {
            TListItem* row = d->FavoriteColorList->Items(0);
            EXPECT_EQ(row->Caption(), "navy");
            EXPECT_EQ(row->SubItems()->Get(0), "dark, deep");
            EXPECT_EQ(row->ImageIndex(), 0);
        }
        EXPECT_EQ(d->FavoriteColorList->SmallImages(), f->Swatches.get());
        return Pick(clWhite, clRed)(F);
    };
    f->ColorList->SetItemIndex(-1);
    f->AddNewColor();
    LoadColorList(&entries, CurrentColorFile(), 0, true);
    EXPECT_EQ(entries.GetTextStr(), "navy,dark, deep\r\n#FF0000,\r\n");

    // Editing starts from the entry's code and keeps its comment.
    f->ColorList->SetItemIndex(0);
    ShowModalHandler = Pick(0x800000, 0x0080FF);
    f->EditColor();
    LoadColorList(&entries, CurrentColorFile(), 0, true);
    EXPECT_EQ(entries.GetTextStr(), "#FF8000,dark, deep\r\n#FF0000,\r\n");

    // The script menus' colour lists read the same file, at most as many as asked, with the
    // window's swatches and draw style.
    std::vector<AnsiString> listed;
    EXPECT_EQ(m->Script->Services.FavoriteColors(listed, 1), f->Swatches.get());
    EXPECT_EQ(listed, (std::vector<AnsiString>{"#FF8000,dark, deep"}));
    f->SetDrawStyle(1);
    EXPECT_EQ(m->Script->Services.ColorDrawStyle(), 1);
    f->SetDrawStyle(0);

    // A colour combo box gets the picked code after "未指定".
    auto* box = new TComboBox(m);
    box->SetParent(m);
    f->FillColorCombo(box);
    box->SetItemIndex(1);
    ShowModalHandler = Pick(0x0080FF, clLime);
    f->PickColorToCombo(box);
    EXPECT_EQ(box->Items()->Get(1), "#00FF00");
    EXPECT_EQ(box->ItemIndex(), 1);
    ShowModalHandler = Dismiss();
    f->PickColorToCombo(box);
    EXPECT_EQ(box->Items()->Count(), 4);

    // The options dialog's colour panels: a picked colour is taken, a cancelled one changes nothing.
    TStyleInspectorOptionForm* options = nullptr;
    ShowModalHandler = [&options](TForm* F) {
        if (auto* o = dynamic_cast<TStyleInspectorOptionForm*>(F)) options = o;
        return mrCancel;
    };
    {
        TStyleInspectorOptionForm dialog(m);
        dialog.ShowModal();
        ASSERT_EQ(options, &dialog);
        ShowModalHandler = Pick(clBlue, clRed);
        dialog.ActiveFontColor->OnClick(dialog.ActiveFontColor);
        EXPECT_EQ(dialog.ActiveFontColor->Color(), clRed);
        ShowModalHandler = Dismiss();
        dialog.NormalFontColor->OnClick(dialog.NormalFontColor);
        EXPECT_EQ(dialog.NormalFontColor->Color(), clWindowText);
    }
    ShowModalHandler = nullptr;
    form.reset();
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, FavouriteColourWindowComesAfterTheMainWindowAndKeepsItsPlace)
{
    TMain* m = Start();
    auto form = std::make_unique<TFavoriteColorForm>(nullptr);
    EXPECT_EQ(form->FavoriteColor->TargetEditor, m->Memo);
    EXPECT_TRUE(FileExists(Folder + "/Colors/default.clr"));
    EXPECT_FALSE(form->Visible());
    m->Item("ShowFavoriteColor")->Click();
    EXPECT_TRUE(form->Visible());
    form->SetBounds(30, 40, 210, 320);
    EXPECT_TRUE(Finish());
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("FavoriteColor", "Width", 0), 210);
    EXPECT_EQ(ini.ReadInteger("FavoriteColor", "Visible", 0), 1);
    form.reset();
    EXPECT_EQ(ini.ReadString("FAVORITECOLOR", "ClrName", ""), "default.clr");
}

}  // namespace
