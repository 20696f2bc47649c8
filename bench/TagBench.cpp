// The Make menu's paths through the text services on large documents: re-casing every tag of a 5 MB selection, and one tag pair inserted in the middle of a 50 MB document.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"

namespace {

TMain* ShowTagMain(int TagFormat)
{
    EnsureBenchApplication();
    const std::string folder = "/tmp/kelvadore-bench-tags";
    MakeBenchProgramFolder(folder);
    SetProgramFolder(folder);
    TIniFile(folder + "/Kelvadore.ini").WriteInteger("HTML", "TagFormat", TagFormat);
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    auto* m = new TMain(nullptr);
    m->Show();
    Application->ProcessMessages();
    return m;
}

// The Tool menu's "re-case the tags of the selection" over a selected 5 MB page, lower case.
void BM_RecaseTagsOf5MB(benchmark::State& state)
{
    TMain* m = ShowTagMain(1);
    const std::string doc = MakeBenchDocument(5u << 20);
    int tags = 0;
    for (char c : doc) tags += c == '<';
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(doc);
        m->Memo->SelectAll();
        state.ResumeTiming();
        m->RefreshTagFormatInSelectionClick(m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    state.counters["tags"] = tags;
    delete m;
}
BENCHMARK(BM_RecaseTagsOf5MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ctrl+B on a word in the middle of a 50 MB page: the pair goes in through InsertTagPair (log,
// letter case, one change, reselection, scrolling the caret into view) and the view is painted.
void BM_InsertTagPairIn50MB(benchmark::State& state)
{
    TMain* m = ShowTagMain(1);
    LoadScannedDocument(m->Memo, MakeBenchDocument(50u << 20));
    const int middle = 25 << 20;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelection(middle, 10);
        Application->ProcessMessages();
        state.ResumeTiming();
        m->TagBClick(m);
        if (state.range(0)) Application->ProcessMessages();
        state.PauseTiming();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    delete m;
}
BENCHMARK(BM_InsertTagPairIn50MB)->Arg(0)->Arg(1)->ArgName("painted")->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
