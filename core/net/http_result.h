#pragma once

// What one request to a server gives back. The core judges answers by these fields only; the
// network adapters of the window layer fill them.

#include <string>

namespace lw {

struct HttpResult {
    // The HTTP status of the answer; 0 when no HTTP answer came (the address was refused or not
    // valid, no connection, a TLS failure, the time-out, an answer over its size cap).
    int status = 0;
    // Empty, or one short lower-case sentence when `status` is 0: "the address is not allowed",
    // "the address is not valid", or the network layer's own text.
    std::string error;
    // The answer's bytes as they came, possibly empty.
    std::string body;
};

// The result of a conditional read: the fields of HttpResult, then the answer's entity tag.
struct TaggedHttpResult {
    int status = 0;
    std::string error;
    std::string body;
    // The "ETag" header as the server sent it; empty when absent.
    std::string etag;
    // True exactly when `status` is 304.
    bool not_modified = false;
};

}  // namespace lw
