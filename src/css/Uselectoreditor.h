// The selector editor: one CSS rule edited in a window of its own, with a style inspector of its own beside it.
#pragma once

#include <memory>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TEditor;

// The class finder's edit command sets RuleLines, shows the window modally and takes RuleLines
// back only when Applied. The window writes into no document itself.
class TSelectorEditorForm : public TForm {
public:
    explicit TSelectorEditorForm(TComponent* AOwner);
    ~TSelectorEditorForm() override;

    // In: the rule's text; out: the applied text.
    std::unique_ptr<TStringList> RuleLines;
    bool Applied = false;

    TToolBar* ToolBar1 = nullptr;
    TToolButton* Save = nullptr;
    TToolButton* ToolButton3 = nullptr;
    TToolButton* Reload = nullptr;
    TToolButton* Undo = nullptr;
    TToolButton* Redo = nullptr;
    TToolButton* Cut = nullptr;
    TToolButton* Copy = nullptr;
    TToolButton* Paste = nullptr;
    TPanel* InspectorPanel = nullptr;
    TSplitter* Splitter1 = nullptr;
    TEditor* Memo = nullptr;

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void MemoCaretMoved(TObject* Sender);
    void MemoChange(TObject* Sender);
    void MemoSelectionChange(TObject* Sender, bool Selected);
    void InspectorPanelResize(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ToolButton3Click(TObject* Sender);
    void ReloadClick(TObject* Sender);
    void UndoClick(TObject* Sender);
    void RedoClick(TObject* Sender);
    void CutClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    void PasteClick(TObject* Sender);
    // Undo and Redo by what the editor can do, the clipboard buttons by the selection, Reload
    // by the modified flag.
    void RefreshButtons();
    AnsiString ClassName() const override { return "TSelectorEditorForm"; }

private:
    // The window's own inspector reads the rule around the caret of Memo.
    void ReflectCaret();
};
