#pragma once

// What the chosen character holds, for the planner's shopping list: its bags, by the page's
// switches its bank, and the bags (and banks) of the other characters on its realm and side, who
// can hand items over by mail.

#include <vector>

#include "hub/account/account_data.h"
#include "planners/professions/prof_plan.h"

namespace hub {

struct OwnedSwitches {
    bool include_others = false;
    bool include_bank = false;
};

// Another character than `chosen` in the same flavour folder, on the same realm and of the same
// faction, which must be known.
bool same_side_other(const CharacterRecord& other, const CharacterRecord& chosen);

// Item id to count; empty without a character.
ItemCounts owned_item_counts(const std::vector<CharacterRecord>& characters, const CharacterRecord* chosen,
                             OwnedSwitches switches);

// How many of the characters are same_side_other of the chosen one; 0 without a character.
int count_same_side_characters(const std::vector<CharacterRecord>& characters, const CharacterRecord* chosen);

}  // namespace hub
