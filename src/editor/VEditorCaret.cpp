// TEditor's caret: its place on rows and columns with the column rules, positions, word starts, the caret's shape and display, and scrolling.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"
#include "win/cp932.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <vector>

namespace {

char At(const AnsiString& Attr, int Col)
{
    return Col >= 0 && Col < static_cast<int>(Attr.size()) ? Attr[static_cast<size_t>(Col)] : '\0';
}

bool LeftButtonDown() { return GetKeyState(VK_LBUTTON) < 0; }

// Division truncating toward zero, as the positions are defined.
int Trunc(int A, int B) { return A / B; }

int Bounded(int Value, int Lo, int Hi) { return std::max(Lo, std::min(Value, Hi)); }

}  // namespace

// Caret position ---------------------------------------------------------------------------------

void TEditor::RowAttrPrefix(int ARow, int Columns, AnsiString& Out) const
{
    // Every byte takes at least one column, so the first Columns + 2 bytes hold the columns up
    // to Columns, a double-byte character at its end included. Rows of any length cost alike.
    std::string_view text = ARow >= 0 && ARow < FList->GetCount() ? FList->GetView(ARow) : std::string_view();
    const size_t reach = static_cast<size_t>(std::max(Columns, 0)) + 2;
    if (text.size() > reach) text = text.substr(0, reach);
    StrToAttributes(text, Out);
}

void TEditor::CharStartAt(std::string_view S, int Col, int& Byte, int& Width) const
{
    // Between tabs every byte is one column, so the walk jumps from tab to tab; the lead bytes
    // right before a place tell, by their parity, whether it is a character's second byte.
    const char* const begin = S.data();
    const char* const end = begin + S.size();
    auto leadRun = [](const char* From, const char* At) {
        const char* q = At;
        while (q > From && cp932::IsLeadByte(static_cast<unsigned char>(q[-1]))) --q;
        return static_cast<int>(At - q);
    };
    const char* p = begin;
    int width = 0;
    while (p < end) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
        const char* segEnd = tab ? tab : end;
        if (Col < width + static_cast<int>(segEnd - p)) {
            const char* t = p + (Col - width);
            if (leadRun(p, t) % 2 == 1) --t;
            Byte = static_cast<int>(t - begin);
            Width = width + static_cast<int>(t - p);
            return;
        }
        width += static_cast<int>(segEnd - p);
        if (!tab) break;
        if (leadRun(p, tab) % 2 == 1) {  // the tab is a trail byte: its pair began a column before
            if (Col == width) {
                Byte = static_cast<int>(tab - 1 - begin);
                Width = width - 1;
                return;
            }
            width += 1;
        } else {
            const int d = TabDistance(width);
            if (Col < width + d) {
                Byte = static_cast<int>(tab - begin);
                Width = width;
                return;
            }
            width += d;
        }
        p = tab + 1;
    }
    Byte = static_cast<int>(S.size());
    Width = width;
}

void TEditor::RowAttrWindow(int ARow, int From, int To, AnsiString& Out, int& Base, int& BaseByte) const
{
    constexpr size_t kShortRow = 4096;
    // Room left of From for a tab's filler or a character's first half that the rules step over.
    constexpr int kLeftRoom = 300;
    const std::string_view text = ARow >= 0 && ARow < FList->GetCount() ? FList->GetView(ARow) : std::string_view();
    if (FList->WordWrap() || text.size() <= kShortRow) {
        Base = BaseByte = 0;
        RowAttrPrefix(ARow, To, Out);
        return;
    }
    CharStartAt(text, std::max(0, From - kLeftRoom), BaseByte, Base);
    const size_t reach = static_cast<size_t>(std::max(To - Base, 0)) + 2;
    StrToAttributes(text.substr(static_cast<size_t>(BaseByte), reach), Out, Base);
}

void TEditor::SetRow(int Value)
{
    const int count = FList->GetCount();
    if (Value == FRow && FRow != count) return;
    TUnderlineLock underline(this);
    int row = std::clamp(Value, 0, count);
    // The row after the last one exists only when the text ends with a line end.
    if (row == count && row > 0 && FList->GetRows(count - 1) == raEof) --row;
    const int oldCol = FCol;
    FRow = row;
    AdjustCol(true, -1);
    if (FRuler->Visible() && FCol != oldCol) {
        HideRulerMark(oldCol);
        DrawRulerMark(FCol);
    }
}

void TEditor::SetCol(int Value)
{
    // Columns past the drawing limit stay reachable on a row that long (measured only then).
    const int limit = Value > MaxCol + 1 ? std::max(MaxCol + 1, ExpandListLength(FRow)) : MaxCol + 1;
    const int value = std::clamp(Value, 0, limit);
    const bool ruler = FRuler->Visible();
    if (ruler) HideRulerMark(FCol);
    const int old = FCol;
    FCol = value;
    AdjustCol(false, value > old ? 1 : -1);
    if (ruler) DrawRulerMark(FCol);
}

void TEditor::SetRowCol(int ARow, int ACol)
{
    if (ARow == FRow && ACol == FCol) return;
    const bool suspended = FCaretUpdateSuspended;
    FCaretUpdateSuspended = true;
    std::exception_ptr error;
    try {
        SetRow(ARow);
        // On the new row the column leaves a character's second half and a tab's filler leftwards.
        int base = 0, baseByte = 0;
        RowAttrWindow(FRow, ACol, ACol + 1, FCaretAttr, base, baseByte);
        if (At(FCaretAttr, ACol - base) == '5') --ACol;
        if (!FCaret->InTab())
            while (At(FCaretAttr, ACol - base) == '3') --ACol;
        SetCol(ACol);
    } catch (...) {
        error = std::current_exception();
    }
    FCaretUpdateSuspended = suspended;
    if (!suspended) UpdateCaret();
    if (error) std::rethrow_exception(error);
}

void TEditor::AdjustCol(bool Vertical, int Direction)
{
    const std::string_view text = FRow < FList->GetCount() ? FList->GetView(FRow) : std::string_view();
    const int w = ExpandTabLength(text);
    // A tab's filler reaches at most 8 columns right of where the column may stand.
    int base = 0, baseByte = 0;
    auto attrs = [&]() { RowAttrWindow(FRow, FCol, std::max(FCol, MaxCol) + 8, FCaretAttr, base, baseByte); };
    auto a = [&](int c) { return At(FCaretAttr, c - base); };
    auto remember = [&](int c) {
        if (Vertical && !FColKept) {
            FKeptCol = c;
            FColKept = true;
        }
    };

    if (!Vertical) FColKept = false;
    else if (FColKept) FCol = FKeptCol;

    if (!FCaret->FreeCaret() && FCol > w) {
        const bool left = LeftButtonDown();
        if (FCaret->KeepCaret()) remember(left ? w : FCol);
        // With FreeRow the caret may stand beyond the end of a row it passes through.
        if (!(FCaret->FreeRow() && Vertical && !left)) FCol = w;
    }
    attrs();
    if (a(FCol) == '5') {
        remember(FCol);
        FCol += Direction;
    }
    if (!FCaret->InTab() && a(FCol) == '3') {
        remember(FCol);
        while (a(FCol) == '3') FCol += Direction;
    }
    if (WordWrap() && FCol >= w) {
        remember(FCol);
        const int wrapByte = WrapOption()->WrapByte();
        // The caret never stands at the end of a wrapped row: that place is the next row's start.
        if (FRow < FList->GetCount() && FList->GetRows(FRow) == raWrapped) FCol = std::max(0, w - 1);
        else if (FCol >= wrapByte) FCol = std::max(w, wrapByte - 1);
        if (a(FCol) == '5') --FCol;
        if (!FCaret->InTab())
            while (a(FCol) == '3') --FCol;
    }
    // Beyond the drawing limit only as far as the row's own text reaches; the first half of a
    // double-byte character at column 999 makes column 1001 its end.
    FCol = std::max(0, std::min(FCol, std::max(MaxCol, w)));
    if (!FCaretUpdateSuspended) UpdateCaret();
}

int TEditor::GetSelIndex(int BaseRow, int ARow, int ACol) const
{
    const int count = FList->GetCount();
    const int base = std::max(BaseRow, 0);
    // A row ending the text counts one byte more when rows past it are asked for.
    int index = ARow > base ? FList->RowOffset(std::min(ARow, count)) - FList->RowOffset(std::min(base, count)) : 0;
    if (ARow >= count && count > base && FList->GetRows(count - 1) == raEof) ++index;
    return index + AttrNear(ARow, ACol).Byte(ACol);
}

TEditor::TAttrNear TEditor::AttrNear(int ARow, int ACol) const
{
    TAttrNear near;
    RowAttrWindow(ARow, ACol, ACol + 1, near.Attr, near.First, near.FirstByte);
    return near;
}

void TEditor::SetSelIndex(int BaseRow, int Index)
{
    const int count = FList->GetCount();
    const int base = std::max(BaseRow, 0);
    if (base >= count) {
        SetRowCol(count, 0);
        return;
    }
    // The offset index finds the row; an offset at the end of a wrapped row is the next row's start.
    int r = base, bytes = 0;
    // An offset past every text that can be held simply means the end.
    const long long offset = static_cast<long long>(FList->RowOffset(base)) + Index;
    if (Index >= 0) FList->OffsetToRow(static_cast<int>(std::min<long long>(offset, INT_MAX)), r, bytes);
    if (r >= count) {
        SetRowCol(count, 0);
        return;
    }
    SetRowCol(r, ExpandTabLength(FList->GetView(r).substr(0, static_cast<size_t>(bytes))));
}

void TEditor::PosToRowCol(int X, int Y, int& ARow, int& ACol, bool Nearest) const
{
    const int w = std::max(FColWidth, 1);
    const int lm = LeftMargin();
    // Left of the text the division would truncate toward column 0: one column less instead.
    if (X < lm) X -= w - 1;
    ACol = std::max(0, Trunc(Nearest ? X + w / 2 - 1 - lm : X - lm, w) + FTopCol);
    ARow = Trunc(Y - TopMargin(), std::max(GetRowHeight(), 1)) + FTopRow;
}

bool TEditor::FindNextWordStart(int& ARow, int& ACol, int Direction)
{
    const int count = FList->GetCount();
    if (ARow < 0 || ARow >= count) return false;
    const int row0 = ARow;
    const int col0 = ACol;
    // A fresh parser on the row alone: bracket regions are not considered.
    std::unique_ptr<TLexerParser> parser = GetActiveLexer()->CreateParser();
    std::vector<int> starts;
    auto tokenStarts = [&](int r) {
        TRowAttributeData state;
        state.Bracket = -2;
        const AnsiString s = ExpandListStr(r);
        parser->NewData(s, state);
        starts.clear();
        while (const uint8_t kind = parser->NextToken())
            if (kind != toSymbol) starts.push_back(parser->SourcePos());
    };

    if (Direction > 0) {
        if (ACol >= ExpandListLength(ARow) && ARow < count - 1) {
            ++ARow;
            ACol = -1;
        }
        tokenStarts(ARow);
        const auto next = std::find_if(starts.begin(), starts.end(), [&](int s) { return s > ACol; });
        if (next != starts.end()) {
            ACol = *next;
        } else if (FList->GetRows(ARow) == raWrapped && ARow < count - 1) {
            ++ARow;
            ACol = 0;
        } else {
            ACol = ExpandListLength(ARow);
        }
        return ARow != row0 || ACol != col0;
    }

    if (ACol <= 0) {
        if (ARow == 0) return false;
        --ARow;
        ACol = ExpandListLength(ARow);
        if (FList->GetRows(ARow) == raCrlf) return true;
    }
    tokenStarts(ARow);
    int before = -1;
    for (int s : starts) {
        if (s >= ACol) break;
        before = s;
    }
    if (before >= 0) {
        ACol = before;
    } else if (ARow == 0) {
        ACol = 0;
    } else {
        --ARow;
        ACol = ExpandListLength(ARow);
    }
    return ARow != row0 || ACol != col0;
}

int TEditor::PrevTopSpace(int ARow) const
{
    for (int r = FList->RowStart(ARow) - 1; r >= 0; --r) {
        if (r > 0 && FList->GetRows(r - 1) != raCrlf) continue;  // not the first row of its line
        const int width = TabbedTopSpace(FList->GetView(r));
        if (width != -1) return width;
    }
    return 0;
}

// Caret display --------------------------------------------------------------------------------

void TEditor::CaretBeginUpdate()
{
    if (FCaretLockCount++ == 0) CaretHide();
}

void TEditor::CaretEndUpdate()
{
    if (FCaretLockCount == 0) return;
    if (--FCaretLockCount == 0) CaretShow();
}

void TEditor::CaretHide()
{
    if (!HandleAllocated() || !Focused() || !FCaretShown) return;
    FCaretShown = false;
    HideCaret(Handle());
}

void TEditor::CaretShow()
{
    if (FCaretLockCount != 0 || !HandleAllocated() || !Focused() || FCaretShown || IsCaretNoClient()) return;
    FCaretShown = true;
    ShowCaret(Handle());
}

bool TEditor::IsCaretNoClient() const
{
    return FRow < FTopRow || FRow > FTopRow + FRowCount || FCol < FTopCol || FCol > FTopCol + FColCount;
}

void TEditor::RecreateCaret()
{
    if (!HandleAllocated() || !Focused()) return;
    CaretHide();
    DestroyCaret();
    int a = FColWidth - FMargin->Character();  // the font's own character width
    int base = 0, baseByte = 0;
    RowAttrWindow(FRow, FCol, FCol + 1, FCaretAttr, base, baseByte);
    if (At(FCaretAttr, FCol - base) == '4') a *= 2;
    if (FOverWrite) CreateCaret(Handle(), 0, a, FFontHeight);
    else if (FCaret->Style() == csBrief) CreateCaret(Handle(), 0, a, 2);
    else CreateCaret(Handle(), 0, 2, FFontHeight);
}

void TEditor::SetCaretPosition(int& X, int& Y) const
{
    X = LeftMargin() + (FCol - FTopCol) * FColWidth;
    Y = TopMargin() + (FRow - FTopRow) * GetRowHeight();
    if (FCaret->Style() == csBrief && !FOverWrite) Y += FFontHeight - 2;
}

void TEditor::MoveCaret()
{
    if (!HandleAllocated() || !Focused()) return;
    int x, y;
    SetCaretPosition(x, y);
    SetCaretPos(x, y);
    if (FKeyRepeating) FImePending = true;
    else SetImeComposition();
    if (FCaretNoticeHold > 0) FCaretNoticePending = true;
    else DoCaretMoved();
}

void TEditor::CaretNoticeEndUpdate()
{
    if (FCaretNoticeHold == 0 || --FCaretNoticeHold > 0 || !FCaretNoticePending) return;
    FCaretNoticePending = false;
    if (HandleAllocated() && Focused()) DoCaretMoved();
}

void TEditor::ScrollCaret()
{
    if (HandleAllocated() && Focused()) ScrollToCaret();
}

void TEditor::ScrollToCaret()
{
    if (!HandleAllocated()) return;
    if (FRow < FTopRow) SetTopRow(FRow);
    else if (FRow > FTopRow + FRowCount - 1) SetTopRow(FRow - FRowCount + 1);
    // Horizontally the view jumps by at least a quarter of its columns.
    if (FCol < FTopCol) SetTopCol(std::max(0, std::min(FCol, FTopCol - FColCount / 4)));
    else if (FCol > FTopCol + FColCount - 1)
        SetTopCol(std::min(std::max(FCol - FColCount + 1, FTopCol + FColCount / 4), MaxCol - FColCount / 2));
}

TEditor::TTextPlace TEditor::TextPlace() const
{
    const int count = FList->GetCount();
    // Columns past the end count only on a line's last row: a wrapped row's end is the next
    // row's start.
    auto beyond = [&](int ARow, int ACol) {
        return ARow < count && FList->GetRows(ARow) != raWrapped ? std::max(0, ACol - RowWidth(ARow)) : 0;
    };
    const int caretIndex = FRow < count ? ColToByteIndex(FList->GetView(FRow), FCol) : 0;
    TTextPlace p;
    p.Caret = OffsetOf(std::min(FRow, count), caretIndex);
    p.CaretBeyond = beyond(FRow, FCol);
    p.State = FSelectionState;
    if (FSelectionState != sstNone) {
        const int anchorRow = std::min(FAnchorRow, count);
        const int anchorLength = anchorRow < count ? static_cast<int>(FList->GetView(anchorRow).size()) : 0;
        p.Anchor = OffsetOf(anchorRow, std::clamp(FAnchorIndex, 0, anchorLength));
        p.AnchorBeyond = beyond(anchorRow, FAnchorCol);
        p.HitLength = FHitSelLength;
    }
    p.Top = OffsetOf(std::min(FTopRow, count), 0);
    return p;
}

void TEditor::ReturnToTextPlace(const TTextPlace& Place)
{
    TCaretNoticeLock notice(this);
    if (GetSelectedData()) CleanSelection();
    auto go = [this](int Offset, int Beyond) {
        SetSelIndex(0, Offset);
        if (Beyond > 0 && (FRow >= FList->GetCount() || FList->GetRows(FRow) != raWrapped)) SetCol(FCol + Beyond);
    };
    {
        // The caret is drawn once, at its last place.
        const TValueRestore<bool> suspended(FCaretUpdateSuspended, true);
        if (Place.State != sstNone) {
            go(Place.Anchor, Place.AnchorBeyond);
            InitSelection();
        }
        go(Place.Caret, Place.CaretBeyond);
        if (Place.State == sstSelected || Place.State == sstHitSelected) {
            TValueRestore<bool> hit(FHitSelecting, Place.State == sstHitSelected);
            SetSelection();
            if (GetHitSelected()) FHitSelLength = Place.HitLength;
        }
        // The view is brought within the new rows as a fresh editor shows them, keeping the text
        // that was at the top there where the rows and the caret allow. It ends at the text's last
        // row at the furthest, so that rows which fit are not hidden above empty space, and it
        // starts at the left edge, going sideways only as far as the caret needs: an offset taken
        // while the rows ran past a narrower window means nothing in the new rows.
        if (HandleAllocated()) {
            int top = 0, byte = 0;
            FList->OffsetToRow(Place.Top, top, byte);
            const int count = FList->GetCount();
            const int last = count > 0 && FList->GetRows(count - 1) == raEof ? count - 1 : count;
            SetTopRow(std::min(top, std::max(0, last - FRowCount + 1)));
            if (FTopCol > 0) SetTopCol(0);
            ScrollToCaret();
        }
    }
    if (!FCaretUpdateSuspended) UpdateCaret();
}

void TEditor::UpdateCaret()
{
    RecreateCaret();
    ScrollCaret();
    MoveCaret();
    CaretShow();
}

void TEditor::SetImeComposition()
{
    if (!HandleAllocated()) return;
    SetImeCompositionWindow(Font(), LeftMargin() + (FCol - FTopCol) * FColWidth,
                            TopMargin() + (FRow - FTopRow) * GetRowHeight());
    FImePending = false;
}

void TEditor::WMSetFocus(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    RecreateCaret();
    MoveCaret();
    CaretShow();
}

void TEditor::WMKillFocus(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    CaretHide();
    // The focus has already gone, so CaretHide may not have run; the caret goes in any case.
    FCaretShown = false;
    DestroyCaret();
}

// Scrolling ------------------------------------------------------------------------------------

void TEditor::SetTopRow(int Value)
{
    if (!HandleAllocated()) return;
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    const int value = std::clamp(Value, 0, FList->GetCount());
    const int d = std::clamp(FTopRow - value, -(FRowCount + 1), FRowCount + 1);
    FTopRow = value;
    const int dy = d * GetRowHeight();
    if (dy == 0) return;
    const TRect rect(0, TopMargin(), Width(), Height());
    DoScroll(0, dy, &rect, nullptr);
    FollowScroll(SB_VERT, FTopRow);
    DoTopRowChange();
}

void TEditor::SetTopCol(int Value)
{
    if (!HandleAllocated()) return;
    const bool ruler = FRuler->Visible();
    if (ruler) HideRulerMark(FCol);
    {
        TCaretLock caret(this);
        const int value = Bounded(Value, 0, MaxCol - FColCount / 2);
        const int dx = FColWidth * (FTopCol - value);
        FTopCol = value;
        if (dx != 0) {
            const TRect rect(LeftMargin(), 0, Width(), Height());
            DoScroll(dx, 0, &rect, nullptr);
            FollowScroll(SB_HORZ, FTopCol);
            DoTopColChange();
        }
    }
    // The strip the move uncovered shows the mark only where it falls inside it.
    if (ruler) DrawRulerMark(FCol);
}

void TEditor::FollowScroll(int Bar, int Pos)
{
    const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    if (Bar == SB_VERT ? vertical : horizontal) {
        TScrollInfo si;
        si.fMask = SIF_POS;
        si.nPos = Pos;
        SetScrollInfo(Bar, si, true);
    }
    if (FKeyRepeating) FImePending = true;
    else SetImeComposition();
}

void TEditor::DoScroll(int DX, int DY, const TRect* Rect, const TRect* ClipRect)
{
    if (!HandleAllocated()) return;
    TUnderlineLock underline(this);
    FScrollX -= DX;
    // What waits to be painted moves with the pixels and is painted where it lands, from the
    // rows and the view as they are now. Painted before the move, it would be drawn from the new
    // top row or the new text at its old place and carried off to where other rows belong: a
    // view invalidated whole by a re-wrap and then scrolled showed rows twice.
    ScrollRect(DX, DY, Rect, ClipRect, false);
    Update();
}

void TEditor::InitScroll()
{
    if (!HandleAllocated()) return;
    FRowScrollMax = std::max(0, FList->GetCount() + FRowCount - 1);
    FTopRow = std::min(FTopRow, FRowScrollMax);
    FTopCol = std::max(0, std::min(FTopCol, MaxCol - FColCount / 2));
    FScrollX = FTopCol * FColWidth;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
        TScrollInfo si;
        si.fMask = SIF_ALL;
        si.nMin = 0;
        si.nMax = std::max(FRowCount, FRowScrollMax);
        si.nPage = static_cast<UINT>(FRowCount);
        si.nPos = FTopRow;
        SetScrollInfo(SB_VERT, si, true);
    }
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
        TScrollInfo si;
        si.fMask = SIF_ALL;
        si.nMin = 0;
        si.nMax = FColCount / 2 + MaxCol;
        si.nPage = static_cast<UINT>(std::max(FColCount, 0));
        si.nPos = FTopCol;
        SetScrollInfo(SB_HORZ, si, true);
    }
}

void TEditor::PageVScroll(int N)
{
    const int count = FList->GetCount();
    if (FTopRow == 0 && N < 0) {
        SetRow(0);
        return;
    }
    // Nothing below: the top row is the last row without a line end, or beyond the text.
    if (N > 0 && (FTopRow >= count || (FTopRow == count - 1 && FList->GetRows(FTopRow) == raEof))) return;
    TCaretLock caret(this);
    const int old = FTopRow;
    SetTopRow(std::clamp(FTopRow + N, 0, count));
    SetRow(FRow + (FTopRow - old));
}

void TEditor::LineScroll(int ARow, int Count)
{
    if (!HandleAllocated()) return;
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    const int row = std::clamp(ARow, FTopRow, FTopRow + FRowCount);
    const int count = std::clamp(Count, -(FRowCount + 1), FRowCount + 1);
    const TRect rect(LeftMargin(), TopMargin() + (row - FTopRow) * GetRowHeight(), Width(), Height());
    DoScroll(0, count * GetRowHeight(), &rect, nullptr);
}

void TEditor::ImagebarScroll(int ARow, int Count)
{
    if (!HandleAllocated()) return;
    const int row = std::clamp(ARow, FTopRow, FTopRow + FRowCount);
    const int count = std::clamp(Count, -(FRowCount + 1), FRowCount + 1);
    const TRect rect(0, TopMargin() + (row - FTopRow) * GetRowHeight(), FImagebarWidth, Height());
    // Only moved: a paint now would also paint what waits in the text area, before the text
    // area's own move (LineScroll, which follows and paints both) carries it off.
    ScrollRect(0, count * GetRowHeight(), &rect, nullptr, false);
}

void TEditor::WMScroll(TMessage& Message, bool Vertical)
{
    Message.Result = 0;
    const int code = LOWORD(Message.WParam);
    if (code > SB_BOTTOM) return;
    const int pos = Vertical ? FTopRow : FTopCol;
    const int page = Vertical ? FRowCount : FColCount;
    const int last = Vertical ? FRowScrollMax : FColCount / 2 + MaxCol;
    int delta = 0;
    switch (code) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = std::min(-1, -page); break;
    case SB_PAGEDOWN: delta = std::max(1, page); break;
    case SB_TOP: delta = -pos; break;
    case SB_BOTTOM: delta = last - pos; break;
    default:  // the thumb: the bar's 32-bit track position, or the message's 16-bit one
        if (Vertical) {
            TScrollInfo si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(SB_VERT, si);
            delta = si.nTrackPos - pos;
        } else {
            delta = HIWORD(Message.WParam) - pos;
        }
        break;
    }
    delta = Bounded(delta, -pos, last - pos);
    if (delta == 0) return;
    if (!Vertical) {
        SetTopCol(pos + delta);
        return;
    }
    SetTopRow(pos + delta);
    if (FCaret->LockScroll()) SetRow(FRow + delta);
}
