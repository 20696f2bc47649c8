// Writing an editor's selection by text offsets, over the editor's row store.
#include "html/EditorSelection.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"

namespace editsel {

void SetSelStart(TEditor* Editor, int Offset)
{
    Editor->CleanSelection();
    Editor->SetSelection(std::max(Offset, 0), 0);
}

void SetSelLength(TEditor* Editor, int Count)
{
    const int start = Editor->SelStart();
    if (Count <= 0) {
        SetSelStart(Editor, start);
        return;
    }
    Editor->SetSelection(start, Count);
}

void SetSelText(TEditor* Editor, const AnsiString& Text)
{
    if (Editor->ReadOnly()) return;
    TEditorScreenStrings* store = Editor->ListStore();
    const int start = Editor->SelStart();
    const int length = Editor->SelLength();
    int sr, sb, er, eb;
    Editor->OffsetToRowByte(start, sr, sb);
    Editor->OffsetToRowByte(start + length, er, eb);
    Editor->CleanSelection();
    TCaretLock lock(Editor);
    const int count = store->GetCount();
    if (sr >= count) {
        // At the very end of a text that ends with a line end: a new last line.
        if (!Text.empty()) store->UpdateList(count, 0, Text);
    } else {
        AnsiString s(store->GetView(sr).substr(0, static_cast<size_t>(sb)));
        s += Text;
        int last = er;
        if (er < count) {
            s += store->GetView(er).substr(static_cast<size_t>(eb));
            if (store->GetRows(er) == raCrlf) s += "\r\n";
        } else {
            last = count - 1;  // the selection runs through the last line end
        }
        store->UpdateList(sr, last - sr + 1, s);
    }
    Editor->SetSelection(start + static_cast<int>(Text.size()), 0);
}

AnsiString TextAt(TEditor* Editor, int Offset, int Count)
{
    AnsiString out;
    if (Offset < 0 || Count <= 0) return out;
    TEditorScreenStrings* store = Editor->ListStore();
    const int count = store->GetCount();
    int row = 0, rowStart = 0;
    auto rowText = [&](int r) {
        AnsiString t(store->GetView(r));
        if (store->GetRows(r) == raCrlf) t += "\r\n";
        return t;
    };
    for (; row < count; ++row) {
        const int len = static_cast<int>(store->GetView(row).size()) + (store->GetRows(row) == raCrlf ? 2 : 0);
        if (rowStart + len > Offset) break;
        rowStart += len;
    }
    if (row < count) out = rowText(row++).substr(static_cast<size_t>(Offset - rowStart));
    for (; row < count && static_cast<int>(out.size()) < Count; ++row) out += rowText(row);
    if (static_cast<int>(out.size()) > Count) out.resize(static_cast<size_t>(Count));
    return out;
}

}  // namespace editsel
