// The user-tag pane: the tree of the user's tag pairs and groups, their menus and the operations on them.
#pragma once

#include <cstdint>

#include "stores/StoreFiles.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/Timers.h"

// The store: UserTag/**/<yymmddhhnnss>.tag, INI files with [TAG] Name, Front, Rear and Format;
// groups are the sub-folders, nested to any depth. Every change goes to disk at once; the tree
// is built from the folders.
class TUserTag {
public:
    // The data of one tree node, owned by the node (deleted with it).
    struct TNodeInfo {
        AnsiString Path;   // the group's folder or the tag's file, full path
        AnsiString Name;
        AnsiString Front;
        AnsiString Rear;
        uint8_t IsGroup = 0;
        uint8_t Format = 0;
    };

    // Makes the tree on Parent and loads it.
    explicit TUserTag(TWinControl* Parent);
    ~TUserTag();
    TUserTag(const TUserTag&) = delete;
    TUserTag& operator=(const TUserTag&) = delete;

    TTreeView* Tree = nullptr;
    TTimer* ScrollTimer = nullptr;
    uint8_t ScrollDirection = 0;  // 0 none, 1 up, 2 down

    AnsiString UserTagFolder() const;
    void Reload();
    void Fill(TTreeNode* Parent, const AnsiString& Folder);
    void NewTag();
    void NewGroup();
    void InsertSelected();
    void EditTag();
    void RenameItem();
    void DeleteItem();
    bool HasSelection() const;
    bool IsGroupSelected() const;
    // Fills Item with the groups and tags of Folder, each sorted by name; a click on a tag
    // inserts it around the main editor's selection.
    static void BuildMenu(TMenuItem* Item, const AnsiString& Folder);
    // Reads the tag file again and puts its pair around the main editor's selection.
    static void InsertTagFile(const AnsiString& Path);
    static TNodeInfo* InfoOf(const TTreeNode* Node) { return Node ? static_cast<TNodeInfo*>(Node->Data) : nullptr; }

    // Tree events
    void TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TreeEdited(TObject* Sender, TTreeNode* Node, AnsiString& S);
    void TreeDeletion(TObject* Sender, TTreeNode* Node);
    void TreeDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void TreeDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void TreeEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void ScrollTimerTimer(TObject* Sender);
    // Where a drag hovering over Node scrolls (0 none, 1 up, 2 down).
    uint8_t ScrollDirectionFor(TTreeNode* Node) const;

private:
    void FillIn(TTreeNode* Parent, const AnsiString& Folder, stores::TFolderWalk& Walk);
    TTreeNode* AddTagNode(TTreeNode* Parent, const AnsiString& Path);
    TTreeNode* AddGroupNode(TTreeNode* Parent, const AnsiString& Path, bool First);
    // The folder a node stands for: a group's own, a tag's holding folder, the store's for none.
    AnsiString FolderFor(TTreeNode* Node) const;
    // Puts the pair around the main editor's selection, re-cased unless AsWritten.
    static void InsertPair(const AnsiString& Front, const AnsiString& Rear, bool AsWritten);
    static void ReadTag(const AnsiString& Path, TNodeInfo& Info);
    static void WriteTag(const AnsiString& Path, const TNodeInfo& Info);
    // Gives a node and the nodes below it their paths under a folder's new path.
    static void Repath(TTreeNode* Node, const AnsiString& OldPrefix, const AnsiString& NewPrefix);
    void CopySubtree(TTreeNode* From, TTreeNode* To);
    TWinControl* FParent;
};
