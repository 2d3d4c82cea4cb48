/*
 * Turns one summary row, and the item's history when there is one, into a single flat set of
 * figures. The row's figures are converted first and stand by themselves. With a history, hourly
 * and daily series are built, averaged, and cut down to their newest point. One pass over the
 * depth rows then adds up all units beside those priced near the front row.
 */
#include "auction/series/chart_indicators.h"

#include <algorithm>

#include "auction/market/summary_figures.h"
#include "auction/money/money_text.h"

namespace lw {
namespace {

// back() on an empty vector is undefined, so a series too short for its window comes out as unset,
// not as 0.
std::optional<double> last_value(const std::vector<SeriesPoint>& series) {
    if (series.empty()) return std::nullopt;
    return series.back().value;
}

}  // namespace

ChartIndicators chart_indicators(const V2SummaryItem& row, const V2ItemHistory* history) {
    const SummaryFigures f = summary_figures(row);
    ChartIndicators out;
    out.item_id = f.item_id;
    out.deal_vs_14d = deal_percent(f.lowest, f.avg_14d);
    out.deal_vs_30d = deal_percent(f.lowest, f.avg_30d);
    out.spread = spread_fraction(f);
    out.change_24h = percent_from_basis_points(f.change_24h);
    out.change_7d = percent_from_basis_points(f.change_7d);
    out.change_30d = percent_from_basis_points(f.change_30d);
    out.volatility_30d = percent_from_basis_points(f.volatility_30d);
    out.low_30d = f.low_30d;
    out.high_30d = f.high_30d;
    if (history == nullptr) return out;

    const std::vector<SeriesPoint> hourly = hourly_price_series(*history);
    const std::vector<SeriesPoint> daily = daily_price_series(*history);
    out.sma_24h = last_value(sma_series(hourly, 24));
    out.sma_7d = last_value(sma_series(daily, 7));
    out.sma_14d = last_value(sma_series(daily, 14));
    out.ema_7d = last_value(ema_series(daily, 7));
    out.ema_14d = last_value(ema_series(daily, 14));
    const std::vector<BandPoint> band = bollinger_series(daily, 14, 2.0);
    if (!band.empty()) out.band_14d = band.back();

    if (!history->depth.empty()) {
        // The first depth row's price stands for the lowest: 1000 there gives a threshold of 1100,
        // so a row at 1100 still counts and one at 1101 does not.
        const double threshold = static_cast<double>(bounded(history->depth.front().price, 0, summary_price_max)) * 1.1;
        // Each row adds at most 10^12 units and the sums stop at the cap: never an overflow, however
        // many rows a caller gives.
        constexpr std::int64_t cap = 4'000'000'000'000'000'000;
        std::int64_t total = 0;
        for (const V2DepthRow& depth : history->depth) {
            const std::int64_t units = bounded(depth.units, 0, summary_units_max);
            total = std::min(total + units, cap);
            if (static_cast<double>(bounded(depth.price, 0, summary_price_max)) <= threshold) {
                out.near_lowest_units = std::min(out.near_lowest_units + units, cap);
            }
        }
        // Rows that all hold 0 units leave the share at 0 instead of dividing by zero. Otherwise
        // 30 near units of 120 give 25.
        if (total > 0) {
            out.near_lowest_share = static_cast<double>(out.near_lowest_units) / static_cast<double>(total) * 100.0;
        }
    }
    return out;
}

}  // namespace lw
