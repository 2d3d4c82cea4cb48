#pragma once

// Which price the pages show for one item: the player's own in-game scan when it is newer than the
// price server's house summary, else the summary's lowest buyout.

#include <cstdint>
#include <string>
#include <string_view>

#include "auction/scans/scan_table.h"
#include "prices/documents/house_summary.h"

namespace lw {

inline constexpr std::string_view scan_source_label = "Live In-Game Scan";
inline constexpr std::string_view server_source_label = "Blizzard API";

struct PriceSource {
    std::int64_t item_id = 0;
    bool has_server = false;  // the summary lists the item with a price
    std::int64_t server_lowest = 0;
    std::int64_t server_market = 0;
    double server_time = 0;  // when the summary was made
    bool has_scan = false;   // the scan holds the item with a lowest price
    std::int64_t scan_lowest = 0;
    std::int64_t scan_price2 = 0;
    std::int64_t scan_number3 = 0;
    double scan_time = 0;
    double scan_age = 0;     // now - scan_time, at least 0
    bool from_scan = false;  // the shown price is the scan's
    std::string label;       // one of the two labels above, or empty without a price
    std::int64_t price = 0;  // copper; below 1 means no price
    double age = 0;          // seconds

    bool operator==(const PriceSource&) const = default;
};

// `row` and `scan` may be null. A scan exactly as old as the summary loses to it.
PriceSource source_label(std::int64_t item_id, const V2SummaryItem* row, double summary_time, const RealmScanItem* scan,
                         double now);

}  // namespace lw
