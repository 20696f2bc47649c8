// The main window's visible state outside the editor: tool-button states, the status bar's panels, the help-document menu and the expansion panel's pages.
#include <algorithm>
#include <climits>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "css/Tstyleinspector.h"
#include "editor/VEditor.h"
#include "files/Tsearch.h"
#include "sensors/Tsensor.h"
#include "html/Thtmlmethod.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kModifiedMark = " （更新）";
// The file selector's name for the list of drives, above every folder.
const char* const kDriveList = "My Computer";
const char* const kSensorNames[] = {"リンク", "カラー", "クラス", "サーチ"};

bool EndsWith(const AnsiString& S, const AnsiString& Tail) { return AnsiEndsWith(S, Tail); }

// Shortens a path to Width pixels: the root and the name stay, the leading folders give way to
// "..." one at a time.
AnsiString ShortenPath(TCanvas* Canvas, const AnsiString& Path, int Width)
{
    if (Canvas->TextWidth(Path) <= Width) return Path;
    std::vector<AnsiString> parts;
    size_t p = 0;
    while (p <= Path.size()) {
        const size_t q = std::min(Path.find(PathDelim, p), Path.size());
        parts.push_back(Path.substr(p, q - p));
        p = q + 1;
    }
    // parts[0] is the root ("" for a path starting with '/'), the last one the name.
    for (size_t drop = 1; drop + 1 < parts.size(); ++drop) {
        AnsiString s = parts[0] + "/...";
        for (size_t i = drop + 1; i < parts.size(); ++i) s += "/" + parts[i];
        if (Canvas->TextWidth(s) <= Width) return s;
    }
    return parts.size() > 1 ? parts[0] + "/.../" + parts.back() : Path;
}

}  // namespace

// Modified mark --------------------------------------------------------------------------------------

void TMain::MarkActiveModified()
{
    // The tab's own flag says whether the document is modified; the caption only shows it.
    if (AppInfo && AppInfo->Ready) {
        if (TAppInfo::TTabItem* item = AppInfo->GetActiveItem()) {
            if (!item->Modified) {
                item->Modified = 1;
                FileBar->Invalidate();
            }
            if (!EndsWith(Caption(), kModifiedMark)) SetCaption("KELVA DORE - " + item->Caption + kModifiedMark);
        }
    }
    UpdateToolButtons();
}

// Tool buttons ---------------------------------------------------------------------------------------

TMain::TButtonState TMain::ButtonStateOf(const AnsiString& Command)
{
    static const std::pair<const char*, TButtonState> kStates[] = {
        {"ToggleLeftPanel", TButtonState::LeftPanel},
        {"ToggleSensorPanel", TButtonState::SensorPanel},
        {"ToggleExpansionPanel", TButtonState::ExpansionPanel},
        {"ShowPictureBrowserClick", TButtonState::PictureBrowser},
        {"BackDirClick", TButtonState::FolderBack},
        {"NextDirClick", TButtonState::FolderNext},
        {"ShowLinkSensorClick", TButtonState::LinkSensor},
        {"ShowColorSensorClick", TButtonState::ColorSensor},
        {"ShowClassSensorClick", TButtonState::ClassSensor},
        {"EditUndoClick", TButtonState::Undo},
        {"EditRedoClick", TButtonState::Redo},
        {"EditCutClick", TButtonState::NeedsSelection},
        {"EditCopyClick", TButtonState::NeedsSelection},
        {"DeleteSelTextClick", TButtonState::NeedsSelection},
        {"DeleteWordClick", TButtonState::NeedsNoSelection},
        {"SelectLineUnderPosClick", TButtonState::NeedsNoSelection},
        {"SelectWordUnderPosClick", TButtonState::NeedsNoSelection},
        {"EnableWordWrapClick", TButtonState::WordWrap},
        {"EditPasteClick", TButtonState::Paste},
        {"BoxSelectionModeClick", TButtonState::BoxSelection},
        {"FindToBottomClick", TButtonState::FindText},
        {"FindToTopClick", TButtonState::FindText},
    };
    for (const auto& [command, state] : kStates)
        if (Command == command) return state;
    return TButtonState::None;
}

void TMain::SetButtonCommand(TToolButton* Button, const AnsiString& Command)
{
    if (Command.empty()) {
        FButtonCommands.erase(Button);
        return;
    }
    FButtonCommands[Button] = TButtonCommand{Command, ButtonStateOf(Command)};
    FreeNotification(Button);
}

void TMain::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    for (TComponent*& c : FStateComponents)
        if (c == AComponent) c = nullptr;
    // Compared as components: the button is being destroyed and is no tool button any more.
    for (auto it = FButtonCommands.begin(); it != FButtonCommands.end(); ++it)
        if (static_cast<const TComponent*>(it->first) == AComponent) {
            FButtonCommands.erase(it);
            return;
        }
}

AnsiString TMain::ButtonCommand(const TToolButton* Button) const
{
    const auto it = FButtonCommands.find(Button);
    return it == FButtonCommands.end() ? AnsiString() : it->second.Command;
}

TComponent* TMain::StateComponent(TStateComponent Which)
{
    static const char* const kNames[scCount] = {"DownDir",         "UpDir",          "FileSelectorBack",
                                                "FileSelectorNext", "ShowPictureBrowser", "ShowLinkSensor",
                                                "ShowColorSensor", "ShowClassSensor", "ShowSearchSensor"};
    TComponent*& c = FStateComponents[Which];
    if (!c && (c = FindComponent(kNames[Which]))) FreeNotification(c);
    return c;
}

bool TMain::StateItemChecked(TStateComponent Which)
{
    auto* m = dynamic_cast<TMenuItem*>(StateComponent(Which));
    return m && m->Checked();
}

void TMain::WatchClipboard()
{
    // The paste button follows the clipboard's changes instead of reading it on every keystroke.
    FClipboardHasText = !Clipboard()->AsText().empty();
    Clipboard()->AddChangeHandler(this, [this]() {
        FClipboardHasText = !Clipboard()->AsText().empty();
        UpdateToolButtons();
    });
}

void TMain::UpdateToolButtons()
{
    const AnsiString folder = AppInfo ? AppInfo->CurrentFolder : AnsiString();
    // Whether the folder has sub-folders is read once per folder, not once per keystroke; while
    // the listing is held at start, the listing to come answers it.
    if (folder != FSubFolderOf && !FHoldFileSelector) {
        FSubFolderOf = folder;
        FHasSubFolders = folder != kDriveList && HasSubFolders(folder);
    }
    const bool canBack = AppInfo && AppInfo->CanFolderBack();
    const bool canForward = AppInfo && AppInfo->CanFolderForward();
    if (auto* down = dynamic_cast<TToolButton*>(StateComponent(scDownDir))) down->SetEnabled(FHasSubFolders);
    if (auto* up = dynamic_cast<TToolButton*>(StateComponent(scUpDir))) up->SetEnabled(folder != kDriveList);
    if (auto* back = dynamic_cast<TToolButton*>(StateComponent(scFolderBack))) back->SetEnabled(canBack);
    if (auto* next = dynamic_cast<TToolButton*>(StateComponent(scFolderNext))) next->SetEnabled(canForward);

    SyncSensorChecks();
    const bool selected = Memo->SelLength() != 0;
    const bool findText = Search && !Search->Option.FindText.empty();
    // Each button's state depends on nothing but its own command, so the recorded buttons are
    // walked directly; buttons of the other tool bars are left alone.
    for (const auto& [button, command] : FButtonCommands) {
        auto* b = const_cast<TToolButton*>(button);
        if (command.State == TButtonState::None || b->Parent() != MainToolBar) continue;
        switch (command.State) {
        case TButtonState::None: break;
        case TButtonState::LeftPanel: b->SetDown(LeftPanel->Visible()); break;
        case TButtonState::SensorPanel: b->SetDown(SensorPanel->Visible()); break;
        case TButtonState::ExpansionPanel: b->SetDown(ExpansionPanel->Visible()); break;
        case TButtonState::PictureBrowser: b->SetDown(StateItemChecked(scPictureBrowser)); break;
        case TButtonState::FolderBack: b->SetEnabled(canBack); break;
        case TButtonState::FolderNext: b->SetEnabled(canForward); break;
        case TButtonState::LinkSensor: b->SetDown(StateItemChecked(scLinkSensor)); break;
        case TButtonState::ColorSensor: b->SetDown(StateItemChecked(scColorSensor)); break;
        case TButtonState::ClassSensor: b->SetDown(StateItemChecked(scClassSensor)); break;
        case TButtonState::Undo: b->SetEnabled(Memo->CanUndo()); break;
        case TButtonState::Redo: b->SetEnabled(Memo->CanRedo()); break;
        case TButtonState::NeedsSelection: b->SetEnabled(selected); break;
        case TButtonState::NeedsNoSelection: b->SetEnabled(!selected); break;
        case TButtonState::WordWrap: b->SetDown(Memo->WordWrap()); break;
        // While the style inspector writes into the document the paste button is left alone.
        case TButtonState::Paste: b->SetEnabled(FClipboardHasText); break;
        case TButtonState::BoxSelection: b->SetDown(Memo->SelectionMode() == smBox); break;
        case TButtonState::FindText: b->SetEnabled(findText); break;
        }
    }
    InvalidateChangedStatusPanels();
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

// Status bar ---------------------------------------------------------------------------------------

void TMain::SetUpStatusBar()
{
    StatusBar->SetHeight(20);
    for (int i = 0; i < StatusBar->PanelCount(); ++i) {
        TStatusPanel* p = StatusBar->Panels(i);
        if (i <= 8) p->SetStyle(psOwnerDraw);
        if (i == 0 || i >= 8) p->SetBevel(pbNone);
        if (i >= 1 && i <= 7) p->SetAlignment(taCenter);
    }
    // The caret panel holds the largest row and column a document can have: a row number of
    // the text's 32-bit offsets and a column up to the editor's last.
    {
        TCanvas* c = StatusBar->Canvas();
        SetCaretPanelFont(c);
        const int needed = 2 + c->TextWidth("行:" + IntToStr(INT32_MAX) + " ") +
                           c->TextWidth(" 桁:" + IntToStr(TEditor::MaxCol + 2)) + 4;
        TStatusPanel* caret = StatusBar->Panels(7);
        caret->SetWidth(std::max(caret->Width(), needed));
    }
    StatusBar->OnResize = [this](TObject* s) { StatusBarResize(s); };
    StatusBar->OnDrawPanel = [this](TStatusBar* b, TStatusPanel* p, const TRect& r) { StatusBarDrawPanel(b, p, r); };
    StatusBar->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        StatusBarMouseDown(s, b, sh, x, y);
    };
    StatusBarResize(StatusBar);
}

void TMain::SetCaretPanelFont(TCanvas* Canvas)
{
    Canvas->Font()->Assign(StatusBar->Font());
    Canvas->Font()->SetName("ＭＳ ゴシック");
    Canvas->Font()->SetColor(clBlack);
}

void TMain::StatusBarResize(TObject*)
{
    int rest = 0;
    for (int i = 1; i < StatusBar->PanelCount(); ++i) rest += StatusBar->Panels(i)->Width();
    StatusBar->Panels(0)->SetWidth(Width() - rest - 1);
}

int TMain::StatusBarPanelAt(TStatusBar* Bar, int X)
{
    int left = 0;
    for (int i = 0; i < Bar->PanelCount(); ++i) {
        const int w = Bar->Panels(i)->Width();
        if (left < X && X < left + w) return i;
        left += w;
    }
    return -1;
}

int TMain::StatusPanelLook(int Panel) const
{
    switch (Panel) {
    case 0: {
        const AnsiString& folder = StatusBar->Panels(0)->Text();
        return folder == kDriveList || DirectoryExists(folder);
    }
    case 2: return Sensor ? Sensor->Mode : -1;
    case 3: return GetKeyState(VK_NUMLOCK) & 1;
    case 4: return GetKeyState(VK_CAPITAL) & 1;
    case 5: return Memo->OverWrite();
    default: return 0;
    }
}

void TMain::InvalidateChangedStatusPanels()
{
    // A panel's text repaints the panel by itself; this catches what its owner draws besides.
    for (int i = 0; i < std::min(kLookPanels, StatusBar->PanelCount()); ++i)
        if (StatusPanelLook(i) != FStatusPanelDrawn[i]) StatusBar->InvalidatePanel(i);
}

void TMain::StatusBarDrawPanel(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect)
{
    TCanvas* c = Bar->Canvas();
    const int index = Panel->Index();
    const int look = StatusPanelLook(index);
    if (index >= 0 && index < kLookPanels) FStatusPanelDrawn[index] = look;
    if (index != 7) c->FillRect(Rect);  // the caret panel fills its own ground below
    c->Brush()->SetStyle(bsClear);
    const AnsiString text = Panel->Text();
    auto centred = [&](int Top) { c->TextOut(Rect.Left + (Rect.Width() - c->TextWidth(text)) / 2, Top, text); };
    auto lamp = [&](int Left, bool On) {
        c->Font()->SetColor(On ? clWindowText : clAppWorkSpace);
        c->TextOut(Left, Rect.Top + 1, text);
    };
    switch (index) {
    case 0: {
        // A folder mark, hollow when the folder is gone.
        const bool exists = look != 0;
        c->Pen()->SetColor(clGray);
        c->Brush()->SetStyle(exists ? bsSolid : bsClear);
        c->Brush()->SetColor(TColor(0x4CC8F0));
        c->Rectangle(Rect.Left + 4, Rect.Top + 3, Rect.Left + 18, Rect.Top + 14);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(Rect.Left + 24, Rect.Top + 2, ShortenPath(c, text, Rect.Width() - 24));
        break;
    }
    case 1:
        centred(Rect.Top + 1);
        c->TextOut(Rect.Right - 14, Rect.Top + 1, "▼");
        break;
    case 2:
        if (look >= 0 && look <= 3) {
            const AnsiString name = kSensorNames[look];
            c->TextOut(Rect.Left + (Rect.Width() - c->TextWidth(name)) / 2, Rect.Top + 1, name);
        }
        break;
    case 3: lamp(Rect.Left + 5, look != 0); break;
    case 4: lamp(Rect.Left + 2, look != 0); break;
    case 5: lamp(Rect.Left + 5, look != 0); break;
    case 6: lamp(Rect.Left + 5, true); break;
    case 7: {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect);
        c->Brush()->SetStyle(bsClear);
        SetCaretPanelFont(c);
        const size_t blank = text.find(' ');
        const AnsiString head = blank == AnsiString::npos ? text : text.substr(0, blank + 1);
        c->TextOut(Rect.Left + 2, Rect.Top + 1, head);
        // The column starts at the same place while the row number is short, and behind a long
        // one.
        if (blank != AnsiString::npos)
            c->TextOut(Rect.Left + 2 + std::max(c->TextWidth("Y:XXXX"), c->TextWidth(head)), Rect.Top + 1,
                       text.substr(blank, 50));
        break;
    }
    case 8:
        // The DOCTYPE button.
        SmallIcons()->Draw(c, Rect.Left + 1, Rect.Top, 95);
        break;
    default: break;
    }
}

void TMain::StatusBarMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    (void)Y;
    if (Button != mbLeft) return;
    const int panel = StatusBarPanelAt(StatusBar, X);
    if (Shift & ssDouble) {
        if (panel == 0) ShellOpen(this, StatusBar->Panels(0)->Text(), "0");
        return;
    }
    switch (panel) {
    case 1: {
        const TPoint p = StatusBar->ClientToScreen(TPoint(X, StatusBar->Height()));
        EditorProfileMenu->Popup(p.x, p.y);
        break;
    }
    case 2:
        SensorPanel->Show();
        BottomSplitter->Show();
        Sensor->SetMode(Sensor->Mode == 0 ? 1 : Sensor->Mode == 1 ? 2 : 0, true);
        UpdateToolButtons();
        break;
    case 3:
    case 4:
        // A press and release of the lock key: the program's lock state follows, as after the
        // key itself (the window system gives programs no way to switch the keyboard's lamp).
        ToggleLockKey(panel == 3 ? VK_NUMLOCK : VK_CAPITAL);
        StatusBar->Invalidate();
        break;
    case 5:
        // The editor's overwrite mode toggles, as the Insert key does.
        Memo->SetOverWrite(!Memo->OverWrite());
        StatusBar->Invalidate();
        break;
    case 8: TagDoctypeClick(this); break;
    case 7: LineJumpClick(this); break;
    default: break;
    }
}

// Expansion panel ------------------------------------------------------------------------------------

void TMain::ShowExpansionPage(int Page)
{
    if (Page == 0 || Page == 1) {
        ExpansionPanel->Show();
        RightSplitter->Show();
        TPanel* show = Page == 0 ? StyleInspectorPanel : ClassFinderBasePanel;
        TPanel* hide = Page == 0 ? ClassFinderBasePanel : StyleInspectorPanel;
        if (!show->Visible()) {
            (Page == 0 ? StyleInspectorSwitch : ClassFinderSwitch)->SetDown(true);
            (Page == 0 ? ClassFinderSwitch : StyleInspectorSwitch)->SetDown(false);
            hide->Hide();
            show->Show();
            // The style inspector reads the rule at the caret; the class finder rebuilds below.
            if (Page == 0 && Inspector && !(HtmlMethod && HtmlMethod->UpdatingRule)) Inspector->ReflectCaret(0);
        }
        if (Page == 1) {
            RefreshClassFinder();
            if (ClassFinder) ClassFinder->CatchUpPreview();
        }
    } else {
        RightSplitter->Hide();
        ExpansionPanel->Hide();
    }
    UpdateToolButtons();
}

void TMain::StyleInspectorSwitchClick(TObject*) { ShowExpansionPage(0); }

void TMain::ClassFinderSwitchClick(TObject*) { ShowExpansionPage(1); }

void TMain::ExpansionPanelOffClick(TObject*) { ShowExpansionPage(99); }

void TMain::ExpansionPanelResize(TObject*)
{
    if (Inspector && ExpansionPage() == 0) {
        Inspector->FitValueColumn();
        Inspector->PlaceDropButton();
        Inspector->PlaceDropList();
    }
    if (ClassFinder && ExpansionPage() == 1) ClassFinder->DrawPreview(false);
}

void TMain::RightSplitterPaint(TObject*)
{
    if (ClassFinder && ExpansionPage() == 1) ClassFinder->RepaintTree();
}

void TMain::LeftPanelResize(TObject*) {}

void TMain::LeftPanelChange(TObject*) {}
