// TEditor's selection: anchor and states, line and box geometry, offsets, incremental painting, row selection and the clipboard.
#include <algorithm>
#include <climits>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"
#include "editor/veUtilsStartup.h"
#include "vcl/Clipbrd.h"
#include "win/Memory.h"

namespace {

// Holds the clipboard open so that everything put in appears together.
class TClipboardSession {
public:
    TClipboardSession() { Clipboard()->Open(); }
    ~TClipboardSession() { Clipboard()->Close(); }
    // Copying is deleted so that each session closes the clipboard once, when that session is
    // destroyed.
    TClipboardSession(const TClipboardSession&) = delete;
    TClipboardSession& operator=(const TClipboardSession&) = delete;
};

// Tab filler columns ("3") among the first N attributes.
int Fillers(std::string_view Attr, int N) { return IncludeCharCount(Attr, '3', std::max(0, N)); }

}  // namespace

// Geometry ------------------------------------------------------------------------------------

int TEditor::ColumnByte(std::string_view Attr, int Col) { return Col - Fillers(Attr, Col + 1); }

// True when word wrap is off, or when neither this row nor the one above it has the raWrapped
// attribute, so the row is not part of a longer wrapped line.
bool TEditor::WholeLine(int ARow) const
{
    return !FList->WordWrap() ||
           (FList->GetRows(ARow) != raWrapped && (ARow == 0 || FList->GetRows(ARow - 1) != raWrapped));
}

int TEditor::RowWidth(int ARow) const { return ExpandListLength(ARow); }

// Gives the byte offset of the caret column FCol within row FRow, or 0 when FRow is outside the
// list.
int TEditor::CaretIndex() const
{
    if (FRow < 0 || FRow >= FList->GetCount()) return 0;
    const std::string_view text = FList->GetView(FRow);
    // A caret at a character's start on a long line is found without the attributes of the
    // whole line, so that reading the caret's offset costs alike on lines of any length.
    if (!FList->WordWrap() && text.size() > 4096) {
        int byte = 0, width = 0;
        // CharStartAt reports the byte and column where the character at FCol starts. A width
        // equal to FCol means the caret stands on that start, so the byte count is the answer.
        CharStartAt(text, FCol, byte, width);
        if (width == FCol) return byte;
    }
    // Otherwise tab filler columns are taken off the column and the result is clipped to the row.
    // For example, column 4 with two fillers among the first five attributes gives byte 2.
    return std::clamp(ColumnByte(StrToAttributes(text), FCol), 0, static_cast<int>(text.size()));
}

// P is a 1-based column. An attribute '5' at P moves P one column right; otherwise a run of filler
// columns is skipped forward. Subtracting the fillers up to P turns the column into a 1-based byte
// position for the box's left edge.
int TEditor::BoxLeftIndex(std::string_view Attr, int P)
{
    const int n = static_cast<int>(Attr.size());
    auto at = [&](int i) { return i >= 1 && i <= n ? Attr[static_cast<size_t>(i - 1)] : '\0'; };
    if (at(P) == '5') ++P;
    else
        while (at(P) == '3') ++P;
    return P - Fillers(Attr, P);
}

// Mirrors BoxLeftIndex for the right edge: an attribute '4' moves P one column right, fillers are
// skipped backward, and the result is used as an exclusive byte end.
int TEditor::BoxRightIndex(std::string_view Attr, int P)
{
    const int n = static_cast<int>(Attr.size());
    auto at = [&](int i) { return i >= 1 && i <= n ? Attr[static_cast<size_t>(i - 1)] : '\0'; };
    if (at(P) == '4') ++P;
    else
        while (at(P) == '3') --P;
    return P - Fillers(Attr, P);
}

// The box selection's bytes on row ARow are [First, First + Count). A row outside the list gives 0
// and 0, and an edge past the row's end is cut back to the row.
void TEditor::BoxPart(int ARow, int& First, int& Count) const
{
    First = Count = 0;
    if (ARow < 0 || ARow >= FList->GetCount()) return;
    const std::string_view text = FList->GetView(ARow);
    const int len = static_cast<int>(text.size());
    const AnsiString attr = StrToAttributes(text);
    // The box's start column is passed 1-based, which is why 1 is taken off when First is formed.
    const int left = BoxLeftIndex(attr, FSelBounds.StartCol + 1);
    const int right = std::min(BoxRightIndex(attr, FSelBounds.EndCol), len);
    First = std::clamp(left - 1, 0, len);
    Count = std::max(0, right - First);
}

// States --------------------------------------------------------------------------------------

void TEditor::InitSelection()
{
    // Any earlier selection is cleared first, so the anchor is never laid over an old selection.
    if (GetSelectedData()) CleanSelection();
    FSelectionState = sstNone;
    // With no rows, the state stays sstNone and no anchor is set.
    if (FList->GetCount() == 0) return;
    FSelectionState = sstInit;
    FAnchorRow = FRow;
    FAnchorIndex = CaretIndex();
    // In line mode the anchor column cannot pass the row's end. A box anchor keeps its column even
    // beyond the text.
    FAnchorCol = FSelectionMode == smLine ? std::min(FCol, RowWidth(FRow)) : FCol;
    // Start and end begin at the same spot: an empty selection that UpdateSelection widens as the
    // caret moves.
    FSelectedPosition = TSelectedPosition{FRow, FRow, FAnchorIndex, FAnchorIndex};
    FSelBounds = TSelBounds{FRow, FRow, FAnchorCol, FAnchorCol};
    FDrawnSelBounds = FSelBounds;
}

void TEditor::StartSelection()
{
    // Acts only on an anchored selection that has not started yet.
    if (FSelectionState != sstInit) return;
    // The caret-row underline stays hidden while a selection exists; CleanSelection ends it.
    UnderlineBeginUpdate();
    // FHitSelecting is raised by SelectHit, and only while it runs, so only a hit comes out as
    // sstHitSelected.
    FSelectionState = FHitSelecting ? sstHitSelected : sstSelected;
    UpdateSelection();
}

// Starts an anchored selection or follows the caret in an ordinary one. The hit and none states
// are left alone.
void TEditor::SetSelection()
{
    if (FSelectionState == sstInit) StartSelection();
    else if (FSelectionState == sstSelected) UpdateSelection();
}

void TEditor::UpdateSelection()
{
    if (!GetSelectedData()) return;
    const int c = CaretIndex();
    const bool anchorFirst = FAnchorRow < FRow;
    TSelectedPosition& p = FSelectedPosition;
    TSelBounds& b = FSelBounds;
    // EndPos is the last selected byte, so it is inclusive. Anchor index 2 and caret index 5 on
    // one row give StartPos 2 and EndPos 4. An empty selection has EndPos one below StartPos.
    if (FAnchorRow == FRow) p = {FRow, FRow, std::min(FAnchorIndex, c), std::max(FAnchorIndex, c) - 1};
    else if (anchorFirst) p = {FAnchorRow, FRow, FAnchorIndex, c - 1};
    else p = {FRow, FAnchorRow, c, FAnchorIndex - 1};
    b.StartRow = p.StartRow;
    b.EndRow = p.EndRow;
    if (FSelectionMode == smBox) {
        // Box columns are the plain span between anchor and caret columns, even past a row's end.
        b.StartCol = std::min(FAnchorCol, FCol);
        b.EndCol = std::max(FAnchorCol, FCol);
    } else {
        // Line columns are cut to each row's width, so that column bounds match where text really
        // ends.
        const int anchorCol = std::min(FAnchorCol, RowWidth(FAnchorRow));
        const int caretCol = std::min(FCol, RowWidth(FRow));
        if (FAnchorRow == FRow) {
            b.StartCol = std::min(anchorCol, caretCol);
            b.EndCol = std::max(anchorCol, caretCol);
        } else {
            b.StartCol = anchorFirst ? anchorCol : caretCol;
            b.EndCol = anchorFirst ? caretCol : anchorCol;
        }
    }
    // A shown editor repaints only what changed. A hidden one just records the bounds as drawn.
    if (GetSelectedDraw() && Showing()) DrawSelection();
    else if (!Showing()) FDrawnSelBounds = FSelBounds;  // the next full paint draws it so
    if (FCaretNoticeHold > 0) FCaretNoticePending = true;
    DoSelectionChange(true);
}

void TEditor::CleanSelection()
{
    if (!GetSelectedData()) return;
    if (FCaretNoticeHold > 0) FCaretNoticePending = true;
    const TSelBounds old = FSelBounds;
    FSelectionState = sstNone;
    FHitSelLength = 0;
    RestoreCaretShape();
    // An empty selection was never painted, so it needs no repaint.
    if (!(old.StartRow == old.EndRow && old.StartCol == old.EndCol)) {
        TFlagScope cleaning(FSelCleaning);
        // Repainting starts from the row above the selection's first row, while FSelCleaning is
        // held by the scope.
        InvalidateSelRows(old.StartRow - 1, old.EndRow);
    }
    UnderlineEndUpdate();
    // A vertical move after the selection starts from the caret's own column.
    FColKept = false;
    DoSelectionChange(false);
}

// A hit shown as a wide caret gives way to the normal caret.
void TEditor::RestoreCaretShape()
{
    if (!FHitCaretShown) return;
    FHitCaretShown = false;
    UpdateCaret();  // rebuilds the caret in its normal shape
}

void TEditor::HitToSelected()
{
    // Only a hit changes here. In caret style the caret moves to the hit's end and takes its
    // normal shape back before the state turns to sstSelected.
    if (FSelectionState != sstHitSelected) return;
    if (FHitStyle == hsCaret) {
        SetRowCol(FSelBounds.EndRow, FSelBounds.EndCol);
        RestoreCaretShape();
    }
    FSelectionState = sstSelected;
    // A hit drawn in the hit colours or not at all now shows as a selection.
    InvalidateSelRows(FSelBounds.StartRow, FSelBounds.EndRow);
    // The whole rows were just invalidated, so the drawn bounds already equal the current ones.
    FDrawnSelBounds = FSelBounds;
}

void TEditor::DeleteSelection()
{
    if (!GetSelected()) return;
    const TSelectedPosition p = FSelectedPosition;
    const TSelBounds b = FSelBounds;
    // The caret's future offset is taken before the rows change, because ReplaceRows shifts later
    // offsets.
    const int future = GetSelIndex(0, b.StartRow, b.StartCol);
    TEditorStringList rows;
    SelDeletedList(&rows);
    const AnsiString text = JoinRows(rows);
    const bool spans = p.StartRow != p.EndRow;
    // A deletion inside one row gives the locks no editor, so only a deletion across rows holds
    // caret and underline updates.
    TCaretLock caret(spans ? this : nullptr);
    TUnderlineLock underline(spans ? this : nullptr);
    CleanSelection();
    // The selected rows are replaced by what remains of them once the selection is taken out.
    ReplaceRows(p.StartRow, p.EndRow, text);
    SetSelIndex(0, future);
}

void TEditor::SelDeletedList(TEditorStringList* List) const
{
    List->Clear();
    if (!GetSelected()) return;
    const int count = FList->GetCount();
    // Each remaining row keeps its row attribute. The 1-based byte position where the selection
    // began on that row is stored as the item's data.
    auto add = [&](AnsiString S, TRowAttribute Attr, int Pos) {
        const int i = List->Add(S);
        List->SetRows(i, Attr);
        List->PutData(i, reinterpret_cast<void*>(static_cast<intptr_t>(Pos)));
    };
    if (FSelectionMode == smLine) {
        const TSelectedPosition& p = FSelectedPosition;
        // Line mode leaves one row: the start row's bytes before StartPos joined to the end row's
        // bytes after EndPos, with the end row's attribute.
        AnsiString row(ListString(p.StartRow).substr(0, static_cast<size_t>(std::max(p.StartPos, 0))));
        // EndRow can be the row after the last one, which adds no tail.
        if (p.EndRow < count) {
            const std::string_view end = FList->GetView(p.EndRow);
            row += end.substr(std::min(end.size(), static_cast<size_t>(p.EndPos + 1)));
        }
        add(std::move(row), ListRows(p.EndRow), p.StartPos + 1);
        return;
    }
    // Box mode leaves every box row without its box part.
    for (int r = FSelBounds.StartRow; r <= std::min(FSelBounds.EndRow, count - 1); ++r) {
        int first, n;
        BoxPart(r, first, n);
        const std::string_view text = FList->GetView(r);
        AnsiString row(text.substr(0, static_cast<size_t>(first)));
        row += text.substr(static_cast<size_t>(first + n));
        add(std::move(row), FList->GetRows(r), first + 1);
    }
}

// Offsets -------------------------------------------------------------------------------------

int TEditor::SelStart() const
{
    if (FList->GetCount() == 0) return 0;
    // With a selection this is the offset of its first byte; without one, the caret's offset.
    if (GetSelectedData()) return OffsetOf(FSelectedPosition.StartRow, FSelectedPosition.StartPos);
    return OffsetOf(FRow, CaretIndex());
}

// Every run of selected bytes in text order, each with whether CR LF follows it.
template <class F>
void TEditor::WalkSelection(F&& Piece) const
{
    if (!GetSelected()) return;
    const int count = FList->GetCount();
    const TSelectedPosition& p = FSelectedPosition;
    // Gives bytes [from, to) of row r, with negative bounds taken as 0 and both bounds cut to the
    // row. A row outside the list gives an empty view.
    auto bytes = [&](int r, int from, int to) {  // bytes from .. to - 1 of row r, clipped
        if (r < 0 || r >= count) return std::string_view();
        const std::string_view t = FList->GetView(r);
        const size_t a = std::min(t.size(), static_cast<size_t>(std::max(from, 0)));
        const size_t z = std::min(t.size(), static_cast<size_t>(std::max(to, 0)));
        return a < z ? t.substr(a, z - a) : std::string_view();
    };
    if (p.StartRow == p.EndRow) {
        // A single-row selection, even a box, is taken from StartPos and EndPos and has no line
        // end after it.
        Piece(bytes(p.StartRow, p.StartPos, p.EndPos + 1), false);
    } else if (FSelectionMode == smBox) {
        // Every box row, the last one too, is followed by CR LF. Parts "ab" and "cd" give
        // "ab\r\ncd\r\n", 8 bytes.
        for (int r = FSelBounds.StartRow; r <= std::min(FSelBounds.EndRow, count - 1); ++r) {
            int first, n;
            BoxPart(r, first, n);
            Piece(bytes(r, first, first + n), true);
        }
    } else {
        // A row ending in raCrlf adds CR LF. Rows of one wrapped line join with nothing between
        // them.
        Piece(bytes(p.StartRow, p.StartPos, INT_MAX), ListRows(p.StartRow) == raCrlf);
        for (int r = p.StartRow + 1; r < p.EndRow && r < count; ++r) Piece(FList->GetView(r), FList->GetRows(r) == raCrlf);
        Piece(bytes(p.EndRow, 0, p.EndPos + 1), false);
    }
}

int TEditor::SelLength() const
{
    long long n = 0;
    // The sum is kept in long long and capped at INT_MAX, so a huge selection cannot wrap to a
    // negative length.
    WalkSelection([&](std::string_view S, bool Crlf) { n += static_cast<long long>(S.size()) + (Crlf ? 2 : 0); });
    return static_cast<int>(std::min<long long>(n, INT_MAX));
}

AnsiString TEditor::SelText() const
{
    size_t n = 0;
    // The first walk only measures, so the text can be reserved and filled in one allocation on
    // the second walk.
    WalkSelection([&](std::string_view S, bool Crlf) { n += S.size() + (Crlf ? 2 : 0); });
    AnsiString out;
    out.reserve(n);
    PrefaultMemory(out.data(), n);
    WalkSelection([&](std::string_view S, bool Crlf) {
        out += S;
        if (Crlf) out += "\r\n";
    });
    return out;
}

void TEditor::SetSelStart(int Value)
{
    // Setting the start always drops the selection and moves only the caret, with a negative
    // offset taken as 0.
    if (GetSelectedData()) CleanSelection();
    if (FList->GetCount() == 0) return;
    SetSelIndex(0, std::max(Value, 0));
}

void TEditor::SetSelLength(int Value)
{
    if (FList->GetCount() == 0) return;
    TCaretNoticeLock notice(this);
    // A length counts bytes in text order, which only a line selection can give, so box mode is
    // left first.
    if (FSelectionMode == smBox) SetSelectionMode(smLine);
    // A zero or negative length collapses an existing selection to a caret at its start.
    if (Value <= 0) {
        if (!GetSelectedData()) return;
        SetRowCol(FSelBounds.StartRow, FSelBounds.StartCol);
        CleanSelection();
        return;
    }
    // One caret update at the end, where the selection ends.
    const bool suspended = FCaretUpdateSuspended;
    // Caret updates stay suspended while the caret jumps. The earlier flag is restored both when
    // an exception passes and on the normal path.
    FCaretUpdateSuspended = true;
    try {
        // An existing selection restarts from its start, so the new length counts from there and
        // not from the caret.
        if (GetSelectedData()) SetRowCol(FSelBounds.StartRow, FSelBounds.StartCol);
        InitSelection();
        const int from = CaretIndex();
        // The end is capped so the sum cannot overflow: from 10 and Value INT_MAX give INT_MAX.
        SetSelIndex(FRow, from + std::min(Value, INT_MAX - from));
    } catch (...) {
        FCaretUpdateSuspended = suspended;
        throw;
    }
    FCaretUpdateSuspended = suspended;
    UpdateCaret();
    // The caret is updated once at the selection's end, then SetSelection starts the anchored
    // selection.
    SetSelection();
}

void TEditor::SetSelection(int Start, int Length, bool Hit)
{
    TCaretNoticeLock notice(this);
    SetSelStart(Start);
    if (!Hit) {
        SetSelLength(Length);
        return;
    }
    SelectHit(Length);
    // The recorded hit length is never negative.
    FHitSelLength = std::max(Length, 0);
}

void TEditor::SelectHit(int Length)
{
    // The flag holds only during this call, so StartSelection takes the hit state.
    TFlagScope hit(FHitSelecting);
    SetSelLength(Length);
}

void TEditor::SelectAll()
{
    TCaretNoticeLock notice(this);
    TCaretLock caret(this);
    SetSelStart(0);
    SetSelLength(GetTextLen());
}

void TEditor::SetHitSelLength(int Value)
{
    // Select style, and any length of 0 or less, make an ordinary selection. Draw style makes a
    // hit with no caret change.
    if (FHitStyle == hsSelect || Value <= 0) {
        SetSelLength(Value);
    } else if (FHitStyle == hsDraw) {
        SelectHit(Value);
    } else {
        SelectHit(Value);
        if (GetHitSelected() && HandleAllocated() && Focused()) {
            // The caret stands at the hit's start, widened over it.
            const TSelBounds& b = FSelBounds;
            // A hit across rows widens the caret to the start row's width. A hit of 3 columns with
            // FColWidth 8 gives a 24-pixel caret, and the width is never under 2.
            const int e = b.StartRow == b.EndRow ? b.EndCol : RowWidth(b.StartRow);
            SetRowCol(b.StartRow, b.StartCol);
            CaretHide();
            DestroyCaret();
            CreateCaret(Handle(), 0, std::max(2, FColWidth * (e - b.StartCol)), FFontHeight);
            // Placed, not rebuilt: UpdateCaret would give it the normal shape again.
            ScrollCaret();
            MoveCaret();
            CaretShow();
            FHitCaretShown = true;
        }
    }
    // Unlike SetSelection, the value is stored as given, negatives included.
    FHitSelLength = Value;
}

// Row selection from the left margin ----------------------------------------------------------

// Rows of a row selection: up to the row count, or the last row when it has no line end.
int TEditor::RowSelLimit(int ARow, bool& LastOpen) const
{
    const int count = FList->GetCount();
    // LastOpen means the last row has the raEof attribute. With 10 rows, row 15 becomes 9 when the
    // last row is open and 10 when it is not.
    LastOpen = count > 0 && FList->GetRows(count - 1) == raEof;
    return std::clamp(ARow, 0, LastOpen ? count - 1 : count);
}

void TEditor::StartRowSelection(int ARow)
{
    if (FList->GetCount() == 0) return;
    bool lastOpen;
    const int row = RowSelLimit(ARow, lastOpen);
    TCaretLock caret(this);
    // The open last row has no line end to select up to, so the anchor goes to its end and the
    // caret to its start.
    if (lastOpen && row == FList->GetCount() - 1) {
        // The last row without a line end is selected from its end back to its start.
        SetRowCol(row, RowWidth(row));
        InitSelection();
        SetRowCol(row, 0);
        StartSelection();
        FRowSelAtEnd = true;
    } else {
        // Other rows are selected from their start to the next row's start, so their line end is
        // included.
        SetRowCol(row, 0);
        InitSelection();
        SetRowCol(row + 1, 0);
        StartSelection();
        FRowSelAtEnd = false;
    }
    FRowSelAnchor = row;
    // FRowSelLast is taken from FRow before the caret returns, so it records where the selection's
    // caret end stood.
    FRowSelLast = FRow;
    // The caret returns to the row's start. Only SetRowCol runs, so the selection set above is not
    // recomputed.
    SetRowCol(row, 0);
    FRowSelecting = true;
}

// Whole rows from the anchor row to ARow stay selected whichever way the mouse goes: turning
// round moves the anchor to the far side of the anchor row.
void TEditor::UpdateRowSelection(int ARow)
{
    const int count = FList->GetCount();
    if (count == 0) return;
    bool lastOpen;
    const int row = RowSelLimit(ARow, lastOpen);
    // An anchor on the open last row stands at that row's end; any other anchor stands at column
    // 0.
    const int anchorEnd = FRowSelAtEnd ? RowWidth(FRowSelAnchor) : 0;
    TCaretLock caret(this);
    int targetRow, targetCol;
    if (row >= FRowSelAnchor) {
        // When the mouse crosses from above the anchor row to it or below, the anchor is reset to
        // the anchor row's start, or to its end on the open last row.
        if (FRowSelLast < FRowSelAnchor) {
            SetRowCol(FRowSelAnchor, anchorEnd);
            InitSelection();
        }
        // On the open last row the caret goes to the end away from the anchor; on other rows it
        // goes to the next row's start.
        if (lastOpen && row == count - 1) {
            targetRow = row;
            targetCol = FRowSelAtEnd ? 0 : RowWidth(row);
        } else {
            targetRow = row + 1;
            targetCol = 0;
        }
    } else {
        // When the mouse crosses to above the anchor row, the anchor is reset after the anchor
        // row, so that row stays selected with its line end.
        if (FRowSelLast >= FRowSelAnchor) {
            if (FRowSelAtEnd) SetRowCol(FRowSelAnchor, anchorEnd);
            else SetRowCol(FRowSelAnchor + 1, 0);
            InitSelection();
        }
        targetRow = row;
        targetCol = 0;
    }
    SetRowCol(targetRow, targetCol);
    FRowSelLast = row;
    // SetSelection then starts a fresh anchor or updates the current one to the new caret.
    SetSelection();
}

// Painting ------------------------------------------------------------------------------------

void TEditor::InvalidateSelRows(int FromRow, int ToRow)
{
    if (!HandleAllocated()) return;
    // Only rows in view, from FTopRow through FTopRow + FRowCount, are invalidated.
    const int from = std::max(FromRow, FTopRow);
    const int to = std::min(ToRow, FTopRow + FRowCount);
    if (from > to) return;
    const int rh = GetRowHeight();
    const int tm = TopMargin();
    // The rectangle runs from the left margin to the full width, from the top of the first row to
    // the foot of the last: font height plus underline.
    InvalidateRect(TRect(LeftMargin(), tm + (from - FTopRow) * rh, Width(),
                         tm + (to - FTopRow) * rh + FFontHeight + FMargin->Underline()),
                   false);
    // Update paints at once instead of waiting for the next paint message.
    Update();
}

void TEditor::InvalidateSelPiece(int ARow, int FromCol, int ToCol)
{
    // Empty ranges, rows out of view and rows beyond the list are skipped.
    if (FromCol >= ToCol || ARow < FTopRow || ARow > FTopRow + FRowCount || ARow >= FList->GetCount()) return;
    const int lm = LeftMargin();
    auto x = [&](int c) {
        // INT_MAX means the right edge. Other columns become pixels from FTopCol, kept inside the
        // text area: with margin 40, FTopCol 10 and FColWidth 8, column 12 maps to 56.
        return c == INT_MAX ? Width() : std::clamp(lm + (c - FTopCol) * FColWidth, lm, std::max(lm, Width()));
    };
    const int l = x(FromCol), r = x(ToCol);
    if (l >= r) return;
    const int y = TopMargin() + (ARow - FTopRow) * GetRowHeight();
    InvalidateRect(TRect(l, y, r, y + FFontHeight + FMargin->Underline()), false);
}

// Only the columns whose selected state changed since the last drawing are repainted: for each
// visible row the old and the new selected column ranges are compared and what lies in one of
// them only is invalidated, then painted at once.
void TEditor::DrawSelection()
{
    if (!HandleAllocated()) return;
    const TSelBounds& n = FSelBounds;
    const TSelBounds& o = FDrawnSelBounds;
    const bool box = FSelectionMode == smBox;
    // The selected columns of a row under bounds b, as painted: [from, to), INT_MAX for the edge.
    auto range = [&](const TSelBounds& b, int r, int& from, int& to) {
        from = to = 0;
        if (r < b.StartRow || r > b.EndRow) return;
        if (box) {
            // Box edges are measured on the row as expanded. An edge on the second byte of a
            // double-byte character moves one column right, so the character is not split.
            const AnsiString s = ExpandListStr(r);
            auto edge = [&](int c) {
                c = std::clamp(c, 0, static_cast<int>(s.size()));
                if (IsDBCS2(s, c + 1)) ++c;
                return c;
            };
            from = edge(b.StartCol);
            to = edge(b.EndCol);
        } else if (b.StartRow == b.EndRow) {
            from = b.StartCol;
            to = b.EndCol;
        } else {
            from = r == b.StartRow ? b.StartCol : 0;
            to = r == b.EndRow ? b.EndCol : INT_MAX;
        }
        // Empty ranges all become 0 and 0, so two empty ranges compare equal and cause no repaint.
        if (from >= to) from = to = 0;
    };
    TCaretLock caret(this);
    const int first = std::max(std::min(n.StartRow, o.StartRow), FTopRow);
    const int last = std::min(std::max(n.EndRow, o.EndRow), FTopRow + FRowCount);
    for (int r = first; r <= last; ++r) {
        int of, ot, nf, nt;
        range(o, r, of, ot);
        range(n, r, nf, nt);
        if (of == nf && ot == nt) continue;
        // When either range is empty or the two do not overlap, both are repainted whole.
        if (of == ot || nf == nt || ot <= nf || nt <= of) {
            InvalidateSelPiece(r, of, ot);
            InvalidateSelPiece(r, nf, nt);
        } else {
            // When the ranges overlap, only the two ends differ: old [2,8) and new [4,10) repaint
            // [2,4) and [8,10).
            InvalidateSelPiece(r, std::min(of, nf), std::max(of, nf));
            InvalidateSelPiece(r, std::min(ot, nt), std::max(ot, nt));
        }
    }
    FDrawnSelBounds = FSelBounds;
    Update();
}

// Clipboard -----------------------------------------------------------------------------------

void TEditor::CopyToClipboard()
{
    if (!GetSelected()) return;
    // A line selection goes to the clipboard as plain text only.
    if (FSelectionMode == smLine) {
        Clipboard()->SetAsText(SelText());
        return;
    }
    const AnsiString text = SelText();
    // The box format carries the same bytes with their terminating zero; its presence alone
    // marks the text as a box when it is pasted.
    TClipboardSession session;
    Clipboard()->SetAsText(text);
    AnsiString block = text;
    block.push_back('\0');
    Clipboard()->SetBuffer(CF_BOXTEXT, block);
}

void TEditor::CutToClipboard()
{
    if (!GetSelected()) return;
    // The text is copied before it is deleted, and nothing is deleted when nothing is selected.
    CopyToClipboard();
    DeleteSelection();
}

void TEditor::PasteFromClipboard()
{
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    const AnsiString text = Clipboard()->AsText();
    // A box format that is registered and present makes the paste a box insertion. Otherwise the
    // text goes in as plain text.
    if (CF_BOXTEXT != 0 && Clipboard()->HasFormat(CF_BOXTEXT)) SetSelTextBox(text.c_str());
    else SetSelTextBuf(text.c_str());
}
