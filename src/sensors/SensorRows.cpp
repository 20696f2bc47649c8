// The result list's set-up, message rows and the clearing of the sensors' row marks.
#include "sensors/SensorRows.h"

#include "app/UMain.h"
#include "editor/VEditor.h"

namespace sensorrows {

namespace {

constexpr TColor kGrey = TColor(128 | (128 << 8) | (128 << 16));

}  // namespace

void SetupView(TListView* View, TPopupMenu* Menu, std::initializer_list<const char*> Captions, const char* Section)
{
    View->SetPopupMenu(Menu);
    int column = 0;
    for (const char* caption : Captions) View->SetColumnCaption(column++, caption);
    View->SetViewStyle(TMain::ReadIniInteger("Kelvadore.ini", Section, "ViewStyle", 1) != 0 ? vsReport : vsList);
    if (Main) View->SetSmallImages(Main->SmallIcons());
    View->ClearItems();
}

void ShowMessage(TListView* View, const AnsiString& Text)
{
    View->ClearItems();
    View->Font()->SetColor(kGrey);
    TListItem* row = View->AddItem();
    row->SetCaption(Text);
    row->SetImageIndex(kMessageImage);
}

void ShowFindings(TListView* View) { View->Font()->SetColor(clWindowText); }

void ClearRowMarks(TEditor* Editor)
{
    const TRowMarks sensors(static_cast<uint16_t>(0x7C00));  // marks 10 .. 14
    for (int row = 0; row < Editor->GetListCount(); ++row) {
        const TRowMarks marks = Editor->GetListRowMarks(row);
        if ((marks.Bits & sensors.Bits) == 0) continue;
        for (int mark = rm10; mark <= rm14; ++mark) Editor->DeleteRowMark(row, static_cast<TRowMark>(mark));
    }
}

}  // namespace sensorrows
