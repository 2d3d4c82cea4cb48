#pragma once

// The notes under a profession plan, where its prices come from, what its owned counts count,
// and the hint and outcome of sending a plan to the game. Character names pass through as saved.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_block.h"
#include "hub/account/account_data.h"
#include "planners/professions/planner_prices.h"
#include "planners/professions/prof_plan.h"

namespace hub {

std::vector<std::string> planner_notes(const ProfHubPlan& plan);
// character: null when none is chosen; others: the characters found on its realm and side.
std::string owned_counts_note(const CharacterRecord* character, bool count_others, bool count_bank, int others);
std::string planner_price_note(const PlannerPrices& prices, std::string_view game, double now);
// has_data: this build holds profession data for that game.
std::string profession_send_hint(std::string_view game, bool has_data, const CharacterRecord* character, bool planned);
// Not sent: the outcome lines under a fixed headline. Sent: what the game will follow, in three lines,
// and last, when the plan file could not be read and was started again, where its copy was kept
// (`kept_copy`, empty when none).
lw::TextBlock profession_send_result_text(bool sent, std::string_view character, std::string_view profession,
                                          std::string_view strategy, int goal, std::string_view start_mode,
                                          const std::vector<std::string>& outcome_lines, const std::string& kept_copy);

}  // namespace hub
