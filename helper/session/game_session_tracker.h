#pragma once

// What the helper remembers between scans: the game process it follows, and the one game process
// it passes over because it is not of a flavour Corvane Hub serves.

#include <cstdint>

namespace helper {

// What a scan does about the game it found.
enum class GameDecision : std::int32_t {
    start_nothing = 0,  // not followed, already known, another game followed, or paused
    start_hub = 1,
    log_start = 2,  // dry run: say what would be started
};

struct GameSessionTracker {
    std::int32_t current_pid = 0;  // the game process followed; 0 none
    std::int32_t ignored_pid = 0;  // a game of a flavour not served; 0 none
    std::int32_t paused = 0;       // 1 while the pause marker was found at this scan
    std::int32_t dry_run = 0;

    void init(bool paused_now, bool dry);
    // Clears current_pid and ignored_pid where they hold this id (ids above 0 only).
    void forget(std::int32_t pid);
    // Follows the game when none is followed; a game of an unknown flavour becomes the ignored one.
    GameDecision on_game_found(std::int32_t pid, bool flavour_known);
};

}  // namespace helper
