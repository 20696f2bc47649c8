// The loopback HTTP server of the download tests, on POSIX sockets with a thread per connection.
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/TestSupport.h"

namespace {

// Waits until Fd is readable or the stop pipe is; true for Fd.
bool WaitReadable(int Fd, int Stop)
{
    // Poll errors such as EINTR just retry; there is no timeout, so only Fd or the stop pipe ends
    // the wait.
    pollfd fds[2] = {{Fd, POLLIN, 0}, {Stop, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0) {
    }
    // Stop wins even when Fd is ready too; POLLHUP and POLLERR count as readable, so the caller's
    // recv sees the end and returns.
    return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
}

void SendAll(int Fd, const std::string& Bytes)
{
    size_t sent = 0;
    while (sent < Bytes.size()) {
        // MSG_NOSIGNAL turns a send to a closed client into an error rather than SIGPIPE for the
        // test process; on any error the rest is dropped.
        const ssize_t n = send(Fd, Bytes.data() + sent, Bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Waits until Fd can take more bytes or the stop pipe is readable; true for Fd.
bool WaitWritable(int Fd, int Stop)
{
    pollfd fds[2] = {{Fd, POLLOUT, 0}, {Stop, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0) {
    }
    return !(fds[1].revents & POLLIN) && (fds[0].revents & POLLOUT);
}

// Loopback address at Port (0: any free one).
sockaddr_in Loopback(int Port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets bind pick a free port, which BoundPort reads back.
    a.sin_port = htons(static_cast<uint16_t>(Port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int BoundPort(int Fd)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

}  // namespace

struct TLoopbackHttpServer::Impl {
    std::string Folder;
    int Listen = -1;
    // The destructor writes one byte that is never read, so the read end stays readable and every
    // wait of every thread sees it.
    int StopPipe[2] = {-1, -1};
    int Port = 0;
    std::thread Acceptor;
    mutable std::mutex Mutex;
    // The acceptor adds threads here under Mutex, and the destructor joins them.
    std::vector<std::thread> Connections;
    std::vector<std::string> Requests;
    std::atomic<bool> Silent{false};
    std::string AllAs;  // under Mutex
    // This counts the body bytes of all never-ending replies together; EndlessClosed counts only
    // those ended by a failed send, not by the stop pipe.
    std::atomic<size_t> EndlessSent{0};
    std::atomic<int> EndlessClosed{0};

    // Sends Head, then Piece again and again (waiting Pause between pieces) until the client
    // closes the connection or the server stops.
    void Endless(int Fd, const std::string& Head, const std::string& Piece, int PauseMs)
    {
        SendAll(Fd, Head);
        for (;;) {
            if (PauseMs > 0) {
                pollfd stop = {StopPipe[0], POLLIN, 0};
                // The pause waits on the stop pipe, so the server's end cuts it short; /trickle
                // pauses 20 ms.
                if (poll(&stop, 1, PauseMs) > 0) return;
            }
            size_t sent = 0;
            while (sent < Piece.size()) {
                if (!WaitWritable(Fd, StopPipe[0])) return;
                // MSG_DONTWAIT keeps send from blocking once the client stops reading, so only
                // WaitWritable waits and the stop pipe can end it; EAGAIN goes back there.
                const ssize_t n = send(Fd, Piece.data() + sent, Piece.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
                if (n <= 0) {
                    // Any other failure counts as the client closing.
                    ++EndlessClosed;
                    return;
                }
                sent += static_cast<size_t>(n);
                EndlessSent += static_cast<size_t>(n);
            }
        }
    }

    void Accept()
    {
        for (;;) {
            if (!WaitReadable(Listen, StopPipe[0])) return;
            const int fd = accept(Listen, nullptr, nullptr);
            // A failed accept is skipped; the loop ends only through the stop pipe.
            if (fd < 0) continue;
            // The lock orders this push against the destructor's swap; the thread closes fd after
            // Serve, whichever way Serve returns.
            std::lock_guard<std::mutex> lock(Mutex);
            Connections.emplace_back([this, fd] {
                Serve(fd);
                close(fd);
            });
        }
    }

    // Holds the connection open until the client closes it or the server stops.
    void Hold(int Fd)
    {
        char buf[512];
        while (WaitReadable(Fd, StopPipe[0]))
            if (recv(Fd, buf, sizeof buf, 0) <= 0) return;
    }

    void Serve(int Fd)
    {
        std::string request;
        char buf[1024];
        // Only the header block is read, up to the blank line; a request body stays unread.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(Fd, StopPipe[0])) return;
            const ssize_t n = recv(Fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(Mutex);
            // The request is stored as received, before AllAs can replace the path used to answer
            // it.
            Requests.push_back(request);
        }
        const size_t a = request.find(' ');
        const size_t b = request.find(' ', a + 1);
        // "GET /news.dat HTTP/1.1" gives a = 3, b = 13 and path "/news.dat".
        std::string path = a == std::string::npos ? std::string() : request.substr(a + 1, b - a - 1);
        {
            std::lock_guard<std::mutex> lock(Mutex);
            if (!AllAs.empty()) path = AllAs;
        }
        // 1024 * 1024 + 1 = 1048577 bytes, one past 1 MiB, built for every request.
        const std::string huge(1024 * 1024 + 1, 'x');
        if (path == "/redirect") {
            SendAll(Fd, "HTTP/1.1 302 Found\r\nLocation: /news.dat\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/silence" || Silent) {
            Hold(Fd);
        } else if (path == "/headers-only") {
            SendAll(Fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
            Hold(Fd);
        } else if (path == "/never-close") {
            SendAll(Fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nthe beginning of a body");
            Hold(Fd);
        } else if (path == "/huge") {
            SendAll(Fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(huge.size()) +
                            "\r\nConnection: close\r\n\r\n" + huge);
        } else if (path == "/huge-unannounced") {
            SendAll(Fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + huge);
        } else if (path == "/close") {
            // Returning lets the connection thread close the socket with nothing sent.
            return;
        } else if (path == "/garbage") {
            static const char kGarbage[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage\r\n\r\n";
            // sizeof - 1 drops only the terminating NUL; building from the length keeps the NUL
            // bytes inside, which a C string would cut.
            SendAll(Fd, std::string(kGarbage, sizeof kGarbage - 1));
        } else if (path == "/endless-chunked") {
            const std::string data(64 * 1024, 'c');
            // Each piece is one chunk: hex 10000 is 65536, the 64 KiB of data; the closing
            // zero-size chunk never comes.
            Endless(Fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "10000\r\n" + data + "\r\n", 0);
        } else if (path == "/endless-unannounced") {
            Endless(Fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", std::string(64 * 1024, 'u'), 0);
        } else if (path == "/endless-lying") {
            // The reply announces 10 bytes but keeps sending 64 KiB pieces past them.
            Endless(Fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", std::string(64 * 1024, 'l'), 0);
        } else if (path == "/trickle") {
            Endless(Fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", "t", 20);
        } else {
            std::ifstream f(Folder + "/" + path.substr(1), std::ios::binary);
            // A path of "/" alone, any "..", which could climb out of Folder, and a file that
            // failed to open all get a 404.
            if (path.size() < 2 || path.find("..") != std::string::npos || !f) {
                SendAll(Fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
                return;
            }
            const std::string body((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            SendAll(Fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
        }
    }
};

TLoopbackHttpServer::TLoopbackHttpServer(const std::string& Folder) : FImpl(std::make_unique<Impl>())
{
    FImpl->Folder = Folder;
    // The stop pipe exists before any thread that polls it.
    if (pipe(FImpl->StopPipe) != 0) throw std::runtime_error("pipe");
    FImpl->Listen = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(0);
    if (FImpl->Listen < 0 || bind(FImpl->Listen, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        listen(FImpl->Listen, 16) != 0)
        throw std::runtime_error("listen");
    FImpl->Port = BoundPort(FImpl->Listen);
    // The thread reaches Impl through this->FImpl, which stays in place since the class can be
    // neither copied nor assigned.
    FImpl->Acceptor = std::thread([this] { FImpl->Accept(); });
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    const char stop = 1;
    (void)!write(FImpl->StopPipe[1], &stop, 1);
    // The acceptor is joined first, so no connection thread is added after the swap.
    FImpl->Acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(FImpl->Mutex);
        connections.swap(FImpl->Connections);
    }
    // The threads are joined outside the lock: Serve takes Mutex, so joining under it could wait
    // forever.
    for (std::thread& t : connections) t.join();
    // The descriptors close only after every thread that polls them has ended.
    close(FImpl->Listen);
    close(FImpl->StopPipe[0]);
    close(FImpl->StopPipe[1]);
}

int TLoopbackHttpServer::Port() const { return FImpl->Port; }

std::string TLoopbackHttpServer::Host() const { return "127.0.0.1:" + std::to_string(FImpl->Port); }

std::vector<std::string> TLoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(FImpl->Mutex);
    return FImpl->Requests;
}

void TLoopbackHttpServer::SilenceAll(bool Value) { FImpl->Silent = Value; }

void TLoopbackHttpServer::AnswerAllAs(const std::string& Path)
{
    std::lock_guard<std::mutex> lock(FImpl->Mutex);
    FImpl->AllAs = Path;
}

size_t TLoopbackHttpServer::EndlessBytesSent() const { return FImpl->EndlessSent; }

int TLoopbackHttpServer::EndlessClosedByClient() const { return FImpl->EndlessClosed; }

int RefusingLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(0);
    // The socket is bound but never listened on, then closed, so a connect to this port finds
    // nobody and is refused.
    bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    const int port = BoundPort(fd);
    close(fd);
    return port;
}

THttpLimits LoopbackLimits()
{
    THttpLimits l;
    // All three limits become SafetyNetMs (120000 ms), so only what the server does ends a
    // download.
    l.ConnectTimeoutMs = l.IdleTimeoutMs = l.TotalTimeoutMs = SafetyNetMs;
    return l;
}
