#pragma once

// The adapter of the report server (report posts with their key, ticket status) and of the
// install-count server (one anonymous post). Synchronous on the calling worker thread; one
// instance per job runner; it keeps nothing between calls.

#include "net/net_route.h"
#include "reports/net/report_poster.h"

namespace hubui {

struct SyncRequest;

class QtReportPoster final : public lw::IReportPoster {
public:
    // The main window passes 15,000 ms; a call never takes longer than that + 5,000 ms.
    explicit QtReportPoster(int transfer_timeout_ms, NetRoute route = {});

    lw::HttpResult post_with_key(const std::string& url, const std::string& key, const std::string& body) override;
    lw::HttpResult get(const std::string& url) override;
    lw::HttpResult post_anonymous(const std::string& url, const std::string& body) override;

private:
    lw::HttpResult run(const SyncRequest& request);

    int transfer_timeout_ms_;
    NetRoute route_;
};

// The error of a post whose key could not go into a header (empty, or bytes other than printable
// ASCII, such as a line break that would add headers of its own); nothing is sent.
inline constexpr const char* key_not_valid = "the key is not valid";

}  // namespace hubui
