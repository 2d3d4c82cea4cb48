#pragma once

// A profession plan as it is sent into the plans add-on: the request alone (profession, strategy,
// where to start, the goal) with an empty steps list, so that the suite in the game plans the
// steps itself with what the character knows then.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/value/value.h"
#include "hub/account/account_data.h"

namespace hub {

// The ASCII letters (lowered) and digits of the text, at most `limit` of them; may be empty.
std::string make_slug(std::string_view text, std::size_t limit);

// "profession-" + profession slug (10) + "-" + name slug (12) + "-" + realm slug (8) + "-" + the
// first 14 digits of the stamp ("0" when it has none).
std::string profession_plan_id(std::string_view profession, std::string_view character_name, std::string_view realm,
                               std::string_view stamp);

// `game` "forever" or anything else for Classic Era; `stamp` as IClock::stamp gives it. The title
// shows the goal as given, the goal field holds it within 1..300.
lw::Value planner_plan_table(std::string_view game, const CharacterRecord& character, std::string_view profession,
                             std::string_view strategy, std::string_view start_mode, int goal, std::string_view stamp);

}  // namespace hub
