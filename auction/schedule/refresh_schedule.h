#pragma once

// When the auction pages ask the price server again, and the time spans the price chart offers.
// Pure arithmetic on Unix seconds; nothing here reads a clock.
//
// A polling installation asks at most once an hour and lands `jitter` seconds after each refresh
// the server announced, so many installations do not ask in the same second. When the server says
// "not modified" after its announced time has passed, it tries again after 5, 10 and 20 minutes
// before it falls back to the hourly rhythm.

#include <string>
#include <utility>

#include "auction/desk/poll_info.h"

namespace hub {

inline constexpr double poll_interval = 3600;
inline constexpr double poll_jitter_max = 120;
inline constexpr int poll_retries_max = 3;
inline constexpr double poll_back_off[poll_retries_max] = {300, 600, 1200};

struct RefreshSchedule {
    // NaN or infinite becomes 0; then clamped to 0..120.
    explicit RefreshSchedule(double jitter);

    // The next poll time after a sync that gave `info`, kept in `next`.
    double next_poll_time(const PollInfo& info, double now);
    // `next` - now, but at least 1.
    double seconds_until_poll(double now) const;

    double jitter = 0;
    double next = 0;
    int retries = 0;
};

// The chart windows 0 "24h", 1 "7d", 2 "14d", 3 "30d"; any other number is window 0.
inline constexpr int chart_window_count = 4;
std::string window_label(int window);
double window_seconds(int window);

// The span to draw: it ends at the newest data (`latest`, 0 for none) but never after now, is one
// window long (3600 s to 30 days), and never reaches back more than 30 days before now.
std::pair<double, double> chart_range(double latest, double now, double length);

}  // namespace hub
