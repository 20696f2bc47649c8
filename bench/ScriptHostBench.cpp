// The script engine's host side: the caret context in a large page, host-object calls, and assignments with the Script Assist window open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchDoc.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "script/Uscriptassist.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

// A program folder with a kvs folder, a main window "Main" and its editor "Memo".
class THost {
public:
    THost()
    {
        EnsureBenchApplication();
        char tmpl[] = "/tmp/kelvadore-bench-XXXXXX";
        FPath = mkdtemp(tmpl);
        std::filesystem::create_directories(FPath + "/kvs");
        Main = new TForm(Application);
        Main->SetName("Main");
        Memo = NewObject<TEditor>(Main);
        Memo->SetName("Memo");
        Kvs = std::make_unique<TKvsScript>(Main, FPath);
    }
    ~THost()
    {
        Kvs.reset();
        delete Main;
        Application->ProcessMessages();
        std::filesystem::remove_all(FPath);
    }
    void WriteMainScript(const AnsiString& Body)
    {
        std::ofstream(FPath + "/kvs/basic.kvs", std::ios::binary) << "event Main.onShow()\r\n{\r\n" << Body << "};\r\n";
    }
    bool Fire() { return Kvs->FireEvent(Main, 0, TKvsScript::EventInfo()); }
    bool Errors() const { return FileExists(Kvs->ErrorLogPath()); }

    TForm* Main;
    TEditor* Memo;
    std::unique_ptr<TKvsScript> Kvs;

private:
    AnsiString FPath;
};

// A 5 MB page in the host's editor, the caret inside a tag in its middle.
void LoadMidPage(THost& Host)
{
    const std::string doc = MakeBenchDocument(5u << 20);
    Host.Memo->Lines()->SetTextStr(doc);
    const size_t tag = doc.find("<", doc.size() / 2);
    Host.Memo->SetSelStart(static_cast<int>(tag + 2));
}

// RenewCaretInfo with the caret inside a tag in the middle of a 5 MB page: the bracket searches
// read windows of the text around the caret, never the whole text.
void BM_RenewCaretInfoMidPage(benchmark::State& State)
{
    THost host;
    LoadMidPage(host);
    for (auto _ : State) host.Kvs->RenewCaretInfo(host.Memo);
    if (!host.Kvs->Caret.InTag) State.SkipWithError("the caret is not in a tag");
}

// The same after a change of the text before each step (the row of the caret written again as it
// was): what the searches keep of the text serves no more, and they read it anew.
void BM_RenewCaretInfoMidPageAfterAChange(benchmark::State& State)
{
    THost host;
    LoadMidPage(host);
    TEditorScreenStrings* store = host.Memo->ListStore();
    const int row = host.Memo->Row();
    const AnsiString text = AnsiString(store->GetView(row)) + "\r\n";
    for (auto _ : State) {
        State.PauseTiming();
        store->UpdateList(row, 1, text);
        State.ResumeTiming();
        host.Kvs->RenewCaretInfo(host.Memo);
    }
    if (!host.Kvs->Caret.InTag) State.SkipWithError("the caret is not in a tag");
}

// RenewCaretInfo on a single line of 4 MB of double-byte text (argument quoted: 1 when the line
// begins with an open quoted value, '<p title="'), the caret at the line's end or in its middle:
// a step reads a bounded part of the line, whatever its length. With lead 1 the line is made of
// a character both of whose bytes may be lead bytes (亜, 88 9F): no byte of it tells where a
// character begins, and a step reads back to the line's start.
void BM_RenewCaretInfo(benchmark::State& State)
{
    THost host;
    std::string line = State.range(0) != 0 ? "<p title=\"" : "";
    const char* const text = State.range(2) != 0 ? "亜" : "漢字の長い行表示ソ";
    while (line.size() < (4u << 20)) line += text;
    host.Memo->Lines()->SetTextStr(line);
    const size_t middle = line.size() / 2 & ~size_t{1};  // characters begin at even offsets
    host.Memo->SetSelStart(static_cast<int>(State.range(1) != 0 ? line.size() : middle));
    for (auto _ : State) host.Kvs->RenewCaretInfo(host.Memo);
    if (host.Kvs->Caret.InTag) State.SkipWithError("the caret is in a tag");
}

// RenewCaretInfo at the end of a 5 MB page whose first tag holds a quote left open while typing
// (`<p title="` before the page): a browser reads the quote's partner far ahead and the page's
// quotes pair off anew after it; a step reads near the caret, not from the top (argument change: 1
// when the page's first row is written again before each step, as typing there does).
void BM_RenewCaretInfoAfterAnOpenQuote(benchmark::State& State)
{
    THost host;
    const std::string doc = "<p title=\"" + MakeBenchDocument(5u << 20);
    host.Memo->Lines()->SetTextStr(doc);
    host.Memo->SetSelStart(static_cast<int>(doc.size()));
    TEditorScreenStrings* store = host.Memo->ListStore();
    const AnsiString first = AnsiString(store->GetView(0)) + "\r\n";
    for (auto _ : State) {
        if (State.range(0) != 0) {
            State.PauseTiming();
            store->UpdateList(0, 1, first);
            State.ResumeTiming();
        }
        host.Kvs->RenewCaretInfo(host.Memo);
    }
}

// One event whose body makes 1,000 calls of the editor object (file read, body cut out, run).
void BM_KvsEventOf1000HostCalls(benchmark::State& State)
{
    THost host;
    host.Memo->Lines()->SetTextStr("<html>\r\n<body>\r\n<p>text</p>\r\n</body>\r\n</html>\r\n");
    AnsiString body;
    static const char* const calls[] = {"$r = Main.Memo.GetRow()", "Main.Memo.SetCol(3)", "$c = Main.Memo.GetCol()",
                                        "Main.Memo.SetSelStart(5)", "$s = Main.Memo.GetSelStart()"};
    for (int i = 0; i < 1000; ++i) body += AnsiString(calls[i % 5]) + "\r\n";
    host.WriteMainScript(body);
    for (auto _ : State) host.Fire();
    if (host.Errors()) State.SkipWithError("the script reported errors");
}

// One event of 10,000 assignments, with the Script Assist window closed (0) or open (1): the
// variable page is brought up to date after the run, not rewritten at every assignment.
void BM_KvsAssignmentsWithAssist(benchmark::State& State)
{
    THost host;
    AnsiString body;
    for (int i = 0; i < 10000; ++i) body += "$v" + IntToStr(i % 20) + " = value " + IntToStr(i) + "\r\n";
    host.WriteMainScript(body);
    if (State.range(0) != 0) host.Kvs->ShowScriptAssist();
    for (auto _ : State) host.Fire();
    if (State.range(0) != 0 && host.Kvs->ScriptAssistForm()->VarList->Lines()->Count() < 45)
        State.SkipWithError("the variable page was not filled");
    host.Kvs->HideScriptAssist();
}

BENCHMARK(BM_RenewCaretInfoMidPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenewCaretInfoMidPageAfterAChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenewCaretInfoAfterAnOpenQuote)->ArgName("change")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenewCaretInfo)->ArgNames({"quoted", "end", "lead"})->ArgsProduct({{0, 1}, {1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KvsEventOf1000HostCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvsAssignmentsWithAssist)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
