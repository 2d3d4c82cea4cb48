#pragma once

// The Hub's picture of the game installs on this computer: the game folders, the served flavours
// each holds, how the suite is installed in each flavour, and the suite's saved files there by
// account and character, with one summary sentence for the window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"
#include "hub/games/flavor_names.h"
#include "install/suite_addons.h"

namespace hub {

struct GameCharacter {
    std::string realm;  // the realm folder name
    std::string name;   // the character folder name
    // Per-character suite files, current and earlier name, in the order found.
    std::vector<lw::SavedVarsFile> files;
    std::string label;        // the name, with the realm in brackets when that tells something
    std::string shown_realm;  // the realm the label shows in brackets, or empty

    bool operator==(const GameCharacter&) const = default;
};

struct GameAccount {
    std::string name;  // the account folder name under "WTF/Account"
    // Account-wide suite files, current and earlier name, in the order found.
    std::vector<lw::SavedVarsFile> files;
    std::vector<GameCharacter> characters;  // in the order first met

    bool operator==(const GameAccount&) const = default;
};

// One served flavour in one game folder.
struct GameRecord {
    lw::Flavor flavor = lw::Flavor::classic_era;
    std::string flavor_folder;
    std::string game_folder;
    std::string flavor_name;
    std::int32_t install_state = lw::suite_not_installed;
    std::string installed_version;
    bool addons_folder_found = false;
    bool old_addon_found = false;
    std::vector<lw::SuiteAddon> addons;
    lw::TextBlock state_text;
    bool needs_attention = false;  // partly installed or mixed versions
    std::vector<GameAccount> accounts;
    // Characters with suite files over all accounts: one per account, realm and name.
    std::int32_t character_count = 0;

    bool operator==(const GameRecord&) const = default;

    // The suite state this record was made from.
    lw::SuiteState suite_state() const;
};

struct GameFolder {
    std::string path;                 // the folder holding the flavour folders, '/' separators
    std::vector<GameRecord> records;  // Classic Era before WoW Forever

    bool operator==(const GameFolder&) const = default;
};

struct GameScan {
    std::vector<GameFolder> games;
    std::string summary;  // empty until the first scan

    bool operator==(const GameScan&) const = default;
};

struct FolderChoice {
    bool ok = false;
    std::string message;
    // False when the Hub store refused to keep the choice for the next start; the message then
    // says so. (Without a data folder nothing of the Hub is kept, and nothing is said.)
    bool kept = true;

    bool operator==(const FolderChoice&) const = default;
};

// Both paths with exactly one trailing '/', compared byte for byte: no case folding, so
// "C:/Games/WoW" and "C:/Games/WoW/" are one folder and "c:/games/wow" is another.
bool same_folder(std::string_view a, std::string_view b);

// The record of one flavour: its suite state and its suite files grouped by account and character.
GameRecord scan_game_record(lw::IFileSystem* fs, const std::string& game_folder, const lw::WowFlavor& flavour);

// The scan of these installs in their order, with its summary.
GameScan scan_game_installs(lw::IFileSystem* fs, const std::vector<lw::WowInstall>& installs);

// The install a game folder of the scan stands for: its path and the flavour folder of each of its
// records, in order, as the plan file and the send page take it.
lw::WowInstall install_of(const GameFolder& folder);
// The install of the scan's game folder at `path` (compared byte for byte); without flavours when
// the scan has no game folder there any more.
lw::WowInstall install_at(const GameScan& scan, std::string_view path);

// The summary sentence of a scan that found `versions` game records.
std::string game_scan_summary(std::int64_t versions, std::int64_t characters, std::int64_t attention);

}  // namespace hub
