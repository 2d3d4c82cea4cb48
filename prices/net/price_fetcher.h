#pragma once

// How the core asks the price server. The calls are plain synchronous functions made from a job's
// worker thread; the window layer's Qt adapter is the one implementation, and tests pass fakes.

#include <cstdint>
#include <string>

#include "core/net/http_result.h"

namespace lw {

class IPriceFetcher {
public:
    virtual ~IPriceFetcher() = default;
    // A GET of an own-server address. An answer longer than max_bytes is no answer: status 0 and
    // an error, never a body cut short.
    virtual HttpResult get(const std::string& url, std::int64_t max_bytes) = 0;
    // The same, sending `etag` (empty for none) as If-None-Match when it is a valid tag; a 304
    // comes back with `not_modified` and no body.
    virtual TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes,
                                            const std::string& etag) = 0;
};

}  // namespace lw
