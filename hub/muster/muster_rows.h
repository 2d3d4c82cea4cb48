#pragma once

// The rows of the muster page's character list: one per character the pickers let through, with
// the texts the page shows and the numbers it sorts the columns by.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hub/muster/muster_data.h"
#include "hub/muster/muster_filters.h"

namespace hub {

struct CharacterRow {
    std::uint64_t index = 0;  // the character's position in MusterData::characters
    std::string name;
    std::string realm;  // the shown realm, may be empty
    std::string game;
    std::string class_text;
    std::string class_file;  // the page colours the row by it
    // Texts: not_saved_mark where the game saved nothing.
    std::string level_text;
    std::string faction_text;
    std::string gold_text;
    std::string played_text;
    std::string last_seen_text;
    // Sort values: -1 where the game saved nothing, so such rows sort below every real value.
    std::int64_t level = -1;
    std::int64_t money = -1;
    double played = -1.0;
    double last_seen = -1.0;
    bool has_details = false;

    bool operator==(const CharacterRow&) const = default;
};

CharacterRow character_row(const MusterData& data, std::size_t index, double now);

// WoW Forever before Classic; then by realm without regard to case; on one realm the highest level
// first (no level last), then by name without regard to case.
std::vector<CharacterRow> character_rows(const MusterData& data, const MusterFilter& filter, double now);

}  // namespace hub
