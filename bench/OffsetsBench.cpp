// Text offsets on the 100 MB document: the length, a selection at the end, its text, and typing.
#include <benchmark/benchmark.h>

#include "BenchDoc.h"
#include "editor/VEditor.h"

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

}  // namespace
