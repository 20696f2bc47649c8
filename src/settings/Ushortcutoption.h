// The shortcut dialog: the main menu's commands in a tree, each with its shortcut, which can be changed or removed.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// A shortcut's text: the modifiers "Shift+", "Ctrl+", "Alt+" in this order and the key's name
// ("F1" to "F12", "A" to "Z", "0" to "9", "Ins", "Del", "BkSp", "Enter", "Tab"); empty for 0 and
// for keys without a name.
AnsiString ShortCutToText(TShortCut Key);
// The value of such a text, modifiers and key names compared without regard to letter case;
// 0 when it names no key.
TShortCut TextToShortCut(const AnsiString& Text);

// Modal, centred on its owner (the main window). Every change takes effect at once: the main
// menu's item gets its new shortcut and scut.dat its value; closing keeps them.
class TShortCutOptionForm : public TForm {
public:
    // What a node of CommandTree stands for; owned by its node.
    struct TCommandInfo {
        TMenuItem* MenuItem = nullptr;  // not owned
        AnsiString Name;
        AnsiString Caption;  // the item's caption without its first "&"
        TShortCut ShortCut = 0;
        int ImageIndex = -1;
    };

    explicit TShortCutOptionForm(TComponent* AOwner);
    ~TShortCutOptionForm() override;

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTreeView* CommandTree = nullptr;
    TPanel* CurrentShortCut = nullptr;
    TComboBox* ShortCutList = nullptr;
    TButton* Refrect = nullptr;
    TButton* Reset = nullptr;
    TButton* Button2 = nullptr;

    // The choices of ShortCutList, "(なし)" first.
    static std::vector<AnsiString> Choices();
    void BuildCommandTree();
    // True, after the refusal message, when a main-menu command holds the chosen key.
    bool IsShortCutTaken();
    // The caption of the first command of Menu (sub-items first) that has Key.
    static bool FindShortCut(TMenuItem* Menu, TShortCut Key, AnsiString& Caption);
    // Gives the selected command the chosen key, or none with Clear.
    void ApplyShortCut(bool Clear);
    static TCommandInfo* InfoOf(TTreeNode* Node);

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void CommandTreeChange(TObject* Sender, TTreeNode* Node);
    void CommandTreeCustomDrawItem(TTreeView* Sender, TTreeNode* Node, TTreeCellStyle& Style);
    void CommandTreeDeletion(TObject* Sender, TTreeNode* Node);
    void RefrectClick(TObject* Sender);
    void ResetClick(TObject* Sender);
    void Button2Click(TObject* Sender);
    AnsiString ClassName() const override { return "TShortCutOptionForm"; }

private:
    void EnableEditing(bool Enable);
    void ShowShortCut(const TCommandInfo* Info);
};
