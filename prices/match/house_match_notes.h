#pragma once

// The house-match notes: which auction house of a region is the player's, per faction (found by
// the house matcher from the in-game scans) and per realm (chosen by the user on the auction
// pages), the scans that could not be settled yet, the day's count of item histories asked, and
// which house the auction pages show. One table in the Hub store "house-match".
//
// Every operation that changes the notes loads them, changes its copy and saves it whole while
// it holds the store's StoreEditGuard, so two runners, or the window and the background instance,
// never drop each other's change. A caller that changes the notes itself does the same: guard,
// load, change, save_house_match_notes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store/hub_store.h"
#include "core/value/value.h"

namespace lw {

inline constexpr std::string_view house_match_store = "house-match";
inline constexpr std::size_t house_match_max_matches = 200;
inline constexpr std::size_t house_match_max_unsure = 200;

struct HouseMatch {
    std::string region;
    std::string realm_key;  // empty: the whole region (the matcher's matches)
    std::string realm;      // the realm as shown, 1 to 64 bytes
    std::string faction;    // "Alliance", "Horde" or "Neutral"
    std::string house;      // a house key of that faction
    double score = 0;       // 0 to 1; 0 for a choice
    double second = 0;      // 0 to 1
    double at = 0;          // when it was made or chosen
    double scan = 0;        // the time of the scan it rests on; 0 for a choice
    bool manual = false;    // chosen by the user

    bool operator==(const HouseMatch&) const = default;
};

// A scan the matcher looked at and could not settle.
struct UnsureScan {
    double scan = 0;     // the scan's time
    double gap = 0;      // seconds between the scan and the nearest house data; 0 when not known
    bool hour = false;   // the comparison at the scan's hour was done
    double hour_at = 0;  // when; 0 when not

    bool operator==(const UnsureScan&) const = default;
};

struct HourAsked {
    double day = 0;      // floor(time / 86,400)
    std::int64_t n = 0;  // item histories asked that day

    bool operator==(const HourAsked&) const = default;
};

struct HouseMatchNotes {
    // Read, or not there yet; when false the rest is empty and `message` says why.
    bool ok = true;
    std::string message;
    // A match key, "other:" and a house key, or empty.
    std::string viewing;
    std::vector<HouseMatch> matches;  // file order, at most 200
    std::map<std::string, UnsureScan> unsure;
    HourAsked hour_asked;
    bool carry_over_cleared = false;

    bool operator==(const HouseMatchNotes&) const = default;
};

struct HouseMatchKey {
    std::string region;
    std::string realm_key;
    std::string faction;
    bool valid = false;
};

// region + "|" + realm key + "|" + faction.
std::string house_match_key(std::string_view region, std::string_view realm_key, std::string_view faction);
HouseMatchKey parse_house_match_key(std::string_view key);
std::string house_match_key(const HouseMatch& match);

HouseMatchNotes load_house_match_notes(const HubStore& store);
// Never overwrites a notes file that cannot be read, and never a file that appeared since it was
// found missing.
StoreOutcome save_house_match_notes(const HubStore& store, const HouseMatchNotes& notes);
// The table the store keeps, and one match's table within it.
Value house_match_notes_table(const HouseMatchNotes& notes);
Value house_match_notes_value(const HouseMatch& match);

// Lookups; each gives a copy, or none.
std::optional<HouseMatch> find_exact_match(const HouseMatchNotes& notes, std::string_view region,
                                           std::string_view realm_key, std::string_view faction);
// The house for one realm: a choice for the realm, else the region's match, else any match of
// the realm.
std::optional<HouseMatch> realm_house_match(const HouseMatchNotes& notes, std::string_view region,
                                            std::string_view realm_key, std::string_view faction);
// The house for a faction over the realms of the characters (any realm when none are given).
std::optional<HouseMatch> find_house_match(const HouseMatchNotes& notes, std::string_view region,
                                           std::string_view faction, const std::vector<std::string>& realm_keys);

// "Horde", or "Horde - Salt Marsh" for a realm's choice.
std::string house_display_name(const HouseMatch& match);
// The three factions in the order to try them, from (faction, last seen) pairs of characters.
std::vector<std::string> house_factions_order(const std::vector<std::pair<std::string, double>>& pairs);

// Once: drops "house_id" from the price settings and the choices that one bulk step made for
// several realms at the same second. Gives the number of choices removed.
int carry_over_config_house(const HubStore& store);
// Forgets the user's choice of that key.
StoreOutcome clear_house_match(const HubStore& store, std::string_view key);
// The user chose a house for a realm (code 2 for a region, realm or house Corvane Hub does not know).
StoreOutcome set_manual_house_match(const HubStore& store, std::string_view region, std::string_view realm_name,
                                    std::string_view house_key, double at);
void set_manual_match_entry(HouseMatchNotes& notes, std::string_view region, std::string_view realm_name,
                            std::string_view house_key, double at);
StoreOutcome set_viewing_house(const HubStore& store, std::string_view text);
StoreOutcome set_viewing_choice(const HubStore& store, std::string_view house_key);

}  // namespace lw
