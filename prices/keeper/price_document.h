#pragma once

// The price document: which kept house tables go into the game's Prices.lua and which house
// serves each realm of the player's characters for each faction, marking the answers that are
// guesses; and the writing of the file into the plans add-on.
//
// A realm's house for a faction comes, in this order of precedence, from a table that lists the
// realm, from the house-match notes, from the only realm-less table of that faction, or from a
// guess. The empty realm name stands for every realm; it gets entries only when no table lists
// any realm.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/addon/prices_file.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "prices/documents/house_table.h"

namespace lw {

struct PriceDocument {
    std::string region;
    // Each at most once, by house key in byte order.
    std::vector<PriceHouseTable> houses;
    // Realm name (the server's spelling when a table lists it) -> faction -> house key.
    std::map<std::string, std::map<std::string, std::string>> realms;
    // Realm name -> the factions whose house is a guess.
    std::map<std::string, std::set<std::string>> guessed;
    // "commodities" when the region's commodities table is in `houses`.
    std::string commodities;
};

struct PriceFileOutcome {
    // 0 written or already up to date; 2 not WoW Forever, or the add-on's own code (2, 3, 5);
    // 5 the replacement failed; 6 the file did not read back the same.
    int code = 0;
    std::string message;
    std::string path;
    bool written = false;

    bool operator==(const PriceFileOutcome&) const = default;
};

// Faction -> house key.
using FactionHouses = std::map<std::string, std::string>;

// Tables more than 30 days old are left out everywhere. `matches` is keyed by realm key, the
// empty key for the whole region.
PriceDocument merge_commodities(std::string_view region, const std::vector<PriceHouseTable>& tables,
                                const std::vector<std::string>& realm_names, double now, const FactionHouses& guesses,
                                const std::map<std::string, FactionHouses>& matches);

// The last realm name of the document (byte order) with that realm key; else the character's.
std::string realm_spelling(const PriceDocument& document, std::string_view realm_key, std::string_view character_name);

// Gives the whole region the table's house for its faction, when no table is realm-bound and the
// region has none for that faction yet.
bool add_region_wide_house(PriceDocument& document, bool any_realm_tables, const std::string& faction,
                           const PriceHouseTable& table, bool guessed);

// What the file's text is made from.
PriceFileData price_file_data(const PriceDocument& document);

// Puts the text in place as Prices.lua of the flavour's plans add-on, through the add-on's safe
// replacement and under its guard, and only when the file does not already hold it.
PriceFileOutcome write_price_file(IFileSystem& fs, const WowFlavor& flavour, std::string_view text);

// The file exists and holds exactly the text.
bool file_has_content(IFileSystem& fs, std::string_view folder, std::string_view name, std::string_view text);

}  // namespace lw
