/*
 * Puts each kind of document at the edge of its thirty-day limit and checks what trimming leaves.
 * The trim functions change the document in place and return whether it is still worth keeping, so
 * the checks on sizes and rows depend on the call just before them. Ages are counted in seconds
 * back from test_now: exactly thirty days still passes and one second more does not. A refused
 * document is expected to come back emptied too.
 */
#include "prices/documents/age_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::one_day;
using test::test_now;
using test::thirty_days;

// The whole catalog shares one age, so it stays complete or goes complete: the three items survive
// at exactly thirty days and are cleared one second later.
TEST(AgeRules, Catalog) {
    V2Catalog catalog;
    catalog.items.resize(3);
    catalog.updated = test_now - thirty_days;
    EXPECT_TRUE(trim_catalog(catalog, test_now));
    EXPECT_EQ(catalog.items.size(), 3u);
    catalog.updated = test_now - thirty_days - 1;
    EXPECT_FALSE(trim_catalog(catalog, test_now));
    EXPECT_TRUE(catalog.items.empty());
}

TEST(AgeRules, HouseList) {
    V2HouseList list;
    list.updated = test_now - one_day;
    // The ages are out of order on purpose of the check below: the survivors, ages 0 and thirty
    // days, must keep the order they had in the list.
    for (const double age : {0.0, thirty_days + 1, thirty_days, 40 * one_day}) {
        V2House house;
        house.id = std::to_string(static_cast<int>(age)) + "-all";
        house.updated = test_now - age;
        list.houses.push_back(house);
    }
    EXPECT_TRUE(trim_house_list(list, test_now));
    ASSERT_EQ(list.houses.size(), 2u);
    EXPECT_EQ(list.houses[0].updated, test_now);
    EXPECT_EQ(list.houses[1].updated, test_now - thirty_days);
    // A recent list whose houses are all old is kept empty.
    V2HouseList all_old = list;
    for (V2House& house : all_old.houses)
        house.updated = test_now - 31 * one_day;
    EXPECT_TRUE(trim_house_list(all_old, test_now));
    EXPECT_TRUE(all_old.houses.empty());
    // The list's own age comes first. Its first house was updated at test_now, yet it is dropped
    // with the rest once the list is too old.
    list.updated = test_now - thirty_days - 1;
    EXPECT_FALSE(trim_house_list(list, test_now));
    EXPECT_TRUE(list.houses.empty());
}

// Sparks hold one value a day, so an ageing summary loses its oldest values. With n as the age in
// days rounded up, 31 - n values stay, at most 30: one day gives 30, a second more gives n = 2 and
// 29, and exactly thirty days gives 1. A time in the future counts as fresh.
TEST(AgeRules, SummaryDailyLinesKeepOnlyDaysWithin30) {
    const struct {
        double age;
        bool kept;
        std::size_t values;
    } cases[] = {
        {-5 * one_day, true, 30},    {0, true, 30},           {one_day - 1, true, 30},
        {one_day, true, 30},         {one_day + 1, true, 29}, {29 * one_day, true, 2},
        {29 * one_day + 1, true, 1}, {thirty_days, true, 1},  {thirty_days + 1, false, 0},
    };
    for (const auto& c : cases) {
        V2HouseSummary summary;
        summary.updated = test_now - c.age;
        V2SummaryItem& item = summary.items.emplace_back();
        for (int i = 1; i <= 64; ++i)
            item.spark.push_back(i);
        // Growing items can invalidate the reference item, so the first spark is filled before
        // this and later checks go through summary.items.
        summary.items.emplace_back().spark = {5, 6};
        EXPECT_EQ(trim_house_summary(summary, test_now), c.kept) << c.age;
        if (!c.kept) {
            EXPECT_TRUE(summary.items.empty());
            continue;
        }
        ASSERT_EQ(summary.items[0].spark.size(), c.values) << c.age;
        // The newest values stay.
        EXPECT_EQ(summary.items[0].spark.back(), 64);
        // The values are 1 to 64, so keeping 29 of them must leave 36 to 64: 65 - 29 = 36.
        EXPECT_EQ(summary.items[0].spark.front(), static_cast<std::int64_t>(65 - c.values));
        EXPECT_EQ(summary.items[1].spark.size(), std::min<std::size_t>(2, c.values));
    }
}

TEST(AgeRules, ItemHistory) {
    V2ItemHistory history;
    history.updated = test_now;
    for (int i = 800; i >= 1; --i)
        history.hourly.push_back(V2HourRow{test_now - i * 3600.0, 1, 1, 1, 1, 1});
    for (int i = 40; i >= 0; --i)
        history.daily.push_back(V2DayRow{test_now - i * one_day, 1, 1, 1, 1, 1, 1, 1});
    for (int i = 0; i < 20; ++i)
        history.depth.push_back(V2DepthRow{i, 1, 1});
    ASSERT_TRUE(trim_item_history(history, test_now));
    // 800 hours lie within 30 days: the newest 720 stay.
    ASSERT_EQ(history.hourly.size(), 720u);
    // 720 hours are exactly thirty days, so the oldest row left sits on the edge.
    EXPECT_EQ(history.hourly.front().time, test_now - 720 * 3600.0);
    EXPECT_EQ(history.hourly.back().time, test_now - 3600.0);
    // Days 0 to 30 are within 30 days; the newest 30 of those 31 stay.
    ASSERT_EQ(history.daily.size(), 30u);
    EXPECT_EQ(history.daily.front().day, test_now - 29 * one_day);
    // Depth is cut from the back, unlike the timed rows: of prices 0 to 19 the first 16 stay,
    // ending at 15.
    ASSERT_EQ(history.depth.size(), 16u);
    EXPECT_EQ(history.depth.back().price, 15);

    // An old history keeps its recent rows but no depth; without rows it is too old to keep.
    V2ItemHistory old;
    old.updated = test_now - thirty_days - 1;
    old.hourly.push_back(V2HourRow{test_now - thirty_days, 1, 1, 1, 1, 1});
    old.depth.push_back(V2DepthRow{1, 1, 1});
    EXPECT_TRUE(trim_item_history(old, test_now));
    EXPECT_EQ(old.hourly.size(), 1u);
    EXPECT_TRUE(old.depth.empty());
    old.hourly[0].time = test_now - thirty_days - 1;
    EXPECT_FALSE(trim_item_history(old, test_now));
    EXPECT_TRUE(old.hourly.empty());
    // One fresh row in either list is enough to keep the history, though its own time is still too
    // old.
    old.daily.push_back(V2DayRow{test_now, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_TRUE(trim_item_history(old, test_now));
}

}  // namespace
}  // namespace lw
