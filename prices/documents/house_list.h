#pragma once

// The second list of a region's auction houses (version 2 "/houses"): every house with its key,
// faction, rulesets, realms, update times and counts. At most 1 MiB, read whole by the JSON
// reader. Also the lookups the price keeper, the auction desk and the planners use on it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/value.h"

namespace lw {

struct V2House {
    std::string id;                      // the house key
    std::int64_t houseId = 0;            // the server's number for the house, 0 to 999,999,999; 0 when absent
    std::string name;                    // at most 200 bytes, no control bytes; may be empty
    std::string faction;                 // "Alliance", "Horde", "Neutral" or "All"
    std::vector<std::int32_t> rulesets;  // each 1 to 999,999, at most 64
    std::vector<std::string> realms;     // each 1 to 64 bytes, at most 64; none for a region-wide house
    double updated = 0;                  // whole, 1 to 10^11
    double summaryUpdated = 0;           // whole, 0 to 10^11
    std::int64_t itemCount = 0;          // 0 to 10^9
    std::int64_t listingCount = 0;       // 0 to 10^12
    std::int64_t commodityCount = 0;     // 0 to 10^12
};

struct V2HouseList {
    std::string region;           // a known region, else empty
    double updated = 0;           // whole, 0 to 10^11
    double nextRefresh = 0;       // whole, 0 to 10^11; 0 when absent
    std::vector<V2House> houses;  // document order, each id once, at most 5,000
};

inline constexpr std::size_t house_name_max_bytes = 200;
inline constexpr double seconds_in_30_days = 2'592'000;

std::optional<V2HouseList> parse_houses(std::string_view text, std::string* message);
// One entry of the list; none when the house is left out.
std::optional<V2House> parse_house(const Value& value);

// The first house whose key (not its name) equals the text byte for byte.
const V2House* find_house_by_name(const V2HouseList& list, std::string_view key);

// The best region-wide house of the faction and ruleset (0: any): of the houses without realms,
// other than "commodities", whose faction matches and whose rulesets hold the ruleset (or that
// have none), those with listings and updated within 30 days are candidates, and the first by
// house_listing_order wins. `count` gets the number of houses that matched.
const V2House* house_for_realm(const V2HouseList& list, std::string_view faction, std::int32_t ruleset, double now,
                               std::size_t* count);

// More listings first, then the smaller server number, then the key in byte order.
bool house_listing_order(const V2House& a, const V2House& b);

}  // namespace lw
