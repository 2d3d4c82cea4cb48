#pragma once

// A price server in memory for the tools that show the real window: the version 2 documents of a
// small market (two houses of the fixture home's realm, a catalogue of a few hundred items over
// the nine groups, each house's summary, and any item's history), made for the present time so the
// auction pages show fresh data. Answers the same documents for every region. Thread-safe: the
// auction desk asks from its worker.

#include <cstdint>
#include <string>

#include "prices/net/price_fetcher.h"

namespace hubui::tools {

class FixtureMarket final : public lw::IPriceFetcher {
public:
    // `now`: seconds since the epoch the documents are made for.
    explicit FixtureMarket(double now);

    lw::HttpResult get(const std::string& url, std::int64_t max_bytes) override;
    lw::TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes,
                                        const std::string& etag) override;

    // The document at that address, or empty when the server has none.
    std::string document(const std::string& url) const;

    static constexpr int item_count = 320;

private:
    double now_;
};

}  // namespace hubui::tools
