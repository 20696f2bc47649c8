// The main window's life: first start in an empty program folder, settings restored and stored, closing, dropped files and the hand-over list.
#include <sys/stat.h>
#include <unistd.h>

#include "AppTesting.h"
#include "app/UFileRestoreWizard.h"
#include "editor/EditorEx.h"
#include "editor/HTMLLexer.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"

namespace {

const char* const kWarning =
    "ケルヴァドールのパフォーマンスをフルに発揮するために必要なファイルが見つかりませんでした。\r\n\r\n"
    "＊コアスクリプトファイル（basic.kvs）\r\n＊スタイルインスペクタ定義ファイル\r\n\r\n"
    "詳しくはホームページの Q&A をご覧ください。";

TEST_F(MainWindowTest, FirstStartInAnEmptyFolder)
{
    TMain* m = Start();
    EXPECT_EQ(Main, m);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, kWarning);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    for (const char* f : {"Temp", "kvs", "kvs/user", "Sdb", "UserTag", "Favorite", "Template", "Inspector", "Colors",
                          "newsbox"})
        EXPECT_TRUE(DirectoryExists(Folder + "/" + f)) << f;
    EXPECT_TRUE(FileExists(Folder + "/Colors/default.clr"));
    EXPECT_EQ(Dir.Read("Colors/default.clr"), "");

    EXPECT_EQ(m->BoundsRect(), Bounds(100, 100, 600, 600));
    EXPECT_EQ(m->Caption(), "KELVA DORE - NewFile <0>");
    EXPECT_TRUE(m->LeftPanel->Visible());
    EXPECT_TRUE(m->LeftSplitter->Visible());
    EXPECT_TRUE(m->Memo->Leftbar()->Visible());
    EXPECT_TRUE(m->Memo->Marks()->EofMark()->Visible());
    EXPECT_TRUE(m->MainToolBar->Visible());
    EXPECT_TRUE(m->HtmlToolBar->Visible());
    EXPECT_FALSE(m->Memo->Ruler()->Visible());
    EXPECT_FALSE(m->SensorPanel->Visible());
    EXPECT_FALSE(m->ExpansionPanel->Visible());
    EXPECT_FALSE(m->ScriptToolBar->Visible());
    EXPECT_FALSE(m->SearchToolBar->Visible());
    EXPECT_TRUE(m->MainCoolBar->Visible());
    EXPECT_EQ(m->Memo->Caret()->TabSpaceCount(), 4);
    EXPECT_EQ(m->Memo->WrapOption()->WrapByte(), 80);

    // With the script and the inspector folder in place the next start warns no more.
    Window.reset();
    Dir.Write("kvs/basic.kvs", "");
    Start();
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
}

TEST_F(MainWindowTest, ClosingStoresTheLayoutAndTheNextStartRestoresIt)
{
    TMain* m = Start();
    m->SetBounds(40, 30, 700, 500);
    m->SensorPanel->Show();
    m->SensorPanel->SetHeight(90);
    m->LeftPanel->SetWidth(150);
    m->LeftPanel->SetActivePageIndex(1);
    m->SearchToolBar->Show();
    m->SearchBox->SetText("検索語");
    m->MainCoolBar->Bands(3)->SetIndex(0);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Main, nullptr);

    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("MAIN", "maximized", -1), 0);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Width", 0), 700);
    EXPECT_EQ(ini.ReadString("SEARCHTOOLBAR", "LastKeyWord", ""), "検索語");
    EXPECT_EQ(ini.ReadInteger("COOLBAR", "3index", -1), 0);
    EXPECT_EQ(ini.ReadInteger("COOLBAR", "0index", -1), 1);
    EXPECT_EQ(ini.ReadString("FILESELECTOR", "LastDir", ""), Folder);

    m = Start();
    EXPECT_EQ(m->BoundsRect(), Bounds(40, 30, 700, 500));
    EXPECT_TRUE(m->SensorPanel->Visible());
    EXPECT_TRUE(m->BottomSplitter->Visible());
    EXPECT_EQ(m->SensorPanel->Height(), 90);
    EXPECT_EQ(m->LeftPanel->Width(), 150);
    // The neighbours make room for the restored sizes.
    EXPECT_EQ(m->LeftSplitter->Left(), 150);
    EXPECT_EQ(m->Memo->Left(), m->LeftSplitter->Left() + m->LeftSplitter->Width());
    EXPECT_EQ(m->BottomSplitter->Top() + m->BottomSplitter->Height(), m->SensorPanel->Top());
    EXPECT_EQ(m->BottomSplitter->Height(), 3);
    EXPECT_EQ(m->Memo->Top() + m->Memo->Height(), m->BottomSplitter->Top());
    EXPECT_EQ(m->LeftPanel->Height(), m->Memo->Height());
    EXPECT_EQ(m->LeftPanel->ActivePageIndex(), 1);
    EXPECT_TRUE(m->SearchToolBar->Visible());
    EXPECT_EQ(m->SearchBox->Text(), "検索語");
    // The bands come back in the order they were left in.
    const std::vector<TControl*> order{m->SearchToolBar, m->MainToolBar, m->HtmlToolBar, m->ScriptToolBar};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m->MainCoolBar->Bands(i)->Control(), order[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(m->SearchToolBar->Top(), 0);
}

TEST_F(MainWindowTest, MaximisedWindowKeepsItsNormalBounds)
{
    Dir.Write("Kelvadore.ini", "[MAIN]\r\nTop=20\r\nLeft=10\r\nWidth=640\r\nHeight=480\r\n");
    TMain* m = Start();
    EXPECT_EQ(m->BoundsRect(), Bounds(10, 20, 640, 480));
    m->SetWindowState(wsMaximized);
    ASSERT_EQ(m->WindowState(), wsMaximized);
    Finish();
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("MAIN", "Maximized", 0), 1);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Width", 0), 640);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Left", 0), 10);
}

// Wrapping at the window's width follows the columns the editor shows after every change of its
// size: a start maximised, a restore, a plain resize and a panel toggled.
TEST_F(MainWindowTest, WindowWidthWrapFollowsTheShownColumns)
{
    PrepareQuietStart();
    Dir.Write("Kelvadore.ini", "[MAIN]\r\nTop=20\r\nLeft=10\r\nWidth=640\r\nHeight=480\r\nMaximized=1\r\n"
                               "[WRAP]\r\nAutoWrap=1\r\nLimitedWrap=0\r\n");
    TMain* m = Start();
    Application->ProcessMessages();
    const auto expectFollows = [&](const char* When) {
        EXPECT_GE(m->Memo->ColCount(), 20) << When;
        EXPECT_EQ(m->Memo->WrapOption()->WrapByte(), std::min(m->Memo->ColCount(), 250)) << When;
    };
    ASSERT_EQ(m->WindowState(), wsMaximized);
    expectFollows("started maximised");
    m->SetWindowState(wsNormal);
    Application->ProcessMessages();
    expectFollows("restored");
    m->SetBounds(0, 0, 1000, 600);
    expectFollows("resized");
    m->SetBounds(0, 0, 700, 600);
    expectFollows("narrowed");
    m->Item("ShowFileSelector")->Click();
    expectFollows("left panel toggled");
    m->SetWindowState(wsMaximized);
    Application->ProcessMessages();
    expectFollows("maximised");
}

// The screen rows of the editor (from the top of its text area) that a full repaint changes;
// "" when it changes none. The picture is read after what waits has been painted.
AnsiString RowsARepaintChanges(TEditor* E)
{
    const auto picture = [E] {
        E->Update();
        std::vector<TColor> pixels;
        for (int y = 0; y < E->ClientHeight(); ++y)
            for (int x = 0; x < E->ClientWidth(); ++x) pixels.push_back(E->Canvas()->Pixels(x, y));
        return pixels;
    };
    const std::vector<TColor> before = picture();
    E->Invalidate();
    const std::vector<TColor> after = picture();
    if (after.size() != before.size()) return "size";
    AnsiString rows;
    int last = -2;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        const int y = static_cast<int>(i) / E->ClientWidth();
        const int row = y < E->TopMargin() ? -1 : (y - E->TopMargin()) / E->GetRowHeight();
        if (row != last) rows += (rows.empty() ? "" : " ") + std::to_string(row);
        last = row;
    }
    return rows;
}

// With wrapping at the window's width, the editor shows each row once after the restore wizard
// puts a text into a tab and after the window is made smaller and larger again: a repaint
// changes nothing.
TEST_F(MainWindowTest, RowsShowOnceAfterARestoreAndAResizeThatReWraps)
{
    PrepareQuietStart();
    Dir.Write("Kelvadore.ini", "[MAIN]\r\nTop=0\r\nLeft=0\r\nWidth=1000\r\nHeight=600\r\n[WRAP]\r\nAutoWrap=1\r\n");
    AnsiString sentences;
    for (int i = 1; i <= 24; ++i)
        sentences += "第" + AnsiString(i < 10 ? "0" : "") + std::to_string(i) + "文、表とソの確認です。";
    const AnsiString a = Dir.Write("a.htm", "<p>\r\n" + sentences + "\r\n</p>\r\n<p>二つ目の段落</p>\r\n");
    const AnsiString b = Dir.Write("b.htm", "<p>二枚目</p>\r\n");
    ForceDirectory(Folder + "/Temp");
    Dir.Write("Temp/1.tmp", "<html>\r\n<body>\r\n<p>復元</p>\r\n</body>\r\n</html>\r\n<!-- end -->\r\n");
    TIniFile records(Folder + "/Temp/Restore.dat");
    records.WriteString(Folder + "/Temp/1.tmp", "FullPath", Folder + "/restored.htm");
    records.WriteString(Folder + "/Temp/1.tmp", "LastTime", "26/12/12 13:05:09");
    records.WriteInteger(Folder + "/Temp/1.tmp", "Modified", 1);
    ShowModalHandler = [](TForm* Form) {
        auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form);
        if (!w) return mrCancel;
        w->Next->Click();
        if (w->RestoreList->ItemCount() > 0) w->RestoreList->Items(0)->SetSelected(true);
        for (int i = 0; i < 2 && w->Next->Enabled(); ++i) w->Next->Click();
        return mrNone;
    };
    TMain* m = Start();
    ShowModalHandler = nullptr;
    TEditor* memo = m->Memo;
    ASSERT_EQ(memo->Lines()->GetTextStr().substr(0, 8), "<html>\r\n");
    EXPECT_EQ(RowsARepaintChanges(memo), "") << "after the restore";

    m->AppInfo->Activate(a);
    m->AppInfo->Activate(b);
    m->AppInfo->Activate(a);
    memo->SetFocus();
    PressKey(memo, VK_END, ssCtrl);
    m->SetBounds(0, 0, 600, 330);
    Application->ProcessMessages();
    m->SetBounds(0, 0, 1000, 600);
    Application->ProcessMessages();
    EXPECT_EQ(RowsARepaintChanges(memo), "") << "after the resize";
    EXPECT_LE(memo->TopRow(), memo->ListCount());
}

TEST_F(MainWindowTest, StoredLayoutKeysTakeEffect)
{
    Dir.Write("Kelvadore.ini",
              "[EXPANSIONPANEL]\r\nVisible=1\r\nLastPage=99\r\n[MAINTOOLBAR]\r\nVisible=0\r\n[HTMLTOOLBAR]\r\nVisible=0\r\n"
              "[FILEBAR]\r\nLayoutType=1\r\nButtonRound=3\r\nSideToolBar=0\r\n[LEFTPANEL]\r\nVisible=0\r\n"
              "[SENSORPANEL]\r\nVisible=0\r\nMode=2\r\n[CARET]\r\nTabSpaceCount=8\r\nSelectionMode=1\r\n"
              "[WRAP]\r\nAutoWrap=1\r\nLimitedWrap=1\r\nWordCount=60\r\n[RULER]\r\nVisible=1\r\n[MARKS]\r\nDBSpace=1\r\nTab=1\r\n");
    TMain* m = Start();
    EXPECT_FALSE(m->ExpansionPanel->Visible());
    EXPECT_TRUE(m->RightSplitter->Visible());
    EXPECT_EQ(m->ExpansionPage(), 0);
    // With every tool bar hidden the cool bar is too low to show.
    EXPECT_FALSE(m->MainCoolBar->Visible());
    EXPECT_EQ(m->FileBarPanel->Align(), alBottom);
    EXPECT_EQ(m->FileBar->Tag, 3);
    EXPECT_FALSE(m->FileBarSideToolBar->Visible());
    EXPECT_FALSE(m->LeftPanel->Visible());
    EXPECT_FALSE(m->LeftSplitter->Visible());
    EXPECT_EQ(m->Memo->Caret()->TabSpaceCount(), 8);
    EXPECT_EQ(m->Memo->SelectionMode(), smBox);
    EXPECT_TRUE(m->Memo->WordWrap());
    EXPECT_EQ(m->Memo->WrapOption()->WrapByte(), 60);
    EXPECT_TRUE(m->Memo->Ruler()->Visible());
    EXPECT_TRUE(m->Memo->ExMarks()->DBSpaceMark()->Visible());
    EXPECT_FALSE(m->Memo->ExMarks()->SpaceMark()->Visible());
    EXPECT_TRUE(m->Memo->ExMarks()->TabMark()->Visible());
    Finish();
    // A mode stored while the sensor panel was hidden is not taken: the first kind goes back.
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("SENSORPANEL", "Mode", -1), 0);
    EXPECT_EQ(ini.ReadInteger("EXPANSIONPANEL", "LastPage", -1), 0);
}

// Hostile settings: sizes no screen shows and lists that claim two thousand million items.
TEST_F(MainWindowTest, SizesAreHeldToTheScreenAndListsToTheKeysThatExist)
{
    Screen->SetSizeForTesting(1280, 800);
    Dir.Write("Kelvadore.ini",
              "[MAIN]\r\nLeft=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n"
              "[LEFTPANEL]\r\nWidth=2147483647\r\n[EXPANSIONPANEL]\r\nWidth=2147483647\r\n"
              "[SENSORPANEL]\r\nHeight=2147483647\r\n[COOLBAR]\r\n0width=2147483647\r\n"
              "[BOOT]\r\nRestoreTabs=1\r\n[ClosedFileList]\r\ntotal=2000000000\r\n0=/a.htm\r\n"
              "[EDITOR]\r\nActiveFile=big.editor\r\n");
    Dir.Write("tabs.dat", "[ORDER]\r\ntotal=2000000000\r\n");
    Dir.Write("big.editor", "[RESERVEWORD]\r\ntotal=2000000000\r\n0=if\r\n1=else\r\n");
    TMain* m = Start();
    Screen->SetSizeForTesting(0, 0);
    EXPECT_LE(m->Width(), 1280);
    EXPECT_LE(m->Height(), 800);
    // The panels leave the editor room.
    EXPECT_LE(m->LeftPanel->Width() + m->ExpansionPanel->Width(), 1280 * 2 / 3);
    EXPECT_LE(m->SensorPanel->Height(), 400);
    for (int i = 0; i < m->MainCoolBar->BandCount(); ++i) EXPECT_LE(m->MainCoolBar->Bands(i)->Width(), 1280);
    EXPECT_EQ(m->AppInfo->ClosedFiles->Count(), 1);
    EXPECT_EQ(TabPaths(m), (std::vector<AnsiString>{"NewFile <0>"}));
    EXPECT_EQ(m->HTMLLexer->ReserveWordList()->Count(), 2);
}

TEST_F(MainWindowTest, MinimumSizeFollowsTheSidePanels)
{
    TMain* m = Start();
    m->LeftPanel->SetWidth(200);
    m->ExpansionPanel->SetWidth(180);
    m->SetBounds(m->Left(), m->Top(), 500, 400);
    m->SetBounds(m->Left(), m->Top(), 100, 100);
    EXPECT_EQ(m->Width(), 394);
    EXPECT_EQ(m->Height(), 200);
}

TEST_F(MainWindowTest, UnwritableProgramFolderGivesOneMessageAtStartAndOneAtClose)
{
    // Names taken by things that cannot be written: a file where the palette folder goes and a
    // folder where the settings file goes (permissions would not bind the superuser).
    Dir.Write("Colors", "");
    ::mkdir((Folder + "/Kelvadore.ini").c_str(), 0755);
    Start();
    ASSERT_EQ(Boxes.Boxes.size(), 2u);  // the missing script, and the palette it could not write
    EXPECT_EQ(Boxes.Boxes[1].Text, Folder + "/Colors/default.clr に書き込めません");
    EXPECT_TRUE(Window->Visible());
    ASSERT_TRUE(Finish());
    ASSERT_EQ(Boxes.Boxes.size(), 3u);
    EXPECT_EQ(Boxes.Boxes[2].Text, Folder + "/Kelvadore.ini に書き込めません");
}

// The favourite-colour window goes with the program after the main window has closed: a
// settings file that takes no write is reported once for both.
TEST_F(MainWindowTest, ASettingsFileThatTakesNoWriteIsReportedOnceAtTheEnd)
{
    PrepareQuietStart();
    Start();
    auto favourites = std::make_unique<TFavoriteColorForm>(nullptr);
    favourites->FavoriteColor->SetDrawStyle(1);
    Window->SetWidth(Window->Width() + 10);
    const AnsiString ini = Folder + "/Kelvadore.ini";
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    const size_t before = Boxes.Boxes.size();
    Window->Close();
    ASSERT_FALSE(Window->Visible());
    favourites.reset();
    Window.reset();
    ::chmod(ini.c_str(), 0644);
    ASSERT_EQ(Boxes.Boxes.size(), before + 1);
    EXPECT_EQ(Boxes.Boxes.back().Text, ini + " に書き込めません");
    EXPECT_EQ(TIniFile(ini).ReadString("FAVORITECOLOR", "DrawStyle", "none"), "none");
}

TEST_F(MainWindowTest, TabListRestoresTheLastActiveDocument)
{
    const AnsiString page = Dir.Write("page.htm", "<p>\r\n");
    Dir.Write("Kelvadore.ini", "[BOOT]\r\nRestoreTabs=1\r\nRestoreLastTab=1\r\n");
    TMain* m = Start();
    m->AppInfo->Activate(page);
    Finish();
    EXPECT_EQ(TMain::ReadIniString("tabs.dat", "LAST", "LastTab", ""), page);
    m = Start();
    EXPECT_EQ(m->Memo->Lines()->Text(), "<p>\r\n");
    EXPECT_EQ(m->Caption(), "KELVA DORE - page.htm");

    // A name that no value can hold is not stored, and the close says nothing of it.
    m->AppInfo->Activate(Dir.Write("line\nfeed.htm", ""));
    Finish();
    EXPECT_EQ(TMain::ReadIniString("tabs.dat", "LAST", "LastTab", "none"), "");
    for (const auto& box : Boxes.Boxes) EXPECT_EQ(box.Text.find("tabs.dat"), AnsiString::npos) << box.Text;
}

TEST_F(MainWindowTest, TabOrderIsWrittenAtCloseAndABrokenListStartsEmpty)
{
    const AnsiString a = Dir.Write("a.htm", "a\r\n");
    Dir.Write("Kelvadore.ini", "[BOOT]\r\nRestoreTabs=1\r\n");
    Dir.Write("tabs.dat", "[ORDER]\r\ntotal=2\r\n0=" + a + "\r\n1=" + Folder + "/gone.htm\r\n");
    TMain* m = Start();
    // The missing one is reported; the file that exists replaces the blank start-up document.
    EXPECT_EQ(TabPaths(m), (std::vector<AnsiString>{a}));
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_NE(Boxes.Boxes[1].Text.find("gone.htm"), AnsiString::npos);
    Finish();
    TIniFile tabs(Folder + "/tabs.dat");
    EXPECT_EQ(tabs.ReadInteger("ORDER", "total", -1), 1);
    EXPECT_EQ(tabs.ReadString("ORDER", "0", ""), a);

    tabs.WriteString("ORDER", "total", "two");
    Start();
    EXPECT_EQ(TabPaths(Window.get()), (std::vector<AnsiString>{"NewFile <0>"}));
    EXPECT_EQ(Boxes.Boxes.size(), 3u);  // the start-up warning of each start and the missing file
}

TEST_F(MainWindowTest, HandedOverPathsOpenInOrderAndTheListIsReset)
{
    const AnsiString a = Dir.Write("a.htm", "a\r\n");
    const AnsiString b = Dir.Write("b.htm", "b\r\n");
    TMain* m = Start();
    TStringList list;
    list.Add(a);
    list.Add(b);
    TMain::WriteIniList("Kelvadore.ini", "ParamList", &list, 2);
    m->Perform(WM_OPENPARAMLIST, 0, 0);
    EXPECT_EQ(TabPaths(m), (std::vector<AnsiString>{b, a}));
    EXPECT_EQ(m->Memo->Lines()->Text(), "b\r\n");
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("ParamList", "total", -1), 0);
    EXPECT_EQ(ini.ReadString("ParamList", "1", ""), b);
}

TEST_F(MainWindowTest, DroppedFilesActivateTheLastThatExists)
{
    const AnsiString a = Dir.Write("a.htm", "a\r\n");
    const AnsiString c = Dir.Write("c.htm", "c\r\n");
    TMain* m = Start();
    const std::vector<AnsiString> dropped{a, Folder + "/Temp", c};
    m->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
    EXPECT_EQ(m->Memo->Lines()->Text(), "c\r\n");
    EXPECT_TRUE(m->FileBar->Visible());
    const std::vector<AnsiString> folderLast{a, Folder + "/Temp"};
    m->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&folderLast), 0);
    EXPECT_EQ(m->Memo->Lines()->Text(), "c\r\n");
}

TEST_F(MainWindowTest, FilesDroppedOnTheEditorOpenAsOnTheWindow)
{
    const AnsiString a = Dir.Write("a.htm", "a\r\n");
    TMain* m = Start();
    TSimulatedDragData drag;
    drag.Files = {a};
    EXPECT_EQ(SimulateDragEnter(m->Memo, drag, ssLeft, 30, 10), DROPEFFECT_COPY);
    EXPECT_EQ(SimulateDrop(m->Memo, drag, ssLeft, 30, 10), DROPEFFECT_COPY);
    EXPECT_EQ(m->Memo->DroppedFiles()->Count(), 1);
    EXPECT_EQ(m->Memo->Lines()->Text(), "a\r\n");
}

TEST_F(MainWindowTest, CommandLineFileThatCannotBeReadIsReportedAndStartUpGoesOn)
{
    Window.reset(new TMain(nullptr));
    Window->CommandLinePaths = {Folder + "/missing.htm"};
    Window->Show();
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_NE(Boxes.Boxes[1].Text.find("missing.htm"), AnsiString::npos);
    EXPECT_TRUE(Window->Visible());
}

// A question of the start comes over the main window placed whole in the work area, its title
// bar included, although the window manager frames the window only after mapping it: whether the
// question comes while the window is being mapped (a file of the command line that is missing),
// with the frame the window manager says it will give, or once it is on the screen (the choice of
// the blank document's template), with the frame it gave.
TEST_F(MainWindowTest, AQuestionOfTheStartComesOverTheWindowWholeOnTheScreen)
{
    struct Restore {
        ~Restore() { SimulateWindowManagerFrame(0, 0, 0, 0); }
    } restore;
    PrepareQuietStart();
    ForceDirectory(Folder + "/Template");
    Dir.Write("Template/a.tpl", "a");
    Dir.Write("Template/b.tpl", "b");
    Dir.Write("Template/Template.ini", "[a.tpl]\r\nStarting=1\r\n[b.tpl]\r\nStarting=1\r\n");
    for (const bool whileMapping : {false, true}) {
        SCOPED_TRACE(whileMapping ? "while mapping" : "once on the screen");
        SimulateWindowManagerFrame(4, 24, 4, 4, whileMapping);
        Dir.Write("Kelvadore.ini", "[MAIN]\r\nLeft=0\r\nTop=0\r\nWidth=500\r\nHeight=400\r\n");
        int top = -1, frameTop = -1;
        auto asked = [&] {
            if (top >= 0) return;
            top = Window->Top();
            frameTop = Window->FrameRect().Top;
        };
        Boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) { asked(); };
        ShowModalHandler = [&](TForm*) {
            asked();
            return int(mrCancel);
        };
        Window.reset(new TMain(nullptr));
        if (whileMapping) Window->CommandLinePaths = {Folder + "/missing.htm"};
        Window->Show();
        ASSERT_TRUE(ProcessUntil([&] { return top >= 0; }));
        EXPECT_EQ(top, 24);
        EXPECT_EQ(frameTop, 0);
        Boxes.OnBox = nullptr;
        ShowModalHandler = nullptr;
        Window.reset();
    }
}

TEST_F(MainWindowTest, CloseIsRefusedWhileTheUpdateCheckRuns)
{
    Start();
    VersionCheckRunning = true;
    Window->Close();
    VersionCheckRunning = false;
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(Boxes.Boxes.back().Flags, MB_ICONINFORMATION | MB_OK);
    // Start-up records only the colour profile; the refused close writes no layout.
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("MAIN", "Width", -1), -1);
    EXPECT_TRUE(Finish());
}

TEST_F(MainWindowTest, ExitCommandClosesTheWindow)
{
    Start();
    Window->Exit1->Click();
    EXPECT_FALSE(Window->Visible());
    EXPECT_TRUE(FileExists(Folder + "/Kelvadore.ini"));
}

}  // namespace
