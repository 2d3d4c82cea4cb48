#pragma once

// Which of the player's own auction records the Portfolio tab and its CSV export look at: a period
// counted back from now, and optionally one character. The tab starts from all time and no
// character, sets the period from its buttons and copies the four names from the chosen character.

#include <cstdint>
#include <string>

namespace lw {

struct PortfolioFilter {
    // 0 the last 7 days, 1 the last 30 days, 2 the last 90 days, 3 (or any other value) all time.
    std::int32_t period = 3;
    // Each empty string matches any character.
    std::string flavor;  // the game folder's flavour name, such as "_classic_era_"
    std::string account;
    std::string realm;
    std::string character;

    bool operator==(const PortfolioFilter&) const = default;
};

// Where the period begins: an entry counts when its time is at or after this (0 for all time).
double period_start(std::int32_t period, double now);

}  // namespace lw
