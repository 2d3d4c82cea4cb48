#pragma once

// Everything under a folder with links left as links: a file as its bytes, a link as "-> " and
// the text it holds, a folder as "/". Tests compare it before and after a write to see that a
// player's link stayed a link and nothing but its target changed.

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace lw::test {

inline std::map<std::string, std::string> link_tree(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(folder).string();
        if (it->is_symlink()) {
            entries[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            entries[relative] = "/";
        } else {
            entries[relative] = TempFolder::read(it->path().string());
        }
    }
    return entries;
}

}  // namespace lw::test
