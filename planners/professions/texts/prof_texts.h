#pragma once

// The fixed labels of the professions page and the small pieces the planner's other texts are
// built from. Plain text, no markup: the page escapes what it shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hub {

std::string choose_profession_text();
// "WoW Forever" for "forever", "Classic" for anything else.
std::string profession_game_label(std::string_view game);
std::string no_character_item_text();
// What the page shows for a game this build carries no profession data for, in place of a plan.
std::string no_profession_data_text(std::string_view game);
std::string profession_page_lead();
std::string send_to_game_label();
// "Fastest" for exactly "fastest", "Cheapest" for anything else.
std::string strategy_label(std::string_view strategy);
std::string strategy_description(std::string_view strategy);

// The texts joined by ", " in their order; empty texts keep their place.
std::string comma_list_text(const std::vector<std::string>& texts);
// money_text of the price, or "no price yet" without one.
std::string price_or_none_text(std::optional<std::int64_t> copper);

}  // namespace hub
