// The user-tag pane: building the tree from the UserTag folder, insertion, the menus, creating, editing, renaming, deleting and dragging tags and groups.
#include "stores/Tusertag.h"

#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "files/Ucreatedir.h"
#include "html/Thtmlmethod.h"
#include "stores/StoreFiles.h"
#include "stores/Uusertagedit.h"
#include "vcl/IniFiles.h"
#include "vcl/Mouse.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kIconGroup = 2;
constexpr int kIconGroupSelected = 1;
constexpr int kIconTag = 61;
const char* const kExt = ".tag";

bool IsTagFile(const AnsiString& Name) { return AnsiUpperCase(ExtractFileExt(Name)) == ".TAG"; }

void Warn(const AnsiString& Text) { Application->MessageBox(Text, stores::kTitle, MB_OK | MB_ICONWARNING); }

// Recursive worker of BuildMenu: the sub-folders come first as group items, each filled by a
// recursive call, and then the tag files. Walk is shared by the whole recursion, so a folder that
// Walk refuses on a second entry adds nothing below its item.
void BuildMenuIn(TMenuItem* Item, const AnsiString& Folder, stores::TFolderWalk& Walk)
{
    std::vector<AnsiString> files, folders;
    if (Walk.Enter(Folder)) {
        stores::ListSorted(Folder, kExt, files, folders);
        for (const AnsiString& name : folders) {
            auto* sub = new TMenuItem(Item);
            sub->SetCaption(name);
            sub->SetImageIndex(kIconGroup);
            Item->Add(sub);
            BuildMenuIn(sub, Folder + PathDelim + name, Walk);
        }
        for (const AnsiString& name : files) {
            const AnsiString path = Folder + PathDelim + name;
            auto* m = new TMenuItem(Item);
            // The caption is the file's [TAG] Name, or "Untitled" when the key is missing. The
            // file is opened here only for that caption; the click reads the whole file again
            // through InsertTagFile.
            m->SetCaption(TIniFile(path).ReadString("TAG", "Name", "Untitled"));
            m->SetHint(path);
            m->SetImageIndex(kIconTag);
            // The lambda captures the item and reads its Hint when clicked, so the full path kept
            // as the hint decides which file is inserted.
            m->OnClick = [m](TObject*) { TUserTag::InsertTagFile(m->Hint()); };
            Item->Add(m);
        }
        // Leave pairs with the Enter above and is reached only when Enter succeeded.
        Walk.Leave(Folder);
    }
    // Both vectors stay empty for an empty folder and for one that Walk refused. In either case
    // the submenu gets a placeholder item instead of being left empty.
    if (files.empty() && folders.empty()) TMain::AddPlaceholderItem(Item, "（なし）");
}

}  // namespace

TUserTag::TUserTag(TWinControl* Parent) : FParent(Parent)
{
    Tree = new TTreeView(Parent);
    Tree->SetName("UserTagTree");
    Tree->SetParent(Parent);
    Tree->SetAlign(alClient);
    Tree->SetReadOnly(false);
    Tree->SetShowRoot(false);
    Tree->SetHint("余白のダブルクリックでタグの新規追加");
    Tree->SetShowHint(true);
    Tree->Font()->SetName("ＭＳ ゴシック");
    if (Main) Tree->SetPopupMenu(Main->UserTagMenu);
    if (Main) Tree->SetImages(Main->SmallIcons());
    // All tree events forward to the member handlers through lambdas that capture this, so the
    // handlers must not outlive this object.
    Tree->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { TreeMouseDown(s, b, sh, x, y); };
    Tree->OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) {
        // F5 (VK_F1 + 4) with no modifier reloads the tree from disk, but not while a label is
        // being edited. Key is zeroed so the tree does not handle the key as well.
        if (Key == VK_F1 + 4 && Shift == 0 && !Tree->IsEditing()) {
            Key = 0;
            Reload();
        }
    };
    Tree->OnEdited = [this](TObject* s, TTreeNode* n, AnsiString& t) { TreeEdited(s, n, t); };
    Tree->OnDeletion = [this](TObject* s, TTreeNode* n) { TreeDeletion(s, n); };
    Tree->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        TreeDragOver(s, src, x, y, st, a);
    };
    Tree->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { TreeDragDrop(s, src, x, y); };
    Tree->OnEndDrag = [this](TObject* s, TObject* t, int x, int y) { TreeEndDrag(s, t, x, y); };
    // The timer starts disabled; only TreeDragOver turns it on, while a drag hovers near the top
    // or bottom edge. It then steps one row per 100 ms tick.
    ScrollTimer = new TTimer(Parent);
    ScrollTimer->SetEnabled(false);
    ScrollTimer->SetInterval(100);
    ScrollTimer->OnTimer = [this](TObject* s) { ScrollTimerTimer(s); };
    // The tree is loaded only after every handler is wired, so each node created here already has
    // its info freed through OnDeletion when it is removed.
    Reload();
}

TUserTag::~TUserTag()
{
    // Nodes are cleared while this object still exists, because the deletion handler that frees
    // each node's TNodeInfo captures this.
    Tree->ClearNodes();
    delete ScrollTimer;
    delete Tree;
}

AnsiString TUserTag::UserTagFolder() const
{
    // When the main window or its app info is missing, the store falls back to a UserTag folder
    // under the program folder.
    return Main && Main->AppInfo ? Main->AppInfo->UserTagFolder : ProgramFolder() + "/UserTag";
}

// Reading and building ---------------------------------------------------------------------------

void TUserTag::ReadTag(const AnsiString& Path, TNodeInfo& Info)
{
    // One object, so the file is read once for the four keys.
    TIniFile ini(Path);
    Info.Path = Path;
    // Format is stored as an integer and any non-zero value reads as true; a file without the key
    // counts as Format on.
    Info.Format = ini.ReadInteger("TAG", "Format", 1) != 0;
    Info.Name = ini.ReadString("TAG", "Name", "Untitled");
    Info.Front = ini.ReadString("TAG", "Front", "");
    Info.Rear = ini.ReadString("TAG", "Rear", "");
    // ReadTag always marks the info as a tag; only AddGroupNode sets IsGroup.
    Info.IsGroup = 0;
}

void TUserTag::WriteTag(const AnsiString& Path, const TNodeInfo& Info)
{
    TIniFile ini(Path);
    // Format is written as 0 or 1, which ReadTag's non-zero test reads back unchanged.
    ini.WriteString("SYSTEM", "Version", "4.00");
    ini.WriteString("TAG", "Name", Info.Name);
    ini.WriteString("TAG", "Front", Info.Front);
    ini.WriteString("TAG", "Rear", Info.Rear);
    ini.WriteInteger("TAG", "Format", Info.Format ? 1 : 0);
}

TTreeNode* TUserTag::AddTagNode(TTreeNode* Parent, const AnsiString& Path)
{
    // The unique_ptr owns the info until the node takes it, so a throw from ReadTag or AddChild
    // does not leak it. After release the node owns it and TreeDeletion frees it.
    auto info = std::make_unique<TNodeInfo>();
    ReadTag(Path, *info);
    TTreeNode* node = Tree->AddChild(Parent, info->Name);
    node->SetImageIndex(kIconTag);
    node->SetSelectedIndex(kIconTag);
    node->Data = info.release();
    return node;
}

TTreeNode* TUserTag::AddGroupNode(TTreeNode* Parent, const AnsiString& Path, bool First)
{
    auto info = std::make_unique<TNodeInfo>();
    info->Path = Path;
    info->Name = stores::NameOf(Path);
    info->IsGroup = 1;
    // With First, each new group goes before its siblings. FillIn always passes true, so for a
    // folder listing dirs A, B and then t.tag, the tree shows B, A, t: groups ahead of tags, in
    // reverse listing order.
    TTreeNode* node = First ? Tree->AddChildFirst(Parent, info->Name) : Tree->AddChild(Parent, info->Name);
    node->SetImageIndex(kIconGroup);
    // Groups use a different image when selected, while tags keep the same index for both states.
    node->SetSelectedIndex(kIconGroupSelected);
    node->Data = info.release();
    return node;
}

void TUserTag::Reload()
{
    // Clearing frees every node's info through TreeDeletion. The Begin/EndUpdate pair keeps the
    // tree from repainting for each added node, and FullExpand leaves every group open.
    Tree->BeginUpdate();
    Tree->ClearNodes();
    Fill(nullptr, UserTagFolder());
    Tree->FullExpand();
    Tree->EndUpdate();
}

void TUserTag::Fill(TTreeNode* Parent, const AnsiString& Folder)
{
    // Each fill starts with a fresh walk, so no folder counts as already entered from an earlier
    // fill.
    stores::TFolderWalk walk;
    FillIn(Parent, Folder, walk);
}

void TUserTag::FillIn(TTreeNode* Parent, const AnsiString& Folder, stores::TFolderWalk& Walk)
{
    // A folder linked back into its own tree is shown once, not walked forever.
    if (!Walk.Enter(Folder)) return;
    // FillIn keeps the order ListDirectory gives and sorts nothing itself, unlike the menu, which
    // uses ListSorted. Files without the .tag extension are skipped.
    for (const TDirEntry& e : ListDirectory(Folder)) {
        const AnsiString path = Folder + PathDelim + e.Name;
        // The new group node becomes the parent for the recursive fill of that sub-folder.
        if (e.Directory) FillIn(AddGroupNode(Parent, path, true), path, Walk);
        else if (IsTagFile(e.Name)) AddTagNode(Parent, path);
    }
    Walk.Leave(Folder);
}

AnsiString TUserTag::FolderFor(TTreeNode* Node) const
{
    const TNodeInfo* info = InfoOf(Node);
    if (!info) return UserTagFolder();
    // For example, tag U/G/x.tag gives U/G, group U/G gives U/G, and a null node or one without
    // info gives the store's root folder.
    return info->IsGroup ? info->Path : stores::FolderOf(info->Path);
}

bool TUserTag::HasSelection() const { return Tree->Selected() != nullptr; }

bool TUserTag::IsGroupSelected() const
{
    const TNodeInfo* info = InfoOf(Tree->Selected());
    return info && info->IsGroup;
}

// Insertion ---------------------------------------------------------------------------------------

void TUserTag::InsertPair(const AnsiString& Front, const AnsiString& Rear, bool AsWritten)
{
    // Without a main window, editor or HTML method this does nothing and gives no warning.
    if (!Main || !Main->Memo || !Main->HtmlMethod) return;
    TEditor* memo = Main->Memo;
    // The editor's current selection is passed in, so the pair is put around it.
    Main->HtmlMethod->InsertTagPair(memo, Front, Rear, memo->SelText(), AsWritten);
    // Focus goes back to the editor so typing continues there.
    if (memo->CanFocus()) memo->SetFocus();
}

void TUserTag::InsertSelected()
{
    const TNodeInfo* info = InfoOf(Tree->Selected());
    if (!info || info->IsGroup) return;
    // The Format flag is inverted: a tag with Format on goes in with AsWritten false and is
    // re-cased.
    InsertPair(info->Front, info->Rear, !info->Format);
}

// Static, and it reads the file fresh, so a menu click uses what is on disk even if the tree was
// not reloaded.
void TUserTag::InsertTagFile(const AnsiString& Path)
{
    TNodeInfo info;
    ReadTag(Path, info);
    InsertPair(info.Front, info.Rear, !info.Format);
}

void TUserTag::BuildMenu(TMenuItem* Item, const AnsiString& Folder)
{
    stores::TFolderWalk walk;
    BuildMenuIn(Item, Folder, walk);
}

// Creating and editing ----------------------------------------------------------------------------

void TUserTag::NewTag()
{
    TTreeNode* selected = Tree->Selected();
    const TNodeInfo* sel = InfoOf(selected);
    // The target folder comes from the selection before the dialog runs: the selected group, the
    // selected tag's folder, or the root when nothing is selected.
    const AnsiString folder = FolderFor(selected);
    TUserTagEditForm dialog(Main);
    dialog.Format->SetChecked(true);
    dialog.ShowModal();
    // A cancelled dialog leaves both the disk and the tree untouched.
    if (!dialog.Accepted) return;
    TNodeInfo info;
    info.Name = dialog.Name->Text();
    info.Front = dialog.Front->Text();
    info.Rear = dialog.Rear->Text();
    info.Format = dialog.Format->Checked();
    // The file gets a new unused name inside the target folder; the tag's display name lives only
    // inside the file.
    const AnsiString path = stores::FreeTimeStampedPath(folder, kExt);
    WriteTag(path, info);
    // The parent node follows the same rule as FolderFor: no selection means the top level, a
    // group means that group, and a tag means that tag's parent node, so the new tag becomes its
    // sibling.
    TTreeNode* parent = !sel ? nullptr : sel->IsGroup ? selected : selected->Parent();
    AddTagNode(parent, path);
    // The group is opened so the new child can be seen.
    if (sel && sel->IsGroup) selected->SetExpanded(true);
}

void TUserTag::NewGroup()
{
    TTreeNode* selected = Tree->Selected();
    const TNodeInfo* sel = InfoOf(selected);
    TTreeNode* parent = !sel ? nullptr : sel->IsGroup ? selected : selected->Parent();
    // A null parent (no selection or a top-level tag) means the new folder goes in the store root.
    const AnsiString base = parent ? InfoOf(parent)->Path : UserTagFolder();
    TCreateDirForm dialog(Main);
    // CreateDirForm points at the stack dialog only while it is shown. It is cleared before the
    // dialog is destroyed at the end of the scope.
    CreateDirForm = &dialog;
    dialog.Explanation = "新しいグループを作成します。";
    dialog.ParentFolder = base;
    dialog.InitialName = "TagGroup";
    dialog.ShowModal();
    CreateDirForm = nullptr;
    if (!dialog.Created) return;
    // The node goes first among its siblings, which matches where FillIn places groups. Its path
    // joins the parent folder with the name typed in the dialog.
    AddGroupNode(parent, base + PathDelim + dialog.ValueBox->Text(), true);
}

void TUserTag::EditTag()
{
    TTreeNode* node = Tree->Selected();
    TNodeInfo* info = InfoOf(node);
    if (!info || info->IsGroup) return;
    TUserTagEditForm dialog(Main);
    dialog.Name->SetText(info->Name);
    dialog.Front->SetText(info->Front);
    dialog.Rear->SetText(info->Rear);
    dialog.Format->SetChecked(info->Format);
    dialog.ShowModal();
    if (!dialog.Accepted) return;
    // The edits go into a copy, and the node's info is overwritten only after WriteTag has run on
    // the original path.
    TNodeInfo changed = *info;
    changed.Name = dialog.Name->Text();
    changed.Front = dialog.Front->Text();
    changed.Rear = dialog.Rear->Text();
    changed.Format = dialog.Format->Checked();
    WriteTag(info->Path, changed);
    *info = changed;
    // The tree label follows the tag's Name, not its file name.
    node->SetText(changed.Name);
}

// Renaming and deleting ---------------------------------------------------------------------------

void TUserTag::RenameItem()
{
    // This only starts in-place editing; the result is checked and applied in TreeEdited.
    if (TTreeNode* node = Tree->Selected()) node->EditText();
}

void TUserTag::Repath(TTreeNode* Node, const AnsiString& OldPrefix, const AnsiString& NewPrefix)
{
    // The path is compared as a raw string prefix. For example, with old U/A and new U/B, the
    // child U/A/x.tag becomes U/B/x.tag. The node itself is included, and the loop recurses
    // through every descendant.
    if (TNodeInfo* info = InfoOf(Node); info && info->Path.compare(0, OldPrefix.size(), OldPrefix) == 0)
        info->Path = NewPrefix + info->Path.substr(OldPrefix.size());
    for (int i = 0; i < Node->Count(); ++i) Repath(Node->Item(i), OldPrefix, NewPrefix);
}

void TUserTag::TreeEdited(TObject*, TTreeNode* Node, AnsiString& S)
{
    TNodeInfo* info = InfoOf(Node);
    if (!info) return;
    // A refusal shows the warning, puts the label back to the stored name and reopens editing so
    // the user can try again.
    auto refuse = [&](const AnsiString& Warning) {
        Warn(Warning);
        S = info->Name;
        Node->EditText();
    };
    // Renaming a tag rewrites only its Name key; the file keeps its name, and an empty name is
    // refused.
    if (!info->IsGroup) {
        if (S.empty()) return refuse("新しい名前が入力されていません。");
        TIniFile(info->Path).WriteString("TAG", "Name", S);
        info->Name = S;
        return;
    }
    // A group given its current name needs no folder rename.
    if (S == info->Name) return;
    if (!TMain::IsValidFileName(S))
        return refuse(stores::RefusedCharactersWarning("グループ名に次の文字は使用できません。"));
    if (S.empty()) return refuse("グループ名が入力されていません。");
    // The renamed folder stays in the same parent folder.
    const AnsiString renamed = stores::FolderOf(info->Path) + PathDelim + S;
    // The warning text assumes the rename failed because the name is taken; any failure of
    // RenameNoReplace shows it.
    if (!stores::RenameNoReplace(info->Path, renamed))
        return refuse(
            "新しいグループ名は既に存在しています。\r\nグループはフォルダとして管理しているため、同じ名称のグループを２つ作成することはできません。");
    // The old path is copied because Repath overwrites info->Path along with its children's paths.
    const AnsiString old = info->Path;
    Repath(Node, old, renamed);
    info->Name = S;
}

void TUserTag::TreeDeletion(TObject*, TTreeNode* Node)
{
    // Deleting a null pointer is harmless. Data is cleared so any later InfoOf on this node
    // returns null.
    delete InfoOf(Node);
    Node->Data = nullptr;
}

void TUserTag::DeleteItem()
{
    TTreeNode* node = Tree->Selected();
    const TNodeInfo* info = InfoOf(node);
    if (!info || !Main) return;
    const AnsiString path = info->Path;
    TDirEntry e;
    // The tree is left unchanged when the recycle call returns non-zero or FileStatus still finds
    // the path. The node, and with it its info through TreeDeletion, goes only once the file or
    // folder is gone.
    if (Main->DeleteToRecycleBin(path, Main->Handle()) || FileStatus(path, e)) return;
    Tree->DeleteNode(node);
}

// Mouse and drags ---------------------------------------------------------------------------------

void TUserTag::TreeMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TTreeNode* node = Tree->GetNodeAt(X, Y);
    if (Button == mbRight) {
        // A right click selects the node under the pointer, so the popup menu acts on that node.
        if (node) Tree->SetSelected(node);
    } else if (Button == mbLeft && (Shift & ssDouble)) {
        // A double click on a node inserts the selected tag; a double click on blank space creates
        // a new tag, as the tree's hint says.
        if (node) InsertSelected();
        else NewTag();
    } else if (Button == mbLeft && node) {
        // The drag starts only after the mouse moves 10 pixels, so a plain click still just
        // selects.
        Tree->BeginDrag(false, 10);
    }
}

uint8_t TUserTag::ScrollDirectionFor(TTreeNode* Node) const
{
    if (!Node) return 0;
    const TRect r = Node->DisplayRect();
    const int h = Tree->RowHeight();
    // The bottom test comes first, so a tree too short for both edge zones scrolls down. For
    // example, with ClientHeight 200 and rows 16 high, a node whose bottom is past 152 gives 2,
    // and one whose top is under 48 gives 1.
    if (Tree->ClientHeight() - 3 * h < r.Bottom) return 2;
    if (r.Top < 3 * h) return 1;
    return 0;
}

void TUserTag::TreeDragOver(TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // Only drags that started in this tree are accepted.
    Accept = Source == Tree;
    if (!Accept) return;
    // When the drag leaves the tree, the target highlight is cleared and scrolling stops.
    if (State == dsDragLeave) {
        Tree->SetDropTarget(nullptr);
        ScrollTimer->SetEnabled(false);
        return;
    }
    TTreeNode* target = Tree->GetNodeAt(X, Y);
    Tree->SetDropTarget(target);
    ScrollDirection = ScrollDirectionFor(target);
    // The timer runs only while the hovered node lies in an edge zone.
    ScrollTimer->SetEnabled(ScrollDirection != 0);
}

void TUserTag::TreeEndDrag(TObject*, TObject*, int, int)
{
    // This runs on any drag end, dropped or cancelled, so no scrolling or highlight is left
    // behind.
    ScrollTimer->SetEnabled(false);
    Tree->SetDropTarget(nullptr);
}

void TUserTag::ScrollTimerTimer(TObject*)
{
    TTreeNode* top = Tree->TopItem();
    // The timer stops itself once the drag has ended or no target or top row remains.
    if (!Tree->Dragging() || !Tree->DropTarget() || !top) {
        ScrollTimer->SetEnabled(false);
        return;
    }
    // Direction 1 scrolls up by one visible row; any other value scrolls down.
    TTreeNode* next = ScrollDirection == 1 ? top->GetPrevVisible() : top->GetNextVisible();
    if (!next) {
        ScrollTimer->SetEnabled(false);
        return;
    }
    Tree->SetTopItem(next);
    // At either end of the list the top row cannot move, so the timer stops instead of ticking
    // with no effect.
    if (Tree->TopItem() != next) {
        ScrollTimer->SetEnabled(false);
        return;
    }
    // The rows moved under a still mouse, so the drop target is found again at the cursor.
    const TPoint p = Tree->ScreenToClient(Mouse->CursorPos());
    if (TTreeNode* under = Tree->GetNodeAt(p.x, p.y)) Tree->SetDropTarget(under);
    Tree->Repaint();
}

void TUserTag::CopySubtree(TTreeNode* From, TTreeNode* To)
{
    for (int i = 0; i < From->Count(); ++i) {
        TTreeNode* child = From->Item(i);
        TTreeNode* copy = Tree->AddChild(To, child->Text());
        copy->SetImageIndex(child->ImageIndex());
        copy->SetSelectedIndex(child->SelectedIndex());
        // Each copy gets its own TNodeInfo, because the original nodes are deleted afterwards and
        // their infos freed by TreeDeletion.
        copy->Data = new TNodeInfo(*InfoOf(child));
        CopySubtree(child, copy);
    }
}

void TUserTag::TreeDragDrop(TObject*, TObject* Source, int X, int Y)
{
    ScrollTimer->SetEnabled(false);
    Tree->SetDropTarget(nullptr);
    // The dragged node is taken to be the selection, which the left-button mouse-down did not
    // change.
    TTreeNode* dragged = Tree->Selected();
    const TNodeInfo* info = InfoOf(dragged);
    if (Source != Tree || !info || !Main) return;
    TTreeNode* drop = Tree->GetNodeAt(X, Y);
    const AnsiString target = FolderFor(drop);
    const AnsiString place = info->IsGroup ? info->Path : stores::FolderOf(info->Path);
    // Nothing moves when the folder would stay the same. For example, a tag dropped on a sibling
    // tag, or a group dropped on itself or on one of its own tags, gives a target equal to its
    // current place.
    if (target == place) return;
    // A group never goes into itself: the move is refused as any failed move is.
    const bool intoItself = info->IsGroup && target.compare(0, info->Path.size() + 1, info->Path + PathDelim) == 0;
    TDirEntry e;
    // The tree is changed only when the move call returns zero and the old path no longer exists.
    if (intoItself || Main->MoveWithUndo(info->Path, target, Main->Handle()) || FileStatus(info->Path, e)) {
        Warn("グループ／ユーザータグの移動に失敗しました。");
        return;
    }
    const bool group = info->IsGroup;
    // The new parent node follows the same rule as NewTag: blank space means the top level, a
    // group means that group, and a tag means that tag's parent.
    TTreeNode* parent = !drop ? nullptr : InfoOf(drop)->IsGroup ? drop : drop->Parent();
    TTreeNode* moved = Tree->AddChild(parent, dragged->Text());
    moved->SetImageIndex(dragged->ImageIndex());
    moved->SetSelectedIndex(dragged->SelectedIndex());
    auto* copy = new TNodeInfo(*info);
    // The moved item's new path is the target folder plus its old file or folder name.
    copy->Path = target + PathDelim + stores::NameOf(info->Path);
    moved->Data = copy;
    // The copied descendants keep their old paths.
    CopySubtree(dragged, moved);
    Tree->DeleteNode(dragged);
    // For a group, the tree is rebuilt from disk so every descendant gets its moved path.
    if (group) Reload();
}
