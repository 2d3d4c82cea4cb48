#pragma once

// The character sheet's sections that are not items: gold, professions, other skills, reputation
// and played time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/sheets/character_sheet.h"

namespace hub {

// "150 / 300", or the rank alone without a maximum.
std::string skill_rank_text(std::int64_t rank, std::int64_t max_rank);
// One row per profession line: name, kind, rank; the rank's share of the maximum as progress.
void add_sheet_rows(SheetSection& section, const std::vector<ProfessionLine>& lines, std::string_view kind);
// The day number of a Unix time, as the suite counts the days of its gold history.
std::int64_t day_number(double unix_time);

SheetSection gold_section(const CharacterRecord& character, double now);
SheetSection professions_section(const CharacterRecord& character, double now);
SheetSection skills_section(const CharacterRecord& character, double now);
SheetSection reputation_section(const CharacterRecord& character, double now);
SheetSection played_section(const CharacterRecord& character, double now);

}  // namespace hub
