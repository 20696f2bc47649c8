// Row sums, the row-start offset index and quote index built on them, and the row store's offset
// operations.
#include "editor/VEditorOffsets.h"

#include <algorithm>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/VEditor.h"

namespace {

// Two changes closer than this are settled together; a change further down settles the
// pending one first, so that the rows between them are not read.
constexpr int kNearRows = 256;

int ClampInt(int64_t V) { return static_cast<int>(std::clamp<int64_t>(V, 0, INT_MAX)); }

}  // namespace

// TRowSums -------------------------------------------------------------------------------------

TRowBytes::TSum TRowBytes::Of(const TRowAttributeStringList& Rows, int Row)
{
    return static_cast<int64_t>(Rows.GetView(Row).size()) + (Rows.GetRows(Row) == raCrlf ? 2 : 0);
}

TRowQuotes::TSum TRowQuotes::Of(const TRowAttributeStringList& Rows, int Row)
{
    TSum n;
    // bytes: quotes are below 0x40.
    const std::string_view s = Rows.GetView(Row);
    const char* const p = s.data();
    const size_t size = s.size();
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: every lane that holds the quote adds one to its byte counter,
    // and the counters are summed once for the row (before any of them can pass 255). The
    // last bytes of a row of sixteen or more are read as the sixteen that end it, the lanes
    // already counted masked off.
    if (size >= 16) {
        const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\'');
        const __m128i zero = _mm_setzero_si128();
        __m128i d = zero, q = zero, dsum = zero, qsum = zero;
        int run = 0;
        auto add = [&](__m128i V, __m128i Mask) {
            d = _mm_sub_epi8(d, _mm_and_si128(_mm_cmpeq_epi8(V, dq), Mask));
            q = _mm_sub_epi8(q, _mm_and_si128(_mm_cmpeq_epi8(V, sq), Mask));
            if (++run == 255) {
                dsum = _mm_add_epi64(dsum, _mm_sad_epu8(d, zero));
                qsum = _mm_add_epi64(qsum, _mm_sad_epu8(q, zero));
                d = q = zero;
                run = 0;
            }
        };
        const __m128i all = _mm_set1_epi8(-1);
        for (; i + 16 <= size; i += 16) add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), all);
        if (i < size) {
            // Lane k of the last sixteen is new where k >= 16 - (size - i).
            alignas(16) static constexpr signed char kRamp[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                                                   0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRamp + (size - i)));
            add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size - 16)), mask);
            i = size;
        }
        dsum = _mm_add_epi64(dsum, _mm_sad_epu8(d, zero));
        qsum = _mm_add_epi64(qsum, _mm_sad_epu8(q, zero));
        n.Double = static_cast<uint32_t>(_mm_cvtsi128_si64(dsum) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(dsum, dsum)));
        n.Single = static_cast<uint32_t>(_mm_cvtsi128_si64(qsum) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(qsum, qsum)));
        return n;
    }
#endif
    // Eight bytes at a time: a byte of the word is the quote exactly where the word XORed with
    // eight quotes has a zero byte, and those are counted at once.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    auto zeros = [](uint64_t X) {
        const uint64_t t = ~(((X & kLow7) + kLow7) | X | kLow7);  // the top bit of each zero byte
        return static_cast<uint32_t>(((t >> 7) * 0x0101010101010101ULL) >> 56);
    };
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        n.Double += zeros(w ^ 0x2222222222222222ULL);
        n.Single += zeros(w ^ 0x2727272727272727ULL);
    }
    for (; i < size; ++i) {
        n.Double += p[i] == '"';
        n.Single += p[i] == '\'';
    }
    return n;
}

template <class TPart>
void TRowSums<TPart>::Invalidate()
{
    FBuilt = false;
    FDirtyFirst = FDirtyEnd = 0;
    if (FRows.GetCount() == 0) std::vector<TSum>().swap(FStarts);
}

template <class TPart>
void TRowSums<TPart>::RowsReplaced(int Index, int OldCount, int NewCount)
{
    if (!FBuilt) return;
    const int oldRows = IndexedRows();
    const int newRows = oldRows - OldCount + NewCount;
    if (Index < 0 || OldCount < 0 || NewCount < 0 || Index + OldCount > oldRows || newRows != FRows.GetCount()) {
        Invalidate();
        return;
    }
    // A change well below the pending one settles that first. (One above it cannot: the rows
    // have moved already, so the two are settled together.)
    if (FDirtyFirst < FDirtyEnd && Index > FDirtyEnd + kNearRows) Settle();

    // Where the pending dirty range lies after this change.
    auto moved = [&](int Row, bool End) {
        if (Row <= Index) return Row;
        if (Row >= Index + OldCount) return Row + NewCount - OldCount;
        return End ? Index + NewCount : Index;
    };
    int first = Index;
    int end = std::min(Index + std::max(NewCount, 1), newRows);
    if (FDirtyFirst < FDirtyEnd) {
        first = std::min(first, moved(FDirtyFirst, false));
        end = std::max(end, moved(FDirtyEnd, true));
    }
    // Reading the rows once more is cheaper than moving a large part of the index.
    if (end - first > std::max(4096, newRows / 4)) {
        Invalidate();
        return;
    }

    // The rows after the range keep their share of the step.
    if (FStepRow >= Index + OldCount) FStepRow += NewCount - OldCount;
    else if (FStepRow >= Index) FStepRow = Index;
    // Sums inside the range are meaningless; the sum before the row after it moves along with
    // its stale value. Rows put in before row Index start where it started.
    const auto at = FStarts.begin() + Index + 1;
    const TSum start = FStarts[static_cast<size_t>(Index)];
    if (OldCount == 0) FStarts.insert(at, static_cast<size_t>(NewCount), start);
    else if (NewCount == 0) FStarts.erase(at, at + OldCount);
    else if (NewCount > OldCount) FStarts.insert(at, static_cast<size_t>(NewCount - OldCount), TSum{});
    else FStarts.erase(at, at + (OldCount - NewCount));
    FDirtyFirst = first;
    FDirtyEnd = end;
}

template <class TPart>
void TRowSums<TPart>::MoveStep(int Row) const
{
    if (FStepDelta == TSum{} || Row == FStepRow) {
        FStepRow = Row;
        return;
    }
    const int last = IndexedRows();
    if (FStepRow < Row) {
        for (int i = FStepRow + 1; i <= Row; ++i) FStarts[static_cast<size_t>(i)] += FStepDelta;
    } else if (FStepRow - Row <= last - FStepRow) {
        for (int i = Row + 1; i <= FStepRow; ++i) FStarts[static_cast<size_t>(i)] -= FStepDelta;
    } else {
        // The step is closer to the end: apply it there and start afresh.
        for (int i = FStepRow + 1; i <= last; ++i) FStarts[static_cast<size_t>(i)] += FStepDelta;
        FStepDelta = TSum{};
    }
    FStepRow = Row;
}

template <class TPart>
void TRowSums<TPart>::Settle() const
{
    const int a = FDirtyFirst, b = FDirtyEnd;
    FDirtyFirst = FDirtyEnd = 0;
    if (a >= b) return;
    TSum t = Start(a);
    MoveStep(b - 1);
    for (int r = a; r < b; ++r) {
        t += TPart::Of(FRows, r);
        if (r + 1 < b) FStarts[static_cast<size_t>(r + 1)] = t;
    }
    // Row b and every row below it move by what the dirty rows changed.
    FStepDelta = t - FStarts[static_cast<size_t>(b)];
}

template <class TPart>
void TRowSums<TPart>::Rebuild() const
{
    const int n = FRows.GetCount();
    // Room for rows to come: a key that adds a row must not move the sums of millions of rows
    // into a fresh array.
    const size_t need = static_cast<size_t>(n) + 1;
    if (FStarts.capacity() < need) {
        std::vector<TSum>().swap(FStarts);
        FStarts.reserve(need + need / 8 + 64);
    }
    FStarts.resize(need);
    TSum t{};
    FStarts[0] = t;
    for (int r = 0; r < n; ++r) {
        t += TPart::Of(FRows, r);
        FStarts[static_cast<size_t>(r) + 1] = t;
    }
    FStepRow = n;
    FStepDelta = TSum{};
    FDirtyFirst = FDirtyEnd = 0;
    FBuilt = true;
}

template <class TPart>
void TRowSums<TPart>::Ensure() const
{
    if (!FBuilt) Rebuild();
    else Settle();
}

template class TRowSums<TRowBytes>;
template class TRowSums<TRowQuotes>;

// TRowQuoteIndex -------------------------------------------------------------------------------

namespace {

// How many rows around the place asked from are read for a quote before the sums are taken.
constexpr int kNearQuoteRows = 64;
// How many bytes of rows that lie in order are searched at once.
constexpr ptrdiff_t kScanRun = 1 << 16;
constexpr char kQuoteOf[2] = {'"', '\''};
int KindOf(char Quote) { return Quote == '"' ? 0 : 1; }

// The first Quote in S, or with Last the last one; null for none.
const char* FindQuote(std::string_view S, char Quote, bool Last)
{
    if (S.empty()) return nullptr;
    // bytes: quotes are below 0x40
    return static_cast<const char*>(Last ? memrchr(S.data(), Quote, S.size()) : std::memchr(S.data(), Quote, S.size()));
}

}  // namespace

void TRowQuoteIndex::NoneReplaced(int Index, int OldCount, int NewCount)
{
    for (int k = 0; k < 2; ++k) {
        int& none = FNoneAbove[k];
        if (Index >= none) continue;  // the rows known to hold none are as they were
        // A few rows put in are searched; the rows after them stay known where they were.
        bool clear = NewCount <= kNearQuoteRows;
        for (int r = Index; clear && r < Index + NewCount; ++r) clear = !FindQuote(FRows.GetView(r), kQuoteOf[k], false);
        none = !clear ? Index : Index + OldCount <= none ? none + NewCount - OldCount : Index + NewCount;
    }
}

bool TRowQuoteIndex::MayHold(int Lo, int End, char Quote) const
{
    for (int r = End - 1; r >= Lo;) {
        const std::string_view s = FRows.GetView(r);
        const std::string_view block = s.empty() || !FRows.InBlock(r) ? std::string_view() : FRows.BlockAround(s.data());
        if (block.empty()) {
            if (FindQuote(s, Quote, true)) return true;
            --r;
            continue;
        }
        // The rows above r whose bytes lie just before each other's in the block (rows without
        // bytes among them) are searched at once, with the bytes between them, some kilobytes at
        // a time.
        const char* lo = s.data();
        const char* const hi = s.data() + s.size();
        for (--r; r >= Lo && hi - lo < kScanRun; --r) {
            const std::string_view t = FRows.GetView(r);
            if (t.empty()) continue;
            if (t.data() < block.data() || t.data() + t.size() > lo) break;
            lo = t.data();
        }
        if (FindQuote(std::string_view(lo, static_cast<size_t>(hi - lo)), Quote, true)) return true;
    }
    return false;
}

int TRowQuoteIndex::OffsetOf(int Row, const char* Byte) const
{
    return ClampInt(FOffsets.RowStart(Row) + (Byte - FRows.GetView(Row).data()));
}

int TRowQuoteIndex::QuoteBefore(int At, char Quote) const
{
    if (Quote != '"' && Quote != '\'') return -1;
    At = std::clamp(At, 0, ClampInt(FOffsets.TextLength()));
    const int row = FOffsets.FindRow(At);
    int& none = FNoneAbove[KindOf(Quote)];
    if (row < none) return -1;
    // The bytes of At's row before it (no quote stands in a line end); else the last quote of the
    // last row above that holds one.
    if (row < FRows.GetCount()) {
        const std::string_view s = FRows.GetView(row);
        if (const char* q = FindQuote(s.substr(0, static_cast<size_t>(At - FOffsets.RowStart(row))), Quote, true))
            return OffsetOf(row, q);
    }
    if (row == none) return -1;
    if (!FSums.Built()) {
        const int near = std::max(0, row - kNearQuoteRows);
        for (int r = row - 1; r >= near; --r)
            if (const char* q = FindQuote(FRows.GetView(r), Quote, true)) return OffsetOf(r, q);
        if (near <= none || !MayHold(none, near, Quote)) {
            none = row;
            return -1;
        }
        // Rows far above hold one: the counts find it, and serve the questions to come.
    }
    const uint32_t above = FSums.Before(row).Count(Quote);
    if (above == 0) return -1;
    const int r = FSums.LastRow([&](TRowQuotes::TSum S) { return S.Count(Quote) < above; });
    const char* q = FindQuote(FRows.GetView(r), Quote, true);
    return q ? OffsetOf(r, q) : -1;
}

int TRowQuoteIndex::QuoteFrom(int At, char Quote) const
{
    if (Quote != '"' && Quote != '\'') return -1;
    At = std::max(At, 0);
    if (At >= ClampInt(FOffsets.TextLength()) || FNoneAbove[KindOf(Quote)] >= FRows.GetCount()) return -1;
    // At lies in a row of the text. Its bytes from At on; else the first quote of the first row
    // below that holds one.
    const int row = FOffsets.FindRow(At);
    const std::string_view s = FRows.GetView(row);
    const size_t from = std::min(static_cast<size_t>(At - FOffsets.RowStart(row)), s.size());
    if (const char* q = FindQuote(s.substr(from), Quote, false)) return OffsetOf(row, q);
    if (!FSums.Built()) {
        for (int r = row + 1; r < std::min(FRows.GetCount(), row + 1 + kNearQuoteRows); ++r)
            if (const char* q = FindQuote(FRows.GetView(r), Quote, false)) return OffsetOf(r, q);
    }
    const uint32_t through = FSums.Before(row + 1).Count(Quote);
    if (through == FSums.Before(INT_MAX).Count(Quote)) return -1;
    const int r = FSums.LastRow([&](TRowQuotes::TSum S) { return S.Count(Quote) <= through; });
    const char* q = FindQuote(FRows.GetView(r), Quote, false);
    return q ? OffsetOf(r, q) : -1;
}

// Row store offsets ----------------------------------------------------------------------------

std::shared_ptr<void>& TEditorScreenStrings::ReaderMemo(int& Top, int& Bottom) const
{
    const int length = TextLength();
    // The row before the first changed one may have lost or gained its line end; so may the row
    // above the rows kept at the end.
    Top = FMemoFirstRow == INT_MAX ? length : RowOffset(FMemoFirstRow - 1);
    Bottom = FMemoLastRows == INT_MAX ? length : length - RowOffset(GetCount() - FMemoLastRows + 1);
    Top = std::clamp(Top, 0, length);
    Bottom = std::clamp(Bottom, 0, length);
    FMemoFirstRow = FMemoLastRows = INT_MAX;
    return FReaderMemo;
}

void TEditorScreenStrings::RowsReplaced(int Index, int OldCount, int NewCount)
{
    FWholeAt = nullptr;
    FMemoFirstRow = std::min(FMemoFirstRow, Index);
    FMemoLastRows = std::min(FMemoLastRows, std::max(0, GetCount() - Index - NewCount));
    FOffsets.RowsReplaced(Index, OldCount, NewCount);
    FQuotes.RowsReplaced(Index, OldCount, NewCount);
    // The guesses below the change move with their rows; those of rows the change took go.
    if (!FBelow.empty()) {
        const int end = FBelowFirst + static_cast<int>(FBelow.size());
        if (Index + OldCount <= FBelowFirst) {
            FBelowFirst += NewCount - OldCount;
        } else if (Index < end) {
            const int gone = std::min(Index + OldCount, end) - FBelowFirst;
            FBelow.erase(FBelow.begin(), FBelow.begin() + gone);
            FBelowFirst = Index + NewCount;
        }
    } else if (!FGuesses.empty()) {
        const int from = std::max(Index + OldCount, FGuessFirst);
        const int end = FGuessFirst + static_cast<int>(FGuesses.size());
        if (from < end) {
            FBelow.assign(FGuesses.begin() + (from - FGuessFirst), FGuesses.end());
            FBelowFirst = from + NewCount - OldCount;
        }
    }
    // The guesses above the change follow from text that did not change: they are kept, so
    // that the view's next paint goes on from them instead of guessing from far above again.
    if (!FGuesses.empty()) {
        const int keep = Index - FGuessFirst;
        if (keep <= 0) FGuesses.clear();
        else if (keep < static_cast<int>(FGuesses.size())) FGuesses.resize(static_cast<size_t>(keep));
    }
}

int TEditorScreenStrings::RowOffset(int Row) const { return ClampInt(FOffsets.RowStart(Row)); }

int TEditorScreenStrings::TextLength() const { return ClampInt(FOffsets.TextLength()); }

void TEditorScreenStrings::OffsetToRow(int Offset, int& Row, int& Byte) const
{
    const int count = GetCount();
    int r = FOffsets.FindRow(std::max(Offset, 0));
    // Past the end: the end of a last line without line end, else the row after the last.
    if (r == count && count > 0 && GetRows(count - 1) == raEof) r = count - 1;
    Row = r;
    Byte = r < count ? std::min(std::max(Offset, 0) - RowOffset(r), static_cast<int>(GetView(r).size())) : 0;
}

AnsiString TEditorScreenStrings::TextRange(int Start, int Length) const
{
    const int64_t total = FOffsets.TextLength();
    const int64_t from = std::clamp<int64_t>(Start, 0, total);
    const int64_t to = std::clamp<int64_t>(from + std::max(Length, 0), from, total);
    AnsiString out;
    if (from == to) return out;
    const size_t need = static_cast<size_t>(to - from);
    // Written in place into a buffer of its final size: a piece holds a thousand rows or so.
    out.resize(need);
    char* const begin = out.data();
    char* p = begin;
    char* const end = begin + need;
    int r = FOffsets.FindRow(from);
    size_t pos = static_cast<size_t>(from - FOffsets.RowStart(r));  // within the row's text and line end
    auto put = [&](const char* Bytes, size_t Size) {
        if (pos >= Size) {
            pos -= Size;
            return;
        }
        const size_t n = std::min(Size - pos, static_cast<size_t>(end - p));
        std::memcpy(p, Bytes + pos, n);
        p += n;
        pos = 0;
    };
    for (const int count = GetCount(); p < end && r < count; ++r) {
        const TveStringItem& row = Entry(r);  // r is a row: no check needed
        if (row.Text) put(row.Text, row.Length());
        if (static_cast<TRowAttribute>(row.Item & 3u) == raCrlf) put("\r\n", 2);
    }
    out.resize(static_cast<size_t>(p - begin));
    return out;
}

std::string_view TEditorScreenStrings::TextSpan(int Start, int Length, AnsiString& Buffer) const
{
    const int64_t total = FOffsets.TextLength();
    const int64_t from = std::clamp<int64_t>(Start, 0, total);
    const int64_t to = std::clamp<int64_t>(from + std::max(Length, 0), from, total);
    if (from == to) return std::string_view();
    const size_t need = static_cast<size_t>(to - from);
    // Whoever noted the text whole saw its bytes; its length is only a guard here.
    if (FWholeAt && static_cast<size_t>(total) == FWholeBytes) return std::string_view(FWholeAt + from, need);
    const int count = GetCount();
    // The bytes lie in place where every row that holds bytes starts right where the one before
    // it ended with its line end, and every line end between them is CR LF in the block: each
    // byte of the piece is then a row's own or a line end compared, all in one live block. The
    // rows are entries of this list (no index check needed).
    int r = FOffsets.FindRow(from);
    int anchor = r;  // the first row from r on that holds bytes: blank rows hold none
    while (anchor < count && anchor - r < 64 && !Entry(anchor).Text) ++anchor;
    if (anchor < count && Entry(anchor).Text) {
        const std::string_view block = BlockAround(Entry(anchor).Text);
        const char* const lo = block.data();
        const char* const hi = lo + block.size();
        const char* next = Entry(anchor).Text;  // where the row to come must start
        const char* const start = next - (FOffsets.RowStart(anchor) - from);
        // Before the anchor, only the line ends of blank rows: CR LF, CR LF, ... up to it.
        bool inPlace = lo && start >= lo;
        for (const char* p = start; inPlace && p < next; ++p) inPlace = *p == ((next - p) % 2 ? '\n' : '\r');
        for (r = anchor; inPlace && r < count; ++r) {
            const TveStringItem& row = Entry(r);
            if (row.Text && (row.Text != next || next >= hi)) break;
            next += row.Length();
            if (next - start >= static_cast<ptrdiff_t>(need)) return std::string_view(start, need);
            if (static_cast<TRowAttribute>(row.Item & 3u) == raCrlf) {
                if (hi - next < 2 || next[0] != '\r' || next[1] != '\n') break;
                next += 2;
            }
            if (next - start >= static_cast<ptrdiff_t>(need)) return std::string_view(start, need);
        }
    }
    Buffer = TextRange(Start, Length);
    return Buffer;
}
