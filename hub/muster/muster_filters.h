#pragma once

// The three pickers of the muster page (game, realm, faction): the entries each offers for the
// characters read, and the values the page sets from them.

#include <string>
#include <string_view>
#include <vector>

#include "hub/muster/muster_data.h"

namespace hub {

// Picks the characters whose realm is not shown. A byte no realm name can hold keeps it apart
// from every real realm.
inline constexpr std::string_view no_realm_value =
    "\x01"
    "none";

struct FilterItem {
    std::string value;  // what the filter compares; empty filters nothing
    std::string label;

    bool operator==(const FilterItem&) const = default;
};

struct MusterFilter {
    std::string game;     // a flavour folder name, or empty
    std::string realm;    // a shown realm, no_realm_value, or empty
    std::string faction;  // or empty

    bool operator==(const MusterFilter&) const = default;
};

// "Every game", then WoW Forever and Classic when some character is of that game.
std::vector<FilterItem> game_filter_items(const MusterData& data);
// "Every realm", the shown realms without regard to case, then "No realm name" when some
// character shows none and some other shows one.
std::vector<FilterItem> realm_filter_items(const MusterData& data);
// "Every faction", then the factions bytewise.
std::vector<FilterItem> faction_filter_items(const MusterData& data);

bool filter_matches(const MusterFilter& filter, const CharacterRecord& character);

}  // namespace hub
