// What every sensor does with the shared result list and the editor's left bar: the view set-up, message rows and the row marks.
#pragma once

#include <initializer_list>

#include "vcl/System.h"

class TEditor;
class TListView;
class TPopupMenu;

namespace sensorrows {

// A message row's picture: the row carries a message in its caption instead of a finding.
constexpr int kMessageImage = -2;

// Prepares the list for a sensor: its pop-up menu, the captions of its first columns, the view
// style of Section's ViewStyle key (report unless it is 0), the small pictures; no rows.
void SetupView(TListView* View, TPopupMenu* Menu, std::initializer_list<const char*> Captions, const char* Section);
// Empties the list and shows Text as its only row, in grey.
void ShowMessage(TListView* View, const AnsiString& Text);
// The list's text colour while it shows findings.
void ShowFindings(TListView* View);
// Removes the sensors' marks 10 to 14 from every screen row of the editor.
void ClearRowMarks(TEditor* Editor);

}  // namespace sensorrows
