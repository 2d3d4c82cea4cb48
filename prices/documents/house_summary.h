#pragma once

// One auction house's summary (version 2 "/house/<key>/summary"): a row of sixteen market figures
// for every item sold in the house and a short daily price line per item. Up to 48 MiB and
// 100,000 rows; both big arrays are read in place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Columns: 0 item id, 1 lowest price, 2 market price, 3 and 4 the middle half of the listed
// prices, 5 listed units, 6 auctions, 7 to 9 the change over 24 hours, 7 days and 30 days in
// hundredths of a percent (the only numbers that may be negative), 10 and 11 the 14-day and
// 30-day average prices, 12 and 13 the 30-day low and high, 14 the 30-day volatility in
// hundredths of a percent, 15 the estimated turnover over 24 hours in units.
struct V2SummaryItem {
    std::array<std::int64_t, 16> columns{};
    // One price a day, oldest first; empty unless the document gave the item a daily line.
    std::vector<std::int64_t> spark;
};

struct V2HouseSummary {
    std::string region;                // a known region, else empty
    std::string house_id;              // the house key the summary is for
    std::string faction;               // "Alliance", "Horde", "Neutral" or "All"
    std::string name;                  // at most 200 bytes, no control bytes
    double updated = 0;                // whole, 1 to 10^11
    double nextRefresh = 0;            // whole, 0 to 10^11; 0 when absent
    std::int32_t windowDays = 30;      // 1 to 30
    std::vector<V2SummaryItem> items;  // ascending by item id, at most 100,000
};

inline constexpr std::size_t house_summary_max_bytes = 50'331'648;
inline constexpr std::size_t house_summary_max_items = 100'000;
// An item id and at most 64 daily prices.
inline constexpr int spark_max_numbers = 65;

// None when refused; the sentence goes to `message` when given. The document must be the summary
// of `expected_house`.
std::optional<V2HouseSummary> parse_house_summary(std::string_view text, std::string_view expected_house,
                                                  std::string* message);

// Binary search on column 0.
const V2SummaryItem* find_summary_row(const V2HouseSummary& summary, std::int64_t item_id);

}  // namespace lw
