// The colour sensor's options dialog: its controls read from and written to [COLORSENSOR], and the enabling rule of the automatic check.
#include "sensors/Ucolorsensoroption.h"

#include "app/UMain.h"
#include "sensors/SensorOptionControls.h"
#include "sensors/Tsensor.h"
#include "vcl/SysUtils.h"

namespace {

// Every key this dialog reads and writes is stored in this settings file under kSection. Changing
// either name moves the options away from where earlier sessions kept them.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "COLORSENSOR";

// The key of a list item's text: the attribute (without "=") or the property it scans; empty
// for a text that names none.
const TColorSensor::TTarget* TargetOf(const AnsiString& Text)
{
    // Searches the HTML targets before the CSS ones, so the first target whose trimmed name equals
    // the caption is returned. A caption that matches no target gives null, and FormShow and
    // ApplyOptionClick then leave that box alone.
    for (const auto* list : {&TColorSensor::HtmlTargets(), &TColorSensor::CssTargets()})
        for (const TColorSensor::TTarget& t : *list) {
            AnsiString name = t.Name;
            // Only one trailing "=" is removed, the same trim the constructor's list lambda
            // applies to captions, so a target named "X=" matches the box captioned "X".
            if (!name.empty() && name.back() == '=') name.pop_back();
            if (name == Text) return &t;
        }
    return nullptr;
}

// Pairs a box member with its settings key and its default. FormShow and ApplyOptionClick both
// walk kBoxes, so a box added to the table is both loaded and saved.
struct TBoxDef {
    TCheckBox* TColorSensorOptionForm::*Box;
    const char* Key;
    int Default;
};
// These defaults are used only when a key is absent: the three recheck boxes start checked and the
// two quoting boxes start unchecked.
const TBoxDef kBoxes[] = {{&TColorSensorOptionForm::AutoRecheckAfter, "AutoRecheckAfter", 1},
                          {&TColorSensorOptionForm::AutoRecheck, "AutoRecheck", 1},
                          {&TColorSensorOptionForm::AutoRecheckLimited, "AutoRecheckLimited", 1},
                          {&TColorSensorOptionForm::ClearEscape, "ClearEscape", 0},
                          {&TColorSensorOptionForm::ClearSingleQuote, "ClearSingleQuote", 0}};

}  // namespace

TColorSensorOptionForm::TColorSensorOptionForm(TComponent* AOwner)
    : TSensorOptionForm(AOwner, "ColorSensorOptionForm", "カラーセンサの設定", 442, 423)
{
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(6, 6, 430, 372);
    TargetPage = PageControl->AddPage(this, "TargetPage", "検査属性");
    CheckPage = PageControl->AddPage(this, "CheckPage", "検査設定");
    auto group = [this](TWinControl* Parent, const char* Caption, int Top, int Height) {
        return sensoroption::Group(this, Parent, Caption, Top, Height);
    };
    auto box = [this](TWinControl* Parent, const char* Name, const AnsiString& Caption, const char* Hint, int Left,
                      int Top, int Width = 380) {
        return sensoroption::Box(this, Parent, Name, Caption, Hint, Left, Top, Width);
    };
    // Two columns, as the check lists show them; the HTML items without their "=".
    auto list = [&](TWinControl* Parent, const std::vector<TColorSensor::TTarget>& Targets, std::vector<TCheckBox*>& Boxes) {
        // Item i goes to column i % 2 (left 14 or 204) and row i / 2 (top 20 plus 22 per row). For
        // example, the fifth item, i = 4, lands at left 14, top 64.
        for (size_t i = 0; i < Targets.size(); ++i) {
            AnsiString caption = Targets[i].Name;
            // The trimmed caption is what TargetOf later matches, so it must be trimmed exactly as
            // TargetOf trims the target names.
            if (caption.back() == '=') caption.pop_back();
            Boxes.push_back(box(Parent, Targets[i].Key, caption, "", 14 + static_cast<int>(i % 2) * 190,
                                20 + static_cast<int>(i / 2) * 22, 186));
        }
    };
    list(group(TargetPage, "HTML", 8, 130), TColorSensor::HtmlTargets(), HtmlAttrList);
    list(group(TargetPage, "CSS", 144, 198), TColorSensor::CssTargets(), CssAttrList);
    auto* note = new TLabel(this);
    note->SetName("Label1");
    note->SetCaption("※検査属性が少ないほどセンサは高速に動作します。");
    note->SetParent(TargetPage);
    note->SetBounds(12, 346, 400, 18);

    // AutoRecheckLimited is placed at left 30, indented under AutoRecheck as its sub-option.
    TGroupBox* auto_ = group(CheckPage, "自動再検査", 8, 96);
    AutoRecheckAfter = box(auto_, "AutoRecheckAfter", "項目の修正後に再検査(&A)",
                           "カラーセンサから値を修正した後に自動的に再検査を行います。", 14, 20);
    AutoRecheck = box(auto_, "AutoRecheck", "ファイルが更新されたら自動的に再検査(&R)",
                      "ファイルが保存／切り替えられたら自動的に再検査を行います。", 14, 44);
    AutoRecheckLimited = box(auto_, "AutoRecheckLimited", "HTMLファイルの時のみ再検査(&L)",
                             "HTMLファイルの時のみ自動再検査を実行します。", 30, 68);
    TGroupBox* detail = group(CheckPage, "詳細設定", 112, 72);
    ClearEscape = box(detail, "ClearEscape", "値は \\\" で囲まれる可能性がある(&E)",
                      "\\\" で囲まれた値も正常に認識するようにします。", 14, 20);
    ClearSingleQuote = box(detail, "ClearSingleQuote", "値は ' 記号で囲まれる可能性がある(&Q)",
                           "シングルクォーテーションで囲まれた値も正常に認識するようにします。", 14, 44);

    AddButtons(164, 388);
    // Wired only after every box exists, because the handler reads AutoRecheck.
    AutoRecheck->OnClick = [this](TObject* s) { AutoRecheckClick(s); };
}

void TColorSensorOptionForm::FormShow(TObject*)
{
    // The dialog is placed under the caret only when its owner is a control; otherwise it keeps
    // its position.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // Values are reloaded from the settings on every show, so changes that were never applied are
    // dropped. Any nonzero stored value counts as checked.
    for (const TBoxDef& d : kBoxes)
        (this->*d.Box)->SetChecked(TMain::ReadIniInteger(kIni, kSection, d.Key, d.Default) != 0);
    // The list boxes take their defaults from the sensor's own target table, not from kBoxes.
    for (const auto* list : {&HtmlAttrList, &CssAttrList})
        for (TCheckBox* b : *list)
            if (const TColorSensor::TTarget* t = TargetOf(b->Caption()))
                b->SetChecked(TMain::ReadIniInteger(kIni, kSection, t->Key, t->Default) != 0);
    // The dialog always opens on the target page, whichever page was shown last.
    PageControl->SetActivePageIndex(TargetPage->PageIndex());
    // Runs the AutoRecheck enabling rule once after loading, so the dependent box matches the
    // loaded value.
    AutoRecheckClick(this);
}

void TColorSensorOptionForm::ApplyOptionClick(TObject*)
{
    // Each box is stored as 1 or 0, the same form FormShow reads back as nonzero or zero.
    for (const TBoxDef& d : kBoxes) TMain::WriteIniInteger(kIni, kSection, d.Key, (this->*d.Box)->Checked() ? 1 : 0);
    for (const auto* list : {&HtmlAttrList, &CssAttrList})
        for (TCheckBox* b : *list)
            if (const TColorSensor::TTarget* t = TargetOf(b->Caption()))
                TMain::WriteIniInteger(kIni, kSection, t->Key, b->Checked() ? 1 : 0);
    // The sensor is told only after every key is written. Without Main or a sensor, the settings
    // are saved but nothing is notified.
    if (Main && Main->Sensor) Main->Sensor->OptionsApplied();
}
