// The shortcut dialog and the text form of shortcuts.
#include "settings/Ushortcutoption.h"

#include <cctype>

#include "app/UMain.h"
#include "app/USplash.h"
#include "vcl/SysUtils.h"

namespace {

// Shown wherever a command has no shortcut, and the first entry of ShortCutList, so list index 0
// means "no key" in ShowShortCut and ApplyShortCut.
const char* const kNoKey = "(なし)";
// Caption of the message box that IsShortCutTaken shows.
const char* const kTitle = "KELVA DORE";

struct TKeyName {
    const char* Name;
    WORD Key;
};

// Names for keys that are neither function keys, letters nor digits. KeyName searches them in
// order, and TextToShortCut finds them only through KeyName, so a key missing here can be neither
// shown nor parsed.
const TKeyName kNamedKeys[] = {{"Ins", VK_INSERT}, {"Del", VK_DELETE}, {"BkSp", VK_BACK}, {"Enter", VK_RETURN},
                               {"Tab", VK_TAB}};

// Names a virtual-key code that carries no modifier bits. It returns an empty string for any code
// outside F1–F12, A–Z, 0–9 and kNamedKeys, and callers take empty as "no name".
AnsiString KeyName(WORD Key)
{
    // Twelve function keys counted from VK_F1: VK_F1 + 4 gives "F5".
    if (Key >= VK_F1 && Key < VK_F1 + 12) {
        AnsiString name = "F";
        return name += IntToStr(Key - VK_F1 + 1);
    }
    // The virtual-key codes of letters and digits equal their ASCII codes, so the code itself is
    // the one-character name.
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return AnsiString(1, static_cast<char>(Key));
    for (const TKeyName& k : kNamedKeys)
        if (k.Key == Key) return k.Name;
    return AnsiString();
}

// The groups of the command tree, by menu item name, in their order.
const char* const kGroups[] = {"FileMenu", "ChangeWorkTarget", "EditMenu", "FindMenu",  "FavoriteMenu",
                               "BrowseMenu", "ToolMenu",        "ConvertionMenu", "ShowMenu", "OptionMenu",
                               "Hp_All",     "Hp_Frame",        "Hp_Font",  "Hp_Logic", "Hp_List",
                               "Hp_Layout",  "Hp_Object",       "Hp_Table", "Hp_Form"};

// Removes only the first "&" of a menu caption, so "&File" becomes "File"; any later ampersands
// stay.
AnsiString WithoutFirstAmpersand(const AnsiString& Caption)
{
    AnsiString s = Caption;
    const size_t p = s.find('&');
    if (p != AnsiString::npos) s.erase(p, 1);
    return s;
}

}  // namespace

// Key & 0xFF keeps the key code and drops the scShift, scCtrl and scAlt bits, which are then
// written as prefixes in a fixed order: scCtrl | 'S' gives "Ctrl+S". A key without a name gives an
// empty text even when modifiers are set, and 0 gives "".
AnsiString ShortCutToText(TShortCut Key)
{
    const AnsiString name = KeyName(Key & 0xFF);
    if (name.empty()) return AnsiString();
    AnsiString text;
    if (Key & scShift) text += "Shift+";
    if (Key & scCtrl) text += "Ctrl+";
    if (Key & scAlt) text += "Alt+";
    return text + name;
}

// Prefixes are read in any order and letter case ahead of the key name. For "ctrl+shift+f5" the
// first pass removes "ctrl+" and the second "shift+", leaving "f5", which matches KeyName(VK_F5),
// so the result is scShift | scCtrl | VK_F5.
TShortCut TextToShortCut(const AnsiString& Text)
{
    AnsiString rest = Text;
    TShortCut mods = 0;
    // Whole passes repeat until one removes nothing, because a pass tests Shift, Ctrl, Alt in one
    // order while the text may give them in another.
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, flag] : {std::pair<const char*, TShortCut>{"Shift+", scShift}, {"Ctrl+", scCtrl},
                                           {"Alt+", scAlt}}) {
            const AnsiString p = prefix;
            // Requires text beyond the prefix, so a bare "Ctrl+" is not consumed down to an empty
            // key name; a repeated prefix only sets its bit again.
            if (rest.size() > p.size() && AnsiSameText(rest.substr(0, p.size()), p)) {
                mods |= flag;
                rest.erase(0, p.size());
                more = true;
            }
        }
    }
    // Tries every 8-bit code and returns the first whose name matches case-insensitively; no
    // match, including an empty rest, gives 0.
    for (int k = 0; k < 256; ++k) {
        const AnsiString name = KeyName(static_cast<WORD>(k));
        if (!name.empty() && AnsiSameText(name, rest)) return static_cast<TShortCut>(mods | k);
    }
    return 0;
}

// Builds 265 entries: "(なし)"; plain F1–F10; Ctrl with F keys, then with letters; Shift with F
// keys; F keys and letters for each of five further modifier sets; and finally the four named keys
// under seven modifier sets. Each entry after the first is text that TextToShortCut reads back,
// and ShowShortCut matches shortcuts against these strings.
std::vector<AnsiString> TShortCutOptionForm::Choices()
{
    std::vector<AnsiString> list{kNoKey};
    auto functionKeys = [&](const AnsiString& Mods) {
        for (int i = 1; i <= 10; ++i) list.push_back(Mods + "F" + IntToStr(i));
    };
    auto letters = [&](const AnsiString& Mods) {
        for (char c = 'A'; c <= 'Z'; ++c) list.push_back(Mods + AnsiString(1, c));
    };
    functionKeys("");
    functionKeys("Ctrl+");
    letters("Ctrl+");
    functionKeys("Shift+");
    for (const char* mods : {"Alt+", "Shift+Ctrl+", "Ctrl+Alt+", "Shift+Alt+", "Shift+Ctrl+Alt+"}) {
        functionKeys(mods);
        letters(mods);
    }
    for (const char* mods : {"Ctrl+", "Shift+", "Alt+", "Shift+Ctrl+", "Ctrl+Alt+", "Shift+Ctrl+Alt+", "Shift+Alt+"})
        for (const char* key : {"Ins", "Del", "Bksp", "Enter"}) list.push_back(AnsiString(mods) + key);
    return list;
}

// Builds every control in code. KeyPreview lets FormKeyDown see Escape before the focused control
// does. The list is filled once here from Choices, so its indexes stay fixed for the form's life.
TShortCutOptionForm::TShortCutOptionForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ShortCutOptionForm");
    SetCaption("ショートカットキーの設定");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 420, 440);
    SetKeyPreview(true);
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(8, 8, 404, 372);
    TabSheet1 = new TTabSheet(this);
    TabSheet1->SetName("TabSheet1");
    TabSheet1->SetCaption("設定");
    TabSheet1->SetPageControl(PageControl);
    auto label = [this](const char* Name, const char* Caption, int X, int Y) {
        TLabel* l = AddLabel(this, Name, Caption, X, Y);
        l->SetParent(TabSheet1);
        return l;
    };
    label("Label1", "コマンド一覧(&C):", 8, 8);
    CommandTree = new TTreeView(this);
    CommandTree->SetName("CommandTree");
    CommandTree->SetParent(TabSheet1);
    CommandTree->SetBounds(8, 26, 380, 240);
    // Read-only, so captions cannot be edited in place; the tree serves only to select commands.
    CommandTree->SetReadOnly(true);
    CommandTree->SetColor(clWhite);
    CommandTree->Font()->SetName("ＭＳ ゴシック");
    CommandTree->Font()->SetSize(9);
    label("Label2", "現在のショートカット:", 8, 280);
    CurrentShortCut = new TPanel(this);
    CurrentShortCut->SetName("CurrentShortCut");
    CurrentShortCut->SetParent(TabSheet1);
    CurrentShortCut->SetBevelOuter(bvLowered);
    CurrentShortCut->SetBounds(150, 276, 160, 22);
    label("Label3", "新しいショートカット(&N)", 8, 310);
    ShortCutList = new TComboBox(this);
    ShortCutList->SetName("ShortCutList");
    ShortCutList->SetParent(TabSheet1);
    // The drop-down list style allows only the offered texts, so ItemIndex is either -1 or a valid
    // index into Choices.
    ShortCutList->SetStyle(csDropDownList);
    ShortCutList->SetBounds(150, 306, 160, 22);
    ShortCutList->Font()->SetName("ＭＳ ゴシック");
    for (const AnsiString& c : Choices()) ShortCutList->Items()->Add(c);
    auto button = [this](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y, int W) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(Parent);
        b->SetBounds(X, Y, W, 24);
        return b;
    };
    Refrect = button(TabSheet1, "Refrect", "反映", 318, 305, 34);
    Reset = button(TabSheet1, "Reset", "解除", 354, 305, 34);
    Button2 = button(this, "Button2", "閉じる(&C)", 337, 392, 75);
    Refrect->OnClick = [this](TObject* s) { RefrectClick(s); };
    Reset->OnClick = [this](TObject* s) { ResetClick(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // Selecting a node fills the edit controls, deleting a node frees its record, and drawing a
    // row adds its shortcut text.
    CommandTree->OnChange = [this](TObject* s, TTreeNode* n) { CommandTreeChange(s, n); };
    CommandTree->OnDeletion = [this](TObject* s, TTreeNode* n) { CommandTreeDeletion(s, n); };
    CommandTree->OnCustomDrawItem = [this](TTreeView* t, TTreeNode* n, TTreeCellStyle& st) {
        CommandTreeCustomDrawItem(t, n, st);
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TShortCutOptionForm::~TShortCutOptionForm()
{
    // The records go with their nodes while this form's handlers still run.
    if (CommandTree) CommandTree->ClearNodes();
}

// Node->Data holds the TCommandInfo that BuildCommandTree attached; a null node gives null.
TShortCutOptionForm::TCommandInfo* TShortCutOptionForm::InfoOf(TTreeNode* Node)
{
    return Node ? static_cast<TCommandInfo*>(Node->Data) : nullptr;
}

// Rebuilds the tree from the main menu. Each kGroups entry found in Main becomes a root, and its
// direct commands become children. Roots are therefore groups and children are commands, which is
// why the other methods test Node->Parent().
void TShortCutOptionForm::BuildCommandTree()
{
    CommandTree->BeginUpdate();
    // Clearing first fires OnDeletion for each old node, which frees its record before the new
    // ones are made.
    CommandTree->ClearNodes();
    auto add = [this](TTreeNode* Parent, TMenuItem* Item) {
        // The record is built under unique_ptr and released into node->Data only after the node
        // exists; from then on CommandTreeDeletion deletes it.
        auto info = std::make_unique<TCommandInfo>();
        info->MenuItem = Item;
        info->Name = Item->Name();
        info->Caption = WithoutFirstAmpersand(Item->Caption());
        info->ShortCut = Item->ShortCut();
        info->ImageIndex = Item->Tag;
        TTreeNode* node = CommandTree->AddChild(Parent, info->Caption);
        node->Data = info.release();
        return node;
    };
    for (const char* name : kGroups) {
        TMenuItem* group = Main ? Main->FindMenuItem(name) : nullptr;
        // A group the main window lacks, or a missing main window, gets no root.
        if (!group) continue;
        TTreeNode* root = add(nullptr, group);
        for (int i = 0; i < group->Count(); ++i) {
            TMenuItem* item = group->Items(i);
            // Items with a negative Tag are left out here, in the same way FindShortCut skips
            // them.
            if (item->Tag < 0) continue;
            // What follows these is built as the menu opens.
            const AnsiString n = item->Name();
            if (n == "BrowserSepBottom" || n == "TemplateSep" || n == "FavoriteSep") break;
            // Separator lines and items with sub-items get no node; only leaf commands can take a
            // shortcut here.
            if (!item->IsLine() && item->Count() == 0) add(root, item);
        }
    }
    CommandTree->EndUpdate();
}

// Frees the record when its node goes, whether through ClearNodes in a rebuild or in the
// destructor. Nulling Data keeps InfoOf from returning the freed pointer.
void TShortCutOptionForm::CommandTreeDeletion(TObject*, TTreeNode* Node)
{
    delete InfoOf(Node);
    Node->Data = nullptr;
}

// The tree is rebuilt on every show, so it reflects the menu's current shortcuts. Editing starts
// off and the first root, which is a group, is selected, so nothing can be applied until a command
// is picked.
void TShortCutOptionForm::FormShow(TObject*)
{
    BuildCommandTree();
    EnableEditing(false);
    ShortCutList->SetItemIndex(0);
    CommandTree->FullExpand();
    if (CommandTree->RootCount() > 0) CommandTree->SetSelected(CommandTree->Roots(0));
}

void TShortCutOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TShortCutOptionForm::EnableEditing(bool Enable)
{
    // Blue text on the window colour while a command is selected; otherwise grey on the button
    // face, with "(なし)" shown.
    CurrentShortCut->Font()->SetColor(Enable ? RGBToColor(0, 0, 255) : RGBToColor(128, 128, 128));
    CurrentShortCut->SetColor(Enable ? clWindow : clBtnFace);
    ShortCutList->SetEnabled(Enable);
    ShortCutList->SetColor(Enable ? clWindow : clBtnFace);
    Refrect->SetEnabled(Enable);
    Reset->SetEnabled(Enable);
    if (!Enable) CurrentShortCut->SetCaption(kNoKey);
}

// Shows Info's key and selects the matching list entry. A key the list does not offer leaves the
// list with no selection (-1), and ApplyShortCut then declines to apply.
void TShortCutOptionForm::ShowShortCut(const TCommandInfo* Info)
{
    if (!Info || Info->ShortCut == 0) {
        CurrentShortCut->SetCaption(kNoKey);
        ShortCutList->SetItemIndex(0);
        return;
    }
    const AnsiString text = ShortCutToText(Info->ShortCut);
    CurrentShortCut->SetCaption(text);
    int found = -1;
    for (int i = 0; i < ShortCutList->Items()->Count(); ++i)
        if (AnsiSameText(ShortCutList->Items()->Strings(i), text)) found = i;
    ShortCutList->SetItemIndex(found);
}

void TShortCutOptionForm::CommandTreeChange(TObject*, TTreeNode* Node)
{
    // Only child nodes are commands; selecting a group, or nothing, turns editing off.
    const bool command = Node && Node->Parent();
    EnableEditing(command);
    if (command) ShowShortCut(InfoOf(Node));
}

void TShortCutOptionForm::CommandTreeCustomDrawItem(TTreeView*, TTreeNode* Node, TTreeCellStyle& Style)
{
    // A command's key at the right end of its row, in the caption's colour.
    const TCommandInfo* info = InfoOf(Node);
    // Group rows and nodes without a record get no right-hand text.
    if (!info || !Node->Parent()) return;
    Style.RightText = info->ShortCut ? ShortCutToText(info->ShortCut) : AnsiString(kNoKey);
    Style.RightMargin = 10;
}

// Searches Menu's items depth-first. Sub-items are searched before the item's own key, and lines
// and negative-Tag items are skipped together with their sub-items. On a hit Caption receives the
// raw caption, ampersand included; otherwise Caption is untouched and the result is false.
bool TShortCutOptionForm::FindShortCut(TMenuItem* Menu, TShortCut Key, AnsiString& Caption)
{
    for (int i = 0; i < Menu->Count(); ++i) {
        TMenuItem* item = Menu->Items(i);
        if (item->IsLine() || item->Tag < 0) continue;
        if (FindShortCut(item, Key, Caption)) return true;
        if (item->ShortCut() == Key) {
            Caption = item->Caption();
            return true;
        }
    }
    return false;
}

bool TShortCutOptionForm::IsShortCutTaken()
{
    const int index = ShortCutList->ItemIndex();
    // Index 0 ("(なし)") and -1 never count as taken.
    if (index <= 0) return false;
    const AnsiString text = ShortCutList->Items()->Strings(index);
    AnsiString holder;
    if (!Main || !FindShortCut(Main->MainMenu->Items(), TextToShortCut(text), holder)) return false;
    Application->MessageBox("'" + text + "' はコマンド '" + holder + "' に既に割り当てられています。", kTitle,
                            MB_OK | MB_ICONINFORMATION);
    return true;
}

// Order matters. The taken check runs before anything is written. Then the menu item, the record
// and scut.dat's SHORTCUT entry under the command's name are updated together. Finally the panel
// and list are refreshed and the tree repainted, so the row's right-hand text changes.
void TShortCutOptionForm::ApplyShortCut(bool Clear)
{
    TTreeNode* node = CommandTree->Selected();
    TCommandInfo* info = InfoOf(node);
    if (!info || !node->Parent()) return;
    const int index = ShortCutList->ItemIndex();
    // A command whose key the list does not offer keeps it until a choice is made.
    if (!Clear && index < 0) return;
    // Clearing skips the check, since removing a key cannot clash with another command.
    if (!Clear && IsShortCutTaken()) return;
    // Choosing index 0 stores 0, the same as Clear.
    const TShortCut key = Clear || index == 0 ? 0 : TextToShortCut(ShortCutList->Items()->Strings(index));
    info->MenuItem->SetShortCut(key);
    info->ShortCut = key;
    TMain::WriteIniInteger("scut.dat", "SHORTCUT", info->Name, key);
    ShowShortCut(info);
    CommandTree->Invalidate();
}

void TShortCutOptionForm::RefrectClick(TObject*) { ApplyShortCut(false); }

void TShortCutOptionForm::ResetClick(TObject*) { ApplyShortCut(true); }

void TShortCutOptionForm::Button2Click(TObject*) { Close(); }

void TMain::OptionShortCutClick(TObject*)
{
    // The dialog lives on the stack and is destroyed when ShowModal returns; its destructor frees
    // the node records.
    TShortCutOptionForm dialog(this);
    dialog.ShowModal();
}
