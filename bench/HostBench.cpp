// Keystroke latency in the main window with a 50 MB document: from the key event through the window's handlers to the repainted row and status bar.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "win/SendInput.h"

namespace {

struct THostScene {
    std::string Folder = "/tmp/kelvadore-bench-host";
    TMain* Main = nullptr;
    int RowsPainted = 0;

    THostScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        Main = new TMain(nullptr);
        Main->SetBounds(0, 0, 1000, 800);
        Main->Show();
        Main->Memo->Lines()->SetTextStr(MakeBenchDocument(50u << 20));
        Main->Memo->SetRowCol(Main->Memo->ListCount() / 2, 3);
        Main->Memo->SetFocus();
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
        Main->Memo->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int, const TRect&, bool) {
            ++RowsPainted;
        };
    }
};

THostScene& Scene()
{
    static THostScene* s = new THostScene;
    return *s;
}

// Outside the timing: the character is undone and the window repainted, keeping the count of
// rows the timed part painted.
void Undo(THostScene& S)
{
    const int painted = S.RowsPainted;
    S.Main->Memo->Undo();
    S.Main->Memo->Update();
    S.Main->StatusBar->Update();
    S.RowsPainted = painted;
}

// Runs Type once per iteration, then repaints the editor and the status bar.
template <class F>
void Keystrokes(benchmark::State& state, F&& Type)
{
    THostScene& s = Scene();
    s.RowsPainted = 0;
    for (auto _ : state) {
        Type(s.Main);
        s.Main->Memo->Update();
        s.Main->StatusBar->Update();
        state.PauseTiming();
        Undo(s);
        state.ResumeTiming();
    }
    state.counters["rows_painted_per_key"] = benchmark::Counter(s.RowsPainted, benchmark::Counter::kAvgIterations);
}

// One typed character: key down, character and key up reach the window's key handlers and the
// editor; the change and caret handlers mark the caption and write the caret panel; then the
// editor and the status bar repaint what changed.
void BM_MainWindowKeystroke(benchmark::State& state)
{
    Keystrokes(state, [](TMain* m) { SimulateKeyStroke(m->Memo, 'X', 0, "x"); });
}
BENCHMARK(BM_MainWindowKeystroke)->Unit(benchmark::kMicrosecond);

// The same change made through the editor's typing entry point (what a character key ends in),
// for comparison: the change and caret handlers, the tool-button refresh and the repaints are
// the same.
void BM_MainWindowTypeChar(benchmark::State& state)
{
    Keystrokes(state, [](TMain* m) {
        WORD key = 'X';
        m->MemoKeyDown(m->Memo, key, 0);
        char c = 'x';
        m->MemoKeyPress(m->Memo, c);
        m->Memo->SetSelText("x");
        m->MemoKeyUp(m->Memo, key, 0);
    });
}
BENCHMARK(BM_MainWindowTypeChar)->Unit(benchmark::kMicrosecond);

// The same with the panels that follow the text open: the link sensor showing, and beside it the
// style inspector (1) or the class finder (2). A typed character must still repaint its row only.
void BM_MainWindowTypeCharWithPanels(benchmark::State& state)
{
    THostScene& s = Scene();
    TMain* m = s.Main;
    if (!m->Item("ShowLinkSensor")->Checked()) m->ShowLinkSensorClick(m);
    m->ShowExpansionPage(state.range(0) == 1 ? 0 : 1);
    m->Memo->SetFocus();
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    BM_MainWindowTypeChar(state);
}
BENCHMARK(BM_MainWindowTypeCharWithPanels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
