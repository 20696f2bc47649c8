// Anchor and frame-name lists of the link dialogs.
#include "tags/Utaganchors.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

namespace taganchors {

void ReadFileAnchors(const AnsiString& Path, TStrings* Names)
{
    // An empty path returns without touching Names, which is how callers reach the disabled "no
    // candidate" state.
    if (Path.empty() || !Main || !Main->HtmlMethod) return;
    // The reader of the scanners takes regular files only, of at most 256 MiB.
    Main->HtmlMethod->CollectAttributeValuesFromFile(Path, "NAME=", Names);
}

void ReadEditorAnchors(TEditor* Editor, TStrings* Names)
{
    if (Editor && Main && Main->HtmlMethod) Main->HtmlMethod->CollectAttributeValues(Editor, "NAME=", Names);
}

void ShowAnchors(TComboBox* List, TStrings* Names)
{
    TStrings* items = List->Items();
    items->BeginUpdate();
    items->Clear();
    const bool found = Names && Names->Count() > 0;
    if (found) {
        // NoAnchor at index 0 shifts every name up by one, so name k sits at index k + 1.
        // SelectedAnchor relies on this shift.
        items->Add(NoAnchor);
        items->AddStrings(Names);
    } else {
        items->Add(NoCandidate);
    }
    items->EndUpdate();
    List->SetEnabled(found);
    // Item 0 is selected in both cases, so the box never shows blank.
    List->SetItemIndex(0);
}

AnsiString SelectedAnchor(TComboBox* List)
{
    const int i = List->ItemIndex();
    // A disabled list holds only NoCandidate, and index 0 is NoAnchor; both give an empty result.
    // The upper bound guards against an index that has gone out of range.
    if (!List->Enabled() || i <= 0 || i >= List->Items()->Count()) return AnsiString();
    return List->Items()->Get(i);
}

bool FillFrameTargets(TComboBox* Target, const AnsiString& Path)
{
    TStringList names;
    bool found = false;
    if (!Path.empty() && Main && Main->HtmlMethod) found = Main->HtmlMethod->CollectAnchorNames(Path, &names);
    TStrings* items = Target->Items();
    items->BeginUpdate();
    items->Clear();
    // The window names are added on every call, even for an empty path or an unreadable file.
    for (const char* t : {"_top", "_blank", "_parent"}) items->Add(t);
    if (found) items->AddStrings(&names);
    items->EndUpdate();
    return found;
}

}  // namespace taganchors
