// The file selector: refreshing folders of 10,000 and 100,000 entries with icons, the detailed view's thumbnails of 1,000 JPEGs, and repainting a page of the detailed view.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTimer>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "files/FileThumbnails.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "vcl/Lists.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
const std::string kFolder = "/tmp/kelvadore-bench-fileselector";

// Builds the main window over kFolder at 1000 by 700 and runs one pass of the event loop, so the
// new bounds are handled before anything is timed.
TMain* ShowSelectorMain()
{
    TMain* m = ShowBenchMain(kFolder);
    m->SetBounds(0, 0, 1000, 700);
    Application->ProcessMessages();
    return m;
}

// A folder of Count empty files of a few kinds, made once.
AnsiString MakeFolder(int Count)
{
    const std::string folder = "/tmp/kelvadore-bench-fs-" + std::to_string(Count);
    const char* const exts[] = {".htm", ".css", ".txt", ".js", ".png"};
    // Only the last file is checked: for 10,000 files, index 9999 gives 9999 % 4 = 3, so the name
    // tested is f9999.js; a folder without its last file is filled again.
    if (!fs::exists(folder + "/f" + std::to_string(Count - 1) + ".js")) {
        fs::create_directories(folder);
        // Each temporary stream creates an empty file and closes it at the end of the statement.
        for (int i = 0; i < Count; ++i) std::ofstream(folder + "/f" + std::to_string(i) + exts[i % 4]);
    }
    return folder;
}

void BM_RefreshFolder(benchmark::State& state)
{
    const AnsiString folder = MakeFolder(static_cast<int>(state.range(0)));
    TMain* m = ShowSelectorMain();
    // The folder is entered once, outside the loop, so each iteration times only a refresh of a
    // folder already shown.
    m->AppInfo->SetCurrentDir(folder, true);
    for (auto _ : state) m->RefreshFileSelector(false);
    // Counts the items the last refresh left in the list.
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
        // A fresh model each iteration makes every run load the folder from the start; only the
        // icon provider is shared.
        QFileSystemModel model;
        model.setIconProvider(&icons);
        QEventLoop loop;
        // The loop ends on the first directoryLoaded signal or, failing that, after the 60-second
        // single shot, whichever comes first.
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        const QModelIndex root = model.setRootPath(QString::fromStdString(folder));
        loop.exec();
        while (model.canFetchMore(root)) model.fetchMore(root);
        rows = model.rowCount(root);
        // Asking for the decoration role makes the model fetch each row's icon; DoNotOptimize
        // keeps the result from being discarded.
        for (int r = 0; r < rows; ++r) benchmark::DoNotOptimize(model.data(model.index(r, 0, root), Qt::DecorationRole));
    }
    state.counters["entries"] = rows;
}
BENCHMARK(BM_QtFileSystemModelFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A folder of 1,000 photographs of 1600 x 1200 (about 200 KB each, smooth gradients with a
// little texture), written once, on every core.
AnsiString MakeJpegFolder()
{
    constexpr int kCount = 1000, kW = 1600, kH = 1200;
    const std::string folder = "/tmp/kelvadore-bench-jpeg-1000";
    // A folder whose last photo already exists is reused as it stands.
    if (fs::exists(folder + "/photo" + std::to_string(kCount - 1) + ".jpg")) return folder;
    fs::create_directories(folder);
    std::vector<std::thread> writers;
    // hardware_concurrency may report 0; the max keeps at least one writer.
    const int n = std::max(1u, std::thread::hardware_concurrency());
    for (int t = 0; t < n; ++t)
        writers.emplace_back([=]() {
            // Thread t writes indices t, t + n, t + 2n and so on: with n = 8, thread 3 writes 3,
            // 11, 19, so each index is written by exactly one thread.
            for (int i = t; i < kCount; i += n) {
                TBitmap b;
                b.SetSize(kW, kH);
                for (int y = 0; y < kH; ++y) {
                    uint32_t* row = b.ScanLine(y);
                    for (int x = 0; x < kW; ++x) {
                        // Red rises across the width and is shifted by the photo's index: at x =
                        // 800 in photo 10 it is 800 * 255 / 1600 + 10 = 137; green rises down the
                        // height.
                        const uint32_t r = (x * 255 / kW + i) & 0xFF, g = (y * 255 / kH) & 0xFF;
                        // Six bits of texture from x ^ y, added to a blue base of 0x80, keep every
                        // photo different from the others.
                        const uint32_t bl = ((x ^ y) * 7 + i * 13) & 0x3F;
                        row[x] = 0xFF000000u | (r << 16) | (g << 8) | (0x80 + bl);
                    }
                }
                WritePictureFile(&b, folder + "/photo" + std::to_string(i) + ".jpg", "JPG", 85);
            }
        });
    for (auto& w : writers) w.join();
    return folder;
}

// The detailed view of the 1,000 JPEGs: the refresh (the list shown, thumbnails queued), then
// the event loop until the page on screen has all its thumbnails and is painted, then until all
// 1,000 are in. The iteration's time is the whole; the counters give the three moments.
void BM_DetailedViewThumbnails(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const AnsiString folder = MakeJpegFolder();
    TMain* m = ShowSelectorMain();
    TMain::WriteIniInteger("Kelvadore.ini", "FSDI", "DrawingStyle", 1);
    m->AppInfo->SetCurrentDir(folder, true);
    TFileThumbnails* thumbnails = TFileThumbnails::Of(m);
    QEventLoop loop;
    // Each pass blocks until some event arrives, handles the waiting events, then tests Done
    // again.
    auto wait = [&](const std::function<bool()>& Done) {
        while (!Done()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    };
    // Thumbnails queued by entering the folder are drained first, so the first timed iteration
    // does not inherit them.
    wait([&] { return thumbnails->Pending() == 0; });
    double list = 0, page = 0, all = 0;
    for (auto _ : state) {
        const auto start = clock::now();
        m->RefreshFileSelector(false);
        const auto shown = clock::now();
        TListBox* box = m->FileSelector;
        const size_t top = static_cast<size_t>(box->TopIndex());
        // The page is the rows that fit in the client height plus one partial row, capped at the
        // list's end: a 600-pixel client with 20-pixel items gives 31 rows from TopIndex.
        const size_t end = std::min(m->FileItems.size(), top + static_cast<size_t>(box->ClientHeight() / box->ItemHeight() + 1));
        wait([&] {
            for (size_t i = top; i < end; ++i)
                if (m->FileItems[i]->Icon->Empty()) return false;
            return true;
        });
        // Forces the pending paint before the page moment is taken.
        box->Update();
        const auto paged = clock::now();
        wait([&] { return thumbnails->Pending() == 0; });
        const auto done = clock::now();
        auto ms = [](auto A, auto B) { return std::chrono::duration<double, std::milli>(B - A).count(); };
        list += ms(start, shown), page += ms(shown, paged), all += ms(start, done);
        // The iteration's time is from the refresh to the last thumbnail, the same span as all_ms.
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    }
    // The three sums are divided by the iteration count to give per-iteration averages.
    const double n = static_cast<double>(state.iterations());
    state.counters["list_ms"] = list / n;
    state.counters["first_page_after_list_ms"] = page / n;
    state.counters["all_ms"] = all / n;
    state.counters["entries"] = static_cast<double>(m->FileItems.size());
    delete m;
}
BENCHMARK(BM_DetailedViewThumbnails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RepaintDetailedPage(benchmark::State& state)
{
    // Reuses the 10,000-file folder, so no JPEG decoding enters the repaint.
    const AnsiString folder = MakeFolder(10000);
    TMain* m = ShowSelectorMain();
    TMain::WriteIniInteger("Kelvadore.ini", "FSDI", "DrawingStyle", 1);
    m->AppInfo->SetCurrentDir(folder, true);
    for (auto _ : state) m->FileSelector->Repaint();
    delete m;
}
BENCHMARK(BM_RepaintDetailedPage)->Unit(benchmark::kMillisecond);

}  // namespace
