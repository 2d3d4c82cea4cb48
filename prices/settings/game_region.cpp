#include "prices/settings/game_region.h"

#include <string_view>

#include "core/base/ascii_case.h"
#include "core/platform/resolve_case.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::size_t config_wtf_max_bytes = 1'048'576;

std::string region_of_portal_line(std::string_view value) {
    if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::string region = ascii_lowered(value);
    return is_known_region(region) ? region : std::string();
}

}  // namespace

std::string region_from_config_wtf(IFileSystem* fs, const WowFlavor& flavour) {
    if (fs == nullptr) return {};
    // Under Wine the game finds "wtf/config.wtf" as well as the exact names.
    const std::string path = resolve_ignoring_case(*fs, flavour.folder, "WTF/Config.wtf");
    std::string text;
    // A bounded read: the file is the game's, and nothing of it but one short line is wanted.
    if (!fs->is_file(path) || !fs->read_prefix(path, text, config_wtf_max_bytes) || text.size() > config_wtf_max_bytes)
        return {};
    constexpr std::string_view portal = "SET portal ";
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only the first such line counts, even when it names no region we know.
        if (line.size() > 10 && line.substr(0, portal.size()) == portal)
            return region_of_portal_line(line.substr(portal.size()));
    }
    return {};
}

std::string price_region(IFileSystem* fs, const PriceConfigRead& settings, const std::vector<WowFlavor>& installs) {
    if (is_known_region(settings.region)) return settings.region;
    for (const WowFlavor& install : installs) {
        if (install.flavor != Flavor::forever) continue;
        std::string region = region_from_config_wtf(fs, install);
        if (is_known_region(region)) return region;
    }
    return "us";
}

}  // namespace lw
