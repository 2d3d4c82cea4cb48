#pragma once

// One record of the profession data text from its table value. Every key is optional: a key that
// is absent or of another kind gives the record's default, and a value that is no table gives a
// default record (see prof_fields.h for how numbers are taken).

#include <string>

#include "core/value/value.h"
#include "planners/professions/prof_data.h"

namespace hub {

// A recipe of `recipes` or `smelting`; its reagents sorted by item id, then count.
ProfRecipe read_recipe(const lw::Value& value);
// A zone of a node's `zones` or of Fishing's `zones`.
ProfZone read_zone_levels(const lw::Value& value);

ProfRank read_rank(const lw::Value& value);
ProfNode read_node(const lw::Value& value);
// The value of one `professions` entry; the name is the entry's key.
Profession read_profession(std::string name, const lw::Value& value);
ProfItem read_item(const lw::Value& value);
// The `engine` table: the ten numbers, the catch bands and the gathering words.
PlannerNumbers read_planner_numbers(const lw::Value& value);

}  // namespace hub
