// The sensor dispatcher: switching kinds, forwarding checks, options, selections and fixes, and the re-check after a fix.
#include "sensors/Tsensor.h"

#include "app/UMain.h"
#include "files/Tsearch.h"
#include "sensors/SensorRows.h"

namespace {

using sensorrows::SubItem;

const char* const kIni = "Kelvadore.ini";

}  // namespace

// Each sensor base gets the same editor and list, so all four draw into one view. The dispatcher
// keeps its own ListView as well, and inside TSensor it hides the ListView members of the link and
// search bases.
TSensor::TSensor(TEditorEx* AEditor, TListView* AListView)
    : TLinkSensor(AEditor, AListView),
      TColorSensor(AEditor, AListView),
      TClassSensor(AEditor, AListView),
      TSearchSensor(AEditor, AListView),
      ListView(AListView)
{
}

const char* TSensor::Section(int Kind)
{
    static const char* const sections[] = {"LINKSENSOR", "COLORSENSOR", "CLASSSENSOR", "SEARCHSENSOR"};
    // Kinds outside the table give the empty string: Section(2) is "CLASSSENSOR", while
    // Section(10) is "".
    return Kind >= 0 && Kind <= 3 ? sections[Kind] : "";
}

void TSensor::SetMode(int Kind, bool Check)
{
    // While the panel is hidden, nothing happens. Mode stays as it was, the tool bar is left
    // alone, and no check runs.
    if (!Main->SensorPanel->Visible()) return;
    if (Kind == 0) {
        TLinkSensor::SetupView();
        Mode = Kind;
    } else if (Kind == 1) {
        TColorSensor::SetupView();
        Mode = Kind;
    } else if (Kind == 2) {
        TClassSensor::SetupView();
        Mode = Kind;
    } else if (Kind == 3) {
        TSearchSensor::SetupView();
        Mode = Kind;
    } else if (Kind == kHidePanel) {
        Main->SensorPanel->Hide();
        Main->Item("ShowLinkSensor")->SetChecked(false);
        Main->BottomSplitter->Hide();
    }
    if (TMain::ReadIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", 0) != 0) {
        const bool shown = Main->SearchToolBar->Visible();
        // The tool bar click is made only when the bar's visibility differs from what Kind asks.
        // The bar should show for kind 3 and be hidden for every other kind, the hide kind 10
        // included.
        if (Kind == 3 ? !shown : shown) Main->ShowSearchToolBarClick(Main);
    }
    if (Check) this->Check(true);
}

void TSensor::Check(bool Forced)
{
    if (Mode == 0) TLinkSensor::Check(Forced);
    if (Mode == 1) TColorSensor::Check(Forced);
    if (Mode == 2) TClassSensor::Check(Forced);
    // The search sensor takes the search box's text at the time of the check as its keyword.
    if (Mode == 3) TSearchSensor::Check(Forced, Main->SearchBox->Text());
}

void TSensor::LoadOptions(bool All)
{
    // All: link, colour, search, class, as each sensor takes its part.
    if (All || Mode == 0) TLinkSensor::LoadOptions();
    if (All || Mode == 1) TColorSensor::LoadOptions();
    if (All || Mode == 3) TSearchSensor::LoadOptions();
    if (All || Mode == 2) TClassSensor::LoadOptions();
}

void TSensor::OptionsApplied()
{
    // Every sensor's options: a dialog may change a sensor that is not the one showing.
    LoadOptions(true);
    Check(true);
}

void TSensor::SelectItem()
{
    // The sensors' results are dropped here, because a failed selection has already shown its
    // message.
    if (Mode == 0) TLinkSensor::SelectItem();
    if (Mode == 1) TColorSensor::SelectItem();
    if (Mode == 2) TClassSensor::SelectItem();
    if (Mode == 3) TSearchSensor::SelectItem();
}

void TSensor::ModifyItem()
{
    if (Mode >= 0 && Mode <= 2) {
        const bool changed = Mode == 0   ? TLinkSensor::ModifyItem()
                             : Mode == 1 ? TColorSensor::ModifyItem()
                                         : TClassSensor::ModifyItem();
        // The re-check is not forced, so the sensor's own automatic-check options may still
        // decline it. The key comes from the current kind's section and defaults to 1 when absent.
        if (changed && TMain::ReadIniInteger(kIni, Section(Mode), "AutoRecheckAfter", 1) != 0) Check(false);
    }
    // The search sensor has no fix: its rows are selected.
    if (Mode == 3) TSearchSensor::SelectItem();
}

void TSensor::ReplaceModifyItem()
{
    AnsiString from, to;
    if (Mode >= 0 && Mode <= 2) {
        // With no row selected, the text to replace starts empty.
        from = ListView->Selected() ? ListView->Selected()->Caption() : AnsiString();
        const bool picked = Mode == 0   ? TLinkSensor::GetReplacement(to)
                            : Mode == 1 ? TColorSensor::GetReplacement(to)
                                        : TClassSensor::GetReplacement(to);
        // If the sensor's value dialog gives no replacement (for example it was cancelled), the
        // replace dialog never opens and no re-check runs. For kind 3 the replacement text stays
        // empty.
        if (!picked) return;
    } else if (Mode == 3) {
        // The search sensor proposes no replacement: the keyword is the search text.
        from = SubItem(ListView->Selected(), 1);
    } else {
        return;
    }
    // The replace dialog opens only when the main window holds a file search object.
    if (Main->Search) Main->Search->ReplaceDialog(from, to);
    // The class sensor's key decides for the search sensor too.
    if (TMain::ReadIniInteger(kIni, Mode == 0 ? "LINKSENSOR" : Mode == 1 ? "COLORSENSOR" : "CLASSSENSOR",
                              "AutoRecheckAfter", 1) != 0)
        Check(false);
}

void TSensor::ItemDoubleClick(TShiftState Shift)
{
    if (Mode == 0) {
        const TListItem* row = ListView->Selected();
        // The value -2 stands for no selection and matches none of the error images below.
        const int image = row ? row->ImageIndex() : -2;
        // The link sensor treats rows with images 15, 18 or 23 as errors; DblClickToModify sends
        // those rows to the fix dialog.
        const bool error = image == 15 || image == 18 || image == 23;
        if ((error && TMain::ReadIniInteger(kIni, "LINKSENSOR", "DblClickToModify", 1) != 0) || (Shift & ssShift) != 0)
            ModifyItem();
        else
            SelectItem();
    }
    if (Mode == 2) {
        const TListItem* row = ListView->Selected();
        const bool undefined = row && row->ImageIndex() == TClassSensor::kUndefinedImage;
        if ((undefined && TMain::ReadIniInteger(kIni, "CLASSSENSOR", "DblClickToModify", 1) != 0) || (Shift & ssShift) != 0)
            ModifyItem();
        else
            SelectItem();
    }
    if (Mode == 1) {
        // The colour sensor has no double-click key, so only Shift chooses the fix over the
        // selection.
        if ((Shift & ssShift) != 0) ModifyItem();
        else SelectItem();
    }
    if (Mode == 3) TSearchSensor::SelectItem();
}
