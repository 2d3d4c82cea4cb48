/*
 * Finds game folders in two stages: candidate paths are gathered as plain guesses, then each is
 * normalised to a full path, compared with those already found and kept only when it holds a
 * flavour folder. A chosen path skips the gathering but passes the same checks. Explicit search
 * roots replace the search through Wine prefixes and drives. Strings from the path helpers are
 * released with free(), and a StrList with strlist_free.
 */
#include "core/base/game_discovery.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ascii_case.h"
#include "core/base/base_files.h"
#include "core/base/drives.h"
#include "core/base/launcher_config.h"
#include "core/base/paths.h"
#include "core/base/wine_paths.h"
#include "core/base/wine_prefixes.h"
#include "core/base/wine_registry.h"

namespace lw {
namespace {

constexpr const char* kServedFlavours[] = {"_classic_era_", "_forever_"};
// Compared with a lowered name, so the entries must be in lower case. A folder named here is
// refused even when its contents look complete.
constexpr std::string_view kOtherVersions[] = {"_retail_",      "_classic_",     "_ptr_",          "_xptr_",
                                               "_beta_",        "_classic_ptr_", "_classic_beta_", "_classic_era_ptr_",
                                               "_anniversary_", "_forever_ptr_"};
// Where a game folder sits on a drive, in Windows form; matched without regard to case.
constexpr const char* kDriveSubPaths[] = {
    "World of Warcraft",
    "Games\\World of Warcraft",
    "Program Files (x86)\\World of Warcraft",
    "Program Files\\World of Warcraft",
    "Battle.net\\World of Warcraft",
    "Blizzard\\World of Warcraft",
    "Blizzard Games\\World of Warcraft",
};

std::string joined(const char* a, const char* b) {
    char* p = path_join(a, b, nullptr);
    std::string s = p != nullptr ? p : "";
    std::free(p);
    return s;
}

void append(StrList* out, const std::string& path) {
    if (!path.empty()) strlist_append(out, path.c_str());
}

// Three characters is the least that leaves something between the underscores: "_x_" passes, "__"
// does not.
bool looks_like_flavour_folder(std::string_view name) {
    return name.size() >= 3 && name.front() == '_' && name.back() == '_';
}

// Accepts a flavour folder with an unknown name by its contents: add-on folder, settings folder,
// Config.wtf and a program file must all be there. The served names are not looked up, because
// flavour_folders_in asks only after finding none of them.
bool is_unlisted_flavour(const std::string& game_folder, const std::string& name) {
    if (!looks_like_flavour_folder(name)) return false;
    const std::string lower = ascii_lowered(std::string_view(name).substr(0, 255));
    for (const std::string_view other : kOtherVersions) {
        if (lower == other) return false;
    }
    const std::string folder = joined(game_folder.c_str(), name.c_str());
    return is_folder(folder.c_str()) == 1 &&
           is_folder(resolve_ignoring_case(folder, "Interface/AddOns").c_str()) == 1 &&
           is_folder(resolve_ignoring_case(folder, "WTF").c_str()) == 1 &&
           is_file(resolve_ignoring_case(folder, "WTF/Config.wtf").c_str()) == 1 && has_exe_file(folder.c_str()) == 1;
}

// A struct whose fields are all null counts as no struct, so the default search still runs.
bool any_root(const GameSearchRoots* roots) {
    return roots != nullptr &&
           (roots->direct_root != nullptr || roots->volumes_root != nullptr || roots->home_root != nullptr);
}

}  // namespace

int find_game_folders(const GameSearchRoots* roots, const char* chosen, StrList* out) {
    return find_game_folders(machine_roots(), roots, chosen, out);
}

int find_game_folders(const MachineRoots& machine, const GameSearchRoots* roots, const char* chosen, StrList* out) {
    if (out == nullptr) return 0;
    StrList candidates;
    if (chosen != nullptr) {
        strlist_append(&candidates, chosen);
    } else {
        game_folder_candidates(machine, roots, &candidates);
    }
    for (std::int32_t i = 0; i < candidates.count; ++i) {
        char* folder = normalise_game_folder(candidates.items[i]);
        if (folder == nullptr) continue;
        // The comparison uses the normalised path, so a game folder and its own flavour folder
        // given as two candidates end up as one entry. Paths the caller had already put into the
        // list count as repeats too, and are part of the returned count.
        if (strlist_has_path(out, folder) == 0) {
            StrList flavours;
            flavour_folders_in(folder, &flavours);
            if (flavours.count > 0) strlist_append(out, folder);
            strlist_free(&flavours);
        }
        std::free(folder);
    }
    strlist_free(&candidates);
    return out->count;
}

void game_folder_candidates(const GameSearchRoots* roots, StrList* out) {
    game_folder_candidates(machine_roots(), roots, out);
}

void game_folder_candidates(const MachineRoots& machine, const GameSearchRoots* roots, StrList* out) {
    if (out == nullptr) return;
    if (any_root(roots)) {
        if (roots->direct_root != nullptr) append(out, joined(roots->direct_root, "World of Warcraft"));
        if (roots->home_root != nullptr) {
            char* p = path_join(roots->home_root, "Applications", "World of Warcraft", nullptr);
            if (p != nullptr) strlist_append(out, p);
            std::free(p);
        }
        StrList names;
        // Each entry of the volumes folder is tried with three fixed places below it. The names go
        // in unchecked, since find_game_folders drops whatever does not exist.
        if (roots->volumes_root != nullptr && list_folder(roots->volumes_root, &names) == 0) {
            for (std::int32_t i = 0; i < names.count; ++i) {
                for (const char* below :
                     {"Applications/World of Warcraft", "World of Warcraft", "Games/World of Warcraft"}) {
                    char* p = path_join(roots->volumes_root, names.items[i], below, nullptr);
                    if (p != nullptr) strlist_append(out, p);
                    std::free(p);
                }
            }
        }
        strlist_free(&names);
        return;
    }
    // The order of the four steps decides the order of the results: find_game_folders keeps the
    // first of several equal paths. All steps share this one list of prefixes.
    const std::vector<std::string> prefixes = known_wine_prefixes(machine);
    // 1. The game's InstallPath in each prefix's registry.
    for (const std::string& prefix : prefixes) {
        for (const std::string& folder : registry_install_folders(prefix))
            append(out, folder);
    }
    // 2. The launcher's own file.
    for (const std::string& prefix : prefixes)
        launcher_config_folders_in(prefix, out);
    // 3. The program folders ("C:\Program Files (x86)" and "C:\Program Files" of each prefix).
    for (const std::string& prefix : prefixes) {
        // append drops an empty path, so the result can be handed over without a check.
        append(out, resolve_ignoring_case(prefix, "drive_c/Program Files (x86)/World of Warcraft"));
        append(out, resolve_ignoring_case(prefix, "drive_c/Program Files/World of Warcraft"));
    }
    // 4. Every drive.
    for (const std::string& drive : drive_roots(machine, prefixes)) {
        for (const char* below : kDriveSubPaths)
            append(out, resolve_ignoring_case(drive, below));
    }
}

// Cleans up a pasted or configured path from the outside in: quotes and blanks, then trailing
// separators, then a flavour folder name. For example "/g/World of Warcraft/_classic_era_/" with
// its quotes loses them, then the last slash, and then gives the parent "/g/World of Warcraft".
// The caller frees the result.
char* normalise_game_folder(const char* path) {
    if (path == nullptr) return nullptr;
    std::string_view text = path;
    while (!text.empty() && std::strchr(" \t\"'", text.front()) != nullptr)
        text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\n\r\"'", text.back()) != nullptr)
        text.remove_suffix(1);
    // Stops at one character so that "/" survives. This must come before the flavour test, which
    // looks at the last part of the path.
    while (text.size() > 1 && is_separator(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return nullptr;
    std::string folder(text);
    // The shape of the name decides, not the tables, so "_retail_" leads to its parent as well.
    if (looks_like_flavour_folder(base_name_of(folder.c_str()))) {
        char* parent = parent_folder(folder.c_str());
        if (parent == nullptr) return nullptr;
        folder = parent;
        std::free(parent);
    }
    return full_folder_path(folder.c_str());
}

void flavour_folders_in(const char* game_folder, StrList* out) {
    if (game_folder == nullptr || out == nullptr) return;
    bool found = false;
    for (const char* name : kServedFlavours) {
        const std::string folder = resolve_ignoring_case(game_folder, name);
        if (is_folder(folder.c_str()) == 1) {
            strlist_append(out, folder.c_str());
            found = true;
        }
    }
    // The search by contents is only a fallback: one served flavour is enough to leave folders
    // with unknown names out of the result.
    if (found) return;
    StrList names;
    if (list_folder(game_folder, &names) == 0) {
        for (std::int32_t i = 0; i < names.count; ++i) {
            if (is_unlisted_flavour(game_folder, names.items[i])) append(out, joined(game_folder, names.items[i]));
        }
    }
    strlist_free(&names);
}

int strlist_has_path(const StrList* list, const char* path) {
    if (list == nullptr || path == nullptr) return 0;
    const std::size_t length = std::strlen(path);
    for (std::int32_t i = 0; i < list->count; ++i) {
        const char* item = list->items[i];
        if (item == nullptr || std::strlen(item) != length) continue;
        bool same = true;
        for (std::size_t k = 0; k < length && same; ++k) {
            // Only separators may differ, so "/a/b" equals "\a\b". "/a/b/" already failed on its
            // length, which is why callers should pass paths without a trailing separator.
            same = item[k] == path[k] || (is_separator(item[k]) && is_separator(path[k]));
        }
        if (same) return 1;
    }
    return 0;
}

}  // namespace lw
