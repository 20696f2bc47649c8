// TEditor's text changes: replacing the selection, typing, box paste, block indentation and row deletion, each one row replacement.
#include <algorithm>
#include <vector>

#include "editor/VEditor.h"
#include "editor/VEditorText.h"
#include "editor/VEditorLocks.h"

namespace {

// Length of the blank (space, tab or full-width space) at the start of S; 0 for none.
int BlankAt(std::string_view S)
{
    if (S.empty()) return 0;
    if (S[0] == ' ' || S[0] == '\t') return 1;
    if (S.size() > 1 && S[0] == '\x81' && S[1] == '\x40') return 2;
    return 0;
}

// S without its leading blanks.
std::string_view StripBlanks(std::string_view S)
{
    while (int n = BlankAt(S)) S.remove_prefix(static_cast<size_t>(n));
    return S;
}

AnsiString Blanks(int N) { return AnsiString(static_cast<size_t>(std::max(N, 0)), ' '); }

}  // namespace

// Shared steps --------------------------------------------------------------------------------

void TEditor::ReplaceRows(int StartRow, int EndRow, const AnsiString& S)
{
    const int last = FList->GetCount() - 1;
    if (StartRow > last) FList->UpdateList(StartRow, 0, S);
    else if (EndRow > last) FList->UpdateList(StartRow, EndRow - StartRow, S);
    else FList->UpdateList(StartRow, EndRow - StartRow + 1, S);
}

void TEditor::ReplaceSelection(const AnsiString& T)
{
    const TSelectedPosition p = FSelectedPosition;
    const int offset = GetSelIndex(0, FSelBounds.StartRow, FSelBounds.StartCol);
    TEditorStringList rows;
    SelDeletedList(&rows);
    AnsiString s;
    if (rows.GetCount() == 0) {
        s = T;
    } else {
        AnsiString first = rows.Get(0);
        const size_t at = static_cast<size_t>(reinterpret_cast<intptr_t>(rows.GetData(0)) - 1);
        first.insert(std::min(at, first.size()), T);
        rows.Put(0, first);
        s = JoinRows(rows);
    }
    const bool lines = s.find('\r') != AnsiString::npos;
    TCaretLock caret(lines ? this : nullptr);
    TUnderlineLock underline(lines ? this : nullptr);
    CleanSelection();
    ReplaceRows(p.StartRow, p.EndRow, s);
    SetSelIndex(0, offset + static_cast<int>(T.size()));
}

// Replacing and typing ------------------------------------------------------------------------

void TEditor::SetSelTextBuf(std::string_view Buffer)
{
    if (FReadOnly) return;
    // The rows take any line end; the caret goes behind the text as the rows then hold it.
    const AnsiString t = WithCrlfLineEnds(Buffer);
    if (t.empty()) {
        if (GetSelected()) DeleteSelection();
        else if (GetHitSelected()) CleanSelection();
        return;
    }
    if (GetSelected()) {
        ReplaceSelection(t);
        return;
    }
    TypeAtCaret(t, false);
}

void TEditor::PutStringToLine(const AnsiString& S)
{
    if (S.empty()) return;
    if (GetSelected()) ReplaceSelection(S);
    else TypeAtCaret(S, FOverWrite);
}

// S goes in at the caret, or over the columns from the caret on; a caret right of the row's
// end pads the row with blanks first.
void TEditor::TypeAtCaret(const AnsiString& S, bool Overwrite)
{
    const int count = FList->GetCount();
    const int row = FRow;
    const std::string_view r = row < count ? FList->GetView(row) : std::string_view();
    // The caret's byte from the attributes near it: a row of megabytes is not expanded whole.
    int b = std::max(0, GetSelIndex(row, row, FCol));
    // Text goes in between characters, never between the two bytes of one.
    if (b < static_cast<int>(r.size()) && IsDBCS2(r, b + 1)) --b;
    const int offset = GetSelIndex(0, row, 0) + b;
    int i = row;
    AnsiString text;
    // One allocation for the new row: growing it piece by piece would copy a long row again.
    text.reserve(std::max(r.size(), static_cast<size_t>(b)) + S.size() + 3);
    if (static_cast<size_t>(b) >= r.size()) {
        text.append(r).append(static_cast<size_t>(b) - r.size(), ' ').append(S);
    } else if (Overwrite) {
        text.append(r.substr(0, static_cast<size_t>(b))).append(S);
        // The typed bytes cover as many columns from the caret on, across wrapped rows.
        int c = ExpandTabLength(r.substr(0, static_cast<size_t>(b))) + static_cast<int>(S.size());
        AnsiString a = StrToAttributes(r);
        std::string_view ri = r;
        while (static_cast<int>(a.size()) < c && ListRows(i) == raWrapped && i + 1 < count) {
            c -= static_cast<int>(a.size());
            ++i;
            ri = FList->GetView(i);
            a = StrToAttributes(ri);
        }
        if (c < static_cast<int>(a.size()) && a[static_cast<size_t>(c)] == '5') {
            // The first half of that character was covered: a blank stands for its second half.
            text += ' ';
            ++c;
        }
        const int from = std::clamp(ColumnByte(a, c), 0, static_cast<int>(ri.size()));
        text += ri.substr(static_cast<size_t>(from));
    } else {
        text.append(r.substr(0, static_cast<size_t>(b))).append(S).append(r.substr(static_cast<size_t>(b)));
    }
    if (i < count && FList->GetRows(i) == raCrlf) text += "\r\n";
    const bool lines = text.find('\r') != AnsiString::npos;
    if (GetSelectedData()) CleanSelection();
    TCaretLock caret(this);
    TUnderlineLock underline(lines ? this : nullptr);
    ReplaceRows(row, i, text);
    SetSelIndex(0, offset + static_cast<int>(S.size()));
}

// Box paste -----------------------------------------------------------------------------------

void TEditor::SetSelTextBox(std::string_view Buffer)
{
    if (FReadOnly) return;
    const AnsiString t(Buffer);
    if (t.empty()) {
        if (GetSelected()) DeleteSelection();
        return;
    }
    TStringList lines;
    StrToStrings(t, &lines);
    const int n = lines.GetCount();
    if (n == 0) return;
    const int last = FList->GetCount() - 1;
    TEditorStringList w;
    int f, i, k;
    if (GetSelected()) {
        f = FSelectedPosition.StartRow;
        i = FSelectedPosition.EndRow + 1;
        k = FSelBounds.StartCol + 1;
        SelDeletedList(&w);
    } else {
        f = FRow;
        i = FRow;
        k = FCol + 1;
    }
    // The rows replaced run from f to the last source row used, so that no row is taken into
    // the paste and kept as well.
    const int firstSource = i;
    const int fromSelection = w.GetCount();
    int caretCol = 0;
    auto insertAt = [](AnsiString Row, int D, const AnsiString& L) {  // D: 1-based byte
        if (static_cast<int>(Row.size()) < D - 1) Row.append(static_cast<size_t>(D - 1) - Row.size(), ' ');
        Row.insert(static_cast<size_t>(D - 1), L);
        return Row;
    };
    for (int j = 0; j < n; ++j) {
        const AnsiString& l = lines.Get(j);
        if (j < fromSelection) {
            const int d = static_cast<int>(reinterpret_cast<intptr_t>(w.GetData(j)));
            w.Put(j, insertAt(w.Get(j), d, l));
            caretCol = d - 1 + static_cast<int>(l.size());
        } else if (i > last) {
            const int row = w.Add(Blanks(k - 1) + l);
            w.SetRows(row, raCrlf);
            caretCol = k - 1 + static_cast<int>(l.size());
        } else {
            const std::string_view ri = FList->GetView(i);
            const int p = BoxLeftIndex(StrToAttributes(ri), k);
            const int row = w.Add(insertAt(AnsiString(ri), p, l));
            w.SetRows(row, FList->GetRows(i));
            caretCol = p - 1 + static_cast<int>(l.size());
            ++i;
        }
    }
    for (int j = 0; j < w.GetCount(); ++j)
        if (w.GetRows(j) == raEof) w.SetRows(j, raCrlf);
    const AnsiString s = JoinRows(w);
    const int e = std::max(i, firstSource) - 1;
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    if (GetSelectedData()) CleanSelection();
    ReplaceRows(f, std::max(e, f - 1), s);
    SetRowCol(f + n - 1, caretCol);
}

// Block indentation ---------------------------------------------------------------------------

void TEditor::SelTabIndent() { BlockIndent(true, true); }
void TEditor::SelTabUnIndent() { BlockIndent(true, false); }
void TEditor::SelIndent() { BlockIndent(false, true); }
void TEditor::SelUnIndent() { BlockIndent(false, false); }

// The rows of a line selection are rewritten in one text; the selection's ends, the anchor and
// the caret move with the text of the rows they stand on.
void TEditor::BlockIndent(bool Tabs, bool Indent)
{
    if (!GetSelected()) return;
    if (FSelectionMode == smBox) {
        BoxIndent(Tabs, Indent);
        return;
    }
    const int count = FList->GetCount();
    const int tsc = TabSpaceCount();
    const bool wrap = FList->WordWrap();
    const int wrapByte = FList->WrapOption()->WrapByte();
    TSelectedPosition p = FSelectedPosition;
    TSelBounds b = FSelBounds;
    const int sr = p.StartRow;
    const int er = std::min(p.EndPos == -1 ? std::max(sr, p.EndRow - 1) : p.EndRow, count - 1);
    if (sr > er) return;
    auto whole = [this](int r) { return WholeLine(r); };
    // Whether row r changes, and its new text.
    auto change = [&](int r, AnsiString& Out) {
        const std::string_view t = FList->GetView(r);
        if (Tabs) {
            if (Indent) {
                if (wrap && !(whole(r) && ExpandTabLength(t) + tsc < wrapByte)) return false;
                Out.assign(1, '\t').append(t);
                return true;
            }
            if (t.empty() || t[0] != '\t' || !whole(r)) return false;
            Out.assign(t.substr(1));
            return true;
        }
        if (Indent ? (wrap && !(whole(r) && ExpandTabLength(t) + 1 < wrapByte)) : !(BlankAt(t) && whole(r)))
            return false;
        if (t.empty()) {  // an empty row stays empty
            Out.clear();
            return false;
        }
        Out = Blanks(TabbedTopSpace(t) + (Indent ? 1 : -1));
        Out += StripBlanks(t);
        return true;
    };
    // Where display column Col at byte Byte of row r goes, on the row's new text NewText.
    auto moved = [&](int r, int Col, int Byte, const AnsiString& NewText, int& NewCol, int& NewByte) {
        const std::string_view t = FList->GetView(r);
        if (Tabs) {
            const int w = Indent ? TopSpace(ExpandTab(t)) : TabbedTopSpace(t);
            NewCol = std::max(0, Indent ? std::max(w + tsc, Col + tsc) : std::max(w - tsc, Col - tsc));
        } else {
            const int w = TabbedTopSpace(t) + (Indent ? 1 : -1);
            const std::string_view before = t.substr(0, std::min(t.size(), static_cast<size_t>(std::max(Byte, 0))));
            NewCol = std::max({0, w, ExpandTabLength(Blanks(w) + AnsiString(StripBlanks(before)))});
        }
        NewByte = std::clamp(ColumnByte(StrToAttributes(NewText), NewCol), 0, static_cast<int>(NewText.size()));
    };

    AnsiString text, row;
    for (int r = sr; r <= er; ++r) {
        if (change(r, row)) text += row;
        else text += FList->GetView(r);
        if (FList->GetRows(r) == raCrlf) text += "\r\n";
    }
    const bool anchorAtStart = FAnchorRow < FRow || (FAnchorRow == FRow && FAnchorIndex <= CaretIndex());
    if (change(sr, row)) moved(sr, b.StartCol, p.StartPos, row, b.StartCol, p.StartPos);
    if (p.EndPos != -1 && change(er, row)) {
        int byte;
        moved(er, b.EndCol, p.EndPos + 1, row, b.EndCol, byte);
        p.EndPos = byte - 1;
    }
    int caretCol = FCol;
    if (FRow >= sr && FRow <= er && change(FRow, row)) {
        int byte;
        moved(FRow, FCol, CaretIndex(), row, caretCol, byte);
    }
    if (anchorAtStart) {
        FAnchorCol = b.StartCol;
        FAnchorIndex = p.StartPos;
    } else {
        FAnchorCol = b.EndCol;
        FAnchorIndex = p.EndPos + 1;
    }
    // The new bounds are in place before the rows repaint.
    FSelectedPosition = p;
    FSelBounds = b;
    {
        TCaretLock caret(this);
        FList->UpdateList(sr, er - sr + 1, text);
        if (caretCol != FCol) SetCol(caretCol);
    }
    if (p.StartRow == p.EndRow && p.StartPos == p.EndPos + 1) CleanSelection();
    else FDrawnSelBounds = FSelBounds;
}

void TEditor::BoxIndent(bool Tabs, bool Indent)
{
    const int first = FSelBounds.StartRow;
    const int last = std::min(FSelBounds.EndRow, FList->GetCount() - 1);
    if (first > last) return;
    const bool wrap = FList->WordWrap();
    const int wrapByte = FList->WrapOption()->WrapByte();
    const int col = FSelBounds.StartCol;
    auto whole = [this](int r) { return WholeLine(r); };
    AnsiString text;
    for (int r = first; r <= last; ++r) {
        AnsiString t(FList->GetView(r));
        const AnsiString a = StrToAttributes(t);
        const int size = static_cast<int>(t.size());
        if (Tabs) {
            const int q = BoxLeftIndex(a, col + 1) - 1;
            if (Indent) {
                AnsiString n = t;
                if (q < size) n.insert(static_cast<size_t>(q), 1, '\t');
                if (q < size && (!wrap || (whole(r) && ExpandTabLength(n) < wrapByte))) t = n;
            } else if (q >= 0 && q < size && t[static_cast<size_t>(q)] == '\t' && whole(r)) {
                t.erase(static_cast<size_t>(q), 1);
            }
        } else {
            const char at = col < static_cast<int>(a.size()) ? a[static_cast<size_t>(col)] : '\0';
            int q;
            if (at == '5') {
                // A full-width space cut by the edge is taken in; any other character is passed.
                const int d = ColumnByte(a, col - 1);
                q = BlankAt(std::string_view(t).substr(static_cast<size_t>(d))) == 2 ? d : d + 2;
            } else {
                q = ColumnByte(a, col);  // a column in a tab's filler names the tab
            }
            int j = q;
            while (j < size) {
                const int n = BlankAt(std::string_view(t).substr(static_cast<size_t>(j)));
                if (!n) break;
                j += n;
            }
            const bool ok = q < size && (Indent ? (!wrap || (whole(r) && ExpandTabLength(t) + 1 < wrapByte))
                                               : (BlankAt(std::string_view(t).substr(static_cast<size_t>(q))) && whole(r)));
            if (ok) {
                const int width = ExpandTabLength(std::string_view(t).substr(0, static_cast<size_t>(j))) -
                                  ExpandTabLength(std::string_view(t).substr(0, static_cast<size_t>(q)));
                t.replace(static_cast<size_t>(q), static_cast<size_t>(j - q), Blanks(width + (Indent ? 1 : -1)));
            }
        }
        text += t;
        if (FList->GetRows(r) == raCrlf) text += "\r\n";
    }
    TCaretLock caret(this);
    FList->UpdateList(first, last - first + 1, text);
}

// Deleting a row ------------------------------------------------------------------------------

void TEditor::DeleteRow(int Index)
{
    if (Index < 0 || Index >= FList->GetCount()) return;
    if (GetSelectedData()) CleanSelection();
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    FList->UpdateList(Index, 1, AnsiString());
    if (Index > 0 && ListRows(Index - 1) == raEof && Index - 1 == FList->GetCount() - 1)
        SetRowCol(Index - 1, ExpandListLength(Index - 1));
    else SetRowCol(Index, 0);
}
