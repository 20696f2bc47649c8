// One HTTP GET: the address checked here, the download by the HTTP module, loaded with the first one.
#include "win/HttpGet.h"

#include <QCoreApplication>
#include <QUrl>

#include "win/QtModule.h"
#include "win/modules/HttpModule.h"

namespace {

// The address as the client takes it: bytes that are not printable ASCII go percent-encoded,
// the rest as they are.
QUrl ParseAddress(const AnsiString& Url)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (unsigned char c : Url) {
        if (c <= 0x20 || c >= 0x7F) {
            encoded.append('%');
            encoded.append(kHex[c >> 4]);
            encoded.append(kHex[c & 15]);
        } else {
            encoded.append(static_cast<char>(c));
        }
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

}  // namespace

THttpResult HttpGet(const AnsiString& Url, const THttpLimits& Limits, AnsiString& Body,
                    const std::function<void()>& Sent, const std::atomic<bool>* Cancel)
{
    Body.clear();
    const QUrl url = ParseAddress(Url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {THttpResult::hrBadAddress, 0};
    if (!QCoreApplication::instance()) return {THttpResult::hrConnectFailed, 0};

    // Without the client there is no connection to make.
    const auto* api = static_cast<const KvHttpApi*>(QtModuleInterface(KV_HTTP_MODULE, KV_HTTP_ENTRY, KV_HTTP_VERSION));
    if (!api) return {THttpResult::hrConnectFailed, 0};

    struct TSink {
        AnsiString& Body;
        const std::function<void()>& Sent;
        const std::atomic<bool>* Cancel;
    } sink{Body, Sent, Cancel};
    KvHttpSink calls{&sink,
                     [](void* C, const char* Data, size_t Size) { static_cast<TSink*>(C)->Body.append(Data, Size); },
                     [](void* C) {
                         if (static_cast<TSink*>(C)->Sent) static_cast<TSink*>(C)->Sent();
                     },
                     Cancel ? +[](void* C) -> int { return static_cast<TSink*>(C)->Cancel->load(); } : nullptr};
    const KvHttpLimits limits{Limits.ConnectTimeoutMs, Limits.IdleTimeoutMs, Limits.TotalTimeoutMs, Limits.MaxBytes};
    const QByteArray encoded = url.toEncoded();
    THttpResult result;
    result.Kind = static_cast<THttpResult::TKind>(api->Get(encoded.constData(), &limits, &calls, &result.Code));
    if (result.Kind != THttpResult::hrOk) Body.clear();
    return result;
}
