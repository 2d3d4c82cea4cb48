#pragma once

// A full snapshot with a market: the page fixtures' Horde house on Stormrage with a catalogue, a
// summary of five items (one the catalogue lacks), the market tables the sync makes from them, a
// summary of the Alliance house too, and an item history. Built as records, so each test states
// what it changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "auction/desk/auction_snapshot.h"
#include "prices/documents/item_history.h"
#include "tests/ui/auction/support/page_snapshots.h"

namespace hubui::auc::test {

// The summary's sixteen figures: id, lowest, market, p25, p75, listed, auctions, change 24h, 7d,
// 30d (hundredths of a percent), avg 14d, avg 30d, low 30d, high 30d, volatility, turnover 24h.
inline lw::V2SummaryItem summary_item(std::array<std::int64_t, 16> columns) {
    lw::V2SummaryItem row;
    row.columns = columns;
    return row;
}

inline lw::V2CatalogItem catalog_item(std::int64_t id, std::string name, std::string category, std::string subclass,
                                      int quality) {
    lw::V2CatalogItem item;
    item.id = id;
    item.name = std::move(name);
    item.category = std::move(category);
    item.subclass = std::move(subclass);
    item.quality = quality;
    return item;
}

inline lw::V2Catalog fixture_catalog() {
    lw::V2Catalog catalog;
    catalog.region = "eu";
    catalog.updated = synced - 7200;
    catalog.items = {
        catalog_item(765, "Silverleaf", "Herbs", "", 1),
        catalog_item(2770, "Copper Ore", "Ore & Bars", "Metal & Stone", 1),
        catalog_item(2771, "Tin Ore", "Ore & Bars", "Metal & Stone", -1),
        catalog_item(2840, "Copper Bar", "Ore & Bars", "Metal & Stone", 9),
        catalog_item(2841, "Bronze Bar", "Mystery", "Metal & Stone", 2),
        catalog_item(4000, "Copper Bar Mould", "Recipes", "", 3),
    };
    return catalog;
}

// Copper Bar on the Horde house: a deal of 12.34% under its 14-day average and 7% over its 30-day
// one, up 12.34% over a day.
inline lw::V2SummaryItem copper_bar_row() {
    return summary_item({2840, 5266, 5500, 5300, 6100, 1234567, 321, 1234, -250, 0, 6007, 4921, 4000, 7000, 875, 4321});
}

inline lw::V2HouseSummary horde_summary() {
    lw::V2HouseSummary summary;
    summary.region = "eu";
    summary.house_id = "4372-horde";
    summary.faction = "Horde";
    summary.updated = synced - 3600;
    summary.items = {
        summary_item({765, 900, 950, 900, 1000, 40, 4, 0, 0, 0, 900, 900, 800, 1100, 100, 3}),
        summary_item({2770, 1500, 1600, 1500, 1700, 800, 20, -300, 0, 0, 1600, 1650, 1200, 2000, 300, 90}),
        summary_item({2771, 700, 800, 700, 900, 10, 2, 0, 0, 0, 700, 700, 600, 900, 0, 0}),
        copper_bar_row(),
        summary_item({9999, 100, 100, 100, 100, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    return summary;
}

inline lw::V2HouseSummary alliance_summary() {
    lw::V2HouseSummary summary;
    summary.region = "eu";
    summary.house_id = "4372-alliance";
    summary.faction = "Alliance";
    summary.updated = synced - 7200;
    summary.items = {summary_item({2840, 4800, 5000, 4900, 5200, 50, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0})};
    return summary;
}

// The full page snapshot with the catalogue, both summaries and the tables made from them.
inline std::shared_ptr<hub::AuctionSnapshot> summary_market_snapshot() {
    auto snap = full_snapshot();
    snap->catalog = fixture_catalog();
    snap->summaries = {horde_summary(), alliance_summary()};
    snap->has_house_summary = true;
    snap->fill_snapshot_tables();
    return snap;
}

// Copper Bar's history: two days, a few hours and three depth rows, 800 of 1,600 units within
// 10% of the lowest price.
inline std::shared_ptr<const lw::V2ItemHistory> copper_bar_history() {
    auto history = std::make_shared<lw::V2ItemHistory>();
    history->region = "eu";
    history->house_id = "4372-horde";
    history->item_id = 2840;
    history->updated = synced - 3600;
    for (int h = 30; h >= 1; --h)
        history->hourly.push_back({synced - h * 3600.0, 5200 + h, 5500 + h, 1000, 30, 10});
    for (int d = 20; d >= 1; --d)
        history->daily.push_back({synced - d * 86400.0, 5000, 5600, 4900, 5000 + d * 10, 0, 1000, 40});
    history->depth = {{5266, 600, 600}, {5700, 200, 800}, {6000, 800, 1600}};
    return history;
}

}  // namespace hubui::auc::test
