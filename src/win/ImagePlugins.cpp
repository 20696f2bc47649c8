// The program's side of the image host process: starting it on first need, one request per plug-in attempt, waiting with messages let through, a crash or a silence of the time limit as a fault.
#include "win/ImagePlugins.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/ImageHostProtocol.h"
#include "win/MainThread.h"
#include "win/QtModule.h"
#include "win/Windows.h"

namespace {

constexpr const char* HostName = "kvimagehost";

std::atomic<int> TimeoutMs{10000};

// One host a thread: the user-interface thread's serves what it shows, and a worker thread that
// decodes thumbnails has its own, ended with the thread, so neither waits for the other.
struct THost {
    pid_t Pid = 0;
    int Fd = -1;
    bool Waiting = false;
    const std::atomic<bool>* Stop = nullptr;
    // The blocks of the last picture received, kept for the next one while they are not large:
    // fresh memory for every picture costs more than decoding a small one.
    std::vector<uint8_t> Info, Bits;
    bool Stopped() const { return Stop && Stop->load(); }
    ~THost();
};
thread_local THost Host;

// The host lies beside the running executable.
std::string HostPath() { return ExecutableFolder() + "/" + HostName; }

void StopHost()
{
    if (Host.Fd >= 0) ::close(Host.Fd);
    Host.Fd = -1;
    if (Host.Pid > 0) {
        ::kill(Host.Pid, SIGKILL);
        ::waitpid(Host.Pid, nullptr, 0);
    }
    Host.Pid = 0;
}

THost::~THost() { StopHost(); }

bool StartHost()
{
    if (Host.Pid > 0) return true;
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
    const std::string path = HostPath();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sv[1], STDIN_FILENO);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sv[1]);
    if (rc != 0) {
        ::close(sv[0]);
        return false;
    }
    Host.Pid = pid;
    Host.Fd = sv[0];
    return true;
}

// Waits for the host's bytes while it keeps sending: a silence of the time limit, or the end of
// the whole exchange (Deadline), counts as a fault. A large picture takes its time to come, so
// each piece that arrives restarts the silence. On the user-interface thread window messages
// are let through meanwhile.
bool Receive(void* Buffer, size_t Size, uint64_t Deadline)
{
    auto* p = static_cast<char*>(Buffer);
    uint64_t heard = GetTickCount64();
    while (Size > 0) {
        const uint64_t now = GetTickCount64();
        const uint64_t until = std::min<uint64_t>(Deadline, heard + static_cast<uint64_t>(TimeoutMs.load()));
        if (now >= until || Host.Stopped()) return false;
        pollfd pf{Host.Fd, POLLIN, 0};
        const int ready = ::poll(&pf, 1, static_cast<int>(std::min<uint64_t>(until - now, 30)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) {
            const ssize_t n = ::recv(Host.Fd, p, Size, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return false;  // the host ended: the plug-in crashed it
            p += n;
            Size -= static_cast<size_t>(n);
            heard = GetTickCount64();
            continue;
        }
        if (IsMainThread() && Application && Application->Initialized()) Application->ProcessMessages();
    }
    return true;
}

bool Send(const void* Buffer, size_t Size)
{
    const auto* p = static_cast<const char*>(Buffer);
    while (Size > 0) {
        const ssize_t n = ::send(Host.Fd, p, Size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        Size -= static_cast<size_t>(n);
    }
    return true;
}

TPluginResult Fault()
{
    StopHost();
    TPluginResult r;
    r.Outcome = TPluginOutcome::Faulted;
    return r;
}

// The largest blocks a picture within the pixel limit can need: 32 bits per pixel, and a
// header with a full palette.
constexpr uint64_t MaxInfoBytes = 124 + 16 + 256 * 4;
constexpr uint64_t MaxBitsBytes = static_cast<uint64_t>(MaxPicturePixels) * 4 + 4 * 65536;
// The pixel block kept between pictures: a thumbnail's picture fits, a photograph's is let go.
constexpr size_t KeptBitsBytes = 4u << 20;

}  // namespace

void SetImagePluginTimeout(int Milliseconds) { TimeoutMs = Milliseconds > 0 ? Milliseconds : 10000; }

int ImageHostProcessId() { return Host.Pid; }

void SetImagePluginStop(const std::atomic<bool>* Stop) { Host.Stop = Stop; }

TPluginResult TryImagePlugin(const AnsiString& PluginPath, const AnsiString& PicturePath)
{
    TPluginResult result;
    // A message handled while we wait may ask for another picture; the host serves one at a time.
    if (Host.Waiting) {
        result.Outcome = TPluginOutcome::Busy;
        return result;
    }
    if (Host.Stopped()) return Fault();
    Host.Waiting = true;
    TScopeExit done([] { Host.Waiting = false; });
    const std::string plugin = SysPath(PluginPath), path = SysPath(PicturePath);
    if (plugin.size() > ImageHostMaxPath || path.size() > ImageHostMaxPath) {
        result.Outcome = TPluginOutcome::NotSupported;
        return result;
    }
    if (!StartHost()) return Fault();
    const TImageHostRequest req{ImageHostMagic, static_cast<uint32_t>(plugin.size()), static_cast<uint32_t>(path.size())};
    if (!Send(&req, sizeof req) || !Send(plugin.data(), plugin.size()) || !Send(path.data(), path.size())) return Fault();
    // Silence ends an attempt after the time limit; a picture still coming is given six of them.
    const uint64_t deadline = GetTickCount64() + 6 * static_cast<uint64_t>(TimeoutMs.load());
    TImageHostReply reply{};
    if (!Receive(&reply, sizeof reply, deadline) || reply.Magic != ImageHostMagic) return Fault();
    if (reply.Outcome < static_cast<int>(TPluginOutcome::NotLibrary) ||
        reply.Outcome > static_cast<int>(TPluginOutcome::Delivered) || reply.InfoBytes > MaxInfoBytes ||
        reply.BitsBytes > MaxBitsBytes)
        return Fault();
    result.Outcome = static_cast<TPluginOutcome>(reply.Outcome);
    if (result.Outcome != TPluginOutcome::Delivered) return result;
    std::vector<uint8_t>&info = Host.Info, &bits = Host.Bits;
    TScopeExit trim([&bits] {
        if (bits.capacity() > KeptBitsBytes) std::vector<uint8_t>().swap(bits);
    });
    try {
        info.resize(reply.InfoBytes);
        bits.resize(reply.BitsBytes);
    } catch (const std::bad_alloc&) {
        return Fault();
    }
    if (!Receive(info.data(), info.size(), deadline) || !Receive(bits.data(), bits.size(), deadline)) return Fault();
    result.Width = reply.Width;
    result.Height = reply.Height;
    if (result.Width <= 0 || result.Height <= 0 || static_cast<int64_t>(result.Width) * result.Height > MaxPicturePixels ||
        !DecodeDib(info.data(), info.size(), bits.data(), bits.size(), result.Picture))
        result.Outcome = TPluginOutcome::Failed;
    return result;
}
