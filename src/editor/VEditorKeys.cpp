// TEditor's keyboard input: caret keys, Delete, typed characters with Backspace, Tab and Enter, and the input method's results.
#include <algorithm>

#include "editor/VEditor.h"
#include "editor/VEditorLocks.h"
#include "editor/veUtils.h"
#include "win/cp932.h"

namespace {

// GetKeyState sets the high bit of its result, which makes it negative, while the key is down.
bool KeyHeld(int VirtKey) { return GetKeyState(VirtKey) < 0; }

// A count of zero or below gives an empty string, so callers may pass differences that come out
// negative.
AnsiString Spaces(int N) { return AnsiString(static_cast<size_t>(std::max(N, 0)), ' '); }

// Byte length of the character that starts at byte I of S.
int CharLength(std::string_view S, int I)
{
    const size_t i = static_cast<size_t>(I);
    return cp932::IsLeadByte(static_cast<unsigned char>(S[i])) && i + 1 < S.size() ? 2 : 1;
}

// Byte index of the start of the character that ends at byte End of S (End > 0): the lead bytes
// before it tell whether its last byte is a second one, without a walk from the row's start.
int CharStartBefore(std::string_view S, int End) { return IsDBCS2(S, End) ? End - 2 : End - 1; }

}  // namespace

// Returns true for each message routed to its handler here; false leaves any other message to the
// caller.
bool TEditor::DispatchInputMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN: WMKeyDown(Message); return true;
    case WM_KEYUP: WMKeyUp(Message); return true;
    case WM_CHAR: WMChar(Message); return true;
    case WM_IME_STARTCOMPOSITION: WMImeStartComposition(Message); return true;
    case WM_IME_COMPOSITION: WMImeComposition(Message); return true;
    case WM_IME_NOTIFY: WMImeNotify(Message); return true;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return true;
    case WM_MOUSEMOVE: WMMouseMove(Message); return true;
    case WM_LBUTTONUP: WMLButtonUp(Message); return true;
    default: return false;
    }
}

// The byte index on the caret's row of the character at FCol, read from the attribute window
// around that column.
int TEditor::CaretByte() const { return AttrNear(FRow, FCol).Byte(FCol); }

// Keys ----------------------------------------------------------------------------------------

void TEditor::WMKeyDown(TMessage& Message)
{
    TCustomControl::Dispatch(Message);  // OnKeyDown, which may take the key away
    // Bit 30 of lParam is set when the key was already down, which means auto-repeat. It picks the
    // accelerated speeds and defers the input method's window update until WMKeyUp.
    FKeyRepeating = (static_cast<uint32_t>(Message.LParam) >> 30) & 1;
    const WORD key = static_cast<WORD>(Message.WParam);
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Shift without a selection starts one, and no Shift clears one. A hit selection is
        // cleared in both remaining cases, Shift with a selection or neither.
        if (shift && !GetSelected()) InitSelection();
        else if (!shift && GetSelected()) CleanSelection();
        else if (GetHitSelected()) CleanSelection();
        KeyMove(key, shift, ctrl);
        break;
    case VK_DELETE:
        KeyDelete();
        break;
    default:
        break;
    }
    // Zero marks the message as handled.
    Message.Result = 0;
}

void TEditor::KeyMove(WORD Key, bool Shift, bool Ctrl)
{
    const int count = FList->GetCount();
    TCaretLock caret(this);
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: {
        const int range = FKeyRepeating ? FSpeed->PageVerticalRangeAc() : FSpeed->PageVerticalRange();
        // The division comes first: with 21 visible rows and a range of 2, (21 - 1) / 2 * 2 = 20
        // rows.
        const int n = (FRowCount - 1) / 2 * range;
        PageVScroll(Key == VK_PRIOR ? -n : n);
        break;
    }
    case VK_END:
        // SetRow clamps to the row after the last, or to the last row when the text has no final
        // line end. The column then goes to that row's width, or 0 past the text.
        if (Ctrl) SetRow(count);
        SetCol(FRow < count ? RowWidth(FRow) : 0);
        break;
    case VK_HOME:
        if (Ctrl) SetRow(0);
        SetCol(0);
        break;
    case VK_LEFT:
        if (Ctrl) {
            int r = FRow, c = FCol;
            // The caret moves only when FindNextWordStart reports a new place.
            if (FindNextWordStart(r, c, -1)) SetRowCol(r, c);
        } else if (FCol > 0) {
            SetCol(FCol - 1);
        } else if (FRow > 0 && (FCaret->NextLine() || ListRows(FRow - 1) == raWrapped)) {
            SetRowCol(FRow - 1, RowWidth(FRow - 1));
        }
        break;
    case VK_UP: {
        if (FRow <= 0) break;
        // The accelerated step applies only while repeating on the top visible row, where each
        // step scrolls the view.
        const int s = FKeyRepeating && FRow == FTopRow ? FSpeed->CaretVerticalAc() : 1;
        if (Ctrl) {
            SetTopRow(FTopRow - s);
            // Ctrl scrolls the view up; the caret follows by the same step only if it has dropped
            // below the visible rows.
            if (FRow > FTopRow + FRowCount - 1) SetRow(FRow - s);
        } else {
            SetRow(FRow - s);
        }
        break;
    }
    case VK_RIGHT:
        if (Ctrl) {
            int r = FRow, c = FCol;
            if (FindNextWordStart(r, c, 1)) SetRowCol(r, c);
        } else {
            const int old = FCol;
            SetCol(FCol + 1);
            const TRowAttribute a = ListRows(FRow);
            // SetCol leaves FCol unchanged when the row allows no further column. Only then, and
            // unless the row is the last one without a line end, does the caret go to the next
            // row's start.
            if (FCol == old && FRow < count && a != raEof && (FCaret->NextLine() || a == raWrapped))
                SetRowCol(FRow + 1, 0);
        }
        break;
    case VK_DOWN: {
        const int s = FKeyRepeating && FRow == FTopRow + FRowCount - 1 ? FSpeed->CaretVerticalAc() : 1;
        if (Ctrl) {
            SetTopRow(FTopRow + s);
            if (FRow < FTopRow) SetRow(FRow + s);
        } else if (ListRows(FRow) != raEof) {
            SetRow(FRow + s);
        }
        break;
    }
    default:
        break;
    }
    // With Shift the selection is extended to wherever the caret ended up.
    if (Shift) SetSelection();
}

void TEditor::KeyDelete()
{
    if (FReadOnly) return;
    if (GetSelected()) {
        DeleteSelection();
        return;
    }
    if (GetHitSelected()) CleanSelection();
    const int count = FList->GetCount();
    // On the row after the text there is nothing to delete.
    if (FRow < 0 || FRow >= count) return;
    const std::string_view s = FList->GetView(FRow);
    const int len = static_cast<int>(s.size());
    const TAttrNear attr = AttrNear(FRow, FCol);
    TCaretLock caret(this);
    // The caret stands before the row's last byte, so one character follows it.
    if (attr.Byte(FCol) < len) {
        // Out of a tab's filler onto the tab itself.
        int col = FCol;
        while (col > 0 && attr.At(col) == '3') --col;
        if (col != FCol) SetCol(col);
        const size_t i = static_cast<size_t>(attr.Byte(col));
        const int offset = GetSelIndex(0, FRow, col);
        AnsiString text;
        text.reserve(s.size() + 2);
        // CharLength removes both bytes of a double-byte character.
        text.append(s.substr(0, i)).append(s.substr(i + static_cast<size_t>(CharLength(s, static_cast<int>(i)))));
        FList->CheckCrlf(FRow, text);
        // UpdateList takes the first row and how many rows the new text replaces: 1 here, 2 when
        // two rows are joined below.
        FList->UpdateList(FRow, 1, text);
        // The caret is put back by text offset, because the edit may re-wrap the rows and move its
        // row and column.
        SetSelIndex(0, offset);
        return;
    }
    // The last row without a line end has no following row to take in.
    if (FList->GetRows(FRow) == raEof) return;
    // At or beyond the end: the row, padded up to the caret, takes in the next one.
    const int offset = GetSelIndex(0, FRow, FCol);
    // Example: row "ab", two columns wide, with the caret at column 5, gets 3 spaces before the
    // next row is appended.
    const int pad = std::max(0, FCol - ExpandTabLength(s));
    const std::string_view next = FRow < count - 1 ? FList->GetView(FRow + 1) : std::string_view();
    AnsiString text;
    text.reserve(s.size() + static_cast<size_t>(pad) + next.size() + 2);
    text.append(s).append(static_cast<size_t>(pad), ' ');
    if (FRow < count - 1) {
        text.append(next);
        FList->CheckCrlf(FRow + 1, text);
        FList->UpdateList(FRow, 2, text);
    } else {
        // No row follows, so only this row is replaced.
        FList->UpdateList(FRow, 1, text);
    }
    SetSelIndex(0, offset);
}

void TEditor::WMKeyUp(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    FKeyRepeating = false;
    // An input method window update deferred while the key repeated is done now.
    if (FImePending) SetImeComposition();
    Message.Result = 0;
}

// Characters ----------------------------------------------------------------------------------

void TEditor::WMChar(TMessage& Message)
{
    // The flag is read before OnKeyPress runs, so what the handler does with it leaves this
    // character's handling unchanged.
    const bool echo = FImeEcho;
    TCustomControl::Dispatch(Message);  // OnKeyPress, which may change or cancel the character
    Message.Result = 0;
    if (echo) return;
    const unsigned code = static_cast<unsigned>(Message.WParam) & 0xFF;
    switch (code) {
    case 8:
        KeyBackSpace();
        return;
    case 9:
        // Tab is typed only without Shift or Ctrl, on an editable control that wants tabs.
        if (!KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !FReadOnly && FWantTabs) KeyTab();
        return;
    case 13:
        // With Shift, KeyReturn inserts an indented empty line above the current line instead of
        // splitting the row.
        KeyReturn(KeyHeld(VK_SHIFT));
        return;
    default:
        break;
    }
    if (cp932::IsLeadByte(static_cast<unsigned char>(code))) {
        // A double-byte character is one unit: its trail byte waits in the queue. Alone, the
        // lead byte is dropped.
        TMessage next;
        // The trail byte is only peeked at first. If no WM_CHAR follows, the lead byte is dropped.
        if (!HandleAllocated() || !PeekMessage(next, Handle(), WM_CHAR, WM_CHAR, PM_NOREMOVE)) return;
        const unsigned trail = static_cast<unsigned>(next.WParam) & 0xFF;
        // A byte below 0x40 cannot be a second byte. It stays in the queue and is handled as its
        // own character.
        if (trail < 0x40) return;
        PeekMessage(next, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
        // The trail byte is removed before the read-only check, so it is consumed even when
        // nothing is typed.
        if (FReadOnly) return;
        TypeChars(AnsiString{static_cast<char>(code), static_cast<char>(trail)});
        return;
    }
    // Other control codes are ignored.
    if ((code >= 0x20 && code <= 0x7E) || code >= 0xA0) {
        if (FReadOnly) return;
        TypeChars(AnsiString(1, static_cast<char>(code)));
    }
}

void TEditor::TypeChars(const AnsiString& S)
{
    // A window position deferred during key repeat is brought to the caret before the text goes
    // in.
    if (FImePending) SetImeComposition();
    PutStringToLine(S);
}

void TEditor::KeyTab()
{
    const int n = TabDistance(FCol);
    // In overwrite mode Tab only moves the caret to the next tab stop.
    if (FOverWrite) SetCol(FCol + n);
    else if (FCaret->SoftTab()) PutStringToLine(Spaces(n));
    else PutStringToLine("\t");
}

void TEditor::KeyReturn(bool Shift)
{
    if (FReadOnly) return;
    if (GetSelected()) {
        // Shift+Enter does nothing over a selection; plain Enter replaces the selection with the
        // new line.
        if (Shift) return;
        DeleteSelection();
    }
    if (GetHitSelected()) CleanSelection();
    const int count = FList->GetCount();
    if (FRow >= count) {
        TCaretLock caret(this);
        TUnderlineLock underline(this);
        // The caret on the row after the text gets a line end appended to the text, and moves onto
        // the new row.
        FList->UpdateList(count, 0, "\r\n");
        SetRowCol(FRow + 1, 0);
        return;
    }
    if (FOverWrite) {
        // Overwrite mode moves to the next row's start without editing.
        SetRowCol(FRow + 1, 0);
        return;
    }
    const std::string_view s = FList->GetView(FRow);
    // Clamped because the caret may stand beyond the row's text.
    const size_t i = static_cast<size_t>(std::min(CaretByte(), static_cast<int>(s.size())));
    // The first row of the logical line containing the caret's row, whose indent decides the new
    // indent.
    const int line = FList->RowStart(FRow);
    int w = 0;
    if (FCaret->AutoIndent()) {
        const int t = TabbedTopSpace(FList->GetView(line));
        // On the line's first row the indent is capped at the caret column. Example: an 8-column
        // indent split at column 4 indents the new line by 4.
        if (t > 0) w = FRow == line ? std::min(FCol, t) : t;
        else if (FCaret->PrevSpaceIndent() && FRow == line && s.empty()) w = std::max(0, PrevTopSpace(line));
    }
    const int tabs = TabSpaceCount();
    // Example: width 10 with 4-column tabs gives two tabs and two spaces.
    const AnsiString indent = FCaret->TabIndent() ? AnsiString(static_cast<size_t>(w / tabs), '\t') + Spaces(w % tabs)
                                                   : Spaces(w);
    const int indentLen = static_cast<int>(indent.size());
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    if (Shift) {
        FList->UpdateList(line, 0, indent + "\r\n");
        // The new line goes in before the line's first row, and the caret lands after its indent.
        SetSelIndex(line, indentLen);
        return;
    }
    // The caret's offset from the line start, plus 2 bytes for the line end and the indent's
    // bytes. The column is capped at the text's width, so a caret beyond the end maps to the end.
    const int target = GetSelIndex(line, FRow, std::min(ExpandTabLength(s), FCol)) + 2 + indentLen;
    AnsiString text;
    text.reserve(s.size() + indent.size() + 4);
    text.append(s.substr(0, i)).append("\r\n").append(indent).append(s.substr(i));
    FList->CheckCrlf(FRow, text);
    FList->UpdateList(FRow, 1, text);
    SetSelIndex(line, target);
}

void TEditor::KeyBackSpace()
{
    if (FReadOnly) return;
    if (GetSelected()) {
        DeleteSelection();
        return;
    }
    const int count = FList->GetCount();
    if (count == 0) {
        // With no text the caret only moves left; SetCol stops at column 0.
        SetCol(FCol - 1);
        return;
    }
    if (GetHitSelected()) CleanSelection();
    const std::string_view s = FRow < count ? FList->GetView(FRow) : std::string_view();
    const int len = static_cast<int>(s.size());
    const TAttrNear attr = AttrNear(FRow, FCol);
    // A caret inside a tab's filler stands behind the tab.
    const bool inFiller = attr.At(FCol) == '3';
    // Inside a tab's filler, the byte index points at the tab; one more makes the tab the
    // character removed.
    const int i = attr.Byte(FCol) + (inFiller ? 1 : 0);
    const int t = TabbedTopSpace(s);
    // Unindent needs the option on and the caret past the row's start. The indent must also be -1
    // from TabbedTopSpace, or sit at the caret's column, or fill the row's whole width.
    if (i > 0 && FCaret->BackSpaceUnIndent() && (t == -1 || FCol == t || ExpandTabLength(s) == t)) {
        const int width = ExpandTabLength(s);
        // Back to the indent of the nearest row above that is indented less.
        const int line = FList->RowStart(FRow);
        int u = 0;
        for (int r = FRow - 1; r >= 0; --r) {
            const int w = TabbedTopSpace(FList->GetView(r));
            // Rows after the line's first row count only when indented; the first row and rows
            // above also count with an indent of 0.
            if (r > line ? (w > 0 && w < FCol) : (w >= 0 && w < FCol)) {
                u = w;
                break;
            }
        }
        TCaretLock caret(this);
        // The text does not reach column u, so only the caret moves.
        if (width <= u) {
            SetCol(u);
            return;
        }
        // The columns u .. caret go; a character cut at either edge leaves blanks for its part
        // outside them.
        AnsiString text;
        int col = 0;
        for (int b = 0; b < len;) {
            const int n = CharLength(s, b);
            const int c1 = s[static_cast<size_t>(b)] == '\t' ? col + TabDistance(col) : col + n;
            // Example: a tab at column 2 reaching column 4, with u = 3 and the caret at 8, becomes
            // one space for column 2, and nothing after it.
            if (c1 <= u || col >= FCol) text.append(s, static_cast<size_t>(b), static_cast<size_t>(n));
            else text += Spaces(std::min(c1, u) - col) + Spaces(c1 - std::max(col, FCol));
            col = c1;
            b += n;
        }
        FList->CheckCrlf(FRow, text);
        FList->UpdateList(FRow, 1, text);
        SetCol(u);
        return;
    }
    if (i > 0) {
        if (i > len) {
            // Beyond the row's text, Backspace only moves the caret left.
            SetCol(FCol - 1);
            return;
        }
        const int end = i;
        const int start = CharStartBefore(s, end);
        // The caret lands where the removed character began.
        const int offset = GetSelIndex(0, FRow, 0) + start;
        AnsiString text;
        text.reserve(s.size() + 2);
        text.append(s.substr(0, static_cast<size_t>(start))).append(s.substr(static_cast<size_t>(end)));
        TCaretLock caret(this);
        FList->CheckCrlf(FRow, text);
        FList->UpdateList(FRow, 1, text);
        SetSelIndex(0, offset);
        return;
    }
    // At the start of the first row there is nothing before the caret.
    if (FRow == 0) return;
    // At the start of a row: the line end above goes, or on a wrapped row the last character
    // of the row above.
    const int p = FRow - 1;
    AnsiString kept = FList->Get(p);
    if (FList->GetRows(p) == raWrapped && !kept.empty())
        kept.erase(static_cast<size_t>(CharStartBefore(kept, static_cast<int>(kept.size()))));
    const int offset = GetSelIndex(0, p, 0) + static_cast<int>(kept.size());
    TCaretLock caret(this);
    TUnderlineLock underline(this);
    if (FRow >= count) {
        // From the row after the text, only the row above is replaced.
        FList->UpdateList(p, 1, kept);
    } else {
        AnsiString text = std::move(kept);
        text.append(s);
        FList->CheckCrlf(FRow, text);
        FList->UpdateList(p, 2, text);
    }
    SetSelIndex(0, offset);
}

// Input method --------------------------------------------------------------------------------

void TEditor::WMImeStartComposition(TMessage& Message)
{
    // What is being composed shows at the caret, in the editor's font.
    SetImeComposition();
    TCustomControl::Dispatch(Message);
}

// The result is inserted whole, one undo step; its bytes echoed as characters are skipped.
void TEditor::WMImeComposition(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    // Only a finished result is inserted; the composition's intermediate updates are left to the
    // default handling.
    if (!(Message.LParam & GCS_RESULTSTR) || FReadOnly || !HandleAllocated()) return;
    const AnsiString s = ImmGetResultString(Handle());
    if (s.empty()) return;
    // The skip count is set before the insertion, so the echoed bytes that follow are ignored.
    FImeSkipCount = static_cast<int>(s.size());
    PutStringToLine(s);
    if (OnImeResult) OnImeResult(this);
}

void TEditor::WMImeNotify(TMessage& Message)
{
    // Opening and closing the candidate list share the caret lock count. CaretEndUpdate ignores a
    // close when the count is already zero.
    TCustomControl::Dispatch(Message);
    // The caret hides while the candidate list is open.
    if (Message.WParam == IMN_OPENCANDIDATE) CaretBeginUpdate();
    else if (Message.WParam == IMN_CLOSECANDIDATE) CaretEndUpdate();
}
