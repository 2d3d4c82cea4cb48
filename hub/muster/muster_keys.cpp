/*
 * Small pure helpers that rank flavours, build realm keys and name classes for the muster code.
 */
#include "hub/muster/muster_keys.h"

namespace hub {

int flavor_of_folder(std::string_view flavor_folder_name) {
    if (flavor_folder_name == "_forever_") return 0;
    if (flavor_folder_name == "_classic_era_") return 1;
    return 2;
}

std::string realm_sort_key(std::string_view realm) {
    // "Ashbury" becomes "ashbury", the 0x01 byte, then "Ashbury": the folded part decides first,
    // the original spelling breaks ties.
    std::string key = ascii_lowered(realm);
    key += '\x01';
    key.append(realm);
    return key;
}

std::string class_display_name(const CharacterRecord& character) {
    if (!character.class_name.empty()) return character.class_name;
    std::string name = ascii_lowered(character.class_file);
    // Only a plain a to z letter is raised.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

}  // namespace hub
