// The document manager's closing: one tab, all tabs, the groups of tabs of the file bar's menu, and the crash-restore check at start-up.
#include <functional>

#include "app/Tappinfo.h"
#include "app/UFileRestoreWizard.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/ComCtrls.h"
#include "vcl/SysUtils.h"

namespace {
const char* const kIni = "Kelvadore.ini";
}  // namespace

bool TAppInfo::CloseTab(const AnsiString& Id, bool Force, bool Refresh)
{
    if (Closing) return false;
    TTabItem* item = FindById(Id);
    if (!item) return false;
    TValueRestore<uint8_t> closing(Closing, 1);
    const AnsiString path = item->FullPath;
    bool closed = false;
    if (Force || QuerySave(item)) {
        // Saved whole or given up by the user: a file it was to repair is no longer its business.
        try {
            ClearSaveInPlace(item);
        } catch (const Exception&) {
        }
        RemoveTab(item, Refresh);
        FOwner->FileSelector->Invalidate();
        if (Refresh) {
            ApplyFileBarAutoHide();
            EnableSideButtons();
        }
        FireFileBarEvent(7, path);
        closed = true;
    }
    THtmlMethod::PushRecent(ClosedFiles.get(), path, ClosedFilesKept);
    FOwner->FileBar->Invalidate();
    return closed;
}

void TAppInfo::ActivateSuccessor(int Index)
{
    if (!ActiveId.empty()) return;
    if (Tabs.empty()) {
        Activate("");
        return;
    }
    const int i = Index < static_cast<int>(Tabs.size()) ? std::max(0, Index) : static_cast<int>(Tabs.size()) - 1;
    Activate(Tabs[static_cast<size_t>(i)]->FullPath);
}

int TAppInfo::CloseAllTabs(bool Force, bool OpenBlank)
{
    const int n = static_cast<int>(Tabs.size());
    int j = 0;
    for (int k = 0; k < n && j < static_cast<int>(Tabs.size()); ++k)
        if (!CloseTab(Tabs[static_cast<size_t>(j)]->Id, Force, false)) ++j;
    if (!Tabs.empty()) Activate(Tabs.front()->FullPath);
    else if (OpenBlank) Activate("/fc/");
    return j;
}

namespace {

// The loop the group closes share: every tab the predicate picks is asked to close once.
template <class P>
int CloseWhere(TAppInfo& A, bool Force, P Pick)
{
    const int n = static_cast<int>(A.Tabs.size());
    int i = 0;
    for (int k = 0; k < n && i < static_cast<int>(A.Tabs.size()); ++k) {
        TAppInfo::TTabItem* t = A.Tabs[static_cast<size_t>(i)];
        if (!Pick(t) || !A.CloseTab(t->Id, Force, false)) ++i;
    }
    return i;
}

}  // namespace

int TAppInfo::CloseOtherTabs(const AnsiString& Id, bool Force)
{
    const int left = CloseWhere(*this, Force, [&](TTabItem* T) { return T->Id != Id; });
    if (TTabItem* kept = FindById(Id)) Activate(kept->FullPath);
    else ActivateSuccessor(0);
    return left;
}

int TAppInfo::CloseTabsInFolder(const AnsiString& Folder, bool Force)
{
    const int left = CloseWhere(*this, Force, [&](TTabItem* T) { return T->Folder == Folder; });
    if (Tabs.empty()) Activate("/fc/");
    else if (ActiveId.empty()) Activate(Tabs.front()->FullPath);
    return left;
}

int TAppInfo::CloseTabsOutsideFolder(const AnsiString& Folder, bool Force)
{
    const int left = CloseWhere(*this, Force, [&](TTabItem* T) { return T->Folder != Folder; });
    if (Tabs.empty()) Activate("/fc/");
    else if (ActiveId.empty()) Activate(Tabs.front()->FullPath);
    return left;
}

void TAppInfo::CheckRestore()
{
    const bool autoBackup = TMain::ReadIniInteger(kIni, "EDIT", "AutoBackup", 1) != 0;
    ::CheckRestore(FOwner, TempFolder(), autoBackup, [this](const AnsiString& Path, const AnsiString& Text, bool Damaged) {
        Activate("");
        TTabItem* item = GetActiveItem();
        if (!item) return;
        // A document already open in a tab comes back as a new one rather than a second tab.
        if (!Path.empty() && !IsNewFileName(Path) && !IsOpen(Path)) RetargetTab(item, Path);
        // The file stays marked as possibly damaged until this text is saved whole.
        if (Damaged) item->CutSave = Path;
        TEditor* memo = FOwner->Memo;
        memo->Lines()->SetText("");
        memo->SetSelText(Text);
        item->Modified = 1;
        memo->SetModified(true);
        FOwner->MarkActiveModified();
        // Parked at once, before the wizard gives the old copy up: a crash before it is saved
        // still finds it.
        SaveToTemp(item);
    });
}
