// The HTTP module: one GET over QNetworkAccessManager in a local event loop, with connect and silence timeouts and a size limit.
#include "win/modules/HttpModule.h"

#include <algorithm>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "win/HttpGet.h"

namespace {

// The most of a reply the client buffers ahead of us.
constexpr size_t kReadBufferBytes = 64 * 1024;

int Get(const char* Url, const KvHttpLimits* Limits, const KvHttpSink* Sink, int* OutCode)
{
    const QUrl url = QUrl::fromEncoded(QByteArray(Url), QUrl::StrictMode);
    size_t received = 0;
    QEventLoop loop;
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A compressed body would be inflated by the client before the limit could see it.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager.get(request);
    // Without a read buffer limit the client's own thread reads as fast as the server sends,
    // however much that is, before a byte of it reaches the checks below.
    reply->setReadBufferSize(static_cast<qint64>(std::min<size_t>(Limits->MaxBytes + 1, kReadBufferBytes)));

    THttpResult result{THttpResult::hrOk, 0};
    bool decided = false;  // a failure found here, before the client's own end
    bool sent = false;
    QTimer connectTimer, idleTimer, totalTimer, cancelPoll;
    connectTimer.setSingleShot(true);
    idleTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
    auto fail = [&](THttpResult::TKind Kind, int Code) {
        if (decided) return;
        decided = true;
        result = {Kind, Code};
        loop.quit();
    };
    auto markSent = [&] {
        if (sent) return;
        sent = true;
        connectTimer.stop();
        idleTimer.start(Limits->IdleTimeoutMs);
        if (Sink->Sent) Sink->Sent(Sink->Context);
    };
    // Hands what the client has buffered to the sink; false (decided) past the limit.
    auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (received + static_cast<size_t>(chunk.size()) > Limits->MaxBytes) {
            fail(THttpResult::hrTooLarge, 0);
            return false;
        }
        received += static_cast<size_t>(chunk.size());
        Sink->Append(Sink->Context, chunk.constData(), static_cast<size_t>(chunk.size()));
        return true;
    };
    QObject::connect(&connectTimer, &QTimer::timeout, [&] { fail(THttpResult::hrConnectFailed, 0); });
    QObject::connect(&idleTimer, &QTimer::timeout, [&] { fail(THttpResult::hrTimeout, 0); });
    QObject::connect(&totalTimer, &QTimer::timeout, [&] { fail(THttpResult::hrTooSlow, 0); });
    QObject::connect(&cancelPoll, &QTimer::timeout, [&] {
        if (Sink->Cancelled(Sink->Context)) fail(THttpResult::hrCancelled, 0);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, markSent);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        if (decided) return;
        markSent();
        idleTimer.start(Limits->IdleTimeoutMs);
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            fail(THttpResult::hrStatus, status.toInt());
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > Limits->MaxBytes) fail(THttpResult::hrTooLarge, 0);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        if (decided) return;
        markSent();
        idleTimer.start(Limits->IdleTimeoutMs);
        take();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(Limits->ConnectTimeoutMs);
    totalTimer.start(Limits->TotalTimeoutMs);
    if (Sink->Cancelled) cancelPoll.start(20);
    if (!reply->isFinished()) loop.exec();
    connectTimer.stop();
    idleTimer.stop();
    totalTimer.stop();
    cancelPoll.stop();

    if (decided) {
        // Drops the connection at once: nothing more of the reply is read.
        if (!reply->isFinished()) reply->abort();
    } else {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (status.isValid() && status.toInt() != 200) {
            result = {THttpResult::hrStatus, status.toInt()};
        } else if (error == QNetworkReply::NoError) {
            if (!take()) result = {THttpResult::hrTooLarge, 0};
        } else if (error == QNetworkReply::HostNotFoundError) {
            result = {THttpResult::hrHostNotFound, 0};
        } else if (!sent) {
            result = {THttpResult::hrConnectFailed, static_cast<int>(error)};
        } else {
            result = {THttpResult::hrReceiveError, static_cast<int>(error)};
        }
    }
    delete reply;
    *OutCode = result.Code;
    return result.Kind;
}

const KvHttpApi Api = {KV_HTTP_VERSION, Get};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* KvHttpModule() { return &Api; }
