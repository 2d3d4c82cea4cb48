#include "helper/run/helper_run.h"

#include "core/base/folders.h"
#include "helper/pause/pause_check.h"
#include "helper/run/dry_run_log.h"
#include "helper/run/options.h"
#include "helper/run/scan_tick.h"
#include "helper/run/single_instance.h"
#include "helper/run/tick_timer.h"
#include "helper/run/wakeup_slack.h"
#include "helper/session/game_session_tracker.h"

namespace helper {

HelperSetup helper_setup_from_environment() {
    HelperSetup setup;
    setup.roots = lw::machine_roots();
    setup.runtime_dir = lw::env_string("XDG_RUNTIME_DIR");
    return setup;
}

int run_helper(const HelperSetup& setup, bool dry_run) {
    const std::string data_folder = lw::data_folder(setup.roots);
    // Held until the process ends; the kernel lets go of it then.
    if (take_single_instance_lock(lock_folder(setup.runtime_dir, data_folder)) < 0) return 0;
    // The helper starts at login, so a pause set in the hub lasts until the next login. A marker
    // that cannot be removed stays, and keeps this login's sessions paused.
    if (!dry_run && !data_folder.empty()) clear_pause_marker(data_folder.c_str());

    GameSessionTracker tracker;
    tracker.init(false, dry_run);
    const HelperPeriods& periods = setup.periods;
    TickTimer timer;
    if (!timer.set(periods.first_check_ms, periods.check_period_ms)) return 1;
    allow_late_wakeups(periods.tolerable_delay_ms);
    if (dry_run) dry_run_log("waiting for World of Warcraft (every %ld seconds)", periods.check_period_ms / 1000L);

    const TickContext context{setup.roots, data_folder, dry_run};
    while (timer.wait()) {
        if (scan_tick(context, tracker) && !timer.set(periods.after_game_ms, periods.check_period_ms)) break;
    }
    return 0;
}

int helper_main(int argc, const char* const* argv, const HelperSetup& setup) {
    const HelperOptions options = read_options(argc, argv);
    if (options.action != HelperAction::run) return answer_option(options.action, setup.roots);
    return run_helper(setup, options.dry_run);
}

}  // namespace helper
