// The edit dialog of one user tag.
#include "stores/Uusertagedit.h"

#include "app/UMain.h"
#include "app/USplash.h"

// Every child control is created in code with this form as owner, so the form frees them when it
// is destroyed.
TUserTagEditForm::TUserTagEditForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("UserTagEditForm");
    SetCaption("ユーザータグの編集");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 420, 250);
    SetKeyPreview(true);
    auto group = [this](const char* N, const char* Caption, int Y, int H) {
        auto* g = new TGroupBox(this);
        g->SetName(N);
        g->SetCaption(Caption);
        g->SetParent(this);
        g->SetBounds(8, Y, 396, H);
        return g;
    };
    // Each edit sits at x 104 to leave room for a label on its left; Name has no label, so it is
    // then moved to 12 and widened to 372.
    auto edit = [this](TWinControl* Parent, const char* N, int Y) {
        auto* e = new TEdit(this);
        e->SetName(N);
        e->SetParent(Parent);
        e->SetBounds(104, Y, 280, 21);
        return e;
    };
    NameGroup = group("NameGroup", "名前", 8, 52);
    Name = edit(NameGroup, "Name", 20);
    Name->SetLeft(12);
    Name->SetWidth(372);
    InfoGroup = group("InfoGroup", "情報", 66, 112);
    // AddLabel places the label on the form, and it is then reparented into InfoGroup, so its
    // position 12,26 is read relative to the group box.
    FrontLabel = AddLabel(this, "FrontLabel", "開始タグ(&L):", 12, 26);
    FrontLabel->SetParent(InfoGroup);
    Front = edit(InfoGroup, "Front", 22);
    RearLabel = AddLabel(this, "RearLabel", "終了タグ(&R):", 12, 54);
    RearLabel->SetParent(InfoGroup);
    Rear = edit(InfoGroup, "Rear", 50);
    for (TEdit* e : {Front, Rear}) e->Font()->SetName("ＭＳ ゴシック");
    Format = new TCheckBox(this);
    Format->SetName("Format");
    Format->SetCaption("挿入書式を反映(&N)");
    Format->SetParent(InfoGroup);
    Format->SetBounds(12, 82, 300, 18);
    Ok = new TButton(this);
    Ok->SetName("Ok");
    Ok->SetCaption("OK");
    Ok->SetParent(this);
    Ok->SetBounds(248, 188, 75, 25);
    // Unlike Cancel, OK has no modal result of its own, so the dialog closes with mrOk only when
    // OkClick passes its empty-name check.
    Ok->OnClick = [this](TObject* s) { OkClick(s); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("キャンセル");
    CancelButton->SetParent(this);
    CancelButton->SetBounds(329, 188, 75, 25);
    CancelButton->SetModalResult(mrCancel);
    Name->OnChange = [this](TObject* s) { NameChange(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TUserTagEditForm::FormShow(TObject*)
{
    // Re-evaluates the OK button against whatever text the caller put into Name before showing the
    // dialog.
    NameChange(this);
    if (Name->CanFocus()) Name->SetFocus();
}

void TUserTagEditForm::NameChange(TObject*) { Ok->SetEnabled(!Name->Text().empty()); }

void TUserTagEditForm::OkClick(TObject*)
{
    // Needed because FormKeyDown can reach OkClick from the keyboard even while the OK button is
    // disabled.
    if (Name->Text().empty()) return;
    Accepted = true;
    SetModalResult(mrOk);
}

void TUserTagEditForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // TMain::DialogKeyDown is given OkClick as its accept action, so accepting by key goes through
    // the same empty-name check as the button.
    TMain::DialogKeyDown(this, Key, [this] { OkClick(this); });
}
