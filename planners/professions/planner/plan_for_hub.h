#pragma once

// The profession planner's one entry: a request from the professions page in, a plan to show and
// send out. It reads only the data and the request; prices come only through the request's map.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "planners/professions/prof_data.h"
#include "planners/professions/prof_plan.h"

namespace hub {

ProfHubPlan plan_for_hub(const ProfData& data, const ProfRequest& request);

// The map's price for the item when it is above 0.
std::optional<std::int64_t> planner_lookup_price(const std::map<std::int64_t, std::int64_t>& prices, std::int64_t item);

// "H" for "Horde", "A" for "Alliance", empty for anything else.
std::string side_letter(std::string_view faction);

}  // namespace hub
