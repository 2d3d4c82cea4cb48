/*
 * Gives the numbered columns of a summary row their names and holds all but the item id within
 * fixed limits, so later arithmetic starts from bounded figures. The two helpers below derive
 * ratios from them and return nothing where a price is missing.
 */
#include "auction/market/summary_figures.h"

namespace lw {

SummaryFigures summary_figures(const V2SummaryItem& row) {
    const auto& c = row.columns;
    const auto price = [&c](std::size_t i) { return bounded(c[i], 0, summary_price_max); };
    // Changes may be negative, so their range reaches equally far below zero.
    const auto change = [&c](std::size_t i) { return bounded(c[i], -summary_change_max, summary_change_max); };
    SummaryFigures f;
    f.item_id = c[0];
    f.lowest = price(1);
    f.market = price(2);
    f.p25 = price(3);
    f.p75 = price(4);
    f.listed = bounded(c[5], 0, summary_units_max);
    f.auctions = bounded(c[6], 0, summary_count_max);
    f.change_24h = change(7);
    f.change_7d = change(8);
    f.change_30d = change(9);
    f.avg_14d = price(10);
    f.avg_30d = price(11);
    f.low_30d = price(12);
    f.high_30d = price(13);
    f.volatility_30d = bounded(c[14], 0, summary_count_max);
    f.turnover_24h = bounded(c[15], 0, summary_units_max);
    return f;
}

std::optional<double> deal_percent(std::int64_t lowest, std::int64_t average) {
    // A lowest of 80 against an average of 100 gives 20 %; one of 120 gives -20 %.
    if (lowest <= 0 || average <= 0) return std::nullopt;
    return static_cast<double>(average - lowest) / static_cast<double>(average) * 100.0;
}

std::optional<double> spread_fraction(const SummaryFigures& f) {
    if (f.market <= 0) return std::nullopt;
    return static_cast<double>(f.p75 - f.lowest) / static_cast<double>(f.market);
}

}  // namespace lw
