/*
 * Checks how source_label chooses between a server summary row and an in-game scan of one item.
 * Each test builds the two inputs by hand, passes a null pointer for a source that is absent, and
 * reads the choice from the label, from_scan, price and age of the returned PriceSource. The
 * figures of both sources are copied into that result as well, whichever one wins. A fixed now
 * keeps the ages exact, and the last test feeds extreme numbers to pin the limits put on prices
 * and times.
 */
#include "auction/money/price_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/auction/market/summary_fixture.h"

namespace lw {
namespace {

constexpr double summary_time = 1'700'000'000;
// Two hours after the summary, so a summary that wins has an age of 7,200 and a scan taken 60
// seconds after it has 7,140.
constexpr double now = summary_time + 7'200;

// Only the lowest price and the time vary between cases. The other figures differ from each other,
// so a field copied into the wrong place shows up in CopiesBothSources.
RealmScanItem scan_item(std::int64_t lowest, double time) {
    return {.item_id = 7, .lowest = lowest, .price2 = 40, .number3 = 3, .number4 = 4, .time = time};
}

// A scan wins only when it has a lowest price and is strictly newer than a summary that counts, so
// equal times go to the summary. Without a summary an older scan still wins. A scan dated after
// now gets age 0 instead of -500.
TEST(PriceSource, TheNewerSourceWins) {
    const V2SummaryItem row = test::summary_item({.id = 7, .lowest = 500, .market = 650});
    const struct {
        const char* what;
        const V2SummaryItem* row;
        std::optional<RealmScanItem> scan;
        const char* label;
        bool from_scan;
        std::int64_t price;
        double age;
    } cases[] = {
        {"server only", &row, std::nullopt, "Blizzard API", false, 500, 7'200},
        {"newer scan", &row, scan_item(480, summary_time + 60), "Live In-Game Scan", true, 480, 7'140},
        {"equally old scan", &row, scan_item(480, summary_time), "Blizzard API", false, 500, 7'200},
        {"older scan", &row, scan_item(480, summary_time - 1), "Blizzard API", false, 500, 7'200},
        {"scan only", nullptr, scan_item(480, summary_time - 100), "Live In-Game Scan", true, 480, 7'300},
        {"scan without lowest", &row, scan_item(0, summary_time + 60), "Blizzard API", false, 500, 7'200},
        {"neither", nullptr, scan_item(0, summary_time + 60), "", false, 0, 0},
        {"scan from the future", nullptr, scan_item(480, now + 500), "Live In-Game Scan", true, 480, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional becomes a null pointer, which is how source_label is told that there
        // is no scan.
        const PriceSource s = source_label(7, c.row, summary_time, c.scan ? &*c.scan : nullptr, now);
        EXPECT_EQ(s.item_id, 7);
        EXPECT_EQ(s.label, c.label);
        EXPECT_EQ(s.from_scan, c.from_scan);
        EXPECT_EQ(s.price, c.price);
        EXPECT_EQ(s.age, c.age);
    }
}

TEST(PriceSource, CopiesBothSources) {
    const V2SummaryItem row = test::summary_item({.id = 7, .lowest = 500, .market = 650});
    const RealmScanItem scan = scan_item(480, summary_time + 60);
    // The scan wins here, yet the server fields must be filled too, so both sources can be shown
    // side by side.
    const PriceSource s = source_label(7, &row, summary_time, &scan, now);
    EXPECT_TRUE(s.has_server);
    EXPECT_EQ(s.server_lowest, 500);
    EXPECT_EQ(s.server_market, 650);
    EXPECT_EQ(s.server_time, summary_time);
    EXPECT_TRUE(s.has_scan);
    EXPECT_EQ(s.scan_lowest, 480);
    EXPECT_EQ(s.scan_price2, 40);
    EXPECT_EQ(s.scan_number3, 3);
    EXPECT_EQ(s.scan_time, summary_time + 60);
    EXPECT_EQ(s.scan_age, 7'140);
}

TEST(PriceSource, SummaryRowsWithoutAPrice) {
    // Lowest and market both 0: the summary does not count.
    const V2SummaryItem none = test::summary_item({.id = 7, .listed = 5});
    const PriceSource s = source_label(7, &none, summary_time, nullptr, now);
    EXPECT_FALSE(s.has_server);
    EXPECT_EQ(s.label, "");
    EXPECT_EQ(s.price, 0);
    // A market price but no lowest: the summary counts, with a price of 0.
    const V2SummaryItem market_only = test::summary_item({.id = 7, .market = 300});
    const PriceSource m = source_label(7, &market_only, summary_time, nullptr, now);
    EXPECT_TRUE(m.has_server);
    EXPECT_EQ(m.label, "Blizzard API");
    EXPECT_EQ(m.price, 0);
    EXPECT_EQ(m.server_market, 300);
}

TEST(PriceSource, ExtremeFiguresAreBounded) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const V2SummaryItem row = test::summary_item({.id = 7, .lowest = big, .market = -5});
    // A NaN time compares false with everything, so it has to become a plain number before the two
    // ages are compared.
    const RealmScanItem scan{.item_id = 7, .lowest = big, .price2 = -9, .time = std::nan("")};
    const PriceSource s = source_label(7, &row, std::numeric_limits<double>::infinity(), &scan, now);
    // The largest 64-bit value is cut to the upper bound of 10^13, while the negative prices below
    // rise to 0.
    EXPECT_EQ(s.server_lowest, 10'000'000'000'000);
    EXPECT_EQ(s.server_market, 0);
    EXPECT_EQ(s.server_time, 0);
    EXPECT_EQ(s.scan_lowest, 10'000'000'000'000);
    EXPECT_EQ(s.scan_price2, 0);
    EXPECT_EQ(s.scan_time, 0);
    EXPECT_FALSE(s.from_scan);  // both times count as 0: equally old, the summary wins
    EXPECT_TRUE(std::isfinite(s.age));
}

}  // namespace
}  // namespace lw
