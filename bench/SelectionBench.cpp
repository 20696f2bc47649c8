// Selection and replacement benchmarks on the 100 MB document: select all and copy, replacing a 1 MB selection, block-indenting 100,000 rows.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDoc.h"
#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

// The document in a shown editor, as the program has it: painting takes part in every change.
struct Shown {
    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;
    Shown()
    {
        EnsureBenchApplication();
        Form = std::make_unique<TForm>(nullptr);
        Editor = NewBenchEditor(Form.get());
        Editor->Lines()->SetTextStr(BenchDocument());
        Editor->SetUndoListMax(1000);
        Form->Show();
        Editor->Update();
        // Showing the end leaves the tokenizer states of the rows above it to the idle scan;
        // running that scan to its end here keeps it out of the figures.
        Editor->SetRow(Editor->ListCount());
        Editor->Update();
        Editor->ListStore()->FinishScan();
        Editor->SetRow(0);
        Editor->Update();
    }
};

Shown& Doc()
{
    static Shown* d = new Shown;
    return *d;
}

void BM_SelectAllAndCopy(benchmark::State& state)
{
    TEditor& e = *Doc().Editor;
    for (auto _ : state) {
        e.SelectAll();
        e.CopyToClipboard();
        state.PauseTiming();
        e.CleanSelection();
        Clipboard()->SetAsText(AnsiString());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * e.GetTextLen());
}
BENCHMARK(BM_SelectAllAndCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of the above: selecting everything, and copying a selection of everything.
void BM_SelectAll(benchmark::State& state)
{
    TEditor& e = *Doc().Editor;
    for (auto _ : state) {
        e.SelectAll();
        state.PauseTiming();
        e.CleanSelection();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAll(benchmark::State& state)
{
    TEditor& e = *Doc().Editor;
    e.SelectAll();
    for (auto _ : state) {
        e.CopyToClipboard();
        state.PauseTiming();
        Clipboard()->SetAsText(AnsiString());
        state.ResumeTiming();
    }
    e.CleanSelection();
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Selecting 1 MB in the middle by offsets and replacing it by a short text; undone between runs.
void BM_ReplaceMegabyteSelection(benchmark::State& state)
{
    TEditor& e = *Doc().Editor;
    const int middle = e.GetTextLen() / 2;
    for (auto _ : state) {
        e.SetSelStart(middle);
        e.SetSelLength(1 << 20);
        e.SetSelText("<p>replacement</p>");
        state.PauseTiming();
        e.Undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = e.ListCount();
}
BENCHMARK(BM_ReplaceMegabyteSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

// Tab block indent of 100,000 rows in the middle of the document: one change, one undo step.
void BM_BlockIndent100k(benchmark::State& state)
{
    TEditor& e = *Doc().Editor;
    const int first = e.ListCount() / 2;
    const int start = e.Perform(EM_LINEINDEX, static_cast<WPARAM>(first), 0);
    const int end = e.Perform(EM_LINEINDEX, static_cast<WPARAM>(first + 100000), 0);
    int steps = 0;
    for (auto _ : state) {
        e.SetSelStart(start);
        e.SetSelLength(end - start);
        const int before = e.GetUndoObj()->UndoCount();
        e.SelTabIndent();
        state.PauseTiming();
        steps = e.GetUndoObj()->UndoCount() - before;
        e.CleanSelection();
        e.Undo();
        state.ResumeTiming();
    }
    state.counters["undo_steps"] = steps;
}
BENCHMARK(BM_BlockIndent100k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
