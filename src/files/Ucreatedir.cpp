// The create-folder dialog: the explanation and parent folder, the name checks and the one-level folder creation.
#include "files/Ucreatedir.h"

#include "app/UMain.h"
#include "vcl/SysUtils.h"

// Cleared by the destructor of the form it points to, so it never points at a destroyed form.
TCreateDirForm* CreateDirForm = nullptr;

TCreateDirForm::TCreateDirForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CreateDirForm");
    const TNameDialogParts p = BuildNameDialog(this, "フォルダの作成");
    InfoPanel = p.InfoPanel;
    FileIcon = p.FileIcon;
    Label1 = p.NameLabel;
    Button1 = p.Button1;
    Button2 = p.Button2;
    InfoCaptionLabel = new TLabel(this);
    InfoCaptionLabel->SetName("InfoCaptionLabel");
    InfoCaptionLabel->SetParent(InfoPanel);
    InfoCaptionLabel->SetBounds(54, 8, 250, 16);
    TargetDir = new TEdit(this);
    TargetDir->SetName("TargetDir");
    TargetDir->SetParent(InfoPanel);
    TargetDir->SetBounds(54, 26, 256, 18);
    TargetDir->SetReadOnly(true);
    TargetDir->SetTabStop(false);
    ValueBox = new TEdit(this);
    ValueBox->SetName("ValueBox");
    ValueBox->SetParent(this);
    ValueBox->SetBounds(54, 70, 273, 21);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TCreateDirForm::~TCreateDirForm()
{
    // Another instance being destroyed leaves the pointer alone.
    if (CreateDirForm == this) CreateDirForm = nullptr;
}

// Explanation, ParentFolder and InitialName must be set before the form is shown, because they are
// copied into the controls here on every showing.
void TCreateDirForm::FormShow(TObject*)
{
    PrepareNameDialog(this, FileIcon, ProgramFolder());
    ValueBox->SetText(InitialName);
    InfoCaptionLabel->SetCaption(Explanation);
    TargetDir->SetText(ParentFolder);
    if (ValueBox->CanFocus()) ValueBox->SetFocus();
}

void TCreateDirForm::Button1Click(TObject*)
{
    const AnsiString name = ValueBox->Text();
    // The name check runs before the empty check. The empty message appears only for an empty text
    // that IsValidFileName lets through.
    if (!TMain::IsValidFileName(name)) {
        WarnInvalidName();
        ValueBox->SelectAll();
        if (ValueBox->CanFocus()) ValueBox->SetFocus();
        return;
    }
    if (name.empty()) {
        WarnName("フォルダ名が入力されていません。");
        if (ValueBox->CanFocus()) ValueBox->SetFocus();
        return;
    }
    // With ParentFolder "C:\a" and name "new", this creates "C:\a\new". Only that last level is
    // created. A failure shows the warning and then still closes the form with mrCancel rather
    // than letting the name be retyped.
    Created = CreateDir(ParentFolder + PathDelim + name);
    if (!Created) WarnName("フォルダの作成に失敗しました。\r\n既に同名のフォルダが存在している可能性があります。");
    SetModalResult(Created ? mrOk : mrCancel);
}

void TCreateDirForm::Button2Click(TObject*)
{
    // Resets Created so that a cancel after an earlier failed try reports 0.
    Created = 0;
    SetModalResult(mrCancel);
}

void TCreateDirForm::FormKeyDown(TObject* Sender, WORD& Key, TShiftState)
{
    // Button1Click is passed as the action NameDialogKeyDown may run, so a key that confirms goes
    // through the same checks as OK.
    NameDialogKeyDown(this, Key, [this, Sender] { Button1Click(Sender); });
}
