#pragma once

// One auction house's price table ("/house/<key>" of version 1). A table holds up to 100,000 item
// rows, so its "items" array is read in place from the text and only the rest of the document
// goes through the JSON reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct HouseItem {
    std::int64_t item_id = 0;       // 1 to 10,000,000
    std::int64_t price = 0;         // copper, 1 to 10^13
    std::int64_t second_price = 0;  // copper, 1 to 10^13
    std::int64_t quantity = 0;      // 1 to 10^9
};

struct PriceHouseTable {
    // The house's description (see HouseRecord).
    std::string id;
    std::string faction;
    std::vector<std::string> realms;
    std::vector<std::int32_t> rulesets;
    double updated = 0;
    // Item ids strictly increasing, at most 100,000.
    std::vector<HouseItem> items;
    // The table was read and accepted; when false the other fields mean nothing.
    bool ok = false;
};

inline constexpr std::size_t house_table_max_bytes = 16'777'216;
inline constexpr std::size_t house_table_max_items = 100'000;

// The table of `house_key`; `ok` false when it is refused, with the sentence in `why` when given.
PriceHouseTable parse_house_table(std::string_view text, std::string_view house_key, std::string* why);

// Reads the rows of the array whose '[' stands at `open`, appending them to `items`; `end` is set
// to the position after the closing ']'.
bool read_house_items(std::string_view text, std::size_t open, std::vector<HouseItem>& items, std::size_t& end,
                      std::string* why);

}  // namespace lw
