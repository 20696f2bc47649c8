// A scripted HTTP server on 127.0.0.1 for the download tests: it serves a folder and plays the faults of a bad server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/HttpGet.h"

// Listens on 127.0.0.1 at a free port, each connection on a thread of its own, until it goes.
// "GET /<name>" answers 200 with the bytes of <name> in Folder (404 when there is no such file),
// except for these paths:
//   /redirect        302 to /news.dat
//   /silence         reads the request and never answers
//   /headers-only    a 200 status and headers announcing 100 bytes, then nothing
//   /never-close     a 200 reply without a length, a few bytes of body, then the connection stays open
//   /huge            a 200 reply of 1 MiB + 1 bytes, announced by its length
//   /huge-unannounced the same without a length, ended by closing
//   /close           closes the connection without a word
//   /garbage         answers bytes that are no HTTP reply and closes
//   /endless-chunked a 200 chunked reply whose chunks never end
//   /endless-unannounced a 200 reply without a length whose body never ends
//   /endless-lying   a 200 reply announcing 10 bytes whose body never ends
//   /trickle         a 200 reply without a length that sends one byte every 20 ms, never ending
// A reply that never ends stops when the client closes the connection or the server goes.
// Connections left open end when the client closes them or the server goes.
class TLoopbackHttpServer {
public:
    explicit TLoopbackHttpServer(const std::string& Folder);
    ~TLoopbackHttpServer();
    TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
    TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

    int Port() const;
    // "127.0.0.1:<port>", the host part of the download's address.
    std::string Host() const;
    // The requests received so far, each with its header lines as sent (CR LF kept).
    std::vector<std::string> Requests() const;
    // Every request from now on is answered as /silence is.
    void SilenceAll(bool Value);
    // Every request from now on is answered as the request of Path is (empty: each by its own).
    void AnswerAllAs(const std::string& Path);
    // The bytes of body sent so far by the replies that never end.
    size_t EndlessBytesSent() const;
    // Replies that never end and have stopped because the client closed the connection.
    int EndlessClosedByClient() const;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// A loopback port on which nothing listens: connecting to it is refused.
int RefusingLoopbackPort();

// Limits under which a download from this server ends by what the server does, never by the
// clock, however slow the machine: each time limit is the tests' safety net. A test of a limit
// sets that one short against a server that never answers or never stops (/silence, /trickle),
// so that it runs out on every machine alike.
THttpLimits LoopbackLimits();
