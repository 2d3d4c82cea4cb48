#pragma once

// What stands in for the machine's drive letters: the drives of each Wine prefix and the user's
// mounted media. Optical discs are never searched (the CD-ROM drives of Windows), and pseudo
// file systems are never drives.

#include <string>
#include <string_view>
#include <vector>

#include "core/base/machine_roots.h"

namespace lw {

struct MountEntry {
    std::string mount_point;
    std::string type;
};

// The entries of a mount table text (/proc/self/mounts), with the table's octal escapes undone.
std::vector<MountEntry> parse_mounts(std::string_view text);
bool is_optical_file_system(std::string_view type);
bool is_pseudo_file_system(std::string_view type);

// The folders to search like drive roots, in order: each prefix's dosdevices/a: to z: (the
// links that resolve to a folder not on an optical disc), then every mount at or below one of
// the roots' media folders that is neither optical nor pseudo, in the table's order.
std::vector<std::string> drive_roots(const MachineRoots& roots, const std::vector<std::string>& prefixes);

}  // namespace lw
