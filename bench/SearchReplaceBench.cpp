// Replace-all on a 5 MB page with 100,000 hits (the super-fast replace through the command's path and its replacing step alone, the fast loop, the plain loop) and the search sensor's check of a 5 MB page with 10,000 hits, in the main window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "files/Tsearch.h"
#include "files/Ufilesearch.h"
#include "sensors/Tsensor.h"
#include "vcl/SysUtils.h"

namespace {

// The 5 MB benchmark page with Key put in Hits times, at line starts and after blanks (spread
// evenly, never inside a double-byte character); also written to KV_BENCH_DUMP when set, so
// that other programs can take the same bytes.
std::string PageWithHits(const std::string& Key, int Hits)
{
    const std::string doc = MakeBenchDocument(5u << 20);
    std::string page;
    page.reserve(doc.size() + Key.size() * static_cast<size_t>(Hits));
    const size_t step = doc.size() / static_cast<size_t>(Hits);
    size_t next = 0;
    int put = 0;
    bool trail = false;
    for (size_t i = 0; i < doc.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(doc[i]);
        if (!trail && i >= next && put < Hits && (c == ' ' || c == '\n')) {
            page += doc[i];
            page += Key;
            ++put;
            next += step;
            continue;
        }
        page += doc[i];
        trail = !trail && IsLeadByte(c);
    }
    if (const char* dump = std::getenv("KV_BENCH_DUMP")) {
        std::ofstream out(std::string(dump) + "-" + std::to_string(Hits) + ".html", std::ios::binary);
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
    }
    return page;
}

// The main window over a benchmark program folder, the page open in it.
struct TReplaceScene {
    std::string Folder = "/tmp/kelvadore-bench-search";
    TMain* Window = nullptr;

    TReplaceScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        Window = new TMain(nullptr);
        Window->SetBounds(0, 0, 1000, 760);
        Window->Show();
        Application->ProcessMessages();
    }
    void Open(const std::string& Name, const std::string& Text)
    {
        const std::string path = Folder + "/" + Name;
        std::ofstream(path, std::ios::binary).write(Text.data(), static_cast<std::streamsize>(Text.size()));
        Window->AppInfo->Activate(path);
        Application->ProcessMessages();
    }
};

TReplaceScene& Scene()
{
    static TReplaceScene* s = new TReplaceScene;
    return *s;
}

const std::string kKey = "KEYWORD";

void PrepareReplace(TSearch* Search, const std::string& Repl)
{
    Search->Option = TSearch::TOption();
    Search->Option.FindText = kKey;
    Search->Option.ReplaceText = Repl;
    Search->Option.Replace = true;
    Search->Option.ReplaceAll = true;
}

// The super-fast replace as the replace dialog runs it: the text out of the editor, the
// replacement, the one edit back (one undo step) and the repaint, shrinking and growing.
void BM_SuperFastReplace(benchmark::State& state, std::string Repl)
{
    TReplaceScene& s = Scene();
    static const std::string page = PageWithHits(kKey, 100000);
    s.Open("superfast.html", page);
    TMain* m = s.Window;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(page);
        PrepareReplace(m->Search, Repl);
        Application->ProcessMessages();
        state.ResumeTiming();
        m->Search->Option.Busy = true;
        m->Search->RunReplace(true, true);
        m->Search->Option.Busy = false;
        Application->ProcessMessages();
        if (m->Search->Option.Count != 100000) state.SkipWithError("not every hit was replaced");
    }
    state.counters["hits"] = m->Search->Option.Count;
}
BENCHMARK_CAPTURE(BM_SuperFastReplace, shrinking, std::string("kw"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SuperFastReplace, growing, std::string("<b>KEYWORD</b>"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The replacing step alone, on the same bytes: what sed 's/KEYWORD/kw/g' does to the page.
void BM_ReplaceStep(benchmark::State& state, std::string Repl, bool MatchCase)
{
    static const std::string page = PageWithHits(kKey, 100000);
    int count = 0;
    for (auto _ : state) {
        const AnsiString out = ReplaceEveryOccurrence(page, kKey, Repl, MatchCase, count);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["hits"] = count;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK_CAPTURE(BM_ReplaceStep, shrinking, std::string("kw"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceStep, growing, std::string("<b>KEYWORD</b>"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceStep, exact_case, std::string("kw"), true)->Unit(benchmark::kMillisecond);

// Replace all of 100,000 hits without questions, by the fast loop (one search and one edit per
// hit, messages let through between) or by the plain one, which must cost at most twice as much.
void ReplaceAllOf100000(benchmark::State& state, const char* File, bool Fast)
{
    TReplaceScene& s = Scene();
    static const std::string page = PageWithHits(kKey, 100000);
    s.Open(File, page);
    TMain* m = s.Window;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(page);
        m->Memo->SetSelStart(0);
        PrepareReplace(m->Search, "kw");
        m->Search->Option.Confirm = false;
        Application->ProcessMessages();
        state.ResumeTiming();
        m->Search->Option.Busy = true;
        m->Search->RunReplace(Fast, false);
        m->Search->Option.Busy = false;
        Application->ProcessMessages();
        if (m->Search->Option.Count != 100000) state.SkipWithError("not every hit was replaced");
    }
}
void BM_FastReplaceAll(benchmark::State& state) { ReplaceAllOf100000(state, "fast.html", true); }
BENCHMARK(BM_FastReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_PlainReplaceAll(benchmark::State& state) { ReplaceAllOf100000(state, "plain.html", false); }
BENCHMARK(BM_PlainReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(2);

// A forced check of the search sensor: every screen row of a 5 MB page, 10,000 rows listed and
// marked.
void BM_SearchSensorCheck(benchmark::State& state)
{
    TReplaceScene& s = Scene();
    static const std::string page = PageWithHits(kKey, 10000);
    s.Open("sensor.html", page);
    TMain* m = s.Window;
    m->SensorPanel->Show();
    m->BottomSplitter->Show();
    m->Sensor->SetMode(3, false);
    m->SearchBox->SetText("keyword");
    for (auto _ : state) {
        m->Sensor->Check(true);
        Application->ProcessMessages();
    }
    state.counters["rows"] = m->SensorView->ItemCount();
}
BENCHMARK(BM_SearchSensorCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// 10,000 files of about 10 KB (100 MB in all) in one folder, each with two lines holding the
// keyword; made once per run, left for a comparison with grep -n.
std::string FileSearchFolder()
{
    static const std::string folder = [] {
        const std::string dir = "/tmp/kelvadore-bench-files";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string doc = MakeBenchDocument(10u << 20);
        const size_t size = 10000;  // bytes per file, cut at line ends
        size_t at = 0;
        for (int n = 0; n < 10000; ++n) {
            size_t end = std::min(doc.size(), at + size);
            const size_t cut = doc.find('\n', end);
            end = cut == std::string::npos ? doc.size() : cut + 1;
            std::string text = doc.substr(at, end - at);
            at = end >= doc.size() ? 0 : end;
            text.insert(0, "<p>KEYWORD first</p>\r\n");
            text += "<p>the KEYWORD again</p>\r\n";
            char name[32];
            std::snprintf(name, sizeof name, "/page%05d.html", n);
            std::ofstream(dir + name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        return dir;
    }();
    return folder;
}

// The file search's run over the folder, as "実行" starts it: listing, reading and searching
// every file, 20,000 rows in the result list.
void BM_FileSearch(benchmark::State& state, bool MatchCase)
{
    TReplaceScene& s = Scene();
    const std::string folder = FileSearchFolder();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TFileSearchForm> form(new TFileSearchForm(s.Window));
        form->SearchWord->SetText(MatchCase ? "KEYWORD" : "keyword");
        form->SearchDir->SetText(folder);
        form->MatchCase->SetChecked(MatchCase);
        state.ResumeTiming();
        form->RunSearch();
        state.PauseTiming();
        state.counters["rows"] = s.Window->SensorView->ItemCount();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_FileSearch, ignoring_case, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FileSearch, exact_case, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
