/*
 * Decides when to poll the server next and which time range a chart shows. next_poll_time stores
 * its result in the schedule and seconds_until_poll measures against it, so the first must run
 * before the second; retries carries the back-off step from one call to the next.
 */
#include "auction/schedule/refresh_schedule.h"

#include <algorithm>
#include <cmath>

namespace hub {
namespace {

struct ChartWindow {
    const char* label;
    double seconds;
};

constexpr ChartWindow chart_windows[chart_window_count] = {
    {"24h", 86'400}, {"7d", 604'800}, {"14d", 1'209'600}, {"30d", 2'592'000}};

constexpr double chart_min_length = 3'600;
constexpr double chart_max_length = 2'592'000;

// An index outside the table falls back to the 24h entry.
const ChartWindow& chart_window(int window) {
    return chart_windows[window >= 0 && window < chart_window_count ? window : 0];
}

}  // namespace

RefreshSchedule::RefreshSchedule(double jitter_in)
    : jitter(std::isfinite(jitter_in) ? std::clamp(jitter_in, 0.0, poll_jitter_max) : 0.0) {}

double RefreshSchedule::next_poll_time(const PollInfo& info, double now) {
    // The moment the server's data is expected to change.
    double expected = 0;
    if (info.next_refresh > 0)
        expected = info.next_refresh;
    else if (info.updated > 0)
        expected = info.updated + poll_interval;

    // Change still ahead: wait for it, but no longer than one poll interval.
    if (info.answered && expected > now) {
        retries = 0;
        next = std::min(now + poll_interval, expected) + jitter;
    } else if (info.answered && info.unchanged && expected > 0 && retries >= 0 && retries < poll_retries_max) {
        // The data is overdue, so the waits follow the back-off table. Once its steps are used up,
        // the last branch waits a full interval and resets the count.
        next = now + poll_back_off[retries];
        ++retries;
    } else {
        retries = 0;
        next = now + poll_interval;
    }
    return next;
}

double RefreshSchedule::seconds_until_poll(double now) const {
    const double left = next - now;
    // Also a NaN comes out as the least wait.
    return left >= 1 ? left : 1;
}

std::string window_label(int window) { return chart_window(window).label; }

double window_seconds(int window) { return chart_window(window).seconds; }

std::pair<double, double> chart_range(double latest, double now, double length) {
    const double end = latest > 0 ? std::min(now, latest) : now;
    const double span =
        std::isfinite(length) ? std::clamp(length, chart_min_length, chart_max_length) : chart_max_length;
    // Data ending 10 days ago with a 30-day length would start 40 days back; this limits it to 30.
    double start = std::max(now - chart_max_length, end - span);
    // When the data ends before that limit, the range shrinks to a single point.
    if (start > end) start = end;
    return {start, end};
}

}  // namespace hub
