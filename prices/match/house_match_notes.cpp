/*
 * Loads, searches, changes and saves the notes that tell which auction house belongs to a faction
 * or realm. Loading checks the table entry by entry: a broken entry is skipped or keeps a default
 * for the wrong field, while an unreadable store gives notes with ok false. The functions that
 * change the store take its edit guard, load, stop when ok is false, change their copy and save it
 * whole. A match key ties the parts together: it names a match, an unsure scan and often the
 * viewed house, so removing a choice also clears the other two. Lookups work on loaded notes and
 * put a user's choice above a match found from scans.
 */
#include "prices/match/house_match_notes.h"

#include <algorithm>
#include <cmath>

#include "core/store/store_edit_guard.h"
#include "prices/scans/auction_scans.h"
#include "prices/settings/price_checks.h"
#include "prices/settings/price_config.h"
#include "prices/settings/realm_names.h"

namespace lw {
namespace {

constexpr std::size_t viewing_max_bytes = 200;
constexpr std::size_t realm_max_bytes = 64;
// Upper limits for numbers read from the file. The largest time allowed here gives a day number of
// about 1,157,407, well below day_max, and asked_max fits easily in the 64-bit count it is cast
// to.
constexpr double note_time_max = 1e11;
constexpr double gap_max = 1e12;
constexpr double day_max = 1e7;
constexpr double asked_max = 1e9;
constexpr std::string_view invalid_choice = "not a region, realm or auction house Corvane Hub knows";
constexpr std::string_view invalid_viewing = "not an auction house Corvane Hub knows";

std::string unreadable_message(std::string_view reason) {
    return "Corvane Hub's auction house notes could not be read (" + std::string(reason) +
           "), so no house is matched or changed.";
}

// Both ends of the range are included. A null pointer, a value that is not a number, NaN and
// infinity all give false, so callers can pass the result of table_get directly.
bool finite_in(const Value* v, double low, double high) {
    return v != nullptr && v->is_number() && std::isfinite(v->as_number()) && v->as_number() >= low &&
           v->as_number() <= high;
}

// A number out of range becomes 0 and is not moved to the nearest end: a score of 1.2 is read as
// 0, not as 1.
double number_in(const Value* v, double low, double high) { return finite_in(v, low, high) ? v->as_number() : 0; }

// A realm as shown: 1 to 64 bytes with no control byte, no '|' and no DEL.
bool is_shown_realm_name(std::string_view realm) {
    if (realm.empty() || realm.size() > realm_max_bytes) return false;
    for (const char c : realm) {
        // Without the cast, bytes of 128 and above would be negative where char is signed, would
        // count as below 32, and names with accented letters would be refused. The bar is refused
        // because it separates the parts of a match key.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || c == '|') return false;
    }
    return true;
}

// Region, realm key and faction come from the entry's key; the "faction" field inside the table is
// not read. On false the caller skips the entry.
bool read_match(const Value& key, const Value& value, HouseMatch& out) {
    if (!key.is_string() || !value.is_table()) return false;
    const HouseMatchKey parts = parse_house_match_key(key.as_string());
    if (!parts.valid) return false;
    const Table& t = *value.as_table();
    const Value* house = table_get(t, "house");
    if (house == nullptr || !house->is_string()) return false;
    const std::string_view house_key = house->as_string();
    // The house must belong to the faction named in the key, so an entry filed under Horde with an
    // Alliance house is dropped. Commodities are no faction's house.
    if (house_key == "commodities" || !is_ruleset_key(house_key) || ruleset_label(house_key) != parts.faction)
        return false;
    out = HouseMatch{};
    out.region = parts.region;
    out.realm_key = parts.realm_key;
    out.faction = parts.faction;
    out.house = std::string(house_key);
    const Value* realm = table_get(t, "realm");
    // A missing or unshowable realm name falls back to the realm key, which is empty for a match
    // of the whole region.
    out.realm = realm != nullptr && realm->is_string() && is_shown_realm_name(realm->as_string()) ? realm->to_string()
                                                                                                  : parts.realm_key;
    out.score = number_in(table_get(t, "score"), 0, 1);
    out.second = number_in(table_get(t, "second"), 0, 1);
    out.at = number_in(table_get(t, "at"), 0, note_time_max);
    out.scan = number_in(table_get(t, "scan"), 0, note_time_max);
    const Value* manual = table_get(t, "manual");
    out.manual = manual != nullptr && manual->as_bool();
    return true;
}

// Accepts two shapes: a bare number, which is just the scan's time, or a table with the details.
// The bare form leaves gap at 0 and hour false, which the matcher takes as no known gap and no
// comparison at the hour done.
bool read_unsure(const Value& key, const Value& value, UnsureScan& out) {
    if (!key.is_string() || !parse_house_match_key(key.as_string()).valid) return false;
    out = UnsureScan{};
    if (value.is_number()) {
        if (!finite_in(&value, 0, note_time_max)) return false;
        out.scan = value.as_number();
        return true;
    }
    if (!value.is_table()) return false;
    const Table& t = *value.as_table();
    const Value* scan = table_get(t, "scan");
    // The scan time is the one field an entry cannot do without, since the matcher compares it
    // with new scans; the other fields fall back to 0 or false.
    if (!finite_in(scan, 0, note_time_max)) return false;
    out.scan = scan->as_number();
    out.gap = number_in(table_get(t, "gap"), 0, gap_max);
    out.hour_at = number_in(table_get(t, "hour_at"), 0, note_time_max);
    const Value* hour = table_get(t, "hour");
    out.hour = hour != nullptr && hour->is_bool() && hour->as_bool();
    return true;
}

// Keeps three decimals: 0.87654 becomes 876.54, then 877, then 0.877.
double round3(double x) { return std::round(x * 1000) / 1000; }

// The hour fields are written only when set; read_unsure gives the same defaults when they are
// absent. Times lose their fraction, so an entry with fractions does not compare equal after a
// reload.
Value unsure_value(const UnsureScan& entry) {
    TablePtr t = make_table();
    table_set(*t, Value("scan"), Value(std::floor(entry.scan)));
    table_set(*t, Value("gap"), Value(std::floor(entry.gap)));
    if (entry.hour) table_set(*t, Value("hour"), Value(true));
    if (entry.hour_at > 0) table_set(*t, Value("hour_at"), Value(std::floor(entry.hour_at)));
    return Value(std::move(t));
}

bool same_key(const HouseMatch& m, std::string_view region, std::string_view realm_key, std::string_view faction) {
    return m.region == region && m.realm_key == realm_key && m.faction == faction;
}

// The realm choice (manual) or automatic realm match of the faction with the latest time among
// the given realms (any realm when none are given); the smaller realm key wins a tie.
const HouseMatch* best_match_for_faction(const HouseMatchNotes& notes, std::string_view region,
                                         std::string_view faction, const std::vector<std::string>& realm_keys,
                                         bool manual) {
    const HouseMatch* best = nullptr;
    for (const HouseMatch& m : notes.matches) {
        // Region-wide matches have an empty realm key and are left out here, because
        // find_house_match ranks them separately.
        if (m.manual != manual || m.region != region || m.faction != faction || m.realm_key.empty()) continue;
        if (!realm_keys.empty() && std::find(realm_keys.begin(), realm_keys.end(), m.realm_key) == realm_keys.end())
            continue;
        // A choice rests on no scan and has scan 0, so choices are ranked by when they were made
        // and automatic matches by the scan behind them.
        const double time = manual ? m.at : m.scan;
        if (best == nullptr) {
            best = &m;
            continue;
        }
        const double best_time = manual ? best->at : best->scan;
        if (time > best_time || (time == best_time && m.realm_key < best->realm_key)) best = &m;
    }
    return best;
}

}  // namespace

// An empty realm key stays as an empty middle part, as in "R||Horde", which is the form for a
// whole region. The parts are joined unchecked; parse_house_match_key does the checking.
std::string house_match_key(std::string_view region, std::string_view realm_key, std::string_view faction) {
    std::string key(region);
    key += '|';
    key += realm_key;
    key += '|';
    key += faction;
    return key;
}

std::string house_match_key(const HouseMatch& match) {
    return house_match_key(match.region, match.realm_key, match.faction);
}

// Everything after the second bar becomes the faction. The parts can be filled in even when the
// key is refused, so callers must look at valid before using them.
HouseMatchKey parse_house_match_key(std::string_view key) {
    HouseMatchKey out;
    const std::size_t first = key.find('|');
    if (first == std::string_view::npos) return out;
    const std::size_t second = key.find('|', first + 1);
    if (second == std::string_view::npos) return out;
    out.region = std::string(key.substr(0, first));
    out.realm_key = std::string(key.substr(first + 1, second - first - 1));
    out.faction = std::string(key.substr(second + 1));
    out.valid = is_known_region(out.region) && out.realm_key.size() <= realm_max_bytes && is_faction_name(out.faction);
    return out;
}

HouseMatchNotes load_house_match_notes(const HubStore& store) {
    HouseMatchNotes notes;
    const StoreRead read = store.load(house_match_store);
    // Only codes from store_refused upward count as unreadable. A store without a table passes
    // this check and gives empty notes with ok true, which is the normal first run.
    if (read.code >= store_refused) {
        notes.ok = false;
        notes.message = unreadable_message(read.message);
        return notes;
    }
    const Table* t = read.table.as_table();
    if (t == nullptr) return notes;

    const Value* viewing = table_get(*t, "viewing");
    if (viewing != nullptr && viewing->is_string() && viewing->as_string().size() <= viewing_max_bytes)
        notes.viewing = viewing->to_string();
    const Value* cleared = table_get(*t, "carry_over_cleared");
    notes.carry_over_cleared = cleared != nullptr && cleared->as_bool();
    if (const Value* asked = table_get(*t, "hour_asked"); asked != nullptr && asked->is_table()) {
        const Value* day = table_get(*asked->as_table(), "day");
        const Value* n = table_get(*asked->as_table(), "n");
        // Day and count are taken together or not at all, because a count means nothing without
        // its day.
        if (finite_in(day, 0, day_max) && finite_in(n, 0, asked_max)) {
            notes.hour_asked.day = std::floor(day->as_number());
            notes.hour_asked.n = static_cast<std::int64_t>(std::trunc(n->as_number()));
        }
    }
    if (const Value* unsure = table_get(*t, "unsure"); unsure != nullptr && unsure->is_table()) {
        for (const Entry& entry : unsure->as_table()->entries) {
            // The limit counts accepted entries, so broken ones do not use up room. Entries past
            // the limit are not loaded and therefore disappear at the next save.
            if (notes.unsure.size() >= house_match_max_unsure) break;
            UnsureScan scan;
            if (read_unsure(entry.first, entry.second, scan)) notes.unsure[entry.first.to_string()] = scan;
        }
    }
    if (const Value* matches = table_get(*t, "matches"); matches != nullptr && matches->is_table()) {
        for (const Entry& entry : matches->as_table()->entries) {
            if (notes.matches.size() >= house_match_max_matches) break;
            HouseMatch match;
            if (read_match(entry.first, entry.second, match)) notes.matches.push_back(std::move(match));
        }
    }
    return notes;
}

// Region and realm key are not in this table; they live only in the key it is stored under, so a
// match has to be written together with house_match_key.
Value house_match_notes_value(const HouseMatch& match) {
    TablePtr t = make_table();
    table_set(*t, Value("house"), Value(match.house));
    table_set(*t, Value("realm"), Value(match.realm));
    table_set(*t, Value("faction"), Value(match.faction));
    table_set(*t, Value("score"), Value(round3(match.score)));
    table_set(*t, Value("second"), Value(round3(match.second)));
    table_set(*t, Value("at"), Value(std::floor(match.at)));
    table_set(*t, Value("scan"), Value(std::floor(match.scan)));
    table_set(*t, Value("manual"), Value(match.manual));
    return Value(std::move(t));
}

// Fields still at their default are left out and come back as that default on loading. "matches"
// is the exception and is written even when empty.
Value house_match_notes_table(const HouseMatchNotes& notes) {
    TablePtr t = make_table();
    table_set(*t, Value("format"), Value(1));
    if (!notes.viewing.empty()) table_set(*t, Value("viewing"), Value(notes.viewing));
    if (notes.carry_over_cleared) table_set(*t, Value("carry_over_cleared"), Value(true));
    // A count of 0 drops the day too, which loses nothing: the matcher starts a new count whenever
    // the kept day is not today.
    if (notes.hour_asked.n > 0) {
        TablePtr asked = make_table();
        table_set(*asked, Value("day"), Value(std::floor(notes.hour_asked.day)));
        table_set(*asked, Value("n"), Value(notes.hour_asked.n));
        table_set(*t, Value("hour_asked"), Value(std::move(asked)));
    }
    TablePtr matches = make_table();
    for (const HouseMatch& match : notes.matches)
        table_set(*matches, Value(house_match_key(match)), house_match_notes_value(match));
    table_set(*t, Value("matches"), Value(std::move(matches)));
    if (!notes.unsure.empty()) {
        TablePtr unsure = make_table();
        for (const auto& [key, entry] : notes.unsure)
            table_set(*unsure, Value(key), unsure_value(entry));
        table_set(*t, Value("unsure"), Value(std::move(unsure)));
    }
    return Value(std::move(t));
}

// The store is read once more to learn whether a file exists, and the last argument tells save
// that none did. Any other read result is handed back without writing. The caller should hold the
// edit guard from its own load until this returns.
StoreOutcome save_house_match_notes(const HubStore& store, const HouseMatchNotes& notes) {
    const StoreRead now = store.load(house_match_store);
    if (now.code != store_read_ok && now.code != store_missing) return {now.code, now.message};
    return store.save(house_match_store, house_match_notes_table(notes), now.code == store_missing);
}

std::optional<HouseMatch> find_exact_match(const HouseMatchNotes& notes, std::string_view region,
                                           std::string_view realm_key, std::string_view faction) {
    for (const HouseMatch& m : notes.matches) {
        if (same_key(m, region, realm_key, faction)) return m;
    }
    return std::nullopt;
}

std::optional<HouseMatch> realm_house_match(const HouseMatchNotes& notes, std::string_view region,
                                            std::string_view realm_key, std::string_view faction) {
    std::optional<HouseMatch> realm;
    if (!realm_key.empty()) realm = find_exact_match(notes, region, realm_key, faction);
    // The user's choice for this realm beats the region's match, but an automatic realm match does
    // not; that one is used only when the region has no match.
    if (realm && realm->manual) return realm;
    std::optional<HouseMatch> wide = find_exact_match(notes, region, "", faction);
    if (wide) return wide;
    return realm;
}

std::optional<HouseMatch> find_house_match(const HouseMatchNotes& notes, std::string_view region,
                                           std::string_view faction, const std::vector<std::string>& realm_keys) {
    const std::optional<HouseMatch> wide = find_exact_match(notes, region, "", faction);
    // Four ranks in order: a region-wide choice, the latest choice among the realms, the
    // region-wide automatic match, then the automatic realm match with the latest scan. A choice
    // for one realm therefore beats an automatic match of the whole region.
    if (wide && wide->manual) return wide;
    if (const HouseMatch* chosen = best_match_for_faction(notes, region, faction, realm_keys, true)) return *chosen;
    if (wide) return wide;
    if (const HouseMatch* found = best_match_for_faction(notes, region, faction, realm_keys, false)) return *found;
    return std::nullopt;
}

// The realm key decides, not the realm name: the matcher also stores the scan's realm name in a
// region-wide match, and that must not appear as if the match held for one realm only.
std::string house_display_name(const HouseMatch& match) {
    if (!match.realm_key.empty() && !match.realm.empty()) return match.faction + " - " + match.realm;
    return match.faction;
}

std::vector<std::string> house_factions_order(const std::vector<std::pair<std::string, double>>& pairs) {
    std::string first;
    double latest = 0;
    int alliance = 0;
    int horde = 0;
    for (const auto& [faction, time] : pairs) {
        if (faction != "Alliance" && faction != "Horde") continue;
        (faction == "Alliance" ? alliance : horde) += 1;
        // Zero, negative and non-finite times cannot win, though their characters still count
        // below. With Horde at 500 and Alliance at 900 the order is Alliance, Horde, Neutral.
        if (std::isfinite(time) && time > latest) {
            latest = time;
            first = faction;
        }
    }
    // Without a usable time the faction with more characters goes first: two Horde and one
    // Alliance give Horde. A tie, or no characters at all, gives Alliance.
    if (first.empty()) first = horde > alliance ? "Horde" : "Alliance";
    std::vector<std::string> order{first};
    for (const char* faction : {"Alliance", "Horde", "Neutral"}) {
        if (faction != first) order.emplace_back(faction);
    }
    return order;
}

int carry_over_config_house(const HubStore& store) {
    if (!store.folder_is_safe()) return 0;
    {
        // This guard ends with its block, so the price settings' guard is released before the
        // notes' guard is taken and the two are not held together.
        const StoreEditGuard guard(store, price_config_store);
        const StoreRead config = store.load(price_config_store);
        const Table* t = config.table.as_table();
        if (config.code == store_read_ok && t != nullptr && table_get(*t, "house_id") != nullptr) {
            Entries entries;
            // The table is rebuilt from its other entries in their old order, so unrelated
            // settings survive. This part does not depend on carry_over_cleared: if the save
            // fails, "house_id" is still there and the next call tries again.
            for (const Entry& entry : t->entries) {
                if (entry.first.is_string() && entry.first.as_string() == "house_id") continue;
                entries.push_back(entry);
            }
            store.save(price_config_store, value_from_table(std::move(entries)), false);
        }
    }

    const StoreEditGuard guard(store, house_match_store);
    HouseMatchNotes notes = load_house_match_notes(store);
    if (!notes.ok || notes.carry_over_cleared) return 0;
    std::map<std::pair<std::string, double>, int> pairs;
    for (const HouseMatch& m : notes.matches) {
        // Counts the choices that share a house and a whole second, the mark of a bulk step. Three
        // choices of one house at 5,000.2 all count under 5,000 and go; a single one at 5,001
        // stays.
        if (m.manual) ++pairs[{m.house, std::floor(m.at)}];
    }
    int removed = 0;
    std::vector<HouseMatch> kept;
    for (HouseMatch& m : notes.matches) {
        if (m.manual && pairs[{m.house, std::floor(m.at)}] >= 2) {
            const std::string key = house_match_key(m);
            // The key must not stay behind as the viewed house or as an unsure scan once its match
            // is gone.
            if (notes.viewing == key) notes.viewing.clear();
            notes.unsure.erase(key);
            ++removed;
            continue;
        }
        kept.push_back(std::move(m));
    }
    notes.matches = std::move(kept);
    // Set even when nothing was removed, so that choices made later in the same second are not
    // taken for the bulk step. If the save fails the flag is not kept either, and the next call
    // starts over.
    notes.carry_over_cleared = true;
    return save_house_match_notes(store, notes).code == 0 ? removed : 0;
}

StoreOutcome clear_house_match(const HubStore& store, std::string_view key) {
    const StoreEditGuard guard(store, house_match_store);
    HouseMatchNotes notes = load_house_match_notes(store);
    if (!notes.ok) return {3, notes.message};
    // An automatic match under the same key stays. The unsure entry and the viewed house are
    // cleared for the key whether or not a choice was found.
    std::erase_if(notes.matches, [&](const HouseMatch& m) { return m.manual && house_match_key(m) == key; });
    notes.unsure.erase(std::string(key));
    if (notes.viewing == key) notes.viewing.clear();
    return save_house_match_notes(store, notes);
}

// Changes only the notes in memory and checks nothing; set_manual_house_match does the checks, the
// guard and the save. Score, second and scan stay 0 because a choice rests on no scan.
void set_manual_match_entry(HouseMatchNotes& notes, std::string_view region, std::string_view realm_name,
                            std::string_view house_key, double at) {
    HouseMatch entry;
    entry.region = std::string(region);
    entry.realm_key = realm_key(realm_name);
    entry.realm = std::string(realm_name);
    entry.faction = ruleset_label(house_key);
    entry.house = std::string(house_key);
    entry.at = std::floor(at);
    entry.manual = true;
    bool replaced = false;
    for (HouseMatch& m : notes.matches) {
        if (same_key(m, entry.region, entry.realm_key, entry.faction)) {
            // An automatic match with the same key is overwritten too, in its place, so the file
            // order is kept and the key does not appear twice.
            m = entry;
            replaced = true;
        }
    }
    if (!replaced) notes.matches.push_back(std::move(entry));
}

StoreOutcome set_manual_house_match(const HubStore& store, std::string_view region, std::string_view realm_name,
                                    std::string_view house_key, double at) {
    const std::string faction = ruleset_label(house_key);
    if (!is_known_region(region) || !is_faction_name(faction) || !is_shown_realm_name(realm_name) ||
        realm_key(realm_name).empty()) {
        return {2, std::string(invalid_choice)};
    }
    const StoreEditGuard guard(store, house_match_store);
    HouseMatchNotes notes = load_house_match_notes(store);
    if (!notes.ok) return {3, notes.message};
    set_manual_match_entry(notes, region, realm_name, house_key, at);
    // The new choice also becomes the viewed house, in the same save, so the pages never point to
    // a choice that was not stored.
    notes.viewing = house_match_key(region, realm_key(realm_name), faction);
    return save_house_match_notes(store, notes);
}

// The text is stored as given. Loading ignores a viewed house longer than 200 bytes.
StoreOutcome set_viewing_house(const HubStore& store, std::string_view text) {
    const StoreEditGuard guard(store, house_match_store);
    HouseMatchNotes notes = load_house_match_notes(store);
    if (!notes.ok) return {3, notes.message};
    notes.viewing = std::string(text);
    return save_house_match_notes(store, notes);
}

StoreOutcome set_viewing_choice(const HubStore& store, std::string_view house_key) {
    if (house_key == "commodities" || !is_ruleset_key(house_key)) return {2, std::string(invalid_viewing)};
    // The prefix sets a plain house key apart from a match key; looking at a house this way makes
    // no match.
    return set_viewing_house(store, "other:" + std::string(house_key));
}

}  // namespace lw
