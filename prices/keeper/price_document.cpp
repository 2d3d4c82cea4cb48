/*
 * Decides which house tables go into Prices.lua and which house answers for each realm and
 * faction, then puts the finished text into the plans add-on. merge_commodities fills one
 * PriceDocument in passes, from the surest source to the guesses; a later pass looks at what is
 * entered already and fills only the gaps, so the order of the passes is itself the rule of
 * precedence. price_file_data turns the document into the data the text is rendered from.
 * write_price_file takes that text, holds the add-on's guard throughout and replaces Prices.lua
 * only when its content check fails.
 */
#include "prices/keeper/price_document.h"

#include <algorithm>

#include "core/addon/plans_addon.h"
#include "core/base/paths.h"
#include "core/platform/resolve_case.h"
#include "prices/settings/realm_names.h"

namespace lw {
namespace {

constexpr double thirty_days = 2'592'000;
constexpr std::string_view prices_file_name = "Prices.lua";

// Keeps house ids unique in the document: the first table with an id stays and a later one is
// dropped, whatever it holds. Several realms can share a house, so callers may offer the same
// table again.
void add_once(PriceDocument& document, const PriceHouseTable& table) {
    for (const PriceHouseTable& kept : document.houses) {
        if (kept.id == table.id) return;
    }
    document.houses.push_back(table);
}

// The later passes ask this before they write, which is what keeps them from replacing an answer
// of higher precedence.
bool has_faction(const PriceDocument& document, const std::string& name, const std::string& faction) {
    const auto realm = document.realms.find(name);
    return realm != document.realms.end() && realm->second.count(faction) != 0;
}

}  // namespace

// Reusing a spelling the document already has keeps a realm under one name. Entering the
// character's own spelling beside it would split the realm in two, and has_faction would miss the
// house held under the other name.
std::string realm_spelling(const PriceDocument& document, std::string_view key, std::string_view character_name) {
    std::string found;
    bool any = false;
    for (const auto& [name, factions] : document.realms) {
        if (realm_key(name) == key) {
            found = name;
            any = true;
        }
    }
    return any ? found : std::string(character_name);
}

bool add_region_wide_house(PriceDocument& document, bool any_realm_tables, const std::string& faction,
                           const PriceHouseTable& table, bool guessed) {
    if (any_realm_tables) return false;
    // The subscript creates the entry for the empty name, but a new one is filled straight away,
    // so no empty entry stays behind. The first house given for a faction keeps its place.
    std::map<std::string, std::string>& region = document.realms[""];
    if (region.count(faction) != 0) return false;
    region[faction] = table.id;
    if (guessed) document.guessed[""].insert(faction);
    return true;
}

PriceDocument merge_commodities(std::string_view region, const std::vector<PriceHouseTable>& tables,
                                const std::vector<std::string>& realm_names, double now, const FactionHouses& guesses,
                                const std::map<std::string, FactionHouses>& matches) {
    PriceDocument document;
    document.region = std::string(region);
    // Realm key -> the character's spelling (the first name given).
    std::map<std::string, std::string> characters;
    // Names that share a realm key count as one realm, and emplace keeps the first of them. A name
    // with an empty key is left out, because the empty key stands for the whole region in the
    // matches.
    for (const std::string& name : realm_names) {
        std::string key = realm_key(name);
        if (!key.empty()) characters.emplace(std::move(key), name);
    }

    // These point into the caller's tables, which do not change during the merge. They are the
    // realm-less tables that passed the age check, in the order given.
    std::vector<const PriceHouseTable*> candidates;
    std::map<std::string, int> per_faction;
    bool any_realm_tables = false;
    for (const PriceHouseTable& table : tables) {
        // A table exactly 30 days old still passes, since 2,592,000 is not greater than itself,
        // and so does one dated after now, whose age is negative.
        if (now - table.updated > thirty_days) continue;
        if (table.id == "commodities") {
            add_once(document, table);
            document.commodities = "commodities";
            continue;
        }
        if (table.realms.empty()) {
            candidates.push_back(&table);
            ++per_faction[table.faction];
            continue;
        }
        // Set before the character check: a table bound to a realm without characters still rules
        // out region-wide entries.
        any_realm_tables = true;
        bool matched = false;
        for (const std::string& name : table.realms) {
            if (characters.count(realm_key(name)) == 0) continue;
            // The realm goes in under the table's spelling, not the character's. If two tables
            // list the same realm and faction, the later one wins.
            document.realms[name][table.faction] = table.id;
            matched = true;
        }
        if (matched) add_once(document, table);
    }

    // Id and faction must both agree, so a match that names an outdated, realm-bound or other
    // faction's table finds nothing and leaves the realm open for the passes below.
    const auto last_candidate = [&](const std::string& key, const std::string& faction) -> const PriceHouseTable* {
        const PriceHouseTable* found = nullptr;
        for (const PriceHouseTable* candidate : candidates) {
            if (candidate->id == key && candidate->faction == faction) found = candidate;
        }
        return found;
    };
    for (const auto& [key, spelling] : characters) {
        const auto entry = matches.find(key);
        if (entry == matches.end()) continue;
        for (const auto& [faction, house] : entry->second) {
            const PriceHouseTable* candidate = last_candidate(house, faction);
            if (candidate == nullptr) continue;
            const std::string name = realm_spelling(document, key, spelling);
            if (has_faction(document, name, faction)) continue;
            document.realms[name][faction] = candidate->id;
            add_once(document, *candidate);
        }
    }

    // Region-wide matches come before the guesses because the first house for a faction wins
    // there; a guess made later then finds the place taken.
    if (!characters.empty()) {
        if (const auto wide = matches.find(""); wide != matches.end()) {
            for (const auto& [faction, house] : wide->second) {
                for (const PriceHouseTable* candidate : candidates) {
                    if (candidate->id != house || candidate->faction != faction) continue;
                    if (add_region_wide_house(document, any_realm_tables, faction, *candidate, false))
                        add_once(document, *candidate);
                }
            }
        }
    }

    // Corrects a copy of the guesses against the tables at hand. A faction without a candidate is
    // dropped, and a guess that names no candidate moves to the one with the most items, or the
    // lower id on a tie. For a guess of h9 with h3 (900 items), h5 (1,200) and h7 (1,200), the
    // result is h5.
    FactionHouses guess = guesses;
    for (auto it = guess.begin(); it != guess.end();) {
        const PriceHouseTable* best = nullptr;
        bool named_is_candidate = false;
        for (const PriceHouseTable* candidate : candidates) {
            if (candidate->faction != it->first) continue;
            if (candidate->id == it->second) named_is_candidate = true;
            if (best == nullptr || candidate->items.size() > best->items.size() ||
                (candidate->items.size() == best->items.size() && candidate->id < best->id)) {
                best = candidate;
            }
        }
        if (best == nullptr) {
            it = guess.erase(it);
            continue;
        }
        if (!named_is_candidate) it->second = best->id;
        ++it;
    }

    if (!characters.empty()) {
        for (const PriceHouseTable* candidate : candidates) {
            const auto guessed = guess.find(candidate->faction);
            const bool is_guess = guessed != guess.end();
            // Without a guess, a realm-less table serves only when it is the sole one of its
            // faction: with two Horde tables the count is 2 and neither is chosen.
            const bool chosen = is_guess ? guessed->second == candidate->id : per_faction[candidate->faction] == 1;
            if (!chosen) continue;
            bool realm_got = false;
            for (const auto& [key, spelling] : characters) {
                const std::string name = realm_spelling(document, key, spelling);
                if (has_faction(document, name, candidate->faction)) continue;
                document.realms[name][candidate->faction] = candidate->id;
                if (is_guess) document.guessed[name].insert(candidate->faction);
                realm_got = true;
            }
            const bool region_got =
                add_region_wide_house(document, any_realm_tables, candidate->faction, *candidate, is_guess);
            // A chosen table that filled no gap, because every realm had a better answer, is not
            // added here.
            if (region_got || realm_got) add_once(document, *candidate);
        }
    }

    // Ids are unique here, so the order depends on them alone and not on which pass added a table.
    // Otherwise the same prices could give a different text and a needless rewrite.
    std::stable_sort(document.houses.begin(), document.houses.end(),
                     [](const PriceHouseTable& a, const PriceHouseTable& b) { return a.id < b.id; });
    return document;
}

PriceFileData price_file_data(const PriceDocument& document) {
    PriceFileData data;
    data.region = document.region;
    for (const PriceHouseTable& table : document.houses) {
        PriceFileHouse house;
        house.id = table.id;
        house.faction = table.faction;
        house.realms = table.realms;
        house.rulesets.assign(table.rulesets.begin(), table.rulesets.end());
        house.updated = table.updated;
        house.items.reserve(table.items.size());
        for (const HouseItem& item : table.items)
            house.items.push_back({item.item_id, item.price, item.second_price, item.quantity});
        data.houses.push_back(std::move(house));
    }
    data.realms = document.realms;
    data.guessed = document.guessed;
    data.commodities = document.commodities;
    return data;
}

// A missing file or a failed read counts as different, so the caller goes on to write.
bool file_has_content(IFileSystem& fs, std::string_view folder, std::string_view name, std::string_view text) {
    const std::string path = resolve_ignoring_case(fs, folder, name);
    // Never more than one byte past the text: a longer file differs whatever it holds.
    std::string held;
    return fs.is_file(path) && fs.read_prefix(path, held, text.size()) && held == text;
}

PriceFileOutcome write_price_file(IFileSystem& fs, const WowFlavor& flavour, std::string_view text) {
    PriceFileOutcome outcome;
    if (flavour.flavor != Flavor::forever) {
        outcome.code = 2;
        outcome.message = "prices are written for WoW Forever only";
        return outcome;
    }
    // One writer of the add-on at a time, from the look at what is there to the read-back.
    const PlansAddonGuard guard(flavour);
    const std::string suffix = "/" + flavor_folder_name(Flavor::forever);
    if (flavour.folder.ends_with(suffix)) {
        const std::string addon = plans_addon_folder(fs, flavour);
        // All four must hold. A current Prices.lua beside a missing Plans.lua or Tickets.lua, or
        // beside wrong toc files, still goes on to write_plans_addon.
        const bool current = file_has_content(fs, addon, prices_file_name, text) &&
                             fs.is_file(resolve_ignoring_case(fs, addon, "Plans.lua")) &&
                             fs.is_file(resolve_ignoring_case(fs, addon, "Tickets.lua")) &&
                             plans_tocs_as_they_should_be(fs, flavour, addon);
        if (current) {
            outcome.message = "already up to date";
            outcome.path = resolve_ignoring_case(fs, addon, prices_file_name);
            return outcome;
        }
    }
    std::string folder;
    std::string message;
    const int made = write_plans_addon(fs, flavour, true, true, &folder, &message);
    // The add-on's code and message are passed on as they are, and Prices.lua is not attempted
    // without the add-on around it.
    if (made != 0) {
        outcome.code = made;
        outcome.message = message;
        return outcome;
    }
    outcome.path = resolve_ignoring_case(fs, folder, prices_file_name);
    // Looked at again, because the add-on's other files may have been all that was out of date.
    if (file_has_content(fs, folder, prices_file_name, text)) {
        outcome.message = "already up to date";
        return outcome;
    }
    if (!write_file_replacing(fs, outcome.path, text)) {
        outcome.code = 5;
        outcome.message = "the price file could not be written; what was there is untouched";
        return outcome;
    }
    std::string back;
    // On a mismatch the new file stays in place but written stays false, so that flag means both
    // replaced and read back.
    if (!fs.read_prefix(outcome.path, back, text.size()) || back != text) {
        outcome.code = 6;
        outcome.message = "the price file is in place but did not read back the same";
        return outcome;
    }
    outcome.message = "written";
    outcome.written = true;
    return outcome;
}

}  // namespace lw
