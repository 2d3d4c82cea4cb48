#pragma once

// The helper's timer: a first tick after a delay, then one every period. Missed ticks are not made
// up: a late wait gives one tick, and the next falls on the period's grid again.

#include <cstdint>

namespace helper {

class TickTimer {
public:
    // false when the clock cannot be read.
    bool set(int first_ms, int period_ms);
    // Blocks until the next tick; false when the wait fails.
    bool wait();

private:
    std::int64_t due_ms_ = 0;
    int period_ms_ = 0;
};

}  // namespace helper
