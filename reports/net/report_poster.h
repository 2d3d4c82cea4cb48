#pragma once

// How the core reaches the report server and the install-count server. The calls are plain
// synchronous functions made from a job's worker thread; they never throw and report every
// failure through `status` 0 and `error`. The window layer's Qt adapter is the one
// implementation; tests pass fakes.

#include <string>

#include "core/net/http_result.h"

namespace lw {

class IReportPoster {
public:
    virtual ~IReportPoster() = default;
    // Every answer longer than 65,536 bytes is no answer: status 0 and an error, never a body cut
    // short.
    // A JSON POST to an own-server address carrying the key header (report posts). The answer's
    // body is read for every HTTP status.
    virtual HttpResult post_with_key(const std::string& url, const std::string& key, const std::string& body) = 0;
    // A GET of an own-server address (ticket status). The body is read for every HTTP status.
    virtual HttpResult get(const std::string& url) = 0;
    // A JSON POST without key to the install-count server; the answer's body is never read.
    virtual HttpResult post_anonymous(const std::string& url, const std::string& body) = 0;
};

}  // namespace lw
