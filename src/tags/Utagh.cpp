// The heading dialog.
#include "tags/Utagh.h"

#include <algorithm>
#include <string>

#include "app/UMain.h"

TTagHForm* TagHForm = nullptr;

TTagHForm::TTagHForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagHForm", "見出し文字 <H>", 420, 250)
{
    TagHForm = this;
    TTabSheet* p = BasePage;
    Preview = AddPreview(p, "Preview", 10, 56);
    Preview->SetAlignment(taLeftJustify);
    Preview->SetCaption("Preview Text");
    Preview->Font()->SetName("ＭＳ Ｐゴシック");
    Preview->Font()->SetSize(22);
    Preview->Font()->SetStyle(fsBold);
    AddLabel(p, "レベル(&L):", 10, 76);
    Size = AddCombo(p, "Size", "SIZE", csDropDownList, 120, 76, 120, {"1（最大）", "2", "3", "4", "5", "6（最小）"});
    AddLabel(p, "揃え(&A):", 10, 106);
    Align = AddCombo(p, "Align", "ALIGN", csDropDownList, 120, 106, 120, {"未指定", "left", "center", "right"});
    AddStyleSlot(p, 136);
    OnShow = [this](TObject* s) { FormShow(s); };
    Size->OnChange = [this](TObject* s) { SizeChange(s); };
    Align->OnChange = [this](TObject* s) { AlignChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagHForm::~TTagHForm()
{
    if (TagHForm == this) TagHForm = nullptr;
}

// The clamp turns -1 (no selection) or any out-of-range index into a valid level. For example, -1
// gives 1 and index 2 gives 3.
int TTagHForm::Level() const { return std::clamp(Size->ItemIndex(), 0, 5) + 1; }

AnsiString TTagHForm::StyleElement() const { return "H" + std::to_string(Level()); }

void TTagHForm::FormShow(TObject*)
{
    ShowFirstPage();
    Size->SetItemIndex(0);
    Align->SetItemIndex(0);
}

void TTagHForm::SizeChange(TObject*)
{
    // Point sizes indexed by level minus one, so level 3 picks 14. Level() keeps the index within
    // 0 to 5.
    static const int points[] = {22, 16, 14, 11, 9, 8};
    Preview->Font()->SetSize(points[Level() - 1]);
    Preview->Invalidate();
}

void TTagHForm::AlignChange(TObject*)
{
    const int i = Align->ItemIndex();
    // Index 2 is centre and 3 is right; 0 (the placeholder), 1 ("left") and -1 all fall back to
    // left.
    Preview->SetAlignment(i == 2 ? taCenter : i == 3 ? taRightJustify : taLeftJustify);
}

void TTagHForm::Button1Click(TObject*)
{
    const AnsiString n = std::to_string(Level());
    const int align = Align->ItemIndex();
    const AnsiString alignment = align >= 1 && align <= 3 ? AttrPiece("ALIGN", Align->Items()->Get(align)) : "";
    // Set before Finish so the matching close tag is in place when the tag is finished; for
    // example, level 2 gives </H2>.
    EndTagText = "</H" + n + ">";
    Finish("<H" + n + alignment + StylePiece() + ">");
}
