// The frame builder: its frame list, the per-frame dialog for adding and editing, and the frame-set lines.
#include "builders/Ubuildframe.h"

#include <algorithm>

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "builders/Ubuildframeunit.h"
#include "tags/Utagdlg.h"
#include "vcl/SysUtils.h"

using namespace BuilderControls;

// Keeps a list of frames, one row per frame, and writes them as a frame set. The add and edit
// buttons open the per-frame dialog modally; StoreRow copies an accepted dialog into a row, and
// EditSelectedFrameClick copies a row back into a fresh dialog, so the list is the only store of
// frame data. FrameListChange must run after any change to the list so that Edit and Delete follow
// the selection. OK joins the row captions into the ROWS or COLS value and fills ResultLines,
// which FormCreate makes in the constructor and FormDestroy releases.
TBuildFrameForm* BuildFrameForm = nullptr;

namespace {

// The list's columns after the caption.
enum { colHref, colName, colFrameBorder, colNoresize, colAttr, colValue, colCount };

// Rows with fewer sub-items than Index read as an empty string, so a missing column counts as
// unset rather than failing.
AnsiString Column(const TListItem* Row, int Index)
{
    return Index < Row->SubItems()->Count() ? Row->SubItems()->Get(Index) : AnsiString();
}

}  // namespace

TBuildFrameForm::TBuildFrameForm(TComponent* AOwner) : TBuilderForm(AOwner)
{
    // The global pointer is set first; the destructor clears it only if it still points at this
    // form.
    BuildFrameForm = this;
    SetName("BuildFrameForm");
    SetCaption("フレームの作成 <FRAMESET><FRAME>");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 560, 380);
    // FormCreate runs here, before any control is built, so ResultLines exists for the whole life
    // of the form.
    FormCreate(this);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 8, 544, 322);
    TTabSheet* page = PageControl1->AddPage(this, "TabSheet1", "基本設定");

    BreakType = new TRadioGroup(this);
    BreakType->SetName("BreakType");
    BreakType->SetParent(page);
    BreakType->SetCaption("分割方向");
    BreakType->SetHint("ROWS/COLS");
    BreakType->SetShowHint(true);
    BreakType->SetColumns(2);
    BreakType->Items()->Add("横(&C)");
    BreakType->Items()->Add("縦(&R)");
    BreakType->SetItemIndex(0);
    BreakType->SetBounds(8, 6, 250, 46);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(page);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetBounds(8, 58, 300, 40);
    if (Main) ToolBar1->SetImages(Main->SmallIcons());
    auto button = [this](const char* name, const AnsiString& caption, const AnsiString& hint, int image) {
        return ToolButton(this, ToolBar1, name, caption, hint, image);
    };
    AddNewFrame = button("AddNewFrame", "追加", "新しいフレームの追加", 35);
    EditSelectedFrame = button("EditSelectedFrame", "編集", "選択フレームの編集", 56);
    DeleteSelectedFrame = button("DeleteSelectedFrame", "削除", "選択フレームの削除", 36);
    EditSelectedFrame->SetEnabled(false);
    DeleteSelectedFrame->SetEnabled(false);

    FrameList = new TListView(this);
    FrameList->SetName("FrameList");
    FrameList->SetParent(page);
    FrameList->SetHint("<FRAME>");
    FrameList->SetBounds(8, 104, 524, 180);
    FrameList->SetViewStyle(vsReport);
    FrameList->SetColumnClick(false);
    if (Main) FrameList->SetSmallImages(Main->SmallIcons());
    FrameList->AddColumn("幅", 80);
    FrameList->AddColumn("HREF", 100);
    // These columns are as wide as their headings, with the header's margins, so none is cut.
    TBitmap measure;
    measure.Canvas()->SetFont(FrameList->Font());
    for (const char* heading : {"NAME", "FRAMEBORDER", "NORESIZE"})
        FrameList->AddColumn(heading, std::max(70, measure.Canvas()->TextWidth(heading) + 24));
    FrameList->AddColumn("ATTR", 60);
    FrameList->AddColumn("VALUE", 150);

    Button1 = Button(this, this, "Button1", "OK", 396, 342);
    Button1->SetDefault(true);
    Button2 = Button(this, this, "Button2", "キャンセル", 478, 342);
    AddNewFrame->OnClick = [this](TObject* s) { AddNewFrameClick(s); };
    EditSelectedFrame->OnClick = [this](TObject* s) { EditSelectedFrameClick(s); };
    DeleteSelectedFrame->OnClick = [this](TObject* s) { DeleteSelectedFrameClick(s); };
    FrameList->OnChange = [this](TObject* s) { FrameListChange(s); };
    FrameList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FrameListMouseDown(s, b, sh, x, y);
    };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TBuildFrameForm::~TBuildFrameForm()
{
    FormDestroy(this);
    if (BuildFrameForm == this) BuildFrameForm = nullptr;
}

void TBuildFrameForm::FormCreate(TObject*)
{
    FResultLines = std::make_unique<TStringList>();
    ResultLines = FResultLines.get();
}

void TBuildFrameForm::FormDestroy(TObject*)
{
    ResultLines = nullptr;
    FResultLines.reset();
}

void TBuildFrameForm::FormShow(TObject*) { PlaceAgainstOwner(); }

void TBuildFrameForm::StoreRow(TListItem* Row, const TBuildFrameUnitForm& Dialog)
{
    Row->SetCaption(Dialog.SizeText());
    Row->SetImageIndex(71);
    // The attribute name is stored only when its value is non-empty, so a name with no value
    // leaves both columns blank and OK writes no attribute.
    const bool styled = !Dialog.AttrValue.empty();
    const AnsiString columns[colCount] = {Dialog.Src->Text(),
                                          Dialog.Name_->Text(),
                                          Dialog.FrameBorder->Checked() ? "1" : "0",
                                          Dialog.Noresize->Checked() ? "1" : "0",
                                          styled ? Dialog.AttrName : AnsiString(),
                                          styled ? Dialog.AttrValue : AnsiString()};
    TStringList* sub = Row->SubItems();
    // Clearing first keeps exactly colCount sub-items when an existing row is overwritten on edit.
    sub->Clear();
    for (const AnsiString& c : columns) sub->Add(c);
}

void TBuildFrameForm::AddNewFrameClick(TObject*)
{
    TBuildFrameUnitForm dialog(this);
    dialog.Mode = 0;
    dialog.ShowModal();
    if (!dialog.Accepted) return;
    StoreRow(FrameList->AddItem(), dialog);
    // Refreshes Edit and Delete from whatever is selected after the row is added.
    FrameListChange(FrameList);
}

void TBuildFrameForm::EditSelectedFrameClick(TObject*)
{
    TListItem* row = FrameList->Selected();
    if (!row) return;
    TBuildFrameUnitForm dialog(this);
    dialog.Mode = 1;
    dialog.SizeList->SetText(row->Caption());
    dialog.Src->SetText(Column(row, colHref));
    dialog.Name_->SetText(Column(row, colName));
    // A value that is not a number reads as 0 and leaves the box unchecked; only a non-zero number
    // checks it.
    dialog.FrameBorder->SetChecked(StrToIntDef(Column(row, colFrameBorder), 0) != 0);
    dialog.Noresize->SetChecked(StrToIntDef(Column(row, colNoresize), 0) != 0);
    // A blank ATTR column leaves the dialog's own AttrName and AttrValue as they are.
    if (!Column(row, colAttr).empty()) {
        dialog.AttrName = Column(row, colAttr);
        dialog.AttrValue = Column(row, colValue);
    }
    dialog.ShowModal();
    if (dialog.Accepted) StoreRow(row, dialog);
}

void TBuildFrameForm::DeleteSelectedFrameClick(TObject*)
{
    if (TListItem* row = FrameList->Selected()) FrameList->DeleteItem(row->Index());
    // Runs even when nothing was selected, so the buttons always match the selection after Delete.
    FrameListChange(FrameList);
}

void TBuildFrameForm::FrameListChange(TObject*)
{
    const bool selected = FrameList->Selected() != nullptr;
    EditSelectedFrame->SetEnabled(selected);
    DeleteSelectedFrame->SetEnabled(selected);
}

void TBuildFrameForm::FrameListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int)
{
    // A left double-click opens the editor, but only when a row is selected.
    if (Button == mbLeft && (Shift & ssDouble) && FrameList->Selected()) EditSelectedFrameClick(this);
}

void TBuildFrameForm::Button1Click(TObject*)
{
    const int count = FrameList->ItemCount();
    // An empty list returns without a modal result, so the form stays open and ResultLines is
    // untouched.
    if (count == 0) return;
    AnsiString sizes;
    // The captions are joined with commas in list order: rows sized "20%" and "*" give "20%,*".
    for (int i = 0; i < count; ++i) sizes += (i ? "," : "") + FrameList->Items(i)->Caption();
    ResultLines->Clear();
    ResultLines->Add(
        RecaseBuilderTag("<FRAMESET" + TTagDlgForm::AttrPiece(BreakType->ItemIndex() == 1 ? "ROWS" : "COLS", sizes) + ">"));
    for (int i = 0; i < count; ++i) {
        const TListItem* row = FrameList->Items(i);
        AnsiString tag = "<FRAME" + TTagDlgForm::AttrPieceIfAny("SRC", Column(row, colHref)) +
                         TTagDlgForm::AttrPieceIfAny("NAME", Column(row, colName));
        // A "1" in the FRAMEBORDER column writes FRAMEBORDER="0"; "0" or an empty column writes
        // nothing.
        if (Column(row, colFrameBorder) == "1") tag += " FRAMEBORDER=\"0\"";
        if (Column(row, colNoresize) == "1") tag += " NORESIZE";
        if (!Column(row, colAttr).empty()) tag += TTagDlgForm::AttrPiece(Column(row, colAttr), Column(row, colValue));
        ResultLines->Add(RecaseBuilderTag(tag + ">"));
    }
    ResultLines->Add(RecaseBuilderTag("</FRAMESET>"));
    SetModalResult(mrOk);
}

// Cancel closes the form without building anything, so ResultLines keeps whatever it held before.
void TBuildFrameForm::Button2Click(TObject*) { Close(); }
