// The script tool-bar dialog: the user's tool-bar scripts in bar order, installed, created, edited, deleted and ordered.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Modal, placed against its owner (the main window). Installing, creating, editing and deleting
// change the files in kvs/user at once; the order (user.lst) and the bar wait for Apply or OK.
// Every row names a script of the user folder by a plain file name: nothing here reaches a file
// elsewhere.
class TScriptToolBarOptionForm : public TForm {
public:
    explicit TScriptToolBarOptionForm(TComponent* AOwner);

    TToolBar* ToolBar = nullptr;
    TToolButton* InstallScript = nullptr;
    TToolButton* NewScript = nullptr;
    TToolButton* EditScript = nullptr;
    TToolButton* DeleteScript = nullptr;
    TToolButton* Up = nullptr;
    TToolButton* Down = nullptr;
    // Columns: 名称 (Title), 説明 (Comment), ファイル名 (hidden: the script's file name).
    TListView* ScriptList = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Apply = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void LoadScriptList();

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ScriptListChange(TObject* Sender);
    void ScriptListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScriptListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void ScriptListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void InstallScriptClick(TObject* Sender);
    void NewScriptClick(TObject* Sender);
    void EditScriptClick(TObject* Sender);
    void DeleteScriptClick(TObject* Sender);
    void UpClick(TObject* Sender);
    void DownClick(TObject* Sender);
    void ApplyClick(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    AnsiString ClassName() const override { return "TScriptToolBarOptionForm"; }

private:
    // The file name of a row (its hidden column).
    static AnsiString FileOf(const TListItem* Item);
    // Moves the selected row to Index (before the row now there) and keeps it selected.
    void MoveSelected(int Index);
    // Runs the script editor on a new script or on the file at Path; reloads the list when it saved.
    void RunScriptEditor(bool IsNew, const AnsiString& Path);
};
