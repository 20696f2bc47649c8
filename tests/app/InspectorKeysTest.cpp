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
};

TEST_F(InspectorKeysTest, EditingKeysInTheOpenValueCellEditTheCell)
{
    TMain* m = Start();
    m->SetBounds(0, 0, 1000, 700);
    ASSERT_TRUE(m->Inspector);
    const AnsiString text = "p { color: red }";
    m->Memo->Lines()->SetTextStr(text);
    editsel::SetSelStart(m->Memo, 14);
    m->MemoCaretMoved(m->Memo);
    TStringGrid* grid = m->Inspector->Grid;
    ASSERT_EQ(grid->Cells(0, 0), "color");
    ASSERT_EQ(grid->Cells(1, 0), "red");
    Clipboard()->SetAsText("clip");

    // The user goes to the value cell and opens it with F2, as with a click.
    grid->SetFocus();
    grid->SetRow(0);
    PressKey(grid, VK_F1 + 1);
    ASSERT_TRUE(grid->EditorMode());
    // Select all, copy, type over it, paste it back after the new text.
    const auto key = [](int Key, TShiftState Shift = 0, const AnsiString& Typed = AnsiString()) {
        ASSERT_TRUE(SimulateFocusKeyStroke(Key, Shift, Typed));
    };
    key('A', ssCtrl);
    key('C', ssCtrl);
    EXPECT_EQ(m->Memo->SelLength(), 0);
    for (const char c : std::string("blue")) key(c - 'a' + 'A', 0, AnsiString(1, c));
    key('V', ssCtrl);
    EXPECT_EQ(Clipboard()->AsText(), "red");
    key(VK_RETURN, 0, "\r");
    EXPECT_EQ(grid->Cells(1, 0), "bluered");
    EXPECT_NE(m->Memo->Lines()->GetTextStr().find("bluered"), std::string::npos) << m->Memo->Lines()->GetTextStr();

    // In the document the keys are the document's again.
    m->Memo->SetFocus();
    PressKey(m->Memo, 'A', ssCtrl);
    EXPECT_EQ(m->Memo->SelLength(), static_cast<int>(m->Memo->Lines()->GetTextStr().size()));
}

}  // namespace
