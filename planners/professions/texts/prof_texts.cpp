/*
 * Supplies the fixed labels and small text pieces of the professions page. Each function is
 * stateless and returns a new string. Game and strategy keys are compared exactly, so an unknown
 * key gets the fallback wording, not an error.
 */
#include "planners/professions/texts/prof_texts.h"

#include "auction/money/money_text.h"

namespace hub {

std::string choose_profession_text() { return "Choose a profession to see its plan."; }

std::string profession_game_label(std::string_view game) { return game == "forever" ? "WoW Forever" : "Classic"; }

std::string no_character_item_text() { return "No character (type a skill)"; }

std::string no_profession_data_text(std::string_view game) {
    return "No profession data for " + profession_game_label(game) + " in this build.";
}

std::string profession_page_lead() {
    return "Work out how to raise a profession: what to make, how many times, when to visit a trainer and what to "
           "buy. Corvane Hub only reads and plans here. It never crafts, buys or posts anything.";
}

std::string send_to_game_label() { return "Send to game"; }

std::string strategy_label(std::string_view strategy) { return strategy == "fastest" ? "Fastest" : "Cheapest"; }

// Falls back in the same way as strategy_label, so label and description agree for an unknown key.
std::string strategy_description(std::string_view strategy) {
    if (strategy == "fastest") return "The fewest crafts and trips: buy more at the auction house.";
    return "The least gold: make bolts and bars yourself and gather what you can.";
}

// The separator goes before every text but the first: no texts give an empty string, and "a", "",
// "b" give "a, , b".
std::string comma_list_text(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += texts[i];
    }
    return out;
}

// Only a missing price gives the fallback words; a price of 0 copper still goes through
// money_text.
std::string price_or_none_text(std::optional<std::int64_t> copper) {
    return copper ? lw::money_text(*copper) : "no price yet";
}

}  // namespace hub
