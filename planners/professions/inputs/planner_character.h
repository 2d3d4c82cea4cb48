#pragma once

// What the game last saved about one character for the profession planner: the recipes it knows,
// the skill colours it has seen, its specialisation and whether it mines. Only reads; a file or
// table that is missing or does not read leaves its part empty.

#include <string_view>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"
#include "hub/account/account_data.h"
#include "planners/professions/prof_plan.h"

namespace hub {

// Recipe names longer than this are passed over: the game's own names are far shorter.
inline constexpr std::size_t planner_recipe_name_max_bytes = 200;
inline constexpr std::size_t planner_specialisation_max_bytes = 64;
// Skill colours outside this range are not the game's.
inline constexpr double planner_colour_limit = 100000;

// Reads the character's per-character file and its account file of the current add-on name in the
// flavour folder.
PlannerCharacter read_planner_character(lw::IFileSystem& fs, const lw::WowFlavor& flavour,
                                        const CharacterRecord& character, std::string_view profession);

// The part that needs no files; either table may be null.
PlannerCharacter read_known_recipes(const lw::Value* character_table, const lw::Value* account_table,
                                    std::string_view profession);

}  // namespace hub
