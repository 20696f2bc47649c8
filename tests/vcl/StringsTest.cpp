// Behaviour of the class library's string lists that the editor's text model relies on.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/Classes.h"

namespace {

// Counts the calls to SetUpdateState, separating the start of an update (true) from its end
// (false).
class CountingList : public TStringList {
public:
    int updates = 0, ends = 0;

protected:
    void SetUpdateState(bool Updating) override
    {
        (Updating ? updates : ends)++;
        // Passing the call on to the base class keeps the list's own update handling intact.
        TStringList::SetUpdateState(Updating);
    }
};

// With nested Begin/EndUpdate, the two Adds are expected to produce one OnChanging and one
// OnChange, fired only when the outer EndUpdate brings the count back to 0; after that, each Add
// notifies at once.
TEST(Strings, OnlyTheOutermostUpdatePairReachesSetUpdateState)
{
    CountingList l;
    int changing = 0, changed = 0;
    l.OnChanging = [&](TObject*) { ++changing; };
    l.OnChange = [&](TObject*) { ++changed; };
    l.BeginUpdate();
    l.BeginUpdate();
    l.Add("a");
    l.Add("b");
    l.EndUpdate();
    EXPECT_EQ(changed, 0);
    l.EndUpdate();
    EXPECT_EQ(l.updates, 1);
    EXPECT_EQ(l.ends, 1);
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    l.Add("c");
    EXPECT_EQ(changed, 2);
}

TEST(Strings, AChangeHandlerThatThrowsAtTheEndOfAnUpdateReachesTheCaller)
{
    TStringList list;
    int calls = 0;
    list.OnChange = [&](TObject*) {
        ++calls;
        throw Exception("handler");
    };
    TStringList source;
    source.Add("a");
    // The update closes in the guard's destructor; the handler's exception goes on from there.
    EXPECT_THROW(list.Assign(&source), Exception);
    EXPECT_EQ(calls, 1);
    // The update count is back at 0 even though the handler threw, so the list is not left stuck
    // in an update.
    EXPECT_EQ(list.UpdateCount(), 0);
    // While another exception unwinds, the bracket still closes and that one wins.
    try {
        // TUpdateLock opens an update here and closes it when it goes out of scope; that close
        // runs the handler again (calls becomes 2).
        TUpdateLock lock(&list);
        throw EListError("first");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "first");
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(Strings, BadIndexRaisesTheListErrorWithTheIndex)
{
    TStringList l;
    l.Add("a");
    try {
        l.Get(1);
        FAIL();
    } catch (const EStringListError& e) {
        // The message ends with the offending index in parentheses.
        EXPECT_EQ(e.Message(), "リストのインデックスが範囲を超えています (1)");
    }
    EXPECT_THROW(l.Delete(-1), EStringListError);
    // On a one-item list, index 2 lies past Count, so Insert raises as well; an empty TList raises
    // EListError for index 0.
    EXPECT_THROW(l.Insert(2, "x"), EStringListError);
    TList p;
    EXPECT_THROW(p.Get(0), EListError);
}

// The cases show that a final line break adds no empty line, that "\n\r" counts as two lone breaks
// rather than a pair, and that an embedded NUL stays inside its line.
TEST(Strings, TextSplitsAtCrLfAndLoneCrOrLf)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\r", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {std::string("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetText(c.text);
        ASSERT_EQ(l.Count(), static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(l[static_cast<int>(i)], c.lines[i]);
    }
    TStringList l;
    l.Add("x");
    l.Add("y");
    // Text puts CRLF after every line, including the last.
    EXPECT_EQ(l.Text(), "x\r\ny\r\n");
}

// The sorted list compares without letter case, so "ALPHA" counts as a duplicate of "Alpha" and is
// not added, which leaves 2 items.
TEST(Strings, SortedListFindsWithoutLetterCase)
{
    TStringList l;
    l.SetSorted(true);
    l.Add("beta");
    l.Add("Alpha");
    l.Add("ALPHA");
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0], "Alpha");
    EXPECT_EQ(l.IndexOf("BETA"), 1);
    TObject o;
    TStringList u;
    u.AddObject("k", &o);
    EXPECT_EQ(u.Objects(0), &o);
    // Lookup in an unsorted list also ignores case.
    EXPECT_EQ(u.IndexOf("K"), 0);
}

TEST(Strings, FilesRoundTripBytesAndReportOpenErrors)
{
    TempDir dir;
    TStringList l;
    l.Add("日本語");
    l.Add("x");
    l.SaveToFile(dir.File("a.txt"));
    EXPECT_EQ(dir.Read("a.txt"), "日本語\r\nx\r\n");
    TStringList m;
    m.LoadFromFile(dir.File("a.txt"));
    EXPECT_TRUE(m.Equals(&l));
    try {
        m.LoadFromFile(dir.File("missing.txt"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("missing.txt"), std::string::npos);
    }
    // The failed load leaves the two lines read earlier in place.
    EXPECT_EQ(m.Count(), 2);  // a failed open changes nothing
}

}  // namespace
