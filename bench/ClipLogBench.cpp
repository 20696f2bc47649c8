// The clip log's share of copying the 100 MB document, a 1 MiB download from a loopback server into the cache, and the information tree built from the cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchDoc.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "stores/Tgethttpthread.h"
#include "stores/UClipLog.h"
#include "stores/UInformationStore.h"
#include "support/LoopbackHttpServer.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/ClipboardViewer.h"

namespace {

// The 100 MB document in a shown editor, and a clip log that holds 29 clips of 4000 bytes, so
// that a new clip is compared with a full log.
struct TClipScene {
    std::string Folder = "/tmp/kelvadore-bench-cliplog";
    std::unique_ptr<TForm> Form;
    TEditor* Editor = nullptr;
    std::unique_ptr<TClipLogForm> Log;

    TClipScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        SetProgramFolder(Folder);
        Form = std::make_unique<TForm>(nullptr);
        Editor = NewBenchEditor(Form.get());
        Editor->Lines()->SetTextStr(BenchDocument());
        Form->Show();
        Log = std::make_unique<TClipLogForm>(nullptr);
        for (int i = 0; i < TClipLogForm::MaxClips - 1; ++i)
            Log->AddClip(std::string(TClipLogForm::MaxClipBytes - 10, 'a') + IntToStr(i));
        Log->Show();
        Application->ProcessMessages();
    }
    // Takes the newest clip away again (outside the timing).
    void DropNewest()
    {
        if (Log->ClipCount() == TClipLogForm::MaxClips) delete Log->Clip(0);
    }
    // Lets a pending clipboard notification arrive, and drops the clip it brought.
    void Settle()
    {
        Application->ProcessMessages();
        DropNewest();
    }
};

TClipScene& Scene()
{
    static TClipScene* s = new TClipScene;
    return *s;
}

// What the clip log adds to a copy: the clipboard holds the whole document and the clip log,
// told of the change, reads its first 4001 bytes and adds the clip.
void BM_ClipLogRecordsCopiedDocument(benchmark::State& state)
{
    TClipScene& s = Scene();
    s.Editor->SelectAll();
    s.Editor->CopyToClipboard();
    s.Editor->CleanSelection();
    s.Settle();
    for (auto _ : state) {
        SendMessage(s.Log->Handle(), WM_DRAWCLIPBOARD, 0, 0);
        state.PauseTiming();
        const bool recorded = s.Log->ClipCount() == TClipLogForm::MaxClips;
        s.DropNewest();
        state.ResumeTiming();
        if (!recorded) {
            state.SkipWithError("no clip recorded");
            break;
        }
    }
    Clipboard()->SetAsText(AnsiString());
    s.Settle();
}
BENCHMARK(BM_ClipLogRecordsCopiedDocument)->Unit(benchmark::kMicrosecond);

// The whole copy with the clip log in the clipboard-viewer chain, for comparison with
// BM_CopyAll of the selection benchmarks.
void BM_CopyAllWithClipLog(benchmark::State& state)
{
    TClipScene& s = Scene();
    s.Editor->SelectAll();
    for (auto _ : state) {
        s.Editor->CopyToClipboard();
        // The clipboard's change notification reaches the clip log through the event loop.
        Application->ProcessMessages();
        state.PauseTiming();
        const bool recorded = s.Log->ClipCount() == TClipLogForm::MaxClips;
        Clipboard()->SetAsText(AnsiString());
        s.Settle();
        state.ResumeTiming();
        if (!recorded) {
            state.SkipWithError("no clip recorded");
            break;
        }
    }
    s.Editor->CleanSelection();
}
BENCHMARK(BM_CopyAllWithClipLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// A window that waits for nothing: the progress texts go to it and are dropped.
struct TQuietWindow : TForm {
    TQuietWindow() : TForm(nullptr) {}
};

// A reply of exactly 1 MiB from the loopback server, downloaded on the worker thread and written
// into the cache file, until its termination handler has run on this thread.
void BM_DownloadMegabyteIntoCache(benchmark::State& state)
{
    TClipScene& s = Scene();
    const std::string site = s.Folder + "/site";
    ForceDirectory(site);
    ForceDirectory(s.Folder + "/newsbox");
    TFileStream(site + "/news.dat", fmCreate).WriteBuffer(std::string(1 << 20, 'n').data(), 1 << 20);
    TLoopbackHttpServer server(site);
    TQuietWindow window;
    for (auto _ : state) {
        bool done = false, ok = false;
        auto* t = new TGetHttpThread(true, window.Handle(), server.Host(), "/news.dat");
        t->OnTerminate = [&](TObject* Sender) {
            ok = static_cast<TGetHttpThread*>(Sender)->Succeeded();
            done = true;
        };
        t->Resume();
        while (!done) Application->ProcessMessages();
        if (!ok) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_DownloadMegabyteIntoCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The information store's tree of 5,000 nodes (500 headings with nine linked entries each) built
// from its cache file into the shown window, as 再読込 and the end of a download do.
void BM_InformationTree5000(benchmark::State& state)
{
    TClipScene& s = Scene();
    ForceDirectory(s.Folder + "/newsbox");
    std::string file = "[MAIN]\r\n#!START\r\n";
    for (int g = 0; g < 500; ++g) {
        file += "#お知らせ " + IntToStr(g) + "?13,*\r\n";
        for (int i = 0; i < 9; ++i)
            file += "##記事 " + IntToStr(g * 9 + i) + "?6,http://example.test/news/" + IntToStr(g) + "/" + IntToStr(i) +
                    ".html\r\n";
    }
    file += "#!END\r\n";
    TFileStream(TGetHttpThread::CacheFileOf("/tree.dat"), fmCreate).WriteBuffer(file.data(), static_cast<long>(file.size()));
    auto* f = new TInformationStoreForm(nullptr);
    f->Host = "";  // no download: an empty host ends at once
    f->Path = "/tree.dat";
    f->Show();
    while (!f->Refresh->Enabled()) Application->ProcessMessages();
    for (auto _ : state) {
        f->LoadTree("MAIN");
        f->TreeView1->Update();
    }
    int nodes = 0;
    for (int i = 0; i < f->TreeView1->RootCount(); ++i) nodes += 1 + f->TreeView1->Roots(i)->Count();
    state.counters["nodes"] = nodes;
    delete f;
}
BENCHMARK(BM_InformationTree5000)->Unit(benchmark::kMillisecond);

}  // namespace
