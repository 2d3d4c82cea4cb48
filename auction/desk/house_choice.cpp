/*
 * Decides which auction house the page shows. house_match_rows turns the stored notes into rows
 * for the region and realms, and choose_house tries sources in turn: the house being looked at, a
 * noted match by faction, then a pick from the house list. The realm keys must be sorted, as
 * realm_key_set returns them, because the row filter searches them by halves.
 */
#include "auction/desk/house_choice.h"

#include <algorithm>

#include "prices/settings/realm_names.h"

namespace hub {
namespace {

// Without a list this is false, so a caller that accepts any house then has to test for null
// itself.
bool in_list(const lw::V2HouseList* houses, const std::string& id) {
    return houses != nullptr && lw::find_house_by_name(*houses, id) != nullptr;
}

// The row of the key whose house is listed (any house while there is no usable list).
const HouseMatchRow* row_of_key(const std::vector<HouseMatchRow>& rows, const std::string& key,
                                const lw::V2HouseList* usable) {
    for (const HouseMatchRow& row : rows) {
        if (row.key == key && (usable == nullptr || in_list(usable, row.house_id))) return &row;
    }
    return nullptr;
}

// A manual row counts as both claimed and manual; the faction and the unsure mark keep their
// defaults, as they belong to a pick from the list.
HouseChoice from_row(const HouseMatchRow& row) {
    HouseChoice choice;
    choice.house_id = row.house_id;
    choice.match_key = row.key;
    choice.match_realm = row.realm;
    choice.house_claimed = row.manual;
    choice.match_manual = row.manual;
    return choice;
}

}  // namespace

std::vector<std::string> realm_key_set(const std::vector<std::string>& realms) {
    std::vector<std::string> keys;
    for (const std::string& realm : realms) {
        std::string key = lw::realm_key(realm);
        if (!key.empty()) keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    // unique drops only neighbouring repeats, so the sort has to come first: b, a, b becomes a, b,
    // b and then a, b.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::vector<HouseMatchRow> house_match_rows(const lw::HouseMatchNotes& notes, const std::string& region,
                                            const std::vector<std::string>& realm_keys) {
    std::vector<HouseMatchRow> rows;
    for (const lw::HouseMatch& m : notes.matches) {
        if (m.region != region) continue;
        // A note without a realm key passes, and so does every note of the region when no realms
        // are known. With keys a and c, a note for b is dropped.
        if (!m.realm_key.empty() && !realm_keys.empty() &&
            !std::binary_search(realm_keys.begin(), realm_keys.end(), m.realm_key)) {
            continue;
        }
        HouseMatchRow row;
        row.key = lw::house_match_key(region, m.realm_key, m.faction);
        row.realm = m.realm;
        row.faction = m.faction;
        row.house_id = m.house;
        row.label = lw::house_display_name(m);
        row.manual = m.manual;
        row.score = m.score;
        // A manual claim is dated by when it was made, another match by its scan; the sort below
        // puts the newest first.
        row.since = m.manual ? m.at : m.scan;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const HouseMatchRow& a, const HouseMatchRow& b) {
        if (a.since != b.since) return a.since > b.since;
        return a.label < b.label;
    });
    return rows;
}

HouseChoice choose_house(const lw::HouseMatchNotes& notes, const std::vector<HouseMatchRow>& rows,
                         const lw::V2HouseList* houses, const std::string& region,
                         const std::vector<std::string>& realm_keys, std::int32_t ruleset, double now,
                         const CharacterFactions& characters) {
    // An empty list is treated as no list; otherwise no noted house would be found in it and every
    // row would be turned down.
    const lw::V2HouseList* usable = houses != nullptr && !houses->houses.empty() ? houses : nullptr;

    // The user looks at another house.
    constexpr std::string_view other = "other:";
    // The strict size test refuses a bare prefix with no id after it; "other:h12" gives "h12".
    // This choice needs a usable list that holds the id, else the search goes on below.
    if (notes.viewing.size() > other.size() && notes.viewing.compare(0, other.size(), other) == 0) {
        const std::string id = notes.viewing.substr(other.size());
        if (in_list(usable, id)) {
            HouseChoice choice;
            choice.house_id = id;
            choice.viewing_other = true;
            return choice;
        }
    }
    // The user looks at one of the noted houses.
    if (const HouseMatchRow* row = row_of_key(rows, notes.viewing, usable)) return from_row(*row);

    // Placed after the viewing choices, so those still count when the notes are not ok, but no
    // match or pick is made from then on.
    if (!notes.ok) return {};
    // The characters are asked for only once the viewing choices have failed; an empty callback
    // gives an empty list.
    const std::vector<std::string> order =
        lw::house_factions_order(characters ? characters() : std::vector<std::pair<std::string, double>>{});
    for (const std::string& faction : order) {
        const std::optional<lw::HouseMatch> match = lw::find_house_match(notes, region, faction, realm_keys);
        if (!match) continue;
        // A match whose house is not listed does not end the search; the next faction gets its
        // turn.
        if (const HouseMatchRow* row = row_of_key(rows, lw::house_match_key(*match), usable)) return from_row(*row);
    }
    if (usable == nullptr) return {};
    for (const std::string& faction : order) {
        std::size_t count = 0;
        const lw::V2House* house = lw::house_for_realm(*usable, faction, ruleset, now, &count);
        if (house == nullptr) continue;
        HouseChoice choice;
        choice.house_id = house->id;
        choice.house_faction = faction;
        // If three houses fit, the returned one is shown and marked unsure; a single fit is not.
        choice.house_unsure = count > 1;
        return choice;
    }
    return {};
}

}  // namespace hub
