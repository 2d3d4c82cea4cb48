#include <utility>

#include "core/base/paths.h"
#include "core/text/control_bytes.h"
#include "hub/hub.h"
#include "hub/jobs/install_job.h"
#include "hub/outcome_lines.h"

namespace hub {

std::string Hub::install_question(const std::string& game_folder, const std::vector<lw::Flavor>& flavors) const {
    const std::shared_ptr<const ZipState> current = zip();
    if (!current->ready) return {};
    std::vector<std::string> names;
    for (const lw::Flavor flavor : flavors)
        names.push_back(flavor_name(static_cast<std::int32_t>(flavor)));
    std::string text = "Install Corvane Zovor " + current->version + " into " + join_with_and(names) +
                       "?\n\nGame folder: " + lw::escape_control_bytes(game_folder) + "\n";
    for (const lw::Flavor flavor : flavors) {
        for (const InstallTarget& target : current->targets) {
            if (target.flavor != flavor || !same_folder(target.game_folder, game_folder)) continue;
            text += flavor_name(static_cast<std::int32_t>(flavor)) + ": " + target.action_label + "\n";
        }
    }
    text += "\nBefore anything changes, your add-on folders and settings are copied to:\n" +
            lw::escape_control_bytes(setup.backups_folder) +
            "\n\nWorld of Warcraft must be closed. If any step fails, everything is put back as it was. Your saved "
            "data, your auction prices and your other add-ons are not changed.";
    return text;
}

InstallOutcome Hub::install(const std::string& game_folder, const std::vector<lw::Flavor>& flavors, bool yes) {
    const std::shared_ptr<const ZipState> chosen = zip();
    if (!chosen->ready) return install_failure_outcome(install_job_no_zip, "Choose the Corvane Zovor zip first.");
    if (!yes) return install_failure_outcome(install_job_needs_yes, "The install needs your yes first.");
    if (setup.backups_folder.empty()) {
        return install_failure_outcome(install_job_no_backups_folder,
                                       "The Documents folder could not be found, so there is nowhere to put the "
                                       "backup. Nothing is installed without a backup.");
    }
    scan_games();

    std::string scanned_game_folder;
    std::vector<lw::WowFlavor> targets;
    std::vector<std::string> folder_names;
    for (const lw::Flavor flavor : flavors) {
        const std::shared_ptr<const GameRecord> record = game_for_flavor(game_folder, flavor);
        if (record == nullptr) {
            return install_failure_outcome(install_job_flavor_not_found,
                                           flavor_name(static_cast<std::int32_t>(flavor)) + " was not found in " +
                                               lw::escape_control_bytes(game_folder) +
                                               ". Corvane Hub only installs into the Classic Era and WoW Forever "
                                               "folders it found itself.");
        }
        bool known = false;
        for (const lw::WowFlavor& target : targets)
            known = known || target.flavor == flavor;
        if (known) continue;
        scanned_game_folder = record->game_folder;
        targets.push_back(lw::WowFlavor{record->flavor, record->flavor_folder});
        folder_names.push_back(lw::flavor_folder_name(flavor));
    }

    lw::InstallRequest request;
    request.version = chosen->version;
    request.payload_folder = lw::join_path(unpack_folder, "payload");
    request.backup_root = setup.backups_folder;
    request.failure_step = setup.install_failure_step;
    const std::string& install_folder = scanned_game_folder.empty() ? game_folder : scanned_game_folder;
    lw::InstallResult result = lw::install_suite(setup.wow, install_folder, targets, request);

    InstallOutcome outcome;
    outcome.code = install_job_ran;
    outcome.installer_code = result.code;
    outcome.installed = result.code == lw::install_ok;
    outcome.text = install_outcome_text(result, chosen->version);
    outcome.backup_folder = result.backup_folder;
    outcome.installer_log = result.log;

    std::string details = "Corvane Zovor " + chosen->version + " into " + join_with_and(folder_names) + " at " +
                          install_folder + ": " + result.message;
    if (!result.backup_folder.empty()) details += " (backup: " + result.backup_folder + ")";
    if (!add_journal("install", lw::install_result_word(result.code), details))
        outcome.text.lines.push_back(journal_not_written_line);

    scan_games();
    return outcome;
}

}  // namespace hub
