// The DOCTYPE command and script insertion into the head of a 50 MB page, and a 100 x 100 quick table put in.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagdoctype.h"
#include "tags/Utagtable.h"
#include "vcl/Forms.h"
#include "win/FileWrite.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-tabledoctype";
const std::string kHead = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                          "<TITLE>bench</TITLE>\r\n</HEAD>\r\n";

// The whole command: the declaration selected, the dialog shown and answered, the new one in.
// Arg 0: the page starts with a declaration; 1: it has none, so the whole text is looked through.
void BM_DoctypeCommandOn50MB(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    const std::string body = MakeBenchDocument(50u << 20);
    LoadScannedDocument(m->Memo, state.range(0) == 0 ? kHead + body : body);
    ShowModalHandler = [](TForm* F) {
        static_cast<TTagDoctypeForm*>(F)->TypeHtml401Transitional->SetChecked(true);
        static_cast<TTagDoctypeForm*>(F)->Button1->Click();
        return int(mrNone);
    };
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelection(0, 0);
        state.ResumeTiming();
        m->TagDoctypeClick(m);
        state.PauseTiming();
        if (state.range(0) != 0) m->Memo->Undo();
        state.ResumeTiming();
    }
    ShowModalHandler = nullptr;
    delete m;
}
BENCHMARK(BM_DoctypeCommandOn50MB)->Arg(0)->Arg(1)->ArgName("none")->Unit(benchmark::kMillisecond)->Iterations(10);

// A library function into the head of a 50 MB page: the function-present test over the whole
// text, the head found, a SCRIPT block made and inserted.
void BM_ScriptIntoHeadOf50MB(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    LoadScannedDocument(m->Memo, kHead + MakeBenchDocument(50u << 20));
    const AnsiString library = kFolder + "/Sdb/default.js";
    WriteFileReplacing(library, "[SwitchPic]\r\n#!START\r\nfunction SwitchPic(n, s) {\r\n}\r\n#!END\r\n");
    int added = 0;
    for (auto _ : state) {
        m->Memo->Lines()->BeginUpdate();
        added = m->HtmlMethod->InsertScriptFromLibrary(m->Memo, library, "SwitchPic");
        m->Memo->Lines()->EndUpdate();
        state.PauseTiming();
        while (m->Memo->CanUndo()) m->Memo->Undo();
        state.ResumeTiming();
    }
    state.counters["added"] = added;
    delete m;
}
BENCHMARK(BM_ScriptIntoHeadOf50MB)->Unit(benchmark::kMillisecond)->Iterations(10);

// A left click on the quick table swept to 100 x 100: the skeleton built and put in.
void BM_QuickTable100x100(benchmark::State& state)
{
    TMain* m = ShowBenchMain(kFolder);
    m->Memo->Lines()->SetTextStr("");
    for (auto _ : state) {
        state.PauseTiming();
        auto* t = new TBuildTableForm(m);
        t->Show();
        t->TableGridMouseMove(t->TableGrid, 0, 99 * 26 + 12, 99 * 26 + 12);
        state.ResumeTiming();
        t->TableGridMouseDown(t->TableGrid, mbLeft, 0, 0, 0);
        state.PauseTiming();
        Application->ProcessMessages();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    delete m;
}
BENCHMARK(BM_QuickTable100x100)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
