/*
 * Builds GET requests for the price server and runs each one synchronously through
 * run_sync_request, which gets the address rule, the size cap and the time-out along with the
 * headers. Plain and conditional fetches share one path, and the answer's fields are moved into
 * the result.
 */
#include "net/qt_price_fetcher.h"

#include <utility>

#include "core/net/address_rule.h"
#include "net/sync_request.h"
#include "net/user_agents.h"
#include "prices/settings/price_checks.h"

namespace hubui {

QtPriceFetcher::QtPriceFetcher(int transfer_timeout_ms, NetRoute route)
    : transfer_timeout_ms_(transfer_timeout_ms), route_(std::move(route)) {}

lw::HttpResult QtPriceFetcher::get(const std::string& url, std::int64_t max_bytes) {
    // The empty tag means no If-None-Match header is sent, so this is an unconditional GET; the
    // answer's tag and not_modified flag are dropped.
    lw::TaggedHttpResult tagged = get_if_changed(url, max_bytes, std::string());
    return {tagged.status, std::move(tagged.error), std::move(tagged.body)};
}

lw::TaggedHttpResult QtPriceFetcher::get_if_changed(const std::string& url, std::int64_t max_bytes,
                                                    const std::string& etag) {
    SyncRequest request;
    request.url = url;
    request.address_rule = lw::is_own_server_url;
    request.method = "GET";
    request.user_agent = QString::fromLatin1(hub_user_agent);
    request.raw_headers.emplace_back("Accept", "application/json");
    // A tag goes back to the server in a header, so only one of printable ASCII is sent.
    if (!etag.empty() && lw::is_etag_text(etag))
        request.raw_headers.emplace_back("If-None-Match", QByteArray::fromStdString(etag));
    request.cap = max_bytes;
    request.read_body = true;
    request.no_body_on_304 = true;
    request.read_etag = true;
    SyncAnswer answer = run_sync_request(request, transfer_timeout_ms_, route_);

    lw::TaggedHttpResult result;
    result.status = answer.status;
    result.error = std::move(answer.error);
    result.body = std::move(answer.body);
    result.etag = std::move(answer.etag);
    // Follows the status alone, so callers can test this flag before deciding whether the body is
    // new content.
    result.not_modified = answer.status == 304;
    return result;
}

}  // namespace hubui
