// Running sums over the screen rows, kept up to date lazily: the text offset at which every row
// starts, and where the quotes stand.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/TextQuotes.h"

class TRowAttributeStringList;

// For every row of a row list, the sum of what the rows before it contribute (TPart::Of, a
// TPart::TSum that adds, subtracts and compares, zero when value-initialised), and after the last
// row the sum of all: a row and a sum then convert into each other by a lookup or a binary search.
// Two kinds of laziness keep an edit cheap:
// - the rows an edit replaced are only noted (a dirty range); their contributions are read at the
//   next question, and the rows below are then moved by the difference through a step;
// - the step: the rows after StepRow hold their sum StepDelta too small. Editing in one place
//   moves the step point no further; an edit or question elsewhere touches only the rows
//   between the old and the new place.
// Nothing is read before the first question. The list it describes tells it of every change
// (RowsReplaced), after the change is done.
template <class TPart>
class TRowSums {
public:
    using TSum = typename TPart::TSum;

    explicit TRowSums(const TRowAttributeStringList& Rows) : FRows(Rows) {}
    TRowSums(const TRowSums&) = delete;
    TRowSums& operator=(const TRowSums&) = delete;

    // Rows Index .. Index + OldCount - 1 were replaced by NewCount rows whose contributions are
    // not known yet.
    void RowsReplaced(int Index, int OldCount, int NewCount);
    // The sum over the rows before Row, clamped to 0 .. row count (the row count gives the total).
    // Whether the sums were taken since the list was last read whole or cleared.
    bool Built() const { return FBuilt; }
    TSum Before(int Row) const
    {
        Ensure();
        return Start(Row < 0 ? 0 : Row > IndexedRows() ? IndexedRows() : Row);
    }
    // The last row (0 .. row count) whose Before satisfies Holds, 0 when none does; Holds must be
    // true up to some row and false after it, as a sum that only grows is below a bound.
    template <class TPred>
    int LastRow(TPred Holds) const
    {
        Ensure();
        int lo = 0, hi = IndexedRows();
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (Holds(Start(mid))) lo = mid;
            else hi = mid - 1;
        }
        return lo;
    }

private:
    int IndexedRows() const { return static_cast<int>(FStarts.size()) - 1; }
    TSum Start(int Row) const { return FStarts[static_cast<size_t>(Row)] + (Row > FStepRow ? FStepDelta : TSum{}); }
    // Brings the sums up to date with the rows.
    void Ensure() const;
    void Rebuild() const;
    // Reads the dirty rows and moves the rows below them by what they changed.
    void Settle() const;
    // Moves the step point to Row without changing any sum.
    void MoveStep(int Row) const;
    void Invalidate();

    const TRowAttributeStringList& FRows;
    mutable std::vector<TSum> FStarts;
    mutable bool FBuilt = false;
    mutable int FStepRow = 0;
    mutable TSum FStepDelta{};
    // Rows FDirtyFirst .. FDirtyEnd - 1 have unknown contributions: the sum before FDirtyFirst is
    // right, the sums inside are meaningless, and the stored sum before FDirtyEnd is what it was
    // before the change, so the rows from there on are off by one common amount.
    mutable int FDirtyFirst = 0;
    mutable int FDirtyEnd = 0;
};

// A row's bytes: its text, and 2 (CR LF) after a row that ends in raCrlf; a wrapped row and a
// last row without line end add nothing more.
struct TRowBytes {
    using TSum = int64_t;
    static TSum Of(const TRowAttributeStringList& Rows, int Row);
};

// The quotes of each kind in a row (the line end after it holds none). Counted modulo 2^32: a
// text stays below 2 GiB, so every sum a question reads is exact, while a stale sum below a
// pending step may wrap.
struct TRowQuotes {
    struct TSum {
        uint32_t Double = 0, Single = 0;
        uint32_t Count(char Quote) const { return Quote == '"' ? Double : Single; }
        TSum& operator+=(TSum B) { Double += B.Double, Single += B.Single; return *this; }
        TSum& operator-=(TSum B) { Double -= B.Double, Single -= B.Single; return *this; }
        friend TSum operator+(TSum A, TSum B) { return A += B; }
        friend TSum operator-(TSum A, TSum B) { return A -= B; }
        friend bool operator==(TSum A, TSum B) = default;
    };
    static TSum Of(const TRowAttributeStringList& Rows, int Row);
};

// The text offset at which every screen row starts. Text offsets count every byte of every row
// plus 2 (CR LF) after each row that ends in raCrlf.
class TRowOffsetIndex : public TRowSums<TRowBytes> {
public:
    using TRowSums::TRowSums;
    // The offset at which Row starts, 0 <= Row <= row count (the row count gives the length).
    int64_t RowStart(int Row) const { return Before(Row); }
    int64_t TextLength() const { return Before(INT_MAX); }
    // The last row (0 .. row count) whose start is not beyond Offset: rows of no length are
    // passed over, as the rows are when they are walked from the top.
    int FindRow(int64_t Offset) const
    {
        return LastRow([Offset](int64_t Start) { return Start <= Offset; });
    }
};

// Where the quotes of a row list's text stand, for the list's offsets: the quotes each row holds,
// summed, find the row of the quote asked for; only that row's bytes and the row at the offset
// asked from are read. The counts are first taken at the first question that the rows near the
// place asked from do not answer: a text just loaded is not read whole for a quote nearby. Before
// that, the rows above are searched as they lie for a quote of the kind asked: where the text holds
// none (a page without a "'"), the counts are never needed, and the rows found to hold none are
// kept in mind until a change puts one among them.
class TRowQuoteIndex final : public TTextQuotes {
public:
    TRowQuoteIndex(const TRowAttributeStringList& Rows, const TRowOffsetIndex& Offsets)
        : FRows(Rows), FOffsets(Offsets), FSums(Rows) {}

    // Inline: a text being loaded tells it of each row.
    void RowsReplaced(int Index, int OldCount, int NewCount)
    {
        FSums.RowsReplaced(Index, OldCount, NewCount);
        if (Index < FNoneAbove[0] || Index < FNoneAbove[1]) NoneReplaced(Index, OldCount, NewCount);
    }
    // Quote is '"' or '\''; any other character is never found.
    int QuoteBefore(int At, char Quote) const override;
    int QuoteFrom(int At, char Quote) const override;

private:
    // The offset of byte Byte of row Row.
    int OffsetOf(int Row, const char* Byte) const;
    // Rows were replaced among those known to hold no quote of a kind.
    void NoneReplaced(int Index, int OldCount, int NewCount);
    // Whether rows Lo to End (excluded) may hold Quote: rows that lie in order in a block are
    // searched as one run of bytes, and a quote between two of them (the bytes of a row taken out
    // since) counts as one of theirs.
    bool MayHold(int Lo, int End, char Quote) const;

    const TRowAttributeStringList& FRows;
    const TRowOffsetIndex& FOffsets;
    TRowSums<TRowQuotes> FSums;
    // For each kind of quote ('"', '\''), how many rows at the top are known to hold none.
    mutable int FNoneAbove[2] = {0, 0};
};
