// Fuzz target: any script body run as an event of a main window against its editor object and the built-ins: every run ends within its budget, never crashes, and leaves the editor's caret inside its text.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "editor/VEditor.h"
#include "files/Tanypicture.h"
#include "fuzz/FuzzScriptHost.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"

namespace {

// The engine's host with the services a script reaches, answering No to every question.
struct THost : TFuzzScriptHost {
    THost() : TFuzzScriptHost("kvs-host", IDNO)
    {
        if (!Kvs) return;
        std::ofstream(Folder + "/site/a.htm") << "<p>a</p>";
        TKvsScript::THostServices& s = Kvs->Services;
        s.ShellOpen = [](const AnsiString&, const AnsiString&) {};
        s.PlaySound = [](int, const AnsiString&) {};
        s.PictureSize = [this](const AnsiString& p, int& w, int& h) { return Pictures.GetPictureSize(p, w, h); };
        s.PushInsertedTag = [this](const AnsiString& e, int max) { THtmlMethod::PushRecent(Html->InsertTagLog(), e, max); };
        s.AddClip = [](const AnsiString&) {};
    }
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
    h.SetText(text);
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
