// TRowOffsetIndex: the text offset at which every screen row starts, kept up to date lazily.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TRowAttributeStringList;

// Text offsets count every byte of every row plus 2 (CR LF) after each row that ends in
// raCrlf; a wrapped row and a last row without line end add nothing more.
//
// The index holds the start of every row (and, after the last row, the text length), so that
// an offset and a row convert into each other by a lookup or a binary search. Two kinds of
// laziness keep an edit cheap:
// - the rows an edit replaced are only noted (a dirty range); their lengths are read at the
//   next question, and the rows below are then moved by the difference through a step;
// - the step: the rows after StepRow hold their start StepDelta too small. Typing in one place
//   moves the step point no further; an edit or question elsewhere touches only the rows
//   between the old and the new place.
// The list it describes tells it of every change (RowsReplaced), after the change is done.
class TRowOffsetIndex {
public:
    explicit TRowOffsetIndex(const TRowAttributeStringList& Rows) : FRows(Rows) {}
    TRowOffsetIndex(const TRowOffsetIndex&) = delete;
    TRowOffsetIndex& operator=(const TRowOffsetIndex&) = delete;

    // Rows Index .. Index + OldCount - 1 were replaced by NewCount rows whose lengths and ends
    // are not known yet.
    void RowsReplaced(int Index, int OldCount, int NewCount);
    // The offset at which Row starts, 0 <= Row <= row count (the row count gives the length).
    int64_t RowStart(int Row) const;
    int64_t TextLength() const;
    // The last row (0 .. row count) whose start is not beyond Offset: rows of no length are
    // passed over, as the rows are when they are walked from the top.
    int FindRow(int64_t Offset) const;

private:
    int IndexedRows() const { return static_cast<int>(FStarts.size()) - 1; }
    int64_t Contribution(int Row) const;
    int64_t Start(int Row) const { return FStarts[static_cast<size_t>(Row)] + (Row > FStepRow ? FStepDelta : 0); }
    // Brings the index up to date with the rows.
    void Ensure() const;
    void Rebuild() const;
    // Reads the dirty rows and moves the rows below them by what they changed.
    void Settle() const;
    // Moves the step point to Row without changing any start.
    void MoveStep(int Row) const;
    void Invalidate();

    const TRowAttributeStringList& FRows;
    mutable std::vector<int64_t> FStarts;
    mutable bool FBuilt = false;
    mutable int FStepRow = 0;
    mutable int64_t FStepDelta = 0;
    // Rows FDirtyFirst .. FDirtyEnd - 1 have unknown lengths: the start of FDirtyFirst is right,
    // the starts inside are meaningless, and the stored start of FDirtyEnd is what it was before
    // the change, so the rows from there on are off by one common amount.
    mutable int FDirtyFirst = 0;
    mutable int FDirtyEnd = 0;
};
