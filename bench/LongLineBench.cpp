// A minified page: typing, undoing and searching in a document that is one line of 10 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

namespace {

// The benchmark document's first 10 MB with every line end turned into a blank.
const std::string& LongLine()
{
    static const std::string line = [] {
        std::string s = MakeBenchDocument(10u << 20);
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                out += ' ';
                ++i;
            } else {
                out += s[i];
            }
        }
        return out;
    }();
    return line;
}

// The same line with every byte above 0x7F made a letter: a page in plain ASCII, where a
// character typed into a wrapped line moves every cut after it.
const std::string& AsciiLine()
{
    static const std::string line = [] {
        std::string s = LongLine();
        for (char& c : s)
            if (static_cast<unsigned char>(c) > 0x7F) c = 'x';
        return s;
    }();
    return line;
}

// Range 0: wrap off, 1: wrap on at 80; 2: wrap on, plain ASCII; 3: wrap off, the line between a
// short first and last line, as a minified page often stands.
TEditor& Editor(int Kind)
{
    static TEditor* editors[4] = {nullptr, nullptr, nullptr, nullptr};
    TEditor*& e = editors[Kind];
    if (!e) {
        EnsureBenchApplication();
        e = NewObject<TEditor>(nullptr);  // lives for the whole run
        e->WrapOption()->SetWrapByte(80);
        e->SetWordWrap(Kind == 1 || Kind == 2);
        e->Lines()->SetTextStr(Kind == 2 ? AsciiLine() : Kind == 3 ? "<!DOCTYPE html>\r\n" + LongLine() + "\r\n</html>\r\n" : LongLine());
        e->GetTextLen();
    }
    return *e;
}

// Types "x" at the middle of the text as the editor does: the row holding that offset gets its
// new text, built in one allocation of its final size, and the caret goes behind the character.
void TypeInMiddle(TEditor& E)
{
    TEditorScreenStrings& s = *E.ListStore();
    int row, byte;
    s.OffsetToRow(s.TextLength() / 2, row, byte);
    const std::string_view old = s.GetView(row);
    AnsiString text;
    text.reserve(old.size() + 3);
    text.append(old.substr(0, static_cast<size_t>(byte))).append("x").append(old.substr(static_cast<size_t>(byte)));
    if (s.GetRows(row) == raCrlf) text += "\r\n";
    s.UpdateList(row, 1, text);
    E.SetSelIndex(row, byte + 1);
}

void BM_LongLineType(benchmark::State& state)
{
    TEditor& e = Editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TypeInMiddle(e);
        state.PauseTiming();
        e.Undo();
        state.ResumeTiming();
    }
    state.counters["rows"] = e.ListCount();
}
BENCHMARK(BM_LongLineType)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

// Places the caret in the middle of the text, then times Key, which is undone untimed.
template <class F>
void KeyInMiddle(benchmark::State& state, TEditor& E, F Key)
{
    for (auto _ : state) {
        state.PauseTiming();
        E.SetSelIndex(0, E.ListStore()->TextLength() / 2);
        state.ResumeTiming();
        Key(E);
        state.PauseTiming();
        E.Undo();
        state.ResumeTiming();
    }
}

// The same keystroke through the editor's own typing code, the caret placed in the middle first:
// the caret's byte found, the row's new text built, the rows replaced and the caret moved on.
void BM_LongLineTypeKey(benchmark::State& state)
{
    KeyInMiddle(state, Editor(static_cast<int>(state.range(0))), [](TEditor& E) { E.PutStringToLine("x"); });
}
BENCHMARK(BM_LongLineTypeKey)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

// Delete, Backspace and Return in the middle of the line through the editor's own key code: the
// caret's byte is found from the columns near it, not from the whole row.
void BM_LongLineEditKey(benchmark::State& state)
{
    const int key = static_cast<int>(state.range(0));
    KeyInMiddle(state, Editor(static_cast<int>(state.range(1))), [key](TEditor& E) {
        switch (key) {
        case 0: SimulateKeyStroke(&E, VK_DELETE, 0); break;
        case 1: SimulateKeyStroke(&E, VK_BACK, 0, "\b"); break;
        default: SimulateKeyStroke(&E, VK_RETURN, 0, "\r"); break;
        }
    });
}
BENCHMARK(BM_LongLineEditKey)->ArgNames({"key", "page"})->ArgsProduct({{0, 1, 2}, {0, 1, 3}})
    ->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LongLineUndo(benchmark::State& state)
{
    TEditor& e = Editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TypeInMiddle(e);
        state.ResumeTiming();
        e.Undo();
    }
}
BENCHMARK(BM_LongLineUndo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

// A pattern that does not occur, from the top: the whole line is searched.
void BM_LongLineSearch(benchmark::State& state)
{
    TEditor& e = Editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        e.SetRowCol(0, 0);
        state.ResumeTiming();
        if (e.Search("</nosuchtag>", TSearchOptions{sfrDown, sfrNoMatchZenkaku})) state.SkipWithError("found");
    }
}
BENCHMARK(BM_LongLineSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Repainting the screen over the long line after a keystroke in it: only what shows is drawn.
void BM_LongLineRepaint(benchmark::State& state)
{
    EnsureBenchApplication();
    static TForm* form = nullptr;
    static TEditor* e = nullptr;
    if (!form) {
        form = new TForm(nullptr);  // lives for the whole run
        form->SetBounds(0, 0, 900, 700);
        auto* lexer = NewObject<THTMLLexer>(form);
        ConfigureMainHTMLLexer(lexer);
        e = NewObject<TEditor>(form);
        e->SetBounds(0, 0, 880, 680);
        e->SetParent(form);
        e->SetLexer(lexer);
        form->Show();
        e->Lines()->SetTextStr(LongLine());
        e->Update();
    }
    for (auto _ : state) {
        e->InvalidateRow(0, 0);
        e->Update();
    }
}
BENCHMARK(BM_LongLineRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
