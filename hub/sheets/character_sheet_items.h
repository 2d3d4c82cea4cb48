#pragma once

// The item sections of the character sheet: bags, bank, worn gear and mail.

#include <cstdint>
#include <vector>

#include "hub/sheets/character_sheet.h"

namespace hub {

// Adds one row per item id over all the bags (stacks of one id summed), sorted by name; adds the
// bags' slots to `total_slots` and their saved stacks to `filled_slots`. Sums stop at the largest
// 64-bit value: saved counts reach 1e15 each, and a file may hold hundreds of thousands of them.
void bag_rows(const MusterData& data, const std::vector<BagRecord>& bags, SheetSection& section,
              std::int64_t* filled_slots, std::int64_t* total_slots);

// Item rows by name without regard to ASCII case, then by item id.
void sort_item_rows(std::vector<SheetRow>& rows);

SheetSection sheet_bags(const MusterData& data, const CharacterRecord& character, double now);
SheetSection sheet_bank(const MusterData& data, const CharacterRecord& character, double now);
SheetSection gear_section(const MusterData& data, const CharacterRecord& character, double now);
SheetSection mail_section(const MusterData& data, const CharacterRecord& character, double now);

}  // namespace hub
