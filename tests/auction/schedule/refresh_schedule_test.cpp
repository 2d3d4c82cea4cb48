/*
 * Fixes the timing rules for asking for new auction data and for the time span a chart shows. A
 * RefreshSchedule keeps a jitter, the next poll time and a count of unchanged answers, and
 * next_poll_time updates the last two from each PollInfo, so the order of calls matters. The chart
 * helpers keep no state and depend on their arguments alone. The clock is passed in as a number
 * throughout, which lets the tests expect exact values.
 */
#include "auction/schedule/refresh_schedule.h"

#include <gtest/gtest.h>

#include <limits>

namespace hub {
namespace {

constexpr double now = 1'700'000'000;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Takes the announced refresh first, unlike PollInfo, where it comes last. The leading true marks
// a request that was made; the "not asked" cases set it to false.
PollInfo answer(double next_refresh, double updated = 0, bool unchanged = false) {
    return PollInfo{true, unchanged, updated, next_refresh};
}

TEST(RefreshSchedule, JitterIsBounded) {
    struct Case {
        double given;
        double kept;
    };
    // Jitter is held between 0 and 120 seconds. Values that are not finite become 0, so positive
    // infinity does not turn into 120.
    const Case cases[] = {{-5, 0}, {500, 120}, {nan, 0}, {inf, 0}, {-inf, 0}, {45, 45}, {120, 120}, {0, 0}};
    for (const Case& c : cases) {
        const RefreshSchedule s(c.given);
        EXPECT_EQ(s.jitter, c.kept) << c.given;
        EXPECT_EQ(s.next, 0);
        EXPECT_EQ(s.retries, 0);
    }
}

TEST(RefreshSchedule, NextPollTable) {
    struct Case {
        const char* what;
        PollInfo info;
        double next;
    };
    // An announced time ahead is capped at an hour and the jitter is added after the cap, so 7200
    // gives 3600 + 45. Without one, an hour is counted from the last update: 600 seconds ago
    // leaves 3000, plus 45. The fallbacks of 3600 and 300 carry no jitter. An announcement equal
    // to now already counts as passed.
    const Case cases[] = {
        {"not asked", PollInfo{false, false, now - 10, now + 600}, now + 3600},
        {"not asked, 304 flag", PollInfo{false, true, 0, now - 600}, now + 3600},
        {"announced soon", answer(now + 600), now + 600 + 45},
        {"announced late", answer(now + 7200), now + 3600 + 45},
        {"announced exactly an hour on", answer(now + 3600), now + 3600 + 45},
        {"no announcement, updated recently", answer(0, now - 600), now + 3000 + 45},
        {"neither announced nor updated", answer(0, 0), now + 3600},
        {"announced passed, new answer", answer(now - 10), now + 3600},
        {"announced passed, 304", answer(now - 10, 0, true), now + 300},
        {"announced now, 304", answer(now, 0, true), now + 300},
        {"nothing known, 304", answer(0, 0, true), now + 3600},
    };
    for (const Case& c : cases) {
        // A new schedule for each case keeps the retry count of one from lengthening the wait of
        // the next.
        RefreshSchedule s(45);
        EXPECT_EQ(s.next_poll_time(c.info, now), c.next) << c.what;
        EXPECT_EQ(s.next, c.next) << c.what;
    }
}

TEST(RefreshSchedule, UnchangedAnswersBackOffThenFallBackToHourly) {
    RefreshSchedule s(30);
    const PollInfo stale = answer(now - 100, 0, true);
    // The wait doubles from 300 to 1200 over three unchanged answers. The fourth falls back to an
    // hour and clears the count, so the fifth starts at 300 again.
    const double expected[] = {300, 600, 1200, 3600, 300};
    const int retries[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.next_poll_time(stale, now), now + expected[i]) << i;
        EXPECT_EQ(s.retries, retries[i]) << i;
    }
}

TEST(RefreshSchedule, EveryOtherOutcomeResetsTheRetries) {
    const PollInfo stale = answer(now - 100, 0, true);
    const PollInfo others[] = {PollInfo{}, answer(now + 600), answer(now - 100)};
    for (const PollInfo& other : others) {
        RefreshSchedule s(0);
        s.next_poll_time(stale, now);
        s.next_poll_time(stale, now);
        ASSERT_EQ(s.retries, 2);
        s.next_poll_time(other, now);
        EXPECT_EQ(s.retries, 0);
        // Without the reset this third stale answer would wait 1200 seconds.
        EXPECT_EQ(s.next_poll_time(stale, now), now + 300);
    }
}

TEST(RefreshSchedule, SecondsUntilPollIsAtLeastOne) {
    RefreshSchedule s(0);
    s.next_poll_time(answer(now + 600), now);
    EXPECT_EQ(s.seconds_until_poll(now), 600);
    EXPECT_EQ(s.seconds_until_poll(now + 600), 1);
    EXPECT_EQ(s.seconds_until_poll(now + 599.5), 1);
    EXPECT_EQ(s.seconds_until_poll(now + 10'000), 1);
    // NaN compares false with everything, so a plain "less than 1" test would let it through; the
    // result must still be 1.
    EXPECT_EQ(s.seconds_until_poll(nan), 1);
}

TEST(ChartWindows, LabelsAndLengths) {
    struct Case {
        int window;
        const char* label;
        double seconds;
    };
    // An index outside 0 to 3, negative ones included, falls back to the 24h window.
    const Case cases[] = {{0, "24h", 86400}, {1, "7d", 604800},  {2, "14d", 1209600}, {3, "30d", 2592000},
                          {4, "24h", 86400}, {-1, "24h", 86400}, {1000, "24h", 86400}};
    for (const Case& c : cases) {
        EXPECT_EQ(window_label(c.window), c.label) << c.window;
        EXPECT_EQ(window_seconds(c.window), c.seconds) << c.window;
    }
}

TEST(ChartWindows, Ranges) {
    constexpr double day = 86'400;
    struct Case {
        const char* what;
        double latest;
        double length;
        double start;
        double end;
    };
    // The range ends at the latest data but not after now, and its length is held between an hour
    // and 30 days. The start may not lie more than 30 days before now: 30 days ending 10 days ago
    // would begin at day 40 and is cut to day 30. If the data itself is older than that, start and
    // end meet at the data's time and the range is empty.
    const Case cases[] = {
        {"no data ends now", 0, day, now - day, now},
        {"data ends an hour ago", now - 3600, day, now - 3600 - day, now - 3600},
        {"data in the future ends now", now + 500, day, now - day, now},
        {"short length is an hour", now, 600, now - 3600, now},
        {"long length is 30 days", now, 90 * day, now - 30 * day, now},
        {"NaN length is 30 days", now, nan, now - 30 * day, now},
        {"infinite length is 30 days", now, inf, now - 30 * day, now},
        {"30 days ending 10 days ago start 30 days ago", now - 10 * day, 30 * day, now - 30 * day, now - 10 * day},
        {"data older than 30 days", now - 40 * day, day, now - 40 * day, now - 40 * day},
    };
    for (const Case& c : cases) {
        const auto [start, end] = chart_range(c.latest, now, c.length);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
    }
}

}  // namespace
}  // namespace hub
