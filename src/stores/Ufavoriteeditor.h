// The favourite organiser: the group tree and the list of one group's favourites and sub-groups.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Timers.h"

// Modal, centred on its owner. Groups are folders below the Favorite folder; a favourite is a
// .dat file. A group row of the list is known by its picture (the group picture).
class TFavoriteEditorForm : public TForm {
public:
    // The data of each tree node, owned by the node: the group's full folder path.
    struct TNodeInfo {
        AnsiString Path;
    };

    explicit TFavoriteEditorForm(TComponent* AOwner);
    ~TFavoriteEditorForm() override;

    TToolBar* ToolBar = nullptr;
    TToolButton* UpButton = nullptr;
    TToolButton* NewButton = nullptr;
    TToolButton* DeleteButton = nullptr;
    TToolButton* EditButton = nullptr;
    TPopupMenu* NewMenu = nullptr;
    TPanel* LeftPanel = nullptr;
    TTreeView* DirTree = nullptr;
    TSplitter* Splitter = nullptr;
    TListView* DataList = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPopupMenu* TreeMenu = nullptr;
    TPopupMenu* ListMenu = nullptr;
    TTimer* TreeChangeTimer = nullptr;

    // The group whose contents the list shows.
    AnsiString CurrentFolder;

    void BuildTree();
    void AddGroupNodes(TTreeNode* Node, const AnsiString& Folder);
    void RefreshList();
    void FillList();
    void ShowStatus();
    static bool IsGroupRow(const TListItem* Item);
    // The tree node of the group Name directly below the selected node, null when none.
    TTreeNode* ChildGroupNode(const AnsiString& Name) const;
    // Commands
    void UpClick(TObject* Sender);
    void NewFavoriteClick(TObject* Sender);
    void NewGroupClick(TObject* Sender);
    void DeleteRowClick(TObject* Sender);
    void EditClick(TObject* Sender);
    void RenameRowClick(TObject* Sender);
    void DeleteGroupClick(TObject* Sender);
    void RenameGroupClick(TObject* Sender);
    void TreeMenuPopup(TObject* Sender);
    void ListMenuPopup(TObject* Sender);
    // Events
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void DirTreeChange(TObject* Sender, TTreeNode* Node);
    void TreeChangeTimerTimer(TObject* Sender);
    void DirTreeEdited(TObject* Sender, TTreeNode* Node, AnsiString& S);
    void DirTreeDeletion(TObject* Sender, TTreeNode* Node);
    void DataListChange(TObject* Sender);
    void DataListDblClick(TObject* Sender);
    void DataListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DataListEdited(TObject* Sender, TListItem* Item, AnsiString& S);
    void DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DataListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void DirTreeDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    // The edit dialog's result, shown in the list.
    void FavoriteWritten(const AnsiString& Name, const AnsiString& Path, const AnsiString& Count, bool Editing);
    AnsiString ClassName() const override { return "TFavoriteEditorForm"; }

private:
    static TNodeInfo* InfoOf(const TTreeNode* Node);
    TTreeNode* AddGroupNode(TTreeNode* Parent, const AnsiString& Name, const AnsiString& Path);
    static void Repath(TTreeNode* Node, const AnsiString& OldPrefix, const AnsiString& NewPrefix);
    void UpdateButtons();
    void OpenEditDialog(bool Editing);
    // Moves the dragged row's favourite or group into Folder; true when it went.
    bool MoveRowTo(TListItem* Row, const AnsiString& Folder);
    void Warn(const AnsiString& Text);
};

extern TFavoriteEditorForm* FavoriteEditorForm;
