// Fixtures of the application tests: a temporary program folder and a main window driven offscreen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"
#include "win/ShellRun.h"
#include "win/Sound.h"

// The full paths of the open documents, leftmost tab first.
inline std::vector<AnsiString> TabPaths(const TMain* M)
{
    std::vector<AnsiString> paths;
    for (const TAppInfo::TTabItem* item : M->AppInfo->Tabs) paths.push_back(item->FullPath);
    return paths;
}

// A key as the user presses it on a control, the modifiers first; Typed is what it types.
inline void PressKey(TWinControl* Control, int VirtKey, TShiftState Shift = 0, const AnsiString& Typed = AnsiString())
{
    if (Shift & ssCtrl) SimulateKey(Control, true, VK_CONTROL, Shift);
    if (Shift & ssShift) SimulateKey(Control, true, VK_SHIFT, Shift);
    SimulateKeyStroke(Control, VirtKey, Shift, Typed);
    if (Shift & ssShift) SimulateKey(Control, false, VK_SHIFT, Shift & ~ssShift);
    if (Shift & ssCtrl) SimulateKey(Control, false, VK_CONTROL, 0);
}

// Points the program folder at a fresh temporary folder for the test.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = Dir.Path();
        Folder.pop_back();
        SetProgramFolder(Folder);
        // A program folder always holds the smart-edit definitions; without them the window
        // says so at every start. Tests of smart edit write their own.
        Dir.Write("sedit.dat", "");
    }
    void TearDown() override { SetProgramFolder(""); }

    AnsiString Ini() const { return Dir.Read("Kelvadore.ini"); }

    TempDir Dir;
    AnsiString Folder;  // without the trailing '/'
};

// A main window over the temporary program folder; message boxes are recorded.
class MainWindowTest : public ProgramFolderTest {
protected:
    // Puts the main script and the style-inspector folder in place, so that no start-up warning
    // comes.
    void PrepareQuietStart()
    {
        ForceDirectory(Folder + "/kvs");
        ForceDirectory(Folder + "/Inspector");
        Dir.Write("kvs/basic.kvs", "");
    }
    // Creates and shows the window: its creation and the start-up that runs as it shows, but not
    // what waits until it is on the screen.
    TMain* ShowWindow()
    {
        Window.reset(new TMain(nullptr));
        Window->Show();
        return Window.get();
    }
    // Creates and shows the window and runs the event loop until the start is over, what waits
    // for the window to be on the screen included, as before a user can do anything.
    TMain* Start()
    {
        ShowWindow();
        WaitForTheStart();
        return Window.get();
    }
    // Runs the event loop until the start of the window just shown is over, what waits for the
    // window to be on the screen included: the mark set here runs in one go with those waits.
    void WaitForTheStart()
    {
        bool started = false;
        Window->AfterExposed([&started] { started = true; });
        EXPECT_TRUE(ProcessUntil([&started] { return started; }));
    }
    // Makes the file Name of the program folder, empty, the window's active document, opening it
    // unless it is that already: its extension tells a style sheet from a page.
    void OpenDocument(const AnsiString& Name)
    {
        const AnsiString path = Folder + "/" + Name;
        if (Window->AppInfo->GetActivePath() == path) return;
        Dir.Write(Name, "");
        Window->AppInfo->OpenFile(path, true);
        EXPECT_EQ(Window->AppInfo->GetActivePath(), path);
    }
    // Closes the window as the user does and deletes it; true when it closed.
    bool Finish()
    {
        Window->Close();
        const bool closed = !Window->Visible();
        Window.reset();
        return closed;
    }
    // The answers a test gave for the user go first: they may refer to the test's own variables,
    // and nothing the window does as it closes is to reach them.
    void TearDown() override
    {
        ShowModalHandler = nullptr;
        OpenDialogHandler = nullptr;
        SaveDialogHandler = nullptr;
        ColorDialogHandler = nullptr;
        SelectDirectoryHandler = nullptr;
        PrintDialogHandler = nullptr;
        PrinterSetupDialogHandler = nullptr;
        ShellRequestHandler = nullptr;
        TrashHandler = nullptr;
        MovePathHandler = nullptr;
        DragLoopHandler = nullptr;
        PlaySoundHandler = nullptr;
        Window.reset();
        ProgramFolderTest::TearDown();
    }

    TMessageBoxRecorder Boxes;
    std::unique_ptr<TMain> Window;
};

// The main window started quietly at 900 x 600, for tests that run its commands and answer the
// windows and file dialogs those show.
class CommandWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        M->SetBounds(100, 80, 900, 600);
        Memo = M->Memo;
    }
    TMain* M = nullptr;
    TEditor* Memo = nullptr;
};

// The main window shown at a usable size with its editor focused, driven by keys.
class EditorWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        M->SetBounds(0, 0, 1000, 700);
        M->Memo->SetFocus();
    }
    void Key(int VirtKey, TShiftState Shift = 0, const AnsiString& Typed = AnsiString())
    {
        PressKey(M->Memo, VirtKey, Shift, Typed);
    }
    AnsiString Text() const { return M->Memo->Lines()->Text(); }
    TMain* M = nullptr;
};
