// Packed row attributes and the row list's storage and notifications.
#include <gtest/gtest.h>

#include <string>

#include "editor/veRaStrings.h"

namespace {

TEST(RowList, NewRowIsUnscannedCrlfWithoutMarks)
{
    TEditorStringList l;
    l.Add("abc");
    EXPECT_EQ(l.GetRows(0), raCrlf);
    EXPECT_EQ(l.GetPrevRows(0), raCrlf);
    EXPECT_EQ(l.GetBrackets(0), -2);
    EXPECT_EQ(l.GetElements(0) + l.GetWrappedBytes(0) + l.GetRemains(0), 0);
    EXPECT_EQ(l.GetTokens(0) + l.GetPrevTokens(0), 0);
    EXPECT_TRUE(l.GetRowMarks(0).Empty());
}

TEST(RowList, FieldsArePackedIndependently)
{
    TEditorStringList l;
    l.Add("x");
    l.SetBrackets(0, -1);
    EXPECT_EQ((l.GetItem(0) >> 4) & 15u, 1u);
    l.SetBrackets(0, 13);
    EXPECT_EQ((l.GetItem(0) >> 4) & 15u, 15u);
    l.SetRemains(0, 200);
    l.SetElements(0, 255);
    l.SetWrappedBytes(0, 7);
    l.SetTokens(0, 56);
    l.SetPrevTokens(0, 21);
    TRowMarks m;
    m += rm3;
    m += rm15;
    l.SetRowMarks(0, m);
    l.SetRows(0, raEof);
    l.SetPrevRows(0, raWrapped);
    EXPECT_EQ(l.GetRemains(0), 200);
    EXPECT_EQ(l.GetBrackets(0), 13);
    EXPECT_EQ(l.GetElements(0), 255);
    EXPECT_EQ(l.GetWrappedBytes(0), 7);
    EXPECT_EQ(l.GetTokens(0), 56);
    EXPECT_EQ(l.GetPrevTokens(0), 21);
    EXPECT_EQ(l.GetRowMarks(0), m);
    EXPECT_EQ(l.GetRows(0), raEof);
    EXPECT_EQ(l.GetPrevRows(0), raWrapped);
}

TEST(RowList, PutKeepsAttributesAndExchangeMovesThem)
{
    TEditorStringList l;
    l.Add("a");
    l.Add("b");
    l.SetRows(0, raEof);
    l.PutDataStr(0, "data");
    l.Put(0, "A");
    EXPECT_EQ(l.GetRows(0), raEof);
    EXPECT_EQ(l.GetDataStr(0), "data");
    l.Exchange(0, 1);
    EXPECT_EQ(l.Get(1), "A");
    EXPECT_EQ(l.GetRows(1), raEof);
    EXPECT_EQ(l.GetDataStr(1), "data");
    EXPECT_EQ(l.GetRows(0), raCrlf);
}

TEST(RowList, IndexRulesAndGrowth)
{
    TEditorStringList l;
    std::vector<int> caps;
    for (int i = 0; i < 200; ++i) {
        l.Insert(l.GetCount(), std::string(1, static_cast<char>('a' + i % 26)));
        if (caps.empty() || caps.back() != l.GetCapacity()) caps.push_back(l.GetCapacity());
    }
    EXPECT_EQ(std::vector<int>(caps.begin(), caps.begin() + 8), (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    try {
        l.Get(l.GetCount());
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "リストのインデックスが範囲を超えています (200)");
    }
    EXPECT_THROW(l.GetItem(-1), EStringListError);
    EXPECT_THROW(l.PutItem2(200, 0), EStringListError);
    l.Clear();
    EXPECT_EQ(l.GetCapacity(), 0);
}

// A large entry array lies in pages of its own and a small one on the heap: rows added one by one
// across the boundary, grown further, inserted before, shrunk back below it and exchanged with a
// small list keep every text and word, and every array is freed as what it is.
TEST(RowList, EntriesSurviveTheArrayMovingBetweenHeapAndPages)
{
    auto text = [](int i) { return "row " + std::to_string(i); };
    auto check = [&](const TEditorStringList& l, int From, int Count, int Shift) {
        for (int i = 0; i < Count; ++i) {
            const int r = From + i;
            if (l.Get(r) != text(r - Shift) || l.GetItem2(r) != static_cast<uint32_t>(r - Shift)) {
                ADD_FAILURE() << "row " << r << ": " << l.Get(r);
                return;
            }
        }
    };
    TEditorStringList l;
    const int rows = 120000;  // some 2.9 MB of entries
    for (int i = 0; i < rows; ++i) {
        l.Add(text(i));
        l.PutItem2(i, static_cast<uint32_t>(i));
    }
    ASSERT_EQ(l.GetCount(), rows);
    check(l, 0, rows, 0);
    // Ten rows before the others: the rows all move up.
    for (int i = 0; i < 10; ++i) {
        l.Insert(0, text(-1 - i));
        l.PutItem2(0, static_cast<uint32_t>(-1 - i));
    }
    check(l, 10, rows, 10);
    EXPECT_EQ(l.Get(0), text(-10));
    // Back below the boundary: the rows left move to the heap.
    while (l.GetCount() > 1000) l.Delete(l.GetCount() - 1);
    l.SetCapacity(0);
    EXPECT_EQ(l.GetCapacity(), 1000);
    check(l, 10, 990, 10);
    // Up again at once, and exchanged with a list on the heap and back.
    l.SetCapacity(rows);
    check(l, 10, 990, 10);
    TEditorStringList small;
    small.Add("small");
    l.SwapEntries(small);
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.Get(0), "small");
    check(small, 10, 990, 10);
    small.SwapEntries(l);
    check(l, 10, 990, 10);
    l.Clear();
    EXPECT_EQ(l.GetCapacity(), 0);
}

// A list made for one change keeps its entry array on the heap at any size, where a list that lives
// takes pages of its own from a megabyte on. The kind goes with the array when two lists exchange
// theirs, so each array grows and is freed as what it is, and the rows keep their texts.
TEST(RowList, AnArrayKeepsItsKindAcrossListsThatLiveAndListsForOneChange)
{
    const int rows = 60000;  // some 1.4 MB of entries
    auto fill = [&](TEditorStringList& l, const std::string& Tag) {
        for (int i = 0; i < rows; ++i) l.Add(Tag + std::to_string(i));
    };
    auto same = [&](const TEditorStringList& l, const std::string& Tag) {
        if (l.GetCount() != rows) return false;
        for (int i = 0; i < rows; ++i)
            if (l.Get(i) != Tag + std::to_string(i)) return false;
        return true;
    };
    TEditorStringList lives, once;
    once.SetOneChange();
    fill(lives, "l");
    fill(once, "o");
    EXPECT_TRUE(lives.ArrayInPages());
    EXPECT_FALSE(once.ArrayInPages());
    lives.SwapEntries(once);
    EXPECT_FALSE(lives.ArrayInPages());
    EXPECT_TRUE(once.ArrayInPages());
    ASSERT_TRUE(same(lives, "o"));
    ASSERT_TRUE(same(once, "l"));
    // Each grows as its array is: the list that lives moves the heap array into pages, the one for
    // one change keeps the pages it was given.
    lives.SetCapacity(rows * 2);
    once.SetCapacity(rows * 2);
    EXPECT_TRUE(lives.ArrayInPages());
    EXPECT_TRUE(once.ArrayInPages());
    EXPECT_TRUE(same(lives, "o"));
    EXPECT_TRUE(same(once, "l"));
    // Back and forth with a small heap array, then down below a megabyte.
    TEditorStringList small;
    small.Add("s");
    once.SwapEntries(small);
    EXPECT_FALSE(once.ArrayInPages());
    EXPECT_TRUE(small.ArrayInPages());
    EXPECT_TRUE(same(small, "l"));
    while (small.GetCount() > 10) small.Delete(small.GetCount() - 1);
    small.SetCapacity(0);
    EXPECT_FALSE(small.ArrayInPages());
    EXPECT_EQ(small.Get(9), "l9");
}

// An array freed to nothing is of no kind: an empty list holds no pages, and a list for one change
// that held pages (given to it by a list that lives) takes the heap again once it is cleared.
TEST(RowList, AnArrayFreedToNothingIsOfNoKind)
{
    const int rows = 60000;  // some 1.4 MB of entries
    const std::string l = "l", o = "o";
    TEditorStringList lives, once;
    once.SetOneChange();
    for (int i = 0; i < rows; ++i) lives.Add(l + std::to_string(i));
    once.SwapEntries(lives);
    ASSERT_TRUE(once.ArrayInPages());
    once.Clear();
    EXPECT_FALSE(once.ArrayInPages());
    for (int i = 0; i < rows; ++i) once.Add(o + std::to_string(i));
    EXPECT_FALSE(once.ArrayInPages());
    EXPECT_EQ(once.Get(rows - 1), o + std::to_string(rows - 1));
    // A list that lives and was emptied takes pages again only at its size.
    TEditorStringList grown;
    for (int i = 0; i < rows; ++i) grown.Add("g");
    ASSERT_TRUE(grown.ArrayInPages());
    grown.Clear();
    EXPECT_FALSE(grown.ArrayInPages());
    grown.Add("g");
    EXPECT_FALSE(grown.ArrayInPages());
}

TEST(RowList, NotificationsOnlyFromTextChangesAndOncePerBracket)
{
    int changing = 0, changed = 0;
    auto* l = new TEditorStringList;
    l->OnChanging = [&](TObject*) { ++changing; };
    l->OnChange = [&](TObject*) { ++changed; };
    l->Add("a");
    EXPECT_EQ(changed, 1);
    l->PutItem(0, 5);
    l->PutItem2(0, 5);
    l->PutData(0, l);
    l->PutDataStr(0, "x");
    l->SetRows(0, raEof);
    EXPECT_EQ(changed, 1);
    l->BeginUpdate();
    l->Put(0, "b");
    l->Put(0, "c");
    l->EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    delete l;  // destruction reports nothing
    EXPECT_EQ(changed, 2);
}

}  // namespace
