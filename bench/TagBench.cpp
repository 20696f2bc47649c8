// The Make menu's paths through the text services on large documents: re-casing every tag of a 5 MB selection, and one tag pair inserted in the middle of a 50 MB document; and the markup reader's reading of a tag at the end of a page of many comments.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"

namespace {

TMain* ShowTagMain(int TagFormat)
{
    EnsureBenchApplication();
    const std::string folder = "/tmp/kelvadore-bench-tags";
    MakeBenchProgramFolder(folder);
    SetProgramFolder(folder);
    TIniFile(folder + "/Kelvadore.ini").WriteInteger("HTML", "TagFormat", TagFormat);
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    auto* m = new TMain(nullptr);
    m->Show();
    Application->ProcessMessages();
    return m;
}

// The Tool menu's "re-case the tags of the selection" over a selected 5 MB page, lower case.
void BM_RecaseTagsOf5MB(benchmark::State& state)
{
    TMain* m = ShowTagMain(1);
    const std::string doc = MakeBenchDocument(5u << 20);
    int tags = 0;
    for (char c : doc) tags += c == '<';
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->Lines()->SetTextStr(doc);
        m->Memo->SelectAll();
        state.ResumeTiming();
        m->RefreshTagFormatInSelectionClick(m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    state.counters["tags"] = tags;
    delete m;
}
BENCHMARK(BM_RecaseTagsOf5MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ctrl+B on a word in the middle of a 50 MB page: the pair goes in through InsertTagPair (log,
// letter case, one change, reselection, scrolling the caret into view) and the view is painted.
void BM_InsertTagPairIn50MB(benchmark::State& state)
{
    TMain* m = ShowTagMain(1);
    LoadScannedDocument(m->Memo, MakeBenchDocument(50u << 20));
    const int middle = 25 << 20;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelection(middle, 10);
        Application->ProcessMessages();
        state.ResumeTiming();
        m->TagBClick(m);
        if (state.range(0)) Application->ProcessMessages();
        state.PauseTiming();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    delete m;
}
BENCHMARK(BM_InsertTagPairIn50MB)->Arg(0)->Arg(1)->ArgName("painted")->Unit(benchmark::kMicrosecond)->Iterations(50);

// About 1 MB of comments closed by "--!>", each followed by a paragraph, after a script on the
// first line or without it. The reading of the last tag settles where the comments lie; a script
// above them must not make it much dearer (the page with the script within 3 times the other).
constexpr int kBangReach = 1000;  // the commands' reach around the place
std::string BangCommentPage(bool Script)
{
    std::string page = Script ? "<script>x</script>\r\n" : "";
    page.reserve(page.size() + 45000 * 23);
    for (int i = 0; i < 45000; ++i) page += "<!-- c --!>\r\n<p>t</p>\r\n";
    return page;
}

// Whether the reader found the tag at the page's last "</p>": the counter "tag" is 1 when it did. A
// counter rather than an error, so that a build whose reader reads the page otherwise (one that
// does not end a comment at "--!>" reads the page as one comment) still gives a figure beside the
// others, marked as a different reading.
bool IsLastParagraphEnd(const std::string& Page, htmltext::TMarkup Kind, int Open, int Close)
{
    return Kind == htmltext::TMarkup::Tag && Open == static_cast<int>(Page.size()) - 6 && Close == static_cast<int>(Page.size()) - 3;
}

// MarkupAt near the end of the page (argument script: 1 with the script on the first line), read
// from a string without a key: every step is a fresh reading of the page.
void BM_MarkupAtEndAfterBangComments(benchmark::State& state)
{
    const AnsiString page = BangCommentPage(state.range(0) != 0);
    const int at = static_cast<int>(page.size()) - 3;
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1;
    for (auto _ : state) {
        kind = htmltext::MarkupAt(htmltext::StringRange(page), at, kBangReach, open, close);
        benchmark::DoNotOptimize(kind);
    }
    state.counters["tag"] = IsLastParagraphEnd(page, kind, open, close);
    state.counters["bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_MarkupAtEndAfterBangComments)->ArgName("script")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same page in an editor, read through the editor's range and key, with one character of the
// first row changed before each step (a letter in the script or in the first comment, back and
// forth): the states the reader kept past the first row serve again once a reading from the top
// stands in the same state as before the change.
void BM_MarkupAtEndAfterBangCommentsEdited(benchmark::State& state)
{
    const bool script = state.range(0) != 0;
    const std::string page = BangCommentPage(script);
    const AnsiString firsts[2] = {script ? "<script>x</script>\r\n" : "<!-- c --!>\r\n",
                                  script ? "<script>y</script>\r\n" : "<!-- d --!>\r\n"};
    EnsureBenchApplication();
    auto* form = new TForm(Application);
    TEditor* memo = NewObject<TEditor>(form);
    memo->Lines()->SetTextStr(page);
    TEditorScreenStrings* store = memo->ListStore();
    const htmltext::TTextRange range = editsel::RangeOf(memo);
    const int at = static_cast<int>(page.size()) - 3;
    if (range(0, static_cast<int>(page.size()) + 1) != page) {
        state.SkipWithError("the editor's text is not the page");
        delete form;
        return;
    }
    htmltext::TMarkup kind = htmltext::TMarkup::None;
    int open = -1, close = -1;
    size_t edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store->UpdateList(0, 1, firsts[++edits & 1]);
        state.ResumeTiming();
        kind = htmltext::MarkupAt(range, at, kBangReach, open, close, editsel::KeyOf(memo));
        benchmark::DoNotOptimize(kind);
    }
    state.counters["tag"] = IsLastParagraphEnd(page, kind, open, close);
    state.counters["bytes"] = static_cast<double>(page.size());
    delete form;
    Application->ProcessMessages();
}
BENCHMARK(BM_MarkupAtEndAfterBangCommentsEdited)->ArgName("script")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first reading of a 5 MB page in its middle after the page was loaded into an editor (into the
// same editor each time, as a reload does): the reader reads from the top to the place once,
// keeping its states; the next reading there (/again:1) resumes from the state kept before it.
// A fixed count of steps: the load between them is not timed and takes far longer.
void BM_MarkupAtAfterLoad(benchmark::State& state)
{
    const std::string page = MakeBenchDocument(5u << 20);
    EnsureBenchApplication();
    auto* form = new TForm(Application);
    TEditor* memo = NewObject<TEditor>(form);
    const int at = static_cast<int>(page.size() / 2);
    int open = -1, close = -1;
    for (auto _ : state) {
        state.PauseTiming();
        memo->Lines()->SetTextStr(page);
        if (state.range(0) != 0) htmltext::MarkupAt(editsel::RangeOf(memo), at, kBangReach, open, close, editsel::KeyOf(memo));
        state.ResumeTiming();
        benchmark::DoNotOptimize(htmltext::MarkupAt(editsel::RangeOf(memo), at, kBangReach, open, close, editsel::KeyOf(memo)));
    }
    state.counters["bytes"] = static_cast<double>(page.size());
    delete form;
}
BENCHMARK(BM_MarkupAtAfterLoad)->ArgName("again")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
