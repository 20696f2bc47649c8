// The sensor dispatcher: switching kinds, forwarding checks, options, selections and fixes, and the re-check after a fix.
#include "sensors/Tsensor.h"

#include "app/UMain.h"
#include "files/Tsearch.h"
#include "sensors/SensorRows.h"

namespace {

const char* const kIni = "Kelvadore.ini";

AnsiString SubItem(const TListItem* Row, int Index)
{
    return Row && Index < Row->SubItems()->Count() ? Row->SubItems()->Strings(Index) : AnsiString();
}

// The view of a kind whose sensor is not part of the program yet: its menu and the shared
// columns, no rows.
void SetupPlainView(TListView* View, int Kind)
{
    TPopupMenu* menus[] = {Main->LinkSensorMenu, Main->ColorSensorMenu, Main->ClassSensorMenu};
    sensorrows::SetupView(View, menus[Kind], {"検出値", "状況", "属性", "行", "処理値"}, TSensor::Section(Kind));
}

}  // namespace

TSensor::TSensor(TEditorEx* AEditor, TListView* AListView) : TSearchSensor(AEditor, AListView), ListView(AListView) {}

const char* TSensor::Section(int Kind)
{
    static const char* const sections[] = {"LINKSENSOR", "COLORSENSOR", "CLASSSENSOR", "SEARCHSENSOR"};
    return Kind >= 0 && Kind <= 3 ? sections[Kind] : "";
}

void TSensor::SetMode(int Kind, bool Check)
{
    if (!Main->SensorPanel->Visible()) return;
    if (Kind >= 0 && Kind <= 2) {
        SetupPlainView(ListView, Kind);
        Mode = Kind;
    } else if (Kind == 3) {
        SetupView();
        Mode = Kind;
    } else if (Kind == kHidePanel) {
        Main->SensorPanel->Hide();
        Main->Item("ShowLinkSensor")->SetChecked(false);
        Main->BottomSplitter->Hide();
    }
    if (TMain::ReadIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", 0) != 0) {
        const bool shown = Main->SearchToolBar->Visible();
        if (Kind == 3 ? !shown : shown) Main->ShowSearchToolBarClick(Main);
    }
    if (Check) this->Check(true);
}

void TSensor::Check(bool Forced)
{
    if (Mode == 3) TSearchSensor::Check(Forced, Main->SearchBox->Text());
}

void TSensor::LoadOptions(bool All)
{
    // All: link, colour, search, class, as each sensor takes its part.
    if (All || Mode == 3) TSearchSensor::LoadOptions();
}

void TSensor::OptionsApplied()
{
    LoadOptions(false);
    Check(true);
}

void TSensor::SelectItem()
{
    if (Mode == 3) TSearchSensor::SelectItem();
}

void TSensor::ModifyItem()
{
    // The search sensor has no fix: its rows are selected.
    if (Mode == 3) TSearchSensor::SelectItem();
}

void TSensor::ReplaceModifyItem()
{
    if (Mode != 3) return;
    // The search sensor proposes no replacement: the keyword is the search text.
    const AnsiString from = SubItem(ListView->Selected(), 1);
    if (Main->Search) Main->Search->ReplaceDialog(from, "");
    // The class sensor's key decides for the search sensor too.
    if (TMain::ReadIniInteger(kIni, Mode == 0 ? "LINKSENSOR" : Mode == 1 ? "COLORSENSOR" : "CLASSSENSOR",
                              "AutoRecheckAfter", 1) != 0)
        Check(false);
}

void TSensor::ItemDoubleClick(TShiftState)
{
    if (Mode == 3) TSearchSensor::SelectItem();
}
