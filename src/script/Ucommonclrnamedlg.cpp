// The colour-name dialog: the colour names with swatches and the code of the chosen one.
#include "script/Ucommonclrnamedlg.h"

#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so destroying an older dialog never clears a newer one's registration.
TCommonClrNameDlgForm* CommonClrNameDlgForm = nullptr;

TCommonClrNameDlgForm::TCommonClrNameDlgForm(TComponent* AOwner)
    : TCommonDlgForm(AOwner, "CommonClrNameDlgForm", 300, 140)
{
    CommonClrNameDlgForm = this;
    AddLabel("GroupLabel", "カラーネーム", 10, 8);
    // Owner-drawn with a fixed height, so each row is painted by the OnDrawItem handler below at
    // the 14-pixel height set next.
    ValueBox = AddCombo("ValueBox", csOwnerDrawFixed, 10, 28, 280);
    ValueBox->SetItemHeight(14);
    AddLabel("Label1", "16進数値:", 10, 66);
    Code = AddLabel("Code", "", 80, 66, 100);
    AddOkCancel(100);
    // Neither button is the default: Enter does not confirm a name picked by accident.
    Button1->SetDefault(false);
    // Paints a swatch from 2 to 30 pixels in, filled with the colour the name maps to and outlined
    // in black, then the name at 36 pixels. The brush is cleared first, so the text is not backed
    // by the swatch colour. Without a canvas, or with an index outside the list, nothing is drawn.
    ValueBox->OnDrawItem = [](TComboBox* Box, int Index, const TRect& R, TOwnerDrawState) {
        TCanvas* c = Box->Canvas();
        if (!c || Index < 0 || Index >= Box->Items()->Count()) return;
        const AnsiString name = Box->Items()->Get(Index);
        c->Brush()->SetColor(THtmlMethod::ColorNameToColor(name));
        c->Pen()->SetColor(clBlack);
        c->Rectangle(R.Left + 2, R.Top + 1, R.Left + 30, R.Bottom - 1);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(R.Left + 36, R.Top, name);
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    ValueBox->OnChange = [this](TObject* s) { ValueBoxChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonClrNameDlgForm::~TCommonClrNameDlgForm()
{
    if (CommonClrNameDlgForm == this) CommonClrNameDlgForm = nullptr;
}

void TCommonClrNameDlgForm::FormShow(TObject*)
{
    // The names are fetched again on every show, so the list always matches what ListColorNames
    // returns at that moment.
    TStringList names;
    THtmlMethod::ListColorNames(&names);
    ValueBox->Items()->Assign(&names);
    ShowCaption(ValueBox);
    int chosen = 0;
    for (int i = 0; i < names.Count(); ++i)
        if (AnsiSameText(names.Get(i), InitText)) {
            chosen = i;
            break;
        }
    // The first name equal to InitText, ignoring case, is selected. For example, "red" selects
    // "Red" wherever it stands. With no match the first name is selected, and an empty list gets
    // -1. ValueBoxChange is then called directly, so the code label follows this selection.
    ValueBox->SetItemIndex(names.Count() > 0 ? chosen : -1);
    ValueBoxChange(ValueBox);
}

void TCommonClrNameDlgForm::ValueBoxChange(TObject*)
{
    const int i = ValueBox->ItemIndex();
    // With nothing selected, the code label is emptied.
    Code->SetCaption(i >= 0 ? THtmlMethod::ColorNameToHex(ValueBox->Items()->Get(i)) : AnsiString());
}

void TCommonClrNameDlgForm::Button1Click(TObject*)
{
    const int i = ValueBox->ItemIndex();
    // The name itself is confirmed, not its hexadecimal code. With nothing selected, an empty
    // string is confirmed.
    Confirm(i >= 0 ? ValueBox->Items()->Get(i) : AnsiString());
}
