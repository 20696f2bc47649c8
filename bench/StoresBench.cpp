// The personal stores: the template window opened over 1,000 templates, the user-tag tree reloaded over 3,000 tags in 150 groups, the organiser's list of a group of 1,000 favourites.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "stores/Tusertag.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Utemplate.h"
#include "vcl/ExtCtrls.h"

namespace {

// Writes in binary mode so the "\r\n" line ends reach the file unchanged; an existing file is
// overwritten.
void WriteFile(const std::string& Path, const std::string& Text)
{
    std::ofstream out(Path, std::ios::binary);
    out << Text;
}

// A program folder with the three stores filled; no main window: the windows work on their own.
struct TStoresScene {
    std::string Folder = "/tmp/kelvadore-bench-stores";

    TStoresScene()
    {
        namespace fs = std::filesystem;
        EnsureBenchApplication();
        // The folder is emptied first so files from an earlier run do not change the counts.
        fs::remove_all(Folder);
        fs::create_directories(Folder + "/Template");
        std::string lst, ini;
        for (int i = 0; i < 1000; ++i) {
            char name[32];
            // The name is "2201" and the index padded to eight digits: i = 7 gives
            // "220100000007.tpl", 16 characters, within the 32-byte buffer.
            std::snprintf(name, sizeof name, "2201%08d.tpl", i);
            WriteFile(Folder + "/Template/" + name, "<html>\r\n<head><title><YEAR></title></head>\r\n</html>\r\n");
            lst += std::string(name) + "\r\n";
            // Each template gets its own section; Starting is std::to_string of a bool, so it is
            // "1" for every 50th template (i = 0, 50, ...: 20 of 1,000) and "0" otherwise.
            ini += "[" + std::string(name) + "]\r\nTitle=Template " + std::to_string(i) + "\r\nCount=" +
                   std::to_string(i % 7) + "\r\nStarting=" + std::to_string(i % 50 == 0) + "\r\n";
        }
        WriteFile(Folder + "/Template/Template.lst", lst);
        WriteFile(Folder + "/Template/Template.ini", ini);
        // 150 groups of 20 tags make the 3,000 tag files; t = 0 gives "220101001000.tag".
        for (int g = 0; g < 150; ++g) {
            const std::string group = Folder + "/UserTag/Group" + std::to_string(g);
            fs::create_directories(group);
            for (int t = 0; t < 20; ++t)
                WriteFile(group + "/22010100" + std::to_string(1000 + t) + ".tag",
                          "[SYSTEM]\r\nVersion=4.00\r\n[TAG]\r\nName=Tag " + std::to_string(t) +
                              "\r\nFront=<span class=\"c" + std::to_string(t) + "\">\r\nRear=</span>\r\nFormat=1\r\n");
        }
        fs::create_directories(Folder + "/Favorite/Group");
        // Odd i points at the program folder, which exists; even i points at Folder + "/none",
        // which is never created.
        for (int i = 0; i < 1000; ++i)
            WriteFile(Folder + "/Favorite/Group/site" + std::to_string(i) + ".dat",
                      "[SYSTEM]\r\nVersion=4.00\r\n[FAVORITE]\r\nPath=" + (i % 2 ? Folder : Folder + "/none") +
                          "\r\nDate=2026/12/12 10:00:00\r\nCount=" + std::to_string(i) + "\r\n");
        SetProgramFolder(Folder);
        // Every message box is answered IDOK so that none waits for a user.
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
    }
};

TStoresScene& Scene()
{
    // Built on the first call and never deleted, so every benchmark here shares one prepared
    // folder.
    static TStoresScene* s = new TStoresScene;
    return *s;
}

void BM_TemplateWindowOpen(benchmark::State& state)
{
    Scene();
    for (auto _ : state) {
        // The timing covers construction, Show and one pass of the message queue; deletion is
        // paused, and the global is reset so nothing reaches the deleted form.
        TemplateForm = new TTemplateForm(nullptr);
        TemplateForm->Show();
        Application->ProcessMessages();
        state.PauseTiming();
        benchmark::DoNotOptimize(TemplateForm->TemplateList->ItemCount());
        delete TemplateForm;
        TemplateForm = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TemplateWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UserTagTreeReload(benchmark::State& state)
{
    Scene();
    // The tree needs a shown parent: a 300 x 600 form with a client-aligned panel, built once, so
    // only Reload is timed.
    auto form = std::make_unique<TForm>(nullptr);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alClient);
    form->SetBounds(0, 0, 300, 600);
    form->Show();
    TUserTag tags(panel);
    for (auto _ : state) {
        tags.Reload();
        benchmark::DoNotOptimize(tags.Tree->RootCount());
    }
    // Expected to be 150, one root per group folder.
    state.counters["groups"] = tags.Tree->RootCount();
}
BENCHMARK(BM_UserTagTreeReload)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OrganiserListOfAGroup(benchmark::State& state)
{
    const TStoresScene& s = Scene();
    auto form = std::make_unique<TFavoriteEditorForm>(nullptr);
    // The folder is set once before the loop; each iteration refills the same form's list from its
    // 1,000 files.
    form->CurrentFolder = s.Folder + "/Favorite/Group";
    for (auto _ : state) {
        form->FillList();
        benchmark::DoNotOptimize(form->DataList->ItemCount());
    }
    state.counters["rows"] = form->DataList->ItemCount();
}
BENCHMARK(BM_OrganiserListOfAGroup)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
