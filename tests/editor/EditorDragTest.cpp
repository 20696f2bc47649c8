// Drag and drop on the editor: text and files dropped from outside, its own selection moved or copied, and its selection dragged out.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "editor/EditorEx.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

class EditorDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 700, 400);
        Editor = NewObject<TEditorEx>(Form.get());
        Editor->SetBounds(0, 0, 640, 300);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(Form.get());
        Form->Show();
        Editor->SetFocus();
        Editor->Update();
    }
    void TearDown() override
    {
        DragLoopHandler = nullptr;
        Form.reset();
    }

    void Load(const AnsiString& Text) { Editor->Lines()->SetTextStr(Text); }
    AnsiString Text() const { return Editor->Lines()->GetTextStr(); }
    // A client point on the left half of the cell at (Row, Col).
    int X(int Col) const { return Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth() + 1; }
    int Y(int Row) const { return Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight() + 2; }
    void Select(int Row1, int Col1, int Row2, int Col2)
    {
        Editor->SetRowCol(Row1, Col1);
        Editor->InitSelection();
        Editor->SetRowCol(Row2, Col2);
        Editor->SetSelection();
    }
    static TSimulatedDragData TextDrag(const AnsiString& S)
    {
        TSimulatedDragData d;
        d.HasText = true;
        d.Text = S;
        return d;
    }
    static TSimulatedDragData OwnDrag()
    {
        TSimulatedDragData d;
        d.ThisDrag = true;
        return d;
    }

    std::unique_ptr<TForm> Form;
    TEditorEx* Editor = nullptr;  // owned by the form
};

TEST_F(EditorDragTest, TextFromOutsideGoesInWhereItIsDroppedAndTheCaretFollowsThePointer)
{
    Load("abc\r\ndef");
    Editor->SetRowCol(0, 0);
    const TSimulatedDragData drag = TextDrag("日本\r\nX");  // converted to the platform's text and back
    EXPECT_EQ(SimulateDragEnter(Editor, drag, ssLeft, X(1), Y(0), DROPEFFECT_COPY), DROPEFFECT_COPY);
    EXPECT_EQ(Editor->Row(), 0);
    EXPECT_EQ(Editor->Col(), 1);
    EXPECT_EQ(SimulateDragMove(Editor, drag, ssLeft, X(2), Y(1), DROPEFFECT_COPY), DROPEFFECT_COPY);
    EXPECT_EQ(Editor->Row(), 1);
    EXPECT_EQ(Editor->Col(), 2);
    // A program that offers to move its text is told it was copied.
    EXPECT_EQ(SimulateDrop(Editor, drag, ssLeft, X(2), Y(1)), DROPEFFECT_COPY);
    EXPECT_EQ(Text(), "abc\r\nde日本\r\nXf");
    EXPECT_EQ(Editor->Row(), 2);
    EXPECT_EQ(Editor->Col(), 1);
    Editor->Undo();  // one step
    EXPECT_EQ(Text(), "abc\r\ndef");
}

TEST_F(EditorDragTest, TextDroppedOnASelectionGoesInWithoutReplacingIt)
{
    Load("abc\r\ndef");
    Select(0, 0, 0, 2);
    const TSimulatedDragData drag = TextDrag("Z");
    SimulateDragEnter(Editor, drag, ssLeft, X(1), Y(0));
    EXPECT_EQ(SimulateDrop(Editor, drag, ssLeft, X(1), Y(0)), DROPEFFECT_COPY);  // inside the selection
    EXPECT_EQ(Text(), "aZbc\r\ndef");
    EXPECT_FALSE(Editor->Selected());
}

TEST_F(EditorDragTest, ADragThatEntersAndLeavesPutsTheCaretAndTheFocusBack)
{
    Load("abc\r\ndef");
    Editor->SetRowCol(1, 1);
    const TSimulatedDragData drag = TextDrag("Z");
    SimulateDragEnter(Editor, drag, ssLeft, X(3), Y(0));
    SimulateDragMove(Editor, drag, ssLeft, X(0), Y(0));
    EXPECT_EQ(Editor->Col(), 0);
    SimulateDragLeave(Editor);
    EXPECT_EQ(Editor->Row(), 1);
    EXPECT_EQ(Editor->Col(), 1);
    EXPECT_TRUE(Editor->Focused());  // it had the focus before the drag came in
    EXPECT_EQ(Text(), "abc\r\ndef");

    // A drag from another program while no window of this one had the focus borrows it only.
    SetFocus(0);
    ASSERT_FALSE(Editor->Focused());
    SimulateDragEnter(Editor, drag, ssLeft, X(2), Y(0));
    EXPECT_TRUE(Editor->Focused());
    SimulateDragLeave(Editor);
    EXPECT_FALSE(Editor->Focused());
    EXPECT_EQ(Editor->Row(), 1);
    EXPECT_EQ(Editor->Col(), 1);
}

TEST_F(EditorDragTest, DroppedFilesFillTheListAndFireTheEventWithClientCoordinates)
{
    Load("abc");
    struct Call {
        std::vector<AnsiString> Files;
        std::vector<AnsiString> Listed;
        int KeyState;
        TPoint Point;
    };
    std::vector<Call> calls;
    Editor->OnDropFiles = [&](TObject* Sender, HDROP Drop, int KeyState, TPoint Point) {
        EXPECT_EQ(Sender, Editor);
        TStringList* list = Editor->DroppedFiles();
        std::vector<AnsiString> listed;
        for (int i = 0; i < list->Count(); ++i) listed.push_back(list->Get(i));
        calls.push_back({*Drop, listed, KeyState, Point});
    };
    TSimulatedDragData files;
    files.Files = {"/tmp/ページ.html", "/tmp/with space/b.css"};
    files.HasText = true;  // a file manager offers the names as text too: files win
    files.Text = "file:///tmp/x";
    EXPECT_EQ(SimulateDragEnter(Editor, files, ssLeft, X(1), Y(0)), DROPEFFECT_COPY);
    EXPECT_EQ(SimulateDrop(Editor, files, ssLeft | ssCtrl, X(2), Y(0)), DROPEFFECT_COPY);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Files, files.Files);
    EXPECT_EQ(calls[0].Listed, files.Files);  // filled before the event fires
    EXPECT_TRUE(calls[0].KeyState & MK_CONTROL);
    EXPECT_TRUE(calls[0].KeyState & MK_LBUTTON);
    EXPECT_EQ(calls[0].Point.x, X(2));
    EXPECT_EQ(calls[0].Point.y, Y(0));
    EXPECT_EQ(Text(), "abc");

    TSimulatedDragData one;
    one.Files = {"/tmp/c.txt"};
    SimulateDragEnter(Editor, one, ssLeft, X(0), Y(0));
    SimulateDrop(Editor, one, ssLeft, X(0), Y(0));
    ASSERT_EQ(Editor->DroppedFiles()->Count(), 1);
    EXPECT_EQ(Editor->DroppedFiles()->Get(0), "/tmp/c.txt");
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditorDragTest, AReadOnlyEditorRefusesTextButTakesFiles)
{
    Load("abc");
    Editor->SetReadOnly(true);
    EXPECT_EQ(SimulateDragEnter(Editor, TextDrag("Z"), ssLeft, X(1), Y(0)), DROPEFFECT_NONE);
    EXPECT_EQ(SimulateDrop(Editor, TextDrag("Z"), ssLeft, X(1), Y(0)), DROPEFFECT_NONE);
    EXPECT_EQ(Text(), "abc");
    TSimulatedDragData files;
    files.Files = {"/tmp/a.txt"};
    EXPECT_EQ(SimulateDragEnter(Editor, files, ssLeft, X(1), Y(0)), DROPEFFECT_COPY);
    EXPECT_EQ(SimulateDrop(Editor, files, ssLeft, X(1), Y(0)), DROPEFFECT_COPY);
    EXPECT_EQ(Editor->DroppedFiles()->Count(), 1);
}

// The editor's own selection dragged and dropped on it: moved, copied with Ctrl, or nothing
// when dropped inside itself; the loop handler plays the user's part.
TEST_F(EditorDragTest, OwnSelectionIsMovedCopiedOrLeftWhenDroppedOnItself)
{
    struct Case {
        const char* Name;
        int DropRow, DropCol;
        TShiftState Keys;
        const char* Want;
        int WantRow, WantCol;
        bool WantSelected;
    } cases[] = {
        {"moved", 1, 5, ssLeft, "two\r\nthreeone ", 1, 9, false},
        {"copied with Ctrl", 1, 5, ssLeft | ssCtrl, "one two\r\nthreeone ", 1, 9, false},
        {"moved along its row", 0, 6, ssLeft, "twone o\r\nthree", 0, 6, false},
        {"dropped inside", 0, 2, ssLeft, "one two\r\nthree", 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("one two\r\nthree");
        Select(0, 4, 0, 0);  // "one ", caret at its start
        int moveEffect = -1;
        DragLoopHandler = [&](TWinControl* Origin, int Allowed) {
            EXPECT_EQ(Origin, Editor);
            EXPECT_EQ(Allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
            SimulateDragEnter(Editor, OwnDrag(), c.Keys, X(1), Y(0));
            moveEffect = SimulateDragMove(Editor, OwnDrag(), c.Keys, X(c.DropCol), Y(c.DropRow));
            return SimulateDrop(Editor, OwnDrag(), c.Keys, X(c.DropCol), Y(c.DropRow));
        };
        // Whoever follows the caret is told last of the place and selection the drop left.
        int noticeStart = -1, noticeLength = -1;
        Editor->OnCaretMoved = [&](TObject*) {
            noticeStart = Editor->SelStart();
            noticeLength = Editor->SelLength();
        };
        SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(0), Y(0));
        Editor->OnCaretMoved = nullptr;
        EXPECT_EQ(moveEffect, (c.Keys & ssCtrl) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);  // the cursor tells
        EXPECT_EQ(Text(), c.Want);
        EXPECT_EQ(Editor->Row(), c.WantRow);
        EXPECT_EQ(Editor->Col(), c.WantCol);
        EXPECT_EQ(Editor->Selected(), c.WantSelected);
        EXPECT_EQ(noticeStart, Editor->SelStart());
        EXPECT_EQ(noticeLength, Editor->SelLength());
        EXPECT_FALSE(Editor->DraggingOut());
        if (std::string(c.Want) != "one two\r\nthree") {
            Editor->Undo();  // a move or copy is one step
            EXPECT_EQ(Text(), "one two\r\nthree");
        }
    }
}

// Text dragged out reaches the other program in the platform's text; whatever that program
// does, the text stays here, selected, and the caret goes back where it was before the press.
TEST_F(EditorDragTest, SelectionDraggedOutStaysWhateverTheTargetDoes)
{
    auto other = NewObject<TEditorEx>(Form.get());
    other->SetBounds(0, 310, 300, 80);
    other->SetParent(Form.get());
    auto plain = NewObject<TEditor>(Form.get());  // takes no drops
    plain->SetBounds(320, 310, 300, 80);
    plain->SetParent(Form.get());
    struct Case {
        const char* Name;
        int Answer;  // what the loop reports as the target's choice
        bool DropOnOther;
        bool PassOverItself;
    } cases[] = {
        {"copied by another window", DROPEFFECT_COPY, true, false},
        {"moved by another program", DROPEFFECT_MOVE, false, true},
        {"refused", DROPEFFECT_NONE, false, false},
        {"cancelled after passing over the editor", DROPEFFECT_NONE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("日本語 text\r\nsecond");
        other->Lines()->SetTextStr("");
        Editor->SetRowCol(1, 3);
        Select(0, 7, 0, 0);  // "日本語 " with the caret at its start
        std::string utf8;
        int refused = -1;
        DragLoopHandler = [&](TWinControl*, int) {
            utf8 = CurrentDragTextUtf8();
            refused = SimulateDragEnter(plain, OwnDrag(), ssLeft, 10, 10);
            if (c.PassOverItself) {
                SimulateDragEnter(Editor, OwnDrag(), ssLeft, X(2), Y(1));
                SimulateDragLeave(Editor);
            }
            if (c.DropOnOther) {
                SimulateDragEnter(other, OwnDrag(), ssLeft, 20, 10);
                SimulateDrop(other, OwnDrag(), ssLeft, 20, 10);
            }
            return c.Answer;
        };
        SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(2), Y(0));
        EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"日本語 "));
        EXPECT_EQ(refused, DROPEFFECT_NONE);
        EXPECT_EQ(Text(), "日本語 text\r\nsecond");
        EXPECT_TRUE(Editor->Selected());
        EXPECT_EQ(Editor->SelText(), "日本語 ");
        EXPECT_EQ(Editor->Row(), 0);  // where the press found it, before the press moved it
        EXPECT_EQ(Editor->Col(), 0);
        EXPECT_EQ(other->Lines()->GetTextStr(), c.DropOnOther ? "日本語 " : "");
    }
}

TEST_F(EditorDragTest, NoDragOutWithoutAMovableSelectionOrInTheEditorsOwnDragMode)
{
    int loops = 0;
    DragLoopHandler = [&](TWinControl*, int) { return ++loops, DROPEFFECT_NONE; };
    Load("one two");
    Select(0, 4, 0, 0);
    Editor->Caret()->SetSelDragMode(dmAutomatic);
    SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(0), Y(0));
    SimulateMouse(Editor, WM_LBUTTONUP, 0, X(0), Y(0));
    Editor->Caret()->SetSelDragMode(dmManual);
    Select(0, 4, 0, 0);
    Editor->SetSelectionMode(smBox);
    SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(0), Y(0));
    SimulateMouse(Editor, WM_LBUTTONUP, 0, X(0), Y(0));
    Editor->SetSelectionMode(smLine);
    Select(0, 4, 0, 0);
    Editor->SetReadOnly(true);
    SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(0), Y(0));
    SimulateMouse(Editor, WM_LBUTTONUP, 0, X(0), Y(0));
    EXPECT_EQ(loops, 0);
    Editor->SetReadOnly(false);
    Select(0, 4, 0, 0);
    SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(0), Y(0));
    EXPECT_EQ(loops, 1);
}

// Moving a selection against a reference: the selected bytes taken out of the text and put in
// again at the drop point (padded with blanks when it lies beyond its row's end).
TEST(EditorMoveSelection, MatchesTheTextModel)
{
    EnsureApplication();
    auto e = MakeObject<TEditorEx>(nullptr);
    std::mt19937 rng(1313);
    const char* pieces[] = {"a", "b", " ", "日", "本", "x"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        // Rows of characters; each character's byte length, for column and offset arithmetic.
        std::vector<std::vector<AnsiString>> rows(static_cast<size_t>(1 + pick(4)));
        for (auto& r : rows)
            for (int i = pick(7); i > 0; --i) r.push_back(pieces[pick(6)]);
        AnsiString text;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (auto& ch : rows[i]) text += ch;
            if (i + 1 < rows.size()) text += "\r\n";
        }
        e->Lines()->SetTextStr(text);
        auto colOf = [&](int r, int k) {
            int c = 0;
            for (int i = 0; i < k; ++i) c += static_cast<int>(rows[r][i].size());
            return c;
        };
        auto offsetOf = [&](int r, int k) {
            int o = 0;
            for (int i = 0; i < r; ++i) o += colOf(i, static_cast<int>(rows[i].size())) + 2;
            return o + colOf(r, k);
        };
        int r1 = pick(static_cast<int>(rows.size())), k1 = pick(static_cast<int>(rows[r1].size()) + 1);
        int r2 = pick(static_cast<int>(rows.size())), k2 = pick(static_cast<int>(rows[r2].size()) + 1);
        if (offsetOf(r1, k1) == offsetOf(r2, k2)) continue;
        e->SetRowCol(r1, colOf(r1, k1));
        e->InitSelection();
        e->SetRowCol(r2, colOf(r2, k2));
        e->SetSelection();
        const int a = std::min(offsetOf(r1, k1), offsetOf(r2, k2));
        const int b = std::max(offsetOf(r1, k1), offsetOf(r2, k2));
        const int dr = pick(static_cast<int>(rows.size()));
        const int dk = pick(static_cast<int>(rows[dr].size()) + 1);
        const int pad = dk == static_cast<int>(rows[dr].size()) ? pick(3) : 0;
        const int o = offsetOf(dr, dk);
        SCOPED_TRACE(testing::Message() << "round " << round << " sel " << a << ".." << b << " drop " << dr << ","
                                        << colOf(dr, dk) + pad);
        AnsiString want = text;
        if (o < a || o >= b) {
            const AnsiString sel = text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
            want.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
            const int at = o > a ? o - (b - a) : o;
            want.insert(static_cast<size_t>(at), AnsiString(static_cast<size_t>(pad), ' ') + sel);
        }
        e->MoveSelection(dr, colOf(dr, dk) + pad);
        EXPECT_EQ(e->Lines()->GetTextStr(), want);
        EXPECT_FALSE(e->Selected());
        if (e->Lines()->GetTextStr() != text) {
            e->Undo();
            EXPECT_EQ(e->Lines()->GetTextStr(), text);
        }
    }
}

// Under word break a drop re-wraps from some rows above the drop point, which may be cut
// otherwise: the caret, behind the dropped text, is counted from a place no re-wrap moves.
TEST(EditorMoveSelection, TheCaretEndsBehindTheDropWhenTheRowsAboveAreCutAgain)
{
    EnsureApplication();
    auto e = MakeObject<TEditorEx>(nullptr);
    e->WrapOption()->SetWrapByte(30);
    e->WrapOption()->SetWordBreak(true);
    e->SetWordWrap(true);
    const AnsiString text = AnsiString(40, 'w') + " abc" + AnsiString(60, 'w');
    e->Lines()->SetTextStr(text);
    e->SetSelStart(20);
    const int row = e->Row(), col = e->Col();
    e->SetSelStart(40);
    e->SetSelLength(4);
    e->MoveSelection(row, col);
    EXPECT_EQ(e->Lines()->GetTextStr(), AnsiString(20, 'w') + " abc" + AnsiString(80, 'w'));
    EXPECT_EQ(e->SelStart(), 24);
}

}  // namespace
