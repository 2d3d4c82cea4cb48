#pragma once

// One look at the process table for the game. The game runs under Wine: its process shows the
// game's program name in comm, and the Windows path of that program as argv[0].

#include <cstdint>

#include "core/base/machine_roots.h"

namespace helper {

// The first process of this user, in the order of the process ids, whose comm or argv[0] names the
// game's program (is_game_process_name) and whose id is not `passed_over`. 0 when there is none,
// also when the process table cannot be read.
std::int32_t find_game_process(const lw::MachineRoots& roots, std::int32_t passed_over);

}  // namespace helper
