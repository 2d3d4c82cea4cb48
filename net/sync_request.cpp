#include "net/sync_request.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

#include "net/reply_guard.h"

namespace hubui {
namespace {

// The abort timer gives a transfer that keeps trickling this much beyond its transfer time-out.
constexpr int abort_grace_ms = 5000;

}  // namespace

std::int64_t usable_cap(std::int64_t max_bytes) {
    // The largest cap a caller uses is 48 MiB; a buffer of a size Qt cannot make would throw.
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max() - 1;
    return std::clamp<std::int64_t>(max_bytes, 0, largest);
}

SyncAnswer run_sync_request(const SyncRequest& request, int transfer_timeout_ms, const NetRoute& route) {
    SyncAnswer answer;
    if (request.address_rule == nullptr || !request.address_rule(request.url)) {
        answer.error = address_not_allowed;
        return answer;
    }
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid()) {
        answer.error = address_not_valid;
        return answer;
    }
    if (!request.refusal.empty()) {
        answer.error = request.refusal;
        return answer;
    }

    QNetworkAccessManager manager;
    // A redirect comes back as its status: following one would send the request (and its key)
    // to an address the rule never saw.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    apply_route(route, manager);

    QNetworkRequest outgoing(url);
    set_request_attributes(outgoing, transfer_timeout_ms);
    apply_route(route, outgoing);
    outgoing.setHeader(QNetworkRequest::UserAgentHeader, request.user_agent);
    if (!request.content_type.isEmpty()) outgoing.setHeader(QNetworkRequest::ContentTypeHeader, request.content_type);
    for (const auto& [name, value] : request.raw_headers)
        outgoing.setRawHeader(name, value);

    QEventLoop loop;
    QTimer abort_timer;
    abort_timer.setSingleShot(true);
    // Declared last, so the reply goes first, then the timer, the loop, the request and the manager.
    const std::unique_ptr<QNetworkReply> owned(request.method == "POST" ? manager.post(outgoing, request.body)
                                                                        : manager.get(outgoing));
    QNetworkReply* reply = owned.get();
    const std::int64_t cap = usable_cap(request.cap);
    const std::shared_ptr<const GuardedBody> body = limit_reply_size(reply, cap);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&abort_timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    abort_timer.start(transfer_timeout_ms + abort_grace_ms);
    if (!reply->isFinished()) loop.exec();
    abort_timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = status.isValid() ? status.toInt() : 0;
    // The abort timer or the size guard ended it (OperationCanceledError), or the transfer broke
    // off: whatever arrived is not an answer.
    if (is_transfer_failure(reply->error()) || body->over_cap) answer.status = 0;
    if (answer.status == 0) {
        answer.error = reply->errorString().toStdString();
        return answer;
    }
    if (request.read_etag) answer.etag = reply->rawHeader("ETag").toStdString();
    if (request.read_body && !(request.no_body_on_304 && answer.status == 304)) answer.body = body->bytes.toStdString();
    return answer;
}

}  // namespace hubui
