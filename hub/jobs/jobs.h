#pragma once

// Launchers: each runs one operation as a job on a runner and hands its result to the caller's
// callback on the owner's thread. The result lives in a shared slot that only the work writes and
// only the done function reads; the runner's completion joins the worker before the done function
// runs, so the slot needs no lock. Requests are copied into the work; results leave by value, or
// as shared pointers to const records when several owners may keep them.
//
// Each subsystem adds the launchers of its own operations here, built on launch_hub_job (for the
// Hub's job bodies on the main window's first runner), launch_job and launch_shared_job.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/saved/saved_vars_file.h"
#include "hub/hub.h"
#include "hub/jobs/job_runner.h"

namespace hub {

// One install request: a game folder, its chosen flavours, and whether the user said yes.
struct InstallJob {
    std::string game_folder;
    std::vector<lw::Flavor> flavors;
    bool yes = false;

    bool operator==(const InstallJob&) const = default;
};

// Runs `operation()` on the worker and hands its result to `callback` on the owner's thread.
// When the runner does not start the job, neither runs.
template <typename Result, typename Operation>
JobStart launch_job(JobRunner& runner, Operation operation, std::function<void(Result)> callback) {
    auto result = std::make_shared<Result>();
    auto work = [result, operation = std::move(operation)]() mutable { *result = operation(); };
    auto done = [result, callback = std::move(callback)]() {
        if (callback) callback(std::move(*result));
    };
    return runner.start(std::move(work), std::move(done));
}

// Like launch_job, for results that are shared read-only once made.
template <typename Result, typename Operation>
JobStart launch_shared_job(JobRunner& runner, Operation operation,
                           std::function<void(std::shared_ptr<const Result>)> callback) {
    auto result = std::make_shared<std::shared_ptr<const Result>>();
    auto work = [result, operation = std::move(operation)]() mutable {
        *result = std::make_shared<const Result>(operation());
    };
    auto done = [result, callback = std::move(callback)]() {
        if (callback) callback(std::move(*result));
    };
    return runner.start(std::move(work), std::move(done));
}

// Runs `operation(hub)` on the worker. Job bodies scan again, so the done function first lets the
// owner's thread see the scan and zip state the body made (the worker is joined by then), and
// only then hands the result to `callback`.
template <typename Result, typename Operation>
JobStart launch_hub_job(JobRunner& runner, Hub& hub, Operation operation, std::function<void(Result)> callback) {
    auto result = std::make_shared<Result>();
    auto work = [result, &hub, operation = std::move(operation)]() mutable { *result = operation(hub); };
    auto done = [result, &hub, callback = std::move(callback)]() {
        hub.adopt_job_state();
        if (callback) callback(std::move(*result));
    };
    return runner.start(std::move(work), std::move(done));
}

// "Back up now", putting a table back and leaving the note, each through its Hub job body.
JobStart start_backup(JobRunner& runner, Hub& hub, std::string game_folder, lw::Flavor flavor, bool yes,
                      std::function<void(BackupOutcome)> callback);
JobStart start_restore(JobRunner& runner, Hub& hub, RestoreRequest request, bool yes,
                       std::function<void(RestoreOutcome)> callback);
JobStart start_note(JobRunner& runner, Hub& hub, std::string game_folder, std::string account, bool yes,
                    std::function<void(NoteOutcome)> callback);

// Runs Hub::install for each job in order and hands the outcomes, in the same order, to `callback`.
JobStart start_installs(JobRunner& runner, Hub& hub, std::vector<InstallJob> jobs,
                        std::function<void(std::vector<InstallOutcome>)> callback);

// The report job: Hub::send_reports with the poster and the time; the poster must outlive the job.
JobStart start_reports(JobRunner& runner, Hub& hub, lw::IReportPoster& poster, double now,
                       std::function<void(ReportsView)> callback);

// The prices job: Hub::fetch_prices with the fetcher, the time and whether the user asked (which
// asks the price server even within the hour); the fetcher must outlive the job.
JobStart start_prices(JobRunner& runner, Hub& hub, lw::IPriceFetcher& fetcher, double now, bool force,
                      std::function<void(PricesView)> callback);

// The reads behind what the window shows, on the runner whose jobs change what they read: the look
// at the archive (Hub::refresh_archive), the "Problem reports" card's dry pass (Hub::reports_view)
// and the "Auction prices" card's view (Hub::prices_view, which may write Prices.lua and so must
// never run beside the prices job).
JobStart start_archive_look(JobRunner& runner, Hub& hub, std::function<void(ArchiveLookOutcome)> callback);
JobStart start_reports_view(JobRunner& runner, Hub& hub, double now, std::function<void(ReportsView)> callback);
JobStart start_prices_view(JobRunner& runner, Hub& hub, double now, std::function<void(PricesView)> callback);

// Opening a chosen release zip: Hub::open_zip (unpack, release list and contents checked) on the
// worker of the main window's first runner, whose callback gets the zip state the Hub then shows.
// Like every job body that scans, the scan and zip state it made become the shown ones first.
JobStart start_open_zip(JobRunner& runner, Hub& hub, std::string zip_path,
                        std::function<void(std::shared_ptr<const ZipState>)> callback);

// The Saved data viewer's read of one saved file (Hub::open_saved_file). It only reads through the
// Hub's file system and changes nothing of the Hub, so it may run on a runner of the page's own.
JobStart start_saved_file_view(JobRunner& runner, const Hub& hub, lw::SavedVarsFile file,
                               std::function<void(SavedFileView)> callback);

// One queued auction task: an empty text means it went well, anything else is its message.
JobStart start_auction_task(JobRunner& runner, std::function<std::string()> task,
                            std::function<void(std::string)> callback);

}  // namespace hub
