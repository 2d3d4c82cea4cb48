#pragma once

// The figures of one item row of a house summary, by name and bounded. The document reader refuses
// rows out of range, but a summary is a plain record that any caller may fill; every figure passes
// through here before it is added, multiplied or shown, so no table sees an overflow or a
// figure outside what the price server can send.

#include <cstdint>
#include <optional>

#include "prices/documents/house_summary.h"

namespace lw {

inline constexpr std::int64_t summary_price_max = 10'000'000'000'000;  // copper
inline constexpr std::int64_t summary_units_max = 1'000'000'000'000;
inline constexpr std::int64_t summary_count_max = 1'000'000'000;
inline constexpr std::int64_t summary_change_max = 1'000'000'000;  // hundredths of a percent, either sign

struct SummaryFigures {
    std::int64_t item_id = 0;
    std::int64_t lowest = 0;  // lowest buyout for one
    std::int64_t market = 0;  // market price for one
    std::int64_t p25 = 0;     // the middle half of the listed prices
    std::int64_t p75 = 0;
    std::int64_t listed = 0;  // units
    std::int64_t auctions = 0;
    std::int64_t change_24h = 0;  // hundredths of a percent
    std::int64_t change_7d = 0;
    std::int64_t change_30d = 0;
    std::int64_t avg_14d = 0;
    std::int64_t avg_30d = 0;
    std::int64_t low_30d = 0;
    std::int64_t high_30d = 0;
    std::int64_t volatility_30d = 0;  // hundredths of a percent
    std::int64_t turnover_24h = 0;    // units
};

SummaryFigures summary_figures(const V2SummaryItem& row);

// Percent by which the lowest price lies under an average; none unless both are above 0.
std::optional<double> deal_percent(std::int64_t lowest, std::int64_t average);
// (upper quartile - lowest) / market, a fraction; none unless the market price is above 0.
std::optional<double> spread_fraction(const SummaryFigures& figures);

// Clamps into [low, high].
inline std::int64_t bounded(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace lw
