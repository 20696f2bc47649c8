// The template window: the list of the user's templates and an editor in which they are written.
#pragma once

#include <memory>

#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TEditor;

// The Template folder holds one <yymmddhhnnss>.tpl per template, Template.ini (per file name:
// Title, Starting, Count) and Template.lst (the display order, one file name a line). Only plain
// names of .tpl files lying in the folder count as templates: nothing here reaches outside it.
//
// Modeless and on top; it deletes itself when it closes (TemplateForm is then null).
class TTemplateForm : public TForm {
public:
    // The data behind each row of TemplateList, owned by the row (this window deletes it).
    struct TplData {
        uint8_t Starting = 0;
        int32_t Count = 0;
        AnsiString FileName;
        AnsiString Title;
    };

    explicit TTemplateForm(TComponent* AOwner);
    ~TTemplateForm() override;

    TMainMenu* MainMenu = nullptr;
    TToolBar* ToolBar = nullptr;
    TPanel* ListPanel = nullptr;
    TListView* TemplateList = nullptr;
    TSplitter* Splitter = nullptr;
    TEditor* Memo = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPopupMenu* TemplateListMenu = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TToolButton* UpButton = nullptr;
    TToolButton* DownButton = nullptr;

    // The file name (no folder) of the template being edited; empty for a new text.
    AnsiString CurrentFile;

    void SetCurrentTemplate(const AnsiString& Name);
    void LoadTemplate(const AnsiString& Name);
    // True when the text was saved.
    bool SaveAsNew(const AnsiString& Name);
    // True when the pending action may go on.
    bool QuerySave();
    // Fills List with the template file names in display order, repairing Template.lst's view.
    void SyncFileList(TStrings* List);
    void RefreshList();
    void SaveOrderList();
    AnsiString TemplateFolder() const;
    // Commands
    void NewClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void KeywordClick(TObject* Sender);
    void OpenItemClick(TObject* Sender);
    void StartingClick(TObject* Sender);
    void RenameClick(TObject* Sender);
    void DeleteClick(TObject* Sender);
    void RefreshClick(TObject* Sender);
    void MoveUpClick(TObject* Sender);
    void MoveDownClick(TObject* Sender);
    void EditMenuClick(TObject* Sender);
    void HelpMenuClick(TObject* Sender);
    void TemplateListMenuPopup(TObject* Sender);
    void TemplateListChange(TObject* Sender);
    void TemplateListDblClick(TObject* Sender);
    void TemplateListKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // Events
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void MemoChange(TObject* Sender);
    void MemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MemoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MemoMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void MemoDblClick(TObject* Sender);
    void MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void MemoKeyPress(TObject* Sender, char& Key);
    AnsiString ClassName() const override { return "TTemplateForm"; }

private:
    TplData* DataOf(int Row) const;
    TplData* SelectedData() const;
    AnsiString TitleOf(const AnsiString& FileName) const;
    // "定型文の編集 - " + the current title, with the modified mark when asked.
    void ShowCaption(bool Modified);
    void AddRow(int Index, std::unique_ptr<TplData> Data);
    void ClearRows();
    void MoveRow(int Step);
    void UpdateMoveButtons();
    // Writes the editor's text to the template file; raises the file error when it cannot.
    void WriteText(const AnsiString& Name);
    void FireWindowEvent(uint8_t Kind);
    TShiftState FLastShift = 0;
    TPoint FLastMouse;  // where the last press in the editor was, for its double click
    std::vector<std::unique_ptr<TplData>> FRowData;  // parallel to the rows
};

extern TTemplateForm* TemplateForm;
