// Word wrap with the Japanese line-break rules, and re-wrapping the whole store.
#include <gtest/gtest.h>

#include <random>

#include "editor/VEditor.h"

namespace {

using V = std::vector<std::string>;

struct WrapFixture : ::testing::Test {
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    TEditorScreenStrings& store = *editor.ListStore();
    TEditorWrapOption& opt = *editor.WrapOption();

    void SetUp() override
    {
        opt.SetWrapByte(20);
        editor.SetWordWrap(true);
    }
    // Rows as "text|attr".
    V Rows()
    {
        V out;
        for (int r = 0; r < store.GetCount(); ++r) out.push_back(store.Get(r) + "|" + "cwe?"[store.GetRows(r)]);
        return out;
    }
    std::vector<int> Widths()
    {
        std::vector<int> out;
        for (int r = 0; r < store.GetCount(); ++r) out.push_back(editor.ExpandListLength(r));
        return out;
    }
};

TEST_F(WrapFixture, OptionsClampAndNotifyOncePerChange)
{
    int changes = 0;
    TEditorWrapOption o;
    o.OnChange = [&](TObject*) { ++changes; };
    o.SetWrapByte(10);
    EXPECT_EQ(o.WrapByte(), 20);
    o.SetWrapByte(300);
    EXPECT_EQ(o.WrapByte(), 250);
    o.SetWrapByte(250);
    EXPECT_EQ(changes, 2);
    o.BeginUpdate();
    o.SetLeading(true);
    o.SetWordBreak(true);
    o.EndUpdate();
    EXPECT_EQ(changes, 3);
    // The default line-break strings, byte for byte.
    EXPECT_EQ(o.FollowStr().size(), 56u);
    EXPECT_EQ(o.LeadStr(), "\x81\x69\x81\x6D\x81\x6F\x81\x75\x81\x77([{\xA2");
    EXPECT_EQ(o.PunctuationStr(), "\x81\x41\x81\x42\x81\x43\x81\x44,.\xA1\xA4");
    EXPECT_EQ(o.FollowStr().substr(0, 4), "\x81\x41\x81\x42");
    EXPECT_EQ(o.FollowStr().substr(40), "!),.:;?]}\xA1\xA3\xA4\xA5\xB0\xDE\xDF");
    EXPECT_EQ(o.FollowStr().substr(36, 4), "\x81\x76\x81\x78");
}

TEST_F(WrapFixture, BreakRules)
{
    const std::string a45(45, 'a');
    const std::string a20(20, 'a');
    const std::string kanji = "漢";  // double-byte
    struct Case {
        const char* name;
        std::function<void(TEditorWrapOption&)> set;
        std::string text;
        std::vector<int> widths;
    } cases[] = {
        {"plain letters", nullptr, a45, {20, 20, 5}},
        {"exactly one row", nullptr, a20, {20, 0}},
        {"exactly one row, follow ret mark", [](TEditorWrapOption& o) { o.SetFollowRetMark(true); }, a20, {20}},
        {"double-byte character is never split", nullptr, std::string(19, 'a') + kanji + "bb", {19, 4}},
        {"word break goes back to the blank", [](TEditorWrapOption& o) { o.SetWordBreak(true); },
         std::string(15, 'a') + " " + std::string(10, 'b'), {16, 10}},
        {"word without a break is cut at a third", [](TEditorWrapOption& o) { o.SetWordBreak(true); },
         std::string(60, 'a'), {6, 6, 6, 6, 6, 6, 6, 18}},
        {"punctuation hangs", [](TEditorWrapOption& o) { o.SetFollowPunctuation(true); },
         a20 + "。。x", {22, 3}},
        {"a row never ends with an opening bracket", [](TEditorWrapOption& o) { o.SetLeading(true); },
         std::string(18, 'a') + "「ab", {18, 4}},
        {"a row never begins with a closing bracket", [](TEditorWrapOption& o) { o.SetLeading(true); },
         std::string(19, 'a') + "」b", {18, 4}},
        {"closing brackets never push left of four fifths", [](TEditorWrapOption& o) { o.SetLeading(true); },
         std::string(14, 'a') + "」」」」」」」」", {16, 14}},
        {"a tab never crosses the wrap column", nullptr, std::string(17, 'a') + "\tbc", {20, 2}},
    };
    for (const Case& c : cases) {
        TEditorWrapOption fresh;
        fresh.SetWrapByte(20);
        opt.Assign(&fresh);
        if (c.set) c.set(opt);
        editor.Lines()->SetTextStr(c.text + "\r\n");
        EXPECT_EQ(Widths(), c.widths) << c.name;
        ASSERT_FALSE(Rows().empty());
        EXPECT_EQ(store.GetRows(store.GetCount() - 1), raCrlf) << c.name;
        EXPECT_EQ(editor.Lines()->GetTextStr(), c.text + "\r\n") << c.name;
        EXPECT_EQ(store.WrapCount(c.text), static_cast<int>(c.widths.size())) << c.name;
    }
}

TEST_F(WrapFixture, ListSplittingEdges)
{
    TEditorStringList l;
    store.StrToWrapList("", &l);
    EXPECT_EQ(l.GetCount(), 1);
    store.StrToWrapList("ab\r\n", &l);
    EXPECT_EQ(l.GetCount(), 1);
}

// The rows a key brings into a long wrapped line are made into a list that goes with the key: its
// array stays on the heap, which earlier keys left touched, while the store's own array, which
// lives and grows, lies in pages of its own.
TEST_F(WrapFixture, TheRowsOfAKeyInALongLineTakeNoPagesOfTheirOwn)
{
    const std::string line(1200000, 'x');  // 60,000 rows at 20 columns, some 1.4 MB of entries
    TEditorStringList l;
    store.StrToWrapList(line, &l);
    ASSERT_GE(l.GetCount(), 60000);
    EXPECT_FALSE(l.ArrayInPages());
    editor.Lines()->SetTextStr(line);
    EXPECT_TRUE(store.ArrayInPages());
    const int middle = store.GetCount() / 2;
    store.UpdateList(middle, 1, "y" + store.Get(middle));
    EXPECT_TRUE(store.ArrayInPages());
    EXPECT_EQ(editor.Lines()->GetTextStr(), line.substr(0, 20 * middle) + "y" + line.substr(20 * middle));
}

// Wrapped rows of a large text lie in pages of their own; switched off, its lines fit on the heap.
// The store takes the lines' array with its kind, so that it grows and frees the array as what it
// is, and goes on editing.
TEST_F(WrapFixture, SwitchingOffALargeTextKeepsEachArrayOfItsKind)
{
    std::string text;
    for (int i = 0; i < 9000; ++i) text += std::string(96, 'a' + static_cast<char>(i % 26)) + std::to_string(1000 + i) + "\r\n";
    editor.Lines()->SetTextStr(text);
    ASSERT_EQ(store.GetCount(), 54000);  // some 1.3 MB of entries
    ASSERT_TRUE(store.ArrayInPages());
    editor.SetWordWrap(false);
    ASSERT_EQ(store.GetCount(), 9000);
    EXPECT_FALSE(store.ArrayInPages());
    EXPECT_EQ(editor.Lines()->GetTextStr(), text);
    // Rows added and taken away grow the array and free it.
    std::string added;
    for (int i = 0; i < 40000; ++i) added += "new\r\n";
    store.UpdateList(0, 0, added);
    EXPECT_EQ(store.GetCount(), 49000);
    editor.Lines()->Clear();
    EXPECT_FALSE(store.ArrayInPages());
    editor.SetWordWrap(true);
    editor.Lines()->SetTextStr("ab\r\n");
    EXPECT_EQ(Rows(), (V{"ab|c"}));
}

TEST_F(WrapFixture, SwitchingRewrapsJoinsKeepsMarksAndEmptiesHistory)
{
    editor.SetWordWrap(false);
    editor.Lines()->SetTextStr(std::string(45, 'x') + "\r\nshort\r\n" + std::string(25, 'y'));
    store.UpdateList(1, 1, "short!\r\n");
    TRowMarks m;
    m += rm11;
    store.SetRowMarks(0, m);
    store.SetRowMarks(2, m);
    EXPECT_TRUE(editor.CanUndo());
    editor.SetWordWrap(true);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(Widths(), (std::vector<int>{20, 20, 5, 6, 20, 5}));
    EXPECT_EQ(store.GetRowMarks(0), m);
    EXPECT_EQ(store.GetRowMarks(4), m);
    EXPECT_EQ(store.GetRows(5), raEof);
    EXPECT_EQ(editor.Lines()->GetCount(), 3);
    EXPECT_EQ(editor.Lines()->Get(2), std::string(25, 'y'));
    // A narrower wrap re-wraps; the marks of vanished rows gather on the line's last row.
    opt.SetWrapByte(40);
    EXPECT_EQ(Widths(), (std::vector<int>{40, 5, 6, 25}));
    editor.SetWordWrap(false);
    EXPECT_EQ(Widths(), (std::vector<int>{45, 6, 25}));
    EXPECT_EQ(store.GetRowMarks(0), m);
    EXPECT_EQ(store.GetRowMarks(2), m);
    EXPECT_EQ(store.GetRows(2), raEof);
    EXPECT_EQ(editor.Lines()->GetTextStr(), std::string(45, 'x') + "\r\nshort!\r\n" + std::string(25, 'y'));
}

TEST_F(WrapFixture, AnEditRewrapsOnlyItsLineAndUndoesCleanly)
{
    editor.Lines()->SetTextStr("first\r\n" + std::string(40, 'a') + "\r\nlast");
    EXPECT_EQ(Widths(), (std::vector<int>{5, 20, 20, 0, 4}));
    // Typing at the start of the second row of the wrapped line moves one letter down.
    store.UpdateList(2, 1, "b" + std::string(20, 'a'));
    EXPECT_EQ(Widths(), (std::vector<int>{5, 20, 20, 1, 4}));
    EXPECT_EQ(store.DrawInfo().Valid, false);
    EXPECT_EQ(editor.Lines()->Get(1), std::string(20, 'a') + "b" + std::string(20, 'a'));
    editor.Undo();
    EXPECT_EQ(Widths(), (std::vector<int>{5, 20, 20, 0, 4}));
    editor.Redo();
    EXPECT_EQ(editor.Lines()->Get(1), std::string(20, 'a') + "b" + std::string(20, 'a'));
    // Lines addresses logical lines.
    editor.Lines()->Put(1, "short");
    EXPECT_EQ(Widths(), (std::vector<int>{5, 5, 4}));
    EXPECT_EQ(editor.RowToLines(2), 2);
}

// Plain single-byte rows are cut without attributes; the cuts must be exactly those the
// attributes give, under every rule and at every wrap width.
TEST_F(WrapFixture, PlainRowsAreCutAsTheirAttributesSay)
{
    std::mt19937 rng(20261212);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Words, delimiters, the rules' ASCII and half-width characters, and a row end.
    static const char* const pieces[] = {"a", "word", "longerword", " ", ",", ".", "!", "?", ")", "]",
                                         "(", "[", "{", "-", "\xA1", "\xA2", "\xA3", "\xA4", "\xB0", "\xDE",
                                         "\xB1", "\r\n", "_", "0"};
    for (int round = 0; round < 64; ++round) {
        opt.SetWrapByte(20 + below(3) * 17);
        opt.SetWordBreak(round & 1);
        opt.SetFollowRetMark(round & 2);
        opt.SetLeading(round & 4);
        opt.SetFollowPunctuation(round & 8);
        std::string text;
        for (int i = 0; i < 400; ++i) text += pieces[below(24)];
        editor.Lines()->SetTextStr(text);
        const V plain = Rows();
        TEditorScreenStrings::PlainCuts = false;
        editor.Lines()->SetTextStr(text);
        TEditorScreenStrings::PlainCuts = true;
        ASSERT_EQ(Rows(), plain) << "round " << round;
    }
}

}  // namespace
