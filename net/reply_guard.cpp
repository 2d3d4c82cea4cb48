#include "net/reply_guard.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace hubui {

std::shared_ptr<const GuardedBody> limit_reply_size(QNetworkReply* reply, qint64 cap) {
    auto body = std::make_shared<GuardedBody>();
    reply->setReadBufferSize(cap + 1);
    const auto refuse = [reply, body] {
        body->over_cap = true;
        body->bytes = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, body, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid()) return;
        if (length.toLongLong() > cap) {
            refuse();
            return;
        }
        // A large document then grows in one piece instead of being copied each time it outgrows itself.
        body->bytes.reserve(length.toLongLong());
    });
    // Every delivery of bytes comes with readyRead while the reply still runs, so the cap is
    // checked where an abort still ends it. Download progress would not do: Qt reports it at most
    // every 100 ms, and its last report comes after the reply has finished, when an abort does
    // nothing. Nor would the read buffer alone: Qt delivers past it, and when the server closes
    // the connection it ends the reply as whole with whatever the buffer held.
    const auto take = [reply, cap, body, refuse] {
        if (body->over_cap || reply->bytesAvailable() == 0) return;
        body->bytes += reply->read(cap - body->bytes.size());
        if (reply->bytesAvailable() > 0) refuse();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // Nothing is left by then; were anything, an answer past the cap would still be refused
    // (`over_cap`), though no longer aborted.
    QObject::connect(reply, &QNetworkReply::finished, reply, take);
    return body;
}

bool is_transfer_failure(QNetworkReply::NetworkError error) {
    // 1 to 99 are the network layer's own errors and 101 to 199 the proxy's, except the one Qt
    // derives from a 407 status; ProtocolFailure is an answer Qt could not read.
    if (error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError) return true;
    if (error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError)
        return error != QNetworkReply::ProxyAuthenticationRequiredError;
    return error == QNetworkReply::ProtocolFailure;
}

void set_request_attributes(QNetworkRequest& request, int transfer_timeout_ms) {
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(transfer_timeout_ms);
    // The bytes as the server has them: left to itself, Qt asks for compressed answers and unpacks
    // them past the read buffer's limit, where the size guard never sees them.
    request.setRawHeader("Accept-Encoding", "identity");
}

}  // namespace hubui
