// The main menu's keyboard shortcuts: the built-in defaults and scut.dat, applied when the main window shows.
#include <climits>

#include "app/UMain.h"
#include "vcl/IniFiles.h"

namespace {

struct TDefault {
    const char* Name;
    TShortCut Key;
};

// The only items that have a shortcut when scut.dat names none for them.
const TDefault kDefaults[] = {
    {"CreateNewFile", 16462},      // Ctrl+N
    {"AddSave", 16467},            // Ctrl+S
    {"SaveAll", 24659},            // Shift+Ctrl+S
    {"CloseCurrentFile", 16499},   // Ctrl+F4
    {"CloseAllFiles", 24691},      // Shift+Ctrl+F4
    {"ChangeCurrentDir", 119},     // F8
    {"ActiveLeftSideTab", 24585},  // Shift+Ctrl+Tab
    {"ActiveRightSideTab", 16393}, // Ctrl+Tab
    {"EditUndo", 16474},           // Ctrl+Z
    {"EditRedo", 16473},           // Ctrl+Y
    {"EditCut", 16472},            // Ctrl+X
    {"EditCopy", 16451},           // Ctrl+C
    {"EditPaste", 16470},          // Ctrl+V
    {"SelectAllText", 16449},      // Ctrl+A
    {"FindWords", 16454},          // Ctrl+F
    {"ReplaceWords", 16466},       // Ctrl+R
    {"FindToBottom", 113},         // F2
    {"FindToTop", 8306},           // Shift+F3
    {"TagB", 16450},               // Ctrl+B
    {"TagI", 16457},               // Ctrl+I
    {"TagU", 16469},               // Ctrl+U
    {"TagBR", 8205},               // Shift+Enter
    {"TagP", 16464},               // Ctrl+P
    {"BrowseCurrentFile", 120},    // F9
};

}  // namespace

TShortCut TMain::DefaultShortCut(const AnsiString& ItemName)
{
    for (const TDefault& d : kDefaults)
        if (ItemName == d.Name) return d.Key;
    return 0;
}

void TMain::LoadShortCuts()
{
    TIniFile ini(ResolveIniFile("scut.dat"));
    for (TMenuItem* menu :
         {FileMenu, EditMenu, FindMenu, MakeMenu, FavoriteMenuItem, BrowseMenu, ToolMenu, ShowMenu, OptionMenu})
        LoadMenuShortCuts(ini, menu);
}

void TMain::LoadMenuShortCuts(TIniFile& Ini, TMenuItem* Item)
{
    for (int i = 0; i < Item->Count(); ++i) {
        TMenuItem* sub = Item->Items(i);
        if (sub->IsLine() || sub->Tag < 0) continue;
        if (sub->Count() > 0) LoadMenuShortCuts(Ini, sub);
        const TShortCut fallback = DefaultShortCut(sub->Name());
        // A stored value counts only as a number of 0 to 65535; anything else is the default.
        const int stored = sub->Name().empty() ? INT_MIN : StrToIntDef(Ini.ReadString("SHORTCUT", sub->Name(), ""), INT_MIN);
        sub->SetShortCut(stored >= 0 && stored <= 0xFFFF ? static_cast<TShortCut>(stored) : fallback);
    }
}
