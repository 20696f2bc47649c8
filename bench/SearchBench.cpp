// Whole-text search over the 100 MB document for patterns that do not occur in it.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "editor/vTSearch.h"

namespace {

// The first characters of both patterns are frequent in the document ("</" and "の"), so most of
// the time goes to rejecting near misses, not to skipping bytes.
void BM_SearchMissing(benchmark::State& state, const std::string& pattern, TSearchOptions options)
{
    const std::string& doc = BenchDocument();
    for (auto _ : state) {
        TSearchInfo info{options.Contains(sfrDown) ? 0 : std::int32_t(doc.size()), 0};
        const bool found = SearchText(doc, info, pattern, options);
        benchmark::DoNotOptimize(found);
        if (found) {
            state.SkipWithError("the pattern occurs in the document");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
}

const TSearchOptions IgnoreCaseAndWidth{sfrDown, sfrNoMatchZenkaku};

}  // namespace

BENCHMARK_CAPTURE(BM_SearchMissing, markup_ignore_case_width, std::string("</nosuchtag>"), IgnoreCaseAndWidth)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMissing, japanese_ignore_case_width, std::string("のない見出し語句"), IgnoreCaseAndWidth)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMissing, markup_backward, std::string("</nosuchtag>"),
                  TSearchOptions{sfrNoMatchZenkaku})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMissing, markup_exact, std::string("</nosuchtag>"), TSearchOptions{sfrDown, sfrMatchCase})
    ->Unit(benchmark::kMillisecond);
