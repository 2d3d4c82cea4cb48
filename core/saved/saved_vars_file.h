#pragma once

// Where the game keeps the suite's SavedVariables files. The game writes them under each flavour
// folder of an install: "WTF/Account/<account>/SavedVariables/" for account-wide data and
// "WTF/Account/<account>/<realm>/<character>/SavedVariables/" for one character. The suite's file
// there is "CorvaneSuite.lua"; its earlier name left "Lanternway.lua" files, which are still read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace lw {

// Not the numbering of the game-process functions (1 Classic Era, 2 WoW Forever): never mix them.
enum class Flavor : std::int32_t { classic_era = 0, forever = 1 };

// "_forever_" for any non-zero flavour, else "_classic_era_".
std::string flavor_folder_name(Flavor flavor);

struct WowFlavor {
    Flavor flavor = Flavor::classic_era;
    // The game folder, '/', the flavour folder name; '/' separators only.
    std::string folder;

    friend bool operator==(const WowFlavor&, const WowFlavor&) = default;
};

struct WowInstall {
    // The game folder with '/' separators.
    std::string folder;
    // Classic Era before WoW Forever; never empty.
    std::vector<WowFlavor> flavours;
};

// One saved file of the suite. A plain value: users copy it and compare it field by field.
struct SavedVarsFile {
    std::string folder;  // the flavour folder, as in WowFlavor
    Flavor flavor = Flavor::classic_era;
    bool legacy = false;     // "Lanternway.lua" rather than "CorvaneSuite.lua"
    std::int32_t scope = 0;  // 1 for a per-character file; anything else means account-wide
    std::string account;
    std::string realm;      // empty for the account-wide file
    std::string character;  // empty for the account-wide file

    friend bool operator==(const SavedVarsFile&, const SavedVarsFile&) = default;

    std::string file_name() const;
    // The tables the suite keeps in this file, in the game's order.
    std::vector<std::string> table_names() const;
    // The editor and restore touch no other table.
    bool has_table(std::string_view name) const;
    std::string relative_path() const;
    std::string full_path() const;
    // full_path as the game finds it under Wine: "wtf/account/.../savedvariables" serves as well
    // as the exact names (resolve_ignoring_case). The exact names stay where nothing matches, so
    // a file made there gets them. Every read or write of the file goes through this path;
    // full_path itself when there is no file system.
    std::string path_on_disk(IFileSystem* fs) const;
    // Every part is a safe path component and the folder's last component is the flavour's folder
    // name (in any ASCII letter case, as the game finds it). Check it before reading or writing
    // through a record made by hand.
    bool is_valid() const;
    // The game folder: `folder` up to its last '/'; empty when it has none.
    std::string install_folder() const;
};

// The game installs found from the chosen folder, or else from the search roots (an empty text
// means not given), in the order of the game-folder search; only folders holding a served flavour.
std::vector<WowInstall> find_wow_installs(const std::string& chosen_folder, const std::string& direct_root,
                                          const std::string& volumes_root, const std::string& home_root);

// Every suite file in one flavour folder: account by account, the account-wide current file, the
// account-wide earlier-name file, then realm by realm and character by character the current file
// before the earlier-name one. Callers rely on this order: the first file of a character is its
// current one.
std::vector<SavedVarsFile> find_saved_vars_files(IFileSystem& fs, const WowFlavor& flavour);

}  // namespace lw
