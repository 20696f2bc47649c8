// The value dialog that offers every ID= value of the main editor's text; any typed text is the answer too.
#include "script/Ucommonvaluedlg.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"

TCommonValueDlgForm* CommonValueDlgForm = nullptr;

TCommonValueDlgForm::TCommonValueDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonValueDlgForm", 360, 112)
{
    CommonValueDlgForm = this;
    // An empty answer confirmed with OK is a value here: Cancelled tells it from a dismissal.
    Cancelled = false;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 340);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 340);
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonValueDlgForm::~TCommonValueDlgForm()
{
    if (CommonValueDlgForm == this) CommonValueDlgForm = nullptr;
}

void TCommonValueDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    TStringList ids;
    if (Main && Main->HtmlMethod && Main->Memo) Main->HtmlMethod->CollectAttributeValues(Main->Memo, "ID=", &ids);
    ValueBox->Items()->Assign(&ids);
    ValueBox->SetText("");
}

void TCommonValueDlgForm::Button1Click(TObject*) { Confirm(ValueBox->Text()); }
