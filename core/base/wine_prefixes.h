#pragma once

// The Wine prefixes on this machine that may hold the game: a plain Wine prefix, Lutris's games
// folder, Steam Proton and Bottles.

#include <string>
#include <vector>

#include "core/base/machine_roots.h"

namespace lw {

// In this fixed order, each only when it holds a drive_c folder, as full link-free paths without
// repeats: WINEPREFIX, ~/.wine, every ~/Games/*, Steam Proton's steamapps/compatdata/*/pfx under
// ~/.steam/steam and ~/.local/share/Steam, every ~/.local/share/bottles/bottles/*. Names within
// one folder in byte order.
std::vector<std::string> known_wine_prefixes(const MachineRoots& roots);

}  // namespace lw
