// Row store benchmarks on the 100 MB document: loading, the whole text, and single edits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "editor/VEditor.h"

namespace {

const std::string& DocumentFile()
{
    EnsureBenchApplication();
    static const std::string path = [] {
        const std::string p = "/tmp/kelvadore-bench-doc.html";
        std::ofstream out(p, std::ios::binary);
        const std::string& doc = BenchDocument();
        out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
        return p;
    }();
    return path;
}

// Loading a file: throughput, and the peak memory the load adds relative to the file size.
void BM_LoadFile(benchmark::State& state)
{
    const std::string& path = DocumentFile();
    const double size = static_cast<double>(BenchDocument().size());
    double peakRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* editor = NewObject<TEditor>(nullptr);
        const long before = ReadStatusKb("VmRSS:");
        ResetPeakRss();
        state.ResumeTiming();
        editor->Lines()->LoadFromFile(path);
        state.PauseTiming();
        const long peak = ReadStatusKb("VmHWM:");
        peakRatio = static_cast<double>(peak - before) * 1024.0 / size;
        benchmark::DoNotOptimize(editor->ListCount());
        delete editor;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["peak_x_file"] = peakRatio;
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The yardstick for loading: `cat FILE > /dev/null` of the same file, page cache warm, its whole
// process timed. It keeps none of the bytes, so it never pays for fresh memory as a loader must.
void BM_CatFile(benchmark::State& state)
{
    const std::string command = "cat " + DocumentFile() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchDocument().size()));
}
BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

struct Loaded {
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    Loaded() { editor.Lines()->LoadFromFile(DocumentFile()); }
};

Loaded& Doc()
{
    EnsureBenchApplication();  // before the editor window is made
    static Loaded* d = new Loaded;
    return *d;
}

void BM_TextRoundTrip(benchmark::State& state)
{
    EnsureBenchApplication();
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    editor.Lines()->SetTextStr(BenchDocument());
    for (auto _ : state) {
        AnsiString text = editor.Lines()->GetTextStr();
        editor.Lines()->SetTextStr(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchDocument().size()));
    state.counters["rows"] = editor.ListCount();
}
BENCHMARK(BM_TextRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(3);

// Typing one character in the middle of the document, then undoing it so the text stays put.
void BM_TypeCharInMiddle(benchmark::State& state)
{
    TEditor& e = Doc().editor;
    TEditorScreenStrings& s = *e.ListStore();
    const int row = s.GetCount() / 2;
    const AnsiString typed = s.Get(row).insert(0, "x") + "\r\n";
    for (auto _ : state) {
        s.UpdateList(row, 1, typed);
        state.PauseTiming();
        e.Undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = s.GetCount();
}
BENCHMARK(BM_TypeCharInMiddle)->Unit(benchmark::kMicrosecond);

// Inserting a line break in the middle of the document (the rows below move down by one).
void BM_InsertLineBreakInMiddle(benchmark::State& state)
{
    TEditor& e = Doc().editor;
    TEditorScreenStrings& s = *e.ListStore();
    const int row = s.GetCount() / 2;
    AnsiString text = s.Get(row);
    const AnsiString split = text.substr(0, text.size() / 2) + "\r\n" + text.substr(text.size() / 2) + "\r\n";
    for (auto _ : state) {
        s.UpdateList(row, 1, split);
        state.PauseTiming();
        e.Undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = s.GetCount();
}
BENCHMARK(BM_InsertLineBreakInMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
