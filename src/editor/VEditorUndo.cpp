// TEditorUndoObj: undo and redo as row replacements that turn around.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

#include "win/Memory.h"

namespace {

using TSteps = std::deque<std::unique_ptr<TUndoData>>;

// Steps that hold this much text are freed aside.
constexpr size_t kFreeAside = size_t{1} << 20;

// Empties Steps. The steps of a replace-all or its undo hold the whole text: giving megabytes
// back to the system takes milliseconds, which the edit that drops them (a key typed after an
// undo) would wait for, so they are freed beside it.
void DropSteps(TSteps& Steps)
{
    size_t bytes = 0;
    for (const auto& u : Steps) bytes += u->Text.capacity();
    if (bytes >= kFreeAside) {
        try {
            ReleaseAside(std::make_shared<TSteps>(std::move(Steps)));
        } catch (...) {
            // No memory for the owner: they are freed here, with Steps.
        }
    }
    Steps.clear();
}

void PlaceCaret(TEditor* E, int Row, int Col)
{
    if (!E) return;
    E->SetRow(Row);
    E->SetCol(Col);
}

}  // namespace

TUndoData* TEditorUndoObj::Add()
{
    auto u = std::make_unique<TUndoData>();
    if (TEditor* e = FOwner->GetActiveClient()) {
        u->CaretRow = e->Row();
        u->CaretCol = e->Col();
    }
    TUndoData* result = u.get();
    if (!FRedoing) DropSteps(FRedoList);
    if (FGroupDepth > 0 && !FRedoing) {
        if (FGroup.Entries == 0) {
            FGroup.CountBefore = FOwner->GetCount();
            FGroup.First = std::move(u);
        } else {
            FoldGroupChange();
            FGroup.Last = std::move(u);
        }
        ++FGroup.Entries;
        return result;
    }
    Push(std::move(u));
    return result;
}

void TEditorUndoObj::Push(std::unique_ptr<TUndoData> Entry)
{
    FUndoList.push_back(std::move(Entry));
    if (static_cast<int>(FUndoList.size()) > FUndoListMax) {
        TSteps oldest;
        oldest.push_back(std::move(FUndoList.front()));
        FUndoList.pop_front();
        DropSteps(oldest);
    }
}

void TEditorUndoObj::FoldGroupChange()
{
    TGroup& g = FGroup;
    const TEditorScreenStrings& s = *FOwner;
    const int count = s.GetCount();
    if (g.Offsets.empty()) {
        // The first change is done: the rows as it left them are what the step is built from.
        TUndoData& f = *g.First;
        if (f.FirstRow < 0) {
            // It never reached the rows: the step starts from the rows as they are.
            f.FirstRow = 0;
            f.InsertedRows = 0;
            f.EndAttr = raInvalid;
            f.Text.clear();
            g.CountBefore = count;
        }
        size_t size = 0;
        for (int r = 0; r < count; ++r) size += s.GetView(r).size() + 2;
        g.Text.reserve(size);
        g.Offsets.reserve(static_cast<size_t>(count) + 1);
        g.Attrs.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            g.Offsets.push_back(g.Text.size());
            g.Text += s.GetView(r);
            const TRowAttribute a = s.GetRows(r);
            if (a == raCrlf) g.Text += "\r\n";
            g.Attrs.push_back(a);
        }
        g.Offsets.push_back(g.Text.size());
        g.Top = f.FirstRow;
        g.Bottom = count - f.FirstRow - f.InsertedRows;
        return;
    }
    if (!g.Last) return;
    if (g.Last->FirstRow >= 0) {
        g.Top = std::min(g.Top, g.Last->FirstRow);
        g.Bottom = std::min(g.Bottom, count - g.Last->FirstRow - g.Last->InsertedRows);
    }
    g.Last.reset();
}

void TEditorUndoObj::CloseGroupStep()
{
    TGroup& g = FGroup;
    if (g.Entries == 0) return;
    std::unique_ptr<TUndoData> step;
    if (g.Entries == 1) {
        step = std::move(g.First);
    } else {
        FoldGroupChange();
        step = std::move(g.First);
        TUndoData& f = *step;
        const int after = static_cast<int>(g.Attrs.size());  // rows after the first change
        const int replaced = g.CountBefore - after + f.InsertedRows;  // rows the first change replaced
        const int top = std::clamp(g.Top, 0, f.FirstRow);
        const int bottom = std::clamp(g.Bottom, 0, std::max(0, after - f.FirstRow - f.InsertedRows));
        // The rows before the group from top to bottom: the rows above the first change and below
        // it as it left them, around the rows it replaced.
        const int firstEnd = f.FirstRow + f.InsertedRows;
        const int tailEnd = std::max(firstEnd, after - bottom);
        const auto at = [&](int Row) { return g.Offsets[static_cast<size_t>(Row)]; };
        AnsiString text;
        text.reserve(at(f.FirstRow) - at(top) + f.Text.size() + at(tailEnd) - at(firstEnd));
        text.append(g.Text, at(top), at(f.FirstRow) - at(top));
        text += f.Text;
        text.append(g.Text, at(firstEnd), at(tailEnd) - at(firstEnd));
        if (tailEnd > firstEnd) f.EndAttr = g.Attrs[static_cast<size_t>(tailEnd - 1)];
        else if (replaced <= 0) f.EndAttr = top < f.FirstRow ? g.Attrs[static_cast<size_t>(f.FirstRow - 1)] : raInvalid;
        f.Text = std::move(text);
        f.FirstRow = top;
        f.InsertedRows = FOwner->GetCount() - top - bottom;
    }
    g = TGroup();
    Push(std::move(step));
}

void TEditorUndoObj::EndGroup()
{
    if (FGroupDepth == 0 || --FGroupDepth > 0) return;
    CloseGroupStep();
}

void TEditorUndoObj::UndoToRedo(const TUndoData& Entry)
{
    auto r = std::make_unique<TUndoData>();
    r->FirstRow = Entry.FirstRow;
    r->InsertedRows = Entry.InsertedRows;
    r->EndAttr = Entry.EndAttr;
    r->Text = Entry.Text;
    if (TEditor* e = FOwner->GetActiveClient()) {
        r->CaretRow = e->Row();
        r->CaretCol = e->Col();
    }
    FRedoList.push_back(std::move(r));
}

void TEditorUndoObj::Clear()
{
    FGroup = TGroup();
    FUndoList.clear();
    FRedoList.clear();
}

void TEditorUndoObj::Apply(const TUndoData& E, AnsiString& Now, TRowAttribute& NowAttr, int& Restored)
{
    TEditorScreenStrings& s = *FOwner;
    int nowRows = 0;
    Now.clear();
    NowAttr = raInvalid;
    if (E.InsertedRows != 0) s.ListInfo(E.FirstRow, E.InsertedRows, Now, nowRows, NowAttr);
    if (E.EndAttr == raInvalid) {
        s.RemoveRows(E.FirstRow, nowRows);
        Restored = 0;
    } else {
        TEditorStringList list;
        s.StrToWrapList(E.Text, &list);
        // A text that ended inside a wrapped line must not gain an empty row.
        if (E.EndAttr == raWrapped && list.GetCount() > 1 && list.GetView(list.GetCount() - 1).empty())
            list.Delete(list.GetCount() - 1);
        list.SetRows(list.GetCount() - 1, E.EndAttr);
        Restored = list.GetCount();
        s.ChangeList(E.FirstRow, nowRows, &list);
    }
    const int rescanned = s.UpdateBrackets(E.FirstRow, true);
    s.UpdateDrawInfo(E.FirstRow, nowRows, rescanned, Restored);
}

void TEditorUndoObj::Replay(std::deque<std::unique_ptr<TUndoData>>& List, const TRecorder& Record)
{
    if (List.empty()) return;
    TUndoData& e = *List.back();
    const int count = FOwner->GetCount();
    if (e.FirstRow < 0 || e.InsertedRows < 0 || e.FirstRow > count - e.InsertedRows) {
        // The history no longer describes these rows: replaying it could only damage the text.
        Clear();
        return;
    }
    TEditor* active = FOwner->GetActiveClient();
    {
        TCaretLock lock(active);
        {
            TUpdateLock guard(FOwner);
            AnsiString now;
            TRowAttribute nowAttr;
            int restored;
            Apply(e, now, nowAttr, restored);
            Record(e, now, nowAttr, restored);
        }
        PlaceCaret(active, e.CaretRow, e.CaretCol);
    }
    List.pop_back();
}

void TEditorUndoObj::Undo()
{
    CloseGroupStep();
    // The entry turned around goes to the redo list with the caret where the undone edit left it.
    Replay(FUndoList, [this](TUndoData& E, AnsiString& Now, TRowAttribute NowAttr, int Restored) {
        E.InsertedRows = Restored;
        E.EndAttr = NowAttr;
        E.Text = std::move(Now);
        UndoToRedo(E);
    });
}

void TEditorUndoObj::Redo()
{
    CloseGroupStep();
    Replay(FRedoList, [this](TUndoData& E, AnsiString& Now, TRowAttribute NowAttr, int Restored) {
        // A redo leaves the redo list as it is; only a fresh edit empties it.
        TValueRestore redoing(FRedoing, true);
        TUndoData* u = Add();
        u->FirstRow = E.FirstRow;
        u->InsertedRows = Restored;
        u->EndAttr = NowAttr;
        u->Text = std::move(Now);
    });
}
