// HTML tokenizer benchmarks on the 100 MB document: cutting every row into tokens (as painting
// does, with and without the colour lookup) and carrying the row state down the whole text.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "BenchDoc.h"
#include "editor/HTMLLexer.h"

namespace {

// The document as rows with the start state of each, computed once for all benchmarks.
struct TScannedDocument {
    TEditorStringList Rows;
    std::vector<TRowAttributeData> States;
    std::unique_ptr<THTMLLexer> Lexer = MakeObject<THTMLLexer>(nullptr);
    int64_t Bytes = 0;

    TScannedDocument()
    {
        ConfigureMainHTMLLexer(Lexer.get());
        TStringList words;
        for (const char* w : {"html", "head", "body", "table", "script", "style", "div", "span"}) words.Add(w);
        Lexer->SetReserveWordList(&words);
        const std::string& doc = BenchDocument();
        std::string_view rest(doc);
        Rows.BeginUpdate();
        while (!rest.empty()) {
            const size_t end = rest.find("\r\n");
            const std::string_view row = rest.substr(0, end);
            Rows.AddView(row);
            Bytes += static_cast<int64_t>(row.size());
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        }
        Rows.EndUpdate();
        States = Scan();
    }

    std::vector<TRowAttributeData> Scan()
    {
        std::vector<TRowAttributeData> states;
        states.reserve(static_cast<size_t>(Rows.Count()));
        auto parser = Lexer->CreateParser();
        TRowAttributeData d;
        d.Bracket = -1;
        for (int r = 0; r < Rows.Count(); ++r) {
            d.Row = Rows.GetRows(r);
            states.push_back(d);
            parser->LastTokenBracket(r, &Rows, d);
            d.PrevRow = d.Row;
        }
        return states;
    }
};

TScannedDocument& Document()
{
    static TScannedDocument doc;
    return doc;
}

void BM_HTMLTokenizeRows(benchmark::State& state)
{
    TScannedDocument& doc = Document();
    int64_t tokens = 0;
    for (auto _ : state) {
        auto parser = doc.Lexer->CreateParser();
        for (int r = 0; r < doc.Rows.Count(); ++r) {
            parser->NewData(doc.Rows.GetView(r), doc.States[static_cast<size_t>(r)]);
            while (parser->NextToken() != toEof) ++tokens;
        }
    }
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * doc.Bytes);
}
BENCHMARK(BM_HTMLTokenizeRows)->Unit(benchmark::kMillisecond);

// What painting asks of every token: its kind, position and colour (reserved words included).
void BM_HTMLTokenizeRowsWithColours(benchmark::State& state)
{
    TScannedDocument& doc = Document();
    int64_t coloured = 0;
    for (auto _ : state) {
        auto parser = doc.Lexer->CreateParser();
        for (int r = 0; r < doc.Rows.Count(); ++r) {
            parser->NewData(doc.Rows.GetView(r), doc.States[static_cast<size_t>(r)]);
            while (parser->NextToken() != toEof)
                if (parser->TokenToLexerColor()) coloured += parser->SourcePos() + parser->TokenLength();
        }
    }
    benchmark::DoNotOptimize(coloured);
    state.SetBytesProcessed(state.iterations() * doc.Bytes);
}
BENCHMARK(BM_HTMLTokenizeRowsWithColours)->Unit(benchmark::kMillisecond);

// The state at the start of every row, from the first row to the last.
void BM_HTMLRowStates(benchmark::State& state)
{
    TScannedDocument& doc = Document();
    for (auto _ : state) benchmark::DoNotOptimize(doc.Scan());
    state.SetBytesProcessed(state.iterations() * doc.Bytes);
}
BENCHMARK(BM_HTMLRowStates)->Unit(benchmark::kMillisecond);

}  // namespace
