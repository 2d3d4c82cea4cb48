// The tables of a snapshot, made once by the sync from the shown house's summary.

#include <algorithm>

#include "auction/crafts/craft_recipes.h"
#include "auction/desk/auction_snapshot.h"
#include "auction/market/category_heat.h"
#include "auction/market/house_gap.h"
#include "auction/market/market_rows.h"

namespace hub {
namespace {

// A day and a week, each less half an hour, of hourly history before the summary.
constexpr double day_of_history = 84'600;
constexpr double week_of_history = 603'000;
constexpr int listed_value_key = 5;
constexpr std::size_t movers_max = 8;

void fill_movers(AuctionSnapshot& snap) {
    std::vector<const lw::MarketRow*> moved;
    for (const lw::MarketRow& row : snap.item_rows) {
        if (row.auctions >= 2 && row.change_24h != 0) moved.push_back(&row);
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const lw::MarketRow* a, const lw::MarketRow* b) { return a->change_24h > b->change_24h; });
    for (auto it = moved.begin(); it != moved.end() && (*it)->change_24h > 0 && snap.gainers.size() < movers_max; ++it)
        snap.gainers.push_back(**it);
    for (auto it = moved.rbegin(); it != moved.rend() && (*it)->change_24h < 0 && snap.losers.size() < movers_max; ++it)
        snap.losers.push_back(**it);
}

}  // namespace

void AuctionSnapshot::fill_snapshot_tables() {
    totals = MarketTotals{};
    categories.clear();
    item_rows.clear();
    gainers.clear();
    losers.clear();
    crafts.clear();
    const lw::V2HouseSummary* s = shown_summary();
    const lw::V2Catalog* k = catalog ? &*catalog : nullptr;
    if (s == nullptr) {
        // The nine groups, empty.
        categories = lw::category_heat(lw::V2HouseSummary{}, nullptr);
        return;
    }
    categories = lw::category_heat(*s, k);
    item_rows = lw::market_rows(*s, k, summaries, lw::MarketFilter{}, listed_value_key, true, 0);
    // The summary reader bounds every figure (prices 10^13, units 10^12, auctions 10^9, at most
    // 100,000 rows), so the sums below stay far inside 64 bits.
    for (const lw::V2SummaryItem& row : s->items) {
        const auto& c = row.columns;
        ++totals.listed_items;
        totals.listed_auctions += c[6];
        totals.listed_units += c[5];
        totals.turnover_units += c[15];
        totals.listed_value += static_cast<double>(c[2]) * static_cast<double>(c[5]);
        if (c[7] > 0)
            ++totals.rising;
        else if (c[7] < 0)
            ++totals.falling;
        else
            ++totals.unchanged;
        if (history_start <= 0) {
            totals.has_day_history = totals.has_day_history || c[7] != 0;
            totals.has_week_history = totals.has_week_history || c[8] != 0;
        }
    }
    if (history_start > 0) {
        const double age = s->updated - history_start;
        totals.has_day_history = age >= day_of_history;
        totals.has_week_history = age >= week_of_history;
    }
    fill_movers(*this);
    lw::CraftPricing pricing;
    pricing.cut_rate = lw::house_cut_rate(s->faction);
    crafts = lw::craft_rows(lw::builtin_crafts(), *s, pricing);
}

}  // namespace hub
