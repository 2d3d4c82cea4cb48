/*
 * Saves the matcher's results without losing what was changed on disk while it ran. The notes as
 * they were at the start serve as the common base: comparing them with the matcher's copy and with
 * the disk shows which side changed an entry. Saving reads the store again, merges, trims the
 * matches to their limit and writes the result.
 */
#include "prices/match/notes_merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/store/store_edit_guard.h"
#include "core/store/store_merge.h"

namespace lw {
namespace {

std::map<std::string, HouseMatch> by_key(const std::vector<HouseMatch>& matches) {
    std::map<std::string, HouseMatch> out;
    for (const HouseMatch& m : matches)
        out.emplace(house_match_key(m), m);
    return out;
}

// A missing key becomes nullopt, so added and removed entries compare like changed ones.
template <typename T>
std::optional<T> lookup(const std::map<std::string, T>& map, const std::string& key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

HouseMatchNotes merge_house_match_notes(const HouseMatchNotes& at_start, const HouseMatchNotes& mine,
                                        const HouseMatchNotes& on_disk) {
    HouseMatchNotes merged = mine;
    merged.ok = true;
    merged.message.clear();

    const auto start = by_key(at_start.matches);
    const auto disk = by_key(on_disk.matches);
    const auto matcher = by_key(mine.matches);
    const auto pick = [&](const std::string& key) -> std::optional<HouseMatch> {
        const std::optional<HouseMatch> s = lookup(start, key);
        const std::optional<HouseMatch> m = lookup(matcher, key);
        const std::optional<HouseMatch> d = lookup(disk, key);
        // Untouched by the matcher: the disk's state stands, including a removal there.
        if (m == s) return d;
        // When both sides changed the entry, a manual match on disk beats the matcher's.
        if (d != s && d && d->manual) return d;
        return m;
    };
    merged.matches.clear();
    std::set<std::string> placed;
    for (const HouseMatch& m : mine.matches) {
        const std::string key = house_match_key(m);
        if (!placed.insert(key).second) continue;
        if (std::optional<HouseMatch> chosen = pick(key)) merged.matches.push_back(std::move(*chosen));
    }
    // Entries the matcher lacks: those new on disk are kept, while those it removed are dropped
    // unless a changed manual match stands there.
    for (const HouseMatch& d : on_disk.matches) {
        const std::string key = house_match_key(d);
        if (!placed.insert(key).second) continue;
        if (std::optional<HouseMatch> chosen = pick(key)) merged.matches.push_back(std::move(*chosen));
    }

    merged.unsure = merge_map_changes(at_start.unsure, mine.unsure, on_disk.unsure);
    // The cut follows the map's order, not age.
    while (merged.unsure.size() > house_match_max_unsure)
        merged.unsure.erase(std::prev(merged.unsure.end()));

    // The user's view wins whenever both changed it.
    if (mine.viewing == at_start.viewing || on_disk.viewing != at_start.viewing) merged.viewing = on_disk.viewing;
    merged.carry_over_cleared = mine.carry_over_cleared || on_disk.carry_over_cleared;
    return merged;
}

void cap_house_matches(HouseMatchNotes& notes) {
    if (notes.matches.size() <= house_match_max_matches) return;
    // Manual matches come first, then the newest, so the resize drops the oldest automatic ones
    // before any manual one.
    std::stable_sort(notes.matches.begin(), notes.matches.end(), [](const HouseMatch& a, const HouseMatch& b) {
        if (a.manual != b.manual) return a.manual;
        return a.at > b.at;
    });
    notes.matches.resize(house_match_max_matches);
}

StoreOutcome save_matcher_notes(const HubStore& store, const HouseMatchNotes& at_start, const HouseMatchNotes& mine) {
    // The guard is taken before the read and lives until the save returns, so no step falls
    // outside it.
    const StoreEditGuard guard(store, house_match_store);
    const StoreRead raw = store.load(house_match_store);
    // A missing store is a normal first save; any other read failure returns before unreadable
    // notes could be overwritten.
    if (raw.code != store_read_ok && raw.code != store_missing) return {raw.code, raw.message};
    HouseMatchNotes merged = merge_house_match_notes(at_start, mine, load_house_match_notes(store));
    // Capped after the merge, which can join more matches than either side had.
    cap_house_matches(merged);
    return save_house_match_notes(store, merged);
}

}  // namespace lw
