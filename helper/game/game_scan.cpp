#include "helper/game/game_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/base_strings.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"
#include "helper/game/game_names.h"

namespace helper {
namespace {

std::string read_small(const std::string& path) {
    std::string text;
    // comm is 16 bytes; a command line beyond this is not one we look into.
    if (!lw::io::read_prefix(path, text, 1u << 16)) return {};
    return text;
}

std::string comm_of(const std::string& folder) {
    std::string comm = read_small(lw::join_path(folder, "comm"));
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

// The last component of argv[0], '/' and '\' both separators (a Windows path under Wine).
std::string program_of(const std::string& folder) {
    const std::string cmdline = read_small(lw::join_path(folder, "cmdline"));
    std::string_view first = std::string_view(cmdline).substr(0, cmdline.find('\0'));
    while (!first.empty() && lw::is_separator(first.back()))
        first.remove_suffix(1);
    std::size_t start = first.size();
    while (start > 0 && !lw::is_separator(first[start - 1]))
        --start;
    return std::string(first.substr(start));
}

std::vector<std::int32_t> process_ids(const std::string& proc) {
    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
    if (!lw::io::list_names(proc, names)) return ids;
    for (const std::string& name : names) {
        std::int32_t id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (error == std::errc() && end == name.data() + name.size() && id > 0) ids.push_back(id);
    }
    // The system's snapshot order: oldest ids first.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

std::int32_t find_game_process(const lw::MachineRoots& roots, std::int32_t passed_over) {
    for (const std::int32_t id : process_ids(roots.proc)) {
        if (id == passed_over) continue;
        const std::string folder = lw::join_path(roots.proc, std::to_string(id));
        struct stat st {};
        // Another user's game is not this user's session.
        if (::stat(folder.c_str(), &st) != 0 || st.st_uid != roots.uid) continue;
        if (is_game_process_name(comm_of(folder).c_str()) || is_game_process_name(program_of(folder).c_str())) {
            return id;
        }
    }
    return 0;
}

}  // namespace helper
