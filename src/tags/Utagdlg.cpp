// The tag-dialog protocol: construction, OK and Cancel, Escape, placement, the style slot, colour boxes, paths and tag pieces.
#include "tags/Utagdlg.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommondlg.h"
#include "stores/Tfavoritecolor.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/SysUtils.h"

namespace {

// The text of item 0 of a colour box that falls back to no favourite colours. SelectedColor treats
// item 0 as no colour.
const char* const kUnset = "未指定";

}  // namespace

// The page control is inset 8 pixels and is 50 shorter than the form, which leaves a strip for the
// buttons at Height - 36. With Width 460, OK spans 290 to 365 and Cancel spans 373 to 448. OK has
// no handler here; each dialog wires its own.
TTagDlgForm::TTagDlgForm(TComponent* AOwner, const char* Name, const AnsiString& Caption, int Width, int Height)
    : TForm(AOwner)
{
    SetName(Name);
    SetCaption(Caption);
    SetBorderStyle(bsDialog);
    // The form sees keys before the focused control, so Escape closes the dialog from any field.
    SetKeyPreview(true);
    SetBounds(0, 0, Width, Height);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 8, Width - 16, Height - 50);
    BasePage = AddPage("BasePage", "基本設定");
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->SetDefault(true);
    Button1->SetBounds(Width - 170, Height - 36, 75, 25);
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("キャンセル");
    Button2->SetBounds(Width - 87, Height - 36, 75, 25);
    // Cancel only closes. TagText stays empty, which callers read as a cancel.
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnKeyDown = [this](TObject* s, WORD& Key, TShiftState Shift) { FormKeyDown(s, Key, Shift); };
}

TTabSheet* TTagDlgForm::AddPage(const char* Name, const AnsiString& Caption)
{
    auto* page = new TTabSheet(this);
    page->SetName(Name);
    page->SetCaption(Caption);
    page->SetPageControl(PageControl1);
    // One page needs no tab; a second page shows the tabs of both.
    const bool tabs = PageControl1->PageCount() > 1;
    // Tab visibility is recomputed for every page on each add. BasePage alone stays tabless;
    // adding a second page shows the tabs of both.
    for (int i = 0; i < PageControl1->PageCount(); ++i) PageControl1->Pages(i)->SetTabVisible(tabs);
    return page;
}

TLabel* TTagDlgForm::AddLabel(TWinControl* Parent, const AnsiString& Caption, int X, int Y)
{
    return BuilderControls::Label(this, Parent, Caption, X, Y);
}

TEdit* TTagDlgForm::AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Hint, int X, int Y, int Width)
{
    TEdit* e = BuilderControls::Edit(this, Parent, Name, Hint, X, Y, Width);
    e->SetShowHint(true);  // a hint given later shows too
    return e;
}

TComboBox* TTagDlgForm::AddCombo(TWinControl* Parent, const char* Name, const AnsiString& Hint, TComboBoxStyle Kind,
                                 int X, int Y, int Width, std::initializer_list<const char*> Items)
{
    TComboBox* c = BuilderControls::Combo(this, Parent, Name, Hint, Kind, X, Y, Width, Items);
    c->SetShowHint(true);  // a hint given later shows too
    return c;
}

TSpeedButton* TTagDlgForm::AddBrowseButton(TWinControl* Parent, const char* Name, int X, int Y)
{
    return BuilderControls::BrowseButton(this, Parent, Name, X, Y);
}

TOpenDialog* TTagDlgForm::AddOpenDialog(const AnsiString& Filter, bool Titled)
{
    auto* d = new TOpenDialog(this);
    d->SetName("OpenDialog");
    if (Titled) d->SetTitle("KELVA DORE");
    d->SetFilter(Filter);
    return d;
}

TCheckBox* TTagDlgForm::AddCheck(TWinControl* Parent, const char* Name, const AnsiString& Caption,
                                 const AnsiString& Hint, int X, int Y, int Width)
{
    TCheckBox* c = BuilderControls::Check(this, Parent, Name, Caption, Hint, X, Y, Width);
    c->SetShowHint(true);  // a hint given later shows too
    return c;
}

TPanel* TTagDlgForm::AddPreview(TWinControl* Parent, const char* Name, int Y, int Height)
{
    auto* panel = new TPanel(this);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvLowered);
    panel->SetColor(clWindow);
    panel->SetBounds(10, Y, PageControl1->Width() - 30, Height);
    return panel;
}

TImage* TTagDlgForm::AddPreviewImage(TPanel* Panel)
{
    auto* image = new TImage(this);
    image->SetName("PreviewImage");
    image->SetParent(Panel);
    image->SetAlign(alClient);
    image->SetHint("プレビュー");
    return image;
}

TBitmap* TTagDlgForm::ClearPreview(TImage* Image)
{
    TBitmap* b = Image->Picture();
    // The bitmap is kept at least 1 × 1 even when the image has no size yet.
    b->SetSize(std::max(Image->Width(), 1), std::max(Image->Height(), 1));
    TCanvas* c = b->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, b->Width(), b->Height()));
    return b;
}

void TTagDlgForm::AddStyleSlot(TWinControl* Parent, int Y)
{
    // A page not shown yet has no size of its own: the page control's gives the width.
    const int width = PageControl1->Width() - 10;
    AddLabel(Parent, "スタイルシート(&S):", 10, Y);
    // Positions follow from width. In the link dialog width is 444 - 10 = 434, so the edit runs
    // from 120 to 354 and Button3 from 360 to 420.
    Style = AddEdit(Parent, "Style", AttrName, 120, Y, width - 200);
    Button3 = new TButton(this);
    Button3->SetName("Button3");
    Button3->SetParent(Parent);
    Button3->SetCaption("作成");
    Button3->SetBounds(width - 74, Y - 1, 60, 24);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    StyleType = new TLabel(this);
    StyleType->SetName("StyleType");
    StyleType->SetParent(Parent);
    StyleType->SetCaption(AttrName + "属性で設定されています。");
    StyleType->SetLeft(120);
    StyleType->SetTop(Y + 26);
    StyleType->SetHint("現在の属性");
    StyleType->SetShowHint(true);
    // Wired last, so later programmatic text (FormShow, Button3Click) also passes through
    // StyleChange.
    Style->OnChange = [this](TObject* s) { StyleChange(s); };
}

void TTagDlgForm::ShowFirstPage()
{
    TMain::PlaceUnderCaret(this, dynamic_cast<TControl*>(Owner()));
    PageControl1->SetActivePageIndex(0);
}

void TTagDlgForm::Finish(const AnsiString& Tag)
{
    // TagText is stored before the modal result is set, so the caller reads it once ShowModal
    // returns.
    TagText = Tag;
    SetModalResult(mrOk);
}

void TTagDlgForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TTagDlgForm::Button2Click(TObject*) { Close(); }

// Only the value follows typing. The name stays whatever the preset or Button3 set.
void TTagDlgForm::StyleChange(TObject*) { AttrValue = Style->Text(); }

void TTagDlgForm::Button3Click(TObject*)
{
    AnsiString value, name;
    // If the style-apply dialog is declined, or the main form is absent, the slot keeps its value
    // and name.
    if (!Main || !Main->ShowStyleApplyDialog(this, value, name, StyleElement())) return;
    AttrValue = value;
    AttrName = name;
    // SetText fires StyleChange, which writes the same text into AttrValue again.
    Style->SetText(AttrValue);
    Style->SetHint(AttrName);
    StyleType->SetCaption(AttrName + "属性で設定されています。");
}

AnsiString TTagDlgForm::AttrPiece(const AnsiString& Name, const AnsiString& Value)
{
    AnsiString quoted;
    quoted.reserve(Value.size());
    for (char c : Value) {
        // Only the double quote is escaped; other characters pass through unchanged. Value a"b
        // gives NAME="a&quot;b".
        if (c == '"') quoted += "&quot;";
        else quoted += c;
    }
    return " " + Name + "=\"" + quoted + "\"";
}

AnsiString TTagDlgForm::AttrPieceIfAny(const AnsiString& Name, const AnsiString& Value)
{
    return Value.empty() ? AnsiString() : AttrPiece(Name, Value);
}

// The name may be any the style-apply dialog answers. AttrName "CLASS" with value "note" gives
// CLASS="note" after a leading blank.
AnsiString TTagDlgForm::StylePiece() const { return AttrPieceIfAny(AttrName, AttrValue); }

AnsiString TTagDlgForm::DocumentFolder() { return TCommonPathDlgForm::DocumentFolder(); }

AnsiString TTagDlgForm::RelativeToDocument(const AnsiString& Path)
{
    // Without the main form or its HTML methods, the path comes back unchanged.
    if (!Main || !Main->HtmlMethod) return Path;
    return Main->HtmlMethod->MakeRelativePath(DocumentFolder(), Path, false);
}

void TTagDlgForm::FillColorBox(TComboBox* Box)
{
    if (TFavoriteColor* colors = FavoriteColors()) {
        colors->FillColorCombo(Box);
        return;
    }
    // Without the favourite-colour window only "未指定" is offered; the picker still adds colours.
    Box->SetStyle(csOwnerDrawFixed);
    Box->OnDrawItem = &TFavoriteColor::DrawComboItem;
    Box->Items()->Clear();
    Box->Items()->Add(kUnset);
    Box->SetItemIndex(0);
}

void TTagDlgForm::PickColorToBox(TComboBox* Box)
{
    if (TFavoriteColor* colors = FavoriteColors()) {
        colors->PickColorToCombo(Box);
        return;
    }
    TColor color = clWhite;
    const AnsiString current = SelectedColor(Box);
    // The picker starts from white unless the selected item parses as a colour code, meaning
    // ColorFromCode answers 0 or more.
    if (!current.empty() && TMain::ColorFromCode(current) >= 0) color = TMain::ColorFromCode(current);
    if (!Main || !Main->PickColor(Box->Owner(), color)) return;
    // The newest pick goes to index 1, right after the unset item, pushing earlier picks down. A
    // cancelled picker leaves the box unchanged.
    Box->Items()->Insert(1, MakeColorCode(color));
    Box->SetItemIndex(1);
}

AnsiString TTagDlgForm::SelectedColor(TComboBox* Box)
{
    const int i = Box->ItemIndex();
    // Index 0 (the unset item), -1 and any index past the end all give an empty result.
    return i > 0 && i < Box->Items()->Count() ? Box->Items()->Get(i) : AnsiString();
}
