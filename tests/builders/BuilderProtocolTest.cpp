// The builders' shared protocol: placement against the owner, Escape, and how a result goes in.
#include <gtest/gtest.h>

#include <memory>

#include "builders/BuilderProtocol.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// Smallest builder for the protocol: a 300 x 200 window that places itself against its owner as it
// is shown, so the modal handler sees it already placed.
class ProbeBuilder : public TBuilderForm {
public:
    ProbeBuilder(TComponent* AOwner, bool Centred) : TBuilderForm(AOwner, Centred)
    {
        SetBounds(0, 0, 300, 200);
        OnShow = [this](TObject*) { PlaceAgainstOwner(); };
    }
    AnsiString Result;  // empty unless something sets it
};

// Each test gets an 800 x 600 owner at 100,80 holding a 400 x 200 editor, on a screen of 1600 x
// 1200.
class BuilderProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Room for the 800 x 600 owner and its builders: windows are kept inside the screen.
        Screen->SetSizeForTesting(1600, 1200);
        Owner = std::make_unique<TForm>(nullptr);
        Owner->SetBounds(100, 80, 800, 600);
        Editor = NewObject<TEditor>(Owner.get());
        Editor->SetBounds(0, 0, 400, 200);
        Editor->SetParent(Owner.get());
        Owner->Show();
    }
    void TearDown() override
    {
        // The modal handler is cleared before the owner and its editor are destroyed, then the
        // screen size is given back as 0 x 0.
        ShowModalHandler = nullptr;
        Owner.reset();
        Screen->SetSizeForTesting(0, 0);
    }
    std::unique_ptr<TForm> Owner;
    TEditor* Editor = nullptr;
};

TEST_F(BuilderProtocolTest, ABuilderSitsBelowRightOfItsOwnerOrCentredOnIt)
{
    struct Case {
        bool Centred;
        int Left, Top;
    };
    // Where the window goes, outer frame against outer frame: 50 pixels right of and below the
    // owner's corner, or centred on it.
    const TRect owner = Owner->FrameRect();
    // Centred case: (800 - 300) / 2 = 250 across and (600 - 200) / 2 = 200 down from the owner's
    // frame corner.
    for (const Case& c : {Case{false, 50, 50}, Case{true, (800 - 300) / 2, (600 - 200) / 2}}) {
        ProbeBuilder builder(Owner.get(), c.Centred);
        TPoint at{-1, -1};
        ShowModalHandler = [&](TForm* F) {
            at = {F->FrameRect().Left, F->FrameRect().Top};
            // Cancel ends the modal run at once; the handler only records where the frame was.
            return mrCancel;
        };
        builder.ShowModal();
        EXPECT_EQ(at.x - owner.Left, c.Left) << c.Centred;
        EXPECT_EQ(at.y - owner.Top, c.Top) << c.Centred;
    }
}

TEST_F(BuilderProtocolTest, EscapeFromAnyControlClosesLikeCancel)
{
    ProbeBuilder builder(Owner.get(), false);
    auto* edit = new TEdit(&builder);
    edit->SetParent(&builder);
    int result = -1;
    ShowModalHandler = [&](TForm* F) {
        edit->SetFocus();
        SimulateKeyStroke(edit, 'A', 0, "a");  // an ordinary key leaves it open
        EXPECT_TRUE(F->ModalResult() == mrNone);
        SimulateKeyStroke(edit, VK_ESCAPE, 0);
        result = F->ModalResult();
        // mrNone is returned so the result read is the one Escape set on the form, not one the
        // handler chose.
        return mrNone;
    };
    builder.ShowModal();
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(builder.Result.empty());
}

TEST_F(BuilderProtocolTest, AListResultReplacesTheSelectionLineByLineAsOneUndoStep)
{
    Editor->Lines()->SetTextStr("abcXYZdef");
    Editor->SetSelStart(3);
    Editor->SetSelLength(3);
    TStringList lines;
    lines.Add("<MAP NAME=\"m\">");
    lines.Add("</MAP>");
    EXPECT_TRUE(InsertBuilderLines(Editor, &lines));
    EXPECT_EQ(Editor->Lines()->Text(), "abc<MAP NAME=\"m\">\r\n</MAP>\r\ndef");
    // 3 characters before the selection, 14 for the MAP line, 2 for its CR LF, 6 for </MAP> and 2
    // more give 27, just before def.
    EXPECT_EQ(Editor->SelStart(), 3 + 14 + 2 + 6 + 2);  // the caret after the insertion
    EXPECT_TRUE(Editor->Modified());
    // A single Undo brings back XYZ and removes both lines, so the whole insertion is one undo
    // step.
    Editor->Undo();
    EXPECT_EQ(Editor->Lines()->Text(), "abcXYZdef");
}

TEST_F(BuilderProtocolTest, AnEmptyResultInsertsNothing)
{
    Editor->Lines()->SetTextStr("keep");
    Editor->SetSelStart(0);
    Editor->SetSelLength(4);
    Editor->SetModified(false);
    TStringList none;
    EXPECT_FALSE(InsertBuilderLines(Editor, &none));
    EXPECT_FALSE(InsertBuilderResult(Editor, ""));
    // A null editor gives false as well, and nothing is written anywhere.
    EXPECT_FALSE(InsertBuilderResult(nullptr, "x"));
    EXPECT_EQ(Editor->Lines()->Text(), "keep");
    EXPECT_EQ(Editor->SelLength(), 4);
    EXPECT_FALSE(Editor->Modified());
    // Nothing entered the undo list, and the selection and the cleared modified flag stay as set.
    EXPECT_FALSE(Editor->CanUndo());
}

}  // namespace
