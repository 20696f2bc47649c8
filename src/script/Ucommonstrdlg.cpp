// The one-line text value dialog: explanation, value box with history, OK and Cancel.
#include "script/Ucommonstrdlg.h"

#include <memory>

#include "app/UMain.h"

TCommonStrDlgForm* CommonStrDlgForm = nullptr;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kHistory = "CommonStrDlgLog";
constexpr int kHistoryMax = 30;

}  // namespace

TCommonStrDlgForm::TCommonStrDlgForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CommonStrDlgForm");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 330, 118);
    SetKeyPreview(true);
    ExpLabel = new TLabel(this);
    ExpLabel->SetName("ExpLabel");
    ExpLabel->SetParent(this);
    ExpLabel->SetBounds(12, 10, 300, 15);
    ValueBox = new TComboBox(this);
    ValueBox->SetName("ValueBox");
    ValueBox->SetParent(this);
    ValueBox->SetBounds(12, 32, 300, 22);
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetCaption("OK");
    Button1->SetParent(this);
    Button1->SetBounds(156, 70, 75, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetCaption("キャンセル");
    Button2->SetParent(this);
    Button2->SetBounds(237, 70, 75, 25);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TCommonStrDlgForm::FormShow(TObject*)
{
    SetCaption(CaptionText);
    ExpLabel->SetCaption(ExpText);
    ValueBox->SetText(InitText);
    ValueBox->Items()->Clear();
    TMain::ReadIniList(kIni, kHistory, ValueBox->Items());
    if (ValueBox->CanFocus()) ValueBox->SetFocus();
}

void TCommonStrDlgForm::Button1Click(TObject*)
{
    ResultText = ValueBox->Text();
    Cancelled = false;
    // The answer goes on top unchanged (an equal older entry stays), the list is cut to 30.
    TStringList history;
    history.Add(ResultText);
    history.AddStrings(ValueBox->Items());
    TMain::WriteIniList(kIni, kHistory, &history, kHistoryMax);
    SetModalResult(mrOk);
}

void TCommonStrDlgForm::Button2Click(TObject*)
{
    ResultText.clear();
    SetModalResult(mrCancel);
}

void TCommonStrDlgForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    TMain::DialogKeyDown(this, Key, [this] { Button1Click(this); });
}

AnsiString AskText(TComponent* Owner, TControl* Reference, const AnsiString& Explanation,
                   const AnsiString& Caption, const AnsiString& Initial, bool* Cancelled)
{
    auto dialog = std::make_unique<TCommonStrDlgForm>(Owner);
    CommonStrDlgForm = dialog.get();
    dialog->ExpText = Explanation;
    dialog->CaptionText = Caption;
    dialog->InitText = Initial;
    TMain::PlaceUnderCaret(dialog.get(), Reference);
    dialog->ShowModal();
    CommonStrDlgForm = nullptr;
    if (Cancelled) *Cancelled = dialog->Cancelled;
    return dialog->ResultText;
}
