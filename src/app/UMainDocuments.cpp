// The main window's links to the document manager used by its shell, print and save commands.
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

AnsiString TMain::CurrentFolder() const { return AppInfo ? AppInfo->CurrentFolder : ProgramFolder(); }

AnsiString TMain::HelpFolder() const { return AppInfo ? AppInfo->HelpFolder : ProgramFolder(); }

void TMain::SaveActiveDocument()
{
    if (TAppInfo::TTabItem* item = AppInfo ? AppInfo->GetActiveItem() : nullptr) AppInfo->Save(item);
}

AnsiString TMain::TabPathAt(int Index) const
{
    const TAppInfo::TTabItem* item = AppInfo ? AppInfo->GetItem(Index) : nullptr;
    return item ? item->FullPath : AnsiString();
}

int TMain::FileTabMenuIndex() const { return FileTabMenu ? FileTabMenu->Tag : -1; }

bool TMain::UnsavedText(const AnsiString& Path, AnsiString& Text)
{
    TAppInfo::TTabItem* item = AppInfo ? AppInfo->FindByPath(Path) : nullptr;
    if (!item) return false;
    if (AppInfo->InEditor(item)) {
        if (!TAppInfo::IsNewFileName(item->FullPath) && !Memo->Modified()) return false;
        Text = Memo->Lines()->Text();
        return true;
    }
    if (!item->Modified) return false;
    // A copy that cannot be read is the class library's error: nothing is launched.
    Text = ReadWholeFile(AppInfo->TempPath(item));
    return true;
}
