/*
 * Fetches icons asynchronously through one network manager. An address that fails the checks gets
 * an empty reply from a zero timer; one that passes becomes a GET whose body is gathered under a
 * size cap, and the finished handler turns the outcome into an IconReply. Both paths hang on
 * objects the manager owns or on the manager itself, so destroying the fetcher drops callbacks
 * still waiting.
 */
#include "net/qt_icon_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

#include "core/net/address_rule.h"
#include "core/net/icon_address.h"
#include "net/reply_guard.h"
#include "net/sync_request.h"
#include "net/user_agents.h"
#include "prices/settings/price_checks.h"

namespace hubui {

QtIconFetcher::QtIconFetcher(int transfer_timeout_ms, NetRoute route)
    : transfer_timeout_ms_(transfer_timeout_ms), route_(std::move(route)) {}

QtIconFetcher::~QtIconFetcher() = default;

void QtIconFetcher::fetch(QUrl url, qint64 max_bytes, QByteArray previous_etag,
                          std::function<void(auc::IconReply)> done) {
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        // Redirects are not followed, since the address rules below see only the first address; a
        // 302 reaches the caller as status 302.
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        apply_route(route_, *manager_);
    }
    const std::string encoded = url.isValid() ? url.toEncoded(QUrl::FullyEncoded).toStdString() : std::string();
    if (!url.isValid() || max_bytes < 1 || (!lw::is_own_server_url(encoded) && !lw::is_icon_url(encoded))) {
        // Never inside fetch: callers may still be setting up when it returns.
        QTimer::singleShot(0, manager_.get(), [done = std::move(done)] { done(auc::IconReply{}); });
        return;
    }

    QNetworkRequest request(url);
    set_request_attributes(request, transfer_timeout_ms_);
    apply_route(route_, request);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(hub_user_agent));
    if (!previous_etag.isEmpty() && lw::is_etag_text(previous_etag.toStdString()))
        request.setRawHeader("If-None-Match", previous_etag);
    QNetworkReply* reply = manager_->get(request);
    const std::int64_t cap = usable_cap(max_bytes);
    const std::shared_ptr<const GuardedBody> body = limit_reply_size(reply, cap);
    // The handler holds a share of the guarded body, which keeps the collected bytes alive after
    // fetch returns.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, done = std::move(done)] {
        auc::IconReply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.status = status.isValid() ? status.toInt() : 0;
        const QNetworkReply::NetworkError error = reply->error();
        // The status can arrive before a cancel or before the cap is passed, so a 200 may already
        // be set here and has to be cleared.
        if (error == QNetworkReply::OperationCanceledError || body->over_cap) result.status = 0;
        // A 200 that ended in an error is a broken image, never one to keep.
        if (result.status == 200 && error != QNetworkReply::NoError) result.status = 0;
        // Only a 200 hands over its body; a 304 or 404 reports its status and tag with the body
        // empty.
        if (result.status == 200) result.body = body->bytes;
        if (result.status != 0) result.etag = reply->rawHeader("ETag");
        reply->deleteLater();
        done(std::move(result));
    });
}

}  // namespace hubui
