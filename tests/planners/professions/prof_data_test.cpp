/*
 * Checks the read-only queries on the planner's data: the catches a fishing skill needs for one
 * point, and the finding of items and professions by key. The look-up tests share one small data
 * set and hold it const, and they compare sizes afterwards, so a query may not insert what it
 * fails to find.
 */
#include "planners/professions/prof_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace hub {
namespace {

TEST(CatchesPerPoint, TheFirstBandHoldingTheSkillElseTheLast) {
    PlannerNumbers numbers;
    // Both ends of a band are inclusive: 74 still gives 1, and 75 already gives 2. Skills outside
    // the list, below it as well as above, get the last band's 5.
    numbers.catchesPerPoint = {{0, 74, 1}, {75, 149, 2}, {150, 224, 3.5}, {225, 300, 5}};
    const struct {
        int skill;
        double catches;
    } cases[] = {{0, 1},     {74, 1},  {75, 2},  {149, 2}, {150, 3.5},
                 {224, 3.5}, {300, 5}, {350, 5}, {-5, 5},  {std::numeric_limits<int>::min(), 5}};
    for (const auto& c : cases)
        EXPECT_EQ(numbers.catches_per_point(c.skill), c.catches) << c.skill;
}

TEST(CatchesPerPoint, OneWithoutBandsAndListOrderWhenBandsOverlap) {
    PlannerNumbers numbers;
    EXPECT_EQ(numbers.catches_per_point(100), 1);
    // For 150 the first two bands both match and the earlier one gives 4; for 0 the second comes
    // before the third, so 2.
    numbers.catchesPerPoint = {{100, 200, 4}, {0, 300, 2}, {0, 0, 9}};
    EXPECT_EQ(numbers.catches_per_point(150), 4);
    EXPECT_EQ(numbers.catches_per_point(0), 2);
    EXPECT_EQ(numbers.catches_per_point(301), 9) << "no band holds it: the last band in list order";
}

ProfData two_items() {
    ProfData data;
    data.items[118].name = "Minor Healing Potion";
    data.items[2770].name = "";
    data.professions["Mining"].name = "Mining";
    return data;
}

TEST(ProfDataLookups, ItemNameFallsBackToAnItem) {
    const ProfData data = two_items();
    EXPECT_EQ(data.item_name(118), "Minor Healing Potion");
    EXPECT_EQ(data.item_name(2770), "an item") << "known, but without a name";
    EXPECT_EQ(data.item_name(119), "an item");
    EXPECT_EQ(data.item_name(-118), "an item");
    EXPECT_EQ(data.items.size(), 2u) << "a look-up adds nothing";
}

TEST(ProfDataLookups, FindsExactlyTheGivenNameAndId) {
    const ProfData data = two_items();
    ASSERT_NE(data.find_profession("Mining"), nullptr);
    EXPECT_EQ(data.find_profession("Mining")->name, "Mining");
    EXPECT_EQ(data.find_profession("mining"), nullptr);
    EXPECT_EQ(data.find_profession("Mining "), nullptr);
    EXPECT_EQ(data.find_profession(""), nullptr);
    ASSERT_NE(data.find_item(2770), nullptr);
    // The pointer leads to the stored element itself, not to a copy.
    EXPECT_EQ(data.find_item(2770), &data.items.at(2770));
    EXPECT_EQ(data.find_item(std::numeric_limits<std::int64_t>::max()), nullptr);
    EXPECT_EQ(data.professions.size(), 1u);
}

}  // namespace
}  // namespace hub
