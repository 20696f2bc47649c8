// The main window's visible state outside the editor: tool-button states, the modified mark, menu clearing.
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"

void TMain::MarkActiveModified()
{
    if (AppInfo && AppInfo->Ready) {
        const AnsiString mark = " （更新）";
        const AnsiString caption = Caption();
        const bool marked = caption.size() >= mark.size() && caption.compare(caption.size() - mark.size(), mark.size(), mark) == 0;
        if (TAppInfo::TTabItem* item = AppInfo->GetActiveItem(); item && !marked) {
            item->Modified = 1;
            SetCaption("KELVA DORE - " + item->Caption + mark);
            FileBar->Invalidate();
        }
    }
    UpdateToolButtons();
}

void TMain::UpdateToolButtons()
{
    StatusBar->Invalidate();
}

void TMain::ClearMenuItems(TMenuItem* Item)
{
    while (Item->Count() > 0) {
        TMenuItem* first = Item->Items(0);
        if (first->Count() > 0) ClearMenuItems(first);
        Item->Remove(first);
        delete first;
    }
}
