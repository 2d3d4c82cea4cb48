#pragma once

// The alert lines of the watchlist: an enabled entry whose house the sync fetched, and whose
// lowest listed price (the in-game scan's when newer than the server's) reaches its buy or sell
// target.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "auction/scans/scan_table.h"
#include "auction/watch/watchlist.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_summary.h"

namespace lw {

struct WatchAlert {
    WatchItem item;
    int kind = 0;             // 0 the buy target was reached, 1 the sell target
    std::int64_t price = 0;   // the price compared, copper
    std::int64_t target = 0;  // the target it reached
    std::string label;        // where the price comes from
    double age = 0;           // seconds
    std::string message;      // the alert line

    bool operator==(const WatchAlert&) const = default;
};

// In list order; an entry whose targets overlap gets both alerts, the buy alert first. `scan` and
// `catalog` may be null.
std::vector<WatchAlert> watch_alerts(const std::vector<WatchItem>& items, const std::vector<V2HouseSummary>& summaries,
                                     const RealmScan* scan, const V2Catalog* catalog, double now);

}  // namespace lw
