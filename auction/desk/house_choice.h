#pragma once

// Which auction house the market sync shows: the house the user is looking at, else one of the
// user's noted houses, else the busiest house of the user's preferred faction. Pure over the notes,
// the house list and the characters, so every rule can be tested without files.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "auction/desk/house_match_row.h"
#include "prices/documents/house_list.h"
#include "prices/match/house_match_notes.h"

namespace hub {

struct HouseChoice {
    std::string house_id;  // empty when none could be chosen
    bool house_claimed = false;
    bool house_unsure = false;
    std::string house_faction;
    std::string match_key;
    std::string match_realm;
    bool match_manual = false;
    bool viewing_other = false;

    bool operator==(const HouseChoice&) const = default;
};

// (faction, last seen) of the user's WoW Forever characters; asked only when the automatic rule
// runs, since it reads every account file.
using CharacterFactions = std::function<std::vector<std::pair<std::string, double>>()>;

// The distinct realm keys of the realm names, empty ones left out, in ascending order.
std::vector<std::string> realm_key_set(const std::vector<std::string>& realms);

// The notes of the region that concern the realms (every note of the region when there are no
// realm keys), newest first; equal times by label in byte order.
std::vector<HouseMatchRow> house_match_rows(const lw::HouseMatchNotes& notes, const std::string& region,
                                            const std::vector<std::string>& realm_keys);

// The first rule that applies: the house the user chose to look at (when listed), the noted house
// the user chose to look at, the noted house of the preferred faction, the busiest house of the
// preferred faction; else none. `houses` may be null; `rows` are those of house_match_rows.
HouseChoice choose_house(const lw::HouseMatchNotes& notes, const std::vector<HouseMatchRow>& rows,
                         const lw::V2HouseList* houses, const std::string& region,
                         const std::vector<std::string>& realm_keys, std::int32_t ruleset, double now,
                         const CharacterFactions& characters);

}  // namespace hub
