#pragma once

// The price server's first list of auction houses ("/houses" of version 1) and the description of
// one house that it shares with a house's price table. Houses the list describes badly are passed
// over one by one; only a list that is not a list at all is refused whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/value.h"

namespace lw {

struct HouseRecord {
    std::string id;       // the house key
    std::string faction;  // "Alliance", "Horde", "Neutral" or "All"
    // The realms the house serves as the server spells them: each 1 to 64 bytes without control
    // bytes, at most 64, possibly none.
    std::vector<std::string> realms;
    std::vector<std::int32_t> rulesets;  // each 1 to 999,999, at most 64
    double updated = 0;                  // Unix seconds, whole, 1 to 10^11
};

// In document order, at most 5000, each id once.
using HouseList = std::vector<HouseRecord>;

inline constexpr std::size_t house_list_max_bytes = 1'048'576;
inline constexpr std::size_t house_list_max_houses = 5000;
inline constexpr std::size_t house_max_realms = 64;
inline constexpr std::size_t house_max_rulesets = 64;
inline constexpr std::size_t realm_name_max_bytes = 64;
inline constexpr double house_time_max = 1e11;
inline constexpr double ruleset_number_max = 999'999;

// None when the list is refused; the sentence goes to `why` when given.
std::optional<HouseList> parse_house_list(std::string_view text, std::string* why);

// Reads the five members of a house from a table value; false when the house is refused.
bool parse_house_record(const Value& value, HouseRecord& out);

// region + "-" + house key + ".json": a kept price table in the "price-houses" folder.
std::string house_cache_name(std::string_view region, std::string_view house_key);

// The realm names of a house: a table of at most 64 entries, each with a number key and a string
// of 1 to 64 bytes without control bytes. Shared with the second list of houses.
bool read_realm_names(const Value& value, std::vector<std::string>& out);
// The ruleset numbers: a table of at most 64 entries, each with a number key and a finite whole
// number from 1 to 999,999.
bool read_ruleset_numbers(const Value& value, std::vector<std::int32_t>& out);

}  // namespace lw
