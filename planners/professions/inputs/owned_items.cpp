/*
 * Adds up how many of each item the chosen character can draw on, and counts the characters that
 * could contribute. Both public functions that take the character list use same_side_other, so the
 * number of others and the items counted from them follow one rule. Without a chosen character
 * they give an empty map and 0.
 */
#include "planners/professions/inputs/owned_items.h"

namespace hub {
namespace {

void add_containers(ItemCounts& counts, const std::vector<BagRecord>& containers) {
    for (const BagRecord& container : containers) {
        for (const BagItem& item : container.items) {
            // Records without a positive id or count are dropped, so no entry can lower a total.
            if (item.item_id <= 0 || item.count <= 0) continue;
            std::int64_t& total = counts[item.item_id];
            total = saturating_add(total, item.count);
        }
    }
}

void add_character(ItemCounts& counts, const CharacterRecord& character, bool include_bank) {
    add_containers(counts, character.bags);
    if (include_bank) add_containers(counts, character.bank);
}

}  // namespace

bool same_side_other(const CharacterRecord& other, const CharacterRecord& chosen) {
    // Without the first test, two characters of unknown faction would match, their empty strings
    // being equal.
    return !chosen.faction.empty() && other.faction == chosen.faction && other.id.flavor == chosen.id.flavor &&
           other.id.realm == chosen.id.realm && other.id != chosen.id;
}

ItemCounts owned_item_counts(const std::vector<CharacterRecord>& characters, const CharacterRecord* chosen,
                             OwnedSwitches switches) {
    ItemCounts counts;
    if (chosen == nullptr) return counts;
    // The bank switch applies to the others as well, not only to the chosen character.
    add_character(counts, *chosen, switches.include_bank);
    if (!switches.include_others) return counts;
    for (const CharacterRecord& other : characters) {
        if (same_side_other(other, *chosen)) add_character(counts, other, switches.include_bank);
    }
    return counts;
}

int count_same_side_characters(const std::vector<CharacterRecord>& characters, const CharacterRecord* chosen) {
    if (chosen == nullptr) return 0;
    int count = 0;
    for (const CharacterRecord& other : characters) {
        if (same_side_other(other, *chosen)) ++count;
    }
    return count;
}

}  // namespace hub
