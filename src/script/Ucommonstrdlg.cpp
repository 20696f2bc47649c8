// The value dialog for a line of text: any text, also an empty one, is the answer.
#include "script/Ucommonstrdlg.h"

#include "app/UMain.h"

TCommonStrDlgForm* CommonStrDlgForm = nullptr;

TCommonStrDlgForm::TCommonStrDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonStrDlgForm", 360, 112)
{
    CommonStrDlgForm = this;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 340);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 340);
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonStrDlgForm::~TCommonStrDlgForm()
{
    if (CommonStrDlgForm == this) CommonStrDlgForm = nullptr;
}

void TCommonStrDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    ValueBox->SetText(InitText);
    LoadHistory(ValueBox, "CommonStrDlgLog");
}

void TCommonStrDlgForm::Button1Click(TObject*)
{
    const AnsiString text = ValueBox->Text();
    SaveHistory(ValueBox, "CommonStrDlgLog", text);
    Confirm(text);
}

AnsiString AskText(TComponent* Owner, TControl* Reference, const AnsiString& Explanation,
                   const AnsiString& Caption, const AnsiString& Initial, bool* Cancelled)
{
    // The dialog lives only for this call. Its constructor sets the global pointer and its
    // destructor clears it when AskText returns.
    TCommonStrDlgForm dialog(Owner);
    dialog.ExpText = Explanation;
    dialog.CaptionText = Caption;
    dialog.InitText = Initial;
    // The position is set before ShowModal, so the dialog opens already placed.
    TMain::PlaceUnderCaret(&dialog, Reference);
    dialog.ShowModal();
    // Cancelled is optional. A caller that passes null gets "" for both a dismissal and an empty
    // answer.
    if (Cancelled) *Cancelled = dialog.Cancelled;
    return dialog.ResultText;
}
