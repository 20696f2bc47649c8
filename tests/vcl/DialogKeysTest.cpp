// The keys a window takes from its controls, pressed as a user presses them: Alt with a letter, the letters of buttons and labels, the page keys, and a key that closes its window reaching nothing after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"
#include "win/SendInput.h"

namespace {

// Keys as typed: a letter alone types itself, "A-q" is Alt+Q.
void Type(const std::vector<std::string>& Keys)
{
    for (const std::string& k : Keys) {
        const bool alt = k.size() == 3 && k[0] == 'A' && k[1] == '-';
        const char ch = alt ? k[2] : k[0];
        ASSERT_TRUE(SimulateFocusKeyStroke(toupper(ch), alt ? ssAlt : 0, AnsiString(1, ch))) << k;
    }
}

// A small dialog: two labelled fields, a check box and two buttons, as the program's dialogs
// lay them out (each label just before the field it names).
struct TLetterDialog {
    TForm Form{nullptr};
    TWinControl* Name = nullptr;
    TEdit* Width = nullptr;
    TCheckBox* Bold = nullptr;
    TButton* Yes = nullptr;
    std::vector<std::string> Clicks;

    explicit TLetterDialog(int FieldKind)
    {
        Form.SetBorderStyle(bsDialog);
        Form.SetBounds(80, 80, 320, 200);
        auto label = [&](const char* Caption, int Top) {
            auto* l = new TLabel(&Form);
            l->SetParent(&Form);
            l->SetCaption(Caption);
            l->SetBounds(8, Top, 80, 16);
        };
        label("名前(&N):", 8);
        if (FieldKind == 0) Name = new TEdit(&Form);
        else if (FieldKind == 1) Name = new TMemo(&Form);
        else Name = new TComboBox(&Form);
        Name->SetParent(&Form);
        Name->SetBounds(100, 8, 150, 22);
        label("幅(&S):", 40);
        Width = new TEdit(&Form);
        Width->SetParent(&Form);
        Width->SetBounds(100, 40, 60, 22);
        Bold = new TCheckBox(&Form);
        Bold->SetParent(&Form);
        Bold->SetCaption("太字(&B)");
        Bold->SetBounds(8, 72, 120, 20);
        auto button = [&](const char* Caption, const char* Id, int Left) {
            auto* b = new TButton(&Form);
            b->SetParent(&Form);
            b->SetCaption(Caption);
            b->SetBounds(Left, 120, 90, 25);
            b->OnClick = [this, Id](TObject*) { Clicks.push_back(Id); };
            return b;
        };
        Yes = button("はい(&Y)", "Yes", 8);
        button("いいえ(&N)", "No", 110);
        Form.Show();
    }
};

TEST(DialogKeys, AltWithALetterNeverTypesAndMovesToTheLabelledField)
{
    EnsureApplication();
    const char* kinds[] = {"edit box", "memo", "combo box"};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        TLetterDialog d(kind);
        ASSERT_TRUE(ProcessUntil([&] { return d.Form.Active(); }));
        // A memo's text ends with its last line's break.
        const AnsiString abc = kind == 1 ? "abc\r\n" : "abc";
        d.Name->SetFocus();
        // Q and K are no control's letters: nothing happens, nothing is typed.
        Type({"a", "b", "c", "A-q", "A-k"});
        EXPECT_EQ(d.Name->Text(), abc);
        EXPECT_TRUE(d.Name->Focused());
        // The label's letter hands the keys to the field it names, which then takes typing.
        Type({"A-s", "4", "0"});
        EXPECT_TRUE(d.Width->Focused());
        EXPECT_EQ(d.Width->Text(), "40");
        EXPECT_EQ(d.Name->Text(), abc);
        // A letter that a label and a button share moves between them and presses nothing.
        Type({"A-n"});
        EXPECT_TRUE(d.Name->Focused());
        Type({"A-n"});
        EXPECT_FALSE(d.Name->Focused());
        Type({"A-n"});
        EXPECT_TRUE(d.Name->Focused());
        EXPECT_TRUE(d.Clicks.empty());
        // A button's letter with Alt presses it from a text field, and types nothing.
        Type({"A-y"});
        EXPECT_EQ(d.Clicks, std::vector<std::string>{"Yes"});
        EXPECT_EQ(d.Name->Text(), abc);
        EXPECT_EQ(d.Width->Text(), "40");
    }
}

TEST(DialogKeys, ALetterAlonePressesAButtonWhereTheFocusIsNotInAField)
{
    EnsureApplication();
    TLetterDialog d(0);
    ASSERT_TRUE(ProcessUntil([&] { return d.Form.Active(); }));
    // In a field the letter is text.
    d.Name->SetFocus();
    Type({"y", "b"});
    EXPECT_EQ(d.Name->Text(), "yb");
    EXPECT_TRUE(d.Clicks.empty());
    EXPECT_FALSE(d.Bold->Checked());
    // On a button or a check box it is the letter of a button, a check box or a label.
    d.Yes->SetFocus();
    Type({"b"});
    EXPECT_TRUE(d.Bold->Checked());
    Type({"Y"});
    EXPECT_EQ(d.Clicks, std::vector<std::string>{"Yes"});
    Type({"s", "7"});
    EXPECT_TRUE(d.Width->Focused());
    EXPECT_EQ(d.Width->Text(), "7");
    // A letter of no control does nothing there.
    d.Bold->SetFocus();
    Type({"q"});
    EXPECT_TRUE(d.Bold->Focused());
    EXPECT_EQ(d.Name->Text(), "yb");
}

TEST(DialogKeys, CtrlTabSwitchesPagesWhereverTheFocusIs)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetBounds(80, 80, 360, 260);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 360, 200);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    TTabSheet* font = pages->AddPage(&form, "FontPage", "書体");
    TTabSheet* hidden = pages->AddPage(&form, "Hidden", "隠し");
    hidden->SetTabVisible(false);
    TTabSheet* notes = pages->AddPage(&form, "NotesPage", "メモ");
    TTabSheet* last = pages->AddPage(&form, "LastPage", "その他");
    auto* face = new TComboBox(&form);
    face->SetParent(font);
    face->SetStyle(csDropDownList);
    face->SetBounds(8, 8, 150, 22);
    face->Items()->Add("ゴシック");
    face->Items()->Add("明朝");
    face->Items()->Add("丸ゴシック");
    face->SetItemIndex(1);
    auto* memo = new TMemo(&form);
    memo->SetParent(notes);
    memo->SetBounds(8, 8, 200, 100);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption("OK");
    ok->SetBounds(8, 210, 75, 25);
    form.Show();
    ASSERT_TRUE(ProcessUntil([&] { return form.Active(); }));

    face->SetFocus();
    const struct {
        int Key;
        TShiftState Shift;
        TTabSheet* Shows;
        TWinControl* Focus;  // where the keys are after it
    } steps[] = {
        {VK_TAB, ssCtrl, notes, memo},             // the hidden tab is passed over
        {VK_TAB, ssCtrl, last, nullptr},           // out of the memo, no tab typed there; no field
        {VK_TAB, ssCtrl, font, face},              // round to the first
        {VK_NEXT, ssCtrl, notes, memo},            // the combo box keeps its choice
        {VK_TAB, ssCtrl | ssShift, font, face},    // back
        {VK_PRIOR, ssCtrl, last, nullptr},         // back, round to the last
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        ASSERT_TRUE(SimulateFocusKeyStroke(s.Key, s.Shift));
        EXPECT_EQ(pages->ActivePage(), s.Shows);
        EXPECT_EQ(changes, n);
        if (s.Focus) {
            EXPECT_TRUE(s.Focus->Focused());
        }
    }
    EXPECT_EQ(face->ItemIndex(), 1);
    EXPECT_EQ(memo->Text(), "");
    // From a button outside the pages too; the button keeps the keys.
    ok->SetFocus();
    ASSERT_TRUE(SimulateFocusKeyStroke(VK_TAB, ssCtrl));
    EXPECT_EQ(pages->ActivePage(), font);
    EXPECT_TRUE(ok->Focused());
}

// A key that a dialog or a message box takes as it goes down closes the window before the key
// comes up: the key's release, its repeats while it is held and their text, and the release of
// the Alt that went with it reach nothing in the window that gets the keys back. The next key
// pressed there is its own again.
TEST(DialogKeys, AKeyThatClosesItsWindowNeverReachesTheWindowBelow)
{
    EnsureApplication();
    TForm below(nullptr);
    below.SetBounds(60, 60, 420, 300);
    auto* memo = new TMemo(&below);
    memo->SetParent(&below);
    memo->SetBounds(8, 8, 300, 200);
    std::vector<std::string> seen;
    RecordKeyEvents(memo, seen);
    below.Show();
    ASSERT_TRUE(ProcessUntil([&] { return below.Active(); }));

    // A dialog as the program's are: a field, a button with a letter, a default button, Escape
    // closes it.
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetBounds(120, 120, 300, 140);
    dialog.SetKeyPreview(true);
    dialog.OnKeyDown = [&dialog](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_ESCAPE) dialog.SetModalResult(mrCancel);
    };
    auto* field = new TEdit(&dialog);
    field->SetParent(&dialog);
    field->SetBounds(8, 8, 200, 22);
    auto* yes = new TButton(&dialog);
    yes->SetParent(&dialog);
    yes->SetCaption("実行(&Y)");
    yes->SetModalResult(mrYes);
    yes->SetBounds(8, 80, 90, 25);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    ok->SetBounds(110, 80, 90, 25);

    const struct {
        const char* Name;
        bool Box;  // a message box, else the dialog
        int Key;
        TShiftState Shift;
        const char* Text;
        TWinControl* Focus;  // the dialog's control with the keys
        int Answer;
    } cases[] = {
        {"a button's letter", false, 'Y', 0, "y", yes, mrYes},
        {"Alt with a button's letter, from a field", false, 'Y', ssAlt, "y", field, mrYes},
        {"Enter", false, VK_RETURN, 0, "\r", field, mrOk},
        {"Escape", false, VK_ESCAPE, 0, "\x1b", field, mrCancel},
        {"Y on a message box", true, 'Y', 0, "y", nullptr, IDYES},
        {"N on a message box", true, 'N', 0, "n", nullptr, IDNO},
        {"Enter on a message box", true, VK_RETURN, 0, "\r", nullptr, IDYES},
        {"Escape on a message box", true, VK_ESCAPE, 0, "\x1b", nullptr, IDCANCEL},
    };
    const auto press = [](const auto& C) {
        if (C.Shift & ssAlt) SimulateFocusKey(true, VK_MENU, ssAlt);
        return SimulateFocusKey(true, C.Key, C.Shift, C.Text);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        memo->SetFocus();
        ASSERT_TRUE(memo->Focused());
        seen.clear();
        int answer = 0;
        if (c.Box) {
            // The real box; the key goes down once it has the keys.
            const auto handler = Application->MessageBoxHandler;
            Application->MessageBoxHandler = nullptr;
            TTimer keys(nullptr);
            keys.SetInterval(10);
            bool pressed = false;
            keys.OnTimer = [&](TObject*) {
                if (!pressed && !memo->Focused()) pressed = press(c);
            };
            keys.SetEnabled(true);
            answer = Application->MessageBox("続けますか？", "確認", MB_YESNO | MB_ICONQUESTION);
            keys.SetEnabled(false);
            Application->MessageBoxHandler = handler;
            // The window manager hands the keys back to the window below; the offscreen platform
            // leaves that to the program.
            memo->SetFocus();
        } else {
            ModalScope modal([&](TForm*) {
                EXPECT_TRUE(ProcessUntil([&] { return dialog.Active(); }));
                c.Focus->SetFocus();
                EXPECT_TRUE(press(c));
                return mrNone;
            });
            answer = dialog.ShowModal();
        }
        EXPECT_EQ(answer, c.Answer);
        ASSERT_TRUE(ProcessUntil([&] { return memo->Focused(); }));
        // The key is held a while, repeating, and comes up; then Alt.
        ASSERT_TRUE(SimulateFocusKey(false, c.Key, c.Shift, "", true));
        ASSERT_TRUE(SimulateFocusKey(true, c.Key, c.Shift, c.Text, true));
        ASSERT_TRUE(SimulateFocusKey(false, c.Key, c.Shift));
        if (c.Shift & ssAlt) {
            ASSERT_TRUE(SimulateFocusKey(false, VK_MENU, 0));
        }
        EXPECT_TRUE(seen.empty()) << seen.front();
        EXPECT_EQ(memo->Text(), "");
        // The same key pressed again there is the window's.
        ASSERT_TRUE(SimulateFocusKeyStroke(c.Key, 0));
        EXPECT_FALSE(seen.empty());
        memo->SetText("");
    }
}

}  // namespace
