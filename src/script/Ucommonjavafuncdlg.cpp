// The script-function dialog: the functions found in the active document; OK needs a value.
#include "script/Ucommonjavafuncdlg.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Points at the most recently built dialog. The destructor clears it only while it still points at
// that object, so destroying an older dialog never clears a newer dialog's pointer.
TCommonJavaFuncDlgForm* CommonJavaFuncDlgForm = nullptr;

TCommonJavaFuncDlgForm::TCommonJavaFuncDlgForm(TComponent* AOwner)
    : TCommonDlgForm(AOwner, "CommonJavaFuncDlgForm", 360, 250)
{
    CommonJavaFuncDlgForm = this;
    AddLabel("Label1", "発見された関数(&F):", 10, 10);
    FuncList = new TListBox(this);
    FuncList->SetName("FuncList");
    FuncList->SetParent(this);
    FuncList->SetBounds(10, 30, 340, 120);
    FuncList->SetItemHeight(16);
    AddLabel("Label2", "関数(&L):", 10, 160);
    ValueBox = new TEdit(this);
    ValueBox->SetName("ValueBox");
    ValueBox->SetParent(this);
    ValueBox->SetBounds(10, 178, 340, 24);
    AddOkCancel(212);
    OnShow = [this](TObject* s) { FormShow(s); };
    FuncList->OnClick = [this](TObject* s) { FuncListClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonJavaFuncDlgForm::~TCommonJavaFuncDlgForm()
{
    if (CommonJavaFuncDlgForm == this) CommonJavaFuncDlgForm = nullptr;
}

void TCommonJavaFuncDlgForm::FormShow(TObject*)
{
    AnsiString value = InitText;
    // "javascript:" in any letter case goes, once.
    const size_t at = htmltext::Find(AnsiUpperCase(value), "JAVASCRIPT:");
    // 11 is the length of "javascript:". The position is found in the upper-cased copy and is then
    // erased from the unchanged text, so "JavaScript:go()" leaves "go()".
    if (at != htmltext::npos) value.erase(at, 11);
    ShowCaption(ValueBox);
    ValueBox->SetText(value);
    TStringList functions;
    // Without the main window, its HTML method object or its app info, the list stays empty and
    // the dialog still opens.
    if (Main && Main->HtmlMethod && Main->AppInfo)
        Main->HtmlMethod->CollectScriptFunctions(Main->AppInfo->GetActivePath(), &functions);
    FuncList->Items()->Assign(&functions);
}

void TCommonJavaFuncDlgForm::FuncListClick(TObject*)
{
    const int i = FuncList->ItemIndex();
    // A click copies the chosen function's name into the box. An index outside the list leaves the
    // box as it was.
    if (i >= 0 && i < FuncList->Items()->Count()) ValueBox->SetText(FuncList->Items()->Get(i));
}

void TCommonJavaFuncDlgForm::Button1Click(TObject*)
{
    // A script function needs a name: an empty value keeps the dialog open.
    if (ValueBox->Text().empty()) return;
    Confirm(ValueBox->Text());
}
