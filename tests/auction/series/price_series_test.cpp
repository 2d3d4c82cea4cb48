#include "auction/series/price_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "auction/series/chart_indicators.h"
#include "tests/auction/market/summary_fixture.h"

namespace lw {
namespace {

constexpr double day = 86'400;

std::vector<SeriesPoint> days(const std::vector<double>& values) {
    std::vector<SeriesPoint> series;
    for (std::size_t i = 0; i < values.size(); ++i)
        series.push_back({(static_cast<double>(i) + 1) * day, values[i]});
    return series;
}

V2ItemHistory history_with(const std::vector<std::int64_t>& hourly_market, const std::vector<std::int64_t>& closes) {
    V2ItemHistory h;
    h.item_id = 7;
    h.house_id = "1-horde";
    for (std::size_t i = 0; i < hourly_market.size(); ++i)
        h.hourly.push_back(
            {.time = 1'700'000'000 + 3'600.0 * static_cast<double>(i), .lowest = 1, .market = hourly_market[i]});
    for (std::size_t i = 0; i < closes.size(); ++i)
        h.daily.push_back({.day = 19'000 * day + day * static_cast<double>(i), .open = 1, .close = closes[i]});
    return h;
}

TEST(PriceSeries, OnePointPerRowZerosIncluded) {
    const V2ItemHistory h = history_with({5, 0, 7}, {0, 3});
    EXPECT_EQ(hourly_price_series(h),
              (std::vector<SeriesPoint>{{1'700'000'000, 5}, {1'700'003'600, 0}, {1'700'007'200, 7}}));
    EXPECT_EQ(daily_price_series(h), (std::vector<SeriesPoint>{{19'000 * day, 0}, {19'001 * day, 3}}));
    EXPECT_TRUE(hourly_price_series(V2ItemHistory{}).empty());
}

TEST(PriceSeries, MovingAveragesWorkedByHand) {
    const std::vector<SeriesPoint> s = days({10, 20, 30, 40, 50, 60, 70, 80, 0});
    EXPECT_EQ(sma_series(s, 7), (std::vector<SeriesPoint>{{7 * day, 40}, {8 * day, 50}, {9 * day, 330.0 / 7}}));
    // a = 2 / 8 = 0.25: 0.25 * 80 + 0.75 * 40 = 50, then 0.25 * 0 + 0.75 * 50 = 37.5.
    EXPECT_EQ(ema_series(s, 7), (std::vector<SeriesPoint>{{7 * day, 40}, {8 * day, 50}, {9 * day, 37.5}}));
    EXPECT_EQ(sma_series(s, 1), s);
    EXPECT_EQ(ema_series(s, 1), s);
    EXPECT_EQ(sma_series(s, 9), (std::vector<SeriesPoint>{{9 * day, 40}}));
    // n = 3: a = 0.5.
    const std::vector<SeriesPoint> ema3 = ema_series(days({3, 6, 9, 12}), 3);
    EXPECT_EQ(ema3, (std::vector<SeriesPoint>{{3 * day, 6}, {4 * day, 9}}));
}

TEST(PriceSeries, TooFewPointsOrNoWindow) {
    const std::vector<SeriesPoint> six = days({1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(sma_series(six, 7).empty());
    EXPECT_TRUE(ema_series(six, 7).empty());
    EXPECT_TRUE(bollinger_series(six, 7, 2).empty());
    for (const auto& s : {six, std::vector<SeriesPoint>{}}) {
        EXPECT_TRUE(sma_series(s, 0).empty());
        EXPECT_TRUE(ema_series(s, 0).empty());
        EXPECT_TRUE(bollinger_series(s, 0, 2).empty());
    }
    EXPECT_TRUE(sma_series(six, std::numeric_limits<std::size_t>::max()).empty());
    // Exactly seven: one point each, and the exponential average's seed is the simple mean.
    const std::vector<SeriesPoint> seven = days({1, 2, 3, 4, 5, 6, 13});
    ASSERT_EQ(sma_series(seven, 7).size(), 1u);
    EXPECT_EQ(sma_series(seven, 7), ema_series(seven, 7));
    EXPECT_EQ(sma_series(seven, 7)[0].value, 34.0 / 7);
    EXPECT_EQ(bollinger_series(seven, 7, 2).size(), 1u);
}

TEST(PriceSeries, BandsWorkedByHand) {
    // Mean 5, population standard deviation 2 (divided by n, not n - 1).
    const std::vector<SeriesPoint> s = days({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(bollinger_series(s, 8, 2), (std::vector<BandPoint>{{8 * day, 5, 9, 1}}));
    // Three deviations reach below 0: the lower line stops at 0, the upper one does not.
    EXPECT_EQ(bollinger_series(s, 8, 3), (std::vector<BandPoint>{{8 * day, 5, 11, 0}}));
    // Windows of two: mean 3 and deviation 1, then 4 and 0.
    const std::vector<BandPoint> two = bollinger_series(days({2, 4, 4}), 2, 1);
    EXPECT_EQ(two, (std::vector<BandPoint>{{2 * day, 3, 4, 2}, {3 * day, 4, 4, 4}}));
    // Equal values: no spread at all, never a square root of a negative rounding error.
    for (const BandPoint& p : bollinger_series(days(std::vector<double>(30, 0.1)), 14, 2)) {
        EXPECT_FALSE(std::isnan(p.upper));
        EXPECT_NEAR(p.upper, 0.1, 1e-12);
    }
}

TEST(PriceSeries, NeighboursAreRowsNotDays) {
    // Two daily rows three days apart still sit next to each other in the series.
    std::vector<SeriesPoint> s = days({10, 20});
    s[1].time = 4 * day;
    EXPECT_EQ(sma_series(s, 2), (std::vector<SeriesPoint>{{4 * day, 15}}));
}

V2SummaryItem stats_row() {
    return test::summary_item({.id = 7,
                               .lowest = 80,
                               .market = 100,
                               .p75 = 120,
                               .change_24h = 1'234,
                               .change_7d = -50,
                               .change_30d = 20'000,
                               .avg_14d = 100,
                               .avg_30d = 160,
                               .low_30d = 60,
                               .high_30d = 250,
                               .volatility = 875});
}

TEST(ChartIndicators, FromTheSummaryAlone) {
    const ChartIndicators c = chart_indicators(stats_row(), nullptr);
    EXPECT_EQ(c.item_id, 7);
    EXPECT_EQ(c.deal_vs_14d, 20.0);
    EXPECT_EQ(c.deal_vs_30d, 50.0);
    EXPECT_EQ(c.spread, 0.4);
    EXPECT_DOUBLE_EQ(c.change_24h, 12.34);
    EXPECT_DOUBLE_EQ(c.change_7d, -0.5);
    EXPECT_DOUBLE_EQ(c.change_30d, 200.0);
    EXPECT_DOUBLE_EQ(c.volatility_30d, 8.75);
    EXPECT_EQ(c.low_30d, 60);
    EXPECT_EQ(c.high_30d, 250);
    EXPECT_FALSE(c.sma_24h || c.sma_7d || c.sma_14d || c.ema_7d || c.ema_14d || c.band_14d);
    EXPECT_EQ(c.near_lowest_units, 0);
    EXPECT_EQ(c.near_lowest_share, 0);

    // No market price: no spread. No lowest: no deals, and a spread measured from 0.
    V2SummaryItem no_market = stats_row();
    no_market.columns[2] = 0;
    EXPECT_FALSE(chart_indicators(no_market, nullptr).spread);
    V2SummaryItem no_lowest = stats_row();
    no_lowest.columns[1] = 0;
    const ChartIndicators unlisted = chart_indicators(no_lowest, nullptr);
    EXPECT_FALSE(unlisted.deal_vs_14d);
    EXPECT_FALSE(unlisted.deal_vs_30d);
    EXPECT_EQ(unlisted.spread, 1.2);
}

TEST(ChartIndicators, WithAHistory) {
    std::vector<std::int64_t> hours;
    for (int i = 1; i <= 30; ++i)
        hours.push_back(100 * i);
    std::vector<std::int64_t> closes;
    for (int i = 1; i <= 14; ++i)
        closes.push_back(10 * i);
    V2ItemHistory h = history_with(hours, closes);
    h.depth = {{.price = 100, .units = 5, .cumulative = 5},
               {.price = 110, .units = 3, .cumulative = 8},
               {.price = 111, .units = 2, .cumulative = 10}};
    const ChartIndicators c = chart_indicators(stats_row(), &h);
    // The last 24 hours: 700 to 3,000 copper, mean 1,850.
    EXPECT_EQ(c.sma_24h, 1'850.0);
    EXPECT_EQ(c.sma_7d, 110.0);  // 80 to 140
    EXPECT_EQ(c.sma_14d, 75.0);  // 10 to 140
    // Seed 40 (10 to 70), then +10 a day with a = 0.25 on a straight line: 50, 60, ... 110.
    EXPECT_EQ(c.ema_7d, 110.0);
    EXPECT_EQ(c.ema_14d, 75.0);
    ASSERT_TRUE(c.band_14d);
    // Variance of 10 to 140 in steps of 10: 100 * (14 * 14 - 1) / 12 = 1,625.
    const double s = 2 * std::sqrt(1'625.0);
    EXPECT_EQ(c.band_14d->time, h.daily.back().day);
    EXPECT_DOUBLE_EQ(c.band_14d->middle, 75);
    EXPECT_DOUBLE_EQ(c.band_14d->upper, 75 + s);
    EXPECT_EQ(c.band_14d->lower, 0);  // 75 - 80.6 stops at 0
    // 100 * 1.1 is a hair above 110 in doubles: the row at 110 counts, the one at 111 does not.
    EXPECT_EQ(c.near_lowest_units, 8);
    EXPECT_DOUBLE_EQ(c.near_lowest_share, 80.0);
}

TEST(ChartIndicators, ShortHistories) {
    // Six days: no 7-day figures; thirteen: no 14-day ones; 23 hours: no 24-hour average.
    const ChartIndicators six =
        chart_indicators(stats_row(), &static_cast<const V2ItemHistory&>(history_with({}, {1, 2, 3, 4, 5, 6})));
    EXPECT_FALSE(six.sma_7d || six.ema_7d || six.sma_14d || six.ema_14d || six.band_14d || six.sma_24h);
    const V2ItemHistory thirteen = history_with(std::vector<std::int64_t>(23, 5), std::vector<std::int64_t>(13, 9));
    const ChartIndicators c = chart_indicators(stats_row(), &thirteen);
    EXPECT_EQ(c.sma_7d, 9.0);
    EXPECT_EQ(c.ema_7d, 9.0);
    EXPECT_FALSE(c.sma_14d || c.ema_14d || c.band_14d || c.sma_24h);
    // Depth with no units listed: shares stay 0.
    V2ItemHistory empty_depth;
    empty_depth.depth = {{.price = 5, .units = 0}};
    EXPECT_EQ(chart_indicators(stats_row(), &empty_depth).near_lowest_share, 0);
}

// Figures far outside the server's ranges are bounded: every indicator stays finite.
TEST(ChartIndicators, ExtremeFiguresStayFinite) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    V2SummaryItem row;
    row.columns = {7, big, big, small, big, big, big, big, small, big, big, small, big, small, big, big};
    V2ItemHistory h = history_with(std::vector<std::int64_t>(30, big), std::vector<std::int64_t>(20, big));
    h.daily[3].close = small;
    for (int i = 0; i < 200; ++i)
        h.depth.push_back({.price = big, .units = big});
    const ChartIndicators c = chart_indicators(row, &h);
    for (const double v :
         {*c.deal_vs_14d, *c.spread, c.change_24h, c.change_7d, c.change_30d, c.volatility_30d, *c.sma_24h, *c.sma_7d,
          *c.sma_14d, *c.ema_7d, *c.ema_14d, c.band_14d->upper, c.band_14d->lower, c.near_lowest_share}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
    }
    EXPECT_FALSE(c.deal_vs_30d);  // the 30-day average was below 0, bounded to 0
    EXPECT_EQ(c.sma_24h, 10'000'000'000'000.0);
    EXPECT_EQ(c.near_lowest_units, 200 * 1'000'000'000'000);
    EXPECT_EQ(c.high_30d, 0);
}

}  // namespace
}  // namespace lw
