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
    if (Offset < 0 || Count <= 0) return AnsiString();
    return Editor->ListStore()->TextRange(Offset, Count);
}

}  // namespace editsel
