// Painting the editor offscreen over the 100 MB document: a full 80 x 50 screen, and the repaint after a keystroke.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchDoc.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/Forms.h"

namespace {

// An editor showing the document from its middle, 80 x 50 cells in a 16-pixel gothic font.
struct TPaintScene {
    std::unique_ptr<TForm> Form;
    std::unique_ptr<THTMLLexer> Lexer;
    TEditor* Editor = nullptr;  // owned by the form
    int RowsPainted = 0;

    TPaintScene()
    {
        EnsureBenchApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1000, 1000);
        Lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(Lexer.get());
        Editor = NewObject<TEditor>(Form.get());
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(Form.get());
        Editor->SetLexer(Lexer.get());
        Form->Show();
        // Width and height for exactly 80 columns and 50 rows once the metrics are known.
        const int cw = Editor->ColWidth();
        Editor->SetBounds(0, 0, Editor->LeftMargin() + 80 * cw + cw / 2 + cw / 2,
                          Editor->TopMargin() + 5 + 50 * Editor->GetRowHeight() + Editor->GetRowHeight() / 2);
        Editor->Lines()->SetTextStr(BenchDocument());
        Editor->SetTopRow(Editor->ListCount() / 2);
        Editor->Update();
        Editor->OnDrawLine = [this](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++RowsPainted; };
    }
};

TPaintScene& Scene()
{
    static TPaintScene* s = new TPaintScene;
    return *s;
}

void BM_PaintFullScreen(benchmark::State& state)
{
    TPaintScene& s = Scene();
    TEditor* e = s.Editor;
    s.RowsPainted = 0;
    for (auto _ : state) {
        e->Invalidate();
        e->Update();
    }
    state.counters["cols"] = e->ColCount();
    state.counters["rows"] = e->RowCount();
    state.counters["rows_painted_per_frame"] =
        benchmark::Counter(s.RowsPainted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMillisecond);

// Typing one character in a row on the screen: the row store's change repaints what it touched.
void BM_TypeCharRepaint(benchmark::State& state)
{
    TPaintScene& s = Scene();
    TEditor* e = s.Editor;
    TEditorScreenStrings& list = *e->ListStore();
    const int row = e->TopRow() + 10;
    const AnsiString typed = list.Get(row).insert(0, "x") + "\r\n";
    e->Invalidate();
    e->Update();
    s.RowsPainted = 0;
    for (auto _ : state) {
        list.UpdateList(row, 1, typed);
        e->Update();
        state.PauseTiming();
        const int painted = s.RowsPainted;
        e->Undo();
        e->Update();
        s.RowsPainted = painted;
        state.ResumeTiming();
    }
    state.counters["rows_painted_per_key"] = benchmark::Counter(s.RowsPainted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypeCharRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
