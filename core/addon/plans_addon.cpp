#include "core/addon/plans_addon.h"

#include <map>
#include <memory>

#include "core/addon/plan_file.h"
#include "core/addon/prices_file.h"
#include "core/addon/tickets_file.h"
#include "core/base/ascii_case.h"
#include "core/base/paths.h"
#include "core/files/temporary_files.h"
#include "core/platform/resolve_case.h"

namespace lw {
namespace {

constexpr std::string_view not_a_flavour = "that is not a Classic Era or WoW Forever game folder";
constexpr std::string_view no_addons = "that game folder has no Interface/AddOns folder";

void set_message(std::string* message_out, std::string_view message) {
    if (message_out) *message_out = std::string(message);
}

int file_failed(std::string* message_out, std::string_view name) {
    set_message(message_out, "a file of the plans add-on could not be written: " + std::string(name));
    return 5;
}

std::string guard_key(std::string_view folder) {
    std::string key;
    key.reserve(folder.size());
    for (char c : folder) {
        if (c == '\\') c = '/';
        c = ascii_lower(c);
        if (c == '/' && !key.empty() && key.back() == '/') continue;
        key += c;
    }
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// Nothing here is ever destroyed, not even at exit: a program knows a handful of game folders,
// and a writer still running while the program ends must not find its guard gone.
std::recursive_mutex& guard_for(const std::string& folder) {
    static auto* map_mutex = new std::mutex;
    static auto* guards = new std::map<std::string, std::unique_ptr<std::recursive_mutex>>;
    const std::lock_guard<std::mutex> hold(*map_mutex);
    std::unique_ptr<std::recursive_mutex>& slot = (*guards)[guard_key(folder)];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}

}  // namespace

std::string plans_addon_folder(const WowFlavor& flavour) {
    return join_path(join_path(flavour.folder, "Interface/AddOns"), plans_addon_name);
}

std::string plans_addon_folder(IFileSystem& fs, const WowFlavor& flavour) {
    return resolve_ignoring_case(fs, flavour.folder, "Interface/AddOns/" + std::string(plans_addon_name));
}

bool is_flavour_folder(IFileSystem& fs, const WowFlavor& flavour) {
    const std::string name = flavor_folder_name(flavour.flavor);
    const std::size_t slash = flavour.folder.rfind('/');
    if (slash == std::string::npos || !same_ignoring_ascii_case(flavour.folder.substr(slash + 1), name)) return false;
    // Another spelling beside the exact one is not the folder the game plays from.
    const std::string found = resolve_ignoring_case(fs, flavour.folder.substr(0, slash), name);
    return found.substr(found.rfind('/') + 1) == flavour.folder.substr(slash + 1);
}

PlansAddonGuard::PlansAddonGuard(const WowFlavor& flavour) : lock_(guard_for(plans_addon_folder(flavour))) {}

PlansAddonGuard::PlansAddonGuard(const WowFlavor& flavour, std::try_to_lock_t)
    : lock_(guard_for(plans_addon_folder(flavour)), std::try_to_lock) {}

const char* flavor_key(Flavor flavor) { return flavor == Flavor::classic_era ? "era" : "forever"; }

bool write_addon_file(IFileSystem& fs, const std::string& path, std::string_view text) {
    return replace_file(fs, path, text, addon_temporary_suffix) == ReplaceResult::replaced;
}

bool write_file_replacing(IFileSystem& fs, const std::string& path, std::string_view text) {
    return write_addon_file(fs, path, text);
}

int write_plans_addon(IFileSystem& fs, const WowFlavor& flavour, bool make_plans, bool make_tickets,
                      std::string* folder_out, std::string* message_out) {
    if (!is_flavour_folder(fs, flavour)) {
        set_message(message_out, not_a_flavour);
        return 2;
    }
    const std::string addons = resolve_ignoring_case(fs, flavour.folder, "Interface/AddOns");
    if (!fs.is_dir(addons)) {
        set_message(message_out, no_addons);
        return 3;
    }
    const std::string addon = resolve_ignoring_case(fs, addons, plans_addon_name);
    if (folder_out) *folder_out = addon;

    const PlansAddonGuard guard(flavour);
    if (!fs.make_dirs(addon)) {
        set_message(message_out, "the plans add-on folder could not be made");
        return 5;
    }
    // Looked at on every call, so a TOC file that was changed by hand, damaged, or left at another
    // version by an earlier write is mended; one a release put there at the installed version
    // stays as it is, so the add-on never makes the suite look like a mix of versions.
    const PlansTocs tocs = plans_tocs_for(fs, flavour);
    for (const auto& [name, text] : tocs.files) {
        const std::string path = resolve_ignoring_case(fs, addon, name);
        if (toc_file_as_it_should_be(fs, path, text, tocs.installed_version)) continue;
        if (!write_addon_file(fs, path, text)) return file_failed(message_out, name);
    }
    // A data file that exists is never read or changed here, whatever it holds.
    const std::string plans_path = resolve_ignoring_case(fs, addon, "Plans.lua");
    if (make_plans && !fs.is_file(plans_path) &&
        !write_addon_file(fs, plans_path, plan_file_text(plan_file_table({}, "")))) {
        return file_failed(message_out, "Plans.lua");
    }
    const std::string tickets_path = resolve_ignoring_case(fs, addon, "Tickets.lua");
    if (make_tickets && !fs.is_file(tickets_path) && !write_addon_file(fs, tickets_path, tickets_file_text({}, ""))) {
        return file_failed(message_out, "Tickets.lua");
    }
    const std::string prices_path = resolve_ignoring_case(fs, addon, "Prices.lua");
    if (!fs.is_file(prices_path) && !write_addon_file(fs, prices_path, render_empty_prices_file())) {
        return file_failed(message_out, "Prices.lua");
    }
    return 0;
}

}  // namespace lw
