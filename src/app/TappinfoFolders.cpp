// The document manager's current folder with its back and forward history, the history menus and the closed-file menu.
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

// One ideographic space between an entry's number and its text.
const char* const kIdeographicSpace = "\x81\x40";

// Pads the number with leading spaces to two characters and puts "&" before the digits. For
// example, K=3 gives " &3" and K=12 gives "&12", followed by the separator.
AnsiString HistoryCaption(int K)
{
    const AnsiString digits = IntToStr(K);
    AnsiString caption;
    for (size_t n = digits.size(); n < 2; ++n) caption += ' ';
    caption += '&';
    caption += digits;
    caption += kIdeographicSpace;
    return caption;
}

}  // namespace

void TAppInfo::SetCurrentDir(const AnsiString& Folder, bool AddToHistory)
{
    // Only a non-empty folder that differs from the current one causes a switch. An empty folder
    // or the same folder selects the active document instead.
    if (Folder != CurrentFolder && !Folder.empty()) {
        CurrentFolder = Folder;
        if (AddToHistory) AddFolderHistory(Folder);
        FOwner->RefreshFileSelector(false);
        // Panel 0 shows the folder only when the status bar has at least one panel.
        if (FOwner->StatusBar->PanelCount() > 0) FOwner->StatusBar->Panels(0)->SetText(CurrentFolder);
        FOwner->FileBar->Invalidate();
        FOwner->UpdateToolButtons();
        return;
    }
    FOwner->SelectActiveDocument();
}

void TAppInfo::AddFolderHistory(const AnsiString& Folder)
{
    // Index 0 holds the newest folder, and HistoryPos counts the steps back from it. When
    // HistoryPos is above zero, HistoryPos-1 entries are removed from the front before inserting.
    // For example, [C,B,A] at HistoryPos 2 loses C, and adding D gives [D,B,A]. A folder already
    // at the head is not inserted twice.
    if (HistoryPos != 0) {
        for (int i = 0; i < HistoryPos - 1 && FolderHistory->Count() > 0; ++i) FolderHistory->Delete(0);
        if (FolderHistory->Count() == 0 || (*FolderHistory)[0] != Folder) FolderHistory->Insert(0, Folder);
    } else if (FolderHistory->Count() == 0 || (*FolderHistory)[0] != Folder) {
        FolderHistory->Insert(0, Folder);
    }
    HistoryPos = 0;
}

void TAppInfo::FolderBack()
{
    const AnsiString folder = FolderHistory->Get(HistoryPos + 1);  // raises the list's index error
    // The folder is read before anything changes, so a failed read leaves HistoryPos as it was.
    // Passing false keeps the revisit out of the history.
    SetCurrentDir(folder, false);
    ++HistoryPos;
}

void TAppInfo::FolderForward()
{
    const AnsiString folder = FolderHistory->Get(HistoryPos - 1);
    SetCurrentDir(folder, false);
    --HistoryPos;
}

bool TAppInfo::CanFolderBack() const
{
    // An entry beyond the current one; an empty history has none either.
    return FolderHistory->Count() > HistoryPos + 1;
}

// Any non-zero HistoryPos counts as having a forward entry; the list's length is not checked here.
bool TAppInfo::CanFolderForward() const { return HistoryPos != 0; }

void TAppInfo::BuildHistoryMenu(TPopupMenu* Menu, bool Back)
{
    TMain::ClearMenuItems(Menu->Items());
    // Back lists the entries from HistoryPos+1 to the end, numbered from 0. Forward lists the
    // entries from 0 to HistoryPos-1; each is inserted at the top, so with HistoryPos 2, index 1
    // (numbered 0) ends up above index 0 (numbered 1).
    const int from = Back ? HistoryPos + 1 : 0;
    const int to = Back ? FolderHistory->Count() : std::min(HistoryPos, FolderHistory->Count());
    for (int index = from; index < to; ++index) {
        // The forward menu lists its nearest folder (the highest index) on top, numbered 0.
        const int k = Back ? index - from : HistoryPos - 1 - index;
        auto* item = new TMenuItem(Menu);
        item->SetCaption(HistoryCaption(k) + (*FolderHistory)[index]);
        // Tag keeps the history index that HistoryItemClick jumps to.
        item->Tag = index;
        item->OnClick = [this](TObject* s) { HistoryItemClick(s); };
        if (Back) Menu->Items()->Add(item);
        else Menu->Items()->Insert(0, item);
    }
    if (Menu->Items()->Count() == 0) {
        auto* none = new TMenuItem(Menu);
        none->SetCaption("(履歴なし)");
        none->SetEnabled(false);
        Menu->Items()->Add(none);
    }
}

void TAppInfo::BackMenuPopup(TObject*) { BuildHistoryMenu(BackMenu, true); }

void TAppInfo::ForwardMenuPopup(TObject*) { BuildHistoryMenu(ForwardMenu, false); }

void TAppInfo::HistoryItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    // Tags outside the history are ignored; a valid pick sets HistoryPos to that index after the
    // switch.
    if (!item || item->Tag < 0 || item->Tag >= FolderHistory->Count()) return;
    SetCurrentDir((*FolderHistory)[item->Tag], false);
    HistoryPos = item->Tag;
    FOwner->UpdateToolButtons();
}

void TAppInfo::BuildClosedFileMenu(TMenuItem* Menu)
{
    for (int k = 0; k < ClosedFiles->Count(); ++k) {
        const AnsiString path = (*ClosedFiles)[k];
        auto* item = new TMenuItem(Menu);
        // The caption is "&" followed by the number, with no padding (unlike history captions). An
        // entry whose file no longer exists stays listed but is disabled, and the click opens the
        // path from Hint.
        AnsiString caption = "&";
        caption += IntToStr(k);
        caption += kIdeographicSpace;
        caption += path;
        item->SetCaption(caption);
        item->SetHint(path);
        item->SetImageIndex(-1);
        item->SetEnabled(FileExists(path));
        item->OnClick = [this](TObject* s) { ClosedFileItemClick(s); };
        Menu->Add(item);
    }
    if (ClosedFiles->Count() == 0) TMain::AddPlaceholderItem(Menu, "（なし）");
}

void TAppInfo::ClosedFileItemClick(TObject* Sender)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) Activate(item->Hint());
}
