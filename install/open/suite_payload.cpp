#include "install/open/suite_payload.h"

#include "core/base/paths.h"
#include "install/open/open_zip_texts.h"
#include "install/suite_addons.h"

namespace lw {
namespace {

constexpr std::size_t max_version_length = 31;

PayloadCheck incomplete(std::string line) {
    return PayloadCheck{false, {}, zip_refusal("This zip is not a complete Corvane Zovor.", {std::move(line)})};
}

bool is_version_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-';
}

}  // namespace

ZipLimits suite_zip_limits() {
    ZipLimits limits;
    limits.top_names = suite_addon_folders();
    limits.max_zip_bytes = 268'435'456;
    limits.max_file_bytes = 134'217'728;
    limits.max_total_bytes = 536'870'912;
    limits.max_entries = 20'000;
    return limits;
}

bool is_plain_version(std::string_view version) {
    if (version.empty() || version.size() > max_version_length) return false;
    for (const char c : version) {
        if (!is_version_char(c)) return false;
    }
    return true;
}

PayloadCheck check_suite_payload(lw::IFileSystem& fs, const std::string& payload) {
    std::string first_version;
    for (const std::string& name : suite_addon_folders()) {
        std::string toc;
        if (!fs.is_dir(lw::join_path(payload, name)) ||
            !fs.read_text(lw::join_path3(payload, name, name + ".toc"), toc))
            return incomplete(name + " is missing from it.");
        const std::string version = toc_version_text(toc);
        if (version.empty()) return incomplete(name + " has no version written in it.");
        if (!is_plain_version(version))
            return incomplete("The version written in " + name + " is not a plain version number.");
        if (first_version.empty()) {
            first_version = version;
        } else if (version != first_version) {
            return incomplete("Its parts are different versions (" + first_version + " and " + version + ").");
        }
        if (name != "Lanternway") continue;
        bool full_addon = !toc_stand_in(toc);
        // All three are looked at, as the installed-state scan does.
        for (const char* part : {"Core", "UI", "Engine"}) {
            if (fs.exists(lw::join_path3(payload, name, part))) full_addon = true;
        }
        if (full_addon) {
            return PayloadCheck{false,
                                {},
                                zip_refusal("This zip holds a full old Lanternway add-on, not the Corvane Zovor "
                                            "stand-in.",
                                            {"Corvane Hub does not install it."})};
        }
    }
    return PayloadCheck{true, first_version, {}};
}

}  // namespace lw
