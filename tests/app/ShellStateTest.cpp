// The main window's state outside the editor: status-bar panels, tool-button states, the help-document menu and the expansion panel.
#include <functional>
#include <vector>

#include "AppTesting.h"
#include "app/Tappinfo.h"
#include "editor/VEditor.h"
#include "sensors/Tsensor.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

namespace {

class ShellStateTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
    }
    TToolButton* Button(const AnsiString& Command)
    {
        auto* b = new TToolButton(M);
        b->SetParent(M->MainToolBar);
        M->SetButtonCommand(b, Command);
        return b;
    }
    TMain* M = nullptr;
};

TEST_F(ShellStateTest, StatusBarPanelsTakeTheRestOfTheWidthAndAreHitByTheirInside)
{
    ASSERT_EQ(M->StatusBar->PanelCount(), 10);
    // At start the colour profile's name and the caret's place fill panels 1 and 7.
    const char* texts[] = {"", "標準", "センサ", "NUM", "CAPS", "上書", "編集", "行:1 桁:1", "DOCTYPE", ""};
    // The caret panel is wider than its design's 120 where its font needs it for the largest
    // row and column; panel 0 gives up the difference.
    const int extra = M->StatusBar->Panels(7)->Width() - 120;
    EXPECT_GE(extra, 0);
    const int widths[] = {-1, 100, 60, 40, 40, 40, 40, 120 + extra, 22, 26};
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(M->StatusBar->Panels(i)->Width(), widths[i]) << i;
        EXPECT_EQ(M->StatusBar->Panels(i)->Text(), texts[i]) << i;
    }
    EXPECT_EQ(M->StatusBar->Height(), 20);
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    EXPECT_EQ(M->StatusBar->Panels(0)->Width(), 409 - extra);
    // Panel 0 shows the current folder.
    EXPECT_EQ(M->StatusBar->Panels(0)->Text(), Folder);

    struct {
        int X, Panel;
    } hits[] = {{0, -1},           {1, 0},           {408 - extra, 0}, {409 - extra, -1}, {410 - extra, 1},
                {509 - extra, -1}, {510 - extra, 2}, {896, 9},         {897, -1},         {5000, -1}};
    for (const auto& h : hits) EXPECT_EQ(TMain::StatusBarPanelAt(M->StatusBar, h.X), h.Panel) << h.X;
}

TEST_F(ShellStateTest, StatusBarClicksSwitchTheSensorAndTheOverwriteMode)
{
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    ASSERT_FALSE(M->SensorPanel->Visible());
    // Panel 2 shows the sensor panel and steps link, colour, class, back to link.
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, 540, 5);
    EXPECT_TRUE(M->SensorPanel->Visible());
    EXPECT_TRUE(M->BottomSplitter->Visible());
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, 540, 5);
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, 540, 5);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(TMain::ReadIniInteger("Kelvadore.ini", "SENSORPANEL", "Mode", -1), 0);

    M = Start();
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    // Panel 5 toggles the editor's overwrite mode; a click on a border does nothing.
    const int insertPanel = 409 + 100 + 60 + 40 + 40 + 20;
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, insertPanel, 5);
    EXPECT_TRUE(M->Memo->OverWrite());
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, insertPanel, 5);
    EXPECT_FALSE(M->Memo->OverWrite());
    // Panels 3 and 4 press their lock key.
    SetKeyToggleState(VK_NUMLOCK, false);
    SetKeyToggleState(VK_CAPITAL, true);
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, 409 + 100 + 60 + 20, 5);
    M->StatusBarMouseDown(M->StatusBar, mbLeft, 0, 409 + 100 + 60 + 40 + 20, 5);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    SetKeyToggleState(VK_NUMLOCK, false);
    M->StatusBar->Repaint();  // every owner-drawn panel draws without fault
}

TEST_F(ShellStateTest, LockAndOverwritePanelsDrawTheirStateInTextColourOrGrey)
{
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    // Text drawn in the window-text colour leaves dark pixels; grey text leaves none.
    auto blackPixels = [&](int Panel) {
        M->StatusBar->Repaint();
        const TRect r = M->StatusBar->PanelRect(Panel);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left + 2; x < r.Right - 2; ++x) {
                const TColor c = M->StatusBar->Canvas()->Pixels(x, y);
                n += (c & 0xFF) < 0x50 && ((c >> 8) & 0xFF) < 0x50 && ((c >> 16) & 0xFF) < 0x50;
            }
        return n;
    };
    SetKeyToggleState(VK_NUMLOCK, false);
    EXPECT_EQ(blackPixels(3), 0);
    SetKeyToggleState(VK_NUMLOCK, true);
    EXPECT_GT(blackPixels(3), 10);
    SetKeyToggleState(VK_NUMLOCK, false);
    EXPECT_EQ(blackPixels(5), 0);
    M->Memo->SetOverWrite(true);
    EXPECT_GT(blackPixels(5), 10);
    EXPECT_GT(blackPixels(6), 10);  // "編集" always in text colour
}

// A change repaints the status panels whose look changed and leaves the others' pixels alone:
// the caret panel for a typed character, a lamp or the sensor's name when what it shows changes
// under a refresh of the buttons, the folder panel for another folder. The bar then looks as
// after a full repaint.
TEST_F(ShellStateTest, OnlyTheStatusPanelsWhoseLookChangedRepaint)
{
    M->SetBounds(M->Left(), M->Top(), 898, 500);
    ForceDirectory(Folder + "/sub");
    std::vector<int> painted;
    const TDrawPanelEvent draw = M->StatusBar->OnDrawPanel;
    M->StatusBar->OnDrawPanel = [&](TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect) {
        painted.push_back(Panel->Index());
        draw(Bar, Panel, Rect);
    };
    M->StatusBar->Repaint();
    EXPECT_EQ(painted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const struct {
        const char* What;
        std::function<void()> Change;
        std::vector<int> Panels;
    } cases[] = {
        {"a typed character", [&] { M->Memo->SetSelText("x"); }, {7}},
        {"a refresh that changes nothing", [&] { M->UpdateToolButtons(); }, {}},
        {"the overwrite mode", [&] { M->Memo->SetOverWrite(true); M->UpdateToolButtons(); }, {5}},
        {"Num Lock", [&] { SetKeyToggleState(VK_NUMLOCK, true); M->UpdateToolButtons(); }, {3}},
        {"the sensor's kind", [&] { M->Sensor->Mode = 1; M->UpdateToolButtons(); }, {2}},
        {"the current folder", [&] { M->AppInfo->SetCurrentDir(Folder + "/sub", true); }, {0}},
    };
    for (const auto& c : cases) {
        painted.clear();
        c.Change();
        M->StatusBar->Update();
        EXPECT_EQ(painted, c.Panels) << c.What;
    }
    SetKeyToggleState(VK_NUMLOCK, false);
    M->UpdateToolButtons();
    M->StatusBar->Update();

    auto pixels = [&] {
        std::vector<TColor> all;
        for (int y = 0; y < M->StatusBar->ClientHeight(); ++y)
            for (int x = 0; x < M->StatusBar->ClientWidth(); ++x) all.push_back(M->StatusBar->Canvas()->Pixels(x, y));
        return all;
    };
    const std::vector<TColor> partly = pixels();
    M->StatusBar->Repaint();
    EXPECT_TRUE(partly == pixels());
}

TEST_F(ShellStateTest, ToolButtonsFollowSelectionUndoAndTheClipboard)
{
    TToolButton* cut = Button("EditCutClick");
    TToolButton* word = Button("DeleteWordClick");
    TToolButton* undo = Button("EditUndoClick");
    TToolButton* paste = Button("EditPasteClick");
    TToolButton* left = Button("ToggleLeftPanel");
    TToolButton* box = Button("BoxSelectionModeClick");
    auto* htmlPaste = new TToolButton(M);
    htmlPaste->SetParent(M->HtmlToolBar);
    M->SetButtonCommand(htmlPaste, "EditPasteClick");
    htmlPaste->SetEnabled(false);

    Clipboard()->SetAsText("");
    M->UpdateToolButtons();
    EXPECT_FALSE(cut->Enabled());
    EXPECT_TRUE(word->Enabled());
    EXPECT_FALSE(undo->Enabled());
    EXPECT_TRUE(left->Down());
    EXPECT_FALSE(box->Down());

    M->Memo->SetSelText("abc");
    M->Memo->SetSelection(0, 2);
    EXPECT_TRUE(cut->Enabled());  // the editor's own events refresh the buttons
    EXPECT_FALSE(word->Enabled());
    EXPECT_TRUE(undo->Enabled());

    // The clipboard's change is noticed when it happens; the HTML tool bar is left alone.
    Clipboard()->SetAsText("x");
    EXPECT_TRUE(ProcessUntil([&] { return paste->Enabled(); }));
    Clipboard()->SetAsText("");
    EXPECT_TRUE(ProcessUntil([&] { return !paste->Enabled(); }));
    EXPECT_FALSE(htmlPaste->Enabled());

    // A button that goes is forgotten.
    delete cut;
    M->Memo->SetSelection(0, 1);
    EXPECT_FALSE(word->Enabled());
}

TEST_F(ShellStateTest, FolderButtonsFollowTheHistoryAndTheSubFolders)
{
    auto* back = Button("BackDirClick");
    auto* next = Button("NextDirClick");
    // The file selector's own button, with the sub-folders as its drop-down menu.
    auto* down = dynamic_cast<TToolButton*>(M->FindComponent("DownDir"));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->DropdownMenu(), M->SubFolderMenu);
    ForceDirectory(Folder + "/leaf");
    M->AppInfo->SetCurrentDir(Folder + "/leaf", true);
    EXPECT_TRUE(back->Enabled());
    EXPECT_FALSE(next->Enabled());
    EXPECT_FALSE(down->Enabled());
    M->AppInfo->FolderBack();
    M->UpdateToolButtons();
    EXPECT_FALSE(back->Enabled());
    EXPECT_TRUE(next->Enabled());
    EXPECT_TRUE(down->Enabled());  // the program folder holds Temp, kvs, ...
}

// The file selector's bar reaches the favourites, the browsers of the index file and the file
// search, whose menus are built as they drop down.
TEST_F(ShellStateTest, FileSelectorButtonsReachTheirMenusAndTheFileSearch)
{
    const auto button = [&](const char* Name) { return dynamic_cast<TToolButton*>(M->FindComponent(Name)); };
    ASSERT_NE(button("QuickFavoriteButton"), nullptr);
    EXPECT_EQ(button("QuickFavoriteButton")->DropdownMenu(), M->QuickFavoriteMenu);
    ASSERT_NE(button("BrowseIndexFileButton"), nullptr);
    EXPECT_EQ(button("BrowseIndexFileButton")->DropdownMenu(), M->BrowseFileMenu);
    for (const char* name : {"DownDir", "QuickFavoriteButton", "BrowseIndexFileButton", "FileSelectorSearch"})
        EXPECT_EQ(button(name)->Parent(), M->FindComponent("FileSelectorToolBar2")) << name;
    AnsiString shown;
    ShowModalHandler = [&](TForm* F) {
        shown = F->Caption();
        return static_cast<int>(mrCancel);
    };
    button("FileSelectorSearch")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(shown, "ファイル検索");
}

TEST_F(ShellStateTest, HelpListMenuAndMenuClearing)
{
    TMenuItem root(nullptr);
    M->BuildHelpListMenu(&root);
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Items(0)->Caption(), "（なし）");
    EXPECT_FALSE(root.Items(0)->Enabled());
    TMain::ClearMenuItems(&root);
    EXPECT_EQ(root.Count(), 0);

    TMain::WriteIniString("Kelvadore.ini", "HELPLIST", "total", "2");
    TMain::WriteIniString("Kelvadore.ini", "HELPLIST", "0", "説明書,/usr/share/doc/readme.txt");
    TMain::WriteIniString("Kelvadore.ini", "HELPLIST", "1", "no-comma-entry");
    M->BuildHelpListMenu(&root);
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(0)->Caption(), "説明書");
    EXPECT_EQ(root.Items(0)->Hint(), "/usr/share/doc/readme.txt");
    EXPECT_EQ(root.Items(1)->Caption(), "");
    EXPECT_EQ(root.Items(1)->Hint(), "no-comma-entry");

    // Nested levels all go.
    auto* sub = new TMenuItem(nullptr);
    sub->Add(new TMenuItem(nullptr));
    root.Items(0)->Add(sub);
    TMain::ClearMenuItems(&root);
    EXPECT_EQ(root.Count(), 0);
}

TEST_F(ShellStateTest, ExpansionPageSwitchesAndHidesWithoutLosingThePage)
{
    M->ShowExpansionPage(1);
    EXPECT_TRUE(M->ExpansionPanel->Visible());
    EXPECT_TRUE(M->RightSplitter->Visible());
    EXPECT_TRUE(M->ClassFinderSwitch->Down());
    EXPECT_EQ(M->ExpansionPage(), 1);
    M->ExpansionPanelOff->Click();
    EXPECT_FALSE(M->ExpansionPanel->Visible());
    EXPECT_FALSE(M->RightSplitter->Visible());
    EXPECT_EQ(M->ExpansionPage(), 1);  // still selected inside the hidden panel
    M->StyleInspectorSwitch->Click();
    EXPECT_EQ(M->ExpansionPage(), 0);
    EXPECT_TRUE(M->ExpansionPanel->Visible());
    EXPECT_FALSE(M->ClassFinderBasePanel->Visible());
}

}  // namespace
