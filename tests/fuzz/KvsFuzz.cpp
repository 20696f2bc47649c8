// Fuzz target: any script body run as an event of a main window against its editor object and the built-ins: every run ends within its budget, never crashes, and leaves the editor's caret inside its text.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "editor/VEditor.h"
#include "files/Tanypicture.h"
#include "fuzz/Fuzz.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"

namespace {

// A window "Main" with its editor "Memo", the text services and the engine in a program folder
// of their own; nothing reaches the desktop and every question is answered at once.
struct THost {
    THost()
    {
        // Scripts write settings files wherever they name them: the host lives in a file system
        // of its own, made first (a user namespace takes a process of one thread only).
        if (FuzzSandboxFolder().empty()) return;
        EnsureFuzzApplication();
        Folder = FuzzSandboxFolder() + "/kvs-host";
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder + "/kvs");
        std::filesystem::create_directories(Folder + "/site");
        std::ofstream(Folder + "/site/a.htm") << "<p>a</p>";
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDNO; };
        Main = new TForm(Application);
        Main->SetName("Main");
        Memo = NewObject<TEditor>(Main);
        Memo->SetName("Memo");
        Memo->SetParent(Main);
        Html = std::make_unique<THtmlMethod>(THtmlMethod::THost{Folder + "/Kelvadore.ini", [this] { return Folder + "/site/a.htm"; },
                                                                [this] { return Folder + "/site"; }, [this] { return Memo; }});
        Kvs = std::make_unique<TKvsScript>(Main, Folder);
        Kvs->HtmlMethod = Html.get();
        Kvs->TimeBudgetMs = 100;
        Kvs->MaxLoopIterations = 100;
        Kvs->ErrorLogLimit = 64 * 1024;
        Kvs->AbortRequested = nullptr;
        TKvsScript::THostServices& s = Kvs->Services;
        s.ActivePath = [this] { return Folder + "/site/a.htm"; };
        s.ShellOpen = [](const AnsiString&, const AnsiString&) {};
        s.PlaySound = [](int, const AnsiString&) {};
        s.PictureSize = [this](const AnsiString& p, int& w, int& h) { return Pictures.GetPictureSize(p, w, h); };
        s.PushInsertedTag = [this](const AnsiString& e, int max) { THtmlMethod::PushRecent(Html->InsertTagLog(), e, max); };
        s.AddClip = [](const AnsiString&) {};
    }
    std::string Folder;
    TForm* Main = nullptr;
    TEditor* Memo = nullptr;
    std::unique_ptr<THtmlMethod> Html;
    std::unique_ptr<TKvsScript> Kvs;
    TAnyPicture Pictures;
};

THost& Host()
{
    static THost* host = new THost;  // lives until the process ends
    return *host;
}

}  // namespace

// The input: the editor's text, a NUL byte, the body of the event.
void FuzzOne(const uint8_t* Data, size_t Size)
{
    THost& h = Host();
    if (!h.Kvs) return;
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    const size_t nul = input.find('\0');
    const std::string text = nul == std::string::npos ? std::string() : input.substr(0, nul);
    const std::string body = nul == std::string::npos ? input : input.substr(nul + 1);
    h.Memo->Lines()->SetTextStr(text);
    h.Memo->SetSelStart(static_cast<int>(text.size() / 2));
    {
        std::ofstream out(h.Folder + "/kvs/basic.kvs", std::ios::binary | std::ios::trunc);
        out << "event Main.Memo.onMouseDown()\r\n{\r\n" << body << "\r\n};\r\n";
    }
    TKvsScript::EventInfo e;
    e.X = 5;
    e.Y = 5;
    h.Kvs->FireEvent(h.Memo, 3, e);
    Application->ProcessMessages();  // the queued keys of Delete, BackSpace and Return
    const int length = h.Memo->ListStore()->TextLength();
    FUZZ_CHECK(h.Memo->SelStart() >= 0 && h.Memo->SelStart() <= length);
    FUZZ_CHECK(h.Memo->SelLength() >= 0 && h.Memo->SelStart() + h.Memo->SelLength() <= length);
}
