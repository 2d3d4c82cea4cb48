#pragma once

// Waiting for the end of the game process the helper follows.

#include <cstdint>

namespace helper {

// Waits without a time limit on a handle from lw::open_game_process. 0 when the process ended;
// -1 for a negative handle or a failed wait.
int wait_for_process(std::int64_t handle);

}  // namespace helper
