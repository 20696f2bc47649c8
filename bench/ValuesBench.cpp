// The value dialogs' paths on large inputs: the class and ID trees of a 5 MB page linking a 1 MB sheet of 10,000 selectors, opening the colour picker, and a value put into a 50 MB document.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommoncolordlg.h"
#include "script/Ucommoniddlg.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-values";

// The class dialog shown for the active page: its tree and list filled (both scanners' work is
// the same; the ID dialog's is measured beside it).
template <class TDialog>
void BM_SelectorTreeOf5MBPage(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const AnsiString page = WriteBenchSite(kFolder);
    m->AppInfo->Activate(page);
    size_t nodes = 0;
    for (auto _ : state) {
        TDialog dialog(m);
        dialog.BuildTree(page);
        nodes = static_cast<size_t>(dialog.ValueBox->Items()->Count());
    }
    state.counters["names"] = static_cast<double>(nodes);
    delete m;
}
BENCHMARK(BM_SelectorTreeOf5MBPage<TCommonClassDlgForm>)->Name("BM_ClassTreeOf5MBPage")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectorTreeOf5MBPage<TCommonIdDlgForm>)->Name("BM_IdTreeOf5MBPage")->Unit(benchmark::kMillisecond)->Iterations(5);

// The colour picker from its creation until it is shown with its palettes drawn, and closed.
void BM_OpenColorPicker(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    for (auto _ : state) {
        ShowModalHandler = [](TForm* F) {
            Application->ProcessMessages();
            F->Close();
            return mrNone;
        };
        TColor color = 0x336699;
        m->PickColor(m, color);
        ShowModalHandler = nullptr;
    }
    delete m;
}
BENCHMARK(BM_OpenColorPicker)->Unit(benchmark::kMillisecond)->Iterations(20);

// A value (the date) put in place of a selection in the middle of a 50 MB document, painted.
void BM_InsertValueIn50MB(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    LoadScannedDocument(m->Memo, MakeBenchDocument(50u << 20));
    const int middle = 25 << 20;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelection(middle, 10);
        Application->ProcessMessages();
        state.ResumeTiming();
        m->InsertDateClick(m);
        Application->ProcessMessages();
        state.PauseTiming();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    delete m;
}
BENCHMARK(BM_InsertValueIn50MB)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
