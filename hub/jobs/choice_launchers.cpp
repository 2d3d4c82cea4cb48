// The launchers of what the user chose to open: a release zip on the Install page and a saved file
// in the Saved data viewer. Unpacking and checking a zip of a few megabytes, or reading and parsing
// a saved file of tens of megabytes, froze the window for a second when it ran on its own thread.

#include <utility>

#include "hub/jobs/jobs.h"

namespace hub {

JobStart start_open_zip(JobRunner& runner, Hub& hub, std::string zip_path,
                        std::function<void(std::shared_ptr<const ZipState>)> callback) {
    return launch_hub_job<std::shared_ptr<const ZipState>>(
        runner, hub, [zip_path = std::move(zip_path)](Hub& h) { return h.open_zip(zip_path); }, std::move(callback));
}

JobStart start_saved_file_view(JobRunner& runner, const Hub& hub, lw::SavedVarsFile file,
                               std::function<void(SavedFileView)> callback) {
    return launch_job<SavedFileView>(
        runner, [&hub, file = std::move(file)] { return hub.open_saved_file(file); }, std::move(callback));
}

}  // namespace hub
