/*
 * Works out what is left when an item is bought at one house's lowest price and sold at another's,
 * less the selling house's cut. The work is split in two: gap_figures yields bare numbers, and
 * gap_record adds the house ids and the margin once a pair is worth keeping. house_gap runs both
 * for a single pair. gap_before ranks candidates without needing a record, and better_gap applies
 * the same ranking to finished records.
 */
#include "auction/market/house_gap.h"

#include <cmath>

#include "auction/market/summary_figures.h"
#include "core/base/ascii_case.h"

namespace lw {

double house_cut_rate(std::string_view faction) { return same_ignoring_ascii_case(faction, "neutral") ? 0.15 : 0.05; }

std::int64_t house_cut(std::int64_t sale, double rate) {
    // Written as !(rate > 0) so that a rate that is not a number also takes nothing.
    if (sale <= 0 || !(rate > 0)) return 0;
    // No house keeps more than the sale; a bigger rate from a caller would overflow the cast.
    if (rate > 1) rate = 1;
    const double cut = std::floor(static_cast<double>(sale) * rate + 0.000000001);
    // The comparison is made in double before the cast, so a cut rounded up to the sale or beyond
    // returns the exact integer.
    return cut >= static_cast<double>(sale) ? sale : static_cast<std::int64_t>(cut);
}

std::optional<GapFigures> gap_figures(const V2HouseSummary& buy_summary, const V2SummaryItem& buy_row,
                                      const V2HouseSummary& sell_summary, const V2SummaryItem& sell_row) {
    // Column 1 holds the lowest price, the same one summary_figures reads.
    const std::int64_t buy_price = bounded(buy_row.columns[1], 0, summary_price_max);
    const std::int64_t sell_price = bounded(sell_row.columns[1], 0, summary_price_max);
    if (buy_price <= 0 || sell_price <= 0 || buy_summary.house_id == sell_summary.house_id) return std::nullopt;
    GapFigures f;
    f.buy_price = buy_price;
    f.sell_price = sell_price;
    f.cut = house_cut(sell_price, house_cut_rate(sell_summary.faction));
    // Can be zero or negative: buying and selling at 1,000 in faction houses leaves 1,000 - 50 -
    // 1,000 = -50. Callers that want only gains must check.
    f.profit = sell_price - f.cut - buy_price;
    f.sell_supply = summary_figures(sell_row).listed;
    return f;
}

HouseGap gap_record(std::int64_t item_id, const V2HouseSummary& buy_summary, const V2HouseSummary& sell_summary,
                    const GapFigures& figures) {
    HouseGap gap;
    gap.item_id = item_id;
    gap.buy_house = buy_summary.house_id;
    gap.sell_house = sell_summary.house_id;
    gap.buy_price = figures.buy_price;
    gap.sell_price = figures.sell_price;
    gap.cut = figures.cut;
    gap.profit = figures.profit;
    // Needs a buy price above 0, which gap_figures ensures. Buying at 10,000 and selling at 12,000
    // in a neutral house leaves 200, a margin of 2 %.
    gap.margin = static_cast<double>(figures.profit) / static_cast<double>(figures.buy_price) * 100.0;
    gap.sell_supply = figures.sell_supply;
    return gap;
}

std::optional<HouseGap> house_gap(std::int64_t item_id, const V2HouseSummary& buy_summary, const V2SummaryItem& buy_row,
                                  const V2HouseSummary& sell_summary, const V2SummaryItem& sell_row) {
    const std::optional<GapFigures> figures = gap_figures(buy_summary, buy_row, sell_summary, sell_row);
    if (!figures) return std::nullopt;
    return gap_record(item_id, buy_summary, sell_summary, *figures);
}

bool gap_before(std::int64_t profit, std::string_view buy_house, std::string_view sell_house, std::int64_t other_profit,
                std::string_view other_buy_house, std::string_view other_sell_house) {
    if (profit != other_profit) return profit > other_profit;
    if (buy_house != other_buy_house) return buy_house < other_buy_house;
    return sell_house < other_sell_house;
}

bool better_gap(const HouseGap& candidate, const HouseGap& current) {
    return gap_before(candidate.profit, candidate.buy_house, candidate.sell_house, current.profit, current.buy_house,
                      current.sell_house);
}

}  // namespace lw
