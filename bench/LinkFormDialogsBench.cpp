// The link and SELECT dialogs on large inputs: anchors refilled from a 5 MB target with 20,000 anchors, the SELECT dialog's OK on 1,000 rows and a drag within them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "tags/Utaga.h"
#include "tags/Utagselect.h"
#include "vcl/SysUtils.h"

namespace {

// The one program folder that all three benchmarks hand to ShowBenchMain; WriteAnchorTarget also
// writes its page into it.
const std::string kFolder = "/tmp/kelvadore-bench-linkform";

// A 5 MB page with 20,000 NAME= values spread through filler markup.
std::string WriteAnchorTarget()
{
    const std::string path = kFolder + "/target.htm";
    std::string text;
    text.reserve(5u << 20);
    const std::string filler =
        "<p class=\"body\">Filler text of the page, with <b>markup</b> and a <a href=\"x.htm\">link</a>.</p>\r\n";
    // Anchor N goes before the filler of pass 2N, so pass 0 writes anchor0 and pass 2 writes
    // anchor1, with at most 20,000 in all; the loop ends once the text reaches 5 MB.
    for (int i = 0; text.size() < (5u << 20); ++i) {
        if (i % 2 == 0 && i / 2 < 20000) text += "<a name=\"anchor" + std::to_string(i / 2) + "\"></a>\r\n";
        text += filler;
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_LinkAnchorsFrom5MBTarget(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string target = WriteAnchorTarget();
    int anchors = 0;
    {
        TTagAForm dialog(m);
        // The timed loop runs inside the handler, while ShowModal has the dialog open. Its
        // mrCancel result closes the dialog, and the handler is cleared afterwards.
        ShowModalHandler = [&](TForm*) {
            for (auto _ : state) dialog.RefillAnchors(target);
            anchors = dialog.AnchorList->Items()->Count() - 1;
            return mrCancel;
        };
        dialog.ShowModal();
        ShowModalHandler = nullptr;
    }
    state.counters["anchors"] = anchors;
    // The braces destroy the dialog before m, its owner, is deleted.
    delete m;
}
BENCHMARK(BM_LinkAnchorsFrom5MBTarget)->Unit(benchmark::kMillisecond)->Iterations(10);

void FillRows(TTagSelectForm& Dialog)
{
    for (int i = 0; i < 1000; ++i)
        Dialog.AddRow("value" + IntToStr(i), "Display text " + IntToStr(i), i % 7 == 0);
}

void BM_SelectOkOn1000Rows(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    size_t bytes = 0;
    {
        TTagSelectForm dialog(m);
        dialog.Mode = 1;
        ShowModalHandler = [&](TForm*) {
            // The rows are filled once, untimed, so every OK click works on the same 1,000 rows.
            FillRows(dialog);
            for (auto _ : state) {
                dialog.Button1->Click();
                bytes = dialog.TagLinesText().size();
            }
            return mrCancel;
        };
        dialog.ShowModal();
        ShowModalHandler = nullptr;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    delete m;
}
BENCHMARK(BM_SelectOkOn1000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);

// A drop from near the top to near the bottom, the rows shown.
void BM_SelectDragWithin1000Rows(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    {
        TTagSelectForm dialog(m);
        dialog.Mode = 1;
        ShowModalHandler = [&](TForm*) {
            // The second page is made active so that ProcessMessages has the rows on screen to
            // redraw.
            dialog.PageControl1->SetActivePageIndex(1);
            FillRows(dialog);
            Application->ProcessMessages();
            bool down = true;
            for (auto _ : state) {
                // Passes alternate between moving row 10 down before row 900 and moving row 899 up
                // before row 10. One row swings between the two ends instead of the list drifting.
                if (down) dialog.MoveRowBefore(10, 900);
                else dialog.MoveRowBefore(899, 10);
                down = !down;
                // Handling messages inside the timed loop counts the redraw after each drop.
                Application->ProcessMessages();
            }
            return mrCancel;
        };
        dialog.ShowModal();
        ShowModalHandler = nullptr;
    }
    delete m;
}
BENCHMARK(BM_SelectDragWithin1000Rows)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
