// The main window's document, tab, window and option commands, the sensor panel's commands and the expansion panel's class-finder switches.
#include <algorithm>
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "settings/UEnvironmentOption.h"
#include "settings/Ueditoroption.h"
#include "sensors/Tsearchsensor.h"
#include "sensors/Tsensor.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

namespace {

// Settings file for every ReadIniInteger, WriteIniInteger and WriteIniString call in this file; a
// sensor's view style and the class finder's view mode are kept in it.
const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
// Message that Guarded shows under the kTitle caption when an option dialog's creation, display or
// deletion throws.
const char* const kNoResources =
    "システムリソースが不足しているため、ウインドウの作成に失敗しました。\r\n"
    "使用していないアプリケーションを終了してください。";

// Runs an option dialog's creation, display and deletion; a failure is reported as a failure to
// make the window, and the command ends.
template <class F>
void Guarded(F&& Run)
{
    // Only std::exception is caught, so any other thrown type still leaves the command. After a
    // caught failure the caller goes on with its remaining steps; OptionEnvironmentClick, for
    // example, still reloads the typing aids.
    try {
        Run();
    } catch (const std::exception&) {
        Application->MessageBox(kNoResources, kTitle, MB_ICONWARNING | MB_OK);
    }
}

}  // namespace

void TMain::BackUpTimerTimer(TObject*)
{
    // Runs on each timer tick. Nothing happens before AppInfo exists.
    if (AppInfo) AppInfo->BackupActiveToTemp();
}

// Documents and tabs ------------------------------------------------------------------------------

void TMain::CreateNewFileClick(TObject*) { AppInfo->Activate(""); }

void TMain::DirectFileOpenClick(TObject*)
{
    // The dialog opens in the document manager's current folder. If the user cancels, nothing is
    // opened.
    OpenDialog->SetInitialDir(AppInfo->CurrentFolder);
    if (!OpenDialog->Execute()) return;
    // The editor's line list stays in this update lock until the function returns, so the lock
    // covers the whole of Activate.
    TUpdateLock<TStrings> lock(Memo->Lines());
    AppInfo->Activate(OpenDialog->FileName());
}

void TMain::ActiveRightSideTabClick(TObject*) { AppInfo->ActivateRightTab(); }
void TMain::ActiveLeftSideTabClick(TObject*) { AppInfo->ActivateLeftTab(); }

namespace {

// The tab a tab menu was opened for.
TAppInfo::TTabItem* MenuTab(TAppInfo* Info, TPopupMenu* Menu) { return Menu ? Info->GetItem(Menu->Tag) : nullptr; }

}  // namespace

void TMain::CloseFileClick(TObject*)
{
    // FileBarMenu->Tag holds the button index that FileBarScrollerContextPopup stored. MenuTab
    // returns null when the menu is missing or the index has no tab, and the command then does
    // nothing.
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->CloseTab(t->Id, false, true);
}

void TMain::CloseFilesExceptThisFileClick(TObject*)
{
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->CloseOtherTabs(t->Id, false);
}

void TMain::CloseGroupClick(TObject*)
{
    // Closes by the tab's folder string, so every tab that shares that Folder value goes with it.
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->CloseTabsInFolder(t->Folder, false);
}

void TMain::CloseFilesExceptThisGroupClick(TObject*)
{
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->CloseTabsOutsideFolder(t->Folder, false);
}

// Same handler as the File menu's close-all.
void TMain::CloseAllFiles2Click(TObject* Sender) { CloseAllFilesClick(Sender); }

void TMain::MoveTabToRightClick(TObject*)
{
    // The tab is passed as an item, not by id, so it is moved wherever it stands in the bar.
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->MoveTabRight(t);
}

void TMain::MoveTabToLeftClick(TObject*)
{
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileBarMenu)) AppInfo->MoveTabLeft(t);
}

void TMain::CloseFileFromTabClick(TObject*)
{
    // Same as CloseFileClick, but the tab comes from FileTabMenu's tag rather than the file bar
    // menu's.
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileTabMenu)) AppInfo->CloseTab(t->Id, false, true);
}

void TMain::ExecuteFileByReffererClick(TObject*)
{
    // Hands the tab's full path to the shell, so the system's associated program opens the saved
    // file.
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileTabMenu)) ShellOpen(this, t->FullPath);
}

void TMain::ReloadTab(int Index)
{
    // An index with no tab is ignored.
    TAppInfo::TTabItem* item = AppInfo->GetItem(Index);
    if (!item) return;
    AppInfo->ReloadFile(item->FullPath);
    // After the file is read again, the class finder is rechecked so it reflects the reloaded
    // text.
    RecheckClassFinderAfterReload();
}

void TMain::ShowTabFolder(int Index)
{
    // The tab's own folder: the folder of the document, not the one above it. A document never
    // saved has none.
    TAppInfo::TTabItem* item = AppInfo->GetItem(Index);
    // Nothing happens for a missing tab. The second argument is passed through to SetCurrentDir.
    if (item && !item->Folder.empty()) AppInfo->SetCurrentDir(item->Folder, true);
}

// The "2" handlers act on the file bar menu's tab, and the plain ones on the tab menu's.
void TMain::Reopen2Click(TObject*) { ReloadTab(FileBarMenu->Tag); }
void TMain::ReopenClick(TObject*) { ReloadTab(FileTabMenu->Tag); }
void TMain::SetActiveFolder2Click(TObject*) { ShowTabFolder(FileBarMenu->Tag); }
void TMain::SetActiveFolderClick(TObject*) { ShowTabFolder(FileTabMenu->Tag); }

void TMain::FileTabMenuPopup(TObject*)
{
    // The menu is rebuilt on every opening. Items past the first FFileTabFixedItems are deleted
    // from the end, so entries added on earlier openings do not pile up.
    TMenuItem* items = FileTabMenu->Items();
    while (items->Count() > FFileTabFixedItems) delete items->Items(items->Count() - 1);
    BuildBrowserListMenu(items, 2);
    // The linked-files submenu is emptied each time and refilled only when the menu's tag names a
    // tab.
    TMenuItem* linked = Item("RelativeFilesMenu");
    linked->Clear();
    if (TAppInfo::TTabItem* t = MenuTab(AppInfo, FileTabMenu)) AppInfo->BuildLinkedFilesMenu(linked, t->FullPath);
}

void TMain::FileBarScrollerScroll(TObject*, TShiftState Shift, int, int, TPageScrollerOrientation, int& Delta)
{
    // With Shift held, one scroll moves half the scroller's width, otherwise 15. Only Delta's sign
    // is kept: a width of 600 with Shift turns a Delta of -120 into -300.
    const int step = (Shift & ssShift) ? FileBarScroller->Width() / 2 : 15;
    Delta = Delta < 0 ? -step : step;
}

void TMain::FileBarScrollerContextPopup(TObject*, TPoint MousePos, bool& Handled)
{
    // Handled is set first, so no default context menu appears even when there is no button.
    Handled = true;
    // The menu always acts on the active tab, not on the tab under the mouse.
    TToolButton* button = AppInfo ? AppInfo->FindButton(AppInfo->GetActiveItem()) : nullptr;
    if (!button) return;
    button->SetMarked(true);
    // This button index is what MenuTab later reads for the close, move, reopen and folder
    // commands.
    FileBarMenu->Tag = button->Index();
    // The id is copied into the closure by value rather than as a tab pointer. When the menu
    // closes, the tab is looked up again, and a tab closed meanwhile leaves nothing to unmark.
    const AnsiString id = AppInfo->ActiveId;
    // The mark goes when the menu has closed; the tab may have gone by then.
    FileBarMenu->OnClose = [this, id](TObject*) {
        if (TAppInfo::TTabItem* t = AppInfo->FindById(id))
            if (TToolButton* b = AppInfo->FindButton(t)) b->SetMarked(false);
    };
    // Popup takes screen coordinates, and MousePos is relative to the scroller.
    const TPoint p = FileBarScroller->ClientToScreen(MousePos);
    FileBarMenu->Popup(p.x, p.y);
}

void TMain::FileBarTabListMenuPopup(TObject*)
{
    // Cleared before the rebuild so the list holds only the tabs open now.
    ClearMenuItems(FileBarTabListMenu->Items());
    AppInfo->BuildTabListMenu(FileBarTabListMenu->Items());
}

// Option dialogs ----------------------------------------------------------------------------------

void TMain::OptionEditorClick(TObject*)
{
    Guarded([this] {
        // The unique_ptr deletes the dialog when the lambda ends or throws. EditorOptionForm is
        // pointed at it while it runs.
        std::unique_ptr<TEditorOptionForm> dialog(new TEditorOptionForm(this));
        EditorOptionForm = dialog.get();
        dialog->ShowModal();
    });
}

void TMain::OptionEnvironmentClick(TObject*)
{
    // Same pattern as the editor options, with the environment dialog.
    Guarded([this] {
        std::unique_ptr<TEnvironmentOptionForm> dialog(new TEnvironmentOptionForm(this));
        EnvironmentOptionForm = dialog.get();
        dialog->ShowModal();
    });
    // Applied or not, the typing aids read their settings again.
    if (KeyAssist) KeyAssist->LoadSettings();
    // Runs after Guarded returns, even when the dialog failed.
    if (SmartEdit) SmartEdit->LoadDefinitions();
}

// Tool windows ------------------------------------------------------------------------------------

void TMain::ShowUserTagClick(TObject*)
{
    // Hides the panel only when it is showing the user-tag sheet. In any other state it shows the
    // panel on that sheet.
    if (LeftPanel->Visible() && LeftPanel->ActivePage() == UserTagSheet) {
        LeftSplitter->Hide();
        LeftPanel->Hide();
    } else {
        LeftPanel->Show();
        LeftSplitter->Show();
        LeftPanel->SetActivePageIndex(UserTagSheet->PageIndex());
    }
    // The tool buttons are refreshed in both branches.
    UpdateToolButtons();
}

// Sensor panel ------------------------------------------------------------------------------------

void TMain::ToggleSensor(int Kind, TMenuItem* Shown)
{
    // A checked item means this sensor's panel is showing, and the click hides the panel whatever
    // Kind is. Only this branch changes the item's check.
    if (Shown->Checked()) {
        SensorPanel->Hide();
        BottomSplitter->Hide();
        Shown->SetChecked(false);
        // With AutoToolBarShow on and the search toolbar visible, ShowSearchToolBarClick flips the
        // toolbar's visibility, so here it hides it along with the sensor.
        if (ReadIniInteger(kIni, "SEARCHSENSOR", "AutoToolBarShow", 0) != 0 && SearchToolBar->Visible())
            ShowSearchToolBarClick(this);
        UpdateToolButtons();
        return;
    }
    BottomSplitter->Show();
    SensorPanel->Show();
    // Kind is the mode number that the ShowXSensorClick handlers pass: 0 link, 1 colour, 2 class,
    // 3 search.
    Sensor->SetMode(Kind, true);
    UpdateToolButtons();
}

void TMain::ModeLinkSensorClick(TObject* Sender)
{
    // The menu item's Tag is taken as the sensor mode. A sender that is not a menu item leaves the
    // mode alone, but the buttons are still refreshed.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) Sensor->SetMode(item->Tag, true);
    UpdateToolButtons();
}

TListItem* TMain::SelectedFinding() const
{
    TListItem* row = SensorView->Selected();
    // Rows whose image is -2 count as no selection, so every command built on SelectedFinding
    // ignores them.
    return row && row->ImageIndex() != -2 ? row : nullptr;
}

namespace {

// Sub-item 3 of a sensor row: the resolved target (a local path, or "未検査").
AnsiString Target(const TListItem* Row)
{
    // Needs at least four sub-items. Otherwise the result is empty, and so is any path built from
    // it.
    return Row && Row->SubItems()->Count() > 3 ? Row->SubItems()->Get(3) : AnsiString();
}

}  // namespace

namespace {

// Packs red into the low byte, green into the next and blue into the third: Rgb(255, 236, 236) is
// 0xECECFF.
constexpr TColor Rgb(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

}  // namespace

// Rows of the link and class sensors are coloured by what they found, the search sensor's rows
// alternate; the colour sensor's rows keep the default drawing.
void TMain::SensorViewCustomDrawItem(TListView* Sender, TListItem* Item, TListCellStyle& Style)
{
    // A whole item is drawn like its first column.
    SensorViewCustomDrawSubItem(Sender, Item, 0, Style);
}

void TMain::SensorViewCustomDrawSubItem(TListView*, TListItem* Item, int SubItem, TListCellStyle& Style)
{
    // Without a sensor the link sensor's styling (mode 0) is used.
    const int mode = Sensor ? Sensor->Mode : 0;
    // Column 0 gets one font face and the other columns the other. Only the link and class sensors
    // set a font.
    if (mode == 0 || mode == 2) Style.FontName = SubItem == 0 ? "ＭＳ ゴシック" : "ＭＳ Ｐゴシック";
    const int image = Item->ImageIndex();
    // Text defaults to clNone, so a call that gives only a background also sets the text colour to
    // clNone.
    auto paint = [&](TColor Back, TColor Text = clNone) {
        Style.Background = Back;
        Style.TextColor = Text;
    };
    // Link sensor: each image index picks a background and sometimes a text colour; unlisted
    // indexes take the default tint.
    if (mode == 0) {
        switch (image) {
        case 14:
        case -2: paint(clWindow); break;
        case 15:
        case 18: paint(Rgb(255, 236, 236), Rgb(255, 0, 0)); break;
        case 21: paint(Rgb(255, 247, 255)); break;
        case 22: paint(clWindow, Rgb(128, 128, 128)); break;
        case 23: paint(Rgb(236, 255, 236)); break;
        case 37: paint(Rgb(246, 246, 246)); break;
        case 40: paint(Rgb(249, 244, 245), Rgb(99, 63, 69)); break;
        case -1: paint(Rgb(242, 235, 243)); break;
        default: paint(Rgb(240, 241, 251)); break;
        }
    } else if (mode == 2) {
        // Class sensor: only images -2, 14 and 15 are styled. An image-14 row is tinted when its
        // target string equals the active document's path exactly.
        if (image == -2) paint(clWindow);
        else if (image == 14) paint(Target(Item) == (AppInfo ? AppInfo->GetActivePath() : AnsiString()) ? Rgb(238, 253, 250) : clWindow);
        else if (image == 15) paint(Rgb(255, 236, 236), Rgb(255, 0, 0));
    } else if (mode == 3 && Item->Index() % 2 == 1) {
        // Search sensor: rows 1, 3, 5 and so on are tinted; even rows keep the default.
        paint(Rgb(240, 241, 251));
    }
}

void TMain::SetSensorView(const char* Section, bool Report)
{
    // The report view is the detail style and the list view the simple one. The choice is stored
    // as "1" or "0" under the sensor's own section.
    SensorView->SetViewStyle(Report ? vsReport : vsList);
    WriteIniString(kIni, Section, "ViewStyle", Report ? "1" : "0");
}

void TMain::LinkSensorDetailClick(TObject*) { SetSensorView("LINKSENSOR", true); }
void TMain::LinkSensorSimpleClick(TObject*) { SetSensorView("LINKSENSOR", false); }
void TMain::ColorSensorDetailClick(TObject*) { SetSensorView("COLORSENSOR", true); }
void TMain::ColorSensorSimpleClick(TObject*) { SetSensorView("COLORSENSOR", false); }
void TMain::ClassSensorDetailClick(TObject*) { SetSensorView("CLASSSENSOR", true); }
void TMain::ClassSensorSimpleClick(TObject*) { SetSensorView("CLASSSENSOR", false); }
void TMain::SearchSensorDetailClick(TObject*) { SetSensorView("SEARCHSENSOR", true); }
void TMain::SearchSensorSimpleClick(TObject*) { SetSensorView("SEARCHSENSOR", false); }

void TMain::SensorMenuStates(TPopupMenu*, const char* ModeItem, const char* Detail, const char* Simple)
{
    // Detail and Simple are checked from the view's current style, so the menu shows the real
    // state. The menu parameter is not used.
    const bool report = SensorView->ViewStyle() == vsReport;
    Item(Detail)->SetChecked(report);
    Item(Simple)->SetChecked(!report);
    Item(ModeItem)->SetChecked(true);
}

void TMain::LinkSensorMenuPopup(TObject*)
{
    const char* open[] = {"OpenLink", "OpenLinkAsTab", "ExecuteLinkByApp", "OpenLinkByBrowser",
                          "OpenLinkByPictureBrowser", "OpenLinkFolder"};
    TListItem* row = SelectedFinding();
    // The states array follows open[]: Tab drives both open items, App drives the app and browser
    // items, Picture drives the picture browser, and Folder drives the folder item.
    auto set = [&](bool Tab, bool App, bool Picture, bool Folder) {
        const bool states[] = {Tab, Tab, App, App, Picture, Folder};
        for (int i = 0; i < 6; ++i) Item(open[i])->SetEnabled(states[i]);
    };
    if (!row) {
        set(false, false, false, false);
    } else {
        // The extension test keeps the letter case as written: image.JPG is no picture here.
        const AnsiString ext = ExtractFileExt(Target(row));
        // Each pattern in PictureExtensions has to be followed by ";" to match. For a target
        // "a.gif" the search is for "*.gif;".
        const bool picture = !ext.empty() && PictureExtensions.find("*" + ext + ";") != AnsiString::npos;
        switch (row->ImageIndex()) {
        case 14:
        case 18:
        // Example: an image-14 row whose target is a picture disables the two open items and
        // enables the app, browser, picture and folder items.
        case 23: set(!picture, true, picture, true); break;
        case 15: set(false, false, false, true); break;
        case 16:
        case 17: set(false, true, false, false); break;
        case 21:
        case 22:
        case 37:
        case 40:
        case -1: set(false, false, false, false); break;
        default: break;  // other rows leave the items as they were
        }
    }
    // These need only a row, whatever its image.
    for (const char* name : {"SelectItem", "ModifyItem", "ReplaceModifyItem"}) Item(name)->SetEnabled(row != nullptr);
    // The link sensor's mode item and view-style items are checked to match the current state.
    SensorMenuStates(LinkSensorMenu, "ModeLinkSensor", "LinkSensorDetail", "LinkSensorSimple");
}

void TMain::ColorSensorMenuPopup(TObject*)
{
    // The same rule as the link menu: the item commands need a selected finding.
    const bool finding = SelectedFinding() != nullptr;
    for (const char* name : {"SelectItem2", "ModifyItem2", "ReplaceModifyItem2"}) Item(name)->SetEnabled(finding);
    // Correcting a code has no behaviour behind it.
    Item("ConvertColorCode")->SetEnabled(false);
    SensorMenuStates(ColorSensorMenu, "ModeColorSensor2", "ColorSensorDetail", "ColorSensorSimple");
}

void TMain::ClassSensorMenuPopup(TObject*)
{
    // The row commands are enabled only when a finding is selected.
    TListItem* row = SelectedFinding();
    for (const char* name : {"SelectItem3", "CopySelectorName", "ClassSensorModify", "ReplaceModifyItem3"})
        Item(name)->SetEnabled(row != nullptr);
    // Opening the selector's file needs an image-14 row whose target exists on disk.
    Item("OpenSelectorFile")->SetEnabled(row && row->ImageIndex() == 14 && FileExists(Target(row)));
    SensorMenuStates(ClassSensorMenu, "ModeClassSensor3", "ClassSensorDetail", "ClassSensorSimple");
}

void TMain::SearchSensorMenuPopup(TObject*)
{
    const bool finding = SelectedFinding() != nullptr;
    for (const char* name : {"SelectItem4", "ReplaceModifyItem4", "SearchSensorCopy"}) Item(name)->SetEnabled(finding);
    SensorMenuStates(SearchSensorMenu, "ModeSearchSensor4", "SearchSensorDetail", "SearchSensorSimple");
}

void TMain::OpenLinkClick(TObject*)
{
    // Activates the row's target.
    if (TListItem* row = SelectedFinding()) AppInfo->Activate(Target(row));
}

void TMain::OpenLinkAsTabClick(TObject*)
{
    // Opens the target through OpenInCurrentTab instead of Activate.
    if (TListItem* row = SelectedFinding()) AppInfo->OpenInCurrentTab(Target(row));
}

void TMain::ExecuteLinkByAppClick(TObject*)
{
    TListItem* row = SelectedFinding();
    if (!row) return;
    const AnsiString target = Target(row);
    // A target equal to the 未検査 placeholder cannot be opened, so the row's caption is handed to
    // the shell instead.
    ShellOpen(this, target == "未検査" ? row->Caption() : target, "0");
}

void TMain::OpenLinkByPictureBrowserClick(TObject*)
{
    TListItem* row = SelectedFinding();
    if (!row) return;
    const AnsiString target = Target(row);
    // Same fallback to the caption as ExecuteLinkByAppClick.
    ShowPictureInBrowser(target == "未検査" ? row->Caption() : target);
}

void TMain::OpenLinkFolderClick(TObject*)
{
    TListItem* row = SelectedFinding();
    if (!row) return;
    // The folder of the target; the root keeps its separator.
    const AnsiString target = Target(row);
    // A target with no delimiter opens nothing. "C:\site\a.html" opens "C:\site", and "\a.html"
    // opens "\".
    const size_t slash = target.rfind(PathDelim);
    if (slash == AnsiString::npos) return;
    ShellOpen(this, target.substr(0, slash == 0 ? 1 : slash), "0");
}

void TMain::OpenSelectorFileClick(TObject*)
{
    TListItem* row = SelectedFinding();
    if (!row) return;
    const AnsiString path = Target(row);
    // Does nothing when the target is the active document or no longer exists.
    if (path != AppInfo->GetActivePath() && FileExists(path)) AppInfo->Activate(path);
}

void TMain::CopyRelativePathClick(TObject*)
{
    // The caption column holds the path as it was written.
    if (TListItem* row = SelectedFinding()) Clipboard()->SetAsText(row->Caption());
}

void TMain::CopyAbsolutePathClick(TObject*)
{
    // Copies the resolved target from sub-item 3.
    if (TListItem* row = SelectedFinding()) Clipboard()->SetAsText(Target(row));
}

// The colour code, the selector name and the search hit all sit in the caption, so these three
// copy it the same way.
void TMain::CopyColorCodeClick(TObject* Sender) { CopyRelativePathClick(Sender); }
void TMain::CopySelectorNameClick(TObject* Sender) { CopyRelativePathClick(Sender); }
void TMain::SearchSensorCopyClick(TObject* Sender) { CopyRelativePathClick(Sender); }

// Each sensor's show command passes its mode and its own menu item.
void TMain::ShowLinkSensorClick(TObject*) { ToggleSensor(0, Item("ShowLinkSensor")); }
void TMain::ShowColorSensorClick(TObject*) { ToggleSensor(1, Item("ShowColorSensor")); }
void TMain::ShowClassSensorClick(TObject*) { ToggleSensor(2, Item("ShowClassSensor")); }

void TMain::ShowSearchSensorClick(TObject*)
{
    TMenuItem* item = Item("ShowSearchSensor");
    // Read before ToggleSensor, which unchecks the item when it hides the panel.
    const bool showing = !item->Checked();
    ToggleSensor(3, item);
    // The search toolbar is confirmed only when the sensor has just been shown.
    if (showing) ConfirmSearchToolBar();
}

void TMain::ShowSearchToolBarClick(TObject*)
{
    SearchToolBar->SetVisible(!SearchToolBar->Visible());
    // The cool bar is hidden when its height is 9 or less after the toggle, and shown when it is
    // 10 or more.
    MainCoolBar->SetVisible(MainCoolBar->Height() > 9);
}

void TMain::SearchToolBarResize(TObject*)
{
    const int side = SearchSideToolBar->Width();
    // The box takes the toolbar's width minus the side toolbar, never less than 0, and the side
    // toolbar is placed just after it.
    SearchBox->SetWidth(std::max(0, SearchToolBar->Width() - side));
    SearchSideToolBar->SetLeft(SearchBox->Left() + SearchBox->Width());
}

void TMain::SearchBoxKeyPress(TObject*, char& Key)
{
    if (Key != '\r') return;
    // Enter is consumed so the box receives no carriage return, and it starts the search.
    Key = 0;
    ExecuteSearchSensorClick(this);
}

void TMain::ExecuteSearchSensorClick(TObject*)
{
    // The text is read before the sensor runs and written back after the recent list is updated,
    // so the box ends up showing the searched text.
    const AnsiString text = SearchBox->Text();
    // With the sensor hidden it is shown in mode 3. In mode 3 it searches again; from any other
    // mode it switches to mode 3.
    if (!Item("ShowSearchSensor")->Checked()) ShowSearchSensorClick(this);
    else if (Sensor->Mode == 3) Sensor->Check(true);
    else Sensor->SetMode(3, true);
    // The text goes into the box's recent list, which keeps at most TSearchSensor::KeywordsKept
    // entries.
    THtmlMethod::PushRecent(SearchBox->Items(), text, TSearchSensor::KeywordsKept);
    SearchBox->SetText(text);
    UpdateToolButtons();
}

// Expansion panel ---------------------------------------------------------------------------------

void TMain::ShowClassFinderClick(TObject*)
{
    // When the panel is already showing this page, 99 is passed instead of the page number.
    if (ExpansionPanel->Visible() && ExpansionPage() == 1) {
        ShowExpansionPage(99);
    } else {
        ShowExpansionPage(1);
    }
}

void TMain::ShowStyleInspectorClick(TObject*)
{
    // Same toggle for page 0.
    if (ExpansionPanel->Visible() && ExpansionPage() == 0) {
        ShowExpansionPage(99);
    } else {
        ShowExpansionPage(0);
    }
}

void TMain::ClassFinderViewModePopup(TObject*)
{
    // 0 checks the detail view and 1 the list view; any other stored value checks neither.
    const int mode = ReadIniInteger(kIni, "CLASSFINDER", "ViewMode", 0);
    Item("ClassDetailView")->SetChecked(mode == 0);
    Item("ClassListView")->SetChecked(mode == 1);
}

void TMain::ClassDetailViewClick(TObject*)
{
    // The mode is stored first, so RefreshClassFinder reads the new value.
    WriteIniInteger(kIni, "CLASSFINDER", "ViewMode", 0);
    RefreshClassFinder();
}

void TMain::ClassListViewClick(TObject*)
{
    WriteIniInteger(kIni, "CLASSFINDER", "ViewMode", 1);
    RefreshClassFinder();
}
