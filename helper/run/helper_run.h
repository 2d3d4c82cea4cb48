#pragma once

// The helper's whole run: its options, the single-instance lock, the pause marker at start, and
// the timer that scans for the game.

#include <string>

#include "core/base/machine_roots.h"

namespace helper {

struct HelperPeriods {
    int first_check_ms = 5000;
    int check_period_ms = 45000;
    int tolerable_delay_ms = 15000;
    int after_game_ms = 45000;  // the first check after a followed game ended
};

struct HelperSetup {
    lw::MachineRoots roots;
    std::string runtime_dir;  // XDG_RUNTIME_DIR, where the lock file lies; empty when unset
    HelperPeriods periods;
};

// The setup of the machine the helper runs on, with the standard periods.
HelperSetup helper_setup_from_environment();

// Waits for the game until a wait on the timer fails. 0 then, and when another helper runs or the
// lock cannot be taken; 1 when the timer cannot be set the first time.
int run_helper(const HelperSetup& setup, bool dry_run);

// The program: an answering option ends it with its code, else run_helper.
int helper_main(int argc, const char* const* argv, const HelperSetup& setup);

}  // namespace helper
