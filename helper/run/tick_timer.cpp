/*
 * Keeps the next due time in monotonic milliseconds: set places it, and each wait sleeps until it
 * and then moves it on by whole periods. set must succeed before the first wait, because with the
 * initial period of 0 the catch-up loop would never end.
 */
#include "helper/run/tick_timer.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace helper {
namespace {

// Monotonic: a change of the wall clock moves no tick.
bool now_ms(std::int64_t& out) {
    timespec ts{};
    if (::clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
    out = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return true;
}

}  // namespace

bool TickTimer::set(int first_ms, int period_ms) {
    std::int64_t now = 0;
    if (!now_ms(now)) return false;
    due_ms_ = now + std::max(first_ms, 0);
    period_ms_ = std::max(period_ms, 1);
    return true;
}

bool TickTimer::wait() {
    for (;;) {
        std::int64_t now = 0;
        if (!now_ms(now)) return false;
        if (now >= due_ms_) break;
        // A sleep cut short by this cap or by a signal goes round again towards the same due time.
        const int timeout = static_cast<int>(std::min<std::int64_t>(due_ms_ - now, INT_MAX));
        if (::poll(nullptr, 0, timeout) < 0 && errno != EINTR) return false;
    }
    std::int64_t now = 0;
    if (!now_ms(now)) return false;
    do {
        // Due at 5000 with a period of 45000 and woken at 100000, it steps over 50000 and 95000 to
        // 140000.
        due_ms_ += period_ms_;
    } while (due_ms_ <= now);
    return true;
}

}  // namespace helper
