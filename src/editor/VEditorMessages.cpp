// TEditor's answers to the standard edit-control messages, the text and clipboard messages and the class library's change notifications.
#include <algorithm>
#include <climits>
#include <cstring>

#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"

namespace {

// A message argument that carries a signed integer (-1 for "the caret" or "the selection").
int Signed(uintptr_t V) { return static_cast<int>(static_cast<intptr_t>(V)); }

// The rows walked from row 0 with an offset: each row's bytes, plus 2 for CR LF or 1 for the
// end of the text; the walk stops at the first row longer than what remains, or at the last
// row without line end. Row is the row count when the rows run out.
void RowWalk(const TEditorScreenStrings* List, int Offset, int& Row, int& Index)
{
    const int count = List->GetCount();
    for (int r = 0; r < count; ++r) {
        const TRowAttribute a = List->GetRows(r);
        const int len = static_cast<int>(List->GetView(r).size()) + (a == raCrlf ? 2 : a == raEof ? 1 : 0);
        if (len > Offset || a == raEof) {
            Row = r;
            Index = Offset;
            return;
        }
        Offset -= len;
    }
    Row = count;
    Index = Offset;
}

}  // namespace

bool TEditor::DispatchEditMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case EM_CANUNDO: EMCanUndo(Message); return true;
    case EM_UNDO: EMUndo(Message); return true;
    case EM_EMPTYUNDOBUFFER: EMEmptyUndoBuffer(Message); return true;
    case EM_GETMODIFY: EMGetModify(Message); return true;
    case EM_SETMODIFY: EMSetModiry(Message); return true;
    case EM_SETREADONLY: EMSetReadOnly(Message); return true;
    case EM_GETFIRSTVISIBLELINE: EMGetFirstVisibleLine(Message); return true;
    case EM_GETLINECOUNT: EMGetLineCount(Message); return true;
    case EM_GETLINE: EMGetLine(Message); return true;
    case EM_LINEINDEX: EMLineIndex(Message); return true;
    case EM_LINEFROMCHAR: EMLineFromChar(Message); return true;
    case EM_LINELENGTH: EMLineLength(Message); return true;
    case EM_GETSEL: EMGetSel(Message); return true;
    case EM_SETSEL: EMSetSel(Message); return true;
    case EM_REPLACESEL: EMReplaceSel(Message); return true;
    case EM_SCROLLCARET: EMScrollCaret(Message); return true;
    case EM_CHARFROMPOS: EMCharFromPos(Message); return true;
    case EM_POSFROMCHAR: EMPosFromChar(Message); return true;
    case WM_GETTEXT: WMGetText(Message); return true;
    case WM_GETTEXTLENGTH: WMGetTextLength(Message); return true;
    case WM_SETTEXT: WMSetText(Message); return true;
    case WM_CLEAR: WMClear(Message); return true;
    case WM_COPY: WMCopy(Message); return true;
    case WM_CUT: WMCut(Message); return true;
    case WM_PASTE: WMPaste(Message); return true;
    // The notifications do their part and go on to the class library's handling.
    case CM_COLORCHANGED: CMColorChanged(Message); return false;
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); return false;
    case CM_FONTCHANGED: CMFontChanged(Message); return false;
    default: return false;
    }
}

// Undo and modified flag ----------------------------------------------------------------------

void TEditor::EMCanUndo(TMessage& Message) { Message.Result = !FReadOnly && CanUndo() ? 1 : 0; }

void TEditor::EMUndo(TMessage& Message)
{
    Message.Result = 0;
    if (FReadOnly || !CanUndo()) return;
    Undo();
    Message.Result = 1;
}

void TEditor::EMEmptyUndoBuffer(TMessage&)
{
    if (!FReadOnly) GetUndoObj()->Clear();
}

void TEditor::EMGetModify(TMessage& Message) { Message.Result = FModified ? 1 : 0; }

void TEditor::EMSetModiry(TMessage& Message)
{
    if (!FReadOnly) FModified = Message.WParam != 0;
}

void TEditor::EMSetReadOnly(TMessage& Message) { SetReadOnly(Message.WParam != 0); }

// Rows and offsets ----------------------------------------------------------------------------

void TEditor::EMGetFirstVisibleLine(TMessage& Message) { Message.Result = FTopRow; }

void TEditor::EMGetLineCount(TMessage& Message) { Message.Result = FList->GetCount(); }

void TEditor::EMGetLine(TMessage& Message)
{
    Message.Result = 0;
    const int row = Signed(Message.WParam);
    char* buffer = reinterpret_cast<char*>(Message.LParam);
    if (!buffer || row < 0 || row >= FList->GetCount()) return;
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    const std::string_view text = FList->GetView(row);
    const size_t n = std::min<size_t>(size, text.size());
    std::memcpy(buffer, text.data(), n);
    Message.Result = static_cast<LRESULT>(n);
}

void TEditor::EMLineIndex(TMessage& Message)
{
    int row = Signed(Message.WParam);
    if (row == -1) row = FRow;
    Message.Result = row >= 0 && row < FList->GetCount() ? OffsetOf(row, 0) : -1;
}

void TEditor::EMLineFromChar(TMessage& Message)
{
    const int offset = Signed(Message.WParam);
    if (offset == -1) {
        Message.Result = GetSelectedData() ? FSelectedPosition.StartRow : FRow;
        return;
    }
    int row, index;
    RowWalk(FList.get(), std::max(offset, 0), row, index);
    Message.Result = row;
}

void TEditor::EMLineLength(TMessage& Message)
{
    const int offset = Signed(Message.WParam);
    auto length = [&](int r) { return static_cast<LRESULT>(ListString(r).size()); };
    if (offset == -1) {
        // Like a plain edit control: the unselected bytes of the selection's first and last rows.
        const TSelectedPosition& p = FSelectedPosition;
        Message.Result = GetSelectedData() ? length(p.EndRow) + p.StartPos - p.EndPos - 1 : length(FRow);
        return;
    }
    int row, index;
    RowWalk(FList.get(), std::max(offset, 0), row, index);
    Message.Result = length(row);
}

void TEditor::EMGetSel(TMessage& Message)
{
    const int start = SelStart();
    const int end = start + SelLength();
    if (auto* s = reinterpret_cast<int32_t*>(Message.WParam)) *s = start;
    if (auto* e = reinterpret_cast<int32_t*>(Message.LParam)) *e = end;
    Message.Result = MAKELPARAM(start, end);
}

void TEditor::EMSetSel(TMessage& Message)
{
    const int start = Signed(Message.WParam);
    const int end = static_cast<int>(Message.LParam);
    if (start == 0 && end == -1) {
        SelectAll();
    } else if (start == -1) {
        CleanSelection();
    } else {
        SetSelStart(std::min(start, end));
        const long long length = static_cast<long long>(std::max(start, end)) - std::min(start, end);
        SetSelLength(static_cast<int>(std::min<long long>(length, INT_MAX)));
    }
}

void TEditor::EMReplaceSel(TMessage& Message)
{
    // The message hands a zero-terminated text over.
    const char* text = reinterpret_cast<const char*>(Message.LParam);
    if (!FReadOnly) SetSelTextBuf(text ? std::string_view(text) : std::string_view());
}

void TEditor::EMScrollCaret(TMessage& Message)
{
    if (FRow < FTopRow || FRow > FTopRow + FRowCount - 1) SetTopRow(FRow - FRowCount / 3);
    if (FCol < FTopCol || FCol > FTopCol + FColCount - 1) SetTopCol(FCol - FColCount / 3);
    Message.Result = 0;
}

void TEditor::EMCharFromPos(TMessage& Message)
{
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) {
        Message.Result = -1;
        return;
    }
    int row, col;
    PosToRowCol(x, y, row, col, true);
    row = std::max(row, 0);
    col = std::max(col, 0);
    const std::string_view text = row < FList->GetCount() ? FList->GetView(row) : std::string_view();
    const AnsiString attr = StrToAttributes(text);
    if (col < static_cast<int>(attr.size()) && attr[static_cast<size_t>(col)] == '5') --col;
    const int byte = std::min(static_cast<int>(text.size()), col - IncludeCharCount(attr, '3', col));
    Message.Result = MAKELPARAM(OffsetOf(row, std::max(byte, 0)), row);
}

void TEditor::EMPosFromChar(TMessage& Message)
{
    int row, index;
    RowWalk(FList.get(), std::max(Signed(Message.WParam), 0), row, index);
    const std::string_view text = row < FList->GetCount() ? FList->GetView(row) : std::string_view();
    const int width = ExpandTabLength(text.substr(0, std::min(text.size(), static_cast<size_t>(index))));
    const int x = LeftMargin() + (width - FTopCol) * FColWidth;
    const int y = TopMargin() + (row - FTopRow) * GetRowHeight();
    Message.Result = MAKELPARAM(x, y);
}

// Text and clipboard --------------------------------------------------------------------------

void TEditor::WMGetText(TMessage& Message)
{
    Message.Result = 0;
    char* buffer = reinterpret_cast<char*>(Message.LParam);
    const intptr_t size = static_cast<intptr_t>(Message.WParam);
    // A buffer of no size has no room even for the terminating zero.
    if (!buffer || size <= 0) return;
    // Copied row by row, so a small buffer never costs a copy of the whole text.
    size_t room = static_cast<size_t>(size - 1), n = 0;
    for (int r = 0; r < FList->GetCount() && n < room; ++r) {
        const std::string_view t = FList->GetView(r);
        const size_t k = std::min(t.size(), room - n);
        std::memcpy(buffer + n, t.data(), k);
        n += k;
        if (FList->GetRows(r) == raCrlf)
            for (const char c : {'\r', '\n'})
                if (n < room) buffer[n++] = c;
    }
    buffer[n] = '\0';
    Message.Result = static_cast<LRESULT>(n);
}

void TEditor::WMGetTextLength(TMessage& Message) { Message.Result = FCreatingWindow ? 0 : GetTextLen(); }

void TEditor::WMSetText(TMessage& Message)
{
    if (FReadOnly) return;
    const char* text = reinterpret_cast<const char*>(Message.LParam);
    FLines->SetTextStr(text ? AnsiString(text) : AnsiString());
    Message.Result = 1;
}

void TEditor::WMClear(TMessage&)
{
    if (!FReadOnly) ClearSelection();
}

void TEditor::WMCopy(TMessage&)
{
    if (GetSelected()) CopyToClipboard();
    else Clipboard()->SetAsText(AnsiString());
}

void TEditor::WMCut(TMessage&)
{
    if (FReadOnly || !GetSelected()) Clipboard()->SetAsText(AnsiString());
    else CutToClipboard();
}

void TEditor::WMPaste(TMessage&)
{
    if (!FReadOnly) PasteFromClipboard();
}

// Notifications -------------------------------------------------------------------------------

// The margins fall back on the editor's colour where theirs are unset.
void TEditor::CMColorChanged(TMessage&)
{
    if (!HandleAllocated()) return;
    InitLeftbarEdge();
    InitRulerBitmaps();
    InitOriginBase();
    Invalidate();
}

void TEditor::CMCtl3DChanged(TMessage&)
{
    if (FBorderStyle == bsSingle && HandleAllocated()) RecreateWnd();
}

void TEditor::CMFontChanged(TMessage&)
{
    if (!HandleAllocated()) return;
    // The view starts at the left edge again, but the caret keeps its place in the text: the
    // view then goes as far as it needs to show the caret in the new character size, with the
    // focus or without (a settings dialog has it while the font changes).
    if (FScrollX > 0) SetTopCol(0);
    InitDrawInfo();
    InitScroll();
    // The default colours of the margins and the ruler's digits follow the font.
    InitLeftbarEdge();
    InitRulerBitmaps();
    InitOriginBase();
    ScrollToCaret();
    UpdateCaret();
}
