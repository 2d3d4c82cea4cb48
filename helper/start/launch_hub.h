#pragma once

// Starting Corvane Hub in background mode for a game session: the program beside the helper,
// with the game's process id.

#include <cstdint>
#include <string>

namespace helper {

// The hub's program, in the helper's own folder.
inline constexpr const char* kHubProgramName = "corvane-hub";

// Starts "<folder of own_program>/corvane-hub --background --wow-pid <pid>" with the helper's
// environment and current folder, in a session of its own. Nothing of the new process is kept,
// and nothing of it is left to reap: it is started from a short-lived go-between that the helper
// reaps at once, so the hub's parent becomes the system's reaper. true when the hub was started;
// every failure is silent (no program beside the helper, no id, the start refused).
bool launch_hub(const std::string& own_program, std::int32_t pid);

}  // namespace helper
