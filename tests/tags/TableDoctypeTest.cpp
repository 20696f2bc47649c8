// The quick table, the TABLE, TR and TD/TH dialogs and the DOCTYPE dialog driven through their commands; the result-insertion helpers and the wizard's BODY check.
#include <functional>

#include "app/AppTesting.h"
#include "html/Thtmlmethod.h"
#include "tags/TagDialogTesting.h"
#include "tags/Ustyleapply.h"
#include "tags/Utagdoctype.h"
#include "tags/Utagtable.h"
#include "vcl/IniFiles.h"

namespace {

using tagtesting::Fill;
using tagtesting::Named;
using tagtesting::Ok;
using tagtesting::TDrive;
using tagtesting::Type;

// Sets only the index, without the box's change event.
void Pick(TForm* F, const char* Name, int Index) { Named<TComboBox>(F, Name)->SetItemIndex(Index); }
// A colour as the picker leaves it: item 1 of the box, selected.
void Colour(TForm* F, const char* Name, const char* Code)
{
    auto* box = Named<TComboBox>(F, Name);
    // Inserting at index 1 leaves item 0 in place (the dialogs show "未指定" there by default), and
    // selecting index 1 makes the inserted code the chosen colour.
    box->Items()->Insert(1, Code);
    box->SetItemIndex(1);
}
// A drive that answers any dialog with mrCancel without touching it, used to check that cancelling
// leaves the editor as it was.
int Cancel(TForm*) { return mrCancel; }

// Builds on the shared tag-command fixture: M is the main form, whose Item finds a command by
// name, Memo its editor and Folder the folder holding Kelvadore.ini, which the commands read their
// options from.
class TableDoctypeTest : public tagtesting::TagCommandTest {
protected:
    void SetIni(const char* Section, const char* Key, int Value)
    {
        // A fresh TIniFile on each call, so no value is held over between the test and the command
        // that reads the option.
        TIniFile(Folder + "/Kelvadore.ini").WriteInteger(Section, Key, Value);
    }
    int IniValue(const char* Section, const char* Key)
    {
        // The default of -1 tells a missing key apart from a stored 0 or 1, the values the DOCTYPE
        // test expects.
        return TIniFile(Folder + "/Kelvadore.ini").ReadInteger(Section, Key, -1);
    }
    // Runs the command with Text in the editor and [From, From + Length) selected; Drive answers
    // the dialog it shows (the style-apply dialog is cancelled). Answers the document's text.
    AnsiString Run(const AnsiString& Item, const TDrive& Drive, const AnsiString& Text = "[sel]", int From = 0,
                   int Length = 5)
    {
        // The selection set here is what the command replaces or wraps; the default selects the
        // whole "[sel]".
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelection(From, Length);
        // The handler captures Drive by reference, so it is valid only while Run is running; that
        // is why it is cleared before returning.
        ShowModalHandler = [&](TForm* F) {
            // The style-apply dialog can open from inside a tag dialog; cancelling it here spares
            // Drive from telling the two apart.
            if (dynamic_cast<TStyleApplyForm*>(F)) return int(mrCancel);
            return Drive(F);
        };
        // Checked first, so a disabled command is reported as such and not only as unchanged text.
        EXPECT_TRUE(M->Item(Item)->Enabled()) << Item;
        M->Item(Item)->Click();
        ShowModalHandler = nullptr;
        return Memo->Lines()->GetTextStr();
    }
    // Looked up by component name on M; it gives nullptr once the quick table has freed itself,
    // which the tests use to see it closed.
    TBuildTableForm* QuickTable() { return dynamic_cast<TBuildTableForm*>(M->FindComponent("BuildTableForm")); }
    // Moves the pointer over the middle of cell (Col, Row) of the quick table, one cell at a
    // time as a hand does: the grid shows only the cells it has grown to.
    static void MoveTo(TBuildTableForm* T, int Col, int Row)
    {
        // Starts from the grid's current cell, so each call goes on from where the last one left
        // it.
        int c = T->TableGrid->Col(), r = T->TableGrid->Row();
        while (c != Col || r != Row) {
            // Columns are stepped first, then rows, one cell per mouse move.
            if (c != Col) c += c < Col ? 1 : -1;
            else r += r < Row ? 1 : -1;
            // Cells are taken as 26 px squares, with the pointer at their middle: from (0, 0) to
            // (2, 1) the moves go to (38, 12), (64, 12) and (64, 38).
            T->TableGridMouseMove(T->TableGrid, 0, c * 26 + 12, r * 26 + 12);
        }
    }
};

// The quick table ------------------------------------------------------------------------------------

TEST_F(TableDoctypeTest, QuickTableFollowsThePointerAndGrowsAndShrinksWithIt)
{
    // Empty editor, so the inserted table is the whole text afterwards.
    Memo->Lines()->SetTextStr("");
    M->Item("BuildTable")->Click();
    TBuildTableForm* t = QuickTable();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Visible());
    EXPECT_EQ(t->BorderStyle(), bsNone);
    EXPECT_EQ(t->SizePanel->Caption(), "1 x 1 表");
    // 124 = 26 * 4 + 20 and 146 = 26 * 4 + 42. The window follows the grid's column and row
    // counts, four of each at the start, by the formula checked in the next test.
    EXPECT_EQ(t->Width(), 124);
    EXPECT_EQ(t->Height(), 146);
    // Each row gives a target cell, then the grid's expected counts, the window size and the
    // label. The grid has two more columns and rows than the cell index, and at least 4. At cell
    // (4, 5) it is 6 x 7, and the window is 26 * 6 + 20 = 176 by 26 * 7 + 42 = 224. Column 99
    // gives 101 columns and a width of 2646.
    const struct {
        int col, row, cols, rows, width, height;
        const char* caption;
    } moves[] = {
        {2, 1, 4, 4, 124, 146, "3 x 2 表"},  {4, 0, 6, 4, 176, 146, "5 x 1 表"}, {4, 5, 6, 7, 176, 224, "5 x 6 表"},
        {2, 2, 4, 4, 124, 146, "3 x 3 表"},  {1, 1, 4, 4, 124, 146, "2 x 2 表"}, {-5, -5, 4, 4, 124, 146, "1 x 1 表"},
        {99, 0, 101, 4, 2646, 146, "100 x 1 表"},
    };
    // Moves run in order, each starting from where the last one left the current cell; a negative
    // target sends the pointer off the grid instead.
    for (const auto& m : moves) {
        if (m.col < 0) t->TableGridMouseMove(t->TableGrid, 0, -5, -5);  // outside every cell
        else MoveTo(t, m.col, m.row);
        EXPECT_EQ(t->TableGrid->ColCount(), m.cols) << m.caption;
        EXPECT_EQ(t->TableGrid->RowCount(), m.rows) << m.caption;
        EXPECT_EQ(t->Width(), m.width) << m.caption;
        EXPECT_EQ(t->Height(), m.height) << m.caption;
        EXPECT_EQ(t->SizePanel->Caption(), m.caption);
    }
    // Swept to 100 columns, a click puts in a row of 100 cells.
    t->TableGridMouseDown(t->TableGrid, mbLeft, 0, 0, 0);
    // The expected single row: 100 empty cells between <TR> and </TR>, all on one line.
    AnsiString row = "<TR>";
    for (int i = 0; i < 100; ++i) row += "<TD></TD>";
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "<TABLE>\r\n" + row + "</TR>\r\n</TABLE>\r\n");
    // Pending messages are handled before checking that the form is gone.
    Application->ProcessMessages();
    EXPECT_EQ(QuickTable(), nullptr);  // it freed itself
}

// The block painted grey, as columns x rows counted from the top-left cell on the grid's image.
static std::pair<int, int> PaintedBlock(TBuildTableForm* T)
{
    TStringGrid* g = T->TableGrid;
    // The grid is painted onto a bitmap of its own size, so the test reads what is drawn and not
    // the grid's fields.
    TBitmap shot;
    shot.SetSize(g->Width(), g->Height());
    g->PaintTo(shot.Canvas(), 0, 0);
    // A cell counts as grey when the pixel at its centre is clGray; a cell with an empty rect
    // never does.
    auto grey = [&](int Col, int Row) {
        const TRect r = g->CellRect(Col, Row);
        return !r.IsEmpty() && shot.Canvas()->Pixels((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) == clGray;
    };
    // Counting stops at the first cell that is not grey along row 0 and along column 0, so the
    // block is read as a rectangle anchored at the top-left cell.
    int cols = 0, rows = 0;
    while (cols < g->ColCount() && grey(cols, 0)) ++cols;
    while (rows < g->RowCount() && grey(0, rows)) ++rows;
    return {cols, rows};
}

TEST_F(TableDoctypeTest, QuickTableLabelAgreesWithThePaintedBlockWhateverMovesTheCell)
{
    Memo->Lines()->SetTextStr("");
    M->Item("BuildTable")->Click();
    TBuildTableForm* t = QuickTable();
    ASSERT_NE(t, nullptr);
    Application->ProcessMessages();
    // Builds the label the way the quick table writes it, columns first, for comparison with the
    // painted block.
    auto label = [](std::pair<int, int> Block) {
        return IntToStr(Block.first) + " x " + IntToStr(Block.second) + " 表";
    };
    EXPECT_EQ(PaintedBlock(t), std::make_pair(1, 1));
    EXPECT_EQ(t->SizePanel->Caption(), "1 x 1 表");
    // The grid's own keys move its current cell: the label, the window and the table a click
    // puts in follow the block as they follow the pointer.
    const struct {
        int key;
        int cols, rows;
    } keys[] = {{VK_END, 1, 4}, {VK_RIGHT, 2, 4}, {VK_RIGHT, 3, 4}, {VK_RIGHT, 4, 4}, {VK_HOME, 4, 1}, {VK_DOWN, 4, 2}};
    for (const auto& k : keys) {
        PressKey(t->TableGrid, k.key);
        Application->ProcessMessages();
        const std::pair<int, int> block = PaintedBlock(t);
        EXPECT_EQ(block, std::make_pair(k.cols, k.rows)) << k.key;
        EXPECT_EQ(t->SizePanel->Caption(), label(block)) << k.key;
        // The same sizing as with the pointer: 20 px and 42 px beyond 26 px per column and per
        // row.
        EXPECT_EQ(t->Width(), 26 * t->TableGrid->ColCount() + 20) << k.key;
        EXPECT_EQ(t->Height(), 26 * t->TableGrid->RowCount() + 42) << k.key;
    }
    EXPECT_EQ(t->TableGrid->ColCount(), 5);  // one spare column beyond the block
    // The pointer takes over from where the keys left the block.
    SimulateMouse(t->TableGrid, WM_MOUSEMOVE, 0, 26 + 12, 2 * 26 + 12);
    Application->ProcessMessages();
    EXPECT_EQ(PaintedBlock(t), std::make_pair(2, 3));
    EXPECT_EQ(t->SizePanel->Caption(), "2 x 3 表");
    t->TableGridMouseDown(t->TableGrid, mbLeft, 0, 0, 0);
    // The click puts in the block's size: three rows of two cells, each row on its own line.
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "<TABLE>\r\n" + AnsiString("<TR><TD></TD><TD></TD></TR>\r\n") +
                                               "<TR><TD></TD><TD></TD></TR>\r\n<TR><TD></TD><TD></TD></TR>\r\n</TABLE>\r\n");
    Application->ProcessMessages();
}

TEST_F(TableDoctypeTest, QuickTableSkeletonByLayoutInPlaceOfTheSelectionAsOneUndoStep)
{
    const char* const cell = "<TD></TD>";
    auto r = [&](int n) {
        AnsiString s;
        for (int i = 0; i < n; ++i) s += cell;
        return s;
    };
    // layout is the TableSourceType option. Layout 0 has no indent. Layouts 1 and 3 indent rows by
    // two blanks. Layouts 2 and 4 put cells on lines of their own, and layout 3 does so only from
    // the second cell on, indented by six. The values 7 and -1 give a TABLE with no rows.
    const struct {
        int layout, cols, rows;
        AnsiString inner;
    } cases[] = {
        {0, 2, 2, "<TR>" + r(2) + "</TR>\r\n<TR>" + r(2) + "</TR>\r\n"},
        {1, 2, 1, "  <TR>" + r(2) + "</TR>\r\n"},
        {2, 2, 1, "<TR>\r\n  " + r(1) + "\r\n  " + r(1) + "\r\n</TR>\r\n"},
        {3, 3, 1, "  <TR>" + r(1) + "\r\n      " + r(1) + "\r\n      " + r(1) + "</TR>\r\n"},
        {3, 1, 2, "  <TR>" + r(1) + "</TR>\r\n  <TR>" + r(1) + "</TR>\r\n"},
        {4, 2, 1, "  <TR>\r\n    " + r(1) + "\r\n    " + r(1) + "\r\n  </TR>\r\n"},
        {7, 3, 3, ""},
        {-1, 1, 1, ""},
    };
    // The log count is taken to show that the quick table adds nothing to the insert-tag log,
    // unlike the dialog helpers tested further on.
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const auto& c : cases) {
        // Written before each opening of the quick table and taken up by it, so each case gets its
        // own layout.
        SetIni("HTML", "TableSourceType", c.layout);
        Memo->Lines()->SetTextStr("ab[sel]cd");
        // Selects "[sel]" (from 2, length 5) between "ab" and "cd"; the table takes its place.
        Memo->SetSelection(2, 5);
        M->Item("BuildTable")->Click();
        TBuildTableForm* t = QuickTable();
        ASSERT_NE(t, nullptr);
        // MoveTo takes zero-based cells, so a cols x rows table is reached at (cols - 1, rows -
        // 1).
        MoveTo(t, c.cols - 1, c.rows - 1);
        t->TableGridMouseDown(t->TableGrid, mbLeft, 0, 0, 0);
        EXPECT_EQ(Memo->Lines()->GetTextStr(), "ab<TABLE>\r\n" + c.inner + "</TABLE>\r\ncd") << c.layout;
        // A single Undo brings back the original text, so replacing the selection and inserting
        // the table make one undo step.
        Memo->Undo();
        EXPECT_EQ(Memo->Lines()->GetTextStr(), "ab[sel]cd") << c.layout;
        // Lets the closed quick table free itself before the next case opens another.
        Application->ProcessMessages();
    }
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
    // The tags follow the letter-case rule; blanks and line ends stay as they are.
    SetIni("HTML", "TableSourceType", 4);
    // TagFormat 1 gives lower-case tag names, as the expected text shows.
    SetIni("HTML", "TagFormat", 1);
    Memo->Lines()->SetTextStr("");
    M->Item("BuildTable")->Click();
    // No pointer move first: a click at once puts in the 1 x 1 table.
    QuickTable()->TableGridMouseDown(QuickTable()->TableGrid, mbLeft, 0, 0, 0);
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "<table>\r\n  <tr>\r\n    <td></td>\r\n  </tr>\r\n</table>\r\n");
    Application->ProcessMessages();
}

TEST_F(TableDoctypeTest, QuickTableClosesOnOtherButtonsAndOnLosingTheFocus)
{
    // The three ways that close the quick table without inserting: a right press, a middle press
    // and losing the focus.
    const std::function<void(TBuildTableForm*)> ways[] = {
        [](TBuildTableForm* t) { t->TableGridMouseDown(t->TableGrid, mbRight, 0, 0, 0); },
        [](TBuildTableForm* t) { t->TableGridMouseDown(t->TableGrid, mbMiddle, 0, 0, 0); },
        [](TBuildTableForm* t) { t->OnDeactivate(t); },
    };
    for (const auto& way : ways) {
        Memo->Lines()->SetTextStr("[sel]");
        Memo->SetSelection(0, 5);
        M->Item("BuildTable")->Click();
        ASSERT_NE(QuickTable(), nullptr);
        // A 3 x 3 block is shown before closing, so any insertion would show in the text.
        MoveTo(QuickTable(), 2, 2);
        way(QuickTable());
        Application->ProcessMessages();
        EXPECT_EQ(QuickTable(), nullptr);
        // Both the text and the selection are unchanged: closing inserts nothing and does not move
        // the selection.
        EXPECT_EQ(Memo->Lines()->GetTextStr(), "[sel]");
        EXPECT_EQ(Memo->SelText(), "[sel]");
    }
}

// TABLE, TR, TD and TH -------------------------------------------------------------------------------

TEST_F(TableDoctypeTest, TableRowAndCellDialogsWriteTheirAttributesInOrder)
{
    // Each case pairs a command with the steps that fill its dialog and the text expected in place
    // of "[sel]" afterwards.
    const struct {
        const char* item;
        TDrive drive;
        const char* text;
    } cases[] = {
        {"TagTable", Fill([](TForm*) {}), "<TABLE>[sel]</TABLE>"},
        {"TagTable", Fill([](TForm* F) {
             // The fields are filled out of order; the tag still lists them in a fixed order, from
             // BGCOLOR first to STYLE last.
             Colour(F, "Bgcolor", "#FF0000");
             Type(F, "Background", "bg.png");
             // Align item 2 is written as "center".
             Pick(F, "Align", 2);
             Colour(F, "Bordercolor", "#000001");
             for (const char* e : {"Vspace", "Hspace", "Width", "Height", "Cellspacing", "Cellpadding", "Border"})
                 Type(F, e, AnsiString(e).substr(0, 2));
             Colour(F, "Bordercolorlight", "#000002");
             Colour(F, "Bordercolordark", "#000003");
             Type(F, "Style", "x:1");
         }),
         "<TABLE BGCOLOR=\"#FF0000\" BACKGROUND=\"bg.png\" ALIGN=\"center\" BORDERCOLOR=\"#000001\" VSPACE=\"Vs\" "
         "HSPACE=\"Hs\" WIDTH=\"Wi\" HEIGHT=\"He\" CELLSPACING=\"Ce\" CELLPADDING=\"Ce\" BORDER=\"Bo\" "
         "BORDERCOLORLIGHT=\"#000002\" BORDERCOLORDARK=\"#000003\" STYLE=\"x:1\">[sel]</TABLE>"},
        // A double quote cannot end the value early.
        {"TagTable", Fill([](TForm* F) { Type(F, "Width", "50\"%"); }), "<TABLE WIDTH=\"50&quot;%\">[sel]</TABLE>"},
        {"TagTr", Fill([](TForm*) {}), "<TR>[sel]</TR>"},
        // The background picture comes first in a row or a cell.
        {"TagTr", Fill([](TForm* F) {
             // Align 2 gives "center" and Valign 3 gives "bottom".
             Pick(F, "Align", 2);
             Pick(F, "Valign", 3);
             Colour(F, "Bgcolor", "#00FF00");
             Type(F, "Background", "b.gif");
         }),
         "<TR BACKGROUND=\"b.gif\" BGCOLOR=\"#00FF00\" ALIGN=\"center\" VALIGN=\"bottom\">[sel]</TR>"},
        {"TagTd", Fill([](TForm*) {}), "<TD>[sel]</TD>"},
        {"TagTh", Fill([](TForm*) {}), "<TH>[sel]</TH>"},
        // The end tag follows the cell kind chosen when the dialog closed.
        {"TagTh", Fill([](TForm* F) { Named<TRadioGroup>(F, "CellStyle")->SetItemIndex(0); }), "<TD>[sel]</TD>"},
        {"TagTd", Fill([](TForm* F) {
             // CellStyle item 1 is TH, so the TD command builds a TH cell.
             Named<TRadioGroup>(F, "CellStyle")->SetItemIndex(1);
             Pick(F, "Valign", 1);
         }),
         "<TH VALIGN=\"top\">[sel]</TH>"},
    };
    // The default text "[sel]" is selected whole, so the element wraps it.
    for (const auto& c : cases) EXPECT_EQ(Run(c.item, c.drive), c.text) << c.item;
    // Cancelled, nothing changes.
    for (const char* item : {"TagTable", "TagTr", "TagTd", "TagTh"}) {
        // After a cancel the text and the selection are both left as they were.
        EXPECT_EQ(Run(item, Cancel), "[sel]") << item;
        EXPECT_EQ(Memo->SelText(), "[sel]");
    }
    // Re-cased by the letter-case rule, as every pair.
    SetIni("HTML", "TagFormat", 1);
    // Align item 3 gives "right"; the attribute name is lower-cased along with the tags.
    EXPECT_EQ(Run("TagTd", Fill([](TForm* F) { Pick(F, "Align", 3); })), "<td align=\"right\">[sel]</td>");
    // No message box came up in any of these runs.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TableDoctypeTest, TableDialogsShowTheirDefaultsAndBrowseForTheBackground)
{
    // The page lives in site/, so the background path is written relative to it.
    ForceDirectory(Folder + "/site");
    ForceDirectory(Folder + "/site/img");
    const AnsiString page = Dir.Write("site/page.htm", "x");
    M->AppInfo->Activate(page);
    // old.png gives the typed path a real folder for the browse dialog to start in.
    Dir.Write("site/img/old.png", "");
    std::vector<AnsiString> startedIn;
    // Records where each browse starts, and answers with bg.png in the same folder as old.png.
    OpenDialogHandler = [&](TOpenDialog* D) {
        startedIn.push_back(D->InitialDir());
        D->SetFileName(Folder + "/site/img/bg.png");
        return true;
    };
    AnsiString element;
    for (const char* item : {"TagTable", "TagTr", "TagTd", "TagTh"}) {
        const AnsiString text = Run(item, Fill([&](TForm* F) {
            auto* d = dynamic_cast<TTagDlgForm*>(F);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->PageControl1->ActivePageIndex(), 0);
            EXPECT_EQ(Named<TComboBox>(F, "Align")->ItemIndex(), 0);
            auto* colours = Named<TComboBox>(F, "Bgcolor");
            EXPECT_EQ(colours->ItemIndex(), 0);
            EXPECT_EQ(colours->Items()->Get(0), "未指定");
            if (auto* td = dynamic_cast<TTagTdForm*>(F)) {
                EXPECT_EQ(td->CellStyle->ItemIndex(), AnsiString(item) == "TagTh" ? 1 : 0);
            }
            // A path typed before browsing: the browse starts in its folder, resolved against the
            // page, and the chosen file comes back relative to the page.
            Type(F, "Background", "img/old.png");
            Named<TSpeedButton>(F, "SpeedButton1")->Click();
        }), "[sel]");
        // img/bg.png is relative to site/page.htm.
        EXPECT_NE(text.find("BACKGROUND=\"img/bg.png\""), AnsiString::npos) << item << text;
    }
    ASSERT_EQ(startedIn.size(), 4u);
    for (AnsiString s : startedIn) {
        // A trailing slash is dropped so that an InitialDir with or without one compares equal.
        if (!s.empty() && s.back() == '/') s.pop_back();
        EXPECT_EQ(s, Folder + "/site/img");
    }
    // The style-apply dialog is asked for the element being built.
    Memo->Lines()->SetTextStr("[sel]");
    // Choosing TH and pressing Button3 opens the style-apply dialog, which records the element it
    // was asked about.
    ShowModalHandler = [&](TForm* F) {
        if (auto* s = dynamic_cast<TStyleApplyForm*>(F)) {
            element = s->ElementName;
            return int(mrCancel);
        }
        Named<TRadioGroup>(F, "CellStyle")->SetItemIndex(1);
        Named<TButton>(F, "Button3")->Click();
        return int(mrCancel);
    };
    M->Item("TagTd")->Click();
    // Although the command was TagTd, the element follows the cell kind chosen in the dialog.
    EXPECT_EQ(element, "TH");
}

// DOCTYPE ----------------------------------------------------------------------------------------------

TEST_F(TableDoctypeTest, DoctypeRecognisesEveryTypeAndBuildsItsDeclaration)
{
    // Type 0 is the bare declaration and is skipped. Every other type must start with "<!DOCTYPE
    // html " and be recognised back: as built, lower-cased, and with its DTD link and line break.
    for (int i = 1; i < TTagDoctypeForm::TypeCount; ++i) {
        const AnsiString d = TTagDoctypeForm::Declaration(i, false, false);
        // rfind from position 0 returning 0 is a starts-with check.
        EXPECT_EQ(d.rfind("<!DOCTYPE html ", 0), 0u) << d;
        EXPECT_EQ(TTagDoctypeForm::RecogniseType(d), i) << d;
        EXPECT_EQ(TTagDoctypeForm::RecogniseType(AnsiLowerCase(d)), i) << d;
        EXPECT_EQ(TTagDoctypeForm::RecogniseType(TTagDoctypeForm::Declaration(i, true, true)), i) << d;
    }
    // Case does not matter, but the spacing must match exactly. Two blanks give 0, as do the short
    // form and the empty text.
    const struct {
        const char* text;
        int type;
    } cases[] = {
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\">", 2},
        {"<!DOCTYPE html PUBLIC \"ISO/IEC 15445:1999//DTD HyperText Markup Language//EN\">", 11},
        {"<!DOCTYPE html PUBLIC  \"-//W3C//DTD HTML 4.01//EN\">", 0},  // two blanks
        {"<!DOCTYPE html>", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TTagDoctypeForm::RecogniseType(c.text), c.type) << c.text;
    // The arguments are type, DTD link and line break; type 0 ignores both options.
    EXPECT_EQ(TTagDoctypeForm::Declaration(0, true, true), "<!DOCTYPE html>");
    // Type 1 has a SYSTEM identifier in place of a PUBLIC one.
    EXPECT_EQ(TTagDoctypeForm::Declaration(1, true, true), "<!DOCTYPE html SYSTEM \"html40-mobile.dtd\">");
    EXPECT_EQ(TTagDoctypeForm::Declaration(9, true, false),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">");
    // With the line break, the DTD link goes on a new line after CR LF and one blank.
    EXPECT_EQ(TTagDoctypeForm::Declaration(9, true, true),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"\r\n \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">");
    EXPECT_EQ(TTagDoctypeForm::Declaration(9, false, true), "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\">");
}

TEST_F(TableDoctypeTest, DoctypeReplacesTheFirstDeclarationOrGoesToTheTop)
{
    SetIni("HTML", "TagFormat", 1);  // never applied to the declaration
    const char* const transitional = "<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    int checked = -1;
    // Records the type the dialog checked from the document, then checks Type and presses OK.
    // Returning mrNone leaves the modal result to what pressing OK set.
    auto choose = [&](const char* Type) {
        return [&checked, Type](TForm* F) {
            checked = static_cast<TTagDoctypeForm*>(F)->CheckedType();
            Named<TRadioButton>(F, Type)->SetChecked(true);
            Ok(F);
            return int(mrNone);
        };
    };
    // Each case gives the text, the selection, the type picked, the type recognised on opening and
    // the text afterwards. The first declaration followed by ">" is replaced even when its type is
    // unknown. With none found, a non-empty selection is replaced by the declaration; an empty
    // selection sends it to the top on a line of its own.
    const struct {
        AnsiString text;
        int from, length;
        const char* type;
        int recognised;
        AnsiString result;
    } cases[] = {
        {"x\r\n" + AnsiString(transitional) + "\r\n<!DOCTYPE html>", 0, 0, "TypeXhtml11", 3,
         "x\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\">\r\n<!DOCTYPE html>"},
        {"<HTML>\r\n<BODY>", 3, 2, "TypeHtml401Strict", 0,
         "<HT<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">>\r\n<BODY>"},
        {"<HTML>\r\n<BODY>", 3, 0, "TypeNone", 0, "<!DOCTYPE html>\r\n<HTML>\r\n<BODY>"},
        // Without ">" after it, the old one is not found: the new one goes to the top.
        {"<!DOCTYPE html PUBLIC", 5, 0, "TypeCHtml10", 0,
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD Compact HTML 1.0 Draft//EN\">\r\n<!DOCTYPE html PUBLIC"},
        {"<!DOCTYPE x>", 0, 0, "TypeXhtmlBasic", 0, "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.0//EN\">"},
    };
    // The declaration does not go through the logged insertion, so the log count stays the same.
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const auto& c : cases) {
        EXPECT_EQ(Run("TagDoctype", choose(c.type), c.text, c.from, c.length), c.result) << c.text;
        EXPECT_EQ(checked, c.recognised) << c.text;
    }
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
    // Cancelled: the old declaration stays, selected.
    EXPECT_EQ(Run("TagDoctype", Cancel, transitional, 0, 0), transitional);
    // The cancelled dialog leaves the declaration it found selected.
    EXPECT_EQ(Memo->SelText(), transitional);
}

TEST_F(TableDoctypeTest, DoctypeOptionsAreKeptOnEveryCloseAndTheStatusPanelOpensIt)
{
    // Dtd and Return are stored whether the dialog is cancelled or confirmed, so the second run
    // opens with the first run's settings.
    const struct {
        TDrive drive;
        int dtd, ret;
        AnsiString result;
    } runs[] = {
        // Changed and cancelled: still stored.
        {[](TForm* F) {
             auto* d = static_cast<TTagDoctypeForm*>(F);
             EXPECT_FALSE(d->WithDtd->Checked());
             EXPECT_TRUE(d->TypeNone->Checked());
             d->WithDtd->SetChecked(true);
             d->Return->SetChecked(true);
             // Escape dismisses the dialog after the options were changed.
             return tagtesting::PressEscape(F);
         },
         1, 1, "x"},
        {[](TForm* F) {
             auto* d = static_cast<TTagDoctypeForm*>(F);
             EXPECT_TRUE(d->WithDtd->Checked());
             EXPECT_TRUE(d->Return->Checked());
             d->TypeHtml401Frameset->SetChecked(true);
             d->Return->SetChecked(false);
             Ok(F);
             return int(mrNone);
         },
         1, 0,
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
         "\"http://www.w3.org/TR/html4/frameset.dtd\">\r\nx"},
    };
    for (const auto& r : runs) {
        // With the DTD on and Return off, the frameset declaration and its link go on one line
        // above "x".
        EXPECT_EQ(Run("TagDoctype", r.drive, "x", 0, 0), r.result);
        EXPECT_EQ(IniValue("DOCTYPE", "Dtd"), r.dtd);
        EXPECT_EQ(IniValue("DOCTYPE", "Return"), r.ret);
    }
    // The status bar's ninth panel runs the command on a left press, not on a double click's second.
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    int x = 0;
    while (x < 2000 && TMain::StatusBarPanelAt(M->StatusBar, x) != 8) ++x;
    ASSERT_LT(x, 2000);
    int shown = 0;
    ShowModalHandler = [&](TForm* F) {
        shown += dynamic_cast<TTagDoctypeForm*>(F) != nullptr;
        return int(mrCancel);
    };
    // Only the plain left press opens the dialog; the press marked ssDouble and the right press do
    // not.
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, x, 5);
    M->StatusBarMouseDown(M->StatusBar, mbLeft, ssDouble, x, 5);
    M->StatusBarMouseDown(M->StatusBar, mbRight, 0, x, 5);
    EXPECT_EQ(shown, 1);
}

// The shared insertion helpers, the BODY check and the commands without effect ---------------------------

TEST_F(TableDoctypeTest, ResultsGoInAsSinglePairOrLinesAndEmptyResultsPutInNothing)
{
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    auto run = [&](const std::function<void()>& Insert) {
        Memo->Lines()->SetTextStr("a[sel]b");
        Memo->SetSelection(1, 5);
        Insert();
        return Memo->Lines()->GetTextStr();
    };
    SetIni("HTML", "TagFormat", 1);
    // InsertDialogTag replaces the selection and follows the letter case; InsertDialogPair wraps
    // the selection and leaves it selected.
    EXPECT_EQ(run([&] { M->InsertDialogTag("<HR SIZE=\"2\">"); }), "a<hr size=\"2\">b");
    EXPECT_EQ(run([&] { M->InsertDialogPair("<B>", "</B>"); }), "a<b>[sel]</b>b");
    EXPECT_EQ(Memo->SelText(), "[sel]");
    // Each of these two calls adds one log entry.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged + 2);
    TStringList lines;
    lines.Add("<SELECT>");
    lines.Add("</SELECT>");
    // Lines go in as written, upper case kept, each ending in CR LF.
    EXPECT_EQ(run([&] { M->InsertDialogLines(&lines); }), "a<SELECT>\r\n</SELECT>\r\nb");
    lines.Clear();
    // An empty list, an empty tag and a pair with an empty start tag each change nothing and log
    // nothing.
    EXPECT_EQ(run([&] { M->InsertDialogLines(&lines); }), "a[sel]b");
    EXPECT_EQ(run([&] { M->InsertDialogTag(""); }), "a[sel]b");
    EXPECT_EQ(run([&] { M->InsertDialogPair("", "</B>"); }), "a[sel]b");
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged + 2);
}

TEST_F(TableDoctypeTest, StatusMessageWizardNeedsABodyTag)
{
    const struct {
        const char* text;
        bool starts;
    } cases[] = {{"<html><body bgcolor=\"x\">", true}, {"<BODY>", true}, {"<html>\r\n<bod y>", false}, {"<BODY", false}};
    for (const auto& c : cases) {
        Memo->Lines()->SetTextStr(c.text);
        Boxes.Boxes.clear();
        EXPECT_EQ(M->StatusMsgWizardCanStart(), c.starts) << c.text;
        // A refusal shows exactly one box; a start shows none.
        ASSERT_EQ(Boxes.Boxes.size(), c.starts ? 0u : 1u) << c.text;
        if (c.starts) continue;
        EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
        EXPECT_EQ(Boxes.Boxes[0].Text,
                  "ウィザードを開始できません。\r\n<BODY>タグの記述が必須です。準備が出来たら再びウィザードを開いてください。");
        EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_OK);
    }
    Boxes.Boxes.clear();
    // The colour sensor's "カラーコード矯正(&F)" is there, disabled, and does nothing.
    TMenuItem* convert = M->Item("ConvertColorCode");
    ASSERT_NE(convert, nullptr);
    EXPECT_FALSE(convert->Enabled());
    Memo->Lines()->SetTextStr("#fff");
    // Called directly because the menu item is disabled; the text stays as it was.
    M->ConvertColorCodeClick(convert);
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "#fff");
}

}  // namespace
