#pragma once

// One item's history in one auction house (version 2 "/house/<key>/history/<item>"): hourly,
// daily and depth rows, read in place. A fetched history is shared read-only with the auction
// pages as a shared pointer to a const record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct V2HourRow {
    double time = 0;            // Unix seconds, 1 to 10^11, strictly increasing
    std::int64_t lowest = 0;    // copper, 0 to 10^13
    std::int64_t market = 0;    // copper, 0 to 10^13
    std::int64_t listed = 0;    // units, 0 to 10^12
    std::int64_t auctions = 0;  // 0 to 10^9; carried, read by nothing
    std::int64_t turnover = 0;  // estimated units, 0 to 10^12
};

struct V2DayRow {
    double day = 0;  // the day's start, 1 to 10^11, strictly increasing
    std::int64_t open = 0;
    std::int64_t high = 0;
    std::int64_t low = 0;
    std::int64_t close = 0;
    std::int64_t fifth_price = 0;  // carried into the record and the cache text, read by nothing
    std::int64_t listed = 0;       // the day's average units, 0 to 10^12
    std::int64_t turnover = 0;     // 0 to 10^12
};

struct V2DepthRow {
    std::int64_t price = 0;       // copper, 0 to 10^13, strictly increasing
    std::int64_t units = 0;       // listed at that price, 0 to 10^12
    std::int64_t cumulative = 0;  // listed up to and including that price, 0 to 10^12
};

struct V2ItemHistory {
    std::string region;             // a known region, else empty
    std::string house_id;           // the house that was asked for
    std::int64_t item_id = 0;       // the item that was asked for
    double updated = 0;             // whole, 1 to 10^11
    std::int32_t windowDays = 30;   // 1 to 30
    std::vector<V2HourRow> hourly;  // at most 4,096 read
    std::vector<V2DayRow> daily;    // at most 128 read
    std::vector<V2DepthRow> depth;  // at most 128 read
};

inline constexpr std::size_t item_history_max_bytes = 1'048'576;
inline constexpr std::size_t item_history_max_hours = 4096;
inline constexpr std::size_t item_history_max_days = 128;
inline constexpr std::size_t item_history_max_depth = 128;

// None when refused; the sentence goes to `message` when given.
std::optional<V2ItemHistory> parse_item_history(std::string_view text, std::string_view expected_house,
                                                std::int64_t expected_item, std::string* message);

}  // namespace lw
