// Writing an editor's selection by text offsets: the caret offset, the selected length and the selected text.
#pragma once

#include "html/HtmlText.h"
#include "vcl/System.h"

class TEditor;

// Offsets count bytes of the editor's whole text with CR LF as two bytes after every line.
namespace editsel {

// Drops the selection and puts the caret at Offset (the end of the text when beyond it).
void SetSelStart(TEditor* Editor, int Offset);
// Selects Count bytes from the caret (or the selection's start) on; 0 or less drops the selection.
void SetSelLength(TEditor* Editor, int Count);
// Replaces the selection, or inserts at the caret without one, as one undoable change, and puts
// the caret just after the inserted text; an empty Text deletes the selection. Nothing happens
// in a read-only editor.
void SetSelText(TEditor* Editor, const AnsiString& Text);

// Selects the caret's screen row from its first column to its end, without its line break.
void SelectRow(TEditor* Editor);
// Widens a selection to whole screen rows: from the first column of the row where it begins to
// the end of the row where it ends, without that row's line break. Nothing without a selection.
void ExpandToRows(TEditor* Editor);
// Swaps the selection and the clipboard's text: the selection goes to the clipboard, the
// clipboard's text replaces it and is selected (an empty clipboard deletes the selection).
void SwapClipboard(TEditor* Editor);

// Count bytes of the text from Offset on (fewer at the end of the text), without building the
// whole text.
AnsiString TextAt(TEditor* Editor, int Offset, int Count);

// The editor's text read in pieces, as the markup reader reads it, and the key to what the reader
// keeps of it in the editor's row store: the editor must outlive both.
htmltext::TTextRange RangeOf(const TEditor* Editor);
htmltext::TTextKey KeyOf(const TEditor* Editor);

}  // namespace editsel
