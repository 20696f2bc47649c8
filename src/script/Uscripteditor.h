// The tool-bar script editor: a new or existing script of the script tool bar with its title and icon.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TEditor;
class TImageList;

// Shown modally by the script tool bar's options; Saved tells the caller whether to reread its
// list. Scripts live in kvs/user of the program folder, their title, comment and icon in
// kvs/user/user.dat (a section per file name).
class TScriptEditorForm : public TForm {
public:
    explicit TScriptEditorForm(TComponent* AOwner);

    bool IsNewScript = false;
    AnsiString ScriptPath;  // the script to edit; empty for a new one
    bool Saved = false;

    TPageControl* PageControl = nullptr;
    TTabSheet* PageEditor = nullptr;
    TPanel* TopPanel = nullptr;
    TLabel* TitleLabel = nullptr;
    TEdit* Title = nullptr;
    TLabel* IconLabel = nullptr;
    // The main window's small icons by number: the script's icon.
    TComboBox* IconList = nullptr;
    TEditor* Memo = nullptr;
    TPanel* BottomPanel = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem *Undo = nullptr, *Redo = nullptr, *Cut = nullptr, *Copy = nullptr, *Paste = nullptr,
              *Delete = nullptr, *AllSelect = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void IconListDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void MemoKeyPress(TObject* Sender, char& Key);
    void MemoDblClick(TObject* Sender);
    void PopupMenuPopup(TObject* Sender);
    AnsiString ClassName() const override { return "TScriptEditorForm"; }

    // The folder of the tool-bar scripts and their records.
    static AnsiString UserFolder();
    static AnsiString UserDat() { return UserFolder() + "/user.dat"; }
    // The name a new script is saved under: the moment "yymmddhhnnss" + ".kvs", the next free
    // second when a script of that name exists.
    static AnsiString NewScriptName(int64_t Now);

private:
    TShiftState FShift = 0;
};

// The dialog the caller has made and shows, as the class library's form variables do.
extern TScriptEditorForm* ScriptEditorForm;
