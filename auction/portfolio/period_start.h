#pragma once

// Where the period of a portfolio filter begins. The ledger view and the CSV text count an entry
// when its time is at or after this.

#include <cstdint>

#include "auction/ledger/portfolio_filter.h"

namespace lw {

// now - 7, 30 or 90 days for periods 0, 1 and 2; 0 (all time) for any other period.
double period_start(std::int32_t period, double now);

}  // namespace lw
