// The editor control's window behaviour, row accessors and text copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

// Fixture: a shown form with two editors, Editor above and Other below, so the focus can be moved
// off Editor; Editor's OnDrawLine hook appends the index of every row it paints to Drawn.
class EditorControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 500, 400);
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetBounds(0, 0, 400, 200);
        Editor->SetParent(Form.get());
        Other = NewObject<TEditor>(Form.get());
        Other->SetBounds(0, 210, 400, 100);
        Other->SetParent(Form.get());
        // Only the row index argument is kept, so Drawn lists the painted rows in paint order.
        Editor->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int Index, const TRect&, bool) {
            Drawn.push_back(Index);
        };
        Form->Show();
        // Update runs the pending first paint now, so it is not counted by a later step.
        Editor->Update();
    }
    void TearDown() override { Form.reset(); }
    // Fills Editor with Rows lines, each ending in CRLF (Rows 3 gives "row 0\r\nrow 1\r\nrow
    // 2\r\n"), paints at once and then clears Drawn, so any row recorded afterwards comes from the
    // step under test.
    void Load(int Rows)
    {
        AnsiString s;
        for (int i = 0; i < Rows; ++i) s += "row " + std::to_string(i) + "\r\n";
        Editor->Lines()->SetTextStr(s);
        Editor->Invalidate();
        Editor->Update();
        Drawn.clear();
    }

    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;
    TEditor* Other = nullptr;
    std::vector<int> Drawn;
};

// Each case sends one mouse message to Editor while Other holds the focus; presses in the client
// area and non-client presses with wParam 1 must take the focus, while the non-client press with
// wParam 2 and a plain move must not.
TEST_F(EditorControlTest, ButtonPressesGiveTheFocus)
{
    struct Case {
        UINT Msg;
        WPARAM WParam;
        bool Focus;
    } cases[] = {
        {WM_LBUTTONDOWN, 0, true},      {WM_RBUTTONDOWN, 0, true},      {WM_MBUTTONDOWN, 0, true},
        {WM_NCLBUTTONDOWN, 1, true},    {WM_NCRBUTTONDOWN, 1, true},    {WM_NCMBUTTONDOWN, 1, true},
        {WM_NCLBUTTONDOWN, 2, false},   {WM_MOUSEMOVE, 0, false},
    };
    for (const Case& c : cases) {
        // Every case starts from an unfocused Editor; the assert stops the loop if it does not,
        // since the expectation would then prove nothing.
        Other->SetFocus();
        ASSERT_FALSE(Editor->Focused());
        Editor->Perform(c.Msg, c.WParam, MAKELPARAM(10, 10));
        // The left press gets its release, so it is not left pending into the next case.
        if (c.Msg == WM_LBUTTONDOWN) Editor->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(Editor->Focused(), c.Focus) << std::hex << c.Msg << " " << c.WParam;
    }
}

// The window class asks for no repaint of the whole client area on a size change (the editor
// re-measures and paints itself); double clicks stay on.
TEST_F(EditorControlTest, WindowClassDoesNotRedrawOnResize)
{
    // Probe only opens the protected CreateParams to the test; it has no owner and is never shown.
    struct Probe : TEditor {
        explicit Probe(TComponent* AOwner) : TEditor(AOwner) {}
        using TEditor::CreateParams;
    };
    const auto probe = MakeObject<Probe>(nullptr);
    TCreateParams params;
    probe->CreateParams(params);
    EXPECT_EQ(params.WindowClass.style & (CS_HREDRAW | CS_VREDRAW), 0u);
    EXPECT_NE(params.WindowClass.style & CS_DBLCLKS, 0u);
}

TEST_F(EditorControlTest, AChangeLargerThanTheScreenRepaintsTheTextAreaAtOnce)
{
    Load(3);
    AnsiString many;
    // Three screens' worth of lines, e.g. thirty "new" lines when RowCount is 10, so the change is
    // larger than the visible area.
    for (int i = 0; i < 3 * Editor->RowCount(); ++i) many += "new\r\n";
    Editor->ListStore()->UpdateList(0, 0, many);
    // Painted by the change itself, before the event loop runs.
    ASSERT_FALSE(Drawn.empty());
    // The first row painted is the top visible row: the paint began at the top of the view.
    EXPECT_EQ(Drawn.front(), Editor->TopRow());
}

TEST_F(EditorControlTest, NothingIsDrawnWhileLinesAreUpdated)
{
    Load(5);
    // Between BeginUpdate and EndUpdate nothing is painted, even when Invalidate and Update force
    // it.
    Editor->Lines()->BeginUpdate();
    Editor->Lines()->Add("more");
    Editor->Invalidate();
    Editor->Update();
    EXPECT_TRUE(Drawn.empty());
    Editor->Lines()->EndUpdate();
    // After EndUpdate the held-back repaint still happens.
    Editor->Update();
    EXPECT_FALSE(Drawn.empty());
}

TEST_F(EditorControlTest, RowAccessorsReadOneFieldAndAnswerNeutrallyOutOfRange)
{
    Editor->Lines()->SetTextStr("a\r\nb");
    TEditorScreenStrings& s = *Editor->ListStore();
    // Each setter writes one field of row 1, and the matching GetList accessor must return exactly
    // that value.
    s.SetPrevRows(1, raWrapped);
    s.SetBrackets(1, 3);
    s.SetElements(1, 7);
    s.SetWrappedBytes(1, 2);
    s.SetRemains(1, 200);
    s.SetTokens(1, 21);
    s.SetPrevTokens(1, 22);
    s.PutDataStr(1, "state");
    EXPECT_EQ(Editor->GetListPrevRow(1), raWrapped);
    EXPECT_EQ(Editor->GetListBracket(1), 3);
    EXPECT_EQ(Editor->GetListElement(1), 7);
    EXPECT_EQ(Editor->GetListWrappedByte(1), 2);
    EXPECT_EQ(Editor->GetListRemain(1), 200);
    EXPECT_EQ(Editor->GetListToken(1), 21);
    EXPECT_EQ(Editor->GetListPrevToken(1), 22);
    EXPECT_EQ(Editor->GetListDataString(1), "state");
    const TRowAttributeData d = Editor->GetListData(1);
    // Row is raEof although PrevRows was set to raWrapped, so the two are separate fields.
    EXPECT_EQ(d.Row, raEof);
    EXPECT_EQ(d.Bracket, 3);
    EXPECT_EQ(d.DataStr, "state");

    // Before the first row, one past the last and far beyond all give the neutral answers: Row
    // raEof, Bracket -2, empty data, PrevRow raCrlf, token 0.
    for (int row : {-1, 2, 1000}) {
        const TRowAttributeData n = Editor->GetListData(row);
        EXPECT_EQ(n.Row, raEof) << row;
        EXPECT_EQ(n.Bracket, -2) << row;
        EXPECT_TRUE(n.DataStr.empty()) << row;
        EXPECT_EQ(Editor->GetListBracket(row), -2);
        EXPECT_EQ(Editor->GetListPrevRow(row), raCrlf);
        EXPECT_EQ(Editor->GetListToken(row), 0);
        EXPECT_TRUE(Editor->GetListDataString(row).empty());
    }
}

TEST_F(EditorControlTest, SelectedTextIntoABufferNeverPastItsSize)
{
    Editor->Lines()->SetTextStr("hello\r\nworld");
    Editor->SetSelection(3, 6);  // "lo" CR LF "wo"
    char buf[16];
    struct Case {
        int Size;
        int Result;
        std::string Text;
    } cases[] = {{16, 6, "lo\r\nwo"}, {7, 6, "lo\r\nwo"}, {4, 3, "lo\r"}, {1, 0, ""}};
    for (const Case& c : cases) {
        // Refilled every round so text left from an earlier case cannot make a short copy look
        // right.
        std::fill(std::begin(buf), std::end(buf), 'x');
        EXPECT_EQ(Editor->GetSelTextBuf(buf, c.Size), c.Result) << c.Size;
        EXPECT_EQ(std::string(buf), c.Text) << c.Size;
    }
    // A zero or negative size writes nothing and returns 0.
    for (int size : {0, -5}) {
        buf[0] = 'x';
        EXPECT_EQ(Editor->GetSelTextBuf(buf, size), 0);
        EXPECT_EQ(buf[0], 'x');  // not even the zero
    }
}

TEST_F(EditorControlTest, RowListsToTextAndToAStream)
{
    // At wrap byte 20 with word wrap on, the 25-byte line splits into screen rows of 20 and 5
    // bytes.
    Editor->WrapOption()->SetWrapByte(20);
    Editor->SetWordWrap(true);
    Editor->Lines()->SetTextStr(std::string(25, 'a') + "\r\nb");
    TMemoryStream stream;
    Editor->ListToStream(&stream);
    // Every screen row a line of its own, the wrapped one included.
    const std::string written(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    EXPECT_EQ(written, std::string(20, 'a') + "\r\naaaaa\r\nb\r\n");

    // A free-standing list: row 0 flagged raWrapped, row 1 left as added, row 2 raEof.
    TEditorStringList list;
    list.Add("x");
    list.SetRows(0, raWrapped);
    list.Add("y");
    list.Add("z");
    list.SetRows(2, raEof);
    // A wrapped row runs into the next with no break, an ordinary row ends with CRLF and nothing
    // follows the raEof row, giving "xy\r\nz".
    EXPECT_EQ(Editor->ListToStr(&list), "xy\r\nz");
}

TEST_F(EditorControlTest, ReadOnlyWithASelectionShowsTheDefaultCursor)
{
    Editor->Caret()->Cursors()->SetDefaultCursor(crArrow);
    Editor->Lines()->SetTextStr("abc");
    Editor->SetSelection(0, 2);
    // Read-only with a selection present: the mouse cursor becomes the caret's default cursor, set
    // to crArrow above.
    Editor->SetReadOnly(true);
    EXPECT_TRUE(Editor->ReadOnly());
    EXPECT_EQ(Editor->Cursor(), crArrow);
    Editor->SetReadOnly(false);
    EXPECT_FALSE(Editor->ReadOnly());
}

}  // namespace
