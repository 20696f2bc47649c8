// The builders on large inputs: drawing on a 4000 x 3000 picture in the map builder, the style-sheet builder's opening with the font list, a map of 500 areas generated.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "builders/Ubuildclickablemap.h"
#include "builders/Ubuildstylesheet.h"
#include "vcl/Jpeg.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-builders";

// A mouse move while a rectangle is drawn on a 4000 x 3000 picture: the old outline erased, the
// new one drawn, and the window's repaint of what they covered.
void BM_MapRubberMoveOn4000x3000(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string path = kFolder + "/big.jpg";
    {
        TBitmap b;
        b.SetSize(4000, 3000);
        for (int y = 0; y < 3000; ++y) {
            uint32_t* row = b.ScanLine(y);
            for (int x = 0; x < 4000; ++x) row[x] = static_cast<uint32_t>((x / 16) << 16 | (y / 12) << 8 | ((x ^ y) & 255));
        }
        WritePictureFile(&b, path, "JPG", 85);
    }
    {
        TBuildClickableMapForm builder(m);
        builder.InitialPicture = path;
        ShowModalHandler = [&](TForm*) {
            builder.SetBounds(0, 0, 1000, 760);
            Application->ProcessMessages();
            builder.PreviewImageMouseDown(&builder, mbLeft, 0, 100, 100);
            int step = 0;
            for (auto _ : state) {
                ++step;
                builder.PreviewImageMouseMove(&builder, 0, 300 + step % 200, 250 + step % 150);
                builder.PreviewImage->Update();  // the paint of the invalidated boxes
            }
            return mrCancel;
        };
        builder.ShowModal();
        ShowModalHandler = nullptr;
        state.counters["width"] = builder.PreviewImage->Picture()->Width();
    }
    delete m;
}
BENCHMARK(BM_MapRubberMoveOn4000x3000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The style-sheet builder from its creation until it is shown with the font families listed.
void BM_StyleSheetBuilderOpen(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    size_t families = 0;
    for (auto _ : state) {
        TBuildStyleSheetForm builder(m);
        ShowModalHandler = [&](TForm*) {
            Application->ProcessMessages();
            families = static_cast<size_t>(builder.FontFamily->Items()->Count());
            return mrCancel;
        };
        builder.ShowModal();
        ShowModalHandler = nullptr;
    }
    state.counters["families"] = static_cast<double>(families);
    delete m;
}
BENCHMARK(BM_StyleSheetBuilderOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The lines of a map of 500 areas, each with link, text, target and style.
void BM_MapOf500AreasGenerated(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    {
        TBuildClickableMapForm builder(m);
        builder.MapName->SetText("nav");
        for (int i = 0; i < 500; ++i) {
            TListItem* row = builder.MapList->AddItem();
            row->SetCaption("page" + std::to_string(i) + ".html#part");
            for (const std::string& s : {std::string("area ") + std::to_string(i), std::string("main"),
                                         std::to_string(i) + ",0," + std::to_string(i + 10) + ",40",
                                         std::string("CLASS"), std::string("hot")})
                row->SubItems()->Add(s);
            row->SetImageIndex(i % 3);
        }
        size_t lines = 0;
        for (auto _ : state) {
            TStringList out;
            builder.BuildLines("img/nav.gif", &out);
            lines = static_cast<size_t>(out.Count());
        }
        state.counters["lines"] = static_cast<double>(lines);
    }
    delete m;
}
BENCHMARK(BM_MapOf500AreasGenerated)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
