// The RUBY dialog.
#include "tags/Utagruby.h"

#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TTagRubyForm* TagRubyForm = nullptr;

TTagRubyForm::TTagRubyForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagRubyForm", "ルビ <RUBY> Internet Explorer 独自拡張", 420, 280)
{
    TagRubyForm = this;
    TTabSheet* p = BasePage;
    const int w = PageControl1->Width() - 10;
    AddLabel(p, "ルビ(&R):", 10, 10);
    // Rt holds the ruby text drawn small above, and Rb the base text drawn large below.
    Rt = AddEdit(p, "Rt", "RT", 120, 10, w - 140);
    AddLabel(p, "文字列(&S):", 10, 40);
    Rb = AddEdit(p, "Rb", "RB", 120, 40, w - 140);
    Preview = AddPreview(p, "Preview", 72, 84);
    PreviewImage = AddPreviewImage(Preview);
    AddStyleSlot(p, 166);
    OnShow = [this](TObject* s) { FormShow(s); };
    Rt->OnChange = [this](TObject* s) { RtChange(s); };
    // Both edits redraw the preview on every keystroke.
    Rb->OnChange = [this](TObject* s) { RtChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagRubyForm::~TTagRubyForm()
{
    if (TagRubyForm == this) TagRubyForm = nullptr;
}

void TTagRubyForm::FormShow(TObject*)
{
    ShowFirstPage();
    RtChange(this);
    if (Rt->CanFocus()) Rt->SetFocus();
}

void TTagRubyForm::RtChange(TObject*)
{
    TBitmap* b = ClearPreview(PreviewImage);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBtnFace);
    c->Pen()->SetWidth(1);
    // Guide lines at y 36 and 53 frame the base text, drawn from y 37 at size 12. The size 8 ruby
    // text starts at y 25, above the upper line.
    for (int y : {36, 53}) {
        c->MoveTo(0, y);
        c->LineTo(b->Width(), y);
    }
    // A clear brush keeps the guide lines visible behind the text.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clWindowText);
    c->Font()->SetSize(12);
    c->TextOut(30, 37, Rb->Text());
    c->Font()->SetSize(8);
    c->TextOut(30, 25, Rt->Text());
    PreviewImage->PictureChanged();
}

void TTagRubyForm::Button1Click(TObject*)
{
    // If either text is empty, OK does nothing and no element is built.
    if (Rt->Text().empty() || Rb->Text().empty()) return;
    // Example: Rb 漢字 and Rt かんじ give <RUBY><RB>漢字</RB><RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY>. The
    // RP parentheses are shown by browsers without ruby support.
    Finish("<RUBY" + StylePiece() + "><RB>" + Rb->Text() + "</RB><RP>(</RP><RT>" + Rt->Text() +
           "</RT><RP>)</RP></RUBY>");
}
