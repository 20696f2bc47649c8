// The editor control's text model: the screen row store, its logical-line view, undo and redo,
// the per-editor repainter, and the editor control that shows a row store.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/EditorLexer.h"
#include "editor/VEditorOptions.h"
#include "editor/veClasses.h"
#include "editor/veLexer.h"
#include "editor/veRaStrings.h"
#include "editor/veUtils.h"
#include "editor/VEditorLocks.h"
#include "editor/VEditorOffsets.h"
#include "editor/vTSearch.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

class TEditor;
class TEditorScreenStrings;
class TTimer;

// A file whose text the editor's 32-bit offsets cannot address; %s is the file's name.
extern const char* const SEditorFileTooLarge;
// The read error raised with that message.
class EEditorFileTooLarge : public EReadError { using EReadError::EReadError; };

// One undo or redo entry: a row replacement that can be turned around.
struct TUndoData {
    int32_t CaretRow = 0;
    int32_t CaretCol = 0;
    int32_t FirstRow = -1;
    int32_t InsertedRows = 0;          // rows the change left in place of the range
    TRowAttribute EndAttr = raInvalid; // end of the replaced range; raInvalid: nothing was replaced
    AnsiString Text;                   // the replaced rows, CR LF after every raCrlf row
};

// Undo and redo history of one row store; every UpdateList call is one entry, except inside a
// group (BeginGroup .. EndGroup), whose changes become one entry together.
class TEditorUndoObj : public TObject {
public:
    explicit TEditorUndoObj(TEditorScreenStrings* AOwner) : FOwner(AOwner) {}
    TEditorUndoObj(const TEditorUndoObj&) = delete;
    TEditorUndoObj& operator=(const TEditorUndoObj&) = delete;

    virtual TUndoData* Add();
    virtual bool CanRedo() const { return !FRedoList.empty(); }
    virtual bool CanUndo() const { return !FUndoList.empty() || FGroup.Entries > 0; }
    virtual void Redo();
    virtual void Undo();
    virtual void UndoToRedo(const TUndoData& Entry);
    virtual void Clear();

    // The changes made until the matching EndGroup are undone and redone as one step, whatever
    // their number (a replace-all); pairs may nest, the outermost counts. An undo or redo in
    // between closes the step made so far.
    void BeginGroup() { ++FGroupDepth; }
    void EndGroup();

    int UndoListMax() const { return FUndoListMax; }
    void SetUndoListMax(int Value) { FUndoListMax = Value; }
    int UndoCount() const { return static_cast<int>(FUndoList.size()) + (FGroup.Entries > 0 ? 1 : 0); }
    int RedoCount() const { return static_cast<int>(FRedoList.size()); }

private:
    // The changes of an open group so far. The first change is kept as its entry; from the second
    // on, the rows as that first change left them are copied once, and each change only narrows
    // the rows that are known to be untouched at the top and at the bottom of the text. The
    // step is then the first change's rows widened to everything between the untouched rows.
    struct TGroup {
        int Entries = 0;
        std::unique_ptr<TUndoData> First;  // the first change, in the history's terms
        std::unique_ptr<TUndoData> Last;   // the newest change, filled by its caller after Add
        int CountBefore = 0;               // rows before the first change
        int Top = 0;                       // rows above every change
        int Bottom = 0;                    // rows below every change, counted from the end
        AnsiString Text;                   // the rows after the first change, CR LF after raCrlf rows
        std::vector<size_t> Offsets;       // where each of those rows starts in Text, and Text's end
        std::vector<TRowAttribute> Attrs;  // their end attributes
    };
    // Takes the newest change of the open group into Top and Bottom (the row store now holds it).
    void FoldGroupChange();
    // Files the open group's changes as one entry of UndoList and starts the group afresh.
    void CloseGroupStep();
    // Appends an entry to UndoList, dropping the oldest past UndoListMax.
    void Push(std::unique_ptr<TUndoData> Entry);

    // Puts Entry's text back; returns the rows it replaced (Now, NowAttr) and the rows restored.
    void Apply(const TUndoData& Entry, AnsiString& Now, TRowAttribute& NowAttr, int& Restored);
    // Applies the newest entry of List inside the store's update, lets Record file the change
    // the other way round, returns the caret to the entry's place and drops the entry.
    using TRecorder = std::function<void(TUndoData& Entry, AnsiString& Now, TRowAttribute NowAttr, int Restored)>;
    void Replay(std::deque<std::unique_ptr<TUndoData>>& List, const TRecorder& Record);

    TEditorScreenStrings* FOwner;
    int FUndoListMax = 64;
    bool FRedoing = false;
    int FGroupDepth = 0;
    TGroup FGroup;
    std::deque<std::unique_ptr<TUndoData>> FRedoList;  // newest last
    std::deque<std::unique_ptr<TUndoData>> FUndoList;  // newest last
};

// BeginGroup / EndGroup of an undo history (a null history is allowed and does nothing).
using TUndoGroupLock = TEditorLock<TEditorUndoObj, &TEditorUndoObj::BeginGroup, &TEditorUndoObj::EndGroup>;

// Word-wrap options of a row store. Every change re-wraps the text while wrapping is on.
class TEditorWrapOption : public TNotifyPersistent {
public:
    TEditorWrapOption();
    bool FollowRetMark() const { return FFollowRetMark; }
    void SetFollowRetMark(bool Value);
    bool FollowPunctuation() const { return FFollowPunctuation; }
    void SetFollowPunctuation(bool Value);
    const AnsiString& FollowStr() const { return FFollowStr; }
    void SetFollowStr(const AnsiString& Value);
    bool Leading() const { return FLeading; }
    void SetLeading(bool Value);
    const AnsiString& LeadStr() const { return FLeadStr; }
    void SetLeadStr(const AnsiString& Value);
    const AnsiString& PunctuationStr() const { return FPunctuationStr; }
    void SetPunctuationStr(const AnsiString& Value);
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool Value);
    int WrapByte() const { return FWrapByte; }
    void SetWrapByte(int Value);  // clamped to 20..250

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorWrapOption"; }

    static const char* const DefaultFollowStr;
    static const char* const DefaultLeadStr;
    static const char* const DefaultPunctuationStr;

private:
    template <class T>
    void Store(T& Field, const T& Value)
    {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    bool FFollowRetMark = false;
    bool FFollowPunctuation = false;
    AnsiString FFollowStr;
    bool FLeading = false;
    AnsiString FLeadStr;
    AnsiString FPunctuationStr;
    bool FWordBreak = false;
    int FWrapByte = 80;
};

// A cursor over one line's column attributes: "1" a byte, "2" a delimiter byte (a tab's own
// column included), "3" a tab's filler column, "4" and "5" the two columns of a double-byte
// character. Position is the 1-based column; ByteIndex the bytes up to and including it.
class TEditorAttributeArray {
public:
    TEditorAttributeArray(std::string_view Text, std::string_view Attr) { NewData(Text, Attr); }
    void NewData(std::string_view Text, std::string_view Attr);
    int GetSize() const { return static_cast<int>(FAttr.size()) - 1; }
    void Next();
    void Prior();
    void SetPosition(int P);
    int Position() const { return FPosition; }
    int ByteIndex() const { return FByteIndex; }
    char Current() const { return FCurrent; }
    bool AtEnd() const { return FCurrent == '0'; }
    std::string_view PositionString() const;
    std::string_view NextPositionString();
    // Whole characters: a step that lands on a first column of a double-byte character
    // moves once more.
    void StepBack();
    void StepForward();

private:
    std::string_view FText;
    std::string FAttr;  // the attributes and a final "0"
    int FPosition = 0;
    int FByteIndex = 0;
    char FCurrent = '0';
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
//
// Ownership: the client editors own the store together (each holds a shared pointer to it); it
// goes with the last of them. Made by MakeObject: its constructor calls the overridable
// factories CreateUndoObj and CreateWrapOption from AfterConstruction.
class TEditorScreenStrings : public TEditorStringList, public std::enable_shared_from_this<TEditorScreenStrings> {
public:
    ~TEditorScreenStrings() override;
    void AfterConstruction() override;

    // Clients, in registration order; the first is the owner whose settings the store follows.
    void Reference(TEditor* Editor);
    void Release(TEditor* Editor);
    TEditor* GetClient() const { return FClients.Count() ? FClients.Items(0) : nullptr; }
    TEditor* GetActiveClient() const;
    int ClientCount() const { return FClients.Count(); }
    TEditor* Client(int Index) const { return FClients.Items(Index); }
    // Calls Call for every client; safe when a call destroys clients or adds them.
    template <class F>
    void ForEachClient(F&& Call)
    {
        FClients.ForEach(Call);
    }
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
    AnsiString ListToStr() const { return JoinRows(*this); }
    // The same for any row list, built with one allocation.
    static AnsiString JoinRows(const TRowAttributeStringList& List);
    TRowAttribute LastRowAttr() const { return GetCount() ? GetRows(GetCount() - 1) : raEof; }

    // Text offsets (CR LF counts 2 after a raCrlf row, a wrap nothing), through an index of the
    // rows' starts: a lookup or a binary search, never a walk over the rows.
    // The offset at which Row starts; the text length for Row >= row count.
    int RowOffset(int Row) const;
    int TextLength() const;
    // The row and byte index of Offset, as a walk from the top finds them: rows of no length are
    // passed over; an offset inside a line end gives the row's end; past the text, the end of a
    // last line without line end, else the row after the last with byte 0.
    void OffsetToRow(int Offset, int& Row, int& Byte) const;
    // Length bytes of the text from offset Start (clamped to the text), line ends included.
    AnsiString TextRange(int Start, int Length) const;
    // The same bytes without a copy where they lie in one piece, as a text read whole leaves its
    // rows and line ends in its block; else copied into Buffer. Valid until the rows change.
    std::string_view TextSpan(int Start, int Length, AnsiString& Buffer) const;
    // What a reader keeps of the text between its readings, with what tells it how much of that
    // still holds: Top bytes at the top and Bottom bytes at the end of the text are as they were
    // when the reader last took it (both the whole text when nothing changed since). Every change
    // of the rows counts, however many came between two takings.
    std::shared_ptr<void>& ReaderMemo(int& Top, int& Bottom) const;
    // Where the quotes of the text stand, in the same offsets: the quotes of every row summed, so
    // that a question reads one or two rows (counted at the first question, then kept up to date).
    const TTextQuotes& Quotes() const { return FQuotes; }

    // Changing rows
    TRowMarks DeleteList(int Row, int Count);
    void InsertList(int Row, TEditorStringList* List);
    void ChangeList(int Row, int Count, TEditorStringList* List);
    void UpdateList(int Row, int Count, const AnsiString& S);
    // Appends the rows of text S without an undo step (Lines.Text on an empty store).
    void SetWholeText(std::string_view S);
    // Appends the rows of S to Rows, their bytes kept in one new block of Rows, line ends and all.
    static const char* AddRowsInBlock(TEditorStringList& Rows, std::string_view S);
    // Reads a text file into Rows (which must be empty): CR LF, a lone CR or a lone LF end a
    // line; a byte 26 as the file's very last byte ends the text. Raises EFOpenError or
    // EReadError (EEditorFileTooLarge for a text past the 32-bit offsets: 2 GiB or more, each
    // line end counted as CR LF); Rows is then incomplete and the caller drops it.
    static void ReadTextFile(const AnsiString& FileName, TEditorStringList& Rows);
    // Takes the rows of Rows as the whole text of this (empty) store.
    void TakeRows(TEditorStringList& Rows);
    void Clear() override;

    // Wrapping
    virtual void StrToWrapList(std::string_view S, TEditorStringList* List);
    virtual int WrapCount(std::string_view S);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TEditorWrapOption* WrapOption() const { return FWrapOption.get(); }
    // The wrap width the rows are cut at, 0 while they are whole lines. It follows the options
    // only when the rows are cut again: between a change of the options and that cut, the rows'
    // columns (a tab's among them) are still read as they were cut.
    int RowWrapByte() const { return FRowWrapByte; }
    // The tab size the rows' columns are measured with: the owner's when the rows were last cut
    // or measured. Like the wrap width it changes only with a new measure of the rows, so that a
    // place taken before the change is read as the rows stood.
    int RowTabSize() const { return FRowTabSize; }
    void WrapLines();
    void StretchLines();
    void WrapOptionChanged(TObject* Sender);
    // Measures the rows with the owner's tab size when it is not theirs: cuts them again while
    // wrapping, and keeps every client's caret and selection on their bytes.
    void TabSizeChanged();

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
    // The state Row starts in, for colouring it and reading its tokens: the stored one, scanned
    // now when the unscanned text above it is short. Behind a long unscanned stretch (a jump
    // into a large text that was never shown) it is a guess read from a little way up, and the
    // stretch is scanned in idle time; the clients repaint when the scan has reached the rows.
    TRowAttributeData StartState(int Row);
    // True while the idle scan has rows to reach.
    bool ScanPending() const { return FScanTarget >= 0; }
    // Runs the idle scan to its end at once.
    void FinishScan();
    // How much unscanned text (bytes, and a little for every row) is scanned at once before
    // a state is guessed instead; tests make it small.
    static inline size_t ScanAtOnceBytes = 512 * 1024;

    void UpdateDrawInfo(int First, int OldRows, int Rescanned, int NewRows);
    const TEditorDrawInfo& DrawInfo() const { return FDrawInfo; }
    AnsiString ClassName() const override { return "TEditorScreenStrings"; }
    // Rows of single-byte text without tabs are cut without building their attributes; a test
    // turns this off to compare the two ways.
    static inline bool PlainCuts = true;

protected:
    TEditorScreenStrings();
    friend struct TCreation;
    virtual std::unique_ptr<TEditorUndoObj> CreateUndoObj();
    virtual std::unique_ptr<TEditorWrapOption> CreateWrapOption();
    void SetUpdateState(bool Updating) override;
    void RowsReplaced(int Index, int OldCount, int NewCount) override;

private:
    friend class TEditorUndoObj;
    // What a reader keeps (ReaderMemo), and the rows changed since it last took it: the first row
    // changed and how many rows at the end stayed as they were (INT_MAX while none changed).
    mutable std::shared_ptr<void> FReaderMemo;
    mutable int FMemoFirstRow = INT_MAX, FMemoLastRows = INT_MAX;
    // A text set or read whole, unchanged since: its bytes, line ends and all, lie in one block
    // from FWholeAt (FWholeBytes of them), where pieces of it are read without a look at each
    // row. It is noted only where the text is the bytes as they were given or read (every line
    // end CR LF, nothing dropped but a last byte 26, which FWholeBytes leaves out), and goes at
    // the first change of the rows.
    const char* FWholeAt = nullptr;
    size_t FWholeBytes = 0;
    // Keeps the text's bytes as lying whole from At (Bytes of them); null for a text that does not.
    void NoteWhole(const char* At, size_t Bytes);
    // The byte lengths of the rows a logical line is cut into (wrapping on and the line long).
    void WrapCuts(std::string_view Line, std::vector<int>& Cuts, bool& EmptyRest);
    // The last row that an edit of rows Row .. LastRow by S inside a long wrapped line must
    // re-wrap (LineEnd when the rows below cannot be kept).
    int WrapSyncEnd(int First, int Row, int LastRow, std::string_view S, int LineEnd);
    void Attributes(std::string_view S, AnsiString& Out) const;
    bool OwnerLoading() const;
    // The tab size the owner's caret options ask for.
    int OwnerTabSize() const;
    // The first row an edit from Row on re-wraps.
    int RewrapStart(int Row) const;
    // Deletes Count rows from Row; their marks go to the row that takes their place, or leave
    // the valid marks when no row is left.
    void RemoveRows(int Row, int Count);

    TListenerList<TEditor*> FClients;
    TEditorDrawInfo FDrawInfo;
    TRowMarks FValidRowMarks;
    std::unique_ptr<TEditorUndoObj> FUndoObj;
    std::unique_ptr<TEditorWrapOption> FWrapOption;
    bool FWordWrap = false;
    int FRowWrapByte = 0;
    int FRowTabSize = 8;  // an editor's caret starts at tab size 8
    // No row at this index or below has a computed tokenizer state; it bounds the work of
    // marking rows unscanned after a scan that reached its limit.
    int FScannedEnd = 0;
    // Reused by the wrapping code so that wrapping a document does not allocate per row.
    AnsiString FAttrBuffer;
    // The single-byte characters of the wrap options' strings, for cutting rows of plain text.
    struct TPlainSets {
        AnsiString Punctuation, Lead, Follow;
        TCharSet PunctuationSet, LeadSet, FollowSet;
    } FPlainSets;
    TRowOffsetIndex FOffsets{*this};
    TRowQuoteIndex FQuotes{*this, FOffsets};
    void NoteRowsMoved(int Row, int Delta);
    void SetUnscanned(int Row);
    int ScanLimitRows() const;
    // The nearest row above Row with a stored state, -1 when there is none.
    int NearestScanned(int Row) const;
    // True when rows From .. To - 1 hold more than ScanAtOnceBytes.
    bool LongStretch(int From, int To) const;
    // Fills FGuesses from Row on.
    void GuessStates(int Row);
    // Makes the idle scan reach Row; ScanSlice does a slice of it, all of it when Deadline is 0.
    void ScanLater(int Row);
    void ScanSlice(uint64_t DeadlineMs);
    void StopScan();
    // Stores D as the start state of Row and the states that follow from it through row Last;
    // false when DeadlineMs (0: none) passed first.
    bool StoreStates(int Row, int Last, TLexerParser& Parser, TRowAttributeData& D, uint64_t DeadlineMs);
    // Guessed start states of rows FGuessFirst on; a change of the text cuts them off where it
    // starts.
    int FGuessFirst = 0;
    std::vector<TRowAttributeData> FGuesses;
    // The guesses of the rows below a change, at those rows' new places (FBelowFirst on), until
    // UpdateBrackets sees whether the changed rows end in the state they ended in before: then
    // the rows below keep their guesses and need no repaint.
    int FBelowFirst = 0;
    std::vector<TRowAttributeData> FBelow;
    // Takes FBelow back into the guesses when the changed rows from Row on lead into it; the
    // number of rows guessed anew, -1 when the rows below must be guessed again.
    int RejoinGuesses(int Row);
    // The rows an edit cuts again only because its text might join them, when they come out as
    // they were: their start states from before the edit, as guesses for the time a scan that a
    // long row puts off takes (UpdateList to UpdateBrackets).
    struct TKeptRow {
        AnsiString Text;
        TRowAttribute Attr;
        TRowAttributeData State;
    };
    std::vector<TKeptRow> FKeptRows;
    int FKeptFirst = -1;
    int FScanTarget = -1;
    std::unique_ptr<TTimer> FScanTimer;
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
    // Takes rows read with TEditorScreenStrings::ReadTextFile as the whole text, leaving Rows
    // empty: a caller can read a file before it lets anything change.
    void LoadFromRows(TEditorStringList& Rows);
    int LinesToRow(int Index) const;
    AnsiString ClassName() const override { return "TEditorStrings"; }

protected:
    void SetUpdateState(bool Updating) override;

private:
    TEditorScreenStrings* List() const;
    TEditor* FEditor;
};

// Selection state and geometry shared by selection, painting and editing.
enum TEditorSelectionState : uint8_t { sstNone, sstInit, sstSelected, sstHitSelected };
enum TEditorSelectionMode : uint8_t { smLine, smBox };
enum TEditorSelDragState : uint8_t { sdNone, sdInit, sdDragging };
enum TEditorHitStyle : uint8_t { hsSelect, hsDraw, hsCaret };
enum TEditorMouseCursorState : uint8_t { mcClient, mcLeftMargin, mcTopMargin, mcInSel, mcDragging, mcDraggingCopy };

// The selection in display coordinates, sorted: start row, end row, start column, end column.
struct TSelBounds {
    int StartRow = 0, EndRow = 0, StartCol = 0, EndCol = 0;
};

// The selection in byte coordinates: end byte index inclusive, -1 when the selection ends at the
// very start of the end row.
struct TSelectedPosition {
    int StartRow = 0, EndRow = 0, StartPos = 0, EndPos = -1;
};

// A point on text: logical line and byte index in it; -1 and -1 when the point is not on text.
struct TEditorStrInfo {
    int Line = -1;
    int Char = -1;
};

// Cuts a row into plain words, numbers, double-byte runs, symbols and tabs by character class
// alone: no tokenizer, so no brackets, strings, comments, URLs or reserved words.
class TTokenParser : public TLexerParser {
public:
    TTokenParser();
    TLexerColor* TokenToLexerColor() override { return nullptr; }
};

using TDrawLineEvent = std::function<void(TObject* Sender, const AnsiString& LineStr, int X, int Y, int Index,
                                          const TRect& ARect, bool Selected)>;
using TSelectionChangeEvent = std::function<void(TObject* Sender, bool Selected)>;

// The editor control: a self-painting window over a row store.
//
// Coordinates: a screen row indexes the row store (a wrapped logical line takes several rows);
// a display column counts from 0 (a double-byte character takes two columns, a tab reaches the
// next tab stop); a byte index counts bytes within one row; a text offset counts bytes of the
// whole text with CR LF as 2 after every row that ends a line. Columns are drawn up to MaxCol.
class TEditor : public TCustomControl {
public:
    static constexpr int MaxCol = 1000;

    ~TEditor() override;
    // Makes the row store, Lines and the option objects through the Create* factories, so that
    // a subclass's overrides supply them.
    void AfterConstruction() override;

    // Text
    TEditorStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value);
    TEditorScreenStrings* ListStore() const { return FList.get(); }
    virtual void ExchangeList(TEditor* Editor);
    void Clear() { FLines->Clear(); }

    // Options
    TEditorCaret* Caret() const { return FCaret.get(); }
    void SetCaret(TEditorCaret* Value) { FCaret->Assign(Value); }
    TEditorMarks* Marks() const { return FMarks.get(); }
    void SetMarks(TEditorMarks* Value) { FMarks->Assign(Value); }
    TEditorMargin* Margin() const { return FMargin.get(); }
    void SetMargin(TEditorMargin* Value) { FMargin->Assign(Value); }
    TEditorImagebar* Imagebar() const { return FImagebar.get(); }
    void SetImagebar(TEditorImagebar* Value) { FImagebar->Assign(Value); }
    TEditorLeftbar* Leftbar() const { return FLeftbar.get(); }
    void SetLeftbar(TEditorLeftbar* Value) { FLeftbar->Assign(Value); }
    TEditorRuler* Ruler() const { return FRuler.get(); }
    void SetRuler(TEditorRuler* Value) { FRuler->Assign(Value); }
    TEditorSpeed* Speed() const { return FSpeed.get(); }
    void SetSpeed(TEditorSpeed* Value) { FSpeed->Assign(Value); }
    TEditorViewInfo* View() const { return FView.get(); }
    void SetView(TEditorViewInfo* Value);
    bool WordWrap() const { return FList->WordWrap(); }
    void SetWordWrap(bool Value) { FList->SetWordWrap(Value); }
    TEditorWrapOption* WrapOption() const { return FList->WrapOption(); }
    void SetWrapOption(TEditorWrapOption* Value) { FList->WrapOption()->Assign(Value); }
    int TabSpaceCount() const;
    const TCharSet& Delimiters() const { return FDelimiters; }

    // Tokenizer
    TLexer* Lexer() const { return FLexer; }
    void SetLexer(TLexer* Value);
    virtual TLexer* GetActiveLexer() const;
    TStringList* ReserveWordList() const;
    void SetReserveWordList(TStrings* Value);

    // Window
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool OverWrite() const { return FOverWrite; }
    void SetOverWrite(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    TImageList* ImageDigits() const { return FImageDigits; }
    void SetImageDigits(TImageList* Value);
    TImageList* ImageMarks() const { return FImageMarks; }
    void SetImageMarks(TImageList* Value);

    // Caret and view
    int Row() const { return FRow; }
    void SetRow(int Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    void SetRowCol(int ARow, int ACol);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int TopCol() const { return FTopCol; }
    void SetTopCol(int Value);
    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    int ColWidth() const { return FColWidth; }
    int FontHeight() const { return FFontHeight; }
    int GetRowHeight() const;
    bool ItalicMode() const { return FItalicMode; }

    // Selection state
    TEditorSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TEditorSelectionMode Value);
    TEditorSelectionState SelectionState() const { return FSelectionState; }
    TEditorHitStyle HitStyle() const { return FHitStyle; }
    void SetHitStyle(TEditorHitStyle Value);
    int HitSelLength() const { return FHitSelLength; }
    const TSelBounds& SelBounds() const { return FSelBounds; }
    const TSelectedPosition& SelectedPosition() const { return FSelectedPosition; }
    TEditorMouseCursorState CursorState() const { return FCursorState; }
    bool Selected() const { return FSelectionState == sstSelected; }
    bool GetSelected() const { return FSelectionState == sstSelected; }
    bool GetSelectedData() const { return FSelectionState == sstSelected || FSelectionState == sstHitSelected; }
    bool GetSelectedDraw() const
    {
        return FSelectionState == sstSelected || (FSelectionState == sstHitSelected && FHitStyle == hsDraw);
    }
    bool GetHitSelected() const { return FSelectionState == sstHitSelected; }
    bool GetSelDragging() const { return FSelDragState == sdDragging; }
    // Selection, text offsets and clipboard (VEditorSelection.cpp). The selection runs from its
    // anchor to the caret; SelStart, SelLength and SelText address it by text offsets.
    int AnchorRow() const { return FAnchorRow; }
    int AnchorIndex() const { return FAnchorIndex; }
    int AnchorCol() const { return FAnchorCol; }
    const TSelBounds& DrawnSelBounds() const { return FDrawnSelBounds; }
    bool RowSelecting() const { return FRowSelecting; }
    void SetRowSelecting(bool Value) { FRowSelecting = Value; }
    void InitSelection();
    void StartSelection();
    void SetSelection();
    void UpdateSelection();
    void CleanSelection();
    void HitToSelected();
    void DeleteSelection();
    void ClearSelection() { DeleteSelection(); }
    void SelectAll();
    // Selects the bytes from text offset Start on, Length bytes long (a line selection), or
    // marks them as a search hit.
    void SetSelection(int Start, int Length, bool Hit = false);
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    AnsiString SelText() const;
    void SetSelText(const AnsiString& Value) { SetSelTextBuf(Value); }
    void SetHitSelLength(int Value);
    void StartRowSelection(int ARow);
    void UpdateRowSelection(int ARow);
    // What remains of the selected rows once the selection is taken out: one list row per
    // changed row, its end attribute, and as its data the 1-based byte where text would go in.
    void SelDeletedList(TEditorStringList* List) const;
    // The 1-based first and last byte inside a box edge at 1-based column P of a row whose
    // attribute string is Attr: an edge cutting a double-byte character leaves it out on the
    // left and takes it in on the right; so for a tab whose filler the edge cuts.
    static int BoxLeftIndex(std::string_view Attr, int P);
    static int BoxRightIndex(std::string_view Attr, int P);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // Text replacement, typing, box paste and block indentation (VEditorReplace.cpp); each
    // change is one row replacement, so one undo step. Texts carry their length: a NUL byte
    // is text like any other (a zero-terminated buffer converts at its first NUL).
    void SetSelTextBuf(std::string_view Buffer);
    void PutStringToLine(const AnsiString& S);
    void SetSelTextBox(std::string_view Buffer);
    void SelTabIndent();
    void SelTabUnIndent();
    void SelIndent();
    void SelUnIndent();
    void DeleteRow(int Index);

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    int UndoListMax() const;
    void SetUndoListMax(int Value);
    TEditorUndoObj* GetUndoObj() const { return FList->UndoObj(); }
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual void Undo();
    virtual void Redo();

    // Rows
    int ListCount() const { return FList->GetCount(); }
    int GetListCount() const { return FList->GetCount(); }
    AnsiString ListString(int Row) const;
    AnsiString GetListString(int Row) const { return ListString(Row); }
    TRowAttribute GetListRow(int Row) const { return ListRows(Row); }
    // Rows out of range answer the neutral values of a fresh record (raEof as their end).
    TRowAttributeData GetListData(int Row) const;
    // The state Row is coloured and its tokens read with: its stored state, scanned or guessed
    // first when it has none.
    TRowAttributeData StartData(int Row);
    AnsiString GetListDataString(int Row) const { return ValidRow(Row) ? FList->GetDataStr(Row) : AnsiString(); }
    int GetListBracket(int Row) const { return ValidRow(Row) ? FList->GetBrackets(Row) : TRowAttributeData().Bracket; }
    int GetListElement(int Row) const { return ValidRow(Row) ? FList->GetElements(Row) : 0; }
    TRowAttribute GetListPrevRow(int Row) const { return ValidRow(Row) ? FList->GetPrevRows(Row) : raCrlf; }
    uint8_t GetListPrevToken(int Row) const { return ValidRow(Row) ? FList->GetPrevTokens(Row) : 0; }
    int GetListRemain(int Row) const { return ValidRow(Row) ? FList->GetRemains(Row) : 0; }
    uint8_t GetListToken(int Row) const { return ValidRow(Row) ? FList->GetTokens(Row) : 0; }
    int GetListWrappedByte(int Row) const { return ValidRow(Row) ? FList->GetWrappedBytes(Row) : 0; }
    TRowMarks GetListRowMarks(int Row) const;
    void SetListRowMarks(int Row, TRowMarks Marks);
    AnsiString ListToStr() const { return FList->ListToStr(); }
    AnsiString ListToStr(const TRowAttributeStringList* List) const { return TEditorScreenStrings::JoinRows(*List); }
    // Every screen row as a line of its own with CR LF, wrapped rows included.
    void ListToFile(const AnsiString& FileName);
    void ListToStream(TStream* Stream);
    // Copies SelText with a terminating zero, at most BufSize bytes in all; the bytes copied.
    int GetSelTextBuf(char* Buffer, int BufSize) const;

    // Columns. Tab stops every RowTabSize columns of the row store (the owner's TabSpaceCount as
    // the rows were last measured); in rows cut by word wrap a tab also stops at the next multiple
    // of the width they were cut at, so it never crosses a row boundary.
    int TabDistance(int Col) const;
    int ExpandTabLength(std::string_view S) const;
    AnsiString ExpandTab(std::string_view S) const;
    // Width of the leading blanks (a full-width blank counts 2, a tab to its stop); -1 if empty.
    int TabbedTopSpace(std::string_view S) const;
    // One attribute character per display column: "1" a byte, "2" a delimiter byte (a tab's own
    // column included), "3" a tab's filler column, "4" and "5" a double-byte character; the
    // whole row, or WrapByte + 3 columns with word wrap on.
    AnsiString StrToAttributes(std::string_view S) const;
    // The same into Out, reusing its storage (the wrapping code's hot path). StartCol: the column
    // S begins at, for a piece of a row that starts on a character (word wrap off only).
    void StrToAttributes(std::string_view S, AnsiString& Out, int StartCol = 0) const;
    TRowAttribute ListRows(int Index) const;
    AnsiString ListStr(int Index) const { return ListString(Index); }
    AnsiString ExpandListStr(int Index) const;
    int ExpandListLength(int Index) const;
    // Byte index of display column Col within a row with attribute string Attr.
    static int ColToByte(std::string_view Attr, int Col, int RowLength);
    // The same for a row's bytes S without building its attributes: it reads S only up to Col.
    int ColToByteIndex(std::string_view S, int Col) const;
    // The same looking no further than Limit columns (with wrapping on, where the attributes end).
    int ColToByteIndex(std::string_view S, int Col, int Limit) const;
    // Byte index within its logical line of display column Col of screen row Row; -1 off text.
    int ColToChar(int Row, int Col) const;
    int RowToLines(int Row) const;
    int LinesToRow(int Line) const { return FLines->LinesToRow(Line); }
    int GetTextLen() const;
    // Row and column at a client point, to the nearer column boundary.
    void PosToRowCol(int X, int Y, int& ARow, int& ACol, bool Nearest) const;
    virtual bool ListInfoFromPos(TPoint Point, TEditorStrInfo& StrInfo) const;
    TEditorStrInfo StrInfoFromPos(TPoint Point) const;
    int CharFromPos(TPoint Point) const;
    // Screen row and byte in it of a text offset; the row count for the end of a text that ends
    // with a line end.
    void OffsetToRowByte(int Offset, int& ARow, int& Byte) const;

    // Search the text from the caret or the selection; a hit becomes the selection.
    virtual bool Search(const AnsiString& SearchValue, TSearchOptions SearchOptions);

    // Row marks: 0..9 bookmarks (one row each), 10..15 markers.
    virtual void PutRowMark(int Index, TRowMark Mark);
    virtual void DeleteRowMark(int Index, TRowMark Mark);
    virtual void GotoRowMark(TRowMark Mark);

    // Painting
    int TopMargin() const;
    int LeftMargin() const;
    void InitDrawInfo();
    void InitView();
    void AdjustColCount();
    void PaintRect(const TRect& Rect);
    void InvalidateLine(int ARow);
    void InvalidateRow(int Row1, int Row2);
    virtual void DrawEof(int X, int Y);
    virtual void DrawRetMark(int X, int Y);
    virtual void DrawRetMarkSelected(int X, int Y);
    virtual void DrawWrapMark(int X, int Y);
    virtual void DrawWrapMarkSelected(int X, int Y);
    virtual void DrawHideMark(int X, int Y);
    virtual void DrawHideMarkSelected(int X, int Y);
    virtual void DrawUnderline(int ARow);
    virtual void HideUnderline(int ARow);
    virtual void UnderlineBeginUpdate();
    virtual void UnderlineEndUpdate();
    virtual int UnderlinePos(int ARow) const;

    // Notifications
    virtual void DoChange(TObject* Sender);
    virtual void DoCaretMoved();
    virtual void DoDrawLine(const TRect& ARect, int X, int Y, const AnsiString& LineStr, int Index, bool Selected);
    virtual void DoSelectionChange(bool ASelected);
    virtual void DoSelectionModeChange();
    virtual void DoTopColChange();
    virtual void DoTopRowChange();
    virtual void ViewChanged(TObject* Sender);

    TNotifyEvent OnCaretMoved;
    TNotifyEvent OnChange;
    // After an input method's finished text was inserted (no key release comes with it).
    TNotifyEvent OnImeResult;
    TDrawLineEvent OnDrawLine;
    TSelectionChangeEvent OnSelectionChange;
    TNotifyEvent OnSelectionModeChange;
    TNotifyEvent OnTopColChange;
    TNotifyEvent OnTopRowChange;
    AnsiString ClassName() const override { return "TEditor"; }

protected:
    // Made by NewObject / MakeObject (two-phase creation); a subclass does the same.
    explicit TEditor(TComponent* AOwner);
    friend struct TCreation;
    virtual std::unique_ptr<TEditorScreenStrings> CreateScreenStrings();
    virtual std::unique_ptr<TEditorStrings> CreateStrings();
    virtual std::unique_ptr<TEditorScreen> CreateScreen();
    virtual std::unique_ptr<TEditorViewInfo> CreateViewInfo();
    virtual std::unique_ptr<TEditorCaret> CreateEditorCaret();
    virtual std::unique_ptr<TEditorMarks> CreateEditorMarks();
    virtual std::unique_ptr<TEditorMargin> CreateEditorMargin();
    virtual std::unique_ptr<TEditorImagebar> CreateEditorImagebar();
    virtual std::unique_ptr<TEditorLeftbar> CreateEditorLeftbar();
    virtual std::unique_ptr<TEditorRuler> CreateEditorRuler();
    virtual std::unique_ptr<TEditorSpeed> CreateEditorSpeed();
    virtual void CreateDelimiters();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void Resize() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateHandle() override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // Row painting
    void DrawTextRect(const TRect& Rect, int X, int Y, std::string_view S, int Options);
    void PaintLine(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser);
    void PaintLineSelected(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser);
    void PaintRectSelected(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser);
    TRect BoxSelRect(int ARow, int StartCol, int EndCol, const TRect& Rect) const;

    // Edit-control and notification messages (VEditorMessages.cpp); true when handled.
    bool DispatchEditMessage(TMessage& Message);
    void EMCanUndo(TMessage& Message);
    void EMUndo(TMessage& Message);
    void EMEmptyUndoBuffer(TMessage& Message);
    void EMGetModify(TMessage& Message);
    void EMSetModiry(TMessage& Message);
    void EMSetReadOnly(TMessage& Message);
    void EMGetFirstVisibleLine(TMessage& Message);
    void EMGetLineCount(TMessage& Message);
    void EMGetLine(TMessage& Message);
    void EMLineIndex(TMessage& Message);
    void EMLineFromChar(TMessage& Message);
    void EMLineLength(TMessage& Message);
    void EMGetSel(TMessage& Message);
    void EMSetSel(TMessage& Message);
    void EMReplaceSel(TMessage& Message);
    void EMScrollCaret(TMessage& Message);
    void EMCharFromPos(TMessage& Message);
    void EMPosFromChar(TMessage& Message);
    void WMGetText(TMessage& Message);
    void WMGetTextLength(TMessage& Message);
    void WMSetText(TMessage& Message);
    void WMClear(TMessage& Message);
    void WMCopy(TMessage& Message);
    void WMCut(TMessage& Message);
    void WMPaste(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);

    bool FCaretUpdateSuspended = false;
    bool FSelCleaning = false;
    // While an operation that moves the caret and changes the selection runs, the caret-moved
    // event waits for its end: its handlers see the finished caret and selection, once.
    int FCaretNoticeHold = 0;
    bool FCaretNoticePending = false;

    // A mark's lines from point to point in a solid one-pixel pen, the end pixel left out.
    void DrawMarkLines(const TPoint* Points, int Count, TColor Color);

private:
    void PaintRow(const TRect& Rect, int X, int Y, const AnsiString& S, int Index, TLexerParser* Parser, bool Selected);
    TColor SelectBkColor() const;
    TColor SelectTextColor() const;
    int OffsetOf(int ARow, int Byte) const;
    bool ValidRow(int Row) const { return Row >= 0 && Row < FList->GetCount(); }
    // Selection helpers (VEditorSelection.cpp).
    // Byte index of display column Col in a row with attribute string Attr: Col minus the
    // filler columns up to and including it; not capped, so a column past the end names the
    // byte that padding with blanks reaches.
    static int ColumnByte(std::string_view Attr, int Col);
    // A row that is a whole logical line: always without word wrap.
    bool WholeLine(int ARow) const;
    int RowSelLimit(int ARow, bool& LastOpen) const;  // the row a row selection may reach
    void RestoreCaretShape();                         // the normal caret after a wide hit caret
    void SelectHit(int Length);                       // SelLength, the result a search hit
    int CaretIndex() const;                 // byte index of the caret in its row, capped
    int RowWidth(int ARow) const;           // display width; 0 past the last row
    void DrawSelection();
    void InvalidateSelPiece(int ARow, int FromCol, int ToCol);
    void InvalidateSelRows(int FromRow, int ToRow);
    void BoxPart(int ARow, int& First, int& Count) const;  // 0-based byte range of the box in a row
    // Line-selection walk shared by SelLength and SelText: calls Piece for every run of bytes.
    template <class F> void WalkSelection(F&& Piece) const;
    // Replacement helpers (VEditorReplace.cpp).
    // Replaces rows StartRow .. EndRow by S with one UpdateList: appends past the last row and
    // stops at the last row.
    void ReplaceRows(int StartRow, int EndRow, const AnsiString& S);
    // The rows of a list joined, CR LF after every raCrlf row.
    static AnsiString JoinRows(const TEditorStringList& List) { return TEditorScreenStrings::JoinRows(List); }
    // Replaces the selection by T (T inserted where the selection began) and puts the caret
    // behind it.
    void ReplaceSelection(const AnsiString& T);
    void TypeAtCaret(const AnsiString& S, bool Overwrite);
    void BlockIndent(bool Tabs, bool Indent);
    void BoxIndent(bool Tabs, bool Indent);

    std::shared_ptr<TEditorScreenStrings> FList;  // owned together with the store's other clients
    std::unique_ptr<TEditorStrings> FLines;
    std::unique_ptr<TEditorScreen> FEditorScreen;
    std::unique_ptr<TEditorViewInfo> FView;
    std::unique_ptr<TEditorCaret> FCaret;
    std::unique_ptr<TEditorMarks> FMarks;
    std::unique_ptr<TEditorMargin> FMargin;
    std::unique_ptr<TEditorImagebar> FImagebar;
    std::unique_ptr<TEditorLeftbar> FLeftbar;
    std::unique_ptr<TEditorRuler> FRuler;
    std::unique_ptr<TEditorSpeed> FSpeed;
    TLexer* FLexer = nullptr;
    TImageList* FImageDigits = nullptr;
    TImageList* FImageMarks = nullptr;
    TCharSet FDelimiters;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollStyle FScrollBars = ssNone;
    bool FReadOnly = false;
    bool FOverWrite = false;
    bool FWantReturns = true;
    bool FWantTabs = true;
    bool FModified = false;
    int FRow = 0;
    int FCol = 0;
    int FTopRow = 0;
    int FTopCol = 0;
    int FRowCount = 1;
    int FColCount = 1;
    int FColWidth = 8;
    int FFontHeight = 16;
    int FScrollX = 0;
    int FImagebarWidth = 0;
    int FLeftbarWidth = 0;
    int FRulerHeight = 0;
    std::vector<int> FCharDx;
    bool FItalicMode = false;
    int FCaretLockCount = 0;
    int FUnderlineLockCount = 0;
    TEditorSelectionState FSelectionState = sstNone;
    TEditorSelectionMode FSelectionMode = smLine;
    TEditorSelDragState FSelDragState = sdNone;
    TEditorHitStyle FHitStyle = hsSelect;
    TEditorMouseCursorState FCursorState = mcClient;
    int FHitSelLength = 0;
    TSelBounds FSelBounds;
    TSelectedPosition FSelectedPosition;
    // Selection anchor, drawn bounds and margin row selection.
    int FAnchorRow = 0;
    int FAnchorIndex = 0;
    int FAnchorCol = 0;
    TSelBounds FDrawnSelBounds;
    bool FHitSelecting = false;
    bool FRowSelecting = false;
    int FRowSelAnchor = 0;
    int FRowSelLast = 0;
    bool FRowSelAtEnd = false;
    bool FHitCaretShown = false;  // the caret is widened over a search hit
    bool FCreatingWindow = false; // the window's name is being asked for

    // Keyboard, character and input-method input (VEditorKeys.cpp); mouse input and the
    // selection drag (VEditorMouse.cpp); token picking (VEditorPick.cpp) ----------------------
public:
    // The token under a client point: its text and kind (0 and empty off a token). Editor is
    // this editor (its tokenizer and the line's stored state) or null (plain words); Bracket
    // says whether bracket regions count.
    virtual AnsiString PosTokenString(TPoint Pos, TEditor* Editor, uint8_t& Kind, bool Bracket);
    // Selects that token; the selection stays as it is when there is none.
    virtual void SelectPosToken(TPoint Pos, TEditor* Editor, bool Bracket);
    uint8_t TokenFromPos(TPoint Pos);
    uint8_t TokenBracketFromPos(TPoint Pos);
    AnsiString TokenStringFromPos(TPoint Pos);
    AnsiString TokenStringBracketFromPos(TPoint Pos);
    AnsiString WordFromPos(TPoint Pos);
    void SelectTokenFromPos(TPoint Pos);
    void SelectTokenBracketFromPos(TPoint Pos);
    void SelectWordFromPos(TPoint Pos);
    // The Caret variants look at the character right of the caret.
    uint8_t TokenFromCaret();
    uint8_t TokenBracketFromCaret();
    AnsiString TokenStringFromCaret();
    AnsiString TokenStringBracketFromCaret();
    AnsiString WordFromCaret();
    void SelectTokenFromCaret();
    void SelectTokenBracketFromCaret();
    void SelectWordFromCaret();

    // Mouse and selection drag. CursorState is the mouse cursor last chosen; the drag of the
    // selection (SelDragState) runs from a press on the selection to the release.
    void SetCursorState(TEditorMouseCursorState Value);
    TEditorSelDragState SelDragState() const { return FSelDragState; }
    TPoint DownPos() const { return FDownPos; }
    // The selection can be dragged: a line selection of an editable editor, with Caret.SelMove.
    virtual bool CanSelDrag();
    bool IsSelectedArea(int ARow, int ACol) const;
    void InitSelDrag();
    void StartSelDrag();
    void EndSelDrag();
    void CancelSelDrag();
    // Copy or move the selected text to (ARow, ACol), one undo step; a drop point inside the
    // selection only removes the selection.
    virtual void CopySelection(int ARow, int ACol);
    void MoveSelection(int ARow, int ACol);

    // Keyboard, characters and the input method.
    int ImeSkipCount() const { return FImeSkipCount; }
    void WndProc(TMessage& Message) override;

protected:
    // True when the message was one of the input messages handled here.
    bool DispatchInputMessage(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMImeStartComposition(TMessage& Message);
    void WMImeComposition(TMessage& Message);
    void WMImeNotify(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMLButtonUp(TMessage& Message);

private:
    void TakeFocus();
    bool PastThreshold(int X, int Y) const;
    // The editing keys; each is one row replacement.
    void KeyBackSpace();
    void KeyReturn(bool Shift);
    void KeyTab();
    void KeyDelete();
    void KeyMove(WORD Key, bool Shift, bool Ctrl);
    void TypeChars(const AnsiString& S);
    // The byte index of the caret in its row, not capped at the row's end.
    int CaretByte() const;
    // A row's attributes around one column, addressed by column, with the columns' bytes: the
    // keys that look at the caret's place alone do not expand a row of megabytes whole.
    struct TAttrNear {
        AnsiString Attr;
        int First = 0, FirstByte = 0;
        char At(int Col) const
        {
            const int k = Col - First;
            return k >= 0 && k < static_cast<int>(Attr.size()) ? Attr[static_cast<size_t>(k)] : '\0';
        }
        int Byte(int Col) const { return FirstByte + ColumnByte(Attr, Col - First); }
    };
    TAttrNear AttrNear(int ARow, int ACol) const;

    TPoint FDownPos;
    TPoint FMousePos;           // where the mouse was last seen, for the drop
    int FImeSkipCount = 0;      // echoed bytes of an inserted input-method result still to come
    bool FImeEcho = false;      // the character being handled is such an echo
    bool FEndingPress = false;  // the press that starts a drag ends the button-down state

    struct TPosToken {
        int Row = 0;  // first screen row of the token's logical line
        int Pos = 0;  // byte index of the token in that line
        uint8_t Kind = 0;
        AnsiString Text;
    };
    bool FindPosToken(TPoint Pos, TEditor* Editor, bool Bracket, TPosToken& Token);
    uint8_t PosTokenKind(TPoint Pos, bool WithEditor, bool Bracket);
    TPoint CaretPoint() const;

    // Caret, positions and scrolling; the margins -----------------------------------------------
    //
    // The caret stands on a screen row, 0 .. row count (the row after the last only when the text
    // ends with a line end), and a display column. It never rests on the second half of a
    // double-byte character, nor inside a tab's filler unless Caret.InTab allows it; a run of
    // vertical moves keeps the column it began with. Every move ends in one UpdateCaret, which
    // shapes, scrolls into view, places and shows the caret; without the focus a move changes
    // Row and Col only. Left of the text lie the image bar (row marks) and the line-number bar,
    // above it the ruler; their pictures are prepared in bitmaps owned by the editor.
public:
    // Byte count from the start of BaseRow to display column ACol of ARow: CR LF counts 2 after
    // a row that ends a line, nothing after a wrapped row; not capped at ARow's length.
    int GetSelIndex(int BaseRow, int ARow, int ACol) const;
    // Places the caret Index bytes after the start of BaseRow, counted as GetSelIndex counts; an
    // index at the end of a wrapped row lands at the start of the next row. A caret placed behind
    // a change counts from row 0, whose start no change moves: a row near the change may be cut
    // again (under word break a re-wrap starts some rows above it), and the offset index answers
    // for any row alike.
    void SetSelIndex(int BaseRow, int Index);
    // The next (Direction +1) or previous (-1) word start; true when the place changed.
    bool FindNextWordStart(int& ARow, int& ACol, int Direction);
    // The indent width of the nearest logical line above ARow's whose first row is not empty.
    int PrevTopSpace(int ARow) const;
    void SetCaretUpdateSuspended(bool Value) { FCaretUpdateSuspended = Value; }

    // Where the caret, the selection and the view stand in the text, as offsets: they outlive a
    // rebuild of the rows (wrapping switched, its width or rules changed), which row numbers
    // and columns do not.
    struct TTextPlace {
        int Caret = 0, CaretBeyond = 0;    // text offset; columns past the end of its line
        int Anchor = 0, AnchorBeyond = 0;  // the same for the selection's anchor
        TEditorSelectionState State = sstNone;
        int HitLength = 0;
        int Top = 0;  // text offset of the first row shown
    };
    TTextPlace TextPlace() const;
    // Puts the caret and the selection back on the text they stood on and shows the caret,
    // keeping the text at the top of the view where the rows and the caret allow.
    void ReturnToTextPlace(const TTextPlace& Place);

    virtual void CaretBeginUpdate();
    virtual void CaretEndUpdate();
    // Brackets an operation that moves the caret and changes the selection: the caret-moved event
    // comes once at the end, when the caret moved or the selection changed within.
    void CaretNoticeBeginUpdate() { ++FCaretNoticeHold; }
    void CaretNoticeEndUpdate();
    virtual void CaretHide();
    virtual void CaretShow();
    virtual bool IsCaretNoClient() const;
    virtual void MoveCaret();
    virtual void RecreateCaret();
    virtual void ScrollCaret();
    // What ScrollCaret does, with the focus or without.
    void ScrollToCaret();
    virtual void SetCaretPosition(int& X, int& Y) const;
    virtual void UpdateCaret();
    bool CaretShown() const { return FCaretShown; }
    // Puts the input method's composition window at the caret.
    void SetImeComposition();

    void InitScroll();
    int RowScrollMax() const { return FRowScrollMax; }
    int ScrollX() const { return FScrollX; }
    // Scrolls N rows and moves the caret as far, so that it keeps its place on the screen.
    void PageVScroll(int N);
    // Moves the text area (ImagebarScroll: the image bar) below ARow by Count rows, after rows
    // were inserted (Count > 0) or removed there. ImagebarScroll only moves the pixels and what
    // waits to be painted; the LineScroll that follows it paints.
    void LineScroll(int ARow, int Count);
    void ImagebarScroll(int ARow, int Count);
    // Moves the pixels of Rect (the whole client area when null), within ClipRect when given, by
    // DX and DY, and paints what the move uncovered at once.
    virtual void DoScroll(int DX, int DY, const TRect* Rect, const TRect* ClipRect);

    int ImagebarWidth() const { return FImagebarWidth; }
    int LeftbarWidth() const { return FLeftbarWidth; }
    int LeftbarDigits() const { return FLeftbarDigits; }
    int RulerHeight() const { return FRulerHeight; }
    virtual void AdjustImagebarWidth();
    virtual void CreateMarginBitmaps();
    virtual void DestroyMarginBitmaps();
    // True when the number of digit columns of the line numbers changed.
    virtual bool AdjustLeftbarColumn();
    virtual void AdjustLeftbarWidth();
    virtual void AdjustRulerHeight();
    virtual void DrawRulerBases();
    virtual void DrawRulerMark(int ACol);
    virtual void HideRulerMark(int ACol);
    virtual void InitLeftbarEdge();
    virtual void InitOriginBase();
    virtual void InitRulerBases();
    virtual void InitRulerBitmaps();
    virtual void InitRulerDigitMask();
    virtual void InitRulerDigits();
    virtual void InitRulerEdge();
    virtual void InitRulerGauge();
    virtual void InvalidateLeftbar(int Row1, int Row2);
    virtual void PaintLeftbar(int FirstRow, int LastRow);
    virtual void PaintRuler();
    // One screen width plus two gauge steps, in whole steps.
    virtual int RulerWidth() const;
    virtual void UpdateLeftBarWidth(int OldWidth, int NewWidth);
    void PaintImagebar(int FirstRow, int LastRow);
    TBitmap* OriginBaseBitmap() const { return FOriginBaseBitmap.get(); }
    TBitmap* RulerDigitMaskBitmap() const { return FRulerDigitMaskBitmap.get(); }
    TBitmap* RulerDigitsBitmap() const { return FRulerDigitsBitmap.get(); }
    TBitmap* RulerMarkDigitsBitmap() const { return FRulerMarkDigitsBitmap.get(); }

protected:
    // Brings Col back inside the rules after Row (Vertical) or Col changed; Direction (+1 or -1)
    // says which way a column inside a character or a tab's filler leaves it.
    void AdjustCol(bool Vertical, int Direction);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMScroll(TMessage& Message, bool Vertical);

private:
    // Into Out: the attributes of ARow's first bytes, enough for its columns 0 .. Columns.
    void RowAttrPrefix(int ARow, int Columns, AnsiString& Out) const;
    // Into Out: the attributes of ARow's columns Base .. To, where Base is the start of a
    // character (at byte BaseByte) at or before From. Short rows and wrapped text start at
    // column 0; a long row is read only near the columns asked for, so the caret rules cost
    // little in the middle of a line of megabytes.
    void RowAttrWindow(int ARow, int From, int To, AnsiString& Out, int& Base, int& BaseByte) const;
    // The start of the character that covers display column Col of S (byte and column); the
    // row's end when Col lies past it.
    void CharStartAt(std::string_view S, int Col, int& Byte, int& Width) const;
    void PaintLeftbarNumbers(int FirstRow, int LastRow);
    // The band of the visible rows among Row1 .. Row2 between Left and Right; false when none shows.
    bool VisibleRowsBand(int Row1, int Row2, int Left, int Right, TRect& Band) const;
    // After the view scrolled: the bar's thumb and the input method's window follow.
    void FollowScroll(int Bar, int Pos);
    void DrawRulerCell(int ACol, TBitmap* Source);

    int FKeptCol = 0;
    bool FColKept = false;
    bool FCaretShown = false;
    bool FImePending = false;    // the IME window follows at the next key release
    bool FKeyRepeating = false;  // the last key press was an auto-repeat
    int FRowScrollMax = 0;
    int FLeftbarDigits = 4;
    mutable AnsiString FCaretAttr;  // reused attribute buffer of the caret row
    int FRulerBasesScrollX = -1;    // the ScrollX the ruler bases were last drawn for
    std::unique_ptr<TBitmap> FLeftbarEdgeBitmap;
    std::unique_ptr<TBitmap> FOriginBaseBitmap;
    std::unique_ptr<TBitmap> FRulerEdgeBitmap;
    std::unique_ptr<TBitmap> FRulerDigitMaskBitmap;
    std::unique_ptr<TBitmap> FRulerDigitsBitmap;
    std::unique_ptr<TBitmap> FRulerMarkDigitsBitmap;
    std::unique_ptr<TBitmap> FRulerGaugeBitmap;
    std::unique_ptr<TBitmap> FRulerBaseBitmap;
    std::unique_ptr<TBitmap> FRulerMarkBaseBitmap;
};

using TCaretLock = TEditorLock<TEditor, &TEditor::CaretBeginUpdate, &TEditor::CaretEndUpdate>;
using TUnderlineLock = TEditorLock<TEditor, &TEditor::UnderlineBeginUpdate, &TEditor::UnderlineEndUpdate>;
using TCaretNoticeLock = TEditorLock<TEditor, &TEditor::CaretNoticeBeginUpdate, &TEditor::CaretNoticeEndUpdate>;
