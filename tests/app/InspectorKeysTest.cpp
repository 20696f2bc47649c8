// The main window's editing keys while the style inspector's value cell is open: they edit the cell, not the document.
#include "AppTesting.h"

#include "css/Tstyleinspector.h"
#include "html/EditorSelection.h"
#include "vcl/Clipbrd.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace {

class InspectorKeysTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\n");
        Dir.Write("Kelvadore.ini", "[EXPANSIONPANEL]\r\nVisible=1\r\nLastPage=1\r\n[BOOT]\r\nRestoreTabs=0\r\n");
    }
    // Starts the main window on Sheet with the caret at Caret, for the inspector to show its rule.
    void StartOn(const AnsiString& Sheet, int Caret)
    {
        M = Start();
        M->SetBounds(0, 0, 1000, 700);
        ASSERT_TRUE(M->Inspector);
        OpenDocument("sheet.css");
        M->Memo->Lines()->SetTextStr(Sheet);
        editsel::SetSelStart(M->Memo, Caret);
        M->MemoCaretMoved(M->Memo);
    }

    // The user goes to the first value cell and opens it with F2, as with a click.
    static void OpenValueCell(TStringGrid* Grid)
    {
        Grid->SetFocus();
        Grid->SetRow(0);
        PressKey(Grid, VK_F1 + 1);
        ASSERT_TRUE(Grid->EditorMode());
    }
    // A key given to whatever has the keys, the cell's editor while it is open.
    static void Key(int VirtKey, TShiftState Shift = 0, const AnsiString& Typed = AnsiString())
    {
        ASSERT_TRUE(SimulateFocusKeyStroke(VirtKey, Shift, Typed));
    }
    // Lower-case letters typed one key each.
    static void Type(const std::string& Letters)
    {
        for (const char c : Letters) Key(c - 'a' + 'A', 0, AnsiString(1, c));
    }

    TMain* M = nullptr;
};

TEST_F(InspectorKeysTest, EditingKeysInTheOpenValueCellEditTheCell)
{
    const AnsiString text = "p { color: red }";
    ASSERT_NO_FATAL_FAILURE(StartOn(text, 14));
    TMain* m = M;
    TStringGrid* grid = m->Inspector->Grid;
    ASSERT_EQ(grid->Cells(0, 0), "color");
    ASSERT_EQ(grid->Cells(1, 0), "red");
    Clipboard()->SetAsText("clip");

    ASSERT_NO_FATAL_FAILURE(OpenValueCell(grid));
    // Select all, copy, type over it, paste it back after the new text.
    Key('A', ssCtrl);
    Key('C', ssCtrl);
    EXPECT_EQ(m->Memo->SelLength(), 0);
    Type("blue");
    Key('V', ssCtrl);
    EXPECT_EQ(Clipboard()->AsText(), "red");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(grid->Cells(1, 0), "bluered");
    EXPECT_NE(m->Memo->Lines()->GetTextStr().find("bluered"), std::string::npos) << m->Memo->Lines()->GetTextStr();

    // In the document the keys are the document's again.
    m->Memo->SetFocus();
    PressKey(m->Memo, 'A', ssCtrl);
    EXPECT_EQ(m->Memo->SelLength(), static_cast<int>(m->Memo->Lines()->GetTextStr().size()));
}

// With the caret inside a quoted "{b}", a value typed into the cell rewrites the rule around it,
// not the quoted text.
TEST_F(InspectorKeysTest, AValueTypedWithTheCaretInAQuotedBraceRewritesTheWholeRule)
{
    const AnsiString sheet = "a { background: url(\"a{b}.png\"); color: red }";
    ASSERT_NO_FATAL_FAILURE(StartOn(sheet, static_cast<int>(AnsiFind(sheet, "{b}")) + 1));
    TStringGrid* grid = M->Inspector->Grid;
    ASSERT_EQ(grid->Cells(0, 0), "color");
    ASSERT_EQ(grid->Cells(1, 0), "red");
    ASSERT_NO_FATAL_FAILURE(OpenValueCell(grid));
    Key('A', ssCtrl);
    Type("blue");
    Key(VK_RETURN, 0, "\r");
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(M->Memo->Lines()->GetTextStr(), "a {\r\n background: url(\"a{b}.png\");\r\n color:blue;\r\n}");
    EXPECT_EQ(grid->Cells(1, 0), "blue");
}

TEST_F(InspectorKeysTest, APastedValueThatWouldBreakTheRuleIsRefusedAndStaysInTheCell)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\nfont-size,()\r\ncolor,(red,blue)\r\n");
    const AnsiString sheet = "h1, h2 { font-size: 12px }";
    ASSERT_NO_FATAL_FAILURE(StartOn(sheet, 12));
    TMain* m = M;
    TStringGrid* grid = m->Inspector->Grid;
    ASSERT_EQ(grid->Cells(0, 0), "font-size");
    ASSERT_EQ(grid->Cells(1, 0), "12px");
    Clipboard()->SetAsText("9px\r\n}\r\nbody {\r\ncolor: blue");

    ASSERT_NO_FATAL_FAILURE(OpenValueCell(grid));
    Key('A', ssCtrl);
    Key('V', ssCtrl);
    Key(VK_RETURN, 0, "\r");
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "属性値の「;」「{」「}」は引用符かコメントの中でのみ使えます。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    EXPECT_EQ(m->Memo->Lines()->GetTextStr(), sheet);
    // The editor stays open with the text for the user to mend; the cell keeps the rule's value.
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 0), "12px");
    EXPECT_NE(AnsiFind(grid->InplaceEditor()->Text(), "body"), AnsiString::npos) << grid->InplaceEditor()->Text();

    // Moving away is refused the same way; mending it writes one line.
    Key(VK_DOWN);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(grid->Row(), 0);
    ASSERT_TRUE(grid->EditorMode());
    Clipboard()->SetAsText("9px\r\nbold");
    Key('A', ssCtrl);
    Key('V', ssCtrl);
    Key(VK_RETURN, 0, "\r");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(m->Memo->Lines()->GetTextStr(), "h1, h2 {\r\n font-size:9px bold;\r\n}");
    EXPECT_EQ(grid->Cells(1, 0), "9px bold");

    // Escape leaves a refused value with the rule as it was.
    PressKey(grid, VK_F1 + 1);
    grid->InplaceEditor()->SetText("1px; }");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Boxes.Boxes.size(), 3u);
    Key(VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 0), "9px bold");
    EXPECT_EQ(m->Memo->Lines()->GetTextStr(), "h1, h2 {\r\n font-size:9px bold;\r\n}");
}

}  // namespace
