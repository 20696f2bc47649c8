// The template window: its controls and commands, the order list's reconciliation, loading, saving, renaming, deleting and moving templates.
#include "stores/Utemplate.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UAbout.h"
#include "app/UMain.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "script/Ucommonstrdlg.h"
#include "stores/StoreFiles.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

// Global handle to the template window, cleared both by the destructor and by FormClose once the
// window frees itself.
TTemplateForm* TemplateForm = nullptr;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kSection = "TEMPLATE";
const char* const kCaptionLead = "定型文の編集 - ";
const char* const kUntitled = "Untitled";
const char* const kModified = "（更新）";
const char* const kReconcileTitle = "Kelvadore";
constexpr int kIconStarting = 34;
// Windows virtual-key codes for F1 to F12 are consecutive, so VK_F1 + 4 is F5.
constexpr WORD kF5 = VK_F1 + 4;
constexpr int kIconPlain = 65;

// One keyword inserted at the caret. Its index in kKeywords is stored in the Tag of its menu item
// and tool button and is read back by KeywordClick.
struct TKeyword {
    const char* Name;
    const char* Caption;
    const char* Text;
    const char* Button;  // tool button caption, or null
};
const TKeyword kKeywords[] = {
    {"KeyYear", "西暦  yyyy  <&YEAR>", "<YEAR>", "西暦"},
    {"KeyDate", "日付  mm/dd  <&DATE>", "<DATE>", "日付"},
    {"KeyDayOfWeek", "曜日  aaa  <DAYOF&WEEK>", "<DAYOFWEEK>", "曜日"},
    {"KeyTime", "時間  hh:nn:ss  <&TIME>", "<TIME>", "時刻"},
    {"KeyMonth", "月  mm  <&MONTH>", "<MONTH>", nullptr},
    {"KeyDay", "日  dd  <D&AY>", "<DAY>", nullptr},
    {"KeyHour", "時  hh  <&HOUR>", "<HOUR>", nullptr},
    {"KeyMin", "分  nn  <MI&N>", "<MIN>", nullptr},
    {"KeySec", "秒  ss  <&SEC>", "<SEC>", nullptr},
};

}  // namespace

TTemplateForm::TTemplateForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("TemplateForm");
    SetCaption(AnsiString(kCaptionLead) + kUntitled);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    SetBounds(100, 100, 728, 378);

    // Wraps a member handler taking only a sender into the event type the controls expect,
    // capturing this.
    auto on = [this](void (TTemplateForm::*H)(TObject*)) { return [this, H](TObject* s) { (this->*H)(s); }; };
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    TMenuItem* bar = MainMenu->Items();
    TMenuItem* file = stores::AddMenuItem(this, bar, "FileMenu", "ファイル(&F)", 0, nullptr);
    stores::AddMenuItem(this, file, "NewTemplate", "新規作成(&N)", ShortCut('N', ssCtrl), on(&TTemplateForm::NewClick));
    stores::AddMenuItem(this, file, "SaveTemplate", "上書保存(&N)", ShortCut('S', ssCtrl), on(&TTemplateForm::SaveClick));
    stores::AddMenuItem(this, file, "", "-", 0, nullptr);
    stores::AddMenuItem(this, file, "CloseWindow", "終了(&X)", 0, [this](TObject*) { Close(); });
    TMenuItem* edit = stores::AddMenuItem(this, bar, "EditMenu", "編集(&E)", 0, on(&TTemplateForm::EditMenuClick));
    stores::AddMenuItem(this, edit, "EditUndo", "元に戻す(&U)", ShortCut('Z', ssCtrl), [this](TObject*) { Memo->Undo(); });
    stores::AddMenuItem(this, edit, "EditRedo", "やり直す(&R)", ShortCut('Z', ssCtrl | ssShift), [this](TObject*) { Memo->Redo(); });
    stores::AddMenuItem(this, edit, "", "-", 0, nullptr);
    stores::AddMenuItem(this, edit, "EditCut", "切り取り(&T)", ShortCut('X', ssCtrl), [this](TObject*) { Memo->CutToClipboard(); });
    stores::AddMenuItem(this, edit, "EditCopy", "コピー(C)", ShortCut('C', ssCtrl), [this](TObject*) { Memo->CopyToClipboard(); });
    stores::AddMenuItem(this, edit, "EditPaste", "貼り付け(&P)", ShortCut('V', ssCtrl),
            [this](TObject*) { Memo->PasteFromClipboard(); });
    stores::AddMenuItem(this, edit, "ReplaceClip", "クリップボード交換(&E)", 0, [this](TObject*) { Main->SwapClipboard(Memo); });
    stores::AddMenuItem(this, edit, "PasteFromFile", "ファイルから貼り付け(&F)", 0,
            [this](TObject*) { Main->PasteFromFile(Memo, OpenDialog); });
    stores::AddMenuItem(this, edit, "", "-", 0, nullptr);
    stores::AddMenuItem(this, edit, "SelectAll", "全て選択(&A)", 0, [this](TObject*) { Memo->SelectAll(); });
    stores::AddMenuItem(this, edit, "SelectLine", "行選択(&L)", 0, [this](TObject*) { Main->SelectLine(Memo); });
    stores::AddMenuItem(this, edit, "SelectWord", "単語選択(&W)", 0, [this](TObject*) { Main->SmartSelect(Memo, 0); });
    stores::AddMenuItem(this, edit, "", "-", 0, nullptr);
    stores::AddMenuItem(this, edit, "DeleteSel", "削除(&D)", 0, [this](TObject*) { Memo->ClearSelection(); });
    TMenuItem* keys = stores::AddMenuItem(this, bar, "KeywordMenu", "キーワード(&K)", 0, nullptr);
    // Every keyword gets a menu item whose Tag is its table index.
    for (size_t i = 0; i < std::size(kKeywords); ++i)
        stores::AddMenuItem(this, keys, kKeywords[i].Name, kKeywords[i].Caption, 0, on(&TTemplateForm::KeywordClick))->Tag =
            static_cast<int>(i);
    TMenuItem* help = stores::AddMenuItem(this, bar, "HelpMenu", "ヘルプ(&H)", 0, on(&TTemplateForm::HelpMenuClick));
    stores::AddMenuItem(this, help, "HelpList", "ヘルプ(&H)", 0, nullptr);
    stores::AddMenuItem(this, help, "", "-", 0, nullptr);
    stores::AddMenuItem(this, help, "ScriptInfo", "ケルヴァドールスクリプトの情報(&A)", 0, nullptr);
    stores::AddMenuItem(this, help, "About", "情報(&A)", 0, [this](TObject*) {
        // The About box deletes itself when it closes.
        (new TAboutForm(this))->ShowModal();
    });
    SetMenu(MainMenu);

    StatusBar = stores::AddStatusBar(this, 400);
    ToolBar = stores::AddCaptionToolBar(this);
    // An empty caption makes a separator, and an empty name leaves the button unnamed, so
    // FindComponent cannot reach those buttons.
    auto button = [this](const char* Name, const char* Caption, TNotifyEvent Click) {
        auto* b = new TToolButton(this);
        if (*Name) b->SetName(Name);
        b->SetCaption(Caption);
        if (!*Caption) b->SetStyle(tbsSeparator);
        b->SetAutoSize(true);
        b->OnClick = std::move(Click);
        b->SetParent(ToolBar);
        return b;
    };
    button("NewButton", "新規", on(&TTemplateForm::NewClick));
    button("SaveButton", "上書保存", on(&TTemplateForm::SaveClick));
    button("", "", nullptr);
    for (size_t i = 0; i < std::size(kKeywords); ++i)
        if (kKeywords[i].Button) button("", kKeywords[i].Button, on(&TTemplateForm::KeywordClick))->Tag = static_cast<int>(i);
    button("", "", nullptr);
    UpButton = button("UpButton", "上", on(&TTemplateForm::MoveUpClick));
    DownButton = button("DownButton", "下", on(&TTemplateForm::MoveDownClick));
    UpButton->SetEnabled(false);
    DownButton->SetEnabled(false);

    ListPanel = stores::AddLeftPanel(this, "ListPanel", 211);
    TemplateList = new TListView(this);
    TemplateList->SetName("TemplateList");
    TemplateList->SetParent(ListPanel);
    TemplateList->SetAlign(alClient);
    TemplateList->SetViewStyle(vsReport);
    TemplateList->SetColumnClick(false);
    TemplateList->AddColumn("名称", 150);
    TemplateList->AddColumn("参照", 50);
    if (Main) TemplateList->SetSmallImages(Main->SmallIcons());
    TemplateList->OnChange = on(&TTemplateForm::TemplateListChange);
    TemplateList->OnDblClick = on(&TTemplateForm::TemplateListDblClick);
    TemplateList->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { TemplateListKeyDown(s, k, sh); };
    // The current template's row is drawn bold.
    TemplateList->OnCustomDrawItem = [this](TListView*, TListItem* Item, TListCellStyle& Style) {
        auto* data = static_cast<TplData*>(Item->Data);
        // Compares the row's file with CurrentFile, so SetCurrentTemplate must invalidate the list
        // for the bold row to move.
        if (data && !CurrentFile.empty() && data->FileName == CurrentFile) Style.Bold = true;
    };
    Splitter = new TSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetParent(this);
    Splitter->SetAlign(alLeft);
    Splitter->SetWidth(4);
    Splitter->SetLeft(ListPanel->Width());

    Memo = NewObject<TEditor>(this);
    Memo->SetName("Memo");
    Memo->SetParent(this);
    Memo->SetAlign(alClient);
    Memo->SetScrollBars(ssBoth);
    if (Main) Memo->SetLexer(Main->HTMLLexer);
    Memo->SetWantTabs(true);
    Memo->SetWantReturns(true);
    Memo->SetUndoListMax(64);
    // A template is inserted at other carets: blanks that padded a line up to a click past its
    // end would land inside the user's pages, so the caret stays within the text here.
    Memo->Caret()->SetFreeCaret(false);
    Memo->OnChange = on(&TTemplateForm::MemoChange);
    Memo->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MemoMouseDown(s, b, sh, x, y); };
    Memo->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MemoMouseUp(s, b, sh, x, y); };
    Memo->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { MemoMouseMove(s, sh, x, y); };
    Memo->OnDblClick = on(&TTemplateForm::MemoDblClick);
    Memo->OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool&) { Memo->Perform(WM_VSCROLL, SB_LINEDOWN, 0); };
    Memo->OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool&) { Memo->Perform(WM_VSCROLL, SB_LINEUP, 0); };
    Memo->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyDown(s, k, sh); };
    Memo->OnKeyPress = [this](TObject* s, char& k) { MemoKeyPress(s, k); };

    TemplateListMenu = new TPopupMenu(this);
    TemplateListMenu->SetName("TemplateListMenu");
    TMenuItem* pm = TemplateListMenu->Items();
    stores::AddMenuItem(this, pm, "OpenItem", "開く(&O)", 0, on(&TTemplateForm::OpenItemClick));
    stores::AddMenuItem(this, pm, "StartingItem", "初期挿入(&S)", 0, on(&TTemplateForm::StartingClick));
    stores::AddMenuItem(this, pm, "", "-", 0, nullptr);
    stores::AddMenuItem(this, pm, "RenameItem", "名称の変更(&R)", 0, on(&TTemplateForm::RenameClick));
    stores::AddMenuItem(this, pm, "DeleteItem", "削除(&D)", 0, on(&TTemplateForm::DeleteClick));
    stores::AddMenuItem(this, pm, "", "-", 0, nullptr);
    // F5 is also handled in FormKeyDown, so a refresh works without the menu open.
    stores::AddMenuItem(this, pm, "RefreshItem", "最新の情報に更新(&R)", kF5, on(&TTemplateForm::RefreshClick));
    stores::AddMenuItem(this, pm, "", "-", 0, nullptr);
    stores::AddMenuItem(this, pm, "MoveUpItem", "上に移動(&U)", 0, on(&TTemplateForm::MoveUpClick));
    stores::AddMenuItem(this, pm, "MoveDownItem", "下に移動(&D)", 0, on(&TTemplateForm::MoveDownClick));
    TemplateListMenu->OnPopup = on(&TTemplateForm::TemplateListMenuPopup);
    TemplateList->SetPopupMenu(TemplateListMenu);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    OpenDialog->SetFilter(
        "関連ファイル(*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini)|"
        "*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini|全て(*.*)|*.*");

    OnShow = on(&TTemplateForm::FormShow);
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TTemplateForm::~TTemplateForm()
{
    if (TemplateForm == this) TemplateForm = nullptr;
    ClearRows();
}

AnsiString TTemplateForm::TemplateFolder() const
{
    return Main && Main->AppInfo ? Main->AppInfo->TemplateFolder : ProgramFolder() + "/Template";
}

// Rows and their data ------------------------------------------------------------------------------

TTemplateForm::TplData* TTemplateForm::DataOf(int Row) const
{
    // Returns null for an index outside the list instead of reaching past the rows.
    return Row >= 0 && Row < TemplateList->ItemCount() ? static_cast<TplData*>(TemplateList->Items(Row)->Data)
                                                       : nullptr;
}

TTemplateForm::TplData* TTemplateForm::SelectedData() const
{
    TListItem* item = TemplateList->Selected();
    return item ? static_cast<TplData*>(item->Data) : nullptr;
}

// The row's Data points into the unique_ptr kept in FRowData at the same index. The two stay
// parallel only if every insert and delete touches both at the same position.
void TTemplateForm::AddRow(int Index, std::unique_ptr<TplData> Data)
{
    TListItem* item = TemplateList->InsertItem(Index);
    item->SetCaption(Data->Title);
    item->SubItems()->Add(IntToStr(Data->Count));
    item->SetImageIndex(Data->Starting ? kIconStarting : kIconPlain);
    item->Data = Data.get();
    FRowData.insert(FRowData.begin() + Index, std::move(Data));
}

// The list items are cleared before the data they point to is freed, so no row is left pointing at
// released memory.
void TTemplateForm::ClearRows()
{
    TemplateList->ClearItems();
    FRowData.clear();
}

// An untitled template, or a file with no Title entry in Template.ini, shows the Untitled caption.
AnsiString TTemplateForm::TitleOf(const AnsiString& FileName) const
{
    if (FileName.empty()) return kUntitled;
    TIniFile ini(TemplateFolder() + "/Template.ini");
    return ini.ReadString(FileName, "Title", kUntitled);
}

void TTemplateForm::ShowCaption(bool Modified)
{
    AnsiString caption = kCaptionLead + TitleOf(CurrentFile);
    if (Modified) caption += kModified;
    SetCaption(caption);
}

void TTemplateForm::SetCurrentTemplate(const AnsiString& Name)
{
    CurrentFile = Name;
    TemplateList->Invalidate();
}

// The order list --------------------------------------------------------------------------------

void TTemplateForm::SyncFileList(TStrings* List)
{
    const AnsiString folder = TemplateFolder();
    const AnsiString lst = folder + "/Template.lst";
    TStringList files;
    TMain::ListFiles(&files, folder, "*.tpl;");
    if (!FileExists(lst)) {
        for (int i = 0; i < files.Count(); ++i) List->Add(files[i]);
        return;
    }
    TStringList stored;
    stored.LoadFromFile(lst);
    // Each entry stands for the file it names (letter case ignored); what names no file of the
    // folder, or names one a second time, goes with the removal message.
    const stores::TOrder order = stores::ReconcileOrder(files, stored, ".tpl");
    for (const AnsiString& name : order.Names) List->Add(name);
    for (const AnsiString& name : order.Added)
        Application->MessageBox("新たな定型文データ " + name + " が見つかりました。データリストに追加し再構成します。",
                                kReconcileTitle, MB_OK | MB_ICONINFORMATION);
    for (const AnsiString& name : order.Removed)
        Application->MessageBox("データリストが存在しないデータファイル " + name + " を記録していました。データリストから削除し再構成します。",
                                kReconcileTitle, MB_OK | MB_ICONINFORMATION);
}

// Rebuilds rows from the reconciled order, then writes that order back. Files that were added or
// removed therefore produce their messages only once.
void TTemplateForm::RefreshList()
{
    ClearRows();
    TStringList names;
    SyncFileList(&names);
    TIniFile ini(TemplateFolder() + "/Template.ini");
    TemplateList->BeginUpdate();
    for (int i = 0; i < names.Count(); ++i) {
        auto data = std::make_unique<TplData>();
        data->FileName = names[i];
        data->Starting = ini.ReadInteger(names[i], "Starting", 0) != 0;
        data->Count = ini.ReadInteger(names[i], "Count", 0);
        data->Title = ini.ReadString(names[i], "Title", kUntitled);
        AddRow(TemplateList->ItemCount(), std::move(data));
    }
    TemplateList->EndUpdate();
    // Reselects the open template's row after the rebuild, matching by file name.
    if (!CurrentFile.empty())
        for (int i = 0; i < TemplateList->ItemCount(); ++i)
            if (DataOf(i)->FileName == CurrentFile) TemplateList->SetSelected(TemplateList->Items(i));
    UpdateMoveButtons();
    SaveOrderList();
}

// Writes one file name per line with CRLF, in the list's current order, which includes moves made
// with MoveRow.
void TTemplateForm::SaveOrderList()
{
    AnsiString text;
    for (int i = 0; i < TemplateList->ItemCount(); ++i) text += DataOf(i)->FileName + "\r\n";
    WriteFileReplacing(TemplateFolder() + "/Template.lst", text);
}

// Loading and saving -----------------------------------------------------------------------------

void TTemplateForm::LoadTemplate(const AnsiString& Name)
{
    // Opening the template already being edited does nothing, so its unsaved changes survive.
    // Otherwise the user may save, discard or cancel before the text is replaced.
    if (Name == CurrentFile || !QuerySave()) return;
    Memo->Lines()->LoadFromFile(TemplateFolder() + PathDelim + Name);
    Memo->SetModified(false);
    SetCurrentTemplate(Name);
    ShowCaption(false);
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TTemplateForm::WriteText(const AnsiString& Name)
{
    // The file is replaced whole or not at all: a failed write keeps the old template.
    WriteFileReplacing(TemplateFolder() + PathDelim + Name, Memo->Lines()->GetTextStr());
}

bool TTemplateForm::SaveAsNew(const AnsiString& Name)
{
    if (!Name.empty()) {
        WriteText(Name);
        ShowCaption(false);
    } else {
        const AnsiString path = stores::FreeTimeStampedPath(TemplateFolder(), ".tpl");
        const AnsiString title = AskText(this, this, "この定型文に名称を付けてください。", "", kUntitled);
        if (title.empty()) return false;
        const AnsiString name = stores::NameOf(path);
        WriteText(name);
        // The title lives in Template.ini under the file name, not in the .tpl file itself.
        TIniFile(TemplateFolder() + "/Template.ini").WriteString(name, "Title", title);
        SetCurrentTemplate(name);
        SetCaption(kCaptionLead + title);
    }
    Memo->SetModified(false);
    if (Memo->CanFocus()) Memo->SetFocus();
    // Refreshing adds the new file to the list and rewrites Template.lst.
    RefreshList();
    TemplateList->Invalidate();
    return true;
}

bool TTemplateForm::QuerySave()
{
    if (!Memo->Modified()) return true;
    const AnsiString title = TitleOf(CurrentFile);
    // Yes saves and No discards; each returns true so the caller goes on. Cancel, or any other
    // answer, returns false and stops the caller.
    switch (Application->MessageBox(title + " は更新されています。保存しますか？", stores::kTitle,
                                    MB_YESNOCANCEL | MB_ICONINFORMATION)) {
    case IDYES:
        // For an untitled text, cancelling the title prompt returns false, so closing or loading
        // is stopped as well.
        if (CurrentFile.empty()) return SaveAsNew("");
        WriteText(CurrentFile);
        Memo->SetModified(false);
        return true;
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Commands ----------------------------------------------------------------------------------------

void TTemplateForm::NewClick(TObject*)
{
    if (!QuerySave()) return;
    Memo->Lines()->Clear();
    // The cleared text is marked unmodified so the next QuerySave does not ask about it.
    Memo->SetModified(false);
    SetCaption(AnsiString(kCaptionLead) + kUntitled);
    SetCurrentTemplate("");
    RefreshList();
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TTemplateForm::SaveClick(TObject*) { SaveAsNew(CurrentFile); }

void TTemplateForm::KeywordClick(TObject* Sender)
{
    auto* c = dynamic_cast<TComponent*>(Sender);
    // Any sender without a valid table index in its Tag is ignored.
    const int i = c ? c->Tag : -1;
    if (i < 0 || i >= static_cast<int>(std::size(kKeywords))) return;
    // The keyword replaces the current selection, or is inserted at the caret when nothing is
    // selected.
    Memo->SetSelText(kKeywords[i].Text);
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TTemplateForm::OpenItemClick(TObject*)
{
    if (TplData* d = SelectedData()) LoadTemplate(d->FileName);
}

void TTemplateForm::StartingClick(TObject*)
{
    TListItem* item = TemplateList->Selected();
    TplData* d = SelectedData();
    if (!d) return;
    // The flag is toggled, stored in Template.ini as 1 or 0, and shown through the row's icon
    // without rebuilding the list.
    d->Starting = !d->Starting;
    TIniFile(TemplateFolder() + "/Template.ini").WriteInteger(d->FileName, "Starting", d->Starting ? 1 : 0);
    item->SetImageIndex(d->Starting ? kIconStarting : kIconPlain);
}

void TTemplateForm::RenameClick(TObject*)
{
    TplData* d = SelectedData();
    if (!d) return;
    const AnsiString title = AskText(this, this, "この定型文の名称を入力してください。", "定型文の名称", d->Title);
    // A cancelled or blank answer leaves the title unchanged.
    if (title.empty()) return;
    TIniFile(TemplateFolder() + "/Template.ini").WriteString(d->FileName, "Title", title);
    // The caption is rebuilt with the new title and keeps the modified marker if the text is
    // unsaved.
    ShowCaption(Memo->Modified());
    RefreshList();
}

void TTemplateForm::DeleteClick(TObject*)
{
    TplData* d = SelectedData();
    if (!d) return;
    const AnsiString name = d->FileName;
    const AnsiString path = TemplateFolder() + PathDelim + name;
    // The method goes on only when the delete call returns false and the file no longer exists;
    // otherwise nothing else changes.
    if (Main->DeleteToRecycleBin(path, Handle()) || FileExists(path)) return;
    Show();
    // When the open template is deleted, the text is marked unmodified first so NewClick clears
    // the editor without asking to save it.
    if (name == CurrentFile) {
        Memo->SetModified(false);
        NewClick(this);
    }
    RefreshList();
}

void TTemplateForm::RefreshClick(TObject*) { RefreshList(); }

void TTemplateForm::MoveRow(int Step)
{
    TListItem* item = TemplateList->Selected();
    if (!item) return;
    const int from = item->Index(), to = from + Step;
    if (to < 0 || to >= TemplateList->ItemCount()) return;
    // The row's data is copied before the erase, because erasing the FRowData entry frees the
    // original.
    auto data = std::make_unique<TplData>(*DataOf(from));
    TemplateList->DeleteItem(from);
    FRowData.erase(FRowData.begin() + from);
    AddRow(to, std::move(data));
    TemplateList->SetSelected(TemplateList->Items(to));
    UpdateMoveButtons();
}

void TTemplateForm::MoveUpClick(TObject*) { MoveRow(-1); }
void TTemplateForm::MoveDownClick(TObject*) { MoveRow(1); }

// With 3 rows, row 0 disables Up and row 2 disables Down; when nothing is selected, both are off.
void TTemplateForm::UpdateMoveButtons()
{
    TListItem* item = TemplateList->Selected();
    UpButton->SetEnabled(item && item->Index() > 0);
    DownButton->SetEnabled(item && item->Index() < TemplateList->ItemCount() - 1);
}

void TTemplateForm::TemplateListChange(TObject*) { UpdateMoveButtons(); }

void TTemplateForm::TemplateListDblClick(TObject*) { OpenItemClick(this); }

void TTemplateForm::TemplateListKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Space or Enter opens the selected template, and the key is swallowed so the list does not
    // act on it too.
    if ((Key == VK_SPACE || Key == VK_RETURN) && SelectedData()) {
        Key = 0;
        OpenItemClick(this);
    }
}

void TTemplateForm::TemplateListMenuPopup(TObject*)
{
    TListItem* item = TemplateList->Selected();
    TplData* d = SelectedData();
    // These names must match those given in the constructor; FindComponent's result is used
    // without a null check.
    for (const char* name : {"OpenItem", "StartingItem", "RenameItem", "DeleteItem", "RefreshItem"})
        static_cast<TMenuItem*>(FindComponent(name))->SetEnabled(d != nullptr);
    static_cast<TMenuItem*>(FindComponent("StartingItem"))->SetChecked(d && d->Starting);
    static_cast<TMenuItem*>(FindComponent("MoveUpItem"))->SetEnabled(item && item->Index() > 0);
    static_cast<TMenuItem*>(FindComponent("MoveDownItem"))
        ->SetEnabled(item && item->Index() < TemplateList->ItemCount() - 1);
}

void TTemplateForm::EditMenuClick(TObject*)
{
    // Items are enabled each time the menu opens, from the editor's undo and redo state, its
    // selection and the clipboard's text.
    const bool selection = Memo->SelLength() != 0;
    static_cast<TMenuItem*>(FindComponent("EditUndo"))->SetEnabled(Memo->CanUndo());
    static_cast<TMenuItem*>(FindComponent("EditRedo"))->SetEnabled(Memo->CanRedo());
    for (const char* name : {"EditCopy", "EditCut", "DeleteSel"})
        static_cast<TMenuItem*>(FindComponent(name))->SetEnabled(selection);
    static_cast<TMenuItem*>(FindComponent("EditPaste"))
        ->SetEnabled(Clipboard()->HasFormat(CF_TEXT) && !Clipboard()->AsText().empty());
}

void TTemplateForm::HelpMenuClick(TObject*)
{
    // The help list is cleared and rebuilt on every opening of the menu.
    auto* list = static_cast<TMenuItem*>(FindComponent("HelpList"));
    TMain::ClearMenuItems(list);
    Main->BuildHelpListMenu(list);
}

// Window events -------------------------------------------------------------------------------------

void TTemplateForm::FireWindowEvent(uint8_t Kind)
{
    // Nothing is fired when no script engine is loaded. The caller passes kind 0 on show and kind
    // 1 on close.
    if (!Main || !Main->Script) return;
    TKvsScript::EventInfo info;
    info.Button = mbLeft;
    Main->Script->FireEvent(this, Kind, info);
}

void TTemplateForm::FormShow(TObject*)
{
    // The editor takes the main editor's settings each time the window is shown.
    if (Main && Main->Memo) TMain::CopyEditorSettings(Main->Memo, Memo);
    TIniFile ini(TMain::ResolveIniFile(kIni));
    // Defaults match the constructor's bounds and column widths for a first run with no saved
    // values.
    SetBounds(ini.ReadInteger(kSection, "Left", 100), ini.ReadInteger(kSection, "Top", 100),
              ini.ReadInteger(kSection, "Width", 728), ini.ReadInteger(kSection, "Height", 378));
    ListPanel->SetWidth(ini.ReadInteger(kSection, "ListWidth", 211));
    TemplateList->SetColumnWidth(0, ini.ReadInteger(kSection, "ListColumn0", 150));
    TemplateList->SetColumnWidth(1, ini.ReadInteger(kSection, "ListColumn1", 50));
    RefreshList();
    FireWindowEvent(0);
}

// Closing is refused when the save question is cancelled or an untitled save is abandoned.
void TTemplateForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = QuerySave(); }

void TTemplateForm::FormClose(TObject*, TCloseAction& Action)
{
    FireWindowEvent(1);
    TIniFile ini(TMain::ResolveIniFile(kIni));
    ini.WriteInteger(kSection, "Top", Top());
    ini.WriteInteger(kSection, "Left", Left());
    ini.WriteInteger(kSection, "Width", Width());
    ini.WriteInteger(kSection, "Height", Height());
    ini.WriteInteger(kSection, "ListWidth", ListPanel->Width());
    ini.WriteInteger(kSection, "ListColumn0", TemplateList->ColumnWidth(0));
    ini.WriteInteger(kSection, "ListColumn1", TemplateList->ColumnWidth(1));
    // The order is saved before ClearRows, because SaveOrderList reads the file names from the
    // rows.
    SaveOrderList();
    ClearRows();
    if (Main)
        if (TMenuItem* item = Main->Item("ShowTemplate")) item->SetChecked(false);
    // The form frees itself after closing, so the global handle is cleared here for the next open
    // to create a fresh window.
    Action = caFree;
    TemplateForm = nullptr;
}

void TTemplateForm::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // Only a plain F5 refreshes; F5 with any modifier falls through.
    if (Key == kF5 && Shift == 0) {
        Key = 0;
        RefreshList();
        return;
    }
    if (Key == VK_ESCAPE) {
        Close();
        // The window stayed open: the key drops the editor's selection.
        if (Visible() && Memo->Selected()) Memo->CleanSelection();
        Key = 0;
    }
}

// The editor ----------------------------------------------------------------------------------------

void TTemplateForm::MemoChange(TObject*)
{
    // The marker is appended only once, on the first change after loading or saving.
    if (Memo->Modified() && AnsiFind(Caption(), kModified) == AnsiString::npos) SetCaption(Caption() + kModified);
}

void TTemplateForm::MemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Kept for MemoDblClick, which receives no coordinates of its own.
    FLastMouse = TPoint{X, Y};
    TKvsScript::EventInfo info;
    info.X = X;
    info.Y = Y;
    info.Button = Button;
    info.Shift = Shift;
    // When a script handles the event and its FireEvent returns false, the default mouse-down
    // action is skipped.
    if (Main->Script && !Main->Script->FireEvent(Sender, 3, info)) return;
    Main->EditorMouseDownAction(Memo, Shift, X, Y);
}

void TTemplateForm::MemoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Main->Script) return;
    TKvsScript::EventInfo info;
    info.X = X;
    info.Y = Y;
    info.Button = Button;
    info.Shift = Shift;
    Main->Script->FireEvent(Sender, 4, info);
}

void TTemplateForm::MemoMouseMove(TObject*, TShiftState Shift, int X, int Y) { Main->EditorMouseCursor(Memo, Shift, X, Y); }

// Reports the position of the last mouse-down, and the word is selected only when no script stops
// it.
void TTemplateForm::MemoDblClick(TObject* Sender)
{
    TKvsScript::EventInfo info;
    info.X = FLastMouse.x;
    info.Y = FLastMouse.y;
    if (Main->Script && !Main->Script->FireEvent(Sender, 5, info)) return;
    Main->SmartSelect(Memo, 0);
}

void TTemplateForm::MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    // Kept for MemoKeyPress, whose event carries no shift state.
    FLastShift = Shift;
    // The menu key is reported to the script as a right click at 0,0, and the common key handling
    // is skipped for it.
    if (Key == VK_APPS) {
        if (Main->Script) {
            TKvsScript::EventInfo info;
            info.X = 0;
            info.Y = 0;
            info.Button = mbRight;
            info.Shift = Shift | ssRight;
            Main->Script->FireEvent(Sender, 3, info);
        }
        return;
    }
    Main->EditorCommonKey(Memo, Key, Shift);
}

void TTemplateForm::MemoKeyPress(TObject*, char& Key) { Main->EditorTabKey(Memo, Key, FLastShift); }
