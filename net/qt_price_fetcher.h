#pragma once

// The price server's adapter: GETs of own-server addresses, made synchronously on the calling
// worker thread. One instance per job runner; it keeps nothing between calls.

#include "net/net_route.h"
#include "prices/net/price_fetcher.h"

namespace hubui {

class QtPriceFetcher final : public lw::IPriceFetcher {
public:
    // The main window passes 30,000 ms; a call never takes longer than that + 5,000 ms.
    explicit QtPriceFetcher(int transfer_timeout_ms, NetRoute route = {});

    lw::HttpResult get(const std::string& url, std::int64_t max_bytes) override;
    lw::TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes,
                                        const std::string& etag) override;

private:
    int transfer_timeout_ms_;
    NetRoute route_;
};

}  // namespace hubui
