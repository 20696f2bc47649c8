// The row store's edit primitive: row replacement, line ends, marks and change records.
#include <gtest/gtest.h>

#include <functional>

#include "editor/RowTesting.h"
#include "editor/VEditor.h"

namespace {

using V = std::vector<std::string>;

// Fixture for one editor and the row store it owns; changes counts the editor's OnChange calls so
// each test can check how many change reports an edit gives. The members start in declaration
// order, so editorHolder must stay above editor and store, which dereference it.
struct Fixture : ::testing::Test {
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    TEditorScreenStrings& store = *editor.ListStore();
    int changes = 0;
    void SetUp() override
    {
        // The handler is set before any text is loaded, so the test of change reports can show
        // that loading text through SetTextStr reports nothing.
        editor.OnChange = [this](TObject*) { ++changes; };
    }
    TRowMarks Marks(std::initializer_list<TRowMark> ms)
    {
        TRowMarks m;
        for (TRowMark x : ms) m += x;
        return m;
    }
};

TEST_F(Fixture, UpdateListReplacesRowsWithTheRightLineEnds)
{
    // Each case replaces rows [row, row + count) of initial with s; rows gives the expected rows
    // as RowStrings writes them, "text|attr" with c for a CR LF end and e for the end of the text.
    struct Case {
        const char* name;
        std::string initial;
        int row, count;
        std::string s;
        V rows;
    } cases[] = {
        {"insert line into empty", "", 0, 0, "abc\r\n", {"abc|c"}},
        {"insert text into empty", "", 0, 0, "abc", {"abc|e"}},
        {"split the only row", "abc", 0, 1, "ab\r\ncd", {"ab|c", "cd|e"}},
        {"lone CR at the end keeps its line end", "", 0, 0, "abc\r", {"abc|c"}},
        {"lone LF and CR inside", "", 0, 0, "a\nb\rc", {"a|c", "b|c", "c|e"}},
        {"type into a middle row", "a\r\nb\r\nc", 1, 1, "bx\r\n", {"a|c", "bx|c", "c|e"}},
        {"join a row with the next line", "a\r\nb\r\nc\r\n", 0, 1, "a", {"ab|c", "c|c"}},
        {"delete whole middle line", "a\r\nb\r\nc", 1, 1, "", {"a|c", "c|e"}},
        {"insert before a row", "a\r\nb", 1, 0, "x\r\n", {"a|c", "x|c", "b|e"}},
        {"append after a final line end", "a\r\n", 1, 0, "b", {"a|c", "b|e"}},
        {"append after a last row without line end", "abc", 1, 0, "def", {"abcdef|e"}},
        {"append a line after a last row without line end", "abc", 1, 0, "\r\ndef", {"abc|c", "def|e"}},
        {"nothing to do", "a", 0, 0, "", {"a|e"}},
        {"range past the end is ignored", "a", 0, 2, "x", {"a|e"}},
    };
    // Each case reloads its own text, so a case never depends on the one before it. For example,
    // "split the only row" turns the single row "abc|e" into "ab|c" and "cd|e", and appending at
    // row 1 of "abc" joins into "abcdef|e".
    for (const Case& c : cases) {
        editor.Lines()->SetTextStr(c.initial);
        store.UpdateList(c.row, c.count, c.s);
        EXPECT_EQ(RowStrings(store), c.rows) << c.name;
    }
}

TEST_F(Fixture, EachChangeReportsOnceAndMarksTheDocumentModified)
{
    editor.Lines()->SetTextStr("a\r\nb\r\n");
    // SetTextStr neither reports a change nor marks the document modified; the one UpdateList
    // below does both, exactly once.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(editor.Modified());
    store.UpdateList(0, 1, "ax\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(editor.Modified());
    EXPECT_FALSE(store.DrawInfo().Valid);  // cleared at the end of the update
    EXPECT_EQ(editor.Row(), 0);
}

TEST_F(Fixture, MarksFollowTheText)
{
    // Deleting a marked line moves its mark to the row that takes its place.
    editor.Lines()->SetTextStr("a\r\nb\r\nc");
    // rm1 is put on row "b", and IncludeRowMarks adds it to the valid set that the end of the test
    // checks.
    store.SetRowMarks(1, Marks({rm1}));
    store.IncludeRowMarks(Marks({rm1}));
    // Row "b" is deleted, so "c" moves up to row 1 and takes its mark.
    store.UpdateList(1, 1, "");
    EXPECT_EQ(store.GetRowMarks(1), Marks({rm1}));
    // ... or to the new last row when it was the last line.
    store.UpdateList(1, 1, "");
    EXPECT_EQ(RowStrings(store), V({"a|c"}));
    EXPECT_EQ(store.GetRowMarks(0), Marks({rm1}));
    // Deleting the only row removes the mark from the valid set.
    store.UpdateList(0, 1, "");
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_TRUE(store.ValidRowMarks().Empty());
}

TEST_F(Fixture, SplittingAMarkedRowKeepsTheMarkWithTheTextAtColumnZero)
{
    // At column 0 the edit inserts an empty line above "abcd", so the mark moves with the text to
    // row 1. At column 2 the row is split and the mark stays on "ab" in row 0. Both ways give
    // three rows, with "z" last.
    for (int col : {0, 2}) {
        editor.Lines()->SetTextStr("abcd\r\nz");
        store.SetRowMarks(0, Marks({rm2}));
        editor.SetCol(col);
        store.UpdateList(0, 1, col == 0 ? "\r\nabcd\r\n" : "ab\r\ncd\r\n");
        ASSERT_EQ(store.GetCount(), 3);
        EXPECT_EQ(store.GetRowMarks(col == 0 ? 1 : 0), Marks({rm2})) << col;
        EXPECT_TRUE(store.GetRowMarks(col == 0 ? 0 : 1).Empty()) << col;
    }
    // Joining a marked row with the row above keeps the mark on the joined row.
    editor.Lines()->SetTextStr("ab\r\ncd\r\nz");
    store.SetRowMarks(1, Marks({rm4}));
    // Replacing "ab\r\n" by "ab" drops its line end, so row 0 joins "cd" and takes that row's
    // mark.
    store.UpdateList(0, 1, "ab");
    EXPECT_EQ(RowStrings(store), V({"abcd|c", "z|e"}));
    EXPECT_EQ(store.GetRowMarks(0), Marks({rm4}));
}

TEST_F(Fixture, ClearEmptiesEverything)
{
    editor.Lines()->SetTextStr("a\r\nb");
    store.UpdateList(0, 1, "x\r\n");
    store.IncludeRowMarks(Marks({rm1}));
    editor.SetRow(1);
    editor.SetCol(1);
    // Clear also drops undo and redo history, the caret position and the valid mark set, not only
    // the rows.
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_EQ(editor.Row(), 0);
    EXPECT_EQ(editor.Col(), 0);
    EXPECT_TRUE(store.ValidRowMarks().Empty());
}

TEST_F(Fixture, TwoEditorsOnOneStoreBothHearChanges)
{
    const std::unique_ptr<TEditor> otherHolder = MakeObject<TEditor>(nullptr);
    TEditor& other = *otherHolder;
    int otherChanges = 0;
    other.OnChange = [&](TObject*) { ++otherChanges; };
    // ExchangeList makes other a client of editor's store, so one UpdateList reports once to each
    // client.
    other.ExchangeList(&editor);
    EXPECT_EQ(other.ListStore(), &store);
    store.UpdateList(0, 0, "x");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(otherChanges, 1);
    {
        const std::unique_ptr<TEditor> thirdHolder = MakeObject<TEditor>(nullptr);
        TEditor& third = *thirdHolder;
        // A third client joins and is destroyed at the end of the block; the shared text must
        // survive that.
        third.ExchangeList(&editor);
    }
    EXPECT_EQ(editor.Lines()->GetTextStr(), "x");
}

// The rows are measured with the owner's tab size for every client: a change of it keeps each
// client's place on its byte, and another client's tab size leaves the shared rows as they are.
TEST_F(Fixture, TheOwnersTabSizeMeasuresTheRowsForEveryClient)
{
    const std::unique_ptr<TEditor> other = MakeObject<TEditor>(nullptr);
    other->ExchangeList(&editor);
    editor.WrapOption()->SetWrapByte(20);
    editor.SetWordWrap(true);
    editor.Caret()->SetTabSpaceCount(4);
    editor.Lines()->SetTextStr("x\t\t\tabcdef\t\tghijklmnop\r\nq");
    // Selection starts are byte offsets. Re-measuring the rows for a new tab size must keep them
    // on the same bytes, 4 and 16, even though the rows wrap differently.
    other->SetSelStart(4);    // before a
    editor.SetSelStart(16);   // before h
    editor.Caret()->SetTabSpaceCount(8);
    EXPECT_EQ(RowStrings(store), FreshRows(editor));
    EXPECT_EQ(other->SelStart(), 4);
    EXPECT_EQ(editor.SelStart(), 16);
    // Only the owner's tab size measures the shared rows, so the other client's size of 2 leaves
    // RowTabSize at 8.
    other->Caret()->SetTabSpaceCount(2);
    EXPECT_EQ(store.RowTabSize(), 8);
    EXPECT_EQ(RowStrings(store), FreshRows(editor));
    EXPECT_EQ(other->SelStart(), 4);
    EXPECT_EQ(editor.SelStart(), 16);
}

TEST_F(Fixture, AnEditThatReachesTheEmptyRowAfterAFullWrappedLineKeepsItsLineEnd)
{
    // Wrapped at 20, the 20 letters fill their row and leave an empty last row behind them.
    editor.WrapOption()->SetWrapByte(20);
    editor.SetWordWrap(true);
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::string text;
    } cases[] = {
        {"replace the full row by a line", [&] { store.UpdateList(0, 1, "xyz\r\n"); }, "xyz\r\n"},
        {"insert lines before the empty row", [&] { store.UpdateList(1, 0, "\r\nxyz\r\n"); },
         "abcdefghijklmnopqrst\r\nxyz\r\n"},
        {"put a line with a line end", [&] { editor.Lines()->Put(0, "xyz\r\n"); }, "xyz\r\n"},
        {"append after the text", [&] { store.UpdateList(store.GetCount(), 0, "uv"); }, "abcdefghijklmnopqrstuv"},
        {"delete the full row", [&] { store.UpdateList(0, 1, ""); }, ""},
    };
    for (const Case& c : cases) {
        editor.Lines()->SetTextStr("abcdefghijklmnopqrst");
        // Twenty letters at wrap 20 fill one wrapped row and leave an empty end-of-text row behind
        // it. Each edit below must leave the same rows a fresh load gives, and its undo and redo
        // must do the same.
        ASSERT_EQ(RowStrings(store), (V{"abcdefghijklmnopqrst|w", "|e"}));
        c.edit();
        EXPECT_EQ(editor.ListToStr(), c.text) << c.name;
        EXPECT_EQ(RowStrings(store), FreshRows(editor)) << c.name;
        editor.Undo();
        EXPECT_EQ(RowStrings(store), (V{"abcdefghijklmnopqrst|w", "|e"})) << c.name;
        editor.Redo();
        EXPECT_EQ(editor.ListToStr(), c.text) << c.name;
        EXPECT_EQ(RowStrings(store), FreshRows(editor)) << c.name;
    }
}

TEST_F(Fixture, AppendingAfterALastRowWithoutLineEndJoinsIt)
{
    editor.Lines()->SetTextStr("abc");
    // Row GetCount() is the insert point after the last row; with no line end there, "def" joins
    // "abc" into one line, and undo splits it back.
    store.UpdateList(store.GetCount(), 0, "def");
    EXPECT_EQ(editor.ListToStr(), "abcdef");
    EXPECT_EQ(editor.Lines()->GetCount(), 1);
    editor.Undo();
    EXPECT_EQ(RowStrings(store), (V{"abc|e"}));
}

TEST_F(Fixture, AnEditorDestroyedDuringTheNotificationIsNotReachedAgain)
{
    // Editors later in the client list than the one whose handler destroys them.
    TEditor* second = NewObject<TEditor>(nullptr);
    TEditor* third = NewObject<TEditor>(nullptr);
    second->ExchangeList(&editor);
    third->ExchangeList(&editor);
    int late = 0;
    second->OnChange = [&](TObject*) { ++late; };
    third->OnChange = [&](TObject*) { ++late; };
    // This handler destroys the clients that come after it in the list while the notification is
    // running, so neither may be called and ClientCount must fall to 1. A second Add then checks
    // that the store still works.
    editor.OnChange = [&](TObject*) {
        ++changes;
        delete second;
        second = nullptr;
        delete third;
        third = nullptr;
    };
    editor.Lines()->Add("abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(store.ClientCount(), 1);
    editor.Lines()->Add("def");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "abc\r\ndef\r\n");
}

TEST_F(Fixture, TheStoreOutlivesItsFirstClientAndGoesWithTheLast)
{
    TEditor* first = NewObject<TEditor>(nullptr);
    first->Lines()->SetTextStr("shared\r\n");
    editor.ExchangeList(first);
    // The store is shared-owned, so a weak pointer shows when it is freed. Deleting its first
    // client leaves editor holding it and editor becomes its client. Exchanging editor for another
    // store then frees it, because editor was the last client.
    const std::weak_ptr<TEditorScreenStrings> watch = editor.ListStore()->weak_from_this();
    delete first;
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(editor.Lines()->GetTextStr(), "shared\r\n");
    editor.Lines()->Add("more");
    EXPECT_EQ(editor.ListStore()->GetClient(), &editor);
    // Leaving it for another store frees it.
    const std::unique_ptr<TEditor> other = MakeObject<TEditor>(nullptr);
    editor.ExchangeList(other.get());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
