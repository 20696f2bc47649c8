// The value dialog for a number with a CSS unit: the initial value split into number and unit, the answer joined again.
#include "script/Ucommoncnumdlg.h"

#include "app/UMain.h"
#include "html/HtmlText.h"

TCommonCNumDlgForm* CommonCNumDlgForm = nullptr;

namespace {

// The order is also the order of UnitBox's items, so an index into this table is an index into the
// box. The last entry, at kNoUnit, stands for no unit and is never appended to the answer.
const char* const kUnits[] = {"%", "px", "pt", "em", "mm", "cm", "ex", "pc", "in", "(なし)"};
constexpr int kNoUnit = 9;

}  // namespace

TCommonCNumDlgForm::TCommonCNumDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonCNumDlgForm", 300, 112)
{
    CommonCNumDlgForm = this;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 280);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 190);
    UnitBox = AddCombo("UnitBox", csDropDownList, 205, 32, 85);
    for (const char* u : kUnits) UnitBox->Items()->Add(u);
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonCNumDlgForm::~TCommonCNumDlgForm()
{
    if (CommonCNumDlgForm == this) CommonCNumDlgForm = nullptr;
}

void TCommonCNumDlgForm::SplitUnit(const AnsiString& Text, AnsiString& Number, int& Unit)
{
    // A '%' counts only as the last character. For example, "50%" gives "50" and index 0. In "5%%"
    // the first '%' is at 1, and 1 + 1 is not 3, so the unit search below runs instead.
    const size_t percent = Text.find('%');
    if (percent != AnsiString::npos && percent + 1 == Text.size()) {
        Number = Text.substr(0, percent);
        Unit = 0;
        return;
    }
    // The first occurrence of a unit must end the text: "10px5" has none.
    for (int u = 1; u < kNoUnit; ++u) {
        const size_t at = htmltext::Find(Text, kUnits[u]);
        // The "+ 2" holds because every unit from index 1 to 8 is two characters long. For
        // example, in "12px" the "px" is found at 2, and 2 + 2 equals the length 4, so the number
        // is "12" and the unit is 1.
        if (at != htmltext::npos && at + 2 == Text.size()) {
            Number = Text.substr(0, at);
            Unit = u;
            return;
        }
    }
    // When no unit ends the text, the whole text becomes the number and "(なし)" is selected.
    Number = Text;
    Unit = kNoUnit;
}

void TCommonCNumDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    AnsiString number;
    int unit = kNoUnit;
    SplitUnit(InitText, number, unit);
    ValueBox->SetText(number);
    UnitBox->SetItemIndex(unit);
    LoadHistory(ValueBox, "CommonNumDlgLog");
}

void TCommonCNumDlgForm::Button1Click(TObject*)
{
    const AnsiString number = ValueBox->Text();
    // With no unit selected, the number is treated as having none.
    const int unit = UnitBox->ItemIndex() < 0 ? kNoUnit : UnitBox->ItemIndex();
    SaveHistory(ValueBox, "CommonNumDlgLog", number);
    // Records the chosen unit's index in the ini file, under CommonCNumDlg and UnitIndex.
    TMain::WriteIniInteger(IniName, "CommonCNumDlg", "UnitIndex", unit);
    // For example, "12" with "px" confirms "12px", while "12" with "(なし)" confirms "12".
    Confirm(unit == kNoUnit ? number : number + kUnits[unit]);
}
