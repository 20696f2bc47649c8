// Single instance over a local socket in the abstract namespace: binding the name is owning it, and the kernel frees it with the process.
#include "win/Instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "vcl/Forms.h"

namespace {

// The address length counts the family field, the leading zero byte and exactly n name bytes with
// no terminator, because abstract names are matched by length; a name longer than the path field
// minus one byte is cut short, so two long names sharing that prefix meet at one address.
sockaddr_un AddressOf(const AnsiString& Name, socklen_t& Length)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // sun_path[0] = 0: an abstract name, no file to leave behind after a crash.
    const size_t n = std::min(Name.size(), sizeof(a.sun_path) - 1);
    std::memcpy(a.sun_path + 1, Name.data(), n);
    Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

// Sends Line plus LF, looping over partial sends; MSG_NOSIGNAL turns a peer that has gone into a
// false return instead of a SIGPIPE.
bool WriteLine(int Fd, const std::string& Line)
{
    const std::string data = Line + "\n";
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(Fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// One line without its LF; false on time-out, error or a closed connection.
bool ReadLine(int Fd, std::string& Line, int TimeoutMs)
{
    Line.clear();
    // Bytes are read one at a time so nothing past the LF is taken from the socket; each byte gets
    // its own TimeoutMs, and 256 bytes without an LF fail.
    while (Line.size() < 256) {
        pollfd p{Fd, POLLIN, 0};
        const int r = ::poll(&p, 1, TimeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char c;
        const ssize_t n = ::recv(Fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        Line += c;
    }
    return false;
}

}  // namespace

// For example MutexName "M", uid 1000 and a folder hashing to 42 give "M.1000.42": another user or
// another program folder gets a channel of its own.
AnsiString InstanceChannelName(const AnsiString& MutexName, const AnsiString& ProgramFolder)
{
    return MutexName + "." + std::to_string(::getuid()) + "." + std::to_string(std::hash<std::string>()(ProgramFolder));
}

struct TInstanceServer::Impl {
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
};

TInstanceServer::TInstanceServer(std::unique_ptr<Impl> D) : FImpl(std::move(D)) {}

// Release runs first so the notifier is disabled before it is destroyed.
TInstanceServer::~TInstanceServer()
{
    Release();
    FImpl->Notifier.reset();
}

void TInstanceServer::Release()
{
    // The notifier stays (it may be the one reporting now), but hears nothing any more.
    if (FImpl->Notifier) FImpl->Notifier->setEnabled(false);
    if (FImpl->Fd >= 0) ::close(FImpl->Fd);
    FImpl->Fd = -1;
}

std::unique_ptr<TInstanceServer> TInstanceServer::Claim(const AnsiString& Name)
{
    // Non-blocking, so an accept4 that finds no pending connection fails at once instead of
    // stalling the user-interface thread.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    socklen_t len;
    const sockaddr_un a = AddressOf(Name, len);
    // bind fails while a live process holds the abstract name; a holder that died has already lost
    // it.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), len) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto d = std::make_unique<Impl>();
    d->Fd = fd;
    std::unique_ptr<TInstanceServer> s(new TInstanceServer(std::move(d)));
    TInstanceServer* self = s.get();
    s->FImpl->Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(s->FImpl->Notifier.get(), &QSocketNotifier::activated, [self]() {
        // Release leaves the notifier alive but sets Fd to -1, so a report already under way ends
        // here.
        if (self->FImpl->Fd < 0) return;
        const int client = ::accept4(self->FImpl->Fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        // An abstract name carries no file permissions: only our own user's processes are heard.
        ucred peer{};
        socklen_t peerLength = sizeof peer;
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 || peer.uid != ::getuid()) {
            ::close(client);
            return;
        }
        std::string line;
        // The exchange is "FIND", answered "1" or "0"; then, only after "1", "MSG <msg> <raise>",
        // answered "DONE" after OnRequest. Serving it blocks this thread for up to 5 s and then 10
        // s waiting for the client's lines.
        if (ReadLine(client, line, 5000) && line == "FIND") {
            const bool window = self->HasWindow && self->HasWindow();
            if (WriteLine(client, window ? "1" : "0") && window && ReadLine(client, line, 10000) &&
                line.rfind("MSG ", 0) == 0) {
                unsigned msg = 0;
                int raise = 0;
                // Fields sscanf cannot read stay 0: no message and no raise.
                std::sscanf(line.c_str() + 4, "%u %d", &msg, &raise);
                GuardEvent(nullptr, [&]() {
                    if (self->OnRequest) self->OnRequest(msg, raise != 0);
                });
                WriteLine(client, "DONE");
            }
        }
        ::close(client);
    });
    return s;
}

TInstanceAnswer SendToFirstInstance(const AnsiString& Name, UINT Msg, bool Raise,
                                    const std::function<void()>& BeforeSend, int TimeoutMs)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return TInstanceAnswer::NoInstance;
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    socklen_t len;
    const sockaddr_un a = AddressOf(Name, len);
    // Connecting fails when no process has bound the name, and that alone means NoInstance; every
    // later failure counts as NoWindow.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), len) != 0) return TInstanceAnswer::NoInstance;
    std::string line;
    if (!WriteLine(fd, "FIND") || !ReadLine(fd, line, TimeoutMs) || line != "1") return TInstanceAnswer::NoWindow;
    // BeforeSend runs only after the first instance has said it has a window, so nothing is
    // written for a request that no one will handle.
    if (BeforeSend) BeforeSend();
    if (!WriteLine(fd, "MSG " + std::to_string(Msg) + " " + (Raise ? "1" : "0"))) return TInstanceAnswer::NoWindow;
    // The first instance answers once it has handled the message (it may open many files).
    if (!ReadLine(fd, line, TimeoutMs) || line != "DONE") return TInstanceAnswer::NoWindow;
    return TInstanceAnswer::Done;
}
