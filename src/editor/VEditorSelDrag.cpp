// TEditor's selection drag: whether the selection may be dragged, where it lies, and moving it to a drop point.
#include <algorithm>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

bool TEditor::CanSelDrag() const
{
    return !FReadOnly && GetSelected() && FSelectionMode == smLine && FCaret->SelMove();
}

bool TEditor::IsSelectedArea(int ARow, int ACol) const
{
    if (!GetSelected()) return false;
    const TSelBounds& b = FSelBounds;
    if (ARow < b.StartRow || ARow > b.EndRow) return false;
    if (FSelectionMode == smBox) return ACol >= b.StartCol && ACol < b.EndCol;
    if (ARow == b.StartRow && ACol < b.StartCol) return false;
    if (ARow == b.EndRow && ACol >= b.EndCol) return false;
    return true;
}

// The selected text goes to the drop point (ARow, ACol): the rows from the first one touched to
// the last are rebuilt with the text taken out and put in again, so the move is one undo step.
// A drop point beyond a row's end pads that row with blanks up to it.
void TEditor::MoveSelection(int ARow, int ACol)
{
    if (!CanSelDrag() || IsSelectedArea(ARow, ACol)) {
        CleanSelection();
        return;
    }
    const TSelBounds b = FSelBounds;
    const TSelectedPosition p = FSelectedPosition;
    const int count = FList->GetCount();
    // The row after the last one exists only when the text ends with a line end.
    ARow = std::clamp(ARow, 0, count);
    if (ARow == count && FList->GetRows(count - 1) != raCrlf) --ARow;
    const AnsiString sel = SelText();
    auto text = [&](int r) { return r >= 0 && r < count ? FList->GetView(r) : std::string_view(); };
    auto lineEnd = [&](int r) { return r >= 0 && r < count && FList->GetRows(r) == raCrlf ? "\r\n" : ""; };
    auto wholeRows = [&](AnsiString& Out, int From, int To) {
        for (int r = From; r <= To; ++r) Out.append(text(r)).append(lineEnd(r));
    };
    // Row ARow cut at the drop column: the part before it, padded, and the part from it on.
    const std::string_view dropRow = text(ARow);
    int d = std::max(0, ColumnByte(StrToAttributes(dropRow), ACol));
    if (d < static_cast<int>(dropRow.size()) && IsDBCS2(dropRow, d + 1)) --d;  // never between two bytes of one character
    const size_t cut = std::min(static_cast<size_t>(d), dropRow.size());
    const AnsiString before = AnsiString(dropRow.substr(0, cut)) + AnsiString(static_cast<size_t>(d) - cut, ' ');
    const std::string_view after = dropRow.substr(cut);
    const std::string_view startRow = text(b.StartRow);
    const std::string_view endRow = text(b.EndRow);
    const std::string_view headOfStart = startRow.substr(0, std::min(static_cast<size_t>(p.StartPos), startRow.size()));
    const std::string_view tailOfEnd = endRow.substr(std::min(static_cast<size_t>(p.EndPos + 1), endRow.size()));

    const bool dropBefore = ARow < b.StartRow || (ARow == b.StartRow && ACol < b.StartCol);
    const int first = dropBefore ? ARow : b.StartRow;
    const int last = dropBefore ? b.EndRow : ARow;
    AnsiString out;
    size_t caret = 0;  // bytes of the new text up to the end of the moved text
    if (dropBefore) {
        out = before + sel;
        caret = out.size();
        if (ARow < b.StartRow) {
            out.append(after).append(lineEnd(ARow));
            wholeRows(out, ARow + 1, b.StartRow - 1);
            out.append(headOfStart);
        } else {
            out.append(startRow.substr(cut, headOfStart.size() - std::min(cut, headOfStart.size())));
        }
        out.append(tailOfEnd).append(lineEnd(b.EndRow));
    } else {
        out.append(headOfStart);
        if (ARow > b.EndRow) {
            out.append(tailOfEnd).append(lineEnd(b.EndRow));
            wholeRows(out, b.EndRow + 1, ARow - 1);
            out.append(before);
        } else {
            // Dropped on the end row behind the selection: what stood between them stays put.
            const size_t from = std::min(static_cast<size_t>(p.EndPos + 1), endRow.size());
            out.append(endRow.substr(from, cut - std::min(cut, from)));
            out.append(static_cast<size_t>(d) - cut, ' ');
        }
        out.append(sel);
        caret = out.size();
        out.append(after).append(lineEnd(ARow));
    }
    const int base = BaseRowOf(first);
    const int start = GetSelIndex(base, first, 0);
    TCaretLock lock(this);
    TUnderlineLock underline(this);
    CleanSelection();
    ReplaceRows(first, last, out);
    SetSelIndex(base, start + static_cast<int>(caret));
}
