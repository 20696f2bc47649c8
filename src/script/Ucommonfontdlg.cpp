// The font dialog: the families drawn as cards with a sample, a preview, and Add or Overwrite for the font list.
#include "script/Ucommonfontdlg.h"

#include "app/UMain.h"
#include "html/HtmlText.h"
#include "vcl/SysUtils.h"

// The constructor sets this pointer; the destructor clears it only while it still points at that
// instance.
TCommonFontDlgForm* CommonFontDlgForm = nullptr;

namespace {

const char* const kDefaultFamily = "ＭＳ ゴシック";

}  // namespace

// Unlike the other dialogs, this one has no OK button: Overwrite is the default button, and both
// Overwrite and Add confirm. Button1 stays null.
TCommonFontDlgForm::TCommonFontDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonFontDlgForm", 400, 190)
{
    CommonFontDlgForm = this;
    AddLabel("Label1", "書体(&F):", 10, 10);
    // Owner-drawn items of a fixed 50-pixel height, five shown at a time, leave room for the card
    // that ValueBoxDrawItem paints.
    ValueBox = AddCombo("ValueBox", csOwnerDrawFixed, 10, 30, 380);
    ValueBox->SetItemHeight(50);
    ValueBox->SetDropDownCount(5);
    ValueBox->SetHeight(56);
    PreviewPanel = new TPanel(this);
    PreviewPanel->SetName("PreviewPanel");
    PreviewPanel->SetParent(this);
    PreviewPanel->SetBevelOuter(bvLowered);
    PreviewPanel->SetBounds(10, 94, 380, 50);
    PreviewPanel->SetColor(clWhite);
    PreviewPanel->SetCaption("ABCDEFG abcdefg 0123456789 !?&%$#");
    Add = AddButton("Add", "追加", 145, 154, false);
    Add->SetHint("現在のフォント設定に続く候補としてこのフォントを追加します。");
    Overwrite = AddButton("Overwrite", "上書", 230, 154, true);
    Overwrite->SetHint("現在のフォント設定を上書します。");
    for (TButton* b : {Add, Overwrite}) b->SetShowHint(true);
    Button2 = AddButton("Button2", "キャンセル", 315, 154, false);
    Button2->OnClick = [this](TObject*) {
        ResultText.clear();
        Close();
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    ValueBox->OnChange = [this](TObject* s) { ValueBoxChange(s); };
    ValueBox->OnDrawItem = [this](TComboBox* c, int i, const TRect& r, TOwnerDrawState st) { ValueBoxDrawItem(c, i, r, st); };
    Add->OnClick = [this](TObject* s) { AddClick(s); };
    Overwrite->OnClick = [this](TObject* s) { OverwriteClick(s); };
}

TCommonFontDlgForm::~TCommonFontDlgForm()
{
    if (CommonFontDlgForm == this) CommonFontDlgForm = nullptr;
}

AnsiString TCommonFontDlgForm::SelectedFamily() const
{
    // An index of -1, meaning no selection, or one past the items gives an empty family, which the
    // callers treat as no choice.
    const int i = ValueBox->ItemIndex();
    return i >= 0 && i < ValueBox->Items()->Count() ? ValueBox->Items()->Get(i) : AnsiString();
}

void TCommonFontDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    TStringList families;
    TMain::EnumFonts(&families, 3);
    ValueBox->Items()->Assign(&families);
    int chosen = -1;
    // The whole of InitText is compared with each family, ignoring case. A list such as
    // "Arial,Verdana" matches no family, so the default family is chosen instead.
    for (int i = 0; i < families.Count() && chosen < 0; ++i)
        if (AnsiSameText(families.Get(i), InitText)) chosen = i;
    if (chosen < 0) chosen = families.IndexOf(kDefaultFamily);
    // Where the default family is not installed, the family the program shows it in stands for it.
    if (chosen < 0) chosen = families.IndexOf(SubstituteFontName(kDefaultFamily));
    // If the default family and its substitute are both missing, chosen stays -1 and nothing is
    // selected. The preview then keeps its previous font name.
    ValueBox->SetItemIndex(chosen);
    // It is called directly so the preview follows the family chosen on show.
    ValueBoxChange(ValueBox);
}

void TCommonFontDlgForm::ValueBoxChange(TObject*)
{
    const AnsiString family = SelectedFamily();
    // Only the name depends on the selection; the size is reset to 12 either way.
    if (!family.empty()) PreviewPanel->Font()->SetName(family);
    PreviewPanel->Font()->SetSize(12);
    PreviewPanel->Invalidate();
}

void TCommonFontDlgForm::ValueBoxDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState)
{
    TCanvas* c = Control->Canvas();
    // The handler returns without drawing when there is no canvas or the index is outside the
    // items.
    if (!c || Index < 0 || Index >= Control->Items()->Count()) return;
    const AnsiString family = Control->Items()->Get(Index);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect);
    // The card's band with the family's name; below it a sample in the family itself.
    c->Brush()->SetColor(0xE1CAC1);  // RGB(193, 202, 225)
    c->Pen()->SetColor(clSilver);
    // The band covers rows Top + 1 to Top + 21 and reaches one pixel past both sides of the item,
    // so its side borders fall outside it. The name is written in the band at Top + 4, and the
    // sample starts at Top + 23, inside the 50-pixel item.
    c->Rectangle(Rect.Left - 1, Rect.Top + 1, Rect.Right + 1, Rect.Top + 21);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName(kDefaultFamily);
    c->Font()->SetSize(10);
    c->Font()->SetStyle(fsBold);
    c->Font()->SetColor(clBlack);
    c->TextOut(Rect.Left + 7, Rect.Top + 4, family);
    c->Font()->SetName(family);
    c->Font()->SetSize(12);
    c->Font()->SetStyle(0);
    c->TextOut(Rect.Left + 7, Rect.Top + 23, "ABC 012 abc");
}

AnsiString TCommonFontDlgForm::AddFamily(const AnsiString& List, const AnsiString& Family)
{
    if (List.empty()) return Family;
    // The substring test means the list "Arial Black" with Family "Arial" comes back unchanged.
    // "Arial" with "Verdana" becomes "Arial,Verdana".
    if (htmltext::Contains(List, Family)) return List;
    return List + "," + Family;
}

void TCommonFontDlgForm::AddClick(TObject*)
{
    const AnsiString family = SelectedFamily();
    // With no family selected, InitText is answered unchanged.
    Confirm(family.empty() ? InitText : AddFamily(InitText, family));
}

void TCommonFontDlgForm::OverwriteClick(TObject*)
{
    const AnsiString family = SelectedFamily();
    Confirm(family.empty() ? InitText : family);
}
