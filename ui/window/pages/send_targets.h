#pragma once

// The game installs the send page offers, from the Hub's game scan.

#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/games/game_scan.h"

namespace hubui {

// One entry per game folder of the scan, in scan order, with the flavour folders found there; a
// folder without any is left out.
std::vector<lw::WowInstall> send_targets_from_scan(const hub::GameScan& scan);

}  // namespace hubui
