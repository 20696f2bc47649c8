// The quick table and the TABLE, TR and TD/TH dialogs.
#include "tags/Utagtable.h"

#include <algorithm>

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/Mouse.h"
#include "vcl/SysUtils.h"

// Each dialog's constructor sets its pointer and its destructor clears it only while it still
// points at that dialog, so a dialog going away never clears the pointer to a newer one.
TTagTableForm* TagTableForm = nullptr;
TTagTrForm* TagTrForm = nullptr;
TTagTdForm* TagTdForm = nullptr;

namespace {

// The settings file from which TableGridMouseDown reads the layout, under section HTML, key
// TableSourceType.
const char* const kIni = "Kelvadore.ini";
// The first item of every AddListRow list; ListValue turns it into an empty value, so the dialog
// writes no attribute for it.
const char* const kUnset = "未指定";
// With its grid line each column and row takes 26 pixels, the factor used in TableGridSelectCell's
// SetBounds.
constexpr int kCell = 25;  // a cell's side; one pixel of grid line follows it

}  // namespace

// The quick table -----------------------------------------------------------------------------------

TBuildTableForm::TBuildTableForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("BuildTableForm");
    // No title bar: the panels' bevels are the window's frame.
    SetBorderStyle(bsNone);
    // The starting size follows the same rule as TableGridSelectCell for a 4 x 4 grid: 26 * 4 + 20
    // = 124 wide and 26 * 4 + 42 = 146 high.
    SetBounds(0, 0, 124, 146);
    SizePanel = new TPanel(this);
    SizePanel->SetName("SizePanel");
    SizePanel->SetParent(this);
    SizePanel->SetAlign(alBottom);
    SizePanel->SetHeight(20);
    SizePanel->SetBevelOuter(bvNone);
    SizePanel->SetCaption("1 x 1 表");
    TablePanel = new TPanel(this);
    TablePanel->SetName("TablePanel");
    TablePanel->SetParent(this);
    TablePanel->SetAlign(alClient);
    TablePanel->SetBevelOuter(bvLowered);
    TablePanel->SetCaption("");
    TableGrid = new TStringGrid(this);
    TableGrid->SetName("TableGrid");
    TableGrid->SetParent(TablePanel);
    TableGrid->SetAlign(alClient);
    TableGrid->SetBorderStyle(bsNone);
    TableGrid->SetFixedCols(0);
    TableGrid->SetFixedRows(0);
    // Four columns and rows to start; TableGridSelectCell widens the grid only once the current
    // cell reaches the third column or row.
    TableGrid->SetColCount(4);
    TableGrid->SetRowCount(4);
    TableGrid->SetDefaultColWidth(kCell);
    TableGrid->SetDefaultRowHeight(kCell);
    TableGrid->SetScrollBars(ssNone);
    TableGrid->SetOptions(goVertLine | goHorzLine);
    // TableGridDrawCell paints every cell itself, grey or white, so the grid draws no text or
    // focus mark of its own.
    TableGrid->SetDefaultDrawing(false);
    TableGrid->SetColor(clWhite);
    // The block starts at the top-left cell, as the size panel says.
    TableGrid->SetCol(0);
    TableGrid->SetRow(0);
    TableGrid->OnSelectCell = [this](TObject* s) { TableGridSelectCell(s); };
    TableGrid->OnDrawCell = [this](TObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        TableGridDrawCell(s, c, r, rect, st);
    };
    TableGrid->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { TableGridMouseMove(s, sh, x, y); };
    TableGrid->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        TableGridMouseDown(s, b, sh, x, y);
    };
    // Each show moves the window to the pointer, losing activation closes it, and every close
    // frees it.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TBuildTableForm::~TBuildTableForm() = default;

void TBuildTableForm::FormShow(TObject*)
{
    // The block is reset to one cell before the window moves, so the caption and the grey cell
    // match the 124 x 146 size set here; the pointer lands 10 pixels inside the top-left cell.
    const TPoint p = Mouse->CursorPos();
    TableGrid->SetCol(0);
    TableGrid->SetRow(0);
    SetBounds(p.x - 10, p.y - 10, 124, 146);
}

// A click outside the window deactivates it, and FormClose then turns the close into a free.
void TBuildTableForm::FormDeactivate(TObject*) { Close(); }

// caFree makes the form delete itself on every close, so each use needs a new window.
void TBuildTableForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

// MouseToCell leaves -1 for a position outside any cell, and that becomes 0, so on that axis the
// block drops back to the first column or row instead of keeping its last size.
void TBuildTableForm::TableGridMouseMove(TObject*, TShiftState, int X, int Y)
{
    int c = -1, r = -1;
    TableGrid->MouseToCell(X, Y, c, r);
    TableGrid->SetCol(std::max(c, 0));
    TableGrid->SetRow(std::max(r, 0));
}

// Example: pointer over column 3, row 1 (zero-based) with four rows: ColCount becomes 5, RowCount
// stays 4, the window becomes 150 x 146 and the caption reads "4 x 2".
void TBuildTableForm::TableGridSelectCell(TObject*)
{
    // Whatever moves the current cell (the pointer or the grid's own keys), the grey block, the
    // size panel, the window and the table a click puts in follow it together.
    const int c = TableGrid->Col(), r = TableGrid->Row();
    // One spare column (row) beyond the block once it is past the second one.
    if (c >= 2) TableGrid->SetColCount(c + 2);
    if (r >= 2) TableGrid->SetRowCount(r + 2);
    SetBounds(Left(), Top(), 26 * TableGrid->ColCount() + 20, 26 * TableGrid->RowCount() + 42);
    // Every cell's colour depends on the current cell, so the whole grid is repainted, not only
    // the old and new current cells.
    TableGrid->Invalidate();
    SizePanel->SetCaption(IntToStr(c + 1) + " x " + IntToStr(r + 1) + " 表");
}

void TBuildTableForm::TableGridDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState)
{
    // The block that a click inserts is the one drawn grey: up to the current cell, which every
    // pointer move sets to the cell under the pointer.
    TCanvas* c = TableGrid->Canvas();
    c->Brush()->SetStyle(bsSolid);
    // The test includes the current cell: with the current cell at (2, 1), columns 0 to 2 of rows
    // 0 and 1 are grey, a 3 x 2 block.
    c->Brush()->SetColor(ACol <= TableGrid->Col() && ARow <= TableGrid->Row() ? clGray : clWhite);
    c->FillRect(Rect);
}

AnsiString TBuildTableForm::TableText(int Cols, int Rows, int Layout,
                                      const std::function<AnsiString(const char*)>& Recase)
{
    // Each tag is recased once and the results are reused for every row and cell.
    const AnsiString tr = Recase("<TR>"), trEnd = Recase("</TR>");
    const AnsiString cell = Recase("<TD>") + Recase("</TD>");
    // Only layouts 0 to 4 write rows; any other layout, and any Rows of 0 or less, gives just the
    // TABLE and /TABLE lines.
    const bool rows = Layout >= 0 && Layout <= 4;
    AnsiString text = Recase("<TABLE>") + "\r\n";
    // This only reserves capacity, about 8 bytes of indent and line end per cell plus 40 per row
    // for the row tags; the text still grows if the guess is short.
    if (rows) text.reserve(text.size() + static_cast<size_t>(Rows) * (static_cast<size_t>(Cols) * (cell.size() + 8) + 40));
    for (int r = 0; rows && r < Rows; ++r) {
        switch (Layout) {
        // Layouts 0 and 1 put a whole row on one line, layout 1 indented by two spaces:
        // "<TR><TD></TD><TD></TD></TR>" for two columns.
        case 0:
        case 1:
            text += Layout == 1 ? "  " + tr : tr;
            for (int c = 0; c < Cols; ++c) text += cell;
            text += trEnd + "\r\n";
            break;
        // Layout 2 puts each cell on its own line, indented by two spaces, between unindented row
        // tags.
        case 2:
            text += tr + "\r\n";
            for (int c = 0; c < Cols; ++c) text += "  " + cell + "\r\n";
            text += trEnd + "\r\n";
            break;
        case 3:
            // The further cells line up under the first one.
            text += "  " + tr + cell;
            // Six spaces are the two of the indent plus the four characters of the row tag, which
            // recasing does not change in length.
            for (int c = 1; c < Cols; ++c) text += "\r\n      " + cell;
            text += trEnd + "\r\n";
            break;
        // Layout 4 indents the row tags by two spaces and puts each cell on its own line, indented
        // by four.
        case 4:
            text += "  " + tr + "\r\n";
            for (int c = 0; c < Cols; ++c) text += "    " + cell + "\r\n";
            text += "  " + trEnd + "\r\n";
            break;
        }
    }
    return text + Recase("</TABLE>") + "\r\n";
}

void TBuildTableForm::TableGridMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    // Only a left click with the main window, its editor and its HTML helper present inserts a
    // table; every other press only closes the window.
    if (Button == mbLeft && Main && Main->Memo && Main->HtmlMethod) {
        // A missing key gives layout 0, one line per row.
        const int layout = TMain::ReadIniInteger(kIni, "HTML", "TableSourceType", 0);
        // The letter-case settings are read once for the whole table.
        const THtmlMethod::TTagFormat format = Main->HtmlMethod->ReadTagFormat();
        // Col and Row are zero-based, so a block up to cell (3, 1) inserts 4 columns and 2 rows,
        // replacing the editor's selection.
        Main->Memo->SetSelText(TableText(TableGrid->Col() + 1, TableGrid->Row() + 1, layout, [&](const char* Tag) {
            return THtmlMethod::ApplyTagFormat(Tag, false, format);
        }));
    }
    // Closing frees the form, so nothing here touches its members after this call.
    Close();
}

// Shared by the tag dialogs -------------------------------------------------------------------------

TTagTablePartForm::TTagTablePartForm(TComponent* AOwner, const char* Name, const AnsiString& Caption, int Width,
                                     int Height)
    : TTagDlgForm(AOwner, Name, Caption, Width, Height)
{
    // Rows inside a group are laid out against this width: a box starts at x 130 and runs RowWidth
    // - 190, so it ends at RowWidth - 60, and the browse button at RowWidth - 52 sits 8 pixels to
    // its right.
    RowWidth = PageControl1->Width() - 30;
    // The picture filter's open dialog that SpeedButton1Click runs.
    OpenDialog = AddOpenDialog(kPictureFilter, true);
}

TGroupBox* TTagTablePartForm::AddGroup(TWinControl* Parent, const AnsiString& Caption, int Y, int Height)
{
    auto* g = new TGroupBox(this);
    g->SetParent(Parent);
    g->SetCaption(Caption);
    // Each group is 6 pixels in from its parent and RowWidth + 8 wide.
    g->SetBounds(6, Y, RowWidth + 8, Height);
    return g;
}

TComboBox* TTagTablePartForm::AddColorRow(TWinControl* Parent, const char* Name, const char* Button,
                                          const AnsiString& Caption, const AnsiString& Hint, int Y)
{
    AddLabel(Parent, Caption, 10, Y);
    // The colour box starts empty and owner-drawn; FillColorBox fills it on each show.
    TComboBox* box = AddCombo(Parent, Name, Hint, csOwnerDrawFixed, 130, Y, RowWidth - 190, {});
    TSpeedButton* b = AddBrowseButton(Parent, Button, RowWidth - 52, Y);
    // The handler captures the box, not the form, so each browse button writes the chosen colour
    // into its own row.
    b->OnClick = [box](TObject*) { PickColorToBox(box); };
    return box;
}

void TTagTablePartForm::AddBackgroundRow(TWinControl* Parent, int Y)
{
    AddLabel(Parent, "背景画像(&P):", 10, Y);
    Background = AddEdit(Parent, "Background", "BACKGROUND", 130, Y, RowWidth - 190);
    SpeedButton1 = AddBrowseButton(Parent, "SpeedButton1", RowWidth - 52, Y);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
}

TComboBox* TTagTablePartForm::AddListRow(TWinControl* Parent, const char* Name, const AnsiString& Caption,
                                         const AnsiString& Hint, int Y, std::initializer_list<const char*> Items)
{
    AddLabel(Parent, Caption, 10, Y);
    // The list starts with kUnset, so index 0 always means that no attribute is written.
    TComboBox* box = AddCombo(Parent, Name, Hint, csDropDownList, 130, Y, 120, {kUnset});
    for (const char* item : Items) box->Items()->Add(item);
    return box;
}

AnsiString TTagTablePartForm::ListValue(TComboBox* Box)
{
    const int i = Box->ItemIndex();
    // Index 0 (kUnset), -1 (nothing chosen) or any index past the end all give an empty value.
    return i > 0 && i < Box->Items()->Count() ? Box->Items()->Get(i) : AnsiString();
}

void TTagTablePartForm::SpeedButton1Click(TObject*)
{
    // The dialog opens in the main window's current folder, unless Background already names a
    // file, resolved against the document's folder, whose folder exists.
    AnsiString start = Main ? Main->CurrentFolder() : AnsiString();
    if (!Background->Text().empty()) {
        const AnsiString folder =
            ExtractFilePath(THtmlMethod::MakeAbsolutePath(Background->Text(), DocumentFolder()));
        if (!folder.empty() && DirectoryExists(folder)) start = folder;
    }
    OpenDialog->SetInitialDir(start);
    // Cancel leaves Background as it was.
    if (!OpenDialog->Execute()) return;
    // The picked file is written relative to the active document's folder.
    Background->SetText(RelativeToDocument(OpenDialog->FileName()));
}

// TABLE -----------------------------------------------------------------------------------------------

TTagTableForm::TTagTableForm(TComponent* AOwner)
    : TTagTablePartForm(AOwner, "TagTableForm", "テーブルの作成 <TABLE>", 460, 440)
{
    TagTableForm = this;
    // The base dialog's first page is renamed and kept as FirstPage.
    FirstPage = BasePage;
    FirstPage->SetName("FirstPage");
    TabSheet1 = AddPage("TabSheet1", "詳細設定");
    TGroupBox* basic = AddGroup(FirstPage, "基本設定", 6, 110);
    Bgcolor = AddColorRow(basic, "Bgcolor", "SpeedButton2", "背景色(&C):", "BGCOLOR", 20);
    // AddColorRow returns only the box, so the browse button it named is looked up again by that
    // name to fill the member.
    SpeedButton2 = dynamic_cast<TSpeedButton*>(FindComponent("SpeedButton2"));
    AddBackgroundRow(basic, 50);
    Align = AddListRow(basic, "Align", "表示位置(&V):", "ALIGN", 80, {"left", "center", "right"});
    TGroupBox* size = AddGroup(FirstPage, "サイズ", 122, 200);
    // Each edit row puts the label at x 10 and a 100-wide box at x 130; rows run 25 pixels apart,
    // from 20 to 170, inside the 200-high group.
    auto edit = [&](const char* Name, const char* Caption, const char* Hint, int Y) {
        AddLabel(size, Caption, 10, Y);
        return AddEdit(size, Name, Hint, 130, Y, 100);
    };
    Vspace = edit("Vspace", "縦余白(&V):", "VSPACE", 20);
    Hspace = edit("Hspace", "横余白(&H):", "HSPACE", 45);
    Width = edit("Width", "横幅(&W):", "WIDTH", 70);
    Height = edit("Height", "縦幅(&H):", "HEIGHT", 95);
    Cellspacing = edit("Cellspacing", "セルの間隔(&S):", "CELLSPACING", 120);
    Cellpadding = edit("Cellpadding", "セルの余白(&M):", "CELLPADDING", 145);
    Border = edit("Border", "枠の太さ(&B):", "BORDER", 170);
    TGroupBox* frame = AddGroup(TabSheet1, "枠のカラー設定", 6, 110);
    Bordercolor = AddColorRow(frame, "Bordercolor", "SpeedButton3", "枠色(&C):", "BORDERCOLOR", 20);
    Bordercolorlight =
        AddColorRow(frame, "Bordercolorlight", "SpeedButton4", "明るい色(&L):", "BORDERCOLORLIGHT", 50);
    Bordercolordark = AddColorRow(frame, "Bordercolordark", "SpeedButton5", "暗い色(&D):", "BORDERCOLORDARK", 80);
    SpeedButton3 = dynamic_cast<TSpeedButton*>(FindComponent("SpeedButton3"));
    SpeedButton4 = dynamic_cast<TSpeedButton*>(FindComponent("SpeedButton4"));
    SpeedButton5 = dynamic_cast<TSpeedButton*>(FindComponent("SpeedButton5"));
    // The style slot goes below the frame group, which ends at 6 + 110 = 116 on the second page.
    AddStyleSlot(TabSheet1, 130);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagTableForm::~TTagTableForm()
{
    if (TagTableForm == this) TagTableForm = nullptr;
}

void TTagTableForm::FormShow(TObject*)
{
    // Each show starts on the first page with ALIGN at kUnset and refills all four colour boxes.
    ShowFirstPage();
    Align->SetItemIndex(0);
    for (TComboBox* box : {Bgcolor, Bordercolor, Bordercolorlight, Bordercolordark}) FillColorBox(box);
}

void TTagTableForm::Button1Click(TObject*)
{
    // Attributes come in a fixed order: BGCOLOR, BACKGROUND, ALIGN and BORDERCOLOR, then the seven
    // edits in the order below, then the light and dark frame colours, then the style.
    AnsiString tag = "<TABLE" + AttrPieceIfAny("BGCOLOR", SelectedColor(Bgcolor)) +
                     AttrPieceIfAny("BACKGROUND", Background->Text()) + AttrPieceIfAny("ALIGN", ListValue(Align)) +
                     AttrPieceIfAny("BORDERCOLOR", SelectedColor(Bordercolor));
    const std::pair<const char*, TEdit*> edits[] = {{"VSPACE", Vspace},           {"HSPACE", Hspace},
                                                    {"WIDTH", Width},             {"HEIGHT", Height},
                                                    {"CELLSPACING", Cellspacing}, {"CELLPADDING", Cellpadding},
                                                    {"BORDER", Border}};
    for (const auto& [name, edit] : edits) tag += AttrPieceIfAny(name, edit->Text());
    tag += AttrPieceIfAny("BORDERCOLORLIGHT", SelectedColor(Bordercolorlight)) +
           AttrPieceIfAny("BORDERCOLORDARK", SelectedColor(Bordercolordark));
    // Finish receives the complete opening tag, closing bracket included.
    Finish(tag + StylePiece() + ">");
}

// TR and TD/TH -----------------------------------------------------------------------------------------

TTagTrForm::TTagTrForm(TComponent* AOwner) : TTagTrForm(AOwner, "TagTrForm", "行の定義 <TR>")
{
    // The delegated constructor has already built all the controls; only the global pointer is
    // left to set.
    TagTrForm = this;
}

// Shared by the TR dialog and the TD/TH dialog; it wires Button1Click, so both dialogs use the
// same OK handler.
TTagTrForm::TTagTrForm(TComponent* AOwner, const char* Name, const AnsiString& Caption)
    : TTagTablePartForm(AOwner, Name, Caption, 460, 330)
{
    FirstPage = BasePage;
    FirstPage->SetName("FirstPage");
    // The 140-high group holds the four rows at y 20, 50, 80 and 110.
    TGroupBox* basic = AddGroup(FirstPage, "基本設定", 6, 140);
    Align = AddListRow(basic, "Align", "水平方向の位置(&V):", "ALIGN", 20, {"left", "center", "right"});
    Valign = AddListRow(basic, "Valign", "垂直方向の位置(&V):", "VALIGN", 50, {"top", "middle", "bottom"});
    Bgcolor = AddColorRow(basic, "Bgcolor", "SpeedButton2", "背景色(&C):", "BGCOLOR", 80);
    SpeedButton2 = dynamic_cast<TSpeedButton*>(FindComponent("SpeedButton2"));
    AddBackgroundRow(basic, 110);
    // The style slot starts at 154, 8 pixels below the group's bottom at 6 + 140.
    AddStyleSlot(FirstPage, 154);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagTrForm::~TTagTrForm()
{
    if (TagTrForm == this) TagTrForm = nullptr;
}

// Each show starts on the first page with both alignments at kUnset and a refilled colour box.
void TTagTrForm::FormShow(TObject*)
{
    ShowFirstPage();
    Align->SetItemIndex(0);
    Valign->SetItemIndex(0);
    FillColorBox(Bgcolor);
}

// StyleElement is virtual, so in the TD/TH dialog the same handler writes a TD or TH tag,
// following CellStyle.
void TTagTrForm::Button1Click(TObject*)
{
    // Unlike TABLE, the background picture comes first here.
    Finish("<" + StyleElement() + AttrPieceIfAny("BACKGROUND", Background->Text()) +
           AttrPieceIfAny("BGCOLOR", SelectedColor(Bgcolor)) + AttrPieceIfAny("ALIGN", ListValue(Align)) +
           AttrPieceIfAny("VALIGN", ListValue(Valign)) + StylePiece() + ">");
}

// The TR layout is built first; the cell kind is added below it.
TTagTdForm::TTagTdForm(TComponent* AOwner) : TTagTrForm(AOwner, "TagTdForm", "セルの定義 <TD> / <TH>")
{
    TagTdForm = this;
    CellStyle = new TRadioGroup(this);
    CellStyle->SetName("CellStyle");
    CellStyle->SetParent(FirstPage);
    CellStyle->SetCaption("セルスタイル");
    CellStyle->SetColumns(2);
    CellStyle->Items()->Add("TD");
    CellStyle->Items()->Add("TH");
    // The radio group spans the same width as the groups above it.
    CellStyle->SetBounds(6, 200, RowWidth + 8, 44);
    CellStyle->SetItemIndex(0);
    // This replaces the OnShow set by the TR constructor, so TTagTdForm::FormShow runs, and it
    // calls TTagTrForm::FormShow first.
    OnShow = [this](TObject* s) { FormShow(s); };
}

TTagTdForm::~TTagTdForm()
{
    if (TagTdForm == this) TagTdForm = nullptr;
}

void TTagTdForm::FormShow(TObject* Sender)
{
    TTagTrForm::FormShow(Sender);
    // Mode 1 starts on TH; any other value starts on TD.
    CellStyle->SetItemIndex(Mode == 1 ? 1 : 0);
}

// With no CellStyle yet, or with TD chosen, the answer is "TD".
AnsiString TTagTdForm::CellName() const { return CellStyle && CellStyle->ItemIndex() == 1 ? "TH" : "TD"; }
