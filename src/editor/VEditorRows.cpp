// TEditorScreenStrings: the screen row store and its one edit primitive, UpdateList.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <exception>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"
#include "editor/VEditorText.h"
#include "vcl/Forms.h"
#include "vcl/Timers.h"
#include "win/Memory.h"

namespace {

bool EndsWithLineEnd(std::string_view s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

TRowAttributeData StoredState(const TEditorScreenStrings& S, int Row);

}  // namespace

TEditorScreenStrings::TEditorScreenStrings()
{
    FItemWatch = 3u;  // a row's end attribute decides whether a line end follows it
    OnChange = [this](TObject* Sender) { ChangeLink(Sender); };
}

void TEditorScreenStrings::AfterConstruction()
{
    TEditorStringList::AfterConstruction();
    FUndoObj = CreateUndoObj();
    FWrapOption = CreateWrapOption();
}

TEditorScreenStrings::~TEditorScreenStrings() { OnChange = nullptr; }

std::unique_ptr<TEditorUndoObj> TEditorScreenStrings::CreateUndoObj()
{
    return std::make_unique<TEditorUndoObj>(this);
}

// Clients ------------------------------------------------------------------------------------

void TEditorScreenStrings::Reference(TEditor* Editor) { FClients.Add(Editor); }

void TEditorScreenStrings::Release(TEditor* Editor)
{
    for (int i = 0; i < FClients.Count(); ++i) {
        if (FClients.Items(i) == Editor) {
            FClients.Delete(i);
            return;
        }
    }
}

TEditor* TEditorScreenStrings::GetActiveClient() const
{
    for (int i = 0; i < FClients.Count(); ++i)
        if (FClients.Items(i)->Focused()) return FClients.Items(i);
    return GetClient();
}

void TEditorScreenStrings::ChangeLink(TObject* Sender)
{
    // A client's handler may destroy clients, the last one too: the store stays until the
    // notification is over, and a destroyed client has left the list.
    const auto keep = weak_from_this().lock();
    // Every client hears of the change even when one's handler throws; the first exception
    // goes on afterwards.
    std::exception_ptr failure;
    ForEachClient([Sender, &failure](TEditor* e) {
        try {
            e->DoChange(Sender);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void TEditorScreenStrings::ClientsAdjustRow()
{
    const int count = GetCount();
    const int target = LastRowAttr() == raEof ? count - 1 : count;
    ForEachClient([count, target](TEditor* e) {
        if (e->Row() > count - 1) e->SetRow(target);
        if (e->TopRow() > count - 1) e->SetTopRow(target);
    });
}

void TEditorScreenStrings::ClientsCleanSelection()
{
    ForEachClient([](TEditor* e) {
        if (e->GetSelectedData()) e->CleanSelection();
    });
}

void TEditorScreenStrings::ClientsInitCol()
{
    ForEachClient([](TEditor* e) { e->SetCol(0); });
}

void TEditorScreenStrings::ClientsInitView()
{
    ForEachClient([](TEditor* e) {
        e->InitDrawInfo();
        e->InitScroll();
        e->InitOriginBase();
        e->Invalidate();
    });
}

// Reading ------------------------------------------------------------------------------------

void TEditorScreenStrings::CheckCrlf(int Row, AnsiString& S) const
{
    if (Row <= GetCount() - 1 && GetRows(Row) == raCrlf) S += "\r\n";
}

void TEditorScreenStrings::ListInfo(int Row, int Count, AnsiString& S, int& RowCount, TRowAttribute& Attr) const
{
    S.clear();
    RowCount = 0;
    Attr = raInvalid;
    const int last = GetCount() - 1;
    if (Row < 0 || Row > last) return;
    int end;
    if (Count == -1) {
        end = Row;
        while (end < last && GetRows(end) == raWrapped) ++end;
    } else {
        end = std::min(Row + Count - 1, last);
    }
    if (end < Row) return;
    size_t size = 0;
    for (int r = Row; r <= end; ++r) size += Entry(r).Length() + 2;
    S.reserve(size);
    for (int r = Row; r <= end; ++r) {
        S += GetView(r);
        CheckCrlf(r, S);
    }
    RowCount = end - Row + 1;
    Attr = GetRows(end);
}

int TEditorScreenStrings::RowStart(int Row) const
{
    while (Row > 0 && Row - 1 < GetCount() && GetRows(Row - 1) == raWrapped) --Row;
    return Row;
}

int TEditorScreenStrings::RowEnd(int Row) const
{
    const int last = GetCount() - 1;
    while (Row >= 0 && Row < last && GetRows(Row) == raWrapped) ++Row;
    return Row;
}

AnsiString TEditorScreenStrings::JoinRows(const TRowAttributeStringList& List)
{
    const int n = List.GetCount();
    size_t size = 0;
    for (int r = 0; r < n; ++r) size += List.GetView(r).size() + (List.GetRows(r) == raCrlf ? 2 : 0);
    AnsiString out;
    out.reserve(size);
    PrefaultMemory(out.data(), size);
    out.resize(size);
    char* p = out.data();
    for (int r = 0; r < n; ++r) {
        const std::string_view text = List.GetView(r);
        if (!text.empty()) {
            std::memcpy(p, text.data(), text.size());
            p += text.size();
        }
        if (List.GetRows(r) == raCrlf) {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    return out;
}

// Changing rows ------------------------------------------------------------------------------

TRowMarks TEditorScreenStrings::DeleteList(int Row, int Count)
{
    TRowMarks marks;
    if (Row < 0 || Row > GetCount() - 1 || Count <= 0) return marks;
    Count = std::min(Count, GetCount() - Row);
    TUpdateLock guard(this);
    for (int r = Row; r < Row + Count; ++r) marks += GetRowMarks(r);
    RemoveRange(Row, Count);
    NoteRowsMoved(Row, -Count);
    return marks;
}

void TEditorScreenStrings::InsertList(int Row, TEditorStringList* List)
{
    ChangeList(Row, 0, List);
}

void TEditorScreenStrings::ChangeList(int Row, int Count, TEditorStringList* List)
{
    const int n = List->GetCount();
    if (Row < 0 || Count < 0 || Row > GetCount() - Count) Error(vclmsg::SListIndexError, Row);
    TUpdateLock guard(this);
    // A change that brings many rows (a replace-all, its undo) leaves room for more, as growing
    // by the growth rule would: the next key that adds a row then does not move the whole array.
    constexpr int kManyRows = 4096;
    if (n >= kManyRows) {
        const int64_t after = static_cast<int64_t>(GetCount()) - Count + n;
        KeepRoom(static_cast<int>(std::min<int64_t>(after + after / 8, INT_MAX)));
    }
    if (n < Count) {
        const TRowMarks marks = DeleteList(Row, Count - n);
        for (int k = 0; k < n; ++k) List->SetRowMarks(k, GetRowMarks(Row + k));
        if (n == 0) ExcludeRowMarks(marks);
        else List->SetRowMarks(0, List->GetRowMarks(0) + marks);
    } else if (n > Count) {
        const int d = n - Count;
        for (int j = 1; j < Count; ++j) List->SetRowMarks(d + j, GetRowMarks(Row + j));
        if (Count > 0) {
            // A line split at its start carries its marks down with the text; a split inside
            // it keeps them on the upper part.
            TEditor* active = GetActiveClient();
            const int target = (active && active->Col() == 0) ? d : 0;
            List->SetRowMarks(target, GetRowMarks(Row));
        }
        OpenGap(Row + Count, d);
        NoteRowsMoved(Row + Count, d);
    } else {
        for (int k = 0; k < n; ++k) List->SetRowMarks(k, GetRowMarks(Row + k));
    }
    // A long text's rows lie in a block of the list they come from: the block comes along.
    AdoptBlocks(*List);
    for (int k = 0; k < n; ++k) TakeEntry(Row + k, *List, k);
}

void TEditorScreenStrings::UpdateList(int Row, int Count, const AnsiString& S)
{
    const int last = GetCount() - 1;
    if (Row < 0 || Row + Count - 1 > last || Count < 0 || (Count == 0 && S.empty())) return;

    const int first = RewrapStart(Row);
    const int lastRow = Row + Count - 1;
    int end = RowEnd(lastRow);
    int oldRows = 0, newRows = 0, rescanned = 0;
    TUpdateLock guard(this);

    if (first == Row && end == lastRow && S.empty() && Count > 0) {
        TUndoData* u = FUndoObj->Add();
        u->FirstRow = Row;
        ListInfo(Row, Count, u->Text, oldRows, u->EndAttr);
        RemoveRows(Row, Count);
        rescanned = UpdateBrackets(Row, true);
    } else {
        TRowAttribute e;
        bool sameBelow = false;  // the rows after the range stay, not cut again with it
        // A wrapped line that goes on for more rows than this is long: cutting it again costs.
        constexpr int kManyRows = 16;
        const auto manyRowsFrom = [this](int R) {
            for (int r = R; r < R + kManyRows; ++r)
                if (r >= GetCount() - 1 || GetRows(r) != raWrapped) return false;
            return true;
        };
        if (lastRow < end) {
            // Inside a long wrapped line the rows below the point where the new rows meet the
            // old ones again stay as they are.
            const int sync = end - lastRow > kManyRows ? WrapSyncEnd(first, Row, lastRow, S, end) : end;
            e = sync < end ? raWrapped : GetRows(end);
            end = sync;
        } else if (end != last && EndsWithLineEnd(S) && (FWordWrap ? manyRowsFrom(end + 1) : S.size() > ScanAtOnceBytes)) {
            // New text that ends its line leaves the following line as it is where cutting it
            // again would cost: a long row typed into (wrapping off), which is then not copied
            // once more to be joined with it, or a following line of many wrapped rows (a page's
            // one long line below the short line typed into). (A short row is cut again with a
            // short next line as before: that costs nothing, and the view repaints what the scan
            // of the two rows says changed.)
            e = raCrlf;
            sameBelow = true;
        } else if (end != last) {
            // S may join the following logical line, so it is re-wrapped as well.
            end = RowEnd(end + 1);
            e = GetRows(end);
        } else {
            e = EndsWithLineEnd(S) ? raCrlf : raEof;
        }
        TUndoData* u = FUndoObj->Add();
        u->FirstRow = first;
        ListInfo(first, end - first + 1, u->Text, oldRows, u->EndAttr);
        // Only new text longer than a scan's budget can put the scan off; then a few short rows
        // at most: the next line is usually what a keystroke cuts again.
        constexpr int kKeptRows = 16;
        constexpr size_t kKeptBytes = 4096;
        FKeptRows.clear();
        FKeptFirst = -1;
        size_t keptBytes = 0;
        for (int r = lastRow + 1; S.size() > ScanAtOnceBytes && r <= end && end - lastRow <= kKeptRows; ++r) {
            keptBytes += GetView(r).size();
            if (GetBrackets(r) == -2 || keptBytes > kKeptBytes) {
                FKeptRows.clear();
                break;
            }
            FKeptRows.push_back({AnsiString(GetView(r)), GetRows(r), StoredState(*this, r)});
        }

        // S is the whole text of the range unless rows around it are cut again with it; a long
        // row typed into is then not copied once more.
        AnsiString joined;
        std::string_view t = S;
        if (first < Row || end > lastRow) {
            for (int r = first; r < Row; ++r) {
                joined += GetView(r);
                CheckCrlf(r, joined);
            }
            joined += S;
            for (int r = lastRow + 1; r <= end; ++r) {
                joined += GetView(r);
                CheckCrlf(r, joined);
            }
            t = joined;
        }
        // The text ends with a line end when S brought one and nothing followed it but the empty
        // row after a full wrapped line.
        if (e == raEof && EndsWithLineEnd(t)) e = raCrlf;
        if (t.empty()) {
            // Nothing is left of the range, which ran to the end of the text (the empty row
            // after a full wrapped line is no text of its own): its rows go.
            RemoveRows(first, end - first + 1);
        } else {
            TEditorStringList list;
            StrToWrapList(t, &list);
            // Text that ends inside a wrapped line gains no empty row (as undo restores it).
            if (e == raWrapped && list.GetCount() > 1 && list.GetView(list.GetCount() - 1).empty())
                list.Delete(list.GetCount() - 1);
            list.SetRows(list.GetCount() - 1, e);
            newRows = list.GetCount();
            ChangeList(first, end - first + 1, &list);
        }
        // The kept rows count only where the new text ends in the same rows.
        const int kept = static_cast<int>(FKeptRows.size());
        if (kept > 0 && kept < newRows) {
            const int from = first + newRows - kept;
            bool same = true;
            for (int k = 0; k < kept && same; ++k)
                same = GetView(from + k) == FKeptRows[static_cast<size_t>(k)].Text &&
                       GetRows(from + k) == FKeptRows[static_cast<size_t>(k)].Attr;
            if (same) FKeptFirst = from;
        }
        // Rows left as they were follow the new ones as kept rows do.
        if (sameBelow) FKeptFirst = first + newRows;
        u->InsertedRows = newRows;
        rescanned = UpdateBrackets(first, true);
        FKeptRows.clear();
        FKeptFirst = -1;
    }
    UpdateDrawInfo(first, oldRows, rescanned, newRows);
}

void TEditorScreenStrings::RemoveRows(int Row, int Count)
{
    const TRowMarks marks = DeleteList(Row, Count);
    if (GetCount() == 0) {
        ExcludeRowMarks(marks);
    } else {
        const int r = std::min(Row, GetCount() - 1);
        SetRowMarks(r, GetRowMarks(r) + marks);
    }
}

// Re-wrapping starts at the rows above Row in its logical line whose cut can depend on the text
// from Row on; the row above a row that continues the text's last line counts as well, so text
// put behind a last row without a line end joins it. A cut looks at no more than WrapByte + 3
// columns after its row's start, and every byte takes a column at least, so a row that starts
// farther than that before Row keeps its cut, and so do all rows above it. Mostly that is the
// row just above; rows cut short (before a long word under WordBreak, or rows of tabs) reach
// further.
int TEditorScreenStrings::RewrapStart(int Row) const
{
    const size_t window = FWordWrap ? static_cast<size_t>(FWrapOption->WrapByte()) + 8 : 0;
    int first = Row;
    size_t bytes = 0;
    while (first > 0 && GetRows(first - 1) != raCrlf && (first == Row || bytes < window)) {
        --first;
        bytes += GetView(first).size();
    }
    return first;
}

void TEditorScreenStrings::Clear()
{
    const auto keep = weak_from_this().lock();  // the clients' handlers run in between
    ClientsCleanSelection();
    FUndoObj->Clear();
    UpdateDrawInfo(0, GetCount(), 0, 0);
    TEditorStringList::Clear();
    FScannedEnd = 0;
    FDrawInfo = TEditorDrawInfo{};
    ForEachClient([](TEditor* e) {
        e->SetRow(0);
        e->SetCol(0);
    });
    FValidRowMarks = TRowMarks();
}

void TEditorScreenStrings::SetUpdateState(bool Updating)
{
    const auto keep = weak_from_this().lock();  // the clients' handlers run in between
    if (Updating) {
        TEditorStringList::SetUpdateState(true);
        return;
    }
    // The record is spent and the clients' rows are set right even when a client's handler
    // throws while it is notified.
    TScopeExit finish([this] {
        FDrawInfo = TEditorDrawInfo{};
        ClientsAdjustRow();
    });
    TEditorStringList::SetUpdateState(false);
}

void TEditorScreenStrings::UpdateDrawInfo(int First, int OldRows, int Rescanned, int NewRows)
{
    FDrawInfo.First = First;
    FDrawInfo.OldRows = OldRows;
    FDrawInfo.NewRows = NewRows;
    FDrawInfo.Rescanned = Rescanned;
    FDrawInfo.Valid = true;
}

// Whole text ---------------------------------------------------------------------------------

const char* const SEditorFileTooLarge = "ファイル %s は大きすぎるため開けません (開けるのは 2 GB 未満のテキストです)";

void TEditorScreenStrings::ReadTextFile(const AnsiString& FileName, TEditorStringList& Rows)
{
    // Rows point into large blocks: the first one holds the whole file as its size was when it
    // was opened, further ones what it has grown by since. The blocks are read first, their line
    // ends counted piece by piece while the bytes are in the cache; then the row array is made
    // at its final size in one piece and the rows are cut. An array grown row by row would be
    // copied and faulted in page by page, and would hold up to a quarter more than it needs.
    constexpr long kPiece = 64 << 10;
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    const bool fresh = Rows.GetCount() == 0;
    // Text offsets are 32-bit: a text longer than that, counting each line end as CR LF, could
    // not be addressed. Refused before anything is read when the size already says so.
    constexpr long long kMaxText = INT32_MAX;
    auto tooLarge = [&FileName]() { return EEditorFileTooLarge(Format(SEditorFileTooLarge, FileName.c_str())); };
    if (stream.Size() > kMaxText) throw tooLarge();
    struct TRead {
        int Block;
        std::string_view Bytes;
    };
    std::vector<TRead> reads;
    TLineEndCounter counter;
    long kBlock = static_cast<long>(std::clamp<long long>(stream.Size() + 1, kPiece, 1ll << 30));
    for (bool eof = false; !eof; kBlock = 4 << 20) {
        char* data = static_cast<char*>(std::malloc(static_cast<size_t>(kBlock)));
        if (!data) throw std::bad_alloc();
        PrefaultMemory(data, kBlock);
        const int block = Rows.AddBlock(data);
        long filled = 0;
        while (filled < kBlock && !eof) {
            const long n = stream.Read(data + filled, std::min(kPiece, kBlock - filled));
            if (n < 0) throw EReadError(vclmsg::SReadError);
            eof = n == 0;
            counter.Feed(data + filled, static_cast<size_t>(n));
            filled += n;
            // A last byte 26 that is dropped below makes the text one byte shorter.
            if (counter.TextLength() > static_cast<unsigned long long>(kMaxText) + 1) throw tooLarge();
        }
        reads.push_back(TRead{block, std::string_view(data, static_cast<size_t>(filled))});
    }
    if (counter.Lines() > static_cast<uint64_t>(INT32_MAX)) throw tooLarge();
    Rows.SetCapacity(Rows.GetCount() + static_cast<int>(counter.Lines()));

    // Rows lie in their block; a line that straddles two blocks is copied.
    AnsiString carry;
    bool skipLf = false;  // a CR ended the block before
    long long textLength = 0;
    // Whether the text is the bytes read, byte for byte: every line end read is CR LF (a lone CR
    // or LF becomes one) and no byte 26 was dropped at the end, save the one counted here.
    bool asRead = true;
    size_t dropped = 0;
    for (size_t i = 0; i < reads.size(); ++i) {
        const char* p = reads[i].Bytes.data();
        const char* const end = p + reads[i].Bytes.size();
        if (skipLf && p < end && *p == '\n') ++p;
        if (p < end) skipLf = false;
        TLineEndFinder finder(end);
        while (p < end) {
            const char* q = finder.Next(p);
            if (q == end) break;
            const std::string_view line(p, static_cast<size_t>(q - p));
            textLength += static_cast<long long>(line.size()) + 2;
            if (textLength > kMaxText) throw tooLarge();
            if (carry.empty()) {
                Rows.AddBlockRow(reads[i].Block, line);
            } else {
                carry += line;
                Rows.AddView(carry);
                carry.clear();
            }
            if (*q == '\r' && ++q == end) {
                skipLf = true;  // the LF of a CR LF may begin the next block
                asRead = false;  // a CR that ends a block: not one of CR LF in this block
                p = end;
                break;
            }
            // q moved only past a CR: CR LF where it stands at an LF now. A lone LF (q still at
            // it) or a lone CR is rewritten as CR LF.
            if (q == line.data() + line.size() || *q != '\n') asRead = false;
            if (*q == '\n') ++q;
            p = q;
        }
        if (p < end) {
            // The text ends without a line end: its last line stays in its block unless it
            // began in an earlier one.
            std::string_view rest(p, static_cast<size_t>(end - p));
            if (i + 1 < reads.size() && !reads[i + 1].Bytes.empty()) {
                carry += rest;
            } else if (carry.empty()) {
                // Byte 26 marks the end of the text only as the very last byte; anywhere else
                // it is text, so saving what was loaded can never cut a document short.
                if (rest.back() == '\x1A') rest.remove_suffix(1), ++dropped;
                if (!rest.empty()) {
                    if (textLength + static_cast<long long>(rest.size()) > kMaxText) throw tooLarge();
                    Rows.AddBlockRow(reads[i].Block, rest);
                    Rows.SetRows(Rows.GetCount() - 1, raEof);
                }
            } else {
                carry += rest;
            }
        }
        Rows.ReleaseBlockIfUnused(reads[i].Block);
    }
    if (!carry.empty()) {
        std::string_view rest(carry);
        if (rest.back() == '\x1A') rest.remove_suffix(1);
        if (!rest.empty()) {
            if (textLength + static_cast<long long>(rest.size()) > kMaxText) throw tooLarge();
            Rows.AddView(rest);
            Rows.SetRows(Rows.GetCount() - 1, raEof);
        }
    }
    // The whole file in its first block, read as it lies: every row lies there with its line
    // end, and the text is the block's bytes up to a last byte 26 dropped.
    if (fresh && asRead && std::all_of(reads.begin() + 1, reads.end(), [](const TRead& R) { return R.Bytes.empty(); })) {
        Rows.WholeAt = reads[0].Bytes.data();
        Rows.WholeBytes = reads[0].Bytes.size() - dropped;
    }
}

void TEditorScreenStrings::TakeRows(TEditorStringList& Rows)
{
    const bool empty = GetCount() == 0;
    SwapContents(Rows);
    if (empty) NoteWhole(Rows.WholeAt, Rows.WholeBytes);
    Rows.WholeAt = nullptr;  // the list now holds this store's old rows
    FScannedEnd = 0;  // read rows are unscanned
}

const char* TEditorScreenStrings::AddRowsInBlock(TEditorStringList& Rows, std::string_view S)
{
    if (S.empty()) return nullptr;
    // One copy of the whole text in a shared block instead of an allocation per row.
    char* data = static_cast<char*>(std::malloc(S.size()));
    if (!data) throw std::bad_alloc();
    PrefaultMemory(data, S.size());
    std::memcpy(data, S.data(), S.size());
    const int block = Rows.AddBlock(data);
    const std::string_view copy(data, S.size());
    int rows = 0;
    SplitLines(copy, [&](std::string_view) { ++rows; });
    Rows.SetCapacity(Rows.GetCount() + rows);
    SplitLines(copy, [&](std::string_view line) { Rows.AddBlockRow(block, line); });
    Rows.ReleaseBlockIfUnused(block);
    return data;
}

void TEditorScreenStrings::SetWholeText(std::string_view S)
{
    if (S.empty()) return;
    const bool empty = GetCount() == 0;
    const char* const at = AddRowsInBlock(*this, S);
    if (!EndsWithLineEnd(S)) SetRows(GetCount() - 1, raEof);
    // Its bytes are the text's only where every line end is CR LF; a lone CR or LF becomes one.
    if (empty) NoteWhole(OnlyCrlfLineEnds(S) ? at : nullptr, S.size());
}

void TEditorScreenStrings::NoteWhole(const char* At, size_t Bytes)
{
    // The block goes with its last row: a text of blank lines leaves none.
    FWholeAt = At && BlockAround(At).data() ? At : nullptr;
    FWholeBytes = Bytes;
}

// Tokenizer state ----------------------------------------------------------------------------

void TEditorScreenStrings::SetUnscanned(int Row)
{
    PutItem(Row, GetItem(Row) & 3u);  // only the row's end stays
    PutItem2(Row, GetItem2(Row) & 0xFFFF0000u);  // and its marks
    if (!GetDataStr(Row).empty()) PutDataStr(Row, AnsiString());
}

void TEditorScreenStrings::NoteRowsMoved(int Row, int Delta)
{
    if (Row < FScannedEnd) FScannedEnd = std::max(Row, FScannedEnd + Delta);
    FScannedEnd = std::min(FScannedEnd, GetCount());
}

// Two heights of the display in rows: how far a scan may run past its start.
int TEditorScreenStrings::ScanLimitRows() const
{
    TEditor* owner = GetClient();
    const int height = Screen ? Screen->Height() : 768;
    return 2 * (height / std::max(owner ? owner->GetRowHeight() : 1, 1));
}

namespace {

TRowAttributeData StoredState(const TEditorScreenStrings& S, int Row)
{
    TRowAttributeData d;
    d.Row = S.GetRows(Row);
    d.PrevRow = S.GetPrevRows(Row);
    d.Bracket = S.GetBrackets(Row);
    d.Element = S.GetElements(Row);
    d.WrappedByte = S.GetWrappedBytes(Row);
    d.Remain = S.GetRemains(Row);
    d.Token = S.GetTokens(Row);
    d.PrevToken = S.GetPrevTokens(Row);
    d.DataStr = S.GetDataStr(Row);
    return d;
}

bool SameStart(const TRowAttributeData& A, const TRowAttributeData& B)
{
    return A.PrevRow == B.PrevRow && A.Bracket == B.Bracket && A.Element == B.Element &&
           A.WrappedByte == B.WrappedByte && A.Remain == B.Remain && A.Token == B.Token &&
           A.PrevToken == B.PrevToken && A.DataStr == B.DataStr;
}

void StoreStart(TEditorScreenStrings& S, int Row, const TRowAttributeData& D)
{
    S.SetPrevRows(Row, D.PrevRow);
    S.SetBrackets(Row, D.Bracket);
    S.SetElements(Row, D.Element);
    S.SetWrappedBytes(Row, D.WrappedByte);
    S.SetRemains(Row, D.Remain);
    S.SetTokens(Row, D.Token);
    S.SetPrevTokens(Row, D.PrevToken);
    if (D.DataStr != S.GetDataStr(Row)) S.PutDataStr(Row, D.DataStr);
}

TRowAttributeData FirstRowState()
{
    TRowAttributeData d;
    d.Bracket = -1;
    return d;
}

// D, the start state of Row with its Row set, becomes the start state of the row after it.
void Step(TEditorScreenStrings& S, int Row, TLexerParser& Parser, TRowAttributeData& D)
{
    Parser.LastTokenBracket(Row, &S, D);
    D.PrevRow = S.GetRows(Row);
}

// The start state of the row after Row from Row's stored state; the first row's for Row -1.
TRowAttributeData StateAfter(TEditorScreenStrings& S, int Row, TLexerParser& Parser)
{
    if (Row < 0) return FirstRowState();
    TRowAttributeData d = StoredState(S, Row);
    Step(S, Row, Parser, d);
    return d;
}

}  // namespace

int TEditorScreenStrings::NearestScanned(int Row) const
{
    // Nothing at FScannedEnd or below it is stored.
    for (int r = std::min(Row, FScannedEnd) - 1; r >= 0; --r)
        if (GetBrackets(r) != -2) return r;
    return -1;
}

bool TEditorScreenStrings::LongStretch(int From, int To) const
{
    // Every row costs the scan something of its own, however short it is.
    constexpr size_t kRowCost = 32;
    size_t bytes = 0;
    for (int r = std::max(From, 0); r < std::min(To, GetCount()); ++r) {
        bytes += GetView(r).size() + kRowCost;
        if (bytes > ScanAtOnceBytes) return true;
    }
    return false;
}

int TEditorScreenStrings::UpdateBrackets(int Row, bool Invalidate)
{
    const int last = GetCount() - 1;
    TEditor* owner = GetClient();
    if (Row < 0 || Row > last || !owner) {
        FBelow.clear();
        return 0;
    }
    const int from = NearestScanned(Row);
    const int limit = std::min(Row + ScanLimitRows(), last);
    // The stretch starts at the nearest scanned row itself, which is read for the state after it.
    if (LongStretch(from, Row)) {
        // Scanning the whole stretch now would stall the editor: it is scanned in idle time,
        // and what shows meanwhile is coloured with guesses. Nothing below the stretch may keep
        // a state, for it was computed from text above that may have changed.
        for (int r = Row; r < FScannedEnd; ++r) SetUnscanned(r);
        FScannedEnd = std::min(FScannedEnd, Row);
        ScanLater(limit);
        const int rejoined = RejoinGuesses(Row);
        if (!Invalidate) return 0;
        // The guesses of the rows below the change may change with it, unless the changed rows
        // end as they did before.
        const int changedEnd = rejoined >= 0 ? Row + rejoined - 1 : limit;
        for (int r = Row; r <= changedEnd; ++r) ForEachClient([r](TEditor* e) { e->InvalidateLine(r); });
        return changedEnd - Row + 1;
    }
    FBelow.clear();
    std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
    TRowAttributeData d = StateAfter(*this, from, *parser);
    int count = 0;
    for (int r = from + 1; r <= limit; ++r) {
        if (GetBrackets(r) != -2 && SameStart(StoredState(*this, r), d)) return count;
        d.Row = GetRows(r);
        StoreStart(*this, r, d);
        FScannedEnd = std::max(FScannedEnd, r + 1);
        if (Invalidate) {
            ++count;
            ForEachClient([r](TEditor* e) { e->InvalidateLine(r); });
        }
        if (r == last) break;  // no row takes the last row's end state: a long last line is not read
        if (GetView(r).size() > ScanAtOnceBytes) {
            // Reading a row this long (a minified page's one line) would stall the keystroke as a
            // long stretch would: the rows below it are scanned in idle time and guessed meanwhile,
            // from the states they had where the edit left them as they were (most keystrokes
            // leave the long row ending as before).
            FGuesses.clear();
            if (FKeptFirst == r + 1) {
                FGuessFirst = r + 1;
                for (const TKeptRow& k : FKeptRows) FGuesses.push_back(k.State);
                for (int u = r + 1 + static_cast<int>(FKeptRows.size()); u <= limit && u < FScannedEnd && GetBrackets(u) != -2; ++u)
                    FGuesses.push_back(StoredState(*this, u));
            }
            for (int u = r + 1; u < FScannedEnd; ++u) SetUnscanned(u);
            FScannedEnd = std::min(FScannedEnd, r + 1);
            ScanLater(limit);
            if (Invalidate)
                for (int u = r + 1; u <= limit; ++u, ++count) ForEachClient([u](TEditor* e) { e->InvalidateLine(u); });
            return count;
        }
        Step(*this, r, *parser, d);
    }
    // The rows below the limit may hold states that the change made wrong: they are scanned
    // again when they are painted.
    for (int r = limit + 1; r < FScannedEnd; ++r) SetUnscanned(r);
    FScannedEnd = std::min(FScannedEnd, limit + 1);
    return count;
}

int TEditorScreenStrings::RejoinGuesses(int Row)
{
    std::vector<TRowAttributeData> below;
    below.swap(FBelow);
    TEditor* owner = GetClient();
    const int next = FGuessFirst + static_cast<int>(FGuesses.size());
    if (!owner || FGuesses.empty() || below.empty() || next > Row || FBelowFirst < Row || next > FBelowFirst ||
        FBelowFirst - next > ScanLimitRows() || FBelowFirst >= GetCount())
        return -1;
    // The changed rows are guessed on from the last guess above them, as a paint would.
    std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
    std::vector<TRowAttributeData> fresh;
    TRowAttributeData d = FGuesses.back();
    for (int r = next - 1; r < FBelowFirst; ++r) {
        d.Row = GetRows(r);
        Step(*this, r, *parser, d);
        d.Row = GetRows(r + 1);
        fresh.push_back(d);
    }
    if (!SameStart(d, below.front())) return -1;
    fresh.pop_back();  // the first row below, whose guess stands
    FGuesses.insert(FGuesses.end(), fresh.begin(), fresh.end());
    FGuesses.insert(FGuesses.end(), below.begin(), below.end());
    return FBelowFirst - Row;
}

TRowAttributeData TEditorScreenStrings::StartState(int Row)
{
    if (GetBrackets(Row) == -2) {
        const auto guessed = [&] { return Row >= FGuessFirst && Row - FGuessFirst < static_cast<int>(FGuesses.size()); };
        if (!guessed()) {
            UpdateBrackets(Row, false);
            if (GetBrackets(Row) == -2) {
                // A change cuts the guesses off where it starts; the rows that follow are
                // guessed on from there, a short way on, instead of again from far above.
                TEditor* owner = GetClient();
                const int next = FGuessFirst + static_cast<int>(FGuesses.size());
                if (owner && !FGuesses.empty() && Row >= next && Row - next <= ScanLimitRows()) {
                    std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
                    TRowAttributeData d = FGuesses.back();
                    const int last = std::min(Row + ScanLimitRows(), GetCount() - 1);
                    for (int r = next - 1; r < last; ++r) {
                        d.Row = GetRows(r);
                        Step(*this, r, *parser, d);
                        d.Row = GetRows(r + 1);
                        FGuesses.push_back(d);
                    }
                    ScanLater(last);
                } else {
                    GuessStates(Row);
                }
            }
        }
        if (GetBrackets(Row) == -2 && guessed()) return FGuesses[static_cast<size_t>(Row - FGuessFirst)];
    }
    return StoredState(*this, Row);
}

// Most states do not outlive a few screens of text (a comment, a tag, a style block), so the
// guess starts from the plain first-row state a quarter of a scan's budget up, at the start of a
// logical line, and covers the rows that the view can show from Row on.
void TEditorScreenStrings::GuessStates(int Row)
{
    TEditor* owner = GetClient();
    if (!owner) return;
    const size_t lookBack = ScanAtOnceBytes / 4;
    int start = Row;
    // A row longer than that is not read for a guess: the guess starts below it.
    for (size_t bytes = 0; start > 0 && bytes < lookBack && GetView(start - 1).size() <= lookBack;)
        bytes += GetView(--start).size() + 2;
    for (int n = 0; start > 0 && GetRows(start - 1) == raWrapped && n < 4096; ++n) --start;
    const int from = NearestScanned(Row);
    std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
    TRowAttributeData d = FirstRowState();
    if (from >= start) {
        d = StateAfter(*this, from, *parser);
        start = from + 1;
    }
    const int last = std::min(Row + ScanLimitRows(), GetCount() - 1);
    FGuesses.clear();
    FBelow.clear();
    FGuessFirst = Row;
    for (int r = start; r <= last; ++r) {
        d.Row = GetRows(r);
        if (r >= Row) FGuesses.push_back(d);
        if (r == last) break;
        Step(*this, r, *parser, d);
    }
    ScanLater(last);
}

void TEditorScreenStrings::ScanLater(int Row)
{
    FScanTarget = std::max(FScanTarget, Row);
    if (!FScanTimer) {
        FScanTimer = std::make_unique<TTimer>(nullptr);
        FScanTimer->OnTimer = [this](TObject*) {
            // The first slice waits until the frame that needed the guesses is on the screen.
            FScanTimer->SetInterval(1);
            ScanSlice(GetTickCount64() + 6);
        };
    }
    if (!FScanTimer->Enabled()) {
        FScanTimer->SetInterval(25);
        FScanTimer->SetEnabled(true);
    }
}

void TEditorScreenStrings::FinishScan()
{
    if (ScanPending()) ScanSlice(0);
}

// The rows between the last stored state and the target are all unscanned: each slice goes on
// from where the last one stopped, or from wherever an edit has left the stored states since.
void TEditorScreenStrings::ScanSlice(uint64_t DeadlineMs)
{
    TEditor* owner = GetClient();
    const int last = GetCount() - 1;
    const int target = std::min(FScanTarget, last);
    if (owner && !(owner->ComponentState() & csDestroying) && target >= 0) {
        const int from = NearestScanned(target + 1);
        std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
        if (from < target) {
            TRowAttributeData d = StateAfter(*this, from, *parser);
            if (!StoreStates(from + 1, target, *parser, d, DeadlineMs)) return;
        }
    }
    StopScan();
    ForEachClient([](TEditor* e) { e->Invalidate(); });
}

void TEditorScreenStrings::StopScan()
{
    FScanTarget = -1;
    if (FScanTimer) FScanTimer->SetEnabled(false);
    FGuesses.clear();
    FBelow.clear();
}

bool TEditorScreenStrings::StoreStates(int Row, int Last, TLexerParser& Parser, TRowAttributeData& D,
                                       uint64_t DeadlineMs)
{
    const int last = GetCount() - 1;
    for (int r = Row; r <= Last; ++r) {
        D.Row = GetRows(r);
        StoreStart(*this, r, D);
        FScannedEnd = std::max(FScannedEnd, r + 1);
        if (r == last) break;  // no row takes the last row's end state: a long last line is not read
        Step(*this, r, Parser, D);
        if (DeadlineMs && r < Last && (r & 15) == 0 && GetTickCount64() > DeadlineMs) return false;
    }
    return true;
}

void TEditorScreenStrings::InitBrackets()
{
    TEditor* owner = GetClient();
    if (!owner || (owner->ComponentState() & (csLoading | csDestroying))) return;
    const int n = GetCount();
    for (int r = 0; r < std::min(FScannedEnd, n); ++r) SetUnscanned(r);
    FScannedEnd = 0;
    // A scan under way was for the old text or tokenizer; the painting of the view starts
    // another where one is needed.
    StopScan();
    if (n == 0) return;
    const int last = n - 1;
    int limit = last;
    if (!owner->Speed()->InitBracketsFull()) {
        // A view far down a large text is coloured with guesses while the idle scan gets there.
        const int shown = std::min(owner->TopRow(), last);
        const int top = LongStretch(0, shown) ? 0 : shown;
        limit = std::min(last, ScanLimitRows() + top);
    }
    std::unique_ptr<TLexerParser> parser = owner->GetActiveLexer()->CreateParser();
    TRowAttributeData d = FirstRowState();
    StoreStates(0, limit, *parser, d, 0);
}
