// The favourite organiser: the group tree and the list, new favourites and groups, renames, deletes and moves by drag and drop.
#include "stores/Ufavoriteeditor.h"

#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "stores/StoreFiles.h"
#include "stores/Ufavoriteedit.h"
#include "stores/Uregfavorite.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

// Cleared by the destructor only while it still points at that instance.
TFavoriteEditorForm* FavoriteEditorForm = nullptr;

namespace {

// The settings file for the window's size and splitter width, read and written through
// TMain::ResolveIniFile.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "FAVORITEEDITOR";
// Text shown in the kind column of group rows.
const char* const kGroupKind = "グループ";
const char* const kMoveFailed = "ファイル／グループの移動に失敗しました。";


// True for files and folders alike, whenever FileStatus succeeds on the path.
bool PathExists(const AnsiString& Path)
{
    TDirEntry e;
    return FileStatus(Path, e);
}

}  // namespace

TFavoriteEditorForm::TFavoriteEditorForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FavoriteEditorForm");
    SetCaption("お気に入りの整理");
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 725, 372);
    SetKeyPreview(true);
    // Wraps a member handler as an event bound to this form, so one line wires each menu item or
    // button.
    auto on = [this](void (TFavoriteEditorForm::*H)(TObject*)) { return [this, H](TObject* s) { (this->*H)(s); }; };

    NewMenu = new TPopupMenu(this);
    NewMenu->SetName("NewMenu");
    stores::AddMenuItem(this, NewMenu->Items(), "NewGroupDrop", "グループ", 0, on(&TFavoriteEditorForm::NewGroupClick));
    // NewMenu is the drop-down part of NewButton; clicking the button itself always starts a new
    // favourite.
    stores::AddMenuItem(this, NewMenu->Items(), "NewFavoriteDrop", "お気に入り", 0, on(&TFavoriteEditorForm::NewFavoriteClick));

    ToolBar = stores::AddCaptionToolBar(this);
    auto button = [this](const char* N, const char* Caption, const char* Hint, TNotifyEvent Click) {
        auto* b = new TToolButton(this);
        b->SetName(N);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetAutoSize(true);
        b->OnClick = std::move(Click);
        b->SetParent(ToolBar);
        return b;
    };
    UpButton = button("UpButton", "上へ", "上位フォルダに移動", on(&TFavoriteEditorForm::UpClick));
    NewButton = button("NewButton", "新規作成", "新しいお気に入りの新規作成", on(&TFavoriteEditorForm::NewFavoriteClick));
    NewButton->SetStyle(tbsDropDown);
    NewButton->SetDropdownMenu(NewMenu);
    DeleteButton = button("DeleteButton", "削除", "フォルダ／ファイルの削除", on(&TFavoriteEditorForm::DeleteRowClick));
    EditButton = button("EditButton", "編集", "データの編集", on(&TFavoriteEditorForm::EditClick));

    StatusBar = stores::AddStatusBar(this, 700);
    LeftPanel = stores::AddLeftPanel(this, "LeftPanel", 195);
    DirTree = new TTreeView(this);
    DirTree->SetName("DirTree");
    DirTree->SetParent(LeftPanel);
    DirTree->SetAlign(alClient);
    // In-place editing is allowed so that groups can be renamed, through DirTreeEdited.
    DirTree->SetReadOnly(false);
    if (Main) DirTree->SetImages(Main->SmallIcons());
    DirTree->OnChange = [this](TObject* s, TTreeNode* n) { DirTreeChange(s, n); };
    DirTree->OnEdited = [this](TObject* s, TTreeNode* n, AnsiString& t) { DirTreeEdited(s, n, t); };
    // Each node owns the TNodeInfo in its Data. This handler frees it, so ClearNodes and
    // DeleteNode release the infos.
    DirTree->OnDeletion = [this](TObject* s, TTreeNode* n) { DirTreeDeletion(s, n); };
    // The tree and the list share DragOver, which accepts only drags that come from DataList.
    DirTree->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        DragOver(s, src, x, y, st, a);
    };
    DirTree->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { DirTreeDragDrop(s, src, x, y); };
    Splitter = new TSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetParent(this);
    Splitter->SetAlign(alLeft);
    Splitter->SetWidth(4);
    // The splitter is placed at the panel's width so it lands just right of the left-aligned
    // panel.
    Splitter->SetLeft(LeftPanel->Width());

    DataList = new TListView(this);
    DataList->SetName("DataList");
    DataList->SetParent(this);
    DataList->SetAlign(alClient);
    DataList->SetViewStyle(vsReport);
    // Rows can be renamed in place; DataListEdited does the rename on disk.
    DataList->SetReadOnly(false);
    DataList->SetColumnClick(false);
    if (Main) DataList->SetSmallImages(Main->SmallIcons());
    DataList->AddColumn("名称", 120);
    DataList->AddColumn("種類", 100);
    DataList->AddColumn("参照数", 60);
    // Column 2 is the use count.
    DataList->SetColumnAlignment(2, taRightJustify);
    DataList->AddColumn("登録先", 300);
    DataList->AddColumn("日付", 115);
    DataList->OnChange = on(&TFavoriteEditorForm::DataListChange);
    DataList->OnDblClick = on(&TFavoriteEditorForm::DataListDblClick);
    DataList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        DataListMouseDown(s, b, sh, x, y);
    };
    DataList->OnEdited = [this](TObject* s, TListItem* i, AnsiString& t) { DataListEdited(s, i, t); };
    DataList->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        DragOver(s, src, x, y, st, a);
    };
    DataList->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { DataListDragDrop(s, src, x, y); };

    TreeMenu = new TPopupMenu(this);
    TreeMenu->SetName("TreeMenu");
    stores::AddMenuItem(this, TreeMenu->Items(), "DeleteGroup", "削除(&D)", 0, on(&TFavoriteEditorForm::DeleteGroupClick));
    stores::AddMenuItem(this, TreeMenu->Items(), "RenameGroup", "名前の変更(&R)", 0, on(&TFavoriteEditorForm::RenameGroupClick));
    stores::AddMenuItem(this, TreeMenu->Items(), "CreateGroup", "グループの作成(&G)", 0, on(&TFavoriteEditorForm::NewGroupClick));
    TreeMenu->OnPopup = on(&TFavoriteEditorForm::TreeMenuPopup);
    DirTree->SetPopupMenu(TreeMenu);

    ListMenu = new TPopupMenu(this);
    ListMenu->SetName("ListMenu");
    TMenuItem* lm = ListMenu->Items();
    stores::AddMenuItem(this, lm, "EditRow", "編集(&E)", ShortCut('E', ssCtrl), on(&TFavoriteEditorForm::EditClick));
    // Copy and Cut have no handler and are never enabled.
    stores::AddMenuItem(this, lm, "CopyRow", "コピー(&C)", ShortCut('C', ssCtrl), nullptr)->SetEnabled(false);
    stores::AddMenuItem(this, lm, "CutRow", "切り取り(&C)", ShortCut('X', ssCtrl), nullptr)->SetEnabled(false);
    stores::AddMenuItem(this, lm, "DeleteRow", "削除(&D)", 0, on(&TFavoriteEditorForm::DeleteRowClick));
    stores::AddMenuItem(this, lm, "RenameRow", "名前の変更(&R)", ShortCut('R', ssCtrl), on(&TFavoriteEditorForm::RenameRowClick));
    TMenuItem* create = stores::AddMenuItem(this, lm, "CreateMenu", "新規作成(&C)", 0, nullptr);
    stores::AddMenuItem(this, create, "CreateGroupRow", "グループ(&G)", ShortCut('N', ssCtrl), on(&TFavoriteEditorForm::NewGroupClick));
    stores::AddMenuItem(this, create, "CreateFavoriteRow", "お気に入り(&D)", 0, on(&TFavoriteEditorForm::NewFavoriteClick));
    ListMenu->OnPopup = on(&TFavoriteEditorForm::ListMenuPopup);
    DataList->SetPopupMenu(ListMenu);

    TreeChangeTimer = new TTimer(this);
    TreeChangeTimer->SetEnabled(false);
    // DirTreeChange restarts this 50 ms timer on each change, so a quick run of selections leads
    // to a single refresh.
    TreeChangeTimer->SetInterval(50);
    TreeChangeTimer->OnTimer = on(&TFavoriteEditorForm::TreeChangeTimerTimer);

    OnShow = on(&TFavoriteEditorForm::FormShow);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TFavoriteEditorForm::~TFavoriteEditorForm()
{
    if (FavoriteEditorForm == this) FavoriteEditorForm = nullptr;
    // Clearing the nodes runs DirTreeDeletion for each one, which frees every TNodeInfo.
    DirTree->ClearNodes();
}

TFavoriteEditorForm::TNodeInfo* TFavoriteEditorForm::InfoOf(const TTreeNode* Node)
{
    // Data is the TNodeInfo set by AddGroupNode or BuildTree.
    return Node ? static_cast<TNodeInfo*>(Node->Data) : nullptr;
}

void TFavoriteEditorForm::Warn(const AnsiString& Text)
{
    Application->MessageBox(Text, stores::kTitle, MB_OK | MB_ICONWARNING);
}

// Rows are told apart by icon alone, so every group row must carry kIconGroup; FillList and
// NewGroupClick both set it.
bool TFavoriteEditorForm::IsGroupRow(const TListItem* Item) { return Item && Item->ImageIndex() == favorites::kIconGroup; }

// The tree ----------------------------------------------------------------------------------------

TTreeNode* TFavoriteEditorForm::AddGroupNode(TTreeNode* Parent, const AnsiString& Name, const AnsiString& Path)
{
    TTreeNode* node = DirTree->AddChild(Parent, Name);
    node->SetImageIndex(favorites::kIconGroup);
    node->SetSelectedIndex(favorites::kIconGroupSelected);
    // The node owns this info until DirTreeDeletion frees it.
    node->Data = new TNodeInfo{Path};
    return node;
}

void TFavoriteEditorForm::BuildTree()
{
    // The whole tree is rebuilt from disk: one root node for the favourite folder, with every
    // subfolder below it.
    DirTree->ClearNodes();
    const AnsiString root = favorites::FavoriteFolder();
    TTreeNode* node = DirTree->AddChild(nullptr, favorites::kRootCaption);
    node->SetImageIndex(favorites::kIconRoot);
    node->SetSelectedIndex(favorites::kIconRoot);
    node->Data = new TNodeInfo{root};
    AddGroupNodes(node, root);
}

void TFavoriteEditorForm::AddGroupNodes(TTreeNode* Node, const AnsiString& Folder)
{
    // A folder linked back up the tree ends the walk there.
    for (TTreeNode* p = Node->Parent(); p; p = p->Parent()) {
        // For each ancestor, its folder is compared with Folder by device and inode. A FileStatus
        // failure on either side does not stop the walk.
        TDirEntry a, b;
        if (FileStatus(InfoOf(p)->Path, a) && FileStatus(Folder, b) && a.Device == b.Device && a.Inode == b.Inode)
            return;
    }
    // Depth first: each subfolder gets its node and then its own subfolders.
    for (const AnsiString& name : stores::SubFolders(Folder)) {
        const AnsiString path = Folder + PathDelim + name;
        AddGroupNodes(AddGroupNode(Node, name, path), path);
    }
}

TTreeNode* TFavoriteEditorForm::ChildGroupNode(const AnsiString& Name) const
{
    // Only the direct children of the selected node are searched, by caption, so callers rely on
    // the selected node being the folder shown in the list.
    TTreeNode* selected = DirTree->Selected();
    if (!selected) return nullptr;
    for (int i = 0; i < selected->Count(); ++i)
        if (selected->Item(i)->Text() == Name) return selected->Item(i);
    return nullptr;
}

void TFavoriteEditorForm::DirTreeDeletion(TObject*, TTreeNode* Node)
{
    delete InfoOf(Node);
    // Data is nulled after the free, so a second deletion call frees nothing.
    Node->Data = nullptr;
}

void TFavoriteEditorForm::DirTreeChange(TObject*, TTreeNode*)
{
    // Reported a moment later, so that moving through the tree with the keys stays quick.
    TreeChangeTimer->SetEnabled(false);
    // Turning the timer off and on again restarts the 50 ms wait from this change.
    TreeChangeTimer->SetEnabled(true);
}

void TFavoriteEditorForm::TreeChangeTimerTimer(TObject*)
{
    // The timer is one-shot. Other commands call this method directly to apply the selection at
    // once.
    TreeChangeTimer->SetEnabled(false);
    TTreeNode* node = DirTree->Selected();
    if (!node) return;
    // The list always follows the selected node's folder.
    CurrentFolder = InfoOf(node)->Path;
    ShowStatus();
    RefreshList();
    // Up is disabled on the root node.
    UpButton->SetEnabled(node->Parent() != nullptr);
}

void TFavoriteEditorForm::ShowStatus()
{
    const AnsiString root = favorites::FavoriteFolder();
    // The root prefix is cut off for display. For example, root "R" and folder "R/work" give
    // "(お気に入り)/work"; a folder outside the root is shown whole.
    const AnsiString rest = CurrentFolder.compare(0, root.size(), root) == 0 ? CurrentFolder.substr(root.size())
                                                                             : CurrentFolder;
    StatusBar->Panels(0)->SetText("(お気に入り)" + rest);
}

void TFavoriteEditorForm::Repath(TTreeNode* Node, const AnsiString& OldPrefix, const AnsiString& NewPrefix)
{
    // Rewrites every path in this subtree that starts with OldPrefix. For example, OldPrefix "F/A"
    // and NewPrefix "F/B" turn "F/A/x" into "F/B/x".
    if (TNodeInfo* info = InfoOf(Node); info && info->Path.compare(0, OldPrefix.size(), OldPrefix) == 0)
        info->Path = NewPrefix + info->Path.substr(OldPrefix.size());
    for (int i = 0; i < Node->Count(); ++i) Repath(Node->Item(i), OldPrefix, NewPrefix);
}

// The list ------------------------------------------------------------------------------------------

void TFavoriteEditorForm::RefreshList() { FillList(); }

void TFavoriteEditorForm::FillList()
{
    // Updates are held while the rows are rebuilt and released before the buttons are refreshed.
    DataList->BeginUpdate();
    DataList->ClearItems();
    std::vector<AnsiString> files, folders;
    // Groups are listed first, then the favourites, as ListSorted gives them.
    stores::ListSorted(CurrentFolder, ".dat", files, folders);
    for (const AnsiString& name : folders) {
        TListItem* item = DataList->AddItem();
        item->SetCaption(name);
        item->SubItems()->Add(kGroupKind);
        item->SetImageIndex(favorites::kIconGroup);
    }
    for (const AnsiString& name : files) {
        // Each favourite file is read as an ini file. The subitems go in the order kind, count,
        // path and date; OpenEditDialog reads the count and path at indexes 1 and 2.
        TIniFile ini(CurrentFolder + PathDelim + name);
        const AnsiString path = ini.ReadString("FAVORITE", "Path", "");
        TListItem* item = DataList->AddItem();
        // The caption has no ".dat"; the rename and move code adds it back.
        item->SetCaption(stores::WithoutExt(name));
        TStrings* sub = item->SubItems();
        sub->Add("Favorite " + ini.ReadString("SYSTEM", "Version", "-.--"));
        sub->Add(IntToStr(ini.ReadInteger("FAVORITE", "Count", 0)));
        sub->Add(path);
        sub->Add(ini.ReadString("FAVORITE", "Date", ""));
        item->SetImageIndex(favorites::IconOf(path));
    }
    DataList->EndUpdate();
    UpdateButtons();
}

void TFavoriteEditorForm::UpdateButtons()
{
    TListItem* item = DataList->Selected();
    DeleteButton->SetEnabled(item != nullptr);
    // Only favourite rows can be edited, but group rows can be deleted.
    EditButton->SetEnabled(item && !IsGroupRow(item));
}

void TFavoriteEditorForm::DataListChange(TObject*) { UpdateButtons(); }

void TFavoriteEditorForm::DataListDblClick(TObject*)
{
    TListItem* item = DataList->Selected();
    if (!item) return;
    if (!IsGroupRow(item)) {
        OpenEditDialog(true);
        return;
    }
    // The child node is looked up under the tree's current selection before that selection
    // changes.
    TTreeNode* node = ChildGroupNode(item->Caption());
    // CurrentFolder moves into the group even when no matching node is found; in that case the
    // list is not refilled.
    CurrentFolder = CurrentFolder + PathDelim + item->Caption();
    if (node) {
        DirTree->SetSelected(node);
        node->SetExpanded(true);
        // Called directly so the list follows at once instead of after the timer.
        TreeChangeTimerTimer(this);
    }
}

void TFavoriteEditorForm::DataListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The drag is started by hand: left button, not a double-click, over a row, after a 5-pixel
    // move.
    if (Button == mbLeft && !(Shift & ssDouble) && DataList->GetItemAt(X, Y)) DataList->BeginDrag(false, 5);
}

// Commands ------------------------------------------------------------------------------------------

void TFavoriteEditorForm::UpClick(TObject*)
{
    TTreeNode* node = DirTree->Selected();
    if (node && node->Parent()) {
        DirTree->SetSelected(node->Parent());
        TreeChangeTimerTimer(this);
    }
}

void TFavoriteEditorForm::OpenEditDialog(bool Editing)
{
    TListItem* item = DataList->Selected();
    // Editing needs a selected favourite row; a new favourite needs no row.
    if (Editing && (!item || IsGroupRow(item))) return;
    // The dialog lives on the stack, and on OK it calls FavoriteWritten before ShowModal returns.
    TFavoriteEditForm dialog(this);
    dialog.Folder = CurrentFolder;
    if (Editing) {
        dialog.Name->SetText(item->Caption());
        dialog.Count->SetText(item->SubItems()->Strings(1));
        dialog.Path->SetText(item->SubItems()->Strings(2));
        dialog.PreviousName = item->Caption();
    } else {
        // A new favourite starts with a count of 0 and an empty PreviousName.
        dialog.Count->SetText("0");
    }
    dialog.ShowModal();
}

void TFavoriteEditorForm::NewFavoriteClick(TObject*) { OpenEditDialog(false); }

void TFavoriteEditorForm::EditClick(TObject*) { OpenEditDialog(true); }

void TFavoriteEditorForm::FavoriteWritten(const AnsiString& Name, const AnsiString& Path, const AnsiString& Count,
                                          bool Editing)
{
    // An edit updates the selected row in place. A new favourite first drops any favourite row of
    // the same name, then adds a row.
    TListItem* item = Editing ? DataList->Selected() : nullptr;
    if (Editing && !item) return;
    if (!item) {
        // The file may have replaced a favourite of that name: its row goes.
        for (int i = 0; i < DataList->ItemCount(); ++i)
            if (!IsGroupRow(DataList->Items(i)) && DataList->Items(i)->Caption() == Name) DataList->DeleteItem(i--);
        item = DataList->AddItem();
    }
    item->SetCaption(Name);
    TStrings* sub = item->SubItems();
    sub->Clear();
    // Fixed version text and the current time, so the row matches a freshly written file without
    // reading it back.
    sub->Add("Favorite 4.00");
    // A count that is not a number is shown as 0.
    sub->Add(IntToStr(StrToIntDef(Count, 0)));
    sub->Add(Path);
    sub->Add(stores::DateTimeText(std::time(nullptr)));
    item->SetImageIndex(favorites::IconOf(Path));
    UpdateButtons();
}

void TFavoriteEditorForm::NewGroupClick(TObject*)
{
    AnsiString name = "NewGroup";
    // Picks the first free name. For example, if NewGroup and NewGroup(1) exist, the new group is
    // NewGroup(2).
    for (int n = 1; PathExists(CurrentFolder + PathDelim + name); ++n) name = "NewGroup(" + IntToStr(n) + ")";
    const AnsiString path = CurrentFolder + PathDelim + name;
    if (!ForceDirectory(path)) {
        Warn("フォルダの作成に失敗しました。\r\n既に同名のフォルダが存在している可能性があります。");
        return;
    }
    // The node goes under the selected node, which is taken to be the folder shown in the list.
    if (TTreeNode* selected = DirTree->Selected()) AddGroupNode(selected, name, path);
    // The new row goes to the top, is selected and opened for editing, so the user can name it
    // right away through DataListEdited.
    TListItem* row = DataList->InsertItem(0);
    row->SetCaption(name);
    row->SubItems()->Add(kGroupKind);
    row->SetImageIndex(favorites::kIconGroup);
    DataList->SetSelected(row);
    row->EditCaption();
}

void TFavoriteEditorForm::RenameRowClick(TObject*)
{
    if (TListItem* item = DataList->Selected()) item->EditCaption();
}

void TFavoriteEditorForm::DataListEdited(TObject*, TListItem* Item, AnsiString& S)
{
    // S is the proposed caption; setting S back to old makes the list keep the old caption.
    const AnsiString old = Item->Caption();
    if (S == old) return;
    // Bad characters are checked before an empty name.
    if (!TMain::IsValidFileName(S)) {
        Warn(stores::RefusedCharactersWarning("お気に入りの名前に次の文字は使用できません。"));
        S = old;
        return;
    }
    if (S.empty()) {
        Warn("名前が入力されていません。");
        S = old;
        return;
    }
    if (IsGroupRow(Item)) {
        const AnsiString from = CurrentFolder + PathDelim + old, to = CurrentFolder + PathDelim + S;
        if (!stores::RenameNoReplace(from, to)) {
            Warn("名前の変更に失敗しました。\r\n既に同名のお気に入り／グループが存在するか、ロックされている可能性があります。");
            S = old;
            return;
        }
        // The matching tree node gets the new caption, and the paths of its whole subtree are
        // rewritten.
        if (TTreeNode* node = ChildGroupNode(old)) {
            node->SetText(S);
            Repath(node, from, to);
        }
    } else if (!stores::RenameNoReplace(CurrentFolder + PathDelim + old + ".dat", CurrentFolder + PathDelim + S + ".dat")) {
        Warn("名前の変更に失敗しました。\r\n何度やってもこのメッセージが表示される場合は、いったん削除した後新しいお気に入りから作り直してください。");
        S = old;
    }
}

void TFavoriteEditorForm::RenameGroupClick(TObject*)
{
    TTreeNode* node = DirTree->Selected();
    // The root node cannot be renamed.
    if (node && node->Parent()) node->EditText();
}

void TFavoriteEditorForm::DirTreeEdited(TObject*, TTreeNode* Node, AnsiString& S)
{
    TNodeInfo* info = InfoOf(Node);
    const AnsiString old = Node->Text();
    // The root, a node without info or unchanged text is set back to the old caption.
    if (!info || !Node->Parent() || S == old) {
        S = old;
        return;
    }
    if (!TMain::IsValidFileName(S)) {
        Warn(stores::RefusedCharactersWarning("グループ名に次の文字は使用できません。"));
        S = old;
        return;
    }
    if (S.empty()) {
        Warn("グループ名が入力されていません。");
        S = old;
        return;
    }
    // The new path keeps the parent folder and swaps only the last part.
    const AnsiString from = info->Path, to = stores::FolderOf(info->Path) + PathDelim + S;
    if (!stores::RenameNoReplace(from, to)) {
        Warn("名前の変更に失敗しました。\r\n既に同名のグループが存在するか、ロックされている可能性があります。");
        S = old;
        return;
    }
    Repath(Node, from, to);
    // Moves CurrentFolder along when it is the renamed group or lies inside it. Matching from +
    // PathDelim keeps "F/AB" from matching "F/A".
    if (CurrentFolder == from || CurrentFolder.compare(0, from.size() + 1, from + PathDelim) == 0)
        CurrentFolder = to + CurrentFolder.substr(from.size());
    ShowStatus();
    // When the parent's folder is shown, the list still holds the group under its old name, so it
    // is filled again.
    if (DirTree->Selected() == Node->Parent()) FillList();
}

void TFavoriteEditorForm::DeleteRowClick(TObject*)
{
    TListItem* item = DataList->Selected();
    if (!item) return;
    const AnsiString name = item->Caption();
    const AnsiString base = CurrentFolder + PathDelim + name;
    const bool group = IsGroupRow(item);
    // The result of DeleteToRecycleBin is not used. Whether the delete happened is judged by what
    // still exists on disk afterwards.
    Main->DeleteToRecycleBin(group ? base : base + ".dat", Handle());
    // The tree node goes only once the folder itself is gone.
    if (group && !PathExists(base))
        if (TTreeNode* node = ChildGroupNode(name)) DirTree->DeleteNode(node);
    // The row goes only when neither the .dat file nor the group folder remains.
    if (!PathExists(base + ".dat") && !(group && PathExists(base))) {
        const int i = item->Index();
        if (i >= 0) DataList->DeleteItem(i);
    }
    UpdateButtons();
}

void TFavoriteEditorForm::DeleteGroupClick(TObject*)
{
    TTreeNode* node = DirTree->Selected();
    // The root cannot be deleted.
    if (!node || !node->Parent()) return;
    const AnsiString path = InfoOf(node)->Path;
    Main->DeleteToRecycleBin(path, Handle());
    // If the folder still exists, the tree and list stay as they are.
    if (PathExists(path)) return;
    TTreeNode* parent = node->Parent();
    DirTree->DeleteNode(node);
    DirTree->SetSelected(parent);
    TreeChangeTimerTimer(this);
}

void TFavoriteEditorForm::TreeMenuPopup(TObject*)
{
    TTreeNode* node = DirTree->Selected();
    const bool group = node && node->Parent();
    // The items are found by the names given in the constructor, and the casts depend on those
    // names.
    static_cast<TMenuItem*>(FindComponent("DeleteGroup"))->SetEnabled(group);
    static_cast<TMenuItem*>(FindComponent("RenameGroup"))->SetEnabled(group);
}

void TFavoriteEditorForm::ListMenuPopup(TObject*)
{
    TListItem* item = DataList->Selected();
    static_cast<TMenuItem*>(FindComponent("EditRow"))->SetEnabled(item && !IsGroupRow(item));
    static_cast<TMenuItem*>(FindComponent("DeleteRow"))->SetEnabled(item != nullptr);
    static_cast<TMenuItem*>(FindComponent("RenameRow"))->SetEnabled(item != nullptr);
}

// Drag and drop ---------------------------------------------------------------------------------------

void TFavoriteEditorForm::DragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept)
{
    // Drops are accepted only from the list, whatever the target.
    Accept = Source == DataList;
}

bool TFavoriteEditorForm::MoveRowTo(TListItem* Row, const AnsiString& Folder)
{
    const AnsiString base = CurrentFolder + PathDelim + Row->Caption();
    const AnsiString source = IsGroupRow(Row) ? base : base + ".dat";
    // A group never goes into itself or below itself.
    const bool intoItself = IsGroupRow(Row) && (Folder == base || Folder.compare(0, base.size() + 1, base + PathDelim) == 0);
    // A true result from MoveWithUndo, or a source that still exists after the move, counts as
    // failure and shows the warning.
    if (intoItself || Main->MoveWithUndo(source, Folder, Handle()) || PathExists(source)) {
        Warn(kMoveFailed);
        return false;
    }
    return true;
}

void TFavoriteEditorForm::DataListDragDrop(TObject*, TObject* Source, int X, int Y)
{
    TListItem* dragged = DataList->Selected();
    TListItem* target = DataList->GetItemAt(X, Y);
    // Dropping onto empty space or onto the dragged row itself does nothing.
    if (Source != DataList || !dragged || !target || target == dragged) return;
    if (IsGroupRow(dragged)) {
        Warn("グループを移動する時はグループツリーにドロップしてください。");
        return;
    }
    // A favourite dropped on another favourite stays where it is.
    if (!IsGroupRow(target)) return;
    if (MoveRowTo(dragged, CurrentFolder + PathDelim + target->Caption())) DataList->DeleteItem(dragged->Index());
    UpdateButtons();
}

void TFavoriteEditorForm::DirTreeDragDrop(TObject*, TObject* Source, int X, int Y)
{
    TListItem* dragged = DataList->Selected();
    TTreeNode* target = DirTree->GetNodeAt(X, Y);
    // Dropping onto the node of the folder already shown does nothing.
    if (Source != DataList || !dragged || !target || InfoOf(target)->Path == CurrentFolder) return;
    const AnsiString folder = InfoOf(target)->Path;
    const bool group = IsGroupRow(dragged);
    // The caption is saved before the row is deleted, for the tree update below.
    const AnsiString name = dragged->Caption();
    if (!MoveRowTo(dragged, folder)) return;
    DataList->DeleteItem(dragged->Index());
    if (group) {
        // The old node is looked up among the selected node's children, and the moved group's
        // subtree is built again from disk under the target.
        if (TTreeNode* old = ChildGroupNode(name)) DirTree->DeleteNode(old);
        const AnsiString moved = folder + PathDelim + name;
        AddGroupNodes(AddGroupNode(target, name, moved), moved);
        target->SetExpanded(true);
    }
    UpdateButtons();
}

// The window ----------------------------------------------------------------------------------------

void TFavoriteEditorForm::FormShow(TObject*)
{
    // Each showing starts at the root of the favourites.
    CurrentFolder = favorites::FavoriteFolder();
    TIniFile ini(TMain::ResolveIniFile(kIni));
    // Only the size is restored; the position comes from poOwnerFormCenter.
    SetBounds(Left(), Top(), ini.ReadInteger(kSection, "Width", 725), ini.ReadInteger(kSection, "Height", 372));
    LeftPanel->SetWidth(ini.ReadInteger(kSection, "LeftPanel", 195));
    BuildTree();
    FillList();
    DirTree->FullExpand();
    DirTree->SetSelected(DirTree->Roots(0));
    // The tree is fully expanded with the root selected, and the list is shown at once.
    TreeChangeTimerTimer(this);
}

void TFavoriteEditorForm::FormClose(TObject*, TCloseAction&)
{
    // The timer is stopped so it cannot fire after the tree has been cleared.
    TreeChangeTimer->SetEnabled(false);
    DirTree->ClearNodes();
    TIniFile ini(TMain::ResolveIniFile(kIni));
    ini.WriteInteger(kSection, "Width", Width());
    ini.WriteInteger(kSection, "Height", Height());
    ini.WriteInteger(kSection, "LeftPanel", LeftPanel->Width());
}

void TFavoriteEditorForm::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // No shortcuts while a caption is being edited, so the typed keys reach the editor.
    if (DataList->IsEditing() || DirTree->IsEditing()) return;
    // Ctrl+E, Ctrl+R and Ctrl+N act only while the list has focus. Key is zeroed so nothing else
    // handles it.
    if (Shift == ssCtrl && (Key == 'E' || Key == 'R' || Key == 'N') && DataList->Focused()) {
        const WORD k = Key;
        Key = 0;
        if (k == 'E') EditClick(this);
        else if (k == 'R') RenameRowClick(this);
        else NewGroupClick(this);
        return;
    }
    // Any other key goes to TMain::CloseOnEscape.
    TMain::CloseOnEscape(this, Key);
}
