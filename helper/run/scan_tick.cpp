#include "helper/run/scan_tick.h"

#include "core/base/game_process.h"
#include "helper/game/game_scan.h"
#include "helper/game/process_wait.h"
#include "helper/pause/pause_check.h"
#include "helper/run/dry_run_log.h"
#include "helper/start/launch_hub.h"

namespace helper {
namespace {

bool flavour_known(const lw::MachineRoots& roots, std::int32_t pid) {
    char image[4096];
    // An image path that cannot be read counts as a flavour not served.
    if (lw::process_image_path(roots, pid, image, sizeof image) != 0) return false;
    return lw::game_from_exe_path(image, nullptr, 0) != 0;
}

}  // namespace

bool scan_tick(const TickContext& context, GameSessionTracker& tracker) {
    const std::int32_t pid = find_game_process(context.roots, tracker.ignored_pid);
    if (pid == 0) return false;
    const bool known = flavour_known(context.roots, pid);
    // The dry run neither removes nor looks at the marker.
    tracker.paused = !context.dry_run && pause_marker_exists(context.data_folder.c_str()) ? 1 : 0;
    const GameDecision decision = tracker.on_game_found(pid, known);
    // Not followed: the timer goes on, so another game process can still be found.
    if (!known) return false;

    const long id = pid;
    if (context.dry_run) dry_run_log("World of Warcraft started (pid %ld)", id);
    if (decision == GameDecision::start_hub) {
        launch_hub(context.roots.program_file, pid);
    } else if (decision == GameDecision::log_start && context.dry_run) {
        dry_run_log("would start: %s --background --wow-pid %ld", kHubProgramName, id);
    }

    // A process that has already ended or may not be opened is not waited for.
    const std::int64_t handle = lw::open_game_process(context.roots, pid);
    if (handle >= 0) {
        wait_for_process(handle);
        lw::close_process_handle(handle);
    }
    tracker.forget(pid);
    if (context.dry_run) dry_run_log("the game ended (pid %ld)", id);
    return true;
}

}  // namespace helper
