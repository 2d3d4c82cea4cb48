#include "auction/portfolio/game_folder_check.h"

#include <array>
#include <string_view>

namespace hub {
namespace {

// Folders that only a game install holds, matched anywhere in the lowered path.
constexpr std::array<std::string_view, 7> game_markers = {
    "/_forever_/", "/_classic_era_/", "/_classic_/", "/_retail_/", "/wtf/", "/interface/addons/", "/world of warcraft/",
};

}  // namespace

std::string normalize_path(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return path;
}

bool is_inside_game_folder(const std::string& path, const AuctionInputs& inputs) {
    const std::string p = normalize_path(path);
    for (const std::string_view marker : game_markers) {
        if (p.find(marker) != std::string::npos) return true;
    }
    for (const lw::WowFlavor& install : inputs.installs) {
        std::string folder = normalize_path(install.folder);
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        const std::size_t last = folder.rfind('/');
        if (folder.empty() || last == std::string::npos || last == 0) continue;
        // The folder that holds the flavour folders, with its trailing '/', so that a sibling whose
        // name only begins the same way is not taken for it.
        folder.resize(last + 1);
        if (p.compare(0, folder.size(), folder) == 0) return true;
    }
    return false;
}

}  // namespace hub
