// The main window's side of the script engine: the services its built-ins reach and the host objects of the left panel, the file selector and the file bar.
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace {

using THostResult = TKvsScript::THostResult;
using TArgs = std::vector<AnsiString>;

// Index of Method in Names (compared exactly), -1 when it is none of them.
template <size_t N>
int MethodIndex(const char* const (&Names)[N], const AnsiString& Method)
{
    // A linear, case-sensitive search; the position in Names is the case number in each host
    // object's switch, so a name added or moved must be matched there.
    for (size_t i = 0; i < N; ++i)
        if (Method == Names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

void TMain::ShowScriptAssistClick(TObject*)
{
    // The check mark decides the direction; with no such menu item the assist is shown.
    if (TMenuItem* item = Item("ShowScriptAssist"); item && item->Checked()) Script->HideScriptAssist();
    else Script->ShowScriptAssist();
}

// The lambdas below capture this, so they are valid only while the main window exists.
void TMain::BindScriptServices()
{
    Script->AssistMenuItem = Item("ShowScriptAssist");
    Script->SmallImages = SmallIconList;
    Script->MiniImages = MiniIconList;
    TKvsScript::THostServices& s = Script->Services;
    s.TokenAt = [this](TEditor* Editor, int X, int Y, AnsiString& Text) { return TokenKindAt(Editor, X, Y, &Text); };
    s.ShellOpen = [this](const AnsiString& Path, const AnsiString& Params) { ShellOpen(this, Path, Params); };
    s.PushInsertedTag = [this](const AnsiString& Entry, int Max) { THtmlMethod::PushRecent(HtmlMethod->InsertTagLog(), Entry, Max); };
    // Kind 0 plays a system sound alias and any other value plays a file; SND_ASYNC returns
    // without waiting for the sound.
    s.PlaySound = [](int Kind, const AnsiString& Sound) {
        ::PlaySound(Sound, (Kind == 0 ? SND_ALIAS : SND_FILENAME) | SND_ASYNC);
    };
    // The window's own lists in script menus.
    s.AppendList = [this](const AnsiString& Name, TMenuItem* Parent) {
        // Each known name fills Parent from one of the window's lists; an unknown name returns
        // false, telling the engine that nothing was appended.
        if (Name == "LIST_FILELOG") AppInfo->BuildClosedFileMenu(Parent);
        else if (Name == "LIST_RELATIVES") AppInfo->BuildLinkedFilesMenu(Parent, AppInfo->GetActivePath());
        else if (Name == "LIST_TAGLOG") BuildTagLogMenu(Parent);
        else if (Name == "LIST_TEMPLATE") BuildTemplateMenu(Parent);
        else if (Name == "LIST_BROWSER") BuildBrowserListMenu(Parent, 0);
        else if (Name == "HP_SPECIALWORD") BuildSpecialWordMenu(Parent);
        else return false;
        return true;
    };

    // The left panel: shown and hidden with its splitter.
    Script->RegisterHostObject("LeftPanel", [this](TComponent*, const AnsiString& Method, const TArgs&, AnsiString&) {
        static const char* const Names[] = {"Show", "Hide"};
        // Show and Hide do nothing when the panel is already in that state; the splitter is shown
        // before the panel and hidden after it.
        switch (MethodIndex(Names, Method)) {
        case 0:
            if (LeftPanel->Visible()) break;
            LeftSplitter->Show();
            LeftPanel->Show();
            UpdateToolButtons();
            break;
        case 1:
            if (!LeftPanel->Visible()) break;
            LeftPanel->Hide();
            LeftSplitter->Hide();
            UpdateToolButtons();
            break;
        // Any other method name is reported as missing.
        default: return TKvsScript::hrNoMethod;
        }
        return TKvsScript::hrDone;
    });

    // The file selector: its page, its folder and its history, the selected entry.
    Script->RegisterHostObject("FileSelector", [this](TComponent* Object, const AnsiString& Method, const TArgs& Args,
                                                      AnsiString& Value) -> THostResult {
        static const char* const Names[] = {"Refresh", "Show", "SetFocus", "BackDir", "NextDir", "ChangeDir",
                                            "GetCurrentDir", "GetSelectedPath"};
        const int id = MethodIndex(Names, Method);
        // ChangeDir is refused unless it has exactly one argument, so Args[0] exists in case 5.
        if (id == 5 && Args.size() != 1) return TKvsScript::hrBadCount;
        switch (id) {
        case 0: RefreshFileSelector(true); break;
        case 1: LeftPanel->SetActivePageIndex(FileSelectorSheet->PageIndex()); break;
        case 2:
            // Focuses the object the script passed only if it is a window control that can take
            // focus; otherwise nothing happens and the call still reports done.
            if (auto* c = dynamic_cast<TWinControl*>(Object); c && c->CanFocus()) c->SetFocus();
            break;
        case 3:
            if (AppInfo->CanFolderBack()) AppInfo->FolderBack();
            break;
        case 4:
            if (AppInfo->CanFolderForward()) AppInfo->FolderForward();
            break;
        case 5: AppInfo->SetCurrentDir(Args[0], true); break;
        // The two getters return hrValue with Value filled; every other method returns hrDone.
        case 6: Value = AppInfo->CurrentFolder; return TKvsScript::hrValue;
        case 7: {
            Value = FileItemPath(SelectedFileItem());
            return TKvsScript::hrValue;
        }
        default: return TKvsScript::hrNoMethod;
        }
        return TKvsScript::hrDone;
    });

    // The file bar: the open documents.
    Script->RegisterHostObject("FileBar", [this](TComponent*, const AnsiString& Method, const TArgs& Args,
                                                 AnsiString& Value) -> THostResult {
        static const char* const Names[] = {"ActiveRightTab", "ActiveLeftTab",  "CloseCurrentTab", "CloseAllTabs",
                                            "CloseAllTabsExceptOne", "GetFilePath", "NewTab"};
        // Looked up before the switch; with no open tab it is null and the two close commands do
        // nothing.
        TAppInfo::TTabItem* active = AppInfo->GetActiveItem();
        switch (MethodIndex(Names, Method)) {
        case 0: AppInfo->ActivateRightTab(); break;
        case 1: AppInfo->ActivateLeftTab(); break;
        case 2:
            if (active) AppInfo->CloseTab(active->Id, false, true);
            break;
        case 3: AppInfo->CloseAllTabs(false, true); break;
        case 4:
            if (active) AppInfo->CloseOtherTabs(active->Id, false);
            break;
        case 5: Value = AppInfo->GetActivePath(); return TKvsScript::hrValue;
        case 6: {
            AnsiString path = Args.empty() ? AnsiString() : Args[0];
            // A path that is empty or does not start with the separator is taken as relative to
            // the current folder, so "index.html" is resolved inside it.
            if (path.empty() || path[0] != PathDelim) path = THtmlMethod::MakeAbsolutePath(path, AppInfo->CurrentFolder);
            if (FileExists(path)) AppInfo->Activate(path);
            else Script->ReportError("NULL", TKvsScript::ekFileNoExists, path);
            break;
        }
        default: return TKvsScript::hrNoMethod;
        }
        return TKvsScript::hrDone;
    });
}
