// Where the row store says the quotes stand, against a search of its whole text, after every kind
// of change.
//
// The random edits run from a fixed seed, so that the verdict is the same on every run;
// KV_PROPERTY_SEED picks another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/StoreEdits.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"

namespace {

unsigned Seed() { return std::getenv("KV_PROPERTY_SEED") ? unsigned(std::atoi(std::getenv("KV_PROPERTY_SEED"))) : 20261215u; }

constexpr char kQuotes[] = {'"', '\''};

// The answers a search of a text gives, for every offset 0 .. its length: the last quote before
// it and the first at or after it.
struct Answers {
    std::vector<int> Before, From;
    Answers(const std::string& Text, char Quote)
    {
        const int n = static_cast<int>(Text.size());
        Before.assign(static_cast<size_t>(n) + 1, -1);
        From.assign(static_cast<size_t>(n) + 1, -1);
        for (int i = 0; i < n; ++i) Before[i + 1] = Text[i] == Quote ? i : Before[i];
        for (int i = n - 1; i >= 0; --i) From[i] = Text[i] == Quote ? i : From[i + 1];
    }
    int QuoteBefore(int At) const { return Before[static_cast<size_t>(std::clamp(At, 0, static_cast<int>(Before.size()) - 1))]; }
    int QuoteFrom(int At) const { return At >= static_cast<int>(From.size()) ? -1 : From[static_cast<size_t>(std::max(At, 0))]; }
};

struct TextQuotesFixture : ::testing::Test {
    std::unique_ptr<TEditor> editorObj = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorObj;
    TEditorScreenStrings& store = *editor.ListStore();
    // Markup with both quotes, text without any, and double-byte characters whose second byte is
    // an ASCII character (0x40-0x7E): no byte of those may be taken for a quote or a line end.
    TStoreEdits edits{editor, Seed(),
                      {"a", "<p class=\"x\">", "\"", "'", "it's", "=''", "\x83\x5C", "\x81\x40", "\x95\x7C",
                       "\x88\x9F", "\t", "bc def", "\x82\xA0"},
                      {"\r\n", "\r\n", "\n", "\r"}};
    std::mt19937 probe{Seed() + 1};  // the questions' own numbers: asking more often changes no edit

    int ProbeBelow(int N) { return N <= 0 ? 0 : static_cast<int>(probe() % static_cast<unsigned>(N)); }

    void Ask(const Answers (&Search)[2], int At)
    {
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(store.Quotes().QuoteBefore(At, kQuotes[k]), Search[k].QuoteBefore(At)) << "before " << At << " " << kQuotes[k];
            ASSERT_EQ(store.Quotes().QuoteFrom(At, kQuotes[k]), Search[k].QuoteFrom(At)) << "from " << At << " " << kQuotes[k];
        }
    }

    // A few questions at random places first (they meet the sums with the edits still pending),
    // then at the ends and at every quote and its neighbours.
    void Check(const char* What)
    {
        SCOPED_TRACE(What);
        const std::string text = store.ListToStr();
        const Answers search[2] = {{text, kQuotes[0]}, {text, kQuotes[1]}};
        const int n = static_cast<int>(text.size());
        for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Ask(search, ProbeBelow(n + 6) - 3));
        // The pieces a reading takes, where they lie or copied, are the text's bytes.
        for (int i = 0; i < 6; ++i) {
            const int at = ProbeBelow(n + 2), count = ProbeBelow(i < 3 ? 40 : n + 2);
            AnsiString buffer;
            ASSERT_EQ(std::string(store.TextSpan(at, count, buffer)), text.substr(std::min(at, n), static_cast<size_t>(count)))
                << "span " << at << " " << count;
        }
        for (const int at : {INT_MIN, -1, 0, n - 1, n, n + 1, INT_MAX}) ASSERT_NO_FATAL_FAILURE(Ask(search, at));
        for (int i = 0; i < n; ++i) {
            if (text[static_cast<size_t>(i)] != '"' && text[static_cast<size_t>(i)] != '\'') continue;
            for (int at = i - 1; at <= i + 1; ++at) ASSERT_NO_FATAL_FAILURE(Ask(search, at));
        }
    }

    // Rows put in, written over and taken out as the row store's own commands do it, below the
    // text and the undo history (which no longer fits the rows then, so it goes).
    void RowEdit()
    {
        const int n = store.GetCount();
        if (n == 0) return;
        const int row = edits.Below(n);
        const int count = std::min(edits.Below(3), n - row);
        if (edits.Below(3) == 0) {
            store.DeleteList(row, std::max(count, 1));
        } else {
            TEditorStringList list;
            for (int k = edits.Below(3) + (count == 0 ? 1 : 0); k > 0; --k) {
                std::string text = edits.Piece();
                text += edits.Piece();
                list.Add(text.substr(0, 16));  // short: a row that needs no wrap
            }
            // Rows that become the last end as the last row did.
            if (row + count == n && list.GetCount() > 0) list.SetRows(list.GetCount() - 1, store.GetRows(n - 1));
            store.ChangeList(row, count, &list);
        }
        store.UndoObj()->Clear();
    }

    void RandomEdits()
    {
        TempDir dir;
        editor.Lines()->SetTextStr(edits.RandomText(300));
        Check("start");
        for (int step = 0; step < 1500; ++step) {
            if (edits.Below(8) == 0) RowEdit();
            else edits.RandomEdit(dir);
            if (edits.Below(3) == 0) Check(("step " + std::to_string(step)).c_str());
            if (HasFatalFailure()) return;
        }
        Check("end");
    }
};

// Every edit path keeps the quote sums right: one random sequence with wrapping on and off, with
// questions sometimes after every change and sometimes only after several, so that the sums are
// settled from every kind of pending state, and sometimes not asked at all before a load.
TEST_F(TextQuotesFixture, QuotesAgreeWithASearchOfTheTextAfterRandomEdits)
{
    RandomEdits();
}

// The same where quotes are rare: long runs of rows hold none, which the store keeps in mind from
// a search of the rows as they lie until a change puts one among them.
TEST_F(TextQuotesFixture, RareQuotesAgreeWithASearchOfTheTextAfterRandomEdits)
{
    std::vector<std::string> pieces(400, "ab");
    pieces.insert(pieces.end(), {"it's", "\x83\x5C\r\n\"x\""});
    edits.SetPieces(pieces);
    RandomEdits();
}

// A text set whole lies in one block, line ends and all: a reading's pieces of it are read where
// they lie, up to the first row written since, which lies elsewhere.
TEST_F(TextQuotesFixture, PiecesOfATextSetWholeAreReadWhereTheyLie)
{
    std::string text;
    for (int i = 0; i < 200; ++i) text += i % 7 == 0 ? "\r\n" : "<p class=\"x\">\x83\x5C text</p>\r\n";
    editor.Lines()->SetTextStr(text);
    const int n = static_cast<int>(text.size());
    // The piece and whether it was copied.
    auto span = [&](int At, int Count) {
        AnsiString buffer;
        const std::string piece(store.TextSpan(At, Count, buffer));
        return std::make_pair(piece, !buffer.empty());
    };
    // Up to the text's last line end, which lies past the last row's bytes.
    for (const int at : {0, 1, 2, 3, 27, 28, 29})
        EXPECT_EQ(span(at, n - 2 - at), std::make_pair(text.substr(at, n - 2 - at), false)) << at;
    EXPECT_EQ(span(0, n).first, text);

    store.UpdateList(100, 1, "<b>\r\n");
    text = store.ListToStr();
    const int row = store.RowOffset(100);
    EXPECT_EQ(span(0, row), std::make_pair(text.substr(0, row), false));
    EXPECT_EQ(span(row - 5, 20), std::make_pair(text.substr(row - 5, 20), true));

    // Two blank rows in place of a row of bytes: before the next row lie that row's bytes, not
    // the blank rows' line ends.
    TEditorStringList blank;
    blank.Add("");
    blank.Add("");
    store.ChangeList(50, 1, &blank);
    text = store.ListToStr();
    const int blankAt = store.RowOffset(50);
    for (const int at : {blankAt, blankAt + 1, blankAt + 3})
        EXPECT_EQ(span(at, 40).first, text.substr(at, 40)) << at;
}

// A file read whole lies in its block too, line ends and all: read there. A byte 26 that ends the
// file is not the text's, a lone line end is read as CR LF, and a file of blank lines leaves no
// block: the pieces are the text's own bytes all the same.
TEST_F(TextQuotesFixture, PiecesOfAFileReadWholeAreTheTextsBytes)
{
    TempDir dir;
    const struct {
        std::string File, Text;
        bool InPlace;
    } cases[] = {
        {"<p>a</p>\r\n\r\n\x83\x5C\r\nend", "<p>a</p>\r\n\r\n\x83\x5C\r\nend", true},
        {"<p>a</p>\r\nb\r\n", "<p>a</p>\r\nb\r\n", true},
        {"<p>a</p>\r\nb\x1A", "<p>a</p>\r\nb", true},
        {"<p>a</p>\nb\r\nc", "<p>a</p>\r\nb\r\nc", false},
        {"\r\n\r\n\r\n", "\r\n\r\n\r\n", false},
    };
    for (const auto& c : cases) {
        editor.Lines()->LoadFromFile(dir.Write("page.htm", c.File));
        ASSERT_EQ(store.ListToStr(), c.Text);
        const int n = static_cast<int>(c.Text.size());
        for (int at = 0; at < n; ++at) {
            AnsiString buffer;
            EXPECT_EQ(std::string(store.TextSpan(at, n - at, buffer)), c.Text.substr(static_cast<size_t>(at))) << c.File << " " << at;
            if (at == 0) EXPECT_EQ(buffer.empty(), c.InPlace) << c.File;
        }
    }
}

// A long text put in place of the whole text (as a replace-all does), its undo and redo: its rows
// lie in one block of their own that the store takes over, read where they lie, and the rows
// written since lie elsewhere.
TEST_F(TextQuotesFixture, ALongTextPutInWholeLiesInOneBlock)
{
    editor.Lines()->SetTextStr("<p title='a'>\r\nb\r\n");
    const std::string before = store.ListToStr();
    std::string big;
    for (int i = 0; big.size() < 100000; ++i) big += i % 9 == 0 ? "\r\n" : "<p class=\"x\">row " + std::to_string(i) + "</p>\r\n";
    auto span = [&](int At, int Count) {
        AnsiString buffer;
        const std::string piece(store.TextSpan(At, Count, buffer));
        return std::make_pair(piece, !buffer.empty());
    };
    auto putBig = [&] {
        editor.SetSelection(0, store.TextLength());
        editor.SetSelText(big);
    };
    putBig();
    const int n = static_cast<int>(big.size());
    ASSERT_EQ(store.ListToStr(), big);
    EXPECT_EQ(span(0, n - 2), std::make_pair(big.substr(0, n - 2), false));
    EXPECT_EQ(store.Quotes().QuoteBefore(n, '"'), static_cast<int>(big.rfind('"')));
    EXPECT_EQ(store.Quotes().QuoteBefore(n, '\''), -1);

    editor.Undo();
    EXPECT_EQ(store.ListToStr(), before);
    EXPECT_EQ(store.Quotes().QuoteBefore(store.TextLength(), '\''), 11);
    editor.Redo();
    ASSERT_EQ(store.ListToStr(), big);
    EXPECT_EQ(span(5, n - 7), std::make_pair(big.substr(5, n - 7), false));

    // A row written again lies elsewhere; the others stay where they are.
    store.UpdateList(100, 1, "<i>\r\n");
    const std::string now = store.ListToStr();
    const int row = store.RowOffset(100);
    EXPECT_EQ(span(0, row), std::make_pair(now.substr(0, row), false));
    EXPECT_EQ(span(row - 3, 10), std::make_pair(now.substr(row - 3, 10), true));
    const int below = store.RowOffset(110);
    EXPECT_EQ(span(below, 1000), std::make_pair(now.substr(below, 1000), false));
    putBig();
    editor.Lines()->Clear();
    EXPECT_EQ(store.TextLength(), 0);
}

// A row of thousands of quotes, far from the place asked from: counted sixteen bytes at a time,
// no count may wrap.
TEST_F(TextQuotesFixture, ALongRowOfQuotesCountsThemAll)
{
    std::string plain;
    for (int i = 0; i < 200; ++i) plain += "x\r\n";
    for (const size_t size : {4096u, 4111u, 8192u}) {
        editor.Lines()->SetTextStr(std::string(size, '"') + "\r\n" + plain + std::string(size, '\'') + "\r\n" + plain);
        const int end = store.TextLength(), single = static_cast<int>(size + 2 + plain.size());
        EXPECT_EQ(store.Quotes().QuoteBefore(end, '"'), static_cast<int>(size) - 1) << size;
        EXPECT_EQ(store.Quotes().QuoteBefore(end, '\''), single + static_cast<int>(size) - 1) << size;
        EXPECT_EQ(store.Quotes().QuoteFrom(static_cast<int>(size), '\''), single) << size;
    }
}

// Near the place asked from, a text just loaded answers from its rows, before any count: the
// nearest quote on either side, not the first or last of the row it lies in.
TEST_F(TextQuotesFixture, AQuoteNearbyIsFoundBeforeTheRowsAreCounted)
{
    editor.Lines()->SetTextStr("'\r\n\"a\"b\"\r\n\r\nplain\r\n\"c\"'\r\nend");
    EXPECT_EQ(store.Quotes().QuoteBefore(15, '"'), 7);
    EXPECT_EQ(store.Quotes().QuoteFrom(10, '"'), 19);
    EXPECT_EQ(store.Quotes().QuoteBefore(15, '\''), 0);
    EXPECT_EQ(store.Quotes().QuoteFrom(1, '\''), 22);
}

// Before the counts are taken, the rows searched and found to hold no quote are kept in mind:
// questions in turn on a text just set, each answered as a search of the text answers it. The
// row asked from is not among those found to hold none (its bytes after the place were not
// searched), and a row's first byte is searched with the rest of it, near the place asked from
// and far above it alike.
TEST_F(TextQuotesFixture, QuestionsInTurnBeforeTheCountsAreAnsweredAsASearch)
{
    std::string plain;
    for (int i = 0; i < 100; ++i) plain += "<p>x</p>\r\n";
    const struct {
        std::string Text;
        std::vector<int> At;  // asked in this order, for '\'' and then for '"'
    } cases[] = {
        {"x\r\nab'c\r\ny\r\nz", {4, 10}},
        {"x\r\nab\"c\r\ny\r\nz", {4, 10, 12, 2}},
        {"'abc\r\n" + plain, {INT_MAX}},
        {"'abc\r\n" + plain, {700, INT_MAX, 3}},
        {"\"\r\n" + plain + "'\r\n" + plain, {INT_MAX, 500, 1200}},
        {plain + "a'\r\n" + plain + "b", {500, 900, 1001, 1002, INT_MAX}},
    };
    for (const auto& c : cases) {
        for (const char quote : kQuotes) {
            editor.Lines()->SetTextStr(c.Text);
            const Answers search(c.Text, quote);
            for (const int at : c.At)
                EXPECT_EQ(store.Quotes().QuoteBefore(at, quote), search.QuoteBefore(at))
                    << "before " << at << " " << quote << " in " << c.Text.substr(0, 20) << "... (" << c.Text.size() << " bytes)";
        }
    }
}

TEST_F(TextQuotesFixture, QuotesAtTheEdgesOfTheTextAndItsLines)
{
    struct Case {
        const char* Text;
        int At;
        int Before[2], From[2];  // for '"' and '\''
    };
    const Case cases[] = {
        {"", 0, {-1, -1}, {-1, -1}},
        {"", 5, {-1, -1}, {-1, -1}},
        {"abc\r\ndef", 4, {-1, -1}, {-1, -1}},        // no quotes at all
        {"\"ab'", 0, {-1, -1}, {0, 3}},               // a quote as the first byte
        {"\"ab'", 1, {0, -1}, {-1, 3}},
        {"\"ab'", 4, {0, 3}, {-1, -1}},               // and as the last
        {"\"ab'", 99, {0, 3}, {-1, -1}},              // past the end: clamped
        {"\"ab'", -7, {-1, -1}, {0, 3}},              // before the start
        {"ab\"\r\n'c", 3, {2, -1}, {-1, 5}},          // a quote right before a line end, asked from the end
        {"ab\"\r\n'c", 4, {2, -1}, {-1, 5}},          // asked from inside the line end
        {"ab\"\r\n'c", 5, {2, -1}, {-1, 5}},
        {"ab\"\r\n'c", 6, {2, 5}, {-1, -1}},
        {"'\r\n\r\n\r\n\"", 7, {-1, 0}, {7, -1}},     // empty lines between
        {"'\r\n\r\n\r\n\"", 1, {-1, 0}, {7, -1}},
        {"x\"\r\n", 4, {1, -1}, {-1, -1}},            // the end after a final line end
        {"\x83\x5C\"\x95\x7C'", 3, {2, -1}, {-1, 5}}, // trail bytes that are ASCII characters
    };
    for (const Case& c : cases) {
        editor.Lines()->SetTextStr(c.Text);
        ASSERT_EQ(store.ListToStr(), c.Text);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(store.Quotes().QuoteBefore(c.At, kQuotes[k]), c.Before[k]) << '"' << c.Text << "\" at " << c.At << " " << kQuotes[k];
            EXPECT_EQ(store.Quotes().QuoteFrom(c.At, kQuotes[k]), c.From[k]) << '"' << c.Text << "\" at " << c.At << " " << kQuotes[k];
        }
    }
}

// A quote far from the place asked from, across many rows and a long wrapped line: the answer
// comes from the rows' sums, and a keystroke that adds or takes the only quote is seen at once.
TEST_F(TextQuotesFixture, AKeystrokeFarAwayMovesTheAnswer)
{
    editor.WrapOption()->SetWrapByte(20);
    editor.SetWordWrap(true);
    std::string text = "<p title='a'>\r\n";
    for (int i = 0; i < 5000; ++i) text += "plain row\r\n";
    text += std::string(500, 'w') + "\r\n";  // 25 wrapped rows
    editor.Lines()->SetTextStr(text + "end");
    const int end = store.TextLength();
    EXPECT_EQ(store.Quotes().QuoteBefore(end, '\''), 11);
    EXPECT_EQ(store.Quotes().QuoteFrom(12, '\''), -1);
    EXPECT_EQ(store.Quotes().QuoteBefore(end, '"'), -1);

    const int row = store.GetCount() - 10;  // inside the wrapped line
    const std::string wrapped = store.Get(row);
    store.UpdateList(row, 1, wrapped.substr(0, 3) + "\"" + wrapped.substr(3));
    const int at = store.RowOffset(row) + 3;
    EXPECT_EQ(store.Quotes().QuoteBefore(end + 1, '"'), at);
    EXPECT_EQ(store.Quotes().QuoteFrom(0, '"'), at);
    EXPECT_EQ(store.Quotes().QuoteBefore(at, '"'), -1);
    EXPECT_EQ(store.Quotes().QuoteFrom(at + 1, '"'), -1);

    store.UpdateList(0, 1, "<p title=a>\r\n");
    EXPECT_EQ(store.Quotes().QuoteBefore(end, '\''), -1);
    EXPECT_EQ(store.Quotes().QuoteFrom(0, '"'), at - 2);
    editor.Undo();
    EXPECT_EQ(store.Quotes().QuoteBefore(end, '\''), 11);
}

}  // namespace
