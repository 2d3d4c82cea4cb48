/*
 * Checks what fill_snapshot_tables derives from a snapshot's house summary: totals, item rows,
 * category groups, crafts and the day's movers. The tests build the snapshot by hand from row and
 * with_summary, set any further input such as history_start, and then call fill_snapshot_tables,
 * which leaves its results in the same object. The last test covers the time accessors and the
 * default settings, which need no tables.
 */
#include "auction/desk/auction_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace hub {
namespace {

// Whole seconds of this size are exact in a double, so times can be compared with EXPECT_EQ and
// limits one second apart stay distinct.
constexpr double now = 1'700'000'000;

// id, lowest, auctions, 24-hour and 7-day change (hundredths of a percent); ten units listed at
// lowest + 10.
lw::V2SummaryItem row(std::int64_t id, std::int64_t lowest, std::int64_t auctions, std::int64_t change_24h,
                      std::int64_t change_7d = 0) {
    lw::V2SummaryItem r;
    // The position in this list is what gives a number its meaning. The third column, lowest + 10,
    // is the price listed value is counted at, and the closing 7 is what each row adds to
    // turnover_units.
    r.columns = {id,        lowest, lowest + 10, lowest, lowest + 20, 10,          auctions, change_24h,
                 change_7d, 0,      lowest,      lowest, lowest,      lowest + 30, 0,        7};
    return r;
}

// Leaves history_start at its default, so a test that does not set it gets its history flags from
// the change columns of the rows.
AuctionSnapshot with_summary(std::vector<lw::V2SummaryItem> rows, std::string faction = "Horde") {
    AuctionSnapshot snap;
    lw::V2HouseSummary s;
    s.house_id = "1-horde";
    s.faction = std::move(faction);
    s.updated = now;
    s.items = std::move(rows);
    snap.summaries.push_back(std::move(s));
    snap.has_house_summary = true;
    return snap;
}

std::vector<std::int64_t> ids(const std::vector<lw::MarketRow>& rows) {
    std::vector<std::int64_t> out;
    for (const lw::MarketRow& r : rows)
        out.push_back(r.item_id);
    return out;
}

// The groups exist even with nothing to count, so a reader of categories finds nine entries with
// or without a summary. Item rows and crafts stay empty instead.
TEST(SnapshotTables, WithoutASummaryOnlyTheNineEmptyGroups) {
    AuctionSnapshot snap;
    snap.fill_snapshot_tables();
    ASSERT_EQ(snap.categories.size(), 9u);
    for (const lw::CategoryHeat& c : snap.categories)
        EXPECT_EQ(c.item_count, 0) << c.name;
    EXPECT_TRUE(snap.item_rows.empty());
    EXPECT_TRUE(snap.crafts.empty());
    EXPECT_EQ(snap.totals, AuctionSnapshot::MarketTotals{});
}

TEST(SnapshotTables, TotalsRowsAndCrafts) {
    AuctionSnapshot snap = with_summary({row(1, 100, 3, 500), row(2, 1000, 2, -200, 30), row(3, 50, 1, 0)});
    snap.fill_snapshot_tables();
    EXPECT_EQ(snap.totals.listed_items, 3);
    EXPECT_EQ(snap.totals.listed_auctions, 6);
    EXPECT_EQ(snap.totals.listed_units, 30);
    EXPECT_EQ(snap.totals.turnover_units, 21);
    // 1100 + 10100 + 600 = 11800. Counting at the lowest price would give 11500, so this also pins
    // which price column is used.
    EXPECT_EQ(snap.totals.listed_value, 10.0 * (110 + 1010 + 60));
    // The day change decides: 500 rises, -200 falls and 0 is unchanged. The weekly +30 of item 2
    // does not make it a riser.
    EXPECT_EQ(snap.totals.rising, 1);
    EXPECT_EQ(snap.totals.falling, 1);
    EXPECT_EQ(snap.totals.unchanged, 1);
    // With no history_start set, one row with a non-zero change is enough for each flag: item 1
    // for the day, item 2 for the week.
    EXPECT_TRUE(snap.totals.has_day_history);
    EXPECT_TRUE(snap.totals.has_week_history);
    EXPECT_EQ(ids(snap.item_rows), (std::vector<std::int64_t>{2, 1, 3})) << "by listed value";
    EXPECT_EQ(snap.categories.size(), 9u);
    EXPECT_EQ(snap.crafts.size(), lw::builtin_crafts().size());
}

TEST(SnapshotTables, HistoryDepth) {
    struct Case {
        double start;
        bool day;
        bool week;
    };
    // A known start decides by age, with half an hour of slack: 86400 - 1800 = 84600 seconds count
    // as a day and 604800 - 1800 = 603000 as a week. One second less than 84600 is too short, and
    // a start in the future gives neither, although the row's changes are non-zero.
    const Case cases[] = {{now - 84'600, true, false},
                          {now - 84'599, false, false},
                          {now - 603'000, true, true},
                          {now + 10, false, false}};
    for (const Case& c : cases) {
        AuctionSnapshot snap = with_summary({row(1, 100, 3, 500, 200)});
        snap.history_start = c.start;
        snap.fill_snapshot_tables();
        EXPECT_EQ(snap.totals.has_day_history, c.day) << now - c.start;
        EXPECT_EQ(snap.totals.has_week_history, c.week) << now - c.start;
    }
    // Without a start and with all changes at zero there is no sign of any history, so both flags
    // stay false.
    AuctionSnapshot flat = with_summary({row(1, 100, 3, 0, 0)});
    flat.fill_snapshot_tables();
    EXPECT_FALSE(flat.totals.has_day_history);
    EXPECT_FALSE(flat.totals.has_week_history);
}

TEST(SnapshotTables, MoversNeedTwoAuctionsAndAreCutAtEight) {
    std::vector<lw::V2SummaryItem> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back(row(i, 100, 2, 100 * i));  // rising 1 % .. 10 %
    for (int i = 11; i <= 20; ++i)
        rows.push_back(row(i, 100, 5, -100 * (i - 10)));  // falling 1 % .. 10 %
    rows.push_back(row(21, 100, 1, 9'000));               // one auction: no mover
    rows.push_back(row(22, 100, 1, -9'000));
    rows.push_back(row(23, 100, 9, 0));
    AuctionSnapshot snap = with_summary(std::move(rows));
    snap.fill_snapshot_tables();
    // Largest change first. Ten items qualify, so the cut at eight drops the weakest two, ids 1
    // and 2. Item 21 would lead with 90 % if its single auction were enough.
    EXPECT_EQ(ids(snap.gainers), (std::vector<std::int64_t>{10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(ids(snap.losers), (std::vector<std::int64_t>{20, 19, 18, 17, 16, 15, 14, 13}));
    // The column holds hundredths of a percent and the market row holds percent: 1000 becomes
    // 10.0.
    EXPECT_EQ(snap.gainers[0].change_24h, 10.0);
}

// Fewer than eight movers must not be padded from the other end of the list: the weakest riser is
// still no loser.
TEST(SnapshotTables, OnlyRisersMakeNoLosers) {
    AuctionSnapshot snap = with_summary({row(1, 100, 3, 50), row(2, 100, 3, 60)});
    snap.fill_snapshot_tables();
    EXPECT_EQ(ids(snap.gainers), (std::vector<std::int64_t>{2, 1}));
    EXPECT_TRUE(snap.losers.empty());
}

// Neutral houses take 15 % and the two factions 5 %, and the case of the faction's name does not
// matter. A product selling for 10000 would lose 1500 or 500.
TEST(SnapshotTables, TheHouseCutFollowsTheFaction) {
    const lw::CraftRecipe& recipe = lw::builtin_crafts().front();
    for (const auto& [faction, rate] : std::vector<std::pair<std::string, double>>{
             {"Horde", 0.05}, {"Alliance", 0.05}, {"NEUTRAL", 0.15}, {"neutral", 0.15}}) {
        AuctionSnapshot snap = with_summary({row(recipe.product_id, 10'000, 3, 0)}, faction);
        snap.fill_snapshot_tables();
        const auto it = std::find_if(snap.crafts.begin(), snap.crafts.end(),
                                     [&](const lw::CraftRow& c) { return c.recipe_id == recipe.recipe_id; });
        ASSERT_NE(it, snap.crafts.end());
        // A craft without a selling price would have a cut of 0 and pass the next check at any
        // rate.
        ASSERT_GT(it->sells_for, 0) << faction;
        // The cut is compared as a whole amount, so rounding may move it by up to 1.
        EXPECT_NEAR(static_cast<double>(it->cut), it->sells_for * rate, 1.0) << faction;
    }
}

TEST(SnapshotTables, Accessors) {
    AuctionSnapshot snap;
    // Zero stands for an unknown time while the snapshot has neither prices nor a poll.
    EXPECT_EQ(snap.prices_time(), 0);
    EXPECT_EQ(snap.next_refresh_time(), 0);
    snap.houses = lw::V2HouseList{};
    snap.houses->updated = now;
    EXPECT_EQ(snap.prices_time(), now);
    // Without a time from the poll the next refresh is taken as one hour after the prices;
    // poll.next_refresh replaces that estimate once it is set.
    EXPECT_EQ(snap.next_refresh_time(), now + 3600);
    snap.poll.next_refresh = now + 60;
    EXPECT_EQ(snap.next_refresh_time(), now + 60);
    AuctionSnapshot shown = with_summary({});
    shown.summaries[0].updated = now - 5;
    // This snapshot has no house list, so the time has to come from the summary.
    EXPECT_EQ(shown.prices_time(), now - 5);
    EXPECT_EQ(shown.price_settings.endpoint, lw::built_in_price_origin());
    EXPECT_TRUE(shown.price_settings.ok);
    EXPECT_TRUE(shown.price_settings.enabled);
    EXPECT_TRUE(shown.watchlist_ok);
}

}  // namespace
}  // namespace hub
