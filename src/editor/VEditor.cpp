// TEditor: the editor control's state, properties, caret and view, selection, row marks and
// search, and the per-editor repainter.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

#include <algorithm>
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
    Font()->OnChange = viewChanged;
}

TEditor::~TEditor()
{
    SetComponentState(ComponentState() | csDestroying);
    SetLexer(nullptr);
    FEditorScreen.reset();
    FView.reset();
    FList->Release(this);
    FList = nullptr;
    FLines.reset();
    FCaret.reset();
    FMarks.reset();
    FMargin.reset();
    FImagebar.reset();
    FLeftbar.reset();
    FRuler.reset();
    DestroyMarginBitmaps();
    FSpeed.reset();
    Font()->OnChange = nullptr;
}

TEditorScreenStrings* TEditor::CreateScreenStrings() { return new TEditorScreenStrings(); }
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
    TCustomControl::CreateParams(Params);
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
    TCustomControl::Resize();
    InitView();
}

void TEditor::ExchangeList(TEditor* Editor)
{
    if (!Editor || Editor->FList == FList) return;
    TEditorScreenStrings* other = Editor->FList;
    FList->Release(this);
    FList = other;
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
    for (int i = 0; i < FList->ClientCount(); ++i) {
        TEditor* e = FList->Client(i);
        e->InitDrawInfo();
        e->InitScroll();
        e->InitOriginBase();
        e->Invalidate();
    }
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
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        return;
    case EM_SCROLLCARET:
        UpdateCaret();
        Message.Result = 0;
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

// Selection ------------------------------------------------------------------------------------

int TEditor::OffsetOf(int ARow, int Byte) const
{
    int offset = 0;
    for (int r = 0; r < ARow && r < FList->GetCount(); ++r)
        offset += static_cast<int>(FList->GetView(r).size()) + (FList->GetRows(r) == raCrlf ? 2 : 0);
    return offset + Byte;
}

void TEditor::OffsetToRowByte(int Offset, int& ARow, int& Byte) const
{
    const int count = FList->GetCount();
    for (int r = 0; r < count; ++r) {
        const int text = static_cast<int>(FList->GetView(r).size());
        const int len = text + (FList->GetRows(r) == raCrlf ? 2 : 0);
        if (Offset < len || FList->GetRows(r) == raEof) {
            ARow = r;
            Byte = std::min(Offset, text);
            return;
        }
        Offset -= len;
    }
    ARow = count;
    Byte = 0;
}

void TEditor::SetSelBoundsFromOffsets(int Start, int Length)
{
    int sr, sb, er, eb;
    OffsetToRowByte(Start, sr, sb);
    OffsetToRowByte(Start + Length, er, eb);
    auto col = [&](int r, int b) {
        return r < FList->GetCount() ? ExpandTabLength(FList->GetView(r).substr(0, static_cast<size_t>(b))) : 0;
    };
    FSelBounds = TSelBounds{sr, er, col(sr, sb), col(er, eb)};
    FSelectedPosition = TSelectedPosition{sr, er, sb, eb - 1};
    FSelStart = Start;
    FSelLength = Length;
}

void TEditor::SetSelection(int Start, int Length, bool Hit)
{
    if (GetSelectedData()) CleanSelection();
    Start = std::clamp(Start, 0, GetTextLen());
    Length = std::clamp(Length, 0, GetTextLen() - Start);
    SetSelIndex(0, Start + Length);
    if (Length == 0) return;
    SetSelBoundsFromOffsets(Start, Length);
    // The caret-row underline stays hidden for as long as the selection lives; CleanSelection
    // closes this bracket.
    UnderlineBeginUpdate();
    FSelectionState = Hit ? sstHitSelected : sstSelected;
    FHitSelLength = Hit ? Length : 0;
    InvalidateRow(FSelBounds.StartRow, FSelBounds.EndRow);
    DoSelectionChange(true);
}

void TEditor::UpdateSelection()
{
    if (GetSelectedData()) InvalidateRow(FSelBounds.StartRow, FSelBounds.EndRow);
}

void TEditor::CleanSelection()
{
    if (FSelectionState == sstNone) return;
    const TSelBounds old = FSelBounds;
    FSelCleaning = true;
    FSelectionState = sstNone;
    FHitSelLength = 0;
    FSelLength = 0;
    InvalidateRow(old.StartRow, old.EndRow);
    FSelCleaning = false;
    UnderlineEndUpdate();
    DoSelectionChange(false);
}

void TEditor::SetHitAt(int FirstRow, int Offset, int Length)
{
    const int start = OffsetOf(FirstRow, 0) + Offset;
    switch (FHitStyle) {
    case hsSelect: SetSelection(start, Length, false); break;
    case hsDraw: SetSelection(start, Length, true); break;
    case hsCaret:
        SetSelIndex(FirstRow, Offset);
        FHitSelLength = Length;
        break;
    }
}

int TEditor::SelStart() const
{
    if (GetSelectedData()) return FSelStart;
    int byte = 0;
    if (FRow < FList->GetCount()) {
        const std::string_view text = FList->GetView(FRow);
        byte = ColToByte(StrToAttributes(text), FCol, static_cast<int>(text.size()));
    }
    return OffsetOf(FRow, byte);
}

int TEditor::SelLength() const { return GetSelectedData() ? FSelLength : 0; }

AnsiString TEditor::SelText() const
{
    if (!GetSelectedData()) return AnsiString();
    return FList->ListToStr().substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
}

// Rows -----------------------------------------------------------------------------------------

AnsiString TEditor::ListString(int ARow) const
{
    if (ARow < 0 || ARow >= FList->GetCount()) return AnsiString();
    return FList->Get(ARow);
}

TRowAttributeData TEditor::GetListData(int ARow) const
{
    TRowAttributeData d;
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
    // Every screen row as a line of its own, as the class library's string-list saving does.
    TStringList l;
    for (int r = 0; r < FList->GetCount(); ++r) l.Add(FList->Get(r));
    l.SaveToFile(FileName);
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
    const std::string_view text = FList->GetView(r);
    const AnsiString attr = StrToAttributes(text);
    if (c < 0 || c >= static_cast<int>(attr.size())) return false;
    StrInfo.Char = ColToByte(attr, c, static_cast<int>(text.size()));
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

// The text is searched in chunks of about 8 KB of whole rows; a chunk that ends without a hit is
// followed by one that starts again at its last row, so a match across the seam is found whole.
bool TEditor::Search(const AnsiString& SearchValue, TSearchOptions SearchOptions)
{
    const int count = FList->GetCount();
    if (count == 0) return false;
    constexpr size_t kChunk = 8192;
    auto rowText = [&](int r) {
        AnsiString s(FList->GetView(r));
        FList->CheckCrlf(r, s);
        return s;
    };
    auto caretByte = [&]() {
        if (FRow >= count) return 0;
        const std::string_view text = FList->GetView(FRow);
        const AnsiString attr = StrToAttributes(text);
        int fillers = 0;
        for (int i = 0; i < std::min(FCol + 1, static_cast<int>(attr.size())); ++i)
            if (attr[static_cast<size_t>(i)] == '3') ++fillers;
        return std::clamp(FCol - fillers, 0, static_cast<int>(text.size()));
    };
    auto hit = [&](int firstRow, const TSearchInfo& info) {
        if (GetSelectedData()) CleanSelection();
        SetHitAt(firstRow, info.Start, info.Length);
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
        for (;;) {
            AnsiString chunk;
            int last = row;
            for (; last < count; ++last) {
                chunk += rowText(last);
                if (chunk.size() >= kChunk) break;
            }
            if (last == count) --last;
            TSearchInfo info;
            info.Start = offset;
            info.Length = (FHitStyle == hsCaret && FHitSelLength > 0) ? FHitSelLength : 0;
            if (SearchText(chunk.data(), static_cast<int32_t>(chunk.size()), info, SearchValue, SearchOptions))
                return hit(row, info);
            if (last >= count - 1) return false;
            row = last > row ? last : last + 1;
            offset = 0;
        }
    }
    int row, offset;
    if (GetSelectedData()) {
        row = FSelectedPosition.StartRow;
        offset = FSelectedPosition.StartPos;
    } else if (FRow >= count) {
        row = count - 1;
        offset = static_cast<int>(rowText(row).size());
    } else {
        row = FRow;
        offset = caretByte();
    }
    for (;;) {
        AnsiString chunk = rowText(row);
        int first = row;
        while (chunk.size() < kChunk && first > 0) {
            const AnsiString above = rowText(first - 1);
            chunk.insert(0, above);
            offset += static_cast<int>(above.size());
            --first;
        }
        TSearchInfo info;
        info.Start = offset;
        info.Length = 0;
        if (SearchText(chunk.data(), static_cast<int32_t>(chunk.size()), info, SearchValue, SearchOptions))
            return hit(first, info);
        if (first == 0) return false;
        row = first < row ? first : first - 1;
        offset = static_cast<int>(rowText(row).size());
    }
}

int TEditor::TabDistance(int Col) const
{
    const int tab = TabSpaceCount() - Col % TabSpaceCount();
    if (!FList->WordWrap()) return tab;
    const int wrap = FList->WrapOption()->WrapByte();
    return std::min(tab, wrap - Col % wrap);
}

int TEditor::ExpandTabLength(std::string_view S) const
{
    int width = 0;
    const size_t n = S.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\t') {
            width += TabDistance(width);
        } else if (cp932::IsLeadByte(c) && i + 1 < n) {
            width += 2;
            ++i;
        } else {
            ++width;
        }
    }
    return width;
}

AnsiString TEditor::ExpandTab(std::string_view S) const
{
    if (S.find('\t') == std::string_view::npos) return AnsiString(S);
    AnsiString out;
    out.reserve(S.size() + 16);
    int width = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\t') {
            const int d = TabDistance(width);
            out.append(static_cast<size_t>(d), ' ');
            width += d;
        } else if (cp932::IsLeadByte(c) && i + 1 < S.size()) {
            out += S.substr(i, 2);
            width += 2;
            ++i;
        } else {
            out += static_cast<char>(c);
            ++width;
        }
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

void TEditor::StrToAttributes(std::string_view S, AnsiString& Out) const
{
    // Only wrapping needs a limit. The drawing limit of MaxCol columns does not apply here:
    // caret, selection and offsets address exactly the bytes they name on rows of any length.
    const bool wrapping = FList->WordWrap();
    const size_t limit = wrapping ? static_cast<size_t>(FList->WrapOption()->WrapByte() + 3) : S.size() * 8 + 1;
    Out.clear();
    for (size_t i = 0; i < S.size() && Out.size() < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (cp932::IsLeadByte(c) && i + 1 < S.size()) {
            Out += "45";
            ++i;
            continue;
        }
        const int col = static_cast<int>(Out.size());
        Out += FDelimiters.Contains(c) ? '2' : '1';
        if (c == '\t') Out.append(static_cast<size_t>(TabDistance(col) - 1), '3');
    }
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

int TEditor::ColToChar(int Row, int Col) const
{
    const int count = FList->GetCount();
    if (Row < 0 || Row > count || Col < 0) return -1;
    int result = 0;
    if (Row < count) {
        const std::string_view text = FList->GetView(Row);
        result = ColToByte(StrToAttributes(text), Col, static_cast<int>(text.size()));
    }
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

int TEditor::GetTextLen() const
{
    int len = 0;
    for (int r = 0; r < FList->GetCount(); ++r)
        len += static_cast<int>(FList->GetView(r).size()) + (FList->GetRows(r) == raCrlf ? 2 : 0);
    return len;
}

// TEditorScreen --------------------------------------------------------------------------------

void TEditorScreen::Update()
{
    TEditorScreenStrings* list = FEditor->ListStore();
    const TEditorDrawInfo& d = list->DrawInfo();
    if (!d.Valid) return;
    if (std::abs(d.NewRows - d.OldRows) > FEditor->RowCount()) {
        FEditor->Invalidate();
        return;
    }
    const int below = d.First + d.NewRows + std::max(0, d.Rescanned - d.NewRows);
    const int last = list->GetCount() - 1;
    if (d.NewRows != d.OldRows) {
        FEditor->InvalidateRow(d.First, below - 1);
        if (FEditor->Imagebar()->Visible()) FEditor->ImagebarScroll(below, d.NewRows - d.OldRows);
        FEditor->LineScroll(below, d.NewRows - d.OldRows);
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
