// The launchers of the reads behind what the window shows: the look at the archive and the views of
// the "Problem reports" and "Auction prices" cards. Each reads every saved file it needs, and a
// player's account file can hold tens of megabytes; on the GUI thread that froze the window. None
// of them scans, so none hands a scan back to the Hub's own thread.

#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_archive_look(JobRunner& runner, Hub& hub, std::function<void(ArchiveLookOutcome)> callback) {
    return launch_job<ArchiveLookOutcome>(
        runner, [&hub] { return hub.refresh_archive(); }, std::move(callback));
}

JobStart start_reports_view(JobRunner& runner, Hub& hub, double now, std::function<void(ReportsView)> callback) {
    return launch_job<ReportsView>(
        runner, [&hub, now] { return hub.reports_view(now); }, std::move(callback));
}

JobStart start_prices_view(JobRunner& runner, Hub& hub, double now, std::function<void(PricesView)> callback) {
    return launch_job<PricesView>(
        runner, [&hub, now] { return hub.prices_view(now); }, std::move(callback));
}

}  // namespace hub
