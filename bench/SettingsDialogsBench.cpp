// The settings dialogs: the editor settings' Apply over a wrapped document, opening the editor dialog, one file-bar preview redraw, the file selector's Apply on a large folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "settings/Ueditoroption.h"
#include "settings/Ufilebaroption.h"
#include "settings/Ufileselectoroption.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
const std::string kFolder = "/tmp/kelvadore-bench-settings";

TMain* ShowMain()
{
    TMain* m = ShowBenchMain(kFolder);
    m->SetBounds(0, 0, 1000, 700);
    Application->ProcessMessages();
    return m;
}

// Apply with word wrap on at a fixed count; each run changes the count, so the text re-wraps
// once. Compare with one BM_WrapDocument pass.
void ApplyWrapped(benchmark::State& State, const std::string& Text)
{
    TMain* m = ShowMain();
    TMain::WriteIniInteger("Kelvadore.ini", "WRAP", "AutoWrap", 1);
    TMain::WriteIniInteger("Kelvadore.ini", "WRAP", "LimitedWrap", 1);
    m->Memo->Lines()->SetTextStr(Text);
    m->Memo->SetWordWrap(true);
    {
        TEditorOptionForm form(m);
        ShowModalHandler = [&](TForm*) {
            int count = 80;
            for (auto _ : State) {
                State.PauseTiming();
                count = count == 80 ? 81 : 80;
                form.WrapWordCount->SetText(IntToStr(count));
                State.ResumeTiming();
                form.ApplyClick(nullptr);
            }
            return int(mrCancel);
        };
        form.ShowModal();
        ShowModalHandler = nullptr;
    }
    State.counters["rows"] = m->Memo->ListCount();
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
    delete m;
}

void BM_EditorOptionApplyWrapped100MB(benchmark::State& State) { ApplyWrapped(State, BenchDocument()); }
BENCHMARK(BM_EditorOptionApplyWrapped100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorOptionApplyWrapped5MB(benchmark::State& State)
{
    static const std::string page = MakeBenchDocument(5u << 20);
    ApplyWrapped(State, page);
}
BENCHMARK(BM_EditorOptionApplyWrapped5MB)->Unit(benchmark::kMillisecond)->Iterations(10);

// The dialog made, filled (the settings file, the fonts, the active profile) and shown.
void BM_EditorOptionOpen(benchmark::State& State)
{
    TMain* m = ShowMain();
    ShowModalHandler = [](TForm*) { return int(mrCancel); };
    for (auto _ : State) {
        TEditorOptionForm form(m);
        form.ShowModal();
    }
    ShowModalHandler = nullptr;
    delete m;
}
BENCHMARK(BM_EditorOptionOpen)->Unit(benchmark::kMillisecond);

// The five tab previews drawn once, as every design change does.
void BM_FileBarPreviewRedraw(benchmark::State& State)
{
    TMain* m = ShowMain();
    {
        TFileBarOptionForm form(m);
        ShowModalHandler = [&](TForm*) {
            form.UseGradation->SetChecked(true);
            for (auto _ : State) form.DrawPreviews();
            return int(mrCancel);
        };
        form.ShowModal();
        ShowModalHandler = nullptr;
    }
    delete m;
}
BENCHMARK(BM_FileBarPreviewRedraw)->Unit(benchmark::kMicrosecond);

// Apply on a folder of 10,000 entries: the keys, the drawing settings and the folder listed
// again. Compare with BM_RefreshFolder/10000.
void BM_FileSelectorApply10000(benchmark::State& State)
{
    const std::string folder = "/tmp/kelvadore-bench-fs-10000";
    const char* const exts[] = {".htm", ".css", ".txt", ".js", ".png"};
    if (!fs::exists(folder + "/f9999.js")) {
        fs::create_directories(folder);
        for (int i = 0; i < 10000; ++i) std::ofstream(folder + "/f" + std::to_string(i) + exts[i % 4]);
    }
    TMain* m = ShowMain();
    m->AppInfo->SetCurrentDir(folder, true);
    {
        TFileSelectorOptionForm form(m);
        ShowModalHandler = [&](TForm*) {
            for (auto _ : State) form.ApplyClick(nullptr);
            return int(mrCancel);
        };
        form.ShowModal();
        ShowModalHandler = nullptr;
    }
    State.counters["entries"] = static_cast<double>(m->FileSelector->Items()->Count());
    delete m;
}
BENCHMARK(BM_FileSelectorApply10000)->Unit(benchmark::kMillisecond);

}  // namespace
