// TEditorScreenStrings: the screen row store and its one edit primitive, UpdateList.
#include <algorithm>
#include <cstring>

#include "editor/VEditor.h"
#include "editor/VEditorText.h"

namespace {

// Keeps a list's update bracket closed on every path.
class UpdateGuard {
public:
    explicit UpdateGuard(TStrings* S) : FS(S) { FS->BeginUpdate(); }
    ~UpdateGuard() { FS->EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TStrings* FS;
};

bool EndsWithLineEnd(std::string_view s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

TEditorScreenStrings::TEditorScreenStrings()
{
    FUndoObj = CreateUndoObj();
    OnChange = [this](TObject* Sender) { ChangeLink(Sender); };
}

TEditorScreenStrings::~TEditorScreenStrings() { OnChange = nullptr; }

std::unique_ptr<TEditorUndoObj> TEditorScreenStrings::CreateUndoObj()
{
    return std::make_unique<TEditorUndoObj>(this);
}

// Clients ------------------------------------------------------------------------------------

void TEditorScreenStrings::Reference(TEditor* Editor) { FClients.push_back(Editor); }

void TEditorScreenStrings::Release(TEditor* Editor)
{
    auto it = std::find(FClients.begin(), FClients.end(), Editor);
    if (it != FClients.end()) FClients.erase(it);
    if (FClients.empty()) delete this;
}

TEditor* TEditorScreenStrings::GetActiveClient() const
{
    for (TEditor* e : FClients)
        if (e->Focused()) return e;
    return GetClient();
}

void TEditorScreenStrings::ChangeLink(TObject* Sender)
{
    // A client may go away while being notified; walk a copy.
    const std::vector<TEditor*> clients = FClients;
    for (TEditor* e : clients) e->DoChange(Sender);
}

void TEditorScreenStrings::ClientsAdjustRow()
{
    const int count = GetCount();
    const int target = LastRowAttr() == raEof ? count - 1 : count;
    for (TEditor* e : FClients) {
        if (e->Row() > count - 1) e->SetRow(target);
        if (e->TopRow() > count - 1) e->SetTopRow(target);
    }
}

void TEditorScreenStrings::ClientsCleanSelection()
{
    for (TEditor* e : FClients)
        if (e->GetSelectedData()) e->CleanSelection();
}

void TEditorScreenStrings::ClientsInitCol()
{
    for (TEditor* e : FClients) e->SetCol(0);
}

void TEditorScreenStrings::ClientsInitView()
{
    for (TEditor* e : FClients) {
        e->InitDrawInfo();
        e->InitScroll();
        e->InitOriginBase();
        e->Invalidate();
    }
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
    for (int r = Row; r <= end; ++r) size += Entry(r).Length + 2;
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

AnsiString TEditorScreenStrings::ListToStr() const
{
    const int n = GetCount();
    size_t size = 0;
    for (int r = 0; r < n; ++r) size += Entry(r).Length + ((Entry(r).Item & 3u) == raCrlf ? 2 : 0);
    AnsiString out;
    out.resize(size);
    char* p = out.data();
    for (int r = 0; r < n; ++r) {
        const TveStringItem& e = Entry(r);
        if (e.Length) {
            std::memcpy(p, e.Text, e.Length);
            p += e.Length;
        }
        if ((e.Item & 3u) == raCrlf) {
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
    UpdateGuard guard(this);
    for (int r = Row; r < Row + Count; ++r) marks += GetRowMarks(r);
    RemoveRange(Row, Count);
    return marks;
}

void TEditorScreenStrings::InsertList(int Row, TEditorStringList* List)
{
    ChangeList(Row, 0, List);
}

void TEditorScreenStrings::ChangeList(int Row, int Count, TEditorStringList* List)
{
    const int n = List->GetCount();
    UpdateGuard guard(this);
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
    } else {
        for (int k = 0; k < n; ++k) List->SetRowMarks(k, GetRowMarks(Row + k));
    }
    for (int k = 0; k < n; ++k) TakeEntry(Row + k, *List, k);
}

void TEditorScreenStrings::UpdateList(int Row, int Count, const AnsiString& S)
{
    const int last = GetCount() - 1;
    if (Row < 0 || Row + Count - 1 > last || Count < 0 || (Count == 0 && S.empty())) return;

    const int first = std::max(RowStart(Row), Row - 1);
    const int lastRow = Row + Count - 1;
    int end = RowEnd(lastRow);
    int oldRows = 0, newRows = 0, rescanned = 0;
    UpdateGuard guard(this);

    if (first == Row && end == lastRow && S.empty() && Count > 0) {
        TUndoData* u = FUndoObj->Add();
        u->FirstRow = Row;
        ListInfo(Row, Count, u->Text, oldRows, u->EndAttr);
        const TRowMarks marks = DeleteList(Row, Count);
        if (GetCount() == 0) {
            ExcludeRowMarks(marks);
        } else {
            const int r = std::min(Row, GetCount() - 1);
            SetRowMarks(r, GetRowMarks(r) + marks);
        }
        rescanned = UpdateBrackets(Row, true);
    } else {
        TRowAttribute e;
        if (lastRow < end) {
            e = GetRows(end);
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

        AnsiString t;
        for (int r = first; r < Row; ++r) {
            t += GetView(r);
            CheckCrlf(r, t);
        }
        t += S;
        for (int r = lastRow + 1; r <= end; ++r) {
            t += GetView(r);
            CheckCrlf(r, t);
        }
        TEditorStringList list;
        StrToWrapList(t, &list);
        if (list.GetCount() > 0) list.SetRows(list.GetCount() - 1, e);
        newRows = list.GetCount();
        u->InsertedRows = newRows;
        ChangeList(first, end - first + 1, &list);
        rescanned = UpdateBrackets(first, true);
    }
    UpdateDrawInfo(first, oldRows, rescanned, newRows);
}

void TEditorScreenStrings::Clear()
{
    ClientsCleanSelection();
    FUndoObj->Clear();
    UpdateDrawInfo(0, GetCount(), 0, 0);
    TEditorStringList::Clear();
    FDrawInfo = TEditorDrawInfo{};
    for (TEditor* e : FClients) {
        e->SetRow(0);
        e->SetCol(0);
    }
    FValidRowMarks = TRowMarks();
}

void TEditorScreenStrings::SetUpdateState(bool Updating)
{
    TEditorStringList::SetUpdateState(Updating);
    if (!Updating) {
        FDrawInfo = TEditorDrawInfo{};
        ClientsAdjustRow();
    }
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

void TEditorScreenStrings::LoadRows(std::vector<std::string>& Chunks, bool FreeChunks)
{
    // Byte 26 marks the end of the text only as the very last byte; anywhere else it is text,
    // so saving what was loaded can never cut a document short.
    for (auto it = Chunks.rbegin(); it != Chunks.rend(); ++it) {
        if (it->empty()) continue;
        if (it->back() == '\x1A') it->pop_back();
        break;
    }
    int rows = 0;
    {
        TLineSplitter counter;
        for (const std::string& c : Chunks) counter.Feed(c, [&](std::string_view) { ++rows; });
        counter.Finish([&](std::string_view) { ++rows; });
    }
    SetCapacity(GetCount() + rows);
    TLineSplitter splitter;
    for (std::string& c : Chunks) {
        splitter.Feed(c, [&](std::string_view line) { AddView(line); });
        if (FreeChunks) std::string().swap(c);
    }
    bool partial = false;
    splitter.Finish([&](std::string_view line) {
        AddView(line);
        partial = true;
    });
    if (partial) SetRows(GetCount() - 1, raEof);
}

void TEditorScreenStrings::SetWholeText(std::vector<std::string>& Chunks) { LoadRows(Chunks, true); }

void TEditorScreenStrings::SetWholeText(std::string_view S)
{
    int rows = 0;
    SplitLines(S, [&](std::string_view) { ++rows; });
    SetCapacity(GetCount() + rows);
    SplitLines(S, [&](std::string_view line) { AddView(line); });
    if (!S.empty() && !EndsWithLineEnd(S)) SetRows(GetCount() - 1, raEof);
}

// Wrapping -----------------------------------------------------------------------------------

void TEditorScreenStrings::StrToWrapList(std::string_view S, TEditorStringList* List)
{
    SplitLines(S, [&](std::string_view line) { List->AddView(line); });
}

int TEditorScreenStrings::WrapCount(std::string_view) { return 1; }

void TEditorScreenStrings::WrapLines() {}

// Tokenizer state ----------------------------------------------------------------------------

int TEditorScreenStrings::UpdateBrackets(int, bool) { return 0; }

void TEditorScreenStrings::InitBrackets() {}
