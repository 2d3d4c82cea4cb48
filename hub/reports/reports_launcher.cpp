// The launcher of the report job.

#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_reports(JobRunner& runner, Hub& hub, lw::IReportPoster& poster, double now,
                       std::function<void(ReportsView)> callback) {
    return launch_hub_job<ReportsView>(
        runner, hub, [&poster, now](Hub& h) { return h.send_reports(poster, now); }, std::move(callback));
}

}  // namespace hub
