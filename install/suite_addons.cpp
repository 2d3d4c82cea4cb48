#include "install/suite_addons.h"

#include <cstdint>

#include "core/base/ascii_case.h"
#include "core/base/base_files.h"
#include "core/base/paths.h"
#include "core/platform/resolve_case.h"
#include "core/text/control_bytes.h"

namespace lw {
namespace {

constexpr std::string_view kLanternway = "Lanternway";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A part's value; growth stops above 1,000,000,000 so long runs of digits cannot overflow.
std::int64_t part_value(std::string_view part) {
    std::int64_t value = 0;
    for (const char c : part) {
        if (!is_digit(c)) return 0;
        if (value > 1'000'000'000) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view next_part(std::string_view& text) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    return part;
}

bool starts_with_ignoring_case(std::string_view name, std::string_view prefix) {
    return lw::starts_with_ignoring_ascii_case(name, prefix);
}

bool is_suite_folder_name(std::string_view name) {
    return starts_with_ignoring_case(name, kLanternway) || starts_with_ignoring_case(name, "CorvaneSuite");
}

void append_suite_folders(const char* addons_folder, lw::StrList* out, int (*list)(const char*, lw::StrList*)) {
    if (addons_folder == nullptr || out == nullptr) return;
    lw::StrList names;
    if (list(addons_folder, &names) == 0) {
        for (std::int32_t i = 0; i < names.count; ++i) {
            const char* name = names.items[i];
            if (name != nullptr && is_suite_folder_name(name) && lw::is_folder_named(addons_folder, name) == 1)
                lw::strlist_append(out, name);
        }
    }
    lw::strlist_free(&names);
}

}  // namespace

const std::vector<std::string>& suite_addon_folders() {
    static const std::vector<std::string> folders{"CorvaneSuite", "CorvaneSuite_QuestData", "CorvaneSuite_RouteData",
                                                  "CorvaneSuite_Plans", std::string(kLanternway)};
    return folders;
}

int compare_versions(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const std::int64_t left = part_value(next_part(a));
        const std::int64_t right = part_value(next_part(b));
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

SuiteState scan_suite_addons(lw::IFileSystem* fs, const lw::WowFlavor& flavour) {
    SuiteState result;
    for (const std::string& name : suite_addon_folders())
        result.addons.push_back(SuiteAddon{name, false, false, {}});
    if (fs == nullptr) return result;

    // Found the way the game finds them under Wine: "interface/addons/corvanesuite" loads too.
    const std::string addons = lw::resolve_ignoring_case(*fs, flavour.folder, "Interface/AddOns");
    result.has_addons_folder = fs->is_dir(addons);
    for (SuiteAddon& addon : result.addons) {
        const std::string folder = lw::resolve_ignoring_case(*fs, addons, addon.name);
        addon.present = fs->is_dir(folder);
        if (!addon.present) continue;
        std::string toc;
        addon.has_toc = fs->read_text(lw::resolve_ignoring_case(*fs, folder, addon.name + ".toc"), toc);
        if (addon.has_toc) addon.version = toc_version_text(toc);
        if (addon.name != kLanternway) continue;
        const bool stand_in = addon.has_toc && toc_stand_in(toc);
        bool full_addon = false;
        for (const char* part : {"Core", "UI", "Engine"}) {
            if (fs->exists(lw::resolve_ignoring_case(*fs, folder, part))) full_addon = true;
        }
        result.old_lanternway = full_addon || !stand_in;
    }
    result.version = result.addons.front().version;

    bool any_present = false;
    bool other_present = false;
    bool complete = true;
    bool versions_agree = true;
    for (const SuiteAddon& addon : result.addons) {
        any_present = any_present || addon.present;
        if (addon.name != kLanternway) other_present = other_present || addon.present;
        if (!addon.present || !addon.has_toc || addon.version.empty()) {
            complete = false;
        } else if (addon.version != result.version) {
            versions_agree = false;
        }
    }
    if (!any_present) {
        result.state = suite_not_installed;
    } else if (result.old_lanternway && !other_present) {
        result.state = suite_only_old_addon;
        result.version = result.addons.back().version;
    } else if (!complete || result.old_lanternway) {
        result.state = suite_partly_installed;
    } else {
        result.state = versions_agree ? suite_installed : suite_mixed_versions;
    }
    return result;
}

TextBlock install_state_text(const SuiteState& state) {
    TextBlock text;
    // Versions are read from the TOC files in the game folder: any bytes up to a blank.
    const std::string version = lw::escape_control_bytes(state.version);
    constexpr std::string_view put_right = "Install it again from the zip to put this right.";
    switch (state.state) {
        case suite_not_installed:
            text.headline = "Corvane Zovor is not installed here.";
            if (!state.has_addons_folder)
                text.lines.emplace_back("This game version has no AddOns folder yet. Installing makes one.");
            break;
        case suite_installed:
            text.headline = "Corvane Zovor " + version + " is installed.";
            break;
        case suite_partly_installed:
            text.headline = "Corvane Zovor is only partly installed.";
            for (const SuiteAddon& addon : state.addons) {
                if (addon.name == kLanternway) continue;
                if (!addon.present) {
                    text.lines.push_back(addon.name + " is missing.");
                } else if (!addon.has_toc || addon.version.empty()) {
                    text.lines.push_back(addon.name + " is there, but its version could not be read.");
                }
            }
            if (state.old_lanternway)
                text.lines.emplace_back(
                    "The old Lanternway add-on is still in the Lanternway folder. Installing puts the small stand-in "
                    "there instead; your saved data is kept.");
            text.lines.emplace_back(put_right);
            break;
        case suite_mixed_versions: {
            text.headline = "The parts of Corvane Zovor here are different versions.";
            std::string line;
            for (const SuiteAddon& addon : state.addons) {
                if (!line.empty()) line += ", ";
                line += addon.name + " " + lw::escape_control_bytes(addon.version);
            }
            text.lines.push_back(line + ".");
            text.lines.emplace_back(put_right);
            break;
        }
        case suite_only_old_addon:
            text.headline =
                "The old Lanternway add-on" + (version.empty() ? "" : " (" + version + ")") + " is installed here.";
            text.lines.emplace_back("Corvane Zovor replaces it. Your saved data is kept.");
            break;
        default:
            break;
    }
    return text;
}

std::string install_action_label(const SuiteState& state, std::string_view zip_version) {
    const std::string v(zip_version);
    const std::string installed = lw::escape_control_bytes(state.version);
    switch (state.state) {
        case suite_installed: {
            const int order = compare_versions(state.version, zip_version);
            if (order < 0) return "Update " + installed + " to " + v + ".";
            if (order == 0) return "Install " + v + " again (it is already installed).";
            return "Go back from " + installed + " to the older " + v + ".";
        }
        case suite_partly_installed:
        case suite_mixed_versions:
            return "Repair: install " + v + " over the partly installed copy.";
        case suite_only_old_addon:
            return "Replace the old Lanternway" + (installed.empty() ? "" : " " + installed) + " with Corvane Zovor " +
                   v + ". Your saved data is kept.";
        default:
            return "Install " + v + ".";
    }
}

void suite_folders_in(const char* addons_folder, lw::StrList* out) {
    append_suite_folders(addons_folder, out, lw::list_folder);
}

void every_suite_folder_in(const char* addons_folder, lw::StrList* out) {
    append_suite_folders(addons_folder, out, lw::list_every_name);
}

}  // namespace lw
