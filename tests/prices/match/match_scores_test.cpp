/*
 * Checks how a scan of auction prices is scored against house tables and how those scores become
 * an answer. The scoring tests build one scan and one or more tables with the helpers below, then
 * check which items count, what they weigh and the ratio. The verdict tests skip the scoring and
 * pass ready-made scores, so a limit can be approached from both sides. In the verdicts, code 0
 * names a house, 1 means not sure, 2 a scan that is too small and 3 no house to compare with.
 * Answer texts are compared whole, so a new wording must be changed here too.
 */
#include "prices/match/match_scores.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/decimal_comma_locale.h"

namespace lw {
namespace {

constexpr double scan_time = 1'700'000'000;

// The defaults describe a full Horde scan; passing `false` makes it a quick browse, which the
// verdicts refuse.
HouseScan scan_of(std::vector<ScanItem> items, bool full = true, std::string faction = "Horde") {
    HouseScan scan;
    scan.faction = std::move(faction);
    scan.t = scan_time;
    scan.full = full;
    scan.items = std::move(items);
    return scan;
}

// `n` items with ids 1.. and price 1000, quantity 10.
std::vector<ScanItem> items(int n) {
    std::vector<ScanItem> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, 1000, 10});
    return out;
}

// `updated` matters to table_fit_score, which measures its distance from the scan's time. Tests of
// the other functions pass 0.
PriceHouseTable table(std::string id, double updated, std::vector<HouseItem> rows) {
    PriceHouseTable t;
    t.id = std::move(id);
    t.updated = updated;
    t.items = std::move(rows);
    t.ok = true;
    return t;
}

// The first number is fixed at 40, the size of the scans in the hold tests. hold_verdict prints
// `weight` as the number of items at exactly the lowest price.
ScoredHouse scored(std::string house, double ratio, double weight = 0, int counted = 0) {
    return ScoredHouse{std::move(house), FitScore{40, counted, weight, ratio}};
}

TEST(TableFitScore, PricesCloseAndExact) {
    const HouseScan scan = scan_of({{7, 1000, 10}});
    // The row's third value, 1, is far from the scanned 1000 and the item is still exact, so the
    // price compared is the second value.
    const FitScore s = table_fit_score(scan, table("1-horde", scan_time, {{7, 1002, 1, 10}}));
    EXPECT_EQ(s, (FitScore{1, 1, 1.0, 1.0})) << "2 <= max(2.004, 1): exact";
}

TEST(TableFitScore, TheToleranceGrowsWithTheTableAge) {
    // The prices 50 and 53 differ by 3. The allowed gap grows from 5 % of the table price (2.65)
    // at equal times to 10 % (5.3) at six hours apart. A price inside the gap that is not exact
    // weighs 0.25.
    const HouseScan scan = scan_of({{7, 50, 10}}, false);
    struct Case {
        double table_time;
        int counted;
        double weight;
    };
    // Distance in time works both ways: the second table is later than the scan, the third
    // earlier.
    const Case cases[] = {
        {scan_time, 0, 0},              // 3 > max(2.65, 2)
        {scan_time + 21'600, 1, 0.25},  // 3 <= 5.3
        {scan_time - 40'000, 1, 0.25},  // a is at most 1
    };
    for (const Case& c : cases) {
        const FitScore s = table_fit_score(scan, table("1-horde", c.table_time, {{7, 53, 53, 10}}));
        EXPECT_EQ(s.counted, c.counted) << c.table_time;
        EXPECT_DOUBLE_EQ(s.weight, c.weight) << c.table_time;
    }
}

TEST(TableFitScore, AFullScanTestsQuantities) {
    const HouseScan scan = scan_of({{1, 1000, 100}, {2, 1000, 100}, {3, 1000, 100}});
    // 100 vs 140: 40 > 35 does not count; 100 vs 120: counts, not exact; 100 vs 100: exact.
    const FitScore s = table_fit_score(
        scan, table("1-horde", scan_time, {{1, 1000, 1000, 140}, {2, 1000, 1000, 120}, {3, 1000, 1000, 100}}));
    // Items 2 and 3 weigh 0.25 + 1 = 1.25. The ratio divides by all three compared items, so the
    // one that misses still pulls it down, to about 0.42.
    EXPECT_EQ(s.counted, 2);
    EXPECT_DOUBLE_EQ(s.weight, 1.25);
    EXPECT_DOUBLE_EQ(s.ratio, 1.25 / 3);
    // With nothing compared the result is the default score. A ratio of 0 / 0 would be NaN, which
    // equals nothing, and this check would fail.
    EXPECT_EQ(table_fit_score(scan_of({}), table("1-horde", scan_time, {{1, 5, 5, 5}})), FitScore{});
}

TEST(HoldScore, HoldsWhatIsAtMostTheScannedPrice) {
    struct Case {
        std::int64_t house_price;
        int counted;
        double weight;
    };
    // Against a scanned price of 100, a house price of 102 still holds the item and 103 does not.
    // Only the equal price adds weight, so the weight of a hold score is a count of exact prices.
    const Case cases[] = {{103, 0, 0}, {102, 1, 0}, {90, 1, 0}, {100, 1, 1}};
    for (const Case& c : cases) {
        // The table time of 0 is very far from the scan's, yet 103 is refused, so age does not
        // widen this limit as it does in table_fit_score.
        const FitScore s = hold_score(scan_of({{7, 100, 1}}, false), table("1-horde", 0, {{7, c.house_price, 1, 1}}));
        EXPECT_EQ(s.counted, c.counted) << c.house_price;
        EXPECT_DOUBLE_EQ(s.weight, c.weight) << c.house_price;
    }
    // The limit is 9.5 pieces, so the scan shows more than this house can account for. With 8
    // pieces, as in the hour table below, the limit is 12 and the same scan passes.
    const FitScore bigger = hold_score(scan_of({{7, 100, 10}}), table("1-horde", 0, {{7, 100, 100, 6}}));
    EXPECT_EQ(bigger.counted, 0) << "10 > 6 * 1.25 + 2";
    MatchHourTable hour;
    // The second row would fail, because 200 is above the scanned 100.
    hour.rows = {{7, 100, 100, 8}, {7, 200, 200, 8}};
    EXPECT_EQ(hold_score(scan_of({{7, 100, 10}}), hour).counted, 1) << "the first row of an item counts";
}

TEST(Lookalikes, SameItemSamePriceSameQuantityInTwoHouses) {
    const std::vector<ScanItem> scan = {{1, 10, 1}, {2, 10, 1}, {3, 10, 1}};
    const PriceHouseTable a = table("1-horde", 0, {{1, 50, 50, 4}, {2, 60, 60, 4}, {3, 70, 70, 4}});
    const PriceHouseTable b = table("2-horde", 0, {{1, 50, 50, 4}, {2, 60, 60, 5}, {9, 70, 70, 4}});
    // Item 1 is 50 with quantity 4 in both houses, so it cannot tell them apart and is removed.
    // Item 2 differs in quantity and item 3 is missing from the second house, so both stay. The
    // scanned price of 10 plays no part.
    EXPECT_EQ(set_aside_lookalikes(scan, {&a, &b}), (std::vector<ScanItem>{{2, 10, 1}, {3, 10, 1}}));
    EXPECT_EQ(set_aside_lookalikes(scan, {&a}), scan);
}

TEST(TableVerdict, EarlyAnswers) {
    // The list of houses is empty too, which fixes the order of the checks: a quick browse is
    // refused before missing houses are noticed.
    EXPECT_EQ(table_verdict(scan_of(items(30), false), {}).text,
              "faction Horde: that scan was a quick browse with no quantities; only a full scan can pick a house.");
    // A perfect ratio does not make up for one item too few.
    const MatchVerdict small = table_verdict(scan_of(items(19)), {scored("1-horde", 1)});
    EXPECT_EQ(small.code, 2);
    EXPECT_EQ(small.text, "faction Horde: the scan was too small to tell (19 items, 20 needed).");
    const MatchVerdict none = table_verdict(scan_of(items(20)), {});
    EXPECT_EQ(none.code, 3);
    EXPECT_EQ(none.text, "faction Horde: no auction house of that faction to compare with yet.");
}

TEST(TableVerdict, TheBestMustStandOut) {
    const HouseScan scan = scan_of(items(20));
    // With a single house, the missing runner-up counts as 0.00.
    const MatchVerdict one = table_verdict(scan, {scored("5-horde", 0.5)});
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(one.house, "5-horde");
    EXPECT_EQ(one.text, "faction Horde: matched a house (best 0.50, next 0.00, 1 house).");
    // The best house comes second in the list, so callers need not sort. Against 0.60, a runner-up
    // of 0.31 is too close and 0.29, below, is far enough.
    const MatchVerdict close = table_verdict(scan, {scored("2-horde", 0.31), scored("1-horde", 0.60)});
    EXPECT_EQ(close.code, 1);
    EXPECT_EQ(
        close.text,
        "faction Horde: not sure yet (best 0.60, next 0.31, 2 houses): the best two are too close to tell apart.");
    const MatchVerdict apart = table_verdict(scan, {scored("2-horde", 0.29), scored("1-horde", 0.60)});
    EXPECT_EQ(apart.code, 0);
    EXPECT_EQ(apart.house, "1-horde");
    EXPECT_DOUBLE_EQ(apart.second, 0.29);
    // The best score must also be high enough by itself: 0.29 fails without a rival, while 0.5
    // passed above.
    const MatchVerdict low = table_verdict(scan, {scored("1-horde", 0.29)});
    EXPECT_EQ(low.text,
              "faction Horde: not sure yet (best 0.29, next 0.00, 1 house): no house is close enough to the "
              "scan.");
    const MatchVerdict tie = table_verdict(scan, {scored("2-horde", 0.9), scored("1-horde", 0.9)});
    EXPECT_EQ(tie.code, 1);
    EXPECT_EQ(tie.score, 0.9);
}

TEST(HoldVerdict, OneHouseMustHoldTheScanClearly) {
    const HouseScan scan = scan_of(items(40));
    // Both houses hold the whole scan, so exact prices decide. Against 30 of them, a rival with 14
    // is far enough behind and one with 16 is not.
    const MatchVerdict first =
        hold_verdict(scan, {scored("2-horde", 1.0, 14), scored("1-horde", 1.0, 30)}, true, false);
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.house, "1-horde");
    EXPECT_EQ(first.text,
              "faction Horde, as a part of a house: matched a house (best fit 1.00, next 1.00, 2 houses, 40 "
              "items, 30 at exactly its lowest price).");
    EXPECT_EQ(hold_verdict(scan, {scored("1-horde", 1.0, 30), scored("2-horde", 1.0, 16)}, true, false).code, 1);
    // A rival with one exact price can still block the answer through its ratio: 0.90 is too near
    // 0.96, while 0.86 in the next case is not.
    const MatchVerdict rival =
        hold_verdict(scan, {scored("1-horde", 0.96, 30), scored("2-horde", 0.90, 1)}, true, true);
    EXPECT_EQ(rival.text,
              "faction Horde, at the scan's hour: not sure yet (best fit 0.96, next 0.90, 2 houses, 40 items, "
              "30 at exactly its lowest price): two houses hold the scan about as well.");
    const MatchVerdict alone =
        hold_verdict(scan, {scored("1-horde", 0.96, 30), scored("2-horde", 0.86, 1)}, true, true);
    EXPECT_EQ(alone.code, 0);
    EXPECT_DOUBLE_EQ(alone.score, 0.96);
    EXPECT_DOUBLE_EQ(alone.second, 0.86);
}

TEST(HoldVerdict, TheOtherAnswers) {
    const HouseScan scan = scan_of(items(40));
    EXPECT_EQ(hold_verdict(scan_of(items(40), false), {}, true, false).text,
              "faction Horde, as a part of a house: that scan was a quick browse; only a full scan can pick a house.");
    EXPECT_EQ(hold_verdict(scan_of(items(39)), {}, true, false).text,
              "faction Horde, as a part of a house: too few items to tell (39 items, 40 needed).");
    EXPECT_EQ(hold_verdict(scan, {}, true, true).code, 3);
    // The third argument says whether all houses of the faction were compared. If not, even a
    // perfect house is not named, since another might fit as well.
    EXPECT_EQ(hold_verdict(scan, {scored("1-horde", 1.0, 40)}, false, false).text,
              "faction Horde, as a part of a house: not sure yet (best fit 1.00, next 0.00, 1 house, 40 items): not "
              "every auction house of the faction could be compared.");
    EXPECT_EQ(hold_verdict(scan, {scored("1-horde", 0.94, 40)}, true, false).text,
              "faction Horde, as a part of a house: not sure yet (best fit 0.94, next 0.00, 1 house, 40 items): no "
              "house holds the whole scan.");
    // Cheap houses hold almost any scan, so a ratio of 1.00 needs enough exact prices behind it; 3
    // of 40 are too few.
    EXPECT_EQ(hold_verdict(scan, {scored("1-horde", 1.0, 3)}, true, false).text,
              "faction Horde, as a part of a house: not sure yet (best fit 1.00, next 0.00, 1 house, 40 items, 3 at "
              "exactly its lowest price): a house holds the scan only the way a bigger, cheaper one would.");
    // The holder is the one with the most exact prices among those holding 95 %.
    const MatchVerdict holder = hold_verdict(
        scan, {scored("1-horde", 1.0, 10), scored("2-horde", 0.97, 40), scored("3-horde", 0.5, 40)}, true, false);
    EXPECT_EQ(holder.code, 0) << "1-horde holds the scan too, but far fewer items at exactly the price";
    EXPECT_EQ(holder.house, "2-horde");
    EXPECT_DOUBLE_EQ(holder.score, 0.97) << "the holder's own ratio";
    EXPECT_DOUBLE_EQ(holder.second, 1.0) << "the best of the others";
}

TEST(FormatRatio, TwoDecimalsWithoutTheLocale) {
    test::DecimalCommaLocale locale;
    EXPECT_EQ(format_ratio(0.5), "0.50");
    EXPECT_EQ(format_ratio(1), "1.00");
    // The double nearest to 0.005 lies slightly above it, so it rounds up. 0.125 is stored
    // exactly, and the tie goes to the even digit.
    EXPECT_EQ(format_ratio(0.005), "0.01");
    EXPECT_EQ(format_ratio(0.125), "0.12") << "as printf rounds the exact value";
    EXPECT_EQ(format_ratio(2.0 / 3), "0.67");
    locale.restore();
    CORVANE_NEED_DECIMAL_COMMA(locale);
}

}  // namespace
}  // namespace lw
