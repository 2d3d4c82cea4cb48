/*
 * Turns the drive paths quoted in the launcher's own settings into candidate game folders on this
 * machine. Control runs from the known Wine prefixes to each user folder inside them, then to that
 * user's config file, whose text launcher_config_paths reduces to Windows paths. Each path is
 * mapped back through the prefix it came from and appended to the caller's list. A missing or
 * unreadable file just contributes nothing.
 */
#include "core/base/launcher_config.h"

#include <algorithm>

#include "core/base/ascii_case.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "core/base/wine_paths.h"
#include "core/base/wine_prefixes.h"

namespace lw {
namespace {

// The launcher's file is a few kilobytes; a larger one is not read at all.
constexpr std::size_t kMaxConfigFile = 16u * 1024 * 1024;

// Matches the whole component, in either case: "C:\World of Warcraft\_retail_" counts, while
// "C:\World of Warcraft Beta" does not, because the byte after the match must be a separator or
// the end.
bool names_game_folder(std::string_view path) {
    const std::string lower = ascii_lowered(path);
    constexpr std::string_view component = "\\world of warcraft";
    for (std::size_t at = lower.find(component); at != std::string::npos; at = lower.find(component, at + 1)) {
        const std::size_t after = at + component.size();
        if (after == lower.size() || lower[after] == '\\') return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> launcher_config_paths(std::string_view text) {
    std::vector<std::string> paths;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find('"', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view quoted = text.substr(open + 1, close - open - 1);
        // Moving past the closing quote keeps the quotes paired, so the text between two strings
        // is never taken for a string.
        pos = close + 1;
        if (!is_drive_path(quoted)) continue;
        std::string path;
        for (const char c : quoted) {
            const char sep = c == '/' ? '\\' : c;
            if (sep == '\\' && !path.empty() && path.back() == '\\') continue;
            path += sep;
        }
        // A bare "D:\" becomes "D:" here, so the append below gives "D:\World of Warcraft" with
        // one separator.
        while (!path.empty() && path.back() == '\\')
            path.pop_back();
        if (!names_game_folder(path)) path += "\\World of Warcraft";
        paths.push_back(std::move(path));
    }
    return paths;
}

void launcher_config_folders(StrList* out) { launcher_config_folders(machine_roots(), out); }

void launcher_config_folders(const MachineRoots& roots, StrList* out) {
    for (const std::string& prefix : known_wine_prefixes(roots))
        launcher_config_folders_in(prefix, out);
}

void launcher_config_folders_in(const std::string& prefix, StrList* out) {
    const std::string users = resolve_ignoring_case(prefix, "drive_c/users");
    std::vector<std::string> names;
    if (!io::list_names(users, names)) return;
    // Directory order is unspecified; sorting makes the order of the candidates repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& user : names) {
        const std::string file =
            resolve_ignoring_case(join_path(users, user), "AppData/Roaming/Battle.net/Battle.net.config");
        std::string text;
        // The read may return one byte more than the limit, which is how an oversized file shows
        // itself.
        if (!io::read_prefix(file, text, kMaxConfigFile) || text.size() > kMaxConfigFile) continue;
        for (const std::string& path : launcher_config_paths(text)) {
            const std::string mapped = windows_path_in_prefix(prefix, path);
            if (!mapped.empty()) strlist_append(out, mapped.c_str());
        }
    }
}

}  // namespace lw
