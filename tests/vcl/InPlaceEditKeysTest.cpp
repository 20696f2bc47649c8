// Enter and Escape that end an edit in place stay with the edit: the dialog's default button and key preview never see them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// A dialog as the settings dialogs are: an OK button that is the default, and a key preview
// that closes on Escape.
struct Dialog {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TButton* Ok = new TButton(Form.get());
    int OkClicks = 0;
    int PreviewEscapes = 0;
    Dialog()
    {
        Form->SetBounds(100, 100, 400, 300);
        Form->SetKeyPreview(true);
        Form->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            if (Key == VK_ESCAPE) ++PreviewEscapes;
        };
        Ok->SetParent(Form.get());
        Ok->SetBounds(300, 260, 80, 24);
        Ok->SetDefault(true);
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
    }
    void Show()
    {
        Form->Show();
        ASSERT_TRUE(ProcessUntil([this] { return Form->Active(); }));
    }
};

TEST(InPlaceEditKeys, EnterCommitsAndEscapeCancelsWithoutTouchingTheDialog)
{
    EnsureApplication();
    struct Case {
        const char* Name;
        // Makes the control on the dialog, starts the edit; Caption reads back what it holds.
        std::function<void(Dialog& D, std::function<AnsiString()>& Caption)> Start;
    };
    const Case cases[] = {
        {"list view",
         [](Dialog& D, std::function<AnsiString()>& Caption) {
             auto* list = new TListView(D.Form.get());
             list->SetParent(D.Form.get());
             list->SetBounds(4, 4, 200, 200);
             list->SetViewStyle(vsList);
             list->SetReadOnly(false);
             TListItem* item = list->AddItem();
             item->SetCaption("NewWord");
             Caption = [item] { return item->Caption(); };
             D.Show();
             list->SetFocus();
             item->EditCaption();
         }},
        {"tree view",
         [](Dialog& D, std::function<AnsiString()>& Caption) {
             auto* tree = new TTreeView(D.Form.get());
             tree->SetParent(D.Form.get());
             tree->SetBounds(4, 4, 200, 200);
             tree->SetReadOnly(false);
             TTreeNode* node = tree->AddChild(nullptr, "NewWord");
             Caption = [node] { return node->Text(); };
             D.Show();
             tree->SetFocus();
             node->EditText();
         }},
        {"grid",
         [](Dialog& D, std::function<AnsiString()>& Caption) {
             auto* grid = new TStringGrid(D.Form.get());
             grid->SetParent(D.Form.get());
             grid->SetBounds(4, 4, 200, 200);
             grid->SetColCount(2);
             grid->SetRowCount(2);
             grid->SetFixedCols(0);
             grid->SetFixedRows(0);
             grid->SetOptions(grid->Options() | goEditing);
             const int col = grid->Col(), row = grid->Row();
             grid->SetCells(col, row, "NewWord");
             Caption = [grid, col, row] { return grid->Cells(col, row); };
             D.Show();
             grid->SetFocus();
             grid->SetEditorMode(true);
         }},
    };
    for (const Case& c : cases) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (enter ? ", Enter" : ", Escape"));
            Dialog d;
            std::function<AnsiString()> caption;
            c.Start(d, caption);
            ASSERT_TRUE(SimulateFocusKeyStroke(VK_END, 0));
            for (char ch : std::string("apple")) ASSERT_TRUE(SimulateFocusKeyStroke(ch - 'a' + 'A', 0, AnsiString(1, ch)));
            ASSERT_TRUE(SimulateFocusKeyStroke(enter ? VK_RETURN : VK_ESCAPE, 0, enter ? "\r" : "\x1b"));
            Application->ProcessMessages();
            EXPECT_EQ(d.OkClicks, 0);
            EXPECT_EQ(d.PreviewEscapes, 0);
            EXPECT_TRUE(d.Form->Visible());
            if (enter) EXPECT_TRUE(ProcessUntil([&] { return caption() == "NewWordapple"; }, 2000)) << caption();
            else EXPECT_EQ(caption(), "NewWord");
            // Out of the edit, Enter is the dialog's again.
            ASSERT_TRUE(SimulateFocusKeyStroke(VK_RETURN, 0, "\r"));
            EXPECT_EQ(d.OkClicks, 1);
        }
    }
}

}  // namespace
