// Writing an editor's selection by text offsets, over the editor's row store.
#include "html/EditorSelection.h"

#include <algorithm>

#include "editor/VEditor.h"

namespace editsel {

void SetSelStart(TEditor* Editor, int Offset) { Editor->SetSelStart(Offset); }

void SetSelLength(TEditor* Editor, int Count) { Editor->SetSelLength(Count); }

void SetSelText(TEditor* Editor, const AnsiString& Text) { Editor->SetSelText(Text); }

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
