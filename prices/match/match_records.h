#pragma once

// What the price keeper hands the house matcher: the houses of the region's list, and one house's
// prices at one hour as the item histories tell them.

#include <cstdint>
#include <string>
#include <vector>

#include "prices/documents/house_table.h"

namespace lw {

// One realm-less house of the region's house list.
struct MatchHouse {
    std::string id;             // the house key
    std::string faction;        // "Alliance", "Horde" or "Neutral"
    double updated = 0;         // when the server last refreshed the house
    std::int64_t listings = 0;  // 0: the house lists nothing
    std::vector<std::int32_t> rulesets;

    bool operator==(const MatchHouse&) const = default;
};

// One house's prices at one hour.
struct MatchHourTable {
    // False when the server failed to answer; the ids after the failing one were not looked at.
    bool ok = false;
    // Filled in by the matcher after the call.
    std::string house_id;
    std::string faction;
    double time = 0;
    // [item id, price, price, quantity] for the items the house had at the hour.
    std::vector<HouseItem> rows;
    // The asked ids the house had no row for at the hour.
    std::vector<std::int64_t> missing;
    // Item histories this call fetched from the server.
    std::int32_t asked = 0;
};

}  // namespace lw
