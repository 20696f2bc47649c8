// The style inspector's options dialog: its pages and controls, reading and writing [STYLEINSPECTOR], the preview grid.
#include "settings/Ustyleinspectoroption.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tstyleinspector.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Section of Kelvadore.ini that holds every setting FormShow reads and ApplyOptionClick writes.
constexpr const char* kSection = "STYLEINSPECTOR";

// Rows of the preview grid, each a property name then a sample value, copied into PreviewGrid's 18
// rows on every show. PreviewGridDrawCell styles a name from these rows: a row with a value gets
// the active style, rows 0 to 4 without one get the priority style, and the rest get the normal
// style. So "font-style" (row 5) is drawn active and "color" (row 1) priority.
const char* const kPreview[18][2] = {
    {"background", ""}, {"color", ""},          {"font-family", ""},    {"font-size", ""},         {"font", ""},
    {"font-style", "normal"}, {"font-variant", "small-caps"}, {"font-weight", "lighter"}, {"line-height", ""},
    {"margin", ""}, {"margin-left", ""}, {"margin-right", ""}, {"margin-top", ""}, {"margin-bottom", ""},
    {"text-align", "left"}, {"text-decoration", "underline"}, {"text-indent", "0"}, {"", ""}};

// Selects the first item equal to Text, ignoring case; with no match the selection is cleared to
// -1.
void SelectText(TComboBox* Box, const AnsiString& Text)
{
    int at = -1;
    for (int i = 0; i < Box->Items()->Count() && at < 0; ++i)
        if (AnsiSameText(Box->Items()->Get(i), Text)) at = i;
    Box->SetItemIndex(at);
}

// Returns the selected item, or Stored when nothing is selected, so saving never replaces a stored
// name with an empty one when that name is missing from the list.
AnsiString SelectedText(TComboBox* Box, const AnsiString& Stored)
{
    const int i = Box->ItemIndex();
    return i >= 0 ? Box->Items()->Get(i) : Stored;
}

}  // namespace

// Builds every control in code; values are loaded not here but in FormShow, on each show.
// KeyPreview lets FormKeyDown see Escape first.
TStyleInspectorOptionForm::TStyleInspectorOptionForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("StyleInspectorOptionForm");
    SetCaption("スタイルインスペクタの設定");
    SetBorderStyle(bsSingle);
    SetKeyPreview(true);
    SetBounds(0, 0, 442, 423);

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(8, 8, 426, 370);
    auto page = [this](const char* Name, const char* Caption) { return PageControl->AddPage(this, Name, Caption); };
    BehaviourPage = page("BehaviourPage", "動作設定");
    DesignPage = page("DesignPage", "デザイン");

    auto label = [this](TWinControl* Parent, const char* Caption, int X, int Y) {
        auto* l = new TLabel(this);
        l->SetParent(Parent);
        l->SetBounds(X, Y, 0, 16);
        l->SetCaption(Caption);
        return l;
    };
    // Makes a caption label and, 18 pixels below it, a lowered panel. It returns the panel, which
    // becomes the parent of the group's controls.
    auto group = [this](TWinControl* Parent, const char* Caption, int Y, int Height) {
        auto* l = new TLabel(this);
        l->SetParent(Parent);
        l->SetBounds(12, Y, 0, 16);
        l->SetCaption(Caption);
        auto* g = new TPanel(this);
        g->SetParent(Parent);
        g->SetBevelOuter(bvLowered);
        g->SetBounds(8, Y + 18, 402, Height);
        return g;
    };
    TPanel* styleGroup = group(BehaviourPage, "適用スタイル", 8, 44);
    StyleFileList = new TComboBox(this);
    StyleFileList->SetName("StyleFileList");
    StyleFileList->SetParent(styleGroup);
    StyleFileList->SetStyle(csDropDownList);
    StyleFileList->SetBounds(12, 12, 200, 21);
    TPanel* detailGroup = group(BehaviourPage, "詳細設定", 80, 90);
    // The check boxes share one layout inside detailGroup and differ only in name, caption, hint
    // and vertical position.
    auto check = [this, detailGroup](const char* Name, const char* Caption, const char* Hint, int Y) {
        auto* c = new TCheckBox(this);
        c->SetName(Name);
        c->SetCaption(Caption);
        c->SetHint(Hint);
        c->SetShowHint(true);
        c->SetParent(detailGroup);
        c->SetBounds(12, Y, 380, 20);
        return c;
    };
    ActiveLimited = check("ActiveLimited", "HTMLファイルの時のみインスペクタを有効にする(&H)",
                          "*.css;*.htm;*.html;*.shtml;*.shtm; の時にだけインスペクタを有効にする", 10);
    AutoActive = check("AutoActive", "クラスファインダ連携(&S)", "有効範囲をはずれたらファイルセレクタに戻します。", 36);
    ShowLeftPanel = check("ShowLeftPanel", "レフトパネルを強制表示(&L)",
                          "レフトパネルが非表示だった場合、レフとパネルを強制的に表示させてスタイルインスペクタを有効にします", 62);

    // All six colour panels share NormalFontColorClick, which uses Sender to tell which panel was
    // clicked.
    auto colorPanel = [this](const char* Name, int X, int Y) {
        auto* p = new TPanel(this);
        p->SetName(Name);
        p->SetParent(DesignPage);
        p->SetBevelOuter(bvLowered);
        p->SetBounds(X, Y, 36, 20);
        p->SetHint("クリックで色指定");
        p->SetShowHint(true);
        p->OnClick = [this](TObject* s) { NormalFontColorClick(s); };
        return p;
    };
    auto toggle = [this](const char* Name, const char* Caption, int Group, int X, int Y) {
        auto* b = new TSpeedButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(DesignPage);
        b->SetGroupIndex(Group);
        b->SetAllowAllUp(true);
        b->SetBounds(X, Y, 22, 20);
        b->OnClick = [this](TObject* s) { BoldNormalClick(s); };
        return b;
    };
    // One row per display style, holding the addresses of the member fields to fill, so the loop
    // below creates and stores all four controls of a style.
    const struct {
        const char* Title;
        TPanel** Font;
        const char* FontName;
        TPanel** Back;
        const char* BackName;
        TSpeedButton** Bold;
        const char* BoldName;
        TSpeedButton** Italic;
        const char* ItalicName;
        int BoldGroup, ItalicGroup;
    } styles[] = {
        {"基本表示色:", &NormalFontColor, "NormalFontColor", &NormalBackColor, "NormalBackColor", &BoldNormal,
         "BoldNormal", &ItalicNormal, "ItalicNormal", 1, 2},
        {"優先表示項目の文字色と背景色:", &PriorityFontColor, "PriorityFontColor", &PriorityBackColor,
         "PriorityBackColor", &BoldPriority, "BoldPriority", &ItalicPriority, "ItalicPriority", 5, 6},
        {"使用されている項目の文字色と背景色:", &ActiveFontColor, "ActiveFontColor", &ActiveBackColor,
         "ActiveBackColor", &BoldActive, "BoldActive", &ItalicActive, "ItalicActive", 7, 8},
    };
    // Each style takes 50 pixels: rows start at 8, 58 and 108, leaving y at 158 for the font row.
    int y = 8;
    for (const auto& s : styles) {
        label(DesignPage, s.Title, 8, y);
        label(DesignPage, "文字色:", 8, y + 22);
        *s.Font = colorPanel(s.FontName, 52, y + 20);
        label(DesignPage, "背景色:", 92, y + 22);
        *s.Back = colorPanel(s.BackName, 136, y + 20);
        *s.Bold = toggle(s.BoldName, "B", s.BoldGroup, 176, y + 20);
        *s.Italic = toggle(s.ItalicName, "I", s.ItalicGroup, 198, y + 20);
        y += 50;
    }
    label(DesignPage, "書体(&F):", 8, y + 2);
    Face = new TComboBox(this);
    Face->SetName("Face");
    Face->SetParent(DesignPage);
    Face->SetStyle(csDropDownList);
    Face->SetHint("FACE");
    Face->SetShowHint(true);
    Face->SetBounds(60, y, 160, 21);
    Face->OnChange = [this](TObject* s) { FaceChange(s); };

    // With DefaultDrawing off, PreviewGridDrawCell paints every cell. With FixedRows at 0, all 18
    // rows can be scrolled and selected.
    PreviewGrid = new TStringGrid(this);
    PreviewGrid->SetName("PreviewGrid");
    PreviewGrid->SetParent(DesignPage);
    PreviewGrid->SetBorderStyle(bsNone);
    PreviewGrid->SetColCount(2);
    PreviewGrid->SetFixedRows(0);
    PreviewGrid->SetRowCount(18);
    PreviewGrid->SetDefaultColWidth(100);
    PreviewGrid->SetDefaultRowHeight(17);
    PreviewGrid->SetOptions(goVertLine | goHorzLine);
    PreviewGrid->SetScrollBars(ssVertical);
    PreviewGrid->SetDefaultDrawing(false);
    PreviewGrid->Font()->SetName("ＭＳ Ｐゴシック");
    PreviewGrid->Font()->SetHeight(-12);
    PreviewGrid->SetBounds(226, 8, 190, 326);
    // Column 1 is 190 - 100 - 2 = 88 pixels wide, beside the 100-pixel column 0, inside the grid's
    // 190-pixel width.
    PreviewGrid->SetColWidths(1, 190 - 100 - 2);
    PreviewGrid->OnDrawCell = [this](TObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        PreviewGridDrawCell(s, c, r, rect, st);
    };
    PreviewGrid->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PreviewGridMouseDown(s, b, sh, x, y);
    };
    PreviewGrid->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { PreviewGridKeyUp(s, k, sh); };

    auto button = [this](const char* Name, const char* Caption, int X) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(X, 388, 75, 25);
        return b;
    };
    Button1 = button("Button1", "OK", 200);
    Button2 = button("Button2", "キャンセル", 280);
    ApplyOption = button("ApplyOption", "適用(&A)", 360);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    ApplyOption->OnClick = [this](TObject* s) { ApplyOptionClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TStyleInspectorOptionForm::FormShow(TObject*)
{
    // Placed through TMain::PlaceUnderCaret only when the owner is a control.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // The definition folder is AppInfo's InspectorFolder when set, otherwise "Inspector" under the
    // program folder.
    const AnsiString folder =
        Main && Main->AppInfo && !Main->AppInfo->InspectorFolder.empty() ? Main->AppInfo->InspectorFolder
                                                                          : ProgramFolder() + "/Inspector";
    TStringList files;
    TMain::ListFiles(&files, folder, "*.si;");
    // Drops each file name's extension, so "IE6.si" becomes "IE6", the form the InspectorFile
    // setting stores.
    for (int i = 0; i < files.Count(); ++i) {
        const AnsiString name = files[i];
        files.Put(i, name.substr(0, name.size() - ExtractFileExt(name).size()));
    }
    files.Sort();
    StyleFileList->Items()->Assign(&files);
    TStringList fonts;
    TMain::EnumFonts(&fonts, 3);
    Face->Items()->Assign(&fonts);

    // Missing keys fall back to defaults: AutoActive on, the other two checks off, priority names
    // bold, active text blue, "IE6" definitions and the "ＭＳ ゴシック" face.
    TIniFile ini(TMain::ResolveIniFile("Kelvadore.ini"));
    AutoActive->SetChecked(ini.ReadInteger(kSection, "AutoActive", 1) != 0);
    ActiveLimited->SetChecked(ini.ReadInteger(kSection, "ActiveLimited", 0) != 0);
    ShowLeftPanel->SetChecked(ini.ReadInteger(kSection, "ShowLeftPanel", 0) != 0);
    // Kept as read, so SelectedText can write it back unchanged when the list lacks this name.
    FStoredFile = ini.ReadString(kSection, "InspectorFile", "IE6");
    SelectText(StyleFileList, FStoredFile);
    NormalFontColor->SetColor(ini.ReadInteger(kSection, "NormalFontColor", clWindowText));
    NormalBackColor->SetColor(ini.ReadInteger(kSection, "NormalBackColor", clWindow));
    PriorityFontColor->SetColor(ini.ReadInteger(kSection, "PriorityFontColor", clWindowText));
    PriorityBackColor->SetColor(ini.ReadInteger(kSection, "PriorityBackColor", clWindow));
    ActiveFontColor->SetColor(ini.ReadInteger(kSection, "ActiveFontColor", clBlue));
    ActiveBackColor->SetColor(ini.ReadInteger(kSection, "ActiveBackColor", clWindow));
    BoldNormal->SetDown(ini.ReadInteger(kSection, "BoldNormal", 0) != 0);
    ItalicNormal->SetDown(ini.ReadInteger(kSection, "ItalicNormal", 0) != 0);
    BoldPriority->SetDown(ini.ReadInteger(kSection, "BoldPriority", 1) != 0);
    ItalicPriority->SetDown(ini.ReadInteger(kSection, "ItalicPriority", 0) != 0);
    BoldActive->SetDown(ini.ReadInteger(kSection, "BoldActive", 0) != 0);
    ItalicActive->SetDown(ini.ReadInteger(kSection, "ItalicActive", 0) != 0);
    FStoredFace = ini.ReadString(kSection, "Face", "ＭＳ ゴシック");
    SelectText(Face, FStoredFace);

    // Refilling resets the grid's contents every time the dialog shows.
    for (int r = 0; r < 18; ++r) {
        PreviewGrid->SetCells(0, r, kPreview[r][0]);
        PreviewGrid->SetCells(1, r, kPreview[r][1]);
    }
    PageControl->SetActivePageIndex(0);
}

// Writes every control's value back. The inner block ends the TIniFile's lifetime before
// Main->Inspector->Reload runs.
void TStyleInspectorOptionForm::ApplyOptionClick(TObject*)
{
    {
        TIniFile ini(TMain::ResolveIniFile("Kelvadore.ini"));
        ini.WriteInteger(kSection, "AutoActive", AutoActive->Checked() ? 1 : 0);
        ini.WriteInteger(kSection, "ActiveLimited", ActiveLimited->Checked() ? 1 : 0);
        ini.WriteInteger(kSection, "ShowLeftPanel", ShowLeftPanel->Checked() ? 1 : 0);
        ini.WriteString(kSection, "InspectorFile", SelectedText(StyleFileList, FStoredFile));
        ini.WriteInteger(kSection, "NormalFontColor", NormalFontColor->Color());
        ini.WriteInteger(kSection, "NormalBackColor", NormalBackColor->Color());
        ini.WriteInteger(kSection, "BoldNormal", BoldNormal->Down() ? 1 : 0);
        ini.WriteInteger(kSection, "ItalicNormal", ItalicNormal->Down() ? 1 : 0);
        ini.WriteInteger(kSection, "PriorityFontColor", PriorityFontColor->Color());
        ini.WriteInteger(kSection, "PriorityBackColor", PriorityBackColor->Color());
        ini.WriteInteger(kSection, "BoldPriority", BoldPriority->Down() ? 1 : 0);
        ini.WriteInteger(kSection, "ItalicPriority", ItalicPriority->Down() ? 1 : 0);
        ini.WriteInteger(kSection, "ActiveFontColor", ActiveFontColor->Color());
        ini.WriteInteger(kSection, "ActiveBackColor", ActiveBackColor->Color());
        ini.WriteInteger(kSection, "BoldActive", BoldActive->Down() ? 1 : 0);
        ini.WriteInteger(kSection, "ItalicActive", ItalicActive->Down() ? 1 : 0);
        ini.WriteString(kSection, "Face", SelectedText(Face, FStoredFace));
    }
    if (Main && Main->Inspector) Main->Inspector->Reload();
}

// Applies first, then closes with mrOk. Cancel closes without writing, though anything written by
// an earlier Apply stays.
void TStyleInspectorOptionForm::Button1Click(TObject* Sender)
{
    ApplyOptionClick(Sender);
    SetModalResult(mrOk);
}

void TStyleInspectorOptionForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

// Opens the colour picker on the clicked panel's colour. If PickColor returns false, or there is
// no main window, nothing changes; otherwise the panel takes the colour and the preview repaints.
void TStyleInspectorOptionForm::NormalFontColorClick(TObject* Sender)
{
    auto* panel = dynamic_cast<TPanel*>(Sender);
    if (!panel || !Main) return;
    TColor color = panel->Color();
    if (!Main->PickColor(this, color)) return;
    panel->SetColor(color);
    PreviewGrid->Invalidate();
}

void TStyleInspectorOptionForm::BoldNormalClick(TObject*) { PreviewGrid->Invalidate(); }

void TStyleInspectorOptionForm::FaceChange(TObject*) { PreviewGrid->Invalidate(); }

// Paints each cell by hand. The font name follows Face, or FStoredFace when no face is selected.
void TStyleInspectorOptionForm::PreviewGridDrawCell(TObject*, int ACol, int ARow, const TRect& R, TGridDrawState)
{
    TCanvas* c = PreviewGrid->Canvas();
    c->Font()->SetName(SelectedText(Face, FStoredFace));
    c->Brush()->SetStyle(bsSolid);
    if (ACol == 0) {
        // A name's style depends on whether its row has a value in column 1: with a value it is
        // active; without one, rows 0–4 are priority and the rest normal.
        const bool hasValue = !PreviewGrid->Cells(1, ARow).empty();
        TPanel *font = NormalFontColor, *back = NormalBackColor;
        TSpeedButton *bold = BoldNormal, *italic = ItalicNormal;
        if (hasValue) {
            font = ActiveFontColor, back = ActiveBackColor, bold = BoldActive, italic = ItalicActive;
        } else if (ARow <= 4) {
            // The first rows stand for pinned properties.
            font = PriorityFontColor, back = PriorityBackColor, bold = BoldPriority, italic = ItalicPriority;
        }
        // On the grid's current row the highlight colours replace the style's colours, while bold
        // and italic still come from the chosen style.
        const bool current = ARow == PreviewGrid->Row();
        c->Brush()->SetColor(current ? clHighlight : back->Color());
        c->FillRect(R);
        c->Font()->SetColor(current ? clHighlightText : font->Color());
        c->Font()->SetStyle((bold->Down() ? fsBold : 0) | (italic->Down() ? fsItalic : 0));
        // FrameRect draws with the brush colour, so after the fill the brush is switched to button
        // face for the cell border.
        c->Brush()->SetColor(clBtnFace);
        c->FrameRect(R);
        // A clear brush keeps the text from painting a background over the fill; the brush returns
        // to solid at the end, so each cell starts from a solid brush.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(R.Left + 15, R.Top + 2, PreviewGrid->Cells(0, ARow));
    } else {
        // The value column always uses plain window colours, with neither bold nor italic.
        c->Brush()->SetColor(clWindow);
        c->FillRect(R);
        c->Brush()->SetColor(clBtnFace);
        c->FrameRect(R);
        c->Font()->SetStyle(0);
        c->Font()->SetColor(clWindowText);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(R.Left + 3, R.Top + 2, PreviewGrid->Cells(ACol, ARow));
    }
    c->Brush()->SetStyle(bsSolid);
}

// A click anywhere in a row selects that row in the value column; a point where row is negative
// leaves the selection alone. The grid repaints either way, since the highlight is drawn per row
// in column 0.
void TStyleInspectorOptionForm::PreviewGridMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    int col, row;
    PreviewGrid->MouseToCell(X, Y, col, row);
    if (row >= 0) {
        PreviewGrid->SetRow(row);
        PreviewGrid->SetCol(1);
    }
    PreviewGrid->Invalidate();
}

void TStyleInspectorOptionForm::PreviewGridKeyUp(TObject*, WORD& Key, TShiftState)
{
    // Up and Down move the current row, so the grid repaints to move the highlight; Up at row 0
    // cannot move and is skipped.
    if ((Key == VK_UP && PreviewGrid->Row() > 0) || Key == VK_DOWN) PreviewGrid->Invalidate();
}

// With KeyPreview on, every key reaches TMain::CloseOnEscape before the focused control sees it.
void TStyleInspectorOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
