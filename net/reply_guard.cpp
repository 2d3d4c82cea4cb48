#include "net/reply_guard.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace hubui {

void limit_reply_size(QNetworkReply* reply, qint64 cap) {
    reply->setReadBufferSize(cap + 1);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
        if (received > cap + 1 || (total >= 0 && total > cap + 1)) reply->abort();
    });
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
