// Text offsets on the 100 MB document: the length, a selection at the end, its text, typing, and
// where the quotes stand.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDoc.h"
#include "editor/EditorEx.h"
#include "editor/VEditor.h"
#include "files/Tsearch.h"

namespace {

TEditor& Editor()
{
    static TEditor* e = [] {
        EnsureBenchApplication();
        auto* editor = NewObject<TEditor>(nullptr);  // lives for the whole run
        editor->Lines()->SetTextStr(BenchDocument());
        editor->GetTextLen();  // the index is built at the first question, not timed here
        return editor;
    }();
    return *e;
}

// A keystroke in the middle of the text and its undo, outside the timing: each question then
// first takes in what the edit changed.
void TypeAndUndo(TEditor& E)
{
    TEditorScreenStrings& s = *E.ListStore();
    const int row = s.GetCount() / 2;
    s.UpdateList(row, 1, s.Get(row).insert(0, "x") + "\r\n");
    E.Undo();
}

void BM_GetTextLen(benchmark::State& state)
{
    TEditor& e = Editor();
    for (auto _ : state) {
        state.PauseTiming();
        TypeAndUndo(e);
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.GetTextLen());
    }
    state.counters["rows"] = e.ListCount();
}
BENCHMARK(BM_GetTextLen)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Selecting ten bytes at the end: the caret goes there, the bounds are found from offsets.
void BM_SetSelectionAtEnd(benchmark::State& state)
{
    TEditor& e = Editor();
    const int length = e.GetTextLen();
    for (auto _ : state) {
        state.PauseTiming();
        TypeAndUndo(e);
        e.CleanSelection();
        state.ResumeTiming();
        e.SetSelection(length - 12, 10);
    }
    e.CleanSelection();
}
BENCHMARK(BM_SetSelectionAtEnd)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SelText10(benchmark::State& state)
{
    TEditor& e = Editor();
    e.SetSelection(e.GetTextLen() - 12, 10);  // ">\r\n</html>": no line end cut in two
    for (auto _ : state) {
        AnsiString s = e.SelText();
        benchmark::DoNotOptimize(s);
        if (s.size() != 10) state.SkipWithError("wrong selection");
    }
    e.CleanSelection();
}
BENCHMARK(BM_SelText10)->Unit(benchmark::kMicrosecond);

// Typing a character in the middle as the editor does it: the row replaced, the caret placed
// behind the character and its offset read back (the undo is not timed).
void BM_TypeCharWithCaret(benchmark::State& state)
{
    TEditor& e = Editor();
    TEditorScreenStrings& s = *e.ListStore();
    const int row = s.GetCount() / 2;
    const AnsiString typed = s.Get(row).insert(0, "x") + "\r\n";
    for (auto _ : state) {
        s.UpdateList(row, 1, typed);
        e.SetSelIndex(row, 1);
        benchmark::DoNotOptimize(e.SelStart());
        state.PauseTiming();
        e.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeCharWithCaret)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Where the quotes stand, asked as the markup reader asks it: the last single quote before the
// end (the document holds none, so the sums alone answer), the last double quote before the end,
// and the first of each from the middle. With change:1 a keystroke in the middle and its undo come
// before each question, outside the timing, so that the question first takes them in.
void BM_QuoteQuestions(benchmark::State& state)
{
    TEditor& e = Editor();
    TEditorScreenStrings& s = *e.ListStore();
    const bool change = state.range(0) != 0;
    const int length = s.TextLength();
    const int middle = s.RowOffset(s.GetCount() / 2);
    const TTextQuotes& quotes = s.Quotes();
    // The quotes are counted at the first question that needs the sums, not timed here.
    int at = quotes.QuoteBefore(length, '\'');
    for (auto _ : state) {
        if (change) {
            state.PauseTiming();
            TypeAndUndo(e);
            state.ResumeTiming();
        }
        switch (state.range(1)) {
        case 0: at = quotes.QuoteBefore(length, '\''); break;
        case 1: at = quotes.QuoteBefore(length, '"'); break;
        case 2: at = quotes.QuoteFrom(middle, '\''); break;
        default: at = quotes.QuoteFrom(middle, '"'); break;
        }
        benchmark::DoNotOptimize(at);
    }
    state.counters["at"] = at;
}
BENCHMARK(BM_QuoteQuestions)
    ->ArgNames({"change", "ask"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The first quote question after a load: the quotes of every row are counted then, not while
// loading. The offsets are known before (the editor asks for them first), so the figure is that
// of the count.
void BM_FirstQuoteQuestionAfterLoad(benchmark::State& state)
{
    EnsureBenchApplication();
    const std::unique_ptr<TEditor> editor = MakeObject<TEditor>(nullptr);
    TEditorScreenStrings& s = *editor->ListStore();
    for (auto _ : state) {
        state.PauseTiming();
        editor->Lines()->SetTextStr(BenchDocument());
        const int length = s.TextLength();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.Quotes().QuoteBefore(length, '\''));
    }
    state.counters["rows"] = s.GetCount();
}
BENCHMARK(BM_FirstQuoteQuestionAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first 20 MB of the benchmark document with a double and a single quote on every line.
const std::string& QuotedPage()
{
    static const std::string page = [] {
        const std::string doc = MakeBenchDocument(20u << 20);
        std::string out;
        out.reserve(doc.size() + doc.size() / 4);
        size_t from = 0;
        for (size_t at; (at = doc.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.append(doc, from, at - from).append("<b title=\"q\">it's</b>\r\n");
        out.append(doc, from, std::string::npos);
        return out;
    }();
    return page;
}

// A letter typed at the top or the end of the 20 MB page just after loading it (replaced:0) or
// just after the undo of a replace-all of "<p" by "<P" through the super-fast replace
// (replaced:1): the rows the undo put back must take a key as those of a load do. Each key is the
// first after the load or the undo, which come before it outside the timing; a letter at the end
// adds a row after the last line end.
void BM_KeyAfterReplaceAllUndo(benchmark::State& state)
{
    const bool replaced = state.range(0) != 0;
    const bool atEnd = state.range(1) != 0;
    EnsureBenchApplication();
    static TEditorEx* editor = NewObject<TEditorEx>(nullptr);  // lives for the whole run
    static TSearch search(nullptr, editor);
    TEditorEx& e = *editor;
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.Lines()->SetTextStr(QuotedPage());
        e.GetTextLen();
        if (replaced) {
            search.Option = TSearch::TOption();
            search.Option.FindText = "<p";
            search.Option.ReplaceText = "<P";
            search.Option.MatchCase = true;
            search.Option.Replace = true;
            search.Option.ReplaceAll = true;
            search.Option.Busy = true;
            search.RunReplace(true, true);
            search.Option.Busy = false;
            hits = search.Option.Count;
            e.Undo();
        }
        e.SetSelStart(atEnd ? e.GetTextLen() : 0);
        state.ResumeTiming();
        e.PutStringToLine("x");
    }
    if (replaced && hits == 0) state.SkipWithError("nothing was replaced");
    state.counters["rows"] = e.ListCount();
    state.counters["hits"] = hits;
}
BENCHMARK(BM_KeyAfterReplaceAllUndo)
    ->ArgNames({"replaced", "end"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
