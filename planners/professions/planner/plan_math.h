#pragma once

// Whole-copper and count arithmetic of the profession planner. Data prices, reagent counts and
// owned counts are whatever the data and the saved files say, so a product or a sum of them stops
// at the 64-bit limits instead of overflowing, and a double becomes a whole number only through a
// conversion that cannot overflow.

#include <cmath>
#include <cstdint>
#include <limits>

#include "auction/portfolio/copper_math.h"
#include "hub/account/account_data.h"

namespace hub::plan_math {

inline std::int64_t add(std::int64_t a, std::int64_t b) { return saturating_add(a, b); }

inline std::int64_t sub(std::int64_t a, std::int64_t b) { return lw::copper_sub(a, b); }

inline std::int64_t mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// Rounded up; not-a-number gives 0.
inline std::int64_t ceil_whole(double value) { return lw::whole_toward_zero(std::ceil(value)); }

// Rounded to the nearest whole number, halves away from zero.
inline std::int64_t round_whole(double value) { return lw::whole_toward_zero(std::round(value)); }

// ceil(amount / per) for amount above 0 and per at least 1, without the overflow of amount + per - 1.
inline std::int64_t ceil_div(std::int64_t amount, std::int64_t per) {
    return amount / per + (amount % per != 0 ? 1 : 0);
}

}  // namespace hub::plan_math
