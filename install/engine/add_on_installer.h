#pragma once

// The add-on installer: puts the suite's add-on folders of an unpacked release into the chosen
// flavour folders of one game folder, as one transaction over all of them. It checks what it can
// before it touches the game, copies what is there into an install backup, stages the release
// beside the old folders, swaps them, verifies the result and finally removes the staging
// folders; when any step fails, or the game starts meanwhile, every flavour folder is put back as
// it was. It never raises its own rights, and never moves the suite's data folders, other add-ons
// or the game's WTF folder (which is only copied into the backup).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/wow_process.h"
#include "core/saved/saved_vars_file.h"
#include "install/engine/file_steps.h"

namespace lw {

struct InstallRequest {
    std::string version;         // the release version
    std::string payload_folder;  // holds the release's top-level add-on folders
    std::string backup_root;     // install backups are made directly inside it
    // The step at which to fail on purpose (tests); empty in normal use.
    std::string failure_step;
};

enum InstallCode : std::int32_t {
    install_ok = 0,
    install_no_targets = 1,
    install_zip_incomplete = 2,
    install_wow_running = 3,
    install_not_writable = 4,
    install_backup_failed = 5,
    install_failed_put_back = 6,
    install_wow_started_put_back = 7,
    install_refused_folder = 8,
};

struct InstallResult {
    std::int32_t code = install_no_targets;
    std::string message;           // one lower-case sentence
    std::string backup_folder;     // the install backup this run made; empty when none
    std::vector<std::string> log;  // entries the rollback could not move back; folders not flushed

    bool operator==(const InstallResult&) const = default;
};

// The targets are flavour folders directly inside the game folder, in the order to install.
// A null game-process object counts as a game that may be running: nothing is changed then.
InstallResult install_suite(lw::IWowProcess* wow, const std::string& game_folder,
                            const std::vector<lw::WowFlavor>& targets, const InstallRequest& request);
// The same, with the copies, moves and flushes going through `steps` (tests watch and fail them).
InstallResult install_suite(lw::IWowProcess* wow, const std::string& game_folder,
                            const std::vector<lw::WowFlavor>& targets, const InstallRequest& request,
                            const FileSteps& steps);

// The word the journal keeps for an installer code: "ok", "no-targets", ... "unknown".
std::string_view install_result_word(std::int32_t code);

}  // namespace lw
