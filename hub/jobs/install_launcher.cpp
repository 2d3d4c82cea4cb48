/*
 * Turns a list of install requests into one background job that calls the Hub for each in turn.
 */
#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_installs(JobRunner& runner, Hub& hub, std::vector<InstallJob> jobs,
                        std::function<void(std::vector<InstallOutcome>)> callback) {
    return launch_hub_job<std::vector<InstallOutcome>>(
        runner, hub,
        [jobs = std::move(jobs)](Hub& target) {
            std::vector<InstallOutcome> outcomes;
            outcomes.reserve(jobs.size());
            // No outcome is inspected here, so a failed one does not end the loop and outcomes[i]
            // belongs to jobs[i].
            for (const InstallJob& job : jobs)
                outcomes.push_back(target.install(job.game_folder, job.flavors, job.yes));
            return outcomes;
        },
        std::move(callback));
}

}  // namespace hub
