// The FONT and BASEFONT dialog.
#include "tags/Utagfont.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonfontdlg.h"
#include "vcl/SysUtils.h"

// Set by the constructor and cleared by the destructor only while it still points at the dialog
// being destroyed.
TTagFontForm* TagFontForm = nullptr;

namespace {

// Points of the preview by the index of the Size item; the relative sizes show at 12.
int PreviewPoints(int Index)
{
    // Index 0 is the unspecified item, and indexes 8 and above are the relative sizes, so all of
    // them preview at 12 points. Example: index 5 ("5") gives 18 points, and index 9 ("+2") gives
    // 12.
    static const int points[] = {12, 8, 10, 12, 14, 18, 24, 36};
    return Index >= 0 && Index < 8 ? points[Index] : 12;
}

}  // namespace

TTagFontForm::TTagFontForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagFontForm", "文字の変更 <FONT>", 440, 290)
{
    TagFontForm = this;
    TTabSheet* p = BasePage;
    // Width the controls are laid out against; both browse buttons sit at w - 54.
    const int w = PageControl1->Width() - 10;
    Preview = AddPreview(p, "Preview", 10, 56);
    Preview->SetCaption("ABCDEFGHIJ abcdefghij 0123456789 !?&%$#");
    Preview->Font()->SetName("ＭＳ Ｐゴシック");
    Preview->Font()->SetSize(12);
    AddLabel(p, "書体(&F):", 10, 76);
    // Face accepts typed text as well as listed fonts. Size is list-only, so its ItemIndex maps
    // straight onto its items. Color is owner-drawn and filled on show.
    Face = AddCombo(p, "Face", "FACE", csDropDown, 120, 76, w - 180, {});
    SpeedButton1 = AddBrowseButton(p, "SpeedButton1", w - 54, 76);
    AddLabel(p, "サイズ(&S):", 10, 106);
    Size = AddCombo(p, "Size", "SIZE", csDropDownList, 120, 106, 120,
                    {"未指定", "1（最小）", "2", "3（標準）", "4", "5", "6", "7（最大）", "+1", "+2", "+3", "+4", "+5",
                     "+6", "-1", "-2", "-3", "-4", "-5", "-6"});
    AddLabel(p, "色(&C):", 10, 136);
    Color = AddCombo(p, "Color", "COLOR", csOwnerDrawFixed, 120, 136, w - 180, {});
    SpeedButton2 = AddBrowseButton(p, "SpeedButton2", w - 54, 136);
    AddStyleSlot(p, 166);
    OnShow = [this](TObject* s) { FormShow(s); };
    Face->OnChange = [this](TObject* s) { FaceChange(s); };
    Size->OnChange = [this](TObject* s) { SizeChange(s); };
    Color->OnChange = [this](TObject* s) { ColorChange(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagFontForm::~TTagFontForm()
{
    if (TagFontForm == this) TagFontForm = nullptr;
}

void TTagFontForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Each show resets the size to the unspecified item.
    Size->SetItemIndex(0);
    TStringList families;
    // The collected family names are appended to Face on every show.
    TMain::EnumFonts(&families, 3);
    {
        TUpdateLock lock(Face->Items());
        for (int i = 0; i < families.Count(); ++i) Face->Items()->Add(families.Get(i));
    }
    FillColorBox(Color);
    // Mode 1 swaps only the caption; the controls stay the same.
    if (Mode == 1) SetCaption("ベースフォント <BASEFONT>");
    if (Face->CanFocus()) Face->SetFocus();
}

void TTagFontForm::FaceChange(TObject*)
{
    // The preview takes whatever is in Face, including text still being typed.
    Preview->Font()->SetName(Face->Text());
    Preview->Invalidate();
}

void TTagFontForm::SizeChange(TObject*)
{
    Preview->Font()->SetSize(PreviewPoints(Size->ItemIndex()));
    Preview->Invalidate();
}

TColor TTagFontForm::PreviewColor(const AnsiString& Item)
{
    // The checks run in order: empty text, then the two words compared in lower case, then named
    // colours, then everything else as hex.
    if (Item.empty()) return clBlack;
    const AnsiString lower = AnsiLowerCase(Item);
    if (lower == "transparent" || lower == "none") return clGrayText;
    AnsiString label;
    // When the notation class is 4, the trimmed text is looked up by name; every other class goes
    // to HexToColor untrimmed.
    if (THtmlMethod::ClassifyColorNotation(Item, label) == 4) return THtmlMethod::ColorNameToColor(Trim(Item));
    return THtmlMethod::HexToColor(Item);
}

void TTagFontForm::ColorChange(TObject*)
{
    Preview->Font()->SetColor(PreviewColor(SelectedColor(Color)));
    Preview->Invalidate();
}

void TTagFontForm::SpeedButton1Click(TObject*)
{
    TCommonFontDlgForm dialog(this);
    dialog.CaptionText = "フォントの取得";
    dialog.InitText = Face->Text();
    TMain::PlaceUnderCaret(&dialog, this);
    dialog.ShowModal();
    // An empty result means nothing was chosen, so the face stays as it was.
    if (!dialog.ResultText.empty()) Face->SetText(dialog.ResultText);
}

void TTagFontForm::SpeedButton2Click(TObject*)
{
    PickColorToBox(Color);
    // Called directly so the preview follows the colour just picked into the box.
    ColorChange(Color);
}

void TTagFontForm::Button1Click(TObject*)
{
    // Free-text fields use the IfAny form. AttrPiece is used only where the code has already
    // decided the attribute belongs.
    AnsiString pieces = AttrPieceIfAny("FACE", Face->Text());
    const int size = Size->ItemIndex();
    // The sizes 1 to 7 are written as their digit alone, without the words in brackets.
    if (size >= 1 && size <= 7) pieces += AttrPiece("SIZE", AnsiString(1, static_cast<char>('0' + size)));
    else if (size > 7) pieces += AttrPiece("SIZE", Size->Items()->Get(size));
    // Example: Size index 3 ("3（標準）") writes SIZE 3, index 10 writes the item text "+3", and index
    // 0 writes no SIZE.
    pieces += AttrPieceIfAny("COLOR", SelectedColor(Color));
    pieces += StylePiece();
    // Any mode other than 0 or 1 closes with OK without calling Finish.
    if (Mode == 0) Finish("<FONT" + pieces + ">");
    else if (Mode == 1) Finish("<BASEFONT" + pieces + ">");
    else SetModalResult(mrOk);
}
