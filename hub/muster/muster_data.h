#pragma once

// One read of every character the suite saved in the account files of the chosen game flavours,
// for the muster page. The read and the signature run on the page's own worker; the finished data
// crosses to the GUI thread inside a std::shared_ptr and is never changed afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/account/account_data.h"
#include "hub/games/game_scan.h"
#include "hub/muster/muster_items.h"

namespace hub {

struct MusterData {
    // Flavour folder after flavour folder, each in the account reader's order.
    std::vector<CharacterRecord> characters;
    // One line per account file that failed to read; the other files were still read.
    std::vector<std::string> read_errors;
    // Flavour folders the read was given, whether or not they held files: none means no game found.
    std::uint64_t folders_read = 0;
    // Items seen in any character's bags, bank or worn gear.
    ItemIndex item_index;

    bool operator==(const MusterData&) const = default;
};

// Every served flavour of every game folder of a scan, in scan order.
std::vector<lw::WowFlavor> muster_installs(const std::vector<GameFolder>& folders);

// A cheap text that changes when an account file appears, goes, or changes size or last-write
// time. Only the folder listings and file stamps are read.
std::string muster_files_signature(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs);

MusterData load_muster_data(lw::IFileSystem* fs, const std::vector<lw::WowFlavor>& installs);

}  // namespace hub
