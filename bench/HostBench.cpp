// Keystroke latency in the main window with a 50 MB document: from the key event through the window's handlers to the repainted row and status bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "css/Tstyleinspector.h"
#include "editor/VEditor.h"
#include "sensors/Tsensor.h"
#include "win/SendInput.h"

namespace {

struct THostScene {
    std::string Folder = "/tmp/kelvadore-bench-host";
    TMain* Main = nullptr;
    int RowsPainted = 0;
    int PanelsPainted = 0;  // status-bar panels drawn by the window
    int MiddleRow = 0;      // where the plain typing happens, in body text
    int RuleRow = 0;        // a style rule's row a little above it ("p.note { color: ...")

    THostScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        // The style inspector's shipped sets: without one its page shows no grid and follows
        // nothing.
        for (const char* set : {"IE6.si", "CSS21.si"})
            std::filesystem::copy_file(std::string(KV_DATA_DIR) + "/Inspector/" + set, Folder + "/Inspector/" + set);
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        Main = new TMain(nullptr);
        Main->SetBounds(0, 0, 1000, 800);
        Main->Show();
        // A style block a little above the middle: the style inspector follows the caret only
        // inside a rule (in body text it hands its place to the class finder).
        std::string doc = MakeBenchDocument(50u << 20);
        const size_t at = doc.find("\r\n", doc.size() / 2 - 20000) + 2;
        doc.insert(at, "<style type=\"text/css\">\r\np.note { color: #336699; margin: 4px; }\r\n</style>\r\n");
        RuleRow = static_cast<int>(std::count(doc.begin(), doc.begin() + static_cast<long>(at), '\n')) + 1;
        Main->Memo->Lines()->SetTextStr(doc);
        MiddleRow = Main->Memo->ListCount() / 2;
        Main->Memo->SetRowCol(MiddleRow, 3);
        Main->Memo->SetFocus();
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
        Main->Memo->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int, const TRect&, bool) {
            ++RowsPainted;
        };
        TDrawPanelEvent draw = Main->StatusBar->OnDrawPanel;
        Main->StatusBar->OnDrawPanel = [this, draw](TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect) {
            ++PanelsPainted;
            draw(Bar, Panel, Rect);
        };
    }

    // The caret to (Row, Col), the view brought to it and painted.
    void Place(int Row, int Col)
    {
        Main->Memo->SetRowCol(Row, Col);
        Main->Memo->SetFocus();
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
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
    const int painted = S.RowsPainted, panels = S.PanelsPainted;
    S.Main->Memo->Undo();
    S.Main->Memo->Update();
    S.Main->StatusBar->Update();
    S.RowsPainted = painted;
    S.PanelsPainted = panels;
}

// Runs Type once per iteration, then repaints the editor and the status bar.
template <class F>
void Keystrokes(benchmark::State& state, F&& Type)
{
    THostScene& s = Scene();
    s.RowsPainted = 0;
    s.PanelsPainted = 0;
    for (auto _ : state) {
        Type(s.Main);
        s.Main->Memo->Update();
        s.Main->StatusBar->Update();
        state.PauseTiming();
        Undo(s);
        state.ResumeTiming();
    }
    state.counters["rows_painted_per_key"] = benchmark::Counter(s.RowsPainted, benchmark::Counter::kAvgIterations);
    state.counters["panels_painted_per_key"] =
        benchmark::Counter(s.PanelsPainted, benchmark::Counter::kAvgIterations);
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
void TypeChars(benchmark::State& state)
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

// In body text in the middle. With the shipped settings the style inspector hands the expansion
// panel to the class finder at the first key there, so the loop runs with that page showing.
void BM_MainWindowTypeChar(benchmark::State& state)
{
    Scene().Place(Scene().MiddleRow, 3);
    TypeChars(state);
}
BENCHMARK(BM_MainWindowTypeChar)->Unit(benchmark::kMicrosecond);

// Whether a control is on the screen with room to show something.
bool OnScreen(const TControl* C) { return C && C->Showing() && C->Width() > 0 && C->Height() > 0; }

// The same with the panels that follow the text open: the link sensor showing, and beside it the
// style inspector (1) or the class finder (2), which share one place. The inspector's variant
// types inside a style rule, so that the inspector reads the changed rule at every key and keeps
// its page; the class finder's types in body text. A typed character must still repaint its row
// only.
void BM_MainWindowTypeCharWithPanels(benchmark::State& state)
{
    THostScene& s = Scene();
    TMain* m = s.Main;
    const bool inspector = state.range(0) == 1;
    if (!m->Item("ShowLinkSensor")->Checked()) m->ShowLinkSensorClick(m);
    m->ShowExpansionPage(inspector ? 0 : 1);
    if (inspector) s.Place(s.RuleRow, 9);  // "p.note { |color: ..."
    else s.Place(s.MiddleRow, 3);
    // A figure taken with a panel closed, squeezed to nothing or switched away would flatter
    // the window.
    auto showing = [&] {
        const TControl* page = inspector ? static_cast<TControl*>(m->StyleInspectorPanel) : m->ClassFinderBasePanel;
        return OnScreen(m->SensorPanel) && OnScreen(m->SensorView) && m->Sensor->Mode == 0 && OnScreen(m->Memo) &&
               OnScreen(page) && m->ExpansionPage() == (inspector ? 0 : 1) &&
               (inspector ? OnScreen(m->Inspector->Grid) && m->Inspector->Grid->Enabled()
                          : OnScreen(m->ClassFinder->Tree));
    };
    if (!showing()) {
        state.SkipWithError("the link sensor or the expansion page is not showing");
        return;
    }
    TypeChars(state);
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    if (!showing()) state.SkipWithError("a panel went away while typing");
}
BENCHMARK(BM_MainWindowTypeCharWithPanels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
