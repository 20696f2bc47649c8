// Firing a script event against a 2,000-line main script: the path every click in the editor takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchDoc.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

// A program folder holding the shipped basic.kvs grown to 2,000 lines with user functions of
// the usual kind, placed before or after it.
class TScriptFolder {
public:
    explicit TScriptFolder(bool PaddingFirst)
    {
        char tmpl[] = "/tmp/kelvadore-bench-XXXXXX";
        FPath = mkdtemp(tmpl);
        std::filesystem::create_directories(FPath + "/kvs");
        const AnsiString shipped = ReadWholeFile(ExtractFilePath(Application->ExeName()) + "kvs/basic.kvs");
        int lines = 0;
        for (char c : shipped) lines += c == '\n';
        AnsiString padding;
        for (int f = 0; lines < 2000; ++f) {
            const AnsiString n = IntToStr(f);
            padding += "// helper " + n + "\r\nfunction Helper" + n + "($var0)\r\n{\r\n$h" + n + " = Combine($var0, " + n +
                       ")\r\nif($h" + n + " == x){\r\nReturn(\"$h" + n + "\")\r\n}else{\r\nReturn(none)\r\n}if;\r\n};\r\n\r\n";
            lines += 12;
        }
        std::ofstream(FPath + "/kvs/basic.kvs", std::ios::binary) << (PaddingFirst ? padding + shipped : shipped + padding);
    }
    ~TScriptFolder() { std::filesystem::remove_all(FPath); }
    const AnsiString& Path() const { return FPath; }

private:
    AnsiString FPath;
};

void FireEvent(benchmark::State& State, bool PaddingFirst, bool FileBar)
{
    EnsureBenchApplication();
    TScriptFolder folder(PaddingFirst);
    TComponent main(nullptr);
    main.SetName("Main");
    auto* sender = new TComponent(&main);
    sender->SetName(FileBar ? "FileBar" : "Memo");
    TKvsScript kvs(&main, folder.Path());
    TKvsScript::EventInfo info;
    info.Button = mbRight;
    info.Path = "/home/u/site/index.html";
    kvs.FireEvent(&main, 0, TKvsScript::EventInfo());  // onShow: includes the script, as at start-up
    for (auto _ : State) benchmark::DoNotOptimize(kvs.FireEvent(sender, FileBar ? 6 : 3, info));
    if (FileExists(kvs.ErrorLogPath())) State.SkipWithError("the script reported errors");
}

// A right click in the editor: the block near the top, the whole file read.
void BM_KvsFireMouseDown(benchmark::State& State) { FireEvent(State, false, false); }
// A document opened: its block stands after 1,800 lines of functions.
void BM_KvsFireOpenedAtEnd(benchmark::State& State) { FireEvent(State, true, true); }

BENCHMARK(BM_KvsFireMouseDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KvsFireOpenedAtEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
