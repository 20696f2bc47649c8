// The file selector: refreshing folders of 10,000 and 100,000 entries with icons, and repainting a page of the detailed view.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
const std::string kFolder = "/tmp/kelvadore-bench-fileselector";

TMain* ShowSelectorMain()
{
    EnsureBenchApplication();
    MakeBenchProgramFolder(kFolder);
    SetProgramFolder(kFolder);
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    auto* m = new TMain(nullptr);
    m->Show();
    m->SetBounds(0, 0, 1000, 700);
    Application->ProcessMessages();
    return m;
}

// A folder of Count empty files of a few kinds, made once.
AnsiString MakeFolder(int Count)
{
    const std::string folder = "/tmp/kelvadore-bench-fs-" + std::to_string(Count);
    const char* const exts[] = {".htm", ".css", ".txt", ".js", ".png"};
    if (!fs::exists(folder + "/f" + std::to_string(Count - 1) + ".js")) {
        fs::create_directories(folder);
        for (int i = 0; i < Count; ++i) std::ofstream(folder + "/f" + std::to_string(i) + exts[i % 4]);
    }
    return folder;
}

void BM_RefreshFolder(benchmark::State& state)
{
    const AnsiString folder = MakeFolder(static_cast<int>(state.range(0)));
    TMain* m = ShowSelectorMain();
    m->AppInfo->SetCurrentDir(folder, true);
    for (auto _ : state) m->RefreshFileSelector(false);
    state.counters["entries"] = static_cast<double>(m->FileSelector->Items()->Count());
    delete m;
}
BENCHMARK(BM_RefreshFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer: Qt's own file system model, loaded to its last row with each row's icon asked for.
void BM_QtFileSystemModelFolder(benchmark::State& state)
{
    const AnsiString folder = MakeFolder(static_cast<int>(state.range(0)));
    EnsureBenchApplication();
    QFileIconProvider icons;
    int rows = 0;
    for (auto _ : state) {
        QFileSystemModel model;
        model.setIconProvider(&icons);
        QEventLoop loop;
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        const QModelIndex root = model.setRootPath(QString::fromStdString(folder));
        loop.exec();
        while (model.canFetchMore(root)) model.fetchMore(root);
        rows = model.rowCount(root);
        for (int r = 0; r < rows; ++r) benchmark::DoNotOptimize(model.data(model.index(r, 0, root), Qt::DecorationRole));
    }
    state.counters["entries"] = rows;
}
BENCHMARK(BM_QtFileSystemModelFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RepaintDetailedPage(benchmark::State& state)
{
    const AnsiString folder = MakeFolder(10000);
    TMain* m = ShowSelectorMain();
    TMain::WriteIniInteger("Kelvadore.ini", "FSDI", "DrawingStyle", 1);
    m->AppInfo->SetCurrentDir(folder, true);
    for (auto _ : state) m->FileSelector->Repaint();
    delete m;
}
BENCHMARK(BM_RepaintDetailedPage)->Unit(benchmark::kMillisecond);

}  // namespace
