/*
 * Reads a region's list of auction houses and picks houses from it. parse_houses checks the
 * document as a whole and refuses it on a structural error, while parse_house judges one house at
 * a time, so a bad record is left out alone. The lookups return pointers into the list, which hold
 * only while its vector is unchanged. house_for_realm relies on empty ruleset and realm lists
 * having a meaning of their own.
 */
#include "prices/documents/house_list.h"

#include <algorithm>
#include <unordered_set>

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/house_records.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

std::optional<V2HouseList> refuse(std::string* message, std::string_view sentence) {
    if (message != nullptr) *message = sentence;
    return std::nullopt;
}

// A member that is a whole number from 0 to `max`, else 0.
std::int64_t optional_count(const Value& value, std::string_view key, double max) {
    // A negative, fractional or too large number counts as absent: an "itemCount" of 2.5 gives 0.
    double number = 0;
    return whole_number_in_range(value_at(value, key), 0, max, number) ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace

// Id, faction, name and update time are required, and a fault in one refuses the house. The counts
// fall back to 0.
std::optional<V2House> parse_house(const Value& value) {
    V2House house;
    house.id = string_field(value, "id");
    house.faction = string_field(value, "faction");
    house.name = string_field(value, "name");
    if (!is_ruleset_key(house.id) || !is_faction_word(house.faction) ||
        !is_printable_text(house.name, house_name_max_bytes) || !value.is_table()) {
        return std::nullopt;
    }
    if (!whole_number_in_range(value_at(value, "updated"), 1, house_time_max, house.updated)) {
        return std::nullopt;
    }
    house.summaryUpdated = static_cast<double>(optional_count(value, "summaryUpdated", house_time_max));
    house.houseId = optional_count(value, "houseId", 999'999'999);
    house.itemCount = optional_count(value, "itemCount", 1e9);
    house.listingCount = optional_count(value, "listingCount", 1e12);
    house.commodityCount = optional_count(value, "commodityCount", 1e12);
    // A missing table leaves the list empty, which house_for_realm takes as fitting every ruleset.
    // A table that cannot be read therefore refuses the house rather than passing as empty.
    if (const Value* rulesets = value_at(value, "rulesets"); rulesets != nullptr && rulesets->is_table()) {
        if (!read_ruleset_numbers(*rulesets, house.rulesets)) return std::nullopt;
    }
    // The same care applies here: house_for_realm considers only houses without realm names, so an
    // unreadable table must not look like an empty one.
    if (const Value* realms = value_at(value, "realms"); realms != nullptr && realms->is_table()) {
        if (!read_realm_names(*realms, house.realms)) return std::nullopt;
    }
    return house;
}

std::optional<V2HouseList> parse_houses(std::string_view text, std::string* message) {
    if (text.empty() || text.size() > house_list_max_bytes) {
        return refuse(message, "the list of houses is empty or too big");
    }
    const std::optional<Value> document = parse_json(text);
    if (!document || !document->is_table()) return refuse(message, "the list of houses is not JSON");
    if (!is_format_2(*document)) return refuse(message, "the list of houses has another format");
    const Value* houses = value_at(*document, "houses");
    if (houses == nullptr || !houses->is_table()) return refuse(message, "the answer has no list of houses");
    const Entries& entries = houses->as_table()->entries;
    if (entries.size() > house_list_max_houses) return refuse(message, "the list of houses is too long");

    V2HouseList list;
    list.region = read_region_field(*document);
    // The list's own time is required, though 0 is accepted; a bad "nextRefresh" only becomes 0.
    if (!whole_number_in_range(value_at(*document, "updated"), 0, house_time_max, list.updated)) {
        return refuse(message, "the list of houses does not say when it was made");
    }
    if (!whole_number_in_range(value_at(*document, "nextRefresh"), 0, house_time_max, list.nextRefresh)) {
        list.nextRefresh = 0;
    }
    // Lists and objects both arrive as tables, and number keys mark a list. An object with named
    // members is refused before any house is read.
    for (const Entry& entry : entries) {
        if (!entry.first.is_number()) return refuse(message, "the houses are not a list");
    }
    list.houses.reserve(entries.size());
    std::unordered_set<std::string> taken;
    for (const Entry& entry : entries) {
        // The key is recorded only once the house has parsed, so a bad record does not block a
        // later good one with the same key.
        std::optional<V2House> house = parse_house(entry.second);
        // A house described badly costs only that house; the first of two with one key stays.
        if (!house || !taken.insert(house->id).second) continue;
        list.houses.push_back(std::move(*house));
    }
    return list;
}

const V2House* find_house_by_name(const V2HouseList& list, std::string_view key) {
    for (const V2House& house : list.houses) {
        if (house.id == key) return &house;
    }
    return nullptr;
}

// More listings come first, then the lower houseId, then the id. With 500 listings each, houseId 4
// comes before 9.
bool house_listing_order(const V2House& a, const V2House& b) {
    if (a.listingCount != b.listingCount) return a.listingCount > b.listingCount;
    if (a.houseId != b.houseId) return a.houseId < b.houseId;
    return a.id < b.id;
}

const V2House* house_for_realm(const V2HouseList& list, std::string_view faction, std::int32_t ruleset, double now,
                               std::size_t* count) {
    std::size_t matched = 0;
    const V2House* best = nullptr;
    for (const V2House& house : list.houses) {
        if (house.faction != faction || !house.realms.empty() || house.id == "commodities") continue;
        // Ruleset 0 from the caller switches this filter off.
        if (ruleset != 0 && !house.rulesets.empty() &&
            std::find(house.rulesets.begin(), house.rulesets.end(), ruleset) == house.rulesets.end()) {
            continue;
        }
        // Counted before listings and age are looked at, so the caller can tell no matching house
        // (count 0) from matches without fresh listings (say count 2 and a null result).
        ++matched;
        if (house.listingCount <= 0 || now - house.updated > seconds_in_30_days) continue;
        // Comparing by the full order makes the choice independent of where houses stand in the
        // list.
        if (best == nullptr || house_listing_order(house, *best)) best = &house;
    }
    if (count != nullptr) *count = matched;
    return best;
}

}  // namespace lw
