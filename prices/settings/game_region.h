#pragma once

// The region a game folder plays in, as the game's own settings file says it.

#include <string>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"

namespace lw {

// "us", "eu", "kr" or "tw" from the first "SET portal " line of the flavour folder's
// WTF/Config.wtf (its value lowered, one pair of double quotes around it dropped); empty when the
// file is missing, unreadable or over 1 MiB, has no such line, or its first such line names
// another region.
std::string region_from_config_wtf(IFileSystem* fs, const WowFlavor& flavour);

}  // namespace lw
