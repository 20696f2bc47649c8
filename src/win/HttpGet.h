// Downloading one address over HTTP with the platform's HTTP client, on the calling thread.
#pragma once

#include <atomic>
#include <functional>

#include "vcl/System.h"

// How long a download may take and how much it may bring.
struct THttpLimits {
    int ConnectTimeoutMs = 15000;  // from the start until the request has gone out
    int IdleTimeoutMs = 30000;     // the longest silence after that
    // The longest the whole download may take: a server that keeps trickling a byte now and
    // then never meets the idle time.
    int TotalTimeoutMs = 60000;
    size_t MaxBytes = 1 << 20;     // the largest body kept
};

// What became of a download. Only a 200 reply with its whole body is a success.
struct THttpResult {
    enum TKind {
        hrOk,
        hrBadAddress,    // not an http:// or https:// address the client takes
        hrHostNotFound,  // the name did not resolve
        hrConnectFailed, // refused, unreachable, or no connection within the connect time
        hrStatus,        // a reply other than 200 (redirects are not followed); Code is its status
        hrTimeout,       // silence longer than the idle time after the request went out
        hrTooSlow,       // the download as a whole took longer than its total time
        hrTooLarge,      // the body would pass MaxBytes
        hrReceiveError,  // the connection broke while receiving; Code is the client's error number
        hrCancelled,     // Cancel turned true
    };
    TKind Kind = hrBadAddress;
    int Code = 0;
};

// GETs Url (code page 932 bytes; bytes above 0x7F are sent percent-encoded) with the client's
// Host header, following no redirect and using no proxy, and keeps the body of a 200 reply in
// Body (emptied first; left empty on every failure). The body is taken as the server sends it
// (no compression is asked for), and the client never holds much more of it than MaxBytes,
// whatever the reply's framing: past the limit the connection is dropped. The calling thread
// runs an event loop of its own until the download ends, so any thread may call it while the
// platform application exists. Sent runs once the request has gone out on a connection; Cancel, when given, is
// looked at every few milliseconds.
THttpResult HttpGet(const AnsiString& Url, const THttpLimits& Limits, AnsiString& Body,
                    const std::function<void()>& Sent, const std::atomic<bool>* Cancel);
