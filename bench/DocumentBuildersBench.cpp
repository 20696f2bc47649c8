// The document and gradation-text builders and the roll-over wizard on large inputs: a roll-over in a 5 MB page holding 100 roll-overs, the gradation preview of a 200-character text, the document builder's OK.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "builders/Ubuilddocument.h"
#include "builders/Ubuildgradationstr.h"
#include "builders/Ubuildscriptroleover.h"
#include "editor/VEditor.h"
#include "vcl/Graphics.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-builders";

// A 5 MB page whose head holds the functions and 100 preload lines, and whose body 100 roll-overs.
std::string RollOverPage()
{
    std::string head = "<HTML>\r\n<HEAD>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n"
                       "function SwitchPic(n, s) {}\r\nfunction PreloadPic(n, s) {}\r\n";
    std::string links;
    for (int i = 0; i < 100; ++i) {
        head += "  PreloadPic('kv4_ro_" + std::to_string(i) + "', 'over.bmp');\r\n";
        links += "<A HREF=\"javascript:void(0)\" ID=\"kv4_ro_" + std::to_string(i) +
                 "\"><IMG SRC=\"out.bmp\" NAME=\"kv4_ro_" + std::to_string(i) + "\"></A>\r\n";
    }
    head += "//-->\r\n</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\n";
    std::string body = MakeBenchDocument(5u << 20);
    body.insert(body.size() / 2, links);
    return head + body + "</BODY>\r\n</HTML>\r\n";
}

// The wizard's generation from 完了 until the link stands at the caret.
void BM_RollOverIn5MBPageWith100RollOvers(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    for (const char* name : {"out.bmp", "over.bmp"}) {
        TBitmap b;
        b.SetSize(40, 30);
        b.SaveToFile(kFolder + "/" + name);
    }
    std::filesystem::create_directories(kFolder + "/Sdb");
    std::filesystem::copy_file(std::string(KV_DATA_DIR) + "/Sdb/default.js", kFolder + "/Sdb/default.js",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string page = RollOverPage();
    {
        std::ofstream(kFolder + "/page.htm", std::ios::binary) << page;
    }
    m->AppInfo->Activate(kFolder + "/page.htm");
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(page);
        m->Memo->SetSelection(static_cast<int>(page.size() / 2), 0);
        TBuildScriptRoleOverForm wizard(m);
        wizard.ChoosePicture(wizard.OutImage, kFolder + "/out.bmp");
        wizard.ChoosePicture(wizard.OverImage, kFolder + "/over.bmp");
        state.ResumeTiming();
        wizard.Generate();
    }
    state.counters["kB"] = static_cast<double>(page.size() >> 10);
    delete m;
}
BENCHMARK(BM_RollOverIn5MBPageWith100RollOvers)->Unit(benchmark::kMillisecond)->Iterations(5);

// One change of the text of 200 characters: the style read and the preview drawn again.
void BM_GradationPreview200Characters(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    {
        TBuildGradationStrForm builder(m);
        ShowModalHandler = [&](TForm*) {
            std::string text;
            for (int i = 0; i < 100; ++i) text += i % 2 ? "ab" : "\x82\xA0";
            builder.WithReturn->SetChecked(true);
            for (auto _ : state) {
                builder.Text->SetText(text + std::to_string(state.iterations() % 10));
            }
            return mrCancel;
        };
        builder.ShowModal();
        ShowModalHandler = nullptr;
    }
    delete m;
}
BENCHMARK(BM_GradationPreview200Characters)->Unit(benchmark::kMillisecond)->Iterations(50);

// OK of the document builder with every field filled, full mode.
void BM_DocumentBuilderOk(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    for (auto _ : state) {
        state.PauseTiming();
        TBuildDocumentForm builder(m);
        builder.Doctype->SetItemIndex(2);
        builder.Charset->SetItemIndex(1);
        builder.Title->SetText("Title");
        builder.Author->SetText("Author");
        builder.RefStyle1->SetText("a.css");
        builder.RefScript1->SetText("a.js");
        builder.Style->SetText("margin:0");
        state.ResumeTiming();
        builder.Button1Click(&builder);
        benchmark::DoNotOptimize(builder.ResultLines->Count());
    }
    delete m;
}
BENCHMARK(BM_DocumentBuilderOk)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
