/*
 * Runs one auction task through launch_job; a missing task yields the empty text that stands for
 * success.
 */
#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_auction_task(JobRunner& runner, std::function<std::string()> task,
                            std::function<void(std::string)> callback) {
    return launch_job<std::string>(
        runner, [task = std::move(task)]() { return task ? task() : std::string(); }, std::move(callback));
}

}  // namespace hub
