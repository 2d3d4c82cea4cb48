/*
 * Checks how an item's hourly and daily price rows become the data a price chart draws, and how
 * that data is read back for the legend and the mouse. Small builders place rows at fixed offsets
 * from one noon, so expected ranges, averages and bars can be worked out by hand. Most cases pass
 * a history through price_chart_data, and the legend cases feed its result on to legend_entries.
 * The hover cases fill a PriceChartData directly and so don't depend on the range rules. Times are
 * in seconds and days start at UTC midnight, while hour labels follow the local zone, so those
 * cases set a zone first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/price_chart_data.h"
#include "ui/theme/colors.h"

namespace hubui::auc {
namespace {

using test::day;
using test::hour;
using test::march_4;
using test::ScopedZone;

// Half a day away from a UTC day boundary, so a range counted back from now starts in the middle
// of a day, while one that ends with a past day's row ends at midnight.
constexpr double noon = march_4 + 12 * hour;

// Prices are in copper. A lowest of 0 counts as no price, so rows built with the default leave the
// price axis to the other series.
lw::V2HourRow hour_row(double time, std::int64_t market, std::int64_t lowest = 0, std::int64_t listed = 0,
                       std::int64_t turnover = 0) {
    lw::V2HourRow row;
    row.time = time;
    row.market = market;
    row.lowest = lowest;
    row.listed = listed;
    row.turnover = turnover;
    return row;
}

lw::V2DayRow day_row(double start, std::int64_t open, std::int64_t high, std::int64_t low, std::int64_t close,
                     std::int64_t listed = 0, std::int64_t turnover = 0) {
    lw::V2DayRow row;
    row.day = start;
    row.open = open;
    row.high = high;
    row.low = low;
    row.close = close;
    row.listed = listed;
    row.turnover = turnover;
    return row;
}

// 48 hours up to an hour before noon; row i's market price is 100 × (i + 1), its lowest 50 less.
lw::V2ItemHistory two_days_of_hours() {
    lw::V2ItemHistory history;
    for (int i = 0; i < 48; ++i) {
        const auto price = static_cast<std::int64_t>(100 * (i + 1));
        // Rows go in oldest first. Row 23 is 25 hours before noon, with price 2400, supply 240 and
        // turnover 23; several expected values below start from it.
        history.hourly.push_back(hour_row(noon - hour * (48 - i), price, price - 50, 10 * (i + 1), i));
    }
    return history;
}

// Forty days up to yesterday, closing at 1000 × (i + 1).
lw::V2ItemHistory forty_days() {
    lw::V2ItemHistory history;
    for (int i = 0; i < 40; ++i) {
        const auto close = static_cast<std::int64_t>(1000 * (i + 1));
        // Row 39 is yesterday and closes at 40,000. Supply and turnover are the same in each row,
        // so the daily bars differ only in their edges.
        history.daily.push_back(day_row(march_4 - day * (40 - i), close, close + 100, close - 100, close, 5, 2));
    }
    return history;
}

// The member defaults turn everything on. Where the flags are written out below, their order is
// candles, market, lowest, SMA, EMA.
constexpr PriceSeries all_series;

TEST(PriceChartData, WithoutAHistoryOnlyTheRangeIsSet) {
    // 7 is a window number without a length of its own; it has to fall back to one day, as 0 does.
    for (int window : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(window);
        const PriceChartData data = price_chart_data(nullptr, noon, window, all_series);
        const double length = window == 1 ? 7 * day : window == 2 ? 14 * day : window == 3 ? 30 * day : day;
        EXPECT_EQ(data.range_end, noon);
        EXPECT_EQ(data.range_start, noon - length);
        EXPECT_TRUE(data.hourly_rows.empty() && data.daily_rows.empty() && data.bars.empty());
        EXPECT_EQ(data.price_min, 0);
        EXPECT_EQ(data.price_max, 0);
    }
}

TEST(PriceChartData, HourlyWindowEndsAtTheNewestHour) {
    const lw::V2ItemHistory history = two_days_of_hours();
    const PriceChartData data = price_chart_data(&history, noon, 0, all_series);
    // The range is anchored to the newest row, not to now, so the 24 hours are counted back from
    // 11 AM.
    EXPECT_EQ(data.range_end, noon - hour);
    EXPECT_EQ(data.range_start, noon - 25 * hour);
    // Both ends are inside: rows 23 to 47.
    ASSERT_EQ(data.hourly_rows.size(), 25u);
    EXPECT_EQ(data.hourly_rows.front().time, noon - 25 * hour);
    EXPECT_EQ(data.hourly_rows.back().time, noon - hour);

    // The averages run over the whole history: the first visible point averages rows 0 to 23.
    ASSERT_EQ(data.sma_points.size(), 25u);
    // Rows 0 to 23 cost 100 to 2400, which averages 1250; the last point takes rows 24 to 47, 2500
    // to 4800, and gives 3650. Averaging only the visible rows would leave the left of the chart
    // without a line.
    EXPECT_EQ(data.sma_points.front(), (lw::SeriesPoint{noon - 25 * hour, 1250}));
    EXPECT_EQ(data.sma_points.back(), (lw::SeriesPoint{noon - hour, 3650}));
    ASSERT_EQ(data.ema_points.size(), 25u);
    // The first EMA point equals the SMA there, as it does when the plain average of the first 24
    // prices is the seed.
    EXPECT_EQ(data.ema_points.front(), (lw::SeriesPoint{noon - 25 * hour, 1250}));

    // An hour's bar is the hour around it, cut by the range.
    ASSERT_EQ(data.bars.size(), 25u);
    // Row 23 sits on the range's start, so only the half hour after it is left. Bars in the middle
    // keep a full hour, and the newest loses its right half.
    EXPECT_EQ(data.bars.front(), (VolumeBar{noon - 25 * hour, noon - 24.5 * hour, 240, 23}));
    EXPECT_EQ(data.bars[1], (VolumeBar{noon - 24.5 * hour, noon - 23.5 * hour, 250, 24}));
    EXPECT_EQ(data.bars.back(), (VolumeBar{noon - 1.5 * hour, noon - hour, 480, 47}));
    EXPECT_EQ(data.peak_supply, 480);
    EXPECT_EQ(data.peak_turnover, 47);
}

TEST(PriceChartData, PriceAxisFollowsTheShownSeries) {
    const lw::V2ItemHistory history = two_days_of_hours();
    struct Case {
        const char* what;
        PriceSeries shown;
        double min, max;
    };
    // In range: market 2400..4800, lowest 2350..4750, both averages from 1250; 8 % of the span added.
    const std::vector<Case> cases = {
        {"everything", all_series, 1250 - 284, 4800 + 284},
        {"market only", {false, true, false, false, false}, 2400 - 192, 4800 + 192},
        {"lowest only", {false, false, true, false, false}, 2350 - 192, 4750 + 192},
        {"nothing shown still follows the market", {false, false, false, false, false}, 2400 - 192, 4800 + 192},
        {"candles without days follow the market", {true, false, false, false, false}, 2400 - 192, 4800 + 192},
    };
    for (const Case& c : cases) {
        // With everything shown the span is 4800 - 1250 = 3550, so the margin is 284; the market
        // alone spans 2400 and gets 192. A hidden series must not stretch the axis.
        SCOPED_TRACE(c.what);
        const PriceChartData data = price_chart_data(&history, noon, 0, c.shown);
        EXPECT_DOUBLE_EQ(data.price_min, c.min);
        EXPECT_DOUBLE_EQ(data.price_max, c.max);
    }
}

TEST(PriceChartData, FlatAndLowPricesGetRoomButStayAboveZero) {
    struct Case {
        std::vector<std::int64_t> markets;
        double min, max;
    };
    // The lowest price is 0 in both rows, so the market sets the axis. For 10 and 1000 the margin
    // is 8 % of 990 = 79.2, which would put the lower end at -69.2, so it stops at 0. For 10 and
    // 10, 5 % is only 0.5, so one copper is used. 0 and 500 count as a flat 500, with 25 on each
    // side.
    const std::vector<Case> cases = {
        {{1000, 1000}, 950, 1050},  // 5 % of the price on each side
        {{10, 10}, 9, 11},          // at least one copper
        {{1, 1}, 0, 2},
        {{10, 1000}, 0, 1000 + 79.2},  // the margin would go below 0
        {{0, 0}, 0, 1},                // no price at all
        {{0, 500}, 475, 525},          // zero is no price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.markets.front() << ", " << c.markets.back());
        lw::V2ItemHistory history;
        history.hourly.push_back(hour_row(noon - 2 * hour, c.markets.front(), 0));
        history.hourly.push_back(hour_row(noon - hour, c.markets.back(), 0));
        const PriceChartData data = price_chart_data(&history, noon, 0, all_series);
        EXPECT_DOUBLE_EQ(data.price_min, c.min);
        EXPECT_DOUBLE_EQ(data.price_max, c.max);
    }
}

TEST(PriceChartData, DailyWindowShowsDaysAndTheirAverages) {
    const lw::V2ItemHistory history = forty_days();
    const PriceChartData data = price_chart_data(&history, noon, 3, all_series);
    // The newest day ends at midnight; thirty days before now is the earliest the chart goes.
    EXPECT_EQ(data.range_end, march_4);
    // Thirty days back from the midnight end would be 30.5 days before now, so the limit takes off
    // twelve hours and the range is 29.5 days long.
    EXPECT_EQ(data.range_start, noon - 30 * day);
    // Days that end after the start: February 3 to March 3.
    ASSERT_EQ(data.daily_rows.size(), 30u);
    // This day starts before the range but ends half a day into it, so it stays.
    EXPECT_EQ(data.daily_rows.front().day, march_4 - 30 * day);
    EXPECT_TRUE(data.hourly_rows.empty());

    // A 7-day average sits at the end of its last day.
    ASSERT_EQ(data.sma_points.size(), 30u);
    // The first visible day is row 10. Its average takes rows 4 to 10, closing at 5000 to 11,000,
    // so days left of the range count too; the last takes 34,000 to 40,000.
    EXPECT_EQ(data.sma_points.front(), (lw::SeriesPoint{march_4 - 29 * day, 8000}));
    EXPECT_EQ(data.sma_points.back(), (lw::SeriesPoint{march_4, 37000}));
    EXPECT_EQ(data.ema_points.size(), 30u);

    // The first day's bar begins where the range does.
    ASSERT_EQ(data.bars.size(), 30u);
    EXPECT_EQ(data.bars.front(), (VolumeBar{noon - 30 * day, march_4 - 29 * day, 5, 2}));
    EXPECT_EQ(data.bars.back(), (VolumeBar{march_4 - day, march_4, 5, 2}));

    // Candles reach from the first day's low 10,900 to the last day's high 40,100.
    EXPECT_DOUBLE_EQ(data.price_min, 8000 - (40100 - 8000) * 0.08);
    // The lower end comes from the first average, 8000, which lies below every visible candle. The
    // span of 32,100 gives a margin of 2568.
    EXPECT_DOUBLE_EQ(data.price_max, 40100 + (40100 - 8000) * 0.08);
}

TEST(PriceChartData, DaysOnlyInAnHourlyWindow) {
    lw::V2ItemHistory history;
    for (int i = 4; i >= 0; --i)
        history.daily.push_back(day_row(march_4 - i * day, 2000, 2100, 900, 1000));
    const PriceChartData data = price_chart_data(&history, noon, 0, all_series);
    // Today's row makes the newest data tomorrow's midnight, which now cuts.
    EXPECT_EQ(data.range_end, noon);
    EXPECT_EQ(data.range_start, noon - day);
    // Yesterday's row ends twelve hours into the range and today's is still running; the day
    // before ended twelve hours too early.
    ASSERT_EQ(data.daily_rows.size(), 2u);
    EXPECT_EQ(data.daily_rows.front().day, march_4 - day);
    // Hourly bars and hourly averages need hours.
    EXPECT_TRUE(data.bars.empty());
    EXPECT_TRUE(data.sma_points.empty());
    // The candles alone set the axis: 900 to 2100 is a span of 1200, so the margin is 96 and the
    // lower end 804.
    EXPECT_DOUBLE_EQ(data.price_min, 900 - 1200 * 0.08);
}

TEST(PriceChartData, NothingOlderThanThirtyDays) {
    lw::V2ItemHistory history;
    history.hourly.push_back(hour_row(noon - 31 * day, 500, 400));
    // This day ends a day and a half before the earliest possible start, so not even its end
    // reaches into the chart.
    history.daily.push_back(day_row(march_4 - 32 * day, 500, 600, 400, 500));
    const PriceChartData data = price_chart_data(&history, noon, 3, all_series);
    EXPECT_TRUE(data.hourly_rows.empty());
    EXPECT_TRUE(data.daily_rows.empty());
    EXPECT_TRUE(data.bars.empty());
}

TEST(PriceChartData, LegendNamesTheShownSeriesThatHaveData) {
    lw::V2ItemHistory history = two_days_of_hours();
    history.daily.push_back(day_row(march_4 - day, 2000, 2100, 900, 1000));
    const auto labels = [](const std::vector<LegendEntry>& entries) {
        std::vector<QString> out;
        for (const LegendEntry& entry : entries)
            out.push_back(entry.label);
        return out;
    };

    const PriceChartData hourly = price_chart_data(&history, noon, 0, all_series);
    // The last argument chooses the averages' labels: false gives 24h, true gives 7d.
    const std::vector<LegendEntry> entries = legend_entries(hourly, all_series, false);
    EXPECT_EQ(labels(entries), (std::vector<QString>{"Daily OHLC", "Market", "Lowest", "SMA 24h", "EMA 24h"}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[0].boxed);
    EXPECT_EQ(entries[0].colour, theme::up);
    EXPECT_EQ(entries[1].style, Qt::SolidLine);
    EXPECT_EQ(entries[1].colour, theme::chartMarket);
    EXPECT_EQ(entries[2].style, Qt::DashLine);
    EXPECT_EQ(entries[2].colour, theme::chartLowest);
    EXPECT_EQ(entries[3].colour, theme::chartSma);
    EXPECT_EQ(entries[4].style, Qt::DotLine);
    EXPECT_EQ(entries[4].colour, theme::chartEma);
    EXPECT_FALSE(entries[1].boxed || entries[2].boxed || entries[3].boxed || entries[4].boxed);

    const PriceSeries no_candles_no_lowest{false, true, false, true, true};
    EXPECT_EQ(labels(legend_entries(hourly, no_candles_no_lowest, false)),
              (std::vector<QString>{"Market", "SMA 24h", "EMA 24h"}));

    // Forty days have averages but no hours.
    const lw::V2ItemHistory days = forty_days();
    // The daily averages come from the closes, so they have entries even though market and lowest,
    // which need hours, do not.
    EXPECT_EQ(labels(legend_entries(price_chart_data(&days, noon, 2, all_series), all_series, true)),
              (std::vector<QString>{"Daily OHLC", "SMA 7d", "EMA 7d"}));
    EXPECT_TRUE(legend_entries(price_chart_data(nullptr, noon, 2, all_series), all_series, true).empty());
}

TEST(NearestHourlyRow, SmallestDistanceFirstOnATie) {
    const std::vector<lw::V2HourRow> rows = {hour_row(100, 1), hour_row(200, 1), hour_row(300, 1)};
    struct Case {
        double t;
        int row;
    };
    // 150 and 250 lie exactly between two rows and go to the earlier one. Times beyond either end
    // stick to the outermost row.
    for (const Case& c : std::vector<Case>{{0, 0}, {149, 0}, {150, 0}, {151, 1}, {250, 1}, {299, 2}, {1e9, 2}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(nearest_hourly_row(rows, c.t), c.row);
    }
    // -1 stands for no row, because 0 is a valid index.
    EXPECT_EQ(nearest_hourly_row({}, 100), -1);
}

TEST(DailyRowAt, TheDayHoldingTheTimeElseTheNearestMiddayWithoutHours) {
    // Two days in a row, a missing day, then a fourth.
    const std::vector<lw::V2DayRow> days = {day_row(march_4, 1, 1, 1, 1), day_row(march_4 + day, 1, 1, 1, 1),
                                            day_row(march_4 + 3 * day, 1, 1, 1, 1)};
    struct Case {
        const char* what;
        double t;
        bool hourly_empty;
        int row;
    };
    // The middays lie 0.5, 1.5 and 3.5 days after March 4 begins. 2.5 is one day from both the
    // second and the third, so the earlier wins; 2.6 is 1.1 from one and 0.9 from the other.
    const std::vector<Case> cases = {
        {"its start", march_4, false, 0},
        {"its last second", march_4 + day - 1, false, 0},
        {"the next midnight belongs to the next day", march_4 + day, false, 1},
        {"a missing day with hours to show", march_4 + 2.5 * day, false, -1},
        {"a missing day without hours: the nearest midday, the first on a tie", march_4 + 2.5 * day, true, 1},
        {"nearer to the fourth day's midday", march_4 + 2.6 * day, true, 2},
        {"before all days with hours", march_4 - 1, false, -1},
        {"before all days without hours", march_4 - 1, true, 0},
        {"after all days without hours", march_4 + 10 * day, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(daily_row_at(days, c.hourly_empty, c.t), c.row);
    }
    EXPECT_EQ(daily_row_at({}, true, march_4), -1);
}

// One day shown whole: hours every hour, and the day itself.
PriceChartData one_day(bool with_hours, bool with_day) {
    // The loop below includes hour 24, so there are 25 hours and the last sits on the range's end,
    // where the day is already over.
    PriceChartData data;
    data.range_start = march_4;
    data.range_end = march_4 + day;
    if (with_hours)
        for (int h = 0; h <= 24; ++h)
            data.hourly_rows.push_back(hour_row(march_4 + h * hour, 1'234'567, 1'200'000, 12'345, 67));
    // 10,000 copper make a gold and 100 a silver. The close of 1,100,005 is 110 gold and 5 copper,
    // which checks that an empty silver part is left out.
    if (with_day) data.daily_rows.push_back(day_row(march_4, 1'000'000, 1'500'000, 90'000, 1'100'005, 4'321, 89));
    return data;
}

TEST(HoverLines, HourThenItsDay) {
    const ScopedZone zone("UTC");
    // The mouse position is a fraction of the range, so 0.5 of this day is noon.
    EXPECT_EQ(hover_lines(one_day(true, true), 0.5),
              (QStringList{"Mar 4, 12:00 PM", "Market 123g 45s 67c", "Lowest 120g", "Listed Supply 12,345",
                           "Est. Turnover 67", "Day open 100g, close 110g 5c", "Day high 150g, low 9g"}));
    // The nearest hour, not the one before the mouse.
    EXPECT_EQ(hover_lines(one_day(true, true), (9.6 * hour) / day).front(), "Mar 4, 10:00 AM");
    // The hour at the next midnight lies in no day that is shown.
    EXPECT_EQ(hover_lines(one_day(true, true), 1.0).size(), 5);
    // Five lines are the hour's own; the two about the day are missing when there is no day row.
    EXPECT_EQ(hover_lines(one_day(true, false), 0.5).size(), 5);
}

TEST(HoverLines, DayAloneIsAUtcDay) {
    const ScopedZone zone("UTC");
    // A quarter into the range is 6 AM, but without hours the whole day is read out, so the supply
    // is marked as an average.
    EXPECT_EQ(hover_lines(one_day(false, true), 0.25),
              (QStringList{"Mar 4 (UTC day)", "Day open 100g, close 110g 5c", "Day high 150g, low 9g",
                           "Listed Supply 4,321 (day average)", "Est. Turnover 89"}));
}

TEST(HoverLines, HoursInLocalTimeDaysInUtc) {
    // Eight hours west of Greenwich noon is 4 AM, and the UTC day started the evening before.
    const ScopedZone zone("XST+8");
    // In a POSIX zone string the number is what must be added to local time to reach UTC, so +8
    // lies west of Greenwich.
    EXPECT_EQ(hover_lines(one_day(true, true), 0.5).front(), "Mar 4, 4:00 AM");
    EXPECT_EQ(hover_lines(one_day(true, true), 0.0).front(), "Mar 3, 4:00 PM");
    // The day keeps its UTC date; turning its start into local time would name March 3.
    EXPECT_EQ(hover_lines(one_day(false, true), 0.0).front(), "Mar 4 (UTC day)");
}

TEST(HoverLines, NoneWithoutAMouseOrRows) {
    // -1 is the position the chart reports while the mouse is over neither panel.
    EXPECT_TRUE(hover_lines(one_day(true, true), -1).isEmpty());
    EXPECT_TRUE(hover_lines(one_day(false, false), 0.5).isEmpty());
    // A day's middle is far away, yet without hours it is the day that is read out.
    PriceChartData far = one_day(false, true);
    far.range_start = march_4 + 5 * day;
    far.range_end = march_4 + 6 * day;
    // The mouse is at noon on March 9, five days from the row's midday. The fallback to the
    // nearest day has no distance limit.
    EXPECT_EQ(hover_lines(far, 0.5).size(), 5);
}

}  // namespace
}  // namespace hubui::auc
