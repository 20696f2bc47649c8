// TEditorStrings: the editor's logical lines over its row store, and loading text files.
#include <vector>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

TEditorScreenStrings* TEditorStrings::List() const { return FEditor->ListStore(); }

// Counts rows up to the start of logical line Index. For each earlier line it skips that line's
// wrapped rows and then steps past its closing row. The bound stops the skip at the last row.
// Example: rows marked wrapped, crlf, crlf with Index 1 step from row 0 to row 1, then to row 2,
// so the result is 2.
int TEditorStrings::LinesToRow(int Index) const
{
    TEditorScreenStrings* l = List();
    // Without word wrap each row is one line.
    if (!l->WordWrap()) return Index;
    int row = 0;
    for (int i = 0; i < Index; ++i) {
        while (l->GetRows(row) == raWrapped && row < l->GetCount() - 1) ++row;
        ++row;
    }
    return row;
}

int TEditorStrings::GetCount() const
{
    TEditorScreenStrings* l = List();
    const int n = l->GetCount();
    if (!l->WordWrap()) return n;
    int count = 0;
    for (int r = 0; r < n; ++r)
        if (l->GetRows(r) != raWrapped || r == n - 1) ++count;
    return count;
}

AnsiString TEditorStrings::Get(int Index) const
{
    TEditorScreenStrings* l = List();
    if (!l->WordWrap()) return l->Get(Index);
    const int row = LinesToRow(Index);
    if (row < 0 || row >= l->GetCount()) Error(vclmsg::SListIndexError, Index);
    AnsiString s;
    int rows;
    TRowAttribute attr;
    l->ListInfo(row, -1, s, rows, attr);
    // A line ending with raCrlf loses its last two characters, the line break, so callers see only
    // the text.
    if (attr == raCrlf) s.resize(s.size() - 2);
    return s;
}

void TEditorStrings::Put(int Index, const AnsiString& S)
{
    TEditorScreenStrings* l = List();
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    FEditor->CleanSelection();
    const int r = LinesToRow(Index);
    const int e = l->RowEnd(r);
    // The new text keeps the old line's ending, so replacing a line never joins it to the next
    // one.
    const AnsiString t = l->GetRows(e) == raCrlf ? S + "\r\n" : S;
    TCaretLock lock(FEditor);
    // Rows r through e, the line's first and last rows, are replaced as one unit.
    l->UpdateList(r, e - r + 1, t);
    FEditor->SetSelIndex(r, static_cast<int>(t.size()));
}

int TEditorStrings::Add(const AnsiString& S)
{
    TEditorScreenStrings* l = List();
    // The new line's index is the count before adding.
    const int result = GetCount();
    FEditor->CleanSelection();
    TCaretLock lock(FEditor);
    int base;
    AnsiString t;
    const int n = l->GetCount();
    // An open last row gets a break and then S appended, so S becomes the new open last line;
    // otherwise S and its break follow as a new row.
    if (n > 0 && l->GetRows(n - 1) != raCrlf) {
        // The text keeps ending without a line end.
        base = n - 1;
        t = l->Get(base) + "\r\n" + S;
        l->UpdateList(base, 1, t);
    } else {
        base = n;
        t = S + "\r\n";
        l->UpdateList(base, 0, t);
    }
    FEditor->SetSelIndex(base, static_cast<int>(t.size()));
    return result;
}

void TEditorStrings::Insert(int Index, const AnsiString& S)
{
    TEditorScreenStrings* l = List();
    if (Index < 0 || Index > GetCount()) Error(vclmsg::SListIndexError, Index);
    const int r = LinesToRow(Index);
    // Inserting at the end (Index equal to the count) goes through Add, which handles a last line
    // without a break.
    if (r >= l->GetCount()) {
        Add(S);
        return;
    }
    FEditor->CleanSelection();
    TCaretLock lock(FEditor);
    l->UpdateList(r, 0, S + "\r\n");
    FEditor->SetSelIndex(r, static_cast<int>(S.size()) + 2);
}

void TEditorStrings::Delete(int Index)
{
    TEditorScreenStrings* l = List();
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    FEditor->CleanSelection();
    const int r = LinesToRow(Index);
    TCaretLock lock(FEditor);
    // The count spans all rows of the line, wrapped ones included.
    l->UpdateList(r, l->RowEnd(r) - l->RowStart(r) + 1, AnsiString());
    FEditor->SetSelIndex(r, 0);
}

void TEditorStrings::Clear() { List()->Clear(); }

AnsiString TEditorStrings::GetTextStr() const { return FEditor->ListToStr(); }

void TEditorStrings::SetTextStr(const AnsiString& S)
{
    TUpdateLock guard(this);
    TEditorScreenStrings* l = List();
    Clear();
    l->SetWholeText(std::string_view(S));
    // Wrapping runs after the whole text is in place, so the rows are cut from the new text.
    if (l->WordWrap()) l->WrapLines();
    // The caret and the view of the old text are brought into the new one before anything
    // reads them.
    l->ClientsAdjustRow();
    l->InitBrackets();
}

void TEditorStrings::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        SetTextStr(src->GetTextStr());
        // The caret goes to the row number equal to the row count, column 0.
        FEditor->SetRow(List()->GetCount());
        FEditor->SetCol(0);
        return;
    }
    // Sources that are not string lists fall back to the base assignment.
    TStrings::Assign(Source);
}

void TEditorStrings::LoadFromFile(const AnsiString& FileName)
{
    TEditorStringList rows;
    // The file is read into a separate row list first, and the editor's text is replaced only
    // after that.
    TEditorScreenStrings::ReadTextFile(FileName, rows);
    LoadFromRows(rows);
}

void TEditorStrings::LoadFromRows(TEditorStringList& Rows)
{
    TUpdateLock guard(this);
    TEditorScreenStrings* l = List();
    Clear();
    l->TakeRows(Rows);
    if (l->WordWrap()) l->WrapLines();
    l->ClientsAdjustRow();
    l->InitBrackets();
    // Unlike SetTextStr, a load also sets up each client's view again.
    l->ClientsInitView();
}

void TEditorStrings::SetUpdateState(bool Updating)
{
    TEditorScreenStrings* l = List();
    // Nothing is drawn while the lines change; the view is measured again once, afterwards.
    // A hidden editor is measured when it is shown.
    if (Updating) {
        l->BeginUpdate();
        FEditor->CaretBeginUpdate();
        FEditor->UnderlineBeginUpdate();
        FEditor->SetCaretUpdateSuspended(true);
        // Redraw is switched off only when the editor is visible and has a window handle.
        if (FEditor->Visible() && FEditor->HandleAllocated()) FEditor->Perform(WM_SETREDRAW, 0, 0);
        return;
    }
    // The editor's own brackets close, and drawing resumes, even when a handler throws while the
    // store notifies.
    TScopeExit finish([this, l] {
        FEditor->UnderlineEndUpdate();
        FEditor->CaretEndUpdate();
        FEditor->SetCaretUpdateSuspended(false);
        FEditor->UpdateCaret();
        if (!FEditor->Visible()) return;
        if (FEditor->HandleAllocated()) FEditor->Perform(WM_SETREDRAW, 1, 0);
        l->ClientsInitView();
    });
    // The store's EndUpdate runs first, and the editor's own brackets close after it when the
    // scope ends.
    l->EndUpdate();
}
