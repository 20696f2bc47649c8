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

TMain* ShowValuesMain()
{
    EnsureBenchApplication();
    MakeBenchProgramFolder(kFolder);
    SetProgramFolder(kFolder);
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    auto* m = new TMain(nullptr);
    m->Show();
    Application->ProcessMessages();
    return m;
}

// A page of about 5 MB that links a sheet of 10,000 rules (about 1 MB) and holds rules of its own.
AnsiString WriteSite()
{
    // 10,000 rules of about 105 bytes, one selector line each, in four kinds.
    std::string sheet;
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        const char* const kinds[] = {"div.box", "ul > li.item", "#nav", "p#main"};
        sheet += kinds[i % 4] + n + (i % 2 ? ":hover" : "") + " {\r\n  color: #336699; margin: 0 4px; padding: 2px;" +
                 " line-height: 1.5; border: 0;\r\n}\r\n";
    }
    std::ofstream(kFolder + "/site.css", std::ios::binary) << sheet;
    std::string page = "<HTML>\r\n<HEAD>\r\n<LINK REL=\"stylesheet\" HREF=\"site.css\" TYPE=\"text/css\">\r\n"
                       "<STYLE>\r\n.local { color: blue }\r\n#own { }\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    page += MakeBenchDocument(5u << 20);
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(kFolder + "/page.htm", std::ios::binary) << page;
    return kFolder + "/page.htm";
}

// The class dialog shown for the active page: its tree and list filled (both scanners' work is
// the same; the ID dialog's is measured beside it).
template <class TDialog>
void BM_SelectorTreeOf5MBPage(benchmark::State& state)
{
    TMain* m = ShowValuesMain();
    const AnsiString page = WriteSite();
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
    TMain* m = ShowValuesMain();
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
    TMain* m = ShowValuesMain();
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
