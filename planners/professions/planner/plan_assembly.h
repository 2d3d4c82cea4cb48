#pragma once

// The two lists a plan is read from, laid out after the search: what to get and what to do.

#include "planners/professions/planner/planner.h"
#include "planners/professions/prof_plan.h"

namespace hub {

// The materials list from the result's shopping list, with its totals.
void add_material_rows(const Planner& planner, ProfHubPlan& plan);

// The steps in the order the player follows them, with their totals.
void add_plan_steps(const Planner& planner, ProfHubPlan& plan);

}  // namespace hub
