/*
 * Feeds watch_alerts hand-built house summaries, watch entries and, in one test, a live scan, then
 * checks the sentences and figures that come back. The small builders return fresh values, so no
 * state passes from one test to the next. Times are offsets from one fixed moment that is also
 * handed in as the clock, which keeps ages such as 2 hours the same on every run. The scan and the
 * catalogue go in as pointers, and null means there is none.
 */
#include "auction/watch/watch_alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lw {
namespace {

constexpr double now = 1'700'000'000;

V2SummaryItem row(std::int64_t id, std::int64_t lowest) {
    V2SummaryItem r;
    // The figure after the lowest price is 10 higher, so reading the wrong column shows up at a
    // boundary: a buy target of 500 is met by 500 but not by 510.
    r.columns = {id, lowest, lowest + 10, lowest, lowest + 20, 10, 3, 0, 0, 0, lowest, lowest, lowest, lowest, 0, 7};
    return r;
}

V2HouseSummary summary(std::string house, std::string faction, std::vector<V2SummaryItem> rows,
                       double updated = now - 2 * 3600) {
    V2HouseSummary s;
    s.house_id = std::move(house);
    s.faction = std::move(faction);
    // The default age is 2 * 3600 = 7200 seconds, the source of the "2 hours old" in the expected
    // sentences.
    s.updated = updated;
    s.items = std::move(rows);
    return s;
}

WatchItem watch(std::int64_t id, std::int64_t buy, std::int64_t sell, std::string house = "1-horde") {
    WatchItem w;
    w.itemId = id;
    w.houseId = std::move(house);
    w.targetBuyCopper = buy;
    w.targetSellCopper = sell;
    return w;
}

V2Catalog catalog() {
    V2Catalog c;
    // The last entry is in the catalogue but has an empty name, which must be treated like an item
    // the catalogue lacks.
    c.items = {{2589, "Linen Cloth", "Trade Goods", "", 1, 5},
               {2840, "Copper Bar", "Ore & Bars", "", 1, 5},
               {3576, "", "Ore & Bars", "", 1, 5}};
    return c;
}

TEST(WatchAlerts, TheSentences) {
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(2589, 12'345), row(2840, 30'000)})};
    const V2Catalog names = catalog();
    // Alerts follow the order of the watch entries. 12,345 copper splits into 1g (10,000), 23s
    // (2,300) and 45c, and parts that are zero are left out: 30,000 is just 3g and 25,000 is 2g
    // 50s.
    const std::vector<WatchAlert> alerts =
        watch_alerts({watch(2589, 20'000, 0), watch(2840, 0, 25'000)}, held, nullptr, &names, now);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].message,
              "Linen Cloth is listed at 1g 23s 45c, at or below your buy target of 2g (Blizzard API, 2 hours old).");
    EXPECT_EQ(alerts[0].kind, 0);
    EXPECT_EQ(alerts[0].price, 12'345);
    EXPECT_EQ(alerts[0].target, 20'000);
    EXPECT_EQ(alerts[0].label, "Blizzard API");
    EXPECT_EQ(alerts[0].age, 7200);
    EXPECT_EQ(alerts[0].item, watch(2589, 20'000, 0));
    EXPECT_EQ(alerts[1].message,
              "Copper Bar's lowest listed price is 3g, at or above your sell target of 2g 50s (Blizzard API, 2 hours "
              "old).");
    EXPECT_EQ(alerts[1].kind, 1);
}

TEST(WatchAlerts, TargetBoundaries) {
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(2589, 500)})};
    struct Case {
        std::int64_t buy;
        std::int64_t sell;
        std::vector<int> kinds;
    };
    // Both comparisons include the target itself, and a target of 0 is switched off rather than
    // compared. One entry can raise both kinds, buy (0) before sell (1): with 600 and 400 the
    // price 500 is below the first and above the second.
    const Case cases[] = {
        {500, 0, {0}},
        {499, 0, {}},
        {0, 500, {1}},
        {0, 501, {}},
        {0, 0, {}},
        {600, 400, {0, 1}},
        {10'000'000'000'000, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> kinds;
        for (const WatchAlert& a : watch_alerts({watch(2589, c.buy, c.sell)}, held, nullptr, nullptr, now))
            kinds.push_back(a.kind);
        EXPECT_EQ(kinds, c.kinds) << c.buy << " / " << c.sell;
    }
}

TEST(WatchAlerts, WhatMakesNoAlert) {
    // Item 3000 has a row with a lowest price of 0. Taken as a real price it would be under any
    // buy target, so it has to count as not listed.
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(2589, 500), row(3000, 0)})};
    WatchItem off = watch(2589, 600, 0);
    off.enabled = false;
    WatchItem invalid = watch(2589, 600, 0, "commodities");
    // Each entry fails for one reason of its own: switched off, a house id that is not valid, a
    // house with no summary, an item with no row, and a price of 0.
    const std::vector<WatchItem> items = {off, invalid, watch(2589, 600, 0, "2-horde"), watch(4000, 600, 0),
                                          watch(3000, 600, 0)};
    EXPECT_TRUE(watch_alerts(items, held, nullptr, nullptr, now).empty());
    EXPECT_TRUE(watch_alerts({watch(2589, 600, 0)}, {}, nullptr, nullptr, now).empty());
}

TEST(WatchAlerts, NamesWithoutACatalogueEntry) {
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(3576, 5), row(9999, 5)})};
    const V2Catalog names = catalog();
    const std::vector<WatchAlert> alerts =
        watch_alerts({watch(3576, 5, 0), watch(9999, 5, 0)}, held, nullptr, &names, now);
    ASSERT_EQ(alerts.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the opening
    // of the sentence and leaves the rest free.
    EXPECT_EQ(alerts[0].message.rfind("Item 3576 is listed at 5c", 0), 0u) << alerts[0].message;
    EXPECT_EQ(alerts[1].message.rfind("Item 9999 is listed at 5c", 0), 0u) << alerts[1].message;
}

TEST(WatchAlerts, ANewerScanOfTheSameFactionDecides) {
    // The summary's 30,000 is far above the 10,000 target, so an alert can come only from the
    // scan's 9,000.
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(2840, 30'000)})};
    RealmScan scan;
    // The summary spells it "Horde"; the match must ignore case.
    scan.faction = "HORDE";
    scan.items[2840] = RealmScanItem{2840, 9'000, 0, 1, 0, now - 120};
    scan.time = now - 120;
    const std::vector<WatchAlert> alerts = watch_alerts({watch(2840, 10'000, 0)}, held, &scan, nullptr, now);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message,
              "Item 2840 is listed at 90s, at or below your buy target of 1g (Live In-Game Scan, 2 minutes old).");
    EXPECT_EQ(alerts[0].label, "Live In-Game Scan");

    scan.faction = "Alliance";
    EXPECT_TRUE(watch_alerts({watch(2840, 10'000, 0)}, held, &scan, nullptr, now).empty()) << "another faction";
    scan.faction = "Horde";
    // Only the item's own time moves back, to 3 hours against the summary's 2, while scan.time
    // stays at 2 minutes. The item's time is therefore what decides which source is newer.
    scan.items[2840].time = now - 3 * 3600;
    EXPECT_TRUE(watch_alerts({watch(2840, 10'000, 0)}, held, &scan, nullptr, now).empty()) << "an older scan";
}

TEST(WatchAlerts, TheLastSummaryOfAHouseCounts) {
    // Both prices meet the target of 1000, so the price in the alert shows which of the two
    // summaries was used.
    const std::vector<V2HouseSummary> held = {summary("1-horde", "Horde", {row(1, 100)}),
                                              summary("1-horde", "Horde", {row(1, 900)})};
    const std::vector<WatchAlert> alerts = watch_alerts({watch(1, 1000, 0)}, held, nullptr, nullptr, now);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].price, 900);
}

}  // namespace
}  // namespace lw
