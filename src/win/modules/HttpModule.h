// The C interface of the HTTP module (kvhttp.so): one GET over the toolkit's HTTP client.
#pragma once

#include <stddef.h>

#define KV_HTTP_MODULE "kvhttp.so"
#define KV_HTTP_ENTRY "KvHttpModule"
#define KV_HTTP_VERSION 1u

extern "C" {
struct KvHttpLimits {
    int ConnectTimeoutMs;
    int IdleTimeoutMs;
    int TotalTimeoutMs;
    size_t MaxBytes;
};

// Where the download goes, called on the downloading thread.
struct KvHttpSink {
    void* Context;
    void (*Append)(void* Context, const char* Data, size_t Size);
    void (*Sent)(void* Context);          // the request has gone out; may be null
    int (*Cancelled)(void* Context);      // looked at every few milliseconds; may be null
};

struct KvHttpApi {
    unsigned Version;
    // GETs the address Url (a valid, percent-encoded http or https address) and returns a
    // THttpResult kind, with its code in Code. Sink->Append gets the body as it comes; on a
    // failure what it got must be thrown away.
    int (*Get)(const char* Url, const KvHttpLimits* Limits, const KvHttpSink* Sink, int* Code);
};
}
