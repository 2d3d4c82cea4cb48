#pragma once

// The region a game folder plays in, as the game's own settings file says it.

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "prices/settings/price_config.h"

namespace lw {

// "us", "eu", "kr" or "tw" from the first "SET portal " line of the flavour folder's
// WTF/Config.wtf (its value lowered, one pair of double quotes around it dropped); empty when the
// file is missing, unreadable or over 1 MiB, has no such line, or its first such line names
// another region.
std::string region_from_config_wtf(IFileSystem* fs, const WowFlavor& flavour);

// The region prices are looked up in: the settings' region when it is one Corvane Hub knows, else
// that of the first WoW Forever flavour folder whose settings file names one, else "us".
std::string price_region(IFileSystem* fs, const PriceConfigRead& settings, const std::vector<WowFlavor>& installs);

}  // namespace lw
