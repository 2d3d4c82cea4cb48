/*
 * Builds the entries of the three pickers from the characters read and tests a character against
 * the values picked. Every list opens with an entry of empty value, which the test takes as no
 * restriction. The remaining values are compared exactly with the character's own fields, so the
 * lists and the test must use the same spelling.
 */
#include "hub/muster/muster_filters.h"

#include <map>
#include <set>

#include "hub/account/account_texts.h"
#include "hub/muster/muster_keys.h"

namespace hub {

std::vector<FilterItem> game_filter_items(const MusterData& data) {
    std::vector<FilterItem> items{{"", "Every game"}};
    bool forever = false;
    bool classic = false;
    for (const CharacterRecord& character : data.characters) {
        forever = forever || character.id.flavor == "_forever_";
        classic = classic || character.id.flavor == "_classic_era_";
    }
    // The flags are gathered first so that the order is fixed here and does not depend on which
    // character was read first. Characters of any other flavour folder add no entry and show up
    // under "Every game" alone.
    for (const auto& [present, folder] : {std::pair{forever, "_forever_"}, std::pair{classic, "_classic_era_"}}) {
        if (present) items.push_back({folder, flavor_short_name(folder)});
    }
    return items;
}

std::vector<FilterItem> realm_filter_items(const MusterData& data) {
    std::vector<FilterItem> items{{"", "Every realm"}};
    std::map<std::string, std::string> realms;  // sort key to realm
    bool some_without_realm = false;
    for (const CharacterRecord& character : data.characters) {
        if (character.shown_realm.empty()) {
            some_without_realm = true;
        } else {
            // The key ends in the realm as written, so "Ashbury" and "ashbury" become two
            // neighbouring entries, while a second "Ashbury" is dropped.
            realms.emplace(realm_sort_key(character.shown_realm), character.shown_realm);
        }
    }
    for (const auto& [key, realm] : realms)
        items.push_back({realm, realm});
    // When no character shows a realm, this entry would pick the same characters as "Every realm",
    // so it is left out.
    if (some_without_realm && !realms.empty()) items.push_back({std::string(no_realm_value), "No realm name"});
    return items;
}

std::vector<FilterItem> faction_filter_items(const MusterData& data) {
    std::vector<FilterItem> items{{"", "Every faction"}};
    std::set<std::string> factions;
    for (const CharacterRecord& character : data.characters) {
        if (!character.faction.empty()) factions.insert(character.faction);
    }
    for (const std::string& faction : factions)
        items.push_back({faction, faction});
    return items;
}

bool filter_matches(const MusterFilter& filter, const CharacterRecord& character) {
    if (!filter.game.empty() && filter.game != character.id.flavor) return false;
    if (!filter.faction.empty() && filter.faction != character.faction) return false;
    // Must come before the plain comparison: no shown realm equals this marker, so the line below
    // would turn every character away.
    if (filter.realm == no_realm_value) return character.shown_realm.empty();
    return filter.realm.empty() || filter.realm == character.shown_realm;
}

}  // namespace hub
