#pragma once

// The market tables an auction sync builds from the shown house's summary: one row per item the
// house lists, the best price gap of each item to another house, the filter the screener applies,
// and the nine category groups of the market overview. Plain values, built on the sync's worker
// and then only read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lw {

// Buying an item in one house and selling it in another, after the selling house's cut.
struct HouseGap {
    std::int64_t item_id = 0;
    std::string buy_house = {};    // house id to buy in
    std::string sell_house = {};   // house id to sell in
    std::int64_t buy_price = 0;    // lowest in the buying house, copper
    std::int64_t sell_price = 0;   // lowest in the selling house, copper
    std::int64_t cut = 0;          // the selling house's cut of sell_price
    std::int64_t profit = 0;       // sell_price - cut - buy_price
    double margin = 0;             // profit / buy_price * 100
    std::int64_t sell_supply = 0;  // units listed in the selling house

    bool operator==(const HouseGap&) const = default;
};

struct MarketRow {
    std::int64_t item_id = 0;
    std::string name = {};           // empty when the catalogue lacks the item
    std::string category = "Other";  // one of the nine group names
    int quality = 0;                 // 0 to 5
    std::int64_t lowest = 0;         // copper for one
    std::int64_t market = 0;         // copper for one
    std::int64_t supply = 0;         // units listed
    std::int64_t auctions = 0;
    double listed_value = 0;  // supply * market
    // Percent by which the lowest lies under the 14-day and 30-day averages.
    std::optional<double> deal_14d = {};
    std::optional<double> deal_30d = {};
    // (upper bound of the middle half - lowest) / market, a fraction.
    std::optional<double> spread = {};
    double change_24h = 0;          // percent
    double change_7d = 0;           // percent
    double volatility = 0;          // percent
    std::int64_t turnover = 0;      // units over 24 hours
    std::int64_t vendor_price = 0;  // copper
    std::int64_t vendor_flip = 0;   // vendor_price - lowest when 0 < lowest < vendor_price
    std::optional<HouseGap> gap = {};
    std::vector<std::int64_t> trend = {};  // the 30-day trend values in the server's order

    bool operator==(const MarketRow&) const = default;
};

// What the screener keeps; every field empty, zero or unset keeps every row.
struct MarketFilter {
    std::string category = {};    // a group name; any other text selects "Other"
    std::string search = {};      // found in the name, ASCII letters without regard to case
    std::int64_t min_lowest = 0;  // checked when above 0
    std::int64_t max_lowest = 0;  // checked when above 0
    std::int64_t min_supply = 0;
    int min_quality = 0;
    std::optional<double> min_deal_14d = {};
    std::optional<double> min_deal_30d = {};
    std::optional<double> min_change_24h = {};
    std::optional<double> max_change_24h = {};
    std::optional<double> min_change_7d = {};
    std::optional<double> max_change_7d = {};
    std::optional<double> min_volatility = {};
    std::optional<double> max_volatility = {};
    std::optional<double> min_gap_margin = {};
    bool vendor_flips_only = false;
};

// One category group of the market overview.
struct CategoryHeat {
    std::string name = {};
    int item_count = 0;
    double listed_value = 0;  // sum of supply * market, copper
    double listed_gold = 0;   // listed_value / 10,000
    // Listed-value-weighted means of the rows' changes, percent; 0 without listed value.
    double change_24h = 0;
    double change_7d = 0;
    std::int64_t top_gainer = 0;  // item ids, 0 for none
    std::int64_t top_loser = 0;
    double top_gain = 0;  // percent over 24 hours
    double top_loss = 0;

    bool operator==(const CategoryHeat&) const = default;
};

}  // namespace lw
