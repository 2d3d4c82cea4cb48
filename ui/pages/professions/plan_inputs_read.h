#pragma once

// What a profession plan needs from the saved files and the kept prices: the prices of the game
// and the character's side, and what the game saved of the character's recipes. Both read whole
// account files (the in-game scans, the recipe colours), so the page reads them on its worker.

#include <optional>
#include <string>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/account/account_data.h"
#include "hub/hub.h"
#include "planners/professions/planner_prices.h"
#include "planners/professions/prof_plan.h"

namespace hubui::prof {

// Everything the read needs, copied: it runs on a worker while the page goes on.
struct PlanInputsRequest {
    // The page's cache keys of what is asked for; the read hands them back with its results.
    std::string price_key;
    std::string planner_key;  // empty without a character

    bool want_prices = false;
    std::string data_folder;
    hub::AuctionInputs auction_inputs;
    std::string game;     // "forever" or "era"
    std::string faction;  // the character's; empty without one
    double now = 0;

    bool want_character = false;
    lw::WowFlavor flavour;
    hub::CharacterRecord character;
    std::string profession;
};

struct PlanInputsRead {
    std::string price_key;
    std::string planner_key;
    std::optional<hub::PlannerPrices> prices;        // when asked for
    std::optional<hub::PlannerCharacter> character;  // when asked for
};

PlanInputsRead read_plan_inputs(lw::IFileSystem& fs, const PlanInputsRequest& request);

}  // namespace hubui::prof
