// TEditor's left mouse button and mouse movement: placing the caret, mouse and margin selection, the mouse cursor, and dragging the selection to move or copy it.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"
#include "vcl/Forms.h"

namespace {

bool KeyHeld(int VirtKey) { return GetKeyState(VirtKey) < 0; }

}  // namespace

// Messages ----------------------------------------------------------------------------------------

// While a selection drag is pending or running, or the left button is down, the editor takes no
// characters, system keys, double clicks, other buttons or wheel turns; only Ctrl (copy or move)
// and Escape (cancel) reach a running drag.
void TEditor::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_CHAR && FImeSkipCount > 0) {
        // An input method's result was inserted whole; its echoed bytes are used up here, so
        // that neither a handler that cancels them nor a held button leaves any behind.
        --FImeSkipCount;
        FImeEcho = true;
    }
    if (FSelDragState != sdNone || (ControlState() & csLButtonDown)) {
        switch (Message.Msg) {
        case WM_KEYDOWN: {
            const bool dragging = GetSelDragging();
            if (Message.WParam == VK_ESCAPE && FSelDragState != sdNone) CancelSelDrag();
            if (!dragging) return;
            if (Message.WParam == VK_CONTROL) SetCursorState(mcDraggingCopy);
            break;
        }
        case WM_KEYUP:
            if (!GetSelDragging() || Message.WParam != VK_CONTROL) return;
            SetCursorState(mcDragging);
            break;
        default:
            if ((Message.Msg >= WM_CHAR && Message.Msg <= 0x108) ||
                (Message.Msg >= WM_LBUTTONDBLCLK && Message.Msg <= WM_MOUSEWHEEL)) {
                FImeEcho = false;
                return;
            }
        }
    }
    try {
        TCustomControl::WndProc(Message);
    } catch (...) {
        FImeEcho = false;
        throw;
    }
    FImeEcho = false;
}

void TEditor::TakeFocus()
{
    if ((ComponentState() & csDesigning) || Focused() || !CanFocus()) return;
    SetFocus();
}

void TEditor::WMLButtonDown(TMessage& Message)
{
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    // The caret follows the press with the view and its events, as it does from the keyboard.
    TakeFocus();
    // The notice comes before the mouse handlers run.
    std::optional<TCaretNoticeLock> notice(std::in_place, this);
    int r, c;
    if (Message.WParam & MK_SHIFT) {
        if (!GetSelected()) InitSelection();
        PosToRowCol(x, y, r, c, true);
        SetRowCol(r, c);
        SetSelection();
    } else {
        FDownPos = {x, y};
        PosToRowCol(x, y, r, c, false);
        if (CanSelDrag() && x >= LeftMargin() && IsSelectedArea(r, c)) {
            SetRowCol(r, c);
            if (FCaret->SelDragMode() == dmAutomatic) {
                // The press belongs to the drag from now on: the button-down state ends here,
                // without the release's own events.
                {
                    TFlagScope ending(FEndingPress);
                    Perform(WM_LBUTTONUP, Message.WParam, Message.LParam);
                }
                InitSelDrag();
            }
        } else {
            PosToRowCol(x, y, r, c, true);
            if (x < LeftMargin() && FCaret->RowSelect()) {
                StartRowSelection(r);
            } else {
                TCaretLock caret(this);
                SetRowCol(r, c);
                InitSelection();
            }
        }
    }
    notice.reset();
    TCustomControl::Dispatch(Message);
}

void TEditor::WMMouseMove(TMessage& Message)
{
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    FMousePos = {x, y};
    std::optional<TCaretNoticeLock> notice(std::in_place, this);
    int r, c;
    if (ControlState() & csLButtonDown) {
        PosToRowCol(x, y, r, c, true);
        // Above the text every move goes one row further up.
        if (y < TopMargin()) r = std::max(0, r - 1);
        if (FRowSelecting) {
            UpdateRowSelection(r);
        } else {
            SetRowCol(r, c);
            if (GetSelected()) UpdateSelection();
            else if (PastThreshold(x, y)) StartSelection();
        }
    } else if (FSelDragState == sdInit) {
        if (PastThreshold(x, y)) StartSelDrag();
    } else if (FSelDragState == sdDragging) {
        PosToRowCol(x, y, r, c, false);
        if (y < TopMargin()) r = std::max(0, r - 1);
        SetRowCol(r, c);
    } else if (x < LeftMargin()) {
        SetCursorState(mcLeftMargin);
    } else if (y < TopMargin()) {
        SetCursorState(mcTopMargin);
    } else {
        PosToRowCol(x, y, r, c, true);
        SetCursorState(CanSelDrag() && IsSelectedArea(r, c) ? mcInSel : mcClient);
    }
    notice.reset();
    TCustomControl::Dispatch(Message);
}

void TEditor::WMLButtonUp(TMessage& Message)
{
    if (FEndingPress) return;
    FMousePos = {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    TCustomControl::Dispatch(Message);
    // The press on a selection told the listeners of a caret inside a standing selection; a
    // release that drops or moves the selection tells them again, once it is done.
    TCaretNoticeLock notice(this);
    if (FSelDragState == sdDragging) EndSelDrag();
    else if (FSelDragState == sdInit) CancelSelDrag();
    else FRowSelecting = false;
}

bool TEditor::PastThreshold(int X, int Y) const
{
    const int t = FColWidth / 2;
    return std::abs(X - FDownPos.x) >= t || std::abs(Y - FDownPos.y) >= t;
}

// Cursor --------------------------------------------------------------------------------------

void TEditor::SetCursorState(TEditorMouseCursorState Value)
{
    if (Value == FCursorState) return;
    const bool wasDragging = FCursorState == mcDragging || FCursorState == mcDraggingCopy;
    FCursorState = Value;
    if (!FCaret->AutoCursor()) return;
    TEditorCursors* cursors = FCaret->Cursors();
    switch (Value) {
    case mcDragging:
        Screen->SetCursor(cursors->DragSelCursor());
        return;
    case mcDraggingCopy:
        Screen->SetCursor(cursors->DragSelCopyCursor());
        return;
    case mcClient: TCustomControl::SetCursor(cursors->DefaultCursor()); break;
    case mcLeftMargin: TCustomControl::SetCursor(cursors->LeftMarginCursor()); break;
    case mcTopMargin: TCustomControl::SetCursor(cursors->TopMarginCursor()); break;
    case mcInSel: TCustomControl::SetCursor(cursors->InSelCursor()); break;
    }
    // The drag's cursor covered every window only while the drag ran.
    if (wasDragging) Screen->SetCursor(crDefault);
}

// Selection drag ------------------------------------------------------------------------------

bool TEditor::CanSelDrag()
{
    return !FReadOnly && GetSelected() && FSelectionMode == smLine && FCaret->SelMove();
}

bool TEditor::IsSelectedArea(int ARow, int ACol) const
{
    if (!GetSelected()) return false;
    const TSelBounds& b = FSelBounds;
    if (ARow < b.StartRow || ARow > b.EndRow) return false;
    if (FSelectionMode == smLine)
        return !(ARow == b.StartRow && ACol < b.StartCol) && !(ARow == b.EndRow && ACol >= b.EndCol);
    if (ACol >= b.StartCol && ACol < b.EndCol) return true;
    // A double-byte character or tab that the right edge cuts belongs to the box.
    int first, count;
    BoxPart(ARow, first, count);
    if (count == 0) return false;
    const std::string_view text = FList->GetView(ARow);
    const int byte = ColToByte(StrToAttributes(text), ACol, static_cast<int>(text.size()));
    return ACol >= b.StartCol && byte >= first && byte < first + count;
}

void TEditor::InitSelDrag() { FSelDragState = sdInit; }

void TEditor::StartSelDrag()
{
    if (FSelDragState != sdInit) return;
    FSelDragState = sdDragging;
    SetCursorState(KeyHeld(VK_CONTROL) ? mcDraggingCopy : mcDragging);
}

void TEditor::EndSelDrag()
{
    if (FSelDragState != sdDragging) return;
    FSelDragState = sdNone;
    const bool copy = KeyHeld(VK_CONTROL);
    SetCursorState(mcClient);
    if (!ClientRect().Contains(FMousePos) || IsSelectedArea(FRow, FCol)) CleanSelection();
    else if (copy) CopySelection(FRow, FCol);
    else MoveSelection(FRow, FCol);
}

void TEditor::CancelSelDrag()
{
    FSelDragState = sdNone;
    if (KeyHeld(VK_ESCAPE) && FCaret->AutoCursor()) {
        Screen->SetCursor(crDefault);
        TCustomControl::SetCursor(FCaret->Cursors()->DefaultCursor());
    } else {
        SetCursorState(mcClient);
    }
    CleanSelection();
}

void TEditor::CopySelection(int ARow, int ACol)
{
    if (!CanSelDrag() || IsSelectedArea(ARow, ACol)) {
        CleanSelection();
        return;
    }
    const AnsiString text = SelText();
    CleanSelection();
    SetRowCol(ARow, ACol);
    SetSelTextBuf(text);
}

// The selected text goes to the drop point (R, C) as one row replacement, so one undo step.
void TEditor::MoveSelection(int R, int C)
{
    if (!CanSelDrag() || IsSelectedArea(R, C)) {
        CleanSelection();
        return;
    }
    const TSelBounds b = FSelBounds;
    const int S = b.StartRow, E = b.EndRow;
    const int sb = FSelectedPosition.StartPos, eb = FSelectedPosition.EndPos;
    const AnsiString sel = SelText();
    auto row = [&](int i) { return ListString(i); };
    auto withEnd = [&](int i) {
        AnsiString s = ListString(i);
        if (i >= 0 && i < FList->GetCount()) FList->CheckCrlf(i, s);
        return s;
    };
    // Row R up to the drop column (padded with blanks beyond its end) and from there on.
    const AnsiString rowR = row(R);
    const int widthR = RowWidth(R);
    const int d = C > widthR ? static_cast<int>(rowR.size()) : ColToByte(StrToAttributes(rowR), C, static_cast<int>(rowR.size()));
    const AnsiString beforeD = C > widthR ? rowR + AnsiString(static_cast<size_t>(C - widthR), ' ') : rowR.substr(0, static_cast<size_t>(d));
    AnsiString fromD = withEnd(R).substr(static_cast<size_t>(d));
    const AnsiString startHead = row(S).substr(0, static_cast<size_t>(std::max(sb, 0)));
    const AnsiString endTail = withEnd(E).substr(std::min(static_cast<size_t>(eb + 1), withEnd(E).size()));
    auto rowsBetween = [&](int From, int To) {
        AnsiString s;
        for (int i = From; i <= To; ++i) s += withEnd(i);
        return s;
    };

    const int F = S < R ? S : R;
    const int L = S < R ? R : E;
    AnsiString text;
    int caret;
    if (R < S || (R == S && C < b.StartCol)) {
        text = beforeD + sel;
        if (R < S) text += fromD + rowsBetween(R + 1, S - 1) + startHead;
        else text += row(S).substr(static_cast<size_t>(d), static_cast<size_t>(std::max(sb - d, 0)));
        text += endTail;
        caret = GetSelIndex(0, R, C) + static_cast<int>(sel.size());
    } else {
        AnsiString moved;
        if (R > E) {
            moved = endTail + rowsBetween(E + 1, R - 1) + beforeD + sel;
        } else {
            // The drop point lies on the end row, behind the selection.
            const size_t from = static_cast<size_t>(eb + 1);
            moved = (from < beforeD.size() ? beforeD.substr(from) : AnsiString()) + sel;
        }
        text = startHead + moved + fromD;
        caret = GetSelIndex(0, S, b.StartCol) + static_cast<int>(moved.size());
    }
    CleanSelection();
    TCaretLock lock(this);
    ReplaceRows(F, L, text);
    SetSelIndex(0, caret);
}
