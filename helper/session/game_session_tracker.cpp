#include "helper/session/game_session_tracker.h"

namespace helper {

void GameSessionTracker::init(bool paused_now, bool dry) {
    current_pid = 0;
    ignored_pid = 0;
    paused = paused_now ? 1 : 0;
    dry_run = dry ? 1 : 0;
}

void GameSessionTracker::forget(std::int32_t pid) {
    if (pid <= 0) return;
    if (current_pid == pid) current_pid = 0;
    if (ignored_pid == pid) ignored_pid = 0;
}

GameDecision GameSessionTracker::on_game_found(std::int32_t pid, bool flavour_known) {
    if (pid <= 0) return GameDecision::start_nothing;
    if (pid == current_pid || pid == ignored_pid) return GameDecision::start_nothing;
    if (!flavour_known) {
        // Only one is remembered: a later game of an unknown flavour takes its place.
        ignored_pid = pid;
        return GameDecision::start_nothing;
    }
    if (current_pid != 0) return GameDecision::start_nothing;
    current_pid = pid;
    // A paused session is still followed to its end; only the start is left out.
    if (paused != 0) return GameDecision::start_nothing;
    return dry_run != 0 ? GameDecision::log_start : GameDecision::start_hub;
}

}  // namespace helper
