#pragma once

// Who carries an item: the saved characters that hold items of a given id, or items whose names
// contain a typed text, in their bags, bank, worn gear or mail, with how many in each place.
// Turning what the user typed into a query and wording the answer are the muster data's.

#include <cstdint>
#include <string>
#include <vector>

#include "core/saved/character_id.h"
#include "hub/account/account_data.h"

namespace hub {

struct ItemQuery {
    std::int64_t item_id = 0;  // 0 or less: none
    std::string text;          // as typed
};

struct ItemHolder {
    lw::CharacterId id;
    std::string label;
    std::string faction;
    std::string class_file;
    std::int64_t in_bags = 0;
    std::int64_t in_bank = 0;
    std::int64_t worn = 0;  // gear slots holding a matched item
    std::int64_t in_mail = 0;
    std::int64_t total = 0;
    double inventory_time = 0;
    double bank_seen = 0;
    double mail_time = 0;  // 0 when no mail was saved

    bool operator==(const ItemHolder&) const = default;
};

struct ItemSearchResult {
    std::vector<std::int64_t> item_ids;  // ascending
    std::vector<ItemHolder> holders;     // most held first, then by name and realm
    std::int64_t total = 0;              // over all holders; stops at the largest 64-bit value

    bool operator==(const ItemSearchResult&) const = default;
};

// Names match without regard to ASCII letter case, from two bytes of text on; an id matches
// whether or not anyone holds it. Every sum saturates.
ItemSearchResult search_items(const std::vector<CharacterRecord>& characters, const ItemQuery& query);

}  // namespace hub
