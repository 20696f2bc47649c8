// What a reading of markup costs on the program's own paths: the script wizards' insertion and the class finder's scan reading whole pages, the readings at the caret after a quote typed or deleted, after a key far above an earlier reading, the typing aid's check of a typed "<" (also below a quote whose partner the text as typed lacks), and the first reading after a load, a replace-all and its undo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "css/Tsmartedit.h"
#include "editor/VEditor.h"
#include "files/Tsearch.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-reader";
constexpr int kReach = 1000;  // the reach of the commands and the typing aid around the caret

// Top, then Line and CR LF as often as they fit in Bytes in all.
std::string RepeatLines(const std::string& Top, const std::string& Line, size_t Bytes)
{
    std::string page = Top;
    page.reserve(Bytes);
    while (page.size() + Line.size() + 2 <= Bytes) {
        page += Line;
        page += "\r\n";
    }
    return page;
}

// A bare editor in a form of its own, holding Page: the reader reads it through the editor's
// range and keeps its states under the editor's key, as it does for the main editor.
struct TEditorScene {
    TForm* Form;
    TEditor* Memo;
    explicit TEditorScene(const std::string& Page)
    {
        EnsureBenchApplication();
        Form = new TForm(Application);
        Memo = NewObject<TEditor>(Form);
        Memo->Lines()->SetTextStr(Page);
    }
    ~TEditorScene()
    {
        delete Form;
        Application->ProcessMessages();
    }
    int Length() const { return Memo->ListStore()->TextLength(); }
};

// The readings the program makes at the caret after a key: the tag or comment as the caret
// information and the typing aid read it (CaretMarkupAt), the markup there as the commands read
// it (MarkupAt) and whether the caret lies in a style's content (the style rule at the caret), all
// with the editor's key. What they found goes to the counters "caret", "markup" and "style", so
// that two builds that read the place otherwise are told apart.
struct TCaretReading {
    htmltext::TMarkup Caret = htmltext::TMarkup::None, Markup = htmltext::TMarkup::None;
    bool Style = false;
    void Read(TEditor* Memo, int At)
    {
        const htmltext::TTextRange range = editsel::RangeOf(Memo);
        int open = -1, close = -1, from = -1, to = -1;
        Caret = htmltext::CaretMarkupAt(range, At, kReach, open, close, editsel::KeyOf(Memo));
        Markup = htmltext::MarkupAt(range, At, kReach, open, close, editsel::KeyOf(Memo));
        Style = htmltext::StyleContentAt(range, At, kReach, from, to, editsel::KeyOf(Memo));
    }
    void Report(benchmark::State& State) const
    {
        State.counters["caret"] = static_cast<double>(Caret);
        State.counters["markup"] = static_cast<double>(Markup);
        State.counters["style"] = Style;
    }
};

// Whole-text readings ------------------------------------------------------------------------------

// Page Q: a head whose JavaScript block is one line, then a block of 460 bytes repeated to 5 MB.
// Each block holds a table, a link whose single-quoted title is ソ (83 5C: its trail byte is a
// backslash), a picture, an old-style script that writes a script tag inside "<!--" and "//-->",
// a style, a textarea holding markup and a div whose title runs over two lines. With Quotes 0 every
// '"' and "'" is taken out: bytes below 0x40 are never trail bytes, so they go byte by byte.
std::string PageQ(bool Quotes)
{
    std::string block = "<table border=\"1\"><tr><td>表の欄</td><td>2</td></tr></table>\r\n"
                        "<a href=\"p0.htm\" title='ソ'>次の頁へ</a>\r\n"
                        "<img src=\"i.gif\" alt=\"写真の説明\">\r\n"
                        "<script>\r\n<!--\r\ndocument.write(\"<script src=\\\"x.js\\\"><\\/script>\");\r\n//-->\r\n</script>\r\n"
                        "<style>\r\np.note { color: #336699 }\r\n</style>\r\n"
                        "<textarea name=\"t\"><b>no tag</b></textarea>\r\n"
                        "<div title=\"the first line\r\nand the second\">text</div>\r\n";
    const std::string close = "</p>\r\n";
    block += "<p>";
    while (block.size() + close.size() < 460) block += 'x';
    block += close;
    std::string page = "<html>\r\n<head>\r\n<script language=\"javascript\">var a = 1;</script>\r\n</head>\r\n<body>\r\n";
    while (page.size() + block.size() <= (5u << 20)) page += block;
    page += "</body>\r\n</html>\r\n";
    if (!Quotes) std::erase_if(page, [](char C) { return C == '"' || C == '\''; });
    return page;
}

// The script wizards' insertion of a function into the head of page Q (argument quotes: 1 the
// page as it is, 0 without its quotes), through the main window's HtmlMethod as the window-open
// wizard does it: the function-present test, the head's tags and scripts read from the top of the
// whole text, the block's line split and the function put in. Undone outside the timing. Where a
// quote opens a value the reader looks for its partner, so the two pages tell what that costs;
// without quotes the head's script says no JavaScript, and a new block goes in before "</head>"
// (the counter "added" tells the two insertions apart).
void BM_ScriptFunctionIntoPageQ(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string page = PageQ(state.range(0) != 0);
    LoadScannedDocument(m->Memo, page);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TStringList lines;
        lines.Add("function OpenWindow(fPath,wName)");
        lines.Add("{");
        lines.Add("    window.open(fPath, wName);");
        lines.Add("}");
        state.ResumeTiming();
        m->Memo->Lines()->BeginUpdate();
        added = m->HtmlMethod->InsertScriptFunction(m->Memo, &lines, "OpenWindow");
        m->Memo->Lines()->EndUpdate();
        state.PauseTiming();
        while (m->Memo->CanUndo()) m->Memo->Undo();
        state.ResumeTiming();
    }
    state.counters["added"] = added;
    state.counters["MB"] = static_cast<double>(page.size()) / (1 << 20);
    delete m;
}
BENCHMARK(BM_ScriptFunctionIntoPageQ)->ArgName("quotes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// The class finder's scan of the active 20 MB page whose head holds a style rule, after one letter
// typed into that rule (outside the timing): argument refresh 0 is the page's scan alone (the
// editor's text taken whole, the style elements' content found by the reader, every line looked
// through), 1 the class page's whole refresh (the linked sheets looked for, the scan, the tree built).
void BM_ClassFinderScanOf20MBAfterATypedLetter(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    m->ShowExpansionPage(1);
    Application->ProcessMessages();
    const std::string head = "<HTML>\r\n<HEAD>\r\n<STYLE>\r\n.local { color: blue }\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    const std::string path = kFolder + "/page.htm";
    std::ofstream(path, std::ios::binary) << head << MakeBenchDocument(20u << 20) << "</BODY>\r\n</HTML>\r\n";
    m->AppInfo->Activate(path);
    Application->ProcessMessages();
    const int letter = static_cast<int>(head.find(".local") + 1);
    size_t rules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editsel::SetSelStart(m->Memo, letter);
        editsel::SetSelText(m->Memo, "x");
        state.ResumeTiming();
        if (state.range(0) == 0) {
            std::vector<TClassFinder::TNameItem> items;
            TClassFinder::ScanText(m->Memo->Lines()->GetTextStr(), items, false);
            rules = items.size();
        } else {
            m->RefreshClassFinder();
        }
    }
    if (state.range(0) == 0) state.counters["rules"] = static_cast<double>(rules);
    delete m;
}
BENCHMARK(BM_ClassFinderScanOf20MBAfterATypedLetter)->ArgName("refresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Readings at the caret after a key ----------------------------------------------------------------

// The pages of the quote keys, each over lines of "<p>text <b>b</b></p>": page 0 begins with a tag
// whose quote has no partner ('<p title="lone>x</p>') and a '"' is typed at the end; page 1 holds
// no "'" and one is typed at the end; page 2 begins with a script whose start tag holds a '"'
// without partner ('<script a=">x</script>') and a '"' is typed at the end.
const char* const kQuoteTops[] = {"<p title=\"lone>x</p>\r\n", "", "<script a=\">x</script>\r\n"};
const char* const kQuoteKeys[] = {"\"", "'", "\""};

// The quote typed at the end of the page and deleted again, each a key outside the timing followed
// by the readings at the caret (TCaretReading): argument deleted 0 times those after the typing,
// which give the page's first quote its partner or the page a quote without one, 1 those after the
// deletion, which take it again. The other readings of each step are made all the same, untimed,
// as the program makes them at every key. The page is read at its end once after the load. The
// counters are those of the timed readings.
void BM_CaretReadingAfterAQuoteKey(benchmark::State& state)
{
    const size_t kind = static_cast<size_t>(state.range(0));
    const bool deleted = state.range(1) != 0;
    const std::string page = RepeatLines(kQuoteTops[kind], "<p>text <b>b</b></p>", static_cast<size_t>(state.range(2)) << 20);
    TEditorScene s(page);
    if (s.Length() != static_cast<int>(page.size())) {
        state.SkipWithError("the editor's text is not the page");
        return;
    }
    const int end = s.Length();
    TCaretReading typed, gone;
    gone.Read(s.Memo, end);
    for (auto _ : state) {
        state.PauseTiming();
        editsel::SetSelStart(s.Memo, end);
        editsel::SetSelText(s.Memo, kQuoteKeys[kind]);
        if (!deleted) state.ResumeTiming();
        typed.Read(s.Memo, end + 1);
        if (!deleted) state.PauseTiming();
        editsel::SetSelStart(s.Memo, end);
        editsel::SetSelLength(s.Memo, 1);
        editsel::SetSelText(s.Memo, "");
        if (deleted) state.ResumeTiming();
        gone.Read(s.Memo, end);
        if (!deleted) state.ResumeTiming();
    }
    (deleted ? gone : typed).Report(state);
}
BENCHMARK(BM_CaretReadingAfterAQuoteKey)
    ->ArgNames({"page", "deleted", "MB"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {20, 50}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);

// A key far above an earlier reading: a script of one statement on lines of its own, then lines of
// quoted attributes ('<a href="x.htm" title="t">a</a>'), read at its end once (keyed) after the
// load; then a letter typed into the statement and deleted again in turn, and the readings at the
// caret (TCaretReading) after each key. Argument key: 0 times the readings, 1 the key (the editor's
// change, with what the reader's states are told of it).
void BM_CaretReadingAfterAKeyAboveAFarReading(benchmark::State& state)
{
    const bool key = state.range(0) != 0;
    const std::string top = "<script>\r\nvar a = 1;\r\n</script>\r\n";
    const std::string page = RepeatLines(top, "<a href=\"x.htm\" title=\"t\">a</a>", static_cast<size_t>(state.range(1)) << 20);
    TEditorScene s(page);
    TCaretReading reading;
    reading.Read(s.Memo, s.Length());
    const int at = static_cast<int>(top.find("a =")) + 1;  // after the variable's name
    size_t steps = 0;
    for (auto _ : state) {
        const bool typing = ++steps % 2 == 1;
        if (!key) state.PauseTiming();
        editsel::SetSelStart(s.Memo, at);
        if (!typing) editsel::SetSelLength(s.Memo, 1);
        editsel::SetSelText(s.Memo, typing ? "x" : "");
        if (key) state.PauseTiming();
        else state.ResumeTiming();
        reading.Read(s.Memo, typing ? at + 1 : at);
        if (key) state.ResumeTiming();
    }
    reading.Report(state);
}
BENCHMARK(BM_CaretReadingAfterAKeyAboveAFarReading)
    ->ArgNames({"key", "MB"})
    ->ArgsProduct({{0, 1}, {20, 50}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// A Space handed to the main window's smart edit as its key handler gets it, the timing paused
// before: only the key is timed. Whether it opened its list, which is then hidden.
bool TimedSpaceToTheTypingAid(benchmark::State& state, TMain* m)
{
    char key = ' ';
    state.ResumeTiming();
    m->SmartEdit->KeyPress(m->Memo, key);
    state.PauseTiming();
    const bool opened = m->SmartEdit->Showing();
    m->SmartEdit->Hide();
    state.ResumeTiming();
    return opened;
}

// The typing aid's check of a typed "<": a Space after "<b" at the end of the page
// '<p title="x', a line end and lines of markup without quotes, handed to the main window's smart
// edit as its key handler gets it. It reads the markup at the caret, finds no tag there, and asks
// whether the "<" begins a tag once the tag is closed (TSmartEdit::BeginsMarkup: the editor's text
// up to the caret, then ">"); where it does, the tag is completed and its list filled and shown.
// Argument partner: 0 no quote after the open one, 1 its partner on a line below the caret, which
// puts the "<b" in a value. Before each step the "<b" is written again and what the key added goes,
// as typing the "<b" does; the counter "opened" tells whether the list opened, and the caret
// reading's counters (TCaretReading) what the reader reads at the caret in the editor's text.
void BM_TypingAidCheckOfATypedLt(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    std::string page = RepeatLines("<p title=\"x\r\n", "<p>text <b>b</b></p>", static_cast<size_t>(state.range(1)) << 20) + "<b";
    const int caret = static_cast<int>(page.size());
    if (state.range(0) != 0) page += "\r\n\"\r\n";
    m->Memo->Lines()->SetTextStr(page);
    Application->ProcessMessages();
    auto rewrite = [&] {
        const int added = m->Memo->ListStore()->TextLength() - static_cast<int>(page.size());
        editsel::SetSelStart(m->Memo, caret - 2);
        editsel::SetSelLength(m->Memo, 2 + std::max(added, 0));
        editsel::SetSelText(m->Memo, "<b");
    };
    // One key before the steps: the first reading of the page after its load is
    // BM_FirstReadingAfterLoad's, not a key's.
    {
        rewrite();
        char key = ' ';
        m->SmartEdit->KeyPress(m->Memo, key);
        m->SmartEdit->Hide();
    }
    bool opened = false;
    for (auto _ : state) {
        state.PauseTiming();
        rewrite();
        opened = TimedSpaceToTheTypingAid(state, m);
    }
    rewrite();
    state.counters["opened"] = opened;
    TCaretReading reading;
    reading.Read(m->Memo, caret);
    reading.Report(state);
    delete m;
}
BENCHMARK(BM_TypingAidCheckOfATypedLt)
    ->ArgNames({"partner", "MB"})
    ->ArgsProduct({{0, 1}, {20, 50}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// The page of the keys below: lines that each hold a '"' and a "'" ('<a href="x.htm" title='t'>a</a>'),
// MB megabytes in all, and the place of the line start nearest its middle.
struct TQuotedLines {
    std::string Page;
    int Middle;
    explicit TQuotedLines(int64_t MB) : Page(RepeatLines("", "<a href=\"x.htm\" title='t'>a</a>", static_cast<size_t>(MB) << 20))
    {
        Middle = static_cast<int>(Page.rfind("\r\n", Page.size() / 2) + 2);
    }
};

// The typing aid's check of a "<b" typed in the middle of the page, on the line below a typed
// '<i title="', after '<a href="' was typed at the end and the caret read there: a Space handed to
// the main window's smart edit as its key handler gets it. In the editor's text the title's quote
// finds its partner on the line below; in the text as typed (up to the caret, then ">") it has
// none, so the "<b" begins a tag there and the list opens (the counter "opened"). Each step, untimed,
// sets the page into the editor again (a page just opened) and types the rest; the Space is timed.
void BM_TypingAidCheckBelowAnOpenQuote(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const TQuotedLines lines(state.range(0));
    const std::string typed = "<i title=\"\r\n<b";
    bool opened = false;
    TCaretReading reading;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(lines.Page);
        const int end = m->Memo->ListStore()->TextLength();
        editsel::SetSelStart(m->Memo, end);
        editsel::SetSelText(m->Memo, "<a href=\"");
        reading.Read(m->Memo, end + 9);
        editsel::SetSelStart(m->Memo, lines.Middle);
        editsel::SetSelText(m->Memo, typed);
        opened = TimedSpaceToTheTypingAid(state, m);
    }
    state.counters["opened"] = opened;
    delete m;
}
BENCHMARK(BM_TypingAidCheckBelowAnOpenQuote)->ArgName("MB")->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond)->Iterations(10);

// A '"' typed at the top of the page and taken back, the caret read after each key (TCaretReading:
// the second reading is at the top), then a '"' typed in the middle: the readings at the caret after
// that last key are timed. Untimed in each step, the keys before it, and the middle's quote taken
// back with a reading after it. The page is read at its end once after the load.
void BM_CaretReadingAfterAQuoteInTheMiddle(benchmark::State& state)
{
    const TQuotedLines lines(state.range(0));
    TEditorScene s(lines.Page);
    TCaretReading reading;
    reading.Read(s.Memo, s.Length());
    auto quote = [&](int At, bool Typing) {
        editsel::SetSelStart(s.Memo, At);
        if (!Typing) editsel::SetSelLength(s.Memo, 1);
        editsel::SetSelText(s.Memo, Typing ? "\"" : "");
    };
    for (auto _ : state) {
        state.PauseTiming();
        quote(0, true);
        reading.Read(s.Memo, 1);
        quote(0, false);
        reading.Read(s.Memo, 0);
        quote(lines.Middle, true);
        state.ResumeTiming();
        reading.Read(s.Memo, lines.Middle + 1);
        state.PauseTiming();
        reading.Report(state);
        quote(lines.Middle, false);
        reading.Read(s.Memo, lines.Middle);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaretReadingAfterAQuoteInTheMiddle)->ArgName("MB")->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The first reading after a load ------------------------------------------------------------------

// The dense benchmark markup and the place read in it: place 0 the end of 20 MB (in its last tag),
// 1 the middle of 50 MB.
struct TLoadPlace {
    std::string Page;
    int At;
    explicit TLoadPlace(int64_t Place)
        : Page(MakeBenchDocument(Place == 0 ? 20u << 20 : 50u << 20)),
          At(static_cast<int>(Place == 0 ? Page.size() - 3 : Page.size() / 2))
    {
    }
    void Report(benchmark::State& State, htmltext::TMarkup Kind) const
    {
        State.counters["MB_before"] = static_cast<double>(At) / (1 << 20);
        State.counters["markup"] = static_cast<double>(Kind);
    }
};

// The first keyed reading (MarkupAt) at the place right after the page was set into the editor
// (the same editor each time, as a reload does; the setting untimed): the reader reads from the
// top to the place once. A fixed count of steps: the load between them takes far longer.
void BM_FirstReadingAfterLoad(benchmark::State& state)
{
    const TLoadPlace place(state.range(0));
    TEditorScene s("");
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1;
    for (auto _ : state) {
        state.PauseTiming();
        s.Memo->Lines()->SetTextStr(place.Page);
        state.ResumeTiming();
        kind = htmltext::MarkupAt(editsel::RangeOf(s.Memo), place.At, kReach, open, close, editsel::KeyOf(s.Memo));
    }
    place.Report(state, kind);
}
BENCHMARK(BM_FirstReadingAfterLoad)->ArgName("place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same reading from a string without a key: every step reads from the top to the place, the
// yardstick per megabyte of the keyed reading above.
void BM_FreshReadingOfString(benchmark::State& state)
{
    const TLoadPlace place(state.range(0));
    const AnsiString& page = place.Page;
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1;
    for (auto _ : state) {
        kind = htmltext::MarkupAt(htmltext::StringRange(page), place.At, kReach, open, close);
        benchmark::DoNotOptimize(kind);
    }
    place.Report(state, kind);
}
BENCHMARK(BM_FreshReadingOfString)->ArgName("place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first keyed reading in the middle of the 50 MB page just opened in the main window, on the
// program's own path: the file read whole, the page shown and the panes brought to the caret at
// its top, then a reading far below (as a user's first command there). Untimed in each step: the
// page closed and opened again.
void BM_FirstReadingAfterOpen(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const TLoadPlace place(1);
    const std::string path = kFolder + "/open.htm";
    std::ofstream(path, std::ios::binary) << place.Page;
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1;
    for (auto _ : state) {
        state.PauseTiming();
        m->AppInfo->CloseAllTabs(true, true);
        Application->ProcessMessages();
        m->AppInfo->Activate(path);
        Application->ProcessMessages();
        if (m->Memo->ListStore()->TextLength() != static_cast<int>(place.Page.size())) {
            state.SkipWithError("the page opened is not in the main window's editor");
            break;
        }
        state.ResumeTiming();
        kind = htmltext::MarkupAt(editsel::RangeOf(m->Memo), place.At, kReach, open, close, editsel::KeyOf(m->Memo));
    }
    place.Report(state, kind);
    delete m;
}
BENCHMARK(BM_FirstReadingAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// A replace-all over the 50 MB page open in the main window (the replace dialog's super-fast
// replace of "<li>" by "<LI>": one change of the whole text), then the keyed reading (MarkupAt) in
// the middle of the page; undone, and the reading there again. Argument undone: 0 times the
// reading after the replace-all, 1 the one after its undo; the replace-all, the undo and the other
// reading are made untimed in each step.
void BM_ReadingAfterReplaceAll(benchmark::State& state)
{
    const bool undone = state.range(0) != 0;
    TMain* m = ShowBenchMain(kFolder);
    const TLoadPlace place(1);
    const std::string path = kFolder + "/replace.htm";
    std::ofstream(path, std::ios::binary) << place.Page;
    m->AppInfo->Activate(path);
    Application->ProcessMessages();
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1, replaced = 0;
    auto read = [&] { kind = htmltext::MarkupAt(editsel::RangeOf(m->Memo), place.At, kReach, open, close, editsel::KeyOf(m->Memo)); };
    for (auto _ : state) {
        state.PauseTiming();
        m->Search->Option = TSearch::TOption();
        m->Search->Option.FindText = "<li>";
        m->Search->Option.ReplaceText = "<LI>";
        m->Search->Option.MatchCase = true;
        m->Search->Option.Replace = true;
        m->Search->Option.ReplaceAll = true;
        m->Search->Option.Busy = true;
        m->Search->RunReplace(true, true);
        m->Search->Option.Busy = false;
        replaced = m->Search->Option.Count;
        Application->ProcessMessages();
        if (!undone) state.ResumeTiming();
        read();
        if (!undone) state.PauseTiming();
        m->Memo->Undo();
        Application->ProcessMessages();
        if (undone) state.ResumeTiming();
        read();
        if (!undone) state.ResumeTiming();
    }
    if (replaced == 0) state.SkipWithError("nothing was replaced");
    state.counters["replaced"] = replaced;
    place.Report(state, kind);
    delete m;
}
BENCHMARK(BM_ReadingAfterReplaceAll)->ArgName("undone")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
