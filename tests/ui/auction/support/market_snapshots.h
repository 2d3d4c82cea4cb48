#pragma once

// Market rows and a snapshot that lists them, for the tabs' tests: the full page fixture with four
// items of distinct figures, so that each of the Screener's screens keeps and orders its own few,
// two crafts, and the house's totals, categories and movers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "tests/ui/auction/support/page_snapshots.h"

namespace hubui::auc::test {

struct RowFigures {
    std::int64_t id;
    std::string name;
    std::string category;
    std::int64_t supply;
    std::optional<double> deal;
    std::optional<double> gap_margin;
    std::int64_t vendor_flip;
    std::int64_t auctions;
    double change_24h;
    double volatility;
    std::int64_t turnover;
};

inline lw::MarketRow market_row(const RowFigures& f) {
    lw::MarketRow row;
    row.item_id = f.id;
    row.name = f.name;
    row.category = f.category;
    row.lowest = 100 * f.id;
    row.market = 120 * f.id;
    row.supply = f.supply;
    row.auctions = f.auctions;
    row.deal_14d = f.deal;
    if (f.gap_margin) {
        lw::HouseGap gap;
        gap.item_id = f.id;
        gap.margin = *f.gap_margin;
        row.gap = gap;
    }
    row.vendor_flip = f.vendor_flip;
    row.change_24h = f.change_24h;
    row.volatility = f.volatility;
    row.turnover = f.turnover;
    return row;
}

// Alpha, Beta, Gamma, Delta: by listed value, as the sync orders them.
inline std::vector<lw::MarketRow> four_rows() {
    return {
        market_row({1, "Alpha", "Herbs", 50, 10.0, std::nullopt, 0, 3, 4.0, 3.0, 5}),
        market_row({2, "Beta", "Herbs", 30, 20.0, 12.0, 0, 1, 6.0, 0.0, 0}),
        market_row({3, "Gamma", "Ore & Bars", 20, 2.0, 30.0, 100, 4, -8.0, 9.0, 50}),
        market_row({4, "Delta", "Recipes", 40, std::nullopt, std::nullopt, 300, 2, 0.0, 1.0, 20}),
    };
}

inline lw::CraftRow craft(std::int64_t recipe, std::int64_t product, std::string name, std::int64_t profit) {
    lw::CraftRow row;
    row.recipe_id = recipe;
    row.product_id = product;
    row.profession = "Mining";
    row.product_name = std::move(name);
    row.priced = true;
    row.all_reagents_priced = true;
    row.profit = profit;
    return row;
}

// A day and a week of history, four items and three crafts in neither order of their names.
inline std::shared_ptr<hub::AuctionSnapshot> market_snapshot() {
    auto snap = full_snapshot();
    snap->item_rows = four_rows();
    snap->crafts = {craft(900002, 2841, "Zinc Bar", 10), craft(900003, 2842, "Bronze Bar", 26),
                    craft(900004, 2843, "Tin Bar", 5)};
    snap->totals.has_day_history = true;
    snap->totals.has_week_history = true;
    snap->history_start = synced - 30 * 86400;
    return snap;
}

}  // namespace hubui::auc::test
