// The program entry: a second instance hands its command line to the first; the first shows its splash window, creates the main window and runs the message loop.
#include "app/WinMain.h"

#include <vector>

#include "app/UMain.h"
#include "app/USplash.h"
#include "stores/UClipLog.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/Instance.h"

namespace {

// How long the start waits for the splash window to come onto the screen: a window manager that
// is slow to show it holds the start back no longer than this.
constexpr int kSplashWaitMs = 200;

// Asks the first instance to open Paths (through [ParamList] of our settings file) and to
// raise its window. Whatever the answer, this process ends with 1: without a main window to
// take them, the paths are dropped.
int HandOver(const AnsiString& Channel, const std::vector<AnsiString>& Paths)
{
    SendToFirstInstance(Channel, Paths.empty() ? 0 : WM_OPENPARAMLIST, true, [&]() {
        if (Paths.empty()) return;
        TStringList list;
        for (const AnsiString& p : Paths) list.Add(p);
        try {
            TMain::WriteIniList("Kelvadore.ini", "ParamList", &list, list.Count());
        } catch (const Exception& e) {
            Application->MessageBox(e.Message(), "KELVA DORE", MB_ICONWARNING | MB_OK);
        }
    });
    return 1;
}

}  // namespace

void ServeSecondInstances(const std::shared_ptr<TInstanceServer>& Server, TMain* Window)
{
    auto closing = std::make_shared<bool>(false);
    Server->HasWindow = [closing]() { return Main != nullptr && !*closing; };
    Server->OnRequest = [closing](UINT Msg, bool Raise) {
        if (!Main || *closing) return;
        // Only the two requests the main window takes from other programs pass.
        if (Msg == WM_OPENPARAMLIST || Msg == WM_CLOSEACTIVEDOCUMENT) Main->Perform(Msg, 0, 0);
        if (Raise) Main->BringToFront();
    };
    // The window's own close handler stays; around it, the channel learns that the end has come
    // (the handler may ask the user, and requests arrive meanwhile).
    std::weak_ptr<TInstanceServer> server = Server;
    Window->OnClose = [formClose = Window->OnClose, closing, server](TObject* Sender, TCloseAction& Action) {
        *closing = true;
        try {
            if (formClose) formClose(Sender, Action);
        } catch (...) {
            *closing = false;
            throw;
        }
        if (Action == caNone) {
            *closing = false;
            return;
        }
        if (std::shared_ptr<TInstanceServer> s = server.lock()) s->Release();
    };
}

int WinMain(int argc, char** argv)
{
    TApplication app;
    app.Initialize(argc, argv);
    // Paths are taken against the folder the user started us in: the first instance runs
    // elsewhere.
    std::vector<AnsiString> paths;
    for (int i = 1; i < argc; ++i) paths.push_back(ExpandFileName(FromSystemPath(argv[i])));

    const AnsiString channel = InstanceChannelName(kInstanceMutexName, ProgramFolder());
    std::shared_ptr<TInstanceServer> instance = TInstanceServer::Claim(channel);
    if (!instance) return HandOver(channel, paths);

    try {
        if (TMain::ReadIniInteger("Kelvadore.ini", "BOOT", "Splash", 1) != 0) {
            SplashForm = new TSplashForm(&app);
            SplashForm->Show();
            // Painted before the main window is built, which takes a while: the window has to be
            // on the screen first.
            if (SplashForm->WaitExposed(kSplashWaitMs)) SplashForm->Repaint();
            app.ProcessMessages();
        }
        app.SetTitle("Kelvadore4");
        try {
            new TMain(&app);
        } catch (...) {
            Main = nullptr;
            throw;
        }
        Main->CommandLinePaths = paths;
        try {
            new TClipLogForm(&app);
        } catch (...) {
            ClipLogForm = nullptr;
            throw;
        }
        new TFavoriteColorForm(&app);
        app.SetMainForm(Main);
        ServeSecondInstances(instance, Main);
        Main->Show();
        app.Run();
    } catch (const Exception& e) {
        app.MessageBox(e.Message(), "Kelvadore4", MB_ICONSTOP | MB_OK);
    } catch (const std::exception& e) {
        app.MessageBox(e.what(), "Kelvadore4", MB_ICONSTOP | MB_OK);
    }
    instance.reset();
    return 0;
}
