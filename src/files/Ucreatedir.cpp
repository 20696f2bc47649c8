// The create-folder dialog: checks the typed name, creates the folder once and reports a failure.
#include "files/Ucreatedir.h"

#include "app/UMain.h"
#include "vcl/SysUtils.h"

TCreateDirForm* CreateDirForm = nullptr;

namespace {

const char* const kTitle = "KELVA DORE";
const char* const kBadName = "ファイル名に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |";

}  // namespace

TCreateDirForm::TCreateDirForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CreateDirForm");
    SetCaption("フォルダの作成");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 335, 144);
    SetKeyPreview(true);
    InfoPanel = new TPanel(this);
    InfoPanel->SetName("InfoPanel");
    InfoPanel->SetParent(this);
    InfoPanel->SetBevelOuter(bvLowered);
    InfoPanel->SetBounds(8, 8, 319, 50);
    InfoCaptionLabel = new TLabel(this);
    InfoCaptionLabel->SetName("InfoCaptionLabel");
    InfoCaptionLabel->SetParent(InfoPanel);
    InfoCaptionLabel->SetBounds(48, 6, 260, 15);
    TargetDir = new TEdit(this);
    TargetDir->SetName("TargetDir");
    TargetDir->SetParent(InfoPanel);
    TargetDir->SetReadOnly(true);
    TargetDir->SetBounds(48, 24, 262, 20);
    NameLabel = new TLabel(this);
    NameLabel->SetName("NameLabel");
    NameLabel->SetCaption("名前:");
    NameLabel->SetParent(this);
    NameLabel->SetBounds(8, 72, 40, 15);
    ValueBox = new TEdit(this);
    ValueBox->SetName("ValueBox");
    ValueBox->SetParent(this);
    ValueBox->SetBounds(52, 68, 275, 21);
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetCaption("OK");
    Button1->SetParent(this);
    Button1->SetBounds(171, 104, 75, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetCaption("キャンセル");
    Button2->SetParent(this);
    Button2->SetBounds(252, 104, 75, 25);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TCreateDirForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    ValueBox->SetText(InitialName);
    InfoCaptionLabel->SetCaption(Explanation);
    TargetDir->SetText(ParentFolder);
    if (ValueBox->CanFocus()) ValueBox->SetFocus();
}

void TCreateDirForm::Button1Click(TObject*)
{
    const AnsiString name = ValueBox->Text();
    if (!TMain::IsValidFileName(name)) {
        Application->MessageBox(kBadName, kTitle, MB_OK | MB_ICONWARNING);
        if (ValueBox->CanFocus()) ValueBox->SetFocus();
        return;
    }
    if (name.empty()) {
        Application->MessageBox("フォルダ名が入力されていません。", kTitle, MB_OK | MB_ICONWARNING);
        if (ValueBox->CanFocus()) ValueBox->SetFocus();
        return;
    }
    const AnsiString path = ParentFolder + PathDelim + name;
    // One level, and never an existing folder: that is the failure the message names.
    Created = !DirectoryExists(path) && !FileExists(path) && ForceDirectory(path);
    if (!Created)
        Application->MessageBox("フォルダの作成に失敗しました。\r\n既に同名のフォルダが存在している可能性があります。", kTitle,
                                MB_OK | MB_ICONWARNING);
    SetModalResult(Created ? mrOk : mrCancel);
}

void TCreateDirForm::Button2Click(TObject*)
{
    Created = false;
    SetModalResult(mrCancel);
}

void TCreateDirForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    TMain::DialogKeyDown(this, Key, [this] { Button1Click(this); });
}
