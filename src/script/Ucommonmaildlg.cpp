// The value dialog for a mail address: the bare address, without "mailto:".
#include "script/Ucommonmaildlg.h"

#include "html/HtmlText.h"

TCommonMailDlgForm* CommonMailDlgForm = nullptr;

TCommonMailDlgForm::TCommonMailDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonMailDlgForm", 360, 112)
{
    CommonMailDlgForm = this;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 340);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 340);
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonMailDlgForm::~TCommonMailDlgForm()
{
    if (CommonMailDlgForm == this) CommonMailDlgForm = nullptr;
}

void TCommonMailDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    ValueBox->SetText(htmltext::StartsWith(InitText, "mailto:") ? InitText.substr(7) : InitText);
    const AnsiString text = ValueBox->Text();
    // The user's own addresses are a list the general settings keep, not a history.
    ReadList("MAILLIST", ValueBox->Items(), 1000);
    ValueBox->SetText(text);
}

void TCommonMailDlgForm::Button1Click(TObject*) { Confirm(ValueBox->Text()); }
