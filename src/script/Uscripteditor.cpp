// The tool-bar script editor: kvs colouring, the template of a new script, saving the script with its record in user.dat.
#include "script/Uscripteditor.h"

#include <ctime>

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

// Starts null, and nothing in this file assigns it.
TScriptEditorForm* ScriptEditorForm = nullptr;

namespace {

// This settings file's SCRIPTEDITOR section keeps the window width and height between shows.
// FormShow reads them and FormClose writes them.
const char* const kIni = "Kelvadore.ini";
// These are the lines a new script starts with. For an existing script, FormShow replaces them
// with the file's text. Button1Click saves the memo's first line as the record's Comment.
const char* const Template[] = {"//１行目はコメントとして抽出されます。", "event Main.ScriptToolBar.onClick()", "{",
                                "\t//ここにスクリプトを記述してください。", "};"};
// The memo colours these words as reserved, in blue and bold as set in the constructor.
const char* const ReservedWords[] = {"event",     "function",  "if",     "onClick", "onClose",  "onClosed",
                                     "onDblClick", "onMouseDown", "onMouseUp", "onOpened", "onShow", "switch"};
// The title used when user.dat has no Title entry for the script's file name.
const char* const UnknownTitle = " <不明> ";
// The icon number for a new script, and the fallback when user.dat has no Icon entry. It indexes
// the main window's small icons.
constexpr int DefaultIcon = 57;

// Creates a menu item owned by the form and appends it to Form->PopupMenu, so PopupMenu must exist
// before the first call. A null Action leaves OnClick unset, which is how the "-" separators are
// added.
TMenuItem* AddItem(TScriptEditorForm* Form, const char* Name, const char* Caption, TShortCut Key, int Icon,
                   std::function<void()> Action)
{
    auto* item = new TMenuItem(Form);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->SetShortCut(Key);
    item->SetImageIndex(Icon);
    if (Action) item->OnClick = [Action](TObject*) { Action(); };
    Form->PopupMenu->Items()->Add(item);
    return item;
}

// The label is owned by Form, which frees it, but it is shown inside Parent at X, Y.
TLabel* AddLabel(TScriptEditorForm* Form, TWinControl* Parent, const char* Name, const char* Caption, int X, int Y)
{
    auto* label = new TLabel(Form);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetCaption(Caption);
    label->SetLeft(X);
    label->SetTop(Y);
    return label;
}

// Adds the Ctrl modifier to the key's character code. The cast through unsigned char stops a char
// above 127 from sign-extending into the modifier bits.
TShortCut Ctrl(char K) { return static_cast<TShortCut>(scCtrl | static_cast<unsigned char>(K)); }

}  // namespace

// Rebuilt from ProgramFolder() on every call. UserDat and NewScriptName both build on it.
AnsiString TScriptEditorForm::UserFolder() { return ProgramFolder() + "/kvs/user"; }

// Tries the name for Now, then Now + 1, Now + 2 and so on, one second at a time. It returns the
// first name with no file in UserFolder, and the loop has no other exit.
AnsiString TScriptEditorForm::NewScriptName(int64_t Now)
{
    for (std::time_t t = static_cast<std::time_t>(Now);; ++t) {
        std::tm tm{};
        // Uses local time, so the name's digits follow the machine's time zone.
        localtime_r(&t, &tm);
        char name[32];
        // Twelve digits plus ".kvs" and the terminator need 17 bytes, which fits in the 32 given.
        std::strftime(name, sizeof name, "%y%m%d%H%M%S.kvs", &tm);
        if (!FileExists(UserFolder() + "/" + name)) return name;
    }
}

// Builds every control in code. The order matters: AddItem needs PopupMenu, and the resize
// handlers use controls created before them.
TScriptEditorForm::TScriptEditorForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ScriptEditorForm");
    SetCaption("スクリプトの編集");
    SetBounds(0, 0, 578, 540);
    SetMinSize(510, 250);
    SetKeyPreview(true);

    BottomPanel = new TPanel(this);
    BottomPanel->SetName("BottomPanel");
    BottomPanel->SetParent(this);
    BottomPanel->SetAlign(alBottom);
    BottomPanel->SetBevelOuter(bvNone);
    BottomPanel->SetHeight(40);
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetCaption("保存");
    Button1->SetParent(BottomPanel);
    // Save sits 180 and Cancel 92 pixels from the right edge. BottomPanel's OnResize keeps those
    // offsets when the width changes.
    Button1->SetBounds(Width() - 180, 8, 80, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetCaption("キャンセル");
    Button2->SetParent(BottomPanel);
    Button2->SetBounds(Width() - 92, 8, 80, 25);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    BottomPanel->OnResize = [this](TObject*) {
        Button1->SetLeft(BottomPanel->Width() - 180);
        Button2->SetLeft(BottomPanel->Width() - 92);
    };

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetAlign(alClient);
    PageEditor = new TTabSheet(this);
    PageEditor->SetName("PageEditor");
    PageEditor->SetCaption("新規作成");
    PageEditor->SetPageControl(PageControl);

    TopPanel = new TPanel(this);
    TopPanel->SetName("TopPanel");
    TopPanel->SetParent(PageEditor);
    TopPanel->SetAlign(alTop);
    TopPanel->SetBevelOuter(bvNone);
    TopPanel->SetHeight(30);
    TitleLabel = AddLabel(this, TopPanel, "TitleLabel", "名称(&N):", 6, 8);
    Title = new TEdit(this);
    Title->SetName("Title");
    Title->SetParent(TopPanel);
    Title->SetBounds(70, 4, 250, 22);
    Title->SetText("新規作成");
    IconLabel = AddLabel(this, TopPanel, "IconLabel", "アイコン(&A)", 340, 8);
    IconList = new TComboBox(this);
    IconList->SetName("IconList");
    IconList->SetParent(TopPanel);
    // Owner-drawn so that IconListDrawItem can paint each icon beside its number. The items
    // themselves are filled in by FormShow.
    IconList->SetStyle(csOwnerDrawFixed);
    IconList->SetItemHeight(18);
    IconList->SetBounds(420, 3, 90, 24);
    IconList->OnDrawItem = [this](TComboBox* c, int i, const TRect& r, TOwnerDrawState st) { IconListDrawItem(c, i, r, st); };
    // The icon box follows the right edge but never goes left of 420. This keeps it clear of the
    // title box, which ends at 70 + 250 = 320. The label stays 80 pixels to the box's left.
    TopPanel->OnResize = [this](TObject*) {
        IconList->SetLeft(std::max(420, TopPanel->Width() - 100));
        IconLabel->SetLeft(IconList->Left() - 80);
    };

    Memo = NewObject<TEditor>(this);
    Memo->SetName("Memo");
    Memo->SetParent(PageEditor);
    Memo->SetAlign(alClient);
    TStringList lines;
    for (const char* l : Template) lines.Add(l);
    Memo->Lines()->Assign(&lines);
    TStringList words;
    for (const char* w : ReservedWords) words.Add(w);
    Memo->SetReserveWordList(&words);
    TEditorViewInfo* view = Memo->View();
    view->SetCommenter("//");
    view->SetQuotation("\"");
    view->SetUrl(false);
    view->SetMail(false);
    view->SetControlCode(false);
    TEditorColors* colors = view->Colors();
    if (TLexerColor* reserve = colors->Reserve()) {
        reserve->SetColor(clBlue);
        reserve->SetStyle(fsBold);
    }
    colors->Comment()->SetColor(clGreen);
    colors->Str()->SetColor(clRed);
    colors->Ank()->SetColor(clMaroon);
    colors->Select()->SetColor(clWhite);
    colors->Select()->SetBkColor(clNavy);
    Memo->Leftbar()->SetVisible(true);
    Memo->Leftbar()->SetShowNumber(true);
    Memo->Leftbar()->SetShowNumberMode(nmRow);
    Memo->Leftbar()->SetZeroBase(false);
    Memo->Ruler()->SetVisible(false);
    Memo->Marks()->EofMark()->SetVisible(false);
    Memo->Marks()->RetMark()->SetVisible(false);
    Memo->Marks()->WrapMark()->SetVisible(false);
    Memo->SetWordWrap(false);
    TEditorCaret* caret = Memo->Caret();
    caret->SetAutoIndent(true);
    caret->SetBackSpaceUnIndent(true);
    caret->SetPrevSpaceIndent(true);
    // Real tab characters are typed (SoftTab is off), shown four columns wide.
    caret->SetTabSpaceCount(4);
    caret->SetSoftTab(false);
    caret->SetFreeCaret(true);
    caret->SetRowSelect(true);
    caret->SetSelMove(true);
    caret->SetSelDragMode(dmAutomatic);
    Memo->SetWantTabs(true);
    Memo->SetWantReturns(true);
    Memo->SetUndoListMax(64);
    Memo->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyDown(s, k, sh); };
    Memo->OnKeyPress = [this](TObject* s, char& k) { MemoKeyPress(s, k); };
    Memo->OnDblClick = [this](TObject* s) { MemoDblClick(s); };

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    // The menu gets images only when the main window exists.
    if (Main) PopupMenu->SetImages(Main->SmallIcons());
    Undo = AddItem(this, "Undo", "元に戻す(&U)", Ctrl('Z'), 20, [this] { Memo->Undo(); });
    Redo = AddItem(this, "Redo", "やり直し(&R)", Ctrl('Y'), 19, [this] { Memo->Redo(); });
    AddItem(this, "N1", "-", 0, -1, nullptr);
    Cut = AddItem(this, "Cut", "切り取り(&T)", Ctrl('X'), 69, [this] { Memo->CutToClipboard(); });
    Copy = AddItem(this, "Copy", "コピー(&C)", Ctrl('C'), 70, [this] { Memo->CopyToClipboard(); });
    Paste = AddItem(this, "Paste", "貼り付け(&P)", Ctrl('V'), 32, [this] { Memo->PasteFromClipboard(); });
    Delete = AddItem(this, "Delete", "削除(&D)", 0, -1, [this] { Memo->ClearSelection(); });
    AddItem(this, "N2", "-", 0, -1, nullptr);
    AllSelect = AddItem(this, "AllSelect", "全て選択(&A)", Ctrl('A'), -1, [this] { Memo->SelectAll(); });
    PopupMenu->OnPopup = [this](TObject* s) { PopupMenuPopup(s); };
    Memo->SetPopupMenu(PopupMenu);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// Runs on every show. It places the form, restores the saved size and refills the icon list. It
// then either sets up a new script or loads ScriptPath with its user.dat record, so IsNewScript
// and ScriptPath must be set before the form is shown.
void TScriptEditorForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // Keeps the position just set. Width and height come from the settings file, falling back to
    // the current size.
    SetBounds(Left(), Top(), TMain::ReadIniInteger(kIni, "SCRIPTEDITOR", "Width", Width()),
              TMain::ReadIniInteger(kIni, "SCRIPTEDITOR", "Height", Height()));
    TStrings* numbers = IconList->Items();
    numbers->BeginUpdate();
    numbers->Clear();
    // Adds one item per small icon, its text being the index: with 3 icons the items are "0", "1"
    // and "2". With no Main or no icons the list is empty.
    const int icons = Main && Main->SmallIcons() ? Main->SmallIcons()->Count() : 0;
    for (int i = 0; i < icons; ++i) numbers->Add(IntToStr(i));
    numbers->EndUpdate();
    if (IsNewScript) {
        PageEditor->SetCaption("新規作成");
        // A new script keeps the constructor's template in the memo and the default text in Title.
        IconList->SetItemIndex(DefaultIcon);
    } else {
        // user.dat sections are keyed by the bare file name, so the folder part of ScriptPath is
        // dropped.
        const AnsiString name = ExtractFileName(ScriptPath);
        const AnsiString title = TMain::ReadIniString(UserDat(), name, "Title", UnknownTitle);
        PageEditor->SetCaption(title);
        Title->SetText(title);
        IconList->SetItemIndex(TMain::ReadIniInteger(UserDat(), name, "Icon", DefaultIcon));
        Memo->Lines()->LoadFromFile(ScriptPath);
    }
    if (Memo->CanFocus()) Memo->SetFocus();
}

// This handler runs on every close, whether saved or cancelled, so the size is stored either way.
void TScriptEditorForm::FormClose(TObject*, TCloseAction&)
{
    // The size is kept; a settings file that cannot be written keeps the old one.
    try {
        TMain::WriteIniInteger(kIni, "SCRIPTEDITOR", "Width", Width());
        TMain::WriteIniInteger(kIni, "SCRIPTEDITOR", "Height", Height());
    } catch (const Exception&) {
    }
}

// KeyPreview, set in the constructor, makes this run for keys typed into the memo as well.
void TScriptEditorForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

// Only when the file and all three record values are written does it set Saved and close with
// mrOk.
void TScriptEditorForm::Button1Click(TObject*)
{
    // A new script gets a fresh time-based name on each save attempt. An existing script keeps its
    // file name but is written into UserFolder, whatever folder ScriptPath named.
    const AnsiString name = IsNewScript ? NewScriptName(static_cast<int64_t>(std::time(nullptr))) : ExtractFileName(ScriptPath);
    TStrings* lines = Memo->Lines();
    AnsiString text;
    // Every line, the last one included, ends in CRLF: the lines "a" and "b" give "a\r\nb\r\n".
    for (int i = 0; i < lines->Count(); ++i) text += lines->Strings(i) + "\r\n";
    // A script that cannot be written is said so, and the dialog stays open with the text.
    try {
        if (!DirectoryExists(UserFolder())) ForceDirectory(UserFolder());
        // The file is written first. Then Title, Comment and Icon go into the section named after
        // the file.
        WriteFileReplacing(UserFolder() + "/" + name, text);
        TMain::WriteIniString(UserDat(), name, "Title", Title->Text());
        // The Comment is the memo's first line. An empty memo writes an empty comment.
        TMain::WriteIniString(UserDat(), name, "Comment", lines->Count() > 0 ? lines->Strings(0) : AnsiString());
        TMain::WriteIniInteger(UserDat(), name, "Icon", IconList->ItemIndex());
    } catch (const Exception& e) {
        Application->MessageBox(e.Message(), Caption(), MB_OK | MB_ICONSTOP);
        return;
    }
    Saved = true;
    SetModalResult(mrOk);
}

void TScriptEditorForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

// Paints one row: the selection or window colours, the small icon at Index, and the item's text 20
// pixels to its right. FormShow numbers the items from 0, so Index is also the icon number.
void TScriptEditorForm::IconListDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* c = Control->Canvas();
    c->Brush()->SetColor((State & odSelected) ? clHighlight : clWindow);
    c->Font()->SetColor((State & odSelected) ? clHighlightText : clWindowText);
    c->FillRect(Rect);
    if (Main && Main->SmallIcons()) Main->SmallIcons()->Draw(c, Rect.Left + 1, Rect.Top, Index);
    c->TextOut(Rect.Left + 20, Rect.Top + 3, Control->Items()->Strings(Index));
}

void TScriptEditorForm::MemoKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // MemoKeyPress receives only the character, so the shift state of the latest key-down is kept
    // here for it.
    FShift = Shift;
    if (Key == VK_ESCAPE && Memo->Selected()) Memo->CleanSelection();
    if (Key == VK_INSERT) {
        if (Shift & ssShift) Memo->PasteFromClipboard();
        else Memo->SetOverWrite(!Memo->OverWrite());
    }
    // Shift+Delete with a selection cuts it. Setting Key to 0 stops the memo from deleting as
    // well. Ctrl+Shift+Delete is left to the memo.
    if (Key == VK_DELETE && (Shift & ssShift) && !(Shift & ssCtrl) && Memo->Selected()) {
        Memo->CutToClipboard();
        Key = 0;
    }
}

void TScriptEditorForm::MemoKeyPress(TObject*, char& Key)
{
    // A tab with no selection is typed as usual. With a selection, it indents the selected lines,
    // or unindents them if Shift was held at key-down. Setting Key to 0 keeps the tab from
    // replacing the selection.
    if (Key != '\t' || Memo->SelLength() <= 0) return;
    if (FShift & ssShift) Memo->SelTabUnIndent();
    else Memo->SelTabIndent();
    Key = 0;
}

void TScriptEditorForm::MemoDblClick(TObject*)
{
    if (Main) Main->SmartSelect(Memo, 0);
}

// Runs each time the menu opens, so the items follow the current selection, undo state and
// clipboard. Select All is never disabled.
void TScriptEditorForm::PopupMenuPopup(TObject*)
{
    const bool selected = Memo->SelLength() > 0;
    Cut->SetEnabled(selected);
    Copy->SetEnabled(selected);
    Delete->SetEnabled(selected);
    Undo->SetEnabled(Memo->CanUndo());
    Redo->SetEnabled(Memo->CanRedo());
    // Paste is enabled only when the clipboard holds non-empty text.
    Paste->SetEnabled(!Clipboard()->AsText().empty());
}
