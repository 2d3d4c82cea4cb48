#include "core/base/drives.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/base/base_files.h"
#include "core/base/lines.h"
#include "core/base/paths.h"
#include "core/base/posix_io.h"

namespace lw {
namespace {

std::string unescape_mount_field(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool at_or_below(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    if (folder.empty() || path.substr(0, folder.size()) != folder) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

// The type of the mount that holds `path` (the longest mount point above it).
std::string_view file_system_of(const std::vector<MountEntry>& mounts, std::string_view path) {
    std::string_view type;
    std::size_t best = 0;
    for (const MountEntry& m : mounts) {
        if (at_or_below(path, m.mount_point) && m.mount_point.size() >= best) {
            best = m.mount_point.size();
            type = m.type;
        }
    }
    return type;
}

}  // namespace

std::vector<MountEntry> parse_mounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    LineReader lines(text);
    for (std::string_view raw; lines.next(raw);) {
        const std::string_view line = raw;
        std::vector<std::string_view> fields;
        std::size_t i = 0;
        while (i < line.size() && fields.size() < 3) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const std::size_t from = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > from) fields.push_back(line.substr(from, i - from));
        }
        if (fields.size() < 3) continue;
        mounts.push_back({unescape_mount_field(fields[1]), std::string(fields[2])});
    }
    return mounts;
}

bool is_optical_file_system(std::string_view type) { return type == "iso9660" || type == "udf"; }

bool is_pseudo_file_system(std::string_view type) {
    static constexpr std::string_view pseudo[] = {
        "proc",        "sysfs",    "devtmpfs", "devpts",     "cgroup",    "cgroup2", "securityfs",  "debugfs",
        "tracefs",     "configfs", "fusectl",  "mqueue",     "hugetlbfs", "pstore",  "bpf",         "autofs",
        "binfmt_misc", "efivarfs", "nsfs",     "rpc_pipefs", "selinuxfs", "ramfs",   "fuse.portal", "fuse.gvfsd-fuse"};
    for (const std::string_view p : pseudo) {
        if (type == p) return true;
    }
    return false;
}

std::vector<std::string> drive_roots(const MachineRoots& roots, const std::vector<std::string>& prefixes) {
    std::vector<MountEntry> mounts;
    std::string table;
    if (!roots.mounts.empty() && io::read_prefix(roots.mounts, table, 16u * 1024 * 1024)) {
        mounts = parse_mounts(table);
    }
    std::vector<std::string> found;
    for (const std::string& prefix : prefixes) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const std::string drive = join_path3(prefix, "dosdevices", std::string{letter, ':'});
            char* target = full_folder_path(drive.c_str());
            if (target == nullptr) continue;  // no such drive, or its folder is gone
            const bool optical = is_optical_file_system(file_system_of(mounts, target));
            std::free(target);
            if (!optical) found.push_back(drive);
        }
    }
    for (const MountEntry& m : mounts) {
        if (is_optical_file_system(m.type) || is_pseudo_file_system(m.type)) continue;
        for (const std::string& media : roots.media_folders) {
            if (at_or_below(m.mount_point, media)) {
                found.push_back(m.mount_point);
                break;
            }
        }
    }
    return found;
}

}  // namespace lw
