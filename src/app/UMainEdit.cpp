// The main window's side of its editor: event handlers, smart selection, and the Edit, Find and conversion commands.
#include <algorithm>
#include <functional>
#include <vector>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "css/Tstyleinspector.h"
#include "html/EditorSelection.h"
#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "files/Tsearch.h"
#include "html/Thtmlmethod.h"
#include "sensors/Tsensor.h"
#include "script/Tkvsscript.h"
#include "stores/UClipLog.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Settings file read by the editing commands; ClickableLink, JumpTag and the smart-select switches
// default to on when absent.
const char* const kIni = "Kelvadore.ini";
// Token kinds reported by the editor for a web address and for a mail address; a mail token is
// opened with "mailto:" in front.
constexpr uint8_t kTokenUrl = 21;
constexpr uint8_t kTokenMail = 22;

// Length bytes of the editor's text from the absolute offset Start.
AnsiString TextRange(TEditor* Editor, int Start, int Length) { return Editor->ListStore()->TextRange(Start, Length); }

}  // namespace

// Status bar --------------------------------------------------------------------------------------

void TMain::SetStatusText(int Panel, const AnsiString& Text)
{
    // Panels past the end are ignored, and identical text is not set again.
    if (Panel < StatusBar->PanelCount() && StatusBar->Panels(Panel)->Text() != Text)
        StatusBar->Panels(Panel)->SetText(Text);
}

void TMain::RepaintStatusBar() { StatusBar->Invalidate(); }

// Editor events -----------------------------------------------------------------------------------

void TMain::MemoChange(TObject*) { MarkActiveModified(); }

void TMain::MemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Every press ends the typing aids' lists, whatever the script then decides.
    if (SmartEdit) SmartEdit->Hide(Sender);
    if (KeyAssist) KeyAssist->Hide(Sender);
    // A right press with no selection moves the caret to the clicked point first, so the script
    // and the following action work where the user clicked. A double-click leaves the caret alone.
    if (!Memo->Selected() && !(Shift & ssDouble) && (Shift & ssRight)) {
        int row = 0, col = 0;
        Memo->PosToRowCol(X, Y, row, col, true);
        Memo->SetRowCol(row, col);
    }
    TKvsScript::EventInfo info;
    info.X = X;
    info.Y = Y;
    info.Button = Button;
    info.Shift = Shift;
    // A script that returns false cancels the default action. With no script, the default always
    // runs.
    if (Script && !Script->FireEvent(Sender, 3, info)) return;
    EditorMouseDownAction(Memo, Shift, X, Y);
}

void TMain::EditorMouseDownAction(TEditor* Editor, TShiftState Shift, int X, int Y)
{
    // A double-click smart-selects. A Ctrl-click on an address or mail token opens it, unless
    // ClickableLink is 0.
    if (Shift & ssDouble) {
        SmartSelect(Editor, Shift);
    } else if (Shift & ssCtrl) {
        AnsiString text;
        const int kind = TokenKindAt(Editor, X, Y, &text);
        if ((kind == kTokenMail || kind == kTokenUrl) && ReadIniInteger(kIni, "EDITOR", "ClickableLink", 1) != 0) {
            Editor->CleanSelection();
            // The hourglass shows while the shell call runs.
            Editor->SetCursor(crHourGlass);
            ShellOpen(Editor, kind == kTokenMail ? "mailto:" + text : text);
            Editor->SetCursor(crDefault);
        }
    }
}

void TMain::MemoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Script) return;
    TKvsScript::EventInfo info;
    info.X = X;
    info.Y = Y;
    info.Button = Button;
    info.Shift = Shift;
    // Mouse-up only notifies the script; there is no default action.
    Script->FireEvent(Sender, 4, info);
}

void TMain::MemoMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    // Focus follows the mouse only while this window is active.
    if (Active() && !Memo->Focused() && Memo->CanFocus()) Memo->SetFocus();
    EditorMouseCursor(Memo, Shift, X, Y);
}

void TMain::EditorMouseCursor(TEditor* Editor, TShiftState Shift, int X, int Y)
{
    // With Ctrl held over a link the cursor becomes a hand, consistent with the Ctrl-click in
    // EditorMouseDownAction.
    if (Shift & ssCtrl) {
        const int kind = TokenKindAt(Editor, X, Y, nullptr);
        if ((kind == kTokenMail || kind == kTokenUrl) && ReadIniInteger(kIni, "EDITOR", "ClickableLink", 1) != 0) {
            Editor->SetCursor(crHandPoint);
            return;
        }
    }
    TEditorCaret* caret = Editor->Caret();
    switch (Editor->CursorState()) {
    case mcClient: Editor->SetCursor(crDefault); break;
    case mcLeftMargin: Editor->SetCursor(caret->Cursors()->LeftMarginCursor()); break;
    case mcTopMargin: Editor->SetCursor(caret->Cursors()->TopMarginCursor()); break;
    case mcInSel: Editor->SetCursor(caret->Cursors()->InSelCursor()); break;
    // During a drag the cursor is set on Screen, not the editor, so it holds across the whole
    // application.
    case mcDragging: Screen->SetCursor(caret->Cursors()->DragSelCursor()); break;
    case mcDraggingCopy: Screen->SetCursor(caret->Cursors()->DragSelCopyCursor()); break;
    }
}

void TMain::MemoMouseWheelDown(TObject*, TShiftState, TPoint, bool&)
{
    // Each wheel notch scrolls one line. Handled is left unset.
    Memo->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
}

void TMain::MemoMouseWheelUp(TObject*, TShiftState, TPoint, bool&) { Memo->Perform(WM_VSCROLL, SB_LINEUP, 0); }

void TMain::MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    // Saved because MemoKeyPress receives no shift state, and EditorTabKey needs one.
    LastKeyShift = Shift;
    // The typing aids see the key first; a key they take goes no further.
    if (SmartEdit) SmartEdit->KeyDown(Sender, Key, Shift);
    if (KeyAssist) KeyAssist->KeyDown(Key, Shift);
    // A key zeroed by a typing aid stops here.
    if (Key == 0) return;
    // The application key is sent to the script as a right press at 0,0, with ssRight added to the
    // shift state.
    if (Key == VK_APPS) {
        if (Script) {
            TKvsScript::EventInfo info;
            info.X = 0;
            info.Y = 0;
            info.Button = mbRight;
            info.Shift = Shift | ssRight;
            Script->FireEvent(Sender, 3, info);
        }
        return;
    }
    const bool shift = Shift & ssShift;
    if (Key == VK_ESCAPE && Memo->Selected()) {
        Memo->CleanSelection();
    } else if (Key == VK_CAPITAL && shift) {
        RepaintStatusBar();
    } else if (Key >= VK_F1 && Key <= VK_F1 + 11 && shift) {
        // Shift+F1 to Shift+F12 insert clip 0 to 11. The clip must exist: Shift+F3 with two clips
        // inserts nothing.
        if (ClipLogForm && Key - VK_F1 < ClipLogForm->ClipCount())
            Memo->SetSelText(ClipLogForm->Clip(Key - VK_F1)->Caption());
    } else if (EditorCommonKey(Memo, Key, Shift) && Key == VK_INSERT && !shift) {
        RepaintStatusBar();
    }
}

// Returns true when the key was acted on. Only Shift+Delete zeroes Key.
bool TMain::EditorCommonKey(TEditor* Editor, WORD& Key, TShiftState Shift)
{
    const bool shift = Shift & ssShift;
    if (Key == VK_INSERT && !shift) {
        Editor->SetOverWrite(!Editor->OverWrite());
    } else if (Key == VK_INSERT && shift) {
        Editor->PasteFromClipboard();
    } else if (Key == VK_DELETE && shift && !(Shift & ssCtrl) && Editor->Selected()) {
        Key = 0;
        Editor->CutToClipboard();
    } else if (Key == VK_TAB && (Shift & ssCtrl) && (Shift & ssAlt)) {
        if (shift) AppInfo->MarkLeftTab();
        else AppInfo->MarkRightTab();
    } else {
        return false;
    }
    return true;
}

void TMain::MemoKeyUp(TObject*, WORD& Key, TShiftState)
{
    // While the smart-edit list is showing, key assist is not told of the key-up.
    if (KeyAssist && !(SmartEdit && SmartEdit->Showing())) KeyAssist->KeyUp(Key);
    // NumLock and key code 146 repaint the status bar.
    if (Key == VK_NUMLOCK || Key == 146) {
        RepaintStatusBar();
    } else if (Key != VK_TAB && AppInfo) {
        // Any key-up other than Tab calls ActivateMarkedTab.
        AppInfo->ActivateMarkedTab();  // releasing Ctrl or Alt completes Ctrl+Alt+Tab
    }
}

void TMain::MemoKeyPress(TObject* Sender, char& Key)
{
    // The typing aids take the character first: smart edit only while key assist's list is away.
    if (SmartEdit && !(KeyAssist && KeyAssist->Showing())) SmartEdit->KeyPress(Sender, Key);
    if (KeyAssist) KeyAssist->KeyPress(Key);
    if (Key == 0) return;
    // Called with the shift state saved in MemoKeyDown.
    EditorTabKey(Memo, Key, LastKeyShift);
}

void TMain::EditorTabKey(TEditor* Editor, char& Key, TShiftState Shift)
{
    if (Key != '\t') return;
    // With a selection, Tab indents the selected rows and Shift+Tab unindents them.
    if (Editor->Selected()) {
        Key = 0;
        if (Shift & ssShift) Editor->SelTabUnIndent();
        else Editor->SelTabIndent();
        return;
    }
    int start = 0, length = 0;
    // start is one past the tag's "<" and length spans the whole tag. For "<P>" at offset 10,
    // start is 11 and length is 3.
    if (!THtmlMethod::FindEnclosingPairAtCaret(Editor, start, length, "<", ">")) return;
    const AnsiString tag = TextRange(Editor, start - 1, length);
    // Inside a comment Tab is left to the editor.
    if (htmltext::StartsWith(tag, "<!--") || htmltext::EndsWith(tag, "-->")) return;
    if (ReadIniInteger(kIni, "CARET", "JumpTag", 1) == 0) return;
    Key = 0;
    // Tab moves the caret just past ">" and Shift+Tab moves it before "<": offset 13 and offset 10
    // for the "<P>" above.
    Editor->SetSelection((Shift & ssShift) ? start - 1 : start - 1 + length, 0);
}

void TMain::MemoResize(TObject*)
{
    // The settings file is opened once for both wrap keys.
    TIniFile ini(ResolveIniFile(kIni));
    if (ini.ReadInteger("WRAP", "AutoWrap", 0) != 0 && ini.ReadInteger("WRAP", "LimitedWrap", 0) == 0) {
        // With automatic wrap and no limited wrap, lines wrap at the visible column count, at most
        // 250: 300 columns wrap at 250. Only a vertical scroll bar is kept.
        Memo->WrapOption()->SetWrapByte(std::min(Memo->ColCount(), 250));
        if (Memo->ScrollBars() != ssVertical) Memo->SetScrollBars(ssVertical);
    } else if (Memo->ScrollBars() == ssVertical) {
        Memo->SetScrollBars(ssBoth);
    }
}

void TMain::MemoCaretMoved(TObject*)
{
    // Nothing while the search engine replaces fast; the style inspector follows the caret
    // unless a rule is being rewritten.
    if (Search && Search->Option.Fast) return;
    // The argument 1 is passed on to ReflectCaret.
    if (Inspector && !(HtmlMethod && HtmlMethod->UpdatingRule)) Inspector->ReflectCaret(1);
    // Panel 7 shows a 1-based row and column: the caret at row 0, col 4 shows as row 1, column 5.
    SetStatusText(7, "行:" + IntToStr(Memo->Row() + 1) + " 桁:" + IntToStr(Memo->Col() + 1));
}

void TMain::MemoSelectionChange(TObject*, bool)
{
    // The fast replace refreshes the buttons once it is done, not for every hit.
    if (Search && Search->Option.Fast) return;
    // Outside a fast replace, each selection change refreshes the tool buttons.
    UpdateToolButtons();
}

void TMain::OpenLink(const AnsiString& Address) { ShellOpen(Memo, Address); }

// Token picking -----------------------------------------------------------------------------------

int TMain::TokenKindAt(TEditor* Editor, int X, int Y, AnsiString* Text)
{
    // Text is filled only for address and mail tokens, and only when the caller passed a string.
    const int kind = Editor->TokenFromPos(TPoint{X, Y});
    // The bracketed form of the token under the point is taken.
    if (Text && (kind == kTokenUrl || kind == kTokenMail)) *Text = Editor->TokenStringBracketFromPos(TPoint{X, Y});
    return kind;
}

AnsiString TMain::TokenAtCaret(TEditor* Editor)
{
    AnsiString text = Editor->TokenStringFromCaret();
    const uint8_t kind = Editor->TokenFromCaret();
    // A quoted attribute value loses its quotes.
    if (kind != kTokenUrl && kind != kTokenMail && std::count(text.begin(), text.end(), '"') >= 2 &&
        htmltext::EndsWith(text, "\"")) {
        // The last character, a quote, is removed first, and then the first quote. For
        // href="a.html" the result is href=a.html.
        text.pop_back();
        text.erase(text.find('"'), 1);
    }
    return text;
}

// Smart selection ---------------------------------------------------------------------------------

void TMain::SmartSelect(TEditor* Editor, TShiftState Shift)
{
    // Order of preference: a link token, then the tag under the caret, then a CSS value, then with
    // Ctrl the text between tags, and last the word.
    if (!Editor) return;
    int start = 0, length = 0;
    bool selected = false;
    auto selectWhole = [&](int S, int L) {
        // Selects the span including both delimiters, since start is one past the opening one.
        Editor->SetSelection(S - 1, L);
        selected = true;
    };
    auto selectInside = [&](int S, int L) {
        // Selects only what lies between the delimiters. For ":red;" this is "red".
        Editor->SetSelection(S, L - 2);
        selected = true;
    };
    const uint8_t kind = Editor->TokenFromCaret();
    if (kind == kTokenUrl || kind == kTokenMail) {
        Editor->SelectTokenFromCaret();
        return;
    }
    if (THtmlMethod::FindEnclosingPairAtCaret(Editor, start, length, "<", ">") &&
        ReadIniInteger(kIni, "CARET", "SmartTagSelect", 1) != 0) {
        // The tag as the markup reader reads it: the caret inside a quoted value (either quote,
        // over line breaks) selects the value's text, on the element's name the tag or the
        // element; elsewhere (a name, an unquoted value) the word.
        const AnsiString tag = TextRange(Editor, start - 1, length);
        const htmltext::TTagParts parts = htmltext::ReadTagParts(tag);
        // The caret's offset within the tag, counted from its "<".
        const size_t caret = static_cast<size_t>(Editor->SelStart() - (start - 1));
        const auto value = std::find_if(parts.Attributes.begin(), parts.Attributes.end(), [&](const htmltext::TTagAttribute& a) {
            // The caret must lie strictly after the opening quote's offset and before the value's
            // end.
            return a.Quoted && a.ValueAt < caret && caret < a.ValueEnd;
        });
        if (value != parts.Attributes.end()) {
            // The selection skips the quotes. In <a href="x.htm"> the value's quote is at offset 8
            // and its end at 15, so the 5 characters x.htm are selected.
            Editor->SetSelection(start + static_cast<int>(value->ValueAt), static_cast<int>(value->ValueEnd - value->ValueAt) - 2);
            selected = true;
        } else {
            if (!htmltext::StartsWith(tag, "<!--")) {
                const AnsiString name = tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt);
                // A caret past the element name selects nothing here and falls through to the
                // later rules.
                if (caret <= parts.ElementEnd) {
                    const bool whole =
                        (ReadIniInteger(kIni, "CARET", "ProperySelectTag", 0) != 0) != ((Shift & ssCtrl) != 0);
                    int end = -1;  // the offset just past the element's end tag
                    // A closing tag or a tag with no name selects just the tag.
                    if (whole && !htmltext::StartsWith(tag, "</") && !name.empty()) {
                        // The element's tags after this one, as the markup reader reads the text
                        // (none in a comment, a script or a value): openings and closings pair
                        // off like brackets; the first closing left over ends the element.
                        const htmltext::TTextRange range = editsel::RangeOf(Editor);
                        int depth = 0;
                        htmltext::ForEachMarkup(
                            range, start - 1 + length, Editor->ListStore()->TextLength(),
                            [&](htmltext::TMarkup Kind, int Open, int Close) {
                                if (Kind != htmltext::TMarkup::Tag) return true;
                                const AnsiString t = range(Open, Close - Open + 1);
                                const htmltext::TTagParts p = htmltext::ReadTagParts(t);
                                // Names are compared without regard to case, so <DIV> and </div>
                                // pair up.
                                if (!AnsiSameText(t.substr(p.ElementAt, p.ElementEnd - p.ElementAt), name)) return true;
                                if (!htmltext::StartsWith(t, "</")) {
                                    ++depth;
                                    return true;
                                }
                                // Post-decrement: in <div><div></div></div>, the inner closing tag
                                // drops depth from 1 to 0 and the scan continues; the outer one
                                // ends the element.
                                if (depth-- > 0) return true;
                                end = Close + 1;
                                return false;
                            },
                            editsel::KeyOf(Editor));
                    }
                    // No matching closing tag was found, so only the tag itself is selected.
                    if (end < 0) selectWhole(start, length);
                    else {
                        // The selection runs from the opening "<" to just past the end tag's ">".
                        Editor->SetSelection(start - 1, end - (start - 1));
                        selected = true;
                    }
                }
            }
        }
    }
    // A declaration's value, only inside a CSS rule as the style inspector finds it: in a page,
    // braces of its text or of a script are none.
    if (!selected && ReadIniInteger(kIni, "CARET", "SmartCssSelect", 0) != 0 &&
        THtmlMethod::FindRuleAtCaret(Editor, start, length, Editor != Memo || !AppInfo || THtmlMethod::IsStyleSheetPath(AppInfo->GetActivePath())) &&
        THtmlMethod::FindEnclosingPairAtCaret(Editor, start, length, ":", ";"))
        selectInside(start, length);
    // A Ctrl double-click outside a tag selects the text between the nearest ">" and "<".
    if (!selected && (Shift & ssCtrl) && THtmlMethod::FindEnclosingPairAtCaret(Editor, start, length, ">", "<"))
        selectInside(start, length);
    // When no other rule applied, the word at the caret is selected.
    if (!selected) Editor->SelectWordFromCaret();
}

// Editor services ---------------------------------------------------------------------------------

void TMain::SelectLine(TEditor* Editor) { editsel::SelectRow(Editor); }

void TMain::SwapClipboard(TEditor* Editor) { editsel::SwapClipboard(Editor); }

void TMain::PasteFromFile(TEditor* Editor, TOpenDialog* Dialog)
{
    // Cancelling the dialog leaves the text as it was.
    if (!Dialog || !Dialog->Execute()) return;
    TStringList lines;
    lines.LoadFromFile(Dialog->FileName());
    AnsiString text;
    // Every line, the last included, is followed by CR LF.
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
    Editor->SetSelText(text);
}

// Edit menu ---------------------------------------------------------------------------------------

void TMain::EditMenuClick(TObject*)
{
    // Copy, cut and delete go by the selection's length. The word and line commands are offered
    // only without a selection.
    const bool selection = Memo->SelLength() != 0;
    Item("EditUndo")->SetEnabled(Memo->CanUndo());
    Item("EditRedo")->SetEnabled(Memo->CanRedo());
    for (const char* name : {"EditCopy", "EditCut", "DeleteSelText"}) Item(name)->SetEnabled(selection);
    for (const char* name : {"DeleteWord", "SelectLineUnderPos", "SelectWordUnderPos"})
        Item(name)->SetEnabled(!Memo->Selected());
    Item("BoxSelectionMode")->SetChecked(ReadIniInteger(kIni, "CARET", "SelectionMode", 0) != 0);
    Item("EnableWordWrap")->SetChecked(Memo->WordWrap());
    // Paste needs text on the clipboard that is not empty.
    Item("EditPaste")->SetEnabled(Clipboard()->HasFormat(CF_TEXT) && !Clipboard()->AsText().empty());
}

void TMain::EditUndoClick(TObject*)
{
    Memo->Undo();
    UpdateToolButtons();
    // The inspector follows the caret, which undo may have moved.
    if (Inspector) Inspector->ReflectCaret(1);
}

void TMain::EditRedoClick(TObject*)
{
    Memo->Redo();
    UpdateToolButtons();
    if (Inspector) Inspector->ReflectCaret(1);
}
void TMain::EditCutClick(TObject*) { Memo->CutToClipboard(); }
void TMain::EditCopyClick(TObject*) { Memo->CopyToClipboard(); }
void TMain::EditPasteClick(TObject*) { Memo->PasteFromClipboard(); }
void TMain::ReplaceClipMenuClick(TObject*) { SwapClipboard(Memo); }
void TMain::PasteFromFileMenuClick(TObject*) { PasteFromFile(Memo, OpenDialog); }
void TMain::SelectAllTextClick(TObject*) { Memo->SelectAll(); }
void TMain::SelectLineUnderPosClick(TObject*) { SelectLine(Memo); }
// No Ctrl in the shift state, so whole-element selection follows only the ProperySelectTag
// setting.
void TMain::SelectWordUnderPosClick(TObject*) { SmartSelect(Memo, 0); }
void TMain::DeleteSelTextClick(TObject*) { Memo->ClearSelection(); }

void TMain::DeleteWordClick(TObject*)
{
    // Selects as a double-click would, so inside a tag this deletes a value, a tag or a whole
    // element.
    SmartSelect(Memo, 0);
    Memo->ClearSelection();
}

void TMain::BoxSelectionModeClick(TObject*)
{
    // A stored 0 becomes 1 (box), and any other stored value becomes 0 (line).
    const int mode = ReadIniInteger(kIni, "CARET", "SelectionMode", 0) == 0 ? 1 : 0;
    WriteIniInteger(kIni, "CARET", "SelectionMode", mode);
    Memo->SetSelectionMode(mode == 0 ? smLine : smBox);
    UpdateToolButtons();
}

void TMain::EnableWordWrapClick(TObject*)
{
    // When the key is absent, the editor's current wrap serves as the default, and the result is
    // its inverse.
    const bool wrap = ReadIniInteger(kIni, "WRAP", "AutoWrap", Memo->WordWrap() ? 1 : 0) == 0;
    WriteIniInteger(kIni, "WRAP", "AutoWrap", wrap ? 1 : 0);
    Memo->SetWordWrap(wrap);
    // Recomputes the wrap width and scroll bars for the new wrap state, and the sensor then checks
    // the text again.
    MemoResize(Memo);
    Sensor->Check(true);
    UpdateToolButtons();
}

// Find menu ---------------------------------------------------------------------------------------

void TMain::FindMenuClick(TObject*)
{
    // Find next and previous repeat the last search: they need its text.
    const bool again = Search && !Search->Option.FindText.empty();
    // Both items need a previous search with non-empty text.
    Item("FindToTop")->SetEnabled(again);
    Item("FindToBottom")->SetEnabled(again);
}

void TMain::FindWordsClick(TObject*)
{
    // The arguments are passed through to FindDialog as they stand.
    Search->FindDialog("0");
    UpdateToolButtons();
}

void TMain::ReplaceWordsClick(TObject*)
{
    Search->ReplaceDialog("0", "0");
    UpdateToolButtons();
}

void TMain::FindToTopClick(TObject*) { Search->FindPrevious(); }
void TMain::FindToBottomClick(TObject*) { Search->FindNext(); }

// Conversions -------------------------------------------------------------------------------------

void TMain::ConvertSelection(int Conversion)
{
    // The int is cast back to the conversion enum. Nothing happens without an HtmlMethod.
    if (HtmlMethod) HtmlMethod->ConvertSelection(Memo, static_cast<THtmlMethod::TSelectionConversion>(Conversion));
}

void TMain::toUpperMenuClick(TObject*) { ConvertSelection(THtmlMethod::scUpperCase); }
void TMain::toLowerMenuClick(TObject*) { ConvertSelection(THtmlMethod::scLowerCase); }
void TMain::toSpecialMenuClick(TObject*) { ConvertSelection(THtmlMethod::scSpecialWords); }
void TMain::toNormalMenuClick(TObject*) { ConvertSelection(THtmlMethod::scNormalWords); }
void TMain::toHankakuMenuClick(TObject*) { ConvertSelection(THtmlMethod::scHalfWidth); }
void TMain::toZenkakuMenuClick(TObject*) { ConvertSelection(THtmlMethod::scFullWidth); }
void TMain::toZenkakuKataMenuClick(TObject*) { ConvertSelection(THtmlMethod::scKatakana); }
void TMain::toZenkakuHiraMenuClick(TObject*) { ConvertSelection(THtmlMethod::scHiragana); }

// The selection's lines (each followed by CR LF) with every tag and comment replaced by
// Replace(it), as the markup reader reads the selection where it stands (see
// THtmlMethod::ReplaceTagsInSelection).
void TMain::ReplaceTagsInSelection(const std::function<AnsiString(const AnsiString&)>& Replace)
{
    THtmlMethod::ReplaceTagsInSelection(Memo, Replace);
}

void TMain::RefreshTagFormatInSelectionClick(TObject*)
{
    // The settings are read once for the whole selection, not once per tag.
    const THtmlMethod::TTagFormat format = HtmlMethod->ReadTagFormat();
    // The format is captured by reference, and the lambda is called only during this call.
    ReplaceTagsInSelection([&format](const AnsiString& Tag) { return THtmlMethod::ApplyTagFormat(Tag, false, format); });
}

void TMain::DeleteAllTagsInSelectionClick(TObject*)
{
    ReplaceTagsInSelection([](const AnsiString&) { return AnsiString(); });
}

void TMain::CloseNearTagClick(TObject*) { THtmlMethod::CloseNearestTag(Memo); }

void TMain::DeleteEndLineSpaceClick(TObject*)
{
    const AnsiString text = Memo->Lines()->Text();
    // Each line loses its trailing bytes of value 32 or less, which covers spaces, tabs and
    // control characters. The lines are rejoined with CR LF.
    const AnsiString trimmed = htmltext::JoinLinesCrlf(text, [](std::string_view l) {
        size_t n = l.size();
        while (n > 0 && static_cast<unsigned char>(l[n - 1]) <= 32) --n;  // never a trail byte
        return AnsiString(l.substr(0, n));
    });
    // When nothing changed, the text is left alone and the document is not marked modified.
    if (trimmed == text) return;
    // Replaced as one edit: it can be undone, and the change marks the document modified.
    const int caret = Memo->SelStart();
    TUpdateLock<TStrings> lock(Memo->Lines());
    Memo->SelectAll();
    Memo->SetSelText(trimmed);
    // The caret stays at its old offset, capped at the new length: caret 120 in a 100-byte result
    // lands at 100.
    Memo->SetSelection(std::min(caret, static_cast<int>(trimmed.size())), 0);
}

void TMain::AddBrEachEndLineClick(TObject*)
{
    // The selection is widened to whole rows first.
    SelectTouchedRows();
    // The <BR> tag is written in the user's tag format.
    const AnsiString br = HtmlMethod->ApplyTagFormat("<BR>", false);
    std::vector<AnsiString> lines;
    htmltext::ForEachLine(Memo->SelText(), [&](std::string_view l) { lines.push_back(AnsiString(l) + br); });
    if (lines.empty()) lines.push_back(br);  // an empty row gets its tag too
    AnsiString out;
    // A single row gets no line break. With several rows each gets CR LF, so rows "a" and "b"
    // become "a<BR>", CR LF, "b<BR>", CR LF.
    if (lines.size() == 1) out = lines[0];
    else
        for (const AnsiString& l : lines) out += l + "\r\n";
    Memo->SetSelText(out);
}
