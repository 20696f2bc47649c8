// Owners and stacking of windows: a modal window belongs to the one that asked, a tool window to its owner form, and every window opens inside the screen's work area.
#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

void Activate(TForm* Form)
{
    Form->Show();
    ASSERT_TRUE(ProcessUntil([&] { return Form->Active(); }));
}

TEST(FormOwner, ModalWindowsBelongToTheWindowThatAsksAndStayAboveTheProgram)
{
    EnsureApplication();
    auto main = std::make_unique<TForm>(nullptr);
    MainFormScope scope(main.get());
    main->SetBounds(50, 50, 400, 300);
    Activate(main.get());

    // From the main window, with no window kept on top: the dialog belongs to the main window.
    auto dialog = std::make_unique<TForm>(nullptr);
    dialog->SetBounds(60, 60, 200, 100);
    TForm* owner = nullptr;
    bool above = true;
    {
        ModalScope modal([&](TForm* F) {
            owner = F->PopupParent();
            above = F->AboveAll();
            return mrOk;
        });
        dialog->ShowModal();
    }
    EXPECT_EQ(owner, main.get());
    EXPECT_FALSE(above);

    // From a stay-on-top window owned by the main window: the dialog belongs to the window that
    // asked, whatever its owner, and it stays above the stay-on-top window; a box opened from
    // the dialog belongs to the dialog.
    auto onTop = std::make_unique<TForm>(main.get());
    onTop->SetFormStyle(fsStayOnTop);
    onTop->SetBounds(70, 70, 300, 200);
    Activate(onTop.get());
    TForm* boxOwner = nullptr;
    TForm* nestedOwner = nullptr;
    bool toolOnTopDuringQuestion = true;
    bool dialogKeptOnTop = true;
    ASSERT_TRUE(WindowKeptOnTop(onTop.get()));
    {
        TMessageBoxRecorder boxes;
        boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) { boxOwner = ModalOwnerForm(); };
        auto nested = std::make_unique<TForm>(main.get());
        ModalScope modal([&](TForm* F) {
            if (F == nested.get()) {
                nestedOwner = F->PopupParent();
                return mrOk;
            }
            owner = F->PopupParent();
            above = F->AboveAll();
            toolOnTopDuringQuestion = WindowKeptOnTop(onTop.get());
            dialogKeptOnTop = WindowKeptOnTop(F);
            nested->ShowModal();
            return mrOk;
        });
        dialog->ShowModal();
        Application->MessageBox("text", "caption", MB_OK);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
    }
    EXPECT_EQ(owner, onTop.get());
    EXPECT_TRUE(above);
    // While the question is up, the window kept on top steps down among the ordinary ones (a
    // window manager may otherwise keep it over the question); then it is on top again.
    EXPECT_FALSE(toolOnTopDuringQuestion);
    // The dialog is above them by belonging to the window that asked, not by the window system's
    // keeping it above every program: the user who turns to another program sees that one.
    EXPECT_FALSE(dialogKeptOnTop);
    EXPECT_TRUE(WindowKeptOnTop(onTop.get()));
    EXPECT_TRUE(onTop->AboveAll());
    EXPECT_EQ(nestedOwner, dialog.get());
    EXPECT_EQ(boxOwner, onTop.get());
    // Shown again without a modal loop, the dialog is a free window again.
    dialog->Show();
    EXPECT_FALSE(dialog->AboveAll());
    dialog->Close();
    onTop->Close();
}

TEST(FormOwner, ToolWindowsAndDialogsBelongToTheirOwnerForm)
{
    EnsureApplication();
    auto main = std::make_unique<TForm>(nullptr);
    MainFormScope scope(main.get());
    main->SetBounds(50, 50, 400, 300);
    main->Show();
    auto other = std::make_unique<TForm>(nullptr);
    other->SetBounds(80, 80, 300, 200);
    other->Show();

    struct Case {
        const char* Name;
        TComponent* Owner;
        TFormBorderStyle Border;
        TForm* Expected;
    };
    const Case cases[] = {
        {"tool window of the application", Application, bsSizeToolWin, main.get()},
        {"tool window of another form", other.get(), bsToolWindow, other.get()},
        {"dialog of a control's owner chain", other.get(), bsDialog, other.get()},
        {"free window", other.get(), bsSizeable, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = new TForm(c.Owner);
        form->SetBorderStyle(c.Border);
        form->SetBounds(100, 100, 120, 80);
        form->Show();
        EXPECT_EQ(form->PopupParent(), c.Expected);
        delete form;
    }
}

TEST(FormOwner, EveryWindowOpensInsideTheWorkArea)
{
    EnsureApplication();
    Screen->SetSizeForTesting(800, 600);
    struct Restore {
        ~Restore() { Screen->SetSizeForTesting(0, 0); }
    } restore;
    // The program's first window, already framed.
    TForm first(nullptr);
    first.SetBounds(200, 200, 100, 100);
    first.Show();
    struct Case {
        const char* Name;
        int Left, Top, Width, Height;
    };
    const Case cases[] = {
        {"title bar above the screen", 100, -20, 300, 200},
        {"stored width at the int limit", 10, 10, 2147483647, 300},
        {"off the right and bottom", 790, 590, 300, 200},
        {"far to the left", -5000, 100, 300, 200},
        {"already inside", 120, 130, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        form.SetBounds(c.Left, c.Top, c.Width, c.Height);
        form.Show();
        const TRect frame = form.FrameRect();
        EXPECT_GE(frame.Left, 0);
        EXPECT_GE(frame.Top, 0);
        EXPECT_LE(frame.Right, 800);
        EXPECT_LE(frame.Bottom, 600);
        if (c.Width <= 300) {
            EXPECT_EQ(form.Width(), c.Width);
            EXPECT_EQ(form.Height(), c.Height);
        }
        if (std::string(c.Name) == "already inside") {
            // Left and Top place the client area: it stays, give or take the frame.
            EXPECT_LE(frame.Left, c.Left);
            EXPECT_GE(form.Left(), c.Left);
            EXPECT_LE(frame.Top, c.Top);
            EXPECT_GE(form.Top(), c.Top);
        }
    }
}

// A window stores its place as it closes and is given it again the next time: it must come back
// where it was, whatever kind of window it is, or it creeps by a frame each session.
TEST(FormOwner, AStoredPlaceBringsTheWindowBackWhereItWas)
{
    EnsureApplication();
    TForm main(nullptr);
    main.SetBounds(100, 100, 300, 200);
    main.Show();
    MainFormScope scope(&main);
    struct Kind {
        const char* Name;
        TFormBorderStyle Border;
        TFormStyle Style;
    };
    for (const Kind& k : {Kind{"window", bsSizeable, fsNormal}, Kind{"tool window", bsSizeToolWin, fsNormal},
                          Kind{"tool window on top", bsSizeToolWin, fsStayOnTop}, Kind{"dialog", bsDialog, fsNormal}}) {
        SCOPED_TRACE(k.Name);
        int left = 300, top = 200;
        for (int session = 0; session < 3; ++session) {
            TForm form(&main);
            form.SetBorderStyle(k.Border);
            form.SetFormStyle(k.Style);
            form.SetBounds(left, top, 200, 150);
            form.Show();
            // Read once the platform has placed it on the screen, as a user closes it.
            ASSERT_TRUE(ProcessUntil([&] { return form.Exposed(); }));
            ProcessPending();
            left = form.Left();
            top = form.Top();
            form.Close();
        }
        EXPECT_EQ(left, 300);
        EXPECT_EQ(top, 200);
    }
}

TEST(FormOwner, FramePositionPlacesTheTitleBar)
{
    EnsureApplication();
    TForm shown(nullptr);
    shown.SetBounds(100, 100, 200, 150);
    shown.Show();
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    form.SetFramePos(150, 160);
    form.Show();
    EXPECT_EQ(form.FrameRect().Left, 150);
    EXPECT_EQ(form.FrameRect().Top, 160);
    EXPECT_GE(form.Top(), 160);
    // Again once the window has had its frame.
    form.Close();
    form.SetFramePos(300, 310);
    form.Show();
    EXPECT_EQ(form.FrameRect().Left, 300);
    EXPECT_EQ(form.FrameRect().Top, 310);
}

// Closing the main window ends the program; an open window that keeps unsaved work is asked
// first, and when it refuses, the main window stays shown and keeps its documents.
TEST(FormOwner, AWindowThatRefusesToCloseKeepsTheMainWindowOpen)
{
    EnsureApplication();
    auto main = std::make_unique<TForm>(nullptr);
    MainFormScope scope(main.get());
    main->SetBounds(50, 50, 400, 300);
    int mainAsked = 0;
    main->OnCloseQuery = [&](TObject*, bool&) { ++mainAsked; };
    Activate(main.get());
    auto editor = std::make_unique<TForm>(main.get());
    editor->SetBounds(80, 80, 200, 150);
    int editorAsked = 0;
    editor->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++editorAsked;
        CanClose = false;
    };
    editor->Show();

    main->Close();
    EXPECT_EQ(editorAsked, 1);
    EXPECT_EQ(mainAsked, 0) << "the main window's documents were asked about before the refusal";
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(editor->Visible());

    // A hidden window has nothing to ask.
    editor->OnCloseQuery = nullptr;
    editor->Close();
    editor->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++editorAsked;
        CanClose = false;
    };
    main->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++mainAsked;
        CanClose = false;
    };
    main->Close();
    EXPECT_EQ(editorAsked, 1);
    EXPECT_EQ(mainAsked, 1);
}

// Closing the main window asks each other window first: a question one of them asks concerns it,
// not the active main window, and comes with it above the program's others (a window kept on top
// stepping down for it went behind the main window).
TEST(FormOwner, AQuestionAsAWindowClosesBelongsToThatWindow)
{
    EnsureApplication();
    auto main = std::make_unique<TForm>(nullptr);
    MainFormScope scope(main.get());
    main->SetBounds(50, 50, 400, 300);
    auto editor = std::make_unique<TForm>(main.get());
    editor->SetFormStyle(fsStayOnTop);
    editor->SetBounds(80, 80, 200, 150);
    editor->Show();
    Activate(main.get());
    auto question = std::make_unique<TForm>(editor.get());
    question->SetBounds(90, 90, 120, 80);
    TForm* questionOwner = nullptr;
    TForm* boxOwner = nullptr;
    bool editorOnTopDuringQuestion = true;
    TMessageBoxRecorder boxes;
    boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) { boxOwner = ModalOwnerForm(); };
    ModalScope modal([&](TForm* F) {
        questionOwner = F->PopupParent();
        editorOnTopDuringQuestion = WindowKeptOnTop(editor.get());
        return mrCancel;
    });
    editor->OnCloseQuery = [&](TObject*, bool& CanClose) {
        question->ShowModal();
        Application->MessageBox("text", "caption", MB_OK);
        CanClose = false;
    };
    main->Close();
    EXPECT_EQ(questionOwner, editor.get());
    EXPECT_EQ(boxOwner, editor.get());
    EXPECT_FALSE(editorOnTopDuringQuestion);
    EXPECT_TRUE(WindowKeptOnTop(editor.get()));
    // Once the window has had its say, a question of the main window is the main window's.
    editor->OnCloseQuery = nullptr;
    main->OnCloseQuery = [&](TObject*, bool& CanClose) {
        Application->MessageBox("text", "caption", MB_OK);
        CanClose = false;
    };
    main->Close();
    EXPECT_EQ(boxOwner, main.get());
    editor->Close();
}

// A window without a frame that the program shows for itself (an About box) belongs to its owner
// form and opens above the windows kept on top, which come back on top once it goes.
TEST(FormOwner, AFramelessPopUpOpensAboveTheWindowsKeptOnTop)
{
    EnsureApplication();
    auto main = std::make_unique<TForm>(nullptr);
    MainFormScope scope(main.get());
    main->SetBounds(50, 50, 400, 300);
    Activate(main.get());
    auto tool = std::make_unique<TForm>(main.get());
    tool->SetBorderStyle(bsSizeToolWin);
    tool->SetFormStyle(fsStayOnTop);
    tool->SetBounds(100, 100, 200, 150);
    tool->Show();
    ASSERT_TRUE(WindowKeptOnTop(tool.get()));
    auto popup = std::make_unique<TForm>(main.get());
    popup->SetBorderStyle(bsNone);
    popup->SetBounds(80, 80, 300, 200);
    popup->Show();
    EXPECT_EQ(popup->PopupParent(), main.get());
    EXPECT_FALSE(WindowKeptOnTop(tool.get()));
    popup->Close();
    EXPECT_TRUE(WindowKeptOnTop(tool.get()));
    tool->Close();
}

}  // namespace

// A dialog, a window that asks modally and a tool window carry a close box alone in their frame;
// a main or free window keeps minimise and maximise.
TEST(FormFrame, DialogsAndToolWindowsCarryACloseBoxOnly)
{
    EnsureApplication();
    TForm main(nullptr);
    MainFormScope scope(&main);
    main.SetBounds(50, 50, 400, 300);
    main.Show();
    EXPECT_EQ(main.BorderIcons(), biSystemMenu | biMinimize | biMaximize);
    struct Case {
        const char* Name;
        TFormBorderStyle Border;
        TFormStyle Style;
        TBorderIcons Expected;
    };
    const Case cases[] = {
        {"dialog", bsDialog, fsNormal, biSystemMenu},
        {"sizeable tool window on top", bsSizeToolWin, fsStayOnTop, biSystemMenu},
        {"tool window", bsToolWindow, fsNormal, biSystemMenu},
        {"free window", bsSizeable, fsNormal, biSystemMenu | biMinimize | biMaximize},
        {"borderless window", bsNone, fsNormal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(&main);
        form.SetBorderStyle(c.Border);
        form.SetFormStyle(c.Style);
        form.SetBounds(100, 100, 200, 150);
        form.Show();
        EXPECT_EQ(form.BorderIcons(), c.Expected);
        form.Close();
    }
    // A sizeable window shown modally asks as a dialog does.
    TForm asking(&main);
    asking.SetBounds(100, 100, 200, 150);
    TBorderIcons whileAsking = 0;
    ModalScope modal([&](TForm* F) {
        whileAsking = F->BorderIcons();
        return mrOk;
    });
    asking.ShowModal();
    EXPECT_EQ(whileAsking, biSystemMenu);
}

// A window manager frames a window only once it has mapped it: the program's first window, placed
// before any frame is known, still ends with its whole frame, title bar included, in the work area.
TEST(FormOwner, AWindowFramedAfterItShowsEndsInsideTheWorkArea)
{
    EnsureApplication();
    Screen->SetSizeForTesting(800, 600);
    SimulateWindowManagerFrame(4, 24, 4, 4);
    struct Restore {
        ~Restore()
        {
            SimulateWindowManagerFrame(0, 0, 0, 0);
            Screen->SetSizeForTesting(0, 0);
        }
    } restore;
    // A stored place far above the screen and as wide as a number can say.
    TForm form(nullptr);
    form.SetBounds(100, -5000, 2147483647, 300);
    form.Show();
    ASSERT_TRUE(ProcessUntil([&] { return form.Exposed(); }));
    ProcessPending();  // the place is mended after the expose
    const TRect frame = form.FrameRect();
    EXPECT_EQ(frame.Top, 0);
    EXPECT_GE(frame.Left, 0);
    EXPECT_LE(frame.Right, 800);
    EXPECT_LE(frame.Bottom, 600);
    EXPECT_EQ(form.Top(), 24);  // the client area under the title bar
}
