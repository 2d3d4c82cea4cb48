/*
 * Counts back in spans of 86,400 seconds from the given moment, so periods need not begin at
 * midnight.
 */
#include "auction/portfolio/period_start.h"

namespace lw {

double period_start(std::int32_t period, double now) {
    switch (period) {
        case 0:
            return now - 604800.0;
        case 1:
            return now - 2592000.0;
        case 2:
            return now - 7776000.0;
        default:
            return 0;
    }
}

}  // namespace lw
