// Switching between two tabs that hold 50 MB documents (temporary copy included), and opening a 100 MB file into a new tab up to its first painted rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <time.h>
#include <unistd.h>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"

namespace {

struct TDocumentsScene {
    std::string Folder = "/tmp/kelvadore-bench-docs";
    std::string Half1 = Folder + "/half1.html";
    std::string Half2 = Folder + "/half2.html";
    std::string Whole = Folder + "/whole.html";

    TDocumentsScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        const std::string& doc = BenchDocument();
        auto write = [](const std::string& Path, const std::string& Bytes) {
            std::ofstream out(Path, std::ios::binary);
            out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        };
        write(Half1, MakeBenchDocument(50u << 20));
        write(Half2, MakeBenchDocument((50u << 20) - 4096));
        write(Whole, doc);
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    }
};

TDocumentsScene& Scene()
{
    static TDocumentsScene* s = new TDocumentsScene;
    return *s;
}

// The window's start ends after its first expose (the sensors' first check, the class finder's
// scan): that belongs to the start, not to the document opened afterwards.
TMain* ShowMain()
{
    auto* m = new TMain(nullptr);
    m->Show();
    for (int i = 0; i < 100 && !m->Exposed(); ++i) Application->ProcessMessages();
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    return m;
}

// <chrono> cannot be compiled with this file's code page: the clock is asked directly.
double NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times a document coming into the window: to its first painted row (the iteration's time), and
// to the end of the checks that follow the paint of a large page (the "until_checked_ms" counter).
struct TShownTimer {
    double Start = 0, Painted = 0;
    int Rows = 0;
    double CheckedMs = 0;
    int Runs = 0;

    explicit TShownTimer(TMain* M) { Watch(M); }
    void Watch(TMain* M)
    {
        M->Memo->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int, const TRect&, bool) {
            if (Rows++ == 0) Painted = NowMs();
        };
    }
    void Begin()
    {
        Rows = 0;
        Start = NowMs();
    }
    void End(benchmark::State& State)
    {
        for (int i = 0; i < 100 && Rows == 0; ++i) Application->ProcessMessages();
        // The checks wait for a timer of a millisecond after the paint.
        for (int i = 0; i < 5; ++i) {
            usleep(2000);
            Application->ProcessMessages();
        }
        const double checked = NowMs();
        State.SetIterationTime((Painted - Start) / 1e3);
        CheckedMs += checked - Start;
        ++Runs;
    }
    void Report(benchmark::State& State) const
    {
        State.counters["rows_painted"] = Rows;
        State.counters["until_checked_ms"] = Runs ? CheckedMs / Runs : 0;
    }
};

// Each switch leaves a modified 50 MB document (its temporary copy is written) and enters the
// other one (its copy is read back), then paints.
void BM_SwitchBetweenTwo50MBTabs(benchmark::State& state)
{
    const TDocumentsScene& s = Scene();
    TMain* m = ShowMain();
    m->AppInfo->Activate(s.Half1);
    m->AppInfo->Activate(s.Half2);
    for (int i = 0; i < 10; ++i) Application->ProcessMessages();
    TShownTimer timer(m);
    bool first = true;
    for (auto _ : state) {
        m->Memo->SetSelText("x");  // an edit, so the document leaves a temporary copy
        timer.Begin();
        m->AppInfo->Activate(first ? s.Half1 : s.Half2);
        timer.End(state);
        first = !first;
    }
    timer.Report(state);
    m->AppInfo->ClearTempFolder();
    delete m;
}
BENCHMARK(BM_SwitchBetweenTwo50MBTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Open100MBIntoNewTab(benchmark::State& state)
{
    const TDocumentsScene& s = Scene();
    TShownTimer* timer = nullptr;
    for (auto _ : state) {
        TMain* m = ShowMain();
        if (!timer) timer = new TShownTimer(m);
        else timer->Watch(m);
        timer->Begin();
        m->AppInfo->Activate(s.Whole);
        timer->End(state);
        delete m;
    }
    if (timer) timer->Report(state);
    delete timer;
}
BENCHMARK(BM_Open100MBIntoNewTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// The refresh that runs after every keystroke, with a main tool bar of 40 recorded buttons (every
// command of the state table) over the 100 MB document with a selection.
void BM_ToolButtonRefreshPerKeystroke(benchmark::State& state)
{
    const TDocumentsScene& s = Scene();
    TMain* m = ShowMain();
    m->AppInfo->Activate(s.Whole);
    static const char* const kCommands[] = {
        "ToggleLeftPanel", "ToggleSensorPanel", "ToggleExpansionPanel", "ShowPictureBrowserClick", "BackDirClick",
        "NextDirClick", "ShowLinkSensorClick", "ShowColorSensorClick", "ShowClassSensorClick", "EditUndoClick",
        "EditRedoClick", "EditCutClick", "EditCopyClick", "DeleteSelTextClick", "DeleteWordClick",
        "SelectLineUnderPosClick", "SelectWordUnderPosClick", "EnableWordWrapClick", "EditPasteClick",
        "BoxSelectionModeClick"};
    for (int i = 0; i < 40; ++i) {
        auto* b = new TToolButton(m);
        b->SetParent(m->MainToolBar);
        m->SetButtonCommand(b, kCommands[i % 20]);
    }
    m->Memo->SetSelection(50 << 20, 300);
    for (auto _ : state) m->UpdateToolButtons();
    delete m;
}
BENCHMARK(BM_ToolButtonRefreshPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
