// The style inspector's grid: reading the rule around the caret, writing values back, the drop list, the context menu, cell drawing, mouse and keys.
#include "css/Tstyleinspector.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/CssText.h"
#include "html/EditorSelection.h"
#include "html/Thtmlmethod.h"
#include "settings/Ustyleinspectoroption.h"
#include "stores/Tfavoritecolor.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Alive.h"
#include "vcl/Buttons.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

// Grey used for every name and value while the grid is disabled, and for the text "inherit" in
// value cells and drop list items.
constexpr TColor kGrey = 0x808080;
// Shown when creating or showing the options form throws anything.
constexpr const char* kWindowFailure =
    "システムリソースが不足しているため、ウインドウの作成に失敗しました。\r\n使用していないアプリケーションを終了してください。";
// ValueFault's answer when a ";", "{" or "}" stands outside quotes and comments.
constexpr const char* kValueSeparators = "属性値の「;」「{」「}」は引用符かコメントの中でのみ使えます。";
// ValueFault's answer when a quote, a "(" or "[", or a comment is still open at the end of the
// value.
constexpr const char* kValueUnclosed = "属性値の引用符、括弧またはコメントが閉じていません。";

// The drop list's names of the value tokens.
AnsiString TokenCaption(const AnsiString& Token)
{
    // Pairs of token and caption. DrawDropItem passes lowercased text, so only lowercase tokens
    // match. Any other text is returned as it is.
    static const char* const kTokens[][2] = {{"%spath", "ファイルパス"}, {"%ipath", "画像パス"}, {"%num", "数値"},
                                             {"%str", "テキスト"},       {"%color", "カラーコード"}, {"%font", "フォント"}};
    for (const auto& t : kTokens)
        if (Token == t[0]) return t[1];
    return Token;
}

// Greys the grid or brings it back. Only the name column and the values shown change their
// look: an empty value cell is drawn alike either way, and the scroll bar keeps its own.
void SetGridEnabled(TStringGrid* Grid, bool Enabled)
{
    // ReflectCaret calls this on every caret move, so nothing is invalidated unless the state
    // really changes.
    if (Grid->Enabled() == Enabled) return;
    Grid->SetEnabled(Enabled);
    // The name column's width plus the grid line, so that the column's right border is redrawn
    // too.
    const int names = Grid->ColWidths(0) + Grid->GridLineWidth();
    Grid->InvalidateRect(Rect(0, 0, names, Grid->ClientHeight()), false);
    // The loop runs for up to VisibleRowCount + 1 rows, so a partly visible bottom row is
    // included. Only value cells with text are invalidated.
    for (int r = Grid->TopRow(), n = 0; r < Grid->RowCount() && n <= Grid->VisibleRowCount(); ++r, ++n)
        if (!Grid->Cells(1, r).empty()) {
            const TRect value = Grid->CellRect(1, r);
            if (!value.IsEmpty()) Grid->InvalidateRect(value, false);
        }
}

}  // namespace

// Following the caret -------------------------------------------------------------------------------

bool TStyleInspector::DocumentQualifies() const
{
    // Without ActiveLimited, every document qualifies. With it, a document without a path or an
    // extension never does.
    if (!Options.ActiveLimited) return true;
    const AnsiString path = Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString();
    const AnsiString ext = AnsiLowerCase(ExtractFileExt(ExtractFileName(path)));
    if (ext.empty()) return false;
    // The extension is searched as bytes in the pattern list. For example, ".css" is found in
    // "*.css;", which is always appended to the list.
    const AnsiString allowed = (Main ? Main->HtmlExtensions : AnsiString("*.htm;*.html;*.shtml;*.shtm;")) + "*.css;";
    return allowed.find(ext) != AnsiString::npos;  // bytes: an extension begins with "."
}

// A window other than the main one is always read as CSS throughout.
bool TStyleInspector::ReadsStyleSheet() const
{
    if (!ServesMain) return true;
    return THtmlMethod::IsStyleSheetPath(Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString());
}

// False without an editor. Otherwise the rule search is told whether the whole text is CSS or only
// its style elements.
bool TStyleInspector::FindRule(int& Start, int& Length) const
{
    return Editor && THtmlMethod::FindRuleAtCaret(Editor, Start, Length, ReadsStyleSheet());
}

// Switches only for the main window, with AutoActive on, when the page differs. The tool buttons
// are updated after the switch.
void TStyleInspector::SwitchPage(int Page)
{
    if (!ServesMain || !Options.AutoActive || !Main || Main->ExpansionPage() == Page) return;
    Main->ShowExpansionPage(Page);
    Main->UpdateToolButtons();
}

// With SwitchPages == 1, page 0 is shown inside a rule and page 1 outside one; any other value
// leaves the pages alone. A hidden grid only refits its value column.
void TStyleInspector::ReflectCaret(int SwitchPages)
{
    if (!Grid->Visible()) {
        FitValueColumn();
        return;
    }
    int start = 0, length = 0;
    // Short-circuit order: FindRule runs only for a qualifying document.
    const bool rule = Editor && DocumentQualifies() && FindRule(start, length);
    // The values are gathered first and only the cells that change are redrawn: a caret moving
    // through a style block repaints nothing while the rule's values stay the same.
    std::vector<TCellValue> values(Rows.size());
    if (rule) {
        SetGridEnabled(Grid, true);
        DropButton->SetEnabled(true);
        // Only the rule's body is read, never the whole text.
        TStringList declarations;
        // The span FindRule found, with its last two characters dropped and the length clamped at
        // zero.
        THtmlMethod::SplitDeclarations(editsel::TextAt(Editor, start, std::max(0, length - 2)), &declarations);
        AnsiString name, value;
        for (int i = 0; i < declarations.Count(); ++i) {
            csstext::DeclarationParts(declarations[i], name, value);
            // Names match exactly, so a declaration whose name differs from the definition only in
            // case is skipped. Later declarations overwrite earlier ones: "color:red; color:blue"
            // shows blue.
            const auto rows = FRowsByName.find(name);
            if (rows == FRowsByName.end()) continue;
            const TCellValue v = SplitImportant(value);
            // One name can have several rows, and each of them gets the value.
            for (int r : rows->second) values[static_cast<size_t>(r)] = v;
        }
        ApplyValues(values);
        PlaceDropButton();
        if (SwitchPages == 1) SwitchPage(0);
    } else {
        SetGridEnabled(Grid, false);
        DropButton->Hide();
        // The value vector is still all empty here, so every row is cleared.
        ApplyValues(values);
        if (SwitchPages == 1) SwitchPage(1);
    }
    FitValueColumn();
}

TStyleInspector::TCellValue TStyleInspector::SplitImportant(const AnsiString& Value)
{
    // The first "!important" marks the declaration; the value is shown without it.
    TCellValue v{Value, false};
    // Example: "red !important" loses the ten characters of the keyword, giving "red ", which the
    // trim makes "red".
    const size_t important = AnsiFind(v.Value, "!important");
    v.Important = important != AnsiString::npos;
    if (v.Important) v.Value = Trim(v.Value.erase(important, 10));
    return v;
}

void TStyleInspector::ApplyValues(const std::vector<TCellValue>& Values)
{
    // Values is indexed by grid row, so it must hold Rows.size() entries, one per row with a
    // sheet. Rows without a sheet only get an empty cell.
    for (int r = 0; r < Grid->RowCount(); ++r) {
        TSheet* s = SheetAt(r);
        if (!s) {
            Grid->SetCells(1, r, "");
            continue;
        }
        const TCellValue& v = Values[static_cast<size_t>(r)];
        // The name cell's style follows whether a value is set, and its icon the keyword.
        if (s->Important != v.Important || s->Value.empty() != v.Value.empty()) {
            const TRect name = Grid->CellRect(0, r);
            if (!name.IsEmpty()) Grid->InvalidateRect(name, false);
        }
        s->Value = v.Value;
        s->Important = v.Important;
        Grid->SetCells(1, r, v.Value);
    }
}

// Shows Value in every row of Name and keeps every other row's current value. It writes nothing to
// the document; an unknown name does nothing.
void TStyleInspector::ShowRuleValue(const AnsiString& Name, const AnsiString& Value)
{
    const auto rows = FRowsByName.find(Name);
    if (rows == FRowsByName.end()) return;
    std::vector<TCellValue> values(Rows.size());
    for (size_t r = 0; r < Rows.size(); ++r) values[r] = {Rows[r]->Value, Rows[r]->Important};
    const TCellValue v = SplitImportant(Value);
    for (int r : rows->second) values[static_cast<size_t>(r)] = v;
    ApplyValues(values);
}

// Walks by character length, so a byte inside a multi-byte character is never taken as CR or LF.
// "a\r\nb" becomes "a b", and "a\n\nb" becomes "a  b", with two blanks.
AnsiString TStyleInspector::OneLineValue(const AnsiString& Value)
{
    AnsiString out;
    out.reserve(Value.size());
    for (size_t i = 0; i < Value.size();) {
        const size_t n = AnsiCharLen(Value, i);
        if (n == 1 && (Value[i] == '\r' || Value[i] == '\n')) {
            out += ' ';
            i += Value[i] == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        out.append(Value, i, n);
        i += n;
    }
    return out;
}

// An empty value has no characters and passes. A ")" or "]" that does not close the innermost open
// bracket is ignored, so "a)" passes, while "rgb(1,2" fails as unclosed.
AnsiString TStyleInspector::ValueFault(const AnsiString& Value)
{
    // Quotes and comments are read as the rule around the caret and its declarations are.
    std::vector<char> open;  // the parentheses and brackets still to close, innermost last
    bool unpaired = false;
    csstext::TWalker w(Value);
    while (w.Next()) {
        const char c = w.Char();
        // A ";" would end the declaration, a brace the rule, wherever they stand outside quotes
        // and comments: the rule is found and split by those alone.
        if (c == ';' || c == '{' || c == '}') return kValueSeparators;
        if (c == '"' || c == '\'') {
            unpaired = true;  // a quote with no partner on the line
        } else if (c == '(') {
            open.push_back(')');
        } else if (c == '[') {
            open.push_back(']');
        } else if ((c == ')' || c == ']') && !open.empty() && open.back() == c) {
            open.pop_back();
        }
    }
    // InComment is still true when a comment was opened and never closed.
    if (unpaired || w.InComment() || !open.empty()) return kValueUnclosed;
    return AnsiString();
}

// The message is modal, so callers that go on using the grid check TAlive afterwards.
bool TStyleInspector::AcceptValue(const AnsiString& Value)
{
    const AnsiString fault = ValueFault(Value);
    if (fault.empty()) return true;
    Application->MessageBox(fault, "KELVA DORE", MB_ICONWARNING | MB_OK);
    return false;
}

// Returns true without writing while another write runs, without an editor, or for an empty name.
// Outside a rule it also writes nothing and still returns true. The row's Important flag adds "
// !important" only to a non-empty value; an empty value removes the declaration.
bool TStyleInspector::WriteProperty(const AnsiString& Name, AnsiString Value)
{
    if (Writing || !Editor || Name.empty()) return true;
    Value = OneLineValue(Value);
    if (!AcceptValue(Value)) return false;
    Writing = true;
    try {
        const TSheet* sheet = FindSheet(Name);
        if (!Value.empty() && sheet && sheet->Important) Value += " !important";
        int start = 0, length = 0;
        if (FindRule(start, length)) Html->SetRuleProperty(Editor, Name, Value, start, length);
    } catch (...) {
        Writing = false;
        throw;
    }
    Writing = false;
    return true;
}

void TStyleInspector::FitValueColumn()
{
    // Example: a client width of 300 with a name column of 120 gives 179, leaving one pixel for
    // the grid line. The width is never negative.
    const int width = std::max(0, Grid->ClientWidth() - Grid->ColWidths(0) - 1);
    if (Grid->ColWidths(1) != width) Grid->SetColWidths(1, width);
}

// left stays -1, which hides and disables the button, when the grid is hidden or the current row
// is scrolled out of view. When rows scroll, the button sits 16 pixels further left, clear of the
// scroll bar.
void TStyleInspector::PlaceDropButton()
{
    const int row = Grid->Row();
    const int visible = Grid->VisibleRowCount();
    const bool fits = visible >= Grid->RowCount();
    int left = -1;
    if (Grid->Visible()) {
        if (fits) left = Grid->Width() - DropButton->Width();
        else if (Grid->TopRow() <= row && row < Grid->TopRow() + visible) left = Grid->Width() - DropButton->Width() - 16;
    }
    const TSheet* sheet = SheetAt(row);
    if (left < 0 || !Grid->Enabled()) {
        DropButton->SetEnabled(false);
        DropButton->Hide();
    } else {
        // Shown only for a row with candidate values, so EditCurrentValue falls back to the
        // in-place editor when there are none.
        const bool values = sheet && sheet->ValueList->Count() > 0;
        DropButton->SetEnabled(values);
        DropButton->SetVisible(values);
        const int top = Grid->CellRect(1, row).Top;
        // SetBounds is called only when the button actually moves.
        if (DropButton->Left() != left || DropButton->Top() != top)
            DropButton->SetBounds(left, top, DropButton->Width(), DropButton->Height());
    }
}

// The panel goes under the current value cell, starting one pixel right of the name column. It is
// 15 pixels narrower when a scroll bar shows, at least 1 pixel wide, and always 100 high.
void TStyleInspector::PlaceDropList()
{
    const int valueWidth = Grid->ColWidths(1);
    const bool scrolled = Grid->VisibleRowCount() < Grid->RowCount();
    // Adds one row height plus 2 to the cell's top, so the list opens below the cell and not over
    // it.
    const int top = Grid->Top() + Grid->CellRect(1, Grid->Row()).Top + Grid->DefaultRowHeight() + 2;
    DropPanel->SetBounds(Grid->Left() + Grid->ColWidths(0) + 1, top, std::max(1, scrolled ? valueWidth - 15 : valueWidth + 1),
                         100);
}

void TStyleInspector::UpdateHint()
{
    if (!Grid->Visible()) {
        HintPanel->Hide();
        return;
    }
    HintPanel->Show();
    HintPanel->SetCaption(CurrentName());
}

// Values ------------------------------------------------------------------------------------------

void TStyleInspector::ClearProperty(const AnsiString& Name)
{
    // The current row is cleared in the grid, but the declaration removed is the one for Name.
    // Callers pass CurrentName().
    TSheet* sheet = SheetAt(Grid->Row());
    if (!sheet) return;
    sheet->Value.clear();
    sheet->Important = false;
    Grid->SetCells(1, Grid->Row(), "");
    WriteProperty(Name, "");
}

void TStyleInspector::ClearAllProperties()
{
    // Only rows that show a value are touched, and each is removed from the rule by its own write.
    for (int r = 0; r < Grid->RowCount(); ++r) {
        TSheet* sheet = SheetAt(r);
        if (!sheet || Grid->Cells(1, r).empty()) continue;
        sheet->Value.clear();
        sheet->Important = false;
        Grid->SetCells(1, r, "");
        WriteProperty(sheet->Name, "");
    }
}

// The flag is flipped before writing because WriteProperty reads it to append "!important". It is
// flipped back when the value is refused and the grid still exists after the message box.
void TStyleInspector::ToggleImportant()
{
    TSheet* sheet = SheetAt(Grid->Row());
    if (!sheet) return;
    sheet->Important = !sheet->Important;
    TAlive alive(Grid);
    if (!WriteProperty(sheet->Name, Grid->Cells(1, Grid->Row())) && alive) sheet->Important = !sheet->Important;
}

// Writes the shown value back unchanged, so the declaration is written out again by
// SetRuleProperty.
void TStyleInspector::Reformat()
{
    if (const TSheet* sheet = SheetAt(Grid->Row())) WriteProperty(sheet->Name, Grid->Cells(1, Grid->Row()));
}

// The drop button is enabled only for rows with candidates; other rows open the in-place editor.
void TStyleInspector::EditCurrentValue()
{
    if (!SheetAt(Grid->Row())) return;
    if (DropButton->Enabled()) ShowDropList();
    else Grid->SetEditorMode(true);
}

// The form is freed when the dialog closes or when anything throws.
void TStyleInspector::ShowOptions(TComponent* Owner)
{
    try {
        std::unique_ptr<TStyleInspectorOptionForm> form(new TStyleInspectorOptionForm(Owner));
        form->ShowModal();
    } catch (...) {
        Application->MessageBox(kWindowFailure, "KELVA DORE", MB_ICONWARNING | MB_OK);
    }
}

// The drop list -----------------------------------------------------------------------------------

void TStyleInspector::ShowDropList()
{
    const TSheet* sheet = SheetAt(Grid->Row());
    if (!sheet) {
        DropButton->SetDown(false);
        return;
    }
    // A copy is used, so expanding a placeholder never changes the row's ValueList.
    TStringList items;
    items.Assign(sheet->ValueList.get());
    int at = -1;
    // Only the first "%fontlist" is expanded, and when it exists "%colorlist" is not looked for.
    // Example: [a, %fontlist, b] with fonts [X, Y] becomes [a, X, Y, b].
    for (int i = 0; i < items.Count() && at < 0; ++i)
        if (AnsiSameText(items[i], "%fontlist")) at = i;
    if (at >= 0) {
        TStringList fonts;
        TMain::EnumFonts(&fonts, 3);
        items.Delete(at);
        for (int i = 0; i < fonts.Count(); ++i) items.Insert(at + i, fonts[i]);
    } else {
        for (int i = 0; i < items.Count() && at < 0; ++i)
            if (AnsiSameText(items[i], "%colorlist")) at = i;
        if (at >= 0) {
            TStringList codes;
            LoadColorList(&codes, CurrentColorFile(), 0, false);
            items.Delete(at);
            for (int i = 0; i < codes.Count(); ++i) items.Insert(at + i, codes[i]);
        }
    }
    DropList->Items()->Assign(&items);
    // The current value is selected, compared case-insensitively; otherwise the first item, or
    // none for an empty list.
    int selected = 0;
    for (int i = 0; i < items.Count(); ++i)
        if (AnsiSameText(items[i], sheet->Value)) {
            selected = i;
            break;
        }
    DropList->SetItemIndex(items.Count() ? selected : -1);
    PlaceDropList();
    DropButton->SetDown(true);
    DropPanel->Show();
    if (DropList->CanFocus()) DropList->SetFocus();
}

// Items starting with "%" open a dialog, and items starting with "@" are written without the "@".
// Name and row are taken before the dialog, and TAlive is checked after every modal step.
void TStyleInspector::DropListClick()
{
    const int i = DropList->ItemIndex();
    const TSheet* sheet = SheetAt(Grid->Row());
    if (i < 0 || !sheet) return;
    const AnsiString item = DropList->Items()->Get(i);
    const AnsiString name = sheet->Name;
    const int row = Grid->Row();
    AnsiString result;
    TAlive alive(Grid);
    if (!item.empty() && item[0] == '%') result = EditValueWithDialog(item, Grid->Cells(1, row));
    else if (!item.empty() && item[0] == '@') result = item.substr(1);
    else result = item;
    if (!alive) return;
    // What a dialog gave is checked before the cell shows it; a refused value writes nothing.
    result = OneLineValue(result);
    if (AcceptValue(result)) {
        if (!alive) return;
        // An empty result leaves the cell's text as it is, but the write with it still removes the
        // declaration.
        if (!result.empty()) Grid->SetCells(1, row, result);
        WriteProperty(name, result);
    }
    if (!alive) return;
    // When the grid cannot take focus, the list is closed here instead.
    if (Grid->CanFocus()) Grid->SetFocus();
    else DropListExit();
}

void TStyleInspector::DropListExit()
{
    DropButton->SetDown(false);
    DropPanel->Hide();
    DropList->Items()->Clear();
}

// The dialog starts without a url() wrapper: "url(a.png)" starts as "a.png". Current comes back
// when there is no main window, for an unknown token, or when the dialog gives nothing.
AnsiString TStyleInspector::EditValueWithDialog(const AnsiString& Token, const AnsiString& Current)
{
    AnsiString initial = Current;
    if (initial.size() >= 5 && initial.compare(0, 4, "url(") == 0 && initial.rfind(')') == initial.size() - 1)
        initial = initial.substr(4, initial.size() - 5);
    if (!Main) return Current;
    AnsiString result;
    if (Token == "%color") {
        TColor color = 0;
        // A picked color is written as the hex code from the text services.
        if (Main->PickColorFromCode(Main, initial, color)) result = Html->ColorToHex(color);
    } else {
        struct TTokenDialog {
            const char* Token;
            const char* Dialog;
            bool Url;  // a chosen path is written as url('...')
        };
        static const TTokenDialog kDialogs[] = {{"%str", "ShowStrDlg", false},
                                                {"%num", "ShowNumUnitDlg", false},
                                                {"%spath", "ShowFilePathDlg", true},
                                                {"%ipath", "ShowPicPathDlg", true},
                                                {"%font", "ShowFontDlg", false}};
        for (const TTokenDialog& d : kDialogs)
            if (Token == d.Token) {
                result = Main->RunValueDialog(d.Dialog, Main, "属性値を入力して下さい。", "インスペクタ", initial, "");
                // Path dialogs get url('...'), so "a.png" is written as url('a.png').
                if (d.Url && !result.empty()) result = "url('" + result + "')";
                break;
            }
    }
    return result.empty() ? Current : result;
}

// Items are drawn lowercased. Tokens get a button-face background and their caption, "@" items are
// bold without the "@", and "inherit" is grey.
void TStyleInspector::DrawDropItem(TListBox* Control, int Index, const TRect& R, TOwnerDrawState State)
{
    TCanvas* c = Control->Canvas();
    AnsiString text = AnsiLowerCase(Control->Items()->Get(Index));
    const bool token = !text.empty() && text[0] == '%';
    const bool bold = !text.empty() && text[0] == '@';
    if (bold) text.erase(0, 1);
    const bool selected = (State & odSelected) != 0;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(selected ? clHighlight : token ? clBtnFace : clWindow);
    c->FillRect(R);
    c->Font()->SetName(Options.Face);
    c->Font()->SetStyle(bold ? fsBold : 0);
    c->Font()->SetColor(selected ? clHighlightText : text == "inherit" ? kGrey : clWindowText);
    int indent = 0;
    const TSheet* sheet = SheetAt(Grid->Row());
    if (sheet && sheet->IsColor && !token) {
        AnsiString label;
        // On a color row, a swatch is drawn for a hatched code, a "#" code, or a notation the text
        // services classify as 4. The text then moves 18 pixels right.
        const bool swatch = IsHatchedCode(text) || (!text.empty() && text[0] == '#') ||
                            THtmlMethod::ClassifyColorNotation(Trim(text), label) == 4;
        if (swatch) {
            DrawColorSwatch(c, Rect(R.Left + 2, R.Top + 2, R.Left + 16, R.Bottom - 2), text, clBtnFace);
            indent = 18;
        }
    }
    c->Brush()->SetStyle(bsClear);
    // The text is cut with an ellipsis to the width left after the indent.
    c->TextOut(R.Left + 3 + indent, R.Top + 3, FitWithEllipsis(c, token ? TokenCaption(text) : text, R.Right - R.Left - 3 - indent));
    c->Brush()->SetStyle(bsSolid);
}

// Cells ---------------------------------------------------------------------------------------------

namespace {

// A cell's background inside its one-pixel frame: two fills instead of a fill and four edges,
// since every visible cell is drawn again whenever the grid greys or ungreys.
void FillFramedCell(TCanvas* C, const TRect& R, TColor Back)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    C->Brush()->SetColor(Back);
    C->FillRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
}

}  // namespace

// The key is the text, a NUL, the font name, then the raw bytes of seven integers. The NUL keeps
// "ab" with font "c" apart from "a" with font "bc".
TBitmap* TStyleInspector::NameCell(TCanvas* Canvas, const AnsiString& Text, const TNameLook& Look, int Width, int Height)
{
    // The key is built in one kept buffer, so that finding a cell allocates nothing.
    const TFont* font = Canvas->Font();
    std::string& key = FNameKey;
    key.assign(Text);
    key += '\0';
    key += font->Name();
    const int numbers[] = {font->Height(), static_cast<int>(Look.Font), static_cast<int>(Look.Back),
                           static_cast<int>(Look.Style), Look.Important ? 1 : 0, Width, Height};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    auto it = FNameCells.find(key);
    if (it != FNameCells.end()) return it->second.get();
    // Enough for every name of a large set in each look; the next ones start afresh.
    constexpr size_t kCellsKept = 4096;
    // Once 4096 bitmaps are kept, all of them are dropped. Each bitmap returned is drawn at once
    // by DrawCell.
    if (FNameCells.size() >= kCellsKept) FNameCells.clear();
    auto cell = std::make_unique<TBitmap>();
    cell->SetWidth(Width);
    cell->SetHeight(Height);
    TCanvas* c = cell->Canvas();
    c->Font()->Assign(Canvas->Font());
    c->Font()->SetStyle(Look.Style);
    c->Font()->SetColor(Look.Font);
    FillFramedCell(c, Rect(0, 0, Width, Height), Look.Back);
    // The icon sits at x 1, and the text starts at x 15, after it.
    if (Look.Important) c->Draw(1, 2, FImportantIcon.get());
    c->Brush()->SetStyle(bsClear);
    c->TextOut(15, 2, Text);
    return FNameCells.emplace(key, std::move(cell)).first->second.get();
}

// Columns past the second are ignored. A disabled grid draws both columns as grey name cells. A
// set value wins over a pin. The selected row takes highlight colors but keeps that state's bold
// and italic.
void TStyleInspector::DrawCell(TObject*, int ACol, int ARow, const TRect& R, TGridDrawState)
{
    if (ACol > 1) return;
    TCanvas* c = Grid->Canvas();
    c->Font()->SetName(Options.Face);
    c->Font()->SetStyle(0);
    const TSheet* sheet = SheetAt(ARow);
    // A row without a sheet draws empty text.
    const AnsiString cell = sheet ? Grid->Cells(ACol, ARow) : AnsiString();
    if (ACol == 0 || !Grid->Enabled()) {
        TNameLook look{kGrey, clWindow, 0, false};
        if (Grid->Enabled()) {
            look = {Options.NormalFontColor, Options.NormalBackColor, 0, false};
            bool bold = Options.BoldNormal, italic = Options.ItalicNormal;
            if (sheet && !Grid->Cells(1, ARow).empty()) {
                look.Font = Options.ActiveFontColor, look.Back = Options.ActiveBackColor;
                bold = Options.BoldActive, italic = Options.ItalicActive;
            } else if (sheet && sheet->Priority) {
                look.Font = Options.PriorityFontColor, look.Back = Options.PriorityBackColor;
                bold = Options.BoldPriority, italic = Options.ItalicPriority;
            }
            if (sheet && ARow == Grid->Row()) {
                look.Font = clHighlightText;
                look.Back = clHighlight;
            }
            look.Style = (bold ? fsBold : 0) | (italic ? fsItalic : 0);
            look.Important = sheet && sheet->Important;
        }
        c->Draw(R.Left, R.Top, NameCell(c, cell, look, R.Width(), R.Height()));
        return;
    }
    FillFramedCell(c, R, clWindow);
    int x = R.Left + 3;
    // Color rows with a value get a swatch, and the text moves from 3 to 21 pixels in.
    if (sheet && sheet->IsColor && !cell.empty()) {
        DrawColorSwatch(c, Rect(R.Left + 2, R.Top + 1, R.Left + 16, R.Bottom - 1), cell, clBtnFace);
        x = R.Left + 21;
    }
    c->Font()->SetColor(cell == "inherit" ? kGrey : clWindowText);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x, R.Top + 2, cell);
    c->Brush()->SetStyle(bsSolid);
}

// Mouse and keys ----------------------------------------------------------------------------------

void TStyleInspector::GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A double click edits the value. A single click off the splitter selects the row and its
    // value column. The whole grid is invalidated because the highlighted name moves.
    if (Button != mbLeft) return;
    if (Shift & ssDouble) {
        EditCurrentValue();
        return;
    }
    if (Grid->Cursor() != crHSplit) {
        int col, row;
        Grid->MouseToCell(X, Y, col, row);
        if (row >= 0) {
            Grid->SetRow(row);
            Grid->SetCol(1);
        }
    }
    Grid->Invalidate();
    PlaceDropButton();
    UpdateHint();
}

// With no button held, the cursor becomes the split cursor within 10 pixels of the column border.
// Dragging it sets the name width between 10 and Width - 20. Example: Width 200 with X 190 gives
// 180.
void TStyleInspector::GridMouseMove(TShiftState Shift, int X, int)
{
    const int split = Grid->ColWidths(0);
    const bool near = X > split - 10 && X < split + 10;
    if (!(Shift & ssLeft)) {
        Grid->SetCursor(near ? crHSplit : crDefault);
        return;
    }
    if (Grid->Cursor() != crHSplit) return;
    Grid->SetColWidths(0, std::clamp(X, 10, std::max(10, Grid->Width() - 20)));
    FitValueColumn();
    PlaceDropButton();
    PlaceDropList();
}

// VK_F1 + 1 is the F2 key.
void TStyleInspector::GridKeyDown(WORD& Key, TShiftState)
{
    // The value cell is the only column the arrow may reach.
    if (Key == VK_RIGHT && !Grid->EditorMode()) Key = 0;
    // Editing needs a property row.
    if (Key == VK_F1 + 1 && !SheetAt(Grid->Row())) Key = 0;
}

// Context menu --------------------------------------------------------------------------------------

void TStyleInspector::BuildMenu(TPanel* Panel)
{
    // The menu items are added in this table's order, and MenuPopup enables them by index (0, 2,
    // 4, 5, 6, 8). Inserting an item shifts those indexes. Separators carry no action.
    PopupMenu = new TPopupMenu(Panel);
    if (Main) PopupMenu->SetImages(Main->SmallIcons());
    const struct {
        const char* Caption;
        int Image;
        std::function<void()> Action;
    } items[] = {
        {"優先表示(&F)", 13,
         [this] {
             if (const TSheet* s = SheetAt(Grid->Row())) {
                 SetPriority(Grid->Row(), !s->Priority);
                 // The set is loaded again after the pin changes, so the rows show the new pin.
                 LoadDefinition();
             }
         }},
        {"-", -1, nullptr},
        {"!&important キーワード", 8, [this] { ToggleImportant(); }},
        {"-", -1, nullptr},
        {"切り取り(&T)", 69,
         [this] {
             Clipboard()->SetAsText(Grid->Cells(1, Grid->Row()));
             ClearProperty(CurrentName());
         }},
        {"コピー(&C)", 70, [this] { Clipboard()->SetAsText(Grid->Cells(1, Grid->Row())); }},
        {"貼り付け(&P)", 32,
         [this] {
             const AnsiString name = CurrentName();
             if (name.empty()) return;
             // A refused text is neither shown nor written.
             const AnsiString text = Trim(OneLineValue(Clipboard()->AsText()));
             TAlive alive(Grid);
             if (!AcceptValue(text) || !alive) return;
             ShowRuleValue(name, text);
             WriteProperty(name, Grid->Cells(1, Grid->Row()));
         }},
        {"-", -1, nullptr},
        {"選択属性を消去(&C)", -1, [this] { ClearProperty(CurrentName()); }},
        {"全ての属性を消去(&A)", -1, [this] { ClearAllProperties(); }},
        {"再フォーマット(&R)", -1, [this] { Reformat(); }},
        {"-", -1, nullptr},
        {"設定(&O)", -1, [this] { ShowOptions(Grid->Owner()); }},
    };
    for (const auto& it : items) {
        auto* m = new TMenuItem(PopupMenu);
        m->SetCaption(it.Caption);
        m->SetImageIndex(it.Image);
        // The action is copied into the handler because the items array goes away when BuildMenu
        // returns.
        if (it.Action) m->OnClick = [action = it.Action](TObject*) { action(); };
        PopupMenu->Items()->Add(m);
        FItems.push_back(m);
    }
    PopupMenu->OnPopup = [this](TObject*) { MenuPopup(); };
    Grid->SetPopupMenu(PopupMenu);
}

// The important toggle and "clear selected" need a value in the rule, while cut and copy need text
// in the cell. The remaining items stay enabled.
void TStyleInspector::MenuPopup()
{
    const TSheet* sheet = SheetAt(Grid->Row());
    const bool hasValue = sheet && !sheet->Value.empty();
    const bool cell = sheet && !Grid->Cells(1, Grid->Row()).empty();
    FItems[0]->SetEnabled(sheet != nullptr);
    FItems[0]->SetChecked(sheet && sheet->Priority);
    FItems[2]->SetEnabled(hasValue);
    FItems[2]->SetChecked(sheet && sheet->Important);
    FItems[4]->SetEnabled(cell);
    FItems[5]->SetEnabled(cell);
    // Paste needs a property row and non-empty text on the clipboard.
    FItems[6]->SetEnabled(sheet && Clipboard()->HasFormat(CF_TEXT) && !Clipboard()->AsText().empty());
    FItems[8]->SetEnabled(hasValue);
}
