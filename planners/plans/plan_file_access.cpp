#include "planners/plans/plan_file_access.h"

#include "core/addon/plans_addon.h"
#include "core/base/paths.h"
#include "core/files/temporary_files.h"
#include "core/platform/resolve_case.h"

namespace hub {

namespace {

// A stamp from the clock goes into a file name: only what every file system takes.
std::string name_safe(const std::string& stamp) {
    std::string safe;
    for (const char c : stamp) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (kept) safe += c;
    }
    return safe;
}

// Enough for every send within one second of the clock; beyond it the copy is refused.
constexpr int most_copies_per_stamp = 100;

}  // namespace

const lw::WowFlavor* plan_flavour(const lw::WowInstall& install, int game) {
    for (const lw::WowFlavor& flavour : install.flavours) {
        if (static_cast<int>(flavour.flavor) == game) return &flavour;
    }
    return nullptr;
}

PlanFileLook look_at_plan_file(lw::IFileSystem& fs, const lw::WowFlavor& flavour) {
    PlanFileLook look;
    // The same path read_plan_file reads.
    const std::string path = lw::resolve_ignoring_case(fs, lw::plans_addon_folder(fs, flavour), "Plans.lua");
    if (!fs.is_file(path)) return look;
    look.there = true;
    look.busy = !fs.read_prefix(path, look.bytes, lw::plans_addon_max_read_bytes) ||
                look.bytes.size() > lw::plans_addon_max_read_bytes;
    if (look.busy) look.bytes.clear();
    return look;
}

KeptCopy keep_unreadable_plan_file(lw::IFileSystem& fs, const std::string& data_folder, const lw::WowFlavor& flavour,
                                   const std::string& bytes, const std::string& stamp) {
    KeptCopy copy;
    if (data_folder.empty() || !fs.make_dirs(data_folder)) return copy;
    std::string base = std::string("plans-unreadable-") + lw::flavor_key(flavour.flavor);
    const std::string when = name_safe(stamp);
    if (!when.empty()) base += "-" + when;
    for (int n = 1; n <= most_copies_per_stamp; ++n) {
        const std::string name = n == 1 ? base + ".lua" : base + "-" + std::to_string(n) + ".lua";
        const std::string path = lw::join_path(data_folder, name);
        if (fs.exists(path)) continue;
        if (lw::replace_file(fs, path, bytes, lw::addon_temporary_suffix) != lw::ReplaceResult::replaced) return copy;
        std::string back;
        if (!fs.read_prefix(path, back, bytes.size()) || back != bytes) {
            fs.remove(path);  // made just now, and not what it claims to be
            return copy;
        }
        copy.ok = true;
        copy.path = path;
        return copy;
    }
    return copy;
}

}  // namespace hub
