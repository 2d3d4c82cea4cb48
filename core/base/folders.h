#pragma once

// The three standard folders main puts into the Hub's set-up record. '/' paths; an empty string
// means the folder is not available, and the Hub checks for that before using one.

#include <string>

#include "core/base/machine_roots.h"

namespace lw {

// local_app_data_folder joined with "CorvaneHub".
std::string data_folder();
std::string data_folder(const MachineRoots& roots);
// documents_folder joined with "Lanternway Backups".
std::string backups_root();
std::string backups_root(const MachineRoots& roots);
// TMPDIR or /tmp without trailing '/', only when it names an existing folder. It is shared
// between users here, so unpack folders inside it are made with an exclusive mkdir, mode 0700.
std::string temp_folder();
std::string temp_folder(const MachineRoots& roots);

}  // namespace lw
