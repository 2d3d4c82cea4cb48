#pragma once

// The two plan kinds the send page builds: a leveling plan that names one guide of the catalogue,
// and a profession plan that leaves the crafts to the game.

#include <string>

#include "core/value/value.h"
#include "planners/plans/leveling_guides.h"
#include "planners/plans/plan_fields.h"

namespace hub {

// Titled by the guide without its faction; one step that only stops, so the game follows the guide.
lw::Value leveling_plan_table(const CharacterKey& key, const LevelingGuide& guide, const std::string& stamp);
// "Mining to 300"; `strategy` ("cheapest" or "fastest") and `from` ("current" or "scratch") are
// written as given, so the plan check refuses anything else.
lw::Value send_profession_plan_table(const CharacterKey& key, const std::string& profession,
                                     const std::string& strategy, const std::string& from, int goal,
                                     const std::string& stamp);

}  // namespace hub
