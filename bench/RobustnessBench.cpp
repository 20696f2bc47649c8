// Costs of the robust paths: start-up with a large settings file, and saving the 100 MB document through the safe replacement against cp of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// The settings of a program that has been used for a while: what a close writes, after Pad
// bytes of per-folder sections (the file selector's options of folders the user visited),
// which every lookup of the program's own keys has to get past.
std::string SettingsFile(std::size_t Pad)
{
    std::string text;
    for (int n = 0; text.size() < Pad; ++n)
        text += "[/home/user/sites/project" + std::to_string(n) + "/public_html/pages]\r\nIndexFile=index.html\r\n"
                "VisibleExt=*.htm;*.html;*.css;*.js\r\nUseVisibleExt=1\r\nIsExceptionDir=0\r\nIgnoreTemplate=0\r\n";
    text += "[MAIN]\r\nmaximized=0\r\nTop=40\r\nLeft=40\r\nWidth=900\r\nHeight=700\r\n"
            "[FILESELECTOR]\r\nLastDir=/tmp\r\n[LEFTPANEL]\r\nWidth=201\r\nVisible=1\r\nLastPage=0\r\n"
            "[EXPANSIONPANEL]\r\nWidth=178\r\nVisible=0\r\nLastPage=0\r\n[SENSORPANEL]\r\nHeight=122\r\nVisible=0\r\nMode=0\r\n"
            "[MAINTOOLBAR]\r\nVisible=1\r\n[HTMLTOOLBAR]\r\nVisible=1\r\n[SCRIPTTOOLBAR]\r\nVisible=0\r\n"
            "[SEARCHTOOLBAR]\r\nVisible=0\r\nLastKeyWord=\r\n[CARET]\r\nTabSpaceCount=4\r\n[EDITOR]\r\nFontSize=10\r\nActiveFile=標準.editor\r\n"
            "[WRAP]\r\nWordCount=80\r\n[ClosedFileList]\r\ntotal=2\r\n0=/tmp/a.htm\r\n1=/tmp/b.htm\r\n";
    return text;
}

// Shows a main window over a program folder whose Kelvadore.ini is Settings, written afresh
// before each start (so the start reads and parses it as a new process would), up to the
// first painted rows.
void BM_StartupWithSettings(benchmark::State& state)
{
    EnsureBenchApplication();
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    const std::string folder = "/tmp/kelvadore-bench-settings";
    MakeBenchProgramFolder(folder);
    const std::string settings = SettingsFile(static_cast<std::size_t>(state.range(0)) << 10);
    SetProgramFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        WriteFile(folder + "/Kelvadore.ini", settings);
        // Written a while ago, as the settings of a start are.
        const struct timespec earlier[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ::utimensat(AT_FDCWD, (folder + "/Kelvadore.ini").c_str(), earlier, 0);
        state.ResumeTiming();
        auto* m = new TMain(nullptr);
        int rows = 0;
        m->Memo->OnDrawLine = [&rows](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++rows; };
        m->Show();
        for (int i = 0; i < 1000 && rows == 0; ++i) Application->ProcessMessages();
        state.PauseTiming();
        m->Close();
        delete m;
        state.ResumeTiming();
    }
    state.counters["settings_kB"] = static_cast<double>(settings.size()) / 1024.0;
}
BENCHMARK(BM_StartupWithSettings)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(10);

// A settings list of range(0) items (a history grown by hand or by another program) read as
// the search box reads it and written back as the close writes it, and the same list written
// whole: each is one pass over the file.
void BM_SettingsListAtClose(benchmark::State& state)
{
    const std::string folder = "/tmp/kelvadore-bench-lists";
    std::filesystem::create_directories(folder);
    SetProgramFolder(folder);
    std::string text = "[SEARCHBOXLOG]\r\ntotal=" + std::to_string(state.range(0)) + "\r\n";
    for (int64_t i = 0; i < state.range(0); ++i) text += std::to_string(i) + "=keyword" + std::to_string(i) + "\r\n";
    TStringList all;
    for (int64_t i = 0; i < state.range(0); ++i) all.Add("word" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        WriteFile(folder + "/Kelvadore.ini", text);
        state.ResumeTiming();
        TStringList kept;
        TMain::ReadIniList("Kelvadore.ini", "SEARCHBOXLOG", &kept, 30);
        TMain::WriteIniList("Kelvadore.ini", "SEARCHBOXLOG", &kept, kept.Count());
        TMain::WriteIniList("Kelvadore.ini", "WHOLE", &all, all.Count());
    }
    SetProgramFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsListAtClose)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The save's own write: the 100 MB document's bytes through the safe replacement (temporary
// file beside the target, flushed, renamed over it).
void BM_SaveSafePath(benchmark::State& state)
{
    const std::string& doc = BenchDocument();
    const std::string target = "/tmp/kelvadore-bench-save.html";
    WriteFile(target, doc);
    for (auto _ : state) WriteFileReplacing(target, doc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    std::filesystem::remove(target);
}
BENCHMARK(BM_SaveSafePath)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// cp of the same bytes over an existing file, the reference of the target; /1 flushes the copy
// to the disk as the save does (sync of the one file).
void BM_CopyWithCp(benchmark::State& state)
{
    const std::string& doc = BenchDocument();
    const std::string source = "/tmp/kelvadore-bench-source.html";
    const std::string target = "/tmp/kelvadore-bench-copy.html";
    WriteFile(source, doc);
    WriteFile(target, doc);
    const std::string command =
        "cp " + source + " " + target + (state.range(0) ? " && sync " + target : std::string());
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    std::filesystem::remove(source);
    std::filesystem::remove(target);
}
BENCHMARK(BM_CopyWithCp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
