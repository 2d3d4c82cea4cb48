#pragma once

// The summary above a profession plan: a headline and the lines that explain where the plan
// stops, what it costs and how far its numbers can be trusted.

#include "core/text/text_block.h"
#include "planners/professions/prof_plan.h"

namespace hub {

lw::TextBlock profession_plan_summary(const ProfHubPlan& plan);

}  // namespace hub
