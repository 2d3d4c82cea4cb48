#include "core/saved/saved_vars_file.h"

#include <cstdlib>
#include <memory>

#include "core/base/ascii_case.h"
#include "core/base/base_strings.h"
#include "core/base/game_discovery.h"
#include "core/base/paths.h"
#include "core/platform/resolve_case.h"

namespace lw {
namespace {

std::string_view last_component(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const char* given(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

void take_if_present(IFileSystem& fs, const SavedVarsFile& file, std::vector<SavedVarsFile>& out) {
    if (file.is_valid() && fs.is_file(file.path_on_disk(&fs))) out.push_back(file);
}

}  // namespace

std::string flavor_folder_name(Flavor flavor) { return flavor != Flavor::classic_era ? "_forever_" : "_classic_era_"; }

std::string SavedVarsFile::file_name() const { return legacy ? "Lanternway.lua" : "CorvaneSuite.lua"; }

std::vector<std::string> SavedVarsFile::table_names() const {
    const std::string prefix = legacy ? "Lanternway" : "CorvaneSuite";
    if (scope == 1) return {prefix + "CharDB"};
    return {prefix + "DB", prefix + "AuctionDB", prefix + "ReportsDB"};
}

bool SavedVarsFile::has_table(std::string_view name) const {
    for (const std::string& table : table_names()) {
        if (table == name) return true;
    }
    return false;
}

std::string SavedVarsFile::relative_path() const {
    std::string path = "WTF/Account/" + account + "/";
    if (scope == 1) path += realm + "/" + character + "/";
    path += "SavedVariables/";
    path += file_name();
    return path;
}

std::string SavedVarsFile::full_path() const { return join_path(folder, relative_path()); }

std::string SavedVarsFile::path_on_disk(IFileSystem* fs) const {
    if (fs == nullptr) return full_path();
    return resolve_ignoring_case(*fs, folder, relative_path());
}

bool SavedVarsFile::is_valid() const {
    if (!same_ignoring_ascii_case(last_component(folder), flavor_folder_name(flavor))) return false;
    if (!is_plain_name(account)) return false;
    if (scope == 1) return is_plain_name(realm) && is_plain_name(character);
    return realm.empty() && character.empty();
}

std::string SavedVarsFile::install_folder() const { return parent_path(folder); }

std::vector<WowInstall> find_wow_installs(const std::string& chosen_folder, const std::string& direct_root,
                                          const std::string& volumes_root, const std::string& home_root) {
    GameSearchRoots roots;
    roots.direct_root = given(direct_root);
    roots.volumes_root = given(volumes_root);
    roots.home_root = given(home_root);
    StrList folders;
    find_game_folders(&roots, given(chosen_folder), &folders);

    // The game search works outside any caller's file system, so the flavour test does too.
    const std::unique_ptr<IFileSystem> fs = make_real_file_system();
    std::vector<WowInstall> installs;
    for (std::int32_t i = 0; i < folders.count; ++i) {
        if (folders.items[i] == nullptr) continue;
        char* copied = copy_text(folders.items[i]);
        if (copied == nullptr) continue;
        std::string folder = copied;
        std::free(copied);
        for (char& c : folder) {
            if (c == '\\') c = '/';
        }
        WowInstall install;
        install.folder = folder;
        for (const Flavor flavor : {Flavor::classic_era, Flavor::forever}) {
            std::string flavour_folder = resolve_ignoring_case(*fs, folder, flavor_folder_name(flavor));
            if (fs->is_dir(flavour_folder)) install.flavours.push_back(WowFlavor{flavor, std::move(flavour_folder)});
        }
        if (!install.flavours.empty()) installs.push_back(std::move(install));
    }
    strlist_free(&folders);
    return installs;
}

std::vector<SavedVarsFile> find_saved_vars_files(IFileSystem& fs, const WowFlavor& flavour) {
    std::vector<SavedVarsFile> found;
    const std::string accounts = resolve_ignoring_case(fs, flavour.folder, "WTF/Account");
    const auto account_names = fs.list(accounts);
    if (!account_names) return found;
    for (const std::string& account : *account_names) {
        if (!is_plain_name(account) || !fs.is_dir(join_path(accounts, account))) continue;
        for (const bool legacy : {false, true}) {
            take_if_present(fs, SavedVarsFile{flavour.folder, flavour.flavor, legacy, 0, account, {}, {}}, found);
        }
        const auto realms = fs.list(join_path(accounts, account));
        if (!realms) continue;
        for (const std::string& realm : *realms) {
            // The account's own SavedVariables folder sits beside the realms, in whatever letter
            // case; it is never one.
            if (same_ignoring_ascii_case(realm, "SavedVariables") || !is_plain_name(realm)) continue;
            const std::string realm_folder = join_path3(accounts, account, realm);
            if (!fs.is_dir(realm_folder)) continue;
            const auto characters = fs.list(realm_folder);
            if (!characters) continue;
            for (const std::string& character : *characters) {
                if (!is_plain_name(character) || !fs.is_dir(join_path(realm_folder, character))) continue;
                for (const bool legacy : {false, true}) {
                    take_if_present(
                        fs, SavedVarsFile{flavour.folder, flavour.flavor, legacy, 1, account, realm, character}, found);
                }
            }
        }
    }
    return found;
}

}  // namespace lw
