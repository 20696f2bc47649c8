// The main window's commands that open the style-sheet, and frame builders, and the style-apply dialog's way to the style-sheet builder.
#include "app/UMain.h"
#include "builders/BuilderProtocol.h"
#include "builders/Ubuildclickablemap.h"
#include "builders/Ubuildframe.h"
#include "builders/Ubuildstylesheet.h"
#include "builders/Ustylesheettype.h"
#include "editor/EditorEx.h"

void TMain::BuildStyleClick(TObject*)
{
    // The selector-type dialog runs the builder and inserts the rule itself.
    TStyleSheetTypeForm dialog(this);
    dialog.ShowModal();
    Memo->SetFocus();
}

bool TMain::ShowStyleSheetBuilder(TComponent* Owner, AnsiString& StyleText)
{
    try {
        TBuildStyleSheetForm builder(Owner);
        builder.ShowModal();
        if (builder.StyleText.empty()) return false;
        StyleText = builder.StyleText;
        return true;
    } catch (...) {
        Application->MessageBox(BuilderResourceMessage, "KELVA DORE", MB_ICONWARNING);
        return false;
    }
}

void TMain::BuildMapClick(TObject*)
{
    TBuildClickableMapForm builder(this);
    builder.ShowModal();
    InsertBuilderLines(Memo, builder.ResultLines);
    Memo->SetFocus();
}

void TMain::InsertClickableMapClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item || item->Kind != 1) return;  // pictures only
    TBuildClickableMapForm builder(this);
    builder.InitialPicture = FileItemPath(item);
    builder.ShowModal();
    InsertBuilderLines(Memo, builder.ResultLines);
}

void TMain::BuildFrameClick(TObject*)
{
    TBuildFrameForm builder(this);
    builder.ShowModal();
    InsertBuilderLines(Memo, builder.ResultLines);
    Memo->SetFocus();
}
