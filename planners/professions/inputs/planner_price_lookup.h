#pragma once

// The prices a profession plan is priced with: the price server's summary of the player's auction
// house as the price client keeps it (WoW Forever only), else the player's own in-game scans.
//
// The page asks on the GUI thread, so nothing here goes online: the summaries come from the kept
// copies that the Auctions page refreshes, whatever their age, and the page says how old they are.

#include <string>
#include <string_view>

#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "planners/professions/planner_prices.h"

namespace hub {

// `game` is "forever" or "era"; `faction` the chosen character's, or empty without one; `now` in
// Unix seconds. Empty prices (no source kind) when nothing usable was found.
PlannerPrices planner_prices(lw::IFileSystem& fs, const std::string& data_folder, const AuctionInputs& inputs,
                             std::string_view game, std::string_view faction, double now);

}  // namespace hub
