#pragma once

// Market rows and a snapshot that lists them, for the tabs' tests: the full page fixture with four
// items of distinct figures, so that each of the Screener's screens keeps and orders its own few,
// two crafts, and the house's totals, categories and movers.

#include <memory>
#include <optional>
#include <string>
#include <utility>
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

inline lw::CategoryHeat heat(std::string name, int items, double change_24h, double change_7d) {
    lw::CategoryHeat record;
    record.name = std::move(name);
    record.item_count = items;
    record.listed_value = 1'500'000.0 * items;
    record.listed_gold = record.listed_value / 10'000;
    record.change_24h = change_24h;
    record.change_7d = change_7d;
    return record;
}

// A day and a week of history, four items and three crafts in neither order of their names; the
// herbs' best mover is Beta, the ores' worst Gamma; Alpha and Beta rose, Gamma fell.
inline std::shared_ptr<hub::AuctionSnapshot> market_snapshot() {
    auto snap = full_snapshot();
    lw::V2Catalog catalog;
    for (const auto& [id, name] :
         {std::pair<std::int64_t, const char*>{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}}) {
        lw::V2CatalogItem entry;
        entry.id = id;
        entry.name = name;
        catalog.items.push_back(entry);
    }
    snap->catalog = catalog;
    snap->item_rows = four_rows();
    snap->gainers = {snap->item_rows[1], snap->item_rows[0]};
    snap->losers = {snap->item_rows[2]};
    snap->totals.listed_items = 4;
    snap->totals.listed_auctions = 1234;
    snap->totals.listed_units = 140;
    snap->totals.turnover_units = 75;
    snap->totals.listed_value = 5'000'000;
    snap->totals.rising = 2;
    snap->totals.falling = 1;
    snap->totals.unchanged = 1;
    snap->categories = {
        heat("Herbs", 2, 5.0, 2.5),   heat("Ore & Bars", 1, -8.0, -1.0), heat("Consumables", 0, 0, 0),
        heat("Enchants", 0, 0, 0),    heat("Trade Goods", 0, 0, 0),      heat("Equipment (BoE)", 0, 0, 0),
        heat("Recipes", 1, 0.0, 0.0), heat("Containers", 0, 0, 0),       heat("Other", 0, 0, 0)};
    snap->categories[0].top_gainer = 2;
    snap->categories[0].top_gain = 6.0;
    snap->categories[1].top_loser = 3;
    snap->categories[1].top_loss = -8.0;
    snap->crafts = {craft(900002, 2841, "Zinc Bar", 10), craft(900003, 2842, "Bronze Bar", 26),
                    craft(900004, 2843, "Tin Bar", 5)};
    snap->totals.has_day_history = true;
    snap->totals.has_week_history = true;
    snap->history_start = synced - 30 * 86400;
    return snap;
}

}  // namespace hubui::auc::test
