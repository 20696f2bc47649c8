// The editor control's text model: the screen row store, its logical-line view, undo and redo,
// the per-editor repainter, and the editor control that shows a row store.
#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/veRaStrings.h"

class TEditor;
class TEditorScreenStrings;

// One undo or redo entry: a row replacement that can be turned around.
struct TUndoData {
    int32_t CaretRow = 0;
    int32_t CaretCol = 0;
    int32_t FirstRow = -1;
    int32_t InsertedRows = 0;          // rows the change left in place of the range
    TRowAttribute EndAttr = raInvalid; // end of the replaced range; raInvalid: nothing was replaced
    AnsiString Text;                   // the replaced rows, CR LF after every raCrlf row
};

// Undo and redo history of one row store; every UpdateList call is one entry.
class TEditorUndoObj : public TObject {
public:
    explicit TEditorUndoObj(TEditorScreenStrings* AOwner) : FOwner(AOwner) {}
    TEditorUndoObj(const TEditorUndoObj&) = delete;
    TEditorUndoObj& operator=(const TEditorUndoObj&) = delete;

    virtual TUndoData* Add();
    virtual bool CanRedo() const { return !FRedoList.empty(); }
    virtual bool CanUndo() const { return !FUndoList.empty(); }
    virtual void Redo();
    virtual void Undo();
    virtual void UndoToRedo(const TUndoData& Entry);
    virtual void Clear();

    int UndoListMax() const { return FUndoListMax; }
    void SetUndoListMax(int Value) { FUndoListMax = Value; }
    int UndoCount() const { return static_cast<int>(FUndoList.size()); }
    int RedoCount() const { return static_cast<int>(FRedoList.size()); }

private:
    // Puts Entry's text back; returns the rows it replaced (Now, NowAttr) and the rows restored.
    void Apply(const TUndoData& Entry, AnsiString& Now, TRowAttribute& NowAttr, int& Restored);

    TEditorScreenStrings* FOwner;
    int FUndoListMax = 64;
    bool FRedoing = false;
    std::deque<std::unique_ptr<TUndoData>> FRedoList;  // newest last
    std::deque<std::unique_ptr<TUndoData>> FUndoList;  // newest last
};

// What the last change of the current update did, for the clients' repaint.
struct TEditorDrawInfo {
    int First = 0;      // first row of the changed range
    int OldRows = 0;    // rows the range had before
    int NewRows = 0;    // rows it has now
    int Rescanned = 0;  // rows whose tokenizer state was rewritten
    bool Valid = false; // the record describes a text change
};

// The text as screen rows. Every change of the text goes through UpdateList, one undo step each.
// The store belongs to its client editors: it frees itself when the last one releases it.
class TEditorScreenStrings : public TEditorStringList {
public:
    TEditorScreenStrings();
    ~TEditorScreenStrings() override;

    // Clients
    void Reference(TEditor* Editor);
    void Release(TEditor* Editor);  // may delete this store
    TEditor* GetClient() const { return FClients.empty() ? nullptr : FClients.front(); }
    TEditor* GetActiveClient() const;
    int ClientCount() const { return static_cast<int>(FClients.size()); }
    void ChangeLink(TObject* Sender);
    void ClientsAdjustRow();
    void ClientsCleanSelection();
    void ClientsInitCol();
    void ClientsInitView();

    // Reading
    void CheckCrlf(int Row, AnsiString& S) const;
    void ListInfo(int Row, int Count, AnsiString& S, int& RowCount, TRowAttribute& Attr) const;
    int RowStart(int Row) const;
    int RowEnd(int Row) const;
    // The whole text: the rows joined, CR LF after every raCrlf row.
    AnsiString ListToStr() const;
    TRowAttribute LastRowAttr() const { return GetCount() ? GetRows(GetCount() - 1) : raEof; }

    // Changing rows
    TRowMarks DeleteList(int Row, int Count);
    void InsertList(int Row, TEditorStringList* List);
    void ChangeList(int Row, int Count, TEditorStringList* List);
    void UpdateList(int Row, int Count, const AnsiString& S);
    // Replaces the whole text by S without an undo step (loading, Lines.Text).
    void SetWholeText(std::string_view S);
    // Replaces the whole text by the rows of a chunked file image (see TEditorStrings).
    void SetWholeText(std::vector<std::string>& Chunks);
    void Clear() override;

    // Wrapping
    virtual void StrToWrapList(std::string_view S, TEditorStringList* List);
    virtual int WrapCount(std::string_view S);
    bool WordWrap() const { return FWordWrap; }
    void WrapLines();

    // Marks
    virtual void ExcludeRowMarks(TRowMarks Marks) { FValidRowMarks -= Marks; }
    virtual void IncludeRowMarks(TRowMarks Marks) { FValidRowMarks += Marks; }
    virtual TRowMarks ValidRowMarks() const { return FValidRowMarks; }

    // Undo
    virtual void Redo() { FUndoObj->Redo(); }
    virtual void Undo() { FUndoObj->Undo(); }
    TEditorUndoObj* UndoObj() const { return FUndoObj.get(); }

    // Tokenizer state of the rows
    int UpdateBrackets(int Row, bool Invalidate);
    void InitBrackets();

    void UpdateDrawInfo(int First, int OldRows, int Rescanned, int NewRows);
    const TEditorDrawInfo& DrawInfo() const { return FDrawInfo; }
    AnsiString ClassName() const override { return "TEditorScreenStrings"; }

protected:
    virtual std::unique_ptr<TEditorUndoObj> CreateUndoObj();
    void SetUpdateState(bool Updating) override;

private:
    friend class TEditorUndoObj;
    void LoadRows(std::vector<std::string>& Chunks, bool FreeChunks);

    std::vector<TEditor*> FClients;
    TEditorDrawInfo FDrawInfo;
    TRowMarks FValidRowMarks;
    std::unique_ptr<TEditorUndoObj> FUndoObj;
    bool FWordWrap = false;
};

// Repaints one editor after a change of its row store.
class TEditorScreen : public TObject {
public:
    explicit TEditorScreen(TEditor* AEditor) : FEditor(AEditor) {}
    virtual void Update();

private:
    TEditor* FEditor;
};

// The editor's Lines: the logical lines of its row store, however they are wrapped.
class TEditorStrings : public TStrings {
public:
    explicit TEditorStrings(TEditor* AEditor) : FEditor(AEditor) {}

    AnsiString Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const AnsiString& S) override;
    AnsiString GetTextStr() const override;
    void SetTextStr(const AnsiString& S) override;
    int Add(const AnsiString& S) override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const AnsiString& S) override;
    void Assign(TPersistent* Source) override;
    // Reads the file whole before anything changes: a file that cannot be read leaves the text
    // and its undo history as they were (EFOpenError / EReadError).
    void LoadFromFile(const AnsiString& FileName) override;
    int LinesToRow(int Index) const;
    AnsiString ClassName() const override { return "TEditorStrings"; }

protected:
    void SetUpdateState(bool Updating) override;

private:
    TEditorScreenStrings* List() const;
    TEditor* FEditor;
};

// The editor control. Row is a screen row, Col a display column (a tab reaches the next tab stop,
// a double-byte character takes two columns); a byte index counts bytes within one row.
class TEditor : public TComponent {
public:
    explicit TEditor(TComponent* AOwner);
    ~TEditor() override;

    TEditorStrings* Lines() const { return FLines.get(); }
    TEditorScreenStrings* ListStore() const { return FList; }
    virtual void ExchangeList(TEditor* Editor);

    int Row() const { return FRow; }
    void SetRow(int Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int RowCount() const { return FRowCount; }
    // Places the caret Index bytes after the start of BaseRow, walking on through the rows.
    void SetSelIndex(int BaseRow, int Index);

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    int UndoListMax() const;
    void SetUndoListMax(int Value);
    bool CanUndo() const;
    bool CanRedo() const;
    virtual void Undo();
    virtual void Redo();
    int TabSpaceCount() const { return FTabSpaceCount; }

    // Rows
    int ListCount() const { return FList->GetCount(); }
    AnsiString ListString(int Row) const;
    TRowAttributeData GetListData(int Row) const;
    AnsiString ListToStr() const { return FList->ListToStr(); }
    // Display width of S with tabs expanded.
    int ExpandTabLength(std::string_view S) const;

    // Hooks the row store calls; painting, scrolling and selection fill them in.
    virtual bool Focused() const { return false; }
    virtual bool GetSelectedData() const { return false; }
    virtual void CleanSelection() {}
    virtual void InitDrawInfo() {}
    virtual void InitScroll() {}
    virtual void InitOriginBase() {}
    virtual void Invalidate() {}
    virtual void InvalidateRow(int, int) {}
    virtual void LineScroll(int, int) {}
    virtual void CaretBeginUpdate();
    virtual void CaretEndUpdate();
    virtual void UnderlineBeginUpdate() {}
    virtual void UnderlineEndUpdate() {}
    virtual void UpdateCaret() {}
    virtual void DoChange(TObject* Sender);
    void SetCaretUpdateSuspended(bool Value) { FCaretUpdateSuspended = Value; }

    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TEditor"; }

protected:
    virtual TEditorScreenStrings* CreateScreenStrings();
    virtual std::unique_ptr<TEditorStrings> CreateStrings();
    virtual std::unique_ptr<TEditorScreen> CreateScreen();
    void Loaded() override;

    bool FCaretUpdateSuspended = false;

private:
    TEditorScreenStrings* FList = nullptr;  // shared with other clients; frees itself
    std::unique_ptr<TEditorStrings> FLines;
    std::unique_ptr<TEditorScreen> FEditorScreen;
    int FRow = 0;
    int FCol = 0;
    int FTopRow = 0;
    int FRowCount = 1;
    int FCaretLockCount = 0;
    int FTabSpaceCount = 8;
    bool FModified = false;
};
