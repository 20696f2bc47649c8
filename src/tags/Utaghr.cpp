// The HR dialog.
#include "tags/Utaghr.h"

#include <algorithm>

#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so an instance that dies later does not clear a newer one.
TTagHRForm* TagHRForm = nullptr;

TTagHRForm::TTagHRForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagHRForm", "罫線 <HR>", 440, 330)
{
    TagHRForm = this;
    TTabSheet* p = BasePage;
    // Usable width inside the page. The colour box starts at 120 and is w - 180 wide, so it ends
    // at w - 60, just before the browse button at w - 54.
    const int w = PageControl1->Width() - 10;
    AddLabel(p, "線の太さ(&S):", 10, 10);
    Size = AddCombo(p, "Size", "SIZE", csDropDown, 120, 10, 100, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    AddLabel(p, "線の長さ(&W):", 10, 40);
    Width = AddCombo(p, "Width", "WIDTH", csDropDown, 120, 40, 100,
                     {"100", "200", "300", "400", "500", "600", "700", "800", "900", "100%"});
    AddLabel(p, "表示位置(&A):", 10, 70);
    // Item 0 stands for no alignment. Button1Click writes only items 1 to 3.
    Align = AddCombo(p, "Align", "ALIGN", csDropDownList, 120, 70, 100, {"未指定", "left", "center", "right"});
    AddLabel(p, "色(&C):", 10, 100);
    // The colour box starts empty; FormShow fills it each time the dialog is shown.
    Color = AddCombo(p, "Color", "COLOR", csOwnerDrawFixed, 120, 100, w - 180, {});
    SpeedButton2 = AddBrowseButton(p, "SpeedButton2", w - 54, 100);
    Noshade = AddCheck(p, "Noshade", "非立体表示(&D)", "NOSHADE", 120, 130, 200);
    Preview = AddPreview(p, "Preview", 156, 50);
    PreviewImage = AddPreviewImage(Preview);
    AddStyleSlot(p, 214);
    OnShow = [this](TObject* s) { FormShow(s); };
    // All four combo boxes redraw the preview on change, so a typed size or length shows at once.
    for (TComboBox* box : {Size, Width, Align, Color}) box->OnChange = [this](TObject* s) { SizeChange(s); };
    Noshade->OnClick = [this](TObject* s) { NoshadeClick(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagHRForm::~TTagHRForm()
{
    if (TagHRForm == this) TagHRForm = nullptr;
}

void TTagHRForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Alignment is reset to item 0 on every show, before the first preview is drawn.
    Align->SetItemIndex(0);
    FillColorBox(Color);
    SizeChange(this);
}

void TTagHRForm::DrawRule(TBitmap* Picture, int RuleWidth, int RuleHeight, bool Solid, TColor RuleColor)
{
    // A side of 0 or less draws nothing, and the picture keeps its cleared background. A length or
    // thickness typed as 0 or a negative number lands here.
    if (RuleWidth <= 0 || RuleHeight <= 0) return;
    const int pw = Picture->Width(), ph = Picture->Height();
    // In 64 bits: a typed size near the integer limit must not wrap round into view.
    const int64_t left = pw / 2 - RuleWidth / 2, top = ph / 2 - RuleHeight / 2;
    // Example: a 160 by 50 picture and a rule 100 long and 2 thick give left 30, top 24, right 130
    // and bottom 26.
    const int64_t right = left + RuleWidth, bottom = top + RuleHeight;
    // Coordinates are pulled to just outside the picture: what lay outside stays outside.
    auto cx = [pw](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, -1, pw + 1)); };
    // The clamp also brings the 64-bit values back into int range before the cast. A right edge of
    // 5000000000 on a 160-wide picture becomes 161, and any left edge below -1 becomes -1.
    auto cy = [ph](int64_t y) { return static_cast<int>(std::clamp<int64_t>(y, -1, ph + 1)); };
    TCanvas* c = Picture->Canvas();
    c->Brush()->SetStyle(bsSolid);
    // A sunken rule is first filled with the window colour, then given its edges below.
    c->Brush()->SetColor(Solid ? RuleColor : clWindow);
    c->FillRect(Rect(cx(left), cy(top), cx(right), cy(bottom)));
    if (Solid) return;
    c->Pen()->SetWidth(1);
    // The top and left edges use the shadow colour. The bottom and right edges sit one pixel
    // inside and use the face colour, which gives the sunken look.
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(cx(left), cy(top));
    c->LineTo(cx(right), cy(top));
    c->MoveTo(cx(left), cy(top));
    c->LineTo(cx(left), cy(bottom));
    c->Pen()->SetColor(clBtnFace);
    c->MoveTo(cx(left), cy(bottom - 1));
    c->LineTo(cx(right - 1), cy(bottom - 1));
    c->MoveTo(cx(right - 1), cy(top));
    c->LineTo(cx(right - 1), cy(bottom - 1));
}

void TTagHRForm::SizeChange(TObject*)
{
    TBitmap* b = ClearPreview(PreviewImage);
    const AnsiString color = SelectedColor(Color);
    // With no colour chosen the rule is drawn in the shadow colour. Otherwise the colour text is
    // converted by HexToColor.
    const TColor ruleColor = color.empty() ? clBtnShadow : static_cast<TColor>(THtmlMethod::HexToColor(color));
    // A length that is not a number falls back to 360 and a thickness to 2. A chosen colour forces
    // a solid rule even with Noshade off, because the sunken drawing ignores RuleColor.
    DrawRule(b, StrToIntDef(Width->Text(), 360), StrToIntDef(Size->Text(), 2), Noshade->Checked() || !color.empty(),
             ruleColor);
    PreviewImage->PictureChanged();
}

void TTagHRForm::NoshadeClick(TObject* Sender) { SizeChange(Sender); }

void TTagHRForm::SpeedButton2Click(TObject* Sender)
{
    PickColorToBox(Color);
    SizeChange(Sender);
}

void TTagHRForm::Button1Click(TObject*)
{
    AnsiString pieces = AttrPieceIfAny("SIZE", Size->Text()) + AttrPieceIfAny("WIDTH", Width->Text());
    const int align = Align->ItemIndex();
    // Only items 1 to 3 are written. Index 0, or -1 when nothing is selected, adds no ALIGN.
    if (align >= 1 && align <= 3) pieces += AttrPiece("ALIGN", Align->Items()->Get(align));
    pieces += AttrPieceIfAny("COLOR", SelectedColor(Color));
    if (Noshade->Checked()) pieces += " NOSHADE";
    // NOSHADE is written as a bare attribute. The style piece comes last, just before the closing
    // bracket.
    Finish("<HR" + pieces + StylePiece() + ">");
}
