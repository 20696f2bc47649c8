// Undo and redo of row replacements, with the caret and the limits of the history.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/RowTesting.h"
#include "editor/VEditor.h"

namespace {

struct UndoFixture : ::testing::Test {
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    TEditorScreenStrings& store = *editor.ListStore();
    AnsiString Text() { return editor.Lines()->GetTextStr(); }
    TRowAttribute LastAttr() { return store.GetRows(store.GetCount() - 1); }
};

TEST_F(UndoFixture, TypingIntoAnEmptyEditorUndoesAndRedoes)
{
    store.UpdateList(0, 0, "abc\r\ndef");
    EXPECT_EQ(Text(), "abc\r\ndef");
    editor.Undo();
    EXPECT_EQ(store.GetCount(), 0);
    editor.Redo();
    EXPECT_EQ(Text(), "abc\r\ndef");
    EXPECT_EQ(LastAttr(), raEof);
}

TEST_F(UndoFixture, DeletedLinesComeBackWithTheirLineEnds)
{
    for (const std::string text : {"a\r\nb\r\n", "a\r\nb"}) {
        editor.Lines()->SetTextStr(text);
        editor.Lines()->Delete(1);
        editor.Lines()->Delete(0);
        EXPECT_EQ(store.GetCount(), 0);
        editor.Undo();
        editor.Undo();
        EXPECT_EQ(Text(), text);
        editor.Redo();
        editor.Undo();
        EXPECT_EQ(Text(), text);
    }
}

TEST_F(UndoFixture, CaretReturnsToWhereItWas)
{
    editor.Lines()->SetTextStr("abc\r\ndef\r\n");
    editor.SetRow(1);
    editor.SetCol(2);
    store.UpdateList(1, 1, "deXf\r\n");
    editor.SetRow(1);
    editor.SetCol(3);
    editor.Undo();
    EXPECT_EQ(Text(), "abc\r\ndef\r\n");
    EXPECT_EQ(editor.Row(), 1);
    EXPECT_EQ(editor.Col(), 2);  // before the edit
    editor.SetRow(0);
    editor.Redo();
    EXPECT_EQ(Text(), "abc\r\ndeXf\r\n");
    EXPECT_EQ(editor.Row(), 1);  // where it stood before the undo
    EXPECT_EQ(editor.Col(), 3);
}

TEST_F(UndoFixture, RedoListSurvivesRedoButNotAnEdit)
{
    editor.Lines()->SetTextStr("a\r\n");
    store.UpdateList(0, 1, "b\r\n");
    store.UpdateList(0, 1, "c\r\n");
    editor.Undo();
    editor.Undo();
    editor.Redo();
    EXPECT_TRUE(editor.CanRedo());
    EXPECT_EQ(Text(), "b\r\n");
    store.UpdateList(0, 1, "d\r\n");
    EXPECT_FALSE(editor.CanRedo());
}

// Steps of megabytes (a replace-all and its undo) are freed beside the edit that drops them: the
// history is the same as with small ones.
TEST_F(UndoFixture, AnEditDropsTheRedoOfALargeReplacement)
{
    AnsiString page, upper;
    for (int i = 0; i < 80000; ++i) page += "<p>row " + std::to_string(i) + "</p>\r\n";
    upper = page;
    for (size_t at = 0; (at = upper.find("<p>", at)) != AnsiString::npos; at += 3) upper[at + 1] = 'P';
    ASSERT_GE(page.size(), size_t{1} << 20);
    editor.Lines()->SetTextStr(page);
    store.UpdateList(0, store.GetCount(), upper);
    editor.Undo();
    EXPECT_TRUE(Text() == page);
    EXPECT_TRUE(editor.CanRedo());
    // The undo brought back every row and left room for more: a row added now moves no array.
    EXPECT_GT(store.GetCapacity(), store.GetCount());
    store.UpdateList(0, 1, "x<p>row 0</p>\r\n");
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_TRUE(Text() == "x" + page);
    editor.Undo();
    EXPECT_TRUE(Text() == page);
    EXPECT_FALSE(editor.CanUndo());
    editor.Redo();
    EXPECT_TRUE(Text() == "x" + page);
    EXPECT_FALSE(editor.CanRedo());
}

TEST_F(UndoFixture, HistoryKeepsTheNewestEntriesUpToTheLimit)
{
    editor.SetUndoListMax(10);
    EXPECT_EQ(editor.UndoListMax(), 64);
    store.UpdateList(0, 0, "0\r\n");
    for (int i = 1; i <= 65; ++i) store.UpdateList(0, 1, std::to_string(i) + "\r\n");
    int undone = 0;
    while (editor.CanUndo()) {
        editor.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 64);
    EXPECT_EQ(Text(), "1\r\n");
}

TEST_F(UndoFixture, EveryStepRoundTripsOnMixedEdits)
{
    // A sequence of edits of all shapes: undoing all and redoing all must reproduce each state.
    editor.Lines()->SetTextStr("一行目\r\ntwo\r\nthree");
    std::vector<AnsiString> states{Text()};
    auto edit = [&](int row, int count, const AnsiString& s) {
        store.UpdateList(row, count, s);
        states.push_back(Text());
    };
    edit(1, 1, "t\r\nw\r\no\r\n");
    edit(0, 2, "");
    edit(0, 1, "joined");
    edit(store.GetCount() - 1, 1, "thr\r\nee");
    edit(0, store.GetCount(), "all new\r\n");
    for (size_t i = states.size() - 1; i > 0; --i) {
        editor.Undo();
        EXPECT_EQ(Text(), states[i - 1]) << i;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        editor.Redo();
        EXPECT_EQ(Text(), states[i]) << i;
    }
}

TEST_F(UndoFixture, EditsUnderWordBreakRewrapAsAFreshLoadAndUndoExactly)
{
    // With WordBreak a short row's cut depends on text further on, so an edit can move cuts in
    // rows above the edited one.
    auto typeAtStart = [&](int row, const AnsiString& s) { store.UpdateList(row, 1, s + store.Get(row)); };
    struct Case {
        const char* name;
        std::string text;
        std::function<void()> edits;
        int steps;
    } cases[] = {
        {"empty the last row, then type at the top", std::string(40, 'a'),
         [&] {
             store.UpdateList(store.GetCount() - 1, 1, "");
             typeAtStart(0, "b");
         },
         2},
        {"a delimiter far down, then a letter at the top", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         [&] {
             typeAtStart(3, "-");
             typeAtStart(0, "!");
         },
         2},
        {"a blank in row 3, then row 2's first letter", std::string(60, 'a'),
         [&] {
             typeAtStart(3, " ");
             store.UpdateList(2, 1, "b" + store.Get(2).substr(1));
         },
         2},
    };
    for (const Case& c : cases) {
        editor.SetWordWrap(false);
        editor.WrapOption()->SetWrapByte(20);
        editor.WrapOption()->SetWordBreak(true);
        editor.SetWordWrap(true);
        editor.Lines()->SetTextStr(c.text);
        c.edits();
        EXPECT_EQ(RowStrings(store), FreshRows(editor)) << c.name;
        const AnsiString edited = Text();
        for (int i = 0; i < c.steps; ++i) {
            editor.Undo();
            EXPECT_EQ(RowStrings(store), FreshRows(editor)) << c.name << " undo " << i;
        }
        EXPECT_EQ(Text(), c.text) << c.name;
        for (int i = 0; i < c.steps; ++i) editor.Redo();
        EXPECT_EQ(Text(), edited) << c.name;
        EXPECT_EQ(RowStrings(store), FreshRows(editor)) << c.name;
    }
}

}  // namespace

namespace {

// A group is one step past the history's limit, in whatever order its changes touch the rows;
// the caret goes back to where the first change found it; nested pairs make one step, and an
// undo inside an open group takes back what the group did so far.
TEST_F(UndoFixture, AGroupIsOneStepWhateverItsChanges)
{
    editor.SetUndoListMax(64);
    editor.Lines()->SetTextStr("head\r\n");
    store.UpdateList(1, 0, "typed\r\n");
    AnsiString rows;
    for (int i = 0; i < 100; ++i) rows += "row " + std::to_string(i) + "\r\n";
    store.UpdateList(2, 0, rows);
    const AnsiString original = "head\r\ntyped\r\n" + rows;
    ASSERT_EQ(Text(), original);
    editor.SetRow(50);
    editor.SetCol(1);
    {
        TUndoGroupLock outer(editor.GetUndoObj());
        TUndoGroupLock inner(editor.GetUndoObj());
        // From the bottom up, then rows inserted at the top and the last row removed.
        for (int r = 101; r >= 2; --r) store.UpdateList(r, 1, "changed\r\n");
        store.UpdateList(0, 0, "new\r\n");
        editor.Lines()->Delete(editor.Lines()->GetCount() - 1);
    }
    const AnsiString changed = Text();
    ASSERT_NE(changed, original);
    EXPECT_EQ(editor.GetUndoObj()->UndoCount(), 3);  // the typing, the rows and the group
    editor.Undo();
    EXPECT_EQ(Text(), original);
    EXPECT_EQ(editor.Row(), 50);
    EXPECT_EQ(editor.Col(), 1);
    editor.Undo();
    EXPECT_EQ(Text(), "head\r\ntyped\r\n");
    editor.Redo();
    editor.Redo();
    EXPECT_EQ(Text(), changed);

    editor.Lines()->SetTextStr("a\r\nb\r\n");
    editor.GetUndoObj()->BeginGroup();
    store.UpdateList(0, 1, "x\r\n");
    store.UpdateList(1, 1, "y\r\n");
    editor.Undo();
    EXPECT_EQ(Text(), "a\r\nb\r\n");
    store.UpdateList(0, 1, "z\r\n");
    store.UpdateList(1, 1, "w\r\n");
    editor.GetUndoObj()->EndGroup();
    EXPECT_EQ(Text(), "z\r\nw\r\n");
    editor.Undo();
    EXPECT_EQ(Text(), "a\r\nb\r\n");
    EXPECT_FALSE(editor.CanUndo());
}

}  // namespace
