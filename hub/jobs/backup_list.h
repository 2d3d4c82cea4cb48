#pragma once

// The backup list of the Restore page: every "snap-" and "sv-" folder of the backups folder,
// newest first, each with the saved files it holds. A copy is named by the live saved file of the
// game it belongs to, so that the page can offer to put its tables back there.

#include <string>
#include <vector>

#include "core/saved/saved_vars_file.h"

namespace hub {

struct BackupFile {
    // As found inside the backup, but with the live flavour folder of the game scan.
    lw::SavedVarsFile file;
    // "WoW Forever, account NAME (shared by all characters): Corvane Zovor data"
    std::string label;

    bool operator==(const BackupFile&) const = default;
};

struct BackupEntry {
    std::string name;   // the folder name in the backups folder
    std::string label;  // backup_kind_label of the name
    std::vector<BackupFile> files;

    bool operator==(const BackupEntry&) const = default;
};

}  // namespace hub
