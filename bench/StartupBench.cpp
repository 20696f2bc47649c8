// Start-up of the main window with a 1 MB document on the command line, up to its first painted editor, and its close; peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"

namespace {

// A program folder that has been started in once, and the 1 MB document.
struct TStartupScene {
    std::string Folder = "/tmp/kelvadore-bench-program";
    std::string Document = "/tmp/kelvadore-bench-1mb.html";

    TStartupScene()
    {
        EnsureBenchApplication();
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder + "/kvs");
        std::filesystem::create_directories(Folder + "/Inspector");
        std::ofstream(Folder + "/kvs/basic.kvs").flush();
        std::ofstream out(Document, std::ios::binary);
        const std::string doc = MakeBenchDocument(1u << 20);
        out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    }
};

TStartupScene& Scene()
{
    static TStartupScene* s = new TStartupScene;
    return *s;
}

// Creates and shows the main window with the document and runs the event loop until the
// editor has painted its rows; answers the window.
TMain* StartAndPaint(const TStartupScene& S, int& Rows)
{
    auto* m = new TMain(nullptr);
    m->CommandLinePaths = {S.Document};
    Rows = 0;
    m->Memo->OnDrawLine = [&Rows](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++Rows; };
    m->Show();
    for (int i = 0; i < 1000 && Rows == 0; ++i) Application->ProcessMessages();
    return m;
}

void BM_MainWindowStartup(benchmark::State& state)
{
    const TStartupScene& s = Scene();
    int rows = 0;
    long peakAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = ReadStatusKb("VmRSS:");
        ResetPeakRss();
        state.ResumeTiming();
        TMain* m = StartAndPaint(s, rows);
        state.PauseTiming();
        // Later starts reuse the memory the first one left; the first shows what a start adds.
        peakAdded = std::max(peakAdded, ReadStatusKb("VmHWM:") - before);
        m->Close();
        delete m;
        state.ResumeTiming();
    }
    state.counters["rows_painted"] = rows;
    state.counters["peak_added_MB"] = static_cast<double>(peakAdded) / 1024.0;
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MainWindowClose(benchmark::State& state)
{
    const TStartupScene& s = Scene();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TMain* m = StartAndPaint(s, rows);
        state.ResumeTiming();
        m->Close();
        delete m;
    }
}
BENCHMARK(BM_MainWindowClose)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
