// TEditorUndoObj: undo and redo as row replacements that turn around.
#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

namespace {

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
    FUndoList.push_back(std::move(u));
    if (static_cast<int>(FUndoList.size()) > FUndoListMax) FUndoList.pop_front();
    if (!FRedoing) FRedoList.clear();
    return result;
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
