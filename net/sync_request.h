#pragma once

// The one synchronous request behind the price fetcher and the report poster: it checks the
// address, sends, waits on its own event loop on the calling (worker) thread, and gives back what
// the operation reads of the answer. Everything it makes lives and dies inside one call.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/net_route.h"

namespace hubui {

struct SyncRequest {
    // The address as the caller gave it, checked by `address_rule` before anything else.
    std::string url;
    bool (*address_rule)(std::string_view) = nullptr;
    // "GET" or "POST".
    QByteArray method;
    QString user_agent;
    // Set as the known Content-Type header when not empty.
    QString content_type;
    std::vector<std::pair<QByteArray, QByteArray>> raw_headers;
    // Sent unchanged with a POST.
    QByteArray body;
    // The size guard's cap: a longer answer is no answer.
    std::int64_t cap = 0;
    // The body is read when an HTTP status came (it is never longer than the cap).
    bool read_body = false;
    // A 304 comes with no body.
    bool no_body_on_304 = false;
    bool read_etag = false;
    // When not empty, the request is refused with this error after the address checks, and
    // nothing is sent: a header value the caller found unusable.
    std::string refusal;
};

struct SyncAnswer {
    int status = 0;
    std::string error;
    std::string body;
    std::string etag;
};

// `transfer_timeout_ms` ends a transfer during which nothing arrives; the whole call is aborted
// after transfer_timeout_ms + 5000 ms whatever the transfer does.
SyncAnswer run_sync_request(const SyncRequest& request, int transfer_timeout_ms, const NetRoute& route);

// The error texts of the refusals made before anything is sent.
inline constexpr std::string_view address_not_allowed = "the address is not allowed";
inline constexpr std::string_view address_not_valid = "the address is not valid";

// The cap the size guard works with: `max_bytes` held to 0 .. 2^31 - 2, so that cap + 1 bytes is
// a buffer Qt can make.
std::int64_t usable_cap(std::int64_t max_bytes);

}  // namespace hubui
