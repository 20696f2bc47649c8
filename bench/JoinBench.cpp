// Edits that join or split long wrapped lines: a selection from the middle of one long line into
// the middle of the next deleted, cut or pasted over, Delete and Backspace at the line end between
// them, and the undo and redo of each, in lines that hold tabs and in the same lines with a letter
// for each tab.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BenchDoc.h"
#include "editor/VEditor.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

// A line of Bytes bytes of words, about two tabs in every 100 bytes (a letter for each with Tabs
// off); with Japanese, a word in five is double-byte (trail bytes among them that are ASCII
// letters and \).
std::string WordLine(size_t Bytes, bool Tabs, bool Japanese, unsigned Seed)
{
    static const char* const kana[] = {"\x93\xFA\x96\x7B\x8C\xEA", "\x83\x5C\x83\x74\x83\x67", "\x95\x5C\x8E\xA6",
                                       "\x82\xA0\x82\xA2\x82\xA4", "\x81\x41", "\x8A\xBF\x8E\x9A"};
    std::string s;
    s.reserve(Bytes + 16);
    unsigned x = Seed;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return (x >> 16) & 0x7FFF;
    };
    while (s.size() < Bytes) {
        if (Japanese && next() % 5 == 0) {
            s += kana[next() % 6];
        } else {
            const size_t len = 2 + next() % 8;
            for (size_t k = 0; k < len; ++k) s += static_cast<char>('a' + next() % 26);
        }
        s += (s.size() % 50 < 7) ? (Tabs ? '\t' : 'x') : ' ';
    }
    return s;
}

// Kind 0: two long lines of KBytes each. Kind 1: a page of about 7 MB, long lines of a megabyte
// or so between short ones, with Japanese. Kind 2: a minified page, one line of 10 MB with
// Japanese below a short first line.
std::string JoinText(int Kind, int KBytes, bool Tabs)
{
    if (Kind == 2) return "<!DOCTYPE html>\r\n" + WordLine(10u << 20, Tabs, true, 7) + "\r\n</html>\r\n";
    if (Kind == 0) {
        const size_t bytes = static_cast<size_t>(KBytes) << 10;
        return WordLine(bytes, Tabs, false, 1) + "\r\n" + WordLine(bytes, Tabs, false, 2) + "\r\n";
    }
    std::string s;
    for (unsigned i = 0; s.size() < (7u << 20); ++i) {
        s += WordLine((768u << 10) + (i % 3) * (256u << 10), Tabs, true, 3 + i) + "\r\n";
        s += WordLine(30 + i % 50, Tabs, true, 100 + i) + "\r\n";
    }
    return s;
}

// The text in a shown editor wrapped at 133 columns (the width of a maximised window), one a
// kind, kept for the run.
struct JoinDoc {
    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;
    std::vector<int> LineStarts;  // text offsets
    JoinDoc(const std::string& Text)
    {
        LineStarts.push_back(0);
        for (size_t i = Text.find("\r\n"); i != std::string::npos; i = Text.find("\r\n", i + 2))
            LineStarts.push_back(static_cast<int>(i + 2));
        EnsureBenchApplication();
        Form = std::make_unique<TForm>(nullptr);
        Editor = NewBenchEditor(Form.get());
        Editor->WrapOption()->SetWrapByte(133);
        Editor->SetWordWrap(true);
        Editor->SetUndoListMax(1000);
        Editor->Lines()->SetTextStr(Text);
        Form->Show();
        Editor->Update();
    }
};

JoinDoc& Doc(int Kind, int KBytes, bool Tabs)
{
    static std::map<std::tuple<int, int, bool>, JoinDoc*> docs;
    JoinDoc*& d = docs[{Kind, KBytes, Tabs}];
    if (!d) d = new JoinDoc(JoinText(Kind, KBytes, Tabs));
    return *d;
}

// Selects from the middle of the first long line to a little past the middle of the second (of
// the page, 2 MB from the middle of its second long line).
void SelectAcross(JoinDoc& D, int Kind)
{
    const std::vector<int>& l = D.LineStarts;
    const int from = Kind == 0 ? l[1] / 2 : (l[2] + l[3]) / 2;
    D.Editor->SetSelStart(from);
    D.Editor->SetSelLength(Kind == 0 ? (l[1] + l[2]) / 2 + 57 - from : 2 << 20);
}

// Op 0: Delete, 1: cut, 2: a paste of two lines over the selection, 3: Delete at the end of the
// first line, 4: Backspace at the start of the second, 5: a letter and 6: Enter at the end of
// the first line. Step 0 times the edit, 1 its undo, 2 the
// redo; the rest of the round trip is untimed.
void RunJoin(benchmark::State& state, JoinDoc& D, int Kind, int Op, int Step)
{
    TEditor& E = *D.Editor;
    auto edit = [&] {
        switch (Op) {
        case 0: SimulateKeyStroke(&E, VK_DELETE, 0); break;
        case 1: E.CutToClipboard(); break;
        case 2: E.PasteFromClipboard(); break;
        case 3: SimulateKeyStroke(&E, VK_DELETE, 0); break;
        case 4: SimulateKeyStroke(&E, VK_BACK, 0, "\b"); break;
        case 5: E.PutStringToLine("x"); break;
        default: SimulateKeyStroke(&E, VK_RETURN, 0, "\r"); break;
        }
        E.Update();
    };
    auto timed = [&](int S, auto F) {
        if (S == Step) state.ResumeTiming();
        F();
        if (S == Step) state.PauseTiming();
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (Op == 2) Clipboard()->SetAsText("pasted\tline one\r\npasted\tline two");
        if (Op <= 2) SelectAcross(D, Kind);
        else E.SetSelStart(Op == 4 ? D.LineStarts[1] : D.LineStarts[1] - 2);
        timed(0, edit);
        timed(1, [&] {
            E.Undo();
            E.Update();
        });
        timed(2, [&] {
            E.Redo();
            E.Update();
        });
        E.Undo();
        E.Update();
        state.ResumeTiming();
    }
    state.counters["rows"] = E.ListCount();
}

// The two long lines of KBytes each: Delete of the selection across them, and the undo and redo.
void BM_DeleteAcrossLongLines(benchmark::State& state)
{
    const int kb = static_cast<int>(state.range(0));
    RunJoin(state, Doc(0, kb, state.range(1) != 0), 0, 0, static_cast<int>(state.range(2)));
}
BENCHMARK(BM_DeleteAcrossLongLines)->ArgNames({"kb", "tabs", "step"})->ArgsProduct({{500, 1024}, {1, 0}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// The other edits of the two 1 MB lines: cut, a paste over the selection, Delete and Backspace
// at the line end between them, a letter and Enter at the end of the first; each, its undo and
// its redo.
void BM_JoinLongLines(benchmark::State& state)
{
    RunJoin(state, Doc(0, 1024, state.range(1) != 0), 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
}
BENCHMARK(BM_JoinLongLines)->ArgNames({"op", "tabs", "step"})->ArgsProduct({{1, 2, 3, 4, 5, 6}, {1, 0}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// 2 MB deleted over the line ends of the 7 MB page, its undo and redo.
void BM_DeleteAcrossPage(benchmark::State& state)
{
    RunJoin(state, Doc(1, 0, state.range(0) != 0), 1, 0, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_DeleteAcrossPage)->ArgNames({"tabs", "step"})->ArgsProduct({{1, 0}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// Keys at the end of the minified page's short first line: Delete joins the two lines, a letter
// and Enter leave the long line below as it is.
void BM_KeyAboveLongWrappedLine(benchmark::State& state)
{
    RunJoin(state, Doc(2, 0, state.range(1) != 0), 2, static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
}
BENCHMARK(BM_KeyAboveLongWrappedLine)->ArgNames({"op", "tabs", "step"})->ArgsProduct({{3, 5, 6}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
