/*
 * Gives a flavour its shown name by number or by folder name; the folder form finds the matching
 * flavour and passes its number to the other, so both agree.
 */
#include "hub/games/flavor_names.h"

#include "core/saved/saved_vars_file.h"

namespace hub {

std::string flavor_display_name(std::int32_t flavor) { return flavor == 0 ? "Classic Era" : "WoW Forever"; }

std::string flavor_folder_display_name(std::string_view flavor_folder) {
    for (const lw::Flavor flavor : {lw::Flavor::classic_era, lw::Flavor::forever}) {
        if (flavor_folder == lw::flavor_folder_name(flavor))
            return flavor_display_name(static_cast<std::int32_t>(flavor));
    }
    return std::string(flavor_folder);
}

}  // namespace hub
