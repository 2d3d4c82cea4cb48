#pragma once

// The sentence under a ready zip that says where its version stands now. It is written again at
// every scan (the scan after an install included), so it never speaks of the game as it was
// when the zip was chosen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hub/games/game_scan.h"
#include "hub/jobs/zip_state.h"

namespace hub {

// How many of the scan's game records hold exactly this version of the suite, whole.
std::size_t records_holding_version(const GameScan& scan, std::string_view version);

// From the number of install targets and how many of them hold the zip's version already.
std::string install_plan_line(std::size_t targets, std::size_t holding_version, std::string_view version);

// The lines of a ready zip's text: the plan line, then the release line when there is one.
std::vector<std::string> ready_zip_lines(const ZipState& zip, std::size_t holding_version);

}  // namespace hub
