// The value dialog for a number: any text is accepted; the quick values set or mark it.
#include "script/Ucommonnumdlg.h"

#include <string_view>

#include "html/HtmlText.h"

// Points at the most recently built dialog; the destructor clears it only while it still points at
// that object.
TCommonNumDlgForm* CommonNumDlgForm = nullptr;

TCommonNumDlgForm::TCommonNumDlgForm(TComponent* AOwner) : TCommonDlgForm(AOwner, "CommonNumDlgForm", 300, 112)
{
    CommonNumDlgForm = this;
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 280);
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 32, 230);
    ValueBox->SetImeMode(imDisable);
    GetNum = new TSpeedButton(this);
    GetNum->SetName("GetNum");
    GetNum->SetParent(this);
    GetNum->SetFlat(true);
    GetNum->SetCaption("参照");
    GetNum->SetBounds(245, 32, 45, 24);
    NumMenu = new TPopupMenu(this);
    NumMenu->SetName("NumMenu");
    // The 27 quick values: the numbers replace the text outright, while the three full-width signs
    // are turned into edits by ApplyQuickValue.
    for (const char* value : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "14", "16", "18", "20", "30",
                              "40", "50", "60", "70", "80", "90", "100", "％", "＋", "－"}) {
        auto* item = new TMenuItem(this);
        item->SetCaption(value);
        // Three columns: the digits, the tens up to 60, the rest.
        if (std::string_view(value) == "10" || std::string_view(value) == "70") item->SetBreak(mbBreak);
        item->OnClick = [this](TObject* s) { NumMenuClick(s); };
        NumMenu->Items()->Add(item);
    }
    // GetNumClick holds the button down while the menu is open. Here it is released whenever the
    // menu closes, whether or not an item was picked.
    NumMenu->OnClose = [this](TObject*) { GetNum->SetDown(false); };
    AddOkCancel(72);
    OnShow = [this](TObject* s) { FormShow(s); };
    GetNum->OnClick = [this](TObject* s) { GetNumClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonNumDlgForm::~TCommonNumDlgForm()
{
    if (CommonNumDlgForm == this) CommonNumDlgForm = nullptr;
}

void TCommonNumDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ExpLabel->SetCaption(ExpText);
    ValueBox->SetText(InitText);
    // The key must be the same one that Button1Click saves under, or the history would never come
    // back.
    LoadHistory(ValueBox, "CommonNumDlgLog");
}

void TCommonNumDlgForm::GetNumClick(TObject*)
{
    GetNum->SetDown(true);
    // The menu opens at the button's bottom-left corner: the client point (0, Height) converted to
    // screen coordinates.
    const TPoint p = GetNum->ClientToScreen({0, GetNum->Height()});
    NumMenu->Popup(p.x, p.y);
}

AnsiString TCommonNumDlgForm::ApplyQuickValue(const AnsiString& Text, const AnsiString& Item)
{
    // "12" becomes "+12" and "+12" stays as it is. Only a leading "+" is checked, so "-5" becomes
    // "+-5".
    if (Item == "＋") return htmltext::StartsWith(Text, "+") ? Text : "+" + Text;
    if (Item == "－") return htmltext::StartsWith(Text, "-") ? Text : "-" + Text;
    // An empty text counts as ending with "%" and stays empty.
    if (Item == "％") return Text.empty() || htmltext::EndsWith(Text, "%") ? Text : Text + "%";
    return Item;
}

void TCommonNumDlgForm::NumMenuClick(TObject* Sender)
{
    // Only menu items change the box. The item's caption is the value, so picking "10" replaces
    // whatever was typed.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) ValueBox->SetText(ApplyQuickValue(ValueBox->Text(), item->Caption()));
}

void TCommonNumDlgForm::Button1Click(TObject*)
{
    const AnsiString text = ValueBox->Text();
    // The confirmed text goes into the history under the key that FormShow loads from.
    SaveHistory(ValueBox, "CommonNumDlgLog", text);
    Confirm(text);
}
