// The sensor dispatcher: the one object through which the main window and the document manager drive the sensors that share the result list.
#pragma once

#include <cstdint>

#include "sensors/Tclasssensor.h"
#include "sensors/Tcolorsensor.h"
#include "sensors/Tlinksensor.h"
#include "sensors/Tsearchsensor.h"
#include "vcl/Controls.h"

class TEditorEx;
class TListView;

// Sensor kinds: 0 link, 1 colour, 2 class, 3 search; SetMode also takes 10, which hides the
// panel. Each operation goes to the sensor of the current kind, each sensor a base of its own.
class TSensor : public TLinkSensor, public TColorSensor, public TClassSensor, public TSearchSensor {
public:
    TSensor(TEditorEx* AEditor, TListView* AListView);
    // The link sensor's: the class sensor's options are reached as TClassSensor::Options.
    using TLinkSensor::Options;

    TListView* ListView;
    int32_t Mode = 0;  // the current kind, 0 to 3

    // Switches the panel to a sensor (only while the panel shows) and, with Check, runs a
    // forced check of it.
    void SetMode(int Kind, bool Check);
    // Forced: the user asked for it; otherwise the automatic check after a document event,
    // which the sensor's options may decline.
    void Check(bool Forced);
    // All: every sensor's options, else only the current one's.
    void LoadOptions(bool All);
    void SelectItem();
    void ModifyItem();
    void ReplaceModifyItem();
    // What every sensor's option dialog does after writing its keys (Apply and OK): the
    // current sensor re-reads its options and checks again.
    void OptionsApplied();
    // Shift: the mouse event's shift state.
    void ItemDoubleClick(TShiftState Shift);

    static constexpr int kHidePanel = 10;
    // The settings section of a kind; empty outside 0 to 3.
    static const char* Section(int Kind);
};
