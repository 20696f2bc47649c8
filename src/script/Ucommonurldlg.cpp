// The value dialog for a site address: typed, taken from the history or read from an Internet shortcut file.
#include "script/Ucommonurldlg.h"

#include "app/UMain.h"
#include "vcl/IniFiles.h"

// Points at the most recently built dialog; the destructor clears it only while it still points at
// that object.
TCommonUrlDlgForm* CommonUrlDlgForm = nullptr;

TCommonUrlDlgForm::TCommonUrlDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonUrlDlgForm", 400, 112)
{
    CommonUrlDlgForm = this;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 380);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 330);
    GetFile = new TSpeedButton(this);
    GetFile->SetName("GetFile");
    GetFile->SetParent(this);
    GetFile->SetFlat(true);
    GetFile->SetCaption("参照");
    GetFile->SetBounds(345, 32, 45, 24);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    OpenDialog->SetFilter("インターネットショートカット(*.url)|*.url");
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    GetFile->OnClick = [this](TObject* s) { GetFileClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonUrlDlgForm::~TCommonUrlDlgForm()
{
    if (CommonUrlDlgForm == this) CommonUrlDlgForm = nullptr;
}

void TCommonUrlDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    ValueBox->SetText(InitText);
    // Uses the same key that Button1Click saves under, so earlier addresses show up in the
    // drop-down.
    LoadHistory(ValueBox, "CommonUrlDlgLog");
}

void TCommonUrlDlgForm::GetFileClick(TObject*)
{
    // The starting folder is set again on every click, so each browse starts in that folder and
    // not where the last one ended.
    OpenDialog->SetInitialDir(TMain::GetSpecialFolder(7));
    if (!OpenDialog->Execute()) return;
    // A shortcut is a settings-format file; one without the key gives an empty address.
    ValueBox->SetText(TIniFile(OpenDialog->FileName()).ReadString("InternetShortcut", "URL", ""));
}

void TCommonUrlDlgForm::Button1Click(TObject*)
{
    const AnsiString text = ValueBox->Text();
    // The confirmed address is added to the history that FormShow reads, also when it came from a
    // shortcut file.
    SaveHistory(ValueBox, "CommonUrlDlgLog", text);
    Confirm(text);
}
