#pragma once

// The whole run of Corvane Hub, from the launch arguments to the teardown, so that main stays a
// single call and the steps can be tested.

#include <functional>
#include <string>

#include "hub/hub_setup.h"
#include "ui/background/background_runner.h"

namespace hubui {

class MainWindow;

inline constexpr const char* organisation_name = "Corvane Zovor";
inline constexpr const char* organisation_domain = "corvane-zovor.org";

// The Hub's set-up from the platform objects (not owned) and the standard folders: the backups
// folder, this data folder, the temporary folder; no game folder or search roots of its own.
hub::HubSetup platform_hub_setup(lw::IFileSystem* fs, lw::IWowProcess* wow, lw::IClock* clock,
                                 const std::string& data_folder);

// Runs the program and gives its exit code: 0 at once in background mode when the data folder
// cannot be made or another background instance runs; 1 when no display can be reached; else the
// event loop's code.
int run_corvane_hub(int argc, char** argv);

// What a test build of the program changes: the background runner's waits, and a look at the
// window and the runner right after each is made (before the runner starts).
struct RunHooks {
    BackgroundTimings background;
    std::function<void(MainWindow&)> window_made;
    std::function<void(BackgroundRunner&)> runner_made;
};
int run_corvane_hub(int argc, char** argv, const RunHooks& hooks);

}  // namespace hubui
