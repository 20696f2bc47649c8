// The style inspector's definitions: loading a set with its pinned properties into rows, the display settings, the controls it builds.
#include "css/Tstyleinspector.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/Alive.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

// Loads a CSS property set from a .si file in the Inspector folder into grid rows, placing
// properties pinned in priority.ini first, and reads the display settings into Options. Options is
// static, so every inspector shares what the last LoadOptions call read. The constructor picks its
// HTML methods, builds the grid, drop button, drop list and hint panel, restores the split width
// and then loads the set. Rows and FRowsByName are filled together by LoadDefinition and emptied
// together by ClearRows. The destructor saves the split width once, detaches the handlers this
// object set and deletes the controls it made.
TStyleInspector::TDisplayOptions TStyleInspector::Options;

namespace {

constexpr const char* kIni = "Kelvadore.ini";
constexpr const char* kSection = "STYLEINSPECTOR";

// The sets' folder is the one the app info names when it names one, otherwise "Inspector" under
// the program folder.
AnsiString InspectorFolder()
{
    if (Main && Main->AppInfo && !Main->AppInfo->InspectorFolder.empty()) return Main->AppInfo->InspectorFolder;
    return ProgramFolder() + "/Inspector";
}

// A 12 x 12 picture drawn by Paint on white, white made transparent.
std::unique_ptr<TBitmap> Glyph(void (*Paint)(TCanvas*))
{
    // Anything Paint leaves white shows through, since white becomes the transparent colour.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(12, 12);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, 12, 12));
    Paint(b->Canvas());
    b->SetTransparentColor(clWhite);
    b->SetTransparent(true);
    return b;
}

void PaintDropArrow(TCanvas* C)
{
    C->Brush()->SetColor(clBlack);
    // Each row is one pixel narrower on each side than the one above: row 4 spans x 2 to 9 and row
    // 7 spans x 5 to 6, which gives a downward triangle.
    for (int i = 0; i < 4; ++i) C->FillRect(Rect(2 + i, 4 + i, 10 - i, 5 + i));
}

void PaintImportant(TCanvas* C)
{
    C->Brush()->SetColor(clRed);
    // A two-pixel-wide bar over y 1 to 7 and a dot over y 9 to 10, both at x 5 to 6, drawn in red.
    C->FillRect(Rect(5, 1, 7, 8));
    C->FillRect(Rect(5, 9, 7, 11));
}

}  // namespace

TStyleInspector::TStyleInspector(TComponent* Owner, TPanel* Panel, TEditor* AEditor)
    : Editor(AEditor), FPanel(Panel), FImportantIcon(Glyph(PaintImportant))
{
    // True only when the editor's owner is the component named "Main".
    ServesMain = Editor && Editor->Owner() && Editor->Owner()->Name() == "Main";
    if (Main) {
        Html = Main->HtmlMethod;
        TitlePanel = Main->StyleInspectorTitlePanel;
    }
    // Without the main window's HTML methods, a private instance reading the same ini file is
    // made, owned by FOwnHtml, and Html points to it.
    if (!Html) {
        THtmlMethod::THost host;
        host.SettingsFile = TMain::ResolveIniFile(kIni);
        FOwnHtml = std::make_unique<THtmlMethod>(host);
        Html = FOwnHtml.get();
    }
    BuildControls(Owner, Panel);
    Grid->SetColWidths(0, 100);
    // The stored split width replaces the first width; it is 100 when none is stored.
    Grid->SetColWidths(0, TMain::ReadIniInteger(kIni, kSection, "SplitWidth", 100));
    LoadDefinition();
}

TStyleInspector::~TStyleInspector()
{
    // An exception from writing the ini file is shown rather than let out of the destructor.
    try {
        if (!FSplitSaved) SaveSplitWidth();
    } catch (const Exception& e) {
        if (Application) Application->ShowException(e);
    }
    Rows.clear();
    // The controls are the owner's components; this object's handlers go with it.
    Grid->OnDrawCell = nullptr;
    Grid->OnKeyDown = nullptr;
    Grid->OnKeyPress = nullptr;
    Grid->OnKeyUp = nullptr;
    Grid->OnMouseDown = nullptr;
    Grid->OnMouseMove = nullptr;
    Grid->OnSetEditText = nullptr;
    Grid->OnTopLeftChanged = nullptr;
    Grid->OnSelectCell = nullptr;
    Grid->SetPopupMenu(nullptr);
    DropList->OnExit = nullptr;
    DropList->OnClick = nullptr;
    DropList->OnDrawItem = nullptr;
    DropList->OnMouseMove = nullptr;
    DropButton->OnClick = nullptr;
    for (TMenuItem* m : FItems) m->OnClick = nullptr;
    PopupMenu->OnPopup = nullptr;
    // The grid is deleted last, because the button, the drop panel and the drop list were created
    // with it as their owner.
    delete PopupMenu;
    delete HintPanel;
    delete DropButton;
    delete DropList;
    delete DropPanel;
    delete Grid;
}

void TStyleInspector::SaveSplitWidth()
{
    // The flag is set before the write, so the destructor does not repeat a save that has already
    // been tried, even one that threw.
    FSplitSaved = true;
    TMain::WriteIniInteger(kIni, kSection, "SplitWidth", Grid->ColWidths(0));
}

// Definitions ---------------------------------------------------------------------------------------

bool TStyleInspector::IsColorProperty(const AnsiString& Name)
{
    static const char* const kColors[] = {
        "background-color", "border-color", "border-left-color", "border-right-color", "border-top-color",
        "border-bottom-color", "color", "outline-color", "text-shadow", "scrollbar-3dlight-color",
        "scrollbar-arrow-color", "scrollbar-base-color", "scrollbar-darkshadow-color", "scrollbar-face-color",
        "scrollbar-highlight-color", "scrollbar-shadow-color", "scrollbar-track-color", "-moz-outline-color",
        "layer-background-color"};
    // The match is exact and case-sensitive, so "Color" is not counted as a colour property.
    for (const char* c : kColors)
        if (Name == c) return true;
    return false;
}

// Example: "margin,(0, auto)" gives the name "margin", then "(0, auto)" loses its first character
// and its last ")", and the values are "0" and "auto", each trimmed. With no comma the name is
// empty and the whole line is the value list. "a,()" gives no values, while "a,(x,,y)" keeps an
// empty middle word.
void TStyleInspector::ParseDefinitionLine(const AnsiString& Line, AnsiString& Name, TStrings* Values)
{
    Values->Clear();
    const size_t comma = Line.find(',');
    Name = comma == AnsiString::npos ? AnsiString() : Line.substr(0, comma);
    AnsiString rest = comma == AnsiString::npos ? Line : Line.substr(comma + 1);
    // The first character is the opening parenthesis, whatever it is; the last ")" closes.
    if (!rest.empty()) rest.erase(0, IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2 : 1);
    const size_t close = rest.rfind(')');
    if (close != AnsiString::npos) rest.erase(close, 1);
    if (rest.empty()) return;
    size_t from = 0;
    for (;;) {
        const size_t next = rest.find(',', from);
        Values->Add(Trim(rest.substr(from, next == AnsiString::npos ? AnsiString::npos : next - from)));
        if (next == AnsiString::npos) break;
        from = next + 1;
    }
}

// Takes the lines after the first "[CSS]" line (matched in any letter case) up to the first empty
// line or the end. It returns false only when there is no header, so a header with nothing after
// it gives true and no definitions.
bool TStyleInspector::DefinitionLines(TStrings* Lines, std::vector<AnsiString>& Definitions)
{
    Definitions.clear();
    int i = 0;
    while (i < Lines->Count() && !AnsiSameText(Lines->Get(i), "[CSS]")) ++i;
    if (i == Lines->Count()) return false;
    for (++i; i < Lines->Count() && !Lines->Get(i).empty(); ++i) Definitions.push_back(Lines->Get(i));
    return true;
}

void TStyleInspector::LoadOptions()
{
    TIniFile ini(TMain::ResolveIniFile(kIni));
    TDisplayOptions& o = Options;
    o.Face = ini.ReadString(kSection, "Face", "ＭＳ ゴシック");
    o.NormalFontColor = ini.ReadInteger(kSection, "NormalFontColor", clWindowText);
    o.NormalBackColor = ini.ReadInteger(kSection, "NormalBackColor", clWindow);
    o.BoldNormal = ini.ReadInteger(kSection, "BoldNormal", 0) != 0;
    o.ItalicNormal = ini.ReadInteger(kSection, "ItalicNormal", 0) != 0;
    o.PriorityFontColor = ini.ReadInteger(kSection, "PriorityFontColor", clWindowText);
    o.PriorityBackColor = ini.ReadInteger(kSection, "PriorityBackColor", clWindow);
    o.BoldPriority = ini.ReadInteger(kSection, "BoldPriority", 1) != 0;
    o.ItalicPriority = ini.ReadInteger(kSection, "ItalicPriority", 0) != 0;
    o.ActiveFontColor = ini.ReadInteger(kSection, "ActiveFontColor", clBlue);
    o.ActiveBackColor = ini.ReadInteger(kSection, "ActiveBackColor", clWindow);
    o.BoldActive = ini.ReadInteger(kSection, "BoldActive", 0) != 0;
    o.ItalicActive = ini.ReadInteger(kSection, "ItalicActive", 0) != 0;
    o.AutoActive = ini.ReadInteger(kSection, "AutoActive", 1) != 0;
    o.ShowLeftPanel = ini.ReadInteger(kSection, "ShowLeftPanel", 0) != 0;
    o.ActiveLimited = ini.ReadInteger(kSection, "ActiveLimited", 0) != 0;
}

void TStyleInspector::SetStatus(const AnsiString& Caption, const AnsiString& Title)
{
    // An empty caption or title leaves the current text as it is.
    if (!Caption.empty()) FPanel->SetCaption(Caption);
    if (TitlePanel && !Title.empty()) TitlePanel->SetCaption(Title);
}

void TStyleInspector::LoadDefinition()
{
    FPanel->SetCaption("読込中...");
    const AnsiString set = TMain::ReadIniString(kIni, kSection, "InspectorFile", "IE6");
    const AnsiString path = InspectorFolder() + "/" + set + ".si";
    // The grid is hidden, its drawing is detached and the rows are cleared before reading. A
    // failed load therefore leaves a hidden grid with a single empty row.
    DropPanel->Hide();
    Grid->Hide();
    Grid->OnDrawCell = nullptr;
    ClearRows();

    TStringList lines;
    std::vector<AnsiString> definitions;
    bool read = false;
    // A set name holding a folder step is no set of the Inspector folder.
    if (set.find('/') == AnsiString::npos && FileExists(path)) {
        SetStatus("", " " + set);
        // A load that throws, or a file without a [CSS] section, is reported as invalid data.
        try {
            lines.LoadFromFile(path);
            read = DefinitionLines(&lines, definitions);
        } catch (const Exception&) {
            read = false;
        }
        if (!read) SetStatus("不明なデータ", set + " - Invalid Data");
    } else {
        SetStatus("データなし", set + " - Not Found File");
    }

    if (read) {
        // The pinned properties, read once: keys compare without letter case.
        std::unordered_map<AnsiString, bool> pinned;
        TIniFile::TKeyValues pairs;
        TIniFile(InspectorFolder() + "/priority.ini").ReadSectionPairs("PRIORITY", pairs);
        // A key counts as pinned when its value parses to a nonzero integer; text that is not a
        // number counts as 0. With duplicate keys (in any letter case) emplace keeps the first.
        for (const auto& [key, value] : pairs) pinned.emplace(AnsiLowerCase(key), StrToIntDef(value, 0) != 0);
        // A stable split: pinned rows come first, and each group stays in file order. Example:
        // color, margin, width with only width pinned gives width, color, margin.
        std::vector<std::unique_ptr<TSheet>> first, others;
        for (const AnsiString& line : definitions) {
            auto sheet = std::make_unique<TSheet>();
            ParseDefinitionLine(line, sheet->Name, sheet->ValueList.get());
            sheet->IsColor = IsColorProperty(sheet->Name);
            const auto p = pinned.find(AnsiLowerCase(sheet->Name));
            sheet->Priority = p != pinned.end() && p->second;
            (sheet->Priority ? first : others).push_back(std::move(sheet));
        }
        for (auto& s : first) Rows.push_back(std::move(s));
        for (auto& s : others) Rows.push_back(std::move(s));
        // With no definitions the grid still has one row, left empty.
        Grid->SetRowCount(std::max<int>(1, static_cast<int>(Rows.size())));
        for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
            Grid->SetCells(0, i, Rows[static_cast<size_t>(i)]->Name);
            Grid->SetCells(1, i, "");
            // A name that appears more than once in a set maps to each of its row indexes.
            FRowsByName[Rows[static_cast<size_t>(i)]->Name].push_back(i);
        }
        // The options are read before the draw handler and the font are set, so the first paint
        // uses the current settings.
        LoadOptions();
        Grid->OnDrawCell = [this](TObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
            DrawCell(s, c, r, rect, st);
        };
        Grid->Font()->SetName(Options.Face);
        Grid->Show();
        Grid->Invalidate();
        ReflectCaret(0);
    }
    // Runs whether or not the set loaded, so the hint follows the new state either way.
    UpdateHint();
}

void TStyleInspector::SetPriority(int Row, bool Pinned)
{
    TSheet* sheet = SheetAt(Row);
    if (!sheet) return;
    // Only the row's flag changes; the rows keep their order until the next load.
    TMain::WriteIniInteger("Inspector/priority.ini", "PRIORITY", sheet->Name, Pinned ? 1 : 0);
    sheet->Priority = Pinned;
}

TStyleInspector::TSheet* TStyleInspector::FindSheet(const AnsiString& Name) const
{
    const AnsiString name = AnsiLowerCase(Name);
    // A linear search without letter case; the first match in row order wins, and pinned rows come
    // first.
    for (const auto& s : Rows)
        if (AnsiLowerCase(s->Name) == name) return s.get();
    return nullptr;
}

TStyleInspector::TSheet* TStyleInspector::SheetAt(int Row) const
{
    // Gives null for any row outside Rows, including -1.
    return Row >= 0 && Row < static_cast<int>(Rows.size()) ? Rows[static_cast<size_t>(Row)].get() : nullptr;
}

AnsiString TStyleInspector::CurrentName() const
{
    const TSheet* s = SheetAt(Grid->Row());
    return s ? s->Name : AnsiString();
}

void TStyleInspector::ClearRows()
{
    Rows.clear();
    FRowsByName.clear();
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, r, "");
    Grid->SetRowCount(1);
}

// One default TCellValue for each row.
void TStyleInspector::ClearValues() { ApplyValues(std::vector<TCellValue>(Rows.size())); }

// Controls ------------------------------------------------------------------------------------------

void TStyleInspector::BuildControls(TComponent* Owner, TPanel* Panel)
{
    Grid = new TStringGrid(Owner);
    Grid->SetName("StyleInspector");
    Grid->SetParent(Panel);
    Grid->SetBorderStyle(bsNone);
    Grid->SetColor(clWindow);
    Grid->SetColCount(2);
    Grid->SetDefaultColWidth(100);
    Grid->SetDefaultRowHeight(17);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(0);
    Grid->SetRowCount(1);
    Grid->SetGridLineWidth(1);
    Grid->SetShowHint(true);
    // goEditing lets values be typed into column 1; column 0 is fixed and holds the names.
    Grid->SetOptions(goVertLine | goHorzLine | goColSizing | goEditing | goThumbTracking);
    Grid->SetScrollBars(ssVertical);
    // With default drawing off, cells are painted only by DrawCell, which is attached only after a
    // set loads.
    Grid->SetDefaultDrawing(false);
    Grid->OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) { GridKeyDown(Key, Shift); };
    Grid->OnKeyPress = [this](TObject*, char& Key) {
        if (Key == 13) ReflectCaret(0);
    };
    Grid->OnKeyUp = [this](TObject*, WORD& Key, TShiftState) {
        // Up at row 0 does not move the selection, so nothing is redrawn.
        if ((Key == VK_UP && Grid->Row() > 0) || Key == VK_DOWN) {
            Grid->Invalidate();
            PlaceDropButton();
            UpdateHint();
        }
    };
    Grid->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { GridMouseDown(b, s, x, y); };
    Grid->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { GridMouseMove(s, x, y); };
    Grid->OnSetEditText = [this](TObject*, int, int ARow, const AnsiString& Value) {
        TSheet* s = SheetAt(ARow);
        if (!s) return;
        // A refused value stays in the open editor, for the user to mend.
        const AnsiString value = OneLineValue(Value);
        // The grid is touched again only while alive reports that it still exists. The cell is
        // then rewritten only when OneLineValue changed the typed text.
        TAlive alive(Grid);
        // Abort raises a silent exception, so a refused edit is not committed to the cell.
        if (!WriteProperty(s->Name, value)) Abort();
        if (alive && value != Value) Grid->SetCells(1, ARow, value);
    };
    Grid->OnTopLeftChanged = [this](TObject*) {
        PlaceDropButton();
        UpdateHint();
    };
    Grid->OnSelectCell = [this](TObject*) {
        PlaceDropButton();
        UpdateHint();
    };

    DropButton = new TSpeedButton(Grid);
    DropButton->SetParent(Grid);
    // A raised button, so that its face covers the end of the value it sits on.
    DropButton->SetGroupIndex(1);
    DropButton->SetAllowAllUp(true);
    std::unique_ptr<TBitmap> arrow = Glyph(PaintDropArrow);
    DropButton->SetGlyph(arrow.get());
    // With the default row height the button is 19 by 17, a little wider than a row is tall.
    DropButton->SetBounds(0, 0, Grid->DefaultRowHeight() + 2, Grid->DefaultRowHeight());
    DropButton->OnClick = [this](TObject*) { ShowDropList(); };

    HintPanel = new TPanel(Owner);
    HintPanel->SetParent(Panel);
    HintPanel->SetAlign(alBottom);
    HintPanel->SetHeight(20);
    HintPanel->SetBevelOuter(bvNone);
    HintPanel->SetColor(clBtnFace);
    HintPanel->Font()->SetName("ＭＳ ゴシック");
    HintPanel->Font()->SetSize(10);
    HintPanel->Font()->SetColor(clWindowText);
    Grid->SetAlign(alClient);

    // The panel sits on Panel but is owned by the grid; the destructor deletes it explicitly.
    DropPanel = new TPanel(Grid);
    DropPanel->SetParent(Panel);
    DropPanel->Hide();
    DropPanel->SetHeight(100);
    DropPanel->SetBevelOuter(bvLowered);
    DropList = new TListBox(Grid);
    DropList->SetParent(DropPanel);
    DropList->SetAlign(alClient);
    DropList->SetItemHeight(18);
    DropList->OnExit = [this](TObject*) { DropListExit(); };
    DropList->OnClick = [this](TObject*) { DropListClick(); };
    DropList->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState s) { DrawDropItem(c, i, r, s); };
    DropList->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) {
        // Hovering moves the selection to the item under the pointer; a point below the items
        // gives -1 and is ignored.
        const int i = DropList->ItemAtPos(TPoint{X, Y});
        if (i >= 0 && i != DropList->ItemIndex()) DropList->SetItemIndex(i);
    };
    DropList->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        // Enter chooses the item, as a click does; Esc returns focus to the grid without choosing.
        if (Key == VK_RETURN) {
            Key = 0;
            DropListClick();
        } else if (Key == VK_ESCAPE) {
            Key = 0;
            if (Grid->CanFocus()) Grid->SetFocus();
        }
    };
    BuildMenu(Panel);
}
