// The tag dialogs on large inputs: the style-apply dialog on a 5 MB page linking a 1 MB sheet, the IMG preview of a 6000 x 4000 JPEG, the FONT dialog with the machine's font list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "tags/Ustyleapply.h"
#include "tags/Utagfont.h"
#include "tags/Utagimg.h"
#include "vcl/Jpeg.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-tagdialogs";

// The style-apply dialog from its creation until it is shown with both lists filled.
void BM_StyleApplyOn5MBPage(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    m->AppInfo->Activate(WriteBenchSite(kFolder));
    size_t names = 0;
    for (auto _ : state) {
        ShowModalHandler = [&names](TForm* F) {
            auto* s = static_cast<TStyleApplyForm*>(F);
            names = static_cast<size_t>(s->Class->Items()->Count() + s->Id->Items()->Count());
            return mrCancel;
        };
        AnsiString value, name;
        m->ShowStyleApplyDialog(m, value, name, "DIV");
        ShowModalHandler = nullptr;
    }
    state.counters["names"] = static_cast<double>(names);
    delete m;
}
BENCHMARK(BM_StyleApplyOn5MBPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The IMG dialog's preview of a 6000 x 4000 JPEG: read shrunk into the preview box, sizes shown.
void BM_ImgPreviewOf6000x4000Jpeg(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string path = kFolder + "/big.jpg";
    {
        TBitmap b;
        b.SetSize(6000, 4000);
        for (int y = 0; y < 4000; ++y) {
            uint32_t* row = b.ScanLine(y);
            for (int x = 0; x < 6000; ++x) row[x] = static_cast<uint32_t>((x / 24) << 16 | (y / 16) << 8 | ((x ^ y) & 255));
        }
        WritePictureFile(&b, path, "JPG", 85);
    }
    {
        TTagImgForm dialog(m);
        ShowModalHandler = [&](TForm*) {
            dialog.Src->SetText("big.jpg");
            for (auto _ : state) dialog.ShowPreview(path);
            return mrCancel;
        };
        dialog.ShowModal();
        ShowModalHandler = nullptr;
        state.counters["width"] = std::stod(dialog.Width->Text().empty() ? "0" : dialog.Width->Text());
    }
    delete m;
}
BENCHMARK(BM_ImgPreviewOf6000x4000Jpeg)->Unit(benchmark::kMillisecond)->Iterations(10);

// The FONT dialog from its creation until it is shown with the machine's families listed.
void BM_FontDialogOpen(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    size_t families = 0;
    for (auto _ : state) {
        TTagFontForm dialog(m);
        ShowModalHandler = [&](TForm*) {
            Application->ProcessMessages();
            families = static_cast<size_t>(dialog.Face->Items()->Count());
            return mrCancel;
        };
        dialog.ShowModal();
        ShowModalHandler = nullptr;
    }
    state.counters["families"] = static_cast<double>(families);
    delete m;
}
BENCHMARK(BM_FontDialogOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
