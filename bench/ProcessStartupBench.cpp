// A real start of the built program as the user sees it: from launch until its main window, titled with the page's name, is mapped on a private virtual display with a window manager; and the same for a peer editor.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDoc.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
// Milliseconds on a steady clock (<chrono> does not compile with our narrow character set).
double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

pid_t Spawn(const std::vector<std::string>& Args, const std::string& Display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(*e);
    env.push_back("DISPLAY=" + Display);
    std::vector<char*> argv, envp;
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

void Stop(pid_t Pid)
{
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
        usleep(10000);
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
}

// Whether a viewable window below Parent, down to Depth levels, has a title that holds Name
// (a window manager frames each top-level window: root, frame, the program's window).
bool ViewableTitled(Display* D, Window Parent, const std::string& Name, int Depth)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (Depth <= 0 || !XQueryTree(D, Parent, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(D, children[i], &a) || a.map_state != IsViewable) continue;
        XTextProperty title;
        if (XGetWMName(D, children[i], &title) && title.value) {
            found = std::string(reinterpret_cast<char*>(title.value), title.nitems).find(Name) != std::string::npos;
            XFree(title.value);
        }
        found = found || ViewableTitled(D, children[i], Name, Depth - 1);
    }
    if (children) XFree(children);
    return found;
}

// Whether W itself is viewable with a title that holds Name.
bool ViewableWithTitle(Display* D, Window W, const std::string& Name)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(D, W, &a) || a.map_state != IsViewable) return false;
    XTextProperty title;
    bool found = false;
    if (XGetWMName(D, W, &title) && title.value) {
        found = std::string(reinterpret_cast<char*>(title.value), title.nitems).find(Name) != std::string::npos;
        XFree(title.value);
    }
    return found;
}

// A private virtual display with a window manager, for as long as the benchmarks run.
struct TVirtualDisplay {
    std::string Name;
    pid_t Server = -1, Manager = -1;
    Display* Connection = nullptr;
    std::string Error;

    TVirtualDisplay()
    {
        for (int n = 150; n < 250 && Name.empty(); ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                Name = ":" + std::to_string(n);
        Server = Spawn({"Xvfb", Name, "-screen", "0", "1400x900x24"}, Name);
        for (int i = 0; i < 500 && !Connection; ++i) {
            usleep(10000);
            Connection = XOpenDisplay(Name.c_str());
        }
        if (!Connection) {
            Error = "no virtual display (is xvfb installed?)";
            return;
        }
        // A window may go between listing it and asking for its state.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // Windows coming onto the screen are reported, so the display is asked about its windows
        // only then (and now and then): asking all the time would slow the program being timed.
        XSelectInput(Connection, DefaultRootWindow(Connection), SubstructureNotifyMask);
        NetWmName = XInternAtom(Connection, "_NET_WM_NAME", False);
        Manager = Spawn({"openbox"}, Name);
        usleep(500000);
    }
    Atom NetWmName = 0;
    // Title changes of Frame and of the windows in it are reported from now on.
    void WatchTitles(Window Frame)
    {
        XSelectInput(Connection, Frame, PropertyChangeMask);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(Connection, Frame, &root, &parent, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) XSelectInput(Connection, children[i], PropertyChangeMask);
        if (children) XFree(children);
    }
    ~TVirtualDisplay()
    {
        if (Connection) XCloseDisplay(Connection);
        Stop(Manager);
        Stop(Server);
    }
    // Starts Command and answers the milliseconds until a window titled with Title is
    // viewable, or a negative number when the program ended or 10 s passed first.
    double TimeStart(const std::vector<std::string>& Command, const std::string& Title)
    {
        XSync(Connection, True);
        const double t0 = NowMs();
        const pid_t pid = Spawn(Command, Name);
        double ms = -1, asked = t0;
        while (pid > 0) {
            bool shown = false;
            while (XPending(Connection) && !shown) {
                XEvent e;
                XNextEvent(Connection, &e);
                // A top-level window (the manager's frame around a program's window) came up. A
                // program may map its window first and title it later: the windows in the frame
                // report their title changes from then on.
                if (e.type == MapNotify) {
                    WatchTitles(e.xmap.window);
                    shown = ViewableTitled(Connection, e.xmap.window, Title, 2);
                } else if (e.type == PropertyNotify && (e.xproperty.atom == XA_WM_NAME || e.xproperty.atom == NetWmName)) {
                    shown = ViewableWithTitle(Connection, e.xproperty.window, Title);
                }
            }
            if (!shown && NowMs() - asked > 250) {
                asked = NowMs();
                shown = ViewableTitled(Connection, DefaultRootWindow(Connection), Title, 3);
            }
            if (shown) {
                ms = NowMs() - t0;
                break;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid || NowMs() - t0 > 10000) {
                Stop(pid);
                return -1;
            }
            pollfd x = {ConnectionNumber(Connection), POLLIN, 0};
            poll(&x, 1, 5);
        }
        usleep(300000);
        Stop(pid);
        return ms;
    }
};

// The built program copied into a program folder of its own (it writes beside itself), and the
// pages: one line, and the benchmarks' 1 MB Shift-JIS document.
struct TProcessScene {
    TVirtualDisplay Screen;
    std::string Folder = "/tmp/kelvadore-bench-process";
    std::string Pages[2] = {"/tmp/kelvadore-bench-oneline.html", "/tmp/kelvadore-bench-process-1mb.html"};

    TProcessScene()
    {
        const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        for (const fs::directory_entry& e : fs::directory_iterator(bin))
            if (e.path().filename().string().rfind("kelvadore_bench", 0) != 0 && e.path().filename().string().rfind("test_", 0) != 0)
                fs::copy(e.path(), Folder / e.path().filename(), fs::copy_options::recursive);
        std::ofstream(Pages[0], std::ios::binary) << "<p>one line</p>\r\n";
        const std::string doc = MakeBenchDocument(1u << 20);
        std::ofstream(Pages[1], std::ios::binary).write(doc.data(), static_cast<std::streamsize>(doc.size()));
    }
};

TProcessScene& ProcessScene()
{
    static TProcessScene s;
    return s;
}

void RunStarts(benchmark::State& state, const std::vector<std::string>& Program)
{
    TProcessScene& s = ProcessScene();
    if (!s.Screen.Error.empty()) {
        state.SkipWithError(s.Screen.Error.c_str());
        return;
    }
    const std::string page = s.Pages[state.range(0)];
    std::vector<std::string> command = Program;
    command.push_back(page);
    const std::string title = fs::path(page).filename();
    // The first start writes the settings and warms the caches; it is not counted.
    if (s.Screen.TimeStart(command, title) < 0) {
        state.SkipWithError("the main window never showed the page");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = s.Screen.TimeStart(command, title);
        if (ms < 0) {
            state.SkipWithError("the main window never showed the page");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
    }
    // The reported time is the mean; one slow start of eight moves it, the median does not.
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2];
}

void BM_ProcessStartup(benchmark::State& state)
{
    RunStarts(state, {ProcessScene().Folder + "/kelvadore"});
}
BENCHMARK(BM_ProcessStartup)->ArgName("mb")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The yardstick: a Qt text editor opening the same page, when it is installed.
void BM_ProcessStartupPeer(benchmark::State& state)
{
    if (system("command -v featherpad >/dev/null 2>&1") != 0) {
        state.SkipWithError("the peer editor (Debian package featherpad) is not installed");
        return;
    }
    RunStarts(state, {"featherpad"});
}
BENCHMARK(BM_ProcessStartupPeer)->ArgName("mb")->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
