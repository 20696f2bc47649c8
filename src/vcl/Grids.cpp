// The string grid: a self-painting control with rows that scroll under fixed ones and a one-line in-place editor.
#include "vcl/Grids.h"

#include <QPainter>

#include <algorithm>
#include <optional>

#include "vcl/Alive.h"
#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Impl_p.h"
#include "vcl/StdCtrls.h"

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Every grid starts with five columns, each at the default width, and one row of five empty
    // strings per row. FColWidths.size() is the column count, so the widths and every row of
    // FCells must be resized together.
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    SetColor(clWindow);
    FColWidths.assign(5, FDefaultColWidth);
    FCells.assign(static_cast<size_t>(FRowCount), std::vector<AnsiString>(5));
}

TStringGrid::~TStringGrid()
{
    // The editor's handlers capture this grid. Clearing them keeps an editor that outlives the
    // grid, or whose focus loss arrives during teardown, from calling back into a destroyed
    // object.
    if (FEditor) {
        FEditor->OnExit = nullptr;
        FEditor->OnKeyDown = nullptr;
    }
}

void TStringGrid::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The scroll bar and client edge are window styles, so changing them later needs RecreateWnd;
    // only the vertical bar is ever requested.
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FBorder) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TStringGrid::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TStringGrid::SetBorderStyle(TBorderStyle Value)
{
    FBorder = Value != bsNone;
    if (HandleAllocated()) RecreateWnd();
}

void TStringGrid::SetColCount(int Value)
{
    // At least one column always remains, and at most ColCount - 1 columns can be fixed, so one
    // selectable column is left. The current column is pulled back into the new range.
    Value = std::max(1, Value);
    FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
    for (auto& row : FCells) row.resize(static_cast<size_t>(Value));
    FFixedCols = std::min(FFixedCols, Value - 1);
    FCol = std::clamp(FCol, FFixedCols, Value - 1);
    Invalidate();
}

void TStringGrid::SetRowCount(int Value)
{
    Value = std::max(1, Value);
    FRowCount = Value;
    // New rows get as many empty cells as there are columns. SetTopRow then re-clamps the scroll
    // position, because shrinking can leave FTopRow past the last page.
    FCells.resize(static_cast<size_t>(Value), std::vector<AnsiString>(FColWidths.size()));
    FFixedRows = std::min(FFixedRows, Value - 1);
    if (FRow >= Value) FRow = Value - 1;
    FRow = std::max(FRow, FFixedRows);
    SetTopRow(FTopRow);
    UpdateScrollBar();
    if (FEditorMode) PlaceEditor();
    Invalidate();
}

void TStringGrid::SetFixedCols(int Value)
{
    FFixedCols = std::clamp(Value, 0, ColCount() - 1);
    FCol = std::max(FCol, FFixedCols);
    Invalidate();
}

void TStringGrid::SetFixedRows(int Value)
{
    FFixedRows = std::clamp(Value, 0, FRowCount - 1);
    FRow = std::max(FRow, FFixedRows);
    FTopRow = std::max(FTopRow, FFixedRows);
    // Lowering the fixed-row count while scrolled sends the view back to the first scrolling row.
    if (FTopRow > FFixedRows && Value < FTopRow) FTopRow = FFixedRows;
    UpdateScrollBar();
    Invalidate();
}

void TStringGrid::SetDefaultColWidth(int Value)
{
    FDefaultColWidth = std::max(0, Value);
    // Setting the default resets every column to it, including widths set one by one.
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int Value)
{
    FDefaultRowHeight = std::max(1, Value);
    UpdateScrollBar();
    Invalidate();
}

int TStringGrid::ColWidths(int Index) const
{
    // An index outside the columns reads as width 0 rather than failing.
    return Index >= 0 && Index < ColCount() ? FColWidths[static_cast<size_t>(Index)] : 0;
}

void TStringGrid::SetColWidths(int Index, int Value)
{
    if (Index < 0 || Index >= ColCount()) return;
    FColWidths[static_cast<size_t>(Index)] = std::max(0, Value);
    if (FEditorMode) PlaceEditor();
    Invalidate();
}

void TStringGrid::SetGridLineWidth(int Value)
{
    FGridLineWidth = std::max(0, Value);
    Invalidate();
}

AnsiString TStringGrid::Cells(int ACol, int ARow) const
{
    if (ARow < 0 || ARow >= FRowCount || ACol < 0 || ACol >= ColCount()) return AnsiString();
    return FCells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& Value)
{
    if (ARow < 0 || ARow >= FRowCount || ACol < 0 || ACol >= ColCount()) return;
    AnsiString& cell = FCells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
    // An unchanged value repaints nothing. A cell scrolled out of view has an empty CellRect and
    // is not invalidated either.
    if (cell == Value) return;
    cell = Value;
    const TRect r = CellRect(ACol, ARow);
    if (!r.IsEmpty()) InvalidateRect(r, false);
}

int TStringGrid::VisibleRowCount() const
{
    const int step = FDefaultRowHeight + FGridLineWidth;
    // The grid line is added back because the last visible row needs no line below it. For
    // example, with a client height of 120, one fixed row and a step of 24+1, this gives
    // (120-25+1)/25 = 3. At least 1 is returned even when nothing fits.
    return std::max(1, (ClientHeight() - FFixedRows * step + FGridLineWidth) / std::max(1, step));
}

int TStringGrid::ColLeft(int ACol) const
{
    int x = 0;
    // Each column to the left adds its width plus one grid line. There is no horizontal scrolling,
    // so column 0 always starts at x = 0.
    for (int c = 0; c < ACol && c < ColCount(); ++c) x += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
    return x;
}

int TStringGrid::RowTop(int ARow) const
{
    const int step = FDefaultRowHeight + FGridLineWidth;
    if (ARow < FFixedRows) return ARow * step;
    // Rows scrolled above the view have no position; -1 tells CellRect to return an empty
    // rectangle.
    if (ARow < FTopRow) return -1;
    return FFixedRows * step + (ARow - FTopRow) * step;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= FRowCount) return TRect();
    const int top = RowTop(ARow);
    // Cells above or below the client area come back empty. Callers use IsEmpty() to skip
    // invalidation or to hide the editor.
    if (top < 0 || top >= ClientHeight()) return TRect();
    const int left = ColLeft(ACol);
    return Rect(left, top, left + ColWidths(ACol), top + FDefaultRowHeight);
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    if (X < 0 || Y < 0) return;
    for (int c = 0, x = 0; c < ColCount(); ++c) {
        x += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
        if (X < x) {
            ACol = c;
            break;
        }
    }
    const int step = FDefaultRowHeight + FGridLineWidth;
    // Rows are a fixed step apart. For example, with step 25, fixed rows 1 and FTopRow 5, Y = 60
    // gives i = 2 and row 5 + (2 - 1) = 6. A point past the last column or last row reports -1 for
    // both values.
    const int i = Y / std::max(1, step);
    const int r = i < FFixedRows ? i : FTopRow + (i - FFixedRows);
    if (ACol < 0 || r >= FRowCount) {
        ACol = -1;
        return;
    }
    ARow = r;
}

void TStringGrid::SetTopRow(int Value)
{
    // The top row never goes below the fixed rows and never past the point where the last page is
    // full. For example, with 20 rows and 3 visible, maxTop is 17. OnTopLeftChanged fires only
    // when the row actually changes.
    const int maxTop = std::max(FFixedRows, FRowCount - VisibleRowCount());
    const int top = std::clamp(Value, FFixedRows, maxTop);
    if (top == FTopRow) return;
    FTopRow = top;
    UpdateScrollBar();
    if (FEditorMode) PlaceEditor();
    Invalidate();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TStringGrid::UpdateScrollBar()
{
    if (FScrollBars != ssVertical && FScrollBars != ssBoth) return;
    const int rows = FRowCount - FFixedRows;
    const bool needed = rows > VisibleRowCount();
    TScrollInfo si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The bar counts only scrolling rows. Its position is the offset of FTopRow from the first
    // scrolling row, and Dispatch adds FFixedRows back. The range is always set, but the bar is
    // shown only when the rows overflow.
    si.nMax = std::max(0, rows - 1);
    si.nPage = static_cast<UINT>(VisibleRowCount());
    si.nPos = FTopRow - FFixedRows;
    SetScrollInfo(SB_VERT, si, true);
    ShowScrollBar(SB_VERT, needed);
}

void TStringGrid::SetRow(int Value) { MoveCurrent(FCol, Value); }

void TStringGrid::SetCol(int Value) { MoveCurrent(Value, FRow); }

void TStringGrid::MoveCurrent(int ACol, int ARow)
{
    // Targets are clamped into the selectable area, so arrow keys and paging stop at the edges.
    ACol = std::clamp(ACol, FFixedCols, ColCount() - 1);
    ARow = std::clamp(ARow, FFixedRows, FRowCount - 1);
    if (ACol == FCol && ARow == FRow) return;
    // A pending edit must be accepted before the selection moves; a refused edit keeps the current
    // cell.
    if (!CommitEdit()) return;
    // The old rectangle is taken before SetTopRow can scroll, while it still describes what is on
    // screen. Whole-width strips are invalidated so that goRowSelect highlighting is redrawn too.
    const TRect before = (FOptions & goRowSelect) ? Rect(0, RowTop(FRow), ClientWidth(), RowTop(FRow) + FDefaultRowHeight)
                                                  : CellRect(FCol, FRow);
    FCol = ACol;
    FRow = ARow;
    if (FRow < FTopRow) SetTopRow(FRow);
    else if (FRow >= FTopRow + VisibleRowCount()) SetTopRow(FRow - VisibleRowCount() + 1);
    if (!before.IsEmpty()) InvalidateRect(Rect(0, before.Top, ClientWidth(), before.Bottom), false);
    const TRect after = CellRect(FCol, FRow);
    if (!after.IsEmpty()) InvalidateRect(Rect(0, after.Top, ClientWidth(), after.Bottom), false);
    if (OnSelectCell) OnSelectCell(this);
}

void TStringGrid::Paint()
{
    TCanvas* c = Canvas();
    // One painter serves every cell's drawing, in place of one for each rectangle and text.
    TCanvasImpl* ci = ImplOf(c);
    std::optional<QPainter> painter;
    // Only while painting, and with no device already set, is one painter opened on the surface
    // and installed as the canvas's Device. Every FillRect and TextRect below then reuses it.
    // TRelease removes it on every exit path before the optional painter is destroyed.
    QImage* image = ci->Device || !ci->Painting ? nullptr : ci->Image();
    if (image) {
        painter.emplace(image);
        painter->setClipRegion(ci->Clip());
        ci->Device = &*painter;
    }
    struct TRelease {
        TCanvasImpl* C;
        bool Own;
        ~TRelease()
        {
            if (Own) C->Device = nullptr;
        }
    } release{ci, image != nullptr};
    const int step = FDefaultRowHeight + FGridLineWidth;
    const bool focused = Focused();
    const TRect clip = c->ClipRect();
    auto drawRow = [&](int r, int top) {
        int left = 0;
        for (int col = 0; col < ColCount(); ++col) {
            const int w = FColWidths[static_cast<size_t>(col)];
            // Only the cells that reach into the area being painted are drawn.
            if (left + w + FGridLineWidth <= clip.Left || left >= clip.Right) {
                left += w + FGridLineWidth;
                if (left >= ClientWidth()) break;
                continue;
            }
            const TRect rect = Rect(left, top, left + w, top + FDefaultRowHeight);
            TGridDrawState state = 0;
            if (col < FFixedCols || r < FFixedRows) state |= gdFixed;
            else if (r == FRow && (col == FCol || (FOptions & goRowSelect))) {
                state |= gdSelected;
                if (focused) state |= gdFocused;
            }
            // The canvas font and brush style are reset per cell because the OnDrawCell handler
            // and the previous cell may have changed them.
            c->Font()->Assign(Font());
            c->Brush()->SetStyle(bsSolid);
            if (!FDefaultDrawing && OnDrawCell) {
                OnDrawCell(this, col, r, rect, state);
            } else {
                c->Brush()->SetColor((state & gdFixed) ? clBtnFace : (state & gdSelected) ? clHighlight : Color());
                c->Font()->SetColor((state & gdSelected) ? clHighlightText : Font()->Color());
                c->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, r));
                if (!FDefaultDrawing && OnDrawCell) OnDrawCell(this, col, r, rect, state);
            }
            // The gaps between cells: grid lines, or the grid's colour where lines are off.
            if (FGridLineWidth > 0) {
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor((FOptions & goVertLine) ? clSilver : Color());
                // The vertical line spans the full step, including the corner below the cell. The
                // horizontal line runs under the cell and that corner. A disabled line is painted
                // in the grid colour so the gap is not left stale.
                c->FillRect(Rect(rect.Right, top, rect.Right + FGridLineWidth, top + step));
                c->Brush()->SetColor((FOptions & goHorzLine) ? clSilver : Color());
                c->FillRect(Rect(left, rect.Bottom, rect.Right + FGridLineWidth, rect.Bottom + FGridLineWidth));
            }
            left += w + FGridLineWidth;
            if (left >= ClientWidth()) break;
        }
    };
    // Only the rows that reach into the area being painted are drawn.
    int top = 0;
    for (int r = 0; r < FFixedRows && top < ClientHeight(); ++r, top += step)
        if (top + step > clip.Top && top < clip.Bottom) drawRow(r, top);
    // Scrolling rows follow the fixed rows directly from FTopRow. The loop stops at the clip's
    // bottom or the client bottom, so off-screen rows cost nothing.
    for (int r = FTopRow; r < FRowCount && top < std::min(ClientHeight(), clip.Bottom); ++r, top += step)
        if (top + step > clip.Top) drawRow(r, top);
    // Every cell paints its own rectangle, so only what lies beyond the last column and below the
    // last row is filled with the grid's colour: the cells' pixels are written once.
    int right = 0;
    for (int w : FColWidths) right += w + FGridLineWidth;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    if (right < clip.Right) c->FillRect(Rect(std::max(right, clip.Left), clip.Top, clip.Right, clip.Bottom));
    // The lower fill is limited to the columns' width because the fill to the right already
    // covered the corner. For example, with columns ending at 300 and a clip of 0..400, the right
    // fill covers 300..400 and the lower fill covers 0..300.
    if (top < clip.Bottom) c->FillRect(Rect(clip.Left, std::max(top, clip.Top), std::min(right, clip.Right), clip.Bottom));
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        // A click first tries to commit the editor; if the handler refuses, the click does
        // nothing.
        if (!CommitEdit()) return;
        // On a column border the press sizes the column (the owner does it), it selects nothing.
        if (!((FOptions & goColSizing) && Cursor() == crHSplit)) {
            int col, row;
            MouseToCell(X, Y, col, row);
            // Clicks on fixed cells, or outside the cells, only take the focus.
            if (col >= FFixedCols && row >= FFixedRows) MoveCurrent(col, row);
        }
        if (CanFocus() && !Focused()) SetFocus();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_UP: MoveCurrent(FCol, FRow - 1); break;
    case VK_DOWN: MoveCurrent(FCol, FRow + 1); break;
    case VK_LEFT: MoveCurrent(FCol - 1, FRow); break;
    case VK_RIGHT: MoveCurrent(FCol + 1, FRow); break;
    case VK_PRIOR: MoveCurrent(FCol, FRow - VisibleRowCount()); break;
    case VK_NEXT: MoveCurrent(FCol, FRow + VisibleRowCount()); break;
    case VK_HOME: MoveCurrent(FCol, FFixedRows); break;
    case VK_END: MoveCurrent(FCol, FRowCount - 1); break;
    // This is the F2 key, which opens the editor when editing is allowed. Keys without a case
    // return before Key is cleared, so they pass on unchanged.
    case VK_F1 + 1:
        if (FOptions & goEditing) SetEditorMode(true);
        break;
    default: return;
    }
    Key = 0;
}

void TStringGrid::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    // A typed character starts editing with that character.
    if ((FOptions & goEditing) && !FEditorMode && static_cast<unsigned char>(Key) >= 0x20 && Key != 0x7F) {
        SetEditorMode(true);
        if (FEditor) {
            FEditor->SetText(AnsiString(1, Key));
            // The caret goes after the typed character, replacing the select-all done by
            // SetEditorMode, so further typing appends.
            FEditor->Perform(EM_SETSEL, 1, 1);
        }
        Key = 0;
    }
}

bool TStringGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One 120-unit wheel notch scrolls 3 rows; positive deltas scroll up. Deltas under 40 truncate
    // to 0 and do not scroll.
    SetTopRow(FTopRow - WheelDelta / 40);
    return true;
}

void TStringGrid::Resize()
{
    TCustomControl::Resize();
    // A new height changes VisibleRowCount, so the top row is re-clamped and the scroll bar page
    // is updated.
    SetTopRow(FTopRow);
    UpdateScrollBar();
    if (FEditorMode) PlaceEditor();
}

void TStringGrid::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_VSCROLL) {
        TScrollInfo si;
        si.fMask = SIF_ALL;
        GetScrollInfo(SB_VERT, si);
        const int base = FFixedRows;
        switch (LOWORD(Message.WParam)) {
        case SB_LINEUP: SetTopRow(FTopRow - 1); break;
        case SB_LINEDOWN: SetTopRow(FTopRow + 1); break;
        case SB_PAGEUP: SetTopRow(FTopRow - VisibleRowCount()); break;
        case SB_PAGEDOWN: SetTopRow(FTopRow + VisibleRowCount()); break;
        case SB_THUMBTRACK:
            // nTrackPos is relative to the first scrolling row (see UpdateScrollBar). Dragging
            // scrolls live only with goThumbTracking; otherwise the view moves when the thumb is
            // released.
            if (FOptions & goThumbTracking) SetTopRow(base + si.nTrackPos);
            break;
        case SB_THUMBPOSITION: SetTopRow(base + si.nTrackPos); break;
        case SB_TOP: SetTopRow(base); break;
        // FRowCount is beyond the range on purpose; SetTopRow clamps it to the last full page.
        case SB_BOTTOM: SetTopRow(FRowCount); break;
        default: break;
        }
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        // Asking for arrows and characters keeps dialog navigation from taking the arrow keys away
        // from the grid.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    TCustomControl::Dispatch(Message);
}

// In-place editor ---------------------------------------------------------------------------------

void TStringGrid::SetEditorMode(bool Value)
{
    if (Value == FEditorMode) return;
    if (!Value) {
        // Leaving editor mode goes through CommitEdit, so OnSetEditText can still refuse and keep
        // the editor open.
        CommitEdit();
        return;
    }
    if (!(FOptions & goEditing) || FCol < FFixedCols || FRow < FFixedRows) return;
    if (!FEditor) {
        FEditor = new TEdit(this);
        FEditor->SetParent(this);
        // The editor is created once and reused for every cell.
        WidgetOf(FEditor)->setProperty("kv_inplace_edit", true);
        FEditor->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            if (Key == VK_RETURN) {
                Key = 0;
                if (!CommitEdit()) return;
                if (CanFocus()) SetFocus();
                // After a successful commit, Enter is passed to the grid's own KeyPress, so the
                // grid's key handling sees the Enter that ended the edit.
                char enter = 13;
                KeyPress(enter);
            } else if (Key == VK_ESCAPE) {
                Key = 0;
                CancelEdit();
            } else if (Key == VK_UP || Key == VK_DOWN) {
                // The target row is computed before Key is cleared. MoveCurrent clamps it, so Up
                // on the first scrolling row stays put.
                const int row = FRow + (Key == VK_UP ? -1 : 1);
                Key = 0;
                if (!CommitEdit()) return;
                if (CanFocus()) SetFocus();
                MoveCurrent(FCol, row);
            }
        };
        FEditor->OnExit = [this](TObject*) {
            if (FEditorMode) CommitEdit();
        };
    }
    FEditorMode = true;
    FEditor->Font()->Assign(Font());
    FEditor->SetText(Cells(FCol, FRow));
    PlaceEditor();
    FEditor->Show();
    if (FEditor->CanFocus()) FEditor->SetFocus();
    FEditor->SelectAll();
}

void TStringGrid::PlaceEditor()
{
    if (!FEditor) return;
    const TRect r = CellRect(FCol, FRow);
    if (r.IsEmpty()) {
        // For a cell that is out of view, the editor stays alive but is parked above the client
        // area. Its width is at least 1 so the widget keeps a valid size.
        FEditor->SetBounds(0, -FDefaultRowHeight - 10, std::max(1, ColWidths(FCol)), FDefaultRowHeight);
        return;
    }
    FEditor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

bool TStringGrid::CommitEdit()
{
    // A commit asked for while the handler runs (its message box took the focus) waits for it.
    if (!FEditorMode || FCommitting) return !FEditorMode;
    // The editor is considered closed and hidden before the handler runs, so focus changes caused
    // by the handler's dialogs do not commit a second time.
    FCommitting = true;
    FEditorMode = false;
    const AnsiString text = FEditor->Text();
    const int col = FCol, row = FRow;
    FEditor->Hide();
    const AnsiString before = Cells(col, row);
    const bool changed = text != before;
    // The new text is stored before the handler is called, so the handler reads it through Cells;
    // a refusal writes the old text back.
    SetCells(col, row, text);
    bool taken = true;
    if (changed && OnSetEditText) {
        // The handler may tell the user why it refuses, and messages go through meanwhile.
        TAlive alive(this);
        taken = GuardEvent(this, [&]() { OnSetEditText(this, col, row, text); });
        // If the handler destroyed the grid, no member may be touched, and the commit counts as
        // failed.
        if (!alive) return false;
    }
    FCommitting = false;
    // A refused edit reopens the editor on the same cell with the user's text still in it.
    if (!taken) {
        SetCells(col, row, before);
        FEditorMode = true;
        PlaceEditor();
        FEditor->Show();
        if (!FEditor->Focused() && FEditor->CanFocus()) FEditor->SetFocus();
    }
    Invalidate();
    return taken;
}

void TStringGrid::CancelEdit()
{
    // The typed text is dropped and the cell keeps its stored value. Focus goes back to the grid
    // so keys reach it again.
    if (!FEditorMode) return;
    FEditorMode = false;
    FEditor->Hide();
    if (CanFocus()) SetFocus();
    Invalidate();
}
