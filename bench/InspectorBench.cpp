// The style inspector and the favourite colours: following the caret in a large page, caret moves through a long style block, writing a value, loading a set, a large palette.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tstyleinspector.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "stores/Tfavoritecolor.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream out(Path, std::ios::binary);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// A definition set of Rows properties, each with a few values.
std::string MakeSet(int Rows)
{
    std::string s = "[CSS]\r\ncolor,(%colorlist,%color,red,@inherit)\r\nbackground-color,(%color,transparent)\r\n";
    s += "margin,(%num,auto)\r\nfont-family,(%fontlist,serif)\r\n";
    for (int i = 4; i < Rows; ++i) s += "x-prop-" + std::to_string(i) + ",(%num,auto,none,@inherit)\r\n";
    return s;
}

// A window with an editor and an inspector beside it over a program folder of its own.
struct TInspectorScene {
    std::string Folder = "/tmp/kelvadore-bench-inspector";
    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;
    TPanel* Panel = nullptr;
    std::unique_ptr<TStyleInspector> Inspector;

    TInspectorScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        SetProgramFolder(Folder);
        ForceDirectory(Folder + "/Colors");
        WriteFile(Folder + "/Inspector/IE6.si", MakeSet(300));
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1100, 900);
        Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(850, 0, 240, 880);
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetParent(Form.get());
        Editor->SetBounds(0, 0, 840, 880);
        Form->Show();
        Inspector = std::make_unique<TStyleInspector>(Form.get(), Panel, Editor);
        Application->ProcessMessages();
    }
    // Before + After with the caret between them.
    void Load(const std::string& Before, const std::string& After = std::string())
    {
        Editor->Lines()->SetTextStr(Before + After);
        editsel::SetSelStart(Editor, static_cast<int>(Before.size()));
    }
};

TInspectorScene& Scene()
{
    static TInspectorScene* s = new TInspectorScene;
    return *s;
}

// Once another benchmark has made the main window, the inspector reads its sets and colour files
// from that window's folders, not the scene's, and would time an empty grid: such a run says so
// and measures nothing.
bool ReadsTheScenesFiles(benchmark::State& state)
{
    const AnsiString own = Scene().Folder + "/Inspector";  // made first: the scene sets the program folder
    const bool mainFolder = Main && Main->AppInfo && !Main->AppInfo->InspectorFolder.empty();
    const AnsiString read = mainFolder ? Main->AppInfo->InspectorFolder : ProgramFolder() + "/Inspector";
    if (read == own) return true;
    state.SkipWithError("another benchmark's scene points the inspector at its own folders: "
                        "run the inspector's benchmarks in a process of their own");
    return false;
}

const char* const kRuleHead = "\r\n<style>\r\np.bench {\r\n  color: red;\r\n  margin: 0 !important;\r\n  font-family: serif;";
const char* const kRuleTail = "\r\n}\r\n</style>\r\n";

// A 5 MB page with a rule in its middle: each step moves the caret inside the rule and lets the
// inspector follow it, as the caret-moved handler does.
void BM_ReflectCaretIn5MB(benchmark::State& state)
{
    if (!ReadsTheScenesFiles(state)) return;
    TInspectorScene& s = Scene();
    const std::string page = MakeBenchDocument(5u << 20);
    // The middle of the page, at a line end.
    const size_t mid = page.find("\r\n", page.size() / 2) + 2;
    s.Load(page.substr(0, mid) + kRuleHead, kRuleTail + page.substr(mid));
    const int caret = s.Editor->SelStart();
    int step = 0;
    for (auto _ : state) {
        editsel::SetSelStart(s.Editor, caret - (step++ & 7));
        s.Inspector->ReflectCaret(1);
    }
    state.counters["enabled"] = s.Inspector->Grid->Enabled();
}
BENCHMARK(BM_ReflectCaretIn5MB)->Unit(benchmark::kMicrosecond);

// One value written into that rule (the rule rewritten as one undoable change, the grid
// refilled from the caret); undone between steps.
void BM_WriteValueIn5MB(benchmark::State& state)
{
    if (!ReadsTheScenesFiles(state)) return;
    TInspectorScene& s = Scene();
    const std::string page = MakeBenchDocument(5u << 20);
    const size_t mid = page.find("\r\n", page.size() / 2) + 2;
    s.Load(page.substr(0, mid) + kRuleHead, kRuleTail + page.substr(mid));
    const int caret = s.Editor->SelStart();
    int n = 0;
    for (auto _ : state) {
        s.Inspector->WriteProperty("margin", std::to_string(++n & 15) + "px");
        s.Inspector->ReflectCaret(1);
        state.PauseTiming();
        s.Editor->Undo();
        editsel::SetSelStart(s.Editor, caret);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteValueIn5MB)->Unit(benchmark::kMillisecond);

// Caret down through a style block of 10,000 rows, the view repainting each step; with
// inspector:1 the inspector follows the caret as the main window's handler makes it; with
// inspector:2 it does too, but the caret steps over the selector and closing lines, so that the
// grid never greys (the full repaints at the rules' borders are left out).
void BM_CaretDownStyleBlock(benchmark::State& state)
{
    if (!ReadsTheScenesFiles(state)) return;
    TInspectorScene& s = Scene();
    std::string text = "<style>\r\n";
    for (int i = 0; i < 2000; ++i)
        text += "p.c" + std::to_string(i) + " {\r\n  color: #0" + std::to_string(i % 10) + "f;\r\n  margin: 1px;\r\n  x-prop-9: auto;\r\n}\r\n";
    text += "</style>\r\n";
    s.Load(text);
    const bool follow = state.range(0) != 0;
    const bool inside = state.range(0) == 2;
    s.Editor->SetRow(inside ? 2 : 0);
    for (auto _ : state) {
        if (s.Editor->Row() >= 10000) {
            state.PauseTiming();
            s.Editor->SetRow(inside ? 2 : 0);
            state.ResumeTiming();
        }
        // Rule N stands on rows 5N + 1 (its selector) to 5N + 5 (its closing brace).
        const int next = s.Editor->Row() + 1;
        s.Editor->SetRow(inside && next % 5 <= 1 ? next + 2 : next);
        if (follow) s.Inspector->ReflectCaret(1);
        s.Editor->Update();
        s.Inspector->Grid->Update();
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_CaretDownStyleBlock)->ArgName("inspector")->Arg(0)->Arg(1)->Arg(2)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Loading a set of 500 lines with its pinned properties, the grid filled and refilled from the caret.
void BM_LoadSet500(benchmark::State& state)
{
    if (!ReadsTheScenesFiles(state)) return;
    TInspectorScene& s = Scene();
    WriteFile(s.Folder + "/Inspector/IE6.si", MakeSet(500));
    std::string pinned = "[PRIORITY]\r\n";
    for (int i = 4; i < 500; i += 7) pinned += "x-prop-" + std::to_string(i) + "=1\r\n";
    WriteFile(s.Folder + "/Inspector/priority.ini", pinned);
    s.Load("p { color: red;", " }");
    for (auto _ : state) s.Inspector->LoadDefinition();
    state.counters["rows"] = static_cast<double>(s.Inspector->Rows.size());
    WriteFile(s.Folder + "/Inspector/IE6.si", MakeSet(300));
}
BENCHMARK(BM_LoadSet500)->Unit(benchmark::kMillisecond);

// Switching to a palette of 1,000 colours: the file read, the list filled, the swatches made.
void BM_Palette1000(benchmark::State& state)
{
    if (!ReadsTheScenesFiles(state)) return;
    TInspectorScene& s = Scene();
    std::string clr = "[COLORS]\r\ntotal=1000\r\n";
    for (int i = 0; i < 1000; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "#%06X", (i * 2654435761u) & 0xFFFFFF);
        clr += std::to_string(i) + "=" + code + ",colour number " + std::to_string(i) + "\r\n";
    }
    WriteFile(s.Folder + "/Colors/big.clr", clr);
    static TFavoriteColorForm* form = new TFavoriteColorForm(nullptr);
    form->Show();
    for (auto _ : state) {
        // Switching saves the file left first; the measured switch is the one into the palette.
        state.PauseTiming();
        form->FavoriteColor->ClrName = "none.clr";
        form->FavoriteColor->ColorList->Items()->Clear();
        state.ResumeTiming();
        form->FavoriteColor->SelectColorFile("big.clr");
        form->FavoriteColor->ColorList->Update();
    }
    state.counters["colours"] = form->FavoriteColor->Swatches->Count();
}
BENCHMARK(BM_Palette1000)->Unit(benchmark::kMillisecond);

}  // namespace
