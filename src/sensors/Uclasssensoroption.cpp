// The class sensor's options dialog: its controls read from and written to [CLASSSENSOR], the enabling rules, the sound file's choice and test.
#include "sensors/Uclasssensoroption.h"

#include "app/UMain.h"
#include "sensors/SensorOptionControls.h"
#include "sensors/Tsensor.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kSection = "CLASSSENSOR";

// The single boxes, in the order they are read and written, with their defaults.
struct TBoxDef {
    // This is a pointer to the form's check box member, so one table drives reading in FormShow
    // and writing in ApplyOptionClick.
    TCheckBox* TClassSensorOptionForm::*Box;
    const char* Key;
    int Default;
};
// The three tables split the keys around SoundFilePath and VisibleType, so both reading and
// writing go through the keys in the same order. A default applies only when the key is absent.
// AutoRecheckAfter and DblClickToModify default to 1 here, the same default TSensor uses when it
// reads them.
const TBoxDef kBoxesBeforeSound[] = {{&TClassSensorOptionForm::AutoRecheck, "AutoRecheck", 1},
                                     {&TClassSensorOptionForm::AutoRecheckLimited, "AutoRecheckLimited", 1},
                                     {&TClassSensorOptionForm::AutoRecheckAfter, "AutoRecheckAfter", 1},
                                     {&TClassSensorOptionForm::AutoSwitch, "AutoSwitch", 0},
                                     {&TClassSensorOptionForm::SoundNotify, "SoundNotify", 0}};
const TBoxDef kBoxesAfterSound[] = {{&TClassSensorOptionForm::ClearEscape, "ClearEscape", 0},
                                    {&TClassSensorOptionForm::ClearSingleQuote, "ClearSingleQuote", 0},
                                    {&TClassSensorOptionForm::SkipDollar, "SkipDollar", 0},
                                    {&TClassSensorOptionForm::DblClickToModify, "DblClickToModify", 1},
                                    {&TClassSensorOptionForm::UseLeftBar, "UseLeftBar", 0}};
// The CheckClass and CheckId boxes are stored under the keys TagClass and TagId.
const TBoxDef kBoxesAfterVisible[] = {{&TClassSensorOptionForm::CheckClass, "TagClass", 1},
                                      {&TClassSensorOptionForm::CheckId, "TagId", 1}};

}  // namespace

TClassSensorOptionForm::TClassSensorOptionForm(TComponent* AOwner)
    : TSensorOptionForm(AOwner, "ClassSensorOptionForm", "クラスセンサの設定", 442, 423)
{
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(6, 6, 430, 372);
    CheckPage = PageControl->AddPage(this, "CheckPage", "検査設定");
    ActionPage = PageControl->AddPage(this, "ActionPage", "動作設定");
    auto group = [this](TWinControl* Parent, const char* Caption, int Top, int Height) {
        return sensoroption::Group(this, Parent, Caption, Top, Height);
    };
    // The lambda binds the form as owner; boxes are 380 wide unless a width is given.
    auto box = [this](TWinControl* Parent, const char* Name, const AnsiString& Caption, const char* Hint, int Left,
                      int Top, int Width = 380) {
        return sensoroption::Box(this, Parent, Name, Caption, Hint, Left, Top, Width);
    };
    TGroupBox* target = group(CheckPage, "検査対象", 4, 46);
    CheckClass = box(target, "CheckClass", "CLASS", "", 14, 18, 120);
    CheckId = box(target, "CheckId", "ID", "", 140, 18, 120);
    // Kept for the layout the user knows; nothing stands behind it, so it stays disabled.
    MissGroup = group(CheckPage, "誤記述検査", 54, 68);
    MissGroup->SetName("MissGroup");
    // Neither MissPath box is in the tables, so showing and applying the dialog never reads or
    // writes their keys.
    MissPath = box(MissGroup, "MissPath", "誤記述検査機能を有効(&A)", "パスの大文字小文字の誤記述を検査します。", 14, 18);
    MissPathAsError = box(MissGroup, "MissPathAsError", "エラーとして扱う(&T)", "誤記述パスをエラーとして扱います。", 30, 42);
    MissGroup->SetEnabled(false);
    MissPath->SetEnabled(false);
    MissPathAsError->SetEnabled(false);
    TGroupBox* auto_ = group(CheckPage, "自動再検査", 126, 116);
    AutoRecheckAfter = box(auto_, "AutoRecheckAfter", "エラー修正後に再検査(&A)",
                           "リンクセンサからエラーを修正した後に自動的に再検査を行います。", 14, 18);
    AutoRecheck = box(auto_, "AutoRecheck", "ファイルが更新されたら自動的に再検査(&R)",
                      "ファイルが保存／切り替えられたら自動的に再検査を行います。", 14, 42);
    // AutoRecheckLimited and AutoSwitch are indented to 30, under AutoRecheck at 14.
    AutoRecheckLimited = box(auto_, "AutoRecheckLimited", "HTMLファイルの時のみ再検査(&L)",
                             "HTMLファイルの時のみ保存後再検査を実行します。", 30, 66);
    AutoSwitch = box(auto_, "AutoSwitch", "エラー自動開閉(&O)", "エラーを検出した時にリンクセンサを自動的に表示", 30, 90);
    TGroupBox* detail = group(CheckPage, "詳細設定", 246, 92);
    ClearEscape = box(detail, "ClearEscape", "パスは \\\" で囲まれる可能性がある(&E)",
                      "\\\" で囲まれたパスも正常に認識するようにします。", 14, 18);
    ClearSingleQuote = box(detail, "ClearSingleQuote", "パスは ' 記号で囲まれる可能性がある(&Q)",
                           "シングルクォーテーションで囲まれたパスも正常に認識するようにします。", 14, 42);
    SkipDollar = box(detail, "SkipDollar", "パスの中に $ 記号が含まれる場合は検査しない(&P)",
                     "変数記号 $ を含むパスは検査不可として処理", 14, 66);

    // The base adds these groups. FormShow and Apply rely on SoundNotify, SoundPath, VisibleType
    // and UseLeftBar, and none of them is created anywhere else in this constructor.
    AddNotifyGroup(ActionPage);
    AddEditorGroup(ActionPage, 94);
    TGroupBox* more = group(ActionPage, "詳細設定", 210, 50);
    DblClickToModify = box(more, "DblClickToModify", "エラー項目のダブルクリックで修正ダイアログを表示(&S)",
                           "off にするとダブルクリックで選択のみ実行", 14, 20);

    AddButtons(164, 388);
    // Both handlers are wired after every box exists. MissPath is disabled, so its handler runs
    // only when code calls it.
    MissPath->OnClick = [this](TObject* s) { MissPathClick(s); };
    AutoRecheck->OnClick = [this](TObject* s) { AutoRecheckClick(s); };
}

void TClassSensorOptionForm::FormShow(TObject*)
{
    // The dialog is placed under the caret only when its owner is a control; otherwise it keeps
    // its position.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    auto read = [](const TBoxDef& D) { return TMain::ReadIniInteger(kIni, kSection, D.Key, D.Default) != 0; };
    for (const TBoxDef& d : kBoxesBeforeSound) (this->*d.Box)->SetChecked(read(d));
    SoundPath->SetText(TMain::ReadIniString(kIni, kSection, "SoundFilePath", ""));
    for (const TBoxDef& d : kBoxesAfterSound) (this->*d.Box)->SetChecked(read(d));
    // VisibleType is stored as the list's item index and defaults to 0.
    VisibleType->SetItemIndex(TMain::ReadIniInteger(kIni, kSection, "VisibleType", 0));
    for (const TBoxDef& d : kBoxesAfterVisible) (this->*d.Box)->SetChecked(read(d));
    // The dialog always opens on the check page, whichever page was last used.
    PageControl->SetActivePageIndex(CheckPage->PageIndex());
    // The handlers run with the form as sender after every value has been read, so they see the
    // loaded states rather than the ones left from the last showing.
    AutoRecheckClick(this);
    SoundNotifyClick(this);
    UseLeftBarClick(this);
}

void TClassSensorOptionForm::ApplyOptionClick(TObject*)
{
    auto write = [](const TBoxDef& D, const TCheckBox* Box) {
        TMain::WriteIniInteger(kIni, kSection, D.Key, Box->Checked() ? 1 : 0);
    };
    for (const TBoxDef& d : kBoxesBeforeSound) write(d, this->*d.Box);
    TMain::WriteIniString(kIni, kSection, "SoundFilePath", SoundPath->Text());
    for (const TBoxDef& d : kBoxesAfterSound) write(d, this->*d.Box);
    TMain::WriteIniInteger(kIni, kSection, "VisibleType", VisibleType->ItemIndex());
    for (const TBoxDef& d : kBoxesAfterVisible) write(d, this->*d.Box);
    // Nothing is reloaded when the main window or its sensor does not exist. OptionsApplied
    // reloads every sensor's options and runs a forced check, so the result list reflects the new
    // keys at once.
    if (Main && Main->Sensor) Main->Sensor->OptionsApplied();
}

// This copies the main box's state to its dependent box, so checking MissPath also checks
// MissPathAsError, and unchecking it clears that box.
void TClassSensorOptionForm::MissPathClick(TObject*) { MissPathAsError->SetChecked(MissPath->Checked()); }
