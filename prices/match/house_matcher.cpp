/*
 * Matches the player's in-game auction scans to the price server's houses and records the outcome
 * in the house notes. match_houses_to_scans loads the notes and scans, runs every scan through one
 * MatchRun and saves once at the end. A scan is first compared with the current tables of its
 * candidate houses; if that does not settle it, item histories around the scan's hour may be asked
 * for, within a daily limit. A match replaces the automatic ones of its region and faction, while
 * an unsettled scan usually leaves an unsure entry that spares later runs the same work. The scans
 * of a run share the house list, the fetched tables and the day's count.
 */
#include "prices/match/house_matcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "prices/match/house_match_notes.h"
#include "prices/match/match_scores.h"
#include "prices/match/notes_merge.h"
#include "prices/settings/price_checks.h"
#include "prices/settings/realm_names.h"

namespace lw {
namespace {

// Times here are in seconds. This one is the greatest age of a house's data, both when candidates
// are picked and when a fetched table is used.
constexpr double thirty_days = 2'592'000;
constexpr double week = 604'800;
constexpr double day = 86'400;
constexpr double six_hours = 21'600;
// The server's item histories reach back 30 days; a scan three hours short of that is too old.
constexpr double history_reach = 2'581'200;
constexpr double gap_start = 1e12;
// House data must have come more than half an hour closer to the scan before the tables are
// compared again.
constexpr double closer_by = 1'800;
// A kept time further ahead than this means the clock was set back, so it cannot be used to wait
// out a day.
constexpr double future_slack = 60;
constexpr std::size_t table_items_needed = 20;
constexpr std::size_t hour_items_needed = 40;
constexpr std::size_t hour_items_per_house = 60;
// Split among the houses: 5 houses allow 64 items each, cut to 60 by the limit per house; 8 allow
// exactly 40, the least that is compared; 9 allow 35, too few.
constexpr std::size_t hour_items_per_scan = 320;
constexpr std::int64_t hour_items_per_day = 640;

// One run's state; nothing of it outlives the run.
class MatchRun {
public:
    // The store, the callbacks and the result are kept as references and must outlive the run;
    // region, realm keys and notes are the run's own copies.
    MatchRun(const HubStore& store, std::string_view region, std::int32_t ruleset, double now,
             const ListMatchHouses& list_houses, const FetchHouseTable& fetch_table, const FetchHourTable& hour_table,
             std::vector<std::string> realm_keys, HouseMatchNotes notes, HouseMatchResult& result)
        : store_(store),
          region_(region),
          ruleset_(ruleset),
          now_(now),
          list_houses_(list_houses),
          fetch_table_(fetch_table),
          hour_table_(hour_table),
          realm_keys_(std::move(realm_keys)),
          notes_(std::move(notes)),
          result_(result) {}

    void match(const HouseScan& scan);
    void save(const HouseMatchNotes& at_start);

private:
    struct ScanState {
        std::string key;
        // Starts true and is turned off when an unsure entry shows that the tables were already
        // looked at for this scan.
        bool compare_tables = true;
        bool hour_done = false;
        double hour_time = 0;
        std::vector<const MatchHouse*> candidates;
        MatchVerdict verdict;
    };

    // Asks for the list at most once a run, and only when a scan gets far enough to need it. The
    // vector is not changed afterwards, so the candidate pointers into it stay valid.
    const std::vector<MatchHouse>& houses() {
        if (!houses_) houses_ = list_houses_ ? list_houses_() : std::vector<MatchHouse>{};
        return *houses_;
    }
    // Remembers failures as well: a house without a table is kept as an empty optional and not
    // asked for again in this run. The returned pointer stays good while later tables are added,
    // because std::map does not move its elements.
    const PriceHouseTable* table_of(const MatchHouse& house) {
        auto it = tables_.find(house.id);
        if (it == tables_.end()) {
            ++result_.tables_asked;
            it = tables_.emplace(house.id, fetch_table_ ? fetch_table_(house) : std::nullopt).first;
        }
        return it->second ? &*it->second : nullptr;
    }
    // Gives gap_start for an empty list, so both callers check for candidates first.
    double nearest_gap(const HouseScan& scan, const std::vector<const MatchHouse*>& candidates) const {
        double gap = gap_start;
        for (const MatchHouse* house : candidates)
            gap = std::min(gap, std::fabs(house->updated - scan.t));
        return gap;
    }
    void compare_at_the_hour(const HouseScan& scan, const HouseScan& copy, ScanState& state);
    void record_match(const HouseScan& scan, const ScanState& state);
    void record_unsure(const HouseScan& scan, const ScanState& state);

    const HubStore& store_;
    const std::string region_;
    const std::int32_t ruleset_;
    const double now_;
    const ListMatchHouses& list_houses_;
    const FetchHouseTable& fetch_table_;
    const FetchHourTable& hour_table_;
    const std::vector<std::string> realm_keys_;
    HouseMatchNotes notes_;
    HouseMatchResult& result_;
    std::optional<std::vector<MatchHouse>> houses_;
    std::map<std::string, std::optional<PriceHouseTable>> tables_;
};

void MatchRun::match(const HouseScan& scan) {
    ScanState state;
    state.key = house_match_key(region_, "", scan.faction);

    const std::optional<HouseMatch> earlier = find_exact_match(notes_, region_, "", scan.faction);
    // Nothing is done when the user chose the house, when the match already rests on this scan or
    // a newer one, or when it was made less than a week ago.
    if (earlier && (earlier->manual || earlier->scan >= scan.t || now_ - earlier->at < week)) return;

    const bool hour_possible = hour_table_ && scan.full && scan.items.size() >= hour_items_needed;
    const auto unsure = notes_.unsure.find(state.key);
    if (unsure != notes_.unsure.end() && unsure->second.scan >= scan.t) {
        const UnsureScan& entry = unsure->second;
        state.hour_done = entry.hour;
        state.hour_time = entry.hour_at;
        if (state.hour_done && hour_possible && now_ - scan.t <= history_reach &&
            !find_house_match(notes_, region_, scan.faction, realm_keys_)) {
            // A finished comparison at the hour is repeated after a day, but only while no house
            // at all is known for the faction and the scan is still within reach of the histories.
            if (now_ - state.hour_time >= day || state.hour_time > now_ + future_slack) state.hour_done = false;
        }
        state.compare_tables = false;
        // A gap of 0 means none is known, so the tables are not compared again. With a kept gap of
        // 10,000 seconds, a house now 8,500 away is 1,500 closer and not enough; 8,000 away is
        // 2,000 closer and is.
        if (entry.gap > 0) {
            const std::vector<const MatchHouse*> candidates = candidate_houses(houses(), scan, now_, ruleset_);
            const double current = candidates.empty() ? 0 : nearest_gap(scan, candidates);
            state.compare_tables = entry.gap - current > closer_by;
        }
        // Leaves without counting the scan as unsure and without touching its entry, as nothing
        // new can be learned.
        if (!state.compare_tables && (state.hour_done || !hour_possible)) return;
    }

    state.candidates = candidate_houses(houses(), scan, now_, ruleset_);
    HouseScan copy = scan;

    TableRefs tables;
    bool set_aside_ran = false;
    std::size_t dropped = 0;
    // With a partial scan or fewer than 20 items no table is fetched, and the verdict below is
    // formed without any scores.
    if (scan.full && scan.items.size() >= table_items_needed) {
        for (const MatchHouse* house : state.candidates) {
            const PriceHouseTable* table = table_of(*house);
            if (table != nullptr && !table->items.empty() && now_ - table->updated <= thirty_days)
                tables.push_back(table);
        }
        // Items that look alike in several houses cannot tell them apart. The reduced copy is used
        // for the scores and for the hour's questions, while the scan itself keeps its items.
        copy.items = set_aside_lookalikes(scan.items, tables);
        set_aside_ran = true;
        dropped = scan.items.size() - copy.items.size();
    }

    if (state.compare_tables) {
        if (set_aside_ran && dropped > 0) {
            result_.messages.push_back("faction " + scan.faction + ": " + std::to_string(dropped) +
                                       " items that look the same in several houses were set aside.");
        }
        std::vector<ScoredHouse> scored;
        for (const PriceHouseTable* table : tables)
            scored.push_back({table->id, table_fit_score(copy, *table)});
        state.verdict = table_verdict(copy, scored);
        result_.messages.push_back(state.verdict.text);
        // The emptiness check is needed because all_of is true for an empty list.
        const bool near_the_scan =
            !tables.empty() && std::all_of(tables.begin(), tables.end(), [&](const PriceHouseTable* t) {
                return std::fabs(t->updated - scan.t) <= six_hours;
            });
        // The stricter second test runs only when every table is within six hours of the scan, as
        // older or newer listings say little about what was on sale then. It can turn an unsure
        // verdict into a match, but otherwise leaves the first verdict as it was.
        if (state.verdict.code == verdict_not_sure && scan.full && near_the_scan &&
            copy.items.size() >= hour_items_needed) {
            std::vector<ScoredHouse> held;
            for (const PriceHouseTable* table : tables)
                held.push_back({table->id, hold_score(copy, *table)});
            const MatchVerdict strict = hold_verdict(copy, held, tables.size() == state.candidates.size(), false);
            result_.messages.push_back(strict.text);
            if (strict.code == verdict_matched) state.verdict = strict;
        }
        if (state.verdict.code == verdict_matched) {
            record_match(scan, state);
            return;
        }
    }

    // Item histories cost the most requests, so they are asked for only after the tables have
    // failed to decide. The candidate check also protects the division by the number of houses.
    if (hour_possible && !state.hour_done && !state.candidates.empty()) compare_at_the_hour(scan, copy, state);

    if (state.verdict.code == verdict_matched) {
        record_match(scan, state);
    } else {
        record_unsure(scan, state);
    }
}

void MatchRun::compare_at_the_hour(const HouseScan& scan, const HouseScan& copy, ScanState& state) {
    const std::string prefix = "faction " + scan.faction + ", at the scan's hour: ";
    const double today = std::floor(now_ / day);
    if (notes_.hour_asked.day != today) {
        // A new day starts a new count. The notes are marked as changed only if the old count was
        // above 0, so a day on which nothing is asked causes no save by itself.
        if (notes_.hour_asked.n != 0) result_.changed = true;
        notes_.hour_asked = HourAsked{today, 0};
    }
    const std::size_t houses = state.candidates.size();
    const std::size_t count = std::min({hour_items_per_house, copy.items.size(), hour_items_per_scan / houses});
    if (now_ - scan.t > history_reach) {
        result_.messages.push_back(prefix + "the scan is older than the price server's history; nothing is asked for.");
        // Marked as done because the scan can only get older; hour_time stays as it was, since
        // nothing was compared.
        state.hour_done = true;
        return;
    }
    // Here and at the daily limit below hour_done stays false, so a later run may try again.
    if (count < hour_items_needed) {
        result_.messages.push_back(prefix + "too few items, or too many auction houses, to compare (" +
                                   std::to_string(count) + " items each, " + std::to_string(hour_items_needed) +
                                   " needed).");
        return;
    }
    // The whole round must fit before the first question: 5 houses with 60 items need 300, which
    // is allowed after 340 asked today, making exactly 640, but not after 341.
    if (static_cast<std::int64_t>(count * houses) + notes_.hour_asked.n > hour_items_per_day) {
        result_.messages.push_back(prefix +
                                   "enough was asked of the price server today; Corvane Hub tries again "
                                   "tomorrow.");
        return;
    }

    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < count; ++i)
        ids.push_back(copy.items[i].id);
    std::vector<MatchHourTable> hour_tables;
    for (const MatchHouse* house : state.candidates) {
        ++result_.houses_asked;
        MatchHourTable table = hour_table_(*house, ids, scan.t);
        // Asks made before a failure still count against the day.
        const std::int32_t asked = std::max(table.asked, 0);
        result_.histories_asked += asked;
        if (asked > 0) {
            notes_.hour_asked.n += asked;
            result_.changed = true;
        }
        // One failed house ends the comparison, because a score for only some of the houses could
        // name the wrong one.
        if (!table.ok) {
            result_.messages.push_back(prefix +
                                       "the price server did not answer for every auction house; Corvane Hub tries "
                                       "again in an hour.");
            return;
        }
        table.house_id = house->id;
        table.faction = house->faction;
        table.time = scan.t;
        hour_tables.push_back(std::move(table));
    }

    // An item missing in one house is dropped for all of them, so every house is scored on the
    // same items. If 60 were asked and two houses miss 2 and 3 different ones, 55 remain.
    std::set<std::int64_t> missing;
    for (const MatchHourTable& table : hour_tables)
        missing.insert(table.missing.begin(), table.missing.end());
    HouseScan second = copy;
    second.items.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (missing.count(copy.items[i].id) == 0) second.items.push_back(copy.items[i]);
    }
    std::vector<ScoredHouse> scored;
    for (const MatchHourTable& table : hour_tables)
        scored.push_back({table.house_id, hold_score(second, table)});
    const MatchVerdict verdict = hold_verdict(second, scored, true, true);
    result_.messages.push_back(verdict.text);
    state.hour_done = true;
    // Set only after a full comparison; match() counts the day until a repeat from here.
    state.hour_time = std::floor(now_);
    if (verdict.code == verdict_matched) state.verdict = verdict;
}

void MatchRun::record_match(const HouseScan& scan, const ScanState& state) {
    notes_.unsure.erase(state.key);
    ++result_.matched;
    HouseMatch match;
    match.region = region_;
    match.realm = scan.realm;
    match.faction = scan.faction;
    match.house = state.verdict.house;
    match.score = state.verdict.score;
    match.second = state.verdict.second;
    match.at = std::floor(now_);
    match.scan = scan.t;
    bool replaced = false;
    std::vector<HouseMatch> kept;
    for (HouseMatch& m : notes_.matches) {
        if (m.region == region_ && m.faction == scan.faction) {
            // match() has already returned if this region-wide entry was the user's choice, so
            // only an automatic one is replaced here.
            if (m.realm_key.empty()) {
                m = match;
                replaced = true;
            } else if (!m.manual) {
                // Automatic matches of single realms give way to the region's match, and the
                // viewed house moves along with them. The user's choices for realms are kept.
                if (notes_.viewing == house_match_key(m)) notes_.viewing = state.key;
                continue;
            }
        }
        kept.push_back(std::move(m));
    }
    notes_.matches = std::move(kept);
    // Unsure entries of single realms in this region and faction are settled by the match too.
    std::erase_if(notes_.unsure, [&](const auto& entry) {
        const HouseMatchKey key = parse_house_match_key(entry.first);
        return key.valid && key.region == region_ && key.faction == scan.faction;
    });
    if (!replaced) notes_.matches.push_back(std::move(match));
    result_.changed = true;
}

void MatchRun::record_unsure(const HouseScan& scan, const ScanState& state) {
    ++result_.unsure;
    // When a fresh table comparison finds that no house fits, nothing is noted, and the next run
    // compares again.
    if (state.verdict.code == verdict_no_house && state.compare_tables) return;
    UnsureScan entry;
    entry.scan = scan.t;
    entry.gap = scan.full && !state.candidates.empty() ? nearest_gap(scan, state.candidates) : 0;
    entry.hour = state.hour_done;
    entry.hour_at = state.hour_time;
    const auto existing = notes_.unsure.find(state.key);
    // The gap of the last table comparison is kept as the yardstick. If it followed each run, data
    // coming closer from 10,000 to 8,500 to 7,000 seconds would never gain more than 1,800 at
    // once; measured from 10,000, the second step does.
    if (existing != notes_.unsure.end() && existing->second.scan >= scan.t && !state.compare_tables)
        entry.gap = existing->second.gap;
    // An entry that says the same as before causes no save.
    if (existing != notes_.unsure.end() && existing->second == entry) return;
    notes_.unsure[state.key] = entry;
    result_.changed = true;
}

void MatchRun::save(const HouseMatchNotes& at_start) {
    if (!result_.changed) return;
    cap_house_matches(notes_);
    const StoreOutcome saved = save_matcher_notes(store_, at_start, notes_);
    if (saved.code != 0) {
        // Tells the caller that nothing was kept; the matched and unsure counts still describe
        // what the run found.
        result_.changed = false;
        result_.notes_ok = false;
        result_.messages.push_back("Corvane Hub could not save its auction house notes: " + saved.message);
    }
}

}  // namespace

// The result points into the given list, which must stay unchanged while it is used. A ruleset of
// 0 accepts houses of every ruleset.
std::vector<const MatchHouse*> candidate_houses(const std::vector<MatchHouse>& houses, const HouseScan& scan,
                                                double now, std::int32_t ruleset) {
    std::vector<const MatchHouse*> candidates;
    for (const MatchHouse& house : houses) {
        if (house.faction != scan.faction || house.id == "commodities" || !is_ruleset_key(house.id)) continue;
        if (house.listings == 0 || now - house.updated > thirty_days) continue;
        if (ruleset != 0 && std::find(house.rulesets.begin(), house.rulesets.end(), ruleset) == house.rulesets.end())
            continue;
        candidates.push_back(&house);
    }
    // Sorting by id before the cut makes the same houses stay whatever order the server lists them
    // in.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const MatchHouse* a, const MatchHouse* b) { return a->id < b->id; });
    if (candidates.size() > match_max_candidates) candidates.resize(match_max_candidates);
    return candidates;
}

std::optional<V2HourRow> nearest_hour_row(const std::vector<V2HourRow>& rows, double hour) {
    const V2HourRow* best = nullptr;
    double best_distance = 0;
    for (const V2HourRow& row : rows) {
        const double distance = std::fabs(row.time - hour);
        if (best == nullptr || distance < best_distance) {
            best = &row;
            best_distance = distance;
        }
    }
    // The first of two equally near rows wins. The negated comparison also gives no row when the
    // distance is NaN.
    if (best == nullptr || !(best_distance <= hour_row_max_distance)) return std::nullopt;
    return *best;
}

HouseMatchResult match_houses_to_scans(IFileSystem& fs, const HubStore& store, const WowFlavor& flavour,
                                       std::string_view region, const std::vector<std::string>& realms,
                                       const ListMatchHouses& list_houses, std::int32_t ruleset, double now,
                                       const FetchHouseTable& fetch_table, const FetchHourTable& hour_table) {
    HouseMatchResult result;
    if (!is_known_region(region) || realms.empty() || !store.folder_is_safe()) return result;
    HouseMatchNotes notes = load_house_match_notes(store);
    if (!notes.ok) {
        result.notes_ok = false;
        result.messages.push_back(notes.message);
        return result;
    }
    std::vector<std::string> realm_keys;
    for (const std::string& realm : realms) {
        std::string key = realm_key(realm);
        if (!key.empty()) realm_keys.push_back(std::move(key));
    }
    // An empty list would mean any realm to find_house_match, so the run stops here.
    if (realm_keys.empty()) return result;
    const std::vector<HouseScan> scans = read_auction_scans(fs, flavour);
    result.scans = static_cast<int>(scans.size());
    if (scans.empty()) return result;

    // This copy must be taken before the notes are moved into the run: saving needs both the notes
    // as loaded and the notes as changed.
    const HouseMatchNotes at_start = notes;
    MatchRun run(store, region, ruleset, now, list_houses, fetch_table, hour_table, std::move(realm_keys),
                 std::move(notes), result);
    for (const HouseScan& scan : scans)
        run.match(scan);
    run.save(at_start);
    return result;
}

}  // namespace lw
