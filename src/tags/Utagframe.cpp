// The frame dialogs.
#include "tags/Utagframe.h"

#include "app/UMain.h"
#include "vcl/SysUtils.h"

// Set by each dialog's constructor and reset by its destructor only when it still points at that
// object, so destroying an older instance leaves a newer one's pointer in place.
TTagFramesetForm* TagFramesetForm = nullptr;
TTagFrameForm* TagFrameForm = nullptr;
TTagIframeForm* TagIframeForm = nullptr;

// Starts in Main's current folder, or in no set folder when Main is null. VCL filter indexes count
// from 1, so 1 picks the first filter. Field is written only when Execute returns true, so
// cancelling keeps the old text.
void tagfilters::BrowseInto(TOpenDialog* Dialog, TWinControl* Field)
{
    Dialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    Dialog->SetFilterIndex(1);
    if (Dialog->Execute()) Field->SetText(TTagDlgForm::RelativeToDocument(Dialog->FileName()));
}

namespace {

// Owner, which is always the dialog in the callers here, frees the box with itself. Parent, a page
// or another box, only decides where it is drawn.
TGroupBox* Group(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y,
                 int W, int H)
{
    auto* g = new TGroupBox(Owner);
    g->SetName(Name);
    g->SetParent(Parent);
    g->SetCaption(Caption);
    g->SetBounds(X, Y, W, H);
    return g;
}

// Items are added in order and then item 0 is selected, so every radio group built here starts on
// its first choice. Columns splits the items across that many columns; for example, four scrolling
// choices in 2 columns give two rows.
TRadioGroup* Radios(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y,
                    int W, int H, int Columns, std::initializer_list<const char*> Items)
{
    auto* r = new TRadioGroup(Owner);
    r->SetName(Name);
    r->SetParent(Parent);
    r->SetCaption(Caption);
    r->SetBounds(X, Y, W, H);
    r->SetColumns(Columns);
    for (const char* item : Items) r->Items()->Add(item);
    r->SetItemIndex(0);
    return r;
}

// Margin choices 0 to 10 for the FRAME margin combos. The combos use csDropDown, so other values
// can still be typed.
const std::initializer_list<const char*> kMargins = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

}  // namespace

// FRAMESET ---------------------------------------------------------------------------------------------

TTagFramesetForm::TTagFramesetForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagFramesetForm", "フレームの宣言 <FRAMESET>", 360, 250)
{
    TagFramesetForm = this;
    // Ok is the base Button1 under a second name, not a new button, so the OnClick set below
    // replaces Button1's handler.
    Ok = Button1;
    Ok->SetName("Ok");
    TTabSheet* p = BasePage;
    // Controls sit 10 in from the page edge and are w - 20 wide.
    const int w = PageControl1->Width() - 10;
    BreakType = Radios(this, p, "BreakType", "分割方向", 10, 6, w - 20, 46, 2, {"横(&C)", "縦(&R)"});
    TGroupBox* g = Group(this, p, "GroupBox1", "分割数", 10, 58, w - 20, 52);
    // Gets a blank attribute name, where other fields pass theirs, because OkClick writes this
    // text as COLS or ROWS depending on BreakType.
    ColsRows = AddEdit(g, "ColsRows", "", 10, 20, g->Width() - 20);
    // Also gets a blank attribute name, since OkClick writes its three border attributes itself.
    NoFrame = AddCheck(p, "NoFrame", "フレームを非表示(&V)", "", 10, 120, 200);
    OnShow = [this](TObject* s) { FormShow(s); };
    ColsRows->OnChange = [this](TObject* s) { ColsRowsChange(s); };
    Ok->OnClick = [this](TObject* s) { OkClick(s); };
}

TTagFramesetForm::~TTagFramesetForm()
{
    if (TagFramesetForm == this) TagFramesetForm = nullptr;
}

void TTagFramesetForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Called once by hand because OnChange fires only on edits. This sets Ok's enabled state for
    // whatever text the field already holds when the dialog is shown.
    ColsRowsChange(ColsRows);
    ColsRows->SetFocus();
}

void TTagFramesetForm::ColsRowsChange(TObject*) { Ok->SetEnabled(!ColsRows->Text().empty()); }

void TTagFramesetForm::OkClick(TObject*)
{
    // A default button answers Enter even while disabled in some places: check again.
    if (ColsRows->Text().empty()) return;
    // BreakType 1 gives ROWS; item 0, or no selection (-1), gives COLS. For example, 1 with
    // "50%,*" starts the tag as <FRAMESET ROWS="50%,*".
    AnsiString tag = "<FRAMESET" + AttrPiece(BreakType->ItemIndex() == 1 ? "ROWS" : "COLS", ColsRows->Text());
    if (NoFrame->Checked()) tag += " FRAMEBORDER=\"0\" FRAMESPACING=\"0\" BORDER=\"0\"";
    Finish(tag + ">");
}

// FRAME ------------------------------------------------------------------------------------------------

TTagFrameForm::TTagFrameForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagFrameForm", "表示ファイルの設定 <FRAME>", 420, 300)
{
    TagFrameForm = this;
    FirstPage = BasePage;
    // The base page is renamed and kept as FirstPage so DetailPage can be added next to it.
    FirstPage->SetName("FirstPage");
    const int w = PageControl1->Width() - 10;
    TGroupBox* info = Group(this, FirstPage, "GroupBox1", "フレームの情報", 10, 6, w - 20, 108);
    AddLabel(info, "フレーム名(&N):", 10, 20);
    Name = AddEdit(info, "Name", "NAME", 110, 20, info->Width() - 120);
    // A ticked box writes FRAMEBORDER="0", matching its caption about hiding the border.
    FrameBorder = AddCheck(info, "FrameBorder", "枠を表示しない(&N)", "FRAMEBORDER", 10, 52, 180);
    Noresize = AddCheck(info, "Noresize", "サイズ変更不可(&R)", "NORESIZE", 10, 78, 180);
    TGroupBox* file = Group(this, FirstPage, "GroupBox2", "表示ファイル", 10, 120, w - 20, 52);
    Src = AddEdit(file, "Src", "SRC", 10, 20, file->Width() - 70);
    SpeedButton2 = AddBrowseButton(file, "SpeedButton2", file->Width() - 54, 20);

    DetailPage = AddPage("DetailPage", "詳細設定");
    Scrolling = Radios(this, DetailPage, "Scrolling", "スクロール制御", 10, 6, w - 20, 66, 2,
                       {"指定なし", "必要に応じて表示（標準）", "スクロールバー表示", "スクロールバー非表示"});
    TGroupBox* sheet = Group(this, DetailPage, "GroupBox3", "スタイルシート", 10, 76, w - 20, 70);
    AddStyleSlot(sheet, 18);
    // AddStyleSlot lays out the style controls at y 18. They are then moved so Style, Button3 and
    // StyleType fit inside the narrower group box, with StyleType dropping to a second row at y
    // 46.
    Style->SetBounds(10, 18, sheet->Width() - 90, 22);
    Button3->SetLeft(sheet->Width() - 70);
    StyleType->SetLeft(10);
    StyleType->SetTop(46);
    TGroupBox* margins = Group(this, DetailPage, "GroupBox4", "余白設定", 10, 150, w - 20, 52);
    AddLabel(margins, "左右(&L):", 10, 20);
    Marginwidth = AddCombo(margins, "Marginwidth", "MARGINWIDTH", csDropDown, 70, 20, 70, kMargins);
    AddLabel(margins, "上下(&T):", 160, 20);
    Marginheight = AddCombo(margins, "Marginheight", "MARGINHEIGHT", csDropDown, 220, 20, 70, kMargins);

    // FRAME offers only related files and all files, not the wider link-target list that IFRAME
    // uses.
    OpenDialog = AddOpenDialog(AnsiString(tagfilters::Related) + "|" + tagfilters::All);

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagFrameForm::~TTagFrameForm()
{
    if (TagFrameForm == this) TagFrameForm = nullptr;
}

void TTagFrameForm::FormShow(TObject*) { ShowFirstPage(); }

void TTagFrameForm::SpeedButton2Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Src); }

void TTagFrameForm::Button1Click(TObject*)
{
    // Index 0, not specified, maps to an empty piece. The bounds check keeps -1 (no selection)
    // from reading the table.
    static const char* const scrolling[] = {"", " SCROLLING=\"auto\"", " SCROLLING=\"yes\"", " SCROLLING=\"no\""};
    const int s = Scrolling->ItemIndex();
    AnsiString tag = "<FRAME" + AttrPieceIfAny("SRC", Src->Text()) + AttrPieceIfAny("NAME", Name->Text());
    if (s > 0 && s < 4) tag += scrolling[s];
    tag += AttrPieceIfAny("MARGINWIDTH", Marginwidth->Text()) + AttrPieceIfAny("MARGINHEIGHT", Marginheight->Text());
    if (FrameBorder->Checked()) tag += " FRAMEBORDER=\"0\"";
    if (Noresize->Checked()) tag += " NORESIZE";
    // The style piece always comes last, just before the closing bracket.
    Finish(tag + StylePiece() + ">");
}

// IFRAME -----------------------------------------------------------------------------------------------

TTagIframeForm::TTagIframeForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagIframeForm", "インラインフレーム <IFRAME>", 440, 360)
{
    TagIframeForm = this;
    const int w = PageControl1->Width() - 10;
    // The box spans y 6 to 212; the style slot goes below it at 222.
    TGroupBox* g = Group(this, BasePage, "GroupBox1", "基本情報", 10, 6, w - 20, 206);
    const int gw = g->Width();
    AddLabel(g, "表示ファイル(&F):", 10, 20);
    Src = AddEdit(g, "Src", "SRC", 110, 20, gw - 180);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", gw - 60, 20);
    AddLabel(g, "フレーム名(&N):", 10, 48);
    Name = AddEdit(g, "Name", "NAME", 110, 48, gw - 180);
    AddLabel(g, "横幅(&W):", 10, 76);
    Width = AddEdit(g, "Width", "WIDTH", 110, 76, 70);
    AddLabel(g, "縦幅(&H):", 200, 76);
    Height = AddEdit(g, "Height", "HEIGHT", 280, 76, 70);
    AddLabel(g, "左右余白(&T):", 10, 104);
    Marginwidth = AddEdit(g, "Marginwidth", "MARGINWIDTH", 110, 104, 70);
    AddLabel(g, "上下余白(&Y):", 200, 104);
    Marginheight = AddEdit(g, "Marginheight", "MARGINHEIGHT", 280, 104, 70);
    AddLabel(g, "表示位置(&A):", 10, 132);
    // Item 0 is a placeholder. csDropDownList allows only the listed words.
    Align = AddCombo(g, "Align", "ALIGN", csDropDownList, 110, 132, 100,
                     {"未指定", "left", "right", "top", "middle", "bottom"});
    Frameborder = AddCheck(g, "Frameborder", "枠の表示(&V)", "FRAMEBORDER", 10, 166, 150);
    Scrolling = AddCheck(g, "Scrolling", "スクロールバーの表示(&S)", "SCROLLING", 170, 166, 200);
    AddStyleSlot(BasePage, 222);

    OpenDialog = AddOpenDialog(tagfilters::LinkTargets());

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagIframeForm::~TTagIframeForm()
{
    if (TagIframeForm == this) TagIframeForm = nullptr;
}

void TTagIframeForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Align goes back to the placeholder on every show, while the other fields keep what the last
    // use left in them.
    Align->SetItemIndex(0);
    Src->SetFocus();
}

void TTagIframeForm::SpeedButton1Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Src); }

void TTagIframeForm::Button1Click(TObject*)
{
    AnsiString tag = "<IFRAME" + AttrPieceIfAny("SRC", Src->Text()) + AttrPieceIfAny("NAME", Name->Text()) +
                     AttrPieceIfAny("WIDTH", Width->Text()) + AttrPieceIfAny("HEIGHT", Height->Text()) +
                     AttrPieceIfAny("MARGINWIDTH", Marginwidth->Text()) +
                     AttrPieceIfAny("MARGINHEIGHT", Marginheight->Text());
    // Only items 1 to 5 write ALIGN, using the item text; for example, item 4 writes
    // ALIGN="middle".
    if (Align->ItemIndex() > 0) tag += AttrPiece("ALIGN", Align->Items()->Get(Align->ItemIndex()));
    // Both checkboxes always write an attribute, yes/no and 1/0, unlike FRAME, which writes its
    // border and resize attributes only when they are ticked.
    tag += Scrolling->Checked() ? " SCROLLING=\"yes\"" : " SCROLLING=\"no\"";
    tag += Frameborder->Checked() ? " FRAMEBORDER=\"1\"" : " FRAMEBORDER=\"0\"";
    Finish(tag + StylePiece() + ">");
}
