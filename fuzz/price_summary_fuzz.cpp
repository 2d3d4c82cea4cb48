// Reads any bytes as the summary of house 1-horde: rows in id order within their ranges, daily
// lines attached to their items, and the canonical round trip.

#include <cstdint>
#include <string_view>

#include "fuzz/price_document_check.h"

namespace {

// Sizes are compared before the loop, so indexing b.items with a's positions stays in range; each
// item must then match in both its columns and its daily line.
bool same(const lw::V2HouseSummary& a, const lw::V2HouseSummary& b) {
    if (a.region != b.region || a.house_id != b.house_id || a.faction != b.faction || a.name != b.name ||
        a.updated != b.updated || a.nextRefresh != b.nextRefresh || a.windowDays != b.windowDays ||
        a.items.size() != b.items.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (a.items[i].columns != b.items[i].columns || a.items[i].spark != b.items[i].spark) return false;
    }
    return true;
}

void check_rows(const lw::V2HouseSummary& summary) {
    std::int64_t previous = 0;
    for (const lw::V2SummaryItem& item : summary.items) {
        // Since previous starts at 0, the first id must be at least 1, and each later one strictly
        // larger: ids 5, 5 fail because 5 <= 5.
        if (item.columns[0] <= previous || item.columns[0] > 10'000'000) price_fuzz::fail("items out of order");
        previous = item.columns[0];
        for (std::size_t c = 1; c < 16; ++c) {
            // Columns 7, 8 and 9 may be negative; the id in column 0 was already checked above.
            if ((c < 7 || c > 9) && item.columns[c] < 0) price_fuzz::fail("a negative figure");
        }
        if (item.spark.size() > 64) price_fuzz::fail("a daily line too long");
    }
    if (summary.items.size() > lw::house_summary_max_items) price_fuzz::fail("too many items");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    price_fuzz::check_round_trip<lw::V2HouseSummary>(text, same);
    // Text that does not parse tests false here and passes, so only accepted summaries have their
    // rows checked.
    if (const auto summary = lw::parse_house_summary(text, price_fuzz::house, nullptr)) check_rows(*summary);
    return 0;
}
