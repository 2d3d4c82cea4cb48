#pragma once

// The cells of the plan's steps table and the source cell of its materials table.

#include <string>
#include <string_view>

#include "planners/professions/prof_plan.h"

namespace hub {

// What to do, in one sentence; the profession names the rank and picks the gathering verb.
std::string step_text(const ProfPlanStep& step, std::string_view profession);
// "at 75" for a step at one skill, "1 - 75" for a stretch.
std::string step_skill_text(const ProfPlanStep& step);
// "4 Copper Bar (you make these), 2 Linen Cloth"; empty without materials.
std::string material_list_text(const ProfPlanStep& step);
std::string material_cost_text(const ProfPlanStep& step);
std::string material_source_label(const MaterialRow& row);

}  // namespace hub
