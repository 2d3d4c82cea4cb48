#pragma once

// The muster page's "Who has it?" box: what the user typed turned into an item search, and the
// answer worded for the page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/muster/muster_data.h"

namespace hub {

struct WhoHasItRow {
    std::uint64_t index = 0;  // the holder's position in MusterData::characters, or their number
    std::string label;
    std::string game;
    std::string class_file;
    std::int64_t in_bags = 0;
    std::int64_t in_bank = 0;
    std::int64_t worn = 0;
    std::int64_t in_mail = 0;
    std::int64_t total = 0;

    bool operator==(const WhoHasItRow&) const = default;
};

struct WhoHasIt {
    bool searched = false;  // the query was long enough to search
    std::string headline;
    std::string note;
    std::vector<std::string> item_labels;  // at most 12, then "and <n> more"
    std::vector<WhoHasItRow> rows;
    std::int64_t total = 0;  // how many of the matched items all rows hold together

    bool operator==(const WhoHasIt&) const = default;
};

// A bare number of 1 to 12 digits, or one after "item:", is an item id; anything else of two bytes
// or more is searched as part of item names.
WhoHasIt who_has_it(const MusterData& data, std::string_view query);

}  // namespace hub
