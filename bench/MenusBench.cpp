// Run-time menus, tool bars and shortcuts: the Make menu and the favourites menu opened over large stores, the three tool bars built, scut.dat applied.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"

namespace {

// Binary mode keeps the "\r\n" line ends as written, and any file already at Path is overwritten.
void WriteFile(const std::string& Path, const std::string& Text)
{
    std::ofstream out(Path, std::ios::binary);
    out << Text;
}

// A program folder with 2,000 user tags in 100 groups, 2,000 favourites in 20 groups, 300
// special characters, 20 tool-bar scripts and a shortcut file; one main window over it.
struct TMenusScene {
    // The folder is fixed and is wiped when the scene is built, so leftovers of an earlier run add
    // no groups or favourites.
    std::string Folder = "/tmp/kelvadore-bench-menus";
    std::unique_ptr<TMain> Window;

    TMenusScene()
    {
        namespace fs = std::filesystem;
        EnsureBenchApplication();
        fs::remove_all(Folder);
        for (const char* f : {"kvs/user", "Inspector", "Template", "sites"}) fs::create_directories(Folder + "/" + f);
        WriteFile(Folder + "/kvs/basic.kvs", "");
        // 100 groups of 20 tags make 2,000 tag files. Names differ by 10000 + t, so t = 0 gives
        // "220101010000.tag" and t = 19 gives "220101010019.tag", all distinct within a group.
        for (int g = 0; g < 100; ++g) {
            const std::string group = Folder + "/UserTag/Group" + std::to_string(g);
            fs::create_directories(group);
            for (int t = 0; t < 20; ++t)
                WriteFile(group + "/2201010" + std::to_string(10000 + t) + ".tag",
                          "[SYSTEM]\r\nVersion=4.00\r\n[TAG]\r\nName=Tag " + std::to_string(t) +
                              "\r\nFront=<span class=\"c" + std::to_string(t) + "\">\r\nRear=</span>\r\nFormat=1\r\n");
        }
        // 20 groups of 100 favourites make 2,000. Odd i points at "/sites", which was created
        // above; even i points at "/none", which never is, so half the favourites name a missing
        // folder.
        for (int g = 0; g < 20; ++g) {
            const std::string group = Folder + "/Favorite/Group" + std::to_string(g);
            fs::create_directories(group);
            for (int i = 0; i < 100; ++i)
                WriteFile(group + "/site" + std::to_string(i) + ".dat",
                          "[SYSTEM]\r\nVersion=4.00\r\n[FAVORITE]\r\nPath=" + Folder + (i % 2 ? "/sites" : "/none") +
                              "\r\nDate=2026/12/12 10:00:00\r\nCount=" + std::to_string(i) + "\r\n");
        }
        // The total key matches the loop's 300 entries, and their character references run from
        // &#160; to &#459;.
        std::string ini = "[SPECIALWORDLIST]\r\ntotal=300\r\n";
        for (int i = 0; i < 300; ++i) ini += std::to_string(i) + "=文字" + std::to_string(i) + ",&#" + std::to_string(160 + i) + ";,x\r\n";
        WriteFile(Folder + "/Kelvadore.ini", ini);
        std::string lst, dat;
        // i runs 0 to 19, so names run from "220101000010.kvs" to "220101000029.kvs". user.lst
        // lists them in order, and user.dat gives each its own section with a title and an icon.
        for (int i = 0; i < 20; ++i) {
            const std::string name = "2201010000" + std::to_string(10 + i) + ".kvs";
            WriteFile(Folder + "/kvs/user/" + name, "//script\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\n};\r\n");
            lst += name + "\r\n";
            dat += "[" + name + "]\r\nTitle=Script " + std::to_string(i) + "\r\nComment=//script\r\nIcon=57\r\n";
        }
        WriteFile(Folder + "/kvs/user/user.lst", lst);
        WriteFile(Folder + "/kvs/user/user.dat", dat);
        // The shortcut file holds four entries, one of them set to 0.
        WriteFile(Folder + "/scut.dat", "[SHORTCUT]\r\nFindWords=0\r\nTagTT=16468\r\nEditUndo=16474\r\nTagB=16450\r\n");
        SetProgramFolder(Folder);
        // Every message box is answered at once with OK, so nothing waits for a user while the
        // window is built.
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        // The program folder is set before the main window is created and shown, so the window
        // starts over the stores written above.
        Window.reset(new TMain(nullptr));
        Window->Show();
        // The insert-tag log is replaced by 20 entries before the menus are timed.
        TStringList* log = Window->HtmlMethod->InsertTagLog();
        log->Clear();
        for (int i = 0; i < 20; ++i) log->Add("<DIV CLASS=\"c" + std::to_string(i) + "\">|</DIV>");
        // Messages queued by the show are handled here, so they do not land in the first timed
        // iteration.
        Application->ProcessMessages();
    }
};

TMenusScene& Scene()
{
    // The scene is built on the first call and never deleted; each benchmark calls Scene() before
    // its loop, so the setup stays outside the timing.
    static TMenusScene* s = new TMenusScene;
    return *s;
}

void BM_OpenMakeMenu(benchmark::State& state)
{
    TMain* m = Scene().Window.get();
    for (auto _ : state) {
        // Each click opens the menu again, and reading the item count keeps the result in use.
        m->MakeMenu->Click();
        benchmark::DoNotOptimize(m->Item("UserTagMainMenu")->Count());
    }
    state.counters["groups"] = m->Item("UserTagMainMenu")->Count();
    state.counters["characters"] = m->Item("SpecialwordMainMenu")->Count();
}
BENCHMARK(BM_OpenMakeMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenFavoriteMenu(benchmark::State& state)
{
    TMain* m = Scene().Window.get();
    for (auto _ : state) {
        m->FavoriteMenuItem->Click();
        benchmark::DoNotOptimize(m->FavoriteMenuItem->Count());
    }
    // The 3 subtracted are the menu's items that are not groups, so with the 20 groups above the
    // counter should read 20.
    state.counters["groups"] = m->FavoriteMenuItem->Count() - 3;
}
BENCHMARK(BM_OpenFavoriteMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the main window does for its three button bars as it shows.
void BM_BuildToolBarsAtShow(benchmark::State& state)
{
    TMain* m = Scene().Window.get();
    for (auto _ : state) {
        m->BuildScriptToolBar();
        m->BuildToolBar(m->MainToolBar);
        m->BuildToolBar(m->HtmlToolBar);
        // Messages queued by rebuilding the bars are handled inside the timing, so their cost is
        // counted with the build.
        Application->ProcessMessages();
        benchmark::DoNotOptimize(m->MainToolBar->ButtonCount());
    }
    // After the last iteration, the buttons of all three bars are summed into one counter.
    state.counters["buttons"] =
        m->MainToolBar->ButtonCount() + m->HtmlToolBar->ButtonCount() + m->ScriptToolBar->ButtonCount();
}
BENCHMARK(BM_BuildToolBarsAtShow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadShortCuts(benchmark::State& state)
{
    TMain* m = Scene().Window.get();
    // scut.dat is read and applied again on each iteration, over the same window.
    for (auto _ : state) m->LoadShortCuts();
}
BENCHMARK(BM_LoadShortCuts)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
