// Script menus: the editor's right-click menu of the shipped script, and a long menu from a large definition file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchDoc.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

// A program folder with the shipped main script and its menus, a window "Main" with its editor
// "Memo", the text services and the engine, as the main window has them.
class TMenuHost {
public:
    TMenuHost()
    {
        EnsureBenchApplication();
        char tmpl[] = "/tmp/kelvadore-bench-XXXXXX";
        FPath = mkdtemp(tmpl);
        std::filesystem::create_directories(FPath + "/kvs");
        const AnsiString shipped = ExtractFilePath(Application->ExeName()) + "kvs/";
        std::filesystem::copy_file(shipped + "basic.kvs", FPath + "/kvs/basic.kvs");
        std::filesystem::copy_file(shipped + "basic.kvm", FPath + "/kvs/basic.kvm");
        Main = std::make_unique<TForm>(Application);  // paths are found from the application down
        Main->SetName("Main");
        Memo = NewObject<TEditor>(Main.get());
        Memo->SetName("Memo");
        Memo->SetParent(Main.get());
        Html = std::make_unique<THtmlMethod>(THtmlMethod::THost{FPath + "/Kelvadore.ini", [this] { return FPath + "/a.htm"; },
                                                                [this] { return FPath; }, [this] { return Memo; }, {}});
        Kvs = std::make_unique<TKvsScript>(Main.get(), FPath);
        Kvs->HtmlMethod = Html.get();
        Kvs->Services.ActivePath = [this] { return FPath + "/a.htm"; };
        // The main window's own lists (tag log, templates, browsers) are its builders' figures.
        Kvs->Services.AppendList = [](const AnsiString&, TMenuItem*) { return true; };
        Kvs->FireEvent(Main.get(), 0, TKvsScript::EventInfo());  // onShow: the script's functions known
    }
    ~TMenuHost()
    {
        Kvs.reset();
        Html.reset();
        Main.reset();
        std::filesystem::remove_all(FPath);
    }
    const AnsiString& Path() const { return FPath; }

    std::unique_ptr<TForm> Main;
    TEditor* Memo = nullptr;
    std::unique_ptr<THtmlMethod> Html;
    std::unique_ptr<TKvsScript> Kvs;

private:
    AnsiString FPath;
};

// A right click in the editor with the caret in a tag (the longest menu: title, attributes,
// styles, editing commands, lists) or in the text: the event fired, the menu built and shown.
void RightClick(benchmark::State& State, bool InTag, bool Full = false)
{
    TMenuHost host;
    if (Full) host.Kvs->WriteSetting("KVS", "MenuInitFull", "1");  // every submenu built at once
    host.Memo->Lines()->SetTextStr("<html>\r\n<body>\r\n<p>text <font color=\"red\" size=\"3\">red</font></p>\r\n</body>\r\n</html>\r\n");
    host.Memo->SetSelStart(InTag ? 35 : 20);
    TKvsScript::EventInfo info;
    info.Button = mbRight;
    info.X = info.Y = 10;
    for (auto _ : State) {
        host.Kvs->FireEvent(host.Memo, 3, info);
        host.Kvs->PopupMenu()->CloseMenu();
    }
    State.counters["items"] = host.Kvs->PopupMenu()->Items()->Count();
    if (FileExists(host.Kvs->ErrorLogPath())) {
        static std::string log;  // the message must outlive the run
        log = "the script or its menu reported errors:\n" + ReadWholeFile(host.Kvs->ErrorLogPath()).substr(0, 2000);
        State.SkipWithError(log.c_str());
    }
}

void BM_MenuRightClickInTag(benchmark::State& State) { RightClick(State, true); }
void BM_MenuRightClickInText(benchmark::State& State) { RightClick(State, false); }
void BM_MenuRightClickInTagFull(benchmark::State& State) { RightClick(State, true, true); }

// 2,000 items with their commands and options, 1 MB of definition, built into the engine's
// menu and popped up.
void BM_MenuOf2000ItemsFrom1MB(benchmark::State& State)
{
    TMenuHost host;
    AnsiString text = "[BIG]\r\n#!START\r\n";
    const AnsiString padding(420, 'x');
    for (int i = 0; i < 2000; ++i) {
        const AnsiString n = IntToStr(i);
        text += "#item " + n + "?" + IntToStr(i % 100) + ",Main.Memo.Insert(\"<b class=" + n + ">" + padding + "</b>\"),ShowMessage(" + n +
                ")" + (i % 50 == 49 ? ",MenuBreak" : "") + "\r\n";
    }
    text += "#!END\r\n";
    std::ofstream(host.Path() + "/kvs/big.kvm", std::ios::binary) << text;
    State.counters["bytes"] = static_cast<double>(text.size());
    TComponent other(host.Main.get());
    for (auto _ : State) {
        host.Kvs->CreateMenu(&other, "big.kvm", "BIG");
        host.Kvs->PopupMenu()->CloseMenu();
    }
    if (host.Kvs->PopupMenu()->Items()->Count() != 2000) State.SkipWithError("the menu is not 2,000 items long");
}

BENCHMARK(BM_MenuRightClickInTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuRightClickInText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuRightClickInTagFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuOf2000ItemsFrom1MB)->Unit(benchmark::kMillisecond);

}  // namespace
