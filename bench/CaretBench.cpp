// Caret moves over the 100 MB document with the view following and repainting: one row down at a time, and to the end of the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "BenchDoc.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/Forms.h"

namespace {

// A focused editor of 80 x 50 cells with both scroll bars, line numbers, the ruler and the image
// bar, in a 16-pixel gothic font, holding the document. KV_BENCH_NO_BARS set in the environment
// leaves the scroll bars out, to see what their repainting costs.
struct TCaretScene {
    std::unique_ptr<TForm> Form;
    std::unique_ptr<THTMLLexer> Lexer;
    TEditor* Editor = nullptr;  // owned by the form
    int RowsPainted = 0;

    TCaretScene()
    {
        EnsureBenchApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1100, 1000);
        Lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(Lexer.get());
        Editor = NewObject<TEditor>(Form.get());
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetScrollBars(std::getenv("KV_BENCH_NO_BARS") ? ssNone : ssBoth);
        Editor->Leftbar()->SetVisible(true);
        Editor->Ruler()->SetVisible(true);
        Editor->SetParent(Form.get());
        Editor->SetLexer(Lexer.get());
        Form->Show();
        Editor->Lines()->SetTextStr(BenchDocument());
        const int cw = Editor->ColWidth();
        const int rh = Editor->GetRowHeight();
        Editor->SetBounds(0, 0, Editor->LeftMargin() + 80 * cw + cw / 2 + 16 + cw / 2,
                          Editor->TopMargin() + 5 + 16 + 50 * rh + rh / 2);
        Editor->SetFocus();
        Application->ProcessMessages();
        Editor->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++RowsPainted; };
    }

    // What a key press ends with: the editor's own painting, then (Flush) the window system
    // shows it: the widgets repaint from the editor's surface and the scroll bar moves.
    bool Flush = true;
    void Show()
    {
        Editor->Update();
        if (Flush) Application->ProcessMessages();
    }
    void Home()
    {
        Editor->SetRow(0);
        Editor->SetCol(0);
        Show();
    }
    // Ctrl+End: the last row (or the row after a final line end), then the end of that row.
    void End()
    {
        TCaretLock lock(Editor);
        Editor->SetRow(Editor->ListCount());
        Editor->SetCol(Editor->ExpandListLength(Editor->Row()));
    }
};

// Milliseconds on the monotonic clock (the standard clock header does not compile in the
// program's code page).
double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

TCaretScene& Scene()
{
    static TCaretScene* s = new TCaretScene;
    return *s;
}

// Down through the first 100,000 rows from the top, the view scrolling one row per step once
// the caret reaches its last row. Argument 0: the editor's own work and painting only.
void BM_CaretDownRepaint(benchmark::State& state)
{
    TCaretScene& s = Scene();
    TEditor* e = s.Editor;
    s.Flush = state.range(0) != 0;
    s.Home();
    s.RowsPainted = 0;
    for (auto _ : state) {
        e->SetRow(e->Row() + 1);
        s.Show();
    }
    state.counters["rows_painted_per_step"] = benchmark::Counter(s.RowsPainted, benchmark::Counter::kAvgIterations);
    state.counters["top_row"] = e->TopRow();
    s.Flush = true;
}
BENCHMARK(BM_CaretDownRepaint)->ArgName("window")->Arg(1)->Arg(0)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// Ctrl+End from the top of a freshly loaded text: the rows of the last screen have no tokenizer
// state yet. Colouring them exactly needs the state of every row above; they are coloured with
// states guessed from a little way up, and the idle scan (not measured here) corrects them.
void BM_CtrlEndAfterLoading(benchmark::State& state)
{
    TCaretScene& s = Scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.Editor->Lines()->SetTextStr(BenchDocument());
        s.Home();
        state.ResumeTiming();
        s.End();
        s.Show();
    }
}
BENCHMARK(BM_CtrlEndAfterLoading)->Iterations(3)->Unit(benchmark::kMillisecond);

// Ctrl+End from the top once the end of the text has been shown before and the idle scan has
// reached it.
void BM_CtrlEnd(benchmark::State& state)
{
    TCaretScene& s = Scene();
    s.End();
    s.Show();
    s.Editor->ListStore()->FinishScan();
    for (auto _ : state) {
        state.PauseTiming();
        s.Home();
        state.ResumeTiming();
        s.End();
        s.Show();
    }
    state.counters["row"] = s.Editor->Row();
}
BENCHMARK(BM_CtrlEnd)->Unit(benchmark::kMillisecond);

// The idle scan after Ctrl+End on a freshly loaded text, run by the event loop as the program
// runs it: the time until the scan has reached the end and the view is repainted, and how long
// the passes of the event loop that ran a slice of the scan took (how long a key press may
// wait): the median, the 99th percentile and the longest. Passes under 2 ms ran none.
void BM_IdleScanAfterCtrlEnd(benchmark::State& state)
{
    TCaretScene& s = Scene();
    std::vector<double> passes;
    for (auto _ : state) {
        state.PauseTiming();
        s.Editor->Lines()->SetTextStr(BenchDocument());
        s.Home();
        s.End();
        s.Show();
        state.ResumeTiming();
        while (s.Editor->ListStore()->ScanPending()) {
            const double t0 = NowMs();
            Application->ProcessMessages();
            if (NowMs() - t0 >= 2) passes.push_back(NowMs() - t0);
        }
    }
    std::sort(passes.begin(), passes.end());
    if (!passes.empty()) {
        state.counters["median_slice_ms"] = passes[passes.size() / 2];
        state.counters["p99_slice_ms"] = passes[passes.size() * 99 / 100];
        state.counters["longest_slice_ms"] = passes.back();
    }
}
BENCHMARK(BM_IdleScanAfterCtrlEnd)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
