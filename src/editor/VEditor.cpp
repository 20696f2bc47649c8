// TEditor: the editor control's state, properties, caret and view, selection, row marks and
// search, and the per-editor repainter.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cstdlib>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

// Construction ---------------------------------------------------------------------------------

TEditor::TEditor(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(Left(), Top(), 185, 89);
    FBorderStyle = bsSingle;
    TCustomControl::SetCursor(crIBeam);
    SetTabStop(true);
    FWantReturns = true;
    FWantTabs = true;
    FCharDx.assign(MaxCol + 1, FColWidth);
}

void TEditor::AfterConstruction()
{
    TCustomControl::AfterConstruction();
    CreateDelimiters();
    FList = CreateScreenStrings();
    FList->Reference(this);
    FLines = CreateStrings();
    FEditorScreen = CreateScreen();
    FView = CreateViewInfo();
    SetColor(clWhite);
    Font()->SetColor(clBlack);
    Font()->SetName("FixedSys");
    FCaret = CreateEditorCaret();
    FMarks = CreateEditorMarks();
    FMargin = CreateEditorMargin();
    FImagebar = CreateEditorImagebar();
    FLeftbar = CreateEditorLeftbar();
    FRuler = CreateEditorRuler();
    CreateMarginBitmaps();
    FSpeed = CreateEditorSpeed();
    const TNotifyEvent viewChanged = [this](TObject* Sender) { ViewChanged(Sender); };
    for (TNotifyPersistent* o : std::initializer_list<TNotifyPersistent*>{
             FView.get(), FCaret.get(), FMarks.get(), FMargin.get(), FImagebar.get(), FLeftbar.get(), FRuler.get()})
        o->OnChange = viewChanged;
    // A caret of a derived editor may come with a tab size of its own, set before it reported.
    FList->TabSizeChanged();
}

TEditor::~TEditor()
{
    SetComponentState(ComponentState() | csDestroying);
    SetLexer(nullptr);
    FEditorScreen.reset();
    FView.reset();
    if (FList) FList->Release(this);  // null when AfterConstruction failed before making it
    FList.reset();
    FLines.reset();
    FCaret.reset();
    FMarks.reset();
    FMargin.reset();
    FImagebar.reset();
    FLeftbar.reset();
    FRuler.reset();
    DestroyMarginBitmaps();
    FSpeed.reset();
}

std::unique_ptr<TEditorScreenStrings> TEditor::CreateScreenStrings() { return MakeObject<TEditorScreenStrings>(); }
std::unique_ptr<TEditorStrings> TEditor::CreateStrings() { return std::make_unique<TEditorStrings>(this); }
std::unique_ptr<TEditorScreen> TEditor::CreateScreen() { return std::make_unique<TEditorScreen>(this); }
std::unique_ptr<TEditorViewInfo> TEditor::CreateViewInfo() { return std::make_unique<TEditorViewInfo>(this); }
std::unique_ptr<TEditorCaret> TEditor::CreateEditorCaret() { return std::make_unique<TEditorCaret>(); }
std::unique_ptr<TEditorMarks> TEditor::CreateEditorMarks() { return std::make_unique<TEditorMarks>(); }
std::unique_ptr<TEditorMargin> TEditor::CreateEditorMargin() { return std::make_unique<TEditorMargin>(); }
std::unique_ptr<TEditorImagebar> TEditor::CreateEditorImagebar() { return std::make_unique<TEditorImagebar>(); }
std::unique_ptr<TEditorLeftbar> TEditor::CreateEditorLeftbar() { return std::make_unique<TEditorLeftbar>(); }
std::unique_ptr<TEditorRuler> TEditor::CreateEditorRuler() { return std::make_unique<TEditorRuler>(); }
std::unique_ptr<TEditorSpeed> TEditor::CreateEditorSpeed() { return std::make_unique<TEditorSpeed>(); }

void TEditor::CreateDelimiters()
{
    FDelimiters = TCharSet();
    FDelimiters.IncludeRange(0x00, 0x2F);
    FDelimiters.IncludeRange(0x3A, 0x40);
    FDelimiters.IncludeRange(0x5B, 0x5E);
    FDelimiters.Include(0x60);
    FDelimiters.IncludeRange(0x7B, 0x80);
    FDelimiters.IncludeRange(0xA0, 0xA5);
    FDelimiters.IncludeRange(0xFD, 0xFF);
}

void TEditor::CreateParams(TCreateParams& Params)
{
    // The window is made without a name: the editor's text is its document, not a caption.
    {
        TFlagScope naming(FCreatingWindow);
        TCustomControl::CreateParams(Params);
    }
    // A resize paints only the part it uncovers: the rows already drawn stay where they are.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TEditor::CreateHandle()
{
    TCustomControl::CreateHandle();
    InitDrawInfo();
    InitScroll();
    InitLeftbarEdge();
    InitRulerBitmaps();
    InitOriginBase();
}

void TEditor::Loaded()
{
    TCustomControl::Loaded();
    if (FList->WordWrap()) FList->WrapLines();
    FList->InitBrackets();
    FModified = false;
}

// A tokenizer or image list that goes away is dropped; the editor falls back to its own.
void TEditor::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    bool changed = false;
    if (AComponent == FLexer) {
        FLexer = nullptr;  // its listener list went with it
        FList->InitBrackets();
        changed = true;
    }
    if (AComponent == FImageDigits) FImageDigits = nullptr, changed = true;
    if (AComponent == FImageMarks) FImageMarks = nullptr, changed = true;
    if (changed && !(ComponentState() & csDestroying)) Invalidate();
}

void TEditor::Resize()
{
    // The handlers see the new row and column counts: a wrap at the window's width reads them.
    InitView();
    TCustomControl::Resize();
}

void TEditor::ExchangeList(TEditor* Editor)
{
    if (!Editor || Editor->FList == FList) return;
    FList->Release(this);
    FList = Editor->FList;  // the store this editor leaves goes when it has no client left
    FList->Reference(this);
    InitDrawInfo();
    InitScroll();
    InitOriginBase();
    Invalidate();
}

// Properties -----------------------------------------------------------------------------------

void TEditor::SetLines(TStrings* Value)
{
    FLines->Assign(Value);
    FList->ClientsInitView();
}

void TEditor::SetView(TEditorViewInfo* Value)
{
    FView->Assign(Value);
    UpdateCaret();
}

int TEditor::TabSpaceCount() const { return FCaret ? FCaret->TabSpaceCount() : 8; }

void TEditor::SetLexer(TLexer* Value)
{
    if (Value == FLexer) return;
    if (FLexer) {
        FLexer->NotifyEventList()->Remove(TNotifyMethod::Bind(this, &TEditor::ViewChanged));
        RemoveFreeNotification(FLexer);
    }
    FLexer = Value;
    if (FLexer) {
        FLexer->NotifyEventList()->Add(TNotifyMethod::Bind(this, &TEditor::ViewChanged));
        FLexer->FreeNotification(this);
    }
    if (ComponentState() & csDestroying) return;
    FList->InitBrackets();
    InitDrawInfo();
    Invalidate();
}

TLexer* TEditor::GetActiveLexer() const { return FLexer ? FLexer : FView->EditorLexer(); }

TStringList* TEditor::ReserveWordList() const { return FView->EditorLexer()->ReserveWordList(); }

void TEditor::SetReserveWordList(TStrings* Value)
{
    TStringList* list = ReserveWordList();
    if (list->Equals(Value)) return;
    list->Assign(Value);
    FList->InitBrackets();
    Invalidate();
}

void TEditor::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TEditor::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    if (!HandleAllocated()) return;
    ShowScrollBar(SB_VERT, Value == ssVertical || Value == ssBoth);
    ShowScrollBar(SB_HORZ, Value == ssHorizontal || Value == ssBoth);
    InitDrawInfo();
    InitScroll();
}

void TEditor::SetReadOnly(bool Value)
{
    if (Value == FReadOnly || GetSelDragging()) return;
    FReadOnly = Value;
    if (Value && FSelectionState == sstSelected) TCustomControl::SetCursor(FCaret->Cursors()->DefaultCursor());
}

void TEditor::SetOverWrite(bool Value)
{
    if (Value == FOverWrite) return;
    FOverWrite = Value;
    UpdateCaret();
}

void TEditor::SetImageDigits(TImageList* Value)
{
    if (Value == FImageDigits) return;
    FImageDigits = Value;
    if (Value) Value->FreeNotification(this);
    if (FImagebar->Visible()) Invalidate();
}

void TEditor::SetImageMarks(TImageList* Value)
{
    if (Value == FImageMarks) return;
    FImageMarks = Value;
    if (Value) Value->FreeNotification(this);
    if (FImagebar->Visible()) Invalidate();
}

void TEditor::SetSelectionMode(TEditorSelectionMode Value)
{
    if (Value == FSelectionMode || GetSelDragging()) return;
    FSelectionMode = Value;
    if (FSelectionState == sstSelected) {
        if (Value == smBox) TCustomControl::SetCursor(FCaret->Cursors()->DefaultCursor());
        UpdateSelection();
        Invalidate();
    }
    DoSelectionModeChange();
}

void TEditor::SetHitStyle(TEditorHitStyle Value)
{
    if (Value == FHitStyle) return;
    if (GetSelectedData()) CleanSelection();
    FHitStyle = Value;
}

int TEditor::UndoListMax() const { return FList->UndoObj()->UndoListMax(); }
void TEditor::SetUndoListMax(int Value) { FList->UndoObj()->SetUndoListMax(std::max(64, Value)); }
bool TEditor::CanUndo() const { return FList->UndoObj()->CanUndo(); }
bool TEditor::CanRedo() const { return FList->UndoObj()->CanRedo(); }

void TEditor::Undo()
{
    if (GetSelectedData()) CleanSelection();
    FList->Undo();
}

void TEditor::Redo()
{
    if (GetSelectedData()) CleanSelection();
    FList->Redo();
}

// Notifications --------------------------------------------------------------------------------

void TEditor::DoChange(TObject*)
{
    if (FEditorScreen) FEditorScreen->Update();
    // More digits for the line numbers widen the bar: the text moves right without a repaint.
    if (FLeftbar->Visible() && FLeftbar->ShowNumber()) {
        const int oldWidth = FLeftbarWidth;
        if (AdjustLeftbarColumn()) {
            AdjustLeftbarWidth();
            InitOriginBase();
            UpdateLeftBarWidth(oldWidth, FLeftbarWidth);
            AdjustColCount();
        }
    }
    InitScroll();
    if (FList->DrawInfo().Valid) {
        FModified = true;
        if (OnChange) OnChange(this);
    }
}

void TEditor::DoCaretMoved()
{
    if (OnCaretMoved) OnCaretMoved(this);
}

void TEditor::DoDrawLine(const TRect& ARect, int X, int Y, const AnsiString& LineStr, int Index, bool ASelected)
{
    if (OnDrawLine) OnDrawLine(this, LineStr, X, Y, Index, ARect, ASelected);
}

void TEditor::DoSelectionChange(bool ASelected)
{
    if (OnSelectionChange) OnSelectionChange(this, ASelected);
}

void TEditor::DoSelectionModeChange()
{
    if (OnSelectionModeChange) OnSelectionModeChange(this);
}

void TEditor::DoTopColChange()
{
    if (OnTopColChange) OnTopColChange(this);
}

void TEditor::DoTopRowChange()
{
    if (OnTopRowChange) OnTopRowChange(this);
}

void TEditor::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FWantTabs ? DLGC_WANTTAB : 0) |
                         (FWantReturns ? DLGC_WANTALLKEYS : 0);
        return;
    case WM_VSCROLL:
    case WM_HSCROLL:
        WMScroll(Message, Message.Msg == WM_VSCROLL);
        return;
    case WM_SETFOCUS:
        WMSetFocus(Message);
        return;
    case WM_KILLFOCUS:
        WMKillFocus(Message);
        return;
    default:
        if (!DispatchInputMessage(Message) && !DispatchEditMessage(Message)) TCustomControl::Dispatch(Message);
    }
}

// A press of any mouse button on the text, or on the frame's client part, takes the focus.
void TEditor::DefaultHandler(TMessage& Message)
{
    TCustomControl::DefaultHandler(Message);
    if ((ComponentState() & csDesigning) || Focused()) return;
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (CanFocus()) SetFocus();
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        if (Message.WParam == 1 && CanFocus()) SetFocus();
        break;
    default:
        break;
    }
}

// Selection ------------------------------------------------------------------------------------

int TEditor::OffsetOf(int ARow, int Byte) const { return FList->RowOffset(std::max(ARow, 0)) + Byte; }

void TEditor::OffsetToRowByte(int Offset, int& ARow, int& Byte) const { FList->OffsetToRow(Offset, ARow, Byte); }

// Rows -----------------------------------------------------------------------------------------

AnsiString TEditor::ListString(int ARow) const
{
    if (ARow < 0 || ARow >= FList->GetCount()) return AnsiString();
    return FList->Get(ARow);
}

TRowAttributeData TEditor::GetListData(int ARow) const
{
    TRowAttributeData d;
    if (!ValidRow(ARow)) {
        d.Row = raEof;
        return d;
    }
    d.Row = FList->GetRows(ARow);
    d.PrevRow = FList->GetPrevRows(ARow);
    d.Bracket = FList->GetBrackets(ARow);
    d.Element = FList->GetElements(ARow);
    d.WrappedByte = FList->GetWrappedBytes(ARow);
    d.Remain = FList->GetRemains(ARow);
    d.Token = FList->GetTokens(ARow);
    d.PrevToken = FList->GetPrevTokens(ARow);
    d.DataStr = FList->GetDataStr(ARow);
    return d;
}

TRowAttributeData TEditor::StartData(int ARow)
{
    if (!ValidRow(ARow)) return GetListData(ARow);
    return FList->StartState(ARow);
}

TRowMarks TEditor::GetListRowMarks(int ARow) const
{
    if (ARow < 0 || ARow >= FList->GetCount()) return TRowMarks();
    return FList->GetRowMarks(ARow);
}

void TEditor::SetListRowMarks(int ARow, TRowMarks Marks)
{
    if (ARow < 0 || ARow >= FList->GetCount()) return;
    const TRowMarks old = FList->GetRowMarks(ARow);
    if (old == Marks) return;
    FList->IncludeRowMarks(Marks - old);
    FList->ExcludeRowMarks(old - Marks);
    FList->SetRowMarks(ARow, Marks);
    if (FImagebar->Visible() && HandleAllocated() && ARow >= FTopRow && ARow <= FTopRow + FRowCount) {
        const int t = TopMargin() + (ARow - FTopRow) * GetRowHeight();
        InvalidateRect(TRect(0, t, FImagebarWidth, t + GetRowHeight()), false);
        Update();
    }
}

void TEditor::ListToFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmCreate);
    ListToStream(&stream);
}

void TEditor::ListToStream(TStream* Stream)
{
    // Every screen row as a line of its own, as the class library's string-list saving does.
    const int n = FList->GetCount();
    size_t size = 0;
    for (int r = 0; r < n; ++r) size += FList->GetView(r).size() + 2;
    AnsiString out;
    out.reserve(size);
    for (int r = 0; r < n; ++r) {
        out += FList->GetView(r);
        out += "\r\n";
    }
    Stream->WriteBuffer(out.data(), static_cast<long>(out.size()));
}

int TEditor::GetSelTextBuf(char* Buffer, int BufSize) const
{
    // No room even for the terminating zero: nothing is written.
    if (!Buffer || BufSize <= 0) return 0;
    const AnsiString s = SelText();
    const int n = std::min(static_cast<int>(s.size()), BufSize - 1);
    std::memcpy(Buffer, s.data(), static_cast<size_t>(n));
    Buffer[n] = '\0';
    return n;
}

void TEditor::PutRowMark(int Index, TRowMark Mark)
{
    if (Mark < rm10) {
        for (int r = 0; r < FList->GetCount(); ++r) {
            if (FList->GetRowMarks(r).Contains(Mark)) {
                TRowMarks m = FList->GetRowMarks(r);
                m -= Mark;
                SetListRowMarks(r, m);
                break;
            }
        }
    }
    if (Index < 0 || Index >= FList->GetCount()) return;
    TRowMarks m = FList->GetRowMarks(Index);
    m += Mark;
    SetListRowMarks(Index, m);
}

void TEditor::DeleteRowMark(int Index, TRowMark Mark)
{
    if (Index < 0 || Index >= FList->GetCount()) return;
    TRowMarks m = FList->GetRowMarks(Index);
    m -= Mark;
    SetListRowMarks(Index, m);
}

void TEditor::GotoRowMark(TRowMark Mark)
{
    for (int r = 0; r < FList->GetCount(); ++r) {
        if (!FList->GetRowMarks(r).Contains(Mark)) continue;
        if (r < FTopRow || r > FTopRow + FRowCount - 1) SetTopRow(r - FRowCount / 2);
        SetRow(r);
        return;
    }
}

// Positions ------------------------------------------------------------------------------------

bool TEditor::ListInfoFromPos(TPoint Point, TEditorStrInfo& StrInfo) const
{
    StrInfo = TEditorStrInfo();
    if (FList->GetCount() == 0 || FColWidth == 0 || Point.x < LeftMargin() || Point.y < TopMargin()) return false;
    int r, c;
    PosToRowCol(Point.x, Point.y, r, c, true);
    if (r < 0 || r > FList->GetCount()) return false;
    StrInfo.Line = r;
    if (r == FList->GetCount()) return false;
    // Measured without an attribute string: a long line is not expanded at every mouse move.
    const std::string_view text = FList->GetView(r);
    const int width = FList->WordWrap() ? static_cast<int>(StrToAttributes(text).size()) : ExpandTabLength(text);
    if (c < 0 || c >= width) return false;
    StrInfo.Char = ColToByteIndex(text, c);
    return true;
}

TEditorStrInfo TEditor::StrInfoFromPos(TPoint Point) const
{
    TEditorStrInfo info;
    if (FList->GetCount() == 0 || FColWidth == 0) return info;
    int r, c;
    PosToRowCol(Point.x, Point.y, r, c, true);
    if (r < 0 || r > FList->GetCount()) return info;
    info.Line = RowToLines(r);
    info.Char = ColToChar(r, c);
    return info;
}

int TEditor::CharFromPos(TPoint Point) const
{
    TEditorStrInfo info;
    if (!ListInfoFromPos(Point, info)) return -1;
    return OffsetOf(info.Line, info.Char);
}

// Search ---------------------------------------------------------------------------------------

// The text is searched in chunks of about 8 KB of whole rows, each after the last character of
// the row above it, which only serves the whole-word test. A chunk tells where a hit may run on
// past its end: forward, the next chunk starts there (or, where that is the chunk's own first
// row, the chunk grows); backward, the chunk grows downward until it settles. So every hit that a
// search of the whole text finds is found, however far it runs over rows.
bool TEditor::Search(const AnsiString& SearchValue, TSearchOptions SearchOptions)
{
    const int count = FList->GetCount();
    if (count == 0 || SearchValue.empty()) return false;
    constexpr size_t kChunk = 8192;
    const TPreparedSearch pattern(SearchValue, SearchOptions);
    auto rowSize = [&](int r) { return static_cast<int>(FList->GetView(r).size()) + (FList->GetRows(r) == raCrlf ? 2 : 0); };
    // The last character of row r with its line end, as context in front of row r + 1.
    auto context = [&](int r) -> AnsiString {
        if (FList->GetRows(r) == raCrlf) return "\n";
        const std::string_view v = FList->GetView(r);
        if (v.empty()) return AnsiString();
        size_t leads = 0;
        while (leads + 1 < v.size() && cp932::IsLeadByte(static_cast<unsigned char>(v[v.size() - 2 - leads]))) ++leads;
        return AnsiString(v.substr(v.size() - (leads % 2 ? 2 : 1)));
    };
    auto caretByte = [&]() {
        if (FRow >= count) return 0;
        // The caret column less the tab fillers up to it: on the second column of a double-byte
        // character that is the character's second byte. Measured without attributes, so that a
        // long line is not expanded.
        const std::string_view text = FList->GetView(FRow);
        const int b = ColToByteIndex(text, FCol);
        const int n = static_cast<int>(text.size());
        if (b >= 0 && b + 1 < n && cp932::IsLeadByte(static_cast<unsigned char>(text[static_cast<size_t>(b)])) &&
            ExpandTabLength(text.substr(0, static_cast<size_t>(b))) + 1 == FCol)
            return b + 1;
        return std::clamp(b, 0, n);
    };
    auto hit = [&](int firstRow, int offset, int length) {
        if (GetSelectedData()) CleanSelection();
        SetSelIndex(firstRow, offset);
        SetHitSelLength(length);
        Perform(EM_SCROLLCARET, 0, 0);
        return true;
    };
    if (SearchOptions.Contains(sfrDown)) {
        int row, offset;
        if (GetSelectedData()) {
            row = FSelectedPosition.EndRow;
            offset = FSelectedPosition.EndPos + 1;
        } else {
            row = std::min(FRow, count - 1);
            offset = FRow < count ? caretByte() : static_cast<int>(FList->GetView(row).size());
        }
        int length = (FHitStyle == hsCaret && FHitSelLength > 0) ? FHitSelLength : 0;
        size_t target = kChunk;
        AnsiString chunk;  // one buffer for all chunks
        for (;;) {
            chunk.clear();
            if (row > 0) chunk += context(row - 1);
            const int floor = static_cast<int>(chunk.size());
            int last = row;
            for (; last < count; ++last) {
                chunk += FList->GetView(last);
                FList->CheckCrlf(last, chunk);
                if (chunk.size() - static_cast<size_t>(floor) >= target) break;
            }
            if (last == count) --last;
            TSearchInfo info{floor + offset, length};
            TSearchPiece piece;
            piece.Floor = floor;
            piece.TextEnd = last == count - 1;
            if (SearchTextPiece(chunk.data(), static_cast<int32_t>(chunk.size()), info, pattern, piece))
                return hit(row, info.Start - floor, info.Length);
            length = 0;
            if (piece.Pending < 0) {
                if (last >= count - 1) return false;
                row = last + 1;
                offset = 0;
                target = kChunk;
                continue;
            }
            // A hit may start at Pending and run on past the chunk: search on from its row.
            int at = piece.Pending - floor, p = row;
            while (p < last && at >= rowSize(p)) at -= rowSize(p++);
            if (p > row) {
                target = kChunk;
            } else {
                target *= 2;
            }
            row = p;
            offset = at;
        }
    }
    int row, offset;
    if (GetSelectedData()) {
        row = FSelectedPosition.StartRow;
        offset = FSelectedPosition.StartPos;
    } else if (FRow >= count) {
        row = count - 1;
        offset = rowSize(row);
    } else {
        row = FRow;
        offset = caretByte();
    }
    // Rows first .. row are searched for starts up to the offset in row (first chunk) or up to the
    // end of the rows above the previous chunk; rows row + 1 .. below only complete hits.
    bool firstChunk = true;
    size_t target = kChunk;
    int below = row;
    for (;;) {
        int first = row;
        size_t size = static_cast<size_t>(rowSize(row));
        while (size < target && first > 0) size += static_cast<size_t>(rowSize(--first));
        AnsiString chunk = first > 0 ? context(first - 1) : AnsiString();
        const int floor = static_cast<int>(chunk.size());
        for (int r = first; r <= below; ++r) {
            chunk += FList->GetView(r);
            FList->CheckCrlf(r, chunk);
        }
        int rowStart = floor;
        for (int r = first; r < row; ++r) rowStart += rowSize(r);
        TSearchInfo info{rowStart + offset, 0};
        TSearchPiece piece;
        piece.Floor = floor;
        piece.TextEnd = below == count - 1;
        if (!firstChunk) piece.Ceiling = rowStart + offset - 1;
        if (SearchTextPiece(chunk.data(), static_cast<int32_t>(chunk.size()), info, pattern, piece))
            return hit(first, info.Start - floor, info.Length);
        if (piece.Pending >= 0 && below < count - 1) {
            // A hit may run on below the chunk: take more rows below.
            size_t added = 0;
            while (added < target && below < count - 1) added += static_cast<size_t>(rowSize(++below));
            target *= 2;
            continue;
        }
        if (firstChunk && piece.Top < floor && first > 0) {
            // The pattern reaches further up than the chunk: take more rows above.
            target *= 2;
            continue;
        }
        if (first == 0) return false;
        // Every start from the top of this chunk on is decided; the next chunk ends with the row
        // above it and tries the starts before.
        firstChunk = false;
        row = first - 1;
        offset = rowSize(row);
        below = row;
        target = kChunk;
    }
}

int TEditor::TabDistance(int Col) const
{
    const int tabs = FList->RowTabSize();
    const int tab = tabs - Col % tabs;
    const int wrap = FList->RowWrapByte();
    return wrap > 0 ? std::min(tab, wrap - Col % wrap) : tab;
}

int TEditor::ExpandTabLength(std::string_view S) const
{
    // Every byte but a tab is one column (a double-byte character is two bytes and two
    // columns), so only the tabs are looked at: a long line is measured at memchr speed. A tab
    // that follows a lead byte is that byte's trail, which the column walk takes as one
    // character; the lead bytes right before a tab tell, by their parity, whether it is one.
    const char* const begin = S.data();
    const char* const end = begin + S.size();
    const char* p = begin;
    int width = 0;
    while (p < end) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
        if (!tab) {
            width += static_cast<int>(end - p);
            break;
        }
        const char* q = tab;
        while (q > p && cp932::IsLeadByte(static_cast<unsigned char>(q[-1]))) --q;
        width += static_cast<int>(tab - p);
        if ((tab - q) % 2 == 1) width += 1;  // the tab is a trail byte
        else width += TabDistance(width);
        p = tab + 1;
    }
    return width;
}

AnsiString TEditor::ExpandTab(std::string_view S) const
{
    // Copied in runs from tab to tab; a tab that is a lead byte's trail is copied with it (see
    // ExpandTabLength).
    const char* const end = S.data() + S.size();
    const char* p = S.data();
    AnsiString out;
    out.reserve(S.size() + 16);
    int width = 0;
    while (p < end) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
        if (!tab) {
            out.append(p, static_cast<size_t>(end - p));
            break;
        }
        const char* q = tab;
        while (q > p && cp932::IsLeadByte(static_cast<unsigned char>(q[-1]))) --q;
        out.append(p, static_cast<size_t>(tab - p));
        width += static_cast<int>(tab - p);
        if ((tab - q) % 2 == 1) {
            out += '\t';
            width += 1;
        } else {
            const int d = TabDistance(width);
            out.append(static_cast<size_t>(d), ' ');
            width += d;
        }
        p = tab + 1;
    }
    return out;
}

int TEditor::TabbedTopSpace(std::string_view S) const
{
    if (S.empty()) return -1;
    int width = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == 0x81 && i + 1 < S.size() && static_cast<unsigned char>(S[i + 1]) == 0x40) {
            width += 2;
            ++i;
        } else if (c == ' ') {
            ++width;
        } else if (c == '\t') {
            width += TabDistance(width);
        } else {
            break;
        }
    }
    return width;
}

AnsiString TEditor::StrToAttributes(std::string_view S) const
{
    AnsiString a;
    StrToAttributes(S, a);
    return a;
}

void TEditor::StrToAttributes(std::string_view S, AnsiString& Out, int StartCol) const
{
    // Only wrapping needs a limit. The drawing limit of MaxCol columns does not apply here:
    // caret, selection and offsets address exactly the bytes they name on rows of any length.
    // The wrapping code asks for every row it cuts: the string is written through a pointer
    // into room known in advance (the last character may pass the limit by a tab's width).
    const bool wrapping = FList->RowWrapByte() > 0;
    const size_t n = S.size();
    const size_t limit = wrapping ? static_cast<size_t>(FList->RowWrapByte() + 3) : SIZE_MAX;
    Out.resize(wrapping ? limit + 8
                        : StartCol == 0 ? static_cast<size_t>(ExpandTabLength(S))
                                        : S.size() * static_cast<size_t>(std::max(FList->RowTabSize(), 1)));
    char* const begin = Out.data();
    char* p = begin;
    for (size_t i = 0; i < n && static_cast<size_t>(p - begin) < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (cp932::IsLeadByte(c) && i + 1 < n) {
            *p++ = '4';
            *p++ = '5';
            ++i;
            continue;
        }
        const int col = StartCol + static_cast<int>(p - begin);
        *p++ = FDelimiters.Contains(c) ? '2' : '1';
        if (c == '\t')
            for (int k = TabDistance(col) - 1; k > 0; --k) *p++ = '3';
    }
    Out.resize(static_cast<size_t>(p - begin));
}

TRowAttribute TEditor::ListRows(int Index) const
{
    if (Index < 0 || Index >= FList->GetCount()) return raEof;
    return FList->GetRows(Index);
}

AnsiString TEditor::ExpandListStr(int Index) const
{
    if (Index < 0 || Index >= FList->GetCount()) return AnsiString();
    return ExpandTab(FList->GetView(Index));
}

int TEditor::ExpandListLength(int Index) const
{
    if (Index < 0 || Index >= FList->GetCount()) return 0;
    return ExpandTabLength(FList->GetView(Index));
}

int TEditor::ColToByte(std::string_view Attr, int Col, int RowLength)
{
    auto at = [&](int c) { return c >= 0 && c < static_cast<int>(Attr.size()) ? Attr[static_cast<size_t>(c)] : '\0'; };
    if (at(Col) == '5') --Col;
    while (at(Col) == '3') --Col;
    const int upto = std::min(Col + 1, static_cast<int>(Attr.size()));
    int fillers = 0;
    for (int i = 0; i < upto; ++i)
        if (Attr[static_cast<size_t>(i)] == '3') ++fillers;
    return std::min(RowLength, Col - fillers);
}

int TEditor::ColToByteIndex(std::string_view S, int Col) const
{
    return ColToByteIndex(S, Col, FList->RowWrapByte() > 0 ? FList->RowWrapByte() + 3 : INT_MAX);
}

int TEditor::ColToByteIndex(std::string_view S, int Col, int Limit) const
{
    if (Col < 0) return Col;
    const int n = static_cast<int>(S.size());
    int width = 0, fillers = 0;
    for (int i = 0; i < n && width < Limit;) {
        const unsigned char c = static_cast<unsigned char>(S[static_cast<size_t>(i)]);
        const bool pair = cp932::IsLeadByte(c) && i + 1 < n;
        const int span = pair ? 2 : (c == '\t' ? TabDistance(width) : 1);
        if (Col < width + span) return i;
        if (!pair) fillers += span - 1;
        width += span;
        i += pair ? 2 : 1;
    }
    return std::min(n, Col - fillers);
}

int TEditor::ColToChar(int Row, int Col) const
{
    const int count = FList->GetCount();
    if (Row < 0 || Row > count || Col < 0) return -1;
    int result = 0;
    if (Row < count) result = ColToByteIndex(FList->GetView(Row), Col);
    for (int r = Row - 1; r >= 0 && FList->GetRows(r) == raWrapped; --r)
        result += static_cast<int>(FList->GetView(r).size());
    return result;
}

int TEditor::RowToLines(int Row) const
{
    if (!FList->WordWrap()) return Row;
    int lines = 0;
    const int n = std::min(Row, FList->GetCount());
    for (int r = 0; r < n; ++r)
        if (FList->GetRows(r) == raCrlf) ++lines;
    return lines;
}

int TEditor::GetTextLen() const { return FList->TextLength(); }

// TEditorScreen --------------------------------------------------------------------------------

void TEditorScreen::Update()
{
    TEditorScreenStrings* list = FEditor->ListStore();
    const TEditorDrawInfo& d = list->DrawInfo();
    if (!d.Valid) return;
    if (std::abs(d.NewRows - d.OldRows) > FEditor->RowCount()) {
        // More rows moved than are shown: the text area is painted afresh, at once and without
        // erasing it first (no flicker); the margins above it stay.
        FEditor->InvalidateRect(TRect(0, FEditor->TopMargin(), FEditor->Width(), FEditor->Height()), false);
        FEditor->Update();
        return;
    }
    const int below = d.First + d.NewRows + std::max(0, d.Rescanned - d.NewRows);
    const int last = list->GetCount() - 1;
    if (d.NewRows != d.OldRows) {
        // The rows below move first: painting the changed rows paints whatever else waits, and
        // what waits below them would then be drawn from the new rows before being moved.
        if (FEditor->Imagebar()->Visible()) FEditor->ImagebarScroll(below, d.NewRows - d.OldRows);
        FEditor->LineScroll(below, d.NewRows - d.OldRows);
        FEditor->InvalidateRow(d.First, below - 1);
        if (last < below) FEditor->InvalidateRow(below, below + 1);
    } else if (last < below) {
        FEditor->InvalidateRow(d.First, below + 1);
    } else {
        FEditor->InvalidateRow(d.First, below - 1);
    }
    // Row numbers belong to screen places and stay; line numbers move with the lines, and the
    // numbers past the end come and go with the rows.
    const TEditorLeftbar* bar = FEditor->Leftbar();
    if (bar->Visible() && bar->ShowNumber() &&
        (bar->ShowNumberMode() == nmLine ||
         (d.OldRows != d.NewRows && list->GetCount() <= FEditor->TopRow() + FEditor->RowCount())))
        FEditor->InvalidateLeftbar(below, d.First + FEditor->RowCount());
}
