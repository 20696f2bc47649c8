// The Script Assist window: the error list with its detail panel, the call log, the variable page, the include page and the icon page.
#pragma once

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

class TEditor;
class TKvsScript;

// A tool window that the engine creates and fills while it is open; it deletes itself when it
// closes. The error list and the call log keep their newest rows, at most MaxRows each.
class TScriptAssistForm : public TForm {
public:
    TScriptAssistForm(TComponent* AOwner, TKvsScript* AEngine);
    ~TScriptAssistForm() override;

    TPageControl* PageControl = nullptr;
    TTabSheet* ErrorLogPage = nullptr;
    TTabSheet* CallLogPage = nullptr;
    TTabSheet* VarPage = nullptr;
    TTabSheet* IncludePage = nullptr;
    TTabSheet* IconPage = nullptr;
    TListView* ErrorLogList = nullptr;
    TSplitter* DetailSplitter = nullptr;
    TPanel* DetailPanel = nullptr;
    TMemo* Memo = nullptr;
    TToolBar* DetailToolBar = nullptr;
    TToolButton* OpenPastLog = nullptr;
    TListView* CallLog = nullptr;
    TEditor* VarList = nullptr;
    TListBox* IncludeList = nullptr;
    TListView* IconList = nullptr;

    static constexpr int MaxRows = 10000;

    // What the engine reports while the window is open.
    void AddError(int Kind, const AnsiString& Object, const AnsiString& Line, const AnsiString& Time);
    void AddCall(const AnsiString& FileName, const AnsiString& Kind, const AnsiString& Content, const AnsiString& Args,
                 const AnsiString& Time);
    // The variable page is rewritten once the running script lets the event loop run, or at
    // once by FlushVariables.
    void VariablesChanged();
    void FlushVariables();
    void SetIncludes(const std::vector<AnsiString>& Files);
    // The engine goes before the window: the window no longer reaches it.
    void DetachEngine();

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ErrorLogListChange(TObject* Sender);
    void OpenPastLogClick(TObject* Sender);
    void CallLogCustomDrawItem(TListView* Sender, TListItem* Item, TListCellStyle& Style);
    AnsiString ClassName() const override { return "TScriptAssistForm"; }

private:
    AnsiString PastLogPath() const;
    TKvsScript* FEngine;
    TTimer* FVarTimer = nullptr;
    bool FVarsDirty = false;
};
