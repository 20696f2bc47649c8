// Find and replace: the search step's directions, options and replacements, the replace loops and the result message, and the super-fast replace against searching again from the top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "LoopWatch.h"
#include "editor/EditorEx.h"
#include "files/Tsearch.h"
#include "support/TestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

constexpr size_t npos = AnsiString::npos;

// The first occurrence of Key in Search at or after From that starts on a character of Search.
size_t FirstFrom(const AnsiString& Search, const AnsiString& Key, size_t From)
{
    for (size_t at = 0; at < Search.size(); at += IsLeadByte(static_cast<unsigned char>(Search[at])) ? 2 : 1)
        if (at >= From && Search.compare(at, Key.size(), Key) == 0 && at + Key.size() <= Search.size()) return at;
    return npos;
}

// The rule the super-fast replace follows: after a replacement shorter than the key the search
// starts again from the top; after any other it goes on behind the replacement. The text is
// upper-cased as it stands each time.
AnsiString Reference(AnsiString Text, const AnsiString& Find, const AnsiString& Repl, bool MatchCase, int& Count)
{
    Count = 0;
    const AnsiString key = MatchCase ? Find : AnsiUpperCase(Find);
    size_t from = 0;
    for (;;) {
        const size_t at = FirstFrom(MatchCase ? Text : AnsiUpperCase(Text), key, from);
        if (at == npos) return Text;
        Text.replace(at, Find.size(), Repl);
        ++Count;
        from = Repl.size() < Find.size() ? 0 : at + Repl.size();
    }
}

TEST(ReplaceEveryOccurrence, FollowsTheRuleOfItsReplacement)
{
    struct Case {
        const char* Text;
        const char* Find;
        const char* Repl;
        bool MatchCase;
        const char* Result;
        int Count;
    };
    const Case cases[] = {
        {"aaaa", "aa", "a", false, "a", 3},            // what a replacement forms is found again
        {"aaaa", "AA", "a", false, "a", 3},            // whatever case the text takes meanwhile
        {"aaaa", "AA", "a", true, "aaaa", 0},
        {"abcABC", "abc", "x", false, "xx", 2},
        {"abab", "ab", "bbaa", false, "bbaabbaa", 2},  // a growing one goes on behind itself
        {"aa", "a", "aa", false, "aaaa", 2},           // one holding the key ends too
        {"xyz", "q", "", false, "xyz", 0},
        {"abc", "", "x", false, "abc", 0},
        {"a\r\nb\r\n", "\r\n", "", false, "ab", 2},
        // A match never starts on the second byte of a character, and upper-casing leaves it:
        // 0x82 0x61 is one character, so its 'a' is neither found nor upper-cased.
        {"\x82" "a" "a", "A", "x", false, "\x82" "ax", 1},
        {"\x82" "a" "a", "a", "", true, "\x82" "a", 1},
        // A replacement ending in a lead byte makes the byte after it a second byte.
        {"xaxa", "xa", "\x82", false, "\x82" "xa", 1},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(ReplaceEveryOccurrence(c.Text, c.Find, c.Repl, c.MatchCase, count), c.Result) << c.Text;
        EXPECT_EQ(count, c.Count) << c.Text;
    }
}

// Random texts over a few letters, lead bytes and line ends, keys and replacements of every
// length: a fixed number of cases from a fixed seed (KV_PROPERTY_SEED changes it).
TEST(ReplaceEveryOccurrence, MatchesSearchingAgainFromTheTop)
{
    const char* env = std::getenv("KV_PROPERTY_SEED");
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261212u;
    std::mt19937 rng(seed);
    const char alphabet[] = {'a', 'b', 'A', 'B', 'c', '\x82', '\x9f', '\r', '\n'};
    auto text = [&](int MaxLength) {
        AnsiString s(static_cast<size_t>(std::uniform_int_distribution<int>(0, MaxLength)(rng)), ' ');
        for (char& c : s) c = alphabet[std::uniform_int_distribution<int>(0, int(sizeof alphabet) - 1)(rng)];
        return s;
    };
    for (int n = 0; n < 40000; ++n) {
        const AnsiString t = text(40), find = text(4), repl = text(5);
        if (find.empty()) continue;
        const bool matchCase = n % 2 == 0;
        int expected = 0, actual = 0;
        const AnsiString want = Reference(t, find, repl, matchCase, expected);
        ASSERT_EQ(ReplaceEveryOccurrence(t, find, repl, matchCase, actual), want)
            << "seed " << seed << " case " << n;
        ASSERT_EQ(actual, expected) << "seed " << seed << " case " << n;
    }
}

// The engine on an editor of its own; the search step needs no main window until it asks.
struct SearchFixture : ::testing::Test {
    void SetUp() override { EnsureApplication(); }
    std::unique_ptr<TEditorEx> editor = MakeObject<TEditorEx>(nullptr);
    TSearch search{nullptr, editor.get()};
    TMessageBoxRecorder boxes;

    void Start(const AnsiString& Text, int Caret)
    {
        editor->Lines()->SetTextStr(Text);
        editor->SetSelStart(Caret);
    }
    // The hits of Steps steps as "start:length", "-" for a step that found nothing.
    std::vector<AnsiString> Steps(int N)
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < N; ++i)
            out.push_back(search.SearchStep() ? IntToStr(editor->SelStart()) + ":" + IntToStr(editor->SelLength())
                                              : AnsiString("-"));
        return out;
    }
};

TEST_F(SearchFixture, StepsFindHitsByDirectionAndOptions)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Caret;
        const char* Find;
        int Direction;
        bool MatchCase, WholeWord, IgnoreRet, ZenkakuHankaku;
        std::vector<AnsiString> Hits;
    };
    const Case cases[] = {
        {"down from the caret", "abcb", 0, "b", 0, false, false, false, true, {"1:1", "3:1", "-"}},
        {"down from the middle", "b b b", 2, "b", 0, false, false, false, true, {"2:1", "4:1", "-"}},
        // Upward the hit just before a hit is found too.
        {"up, adjacent hits", "abab", 4, "ab", 1, false, false, false, true, {"2:2", "0:2", "-"}},
        {"case ignored", "xAb", 0, "ab", 0, false, false, false, true, {"1:2"}},
        {"case counted", "xAb", 0, "ab", 0, true, false, false, true, {"-"}},
        {"whole words", "abc ab", 0, "ab", 0, false, true, false, true, {"4:2", "-"}},
        {"across a line end", "a\r\nb", 0, "ab", 0, false, false, true, true, {"0:4"}},
        {"line ends stop a hit", "a\r\nb", 0, "ab", 0, false, false, false, true, {"-"}},
        {"widths distinguished", "ａb", 0, "ab", 0, false, false, false, true, {"-"}},
        {"widths alike", "ａb", 0, "ab", 0, false, false, false, false, {"0:3"}},
        {"no text", "abc", 0, "", 0, false, false, false, true, {"-"}},
    };
    for (const Case& c : cases) {
        Start(c.Text, c.Caret);
        search.Option = TSearch::TOption();
        search.Option.FindText = c.Find;
        search.Option.Direction = c.Direction;
        search.Option.MatchCase = c.MatchCase;
        search.Option.WholeWord = c.WholeWord;
        search.Option.IgnoreRet = c.IgnoreRet;
        search.Option.ZenkakuHankaku = c.ZenkakuHankaku;
        EXPECT_EQ(Steps(static_cast<int>(c.Hits.size())), c.Hits) << c.Name;
    }
}

TEST_F(SearchFixture, StepsReplaceAndMoveOnByDirection)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Caret;
        int Direction;
        const char* Repl;
        std::vector<AnsiString> Texts;  // after each step
        std::vector<int> Carets;
    };
    const Case cases[] = {
        {"down", "a-a-a", 0, 0, "bb", {"bb-a-a", "bb-bb-a", "bb-bb-bb"}, {2, 5, 8}},
        // Upward the caret goes to the start of the replaced text, so a replacement holding the
        // key is not found again.
        {"up", "a-a", 3, 1, "xa", {"a-xa", "xa-xa"}, {2, 0}},
        {"up, shrinking", "aa-aa", 5, 1, "", {"aa-", "-"}, {3, 0}},
    };
    for (const Case& c : cases) {
        Start(c.Text, c.Caret);
        search.Option = TSearch::TOption();
        search.Option.FindText = "a";
        if (AnsiString(c.Name) == "up, shrinking") search.Option.FindText = "aa";
        search.Option.ReplaceText = c.Repl;
        search.Option.Direction = c.Direction;
        search.Option.Replace = true;
        search.Option.Confirm = false;
        for (size_t i = 0; i < c.Texts.size(); ++i) {
            ASSERT_TRUE(search.SearchStep()) << c.Name << " " << i;
            EXPECT_EQ(editor->Lines()->Text(), c.Texts[i]) << c.Name;
            EXPECT_EQ(editor->SelStart(), c.Carets[i]) << c.Name;
            EXPECT_EQ(editor->SelLength(), 0) << c.Name;
        }
        EXPECT_FALSE(search.SearchStep()) << c.Name;
        EXPECT_EQ(search.Option.Count, static_cast<int>(c.Texts.size())) << c.Name;
    }
}

TEST_F(SearchFixture, ReplaceLoopsAndTheirResult)
{
    auto run = [&](const AnsiString& Text, bool Fast, bool SuperFast) {
        Start(Text, 0);
        search.Option = TSearch::TOption();
        search.Option.FindText = "ab";
        search.Option.ReplaceText = "x";
        search.Option.Replace = true;
        search.Option.ReplaceAll = true;
        search.Option.Confirm = false;
        search.Option.ShowResult = true;
        search.Option.Busy = true;
        search.RunReplace(Fast, SuperFast);
        search.ShowReplaceResult();
        search.Option.Busy = false;
    };
    for (int loop = 0; loop < 3; ++loop) {
        boxes.Boxes.clear();
        run("ab ab\r\nAB", loop > 0, loop > 1);
        EXPECT_EQ(editor->Lines()->Text(), "x x\r\nx") << loop;
        EXPECT_EQ(search.Option.Count, 3) << loop;
        ASSERT_EQ(boxes.Boxes.size(), 1u) << loop;
        EXPECT_EQ(boxes.Boxes[0].Text, "3 個の置換を行いました。");
        EXPECT_EQ(boxes.Boxes[0].Caption, "KELVA DORE");
        EXPECT_EQ(boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_OK);
    }
    // The super-fast replace is one edit: one undo brings the text back, line end as it was.
    editor->Undo();
    EXPECT_EQ(editor->Lines()->Text(), "ab ab\r\nAB");

    // Without a hit the super-fast replace leaves the document alone.
    editor->SetModified(false);
    run("none\r\nhere", true, true);
    EXPECT_EQ(editor->Lines()->Text(), "none\r\nhere");
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(search.Option.Count, 0);

    // Super-fast needs the fast loop: with only the super-fast box the plain loop runs.
    boxes.Boxes.clear();
    run("abab", false, true);
    EXPECT_EQ(editor->Lines()->Text(), "xx");
}

TEST_F(SearchFixture, ReplacingAllWithoutAskingStopsOnRequest)
{
    // The fast loop, and the plain one once it no longer asks.
    for (const bool fastLoop : {true, false}) {
        Start("a a a a a", 0);
        search.Option = TSearch::TOption();
        search.Option.FindText = "a";
        search.Option.ReplaceText = "b";
        search.Option.Replace = true;
        search.Option.ReplaceAll = true;
        search.Option.Confirm = false;
        TLoopWatch watch(nullptr);
        std::vector<bool> fast;
        watch.OnTurn = [&](int Turn) {
            fast.push_back(search.Option.Fast);
            // Escape, as the main window takes it, before the third step.
            if (Turn == 3) search.Option.Stop = true;
        };
        watch.Post();
        search.RunReplace(fastLoop, false);
        EXPECT_EQ(editor->Lines()->Text(), "b b a a a") << fastLoop;
        EXPECT_EQ(fast, (std::vector<bool>{true, true, true})) << fastLoop;
        EXPECT_FALSE(search.Option.Fast);
        watch.OnTurn = [](int) {};
    }

    // Find next after the stop replaces again, one hit per press.
    search.FindNext();
    EXPECT_EQ(editor->Lines()->Text(), "b b b a a");
    EXPECT_FALSE(search.Option.Busy);
    EXPECT_FALSE(search.Option.Stop);
    search.Option.FindText.clear();
    search.FindPrevious();  // nothing to repeat
    EXPECT_EQ(editor->Lines()->Text(), "b b b a a");
}

}  // namespace
