/*
 * Checks the ordering of market rows for each column key from 0 to 14, and for keys outside that
 * range. The tests build small row sets, sort them through one shared helper that hands the
 * comparator to a stable sort, and compare the resulting item ids. The numeric columns run through
 * a table of setters, so one test body covers them all. Beside the order, the tests check the
 * number a cell reports, or that it reports none.
 */
#include "auction/market/market_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lw {
namespace {

// Works on its own copy of the rows, so a caller can sort one vector in both directions from the
// same starting order.
std::vector<std::int64_t> sorted_ids(std::vector<MarketRow> rows, int key, bool descending) {
    // Rows that the comparator calls equal stay in input order, so a lost tie-break shows up as a
    // wrong id order.
    std::stable_sort(rows.begin(), rows.end(), [key, descending](const MarketRow& a, const MarketRow& b) {
        return market_column_less(key, descending, a, b);
    });
    std::vector<std::int64_t> ids;
    for (const MarketRow& row : rows)
        ids.push_back(row.item_id);
    return ids;
}

struct KeyCase {
    int key;
    bool can_miss;  // a row may lack the figure
    // Where can_miss is false the setter dereferences the optional unchecked, so it must be given
    // a value.
    std::function<void(MarketRow&, std::optional<double>)> set;
};

const std::vector<KeyCase>& key_cases() {
    static const std::vector<KeyCase> cases = {
        {2, false, [](MarketRow& r, std::optional<double> v) { r.lowest = static_cast<std::int64_t>(*v); }},
        {3, false, [](MarketRow& r, std::optional<double> v) { r.market = static_cast<std::int64_t>(*v); }},
        {4, false, [](MarketRow& r, std::optional<double> v) { r.supply = static_cast<std::int64_t>(*v); }},
        {5, false, [](MarketRow& r, std::optional<double> v) { r.listed_value = *v; }},
        {6, true, [](MarketRow& r, std::optional<double> v) { r.deal_14d = v; }},
        {7, true, [](MarketRow& r, std::optional<double> v) { r.deal_30d = v; }},
        {8, false, [](MarketRow& r, std::optional<double> v) { r.change_24h = *v; }},
        {9, false, [](MarketRow& r, std::optional<double> v) { r.change_7d = *v; }},
        {10, false, [](MarketRow& r, std::optional<double> v) { r.volatility = *v; }},
        {11, false, [](MarketRow& r, std::optional<double> v) { r.turnover = static_cast<std::int64_t>(*v); }},
        {12, true, [](MarketRow& r, std::optional<double> v) { r.spread = v; }},
        {13, true,
         [](MarketRow& r, std::optional<double> v) {
             // The profit stays at 1 while the margin varies, so the expected cell value of 2.0
             // shows that key 13 reads the margin.
             if (v) r.gap = HouseGap{.item_id = r.item_id, .profit = 1, .margin = *v};
         }},
        {14, true,
         [](MarketRow& r, std::optional<double> v) {
             // No flip is 0 (or below): no value.
             r.vendor_flip = v ? static_cast<std::int64_t>(*v) : (r.item_id % 2 ? 0 : -5);
         }},
    };
    return cases;
}

// Rows 5 and 3 share a value, 9 has a smaller one; 1 and 7 lack the figure, or share the largest
// value where every row has one.
TEST(MarketSort, EveryKeyWithEqualAndMissingValues) {
    for (const KeyCase& c : key_cases()) {
        SCOPED_TRACE(c.key);
        const auto row = [&c](std::int64_t id, std::optional<double> v) {
            MarketRow r;
            // The id must be set before the setter runs, because the setters for keys 13 and 14
            // read it.
            r.item_id = id;
            c.set(r, v);
            return r;
        };
        const std::optional<double> none = c.can_miss ? std::nullopt : std::optional<double>(4);
        // Row 5 stands before row 3 on purpose: with equal values, only the id tie-break can put 3
        // first.
        const std::vector<MarketRow> rows = {row(5, 2), row(1, none), row(3, 2), row(7, none), row(9, 1)};
        EXPECT_EQ(sorted_ids(rows, c.key, false), (std::vector<std::int64_t>{9, 3, 5, 1, 7}));
        if (c.can_miss) {
            // Descending reverses the values only: the 2s come before the 1, ties still rise by
            // id, and rows without a figure stay last.
            EXPECT_EQ(sorted_ids(rows, c.key, true), (std::vector<std::int64_t>{3, 5, 9, 1, 7}));
            EXPECT_FALSE(market_cell_value(c.key, rows[1]));
        } else {
            // Here rows 1 and 7 hold 4, the largest value, so they lead when descending.
            EXPECT_EQ(sorted_ids(rows, c.key, true), (std::vector<std::int64_t>{1, 7, 3, 5, 9}));
        }
        EXPECT_EQ(market_cell_value(c.key, rows[0]), 2.0);
        // Strict: never less than itself, and equal values fall back on the item id.
        EXPECT_FALSE(market_column_less(c.key, false, rows[0], rows[0]));
        EXPECT_FALSE(market_column_less(c.key, true, rows[0], rows[0]));
        EXPECT_TRUE(market_column_less(c.key, true, rows[2], rows[0]));
    }
}

// With the id itself as the key, descending does reverse the ids, unlike the tie-break in the
// other columns.
TEST(MarketSort, ItemIdKey) {
    std::vector<MarketRow> rows(3);
    rows[0].item_id = 30;
    rows[1].item_id = 10;
    rows[2].item_id = 20;
    EXPECT_EQ(sorted_ids(rows, 0, false), (std::vector<std::int64_t>{10, 20, 30}));
    EXPECT_EQ(sorted_ids(rows, 0, true), (std::vector<std::int64_t>{30, 20, 10}));
    EXPECT_EQ(market_cell_value(0, rows[0]), 30.0);
}

TEST(MarketSort, NamesFoldAsciiCaseAndEmptyNamesComeLast) {
    const auto row = [](std::int64_t id, std::string name) {
        MarketRow r;
        r.item_id = id;
        r.name = std::move(name);
        return r;
    };
    // "alpha" (2) and "Alpha" (8) are equal once folded, so 2 precedes 8 in both directions.
    // "alphab" follows them because a prefix sorts first.
    const std::vector<MarketRow> rows = {row(4, "beta"),  row(1, ""), row(8, "Alpha"), row(6, "alphab"),
                                         row(2, "alpha"), row(3, ""), row(10, "zed"),  row(11, "\xC3\x84pfel"),
                                         row(12, "_x")};
    // Lower-cased, '_' (0x5F) sorts before the letters; UTF-8 bytes after them.
    EXPECT_EQ(sorted_ids(rows, 1, false), (std::vector<std::int64_t>{12, 2, 8, 6, 4, 10, 11, 1, 3}));
    EXPECT_EQ(sorted_ids(rows, 1, true), (std::vector<std::int64_t>{11, 10, 4, 6, 2, 8, 12, 1, 3}));
    EXPECT_FALSE(market_cell_value(1, rows[0]));
}

// The keys lie just outside the known range and far beyond it. Ordering by lowest would put 30 (1)
// ahead of 10 (3), so a fall-through to that column would be caught.
TEST(MarketSort, UnknownKeysKeepItemIdOrder) {
    std::vector<MarketRow> rows(3);
    rows[0].item_id = 30;
    rows[0].lowest = 1;
    rows[1].item_id = 10;
    rows[1].lowest = 3;
    rows[2].item_id = 20;
    for (const int key : {-1, 15, 99}) {
        EXPECT_EQ(sorted_ids(rows, key, false), (std::vector<std::int64_t>{10, 20, 30})) << key;
        EXPECT_EQ(sorted_ids(rows, key, true), (std::vector<std::int64_t>{10, 20, 30})) << key;
        EXPECT_FALSE(market_cell_value(key, rows[0]));
    }
}

// NaN compares false with every number, which would break the strict weak ordering that
// std::stable_sort requires. Row 1 must therefore tie with row 3, which has no figure, and come
// before it by id.
TEST(MarketSort, NotANumberCountsAsMissing) {
    std::vector<MarketRow> rows(3);
    rows[0].item_id = 1;
    rows[0].deal_14d = std::nan("");
    rows[1].item_id = 2;
    rows[1].deal_14d = 5;
    rows[2].item_id = 3;
    EXPECT_EQ(sorted_ids(rows, 6, false), (std::vector<std::int64_t>{2, 1, 3}));
    EXPECT_EQ(sorted_ids(rows, 6, true), (std::vector<std::int64_t>{2, 1, 3}));
}

}  // namespace
}  // namespace lw
