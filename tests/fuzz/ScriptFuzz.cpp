// Fuzz target: any script run as an event of the main script, with functions of its own: it ends
// within its budgets, whatever it does, and the engine runs the next event normally.
#include <memory>

#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

namespace {

struct TScriptHost {
    TForm* Main = nullptr;
    std::unique_ptr<TKvsScript> Kvs;
    std::string Folder;

    TScriptHost()
    {
        // The sandbox first: a user namespace takes a process of one thread only.
        Folder = FuzzSandboxFolder();
        EnsureFuzzApplication();
        if (Folder.empty()) return;
        ForceDirectory(Folder + "/kvs");
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        Main = new TForm(Application);
        Main->SetName("Main");
        auto* memo = NewObject<TEditor>(Main);
        memo->SetName("Memo");
        memo->SetParent(Main);
        Kvs = std::make_unique<TKvsScript>(Main, Folder);
        Kvs->AbortRequested = nullptr;
        Kvs->TimeBudgetMs = 500;
        Kvs->MaxLoopIterations = 2000;
        Kvs->ErrorLogLimit = 64 * 1024;
    }
};

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TScriptHost* host = new TScriptHost();
    if (!host->Kvs) return;
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    // The input is the event's body and, after it, the functions it may include.
    const std::string script = "event Main.onShow()\r\n{\r\nInclude(basic.kvs)\r\n" + text + "\r\n};\r\n" + text + "\r\n";
    TFileStream(host->Folder + "/kvs/basic.kvs", fmCreate).WriteBuffer(script.data(), static_cast<long>(script.size()));
    const uint64_t start = GetTickCount64();
    host->Kvs->FireEvent(host->Main, 0, TKvsScript::EventInfo());
    // The budget holds across failing statements and inside long ones; the slack is for the
    // last statement and the error log.
    FUZZ_CHECK(GetTickCount64() - start < 2500);
    host->Kvs->SetVariable("$next", "0");
    const std::string next = "event Main.onShow()\r\n{\r\n$next = 1\r\n};\r\n";
    TFileStream(host->Folder + "/kvs/basic.kvs", fmCreate).WriteBuffer(next.data(), static_cast<long>(next.size()));
    host->Kvs->FireEvent(host->Main, 0, TKvsScript::EventInfo());
    FUZZ_CHECK(host->Kvs->VariableValue("$next") == "1");
}
