// The launchers of the Hub's backup, restore and note job bodies.

#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

// The folder text is moved into the closure, so the job owns its copy and can outlive the caller's
// string. The Hub comes in as the argument h, not as a capture.
JobStart start_backup(JobRunner& runner, Hub& hub, std::string game_folder, lw::Flavor flavor, bool yes,
                      std::function<void(BackupOutcome)> callback) {
    // The flag yes travels unchanged into the job body; a missing yes still launches the job.
    return launch_hub_job<BackupOutcome>(
        runner, hub,
        [game_folder = std::move(game_folder), flavor, yes](Hub& h) { return h.back_up(game_folder, flavor, yes); },
        std::move(callback));
}

JobStart start_restore(JobRunner& runner, Hub& hub, RestoreRequest request, bool yes,
                       std::function<void(RestoreOutcome)> callback) {
    // The whole request moves along: backup name, saved file and table stay together as the window
    // built them.
    return launch_hub_job<RestoreOutcome>(
        runner, hub, [request = std::move(request), yes](Hub& h) { return h.restore(request, yes); },
        std::move(callback));
}

JobStart start_note(JobRunner& runner, Hub& hub, std::string game_folder, std::string account, bool yes,
                    std::function<void(NoteOutcome)> callback) {
    // Both strings are owned by the closure here.
    return launch_hub_job<NoteOutcome>(
        runner, hub,
        [game_folder = std::move(game_folder), account = std::move(account), yes](Hub& h) {
            return h.leave_note(game_folder, account, yes);
        },
        std::move(callback));
}

}  // namespace hub
