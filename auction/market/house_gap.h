#pragma once

// Price gaps between two auction houses: buy where an item is cheap, sell where it is dear.

#include <cstdint>
#include <optional>
#include <string_view>

#include "auction/market/market_records.h"
#include "prices/documents/house_summary.h"

namespace lw {

// The share of a sale the house keeps: 15 % at a neutral house, 5 % at a faction house.
double house_cut_rate(std::string_view faction);

// The house's cut of a sale; a hair above the product keeps 12,000 * 0.15 at 1,800. A rate that
// is not above 0 takes nothing, one above 1 takes the whole sale.
std::int64_t house_cut(std::int64_t sale, double rate);

// Buying the item at the buying house's lowest and selling it at the selling house's lowest.
// None when either lowest is not above 0 or both summaries are of the same house.
std::optional<HouseGap> house_gap(std::int64_t item_id, const V2HouseSummary& buy_summary, const V2SummaryItem& buy_row,
                                  const V2HouseSummary& sell_summary, const V2SummaryItem& sell_row);

// The higher profit; then the buy house id, then the sell house id, earlier in byte order.
bool better_gap(const HouseGap& candidate, const HouseGap& current);

// The same two steps without copying house ids: a sync weighs ten candidates for each of 100,000
// rows and keeps at most one per row.
struct GapFigures {
    std::int64_t buy_price = 0;
    std::int64_t sell_price = 0;
    std::int64_t cut = 0;
    std::int64_t profit = 0;
    std::int64_t sell_supply = 0;
};
std::optional<GapFigures> gap_figures(const V2HouseSummary& buy_summary, const V2SummaryItem& buy_row,
                                      const V2HouseSummary& sell_summary, const V2SummaryItem& sell_row);
HouseGap gap_record(std::int64_t item_id, const V2HouseSummary& buy_summary, const V2HouseSummary& sell_summary,
                    const GapFigures& figures);
bool gap_before(std::int64_t profit, std::string_view buy_house, std::string_view sell_house, std::int64_t other_profit,
                std::string_view other_buy_house, std::string_view other_sell_house);

}  // namespace lw
