#pragma once

// The prices a profession plan is priced with, and where they came from.

#include <cstdint>
#include <map>
#include <string>

namespace hub {

struct PlannerPrices {
    std::map<std::int64_t, std::int64_t> prices;  // copper by item, every value above 0
    std::string source_kind;                      // "house", "scan" or empty
    std::string name;                             // the faction the prices were found for
    bool several = false;                         // more than one house matched
    double time = 0;                              // Unix seconds of the prices

    bool operator==(const PlannerPrices&) const = default;
};

}  // namespace hub
