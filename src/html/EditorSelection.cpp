// Writing an editor's selection by text offsets, over the editor's row store.
#include "html/EditorSelection.h"

#include <algorithm>
#include <climits>

#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"

namespace editsel {

void SetSelStart(TEditor* Editor, int Offset) { Editor->SetSelStart(Offset); }

void SetSelLength(TEditor* Editor, int Count) { Editor->SetSelLength(Count); }

void SetSelText(TEditor* Editor, const AnsiString& Text) { Editor->SetSelText(Text); }

void SelectRow(TEditor* Editor)
{
    const int row = Editor->Row();
    // Moving the caret to column 0 first makes SelStart the row's first byte, so the selection
    // runs the row string's length from there, without its line break.
    Editor->SetRowCol(row, 0);
    Editor->SetSelection(Editor->SelStart(), static_cast<int>(Editor->GetListString(row).size()));
}

void ExpandToRows(TEditor* Editor)
{
    const int length = Editor->SelLength();
    if (length <= 0) return;
    const int start = Editor->SelStart();
    int row = 0, byte = 0;
    Editor->OffsetToRowByte(start, row, byte);
    // byte is the start's place within its row, so start minus byte is that row's first column.
    const int first = start - byte;
    Editor->OffsetToRowByte(start + length, row, byte);
    // The end's offset minus its byte is the end row's first column, and adding the row's length
    // reaches its end: an end at 50, byte 3, row of 10 bytes gives 47 + 10 = 57.
    const int last = start + length - byte + static_cast<int>(Editor->GetListString(row).size());
    Editor->SetSelection(first, last - first);
}

void SwapClipboard(TEditor* Editor)
{
    // Read before SetSelText, which leaves the caret after the inserted text, so the clipboard
    // text is reselected from the old start.
    const int start = Editor->SelStart();
    const AnsiString clip = Clipboard()->AsText();
    Clipboard()->SetAsText(Editor->SelText());
    Editor->SetSelText(clip);
    Editor->SetSelection(start, static_cast<int>(clip.size()));
}

AnsiString TextAt(TEditor* Editor, int Offset, int Count)
{
    // A negative offset or no count gives an empty string without asking the row store.
    if (Offset < 0 || Count <= 0) return AnsiString();
    return Editor->ListStore()->TextRange(Offset, Count);
}

htmltext::TTextRange RangeOf(const TEditor* Editor)
{
    const TEditorScreenStrings* rows = Editor->ListStore();
    return htmltext::TTextRange::OfSpans(
        [rows](int Offset, int Count, AnsiString& Buffer) { return rows->TextSpan(Offset, Count, Buffer); });
}

htmltext::TTextKey KeyOf(const TEditor* Editor)
{
    const TEditorScreenStrings* rows = Editor->ListStore();
    // The slot ReaderMemo returns by reference holds what the reader keeps between readings, and
    // Length is read at each call.
    return {[rows](int& Top, int& Bottom, int& Length) -> std::shared_ptr<void>& {
                Length = rows->TextLength();
                return rows->ReaderMemo(Top, Bottom);
            },
            RangeOf(Editor), INT_MAX, &rows->Quotes()};
}

}  // namespace editsel
