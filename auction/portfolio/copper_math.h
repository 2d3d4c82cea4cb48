#pragma once

// Sums of copper for the ledger view and the CSV text. Each amount is at most 1e15, but a ledger
// may hold hundreds of thousands of them, so a sum stops at the 64-bit limits rather than
// overflowing; and a double becomes a whole number only through a conversion that cannot overflow.

#include <cmath>
#include <cstdint>
#include <limits>

#include "hub/account/account_data.h"

namespace lw {

inline std::int64_t copper_add(std::int64_t a, std::int64_t b) { return hub::saturating_add(a, b); }

inline std::int64_t copper_sub(std::int64_t a, std::int64_t b) {
    if (b == std::numeric_limits<std::int64_t>::min())
        return hub::saturating_add(hub::saturating_add(a, 1), std::numeric_limits<std::int64_t>::max());
    return hub::saturating_add(a, -b);
}

// Truncated toward zero and held within the 64-bit range; not-a-number gives 0.
inline std::int64_t whole_toward_zero(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace lw
