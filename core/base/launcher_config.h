#pragma once

// The game launcher's Battle.net.config, inside each Wine prefix's roaming application data
// folder: only its quoted drive paths are read, as game-folder candidates.

#include <string>
#include <string_view>
#include <vector>

#include "core/base/base_strings.h"
#include "core/base/machine_roots.h"

namespace lw {

// Every quoted string of the text that is an absolute drive path, in Windows form: '/' turned
// into '\', doubled '\' made single, trailing '\' dropped, and "\World of Warcraft" appended
// unless the path already holds that component.
std::vector<std::string> launcher_config_paths(std::string_view text);

// Appends those paths of every known prefix's launcher file (any user folder of the prefix),
// each mapped through that prefix's drives.
void launcher_config_folders(StrList* out);
void launcher_config_folders(const MachineRoots& roots, StrList* out);
void launcher_config_folders_in(const std::string& prefix, StrList* out);

}  // namespace lw
