// Switching between two tabs that hold 50 MB documents (temporary copy included), and opening a 100 MB file into a new tab up to its first painted rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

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
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder + "/kvs");
        std::filesystem::create_directories(Folder + "/Inspector");
        std::ofstream(Folder + "/kvs/basic.kvs").flush();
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

TMain* ShowMain()
{
    auto* m = new TMain(nullptr);
    m->Show();
    Application->ProcessMessages();
    return m;
}

// Each switch leaves a modified 50 MB document (its temporary copy is written) and enters the
// other one (its copy is read back), then paints.
void BM_SwitchBetweenTwo50MBTabs(benchmark::State& state)
{
    const TDocumentsScene& s = Scene();
    TMain* m = ShowMain();
    int rows = 0;
    m->Memo->OnDrawLine = [&rows](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++rows; };
    m->AppInfo->Activate(s.Half1);
    m->AppInfo->Activate(s.Half2);
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelText("x");  // an edit, so the document leaves a temporary copy
        rows = 0;
        state.ResumeTiming();
        m->AppInfo->Activate(first ? s.Half1 : s.Half2);
        for (int i = 0; i < 100 && rows == 0; ++i) Application->ProcessMessages();
        first = !first;
    }
    state.counters["rows_painted"] = rows;
    m->AppInfo->ClearTempFolder();
    delete m;
}
BENCHMARK(BM_SwitchBetweenTwo50MBTabs)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Open100MBIntoNewTab(benchmark::State& state)
{
    const TDocumentsScene& s = Scene();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TMain* m = ShowMain();
        m->Memo->OnDrawLine = [&rows](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++rows; };
        rows = 0;
        state.ResumeTiming();
        m->AppInfo->Activate(s.Whole);
        for (int i = 0; i < 100 && rows == 0; ++i) Application->ProcessMessages();
        state.PauseTiming();
        delete m;
        state.ResumeTiming();
    }
    state.counters["rows_painted"] = rows;
}
BENCHMARK(BM_Open100MBIntoNewTab)->Unit(benchmark::kMillisecond)->Iterations(5);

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
