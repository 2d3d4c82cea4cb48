/*
 * Checks where chart axes put their ticks and what the labels say: round values between two ends,
 * money texts without repeats, time ticks counted from local midnight, and day ticks on UTC
 * midnights. The time and day tests are tables, run through expect_time_ticks and
 * expect_day_ticks, which compare positions and labels and name the failing case. Local time comes
 * from TZ, which belongs to the whole process, so a ScopedZone has to be in place before ticks are
 * computed and stay until they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/ui/auction/charts/chart_test_support.h"
#include "ui/auction/charts/chart_ticks.h"

namespace hubui::auc {
namespace {

using test::day;
using test::hour;
using test::march_4;
using test::ScopedZone;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

std::vector<QString> labels_of(const std::vector<TimeTick>& ticks) {
    std::vector<QString> labels;
    for (const TimeTick& tick : ticks)
        labels.push_back(tick.label);
    return labels;
}

std::vector<double> times_of(const std::vector<TimeTick>& ticks) {
    std::vector<double> times;
    for (const TimeTick& tick : ticks)
        times.push_back(tick.time);
    return times;
}

TEST(NiceTicks, RoundStepsBetweenTheEnds) {
    struct Case {
        double min, max;
        int count;
        std::vector<double> ticks;
    };
    // In these cases the range divided by the count is rounded up to 1, 2 or 5 times a power of
    // ten. From -250 to 730 in 4 that is 245, so the step is 500 and only the multiples 0 and 500
    // lie inside. The count is therefore no promise of how many ticks come back: 0 to 10 in 5
    // gives six.
    const std::vector<Case> cases = {
        {0, 10, 5, {0, 2, 4, 6, 8, 10}},
        {0, 1000, 3, {0, 500, 1000}},
        {0.5, 9.5, 4, {5}},
        {-250, 730, 4, {0, 500}},
        {-620, 1120, 4, {-500, 0, 500, 1000}},
        {1, 7, 1, {}},  // a step of 10: its first multiple, 10, lies past the end
        {0, 1, 10, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
        // The last value lands a hair above 0.3 and still counts.
        {0, 0.3, 3, {0, 0.1, 0.2, 0.3}},
        {9'500'000, 10'500'000, 4, {9'500'000, 10'000'000, 10'500'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << " in " << c.count);
        const std::vector<double> got = nice_ticks(c.min, c.max, c.count);
        // The loop indexes both lists, so different lengths have to end the test here.
        ASSERT_EQ(got.size(), c.ticks.size());
        // The tolerance grows with the value but never drops below 1e-9: at 10,500,000 it is about
        // 0.01.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.ticks[i], 1e-9 * std::max(1.0, std::abs(c.ticks[i])));
    }
}

TEST(NiceTicks, NothingWithoutARangeOrCount) {
    EXPECT_TRUE(nice_ticks(5, 5, 3).empty());
    EXPECT_TRUE(nice_ticks(6, 5, 3).empty());
    EXPECT_TRUE(nice_ticks(0, 10, 0).empty());
    EXPECT_TRUE(nice_ticks(0, 10, -2).empty());
    // NaN compares false with everything, so a check for max <= min alone would let it through.
    EXPECT_TRUE(nice_ticks(nan, 10, 3).empty());
    EXPECT_TRUE(nice_ticks(0, inf, 3).empty());
}

TEST(NiceTicks, AtMostSixtyFour) {
    // The step is 1, which would make 1001 ticks; the list is cut after the first 64, so it ends
    // at 63 and not at the end of the range.
    const std::vector<double> ticks = nice_ticks(0, 1000, 1000);
    ASSERT_EQ(ticks.size(), 64u);
    EXPECT_EQ(ticks.front(), 0);
    EXPECT_EQ(ticks.back(), 63);
}

// Amounts are in copper, 100 to a silver and 10,000 to a gold. A blank keeps its place, so labels
// still match ticks by index. The third value is blank although the entry before it is too: the
// comparison is with the last text, not with the last label stored.
TEST(MoneyAxisLabels, ARepeatedTextIsLeftEmpty) {
    // 100g, 100.005g and 100.01g all read "100g"; 101g reads differently again.
    EXPECT_EQ(money_axis_labels({1'000'000, 1'000'050, 1'000'100, 1'010'000}),
              (std::vector<QString>{QStringLiteral("100g"), QString(), QString(), QStringLiteral("101g")}));
    EXPECT_EQ(money_axis_labels({0, 50, 100}),
              (std::vector<QString>{QStringLiteral("0c"), QStringLiteral("50c"), QStringLiteral("1s")}));
    // Only neighbours count: a text may come back after another one.
    EXPECT_EQ(money_axis_labels({-50, 0, 50}),
              (std::vector<QString>{QStringLiteral("-50c"), QStringLiteral("0c"), QStringLiteral("50c")}));
    EXPECT_TRUE(money_axis_labels({}).empty());
}

struct TimeCase {
    const char* what;
    double start, end, width;
    std::vector<double> times;
    std::vector<QString> labels;
};

void expect_time_ticks(const std::vector<TimeCase>& cases) {
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TimeTick> ticks = time_ticks(c.start, c.end, c.width);
        // Exact comparison works because the expected times are whole seconds, which a double
        // holds without rounding at this size.
        EXPECT_EQ(times_of(ticks), c.times);
        EXPECT_EQ(labels_of(ticks), c.labels);
    }
}

TEST(TimeTicks, StepsAndLabelsInUtc) {
    // The guard needs a name: a temporary would put the old zone back at the end of this line.
    const ScopedZone zone("UTC");
    // Steps count from the midnight before the start, and ticks outside the range are dropped,
    // while both ends count as inside. The week begins at noon on March 4, so March 4 falls away,
    // March 6, 8 and 10 stay, and March 12 lies past the end. For 2000 days the step is still ten
    // days, so the last tick within 64 days is day 60.
    expect_time_ticks({
        {"six hours on 600 px: hourly",
         march_4 + 5 * hour,
         march_4 + 11 * hour,
         600,
         {march_4 + 5 * hour, march_4 + 6 * hour, march_4 + 7 * hour, march_4 + 8 * hour, march_4 + 9 * hour,
          march_4 + 10 * hour, march_4 + 11 * hour},
         {"5 AM", "6 AM", "7 AM", "8 AM", "9 AM", "10 AM", "11 AM"}},
        {"midnight is named by its date",
         march_4 - 1.5 * hour,
         march_4 + 2.5 * hour,
         400,
         {march_4 - hour, march_4, march_4 + hour, march_4 + 2 * hour},
         {"11 PM", "Mar 4", "1 AM", "2 AM"}},
        {"a day on 500 px: six hours",
         march_4 + 0.5 * hour,
         march_4 + day + 0.5 * hour,
         500,
         {march_4 + 6 * hour, march_4 + 12 * hour, march_4 + 18 * hour, march_4 + day},
         {"6 AM", "12 PM", "6 PM", "Mar 5"}},
        {"a week on 600 px: two days from the midnight before the start",
         march_4 + 12 * hour,
         march_4 + 7 * day + 12 * hour,
         600,
         {march_4 + 2 * day, march_4 + 4 * day, march_4 + 6 * day},
         {"Mar 6", "Mar 8", "Mar 10"}},
        {"thirty days on 100 px: ten days, both ends included",
         march_4,
         march_4 + 30 * day,
         100,
         {march_4, march_4 + 10 * day, march_4 + 20 * day, march_4 + 30 * day},
         {"Mar 4", "Mar 14", "Mar 24", "Apr 3"}},
        {"a narrow plot still fits two steps",
         march_4,
         march_4 + 2 * hour,
         10,
         {march_4, march_4 + hour, march_4 + 2 * hour},
         {"Mar 4", "1 AM", "2 AM"}},
        {"days stop at 64 days after the base",
         march_4,
         march_4 + 2000 * day,
         100,
         {march_4, march_4 + 10 * day, march_4 + 20 * day, march_4 + 30 * day, march_4 + 40 * day, march_4 + 50 * day,
          march_4 + 60 * day},
         {"Mar 4", "Mar 14", "Mar 24", "Apr 3", "Apr 13", "Apr 23", "May 3"}},
        {"an empty range", march_4, march_4, 600, {}, {}},
        {"a reversed range", march_4 + day, march_4, 600, {}, {}},
        {"not a number", nan, march_4, 600, {}, {}},
    });
}

TEST(TimeTicks, CountFromTheLocalMidnight) {
    // Half an hour off the hour, so that local hours fall between UTC hours.
    const ScopedZone zone("XST-5:30");
    // POSIX offsets count westwards, so -5:30 is ahead of UTC and march_4 reads 5:30 AM. The first
    // full hour, 6 AM, comes half an hour later, and each local midnight lies 5.5 hours before the
    // UTC one.
    expect_time_ticks({
        {"hours of the local clock",
         march_4,
         march_4 + 6 * hour,
         600,
         {march_4 + 0.5 * hour, march_4 + 1.5 * hour, march_4 + 2.5 * hour, march_4 + 3.5 * hour, march_4 + 4.5 * hour,
          march_4 + 5.5 * hour},
         {"6 AM", "7 AM", "8 AM", "9 AM", "10 AM", "11 AM"}},
        {"days start at local midnight",
         march_4,
         march_4 + 7 * day,
         600,
         {march_4 + 2 * day - 5.5 * hour, march_4 + 4 * day - 5.5 * hour, march_4 + 6 * day - 5.5 * hour},
         {"Mar 6", "Mar 8", "Mar 10"}},
    });
}

TEST(TimeTicks, DaysStayOnLocalMidnightsOverTheClockChange) {
    // Summer time begins on the second Sunday of March at 2 AM: March 10, 2024.
    const ScopedZone zone("EST5EDT,M3.2.0,M11.1.0");
    // Midnight in EST is 5 AM UTC. March 10 loses an hour at 2 AM, so the midnight of March 11
    // comes 47 hours after this one; adding 2 × 86,400 seconds would land on 1 AM.
    const double march_9_local = march_4 + 5 * day + 5 * hour;
    expect_time_ticks({
        {"the short day is 23 hours long",
         march_9_local,
         march_9_local + 2.5 * day,
         300,
         {march_9_local, march_9_local + day, march_9_local + 2 * day - hour},
         {"Mar 9", "Mar 10", "Mar 11"}},
    });
}

struct DayCase {
    const char* what;
    double first, last, width;
    std::vector<double> times;
    std::vector<QString> labels;
};

void expect_day_ticks(const std::vector<DayCase>& cases) {
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TimeTick> ticks = day_ticks(c.first, c.last, c.width);
        EXPECT_EQ(times_of(ticks), c.times);
        EXPECT_EQ(labels_of(ticks), c.labels);
    }
}

std::vector<DayCase> day_cases() {
    std::vector<double> every_third;
    std::vector<QString> every_third_labels;
    // The last k is 27, which gives March 31, so the label can be computed without crossing into
    // April.
    for (int k = 0; k < 30; k += 3) {
        every_third.push_back(march_4 + k * day);
        every_third_labels.push_back(QStringLiteral("Mar %1").arg(4 + k));
    }
    // Unlike time_ticks, day_ticks may put a tick before the first time: noon on March 4 gives
    // that day's midnight. Both end days count, so 400 days later makes 401 days, and with a
    // single slot the step covers them all and only the first is labelled.
    return {
        {"one day", march_4 + 12 * hour, march_4 + 12 * hour, 500, {march_4}, {"Mar 4"}},
        {"thirty days on 700 px: every third", march_4, march_4 + 29 * day, 700, every_third, every_third_labels},
        {"a second before midnight is the day before",
         march_4 - 1,
         march_4,
         700,
         {march_4 - day, march_4},
         {"Mar 3", "Mar 4"}},
        {"more than a year on one slot: the whole span as its step",
         march_4,
         march_4 + 400 * day,
         70,
         {march_4},
         {"Mar 4"}},
        {"no width still gives one slot", march_4, march_4 + 2 * day, 0, {march_4}, {"Mar 4"}},
        {"the last day before the first", march_4 + day, march_4, 700, {}, {}},
        {"not a number", nan, march_4, 700, {}, {}},
    };
}

TEST(DayTicks, UtcDaysWhateverTheZone) {
    {
        const ScopedZone zone("UTC");
        expect_day_ticks(day_cases());
    }
    {
        // West of Greenwich the local date of a UTC midnight is the day before.
        const ScopedZone zone("XST+8");
        // The table is the same as for UTC. Here march_4 is 4 PM on March 3, so a label made from
        // local time would read "Mar 3" and fail.
        expect_day_ticks(day_cases());
    }
}

}  // namespace
}  // namespace hubui::auc
