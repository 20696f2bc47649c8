// The script tool-bar dialog.
#include "settings/Uscripttoolbaroption.h"

#include <ctime>
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "settings/ScriptToolBarFiles.h"
#include "script/Uscripteditor.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

// Caption passed to every message box this dialog shows.
const char* const kTitle = "KELVA DORE";

}  // namespace

// Builds the whole dialog in code and wires each event to a member through a lambda that captures
// this, so the handlers run on this instance.
TScriptToolBarOptionForm::TScriptToolBarOptionForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ScriptToolBarOptionForm");
    SetCaption("スクリプトツールバーの設定");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 560, 380);
    SetKeyPreview(true);
    ToolBar = new TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetBounds(0, 0, 560, 40);
    // Main may be null, in which case the bar and the list get no image list and the image indexes
    // show nothing.
    ToolBar->SetImages(Main ? Main->SmallIcons() : nullptr);
    ToolBar->SetShowCaptions(true);
    // Creates one tool button owned by the form; Click is a member-function pointer, called on
    // this form through the button's OnClick.
    auto button = [this](const char* Name, const char* Caption, int Image, const char* Hint,
                         void (TScriptToolBarOptionForm::*Click)(TObject*)) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetImageIndex(Image);
        b->SetHint(Hint);
        b->SetShowHint(true);
        b->SetAutoSize(true);
        b->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        b->SetParent(ToolBar);
        return b;
    };
    InstallScript = button("InstallScript", "インストール", 57, "ファイルからスクリプトを登録します",
                           &TScriptToolBarOptionForm::InstallScriptClick);
    NewScript = button("NewScript", "新規作成", 0, "新しいスクリプトを作成", &TScriptToolBarOptionForm::NewScriptClick);
    EditScript = button("EditScript", "編集  ", 56, "選択されたスクリプトを編集", &TScriptToolBarOptionForm::EditScriptClick);
    DeleteScript = button("DeleteScript", "削除  ", 73, "選択されたスクリプトを削除",
                          &TScriptToolBarOptionForm::DeleteScriptClick);
    Up = button("Up", "上移動", 68, "上に移動", &TScriptToolBarOptionForm::UpClick);
    Down = button("Down", "下移動", 67, "下に移動", &TScriptToolBarOptionForm::DownClick);
    // These four act on a selected row, so they start disabled; ScriptListChange turns them on
    // once a row is selected.
    for (TToolButton* b : {EditScript, DeleteScript, Up, Down}) b->SetEnabled(false);

    ScriptList = new TListView(this);
    ScriptList->SetName("ScriptList");
    ScriptList->SetParent(this);
    ScriptList->SetBounds(8, 46, 544, 284);
    ScriptList->SetReadOnly(true);
    ScriptList->SetSmallImages(Main ? Main->SmallIcons() : nullptr);
    ScriptList->AddColumn("名称", 150);
    ScriptList->AddColumn("説明", 350);
    // Width 0 hides the file-name column; it is SubItems index 1, because the caption fills the
    // first column and SubItems index 0 the second.
    ScriptList->AddColumn("ファイル名", 0);
    // Push buttons share y = 342 and width 75; the x values 311, 394 and 477 leave 8 pixels
    // between neighbours (311 + 75 + 8 = 394).
    auto push = [this](const char* Name, const char* Caption, int X) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(X, 342, 75, 25);
        return b;
    };
    Button3 = push("Button3", "OK", 311);
    Button2 = push("Button2", "キャンセル", 394);
    Apply = push("Apply", "適用(&A)", 477);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Apply->OnClick = [this](TObject* s) { ApplyClick(s); };
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("スクリプトのインストール");
    OpenDialog->SetFilter("KVS(*.kvs)|*.kvs|すべてのファイル(*.*)|*.*");

    ScriptList->OnChange = [this](TObject* s) { ScriptListChange(s); };
    ScriptList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ScriptListMouseDown(s, b, sh, x, y);
    };
    ScriptList->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        ScriptListDragOver(s, src, x, y, st, a);
    };
    ScriptList->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { ScriptListDragDrop(s, src, x, y); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

AnsiString TScriptToolBarOptionForm::FileOf(const TListItem* Item)
{
    // Gives an empty string for a null row or one with fewer than two sub-items, so callers can
    // pass Selected() as it is.
    return Item && Item->SubItems()->Count() > 1 ? Item->SubItems()->Strings(1) : AnsiString();
}

// Rebuilds every row from the saved order and user.dat; a name with no user.dat entry gets an
// empty title and comment and the default icon.
void TScriptToolBarOptionForm::LoadScriptList()
{
    ScriptList->BeginUpdate();
    ScriptList->ClearItems();
    TIniFile data(TScriptEditorForm::UserFolder() + "/user.dat");
    for (const AnsiString& name : scripttoolbar::LoadOrder(TScriptEditorForm::UserFolder())) {
        TListItem* row = ScriptList->AddItem();
        row->SetCaption(data.ReadString(name, "Title", ""));
        row->SubItems()->Add(data.ReadString(name, "Comment", ""));
        row->SubItems()->Add(name);
        row->SetImageIndex(data.ReadInteger(name, "Icon", scripttoolbar::kDefaultIcon));
    }
    ScriptList->EndUpdate();
    // Clearing the list drops the selection, so the button states are recomputed here.
    ScriptListChange(ScriptList);
}

void TScriptToolBarOptionForm::FormShow(TObject*)
{
    // The placement runs only when the owner is a control; otherwise the form keeps its own
    // bounds.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    LoadScriptList();
}

void TScriptToolBarOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Enter is the default button's (OK), Escape closes.
    TMain::DialogKeyDown(this, Key, [this] { Button3Click(this); });
}

void TScriptToolBarOptionForm::FormClose(TObject*, TCloseAction&) {}

void TScriptToolBarOptionForm::ScriptListChange(TObject*)
{
    TListItem* row = ScriptList->Selected();
    EditScript->SetEnabled(row != nullptr);
    DeleteScript->SetEnabled(row != nullptr);
    Up->SetEnabled(row && row->Index() > 0);
    // With one row, index 0 is not below 1 - 1 = 0, so Down stays off; the same test disables it
    // on the last row.
    Down->SetEnabled(row && row->Index() < ScriptList->ItemCount() - 1);
}

void TScriptToolBarOptionForm::ScriptListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != mbLeft) return;
    // A double click on a selected row opens the editor instead of starting a drag.
    if ((Shift & ssDouble) && ScriptList->Selected()) {
        EditScriptClick(this);
        return;
    }
    // BeginDrag with Immediate false starts the drag only after the mouse moves 5 pixels, so a
    // plain click still selects.
    if (ScriptList->GetItemAt(X, Y)) ScriptList->BeginDrag(false, 5);
}

void TScriptToolBarOptionForm::ScriptListDragOver(TObject* Sender, TObject* Source, int, int, TDragState, bool& Accept)
{
    // Only drags from the list onto itself are accepted, so rows can be reordered but nothing can
    // be dropped in from elsewhere.
    Accept = Sender == ScriptList && Source == ScriptList;
}

void TScriptToolBarOptionForm::ScriptListDragDrop(TObject*, TObject*, int X, int Y)
{
    TListItem* target = ScriptList->GetItemAt(X, Y);
    // A drop on blank space, or with nothing selected, leaves the order unchanged.
    if (!target || !ScriptList->Selected()) return;
    MoveSelected(target->Index());
}

// Moves by copying the row, deleting it and inserting a new row, then reselects the copy. For rows
// A,B,C,D with B selected (from 1) and Index 3: deleting B gives A,C,D, to is 2, and the insert
// gives A,C,B,D.
void TScriptToolBarOptionForm::MoveSelected(int Index)
{
    TListItem* row = ScriptList->Selected();
    if (!row) return;
    const int from = row->Index();
    if (Index == from) return;
    const AnsiString title = row->Caption();
    const std::vector<AnsiString> sub = {row->SubItems()->Strings(0), row->SubItems()->Strings(1)};
    const int image = row->ImageIndex();
    ScriptList->DeleteItem(from);
    // Deleting the row shifts every later row up by one, so a target after it lands one place
    // earlier; Index = from + 1 therefore puts the row back where it was.
    const int to = Index > from ? Index - 1 : Index;
    TListItem* moved = ScriptList->InsertItem(to);
    moved->SetCaption(title);
    for (const AnsiString& s : sub) moved->SubItems()->Add(s);
    moved->SetImageIndex(image);
    ScriptList->SetSelected(moved);
    ScriptListChange(ScriptList);
}

void TScriptToolBarOptionForm::UpClick(TObject*)
{
    if (TListItem* row = ScriptList->Selected(); row && row->Index() > 0) MoveSelected(row->Index() - 1);
}

void TScriptToolBarOptionForm::DownClick(TObject*)
{
    // Passes Index + 2 because MoveSelected subtracts one for a later target: from 1 gives 3, then
    // 2, so the row ends up just after its old neighbour.
    if (TListItem* row = ScriptList->Selected(); row && row->Index() < ScriptList->ItemCount() - 1)
        MoveSelected(row->Index() + 2);
}

// Copies the chosen file into the user folder under a fresh time-based name and records a
// placeholder title, its first line as comment and the default icon in user.dat.
void TScriptToolBarOptionForm::InstallScriptClick(TObject*)
{
    OpenDialog->SetInitialDir(ProgramFolder() + "/kvs");
    if (!OpenDialog->Execute()) return;
    TStringList lines;
    lines.LoadFromFile(OpenDialog->FileName());
    // A name already taken goes to the next free second: an installation never replaces a script.
    const AnsiString name = TScriptEditorForm::NewScriptName(static_cast<int64_t>(std::time(nullptr)));
    ForceDirectory(TScriptEditorForm::UserFolder());
    WriteFileReplacing(TScriptEditorForm::UserFolder() + PathDelim + name, lines.Text());
    const AnsiString dat = TScriptEditorForm::UserFolder() + "/user.dat";
    TMain::WriteIniString(dat, name, "Title", "<未設定>");
    // An empty file gets an empty comment rather than an index past the end.
    TMain::WriteIniString(dat, name, "Comment", lines.Count() > 0 ? lines[0] : AnsiString());
    TMain::WriteIniInteger(dat, name, "Icon", scripttoolbar::kDefaultIcon);
    LoadScriptList();
    Application->MessageBox(
        "スクリプトのコピーが完了しました。引き続いて '再編集' ボタンをクリックしてスクリプト名などを設定してください。", kTitle,
        MB_OK | MB_ICONINFORMATION);
}

// A new script has no path yet; the editor is told it is new.
void TScriptToolBarOptionForm::NewScriptClick(TObject*) { RunScriptEditor(true, AnsiString()); }

void TScriptToolBarOptionForm::EditScriptClick(TObject*)
{
    const AnsiString name = FileOf(ScriptList->Selected());
    // Does nothing unless the hidden name passes IsScriptName and the file exists in the user
    // folder.
    if (!scripttoolbar::IsScriptName(name)) return;
    const AnsiString path = TScriptEditorForm::UserFolder() + PathDelim + name;
    if (!FileExists(path)) return;
    RunScriptEditor(false, path);
}

void TScriptToolBarOptionForm::DeleteScriptClick(TObject*)
{
    TListItem* row = ScriptList->Selected();
    if (!row) return;
    // Only an explicit Yes goes on; any other answer leaves both the file and the row untouched.
    if (Application->MessageBox("選択されたスクリプトを削除します。作業を元に戻すことは出来ませんが、よろしいですか？", kTitle,
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    const AnsiString name = FileOf(row);
    // The file is removed only for a valid script name, but the row is removed either way.
    if (scripttoolbar::IsScriptName(name)) DeleteFile(TScriptEditorForm::UserFolder() + PathDelim + name);
    ScriptList->DeleteItem(row->Index());
    ScriptListChange(ScriptList);
}

void TScriptToolBarOptionForm::ApplyClick(TObject*)
{
    std::vector<AnsiString> names;
    // Names are collected in the current row order; a row without a hidden name contributes an
    // empty string.
    for (int i = 0; i < ScriptList->ItemCount(); ++i) names.push_back(FileOf(ScriptList->Items(i)));
    scripttoolbar::SaveOrder(TScriptEditorForm::UserFolder(), names);
    // The tool bar is rebuilt only when the main window exists.
    if (Main) Main->BuildScriptToolBar();
}

// OK applies first and closes only afterwards, so the order is saved before the dialog returns
// mrOk.
void TScriptToolBarOptionForm::Button3Click(TObject* Sender)
{
    ApplyClick(Sender);
    SetModalResult(mrOk);
}

// Cancel skips the saving of the order; file changes already made by install, edit or delete
// remain.
void TScriptToolBarOptionForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TMain::OptionScriptToolBarClick(TObject*)
{
    // The dialog lives on the stack with the main window as owner and is destroyed when ShowModal
    // returns.
    TScriptToolBarOptionForm dialog(this);
    dialog.ShowModal();
}

void TScriptToolBarOptionForm::RunScriptEditor(bool IsNew, const AnsiString& Path)
{
    auto editor = std::make_unique<TScriptEditorForm>(this);
    // The global ScriptEditorForm points at this editor only while it runs modally, and is cleared
    // afterwards.
    ScriptEditorForm = editor.get();
    editor->IsNewScript = IsNew;
    editor->ScriptPath = Path;
    editor->ShowModal();
    ScriptEditorForm = nullptr;
    // The editor still exists until the end of this function, so its Saved flag can be read after
    // it closes.
    if (editor->Saved) LoadScriptList();
}
