// The main window's document, tab and window commands: the modified flag of the active tab, new and named documents, reloading and showing a tab's folder, the backup timer, panel and sensor toggles.
#include "AppTesting.h"
#include "app/Tappinfo.h"
#include "editor/VEditor.h"
#include "sensors/Tsensor.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Starts the main window over a folder that holds sub/a.htm, so tests can activate a saved
// document whose folder differs from the test folder.
class WindowCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ForceDirectory(Folder + "/sub");
        // The subfolder is forced first so the write can land in it; A keeps the full path Write
        // returns, which tests later compare with active paths, clipboard text and the tab's
        // folder.
        A = Dir.Write("sub/a.htm", "aaa\r\n");
        M = Start();
        Info = M->AppInfo;
    }
    AnsiString A;
    TMain* M = nullptr;
    // Document manager of the started window, taken once from M so each test reaches tabs, Ready
    // and the current folder directly.
    TAppInfo* Info = nullptr;
};

TEST_F(WindowCommandsTest, TheActiveTabIsFlaggedModifiedWhateverTheCaptionSays)
{
    Info->Activate(A);
    TAppInfo::TTabItem* item = Info->GetActiveItem();
    ASSERT_TRUE(item);
    // A caption that already carries the mark (set by someone else) does not keep the tab from
    // being flagged.
    M->SetCaption("KELVA DORE - a.htm （更新）");
    // Typing over the selection is the change that has to set the flag; the caption is read again
    // afterwards to show the window did not add a second mark.
    M->Memo->SetSelText("x");
    EXPECT_EQ(item->Modified, 1);
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm （更新）");

    // While the document manager is busy a change marks nothing.
    Info->Activate("");
    TAppInfo::TTabItem* fresh = Info->GetActiveItem();
    // Activate with an empty path opens a new unnamed tab; Ready 0 stands for a busy manager, so
    // the y typed next must leave Modified at 0, and only the z typed after Ready returns to 1
    // sets it.
    Info->Ready = 0;
    M->Memo->SetSelText("y");
    Info->Ready = 1;
    EXPECT_EQ(fresh->Modified, 0);
    M->Memo->SetSelText("z");
    EXPECT_EQ(fresh->Modified, 1);
    // This caption had no mark yet, so the window appends one after the fresh tab's own caption.
    EXPECT_EQ(M->Caption(), "KELVA DORE - " + fresh->Caption + " （更新）");
}

TEST_F(WindowCommandsTest, NewAndNamedDocumentsOpenInTabs)
{
    const size_t tabs = Info->Tabs.size();
    // One click adds exactly one tab, and the active path is a generated new-file name rather than
    // a path on disk.
    M->Item("CreateNewFile")->Click();
    EXPECT_EQ(Info->Tabs.size(), tabs + 1);
    EXPECT_TRUE(TAppInfo::IsNewFileName(Info->GetActivePath()));

    AnsiString initial;
    const AnsiString folder = Info->CurrentFolder;
    // Stands in for the open dialog: it records the folder the dialog starts in and answers with A
    // as if the user had chosen it.
    OpenDialogHandler = [&](TOpenDialog* d) {
        initial = d->InitialDir();
        d->SetFileName(A);
        return true;
    };
    M->Item("DirectFileOpen")->Click();
    // Cleared at once so no later dialog in this test is answered with A.
    OpenDialogHandler = nullptr;
    // The dialog starts in the manager's current folder, read before the click.
    EXPECT_EQ(initial, folder);
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(M->Memo->Lines()->Text(), "aaa\r\n");
}

TEST_F(WindowCommandsTest, TabMenusReloadAndShowTheTabsOwnFolder)
{
    Info->Activate(A);
    // The file changes on disk after it was loaded, so only a real reread yields bbb.
    Dir.Write("sub/a.htm", "bbb\r\n");
    // The tab menus find their tab through the menu's Tag, which holds the tab's index in Tabs;
    // Reopen2 is the reload item of the file bar menu.
    M->FileBarMenu->Tag = Info->IndexOf(Info->GetActiveItem());
    M->Item("Reopen2")->Click();
    EXPECT_EQ(M->Memo->Lines()->Text(), "bbb\r\n");

    // The current folder is set back to the test folder first, so the move into sub can be seen.
    Info->SetCurrentDir(Folder, true);
    // The tab menu gets the same index, since SetActiveFolder belongs to it and reads its own Tag.
    M->FileTabMenu->Tag = M->FileBarMenu->Tag;
    M->Item("SetActiveFolder")->Click();
    EXPECT_EQ(Info->CurrentFolder, Folder + "/sub");

    // A never-saved document has no folder: the folder stays.
    Info->Activate("");
    M->FileBarMenu->Tag = Info->IndexOf(Info->GetActiveItem());
    M->Item("SetActiveFolder2")->Click();
    EXPECT_EQ(Info->CurrentFolder, Folder + "/sub");

    // The tab menu keeps its own items however often it opens.
    const int fixed = M->FileTabMenu->Items()->Count();
    M->FileTabMenu->Items()->Add(new TMenuItem(M));
    M->FileTabMenu->OnPopup(M->FileTabMenu);
    EXPECT_EQ(M->FileTabMenu->Items()->Count(), fixed);
}

TEST_F(WindowCommandsTest, TheBackupTimerWritesTheActiveDocumentsCopy)
{
    Info->Activate(A);
    M->Memo->SetSelText("new ");
    TAppInfo::TTabItem* item = Info->GetActiveItem();
    // The copy is deleted first so the file read below can only come from this tick.
    DeleteFile(Info->TempPath(item));
    // 180000 ms, one backup every three minutes.
    EXPECT_EQ(M->BackUpTimer->Interval(), 180000u);
    M->BackUpTimer->OnTimer(M->BackUpTimer);
    // The copy is written under Temp with the tab's Id and .tmp; it holds the unsaved text, new
    // typed before aaa since the caret was at the start of the document.
    EXPECT_EQ(Dir.Read("Temp/" + item->Id + ".tmp"), "new aaa\r\n");
}

TEST_F(WindowCommandsTest, PanelsAndSensorsToggleFromTheShowMenu)
{
    // Page 0 is chosen first so the click has to switch the left panel to the user-tag sheet.
    M->LeftPanel->SetActivePageIndex(0);
    M->Item("ShowUserTag")->Click();
    EXPECT_TRUE(M->LeftPanel->Visible());
    EXPECT_EQ(M->LeftPanel->ActivePage(), M->UserTagSheet);
    // A second click on the same item hides the panel together with its splitter.
    M->Item("ShowUserTag")->Click();
    EXPECT_FALSE(M->LeftPanel->Visible());
    EXPECT_FALSE(M->LeftSplitter->Visible());

    // Each sensor item sets Sensor->Mode: colour 1, link 0, class 2 and search 3, as checked here
    // and in the next test.
    M->Item("ShowColorSensor")->Click();
    EXPECT_TRUE(M->SensorPanel->Visible());
    EXPECT_EQ(M->Sensor->Mode, 1);
    M->Item("ShowLinkSensor")->Click();  // switches the kind, the panel stays
    EXPECT_TRUE(M->SensorPanel->Visible());
    EXPECT_EQ(M->Sensor->Mode, 0);
    EXPECT_FALSE(M->Item("ShowColorSensor")->Checked());
    // With AutoToolBarShow 1 in the SEARCHSENSOR section, hiding the sensor panel also hides the
    // search tool bar, which is shown first so the hiding can be seen.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("SEARCHSENSOR", "AutoToolBarShow", 1);
    M->SearchToolBar->Show();
    // A click on the item of the kind already shown hides the panel and the bottom splitter.
    M->Item("ShowLinkSensor")->Click();
    EXPECT_FALSE(M->SensorPanel->Visible());
    EXPECT_FALSE(M->BottomSplitter->Visible());
    EXPECT_FALSE(M->SearchToolBar->Visible());

    // Enter in the search box runs the search sensor and keeps the text on top of the recent list.
    for (int i = 0; i < 31; ++i) {
        // Thirty-one texts, word0 to word30, go in one after another; the list ends with 30 items
        // and word30 on top.
        M->SearchBox->SetText("word" + IntToStr(i));
        char enter = '\r';
        M->SearchBox->OnKeyPress(M->SearchBox, enter);
        // The handler sets the key to 0, so Enter goes no further than starting the search.
        EXPECT_EQ(enter, 0);
    }
    EXPECT_EQ(M->Sensor->Mode, 3);
    EXPECT_TRUE(M->Item("ShowSearchSensor")->Checked());
    EXPECT_EQ(M->SearchBox->Items()->Count(), 30);
    EXPECT_EQ(M->SearchBox->Items()->Strings(0), "word30");
    EXPECT_EQ(M->SearchBox->Text(), "word30");

    // Class finder and style inspector share the expansion panel as pages 1 and 0; clicking the
    // item of the page already shown hides the panel.
    M->Item("ShowClassFinder")->Click();
    EXPECT_EQ(M->ExpansionPage(), 1);
    M->Item("ShowStyleInspector")->Click();
    EXPECT_EQ(M->ExpansionPage(), 0);
    M->Item("ShowStyleInspector")->Click();
    EXPECT_FALSE(M->ExpansionPanel->Visible());

    M->Item("ClassListView")->Click();
    // The view-mode popup checks the item of the current view, list or detail, never both.
    M->ClassFinderViewMode->OnPopup(M->ClassFinderViewMode);
    EXPECT_TRUE(M->Item("ClassListView")->Checked());
    EXPECT_FALSE(M->Item("ClassDetailView")->Checked());
}

TEST_F(WindowCommandsTest, SensorMenusActOnTheSelectedFinding)
{
    // Adds a sensor row: caption, image index, three empty sub-items and then the target path as
    // the fourth sub-item, which the copy and open items act on.
    auto row = [&](const AnsiString& Caption, int Image, const AnsiString& Target) {
        TListItem* r = M->SensorView->AddItem();
        r->SetCaption(Caption);
        r->SetImageIndex(Image);
        for (int i = 0; i < 3; ++i) r->SubItems()->Add("");
        r->SubItems()->Add(Target);
        return r;
    };
    // The rows differ only in image index and target: a heading with image -2 and no target, the
    // page A, a picture in lower and in upper case, and a file that does not exist.
    TListItem* heading = row("見出し", -2, "");
    TListItem* page = row("sub/a.htm", 14, A);
    TListItem* picture = row("p.jpg", 14, Folder + "/p.jpg");
    TListItem* upper = row("p.JPG", 14, Folder + "/p.JPG");
    TListItem* missing = row("gone.htm", 15, Folder + "/gone.htm");

    // Selects a row, pops the link sensor menu and returns one digit per item in the order listed,
    // 1 where the item is enabled.
    auto states = [&](TListItem* Selected) {
        M->SensorView->SetSelected(Selected);
        M->LinkSensorMenu->OnPopup(M->LinkSensorMenu);
        AnsiString s;
        for (const char* n : {"OpenLink", "ExecuteLinkByApp", "OpenLinkByPictureBrowser", "OpenLinkFolder", "SelectItem"})
            s += M->Item(n)->Enabled() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(states(heading), "00000");
    EXPECT_EQ(states(page), "11011");
    // The lower-case picture cannot be opened in the editor but can go to the picture browser; the
    // upper-case one below is handled like a page.
    EXPECT_EQ(states(picture), "01111");
    EXPECT_EQ(states(upper), "11011");  // the extension test counts letter case
    // For a file that does not exist only the folder and select items stay enabled.
    EXPECT_EQ(states(missing), "00011");
    EXPECT_TRUE(M->Item("ModeLinkSensor")->Checked());

    M->SensorView->SetSelected(page);
    M->Item("CopyAbsolutePath")->Click();
    EXPECT_EQ(Clipboard()->AsText(), A);
    // The relative path is taken against the test folder, so A becomes sub/a.htm.
    M->Item("CopyRelativePath")->Click();
    EXPECT_EQ(Clipboard()->AsText(), "sub/a.htm");
    M->Item("OpenLink")->Click();
    EXPECT_EQ(Info->GetActivePath(), A);
    // A selector defined in the active document: nothing to open.
    const size_t tabs = Info->Tabs.size();
    M->Item("OpenSelectorFile")->Click();
    EXPECT_EQ(Info->Tabs.size(), tabs);

    // Row colours by what the link sensor found; the search sensor's rows alternate.
    auto cell = [&](TListItem* Row, int Sub) {
        // A sub index of 0 goes to the item draw handler, any other to the sub-item handler; the
        // filled style record is returned.
        TListCellStyle st;
        if (Sub == 0) M->SensorView->OnCustomDrawItem(M->SensorView, Row, st);
        else M->SensorView->OnCustomDrawSubItem(M->SensorView, Row, Sub, st);
        return st;
    };
    M->Sensor->Mode = 0;
    // TColor keeps red in the low byte, so 0x0000FF is red text; the missing row also gets a
    // tinted background and the caption column another font than the sub-items.
    EXPECT_EQ(cell(missing, 0).Background, TColor(0xECECFF));
    EXPECT_EQ(cell(missing, 2).TextColor, TColor(0x0000FF));
    EXPECT_EQ(cell(missing, 0).FontName, "ＭＳ ゴシック");
    EXPECT_EQ(cell(missing, 1).FontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(cell(page, 0).Background, clWindow);
    M->Sensor->Mode = 3;
    // Under mode 3 the heading row is left unpainted with clNone, while other rows get a tinted
    // background and no font.
    EXPECT_EQ(cell(heading, 0).Background, clNone);
    EXPECT_EQ(cell(page, 0).Background, TColor(0xFBF1F0));
    EXPECT_EQ(cell(page, 0).FontName, "");
    // Mode goes back to 0 so the class-mode clicks below start from the link kind.
    M->Sensor->Mode = 0;

    M->Item("LinkSensorDetail")->Click();
    EXPECT_EQ(M->SensorView->ViewStyle(), vsReport);
    // The view style is stored as 1 under LINKSENSOR ViewStyle in the ini file of the test folder.
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadString("LINKSENSOR", "ViewStyle", ""), "1");
    M->Item("ModeClassSensor2")->Click();  // a hidden panel keeps its kind
    EXPECT_EQ(M->Sensor->Mode, 0);
    M->SensorPanel->Show();
    // Only once the panel shows does the same item switch the mode to 2.
    M->Item("ModeClassSensor2")->Click();
    EXPECT_EQ(M->Sensor->Mode, 2);
}

}  // namespace
