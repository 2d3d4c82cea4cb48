#pragma once

// Everything the Auctions page shows after one market sync, gathered on the worker into one
// record that is only read afterwards (it crosses to the GUI thread as a shared pointer to const).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "auction/crafts/craft_rows.h"
#include "auction/desk/house_match_row.h"
#include "auction/desk/poll_info.h"
#include "auction/market/market_records.h"
#include "auction/money/price_source.h"
#include "auction/scans/scan_table.h"
#include "auction/watch/watch_alerts.h"
#include "auction/watch/watchlist.h"
#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "prices/settings/price_config.h"

namespace hub {

struct AuctionSnapshot {
    using PollInfo = hub::PollInfo;
    using HouseMatchRow = hub::HouseMatchRow;

    // Overview numbers over the rows of the shown house's summary.
    struct MarketTotals {
        int listed_items = 0;
        std::int64_t listed_auctions = 0;
        std::int64_t listed_units = 0;
        std::int64_t turnover_units = 0;
        double listed_value = 0;  // copper
        int rising = 0;
        int falling = 0;
        int unchanged = 0;
        bool has_day_history = false;
        bool has_week_history = false;

        bool operator==(const MarketTotals&) const = default;
    };

    double synced_at = 0;
    lw::PriceConfigRead price_settings = default_price_settings();
    std::string region;
    std::string house_id;  // empty when none could be chosen
    bool house_claimed = false;
    std::vector<HouseMatchRow> house_matches;
    bool house_unsure = false;
    std::string house_faction;
    std::string match_key;
    std::string match_realm;
    bool match_manual = false;
    bool viewing_other = false;
    std::vector<std::string> realms;
    std::optional<lw::V2HouseList> houses;
    std::optional<lw::V2Catalog> catalog;
    // At most 6; the shown house's first when `has_house_summary`.
    std::vector<lw::V2HouseSummary> summaries;
    bool has_house_summary = false;
    double history_start = 0;
    PollInfo poll;
    std::string message;
    MarketTotals totals;
    std::vector<lw::CategoryHeat> categories;
    // Every item of the shown house, by listed value, largest first.
    std::vector<lw::MarketRow> item_rows;
    std::vector<lw::MarketRow> gainers;  // at most 8, the largest 24-hour rise first
    std::vector<lw::MarketRow> losers;   // at most 8, the largest 24-hour fall first
    std::vector<lw::CraftRow> crafts;
    bool watchlist_ok = true;
    std::vector<lw::WatchItem> watchlist;
    std::vector<lw::WatchAlert> alerts;  // the watchlist's alerts that fire now
    std::optional<lw::RealmScan> scan;

    // The shown house's summary, or null.
    const lw::V2HouseSummary* shown_summary() const { return has_house_summary ? &summaries.front() : nullptr; }

    // Fills the totals and tables from the shown summary; called once by the sync.
    void fill_snapshot_tables();

    // The catalogue name, else "Item " and the id.
    std::string item_display_name(std::int64_t item_id) const;
    // Which price the page shows for the item: the in-game scan's when newer than the shown
    // house's summary, else the summary's.
    lw::PriceSource item_source_line(std::int64_t item_id) const;
    // When the shown prices were made: the summary's time, else the house list's, else 0.
    double prices_time() const;
    // The announced next refresh, else an hour after the prices, else 0.
    double next_refresh_time() const;

    // The settings a snapshot starts from: read, downloads on, the built-in price server.
    static lw::PriceConfigRead default_price_settings();
};

}  // namespace hub
