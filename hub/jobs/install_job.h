#pragma once

// The Hub's side of "Install or update": the outcome of one install job and its texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_block.h"
#include "install/engine/add_on_installer.h"

namespace hub {

enum InstallJobCode : std::int32_t {
    install_job_ran = 0,  // the installer ran; its own code tells how it went
    install_job_no_zip = 1,
    install_job_needs_yes = 2,
    install_job_flavor_not_found = 3,
    install_job_no_backups_folder = 4,
};

struct InstallOutcome {
    std::int32_t code = install_job_ran;
    // The installer's code; stays 1 when the job refused before the installer ran.
    std::int32_t installer_code = lw::install_no_targets;
    bool installed = false;  // only when the installer's code is 0
    lw::TextBlock text;
    std::string backup_folder;               // empty when no install backup was made
    std::vector<std::string> installer_log;  // shown under the outcome

    bool operator==(const InstallOutcome&) const = default;
};

// A refusal of the job itself: the headline and "Nothing was changed.".
InstallOutcome install_failure_outcome(std::int32_t code, std::string headline);

// What the window shows for the installer's result.
lw::TextBlock install_outcome_text(const lw::InstallResult& result, std::string_view version);

// "a", "a and b", "a, b and c"; empty for none.
std::string join_with_and(const std::vector<std::string>& items);

}  // namespace hub
