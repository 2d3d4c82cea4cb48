#include "core/base/wine_prefixes.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/base_files.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"

namespace lw {
namespace {

void add_prefix(std::vector<std::string>& prefixes, const std::string& candidate) {
    if (candidate.empty() || is_folder(join_path(candidate, "drive_c").c_str()) == 0) return;
    char* full = full_folder_path(candidate.c_str());
    if (full == nullptr) return;
    // ~/.steam/steam is usually a link to ~/.local/share/Steam: the same prefix, found twice.
    if (std::find(prefixes.begin(), prefixes.end(), full) == prefixes.end()) prefixes.emplace_back(full);
    std::free(full);
}

// Every entry of `folder`, joined with `below` (which may be empty), in byte order.
void add_each(std::vector<std::string>& prefixes, const std::string& folder, const char* below) {
    std::vector<std::string> names;
    if (!io::list_names(folder, names)) return;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string entry = join_path(folder, name);
        add_prefix(prefixes, *below != '\0' ? join_path(entry, below) : entry);
    }
}

}  // namespace

std::vector<std::string> known_wine_prefixes(const MachineRoots& roots) {
    std::vector<std::string> prefixes;
    add_prefix(prefixes, roots.wine_prefix);
    if (roots.home.empty()) return prefixes;
    add_prefix(prefixes, join_path(roots.home, ".wine"));
    add_each(prefixes, join_path(roots.home, "Games"), "");
    add_each(prefixes, join_path(roots.home, ".steam/steam/steamapps/compatdata"), "pfx");
    add_each(prefixes, join_path(roots.home, ".local/share/Steam/steamapps/compatdata"), "pfx");
    add_each(prefixes, join_path(roots.home, ".local/share/bottles/bottles"), "");
    return prefixes;
}

}  // namespace lw
