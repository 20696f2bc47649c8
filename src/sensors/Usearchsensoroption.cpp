// The search sensor's options dialog: its boxes read from and written to [SEARCHSENSOR], and the apply protocol the sensors share.
#include "sensors/Usearchsensoroption.h"

#include "app/UMain.h"
#include "sensors/SensorOptionControls.h"
#include "sensors/Tsensor.h"

namespace {

// Only the file name is shared. Each read and write names the SEARCHSENSOR section itself.
const char* const kIni = "Kelvadore.ini";

}  // namespace

TSearchSensorOptionForm::TSearchSensorOptionForm(TComponent* AOwner)
    : TSensorOptionForm(AOwner, "SearchSensorOptionForm", "サーチセンサの設定", 380, 220)
{
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(6, 6, 368, 170);
    Page1 = new TTabSheet(this);
    Page1->SetName("Page1");
    Page1->SetCaption("検査設定");
    Page1->SetPageControl(PageControl1);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetCaption("詳細設定");
    GroupBox1->SetParent(Page1);
    GroupBox1->SetBounds(8, 8, 344, 110);
    // Each box is 320 pixels wide and 18 tall, at left 14 in GroupBox1. The three boxes sit 26
    // pixels apart, starting at top 24.
    auto box = [this](const char* Name, const char* Caption, int Top) {
        auto* b = new TCheckBox(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(GroupBox1);
        b->SetBounds(14, Top, 320, 18);
        return b;
    };
    AutoRecheck = box("AutoRecheck", "ファイルが更新されたら自動的に再検査(&R)", 24);
    // Only AutoRecheck gets a hint.
    AutoRecheck->SetHint("ファイルが保存／切り替えられたら自動的に再検査を行います。");
    AutoRecheck->SetShowHint(true);
    AutoToolBarShow = box("AutoToolBarShow", "サーチツールバーを自動的に表示(&T)", 50);
    UpperLowerChar = box("UpperLowerChar", "大文字小文字を区別(&C)", 76);
    AddButtons(100, 186);
}

void TSearchSensorOptionForm::FormShow(TObject*)
{
    // The dialog is placed under the caret only when its owner is a control.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // When the keys are absent, AutoRecheck starts checked and the other two start unchecked. Any
    // nonzero stored value counts as checked.
    AutoRecheck->SetChecked(TMain::ReadIniInteger(kIni, "SEARCHSENSOR", "AutoRecheck", 1) != 0);
    AutoToolBarShow->SetChecked(TMain::ReadIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", 0) != 0);
    UpperLowerChar->SetChecked(TMain::ReadIniInteger(kIni, "SEARCHSENSOR", "UpperLowerChar", 0) != 0);
    // There is only one page, but it is still made active on every show.
    PageControl1->SetActivePageIndex(Page1->PageIndex());
}

void TSearchSensorOptionForm::ApplyOptionClick(TObject*)
{
    // Each box is stored as 1 or 0, the form FormShow reads back.
    TMain::WriteIniInteger(kIni, "SEARCHSENSOR", "AutoRecheck", AutoRecheck->Checked() ? 1 : 0);
    TMain::WriteIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", AutoToolBarShow->Checked() ? 1 : 0);
    TMain::WriteIniInteger(kIni, "SEARCHSENSOR", "UpperLowerChar", UpperLowerChar->Checked() ? 1 : 0);
    // The sensor is told only after all three keys are written.
    if (Main && Main->Sensor) Main->Sensor->OptionsApplied();
}
