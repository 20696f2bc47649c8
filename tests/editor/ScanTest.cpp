// Incremental tokenizer-state scanning: rows keep their start state current after each edit.
#include <gtest/gtest.h>

#include <random>

#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

namespace {

struct ScanFixture : ::testing::Test {
    std::unique_ptr<THTMLLexer> lexer;
    std::unique_ptr<TEditor> editor;
    TEditorScreenStrings* store = nullptr;
    int limitRows = 0;

    void SetUp() override
    {
        EnsureApplication();
        editor = MakeObject<TEditor>(nullptr);
        lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(lexer.get());
        editor->SetLexer(lexer.get());
        store = editor->ListStore();
        // A small display: two screen heights are 2 * (100 div row height) rows.
        Screen->SetSizeForTesting(800, 100);
        limitRows = 2 * (100 / editor->GetRowHeight());
    }
    void TearDown() override
    {
        Screen->SetSizeForTesting(0, 0);
        TEditorScreenStrings::ScanAtOnceBytes = kScanAtOnce;
        editor.reset();
    }
    const size_t kScanAtOnce = TEditorScreenStrings::ScanAtOnceBytes;
    // "<!--", 200 comment rows, "-->", 50 plain rows.
    void LoadComment()
    {
        AnsiString text = "<!--\r\n";
        for (int i = 0; i < 200; ++i) text += "comment " + std::to_string(i) + "\r\n";
        text += "-->\r\n";
        for (int i = 0; i < 50; ++i) text += "<p>plain</p>\r\n";
        editor->Lines()->SetTextStr(text);
    }
    int LastScanned()
    {
        int last = -1;
        for (int r = 0; r < store->GetCount(); ++r)
            if (store->GetBrackets(r) != -2) last = r;
        return last;
    }
};

TEST_F(ScanFixture, SettingTextScansTwoScreensFromTheTop)
{
    LoadComment();
    EXPECT_EQ(store->GetBrackets(0), -1);  // the fixed first-row state
    EXPECT_GE(store->GetBrackets(1), 0);   // inside the comment
    EXPECT_EQ(LastScanned(), limitRows);
    editor->Speed()->SetInitBracketsFull(true);
    store->InitBrackets();
    EXPECT_EQ(LastScanned(), store->GetCount() - 1);
    EXPECT_EQ(store->GetBrackets(store->GetCount() - 1), -1);  // after the comment closed
}

TEST_F(ScanFixture, TypingInsideACommentRescansOnlyTheReplacedRows)
{
    editor->Speed()->SetInitBracketsFull(true);
    LoadComment();
    const int inside = store->GetBrackets(50);
    TEditorDrawInfo seen;
    editor->OnChange = [&](TObject*) { seen = store->DrawInfo(); };
    store->UpdateList(50, 1, "commentX 49\r\n");
    // The replaced rows: the typed row and the line after it, which an edit always re-wraps.
    EXPECT_EQ(seen.Rescanned, seen.NewRows);
    EXPECT_EQ(seen.NewRows, 2);
    EXPECT_EQ(store->GetBrackets(51), inside);
    EXPECT_EQ(LastScanned(), store->GetCount() - 1);  // nothing below was touched
}

TEST_F(ScanFixture, OpeningACommentRescansToTheLimitAndLeavesTheRestUnscanned)
{
    editor->Speed()->SetInitBracketsFull(true);
    AnsiString text;
    for (int i = 0; i < 300; ++i) text += "<p>row</p>\r\n";
    editor->Lines()->SetTextStr(text);
    ASSERT_EQ(LastScanned(), 299);
    store->UpdateList(10, 1, "<!--\r\n");
    EXPECT_GE(store->GetBrackets(11), 0);
    EXPECT_EQ(LastScanned(), 10 + limitRows);
    EXPECT_EQ(store->GetBrackets(10 + limitRows + 1), -2);
    // A row painted later is scanned from the nearest scanned row above it.
    store->UpdateBrackets(250, false);
    EXPECT_GE(store->GetBrackets(250), 0);
    // Closing the comment again rescans until the states match.
    store->UpdateList(10, 1, "<p>row</p>\r\n");
    EXPECT_EQ(store->GetBrackets(11), -1);
}

TEST_F(ScanFixture, NoScanWhileLoadingFromAStream)
{
    editor->SetComponentState(editor->ComponentState() | csLoading);
    editor->Lines()->SetTextStr("<!--\r\nx\r\n");
    EXPECT_EQ(LastScanned(), -1);
    editor->SetComponentState(editor->ComponentState() & ~csLoading);
    store->InitBrackets();
    EXPECT_EQ(LastScanned(), 1);
}

TEST_F(ScanFixture, RowsScannedOnPaintingGetTheStateOfAScanFromTheTop)
{
    // Every line takes two rows, so each row starts after a row that ends differently from the
    // row above that.
    editor->WrapOption()->SetWrapByte(20);
    editor->WrapOption()->SetFollowRetMark(true);
    editor->SetWordWrap(true);
    AnsiString text;
    for (int i = 0; i < 100; ++i) text += "<a href=\"x\">" + std::string(20, 'a' + i % 26) + "\r\n";
    editor->Speed()->SetInitBracketsFull(true);
    editor->Lines()->SetTextStr(text);
    std::vector<TRowAttributeData> full;
    for (int r = 0; r < store->GetCount(); ++r) full.push_back(editor->GetListData(r));
    editor->Speed()->SetInitBracketsFull(false);
    store->InitBrackets();
    ASSERT_LT(LastScanned(), store->GetCount() - 1);
    for (int r = LastScanned() + 1; r < store->GetCount(); ++r) {
        store->UpdateBrackets(r, false);  // what painting row r does
        const TRowAttributeData d = editor->GetListData(r);
        const TRowAttributeData& e = full[static_cast<size_t>(r)];
        EXPECT_EQ(d.PrevRow, e.PrevRow) << r;
        EXPECT_EQ(d.Element, e.Element) << r;
        EXPECT_EQ(d.Bracket, e.Bracket) << r;
    }
}

// A comment longer than a scan may read at once: a row far inside it is first coloured with a
// guess from a little way up, which cannot see the comment open, and the idle scan then gives
// it and every row above it the state of a scan from the top. An edit meanwhile does not scan
// the stretch either.
TEST_F(ScanFixture, RowsBehindALongUnscannedStretchAreGuessedAndTheIdleScanCorrectsThem)
{
    AnsiString text = "<!--\r\n";
    for (int i = 0; i < 2000; ++i) text += "comment " + std::to_string(i) + "\r\n";
    text += "-->\r\n<p>plain</p>\r\n";
    editor->Speed()->SetInitBracketsFull(true);
    editor->Lines()->SetTextStr(text);
    std::vector<TRowAttributeData> full;
    for (int r = 0; r < store->GetCount(); ++r) full.push_back(editor->GetListData(r));
    editor->Speed()->SetInitBracketsFull(false);
    TEditorScreenStrings::ScanAtOnceBytes = 4096;
    store->InitBrackets();
    const int scanned = LastScanned();

    const TRowAttributeData guess = editor->StartData(1500);
    EXPECT_EQ(guess.Bracket, -1) << "the guess starts below the comment's opening";
    EXPECT_EQ(LastScanned(), scanned) << "nothing was scanned or stored for the guess";
    EXPECT_TRUE(store->ScanPending());

    // Typing in the guessed rows repaints the rows below it and still scans nothing.
    TEditorDrawInfo seen;
    editor->OnChange = [&](TObject*) { seen = store->DrawInfo(); };
    store->UpdateList(1500, 1, "commentX 1499\r\n");
    EXPECT_EQ(LastScanned(), scanned);
    EXPECT_EQ(seen.Rescanned, limitRows + 1);

    ASSERT_TRUE(ProcessUntil([&] { return !store->ScanPending(); }));
    EXPECT_GE(LastScanned(), 1500 + limitRows);
    for (int r = 0; r <= LastScanned(); ++r) {
        const TRowAttributeData d = editor->StartData(r);
        ASSERT_EQ(d.Bracket, full[static_cast<size_t>(r)].Bracket) << r;
        ASSERT_EQ(d.Element, full[static_cast<size_t>(r)].Element) << r;
    }
}

// A row longer than a scan's budget (a minified page's one line) is not read at a keystroke in
// it: the rows below it keep their states as guesses meanwhile, and the idle scan gives them the
// states of a scan from the top, also where the edit changed them.
TEST_F(ScanFixture, AnEditInARowLongerThanTheBudgetLeavesTheRowsBelowToTheIdleScan)
{
    TEditorScreenStrings::ScanAtOnceBytes = 4096;
    AnsiString text = "<p>first</p>\r\n";
    for (int i = 0; i < 1000; ++i) text += "<b>" + std::to_string(i) + "</b> ";
    text += "<!-- open\r\nstill comment\r\n-->\r\n<p>plain</p>\r\n";
    editor->Lines()->SetTextStr(text);
    ASSERT_GT(store->GetView(1).size(), TEditorScreenStrings::ScanAtOnceBytes);
    ASSERT_TRUE(ProcessUntil([&] { return !store->ScanPending(); }));
    const int inComment = store->GetBrackets(2);
    EXPECT_GE(inComment, 0) << "the row below the long one is inside the comment";

    auto checkAgainstAFullScan = [&]() {
        std::unique_ptr<TEditor> fresh = MakeObject<TEditor>(nullptr);
        fresh->SetLexer(lexer.get());
        fresh->Speed()->SetInitBracketsFull(true);
        fresh->Lines()->SetTextStr(editor->Lines()->Text());
        for (int r = 0; r < store->GetCount(); ++r) {
            const TRowAttributeData d = editor->StartData(r), e = fresh->StartData(r);
            ASSERT_EQ(d.Bracket, e.Bracket) << r;
            ASSERT_EQ(d.Element, e.Element) << r;
            ASSERT_EQ(d.Token, e.Token) << r;
        }
    };
    const int rows = store->GetCount();
    AnsiString row(store->GetView(1));
    row.insert(10, "x");
    store->UpdateList(1, 1, row + "\r\n");
    ASSERT_EQ(store->GetCount(), rows);
    EXPECT_EQ(LastScanned(), 1) << "nothing below the long row was scanned";
    EXPECT_TRUE(store->ScanPending());
    EXPECT_EQ(editor->StartData(2).Bracket, inComment) << "the row below keeps its state as its guess";
    EXPECT_EQ(LastScanned(), 1) << "nor for the guess";
    ASSERT_TRUE(ProcessUntil([&] { return !store->ScanPending(); }));
    checkAgainstAFullScan();

    // The comment now closes on the long row.
    row = store->GetView(1);
    row += " -->";
    store->UpdateList(1, 1, row + "\r\n");
    ASSERT_EQ(store->GetCount(), rows);
    EXPECT_EQ(LastScanned(), 1);
    EXPECT_EQ(editor->StartData(2).Bracket, inComment) << "the old state, until the scan";
    ASSERT_TRUE(ProcessUntil([&] { return !store->ScanPending(); }));
    EXPECT_EQ(editor->StartData(2).Bracket, -1) << "outside the comment once scanned";
    checkAgainstAFullScan();
}

// A change among guessed rows keeps the guesses above it and guesses on from them below it:
// the rows below see the change, and every row gets the state that guessing the changed text
// afresh from the same place gives.
TEST_F(ScanFixture, AChangeAmongGuessedRowsIsGuessedOnFromTheRowsAboveIt)
{
    AnsiString text;
    for (int i = 0; i < 2000; ++i) text += "<p>row " + std::to_string(i) + "</p>\r\n";
    TEditorScreenStrings::ScanAtOnceBytes = 4096;
    editor->Lines()->SetTextStr(text);
    const int scanned = LastScanned();
    ASSERT_LT(scanned, 1000);
    EXPECT_EQ(editor->StartData(1500).Bracket, -1);  // guessed
    store->UpdateList(1510, 1, "<!--\r\n");
    EXPECT_EQ(LastScanned(), scanned);

    std::unique_ptr<TEditor> fresh = MakeObject<TEditor>(nullptr);
    fresh->SetLexer(lexer.get());
    fresh->Lines()->SetTextStr(editor->Lines()->Text());
    (void)fresh->StartData(1500);
    for (int r = 1500; r <= 1500 + limitRows; ++r) {
        const TRowAttributeData d = editor->StartData(r), e = fresh->StartData(r);
        ASSERT_EQ(d.Bracket, e.Bracket) << r;
        ASSERT_EQ(d.Element, e.Element) << r;
        ASSERT_EQ(d.PrevRow, e.PrevRow) << r;
        ASSERT_EQ(d.Token, e.Token) << r;
    }
    EXPECT_GE(editor->StartData(1511).Bracket, 0) << "the rows below the change are inside the comment";
}

// Edits among guessed rows, at random: after each one the rows it does not repaint still have
// the state they had before (moved with their rows), and every row of the view has the state a
// fresh guess of the changed text from the same place gives. An edit that leaves its rows
// ending as before repaints only them.
TEST_F(ScanFixture, EditsAmongGuessedRowsRepaintTheRowsWhoseGuessesChange)
{
    const char* const kLines[] = {"<p>plain</p>",       "<!--",      "-->",     "<a href=\"x",
                                  "\">link</a>",        "<script>",  "</script>", "var a = '<b>';",
                                  "text ボマポ {}", "<style>p{", "}</style>", ""};
    std::mt19937 rng(20261213);
    auto line = [&] { return AnsiString(kLines[rng() % std::size(kLines)]); };
    AnsiString text;
    for (int i = 0; i < 2000; ++i) text += (i % 7 == 3 ? line() : "<p>row " + std::to_string(i) + "</p>") + "\r\n";
    TEditorScreenStrings::ScanAtOnceBytes = 4096;
    editor->Lines()->SetTextStr(text);
    ASSERT_LT(LastScanned(), 1000);
    const int top = 1490, rows = limitRows;
    auto states = [&](TEditor* e) {
        std::vector<TRowAttributeData> v;
        for (int r = top; r <= top + rows; ++r) v.push_back(e->StartData(r));
        return v;
    };
    auto same = [](const TRowAttributeData& a, const TRowAttributeData& b) {
        return a.PrevRow == b.PrevRow && a.Bracket == b.Bracket && a.Element == b.Element && a.Remain == b.Remain &&
               a.Token == b.Token && a.PrevToken == b.PrevToken && a.DataStr == b.DataStr;
    };
    TEditorDrawInfo seen;
    editor->OnChange = [&](TObject*) { seen = store->DrawInfo(); };
    int quiet = 0;
    for (int step = 0; step < 60; ++step) {
        const std::vector<TRowAttributeData> before = states(editor.get());
        const int row = top + 1 + static_cast<int>(rng() % 30);
        const int kind = static_cast<int>(rng() % 4);
        const AnsiString s = kind == 0 ? AnsiString() : kind == 1 ? line() + "\r\n" + line() + "\r\n" : line() + "\r\n";
        store->UpdateList(row, 1, s);
        const int below = seen.First + seen.NewRows + std::max(0, seen.Rescanned - seen.NewRows);
        const int delta = seen.NewRows - seen.OldRows;
        const std::vector<TRowAttributeData> after = states(editor.get());
        for (int r = std::max(below, top + std::max(delta, 0)); r <= top + rows; ++r) {
            if (r - delta > top + rows) break;
            ASSERT_TRUE(same(after[static_cast<size_t>(r - top)], before[static_cast<size_t>(r - delta - top)]))
                << "step " << step << ": row " << r << " changed its state without a repaint";
        }
        if (below <= seen.First + std::max(seen.NewRows, 2)) ++quiet;

        std::unique_ptr<TEditor> fresh = MakeObject<TEditor>(nullptr);
        fresh->SetLexer(lexer.get());
        fresh->Lines()->SetTextStr(editor->Lines()->Text());
        const std::vector<TRowAttributeData> expected = states(fresh.get());
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_TRUE(same(after[i], expected[i])) << "step " << step << ": row " << top + static_cast<int>(i);
    }
    EXPECT_GT(quiet, 10) << "edits that end their rows as before repaint only those rows";
}

}  // namespace
