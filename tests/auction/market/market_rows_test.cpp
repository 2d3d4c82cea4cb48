/*
 * Turns house summaries into market rows, trade gaps between houses and heat per category, and
 * checks the figures against simple formulas, brute force or numbers worked by hand. A row joins a
 * summary item with its catalogue entry, and gets the best profitable gap when other houses are
 * given; the rows are then filtered, sorted and limited. Tests that read a row by its position ask
 * for item order with no limit, so row i belongs to fixture item i. Each test builds its own data
 * and shares no state with the others.
 */
#include "auction/market/market_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "auction/market/category_heat.h"
#include "auction/market/house_gap.h"
#include "auction/market/market_sort.h"
#include "tests/auction/market/summary_fixture.h"

namespace lw {
namespace {

using test::Row;

// The fixture: 300 items in the shown house, with figures that follow simple formulas so every
// answer can be worked out by hand; every tenth item is missing from the catalogue, some have no
// lowest price, no market price or no 14-day average.
constexpr int fixture_items = 300;

// Ids rise with i, which is what lets tests find an item by its position after sorting by item.
// Item 12 has id 1084.
std::int64_t item_of(int i) { return 1000 + 7 * i; }

// A figure of 0 stands for "none". The divisors 11, 13 and 7 let gaps fall alone or together: item
// 0 lacks lowest, market and 14-day average, while item 77 lacks just the lowest and the 14-day
// average.
Row fixture_row(int i) {
    Row r;
    r.id = item_of(i);
    r.lowest = i % 11 == 0 ? 0 : 100 + 37 * i;
    r.market = i % 13 == 0 ? 0 : 120 + 41 * i;
    r.p25 = r.lowest;
    r.p75 = r.market + 50;
    r.listed = i % 17;
    r.auctions = i % 5;
    // Changes are in hundredths of a percent. This one runs from -1000 to 1000, so both gains and
    // losses occur.
    r.change_24h = (i * 37) % 2001 - 1000;
    r.change_7d = (i * 53) % 4001 - 2000;
    r.avg_14d = i % 7 == 0 ? 0 : 150 + 40 * i;
    r.avg_30d = 140 + 39 * i;
    r.volatility = 3 * i;
    r.turnover = 2 * i;
    r.spark = {r.market, r.market + 1, static_cast<std::int64_t>(i)};
    return r;
}

bool in_catalog(int i) { return i % 10 != 9; }
// Groups by i % 10: 0 to 8 the nine groups except that 8 is a text that is no group name.
std::string category_of(int i) {
    // Call this for catalogued items only: a remainder of 9 would index past the nine groups.
    return i % 10 == 8 ? std::string("Not A Group") : std::string(category_groups[static_cast<std::size_t>(i % 10)]);
}
// Gives the group a row is expected to show, after unknown category texts and items missing from
// the catalogue have both been folded into "Other".
std::string group_of(int i) {
    return !in_catalog(i) || i % 10 == 8 ? std::string("Other")
                                         : std::string(category_groups[static_cast<std::size_t>(i % 10)]);
}

struct Fixture {
    V2HouseSummary shown;
    V2Catalog items;
    std::vector<V2HouseSummary> others;

    Fixture() {
        std::vector<Row> rows;
        std::vector<V2CatalogItem> entries;
        for (int i = 0; i < fixture_items; ++i) {
            rows.push_back(fixture_row(i));
            if (in_catalog(i)) {
                const std::int64_t lowest = rows.back().lowest;
                // Odd and even items differ in the case of their first letter, which the search
                // test relies on. Every fourth item gets a vendor price 500 above its lowest, so a
                // flip is worth exactly 500. Item 44 has a vendor price of 500 but no lowest, and
                // so no flip.
                entries.push_back(test::catalog_item(item_of(i), (i % 2 ? "item " : "Item ") + std::to_string(i),
                                                     category_of(i), i % 6, i % 4 == 0 ? lowest + 500 : 0));
            }
        }
        shown = test::summary("101-alliance", "Alliance", rows);
        items = test::catalog(entries);
    }
};

TEST(MarketRows, EveryRowOfTheFixture) {
    const Fixture f;
    // A limit of 0 returns all rows, and no other houses are passed, so no row may have a gap.
    const std::vector<MarketRow> rows = market_rows(f.shown, &f.items, {}, {}, market_key_item, false, 0);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(fixture_items));
    for (int i = 0; i < fixture_items; ++i) {
        SCOPED_TRACE(i);
        const MarketRow& row = rows[static_cast<std::size_t>(i)];
        const Row r = fixture_row(i);
        EXPECT_EQ(row.item_id, r.id);
        EXPECT_EQ(row.name, in_catalog(i) ? (i % 2 ? "item " : "Item ") + std::to_string(i) : "");
        EXPECT_EQ(row.category, group_of(i));
        EXPECT_EQ(row.quality, in_catalog(i) ? i % 6 : 0);
        EXPECT_EQ(row.lowest, r.lowest);
        EXPECT_EQ(row.market, r.market);
        EXPECT_EQ(row.supply, r.listed);
        EXPECT_EQ(row.auctions, r.auctions);
        EXPECT_DOUBLE_EQ(row.listed_value, static_cast<double>(r.listed * r.market));
        // A deal needs both a lowest price and an average; with either missing it is absent rather
        // than 0.
        if (r.lowest > 0 && r.avg_14d > 0) {
            ASSERT_TRUE(row.deal_14d);
            EXPECT_DOUBLE_EQ(*row.deal_14d, (r.avg_14d - r.lowest) * 100.0 / r.avg_14d);
        } else {
            EXPECT_FALSE(row.deal_14d);
        }
        // The 30-day average is never 0 in the fixture, since it starts at 140, so the lowest
        // price alone decides whether this deal exists.
        EXPECT_EQ(row.deal_30d.has_value(), r.lowest > 0);
        EXPECT_EQ(row.spread.has_value(), r.market > 0);
        if (row.spread) {
            // The fixture sets p25 equal to lowest, so this holds whichever of the two the spread
            // starts from. A missing lowest does not remove the spread: item 11 has market 571 and
            // p75 621, which gives 621 / 571.
            EXPECT_DOUBLE_EQ(*row.spread, static_cast<double>(r.p75 - r.lowest) / r.market);
        }
        EXPECT_DOUBLE_EQ(row.change_24h, r.change_24h / 100.0);
        EXPECT_DOUBLE_EQ(row.change_7d, r.change_7d / 100.0);
        EXPECT_DOUBLE_EQ(row.volatility, r.volatility / 100.0);
        EXPECT_EQ(row.turnover, r.turnover);
        const std::int64_t vendor = in_catalog(i) && i % 4 == 0 ? r.lowest + 500 : 0;
        EXPECT_EQ(row.vendor_price, vendor);
        // The vendor price alone is not enough. Without a lowest price there is nothing to buy,
        // and the flip is 0.
        EXPECT_EQ(row.vendor_flip, r.lowest > 0 && vendor > 0 ? 500 : 0);
        EXPECT_FALSE(row.gap);
        EXPECT_EQ(row.trend, r.spark);
    }
}

// Literal results guard against a mistake that the formulas of the test above might share with the
// code under test.
TEST(MarketRows, HandWorkedRows) {
    const Fixture f;
    const std::vector<MarketRow> rows = market_rows(f.shown, &f.items, {}, {}, market_key_item, false, 0);
    // Item 12: lowest 544, market 612, 14-day average 630, 30-day 608, listed 12, vendor 1044.
    const MarketRow& twelve = rows[12];
    EXPECT_EQ(twelve.name, "Item 12");
    EXPECT_EQ(twelve.category, "Consumables");
    // 12 listed at a market price of 612 make 7,344.
    EXPECT_DOUBLE_EQ(twelve.listed_value, 7344);
    EXPECT_NEAR(*twelve.deal_14d, 13.650793650793651, 1e-12);
    EXPECT_NEAR(*twelve.deal_30d, 10.526315789473684, 1e-12);
    // p75 is 612 + 50 = 662, and 662 - 544 leaves 118 over the market price.
    EXPECT_NEAR(*twelve.spread, 118.0 / 612.0, 1e-15);
    EXPECT_EQ(twelve.vendor_flip, 500);
    EXPECT_DOUBLE_EQ(twelve.change_24h, -5.56);  // 444 - 1000 hundredths
    // Item 0 has no lowest: no deals, no flip, yet a spread from 0 up... and no market: none.
    EXPECT_FALSE(rows[0].deal_14d);
    EXPECT_FALSE(rows[0].spread);
    EXPECT_EQ(rows[0].vendor_flip, 0);
    // Item 9 is missing from the catalogue.
    EXPECT_EQ(rows[9].name, "");
    EXPECT_EQ(rows[9].category, "Other");
    EXPECT_EQ(rows[9].vendor_price, 0);
}

TEST(MarketRows, WithoutCatalogEveryRowIsOther) {
    const Fixture f;
    // A null catalogue is allowed: rows still appear, but with no name, no vendor price to flip to
    // and the group "Other". The checks hold for any order, so the sort key does not matter here.
    const std::vector<MarketRow> rows = market_rows(f.shown, nullptr, {}, {}, market_key_listed_value, true, 0);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(fixture_items));
    for (const MarketRow& row : rows) {
        EXPECT_EQ(row.category, "Other");
        EXPECT_EQ(row.name, "");
        EXPECT_EQ(row.vendor_flip, 0);
    }
}

// Buying cheaply in one house and selling dear in the other, as worked by hand.
TEST(MarketRows, GapBetweenTwoHouses) {
    const V2HouseSummary here = test::summary("101-alliance", "Alliance", {{.id = 7, .lowest = 10'000, .listed = 4}});
    const V2HouseSummary neutral = test::summary("303-neutral", "Neutral", {{.id = 7, .lowest = 12'000, .listed = 9}});
    const V2HouseSummary horde = test::summary("202-horde", "Horde", {{.id = 7, .lowest = 12'000, .listed = 3}});

    // The buying house comes first and the selling house second. The cut is taken from the selling
    // price at the selling house's rate: 15 % of 12,000 is 1,800, which leaves 12,000 - 10,000 -
    // 1,800 = 200, or 2 % of the buying price.
    const std::optional<HouseGap> to_neutral = house_gap(7, here, here.items[0], neutral, neutral.items[0]);
    ASSERT_TRUE(to_neutral);
    EXPECT_EQ(to_neutral->cut, 1'800);
    EXPECT_EQ(to_neutral->profit, 200);
    EXPECT_DOUBLE_EQ(to_neutral->margin, 2.0);
    EXPECT_EQ(to_neutral->sell_supply, 9);
    EXPECT_EQ(to_neutral->buy_house, "101-alliance");
    EXPECT_EQ(to_neutral->sell_house, "303-neutral");

    const std::optional<HouseGap> to_horde = house_gap(7, here, here.items[0], horde, horde.items[0]);
    ASSERT_TRUE(to_horde);
    // A faction house takes 5 %, so the same selling price of 12,000 loses 600 instead of 1,800
    // and the profit rises to 1,400.
    EXPECT_EQ(to_horde->cut, 600);
    EXPECT_EQ(to_horde->profit, 1'400);
    EXPECT_DOUBLE_EQ(to_horde->margin, 14.0);

    // The reverse loses money and is no candidate; the faction house wins.
    const std::optional<HouseGap> back = house_gap(7, horde, horde.items[0], here, here.items[0]);
    ASSERT_TRUE(back);
    // house_gap also returns a losing trade, here 10,000 - 500 - 12,000 = -2,500. Leaving such
    // trades out is up to market_rows, which keeps a gap only when it earns something.
    EXPECT_LT(back->profit, 0);
    const std::vector<V2HouseSummary> others = {neutral, horde};
    const std::vector<MarketRow> rows = market_rows(here, nullptr, others, {}, 0, false, 0);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].gap);
    EXPECT_EQ(*rows[0].gap, *to_horde);

    // Seen from the neutral house every gap has it on one side: selling there earns 200 whether
    // bought in the alliance or the horde house; the earlier buy house id is kept.
    const std::vector<V2HouseSummary> from_neutral = {horde, here};
    const std::vector<MarketRow> neutral_rows = market_rows(neutral, nullptr, from_neutral, {}, 0, false, 0);
    ASSERT_TRUE(neutral_rows[0].gap);
    // Buying at 12,000 in the horde house would lose money here, so the winning trade buys at
    // 10,000 in the alliance house.
    EXPECT_EQ(neutral_rows[0].gap->buy_house, "101-alliance");
    EXPECT_EQ(neutral_rows[0].gap->sell_house, "303-neutral");
    EXPECT_EQ(neutral_rows[0].gap->profit, 200);
}

TEST(MarketRows, NoGapWithoutPricesOrWithTheSameHouse) {
    // The item has a market price but no lowest. The market price must not stand in for it, so
    // neither direction gives a gap.
    const V2HouseSummary here = test::summary("101-alliance", "Alliance", {{.id = 7, .lowest = 0, .market = 50}});
    const V2HouseSummary there = test::summary("202-horde", "Horde", {{.id = 7, .lowest = 90'000}});
    EXPECT_FALSE(house_gap(7, here, here.items[0], there, there.items[0]));
    EXPECT_FALSE(house_gap(7, there, there.items[0], here, here.items[0]));
    const std::vector<V2HouseSummary> others = {there};
    EXPECT_FALSE(market_rows(here, nullptr, others, {}, 0, false, 0)[0].gap);

    // The same house under another faction word, or the shown house repeated: never a gap.
    const V2HouseSummary cheap = test::summary("101-alliance", "Alliance", {{.id = 7, .lowest = 100}});
    // By price alone, this trade would earn 900 - 135 - 100 = 665. It is refused because both
    // sides carry the same house id, whatever the faction word says.
    const V2HouseSummary same = test::summary("101-alliance", "Neutral", {{.id = 7, .lowest = 900}});
    EXPECT_FALSE(house_gap(7, cheap, cheap.items[0], same, same.items[0]));
    // The list also holds an empty summary, which must be passed over without yielding a gap.
    const std::vector<V2HouseSummary> repeated = {same, cheap, V2HouseSummary{}};
    EXPECT_FALSE(market_rows(cheap, nullptr, repeated, {}, 0, false, 0)[0].gap);
}

TEST(MarketRows, EqualProfitsGoByHouseIds) {
    HouseGap a{.item_id = 1, .buy_house = "1-horde", .sell_house = "9-neutral", .profit = 10};
    HouseGap b = a;
    b.buy_house = "2-horde";
    b.sell_house = "1-neutral";
    // Profits are equal, so the buying house id decides, and "1-horde" comes before "2-horde".
    // That b has the earlier selling house does not count yet.
    EXPECT_TRUE(better_gap(a, b));
    EXPECT_FALSE(better_gap(b, a));
    b.buy_house = a.buy_house;
    // With the buying houses equal as well, the selling house id decides, and "1-neutral" comes
    // before "9-neutral".
    EXPECT_TRUE(better_gap(b, a));
    // The comparison is strict, so a gap is not better than its equal.
    EXPECT_FALSE(better_gap(a, a));
    b.profit = 11;
    EXPECT_TRUE(better_gap(b, a));
    EXPECT_FALSE(better_gap(a, b));

    // Two houses selling the item equally dear: the earlier sell house id is kept whatever the order.
    const V2HouseSummary here = test::summary("101-alliance", "Alliance", {{.id = 7, .lowest = 1'000}});
    const V2HouseSummary x = test::summary("300-horde", "Horde", {{.id = 7, .lowest = 2'000}});
    const V2HouseSummary y = test::summary("200-horde", "Horde", {{.id = 7, .lowest = 2'000}});
    // Both houses leave 2,000 - 100 - 1,000 = 900. Trying both list orders shows that the choice
    // does not depend on which house is met first.
    for (const auto& list : {std::vector<V2HouseSummary>{x, y}, std::vector<V2HouseSummary>{y, x}}) {
        const std::vector<MarketRow> rows = market_rows(here, nullptr, list, {}, 0, false, 0);
        ASSERT_TRUE(rows[0].gap);
        EXPECT_EQ(rows[0].gap->sell_house, "200-horde");
    }
}

// The fixture against two neighbours, every row's gap checked against all candidates by brute force.
TEST(MarketRows, FixtureGapsAreTheBestCandidates) {
    const Fixture f;
    std::vector<Row> dear;
    std::vector<Row> cheap;
    for (int i = 0; i < fixture_items; ++i) {
        const Row r = fixture_row(i);
        // Every third item sells for about double in the horde house. Where the fixture has no
        // lowest this can still be 1, as for item 33, but a gap needs a price on both sides.
        if (i % 3 == 0) dear.push_back({.id = r.id, .lowest = r.lowest * 2 + (i % 2), .listed = i});
        if (i % 5 == 0) cheap.push_back({.id = r.id, .lowest = r.lowest > 20 ? r.lowest - 20 : 0, .listed = 1});
    }
    // The shown house is repeated as the third entry. The brute-force loop below stops at 2, so a
    // gap of the house with itself would make the comparison fail.
    const std::vector<V2HouseSummary> others = {test::summary("202-horde", "Horde", dear),
                                                test::summary("303-neutral", "Neutral", cheap), f.shown};
    const std::vector<MarketRow> rows = market_rows(f.shown, &f.items, others, {}, market_key_item, false, 0);
    int with_gap = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        std::optional<HouseGap> best;
        for (std::size_t o = 0; o < 2; ++o) {
            const V2SummaryItem* there = find_summary_row(others[o], rows[n].item_id);
            if (there == nullptr) continue;
            // Both directions are tried with house_gap itself, so this loop checks which candidate
            // is chosen, not the arithmetic. The worked items at the end cover that. The pairing
            // needs rows[n] and f.shown.items[n] to be the same item, hence the item order above.
            for (const auto& g : {house_gap(rows[n].item_id, f.shown, f.shown.items[n], others[o], *there),
                                  house_gap(rows[n].item_id, others[o], *there, f.shown, f.shown.items[n])}) {
                if (g && g->profit > 0 && (!best || g->profit > best->profit)) best = g;
            }
        }
        EXPECT_EQ(rows[n].gap, best) << n;
        if (best) ++with_gap;
    }
    // Items 3k with a lowest (a third, less those with i % 11 == 0) sell dear in the horde house;
    // the cheap neutral house yields a profit only where 5 % of the price stays under 20 copper.
    EXPECT_GT(with_gap, 80);
    // i = 3: bought here at 211, sold there at 423 less a cut of 21: 191 profit.
    ASSERT_TRUE(rows[3].gap);
    EXPECT_EQ(rows[3].gap->profit, 191);
    EXPECT_EQ(rows[3].gap->sell_supply, 3);
    // i = 5: bought in the neutral house at 265 and sold here at 285 less 14: profit 6.
    ASSERT_TRUE(rows[5].gap);
    EXPECT_EQ(rows[5].gap->buy_house, "303-neutral");
    // Item 10 already fails in the same trade: 5 % of 470 is 23, more than the 20 saved by buying
    // in the neutral house.
    EXPECT_EQ(rows[5].gap->profit, 6);
}

TEST(MarketRows, CutRateByFaction) {
    EXPECT_DOUBLE_EQ(house_cut_rate("Neutral"), 0.15);
    EXPECT_DOUBLE_EQ(house_cut_rate("nEUTRAL"), 0.15);
    EXPECT_DOUBLE_EQ(house_cut_rate("Alliance"), 0.05);
    EXPECT_DOUBLE_EQ(house_cut_rate("Horde"), 0.05);
    EXPECT_DOUBLE_EQ(house_cut_rate(""), 0.05);
    // Letter case is ignored but the whole text must match, so a trailing space gives the ordinary
    // rate.
    EXPECT_DOUBLE_EQ(house_cut_rate("neutral "), 0.05);
    EXPECT_EQ(house_cut(12'000, 0.15), 1'800);
    // The cut is rounded down: 5 % of 19 is 0.95 and costs nothing, while 20 costs 1.
    EXPECT_EQ(house_cut(19, 0.05), 0);
    EXPECT_EQ(house_cut(20, 0.05), 1);
    EXPECT_EQ(house_cut(0, 0.15), 0);
    EXPECT_EQ(house_cut(100, 0), 0);
    EXPECT_EQ(house_cut(100, -0.5), 0);
    // A rate that is zero, negative or not a number takes nothing, and a rate above 1 takes the
    // whole price but no more.
    EXPECT_EQ(house_cut(100, std::nan("")), 0);
    EXPECT_EQ(house_cut(100, 7.5), 100);
    // As a double the largest 64-bit value rounds up to 2^63, which no longer fits the type, so
    // the result has to be bounded before it is converted back.
    EXPECT_EQ(house_cut(std::numeric_limits<std::int64_t>::max(), 1.0), std::numeric_limits<std::int64_t>::max());
}

TEST(MarketRows, FilterDropsWhatItSays) {
    const Fixture f;
    const auto count = [&f](const MarketFilter& filter) {
        return market_rows(f.shown, &f.items, {}, filter, market_key_item, false, 0).size();
    };
    // Works out the expected count from the fixture formulas, independently of market_rows. The
    // predicate gets both the index and the row, because catalogue facts follow from the index.
    const auto count_where = [](auto keep) {
        std::size_t n = 0;
        for (int i = 0; i < fixture_items; ++i)
            n += keep(i, fixture_row(i)) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count({}), 300u);
    EXPECT_EQ(count({.category = "Herbs"}), count_where([](int i, const Row&) { return group_of(i) == "Herbs"; }));
    // Any text that is no group name selects "Other".
    EXPECT_EQ(count({.category = "herbs"}), count_where([](int i, const Row&) { return group_of(i) == "Other"; }));
    // The search ignores case. All names start with "item ", so the matches are the catalogued
    // items whose number begins with 1; rfind with position 0 tests just that first digit.
    EXPECT_EQ(count({.search = "ITEM 1"}),
              count_where([](int i, const Row&) { return in_catalog(i) && std::to_string(i).rfind('1', 0) == 0; }));
    EXPECT_EQ(count({.min_lowest = 5'000}), count_where([](int, const Row& r) { return r.lowest >= 5'000; }));
    // Rows without a lowest price count as 0, so an upper bound lets them through while a lower
    // bound drops them.
    EXPECT_EQ(count({.max_lowest = 5'000}), count_where([](int, const Row& r) { return r.lowest <= 5'000; }));
    EXPECT_EQ(count({.min_supply = 10}), count_where([](int, const Row& r) { return r.listed >= 10; }));
    EXPECT_EQ(count({.min_quality = 3}), count_where([](int i, const Row&) { return in_catalog(i) && i % 6 >= 3; }));
    EXPECT_EQ(count({.min_deal_14d = 10.0}), count_where([](int, const Row& r) {
                  return r.lowest > 0 && r.avg_14d > 0 && (r.avg_14d - r.lowest) * 100.0 / r.avg_14d >= 10.0;
              }));
    // The bound is so low that any existing deal passes. What it drops are rows with no deal at
    // all: the 28 items without a lowest, leaving 272.
    EXPECT_EQ(count({.min_deal_30d = -1e9}), count_where([](int, const Row& r) { return r.lowest > 0; }));
    // Filter bounds are in percent and inclusive, while the fixture holds hundredths, so 5.0 is
    // compared with 500.
    EXPECT_EQ(count({.min_change_24h = 0.0, .max_change_24h = 5.0}),
              count_where([](int, const Row& r) { return r.change_24h >= 0 && r.change_24h <= 500; }));
    EXPECT_EQ(count({.min_change_7d = -3.0}), count_where([](int, const Row& r) { return r.change_7d >= -300; }));
    EXPECT_EQ(count({.max_change_7d = -3.0}), count_where([](int, const Row& r) { return r.change_7d <= -300; }));
    // Volatility is 3 * i hundredths, so both ends are hit exactly: items 50 to 100 pass, 51 in
    // all.
    EXPECT_EQ(count({.min_volatility = 1.5, .max_volatility = 3.0}),
              count_where([](int, const Row& r) { return r.volatility >= 150 && r.volatility <= 300; }));
    EXPECT_EQ(count({.min_gap_margin = -1e9}), 0u);  // no neighbours, so no gaps
    EXPECT_EQ(count({.vendor_flips_only = true}),
              count_where([](int i, const Row& r) { return in_catalog(i) && i % 4 == 0 && r.lowest > 0; }));
    // Several at once keep only what passes all.
    EXPECT_EQ(count({.category = "Herbs", .min_supply = 5}),
              count_where([](int i, const Row& r) { return group_of(i) == "Herbs" && r.listed >= 5; }));
}

TEST(MarketRows, SortsAndLimits) {
    const Fixture f;
    const std::vector<MarketRow> top = market_rows(f.shown, &f.items, {}, {}, market_key_listed_value, true, 10);
    ASSERT_EQ(top.size(), 10u);
    const std::vector<MarketRow> all = market_rows(f.shown, &f.items, {}, {}, market_key_listed_value, true, 0);
    for (std::size_t n = 1; n < all.size(); ++n) {
        // Checks each neighbouring pair: a later row must not sort before the one ahead of it.
        EXPECT_FALSE(market_column_less(market_key_listed_value, true, all[n], all[n - 1])) << n;
        // Equal values occur, since items with nothing listed or no market price are all worth 0.
        // Ties go by rising item id even though the sort is descending.
        if (all[n].listed_value == all[n - 1].listed_value) {
            EXPECT_LT(all[n - 1].item_id, all[n].item_id);
        }
    }
    // The limit has to be applied after sorting, so the short list must equal the start of the
    // full one.
    for (std::size_t n = 0; n < top.size(); ++n)
        EXPECT_EQ(top[n], all[n]);
    EXPECT_EQ(market_rows(f.shown, &f.items, {}, {}, 0, false, 1000).size(), 300u);
}

TEST(MarketRows, EmptySummary) {
    const V2HouseSummary empty;
    EXPECT_TRUE(market_rows(empty, nullptr, {}, {}, 5, true, 0).empty());
    // All nine groups come back even with no items, in the order of category_groups, so callers
    // can rely on the position.
    const std::vector<CategoryHeat> heat = category_heat(empty, nullptr);
    ASSERT_EQ(heat.size(), 9u);
    for (std::size_t g = 0; g < 9; ++g) {
        EXPECT_EQ(heat[g].name, category_groups[g]);
        EXPECT_EQ(heat[g].item_count, 0);
        EXPECT_EQ(heat[g].listed_value, 0);
        EXPECT_EQ(heat[g].top_gainer, 0);
        EXPECT_EQ(heat[g].top_loser, 0);
    }
}

TEST(CategoryHeat, FixtureGroups) {
    const Fixture f;
    const std::vector<CategoryHeat> heat = category_heat(f.shown, &f.items);
    ASSERT_EQ(heat.size(), 9u);
    int total = 0;
    for (std::size_t g = 0; g < 9; ++g) {
        SCOPED_TRACE(heat[g].name);
        EXPECT_EQ(heat[g].name, category_groups[g]);
        int count = 0;
        double value = 0, sum24 = 0, sum7 = 0;
        std::int64_t gainer = 0, loser = 0;
        double gain = 0, loss = 0;
        for (int i = 0; i < fixture_items; ++i) {
            // The expected figures for a group are gathered in one pass over the fixture, in
            // rising id order like the summary.
            if (group_of(i) != category_groups[g]) continue;
            const Row r = fixture_row(i);
            ++count;
            const double v = static_cast<double>(r.listed * r.market);
            value += v;
            sum24 += r.change_24h / 100.0 * v;
            sum7 += r.change_7d / 100.0 * v;
            // Strictly greater keeps the first of equal gains, and starting from 0 leaves the
            // gainer at 0 when nothing rose. The gain itself is not weighted by value.
            if (r.change_24h > 0 && r.change_24h / 100.0 > gain) gainer = r.id, gain = r.change_24h / 100.0;
            if (r.change_24h < 0 && r.change_24h / 100.0 < loss) loser = r.id, loss = r.change_24h / 100.0;
        }
        total += heat[g].item_count;
        EXPECT_EQ(heat[g].item_count, count);
        EXPECT_DOUBLE_EQ(heat[g].listed_value, value);
        EXPECT_DOUBLE_EQ(heat[g].listed_gold, value / 10'000);
        // The group's change is an average weighted by listed value, and 0 when that value is 0,
        // which avoids dividing by zero. The tolerance allows for sums added in another way.
        EXPECT_NEAR(heat[g].change_24h, value > 0 ? sum24 / value : 0, 1e-9);
        EXPECT_NEAR(heat[g].change_7d, value > 0 ? sum7 / value : 0, 1e-9);
        EXPECT_EQ(heat[g].top_gainer, gainer);
        EXPECT_EQ(heat[g].top_loser, loser);
        EXPECT_DOUBLE_EQ(heat[g].top_gain, gain);
        EXPECT_DOUBLE_EQ(heat[g].top_loss, loss);
    }
    // Each item must land in exactly one group, so the counts add up to the whole fixture.
    EXPECT_EQ(total, fixture_items);
    // Herbs hold i = 0, 10, ..., 290: thirty items.
    EXPECT_EQ(heat[0].item_count, 30);
    // "Other" takes the unlisted texts and the items missing from the catalogue: 60.
    EXPECT_EQ(heat[8].item_count, 60);
}

TEST(CategoryHeat, EqualGainsKeepTheEarlierItem) {
    const V2HouseSummary s = test::summary("1-horde", "Horde",
                                           {{.id = 5, .market = 10, .listed = 1, .change_24h = 250},
                                            {.id = 6, .market = 10, .listed = 3, .change_24h = 250, .change_7d = -400},
                                            {.id = 7, .market = 0, .listed = 9, .change_24h = -100},
                                            {.id = 8, .market = 0, .listed = 9, .change_24h = -100}});
    // Without a catalogue all four items fall into "Other", the last of the nine groups.
    const std::vector<CategoryHeat> heat = category_heat(s, nullptr);
    const CategoryHeat& other = heat[8];
    EXPECT_EQ(other.item_count, 4);
    EXPECT_EQ(other.top_gainer, 5);
    EXPECT_DOUBLE_EQ(other.top_gain, 2.5);
    // Items 7 and 8 have no market price and so no listed value, yet they can still be the top
    // loser; the earlier one is kept.
    EXPECT_EQ(other.top_loser, 7);
    EXPECT_DOUBLE_EQ(other.top_loss, -1.0);
    EXPECT_DOUBLE_EQ(other.listed_value, 40);
    // Weighted by listed value: the zero-valued losers weigh nothing.
    EXPECT_DOUBLE_EQ(other.change_24h, 2.5);
    // The weights are 10 and 30, so (0 * 10 - 4 * 30) / 40 gives -3.
    EXPECT_DOUBLE_EQ(other.change_7d, -3.0);
}

// Figures far outside what the server sends (a record any caller may fill) are bounded first:
// nothing overflows, nothing is not a number.
TEST(MarketRows, ExtremeRowsStayFinite) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    const V2HouseSummary here =
        test::summary("101-neutral", "Neutral",
                      {{.id = 1,
                        .lowest = big,
                        .market = big,
                        .p25 = big,
                        .p75 = big,
                        .listed = big,
                        .auctions = big,
                        .change_24h = big,
                        .change_7d = small,
                        .avg_14d = big,
                        .avg_30d = small,
                        .volatility = big,
                        .turnover = big},
                       {.id = 2, .lowest = small, .market = small, .p75 = small, .listed = small, .change_24h = small},
                       {.id = 3, .lowest = 1, .market = big, .p75 = small, .avg_14d = big}});
    const V2HouseSummary there =
        test::summary("202-horde", "Horde", {{.id = 1, .lowest = 1}, {.id = 3, .lowest = big, .listed = big}});
    V2Catalog items =
        test::catalog({test::catalog_item(1, "a", "Herbs", 99, big), test::catalog_item(3, "c", "Herbs", -4, big)});
    const std::vector<V2HouseSummary> others = {there};
    const std::vector<MarketRow> rows = market_rows(here, &items, others, {}, 0, false, 0);
    ASSERT_EQ(rows.size(), 3u);
    for (const MarketRow& row : rows) {
        SCOPED_TRACE(row.item_id);
        EXPECT_LE(row.lowest, 10'000'000'000'000);
        EXPECT_GE(row.lowest, 0);
        EXPECT_LE(row.supply, 1'000'000'000'000);
        // Even bounded, 10^12 units at 10^13 each make 10^25, far more than 64 bits hold, so the
        // product has to be formed in floating point.
        EXPECT_TRUE(std::isfinite(row.listed_value));
        EXPECT_TRUE(std::isfinite(row.change_24h) && std::isfinite(row.change_7d) && std::isfinite(row.volatility));
        EXPECT_LE(std::fabs(row.change_24h), 10'000'000);
        if (row.deal_14d) {
            EXPECT_TRUE(std::isfinite(*row.deal_14d));
        }
        if (row.spread) {
            EXPECT_TRUE(std::isfinite(*row.spread));
        }
        EXPECT_GE(row.quality, 0);
        EXPECT_LE(row.quality, 5);
        EXPECT_GE(row.vendor_flip, 0);
        if (row.gap) {
            EXPECT_GT(row.gap->profit, 0);
            EXPECT_TRUE(std::isfinite(row.gap->margin));
        }
    }
    // Catalogue figures are bounded as well: quality 99 becomes 5 and -4 becomes 0.
    EXPECT_EQ(rows[0].quality, 5);
    EXPECT_EQ(rows[2].quality, 0);
    // Item 3 costs 1 and its vendor price is bounded to 10^13, so the flip is that bound less 1.
    EXPECT_EQ(rows[2].vendor_flip, 10'000'000'000'000 - 1);
    // Bought in the horde house at 1 and sold here at the top price less 15 %.
    ASSERT_TRUE(rows[0].gap);
    EXPECT_EQ(rows[0].gap->profit, 10'000'000'000'000 - 1'500'000'000'000 - 1);
    // The same extreme rows go through the group sums, where the weighted averages must also stay
    // finite.
    const std::vector<CategoryHeat> heat = category_heat(here, &items);
    for (const CategoryHeat& g : heat) {
        EXPECT_TRUE(std::isfinite(g.listed_value) && std::isfinite(g.change_24h) && std::isfinite(g.change_7d));
    }
}

}  // namespace
}  // namespace lw
