// Keys of an edit in place and of edit boxes: Enter and Escape that end the edit stay with it, and the editing keys (Ctrl+A/C/X/V/Z) edit the box, not what the window's menu would act on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Clipbrd.h"
#include "vcl/Grids.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// A dialog as the settings dialogs are: an OK button that is the default, and a key preview
// that closes on Escape.
struct Dialog {
    // Form is declared before Ok, and members are built in declaration order, so Form.get()
    // already exists when Ok is made. Ok belongs to the form and goes with it.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TButton* Ok = new TButton(Form.get());
    int OkClicks = 0;
    int PreviewEscapes = 0;
    Dialog()
    {
        Form->SetBounds(100, 100, 400, 300);
        // Key preview lets the form's OnKeyDown see keys before the focused control does. An
        // Escape counted here means an editor let it through.
        Form->SetKeyPreview(true);
        Form->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            if (Key == VK_ESCAPE) ++PreviewEscapes;
        };
        Ok->SetParent(Form.get());
        Ok->SetBounds(300, 260, 80, 24);
        // As the default button, Ok is clicked by an Enter that no control takes for itself.
        Ok->SetDefault(true);
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
    }
    void Show()
    {
        Form->Show();
        // A failing ASSERT here returns only from Show. The test goes on, and later checks then
        // fail.
        ASSERT_TRUE(ProcessUntil([this] { return Form->Active(); }));
    }
};

TEST(InPlaceEditKeys, EnterCommitsAndEscapeCancelsWithoutTouchingTheDialog)
{
    EnsureApplication();
    // Start builds the control, shows the dialog and opens the edit. It sets Caption by reference,
    // so the loop can read the value after the keys are sent.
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
             // The reader holds the item pointer and must only be called while the dialog, which
             // owns the list, still exists.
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
             // The editor opens on whatever cell is current; with no fixed rows or columns, the
             // cell stored and the cell read back are both taken from that.
             const int col = grid->Col(), row = grid->Row();
             grid->SetCells(col, row, "NewWord");
             Caption = [grid, col, row] { return grid->Cells(col, row); };
             D.Show();
             grid->SetFocus();
             grid->SetEditorMode(true);
         }},
    };
    // Each case runs with Enter and again with Escape. A new Dialog for each run starts the
    // counters at zero and is destroyed at the end of the iteration.
    for (const Case& c : cases) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (enter ? ", Enter" : ", Escape"));
            Dialog d;
            std::function<AnsiString()> caption;
            c.Start(d, caption);
            // End moves the caret past "NewWord", so the typed letters are appended and give
            // "NewWordapple".
            ASSERT_TRUE(SimulateFocusKeyStroke(VK_END, 0));
            // Letter keys go as their upper-case virtual key codes ('a' - 'a' + 'A' = 'A'), with
            // the lower-case character as the typed text.
            for (char ch : std::string("apple")) ASSERT_TRUE(SimulateFocusKeyStroke(ch - 'a' + 'A', 0, AnsiString(1, ch)));
            ASSERT_TRUE(SimulateFocusKeyStroke(enter ? VK_RETURN : VK_ESCAPE, 0, enter ? "\r" : "\x1b"));
            // Messages posted while the edit closed are handled before the dialog's state is
            // checked.
            ProcessPending();
            EXPECT_EQ(d.OkClicks, 0);
            EXPECT_EQ(d.PreviewEscapes, 0);
            EXPECT_TRUE(d.Form->Visible());
            // After Enter, the new caption may arrive only after further messages, so it is
            // polled. After Escape, the old text must already be back.
            if (enter) EXPECT_TRUE(ProcessUntil([&] { return caption() == "NewWordapple"; })) << caption();
            else EXPECT_EQ(caption(), "NewWord");
            // Out of the edit, Enter is the dialog's again.
            ASSERT_TRUE(SimulateFocusKeyStroke(VK_RETURN, 0, "\r"));
            // With the editor closed, the same Enter now clicks the default button exactly once.
            EXPECT_EQ(d.OkClicks, 1);
        }
    }
}

TEST(InPlaceEditKeys, EditingKeysEditTheBoxThatHasTheKeysNotTheWindowsDocument)
{
    EnsureApplication();
    // A window whose menu has the editing keys for its document, as the main window's has.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 500, 300);
    auto* menu = new TMainMenu(form.get());
    auto* edit = new TMenuItem(form.get());
    edit->SetCaption("編集(&E)");
    menu->Items()->Add(edit);
    std::vector<AnsiString> menuKeys;
    // Each menu item has a Ctrl+letter shortcut and records its letter when clicked. A recorded
    // letter means the key went to the window and not to the box.
    for (const char key : {'A', 'C', 'X', 'V', 'Z'}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(AnsiString(1, key));
        item->SetShortCut(ShortCut(static_cast<uint16_t>(key), ssCtrl));
        item->OnClick = [&menuKeys, key](TObject*) { menuKeys.push_back(AnsiString(1, key)); };
        edit->Add(item);
    }
    form->SetMenu(menu);
    // And a pop-up menu around the boxes with the same keys.
    auto* popup = new TPopupMenu(form.get());
    for (const char key : {'A', 'C', 'X', 'V', 'Z'}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(AnsiString(1, key));
        item->SetShortCut(ShortCut(static_cast<uint16_t>(key), ssCtrl));
        item->OnClick = [&menuKeys, key](TObject*) { menuKeys.push_back("pop-up " + AnsiString(1, key)); };
        popup->Items()->Add(item);
    }
    form->SetPopupMenu(popup);
    // This list view never edits. It takes the focus at the end to show where the keys go when no
    // box has them.
    auto* other = new TListView(form.get());
    other->SetParent(form.get());
    other->SetBounds(300, 4, 150, 100);
    form->Show();
    ASSERT_TRUE(ProcessUntil([&] { return form->Active(); }));

    struct Case {
        const char* Name;
        // Makes the box on the window holding "NewWord" and gives it the keys (opens the edit);
        // Text reads back what it holds, once the edit has ended where it is one in place.
        std::function<void(std::function<AnsiString()>& Text)> Start;
    };
    // The case lambdas capture this raw pointer; the form outlives the array of cases.
    TForm* f = form.get();
    const Case cases[] = {
        {"grid cell",
         [f](std::function<AnsiString()>& Text) {
             auto* grid = new TStringGrid(f);
             grid->SetParent(f);
             grid->SetBounds(4, 4, 200, 200);
             grid->SetColCount(2);
             grid->SetRowCount(2);
             grid->SetFixedCols(0);
             grid->SetFixedRows(0);
             grid->SetOptions(grid->Options() | goEditing);
             const int col = grid->Col(), row = grid->Row();
             grid->SetCells(col, row, "NewWord");
             grid->SetFocus();
             grid->SetEditorMode(true);
             // Enter is sent first so the cell holds the editor's text when it is read. Text is
             // therefore called only once, after all the keys.
             Text = [grid, col, row] {
                 SimulateFocusKeyStroke(VK_RETURN, 0, "\r");
                 return grid->Cells(col, row);
             };
         }},
        {"list label",
         [f](std::function<AnsiString()>& Text) {
             auto* list = new TListView(f);
             list->SetParent(f);
             list->SetBounds(4, 4, 200, 200);
             list->SetViewStyle(vsList);
             list->SetReadOnly(false);
             TListItem* item = list->AddItem();
             item->SetCaption("NewWord");
             list->SetFocus();
             item->EditCaption();
             // The view takes the edit once the editor has closed: the caption is read after.
             auto edited = std::make_shared<bool>(false);
             list->OnEdited = [edited](TObject*, TListItem*, AnsiString&) { *edited = true; };
             Text = [item, edited] {
                 SimulateFocusKeyStroke(VK_RETURN, 0, "\r");
                 EXPECT_TRUE(ProcessUntil([edited] { return *edited; }));
                 return item->Caption();
             };
         }},
        {"tree label",
         [f](std::function<AnsiString()>& Text) {
             auto* tree = new TTreeView(f);
             tree->SetParent(f);
             tree->SetBounds(4, 4, 200, 200);
             tree->SetReadOnly(false);
             TTreeNode* node = tree->AddChild(nullptr, "NewWord");
             tree->SetFocus();
             node->EditText();
             auto edited = std::make_shared<bool>(false);
             tree->OnEdited = [edited](TObject*, TTreeNode*, AnsiString&) { *edited = true; };
             Text = [node, edited] {
                 SimulateFocusKeyStroke(VK_RETURN, 0, "\r");
                 EXPECT_TRUE(ProcessUntil([edited] { return *edited; }));
                 return node->Text();
             };
         }},
        {"edit box",
         [f](std::function<AnsiString()>& Text) {
             auto* box = new TEdit(f);
             box->SetParent(f);
             box->SetBounds(4, 4, 200, 24);
             box->SetText("NewWord");
             box->SetFocus();
             Text = [box] { return box->Text(); };
         }},
        {"memo",
         [f](std::function<AnsiString()>& Text) {
             auto* box = new TMemo(f);
             box->SetParent(f);
             box->SetBounds(4, 4, 200, 100);
             box->SetText("NewWord");
             box->SetFocus();
             // Only the memo's first line is compared, since the test text holds no line break.
             Text = [box] { return box->Lines()->Strings(0); };
         }},
        {"combo box",
         [f](std::function<AnsiString()>& Text) {
             auto* box = new TComboBox(f);
             box->SetParent(f);
             box->SetBounds(4, 4, 200, 24);
             // csDropDown gives the combo box an edit field that the keys can type into.
             box->SetStyle(csDropDown);
             box->SetText("NewWord");
             box->SetFocus();
             Text = [box] { return box->Text(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        menuKeys.clear();
        // The clipboard starts as "clip", so a paste that ran before the cut shows up in the text.
        Clipboard()->SetAsText("clip");
        std::function<AnsiString()> text;
        c.Start(text);
        // A failing ASSERT inside this lambda returns only from the lambda.
        const auto ctrl = [](char Key) { ASSERT_TRUE(SimulateFocusKeyStroke(Key, ssCtrl)); };
        // Select all and type over it; undo that; cut all and paste it twice; copy all and paste
        // it at the end. Each key that went elsewhere leaves another text.
        ctrl('A');
        ASSERT_TRUE(SimulateFocusKeyStroke('B', 0, "b"));
        ctrl('Z');
        ctrl('A');
        ctrl('X');
        ctrl('V');
        ctrl('V');
        ctrl('A');
        ctrl('C');
        ASSERT_TRUE(SimulateFocusKeyStroke(VK_END, 0));
        ctrl('V');
        // Trace: Ctrl+A and b give "b", and Ctrl+Z restores "NewWord". Ctrl+A and Ctrl+X leave ""
        // with "NewWord" on the clipboard, and two pastes give "NewWordNewWord". Ctrl+A and Ctrl+C
        // copy that, and End with a paste gives four times "NewWord".
        EXPECT_EQ(text(), "NewWordNewWordNewWordNewWord");
        EXPECT_TRUE(menuKeys.empty()) << menuKeys.size();
        // The clipboard holds the last copy, the text after the two pastes.
        EXPECT_EQ(Clipboard()->AsText(), "NewWordNewWord");
    }

    // Elsewhere the keys are the menu's.
    menuKeys.clear();
    other->SetFocus();
    for (const char key : {'A', 'C', 'X', 'V', 'Z'}) ASSERT_TRUE(SimulateFocusKeyStroke(key, ssCtrl));
    // Each key fires its main menu item, in order, and no pop-up item appears in the list.
    EXPECT_EQ(menuKeys, (std::vector<AnsiString>{"A", "C", "X", "V", "Z"}));
}

}  // namespace
