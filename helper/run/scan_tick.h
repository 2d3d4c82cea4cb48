#pragma once

// One tick of the helper's timer: look for the game, decide, start the hub, and follow the game
// process to its end.

#include <string>

#include "core/base/machine_roots.h"
#include "helper/session/game_session_tracker.h"

namespace helper {

struct TickContext {
    lw::MachineRoots roots;   // the process table, the helper's own program
    std::string data_folder;  // where the pause marker lies; empty when unknown
    bool dry_run = false;
};

// true when a game of a served flavour was found and followed until it ended (whether the hub
// was started, paused, or only named in the dry run): the timer then starts over. false when no
// game was found or the one found is of a flavour not served (it is passed over from now on).
bool scan_tick(const TickContext& context, GameSessionTracker& tracker);

}  // namespace helper
