// The selector editor window: its buttons and their states, its questions before closing and reloading, its size kept between openings, its own inspector.
#include "app/AppTesting.h"

#include "css/Tstyleinspector.h"
#include "css/Uselectoreditor.h"
#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"
#include "vcl/Grids.h"
#include "vcl/IniFiles.h"

namespace {

// Each test opens the window through Show and checks it in two places: inside Drive while the
// window is modal, and afterwards through the returned form's Applied flag and RuleLines, which
// stay readable because the form is owned by the caller and not freed on close.
class SelectorEditorTest : public EditorWindowTest {
protected:
    // Opens the window on Rule and lets Drive act on it while it is shown.
    std::unique_ptr<TSelectorEditorForm> Show(const AnsiString& Rule, const std::function<void(TSelectorEditorForm*)>& Drive)
    {
        std::unique_ptr<TSelectorEditorForm> form(new TSelectorEditorForm(M));
        form->RuleLines->SetText(Rule);
        // The handler captures Drive by reference, which holds because ShowModal runs the handler
        // before Show returns; Drive itself closes the window with its buttons.
        ShowModalHandler = [&](TForm* F) {
            Drive(dynamic_cast<TSelectorEditorForm*>(F));
            return mrNone;
        };
        form->ShowModal();
        // Cleared so that a later ShowModal in the same test does not call a lambda whose captured
        // Drive no longer exists.
        ShowModalHandler = nullptr;
        return form;
    }
};

TEST_F(SelectorEditorTest, ButtonsFollowTheEditorAndApplyHandsTheTextBack)
{
    // The clipboard holds text, so a disabled Paste proves it depends on the selection and not on
    // the clipboard.
    Clipboard()->SetAsText("x");
    const AnsiString before = M->Memo->Lines()->GetTextStr();
    // The rule is handed in ending in a lone "\r" and the memo shows it ending in "\r\n".
    auto form = Show("p { }\r", [](TSelectorEditorForm* F) {
        EXPECT_EQ(F->Memo->Lines()->GetTextStr(), "p { }\r\n");
        EXPECT_FALSE(F->Reload->Enabled());
        EXPECT_FALSE(F->Undo->Enabled());
        // Paste follows the selection, not the clipboard.
        EXPECT_FALSE(F->Paste->Enabled());
        EXPECT_FALSE(F->Cut->Enabled());
        F->Memo->SetSelection(0, 1);
        EXPECT_TRUE(F->Paste->Enabled());
        EXPECT_TRUE(F->Copy->Enabled());
        // Replacing the selected "p" with "h1" gives "h1 { }", a change that enables both Undo and
        // Reload.
        F->Memo->SetSelText("h1");
        EXPECT_TRUE(F->Undo->Enabled());
        EXPECT_TRUE(F->Reload->Enabled());
        F->Undo->Click();
        EXPECT_EQ(F->Memo->Lines()->GetTextStr(), "p { }\r\n");
        EXPECT_TRUE(F->Redo->Enabled());
        // Redo brings "h1" back, so Save hands "h1 { }\r\n" to RuleLines.
        F->Redo->Click();
        F->Save->Click();
    });
    EXPECT_TRUE(form->Applied);
    EXPECT_EQ(form->RuleLines->Text(), "h1 { }\r\n");
    // The window writes into no document and leaves the side panel alone.
    EXPECT_EQ(M->Memo->Lines()->GetTextStr(), before);
    EXPECT_TRUE(Boxes.Boxes.empty());

    // Applying without a change still counts as applied.
    form = Show("em { }\r", [](TSelectorEditorForm* F) { F->Save->Click(); });
    EXPECT_TRUE(form->Applied);
}

TEST_F(SelectorEditorTest, ClosingOrReloadingAModifiedTextAsksFirst)
{
    // Answers are used in order: the first two go to the Reload clicks (No, then Yes) and the last
    // two to the CloseQuery calls (No, then Yes).
    Boxes.Answers = {IDNO, IDYES, IDNO, IDYES};
    auto form = Show("p { }\r", [](TSelectorEditorForm* F) {
        F->Memo->SetSelection(0, 0);
        F->Memo->SetSelText("x");
        F->Reload->Click();  // No: kept
        EXPECT_EQ(F->Memo->Lines()->GetTextStr(), "xp { }\r\n");
        F->Reload->Click();  // Yes: the text it opened with
        EXPECT_EQ(F->Memo->Lines()->GetTextStr(), "p { }\r\n");
        EXPECT_FALSE(F->Memo->Modified());
        F->Memo->SetSelText("y");
        // The close box and "終了" ask before the window goes.
        EXPECT_FALSE(F->CloseQuery());  // No: stays open
        EXPECT_TRUE(F->CloseQuery());   // Yes
        // ToolButton3 closes without applying, so Applied stays false.
        F->ToolButton3->Click();
    });
    EXPECT_FALSE(form->Applied);
    // Boxes 0 and 1 come from the Reload clicks and boxes 2 and 3 from the CloseQuery calls.
    ASSERT_EQ(Boxes.Boxes.size(), 4u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "セレクタの内容が変更されています。この結果を破棄し、セレクタの内容を読み直してもよろしいですか？");
    EXPECT_EQ(Boxes.Boxes[2].Text, "セレクタの内容が変更されています。終了してもよろしいですか？");
    EXPECT_EQ(Boxes.Boxes[2].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[2].Flags, MB_YESNO | MB_ICONINFORMATION);
}

TEST_F(SelectorEditorTest, OpensAtTheSizeItClosedWith)
{
    Show("p { }\r", [](TSelectorEditorForm* F) {
        // These are the sizes used when the ini file holds no size for the window yet.
        EXPECT_EQ(F->Width(), 679);
        EXPECT_EQ(F->Height(), 375);
        EXPECT_EQ(F->InspectorPanel->Width(), 171);
        F->SetBounds(F->Left(), F->Top(), 600, 320);
        F->InspectorPanel->SetWidth(150);
        F->ToolButton3->Click();
    });
    // Width and Height land in the SELECTOREDITOR section once the window closes.
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("SELECTOREDITOR", "Width", 0), 600);
    EXPECT_EQ(ini.ReadInteger("SELECTOREDITOR", "Height", 0), 320);
    Show("p { }\r", [](TSelectorEditorForm* F) {
        EXPECT_EQ(F->Width(), 600);
        EXPECT_EQ(F->Height(), 320);
        // The inspector panel's width of 150 also comes back on the second opening.
        EXPECT_EQ(F->InspectorPanel->Width(), 150);
        F->ToolButton3->Click();
    });
}

TEST_F(SelectorEditorTest, ItsOwnInspectorRewritesTheRuleInTheWindowOnly)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\n");
    M->ShowExpansionPage(1);
    const AnsiString before = M->Memo->Lines()->GetTextStr();
    auto form = Show("p { color: red }\r", [](TSelectorEditorForm* F) {
        ASSERT_TRUE(F->Inspector);
        // Offset 6 falls inside "color" in "p { color: red }", so the inspector reads the rule
        // once MemoCaretMoved is called directly.
        F->Memo->SetSelection(6, 0);
        F->MemoCaretMoved(F->Memo);
        EXPECT_TRUE(F->Inspector->Grid->Enabled());
        EXPECT_EQ(F->Inspector->Grid->Cells(1, 0), "red");
        F->Inspector->WriteProperty("color", "blue");
        EXPECT_EQ(F->Inspector->Grid->Cells(1, 0), "blue");
        F->Save->Click();
    });
    // WriteProperty writes "color:blue" with no blank into the window's memo, and Save passes it
    // to RuleLines.
    EXPECT_NE(AnsiFind(form->RuleLines->Text(), "color:blue"), AnsiString::npos) << form->RuleLines->Text();
    EXPECT_EQ(M->Memo->Lines()->GetTextStr(), before);
    EXPECT_EQ(M->ExpansionPage(), 1) << "the window's inspector leaves the main window's pages alone";
    // Destroying the form makes the inspector write SplitWidth, and -1 as the default shows that
    // the key was absent before.
    form.reset();
    EXPECT_NE(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("STYLEINSPECTOR", "SplitWidth", -1), -1);
}

// The window's inspector finds the rule past a quoted "{" whose "}" never comes.
TEST_F(SelectorEditorTest, ItsInspectorReadsTheRulePastAQuotedBrace)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\n");
    // The quoted "a{.png" holds a "{" whose "}" never comes inside the quotes.
    const AnsiString rule = "a { background: url(\"a{.png\"); color: red }";
    auto form = Show(rule + "\r", [&](TSelectorEditorForm* F) {
        // The caret is placed just after the first ";", between the background declaration and "
        // color".
        F->Memo->SetSelection(static_cast<int>(AnsiFind(rule, ";")) + 1, 0);
        F->MemoCaretMoved(F->Memo);
        TStringGrid* grid = F->Inspector->Grid;
        ASSERT_TRUE(grid->Enabled());
        EXPECT_EQ(grid->Cells(1, 0), "red");
        grid->SetFocus();
        grid->SetRow(0);
        // VK_F1 + 1 is F2, which opens the grid's in-place editor on row 0, the color row.
        PressKey(grid, VK_F1 + 1);
        ASSERT_TRUE(grid->EditorMode());
        grid->InplaceEditor()->SetText("blue");
        PressKey(grid->InplaceEditor(), VK_RETURN, 0, "\r");
        F->Save->Click();
    });
    // Writing the value rewrites the whole rule one declaration per line and keeps the background
    // declaration as it was.
    EXPECT_EQ(form->RuleLines->Text(), "a {\r\n background: url(\"a{.png\");\r\n color:blue;\r\n}\r\n");
}

}  // namespace

TEST_F(SelectorEditorTest, EveryButtonFitsTheWindowsWidthWithItsCaption)
{
    Show("p { }\r", [](TSelectorEditorForm* F) {
        // Processing messages lets the toolbar lay out its buttons before their widths are
        // measured.
        Application->ProcessMessages();
        ASSERT_EQ(F->Width(), 679);
        TToolBar* bar = F->ToolBar1;
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            if (b->Style() == tbsSeparator) continue;
            EXPECT_GT(b->Width(), 0) << b->Caption();
            EXPECT_LE(b->Left() + b->Width(), bar->ClientWidth()) << b->Caption();
        }
        // Checking the Japanese caption ties the width check to the caption that is actually
        // shown.
        EXPECT_EQ(F->Paste->Caption(), "貼り付け");
    });
}
