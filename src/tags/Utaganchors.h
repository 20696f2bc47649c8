// The anchor and frame-name lists that the link and AREA dialogs offer for a link target.
#pragma once

#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TEditor;

namespace taganchors {

// Item 0 of an enabled anchor list: no anchor.
inline constexpr const char* NoAnchor = "(指定しない)";
// The single item of a disabled anchor list.
inline constexpr const char* NoCandidate = "(候補なし)";

// The NAME= values of the file at Path, appended to Names; nothing for a path that is not a
// regular file (a folder, a pipe, a device) or that cannot be read.
void ReadFileAnchors(const AnsiString& Path, TStrings* Names);
// The NAME= values of the editor's current text, unsaved changes included.
void ReadEditorAnchors(TEditor* Editor, TStrings* Names);
// Fills List with Names: enabled with NoAnchor in front when there are names, else disabled with
// NoCandidate alone. Item 0 is selected either way.
void ShowAnchors(TComboBox* List, TStrings* Names);
// The selected anchor, empty for item 0 or no selection.
AnsiString SelectedAnchor(TComboBox* List);
// Target receives the frame names of the file at Path, emptied first; "_top", "_blank" and
// "_parent" go in front when names were found, and stand alone otherwise. Answers whether frame
// names were found.
bool FillFrameTargets(TComboBox* Target, const AnsiString& Path);

}  // namespace taganchors
