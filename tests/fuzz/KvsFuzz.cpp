// Fuzz target: any script body run as an event of the main window, against its editor, panels, file bar and built-ins: every run ends within its budget, never crashes, and leaves the editor's caret inside its text.
#include <filesystem>
#include <fstream>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"
#include "win/ShellRun.h"
#include "win/Sound.h"

namespace {

// One main window for the whole process, in a program folder of its own; nothing reaches the
// desktop and every question is answered at once.
TMain* Window()
{
    static TMain* window = nullptr;
    if (window) return window;
    EnsureFuzzApplication();
    const std::string folder = "/tmp/kelvadore-fuzz-kvs-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    for (const char* sub : {"/kvs", "/Inspector", "/site/sub"}) std::filesystem::create_directories(folder + sub);
    std::ofstream(folder + "/kvs/basic.kvs").flush();
    std::ofstream(folder + "/site/a.htm") << "<p>a</p>";
    std::ofstream(folder + "/site/sub/b.htm") << "<b>b</b>";
    SetProgramFolder(folder);
    Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDNO; };
    ShowModalHandler = [](TForm*) { return mrCancel; };
    ShellRequestHandler = [](const TShellRequest&) { return true; };
    PlaySoundHandler = [](const AnsiString&, DWORD) { return true; };
    window = new TMain(Application);
    window->Show();
    window->Script->TimeBudgetMs = 100;
    window->Script->MaxLoopIterations = 100;
    window->Script->ErrorLogLimit = 64 * 1024;
    window->Script->AbortRequested = nullptr;
    window->AppInfo->SetCurrentDir(folder + "/site/sub", true);
    return window;
}

}  // namespace

// The input: the editor's text, a NUL byte, the body of the event.
void FuzzOne(const uint8_t* Data, size_t Size)
{
    TMain* m = Window();
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    const size_t nul = input.find('\0');
    const std::string text = nul == std::string::npos ? std::string() : input.substr(0, nul);
    const std::string body = nul == std::string::npos ? input : input.substr(nul + 1);
    m->Memo->Lines()->SetTextStr(text);
    m->Memo->SetSelStart(static_cast<int>(text.size() / 2));
    {
        std::ofstream out(ProgramFolder() + "/kvs/basic.kvs", std::ios::binary | std::ios::trunc);
        out << "event Main.onHide()\r\n{\r\n" << body << "\r\n};\r\n";
    }
    m->Script->FireEvent(m, 1, TKvsScript::EventInfo());
    Application->ProcessMessages();  // the queued keys of Delete, BackSpace and Return
    const int length = m->Memo->ListStore()->TextLength();
    FUZZ_CHECK(m->Memo->SelStart() >= 0 && m->Memo->SelStart() <= length);
    FUZZ_CHECK(m->Memo->SelLength() >= 0 && m->Memo->SelStart() + m->Memo->SelLength() <= length);
    FUZZ_CHECK(!m->AppInfo->Tabs.empty());
}
