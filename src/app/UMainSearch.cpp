// The main window's sensor-panel commands (the View menu's check marks, the panel's button, refresh, the row commands and the double click, the search sensor's options and its tool-bar question) and the search menu's file search and go to line.
#include <memory>

#include "app/UMain.h"
#include "files/Tsearch.h"
#include "files/Ufilesearch.h"
#include "files/Ulinejump.h"
#include "sensors/Tsensor.h"
#include "sensors/Uclasssensoroption.h"
#include "sensors/Ucolorsensoroption.h"
#include "sensors/Uconfirmsearchsensor.h"
#include "sensors/Ulinksensoroption.h"
#include "sensors/Usearchsensoroption.h"

namespace {

// The settings file read for the search sensor's tool-bar options.
const char* const kIni = "Kelvadore.ini";

}  // namespace

void TMain::SyncSensorChecks()
{
    // Runs on every keystroke: an item's check is written only when it changes.
    const TStateComponent items[] = {scLinkSensor, scColorSensor, scClassSensor, scSearchSensor};
    for (int kind = 0; kind < 4; ++kind)
        if (auto* m = dynamic_cast<TMenuItem*>(StateComponent(items[kind]))) {
            // An item is checked only while the panel is visible and the sensor's Mode equals its
            // index in items: 0 link, 1 colour, 2 class, 3 search; a null Sensor leaves all four
            // unchecked.
            const bool checked = SensorPanel->Visible() && Sensor && Sensor->Mode == kind;
            if (m->Checked() != checked) m->SetChecked(checked);
        }
}

void TMain::ToggleSensorPanel(TObject*)
{
    if (SensorPanel->Visible()) {
        SensorPanel->Hide();
        BottomSplitter->Hide();
        // With AutoToolBarShow set, hiding the panel also runs the search tool bar's own command
        // while that bar is visible.
        if (ReadIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", 0) != 0 && SearchToolBar->Visible())
            ShowSearchToolBarClick(this);
    } else {
        BottomSplitter->Show();
        SensorPanel->Show();
        // Showing the panel reapplies the current mode; mode 3, the search sensor, may then ask
        // about the search tool bar.
        Sensor->SetMode(Sensor->Mode, true);
        if (Sensor->Mode == 3) ConfirmSearchToolBar();
    }
    UpdateToolButtons();
}

void TMain::RenewSensorClick(TObject*) { Sensor->Check(true); }
void TMain::SelectItemClick(TObject*) { Sensor->SelectItem(); }
void TMain::ModifyItemClick(TObject*) { Sensor->ModifyItem(); }
void TMain::ReplaceModifyItemClick(TObject*) { Sensor->ReplaceModifyItem(); }

void TMain::SensorViewMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int)
{
    // Only a left double click with a finding selected reaches the sensor.
    if (Button != mbLeft || !(Shift & ssDouble) || !SelectedFinding()) return;
    Sensor->ItemDoubleClick(Shift);
    StatusBar->Invalidate();
}

void TMain::ConfirmSearchToolBar()
{
    // The question is asked only while the search tool bar is hidden and ConfirmToolBar is still
    // 0.
    if (SearchToolBar->Visible() || ReadIniInteger(kIni, "SEARCHSENSOR", "ConfirmToolBar", 0) != 0) return;
    // The form is destroyed when ShowModal returns; the option and search dialogs below follow the
    // same pattern.
    std::make_unique<TConfirmSearchSensorForm>(this)->ShowModal();
}

void TMain::OptionSearchSensorClick(TObject*) { std::make_unique<TSearchSensorOptionForm>(this)->ShowModal(); }

void TMain::OptionLinkSensorClick(TObject*) { std::make_unique<TLinkSensorOptionForm>(this)->ShowModal(); }

// Opens the same link-sensor options as OptionLinkSensorClick.
void TMain::O3Click(TObject* Sender) { OptionLinkSensorClick(Sender); }

void TMain::OptionColorSensorClick(TObject*) { std::make_unique<TColorSensorOptionForm>(this)->ShowModal(); }

void TMain::OptionClassSensorClick(TObject*) { std::make_unique<TClassSensorOptionForm>(this)->ShowModal(); }

void TMain::FileSearchClick(TObject*)
{
    std::make_unique<TFileSearchForm>(this)->ShowModal();
    UpdateToolButtons();
}

void TMain::LineJumpClick(TObject*)
{
    std::make_unique<TLineJumpForm>(this)->ShowModal();
    // After the jump dialog closes, focus goes back to the editor when it can take it.
    if (Memo->CanFocus()) Memo->SetFocus();
}
