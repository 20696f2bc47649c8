// Pictures: 1,000 JPEG thumbnails (ours, the toolkit's scaled reader, a full decode), 1,000 JPEG sizes, 1,000 PNG thumbnails through our plug-in and the image host, and the picture browser listing 10,000 pictures with icons.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "files/Upicturebrowser.h"
#include "vcl/Jpeg.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
// This is the number of files made for each format and read by each pass.
constexpr int kPictures = 1000;

// Ten distinct pictures of W x H with some detail, each copied to make Count files.
std::vector<AnsiString> MakePictures(const std::string& Folder, const char* Format, const char* Ext, int W, int H,
                                     int Count)
{
    // The paths are listed first. If the last one already exists, the files from an earlier run
    // are kept and nothing is drawn or copied.
    EnsureBenchApplication();
    fs::create_directories(Folder);
    std::vector<AnsiString> paths;
    for (int i = 0; i < Count; ++i) paths.push_back(Folder + "/p" + std::to_string(i) + Ext);
    if (fs::exists(paths.back())) return paths;
    for (int k = 0; k < 10; ++k) {
        TBitmap b;
        b.SetSize(W, H);
        // Red ramps across the picture and green down it. For example, x = 800 of W = 1600 gives
        // red 800 * 255 / 1600 = 127. Blue comes from x ^ y ^ k * 37, so each of the ten pictures
        // differs.
        for (int y = 0; y < H; ++y) {
            uint32_t* row = b.ScanLine(y);
            for (int x = 0; x < W; ++x)
                row[x] = 0xFF000000u | static_cast<uint32_t>((x * 255 / W) << 16 | (y * 255 / H) << 8 | ((x ^ y ^ k * 37) & 255));
        }
        WritePictureFile(&b, paths[static_cast<size_t>(k)], Format, 85);
    }
    // Only ten contents exist: file i is a copy of file i % 10, so p13 is a copy of p3.
    for (int i = 10; i < Count; ++i) fs::copy_file(paths[static_cast<size_t>(i % 10)], paths[static_cast<size_t>(i)]);
    return paths;
}

const std::vector<AnsiString>& Jpegs()
{
    // The files are made once per process, at the first call; the JPEGs are 1600 x 1200.
    static const auto p = MakePictures("/tmp/kelvadore-bench-jpegs", "JPG", ".jpg", 1600, 1200, kPictures);
    return p;
}

const std::vector<AnsiString>& Pngs()
{
    // The PNGs are 320 x 240, made in their own folder.
    static const auto p = MakePictures("/tmp/kelvadore-bench-pngs", "PNG", ".png", 320, 240, kPictures);
    return p;
}

void BM_JpegThumbnails(benchmark::State& State)
{
    const auto& files = Jpegs();
    TAnyPicture pictures;
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            TBitmap b;
            if (!pictures.LoadThumbnail(f, &b, {32, 32, 0, 1})) State.SkipWithError("not read");
        }
    }
}
// One iteration is a full pass over 1,000 files, repeated three times for the spread.
BENCHMARK(BM_JpegThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_JpegThumbnailsToolkit(benchmark::State& State)
{
    const auto& files = Jpegs();
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            TBitmap b;
            // 32 x 24 keeps the 4:3 shape of both picture sizes: 1600 / 1200 = 32 / 24.
            if (!ToolkitReadScaled(f, 32, 24, &b)) State.SkipWithError("not read");
        }
    }
}
BENCHMARK(BM_JpegThumbnailsToolkit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_JpegFullDecodeThenFit(benchmark::State& State)
{
    const auto& files = Jpegs();
    TAnyPicture pictures;
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            TBitmap b;
            // The whole picture is decoded, then fitted to the same box the thumbnail benchmarks
            // ask for, for comparison.
            pictures.LoadPicture(f, &b);
            pictures.FitBitmap(&b, {32, 32, 0, 1});
        }
    }
}
BENCHMARK(BM_JpegFullDecodeThenFit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_JpegSizes(benchmark::State& State)
{
    const auto& files = Jpegs();
    TAnyPicture pictures;
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            // w and h are reset for each file, so one file's size never carries over to the next.
            int w = 0, h = 0;
            if (!pictures.GetPictureSize(f, w, h)) State.SkipWithError("no size");
        }
    }
}
BENCHMARK(BM_JpegSizes)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_PngThumbnailsPlugin(benchmark::State& State)
{
    const auto& files = Pngs();
    // The plug-in folder is the program folder, where the build puts our plug-in.
    SetProgramFolder(ExtractFilePath(Application->ExeName()).substr(0, ExtractFilePath(Application->ExeName()).size() - 1));
    TAnyPicture pictures;
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            TBitmap b;
            if (!pictures.LoadThumbnail(f, &b, {32, 32, 0, 1})) State.SkipWithError("not read");
        }
    }
}
BENCHMARK(BM_PngThumbnailsPlugin)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PngThumbnailsToolkit(benchmark::State& State)
{
    const auto& files = Pngs();
    for (auto _ : State) {
        for (const AnsiString& f : files) {
            TBitmap b;
            if (!ToolkitReadScaled(f, 32, 24, &b)) State.SkipWithError("not read");
        }
    }
}
BENCHMARK(BM_PngThumbnailsToolkit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// 10,000 picture files (empty: the listing reads no picture) of five extensions in one folder.
void BM_PictureBrowserList10000(benchmark::State& State)
{
    EnsureBenchApplication();
    const std::string folder = "/tmp/kelvadore-bench-browser";
    if (!fs::exists(folder + "/p9999.gif")) {
        fs::create_directories(folder);
        const char* exts[] = {".jpg", ".png", ".gif", ".bmp", ".jpeg"};
        // The extensions cycle with i % 5, giving 2,000 files each. The temporary stream creates
        // an empty file and closes it at once.
        for (int i = 0; i < 10000; ++i) std::ofstream(folder + "/p" + std::to_string(i) + exts[i % 5]);
        // 20 subfolders also stand in the folder beside the pictures.
        for (int i = 0; i < 20; ++i) fs::create_directories(folder + "/dir" + std::to_string(i));
    }
    // A separate program folder is created, so the browser works from its own settings.
    SetProgramFolder("/tmp/kelvadore-bench-program");
    ForceDirectory("/tmp/kelvadore-bench-program");
    // The browser form has no owner and is deleted by hand after the counter is read.
    auto* browser = new TPictureBrowserForm(nullptr);
    browser->Show();
    for (auto _ : State) {
        // Each iteration lists the folder again and repaints the list, so drawing the entries and
        // their icons is timed with the listing.
        browser->ChangeFolder(folder);
        browser->ListBox->Repaint();
    }
    State.counters["entries"] = browser->ListBox->Items()->Count();
    delete browser;
}
BENCHMARK(BM_PictureBrowserList10000)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
