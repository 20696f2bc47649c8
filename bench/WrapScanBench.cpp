// Word wrap of the whole 100 MB document, and one keystroke's re-scan inside a long style block.
#include <benchmark/benchmark.h>

#include "BenchDoc.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/Forms.h"

namespace {

// Switching word wrap on at 80 columns re-wraps every logical line of the document.
void BM_WrapDocument(benchmark::State& state)
{
    EnsureBenchApplication();
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    editor.Lines()->SetTextStr(BenchDocument());
    for (auto _ : state) {
        editor.SetWordWrap(true);
        state.PauseTiming();
        state.counters["rows"] = editor.ListCount();
        editor.SetWordWrap(false);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchDocument().size()));
}
BENCHMARK(BM_WrapDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shown editor over a 20 MB page, the caret and a selection in its middle: change 0 switches
// word wrap on at 80 columns, 1 switches it off, 2 changes the width from 80 to 81 (and back, by
// turns), 3 changes the tab size from 4 to 8 (and back) while wrapping at 80, and 4 does so with
// wrapping off; each brings the caret and the selection back onto their text. Setting the start
// state again is untimed.
void BM_RewrapPage(benchmark::State& state)
{
    EnsureBenchApplication();
    const int change = static_cast<int>(state.range(0));
    TForm form(nullptr);
    TEditor& e = *NewBenchEditor(&form);
    e.Lines()->SetTextStr(MakeBenchDocument(20 << 20));
    form.Show();
    e.Update();
    e.WrapOption()->SetWrapByte(80);
    e.Caret()->SetTabSpaceCount(4);
    e.SetWordWrap(change != 0 && change != 4);
    const int middle = e.GetTextLen() / 2;
    int width = 80, tabs = 4, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.SetSelStart(middle);
        e.SetSelLength(1000);
        state.ResumeTiming();
        if (change == 0) e.SetWordWrap(true);
        else if (change == 1) e.SetWordWrap(false);
        else if (change == 2) e.WrapOption()->SetWrapByte(width = width == 80 ? 81 : 80);
        else e.Caret()->SetTabSpaceCount(tabs = tabs == 4 ? 8 : 4);
        e.Update();
        state.PauseTiming();
        rows = e.ListCount();
        if (e.SelStart() != middle || e.SelLength() != 1000) state.SkipWithError("the selection moved");
        if (change < 2) e.SetWordWrap(change == 1);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RewrapPage)->ArgName("change")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

// A style block of 10,000 rows in the HTML tokenizer's colours; one letter typed in its middle
// re-scans the replaced rows only.
void BM_KeystrokeRescanInStyleBlock(benchmark::State& state)
{
    EnsureBenchApplication();
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(lexer.get());
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    editor.SetLexer(lexer.get());
    editor.Speed()->SetInitBracketsFull(true);
    AnsiString text = "<html><head>\r\n<style type=\"text/css\">\r\n";
    for (int i = 0; i < 10000; ++i) text += "p.c" + std::to_string(i) + " { color: #123456; margin: 0 }\r\n";
    text += "</style>\r\n</head><body>\r\n";
    for (int i = 0; i < 10000; ++i) text += "<p class=\"c" + std::to_string(i) + "\">text</p>\r\n";
    editor.Lines()->SetTextStr(text);
    TEditorScreenStrings& s = *editor.ListStore();
    const int row = 5000;
    const AnsiString typed = "x" + s.Get(row) + "\r\n";
    int rescanned = 0;
    editor.OnChange = [&](TObject*) { rescanned = s.DrawInfo().Rescanned; };
    for (auto _ : state) {
        s.UpdateList(row, 1, typed);
        state.PauseTiming();
        editor.Undo();
        state.ResumeTiming();
    }
    state.counters["rescanned_rows"] = rescanned;
}
BENCHMARK(BM_KeystrokeRescanInStyleBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
