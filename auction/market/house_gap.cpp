#include "auction/market/house_gap.h"

#include <cmath>

#include "auction/market/summary_figures.h"
#include "core/base/ascii_case.h"

namespace lw {

double house_cut_rate(std::string_view faction) { return same_ignoring_ascii_case(faction, "neutral") ? 0.15 : 0.05; }

std::int64_t house_cut(std::int64_t sale, double rate) {
    if (sale <= 0 || !(rate > 0)) return 0;
    // No house keeps more than the sale; a bigger rate from a caller would overflow the cast.
    if (rate > 1) rate = 1;
    const double cut = std::floor(static_cast<double>(sale) * rate + 0.000000001);
    return cut >= static_cast<double>(sale) ? sale : static_cast<std::int64_t>(cut);
}

std::optional<HouseGap> house_gap(std::int64_t item_id, const V2HouseSummary& buy_summary, const V2SummaryItem& buy_row,
                                  const V2HouseSummary& sell_summary, const V2SummaryItem& sell_row) {
    const SummaryFigures buy = summary_figures(buy_row);
    const SummaryFigures sell = summary_figures(sell_row);
    if (buy.lowest <= 0 || sell.lowest <= 0 || buy_summary.house_id == sell_summary.house_id) return std::nullopt;
    HouseGap gap;
    gap.item_id = item_id;
    gap.buy_house = buy_summary.house_id;
    gap.sell_house = sell_summary.house_id;
    gap.buy_price = buy.lowest;
    gap.sell_price = sell.lowest;
    gap.cut = house_cut(gap.sell_price, house_cut_rate(sell_summary.faction));
    gap.profit = gap.sell_price - gap.cut - gap.buy_price;
    gap.margin = static_cast<double>(gap.profit) / static_cast<double>(gap.buy_price) * 100.0;
    gap.sell_supply = sell.listed;
    return gap;
}

bool better_gap(const HouseGap& candidate, const HouseGap& current) {
    if (candidate.profit != current.profit) return candidate.profit > current.profit;
    if (candidate.buy_house != current.buy_house) return candidate.buy_house < current.buy_house;
    return candidate.sell_house < current.sell_house;
}

}  // namespace lw
