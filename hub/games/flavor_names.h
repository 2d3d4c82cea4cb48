#pragma once

// What the window calls a flavour. Every display name of a flavour comes from here.

#include <cstdint>
#include <string>
#include <string_view>

namespace hub {

// "Classic Era" for 0, "WoW Forever" for any other value.
std::string flavor_display_name(std::int32_t flavor);
// The same for a flavour folder name ("_classic_era_", "_forever_"); any other text is kept as it
// is, so a name read from a file is still shown.
std::string flavor_folder_display_name(std::string_view flavor_folder);

}  // namespace hub
