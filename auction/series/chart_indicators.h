#pragma once

// The indicator set of the item terminal's stats card: the house summary's figures of one item
// with its moving averages, its band and how much is listed near the lowest price.

#include <cstdint>
#include <optional>

#include "auction/series/price_series.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/item_history.h"

namespace lw {

struct ChartIndicators {
    std::int64_t item_id = 0;
    std::optional<double> deal_vs_14d = {};  // percent by which the lowest lies under the 14-day average
    std::optional<double> deal_vs_30d = {};
    std::optional<double> spread = {};  // (upper quartile - lowest) / market, a fraction
    double change_24h = 0;              // percent
    double change_7d = 0;
    double change_30d = 0;
    double volatility_30d = 0;
    std::int64_t low_30d = 0;  // copper
    std::int64_t high_30d = 0;
    std::optional<double> sma_24h = {};  // 24 hourly points
    std::optional<double> sma_7d = {};   // 7 daily points
    std::optional<double> sma_14d = {};
    std::optional<double> ema_7d = {};
    std::optional<double> ema_14d = {};
    std::optional<BandPoint> band_14d = {};  // 14 daily points, k = 2
    std::int64_t near_lowest_units = 0;      // listed at no more than 1.1 times the lowest price
    double near_lowest_share = 0;            // percent of all listed units

    bool operator==(const ChartIndicators&) const = default;
};

// `history`, when given, must be the same item's; without it the averages, the band and the
// near-lowest figures stay unset or 0.
ChartIndicators chart_indicators(const V2SummaryItem& row, const V2ItemHistory* history);

}  // namespace lw
