// Keyboard shortcuts: the built-in defaults and scut.dat, the shortcut dialog, and the menu's keys before the focused control's.
#include "app/Tappinfo.h"
#include "editor/VEditor.h"
#include "settings/MenusTesting.h"
#include "settings/Ushortcutoption.h"
#include "win/SendInput.h"

namespace {

using ShortCutsTest = SettingsTest;

TShortCut Key(TMain* M, const char* Name) { return M->Item(Name)->ShortCut(); }

TEST_F(ShortCutsTest, TheDefaultsReplaceTheDesignAndScutDatReplacesTheDefaults)
{
    TMain* m = M();
    EXPECT_EQ(Key(m, "FindToBottom"), 113);  // F2, not the F3 of the design
    EXPECT_EQ(Key(m, "FindToTop"), 8306);
    EXPECT_EQ(Key(m, "TagBR"), 8205);
    EXPECT_EQ(Key(m, "SaveAll"), 24659);
    EXPECT_EQ(Key(m, "ReplaceClipMenu"), 0);
    EXPECT_EQ(Key(m, "BrowseCurrentFile"), 120);

    // Values that are no number of 0 to 65535 leave the default; unknown names change nothing;
    // the Help menu keeps what it has.
    Dir.Write("scut.dat", "[SHORTCUT]\r\nFindWords=0\r\nTagTT=16468\r\nCreateNewFile=abc\r\nEditUndo=70000\r\n"
                          "EditRedo=-5\r\nNoSuchItem=5\r\nAbout1=65\r\n");
    m->About1->SetShortCut(VK_F1);
    m->LoadShortCuts();
    EXPECT_EQ(Key(m, "FindWords"), 0);
    EXPECT_EQ(Key(m, "TagTT"), 16468);
    EXPECT_EQ(Key(m, "CreateNewFile"), 16462);
    EXPECT_EQ(Key(m, "EditUndo"), 16474);
    EXPECT_EQ(Key(m, "EditRedo"), 16473);
    EXPECT_EQ(m->About1->ShortCut(), VK_F1);
}

TEST_F(ShortCutsTest, ShortcutTextsReadBackAsTheirValues)
{
    const std::pair<const char*, TShortCut> cases[] = {
        {"F2", 113},           {"Shift+F3", 8306},        {"Ctrl+N", 16462},     {"Shift+Ctrl+Tab", 24585},
        {"Shift+Enter", 8205}, {"Shift+Ctrl+Alt+Del", 0xE02E}, {"Alt+BkSp", 0x8008}, {"Ctrl+Ins", 0x402D},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ShortCutToText(value), text);
        EXPECT_EQ(TextToShortCut(text), value) << text;
    }
    EXPECT_EQ(TextToShortCut("shift+ctrl+bksp"), 0x6008);
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Hyper+A"), 0);
    const std::vector<AnsiString> choices = TShortCutOptionForm::Choices();
    ASSERT_EQ(choices.size(), 265u);
    EXPECT_EQ(choices[0], "(なし)");
    EXPECT_EQ(choices[11], "Ctrl+F1");
    EXPECT_EQ(choices[264], "Shift+Alt+Enter");
    for (size_t i = 1; i < choices.size(); ++i) EXPECT_NE(TextToShortCut(choices[i]), 0) << choices[i];
}

std::vector<AnsiString> Children(TTreeNode* Node)
{
    std::vector<AnsiString> out;
    for (int i = 0; i < Node->Count(); ++i) out.push_back(Node->Item(i)->Text());
    return out;
}

// The node of the command tree whose command is the item Name.
TTreeNode* CommandNode(TShortCutOptionForm* F, const char* Name)
{
    for (int r = 0; r < F->CommandTree->RootCount(); ++r)
        for (int i = 0; i < F->CommandTree->Roots(r)->Count(); ++i) {
            TTreeNode* n = F->CommandTree->Roots(r)->Item(i);
            if (TShortCutOptionForm::InfoOf(n)->Name == Name) return n;
        }
    return nullptr;
}

int ChoiceIndex(TShortCutOptionForm* F, const AnsiString& Text)
{
    for (int i = 0; i < F->ShortCutList->Items()->Count(); ++i)
        if (F->ShortCutList->Items()->Strings(i) == Text) return i;
    return -1;
}

TEST_F(ShortCutsTest, TheDialogRefusesATakenKeyAndWritesEachChangeAtOnce)
{
    TMain* m = M();
    Expect<TShortCutOptionForm>([&](TShortCutOptionForm* f) -> int {
        TTreeView* tree = f->CommandTree;
        EXPECT_EQ(tree->Roots(0)->Text(), "ファイル(F)");
        EXPECT_EQ(tree->Roots(0)->Item(0)->Text(), "新規作成(N)");
        EXPECT_EQ(tree->Selected(), tree->Roots(0));
        EXPECT_FALSE(f->ShortCutList->Enabled());
        EXPECT_FALSE(f->Refrect->Enabled());
        EXPECT_EQ(f->CurrentShortCut->Caption(), "(なし)");
        for (int r = 0; r < tree->RootCount(); ++r)
            if (tree->Roots(r)->Text() == "お気に入り(F)") {
                EXPECT_EQ(Children(tree->Roots(r)), (std::vector<AnsiString>{"お気に入りに追加(A)", "お気に入りの整理(S)"}));
            }

        // The file menu's sub-menu of folder commands is a group of its own.
        TTreeNode* folder = CommandNode(f, "ChangeCurrentDir");
        TTreeNode* group = folder ? folder->Parent() : nullptr;
        EXPECT_TRUE(group && group->Text() == "作業対象の変更(W)");
        if (group) { EXPECT_EQ(Children(group), (std::vector<AnsiString>{"フォルダの変更(F)", "戻る(B)", "進む(N)"})); }

        tree->SetSelected(CommandNode(f, "EditUndo"));
        EXPECT_TRUE(f->ShortCutList->Enabled());
        EXPECT_EQ(f->CurrentShortCut->Caption(), "Ctrl+Z");
        EXPECT_EQ(f->ShortCutList->ItemIndex(), ChoiceIndex(f, "Ctrl+Z"));
        // Its own key is taken too.
        f->Refrect->Click();
        EXPECT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes.at(0).Text, "'Ctrl+Z' はコマンド '元に戻す(&U)' に既に割り当てられています。");
        EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
        f->Reset->Click();
        EXPECT_EQ(m->Item("EditUndo")->ShortCut(), 0);
        EXPECT_EQ(IniValue("scut.dat", "SHORTCUT", "EditUndo"), "0");
        EXPECT_EQ(f->CurrentShortCut->Caption(), "(なし)");

        tree->SetSelected(CommandNode(f, "TagTT"));
        f->ShortCutList->SetItemIndex(ChoiceIndex(f, "Ctrl+B"));
        f->Refrect->Click();
        EXPECT_EQ(Boxes.Boxes.size(), 2u);
        EXPECT_EQ(Boxes.Boxes.at(1).Text, "'Ctrl+B' はコマンド '強調 <B>' に既に割り当てられています。");
        EXPECT_EQ(m->Item("TagTT")->ShortCut(), 0);
        f->ShortCutList->SetItemIndex(ChoiceIndex(f, "Shift+Alt+F9"));
        f->Refrect->Click();
        EXPECT_EQ(m->Item("TagTT")->ShortCut(), TextToShortCut("Shift+Alt+F9"));
        EXPECT_EQ(IniValue("scut.dat", "SHORTCUT", "TagTT"), IntToStr(TextToShortCut("Shift+Alt+F9")));

        // A key the list does not offer shows without a choice; 反映 then changes nothing.
        tree->SetSelected(CommandNode(f, "ActiveRightSideTab"));
        EXPECT_EQ(f->CurrentShortCut->Caption(), "Ctrl+Tab");
        EXPECT_EQ(f->ShortCutList->ItemIndex(), -1);
        f->Refrect->Click();
        EXPECT_EQ(m->Item("ActiveRightSideTab")->ShortCut(), 16393);
        EXPECT_EQ(IniValue("scut.dat", "SHORTCUT", "ActiveRightSideTab"), "<none>");
        tree->SetSelected(tree->Roots(1));
        EXPECT_FALSE(f->Reset->Enabled());

        // Each command row shows its key (or none) at its right end; a group row shows none.
        auto shown = [tree](TTreeNode* Node) {
            TTreeCellStyle style;
            tree->OnCustomDrawItem(tree, Node, style);
            return style.RightText + "|" + IntToStr(style.RightMargin);
        };
        EXPECT_EQ(shown(CommandNode(f, "TagTT")), "Shift+Alt+F9|10");
        EXPECT_EQ(shown(CommandNode(f, "EditUndo")), "(なし)|10");
        EXPECT_EQ(shown(tree->Roots(0)), "|0");
        return int(mrCancel);
    });
    m->OptionShortCutClick(m);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    // The next start keeps what the dialog wrote.
    m->LoadShortCuts();
    EXPECT_EQ(Key(m, "EditUndo"), 0);
    EXPECT_EQ(Key(m, "TagTT"), TextToShortCut("Shift+Alt+F9"));
}

TEST_F(ShortCutsTest, AMenuKeyGoesToTheMenuWhereverTheFocusIsExceptTheEditingKeysOfAnEditBox)
{
    TMain* m = M();
    m->Memo->Lines()->SetTextStr("hello");
    m->SearchToolBar->Show();
    m->SearchBox->SetText("abc");
    m->SearchBox->SetFocus();
    // Select all is the box's own: the document gets no selection, and what is typed next
    // replaces the box's text.
    SimulateKeyStroke(m->SearchBox, VK_END, 0);
    SimulateKeyStroke(m->SearchBox, 'A', ssCtrl);
    EXPECT_EQ(m->Memo->SelLength(), 0);
    SimulateKeyStroke(m->SearchBox, 'X', 0, "x");
    EXPECT_EQ(m->SearchBox->Text(), "x");
    // Any other key of the menu is the menu's.
    const size_t tabs = m->AppInfo->Tabs.size();
    SimulateKeyStroke(m->SearchBox, 'N', ssCtrl);
    EXPECT_EQ(m->AppInfo->Tabs.size(), tabs + 1);
    EXPECT_EQ(m->SearchBox->Text(), "x");
}

}  // namespace
